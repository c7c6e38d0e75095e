#include "geodesy/sailing.h"

#include <cmath>

#include "geodesy/lonrange.h"
#include "store/numbers.h"

namespace bw {

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kDegToRad = kPi / 180.0;

// The meridional-parts constant of the Mercator chart functions, kept as the single the
// chart calibrations have always used; rhumb lines compute the isometric latitude in full.
constexpr float kMeridionalConstant = 7915.7f;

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

float MeridionalParts(float latitude) { return static_cast<float>(MeridionalPartsPrecise(latitude)); }

double MeridionalPartsPrecise(double latitude) {
  if (latitude == 0) return 0;
  // Taken on the magnitude and signed after, so both poles give the same finite figure
  // (the tangent of 90 degrees is finite in binary, that of 0 is not).
  const double t = std::tan((std::fabs(latitude) * 0.5 + 45) * kDegToRad);
  const double parts = kMeridionalConstant * (std::log(t) / std::log(10.0));
  return latitude < 0 ? -parts : parts;
}

float LatFromMeridionalParts(float parts) {
  double t = std::pow(10.0, parts / static_cast<double>(kMeridionalConstant));
  return static_cast<float>((std::atan(t) / kDegToRad - 45) * 2);
}

namespace {

// Nautical miles per radian on the sphere of one mile per minute of arc.
const double kMilesPerRadian = 10800 / kPi;

bool ValidLatitude(double lat) { return std::isfinite(lat) && std::fabs(lat) <= 90; }

// Cosine of a latitude in degrees; near a pole through the complement, which keeps the
// digits that pi / 2 in binary would lose.
double CosLat(double latDeg) {
  const double a = std::fabs(latDeg);
  return a > 45 ? std::sin((90 - a) * kDegToRad) : std::cos(a * kDegToRad);
}

// Isometric (Mercator) latitude in radians, infinite at a pole.
double IsometricLatitude(double latDeg) {
  const double a = std::fabs(latDeg);
  if (a >= 90) return std::copysign(HUGE_VAL, latDeg);
  const double t = a > 45 ? 1 / std::tan((90 - a) * kDegToRad) : std::tan(a * kDegToRad);
  return std::copysign(std::asinh(t), latDeg);
}

// Ratio dLat / dPsi of the latitude difference to the isometric latitude difference, both
// in radians: the cosine of the latitude along a parallel. Neither end is a pole. For
// nearly east-west legs the difference of the isometric latitudes has a formula of its
// own, so that they keep every digit:
//   psi2 - psi1 = atanh((sin phi2 - sin phi1) / (1 - sin phi1 sin phi2))
// with the sum and the difference written as products of half angles.
double LatitudeRatio(double lat1Deg, double lat2Deg) {
  const double hDeg = (lat2Deg - lat1Deg) / 2;
  if (hDeg == 0) return CosLat(lat1Deg);
  const double h = hDeg * kDegToRad;
  const double sinH = std::sin(h), cosM = CosLat((lat1Deg + lat2Deg) / 2);
  const double arg = 2 * cosM * sinH / (sinH * sinH + cosM * cosM);
  // Far apart the argument nears 1, where atanh loses digits; the plain difference of the
  // isometric latitudes then has them all.
  const double dPsi = std::fabs(arg) < 0.5 ? std::atanh(arg) : IsometricLatitude(lat2Deg) - IsometricLatitude(lat1Deg);
  return 2 * h / dPsi;
}

}  // namespace

bool CourseExists(double distanceNm) { return std::isfinite(distanceNm) && distanceNm > kCourseNoiseNm; }

bool RhumbLineCourseDistance(NavCalcRecord& nc) {
  if (!ValidLatitude(nc.FromLat) || !ValidLatitude(nc.ToLat) || !std::isfinite(nc.FromLon) ||
      !std::isfinite(nc.ToLon)) {
    nc.Course = 0;
    nc.Distance = 0;
    return false;
  }
  const double dLon = LongitudeDifference(nc.FromLon, nc.ToLon) * kDegToRad;
  if (nc.FromLat == nc.ToLat) {
    // Along a parallel (the same point included): east or west. At a pole the parallel is
    // the pole itself.
    nc.Course = dLon >= 0 ? 90 : 270;
    nc.Distance = std::fabs(nc.FromLat) == 90 ? 0.0 : std::fabs(CosLat(nc.FromLat) * dLon) * kMilesPerRadian;
    return true;
  }
  // The course on the Mercator chart is atan(dLon / dPsi) = atan(q dLon / dLat); a leg from
  // or to a pole has q = 0 and runs along the meridian.
  const bool pole = std::fabs(nc.FromLat) == 90 || std::fabs(nc.ToLat) == 90;
  const double q = pole ? 0.0 : LatitudeRatio(nc.FromLat, nc.ToLat);
  const double dLat = (nc.ToLat - nc.FromLat) * kDegToRad;
  const double east = q * dLon;
  double course = std::atan2(east, dLat) / kDegToRad;
  if (course < 0) course += 360;
  nc.Course = course;
  nc.Distance = std::hypot(dLat, east) * kMilesPerRadian;
  return true;
}

bool RhumbLineDestination(NavCalcRecord& nc) {
  auto refuse = [&nc] {
    nc.ToLat = nc.FromLat;
    nc.ToLon = nc.FromLon;
    return false;
  };
  if (!ValidLatitude(nc.FromLat) || !std::isfinite(nc.FromLon) || !std::isfinite(nc.Course) ||
      !std::isfinite(nc.Distance)) {
    return refuse();
  }
  // The course is reduced to 0..360 in degrees first, so that the meridians (0 and 180)
  // and the parallels (90 and 270) are exact and their cosine or sine exactly 0.
  double course = std::fmod(nc.Course, 360.0);
  if (course < 0) course += 360;
  const bool meridian = course == 0 || course == 180;
  const bool parallel = course == 90 || course == 270;
  const double radians = course * kDegToRad;
  const double cosCourse = parallel ? 0.0 : std::cos(radians);
  const double sinCourse = meridian ? 0.0 : std::sin(radians);

  const double s = nc.Distance / kMilesPerRadian;
  const double toLat = nc.FromLat + nc.Distance * cosCourse / 60;
  // Past a pole there is no rhumb line.
  if (!(std::fabs(toLat) <= 90)) return refuse();
  const bool atPole = std::fabs(toLat) == 90 || std::fabs(nc.FromLat) == 90;

  double dLon = 0;
  if (sinCourse != 0 && s != 0) {
    if (toLat == nc.FromLat) {
      // Along a parallel; at a pole that is the pole itself and the longitude stays.
      if (std::fabs(nc.FromLat) != 90) dLon = s * sinCourse / CosLat(nc.FromLat);
    } else if (atPole) {
      // Any course but a meridian winds round a pole without end and never reaches it (nor
      // leaves it).
      return refuse();
    } else {
      dLon = s * sinCourse / LatitudeRatio(nc.FromLat, toLat);
    }
  }
  const double toLon = nc.FromLon + dLon / kDegToRad;
  if (!std::isfinite(toLon)) return refuse();
  nc.ToLat = toLat;
  nc.ToLon = FoldLongitude(toLon);
  return true;
}

bool GreatCircleCourseDistance(NavCalcRecord& nc) {
  if (!ValidLatitude(nc.FromLat) || !ValidLatitude(nc.ToLat) || !std::isfinite(nc.FromLon) ||
      !std::isfinite(nc.ToLon)) {
    nc.Course = 0;
    nc.Distance = 0;
    return false;
  }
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
    return true;
  }
  nc.Distance = d * 180 * 60 / kPi;

  // At a pole every direction is south (or north), and between antipodes every great
  // circle leads there; the course has no value of its own in either case.
  if (cosLat1 < 1e-12) {
    nc.Course = lat1 > 0 ? 180 : 0;
    return true;
  }
  if (sinArc < 1e-12) {
    nc.Course = 0;
    return true;
  }
  // Due north reads 360.
  double course = std::atan2(east, north) / kDegToRad;
  if (course <= 0) course += 360;
  nc.Course = course;
  return true;
}

}  // namespace bw
