#pragma once
// Whether the vessel's position is a fix of now: the one rule for everything that acts on
// the position or the speed as current (the alarms and watches, the log, MOB, what goes to
// an autopilot or to a calling ship).
//
// A fix stays current while its source keeps delivering at its own pace. A receiver's pace
// is the longest of its last few intervals between fixes on the PC clock (a receiver may
// send one fix a second or one every 15 s); its fix is current until 10 s beyond that
// pace. A replayed recording delivers at the rate the user chose, so the recording's own
// clock (the times its position sentences tell) ages its fixes instead. A source that has
// stopped (input stopped, end of the file, its device gone) has no current fix, nor has a
// new source before its first fix.
#include <QDateTime>
#include <functional>

#include "store/state/navigation.h"

namespace bw {

// A fix is current for this long beyond its source's pace, and a recording's fix for this
// long of the recording's own time.
inline constexpr qint64 kFixGraceMs = 10'000;
// An interval between fixes longer than this is a source that stopped and came back, not
// its pace.
inline constexpr qint64 kLongestPaceMs = 60'000;

// The rule itself, on a navigation state at the PC time `now`.
bool FixIsCurrent(const NavigationState& nav, const QDateTime& now);
// The same for the shared navigation state now.
bool FixIsCurrent();

// The PC clock the rule reads (UTC). Tests put their own in its place; nullptr restores
// the PC's.
QDateTime FixCurrencyNow();
void SetFixCurrencyClock(std::function<QDateTime()> clock);

// A valid position was stored at `now`: the fix time, and the interval since the source's
// previous fix towards its pace. An interval far beyond the pace (the source went silent and
// came back) is not learned; the pace is learned afresh from the intervals after it.
void RecordFix(NavigationState& nav, const QDateTime& now);
// A position sentence told its time of day (seconds since midnight, UTC), with a fix or
// without one: the source's own clock.
void NoteFixSourceClock(NavigationState& nav, int secondsOfDay);
// A source starts (communication, a replay, the simulator, a call, an automation client):
// the last fix is not its own, and its pace is learned from its own fixes.
void StartFixSource(NavigationState& nav, bool replay, const QDateTime& now);
// The source stopped (input stopped, end of the file, its device gone): its last fix is no
// longer current. The position itself is kept: it is where the vessel was last.
void EndFixSource(NavigationState& nav, const QDateTime& now);

}  // namespace bw
