/*
 * Reads, replaces and measures a route's list of waypoints. Loading and storing go through the
 * "Route points" table. Measuring takes only a list of waypoint numbers and looks up their
 * positions, so it also works on a sequence that has not been stored. The length stays in nautical
 * miles until it is formatted, which applies the user's unit.
 */
#include "navobjects/routepoints.h"

#include <QHash>
#include <cmath>

#include "geodesy/sailing.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw::navobjects {

LoadedRoutePoints LoadRoutePoints(jet::Database& db, int32_t route) {
  LoadedRoutePoints out;
  // A left join keeps the rows whose waypoint is gone, so they can be counted.
  const auto rows = db.QueryNative(
      QStringLiteral("SELECT p.Waypoint, w.Waypoint, w.description FROM \"Route points\" p "
                     "LEFT JOIN Waypoints w ON w.Waypoint = p.Waypoint WHERE p.route = ?1 ORDER BY p.Sequence"),
      {jet::Value(static_cast<long long>(route))});
  for (const auto& row : rows) {
    if (row.size() < 3 || row[1].isNull()) {
      ++out.skipped;
      continue;
    }
    out.points.push_back({row[2].toString(), static_cast<int32_t>(row[1].toLong())});
  }
  return out;
}

void StoreRoutePoints(jet::Database& db, int32_t route, const std::vector<int32_t>& waypoints) {
  db.BeginTrans();
  try {
    db.Execute(QStringLiteral("DELETE FROM [Route points] WHERE route = %1").arg(route));
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [Route points] WHERE 1 = 0"));
    const jet::Value now = jet::Value::Now();
    // No Sequence is set here, though LoadRoutePoints sorts by it, so the rows must be added in
    // the order of the list.
    for (int32_t w : waypoints) {
      rs->AddNew();
      rs->SetField(QStringLiteral("route"), jet::Value(static_cast<long long>(route)));
      rs->SetField(QStringLiteral("Waypoint"), jet::Value(static_cast<long long>(w)));
      rs->SetField(QStringLiteral("created"), now);
      rs->Update();
    }
    rs->Close();
    db.CommitTrans();
  } catch (...) {
    if (db.TransactionLevel() > 0) db.Rollback();
    throw;
  }
}

float RouteLengthNm(jet::Database& db, const std::vector<int32_t>& waypoints) {
  struct Pos {
    double lat, lon;
  };
  QHash<int32_t, Pos> known;
  QHash<int32_t, bool> missing;
  float sum = 0;
  bool havePrevious = false;
  NavCalcRecord nc;
  for (int32_t w : waypoints) {
    // A skipped waypoint leaves the From position untouched: with A, a missing B and C, the next
    // leg runs straight from A to C. Both outcomes are remembered, so a waypoint that occurs twice
    // is queried once.
    if (missing.contains(w)) continue;
    if (!known.contains(w)) {
      const auto rows = db.QueryNative(QStringLiteral("SELECT latitude, longitude FROM Waypoints WHERE Waypoint = ?1"),
                                       {jet::Value(static_cast<long long>(w))});
      if (rows.isEmpty() || rows.first().size() < 2) {
        missing.insert(w, true);
        continue;
      }
      const double lat = rows.first()[0].toDouble(), lon = rows.first()[1].toDouble();
      if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) {
        missing.insert(w, true);
        continue;
      }
      known.insert(w, {lat, lon});
    }
    const Pos p = known.value(w);
    nc.ToLat = p.lat;
    nc.ToLon = p.lon;
    // The leg stays 0 for the first point and when the calculation fails or gives no finite
    // distance. The From position moves on to this point even then.
    float leg = 0;
    if (havePrevious && RhumbLineCourseDistance(nc) && std::isfinite(nc.Distance))
      leg = static_cast<float>(nc.Distance);
    sum += leg;
    nc.FromLat = p.lat;
    nc.FromLon = p.lon;
    havePrevious = true;
  }
  return sum;
}

QString FormatRouteLength(float nauticalMiles) {
  return FormatFixed(double(nauticalMiles * shared().settings.UnitFactor), 1) + UnitWord();
}

}  // namespace bw::navobjects
