#pragma once
// The anchor watch without its window: the range the user typed, the check of the
// vessel's distance to the anchor, and where the vessel's mark goes in the picture of the
// range circle. Ranges and distances are compared in nautical miles, so a change of the
// shown distance unit can neither move the circle nor raise the alarm.
#include <QPointF>
#include <QString>
#include <optional>

namespace bw {

// The range typed in the shown unit, as nautical miles; nullopt ("No range") when the text
// is not a number, not finite, or not above 0.
std::optional<double> AnchorRangeFromText(const QString& text, double unitFactor);

struct AnchorCheck {
  double courseTrue = 0;     // from the vessel to the anchor, degrees true 0..360
  double distance = 0;       // nautical miles
  bool courseKnown = false;  // farther than the fix's noise: on the anchor's place there is no course
  bool alarm = false;        // the box is ticked and the vessel is farther than the range
};

// The check of one second: course and distance from the vessel to the anchor; the alarm
// when `alarmTicked` and the distance is strictly greater than `rangeNm`.
AnchorCheck CheckAnchor(float anchorLat, float anchorLon, float vesselLat, float vesselLon, double rangeNm,
                        bool alarmTicked);

// Offset of the vessel's mark from the centre of the range circle (half sizes in pixels,
// y down, north up): opposite the bearing to the anchor, on the circle's edge when the
// distance equals the range, beyond it (not clipped) when farther.
QPointF VesselMarkOffset(double courseTrue, double distanceNm, double rangeNm, double halfWidth, double halfHeight);

}  // namespace bw
