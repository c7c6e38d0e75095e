/*
 * Does the autopilot lock's angle arithmetic and tells whether heading and wind readings exist.
 */
#include "guidance/autopilotlogic.h"

#include "nmea/readings.h"
#include "store/state.h"

namespace bw::guidance {

double TrimHeading(double heading, double step) {
  double h = heading + step;
  if (h < 0) h += 360;
  if (h > 360) h -= 360;
  return h;
}

double TrimWind(double wind, double step, bool towardWind) {
  // Only the size of step counts; towardWind sets the direction.
  const double s = step < 0 ? -step : step;
  double w = wind;
  if (towardWind)
    w = wind > 0 ? wind - s : wind + s;
  else
    w = wind > 0 ? wind + s : wind - s;
  // 175 moved away by 10 gives 185, which becomes -175 on the other side.
  if (w > 180) w -= 360;
  if (w < -180) w += 360;
  return w;
}

double WindLockHeading(double wind, double lockedWind, double headingMag) {
  // Wind 40 locked at 30 on heading 355 gives 365, so 5.
  double h = wind - lockedWind + headingMag;
  if (h < 0) h += 360;
  if (h > 360) h -= 360;
  return h;
}

double SignedWind(double angle, const QString& side) { return side == QLatin1String("L") ? -angle : angle; }

bool HeadingKnown() { return Readings().HeadingMag().has_value(); }

bool WindKnown() { return Readings().WindAngle().has_value(); }

}  // namespace bw::guidance
