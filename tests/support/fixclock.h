#pragma once
// The PC clock by which the vessel's fix is current, moved by the test: a receiver's
// silence of 40 s, or a replay at one line a second, passes in no time.
#include <QDateTime>

#include "nmea/fixcurrency.h"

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

}  // namespace bw::test
