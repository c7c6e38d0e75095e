#include "nmea/fixcurrency.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
// A clock that steps back by less than this is two sentences of one source a little apart (a
// radar's older time, a second talker); further back is a recording of two joined together.
constexpr qint64 kClockJitterMs = 60'000;
// A recording's sentences that tell no time belong to the epoch begun at most this many lines
// before them (RMC, GGA, GLL of one fix with the satellites' lines between).
constexpr qint64 kBurstLines = 8;
// A receiver that tells one time for longer than this sends new epochs with its clock stuck.
constexpr qint64 kStuckClockMs = 2'000;
// While a recording's own line rate is not known yet: the lines a value may wait beyond its
// pace (a recording's AIS or satellite bursts put up to 40 lines between two fixes), and the
// longest first interval that is still a pace.
constexpr qint64 kUnknownRateGraceLines = 60;
constexpr qint64 kUnknownRateLongestLines = 600;

std::function<QDateTime()>& clockOverride() {
  static std::function<QDateTime()> clock;
  return clock;
}

// Milliseconds a clock of the day ran from `from` to `to`, across midnight too.
qint64 clockRun(qint64 from, qint64 to) {
  qint64 run = (to - from) % kMsPerDay;
  if (run < 0) run += kMsPerDay;
  return run;
}

// One interval between epochs towards a pace. The first interval of a source is its pace
// unless it is longer than any; after that an interval beyond the pace and its grace is a
// silence, and what follows it is learned afresh. Until it is, the pace from before the
// silence stands: a receiver back from one sends at its old pace, and its first fix back is
// not taken for lost before its second is due.
void learn(PaceLearner& p, qint64 interval, qint64 grace, qint64 longest) {
  if (interval < 0) return;
  if (p.Count == 0 ? interval <= longest : interval <= p.Pace + grace) {
    p.Intervals[size_t(p.Next)] = interval;
    p.Next = (p.Next + 1) % PaceLearner::kIntervals;
    p.Count = std::min(p.Count + 1, PaceLearner::kIntervals);
  } else {
    const qint64 before = p.Pace;
    p = PaceLearner{};
    p.Pace = before;
    return;
  }
  p.Pace = 0;
  for (int i = 0; i < p.Count; ++i) p.Pace = std::max(p.Pace, p.Intervals[size_t(i)]);
}

// The recording's lines in `ms` of its own time, from the lines it played while its clock ran;
// -1 while it has not run a second yet.
qint64 recordedLines(const InputSource& s, qint64 ms) {
  if (s.ElapsedMs < 1000 || s.FirstClockLine < 0) return -1;
  const double perMs = double(s.ClockLine - s.FirstClockLine) / double(s.ElapsedMs);
  return qint64(perMs * double(ms) + 0.999);
}

// How many lines a replayed value may wait beyond its pace: the grace in the recording's time,
// and never fewer than a burst.
qint64 graceLines(const InputSource& s) {
  const qint64 lines = recordedLines(s, kFixGraceMs);
  return lines < 0 ? kUnknownRateGraceLines : std::max(lines, kBurstLines);
}

qint64 longestLines(const InputSource& s) {
  const qint64 lines = recordedLines(s, kLongestPaceMs);
  return lines < 0 ? kUnknownRateLongestLines : std::max(lines, kBurstLines);
}

bool ownValue(const InputSource& s, const ValuePace& v) {
  return v.EpochStart.isValid() && v.Generation == s.Generation;
}

// The currency clock: the PC's time when the program started, run on by a clock that never
// runs back. Setting the PC clock, or a time service's step, ages no value.
QDateTime monotonicNow() {
  static const QDateTime base = QDateTime::currentDateTimeUtc();
  static const QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return base.addMSecs(timer.elapsed());
}

// Whether the sentence being handled continues the value's latest epoch.
bool sameEpoch(const InputSource& s, const ValuePace& v, const QDateTime& now) {
  const qint64 gap = v.EpochStart.msecsTo(now);
  const qint64 lines = s.Lines - v.EpochLine;
  if (gap < 0 || lines < 0) return false;
  if (s.LineTimeMs >= 0 && v.EpochTimeMs >= 0) {
    if (s.LineTimeMs != v.EpochTimeMs) return false;
    return s.Replay || gap <= kStuckClockMs;
  }
  // A recording whose clock moved since the epoch began (a timed sentence came between) is in
  // its next second: its instruments' lines of that second are not this epoch's, however few
  // lines it plays a second.
  if (s.Replay && s.ClockMs >= 0 && v.EpochClockMs >= 0 && s.ClockMs != v.EpochClockMs) return false;
  return s.Replay ? lines <= kBurstLines : gap <= kBurstMs;
}

// The pace of the source's own value on the recording's clock, and its grace: a step of the
// clock beyond it leaves the value stale.
qint64 recordedLimit(const InputSource& s, const ValuePace& v) {
  return (ownValue(s, v) ? v.Recorded.Pace : 0) + kFixGraceMs;
}

// How much of a step of the recording's clock, `run` ms on from where it stands, the value
// stays current: none of a gap beyond its pace and grace (nothing is known of it), else up
// to where its age passes them.
qint64 currentPart(const InputSource& s, const ValuePace& v, qint64 run) {
  if (!ownValue(s, v)) return 0;
  const qint64 limit = recordedLimit(s, v);
  if (run > limit) return 0;
  if (v.Line >= 0 && s.Lines - v.Line > v.Lines.Pace + graceLines(s)) return 0;
  if (v.ClockMs < 0) return run;
  const qint64 ran = clockRun(v.ClockMs, s.ClockMs);
  // Stored "ahead" of the clock (a recording that went back in time): the latest it has.
  if (ran > kMsPerDay / 2) return run;
  return std::clamp<qint64>(limit - ran, 0, run);
}

// The recording's clock runs `run` ms on: its time, and what it sailed while its fix and its
// speed were current, at the speed that held over the step (sent at its start).
void clockRuns(NavigationState& nav, qint64 run) {
  InputSource& s = nav.Source;
  // A step longer than any pace is a gap: no lines played in it, so it is no part of the
  // recording's line rate.
  if (run <= kLongestPaceMs) s.ElapsedMs += run;
  const qint64 fixPart = currentPart(s, nav.Fix, run);
  s.SailedMs += fixPart;
  const qint64 moving = std::min(fixPart, currentPart(s, nav.MotionPace, run));
  const float sog = Measured(nav).Sog;
  if (moving > 0 && std::isfinite(sog) && sog > 0) s.SailedNm += double(sog) * double(moving) / 3.6e6;
}

}  // namespace

QDateTime FixCurrencyNow() {
  const auto& clock = clockOverride();
  return clock ? clock() : monotonicNow();
}

void SetFixCurrencyClock(std::function<QDateTime()> clock) { clockOverride() = std::move(clock); }

bool ValueIsCurrent(const NavigationState& nav, const ValuePace& v, const QDateTime& now) {
  const InputSource& s = nav.Source;
  if (!v.Stamp.isValid() || !now.isValid()) return false;
  if (v.Generation != s.Generation) return false;
  // Stamped ahead of the clock given (a test's clock put back): the age is unknown.
  if (v.Stamp.msecsTo(now) < 0) return false;
  if (!s.Replay) return v.Stamp.msecsTo(now) <= v.Pc.Pace + kFixGraceMs;
  // A replay plays at the rate the user chose: its own clock ages its values, and its lines
  // where it tells no time (a recording whose GPS stopped while its depth went on).
  if (v.ClockMs >= 0 && s.ClockMs >= 0) {
    const qint64 ran = clockRun(v.ClockMs, s.ClockMs);
    // Further "ahead" than half a day is a recording that went back in time (two joined
    // together): its value is the latest of the part that plays.
    if (ran <= kMsPerDay / 2 && ran > v.Recorded.Pace + kFixGraceMs) return false;
  }
  if (v.Line >= 0 && s.Lines - v.Line > v.Lines.Pace + graceLines(s)) return false;
  return true;
}

bool ValueIsCurrent(const ValuePace& value) { return ValueIsCurrent(shared().nav, value, FixCurrencyNow()); }

bool FixIsCurrent(const NavigationState& nav, const QDateTime& now) { return ValueIsCurrent(nav, nav.Fix, now); }

bool FixIsCurrent() { return FixIsCurrent(shared().nav, FixCurrencyNow()); }

bool MotionIsCurrent(const NavigationState& nav, const QDateTime& now) {
  return ValueIsCurrent(nav, nav.MotionPace, now);
}

bool MotionIsCurrent() { return MotionIsCurrent(shared().nav, FixCurrencyNow()); }

bool PositionIsCurrent(const NavigationState& nav, const QDateTime& now) {
  if (Measured(nav).PositionPlaced) return true;
  if (nav.Source.Running) return FixIsCurrent(nav, now);
  return nav.PositionKnown();
}

void PlaceVesselByHand(NavigationState& nav, float lat, float lon) {
  MeasuredValues& m = Measured(nav);
  m.CurrentLat = lat;
  m.CurrentLon = lon;
  m.PositionPlaced = true;
  // A fix of a source still counted current (one that sends every 15 s) would otherwise
  // stand for the placed position as a fix of now.
  nav.Fix = ValuePace{};
}

bool PositionIsCurrent() { return PositionIsCurrent(shared().nav, FixCurrencyNow()); }

void RecordValue(NavigationState& nav, ValuePace& v, const QDateTime& now) {
  const InputSource& s = nav.Source;
  bool newEpoch = true;
  if (!ownValue(s, v)) {
    // The first of this source: nothing of the one before is its pace.
    v = ValuePace{};
  } else if (sameEpoch(s, v, now)) {
    newEpoch = false;
  } else {
    learn(v.Pc, v.EpochStart.msecsTo(now), kFixGraceMs, kLongestPaceMs);
    if (s.Replay) {
      learn(v.Lines, s.Lines - v.EpochLine, graceLines(s), longestLines(s));
      if (v.EpochClockMs >= 0 && s.ClockMs >= 0) {
        const qint64 ran = clockRun(v.EpochClockMs, s.ClockMs);
        if (ran <= kMsPerDay / 2) learn(v.Recorded, ran, kFixGraceMs, kLongestPaceMs);
      }
    }
  }
  if (newEpoch) {
    v.EpochStart = now;
    v.EpochTimeMs = s.LineTimeMs;
    v.EpochLine = s.Lines;
    v.EpochClockMs = s.ClockMs;
  }
  v.Stamp = now;
  v.Generation = s.Generation;
  v.ClockMs = s.ClockMs;
  v.Line = s.Lines;
}

void RecordFix(NavigationState& nav, const QDateTime& now) {
  RecordValue(nav, nav.Fix, now);
  Measured(nav).PositionPlaced = false;
}

void BeginSourceLine(NavigationState& nav) {
  ++nav.Source.Lines;
  nav.Source.LineTimeMs = -1;
  nav.Source.Running = true;
}

void NoteSourceClock(NavigationState& nav, int msOfDay, ClockOf teller) {
  if (msOfDay < 0 || msOfDay >= kMsPerDay + 1000) return;  // a leap second reads 86400 s
  const int ms = int(msOfDay % kMsPerDay);
  InputSource& s = nav.Source;
  s.LineTimeMs = ms;
  const bool position = teller == ClockOf::Position;
  if (s.ClockMs < 0) {
    s.ClockMs = ms;
    s.FirstClockLine = s.ClockLine = s.Lines;
    s.PositionClockTold = position;
    return;
  }
  const qint64 run = clockRun(s.ClockMs, ms);
  // Once the position sentences tell their time, another sentence's time runs the clock only
  // a little on from theirs, as a clock running on while the GPS is silent does. One further
  // ahead or behind keeps a clock of its own (an instrument on local time): it would age the
  // fix at once and run the trip by the hour.
  if (!position && s.PositionClockTold && (run > kMsPerDay / 2 || run > recordedLimit(s, nav.Fix))) return;
  if (position) s.PositionClockTold = true;
  if (run == 0) return;
  if (run <= kMsPerDay / 2) {
    clockRuns(nav, run);
    s.ClockMs = ms;
    s.ClockLine = s.Lines;
  } else if (kMsPerDay - run > kClockJitterMs) {
    // Back in time: the next recording of two joined together plays from here.
    s.ClockMs = ms;
    s.ClockLine = s.Lines;
  }
}

void StartFixSource(NavigationState& nav, bool replay, const QDateTime&) {
  const qint64 generation = nav.Source.Generation + 1;
  nav.Source = InputSource{};
  nav.Source.Generation = generation;
  nav.Source.Replay = replay;
  nav.Source.Running = true;
  // The distance log counts what this source sails from nothing.
  nav.LogRecordingNm = 0;
}

void EndFixSource(NavigationState& nav, const QDateTime&) {
  // The source's clock and lines stay: what a replay's trip ran is still told after its end.
  // Its values are no longer current, nor the values of its last lines handled in the tick
  // that ends it.
  ++nav.Source.Generation;
  nav.Source.Running = false;
}

qint64 RecordingElapsedMs(const NavigationState& nav) {
  const InputSource& s = nav.Source;
  return s.Replay && s.ClockMs >= 0 ? s.SailedMs : -1;
}

double RecordingSailedNm(const NavigationState& nav) {
  const InputSource& s = nav.Source;
  return s.Replay && s.ClockMs >= 0 ? s.SailedNm : -1;
}

}  // namespace bw
