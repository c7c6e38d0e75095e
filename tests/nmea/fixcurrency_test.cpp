// The rule by which the vessel's last fix is current: a receiver at its own pace, a replay by
// the recording's own clock, and sources that stop or start.
#include "nmea/fixcurrency.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <vector>

#include "store/state/navigation.h"

namespace bw {
namespace {

// One step of a scenario, at a time on the PC clock: something the source does, or a look
// at whether its fix is current then.
struct Step {
  enum Kind { Fix, Clock, FixAtClock, Start, StartReplay, End, Current, Stale } kind;
  double at;      // seconds
  int clock = 0;  // a recording's time of day, seconds (Clock and FixAtClock)
};
using Steps = std::vector<Step>;

// Fixes every `step` seconds from `from` up to `to`.
Steps fixes(double from, double to, double step = 1) {
  Steps e;
  for (double t = from; t <= to + 1e-9; t += step) e.push_back({Step::Fix, t});
  return e;
}

Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(FixCurrency, ASourceIsCurrentAtItsOwnPaceAndSilentOnlyWhenItStops) {
  const QDateTime base(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
  const auto at = [&](double s) { return base.addMSecs(qint64(s * 1000)); };
  const Steps start{{Step::Start, 0}};
  const Steps replay{{Step::StartReplay, 0}};
  const struct {
    const char* what;
    Steps steps;
  } scenarios[] = {
      {"no fix since start-up", {{Step::Stale, 0}, {Step::Stale, 100}}},
      {"a receiver at 1 Hz, then its cable cut",
       start + fixes(1, 20) + Steps{{Step::Current, 30.9}, {Step::Stale, 31.1}, {Step::Stale, 60}}},
      {"one fix every 15 s: current until 10 s past that pace",
       // Before its pace is known a source's fix is current for 10 s.
       start + fixes(0, 0) + Steps{{Step::Stale, 12}} + fixes(15, 45, 15) +
           Steps{{Step::Current, 69.9}, {Step::Stale, 70.1}}},
      {"a receiver silent for 40 s: the silence is not its pace",
       start + fixes(0, 10) + Steps{{Step::Stale, 30}} + fixes(50, 51) +
           Steps{{Step::Current, 61.9}, {Step::Stale, 62.1}}},
      {"a receiver that slowed to one fix every 15 s learns its new pace",
       start + fixes(0, 10) + fixes(25, 25) + Steps{{Step::Stale, 38}} + fixes(40, 55, 15) +
           Steps{{Step::Current, 79.9}, {Step::Stale, 80.1}}},
      {"the first interval of a source longer than a minute is no pace",
       start + fixes(0, 0) + fixes(70, 70) + Steps{{Step::Current, 79.9}, {Step::Stale, 80.1}}},
      {"a fix stamped after now (the PC clock put back)", start + fixes(10, 10) + Steps{{Step::Stale, 5}}},
      {"the input stopped, then started again",
       start + fixes(0, 2) + Steps{{Step::End, 2.5}, {Step::Stale, 3}, {Step::Start, 3.5}, {Step::Stale, 3.6}} +
           fixes(4, 4) + Steps{{Step::Current, 4}}},
      {"another source starts: the last fix is not its own", fixes(0, 0) + Steps{{Step::Start, 1}, {Step::Stale, 2}}},
      {"a replay ages its fixes by the recording's clock, not the PC's", replay + Steps{{Step::FixAtClock, 1, 100},
                                                                                        {Step::Clock, 20, 101},
                                                                                        {Step::Current, 35},
                                                                                        {Step::FixAtClock, 36, 102},
                                                                                        {Step::Clock, 80, 112},
                                                                                        {Step::Current, 85},
                                                                                        {Step::Clock, 90, 113},
                                                                                        {Step::Stale, 95}}},
      {"a replay across midnight", replay + Steps{{Step::FixAtClock, 1, 86395},
                                                  {Step::Clock, 5, 3},
                                                  {Step::Current, 5},
                                                  {Step::Clock, 9, 6},
                                                  {Step::Stale, 9}}},
      {"a recording that goes back in time keeps its latest fix",
       replay + Steps{{Step::FixAtClock, 1, 50000}, {Step::Clock, 5, 40000}, {Step::Current, 5}}},
      {"a replay whose sentences tell no time is aged by the PC clock",
       replay + fixes(1, 3) + Steps{{Step::Current, 13.9}, {Step::Stale, 14.1}}},
      {"the end of the file",
       replay + Steps{{Step::FixAtClock, 1, 100}, {Step::Current, 1.5}, {Step::End, 2}, {Step::Stale, 2.5}}},
      // The last lines of a file are handled in the tick that ends it.
      {"the end of the file in the millisecond of its last fix",
       replay + Steps{{Step::FixAtClock, 1, 100}, {Step::End, 1}, {Step::Stale, 1}, {Step::Stale, 5}}},
      {"a receiver's first fix in the millisecond it starts", start + fixes(0, 0) + Steps{{Step::Current, 0.5}}},
  };

  for (const auto& sc : scenarios) {
    SCOPED_TRACE(sc.what);
    NavigationState nav;
    for (const Step& e : sc.steps) {
      switch (e.kind) {
        case Step::Fix:
          RecordFix(nav, at(e.at));
          break;
        case Step::Clock:
          NoteFixSourceClock(nav, e.clock);
          break;
        case Step::FixAtClock:
          NoteFixSourceClock(nav, e.clock);
          RecordFix(nav, at(e.at));
          break;
        case Step::Start:
          StartFixSource(nav, false, at(e.at));
          break;
        case Step::StartReplay:
          StartFixSource(nav, true, at(e.at));
          break;
        case Step::End:
          EndFixSource(nav, at(e.at));
          break;
        case Step::Current:
        case Step::Stale:
          EXPECT_EQ(FixIsCurrent(nav, at(e.at)), e.kind == Step::Current) << "at " << e.at << " s";
          break;
      }
    }
  }
}

}  // namespace
}  // namespace bw
