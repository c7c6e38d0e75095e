// The chart's wind and tack lines and the instruments' true wind in the real main window,
// with a receiver and instruments on a serial port: a boat with a magnetic compass, one
// with a satellite compass's true heading alone, and one with no heading sensor at all.
#include <gtest/gtest.h>

#include <QLabel>
#include <cmath>

#include "app/gps.h"
#include "chartview/chartpicture.h"
#include "guidance/gpsinstr.h"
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

}  // namespace
}  // namespace bw
