#include "chartview/radarcursor.h"

#include <cmath>

namespace bw {

double RadarRangeInMiles(double value, const QString& units) {
  if (units == QLatin1String("S")) return value / 1.15078;
  if (units == QLatin1String("K")) return value / 1.852;
  return value;
}

RadarCursorShapes ComputeRadarCursor(const RadarCursorInput& in) {
  constexpr double kPi = 3.14159265358979323846;
  RadarCursorShapes s;
  s.R = RadarRangeInMiles(in.rangeScale, in.rangeUnits) * in.twipsPerMile;
  double b = in.cursorBearing;
  // Course-up and head-up pictures give the bearing relative to the course.
  if (in.displayRotation != QLatin1String("N")) {
    b = in.cog + b;
    if (b < 0) b += 360;
  }
  s.bearing = b;
  double a = b - 90 + in.chartAngle;
  if (a < 0) a += 360;
  if (a > 360) a -= 360;
  a = a * kPi / 180;
  // Screen y grows downwards, so bearing 0 points up.
  s.lineEnd = QPointF(in.centre.x() + s.R * std::cos(a), in.centre.y() + s.R * std::sin(a));
  if (in.cursorRange > 0) s.r = RadarRangeInMiles(in.cursorRange, in.rangeUnits) * in.twipsPerMile;
  return s;
}

}  // namespace bw
