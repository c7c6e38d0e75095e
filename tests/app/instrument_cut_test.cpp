// The ship's instruments as a user meets them from the main window when their source stops:
// a receiver on a serial port whose cable is cut (the port stays open, nothing arrives) and a
// recording whose depth, wind and heading stop while its GPS goes on. Each value stays shown
// and logged for its source's pace and ten seconds more, then reads "--" in the instruments,
// leaves the status bar and is left empty in the log rows; the position of a row is the
// vessel's of that moment.
//
// The tests move the clock by which values are current, and take the timers' steps
// themselves.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "app/gps.h"
#include "appwindow.h"
#include "fixclock.h"
#include "guidance/gpsauto.h"
#include "guidance/gpsinstr.h"
#include "guidance/nmeacheck.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/database.h"
#include "store/database/schema.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"
#include "texts/guidance_goto_texts.h"

namespace bw {
namespace {

// The main window with a main database, logging every second; its timers stopped.
struct LoggingMain {
  test::AppWindow f;
  std::shared_ptr<jet::Database> db;
  test::ScopedFixClock clock;

  LoggingMain() {
    QDir().mkpath(f.home.programFolder());
    db = jet::Database::Create(f.home.programFolder() + QStringLiteral("/gps.mdb"));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    shared().db.MainDb = db;
    auto& st = shared().settings;
    test::AcceptEverySentence(st);
    for (auto& row : st.NmeaOutMatrix) row.fill(0);
    st.AllNmeaFlags.fill(0);
    st.PortCount = 1;
    st.Units = QStringLiteral("Nm");
    st.UnitFactor = 1;
    st.LogInterval = 1;
    f.w->show();
    f.w->Timer1()->stop();
    f.w->Timer3()->stop();
  }
  ~LoggingMain() { shared().db.MainDb.reset(); }

  gps& main() { return *f.w; }
  nmea::NmeaInput& input() { return *f.w->input(); }

  gpsinstr* openInstruments() {
    f.click(QStringLiteral("c_instr"));
    for (QMdiSubWindow* sub : f.w->mdiArea()->subWindowList())
      if (auto* w = qobject_cast<gpsinstr*>(sub->widget())) {
        w->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        return w;
      }
    return nullptr;
  }
  // The fields of the last row of the log.
  QList<jet::Value> lastRow() {
    const auto rows = db->QueryNative(QStringLiteral(
        "SELECT depth, speed, course, temperature, \"wind direction\", \"wind speed\", SOG, COG, latitude, longitude, "
        "\"position lat\", \"position lon\", memo FROM Log ORDER BY rowid DESC LIMIT 1"));
    return rows.isEmpty() ? QList<jet::Value>() : rows.first();
  }
  long rows() { return db->QueryNative(QStringLiteral("SELECT COUNT(*) FROM Log")).first().first().toLong(); }
};

enum RowField { Depth, Speed, Course, Temperature, WindDirection, WindSpeed, Sog, Cog, Lat, Lon, PosLat, PosLon };
const RowField kInstrumentFields[] = {Depth, Speed, Course, Temperature, WindDirection, WindSpeed};

QString text(gpsinstr& w, int element) {
  return w.findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(element))->text();
}

// The instrument panel's fields of depth, temperature, headings, speed through water, the
// apparent and the true wind.
const int kInstrumentElements[] = {0, 8, 1, 2, 3, 4, 5, 6, 7, 18, 10, 11, 12, 19, 21, 22};
// The status bar's depth, temperature, wind, pressure, heading and speed-through-water panels.
const int kInstrumentPanels[] = {7, 8, 9, 10, 12, 13};

QString rmc(int second, double minutesNorth) {
  QString s = QStringLiteral("$GPRMC,%1,A,50%2,N,00430.0000,W,5.0,90.0,010624,,,A")
                  .arg(QTime(3, 0).addSecs(second).toString(QStringLiteral("hhmmss")))
                  .arg(QString::number(minutesNorth, 'f', 4).rightJustified(7, QLatin1Char('0')));
  return AppendNmeaChecksum(s) + QStringLiteral("\r\n");
}

QString instruments() {
  QString out;
  for (const char* s : {"$SDDBT,18.0,f,5.4,M,3.0,F", "$SDMTW,17.5,C", "$HCHDM,42.0,M",
                        "$SDVHW,44.0,T,42.0,M,6.6,N,12.2,K", "$IIVWR,57.5,R,13.0,N,6.7,M,24.1,K"}) {
    QString line = QLatin1String(s);
    out += AppendNmeaChecksum(line) + QStringLiteral("\r\n");
  }
  return out;
}

// A receiver at 1 Hz on a pseudo-terminal sends its fix and the ship's instruments in one
// burst a second, then its cable is cut with the port open; later the fixes come back.
TEST(InstrumentsAfterACut, ShowNoValueAndLogNoneOnceTheirReceiverFallsSilent) {
  LoggingMain t;
  gps& main = t.main();
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  test::ReceiverOnPort(shared().settings, 43, pty);
  // Logging started before any input: its first row waits for a source.
  main.menuItem(QStringLiteral("l_start"))->trigger();
  main.logtimer()->stop();
  ASSERT_TRUE(t.input().StartCommunication()) << t.f.sink.lastText().toStdString();
  t.input().rectimer()->stop();  // the dispatcher's passes are the test's
  auto& nav = shared().nav;

  int second = 0;
  // What the receiver sends arrives in the receive buffer; `dispatch`: the pass handles it.
  const auto send = [&](const QString& burst, bool dispatch = true) {
    ASSERT_TRUE(pty.write(burst.toLatin1()));
    const qsizetype lines = burst.count(QLatin1Char('\n'));
    ASSERT_TRUE(test::waitUntil([&] { return nav.PortBuffer[0].count(QLatin1Char('\n')) >= lines; }));
    if (dispatch) t.input().DispatcherPass();
  };
  for (; second < 3; ++second) {
    send(rmc(second, 15.0) + instruments());
    if (second == 0) {
      // The start row: the vessel where its first fix is, and no place of the entry's own.
      main.Timer1_Timer();
      const QList<jet::Value> start = t.lastRow();
      ASSERT_EQ(start.value(12).toString(), QStringLiteral("Start logging"));
      EXPECT_NEAR(start[Lat].toDouble(), 50.25, 1e-5);
      EXPECT_TRUE(start[PosLat].isNull());
      EXPECT_TRUE(start[PosLon].isNull());
    }
    t.clock.advance(1);
  }
  gpsinstr* w = t.openInstruments();
  ASSERT_NE(w, nullptr);
  main.Timer1_Timer();
  main.logtimer_Timer();
  QList<jet::Value> row = t.lastRow();
  for (RowField field : kInstrumentFields) EXPECT_FALSE(row[field].isNull()) << field;
  EXPECT_FLOAT_EQ(float(row[Depth].toDouble()), 5.4f);
  EXPECT_FLOAT_EQ(float(row[Course].toDouble()), 42.0f);
  w->Timer1_Timer();
  EXPECT_EQ(text(*w, 0), QStringLiteral("18.0 Ft"));
  EXPECT_EQ(text(*w, 3), QStringLiteral("42°"));
  for (int e : kInstrumentElements) EXPECT_NE(text(*w, e), QStringLiteral("--")) << e;
  for (int p : kInstrumentPanels) EXPECT_FALSE(main.panel(p)->text().isEmpty()) << p;

  // The cable is cut: for its pace of a second and ten more, the last values stand.
  t.clock.advance(9);
  w->Timer1_Timer();
  main.Timer1_Timer();
  EXPECT_EQ(text(*w, 0), QStringLiteral("18.0 Ft"));
  EXPECT_FALSE(main.panel(7)->text().isEmpty());
  t.clock.advance(2);
  w->Timer1_Timer();
  main.Timer1_Timer();
  for (int e : kInstrumentElements) EXPECT_EQ(text(*w, e), QStringLiteral("--")) << e;
  for (int p : kInstrumentPanels) EXPECT_TRUE(main.panel(p)->text().isEmpty()) << p;
  ASSERT_FALSE(shared().mainwin.InputLabel.isEmpty());  // the watchdog has not looked yet
  main.logtimer_Timer();
  row = t.lastRow();
  for (RowField field : kInstrumentFields) EXPECT_TRUE(row[field].isNull()) << field;
  for (RowField field : {Sog, Cog, Lat, Lon}) EXPECT_TRUE(row[field].isNull()) << field;

  // Thirty seconds on the fixes come back, 268 m further north; the log's tick comes before
  // the dispatcher's pass, and its row has the new fix's position, not the one before.
  t.clock.advance(30);
  second += 41;
  const double north = 15.0 + 0.268 / 1.852;
  send(rmc(second, north), false);
  main.logtimer_Timer();
  row = t.lastRow();
  EXPECT_NEAR(row[Lat].toDouble(), 50.0 + north / 60, 1e-5);
  EXPECT_FLOAT_EQ(float(row[Sog].toDouble()), 5.0f);
  // The instruments are still silent.
  for (RowField field : kInstrumentFields) EXPECT_TRUE(row[field].isNull()) << field;
  w->Timer1_Timer();
  EXPECT_EQ(text(*w, 0), QStringLiteral("--"));

  // A new source: before its own first fix a row has no vessel position, whatever the one
  // before left; its depth is its own.
  t.clock.advance(1);
  t.input().StopCommunication();
  ASSERT_TRUE(t.input().StartCommunication());
  t.input().rectimer()->stop();
  t.clock.advance(1);
  QString dbt = QStringLiteral("$SDDBT,30.0,f,9.1,M,5.0,F");
  send(AppendNmeaChecksum(dbt) + QStringLiteral("\r\n"));
  main.logtimer_Timer();
  row = t.lastRow();
  EXPECT_TRUE(row[Lat].isNull());
  EXPECT_TRUE(row[Lon].isNull());
  EXPECT_FLOAT_EQ(float(row[Depth].toDouble()), 9.1f);
  EXPECT_TRUE(row[WindSpeed].isNull());
  qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
  t.input().StopCommunication();
}

// A recording whose GPS goes on after its depth sounder, log, compass and wind instrument
// stopped, played at five lines a second: they are current for their pace of a recorded
// second and ten more, by the recording's own clock.
TEST(InstrumentsAfterACut, AReplayWhoseInstrumentsStopShowsNoneOfThemByItsOwnClock) {
  LoggingMain t;
  gps& main = t.main();
  const QString path = t.f.home.path() + QStringLiteral("/stop.TST");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (int s = 0; s < 60; ++s) {
      file.write(rmc(s, 15.0 + s * 5.0 / 3600).toLatin1());
      if (s < 20) file.write(instruments().toLatin1());
    }
  }
  t.input().setFileChooser([path](bool) { return path; });
  shared().settings.TestInterval = 5;
  main.menuItem(QStringLiteral("t_input"))->trigger();
  ASSERT_TRUE(t.input().TestInputRunning());
  t.input().testtimer()->stop();
  t.input().rectimer()->stop();
  gpsinstr* w = t.openInstruments();
  ASSERT_NE(w, nullptr);
  auto& nav = shared().nav;

  // Plays until the recording's clock reads `second` past 03:00:00.
  const auto playTo = [&](int second) {
    const int until = (3 * 3600 + second) * 1000;
    for (int i = 0; i < 1000 && nav.Source.ClockMs < until; ++i) {
      t.clock.advance(0.2);
      t.input().TestTimerTick();
      t.input().DispatcherPass();
    }
    ASSERT_EQ(nav.Source.ClockMs, until);
  };
  playTo(19);
  w->Timer1_Timer();
  EXPECT_EQ(text(*w, 8), QStringLiteral("5.4 M"));
  // Ten recorded seconds after the last depth it still stands, though 50 lines went by.
  playTo(30);
  w->Timer1_Timer();
  EXPECT_EQ(text(*w, 8), QStringLiteral("5.4 M"));
  main.logtimer_Timer();
  EXPECT_FALSE(t.lastRow()[Depth].isNull());
  playTo(31);
  w->Timer1_Timer();
  main.Timer1_Timer();
  for (int e : kInstrumentElements) EXPECT_EQ(text(*w, e), QStringLiteral("--")) << e;
  for (int p : kInstrumentPanels) EXPECT_TRUE(main.panel(p)->text().isEmpty()) << p;
  main.logtimer_Timer();
  const QList<jet::Value> row = t.lastRow();
  for (RowField field : kInstrumentFields) EXPECT_TRUE(row[field].isNull()) << field;
  EXPECT_FLOAT_EQ(float(row[Sog].toDouble()), 5.0f);  // the GPS goes on
  EXPECT_FALSE(row[Lat].isNull());
  t.input().StopTestInput();
  qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
}

// Tools > Autopilot... locked on the course with the compass sending HDM at 1 Hz; the compass
// falls silent with its port open. Once its heading is no longer current the autopilot hears
// that the sentence is not valid (status V, as Go to's APB without a fix), and the window
// says the heading is lost; the compass back, the lock steers on.
TEST(AutopilotLockFromTheMenu, TellsTheAutopilotItsHeadingIsLostAndSteersOnWhenItComesBack) {
  LoggingMain t;
  test::PtyPair compass, autopilot;
  ASSERT_TRUE(compass.isOpen());
  ASSERT_TRUE(autopilot.isOpen());
  comm::SetDevicePathForPort(44, compass.slavePath());
  comm::SetDevicePathForPort(45, autopilot.slavePath());
  auto& st = shared().settings;
  for (int i : {0, 1}) {
    st.PortNumber[size_t(i)] = QString::number(44 + i);
    st.PortBaudrate[size_t(i)] = QStringLiteral("4800");
    st.PortParity[size_t(i)] = QStringLiteral("N");
    st.PortBits[size_t(i)] = QStringLiteral("8");
    st.PortParitybits[size_t(i)] = QStringLiteral("1");
  }
  st.AutopilotPort = 2;
  ASSERT_TRUE(t.input().StartCommunication()) << t.f.sink.lastText().toStdString();
  auto& nav = shared().nav;
  const auto heading = [&](double degrees) {
    QString hdm = QStringLiteral("$HCHDM,%1,M").arg(degrees, 0, 'f', 1);
    const int before = nav.SentenceCount[SlotHDM];
    ASSERT_TRUE(compass.write((AppendNmeaChecksum(hdm) + QStringLiteral("\r\n")).toLatin1()));
    ASSERT_TRUE(test::waitUntil([&] { return nav.SentenceCount[SlotHDM] > before; }));
    t.clock.advance(1);
  };
  for (int i = 0; i < 3; ++i) heading(42);

  t.f.click(QStringLiteral("e_autopilot"));
  gpsauto* w = nullptr;
  for (QMdiSubWindow* sub : t.main().mdiArea()->subWindowList())
    if (auto* a = qobject_cast<gpsauto*>(sub->widget())) w = a;
  ASSERT_NE(w, nullptr);
  w->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();  // the test ticks it
  const QString caption = w->windowTitle();
  auto* label = w->findChild<QLabel*>(QStringLiteral("Label1"));
  w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  ASSERT_TRUE(w->CourseLocked());
  // One tick's APB as the autopilot reads it.
  const auto apb = [&] {
    autopilot.readFor(20);
    w->Timer1_Timer();
    const QStringList lines = test::SplitLines(autopilot.readFor(300));
    EXPECT_EQ(lines.size(), 1);
    const test::NmeaLine p = test::ParseNmea(lines.value(0).trimmed());
    EXPECT_TRUE(p.ok) << lines.value(0).toStdString();
    EXPECT_EQ(p.name, QStringLiteral("APB"));
    return p;
  };
  heading(43);
  test::NmeaLine p = apb();
  EXPECT_EQ(p.field(1) + p.field(2) + p.field(15), QStringLiteral("AAA"));
  EXPECT_EQ(p.field(4), QStringLiteral("L"));  // locked at 42 with the heading at 43
  EXPECT_EQ(p.field(13), QStringLiteral("42.0"));
  EXPECT_EQ(label->text(), QStringLiteral("43°"));
  EXPECT_EQ(w->windowTitle(), caption);

  // Silent: the heading stands for its pace of a second and ten more, then is lost.
  t.clock.advance(9);
  p = apb();
  EXPECT_EQ(p.field(1) + p.field(2), QStringLiteral("AA"));
  t.clock.advance(2);
  for (int tick = 0; tick < 3; ++tick) {
    p = apb();
    EXPECT_EQ(p.field(1) + p.field(2) + p.field(15), QStringLiteral("VVN"));
    EXPECT_EQ(p.field(13), QStringLiteral("42.0"));  // the heading to steer is still the locked one
    EXPECT_EQ(label->text(), AutopilotHeadingLostText());
    EXPECT_EQ(w->windowTitle(), AutopilotLostCaption(caption, AutopilotHeadingLostText()));
    t.clock.advance(1);
  }

  // The compass is back: the lock steers on, as it was locked.
  heading(40);
  p = apb();
  EXPECT_EQ(p.field(1) + p.field(2) + p.field(15), QStringLiteral("AAA"));
  EXPECT_EQ(p.field(4), QStringLiteral("R"));
  EXPECT_EQ(p.field(13), QStringLiteral("42.0"));
  EXPECT_EQ(label->text(), QStringLiteral("40°"));
  EXPECT_EQ(w->windowTitle(), caption);
  qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
  t.input().StopCommunication();
}

}  // namespace
}  // namespace bw
