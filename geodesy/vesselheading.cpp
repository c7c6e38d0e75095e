/*
 * Picks the heading that wind and bearing calculations use, falling back to Cog when neither
 * heading has been received.
 */
#include "geodesy/vesselheading.h"

#include "geodesy/compass.h"
#include "store/state.h"

namespace bw {

bool MagneticHeadingReceived() {
  const NavigationState& n = shared().nav;
  // VHW counts towards both headings, so the empty flag must still show that this one is present.
  return (n.SentenceCount[SlotHDM] > 0 || n.SentenceCount[SlotVHW] > 0) && !n.HeadingMagEmpty;
}

bool TrueHeadingReceived() {
  const NavigationState& n = shared().nav;
  return (n.SentenceCount[SlotHDT] > 0 || n.SentenceCount[SlotVHW] > 0) && !n.HeadingTrueEmpty;
}

WindHeading HeadingForWind() {
  const NavigationState& n = shared().nav;
  if (MagneticHeadingReceived()) return {n.HeadingMag, CompassToTrue(n.HeadingMag)};
  const float t = TrueHeadingReceived() ? n.HeadingTrue : n.Cog;
  return {TrueToCompass(t), t};
}

float TrueHeadingForBearings() {
  const NavigationState& n = shared().nav;
  // Reverse order to HeadingForWind: a true heading needs no conversion here.
  if (TrueHeadingReceived()) return n.HeadingTrue;
  if (MagneticHeadingReceived()) return CompassToTrue(n.HeadingMag);
  return n.Cog;
}

}  // namespace bw
