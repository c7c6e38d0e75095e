// The trip and the log of a replay, and the first rows of a new source, as a user meets them
// from the main window: a recording whose clock jumps (two sessions of one day in one file, in
// either order) or whose ZDA keeps another clock than its position sentences runs its trip and
// its distance only while its fix is current, at every rate; real recordings sail the same at
// every rate; and after a start with a position kept from the last run, neither a replay nor a
// receiver still searching writes that position in its rows, nor a speed it never sent.
//
// The replay runs on a clock the test moves (the program's timers are stopped and their
// steps taken in their order), so minutes pass in a moment.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <cmath>

#include "app/navigationlog.h"
#include "clockjumprecordings.h"
#include "fixclock.h"
#include "guidance/gpsinstr.h"
#include "guidance/instrumentvalues.h"
#include "mainwithchart.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/value.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"

namespace bw {
namespace {

// The rates a user may set, lines a second.
const int kRates[] = {1, 2, 5, 10, 20, 50};

void NewInstallationInput(SettingsMirrors& st) {
  test::AcceptEverySentence(st);
  st.PortCount = 1;
  st.Units = QStringLiteral("Nm");
  st.UnitFactor = 1;
  st.NmeaOutputPort = 0;
  st.LogInterval = 1;
}

// A sentence with its checksum.
QString sentence(QString body) { return AppendNmeaChecksum(body); }

bool replaying() { return shared().mainwin.menu(QStringLiteral("t_input")).checked; }

QString writeFile(const QString& path, const QStringList& lines) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  for (const QString& l : lines) file.write(l.toLatin1() + "\r\n");
  return path;
}

// The main window logging every second, its timers stopped: the test takes their steps.
struct Replayer {
  test::MainWithChart m{true};
  test::ScopedFixClock clock;
  gps& main = *m.f.w;
  nmea::NmeaInput& input = *main.input();

  Replayer() {
    main.Timer1()->stop();
    NewInstallationInput(shared().settings);
    main.menuItem(QStringLiteral("l_start"))->trigger();
    main.logtimer()->stop();
  }
  qint64 lastRow() {
    return m.db->QueryNative(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Log")).first().first().toLong();
  }
  // Communication > Input from testfile... on `path` at `rate` lines a second, played to its
  // end: the test timer a line at a time, the dispatcher every 500 ms, the housekeeping and
  // the log every second. `afterPass` looks after each pass, `afterSecond` after each second.
  void play(const QString& path, int rate, const std::function<void()>& afterPass = {},
            const std::function<void()>& afterSecond = {}) {
    shared().settings.TestInterval = int16_t(rate);
    input.setFileChooser([path](bool) { return path; });
    main.menuItem(QStringLiteral("t_input"))->trigger();
    ASSERT_TRUE(input.TestInputRunning());
    input.testtimer()->stop();
    input.rectimer()->stop();
    const qint64 step = 1000 / rate;
    qint64 elapsed = 0, nextPass = 500, nextSecond = 1000;
    while (replaying()) {
      clock.advance(step / 1000.0);
      elapsed += step;
      input.TestTimerTick();
      for (; elapsed >= nextPass && replaying(); nextPass += 500) {
        input.DispatcherPass();
        if (afterPass && replaying()) afterPass();
      }
      for (; elapsed >= nextSecond && replaying(); nextSecond += 1000) {
        main.housekeeping().tick(clock.now.toLocalTime());
        LogTimerTick(clock.now.toLocalTime());
        if (afterSecond) afterSecond();
      }
    }
    EXPECT_EQ(m.f.sink.lastText(), shared().texts.MsgEndOfTestfile);
    // The housekeeping ticks on after the end: what the last lines ran counts.
    clock.advance(1);
    main.housekeeping().tick(clock.now.toLocalTime());
    if (afterSecond) afterSecond();
  }
};

TEST(ReplayTrip, AClockThatJumpsOrKeepsAnotherTimeSailsOnlyWhileTheFixIsCurrent) {
  Replayer r;
  auto& nav = shared().nav;
  const std::vector<test::ClockJumpRecording> recordings = test::ClockJumpRecordings(60);
  for (const auto& rec : recordings) {
    const QString path = writeFile(r.m.f.home.path() + QStringLiteral("/day.TST"), rec.lines);
    ASSERT_FALSE(path.isEmpty());
    for (int rate : kRates) {
      SCOPED_TRACE(QStringLiteral("%1 at %2 lines a second").arg(QLatin1String(rec.what)).arg(rate).toStdString());
      const qint64 firstRow = r.lastRow();
      int passes = 0, stale = 0;
      QString averageSpeed;
      qint64 tripSeconds = 0;
      float tripDistance = 0;
      r.play(
          path, rate,
          [&] {
            if (nav.Fix.Stamp.isValid() && nav.Source.Lines > 3) {
              ++passes;
              if (!FixIsCurrent()) ++stale;
            }
          },
          [&] {
            if (!shared().mainwin.TripStartTime.isValid()) return;
            tripSeconds = TripElapsedSeconds();
            tripDistance = nav.LogDistance;
            if (tripSeconds > 0) averageSpeed = InstrumentPanelTexts()[kAverageSpeed];
          });
      // The fix stays current throughout: no clock ages it that its sentences do not keep.
      EXPECT_GT(passes, 0);
      EXPECT_EQ(stale, 0);
      // What the recording sailed is the same at every rate; the trip, which starts at the
      // housekeeping's first tick with a fix, is part of it, at the vessel's 5 kn.
      EXPECT_EQ(RecordingElapsedMs(nav), qint64(rec.sailedS * 1000));
      EXPECT_NEAR(RecordingSailedNm(nav), 5.0 * rec.sailedS / 3600, 1e-6);
      EXPECT_LE(tripSeconds, qint64(rec.sailedS));
      EXPECT_GE(tripSeconds, qint64(rec.sailedS / 2));
      EXPECT_LE(tripDistance, 5.0 * rec.sailedS / 3600 + 1e-4);
      EXPECT_EQ(averageSpeed, QLocale().toString(5.0, 'f', 1) + QStringLiteral(" Kts")) << averageSpeed.toStdString();
      // Every row has the speed and course of its current fix, and a distance of the trip.
      const auto rows = r.m.db->QueryNative(
          QStringLiteral("SELECT COUNT(*), SUM(SOG IS NULL), MAX(distance) FROM Log WHERE rowid > ?1 AND latitude IS "
                         "NOT NULL"),
          {firstRow});
      EXPECT_GT(rows.first()[0].toLong(), 0);
      EXPECT_EQ(rows.first()[1].toLong(), 0);
      EXPECT_LE(rows.first()[2].toDouble(), 5.0 * rec.sailedS / 3600 + 1e-4);
    }
  }
}

struct Recording {
  const char* path;  // under ../shared/realdata
  int lines;         // the slice replayed
};

QString realSlice(const QString& dir, const Recording& rec) {
  QFile in(test::realData(QString::fromLatin1(rec.path)));
  if (!in.open(QIODevice::ReadOnly)) return QString();
  QStringList lines;
  for (const QByteArray& raw : in.readAll().split('\n'))
    if (!raw.trimmed().isEmpty() && !raw.startsWith('#') && lines.size() < rec.lines)
      lines << QString::fromLatin1(raw.trimmed());
  return writeFile(dir + QStringLiteral("/real.TST"), lines);
}

// Real recordings at every rate: the trip's time and distance by the recording's own clock
// are the same at every rate, and plausible: their time is the recording's from its first fix
// to its last, and their average speed lies within the speeds it sent.
TEST(ReplayTrip, RealRecordingsSailTheSameAtEveryRate) {
  const Recording recordings[] = {
      {"nmea/gpsd/bundg_zeus_9.log", 900},                 // RMC, GGA, GLL and ZDA of one clock
      {"nmea/signalk/gofree-merrimac_head2000.log", 700},  // AIS bursts between the fixes
      {"nmea/signalk/plaka_head2000.log", 400},            // GLL and ZDA
      {"nmea/gpsd/GPSmap-76S.log", 151},
  };
  Replayer r;
  auto& nav = shared().nav;
  for (const Recording& rec : recordings) {
    BW_REQUIRE_REALDATA(test::realData(QString::fromLatin1(rec.path)));
    const QString path = realSlice(r.m.f.home.path(), rec);
    ASSERT_FALSE(path.isEmpty());
    qint64 sailedMs = -2;
    double sailedNm = -2;
    for (int rate : kRates) {
      SCOPED_TRACE(QStringLiteral("%1 at %2 lines a second").arg(QLatin1String(rec.path)).arg(rate).toStdString());
      int firstFixClock = -1, lastFixClock = -1;
      float slowest = 1e9f, fastest = 0;
      QDateTime lastStamp;
      r.play(path, rate, [&] {
        if (!FixIsCurrent() || nav.Fix.Stamp == lastStamp || nav.Fix.ClockMs < 0) return;
        lastStamp = nav.Fix.Stamp;
        if (firstFixClock < 0) firstFixClock = nav.Fix.ClockMs;
        lastFixClock = nav.Fix.ClockMs;
        if (MotionIsCurrent()) {
          slowest = std::min(slowest, Measured(nav).Sog);
          fastest = std::max(fastest, Measured(nav).Sog);
        }
      });
      if (rate == kRates[0]) {
        sailedMs = RecordingElapsedMs(nav);
        sailedNm = RecordingSailedNm(nav);
        ASSERT_GT(sailedMs, 0);
        // From the first fix to the last, and at most the grace of 10 s beyond it.
        const int span = (lastFixClock - firstFixClock + 86'400'000) % 86'400'000;
        EXPECT_GE(sailedMs, span * 9 / 10);
        EXPECT_LE(sailedMs, span + 10'000);
        if (slowest > fastest) {
          EXPECT_EQ(sailedNm, 0.0);  // no speed of its own (a void RMC beside a GGA)
        } else {
          const double average = sailedNm / (sailedMs / 3.6e6);
          EXPECT_GE(average, slowest - 0.05);
          EXPECT_LE(average, fastest + 0.05);
        }
      }
      EXPECT_EQ(RecordingElapsedMs(nav), sailedMs);
      EXPECT_NEAR(RecordingSailedNm(nav), sailedNm, 1e-9);
    }
  }
}

// A kept position, 52°51.2' N 5°18.7' E: some 400 m from where the recording sails.
constexpr float kKeptLat = 52.0f + 51.2f / 60, kKeptLon = 5.0f + 18.7f / 60;

// After a start with the position kept from the last run, a replay begun with the log
// running: its rows before its first fix have no position (not the kept one, not 0, 0), the
// rows after it the recording's; the rows after its first GGA, before its first RMC, no speed
// or course (the recording's first says 5.6 kn, 230.5°), and those after it the RMC's.
TEST(ReplayTrip, AReplayAfterAStartWritesNeitherTheKeptPositionNorASpeedNotSent) {
  const Recording rec{"nmea/gpsd/bundg_zeus_9.log", 60};
  BW_REQUIRE_REALDATA(test::realData(QString::fromLatin1(rec.path)));
  for (int rate : {1, 2, 5}) {
    SCOPED_TRACE(QStringLiteral("%1 lines a second").arg(rate).toStdString());
    Replayer r;
    auto& nav = shared().nav;
    // What the start read from table System.
    Measured(nav).CurrentLat = kKeptLat;
    Measured(nav).CurrentLon = kKeptLon;
    const QString path = realSlice(r.m.f.home.path(), rec);
    ASSERT_FALSE(path.isEmpty());
    qint64 beforeGga = 0, ggaBeforeRmc = 0, afterRmc = 0;
    r.play(path, rate, {}, [&] {
      const int gga = nav.SentenceCount[SlotGGA], rmc = nav.SentenceCount[SlotRMC];
      qint64& last = gga == 0 ? beforeGga : rmc == 0 ? ggaBeforeRmc : afterRmc;
      last = std::max(last, r.lastRow());
    });
    const auto rows =
        r.m.db->QueryNative(QStringLiteral("SELECT rowid, latitude, longitude, SOG, COG FROM Log ORDER BY rowid"));
    ASSERT_GT(beforeGga, 0);
    ASSERT_GT(ggaBeforeRmc, beforeGga);
    ASSERT_GT(afterRmc, ggaBeforeRmc);
    int rowsWithRmc = 0;
    for (const auto& row : rows) {
      const qint64 id = row[0].toLong();
      SCOPED_TRACE(id);
      if (!row[1].isNull()) {
        EXPECT_GT(std::abs(row[1].toDouble() - kKeptLat) + std::abs(row[2].toDouble() - kKeptLon), 0.001);
        EXPECT_NEAR(row[1].toDouble(), 52.85, 0.01);
      }
      if (id <= beforeGga) {
        EXPECT_TRUE(row[1].isNull());
        EXPECT_TRUE(row[3].isNull());
      } else if (id <= ggaBeforeRmc) {
        EXPECT_FALSE(row[1].isNull());
        EXPECT_TRUE(row[3].isNull());
        EXPECT_TRUE(row[4].isNull());
      } else if (id <= afterRmc) {
        EXPECT_FALSE(row[1].isNull());
        ASSERT_FALSE(row[3].isNull());
        if (rowsWithRmc++ == 0) {
          EXPECT_NEAR(row[3].toDouble(), 5.6, 1e-4);
          EXPECT_NEAR(row[4].toDouble(), 230.5, 1e-3);
        }
      }
    }
    EXPECT_GT(rowsWithRmc, 0);
  }
}

QString line(const QString& body) { return sentence(body) + QStringLiteral("\r\n"); }

// The same with a receiver on a serial port, started with the log running while it still
// searches: its rows have no position until its first fix, then its own; its first GGA gives
// no speed, its RMC does.
TEST(ReplayTrip, AReceiverStillSearchingAfterAStartWritesNoKeptPosition) {
  Replayer r;
  auto& nav = shared().nav;
  Measured(nav).CurrentLat = kKeptLat;
  Measured(nav).CurrentLon = kKeptLon;
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  test::ReceiverOnPort(shared().settings, 44, pty);
  r.main.menuItem(QStringLiteral("c_start"))->trigger();
  ASSERT_TRUE(shared().mainwin.CommOn) << r.m.f.sink.lastText().toStdString();
  r.input.rectimer()->stop();
  const auto second = [&](const QString& burst) {
    ASSERT_TRUE(pty.write(burst.toLatin1()));
    const qsizetype lines = burst.count(QLatin1Char('\n'));
    ASSERT_TRUE(test::waitUntil([&] { return nav.PortBuffer[0].count(QLatin1Char('\n')) >= lines; }));
    r.input.DispatcherPass();
    r.clock.advance(1);
    r.main.housekeeping().tick(r.clock.now.toLocalTime());
    LogTimerTick(r.clock.now.toLocalTime());
  };
  // Searching: GGA without a fix, RMC void.
  for (int s = 0; s < 3; ++s)
    second(line(QStringLiteral("$GPGGA,1000%1,,,,,0,00,99.0,,M,,M,,").arg(s, 2, 10, QLatin1Char('0'))) +
           line(QStringLiteral("$GPRMC,1000%1,V,,,,,,,010624,,,N").arg(s, 2, 10, QLatin1Char('0'))));
  const qint64 searching = r.lastRow();
  // The first fix comes as a GGA alone, then RMC with GGA.
  second(line(QStringLiteral("$GPGGA,100003,5251.0094,N,00518.8172,E,1,08,0.9,-4,M,46.8,M,,")));
  const qint64 ggaOnly = r.lastRow();
  for (int s = 4; s < 7; ++s)
    second(line(QStringLiteral("$GPRMC,1000%1,A,5251.0093,N,00518.8170,E,5.6,230.5,010624,1.4,E,A")
                    .arg(s, 2, 10, QLatin1Char('0'))) +
           line(QStringLiteral("$GPGGA,1000%1,5251.0093,N,00518.8170,E,1,08,0.9,-4,M,46.8,M,,")
                    .arg(s, 2, 10, QLatin1Char('0'))));
  r.input.StopCommunication();

  const auto rows = r.m.db->QueryNative(QStringLiteral("SELECT rowid, latitude, SOG, COG FROM Log ORDER BY rowid"));
  ASSERT_GT(searching, 0);
  ASSERT_GT(ggaOnly, searching);
  int fixes = 0;
  for (const auto& row : rows) {
    const qint64 id = row[0].toLong();
    SCOPED_TRACE(id);
    if (id <= searching) {
      EXPECT_TRUE(row[1].isNull());
    } else {
      ASSERT_FALSE(row[1].isNull());
      EXPECT_NEAR(row[1].toDouble(), 52.85, 0.001);
      EXPECT_EQ(row[2].isNull(), id <= ggaOnly);
      EXPECT_EQ(row[3].isNull(), id <= ggaOnly);
      if (id > ggaOnly) {
        ++fixes;
        EXPECT_NEAR(row[2].toDouble(), 5.6, 1e-4);
      }
    }
  }
  EXPECT_GT(fixes, 0);
}

// A receiver sailing due north at 6 kn, its trip on Instruments > Trip, while the user sets
// the PC clock back ten minutes or forward twenty: the trip's time goes on second by second,
// and its average speed and VMG stay those of 6 kn (set back, the trip once showed 0:00:40
// and 96.3 kn; set forward, 3.3 kn). The PC's date and time reach the program only through
// the housekeeping's tick; the clock that never runs back goes on as ever.
TEST(ReplayTrip, AStepOfThePcClockMovesNoFigureOfAReceiversTrip) {
  struct Case {
    const char* what;
    int stepS;
  };
  const Case cases[] = {{"set back ten minutes", -600}, {"set forward twenty minutes", 1200}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Replayer r;
    auto& nav = shared().nav;
    test::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    test::ReceiverOnPort(shared().settings, 44, pty);
    r.main.menuItem(QStringLiteral("c_start"))->trigger();
    ASSERT_TRUE(shared().mainwin.CommOn) << r.m.f.sink.lastText().toStdString();
    r.input.rectimer()->stop();
    r.main.menuItem(QStringLiteral("c_instr"))->trigger();
    auto* panel = r.main.findChild<gpsinstr*>(QStringLiteral("gpsinstr"));
    ASSERT_NE(panel, nullptr);
    panel->Timer1()->stop();
    const auto shown = [&](int element) {
      const auto* label = panel->findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(element));
      return label ? label->text() : QString();
    };

    QDateTime wall(QDate(2024, 6, 1), QTime(10, 0, 0));  // the PC's clock, as the user sets it
    int sent = 0;
    // One second: the receiver's RMC, a tenth of a minute of latitude further north each
    // minute, then the main window's second and the panel's.
    const auto second = [&] {
      const QString rmc = QStringLiteral("$GPRMC,%1,A,52%2,N,00518.0000,E,6.0,0.0,010624,,,A")
                              .arg(QTime(10, 0, 0).addSecs(sent).toString(QStringLiteral("hhmmss")))
                              .arg(51.0 + sent / 600.0, 7, 'f', 4, QLatin1Char('0'));
      ++sent;
      ASSERT_TRUE(pty.write(line(rmc).toLatin1()));
      ASSERT_TRUE(test::waitUntil([&] { return nav.PortBuffer[0].contains(QLatin1Char('\n')); }));
      r.input.DispatcherPass();
      r.clock.advance(1);
      wall = wall.addSecs(1);
      r.main.housekeeping().tick(wall);
      LogTimerTick(wall);
      panel->Timer1_Timer();
    };
    // The trip starts at the second after the first fix: 89 s later, 6 kn made good.
    const auto elapsed = [](int seconds) { return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("h:mm:ss")); };
    const QString sixKnots = QLocale().toString(6.0, 'f', 1) + QStringLiteral(" Kts");
    for (int s = 0; s < 90; ++s) second();
    EXPECT_EQ(shown(kElapsed), elapsed(89));
    EXPECT_EQ(shown(kAverageSpeed), sixKnots);
    EXPECT_EQ(shown(kTripVmg), sixKnots);

    wall = wall.addSecs(k.stepS);
    for (int s = 1; s <= 30; ++s) {
      SCOPED_TRACE(s);
      second();
      EXPECT_EQ(shown(kElapsed), elapsed(89 + s));
      EXPECT_EQ(shown(kAverageSpeed), sixKnots);
      EXPECT_EQ(shown(kTripVmg), sixKnots);
    }
    // The log rows keep the PC's time as the user set it.
    const auto last = r.m.db->QueryNative(QStringLiteral("SELECT date FROM Log ORDER BY rowid DESC LIMIT 1"));
    ASSERT_FALSE(last.isEmpty());
    EXPECT_NEAR(last.first().first().toDouble(), jet::DayNumberFromDateTime(wall), 1e-6);
    r.input.StopCommunication();
  }
}

}  // namespace
}  // namespace bw
