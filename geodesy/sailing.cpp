#include "geodesy/sailing.h"

#include <cmath>

#include "store/numbers.h"

namespace bw {

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kDegToRad = kPi / 180.0;

// The meridional-parts constant is kept as the single it has always been stored as, so
// that Mercator charts and rhumb lines agree to the last digit.
constexpr float kMeridionalConstant = 7915.7f;

// Minutes of longitude from `from` to `to` the shorter way round, taken as singles.
float LongitudeDifferenceMinutes(double fromLon, double toLon) {
  float from = static_cast<float>(fromLon);
  float to = static_cast<float>(toLon);
  if (from < 0) from += 360;
  if (to < 0) to += 360;
  float d = to - from;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d * 60;
}

double NormalizeLongitude(double lon) {
  if (lon > 180 || lon < -180) {
    lon = std::fmod(lon, 360.0);
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
  }
  return lon;
}

}  // namespace

float SinDeg(float angle) { return static_cast<float>(RoundDecimals(std::sin(kDegToRad * angle), 5)); }

float CosDeg(float angle) { return static_cast<float>(RoundDecimals(std::cos(kDegToRad * angle), 5)); }

float TanDeg(float angle) { return static_cast<float>(RoundDecimals(std::tan(kDegToRad * angle), 5)); }

float AtnDeg(float value) { return static_cast<float>(RoundDecimals(std::atan(value) * (180.0 / kPi), 3)); }

float ArcCos(float value) {
  double x = RoundDecimals(value, 3);
  if (x >= 1) return 0;
  if (x <= -1) return static_cast<float>(kPi);
  return static_cast<float>(std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0));
}

float ArcSin(float value) {
  double x = RoundDecimals(value, 4);
  if (x >= 1) return static_cast<float>(kDegToRad * 90);
  if (x <= -1) return static_cast<float>(kDegToRad * 270);
  return static_cast<float>(std::atan(x / std::sqrt(1 - x * x)));
}

float BearingDifference(float first, float second) {
  if (first < 0) first += 360;
  if (second < 0) second += 360;
  float d = second - first;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

float MeridionalParts(float latitude) {
  if (latitude == 0) return 0;
  double t = std::tan((latitude * 0.5 + 45) * kDegToRad);
  return static_cast<float>(kMeridionalConstant * (std::log(t) / std::log(10.0)));
}

float LatFromMeridionalParts(float parts) {
  double t = std::pow(10.0, parts / static_cast<double>(kMeridionalConstant));
  return static_cast<float>((std::atan(t) / kDegToRad - 45) * 2);
}

void RhumbLineCourseDistance(NavCalcRecord& nc) {
  const float dLat = static_cast<float>((nc.ToLat - nc.FromLat) * 60);
  float dLon = LongitudeDifferenceMinutes(nc.FromLon, nc.ToLon);
  const float fromLat = static_cast<float>(nc.FromLat);
  const float dMP = MeridionalParts(static_cast<float>(nc.ToLat)) - MeridionalParts(fromLat);

  // Along a parallel, or so nearly along one that the rounded course is east or west and
  // dividing by its cosine would give no distance at all: the east-west distance.
  auto eastWest = [&] {
    nc.Course = dLon >= 0 ? 90 : 270;
    nc.Distance = CosDeg(fromLat) * std::fabs(dLon);
  };

  if (dMP == 0) {
    eastWest();
    return;
  }

  float course = AtnDeg(dLon / dMP);
  if (course < 0) course += 360;
  if (course > 360) course -= 360;
  const float cosCourse = CosDeg(course);
  if (cosCourse == 0) {
    eastWest();
    return;
  }
  float distance = dLat / cosCourse;
  if (distance < 0) {
    distance = -distance;
    course += 180;
  }
  if (course > 360) course -= 360;
  nc.Course = course;
  nc.Distance = distance;
}

bool RhumbLineDestination(NavCalcRecord& nc) {
  const float course = static_cast<float>(nc.Course);
  const float northing = static_cast<float>(CosDeg(course) * nc.Distance);
  const double toLat = nc.FromLat + northing / 60.0;
  if (std::fabs(toLat) > 90) {
    nc.ToLat = nc.FromLat;
    nc.ToLon = nc.FromLon;
    return false;
  }
  const float dMP = MeridionalParts(static_cast<float>(toLat)) - MeridionalParts(static_cast<float>(nc.FromLat));
  double dLonMinutes;
  if (dMP == 0) {
    // East or west along the parallel. At a pole the parallel is a point: no longitude
    // change. The course's sine decides the side, so 269.9999 goes west like 270.
    const float cosLat = CosDeg(std::fabs(static_cast<float>(nc.FromLat)));
    if (cosLat == 0) {
      dLonMinutes = 0;
    } else {
      dLonMinutes = nc.Distance / cosLat;
      if (std::sin(kDegToRad * course) < 0) dLonMinutes = -dLonMinutes;
    }
  } else {
    dLonMinutes = TanDeg(course) * dMP;
  }
  nc.ToLat = toLat;
  nc.ToLon = NormalizeLongitude(nc.FromLon + dLonMinutes / 60);
  return true;
}

void GreatCircleCourseDistance(NavCalcRecord& nc) {
  const double lat1 = nc.FromLat * kDegToRad;
  const double lat2 = nc.ToLat * kDegToRad;
  const double dLon = (nc.ToLon - nc.FromLon) * kDegToRad;
  const double sinLat1 = std::sin(lat1), cosLat1 = std::cos(lat1);
  const double sinLat2 = std::sin(lat2), cosLat2 = std::cos(lat2);

  // The arc by its sine and cosine together, which keeps its digits for short legs and
  // for nearly antipodal ones alike; east and north are the components of the initial
  // course scaled by the sine of the arc.
  const double east = std::sin(dLon) * cosLat2;
  const double north = cosLat1 * sinLat2 - sinLat1 * cosLat2 * std::cos(dLon);
  const double sinArc = std::hypot(east, north);
  const double cosArc = sinLat1 * sinLat2 + cosLat1 * cosLat2 * std::cos(dLon);
  const double d = std::atan2(sinArc, cosArc);
  if (d == 0) {
    nc.Course = 0;
    nc.Distance = 0;
    return;
  }
  nc.Distance = d * 180 * 60 / kPi;

  // At a pole every direction is south (or north), and between antipodes every great
  // circle leads there; the course has no value of its own in either case.
  if (cosLat1 < 1e-12) {
    nc.Course = lat1 > 0 ? 180 : 0;
    return;
  }
  if (sinArc < 1e-12) {
    nc.Course = 0;
    return;
  }
  // Due north reads 360.
  double course = std::atan2(east, north) / kDegToRad;
  if (course <= 0) course += 360;
  nc.Course = course;
}

}  // namespace bw
