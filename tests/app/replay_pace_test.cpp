// Real recordings replayed as test files at the rates a user sets, with Go to guiding and
// the log running, as a user meets them from the main window: a recording gives a position
// every few lines (every 16 in one, up to 60 in another), so at one line a second a fix is
// many seconds old on the PC clock while the recording is still on time. The fixes stay
// current until the end of the file: the autopilot hears valid RMB, the window shows VMG,
// the log rows keep speed and course, and a MOB press takes the position.
//
// The replay runs on a clock the test moves (the program's timers are stopped and their
// steps taken in their order), so a slice of minutes passes in a moment.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/navigationlog.h"
#include "fixclock.h"
#include "guidance/gpsgoto.h"
#include "guidance/gpsmob.h"
#include "guidance/instrumentvalues.h"
#include "mainwithchart.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"
#include "texts/guidance_goto_texts.h"

namespace bw {
namespace {

template <typename T>
T* openChild(gps& main) {
  // A window closed a moment ago may wait for its deletion: only the one shown.
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (auto* w = qobject_cast<T*>(sub->widget()); w && !sub->isHidden()) return w;
  return nullptr;
}

// The status field (A valid, V not) of each RMB line in what the output port sent.
QStringList rmbStatuses(const QByteArray& wire) {
  QStringList out;
  for (const QByteArray& raw : wire.split('\n')) {
    const QString line = QString::fromLatin1(raw).trimmed();
    if (line.mid(3, 3) == QLatin1String("RMB")) out << line.section(QLatin1Char(','), 1, 1);
  }
  return out;
}

// The input settings of a new installation: every talker and sentence taken, one channel,
// nautical miles.
void NewInstallationInput(SettingsMirrors& st) {
  test::AcceptEverySentence(st);
  st.PortCount = 1;
  st.Units = QStringLiteral("Nm");
  st.UnitFactor = 1;
}

// Communication > Input from testfile... at `rate` lines a second; the test plays the lines
// and passes the dispatcher itself, on its own clock.
bool StartReplay(gps& main, nmea::NmeaInput& input, int rate) {
  shared().settings.TestInterval = int16_t(rate);
  main.menuItem(QStringLiteral("t_input"))->trigger();
  if (!input.TestInputRunning()) return false;
  input.testtimer()->stop();
  input.rectimer()->stop();
  return true;
}

// The replay runs until the end of its file stops it.
bool replaying() { return shared().mainwin.menu(QStringLiteral("t_input")).checked; }

struct Recording {
  const char* path;  // under ../shared/realdata
  int lines;         // the slice replayed
};

TEST(ReplayAtItsPace, RealRecordingsKeepTheirFixesCurrentAtEveryRate) {
  const Recording recordings[] = {
      {"nmea/signalk/plaka_head2000.log", 200},            // a position every 16 lines
      {"nmea/gpsd/bundg_zeus_9.log", 260},                 // gaps of 25 to 33 lines
      {"nmea/signalk/gofree-merrimac_head2000.log", 420},  // AIS bursts: up to 42 lines
      {"nmea/gpsd/GPSmap-76S.log", 151},                   // 13 lines a fix
  };
  const int rates[] = {1, 2, 5, 10, 20};  // lines a second

  test::MainWithChart m(true);
  gps& main = *m.f.w;
  test::ScopedFixClock clock;
  main.Timer1()->stop();  // the housekeeping: its steps are not this test's
  nmea::NmeaInput& input = *main.input();
  auto& st = shared().settings;
  auto& nav = shared().nav;

  NewInstallationInput(st);
  st.PositionDecimals = 3;
  st.GotoTalkerID = QStringLiteral("GP");

  // Go to's sentences go out on channel 2, a pseudo-terminal; nothing else is repeated.
  test::PtyPair out;
  ASSERT_TRUE(out.isOpen());
  test::ChannelOnPort(st, 1, 52, out);
  st.NmeaOutputPort = 2;
  for (auto& row : st.NmeaOutMatrix) row.fill(0);
  st.AllNmeaFlags.fill(0);
  st.GotoAlarmEnabled = false;
  st.LogInterval = 5;

  main.menuItem(QStringLiteral("l_start"))->trigger();
  main.logtimer()->stop();

  for (const Recording& rec : recordings) {
    const QString source = test::realData(QString::fromLatin1(rec.path));
    BW_REQUIRE_REALDATA(source);
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << rec.path;
    QList<QByteArray> lines;
    for (const QByteArray& raw : in.readAll().split('\n'))
      if (!raw.trimmed().isEmpty() && !raw.startsWith('#') && lines.size() < rec.lines) lines << raw.trimmed();
    const QString path = m.f.home.path() + QStringLiteral("/r.TST");
    QFile slice(path);
    ASSERT_TRUE(slice.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray& l : lines) slice.write(l + "\r\n");
    slice.close();
    input.setFileChooser([path](bool) { return path; });

    for (int rate : rates) {
      SCOPED_TRACE(QStringLiteral("%1 at %2 lines a second").arg(QLatin1String(rec.path)).arg(rate).toStdString());
      ASSERT_TRUE(StartReplay(main, input, rate));

      const qint64 step = 1000 / rate;
      qint64 elapsed = 0, nextPass = 500, nextGoto = 2000, nextLog = 1000;
      gpsgoto* go = nullptr;
      QStringList statuses, vmgs;
      long long firstRow = -1;
      bool mobPressed = false;
      QString mobPosition;
      double longestWait = 0;  // seconds on the PC clock between two fixes
      QDateTime lastFix;
      const auto take = [&] {
        if (!lastFix.isValid() || nav.Fix.Stamp != lastFix) {
          if (lastFix.isValid() && nav.Fix.Stamp.isValid())
            longestWait = std::max(longestWait, lastFix.msecsTo(nav.Fix.Stamp) / 1000.0);
          lastFix = nav.Fix.Stamp;
        }
      };
      while (replaying()) {
        clock.advance(step / 1000.0);
        elapsed += step;
        input.TestTimerTick();
        for (; elapsed >= nextPass; nextPass += 500) input.DispatcherPass();
        take();
        if (!go && FixIsCurrent()) {
          // Guidance starts at the first fix: a point 3 miles north of the vessel.
          shared().mainwin.GotoLat = Measured(nav).CurrentLat + 0.05f;
          shared().mainwin.GotoLon = Measured(nav).CurrentLon;
          main.menuItem(QStringLiteral("w_goto"))->trigger();
          go = openChild<gpsgoto>(main);
          ASSERT_NE(go, nullptr);
          go->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
          out.readFor(5);
          firstRow =
              m.db->QueryNative(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Log")).first().first().toLong();
        }
        for (; elapsed >= nextGoto; nextGoto += 2000) {
          if (!go || !replaying()) continue;
          go->Timer1_Timer();
          statuses << rmbStatuses(out.readFor(5));
          vmgs << go->findChild<QLabel*>(QStringLiteral("vmg"))->text();
        }
        for (; elapsed >= nextLog; nextLog += 1000) LogTimerTick(clock.now.toLocalTime());
        // A MOB press where the fix is more than 10 s old on the PC clock (at the slow rates),
        // else two thirds into the slice.
        if (go && !mobPressed && (lastFix.msecsTo(clock.now) > 10'000 || elapsed / step > rec.lines * 2 / 3)) {
          mobPressed = true;
          main.menuItem(QStringLiteral("e_mob"))->trigger();
          gpsmob* mob = openChild<gpsmob>(main);
          ASSERT_NE(mob, nullptr);
          mobPosition = mob->findChild<QLabel*>(QStringLiteral("position"))->text();
          mob->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
          qobject_cast<QMdiSubWindow*>(mob->parentWidget())->close();
        }
      }
      ASSERT_NE(go, nullptr);
      EXPECT_FALSE(statuses.isEmpty());
      EXPECT_EQ(statuses.count(QStringLiteral("V")), 0) << statuses.join(QLatin1Char(' ')).toStdString();
      // Go to starts at the first fix, which may be a GGA before the recording's first RMC:
      // no VMG until its first speed and course, and from then on it is never lost.
      const auto firstVmg =
          std::find_if(vmgs.cbegin(), vmgs.cend(), [](const QString& v) { return v != QLatin1String("--"); });
      EXPECT_NE(firstVmg, vmgs.cend());
      EXPECT_EQ(std::count(firstVmg, vmgs.cend(), QStringLiteral("--")), 0) << vmgs.join(QLatin1Char(' ')).toStdString();
      EXPECT_TRUE(mobPressed);
      EXPECT_FALSE(mobPosition.isEmpty());
      EXPECT_NE(mobPosition, WaitingForFixText());
      const auto empty = m.db->QueryNative(
          // From the first speed the recording sent on (a row between its first GGA and its
          // first RMC has none yet).
          QStringLiteral("SELECT COUNT(*), SUM(SOG IS NULL OR COG IS NULL) FROM Log WHERE rowid >= "
                         "(SELECT min(rowid) FROM Log WHERE rowid > ?1 AND SOG IS NOT NULL)"),
          {firstRow});
      EXPECT_GT(empty.first()[0].toLong(), 0);
      EXPECT_EQ(empty.first()[1].toLong(), 0);
      if (rate == 1) EXPECT_GT(longestWait, 10.0);  // where the PC clock alone would have called it stale

      // The end of the file ends the source: the fix is no longer current, and Go to says so.
      EXPECT_EQ(m.f.sink.lastText(), shared().texts.MsgEndOfTestfile);
      EXPECT_FALSE(FixIsCurrent());
      const QString caption = go->windowTitle();
      go->Timer1_Timer();
      EXPECT_EQ(go->findChild<QLabel*>(QStringLiteral("vmg"))->text(), QStringLiteral("--"));
      EXPECT_EQ(go->windowTitle(), GotoWaitingForFixCaption(caption));
      qobject_cast<QMdiSubWindow*>(go->parentWidget())->close();
      QApplication::processEvents();
    }
  }
}

// A made-up recording of three lines a second (RMC, GGA and depth) whose GPS stops for 30 s
// of its own time while the depth (and in one, ZDA from the instruments) goes on, then comes
// back. At every rate a user sets, the fix is current while positions come, is no longer
// current within 10 s of the recording's own time (plus its pace) into the gap, whether the
// recording tells its time there or not, and is current again with the first position after
// it; the log rows there have no speed (Go to and the watches read the same rule). The trip's time and
// distance run on the recording's clock: its average speed is the vessel's 6 knots at any rate.
TEST(ReplayAtItsPace, ARecordingWhoseGpsStopsIsToldByItsOwnClockAtEveryRate) {
  test::MainWithChart m(true);
  gps& main = *m.f.w;
  test::ScopedFixClock clock;
  main.Timer1()->stop();
  nmea::NmeaInput& input = *main.input();
  auto& st = shared().settings;
  auto& nav = shared().nav;
  NewInstallationInput(st);
  st.NmeaOutputPort = 0;
  st.LogInterval = 1;
  main.menuItem(QStringLiteral("l_start"))->trigger();
  main.logtimer()->stop();

  // Lines of the recording, and where its gap begins and ends (line numbers from 1).
  const auto recording = [](bool zdaInGap, int& gapFirst, int& gapEnd) {
    QStringList lines;
    const auto add = [&](QString l) { lines << AppendNmeaChecksum(l); };
    const double north = 6.0 / 3600 / 60;  // degrees a second at 6 knots due north
    double lat = 32.6;
    const QTime start(10, 0);
    for (int sec = 0; sec < 80; ++sec) {
      const QString t = start.addSecs(sec).toString(QStringLiteral("hhmmss"));
      const bool gap = sec >= 30 && sec < 60;
      if (sec == 30) gapFirst = int(lines.size()) + 1;
      if (sec == 60) gapEnd = int(lines.size()) + 1;
      if (!gap) {
        const double minutes = (lat - 32) * 60;
        const QString pos = QStringLiteral("32%1,N,11707.0000,W").arg(minutes, 7, 'f', 4, QLatin1Char('0'));
        add(QStringLiteral("$GPRMC,%1,A,%2,6.0,0.0,010624,,,A").arg(t, pos));
        add(QStringLiteral("$GPGGA,%1,%2,1,08,0.9,3.0,M,-33.0,M,,").arg(t, pos));
      } else if (zdaInGap) {
        add(QStringLiteral("$IIZDA,%1,01,06,2024,,").arg(t));
      } else {
        add(QStringLiteral("$SDDBT,40.0,f,12.2,M,6.6,F"));
      }
      add(QStringLiteral("$SDDBT,39.4,f,12.0,M,6.5,F"));
      lat += north;
    }
    return lines;
  };

  for (bool zda : {true, false}) {
    int gapFirst = 0, gapEnd = 0;
    const QStringList lines = recording(zda, gapFirst, gapEnd);
    const QString path = m.f.home.path() + QStringLiteral("/gap.TST");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& l : lines) file.write(l.toLatin1() + "\r\n");
    file.close();
    input.setFileChooser([path](bool) { return path; });

    for (int rate : {1, 2, 5, 10, 20}) {
      SCOPED_TRACE(
          QStringLiteral("%1 ZDA in the gap, %2 lines a second").arg(zda ? "with" : "without").arg(rate).toStdString());
      ASSERT_TRUE(StartReplay(main, input, rate));
      const qint64 firstRow =
          m.db->QueryNative(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Log")).first().first().toLong();

      const qint64 step = 1000 / rate;
      qint64 elapsed = 0, nextPass = 500, nextSecond = 1000;
      int staleFrom = 0;  // the first line of the gap at which the fix was no longer current
      QString averageSpeed;
      while (replaying()) {
        clock.advance(step / 1000.0);
        elapsed += step;
        input.TestTimerTick();
        for (; elapsed >= nextPass; nextPass += 500) {
          input.DispatcherPass();
          if (!replaying()) break;
          const qint64 line = nav.Source.Lines;
          const bool current = FixIsCurrent();
          if (line >= gapFirst && line < gapEnd && !current && staleFrom == 0) staleFrom = int(line);
          if (line > 12 && line < gapFirst) {
            EXPECT_TRUE(current) << "line " << line;
          } else if (staleFrom != 0 && line < gapEnd) {
            EXPECT_FALSE(current) << "line " << line;
          } else if (line >= gapEnd + 2) {
            EXPECT_TRUE(current) << "line " << line;
          }
        }
        for (; elapsed >= nextSecond; nextSecond += 1000) {
          if (!replaying()) break;
          main.housekeeping().tick(clock.now.toLocalTime());
          LogTimerTick(clock.now.toLocalTime());
          if (nav.Source.Lines < gapFirst) averageSpeed = InstrumentPanelTexts()[kAverageSpeed];
        }
      }
      // Within 10 s of the recording beyond its pace of a second: by ZDA's time, at the 12th
      // second of the gap (two lines a second there); with no time told in the gap, by its
      // lines alone, three lines a second before it, 33 lines after the last position. A
      // dispatcher pass takes up to 10 lines at the fastest rate.
      ASSERT_NE(staleFrom, 0);
      EXPECT_GE(staleFrom - gapFirst, zda ? 22 : 32);
      EXPECT_LE(staleFrom - gapFirst, zda ? 22 + 10 : 32 + 10);
      // Rows of the gap once the fix was stale: no speed or course.
      const auto rows = m.db->QueryNative(
          QStringLiteral("SELECT SUM(SOG IS NULL), SUM(SOG IS NOT NULL) FROM Log WHERE rowid > ?1"), {firstRow});
      EXPECT_GT(rows.first()[0].toLong(), 0);
      EXPECT_GT(rows.first()[1].toLong(), 0);
      EXPECT_EQ(averageSpeed, QLocale().toString(6.0, 'f', 1) + QStringLiteral(" Kts")) << averageSpeed.toStdString();
      EXPECT_EQ(m.f.sink.lastText(), shared().texts.MsgEndOfTestfile);
    }
  }
}

}  // namespace
}  // namespace bw
