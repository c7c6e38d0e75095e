#pragma once
// The PC clock by which the vessel's fix is current, moved by the test: a receiver's
// silence of 40 s, or a replay at one line a second, passes in no time.
#include <QDateTime>

#include "nmea/fixcurrency.h"
#include "store/state.h"

namespace bw::test {

struct ScopedFixClock {
  QDateTime now = QDateTime::currentDateTimeUtc();
  ScopedFixClock() {
    SetFixCurrencyClock([this] { return now; });
  }
  ~ScopedFixClock() { SetFixCurrencyClock(nullptr); }
  ScopedFixClock(const ScopedFixClock&) = delete;
  ScopedFixClock& operator=(const ScopedFixClock&) = delete;
  void advance(double seconds) { now = now.addMSecs(qint64(seconds * 1000)); }
};

// The instrument values a test set itself stand as received now, as a receiver's sentences
// would have left them: current for their pace and ten seconds more.
inline void InstrumentsReceivedNow() {
  NavigationState& n = shared().nav;
  const QDateTime now = FixCurrencyNow();
  for (ValuePace* pace : {&n.DepthPace, &n.SpeedWaterPace, &n.WaterTempPace, &n.HeadingMagPace, &n.HeadingTruePace,
                          &n.WindPace, &n.WindSpeedPace, &n.PressurePace})
    RecordValue(n, *pace, now);
}

// A receiver runs and the position the test set is its fix of now: a track point, an anchor
// or a zone alarm takes it as the running source's current fix.
inline void ReceiverFixNow() {
  NavigationState& n = shared().nav;
  if (!n.Source.Running) StartFixSource(n, false, FixCurrencyNow());
  RecordFix(n, FixCurrencyNow());
}

}  // namespace bw::test
