#include "nmea/vesselheading.h"

#include "geodesy/compass.h"
#include "nmea/fixcurrency.h"
#include "store/state.h"

namespace bw {

bool MagneticHeadingReceived() { return ValueIsCurrent(shared().nav.HeadingMagPace); }

bool TrueHeadingReceived() { return ValueIsCurrent(shared().nav.HeadingTruePace); }

WindHeading HeadingForWind() {
  const NavigationState& n = shared().nav;
  if (MagneticHeadingReceived()) return {n.HeadingMag, CompassToTrue(n.HeadingMag)};
  const float t = TrueHeadingReceived() ? n.HeadingTrue : n.Cog;
  return {TrueToCompass(t), t};
}

float TrueHeadingForBearings() {
  const NavigationState& n = shared().nav;
  if (TrueHeadingReceived()) return n.HeadingTrue;
  if (MagneticHeadingReceived()) return CompassToTrue(n.HeadingMag);
  return n.Cog;
}

}  // namespace bw
