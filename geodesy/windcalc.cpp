#include "geodesy/windcalc.h"

#include <cmath>

#include "geodesy/sailing.h"

namespace bw {

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// sign +1 adds the boat's own wind (true -> apparent), -1 removes it (apparent -> true).
WindVector Combine(float heading, float boatSpeed, WindVector wind, float sign) {
  WindVector out = wind;
  if (wind.speed != 0 && boatSpeed != 0) {
    const float bn = boatSpeed * CosDeg(heading), be = boatSpeed * SinDeg(heading);
    const float wn = wind.speed * CosDeg(wind.direction), we = wind.speed * SinDeg(wind.direction);
    const float n = wn + sign * bn, e = we + sign * be;
    if (n != 0 || e != 0) {
      out.speed = float(std::sqrt(double(e) * e + double(n) * n));
      out.direction = float(std::atan2(double(e), double(n)) * kDegrees);
    } else {
      // The boat's wind cancels the other exactly: calm, from the direction given.
      out.speed = 0;
    }
  }
  if (out.direction < 0) out.direction += 360;
  return out;
}

}  // namespace

WindVector ApparentWind(float heading, float boatSpeed, WindVector trueWind) {
  // Without true wind the boat only feels its own motion, from ahead.
  if (trueWind.speed == 0) {
    WindVector w{boatSpeed, heading};
    if (w.direction < 0) w.direction += 360;
    return w;
  }
  return Combine(heading, boatSpeed, trueWind, +1);
}

WindVector TrueWind(float heading, float boatSpeed, WindVector apparentWind) {
  // Without apparent wind the true wind blows with the boat, from astern.
  if (apparentWind.speed == 0) {
    WindVector w{boatSpeed, heading + 180};
    if (w.direction > 360) w.direction -= 360;
    if (w.direction < 0) w.direction += 360;
    return w;
  }
  return Combine(heading, boatSpeed, apparentWind, -1);
}

int Beaufort(float knots) {
  if (!(knots >= 1)) return 0;  // NaN counts as calm
  // The upper ends of bands 1 to 11, as the table gives them.
  static const float ends[] = {3.99999f,  6.99999f,  10.99999f, 16.99999f, 21.99999f, 27.99999f,
                               33.99999f, 40.99999f, 47.99999f, 55.99999f, 63.99999f};
  int number = 1;
  for (float end : ends)
    if (knots > end) ++number;
  return number;
}

}  // namespace bw
