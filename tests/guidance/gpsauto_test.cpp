// The autopilot window: APB once a second on the autopilot's channel only, only while a
// lock is on, read back through pseudo-terminals.
#include "guidance/gpsauto.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "guidance/autopilotlogic.h"
#include "guidancefixture.h"
#include "nmea/nmeafields.h"
#include "nmeacheck.h"
#include "support/commalocale.h"

namespace bw {
namespace {

struct AutopilotWindow : test::GuidanceFixture {
  nmea::NmeaInput input;
  QPushButton* button(gpsauto& w, int i) { return w.findChild<QPushButton*>(QStringLiteral("Command%1").arg(i)); }
  QString label(gpsauto& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); }
  // Instruments on the yacht's own talkers, with their checksums.
  void heading(double mag) {
    QString s = QStringLiteral("$HCHDM,%1,M").arg(mag, 0, 'f', 1);
    input.HandleLine(AppendNmeaChecksum(s));
  }
  void wind(double angle, const char* side) {
    QString s = QStringLiteral("$WIVWR,%1,%2,10.0,N,5.1,M,18.5,K").arg(angle, 0, 'f', 1).arg(QLatin1String(side));
    input.HandleLine(AppendNmeaChecksum(s));
  }
  // The test drives the ticks itself; the window's own timer stays quiet.
  void quiet(gpsauto& w) { w.findChild<QTimer*>(QStringLiteral("Timer1"))->stop(); }
  QStringList received(int channel) { return test::SplitLines(drain(channel, 60)); }
};

TEST_F(AutopilotWindow, CourseLockSendsApbOnlyOnTheAutopilotChannelWhileLocked) {
  SettingsMirrors& s = shared().settings;
  s.AutopilotPort = 3;
  s.NmeaOutputPort = 1;
  openChannel(0);
  gpsauto w;
  quiet(w);
  EXPECT_EQ(label(w, "Label1"), QStringLiteral("No input"));
  EXPECT_EQ(label(w, "Label6"), QStringLiteral("No input"));
  EXPECT_FALSE(button(w, 1)->isEnabled());
  EXPECT_FALSE(button(w, 2)->isEnabled());
  for (int i : {4, 5, 6, 7, 8}) EXPECT_FALSE(button(w, i)->isEnabled());

  // Heading arrives later: the next tick offers the course lock.
  heading(359.5);
  w.Timer1_Timer();
  EXPECT_TRUE(button(w, 1)->isEnabled());
  EXPECT_FALSE(button(w, 2)->isEnabled());
  EXPECT_TRUE(received(2).isEmpty());  // nothing before the lock, and the channel is closed

  // Locking opens the autopilot's channel.
  button(w, 1)->click();
  EXPECT_TRUE(ports[2]->PortOpen());
  EXPECT_TRUE(w.CourseLocked());
  EXPECT_FALSE(button(w, 1)->isEnabled());
  EXPECT_TRUE(button(w, 4)->isEnabled());
  EXPECT_FALSE(button(w, 6)->isEnabled());
  heading(0.5);
  w.Timer1_Timer();
  QStringList lines = received(2);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith(QLatin1String("\r\n")));
  auto p = test::ParseNmea(lines[0]);
  ASSERT_TRUE(p.ok) << lines[0].toStdString();
  EXPECT_EQ(p.talker + p.name, QStringLiteral("GPAPB"));
  EXPECT_EQ(p.fields.mid(0, 7), (QStringList{"A", "A", "0.1", "L", "N", "V", "V"}));
  EXPECT_EQ(p.field(13), QStringLiteral("359.5"));
  EXPECT_TRUE(received(0).isEmpty());  // the NMEA output channel hears nothing of it

  // Trim: 359.5 + 1 = 360.5 -> 0.5; -10 -> 350.5.
  button(w, 5)->click();
  EXPECT_FLOAT_EQ(w.LockedHeading(), 0.5f);
  button(w, 7)->click();
  EXPECT_FLOAT_EQ(w.LockedHeading(), 350.5f);
  w.Timer1_Timer();
  p = test::ParseNmea(received(2).value(0));
  EXPECT_EQ(p.field(4), QStringLiteral("L"));
  EXPECT_EQ(p.field(8), QStringLiteral("350.5"));

  // Closing stops the ticks: the autopilot simply hears no more.
  w.close();
  EXPECT_FALSE(w.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

TEST_F(AutopilotWindow, WindLockNeedsHeadingAndWindAndTacksThroughTheWind) {
  SettingsMirrors& s = shared().settings;
  s.AutopilotPort = 2;
  wind(30, "R");
  gpsauto w;
  quiet(w);
  // Wind without heading: a wind lock would have no heading to steer from.
  EXPECT_FALSE(button(w, 2)->isEnabled());
  w.Command2_Click();
  EXPECT_FALSE(w.WindLocked());
  heading(350);
  w.Timer1_Timer();
  EXPECT_TRUE(button(w, 2)->isEnabled());
  wind(20, "L");
  button(w, 2)->click();
  ASSERT_TRUE(w.WindLocked());
  EXPECT_FLOAT_EQ(w.LockedWind(), -20);
  EXPECT_TRUE(button(w, 6)->isEnabled());
  wind(30, "R");
  w.Timer1_Timer();
  // 350 + 30 + 20 = 400 -> 40.
  auto p = test::ParseNmea(received(1).value(0));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.field(13), QStringLiteral("40.0"));
  EXPECT_EQ(p.field(4), QStringLiteral("R"));
  // Tack: -20 -> 20; the target moves through the wind.
  button(w, 6)->click();
  EXPECT_FLOAT_EQ(w.LockedWind(), 20);
  w.Timer1_Timer();
  EXPECT_EQ(test::ParseNmea(received(1).value(0)).field(13), QStringLiteral("360.0"));
  // The input starts again: the heading is the last source's, not one of now. The autopilot
  // is told the sentence is not valid, towards the target it last had, and the window says
  // what the lock lost.
  nmea::NmeaInput::ResetInputData();
  wind(30, "R");
  w.Timer1_Timer();
  p = test::ParseNmea(received(1).value(0));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.field(1) + p.field(2) + p.field(15), QStringLiteral("VVN"));
  EXPECT_EQ(p.field(13), QStringLiteral("360.0"));
  EXPECT_EQ(label(w, "Label1"), AutopilotHeadingLostText());
  EXPECT_EQ(w.windowTitle(), AutopilotLostCaption(QStringLiteral("Autopilot"), AutopilotHeadingLostText()));
  // The heading back and the wind gone: still not valid, and the window says so.
  heading(350);
  nmea::NmeaInput::ResetInputData();
  heading(350);
  w.Timer1_Timer();
  EXPECT_EQ(test::ParseNmea(received(1).value(0)).field(1), QStringLiteral("V"));
  EXPECT_EQ(label(w, "Label6"), AutopilotWindLostText());
  EXPECT_EQ(w.windowTitle(), AutopilotLostCaption(QStringLiteral("Autopilot"), AutopilotWindLostText()));
  wind(30, "R");
  w.Timer1_Timer();
  EXPECT_EQ(test::ParseNmea(received(1).value(0)).field(1), QStringLiteral("A"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Autopilot"));
}

TEST_F(AutopilotWindow, NoAutopilotPortOpensNothingAndAPortThatFailsIsReported) {
  heading(100);
  {
    gpsauto w;
    w.Command1_Click();
    EXPECT_TRUE(w.CourseLocked());
    w.Timer1_Timer();
    for (auto& c : ports) EXPECT_FALSE(c->PortOpen());
    EXPECT_EQ(label(w, "Label8"), QLocale().toString(100) + QStringLiteral("\u00b0"));
  }
  shared().settings.AutopilotPort = 4;
  comm::SetDevicePathForPort(44, QStringLiteral("/dev/does-not-exist-brimwave"));
  gpsauto w;
  w.Command1_Click();
  EXPECT_FALSE(w.CourseLocked());
  ASSERT_EQ(d->sink.messages.size(), 1u);
  EXPECT_TRUE(d->sink.messages[0].text.startsWith(QStringLiteral("Comm settings not correct, please run setup")));
  EXPECT_EQ(d->sink.messages[0].icon, ui::Icon::Stop);
  EXPECT_TRUE(button(w, 1)->isEnabled());
}

TEST(AutopilotTrim, TheEdgeCases) {
  EXPECT_EQ(guidance::TrimHeading(359, 1), 360);
  EXPECT_EQ(guidance::TrimHeading(360, 1), 1);
  EXPECT_EQ(guidance::TrimHeading(5, -10), 355);
  EXPECT_EQ(guidance::TrimWind(175, 10, false), -175);
  EXPECT_EQ(guidance::TrimWind(40, 1, true), 39);
  EXPECT_EQ(guidance::TrimWind(-40, 1, true), -39);
  EXPECT_EQ(guidance::TrimWind(0, 10, false), -10);
  EXPECT_EQ(guidance::WindLockHeading(40, -40, 100), 180);
  EXPECT_EQ(guidance::WindLockHeading(30, -20, 350), 40);
}

}  // namespace
}  // namespace bw
