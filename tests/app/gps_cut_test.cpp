// A GPS that stops while the ship's instruments go on, on the one port of a multiplexer, as
// a user meets it in the main window: its position, speed, course and time leave the status
// bar, the instruments window, the chart's lines and the automation interface once they are
// no longer current (the GPS's pace and ten seconds), whatever else the port still sends;
// the wind's direction goes with them on a boat without a heading sensor. The GPS back, all
// of it comes back.
//
// The test moves the clock by which values are current, and takes the main window's and
// the chart window's timer steps itself.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "app/chart_automation.h"
#include "app/gps.h"
#include "chartview/chartpicture.h"
#include "fixclock.h"
#include "geodesy/gpswind.h"
#include "guidance/gpsinstr.h"
#include "mainwithchart.h"
#include "nmea/handlersupport.h"
#include "nmea/nmeafields.h"
#include "platform/comm/commcontrol.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"

namespace bw {
namespace {

QByteArray Lines(const QStringList& lines) {
  QByteArray out;
  for (QString l : lines) out += AppendNmeaChecksum(l).toLatin1() + "\r\n";
  return out;
}

// The GPS's fix of one second: at 19:16:20 plus `second`, 5.5 knots due east.
QStringList Fix(int second) {
  const QString t = QTime(19, 16, 20).addSecs(second).toString(QStringLiteral("hhmmss"));
  return {QStringLiteral("$GPRMC,%1,A,5230.000,N,00430.000,E,5.5,90.0,150724,,,A").arg(t),
          QStringLiteral("$GPGGA,%1,5230.000,N,00430.000,E,1,08,0.9,2.0,M,46.0,M,,").arg(t)};
}

// Status-bar panels: position, time, course over ground, speed over ground, wind direction.
enum Panel { kPositionPanel = 2, kTimePanel = 4, kCoursePanel = 5, kSpeedPanel = 6, kWindDirPanel = 9 };
// Instruments window fields: the apparent wind's direction and speed, the other tack, the
// depth, the position, course, speed and time.
enum Field { kWindDir = 5, kWindKnots = 7, kDepth = 8, kTack = 22, kPos = 23, kCog = 25, kSog = 26, kTime = 28 };

class GpsCut : public ::testing::Test {
 protected:
  GpsCut() {
    auto& st = shared().settings;
    test::AcceptEverySentence(st);
    st.PortCount = 1;
    st.Units = QStringLiteral("Nm");
    st.UnitFactor = 1;
    st.LocalTime = 0;
    st.TrackInterval = 1;
    test::ReceiverOnPort(st, 71, pty);
    m.f.w->Timer1()->stop();  // the housekeeping's ticks are the test's
  }

  gps& main() { return *m.f.w; }
  QString panel(int index) { return main().panel(index)->text(); }
  QString field(int element) {
    auto* l = instr->findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(element));
    return l ? l->text() : QStringLiteral("<missing>");
  }

  // One second of the multiplexer: what it sends arrives and is handled.
  void Send(const QStringList& lines) {
    auto& n = shared().nav;
    const int winds = n.SentenceCount[SlotVWR];  // the wind comes last in each second
    ASSERT_TRUE(pty.write(Lines(lines)));
    ASSERT_TRUE(test::waitUntil([&] { return n.SentenceCount[SlotVWR] > winds; }));
  }
  // The windows look, as their timers do each second.
  void Look() {
    main().Timer1_Timer();
    instr->Timer1_Timer();
    m.chartWin->Timer1_Timer();
  }

  test::MainWithChart m;
  test::PtyPair pty;
  test::ScopedFixClock clock;
  gpsinstr* instr = nullptr;
};

TEST_F(GpsCut, ItsPositionSpeedCourseAndTimeGoWhileTheInstrumentsGoOn) {
  struct Case {
    const char* what;
    QStringList instruments;  // what goes on after the GPS stopped
    bool windDirectionStays;  // the boat has a heading of its own
  };
  const Case cases[] = {
      {"a fluxgate compass", {"$SDDBT,18.0,f,5.4,M,3.0,F", "$HCHDM,30.0,M", "$WIMWV,45.0,R,10.0,N,A"}, true},
      {"no heading sensor", {"$SDDBT,18.0,f,5.4,M,3.0,F", "$WIMWV,45.0,R,10.0,N,A"}, false},
  };
  ChartPicture& c = *m.chartWin->chart();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(pty.isOpen());
    m.f.click(QStringLiteral("c_start"));
    ASSERT_TRUE(shared().mainwin.CommOn) << m.f.sink.lastText().toStdString();
    int second = 0;
    for (; second < 3; ++second) {
      clock.advance(1);
      Send(Fix(second) + k.instruments);
    }
    if (!instr) {
      m.f.click(QStringLiteral("c_instr"));
      instr = m.f.w->findChild<gpsinstr*>(QStringLiteral("gpsinstr"));
      ASSERT_NE(instr, nullptr);
      instr->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    }
    chart automation;  // a client's instance while the GPS is the input
    ASSERT_FALSE(automation.inputInstance());

    // What the GPS says while it sends, everywhere at once.
    const auto shownAsSent = [&](const QString& time) {
      EXPECT_FALSE(panel(kPositionPanel).isEmpty());
      EXPECT_EQ(panel(kTimePanel), time);
      EXPECT_EQ(panel(kCoursePanel), QStringLiteral("90.0° T"));
      EXPECT_EQ(panel(kSpeedPanel), QStringLiteral("5.5 Kts"));
      EXPECT_EQ(field(kPos), panel(kPositionPanel));
      EXPECT_EQ(field(kCog), QStringLiteral("90.0° T"));
      EXPECT_EQ(field(kSog), QStringLiteral("5.5 Kts"));
      EXPECT_EQ(field(kTime), time);
      EXPECT_TRUE(c.c_line.visible);
      EXPECT_TRUE(c.w_line.visible && c.t_line.visible);
      EXPECT_FLOAT_EQ(automation.speed(), 5.5f);
      EXPECT_FLOAT_EQ(automation.course(), 90.0f);
      EXPECT_NE(Measured(shared().nav).CurrentLat, 0.0f);
      EXPECT_EQ(automation.get_latitude(), Measured(shared().nav).CurrentLat);
      EXPECT_EQ(automation.get_longitude(), Measured(shared().nav).CurrentLon);
      EXPECT_FALSE(panel(kWindDirPanel).isEmpty());
      for (int f : {kWindDir, kTack}) EXPECT_NE(field(f), QStringLiteral("--")) << f;
    };
    Look();
    shownAsSent(QStringLiteral("19:16:22"));

    // The GPS stops; the port goes on with the instruments every second. For its pace of a
    // second and ten more the last fix stands.
    for (int quiet = 1; quiet <= 11; ++quiet) {
      clock.advance(1);
      Send(k.instruments);
      Look();
    }
    shownAsSent(QStringLiteral("19:16:22"));
    ASSERT_FALSE(shared().mainwin.InputLabel.isEmpty());

    // A second more: none of it is of now, though the port never fell silent.
    clock.advance(1);
    Send(k.instruments);
    const QTime before = QTime::currentTime();
    Look();
    const QTime after = QTime::currentTime();
    ASSERT_FALSE(shared().mainwin.InputLabel.isEmpty());  // the watchdog sees the port alive
    EXPECT_TRUE(panel(kPositionPanel).isEmpty());
    EXPECT_TRUE(panel(kCoursePanel).isEmpty());
    EXPECT_TRUE(panel(kSpeedPanel).isEmpty());
    // The time panel goes back to the PC clock, as when the input stops.
    EXPECT_TRUE(shared().nav.UsePcTime);
    const QStringList pcTimes = {nmea::FormatLongTime(before), nmea::FormatLongTime(after)};
    EXPECT_TRUE(pcTimes.contains(panel(kTimePanel))) << panel(kTimePanel).toStdString();
    EXPECT_EQ(field(kTime), panel(kTimePanel));
    for (int f : {kPos, kCog, kSog}) EXPECT_EQ(field(f), QStringLiteral("--")) << f;
    EXPECT_FALSE(c.c_line.visible);
    EXPECT_EQ(automation.speed(), 0.0f);
    EXPECT_EQ(automation.course(), 0.0f);
    // The instruments go on; the wind's direction only where a heading of its own stands.
    EXPECT_EQ(field(kDepth), QStringLiteral("5.4 M"));
    EXPECT_EQ(c.w_line.visible && c.t_line.visible, k.windDirectionStays);
    EXPECT_EQ(!panel(kWindDirPanel).isEmpty(), k.windDirectionStays);
    for (int f : {kWindDir, kTack}) EXPECT_EQ(field(f) != QStringLiteral("--"), k.windDirectionStays) << f;
    EXPECT_NE(field(kWindKnots), QStringLiteral("--"));  // the wind's speed is the instrument's own

    // The wind calculator opened now starts from no course and speed of the GPS's.
    if (&k == &cases[0]) {
      m.f.click(QStringLiteral("w_wind"));
      auto* wind = m.f.w->findChild<gpswind*>();
      ASSERT_NE(wind, nullptr);
      for (const char* f : {"h", "s"})
        EXPECT_EQ(wind->findChild<QLineEdit*>(QLatin1String(f))->text(), QString()) << f;
      wind->parentWidget()->close();
    }

    // The GPS is back: so is all of it.
    clock.advance(1);
    second += 12;
    Send(Fix(second) + k.instruments);
    Look();
    shownAsSent(QStringLiteral("19:16:35"));

    // Communication > Stop: the course and wind lines go at the chart's next request tick,
    // though no sentence arrives any more to redraw them.
    m.f.click(QStringLiteral("c_stop"));
    m.chartWin->Timer2_Timer();
    EXPECT_FALSE(c.c_line.visible);
    EXPECT_FALSE(c.w_line.visible || c.t_line.visible);
  }
  instr->parentWidget()->close();
}

}  // namespace
}  // namespace bw
