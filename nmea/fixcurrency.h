#pragma once
// Whether a value of the input is one of now: the one rule for the vessel's fix and for every
// instrument value (depth, heading, water speed, wind), read by everything that acts on them
// as current (the alarms and watches, the log, MOB, what goes to an autopilot or to a calling
// ship, the instruments).
//
// A value stays current while its source keeps delivering it at its own pace. Sentences of one
// time of day, or of one burst, are one epoch: a receiver sends RMC, GGA and GLL of one fix
// together, and the few milliseconds between them are not its pace. A receiver's pace is the
// longest of its last few intervals between epochs on the PC clock (a receiver may send one fix
// a second or one every 15 s); its value is current until 10 s beyond that pace. Ages are
// measured on a clock that never runs back, and a value is the running source's own by the
// source's generation, never by comparing PC times. A replayed
// recording delivers at the rate the user chose, so it is aged by its own clock (the times any
// of its sentences tell: RMC, GGA, GLL, ZDA, ...) and, while it tells no time, by the lines it
// plays against its own pace in lines. A source that has stopped (input stopped, end of the
// file, its device gone) has no current value, nor has a new source before its own.
#include <QDateTime>
#include <functional>

#include "store/state/navigation.h"

namespace bw {

// A value is current for this long beyond its source's pace, on the PC clock or on a
// recording's own clock.
inline constexpr qint64 kFixGraceMs = 10'000;
// An interval between epochs longer than this is a source that stopped and came back, not
// its pace.
inline constexpr qint64 kLongestPaceMs = 60'000;
// Sentences that tell no time belong to the epoch begun at most this long before them.
inline constexpr qint64 kBurstMs = 300;

// The rule itself for one value, on a navigation state at the PC time `now`.
bool ValueIsCurrent(const NavigationState& nav, const ValuePace& value, const QDateTime& now);
// The same for a value of the shared navigation state now.
bool ValueIsCurrent(const ValuePace& value);
// The vessel's fix, on a state or the shared one now.
bool FixIsCurrent(const NavigationState& nav, const QDateTime& now);
bool FixIsCurrent();
// Whether speed and course over ground are the current source's own and current: a fix
// without them (GGA before its first RMC, or before the GGA after it) has none yet.
bool MotionIsCurrent(const NavigationState& nav, const QDateTime& now);
bool MotionIsCurrent();
// Whether the vessel's position says where it is now: the one rule of where the vessel is,
// which every reader of it follows (nmea/readings.h's Position()). A position placed by hand
// is where the vessel is until the next fix, whatever runs: a skipper whose GPS died places
// it from a visual fix while the receiver's port stays open. Otherwise, while a source runs
// only its own current fix is: before it (a receiver still searching, a replay's first lines)
// or once it went silent the vessel may be anywhere, and the fix of the source before says
// nothing. While none runs (never started, stopped, the end of its file, its device gone) the
// vessel is where it was last: the last fix, or the position kept from the last run (0, 0
// without any fix is none). So it is the same after a stop as after a restart.
bool PositionIsCurrent(const NavigationState& nav, const QDateTime& now);
bool PositionIsCurrent();
// The user puts the vessel at `lat`, `lon` by hand: where it is for every reader until the
// next fix. The last fix no longer stands for it, nor is the placed position a fix (no track
// point, trip or alarm measures from it).
void PlaceVesselByHand(NavigationState& nav, float lat, float lon);

// The clock the rule reads: the PC's time (UTC) when the program started, run on by a clock
// that never runs back, so that a step of the PC clock ages nothing. Tests put their own in
// its place; nullptr restores it.
QDateTime FixCurrencyNow();
void SetFixCurrencyClock(std::function<QDateTime()> clock);

// A value was stored at `now` from the line being handled: its stamp, and the interval since
// its previous epoch towards its pace when this sentence begins a new epoch. An interval far
// beyond the pace (the source went silent and came back) is not learned; the pace is learned
// afresh from the intervals after it, the pace before the silence standing until then.
void RecordValue(NavigationState& nav, ValuePace& value, const QDateTime& now);
// A valid position was stored at `now`: it replaces a position placed by hand.
void RecordFix(NavigationState& nav, const QDateTime& now);
// The dispatcher begins a line of the source: its lines run on (a source whose device came
// back runs again), and the line tells no time until its handler notes one.
void BeginSourceLine(NavigationState& nav);
// Which sentence tells a time: a position sentence (RMC, GGA, GLL, with a fix or without
// one), or another (ZDA, whose clock may be an instrument's on another time).
enum class ClockOf { Position, Other };
// A sentence told its time of day (ms since midnight, UTC): the source's own clock. A replay's
// values are aged by it, and its trip's time and distance run with it. The position sentences'
// times are the clock: another sentence's time moves it only where it runs on from them (a
// GPS that stopped while ZDA goes on), not where it keeps a clock of its own (an instrument on
// local time, an hour apart), which would age the fix and run the trip by the hour. A step of
// the clock beyond the fix's pace and its grace is a gap in the recording (the plotter was
// off, two sessions in one file): nothing was sailed in it.
void NoteSourceClock(NavigationState& nav, int msOfDay, ClockOf teller = ClockOf::Position);
// A source starts (communication, a replay, the simulator, a call, an automation client):
// the last values are not its own, and its pace is learned from its own epochs.
void StartFixSource(NavigationState& nav, bool replay, const QDateTime& now);
// The source stopped (input stopped, end of the file, its device gone): its last values are
// no longer current. The values themselves are kept: the position is where the vessel was last.
void EndFixSource(NavigationState& nav, const QDateTime& now);

// The time a replayed recording has run by its own clock since it started playing while its
// fix was current, ms: what its trip lasted (a replay plays at the rate the user chose, not in
// real time; a gap in the recording, or a stretch without a fix, is no time sailed). -1 for
// a receiver, or a recording that has told no time yet.
qint64 RecordingElapsedMs(const NavigationState& nav);
// The distance, nautical miles, that the recording's speed over ground ran over that time,
// while the speed was its own and current. -1 as above.
double RecordingSailedNm(const NavigationState& nav);

}  // namespace bw
