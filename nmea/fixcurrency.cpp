#include "nmea/fixcurrency.h"

#include <algorithm>

#include "store/state.h"

namespace bw {

namespace {

constexpr int kSecondsPerDay = 86400;

std::function<QDateTime()>& clockOverride() {
  static std::function<QDateTime()> clock;
  return clock;
}

void forgetPace(FixPace& p) {
  p.IntervalCount = 0;
  p.NextInterval = 0;
  p.PaceMs = 0;
  p.PreviousFix = QDateTime();
}

// Whether the recording's fix lies at most the grace before the latest time it told.
bool recordingFixCurrent(const FixPace& p) {
  int ran = (p.SourceClock - p.FixClock) % kSecondsPerDay;
  if (ran < 0) ran += kSecondsPerDay;  // across midnight
  // Further "ahead" than half a day is a recording that went back in time (two joined
  // together): its fix is the latest of the part that plays.
  if (ran > kSecondsPerDay / 2) return true;
  return qint64(ran) * 1000 <= kFixGraceMs;
}

}  // namespace

QDateTime FixCurrencyNow() {
  const auto& clock = clockOverride();
  return clock ? clock() : QDateTime::currentDateTimeUtc();
}

void SetFixCurrencyClock(std::function<QDateTime()> clock) { clockOverride() = std::move(clock); }

bool FixIsCurrent(const NavigationState& nav, const QDateTime& now) {
  const QDateTime& fix = nav.FixTime;
  const FixPace& p = nav.Pace;
  if (!fix.isValid() || !now.isValid()) return false;
  if (p.SourceEnded.isValid() && fix < p.SourceEnded) return false;
  const qint64 age = fix.msecsTo(now);
  // Stamped ahead of the clock: the PC clock was put back since, and the age is unknown.
  if (age < 0) return false;
  if (p.Replay && p.FixClock >= 0 && p.SourceClock >= 0) return recordingFixCurrent(p);
  return age <= p.PaceMs + kFixGraceMs;
}

bool FixIsCurrent() { return FixIsCurrent(shared().nav, FixCurrencyNow()); }

void RecordFix(NavigationState& nav, const QDateTime& now) {
  FixPace& p = nav.Pace;
  if (p.PreviousFix.isValid()) {
    const qint64 interval = p.PreviousFix.msecsTo(now);
    if (interval >= 0) {
      // The first interval of a source is its pace unless it is longer than any; after that
      // an interval beyond the pace is a silence, and what follows it is learned afresh.
      const bool learning = p.IntervalCount == 0;
      if (learning ? interval <= kLongestPaceMs : interval <= p.PaceMs + kFixGraceMs) {
        p.IntervalsMs[size_t(p.NextInterval)] = interval;
        p.NextInterval = (p.NextInterval + 1) % FixPace::kIntervals;
        p.IntervalCount = std::min(p.IntervalCount + 1, FixPace::kIntervals);
      } else {
        forgetPace(p);
      }
    }
  }
  p.PaceMs = 0;
  for (int i = 0; i < p.IntervalCount; ++i) p.PaceMs = std::max(p.PaceMs, p.IntervalsMs[size_t(i)]);
  p.PreviousFix = now;
  p.FixClock = p.SourceClock;
  nav.FixTime = now;
}

void NoteFixSourceClock(NavigationState& nav, int secondsOfDay) {
  if (secondsOfDay < 0 || secondsOfDay > kSecondsPerDay) return;  // 86400: a leap second
  nav.Pace.SourceClock = secondsOfDay % kSecondsPerDay;
}

void StartFixSource(NavigationState& nav, bool replay, const QDateTime& now) {
  nav.Pace = FixPace{};
  nav.Pace.Replay = replay;
  nav.Pace.SourceEnded = now;
}

void EndFixSource(NavigationState& nav, const QDateTime& now) {
  forgetPace(nav.Pace);
  // A fix stamped in this very millisecond is the stopped source's too: the last lines of a
  // file are handled in the tick that ends it.
  nav.Pace.SourceEnded = now.addMSecs(1);
}

}  // namespace bw
