#include "nmea/vesselheading.h"

#include "geodesy/compass.h"
#include "nmea/readings.h"

namespace bw {

bool MagneticHeadingReceived() { return Readings().HeadingMag().has_value(); }

bool TrueHeadingReceived() { return Readings().HeadingTrue().has_value(); }

bool VesselHeadingKnown() { return TrueHeadingForBearings().has_value(); }

std::optional<WindHeading> HeadingForWind() {
  const Readings now;
  if (const auto mag = now.HeadingMag()) return WindHeading{*mag, CompassToTrue(*mag)};
  if (const auto heading = now.HeadingTrue()) return WindHeading{TrueToCompass(*heading), *heading};
  // A course over ground of a GPS that stopped says nothing of where the bow points now.
  if (const auto cog = now.Cog()) return WindHeading{TrueToCompass(*cog), *cog};
  return std::nullopt;
}

std::optional<float> TrueHeadingForBearings() {
  const Readings now;
  if (const auto heading = now.HeadingTrue()) return heading;
  if (const auto mag = now.HeadingMag()) return CompassToTrue(*mag);
  return now.Cog();
}

}  // namespace bw
