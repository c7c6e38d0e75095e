#include "nmea/vesselheading.h"

#include "geodesy/compass.h"
#include "nmea/fixcurrency.h"
#include "store/state.h"

namespace bw {

bool MagneticHeadingReceived() { return ValueIsCurrent(shared().nav.HeadingMagPace); }

bool TrueHeadingReceived() { return ValueIsCurrent(shared().nav.HeadingTruePace); }

bool VesselHeadingKnown() { return MagneticHeadingReceived() || TrueHeadingReceived() || MotionIsCurrent(); }

WindHeading HeadingForWind() {
  const NavigationState& n = shared().nav;
  if (MagneticHeadingReceived()) return {n.HeadingMag, CompassToTrue(n.HeadingMag), true};
  if (TrueHeadingReceived()) return {TrueToCompass(n.HeadingTrue), n.HeadingTrue, true};
  // A course over ground of a GPS that stopped says nothing of where the bow points now.
  return {TrueToCompass(n.Cog), n.Cog, MotionIsCurrent()};
}

float TrueHeadingForBearings() {
  const NavigationState& n = shared().nav;
  if (TrueHeadingReceived()) return n.HeadingTrue;
  if (MagneticHeadingReceived()) return CompassToTrue(n.HeadingMag);
  return n.Cog;
}

}  // namespace bw
