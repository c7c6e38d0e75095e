// The rule by which the vessel's last fix (or any value of the input) is current: a receiver at
// its own pace, whose sentences of one time are one fix; a replay by the recording's own clock
// and lines; and sources that stop or start.
#include "nmea/fixcurrency.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <functional>
#include <vector>

#include "nmea/readings.h"
#include "store/state/navigation.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// One step of a scenario, at a time on the PC clock (the steps in the order of their times): a line the source delivers
// (a fix or another sentence, telling a time of day or not), something the input does, or a look at whether the fix is
// current then.
struct Step {
  enum Kind { Fix, Line, Start, StartReplay, End, Current, Stale } kind;
  double at;          // seconds on the PC clock
  double clock = -1;  // the time of day the line tells, seconds; -1 none
};
using Steps = std::vector<Step>;

Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A receiver's fixes every `step` seconds from `from` up to `to`, each epoch sent as RMC, GGA
// and GLL of one time `spread` seconds apart (0.05: one burst; 0.5: split over two passes of
// the dispatcher). `clock` is the time they tell at `from`; -1: sentences without a time.
Steps bursts(double from, double to, double step, int sentences = 3, double spread = 0.05, double clock = 1000) {
  Steps e;
  for (double t = from; t <= to + 1e-9; t += step)
    for (int k = 0; k < sentences; ++k) e.push_back({Step::Fix, t + k * spread, clock < 0 ? -1 : clock + (t - from)});
  return e;
}

// A replay at one line a second from `at`: `count` lines, each a fix when `fix`, telling the
// recording's time `clock` + i * `clockStep` (clock -1: no time).
Steps lines(double at, int count, bool fix, double clock = -1, double clockStep = 1) {
  Steps e;
  for (int i = 0; i < count; ++i)
    e.push_back({fix ? Step::Fix : Step::Line, at + i, clock < 0 ? -1 : clock + i * clockStep});
  return e;
}

Steps at(Step::Kind k, double t) { return {{k, t}}; }

TEST(FixCurrency, ASourceIsCurrentAtItsOwnPaceAndSilentOnlyWhenItStops) {
  const QDateTime base(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
  const auto pc = [&](double s) { return base.addMSecs(qint64(s * 1000)); };
  const Steps start = at(Step::Start, 0);
  const Steps replay = at(Step::StartReplay, 0);
  const struct {
    const char* what;
    Steps steps;
  } scenarios[] = {
      {"no fix since start-up", at(Step::Stale, 0) + at(Step::Stale, 100)},
      {"a receiver at 1 Hz in bursts, then its cable cut: told 10 s beyond its pace",
       start + bursts(1, 20, 1) + at(Step::Current, 30.9) + at(Step::Stale, 31.2) + at(Step::Stale, 60)},
      {"RMC+GGA every 15 s in one burst stays current at its pace",
       start + bursts(0, 90, 15, 2) + at(Step::Current, 114.9) + at(Step::Stale, 115.2)},
      {"RMC+GGA of one time split over two passes of the dispatcher",
       start + bursts(0, 90, 15, 2, 0.5) + at(Step::Current, 115.4) + at(Step::Stale, 115.6)},
      {"RMA+GLL without a time, one burst every 15 s",
       start + bursts(0, 90, 15, 2, 0.05, -1) + at(Step::Current, 114.9) + at(Step::Stale, 115.2)},
      {"a lone RMC every 15 s: before its pace is known a fix is current for 10 s",
       start + bursts(0, 0, 15, 1) + at(Step::Stale, 12) + bursts(15, 45, 15, 1, 0, 1015) + at(Step::Current, 69.9) +
           at(Step::Stale, 70.1)},
      {"a receiver silent for 40 s: the silence is not its pace", start + bursts(0, 10, 1) + at(Step::Stale, 30) +
                                                                      bursts(50, 51, 1, 3, 0.05, 1050) +
                                                                      at(Step::Current, 61.9) + at(Step::Stale, 62.2)},
      {"RMC+GGA every 15 s back from a silence keeps its pace from its first fix back",
       start + bursts(0, 45, 15, 2) + at(Step::Stale, 71) + bursts(120, 120, 15, 2, 0.05, 1120) +
           at(Step::Current, 134.9) + bursts(135, 165, 15, 2, 0.05, 1135) + at(Step::Current, 189.9) +
           at(Step::Stale, 190.2)},
      {"a receiver that slowed to one fix every 15 s learns its new pace",
       start + bursts(0, 10, 1) + bursts(25, 25, 1, 2, 0.05, 1025) + at(Step::Stale, 38) +
           bursts(40, 55, 15, 2, 0.05, 1040) + at(Step::Current, 79.9) + at(Step::Stale, 80.2)},
      {"the first interval of a source longer than a minute is no pace",
       start + bursts(0, 0, 1) + bursts(70, 70, 1, 3, 0.05, 1070) + at(Step::Current, 79.9) + at(Step::Stale, 80.2)},
      {"a receiver whose clock is stuck still sends new fixes", start + bursts(0, 0, 1, 1) + bursts(5, 5, 1, 1) +
                                                                    bursts(10, 10, 1, 1) + at(Step::Current, 24.9) +
                                                                    at(Step::Stale, 25.1)},
      {"a fix stamped after now (the PC clock put back)", start + bursts(10, 10, 1) + at(Step::Stale, 5)},
      {"the input stopped, then started again", start + bursts(0, 2, 1) + at(Step::End, 2.5) + at(Step::Stale, 3) +
                                                    at(Step::Start, 3.5) + at(Step::Stale, 3.6) + bursts(4, 4, 1) +
                                                    at(Step::Current, 4.2)},
      {"another source starts: the last fix is not its own", bursts(0, 0, 1) + at(Step::Start, 1) + at(Step::Stale, 2)},
      {"a receiver's first fix in the millisecond it starts", start + bursts(0, 0, 1, 1) + at(Step::Current, 0.5)},

      {"a replay ages its fixes by the recording's clock, not the PC's",
       replay + lines(1, 1, true, 100) + Steps{{Step::Line, 20, 101}} + at(Step::Current, 35) +
           lines(36, 1, true, 102) + Steps{{Step::Line, 80, 112}} + at(Step::Current, 85) +
           Steps{{Step::Line, 90, 115}} + at(Step::Stale, 95)},
      {"a replay whose GPS stops while ZDA goes on",
       replay + lines(1, 20, true, 100) + lines(21, 9, false, 120) + at(Step::Current, 29.5) +
           lines(30, 3, false, 129) + at(Step::Stale, 32.5) + lines(40, 1, true, 140) + at(Step::Current, 40.5)},
      {"a replay whose GPS stops while depth lines without a time go on",
       replay + lines(1, 20, true, 100) + lines(21, 10, false) + at(Step::Current, 30.5) + lines(31, 60, false) +
           at(Step::Stale, 90.5) + lines(91, 1, true, 120) + at(Step::Current, 91.5)},
      {"a replay of a receiver with one fix every 15 s and ZDA every second",
       replay +
           [] {
             Steps e;
             for (int s = 0; s < 90; ++s) e.push_back({s % 15 == 0 ? Step::Fix : Step::Line, 1.0 + s, 500.0 + s});
             return e;
           }() +
           at(Step::Current, 90.5)},
      {"a replay across midnight", replay + lines(1, 1, true, 86395) + Steps{{Step::Line, 5, 3}} +
                                       at(Step::Current, 5) + Steps{{Step::Line, 9, 6}} + at(Step::Stale, 9)},
      {"a recording that goes back in time keeps its latest fix",
       replay + lines(1, 1, true, 50000) + Steps{{Step::Line, 5, 40000}} + at(Step::Current, 5)},
      {"a replay whose sentences tell no time is aged by its lines, whatever the rate",
       replay + lines(1, 10, true) + at(Step::Current, 500) + lines(600, 50, false) + at(Step::Current, 650) +
           lines(650, 20, false) + at(Step::Stale, 670)},
      {"the end of the file",
       replay + lines(1, 1, true, 100) + at(Step::Current, 1.5) + at(Step::End, 2) + at(Step::Stale, 2.5)},
      // The last lines of a file are handled in the tick that ends it.
      {"the end of the file in the millisecond of its last fix",
       replay + lines(1, 1, true, 100) + at(Step::End, 1) + at(Step::Stale, 1) + at(Step::Stale, 5)},
  };

  for (const auto& sc : scenarios) {
    SCOPED_TRACE(sc.what);
    NavigationState nav;
    for (const Step& e : sc.steps) {
      switch (e.kind) {
        case Step::Fix:
        case Step::Line:
          BeginSourceLine(nav);
          // A line without a fix that tells a time is another sentence's (ZDA).
          if (e.clock >= 0)
            NoteSourceClock(nav, int(e.clock * 1000) % 86'400'000,
                            e.kind == Step::Fix ? ClockOf::Position : ClockOf::Other);
          if (e.kind == Step::Fix) RecordFix(nav, pc(e.at));
          break;
        case Step::Start:
          StartFixSource(nav, false, pc(e.at));
          break;
        case Step::StartReplay:
          StartFixSource(nav, true, pc(e.at));
          break;
        case Step::End:
          EndFixSource(nav, pc(e.at));
          break;
        case Step::Current:
        case Step::Stale:
          EXPECT_EQ(FixIsCurrent(nav, pc(e.at)), e.kind == Step::Current) << "at " << e.at << " s";
          break;
      }
    }
  }
}

TEST(FixCurrency, AReplayTellsTheTimeItsRecordingRan) {
  NavigationState nav;
  const QDateTime pc = QDateTime::currentDateTimeUtc();
  StartFixSource(nav, true, pc);
  EXPECT_EQ(RecordingElapsedMs(nav), -1);  // no time told yet
  for (int s = 0; s < 120; s += 2) {
    BeginSourceLine(nav);
    NoteSourceClock(nav, (86'340 + s) * 1000 % 86'400'000);  // across midnight
    Measured(nav).Sog = 6;
    RecordFix(nav, pc);
    RecordValue(nav, nav.MotionPace, pc);
  }
  EXPECT_EQ(RecordingElapsedMs(nav), 118'000);
  EXPECT_NEAR(RecordingSailedNm(nav), 6.0 * 118 / 3600, 1e-9);
  StartFixSource(nav, false, pc);
  EXPECT_EQ(RecordingElapsedMs(nav), -1);  // a receiver runs on the PC clock
  EXPECT_EQ(RecordingSailedNm(nav), -1);
}

// What a replay sailed, by its own clock, while its fix was current: a table of recordings of
// one RMC (a fix with 6 kn) and one other line a second, whose clocks jump, go back, or whose
// ZDA keeps another clock, with what their trip lasted and whether the fix is current at the end.
TEST(FixCurrency, AReplaySailsOnlyWhileItsFixIsCurrent) {
  struct Line {
    double clock;  // time of day, seconds; -1: none
    bool fix;      // a position sentence (RMC) with a fix, else a line of another kind (ZDA)
  };
  using Lines = std::vector<Line>;
  // `count` seconds of RMC and `other` from `from`: `other` is ZDA at `offset` from the RMC's
  // time, or a line without a time (offset NaN).
  const auto seconds = [](double from, int count, double offset = std::nan("")) {
    Lines l;
    for (int i = 0; i < count; ++i) {
      l.push_back({from + i, true});
      l.push_back({std::isnan(offset) ? -1 : from + i + offset, false});
    }
    return l;
  };
  const auto join = [](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const double noon = 12 * 3600.0, two = 14 * 3600.0;
  const struct {
    const char* what;
    Lines lines;
    double sailedS;  // seconds of the trip
    bool current;    // the fix at the end
  } cases[] = {
      {"40 s at noon and 40 s from two: the lunch adds nothing", join(seconds(noon, 40), seconds(two, 40)), 78, true},
      {"ZDA in the same clock goes on with it", seconds(noon, 80, 0.5), 79.5, true},
      {"ZDA an hour ahead keeps its own clock", seconds(noon, 80, 3600), 79, true},
      {"ZDA an hour behind keeps its own clock", seconds(noon, 80, -3600), 79, true},
      {"ZDA 30 s ahead keeps its own clock", seconds(noon, 80, 30), 79, true},
      {"ZDA first an hour ahead, then the position sentences' clock", seconds(noon, 80, 3600), 79, true},
      {"ZDA with the lunch: the jump adds nothing", join(seconds(noon, 40, 0), seconds(two, 40, 0)), 78, true},
      {"two sessions joined the later first: back in time adds nothing", join(seconds(two, 40), seconds(noon, 40)), 78,
       true},
      {"a clock 30 s back: the seconds told twice count once", join(seconds(noon, 40), seconds(noon + 10, 40)), 49,
       true},
      {"across midnight", seconds(86'380, 40), 39, true},
      {"the GPS silent for 30 s while ZDA goes on: current for its pace and 10 s of it",
       join(seconds(noon, 20),
            [&] {
              Lines l;
              for (int i = 0; i < 30; ++i) l.push_back({noon + 20 + i, false});
              return join(l, seconds(noon + 50, 20));
            }()),
       19 + 11 + 19, true},
      {"a lone RMC every 15 s",
       [&] {
         Lines l;
         for (int i = 0; i < 6; ++i) l.push_back({noon + 15 * i, true});
         return l;
       }(),
       4 * 15, true},  // the first interval, beyond the grace of a pace not known yet, is a gap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = c.lines;
    // ZDA before the first RMC for the case that asks for it.
    if (QByteArray(c.what).startsWith("ZDA first")) std::swap(lines[0], lines[1]);
    NavigationState nav;
    const QDateTime pc = QDateTime::currentDateTimeUtc();
    StartFixSource(nav, true, pc);
    for (const Line& l : lines) {
      BeginSourceLine(nav);
      if (l.clock >= 0)
        NoteSourceClock(nav, int(std::lround(l.clock * 1000)) % 86'400'000, l.fix ? ClockOf::Position : ClockOf::Other);
      if (l.fix) {
        Measured(nav).Sog = 6;
        RecordFix(nav, pc);
        RecordValue(nav, nav.MotionPace, pc);
      }
    }
    EXPECT_EQ(RecordingElapsedMs(nav), qint64(c.sailedS * 1000));
    EXPECT_NEAR(RecordingSailedNm(nav), 6.0 * c.sailedS / 3600, 1e-9);
    EXPECT_EQ(FixIsCurrent(nav, pc), c.current);
  }
}

// While a source runs only its own current fix says where the vessel is: before it the vessel
// may be anywhere. While none runs (never started, stopped, the end of its file, its device
// gone) it is where it was last: the last fix, the position kept from the last run, or one
// placed by hand, the same after a stop as after a restart.
TEST(FixCurrency, WithNoSourceRunningTheVesselIsWhereItWasLast) {
  const QDateTime pc = QDateTime::currentDateTimeUtc();
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "a replay" : "a receiver");
    NavigationState nav;
    EXPECT_FALSE(PositionIsCurrent(nav, pc));  // never a fix, nothing kept: 0, 0 is no place
    Measured(nav).CurrentLat = 52.5f;          // kept from the last run
    Measured(nav).CurrentLon = 4.25f;
    EXPECT_TRUE(PositionIsCurrent(nav, pc));
    StartFixSource(nav, replay, pc);
    BeginSourceLine(nav);  // the receiver still searching
    EXPECT_FALSE(PositionIsCurrent(nav, pc));
    EndFixSource(nav, pc.addSecs(5));  // stopped before any fix: nothing else was where it is
    EXPECT_TRUE(PositionIsCurrent(nav, pc.addSecs(6)));
    StartFixSource(nav, replay, pc.addSecs(7));
    EXPECT_FALSE(PositionIsCurrent(nav, pc.addSecs(7)));
    BeginSourceLine(nav);
    if (replay) NoteSourceClock(nav, 43'200'000);
    RecordFix(nav, pc.addSecs(8));
    EXPECT_TRUE(PositionIsCurrent(nav, pc.addSecs(8)));
    EndFixSource(nav, pc.addSecs(20));  // stopped after its fixes, or its file ended
    EXPECT_TRUE(PositionIsCurrent(nav, pc.addSecs(20)));
    EXPECT_TRUE(PositionIsCurrent(nav, pc.addSecs(20 + 86'400)));  // a day at the berth
    EXPECT_FALSE(FixIsCurrent(nav, pc.addSecs(20)));               // but no fix of now
    BeginSourceLine(nav);  // its device came back
    EXPECT_FALSE(PositionIsCurrent(nav, pc.addSecs(22)));
  }
}

// A position placed by hand is where the vessel is, whatever runs, until the next fix: a
// skipper whose GPS died (its port open but silent, or stopped) places it from a visual fix.
// It is no fix of now, and the fix before it no longer stands for the vessel.
TEST(FixCurrency, APositionPlacedByHandIsWhereTheVesselIsUntilTheNextFix) {
  const QDateTime pc = QDateTime::currentDateTimeUtc();
  struct Case {
    const char* what;
    std::function<void(NavigationState&)> before;  // the source when the vessel is placed
  };
  const auto fixes = [&](NavigationState& nav, bool replay) {
    StartFixSource(nav, replay, pc);
    for (int s = 0; s < 3; ++s) {
      BeginSourceLine(nav);
      if (replay) NoteSourceClock(nav, 43'200'000 + s * 1000);
      Measured(nav).CurrentLat = 52.5f;
      Measured(nav).CurrentLon = 4.25f;
      RecordFix(nav, pc.addSecs(s));
    }
  };
  const Case cases[] = {
      {"no source ever", [](NavigationState&) {}},
      {"a receiver's port open but silent", [&](NavigationState& nav) { fixes(nav, false); }},
      {"a receiver still searching", [&](NavigationState& nav) {
         StartFixSource(nav, false, pc);
         BeginSourceLine(nav);
       }},
      {"a receiver stopped", [&](NavigationState& nav) {
         fixes(nav, false);
         EndFixSource(nav, pc.addSecs(3));
       }},
      {"a replay that went silent", [&](NavigationState& nav) { fixes(nav, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavigationState nav;
    c.before(nav);
    const QDateTime placed = pc.addSecs(30);
    PlaceVesselByHand(nav, 52.4f, 4.2f);
    for (const QDateTime& at : {placed, placed.addSecs(3600)}) {
      EXPECT_TRUE(PositionIsCurrent(nav, at));
      EXPECT_FALSE(FixIsCurrent(nav, at));
      const Readings r(nav, at);
      ASSERT_TRUE(r.Position());
      EXPECT_FLOAT_EQ(r.Position()->lat, 52.4f);
      EXPECT_FALSE(r.Fix());
      EXPECT_FALSE(r.Sog());
    }
    // Placed again: the later one.
    PlaceVesselByHand(nav, 52.45f, 4.2f);
    EXPECT_FLOAT_EQ(Readings(nav, placed).Position().value_or(VesselPoint{}).lat, 52.45f);
    // A source starts (or goes on) without a fix: still where it was placed.
    if (!nav.Source.Running) StartFixSource(nav, false, placed);
    BeginSourceLine(nav);
    EXPECT_TRUE(PositionIsCurrent(nav, placed.addSecs(1)));
    // The next fix replaces it, and ages as a fix does.
    Measured(nav).CurrentLat = 52.6f;
    RecordFix(nav, placed.addSecs(2));
    EXPECT_TRUE(FixIsCurrent(nav, placed.addSecs(2)));
    EXPECT_FLOAT_EQ(Readings(nav, placed.addSecs(2)).Position().value_or(VesselPoint{}).lat, 52.6f);
    // A receiver's fix is gone a minute later (a replay's ages by its own clock and lines).
    if (!nav.Source.Replay) {
      EXPECT_FALSE(PositionIsCurrent(nav, placed.addSecs(60)));
    }
  }
  // Placed on 0° N 0° E: the user put it there, so it is a place.
  NavigationState nav;
  PlaceVesselByHand(nav, 0, 0);
  EXPECT_TRUE(PositionIsCurrent(nav, pc));
  EXPECT_TRUE(nav.LastPosition().has_value());
}

}  // namespace
}  // namespace bw
