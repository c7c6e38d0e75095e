#include "guidance/greatcircle.h"

#include <algorithm>
#include <cmath>

#include "geodesy/sailing.h"
#include "store/state/navcalc.h"

namespace bw {

namespace {

constexpr double kPi = 3.14159265358979323846;
// One nautical mile per minute of arc.
constexpr double kRadiusNm = 10800 / kPi;
// Lengths closer than this (display unit) are equal: a remainder of a billionth of a mile
// is no leg.
constexpr double kSameLength = 1e-9;

// The point at a distance along a great circle from a start and an initial course. A
// rhumb-line step may not cross a pole; this is where the great circle itself goes then.
void greatCircleStep(NavCalcRecord& nc) {
  const double d = nc.Distance / kRadiusNm;
  const double t = nc.Course * kPi / 180;
  const double p1 = nc.FromLat * kPi / 180;
  const double l1 = nc.FromLon * kPi / 180;
  const double sinP2 = std::clamp(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(t), -1.0, 1.0);
  const double p2 = std::asin(sinP2);
  const double l2 = l1 + std::atan2(std::sin(t) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * sinP2);
  nc.ToLat = p2 * 180 / kPi;
  nc.ToLon = std::remainder(l2 * 180 / kPi, 360.0);
}

}  // namespace

GreatCircleRoute PlanGreatCircleRoute(double fromLat, double fromLon, double toLat, double toLon, double interval,
                                      double unitFactor, int maxPoints) {
  GreatCircleRoute r;
  if (!std::isfinite(interval) || interval <= 0) {
    r.status = GreatCircleRoute::Status::IntervalNotPositive;
    return r;
  }
  if (!std::isfinite(unitFactor) || unitFactor <= 0) unitFactor = 1;
  if (maxPoints < 2) maxPoints = 2;

  NavCalcRecord nc;
  nc.FromLat = fromLat;
  nc.FromLon = fromLon;
  nc.ToLat = toLat;
  nc.ToLon = toLon;
  if (!GreatCircleCourseDistance(nc)) return r;
  r.course = nc.Course;
  r.distance = nc.Distance;

  // Each leg but the last is one interval long: refuse before stepping when the points
  // would not fit.
  const double legs = std::ceil(r.distance * unitFactor / interval - kSameLength);
  if (legs + 1 > maxPoints) {
    r.status = GreatCircleRoute::Status::TooManyPoints;
    return r;
  }

  r.points.push_back({static_cast<float>(fromLat), static_cast<float>(fromLon)});
  const double step = interval / unitFactor;
  double course = nc.Course;
  double remaining = nc.Distance;
  double lat = fromLat, lon = fromLon;
  while (unitFactor * remaining - interval > kSameLength) {
    if (static_cast<int>(r.points.size()) + 1 >= maxPoints) {
      r.points.clear();
      r.status = GreatCircleRoute::Status::TooManyPoints;
      return r;
    }
    nc.FromLat = lat;
    nc.FromLon = lon;
    nc.Course = course;
    nc.Distance = step;
    if (!RhumbLineDestination(nc)) greatCircleStep(nc);
    lat = nc.ToLat;
    lon = nc.ToLon;
    // At a pole every longitude is the same point: go on along the destination's meridian.
    if (std::fabs(lat) > 90 - 1e-9) lon = toLon;
    r.points.push_back({static_cast<float>(lat), static_cast<float>(lon)});
    nc.FromLat = lat;
    nc.FromLon = lon;
    nc.ToLat = toLat;
    nc.ToLon = toLon;
    if (!GreatCircleCourseDistance(nc)) {
      r.points.clear();
      return r;
    }
    course = nc.Course;
    remaining = nc.Distance;
  }
  r.points.push_back({static_cast<float>(toLat), static_cast<float>(toLon)});
  r.status = GreatCircleRoute::Status::Ok;
  return r;
}

}  // namespace bw
