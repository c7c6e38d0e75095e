// The chart's wind and tack lines, the instruments' true wind and the wind window in the real
// main window, with a receiver and instruments on a serial port: a boat with a magnetic
// compass, one with a satellite compass's true heading alone, and one with no heading sensor
// at all.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <cmath>
#include <optional>

#include "app/gps.h"
#include "chartview/chartpicture.h"
#include "fixclock.h"
#include "guidance/gpsinstr.h"
#include "guidance/gpsswind.h"
#include "guidance/winddial.h"
#include "mainwithchart.h"
#include "nmea/nmeafields.h"
#include "platform/comm/commcontrol.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"

namespace bw {
namespace {

// The bearing of a drawn line on a north-up chart, degrees true (y grows downwards).
double Bearing(const QLineF& l) { return std::fmod(std::atan2(l.dx(), -l.dy()) * 180 / M_PI + 360, 360); }

QByteArray Sentences(std::initializer_list<const char*> lines) {
  QByteArray out;
  for (const char* l : lines) {
    QString s = QLatin1String(l);
    out += AppendNmeaChecksum(s).toLatin1() + "\r\n";
  }
  return out;
}

class WindLines : public ::testing::Test {
 protected:
  WindLines() {
    auto& st = shared().settings;
    test::AcceptEverySentence(st);
    st.PortCount = 1;
    test::ReceiverOnPort(st, 61, pty);
    m.f.w->Timer1()->stop();  // the housekeeping: its steps are not this test's
  }

  // Connects, lets the boat's instruments send one round and draws the vessel as the chart
  // window's timer does.
  void Sail(const QByteArray& round) {
    ASSERT_TRUE(pty.isOpen());
    m.f.click(QStringLiteral("c_start"));
    ASSERT_TRUE(shared().mainwin.CommOn) << m.f.sink.lastText().toStdString();
    ASSERT_TRUE(pty.write(round));
    ASSERT_TRUE(test::waitUntil([] { return shared().nav.SentenceCount[SlotVWR] > 0; }));
    ASSERT_FALSE(shared().mainwin.InputLabel.isEmpty());
    m.chartWin->Timer1_Timer();
  }
  void Stop() { m.f.click(QStringLiteral("c_stop")); }

  test::MainWithChart m;
  test::PtyPair pty;
};

// A receiver's fix at the chart's reference point, course 90 at 6 knots, with the
// variation it reports; the wind instrument's 45 degrees off the starboard bow.
const char* const kFix = "$GPRMC,120000,A,5230.000,N,00430.000,E,6.0,90.0,150724,0.0,E,A";
const char* const kFixEast10 = "$GPRMC,120000,A,5230.000,N,00430.000,E,6.0,90.0,150724,10.0,E,A";
const char* const kGga = "$GPGGA,120000,5230.000,N,00430.000,E,1,08,0.9,2.0,M,46.0,M,,";
const char* const kWind = "$WIVWR,45.0,R,10.0,N,5.1,M,18.5,K";

TEST_F(WindLines, PointFromTheWindAndMirrorTheHeadingWhateverHeadingThereIs) {
  struct Case {
    const char* what;
    QByteArray round;
    double wind, tack;  // bearings of the lines, degrees true
    bool headingLine;
  };
  const Case cases[] = {
      // No heading sensor: the boat heads its course, 90; the wind comes from 135 and the
      // other tack is 180.
      {"course only", Sentences({kFix, kGga, kWind}), 135, 180, false},
      {"course only, variation 10 E", Sentences({kFixEast10, kGga, kWind}), 135, 180, false},
      // A satellite compass: heading 100 true, wind from 145, the other tack 190.
      {"true heading alone", Sentences({kFix, kGga, "$HEHDT,100.0,T", kWind}), 145, 190, true},
      {"true heading alone, variation 10 E", Sentences({kFixEast10, kGga, "$HEHDT,100.0,T", kWind}), 145, 190, true},
      // A fluxgate compass: heading 30 magnetic, so the wind comes from 75 magnetic.
      {"magnetic heading", Sentences({kFix, kGga, "$HCHDM,30.0,M", kWind}), 75, 120, false},
      {"magnetic heading, variation 10 E", Sentences({kFixEast10, kGga, "$HCHDM,30.0,M", kWind}), 85, 130, false},
  };
  ChartPicture& c = *m.chartWin->chart();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Sail(k.round);
    ASSERT_TRUE(c.w_line.visible && c.t_line.visible);
    EXPECT_NEAR(Bearing(c.w_line.line), k.wind, 0.1);
    EXPECT_NEAR(Bearing(c.t_line.line), k.tack, 0.1);
    EXPECT_EQ(c.m_line.visible, k.headingLine);
    EXPECT_NEAR(Bearing(c.c_line.line), 90, 0.1);
    Stop();
  }
}

TEST_F(WindLines, TheInstrumentsTrueWindWithoutAHeadingSensor) {
  // A paddle-wheel log gives the speed through water but no heading: the boat heads its
  // course, 90, at 6 knots, and the apparent wind of 10 knots comes from 135. Taking the
  // boat's own motion off leaves a true wind of 7.15 knots from 171.4.
  Sail(Sentences({kFix, kGga, "$VWVHW,,T,,M,6.0,N,11.1,K", kWind}));
  // The log's empty heading fields draw no heading line.
  EXPECT_FALSE(m.chartWin->chart()->m_line.visible);
  m.f.click(QStringLiteral("c_instr"));
  auto* panel = m.f.w->findChild<gpsinstr*>(QStringLiteral("gpsinstr"));
  ASSERT_NE(panel, nullptr);
  panel->Timer1_Timer();
  auto text = [&](int k) {
    auto* l = panel->findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(k));
    return l ? l->text() : QStringLiteral("<missing>");
  };
  EXPECT_EQ(text(5), QStringLiteral("135°"));   // the apparent wind
  EXPECT_EQ(text(10), QStringLiteral("171°"));  // the true wind
  EXPECT_EQ(text(12), QStringLiteral("7 Kts"));
  EXPECT_EQ(text(22), QStringLiteral("180°"));  // the course on the other tack
  panel->parentWidget()->close();
  Stop();
}

// An instrument whose MWV loses its speed field keeps its angle: the wind window's arrow and
// the other tack stand on the angle and the compass; the speed, the force, VMG and the true
// wind, which need the speed (or a log), read "--". Opened from the menu of the real main
// window, with RMC, GGA, a compass and the wind instrument sending once a second.
TEST_F(WindLines, TheWindWindowsArrowStandsOnTheAngleWithoutTheSpeed) {
  test::ScopedFixClock clock;
  ASSERT_TRUE(pty.isOpen());
  m.f.click(QStringLiteral("c_start"));
  ASSERT_TRUE(shared().mainwin.CommOn) << m.f.sink.lastText().toStdString();
  m.f.click(QStringLiteral("ch_wind"));
  auto* wind = m.f.w->findChild<gpsswind*>(QStringLiteral("gpsswind"));
  ASSERT_NE(wind, nullptr);
  wind->Timer1()->stop();  // the test refreshes it after each second's sentences
  m.f.click(QStringLiteral("c_instr"));
  auto* panel = m.f.w->findChild<gpsinstr*>(QStringLiteral("gpsinstr"));
  ASSERT_NE(panel, nullptr);
  panel->Timer1()->stop();
  panel->TabStrip1_Click(4);  // Wind display

  int second = 0;
  auto sendSeconds = [&](const char* mwv) {
    for (int i = 0; i < 3; ++i, ++second) {
      const QString t = QStringLiteral("1200%1").arg(second, 2, 10, QLatin1Char('0'));
      QByteArray round;
      for (QString line : {QStringLiteral("$GPRMC,%1,A,5230.000,N,00430.000,E,6.0,90.0,150724,0.0,E,A").arg(t),
                           QStringLiteral("$GPGGA,%1,5230.000,N,00430.000,E,1,08,0.9,2.0,M,46.0,M,,").arg(t),
                           QStringLiteral("$HCHDM,100.0,M"), QString::fromLatin1(mwv)})
        round += AppendNmeaChecksum(line).toLatin1() + "\r\n";
      const int32_t before = shared().nav.SentenceCount[SlotVWR];
      ASSERT_TRUE(pty.write(round));
      ASSERT_TRUE(test::waitUntil([&] { return shared().nav.SentenceCount[SlotVWR] > before; }));
      clock.advance(1);
    }
    wind->Timer1_Timer();
    panel->Timer1_Timer();
  };
  auto shown = [](QWidget* w, const QString& name) {
    auto* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<missing>");
  };
  // The arrow's angle clockwise from the top of the dial; none while no arrow stands.
  auto arrow = [](const WindDial* dial) -> std::optional<double> {
    if (dial->arrowEndX() == -1 && dial->arrowEndY() == -1) return std::nullopt;
    const double dx = dial->arrowEndX() - dial->width() * 15 / 2.0, dy = dial->arrowEndY() - dial->height() * 15 / 2.0;
    return std::fmod(std::atan2(dx, -dy) * 180 / M_PI + 360, 360);
  };
  auto* panelDial = panel->findChild<WindDial*>(QStringLiteral("Picture1"));
  ASSERT_NE(panelDial, nullptr);

  // 45 degrees off the starboard bow at 12 knots, the compass on 100 magnetic: from 145.
  sendSeconds("$WIMWV,45.0,R,12.0,N,A");
  EXPECT_NEAR(arrow(wind->dial()).value_or(-1), 45, 0.5);
  EXPECT_EQ(shown(wind, QStringLiteral("w(1)")), QStringLiteral("12 Kts"));
  EXPECT_EQ(shown(wind, QStringLiteral("w(0)")), QStringLiteral("4 Bf"));
  EXPECT_EQ(shown(wind, QStringLiteral("w(2)")), QStringLiteral("--"));  // no log: no speed through water
  EXPECT_EQ(shown(wind, QStringLiteral("w(3)")), QStringLiteral("190°"));

  // The speed field goes empty: from 150, of no known speed.
  sendSeconds("$WIMWV,50.0,R,,N,A");
  EXPECT_NEAR(arrow(wind->dial()).value_or(-1), 50, 0.5);
  for (int k : {0, 1, 2}) EXPECT_EQ(shown(wind, QStringLiteral("w(%1)").arg(k)), QStringLiteral("--")) << k;
  EXPECT_EQ(shown(wind, QStringLiteral("w(3)")), QStringLiteral("200°"));
  // The instrument panel reads the same: the direction, its dial's arrow and the other tack;
  // no speed, force or true wind.
  EXPECT_NEAR(arrow(panelDial).value_or(-1), 150, 0.5);  // the absolute dial
  EXPECT_EQ(shown(panel, QStringLiteral("Label2(5)")), QStringLiteral("150°"));
  EXPECT_EQ(shown(panel, QStringLiteral("Label2(22)")), QStringLiteral("200°"));
  for (int k : {6, 7, 18, 10, 11, 12, 19, 21})
    EXPECT_EQ(shown(panel, QStringLiteral("Label2(%1)").arg(k)), QStringLiteral("--")) << k;
  // The true wind needs the speed: no arrow and nothing to show.
  wind->findChild<QRadioButton*>(QStringLiteral("wt"))->click();
  wind->Timer1_Timer();
  EXPECT_FALSE(arrow(wind->dial()).has_value());
  for (int k : {0, 1, 2, 3}) EXPECT_EQ(shown(wind, QStringLiteral("w(%1)").arg(k)), QStringLiteral("--")) << k;

  wind->close();
  panel->parentWidget()->close();
  Stop();
}

}  // namespace
}  // namespace bw
