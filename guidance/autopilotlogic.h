#pragma once
// The autopilot lock's arithmetic: trimming the locked heading or wind angle, the heading
// a wind lock steers, and what data each lock needs. No widgets.

#include <QString>

namespace bw::guidance {

// Trims by step (1 or 10; negative = "<", positive = ">"): 0 stays 0, a result below 0
// gains 360 and one above 360 loses it (360 itself stays).
double TrimHeading(double heading, double step);
// Trims the wind angle: "<" moves toward the wind, ">" away from it; the result is brought
// back into -180..180.
double TrimWind(double wind, double step, bool towardWind);
// The heading that keeps the locked relative wind: wind - lockedWind + heading, in 0..360.
double WindLockHeading(double wind, double lockedWind, double headingMag);

// The relative wind, negative on the port side.
double SignedWind(double angle, const QString& side);

// Whether the shared navigation state holds a current magnetic heading (from VHW or HDM)
// and relative wind (VWR or MWV): received, and its source still delivering it. A wind lock
// needs both: without a heading it could only send a guess.
bool HeadingKnown();
bool WindKnown();

}  // namespace bw::guidance
