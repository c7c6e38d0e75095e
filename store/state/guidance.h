#pragma once
// The go-to target and the figures of the last guidance tick, published for the
// automation class and the chart window's go-to line, and the requests they send back.
// Owned by guidance/.
#include <QString>
#include <cstdint>

namespace bw {

struct GuidanceState {
  // The active target; both 0 = no target.
  float GotoTargetLat = 0, GotoTargetLon = 0;
  // Vessel position at the first tick of the current leg; 0 until then.
  float GotoLegStartLat = 0, GotoLegStartLon = 0;

  float GotoResultBearingT = 0;                   // degrees true
  float GotoResultBearingM = 0;                   // degrees compass
  float GotoResultDistance = 0;                   // nautical miles
  float GotoResultEte = 0;                        // hours, two decimals cut off; -1 not computable
  float GotoResultVmg = 0;                        // knots
  float GotoResultXte = 0;                        // display unit, positive = vessel to starboard of the leg line
  QString GotoResultSteer = QStringLiteral(" ");  // "L", "R" or " "
  int32_t GotoResultWp = 0;                       // waypoint of the selected entry, 0 none
  bool GotoResultAlarm = false;                   // within the arrival radius (automation server only)

  // Requests of the automation class, taken by the next tick.
  bool GotoNextRequest = false;
  bool GotoPreviousRequest = false;
};

}  // namespace bw
