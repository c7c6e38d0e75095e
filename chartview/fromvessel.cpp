#include "chartview/fromvessel.h"

#include <cmath>

#include "nmea/fixcurrency.h"
#include "nmea/readings.h"
#include "store/state.h"

namespace bw {

std::optional<GlobePlace> VesselPositionForBearings() {
  // Where the vessel is now: while a source runs only its current fix (a GPS that stopped among
  // the instruments is no place to measure from); with none running, where it was last.
  const std::optional<VesselPoint> vessel = Readings().Position();
  if (!vessel) return std::nullopt;
  const double lat = vessel->lat, lon = vessel->lon;
  if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) return std::nullopt;
  return GlobePlace{lat, lon};
}

double SpeedForTimeToGo() {
  const auto& s = shared();
  const double plan = s.settings.PlanSpeed;
  if (plan != 0) return std::isfinite(plan) && plan > 0 ? plan : 0;
  const std::optional<float> sog = FixIsCurrent() ? Readings().Sog() : std::nullopt;
  return sog && std::isfinite(*sog) && *sog > 0 ? *sog : 0;
}

}  // namespace bw
