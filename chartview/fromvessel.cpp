#include "chartview/fromvessel.h"

#include <cmath>

#include "nmea/fixcurrency.h"
#include "store/state.h"

namespace bw {

std::optional<GlobePlace> VesselPositionForBearings() {
  const auto& nav = shared().nav;
  if (!nav.PositionKnown()) return std::nullopt;
  const double lat = nav.CurrentLat, lon = nav.CurrentLon;
  if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) return std::nullopt;
  return GlobePlace{lat, lon};
}

double SpeedForTimeToGo() {
  const auto& s = shared();
  const double plan = s.settings.PlanSpeed;
  if (plan != 0) return std::isfinite(plan) && plan > 0 ? plan : 0;
  if (!FixIsCurrent() || !MotionIsCurrent()) return 0;
  const double sog = s.nav.Sog;
  return std::isfinite(sog) && sog > 0 ? sog : 0;
}

}  // namespace bw
