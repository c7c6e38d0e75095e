/*
 * Turns route points into table rows, one for each point, where a row describes the leg that ends
 * at its point, and adds up distance and time. ActiveRoutePoints reads such points from the shared
 * recordset of the route, and BuildRouteLegs works on whatever list it is given.
 */
#include "navobjects/routelegs.h"

#include <cmath>

#include "geodesy/compass.h"
#include "geodesy/sailing.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw::navobjects {

namespace {

QString degrees(double v) { return FormatFixed(v, 1) + QChar(0xB0); }

// The limits themselves pass, so a pole or longitude -180 is usable; 90.5 degrees of latitude or a
// NaN is not.
bool usable(double lat, double lon) {
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}

}  // namespace

RouteLegsTable BuildRouteLegs(const std::vector<RouteLegPoint>& points, double speed, double unitFactor) {
  RouteLegsTable table;
  // Guards the division below: without a positive speed no row gets a time and the total stays 0.
  const bool timed = std::isfinite(speed) && speed > 0;
  // The totals run in single precision, as the table always showed them.
  float totalDistance = 0, totalHours = 0;
  NavCalcRecord nc;
  bool havePrevious = false;
  table.rows.reserve(points.size());
  for (const RouteLegPoint& p : points) {
    RouteLegRow row;
    row.description = p.description;
    row.latitude = p.latitude;
    row.longitude = p.longitude;
    const bool ok = usable(p.latitude, p.longitude);
    nc.ToLat = p.latitude;
    nc.ToLon = p.longitude;
    // A leg needs two usable points in a row. With A, an unusable point and C, neither of the last
    // two rows gets a leg, and the stretch from A to C is not counted.
    if (havePrevious && ok && RhumbLineCourseDistance(nc) && std::isfinite(nc.Distance)) {
      row.distance = nc.Distance;
      row.trueCourse = nc.Course;
      row.compassCourse = TrueToCompass(static_cast<float>(nc.Course));
    }
    // A leg within the fix's noise (a waypoint stored twice) has no course, as the first row has none.
    if (CourseExists(row.distance)) {
      row.magneticText = degrees(row.compassCourse);
      row.trueText = degrees(row.trueCourse);
    } else {
      row.magneticText = row.trueText = degrees(0);
    }
    const double shown = row.distance * unitFactor;
    row.distanceText = FormatFixed(shown, 1);
    // Adds the unrounded value: legs of 1.04 and 1.04 make 2.08, not 2.0.
    totalDistance += static_cast<float>(shown);
    if (timed) {
      // Uses the distance before conversion: distance 6, factor 2 and speed 3 show 12 and take 2
      // hours.
      const double hours = row.distance / speed;
      row.timeText = TimeToGoText(hours);
      totalHours += static_cast<float>(hours);
    }
    if (ok) {
      nc.FromLat = p.latitude;
      nc.FromLon = p.longitude;
      havePrevious = true;
    } else {
      havePrevious = false;
    }
    table.rows.push_back(std::move(row));
  }
  table.totalDistanceText = FormatFixed(totalDistance, 1);
  table.totalTimeText = TimeToGoText(totalHours);
  return table;
}

std::vector<RouteLegPoint> ActiveRoutePoints() {
  std::vector<RouteLegPoint> out;
  const auto& db = shared().db;
  const auto& rs = db.RoutePointRs;
  if (db.RouteSql.isEmpty() || !rs || !rs->IsOpen()) return out;
  if (rs->RecordCount() == 0) return out;
  // Nothing is caught here, so an error while reading goes to the caller and no partial list is
  // returned.
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    RouteLegPoint p;
    p.description = rs->Field(QStringLiteral("description")).toString();
    p.latitude = rs->Field(QStringLiteral("latitude")).toDouble();
    p.longitude = rs->Field(QStringLiteral("longitude")).toDouble();
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace bw::navobjects
