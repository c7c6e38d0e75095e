// Serial input end to end over pseudo-terminals: starting and stopping communication,
// open failures, a receiver that is pulled out and plugged in again, and the watchdog.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "nmeatestsupport.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "testsupport.h"

namespace bw::nmea {
namespace {

// The RMC sentence comes last, so a test that waits for its count knows the GGA before it has gone
// through the port too. Positions are degrees and minutes run together: 5251.0093 is 52 degrees
// and 51.0093 minutes.
const QByteArray kFix =
    "$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4B\r\n"
    "$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1F\r\n";
// Position and speed differ from kFix, so a test can tell newly received figures from ones left
// over.
const QByteArray kFix2 =
    "$GPGGA,094738,5251.0074,N,00518.8139,E,1,12,0.60,-4,M,46.8,M,,*44\r\n"
    "$GPRMC,094739,A,5251.0074,N,00518.8139,E,5.7,230.6,200818,1.4,E,A*17\r\n";

// Member order matters. The constructor body runs once pty exists, so its slave path can be mapped
// to port 1 before a test starts communication. Destruction runs in reverse, so input goes first,
// while the pty and the message sink are still there.
class SerialInput : public ::testing::Test {
 protected:
  SerialInput() { comm::SetDevicePathForPort(1, pty->slavePath()); }
  test::ScopedHome home;
  test::FreshNmeaState fresh_;
  ui::ScopedRecordingSink messages;
  // Held by pointer so that a test can destroy the pair midway, which plays the unplugged
  // receiver, and build another one later.
  std::unique_ptr<test::PtyPair> pty = std::make_unique<test::PtyPair>();
  NavigationState& n = shared().nav;
  MainWindowState& w = shared().mainwin;
  NmeaInput input;
};

TEST_F(SerialInput, PositionArrivesAtFortyEightHundredBaud) {
  // Cleared first, so that the true value checked below must come from StartCommunication.
  w.CommOn = false;
  ASSERT_TRUE(input.StartCommunication()) << messages.lastText().toStdString();
  EXPECT_TRUE(w.CommOn);
  EXPECT_TRUE(input.rectimer()->isActive());
  EXPECT_EQ(input.Comm1(0)->Settings(), QStringLiteral("4800,N,8,1"));
  EXPECT_EQ(input.Comm1(0)->RThreshold(), 1);
  EXPECT_FALSE(w.menuEnabled(QStringLiteral("c_start")));
  EXPECT_TRUE(w.menuEnabled(QStringLiteral("c_stop")));
  EXPECT_FALSE(w.menuEnabled(QStringLiteral("t_input")));

  pty->write(kFix);
  ASSERT_TRUE(test::waitUntil([&] { return n.SentenceCount[SlotRMC] == 1; }));
  // 51.0093 / 60 is 0.850155, so the latitude is 52.850155 degrees. The GGA latitude differs by
  // only 0.0001 minute, well inside the tolerance, so this check does not tell which sentence set
  // it.
  EXPECT_NEAR(Measured(n).CurrentLat, 52 + 51.0093 / 60, 1e-5);
  EXPECT_NEAR(Measured(n).CurrentLon, 5 + 18.8170 / 60, 1e-5);
  EXPECT_FLOAT_EQ(Measured(n).Sog, 5.6f);
  EXPECT_EQ(w.InputLabel, QStringLiteral("Gps "));

  input.StopCommunication();
  EXPECT_FALSE(w.CommOn);
  EXPECT_FALSE(input.Comm1(0)->PortOpen());
  // Stopping zeroes the speed, so that nothing goes on reckoning with a movement that is no longer
  // measured.
  EXPECT_EQ(Measured(n).Sog, 0.0f);
  EXPECT_FLOAT_EQ(Measured(n).Cog, 230.5f);  // course and position stay
  EXPECT_NEAR(Measured(n).CurrentLat, 52 + 51.0093 / 60, 1e-5);
  EXPECT_TRUE(n.UsePcTime);
  EXPECT_TRUE(w.PanelSpeed.isEmpty());
  EXPECT_TRUE(w.menuEnabled(QStringLiteral("c_start")));
  EXPECT_FALSE(w.menuEnabled(QStringLiteral("c_stop")));
}

TEST_F(SerialInput, StartResetsCountersAndLeftoverText) {
  // Counters, errors and buffer get leftovers before the start, otherwise the checks for zero and
  // empty would pass without any reset.
  n.SentenceCount[SlotGGA] = 7;
  n.SentenceErrors[SlotVLW] = 3;
  n.PortBuffer[0] = QStringLiteral("$GPHDT,1.0,T\r\n");
  ASSERT_TRUE(input.StartCommunication());
  for (int c : n.SentenceCount) EXPECT_EQ(c, 0);
  for (int c : n.SentenceErrors) EXPECT_EQ(c, 0);
  EXPECT_TRUE(n.PortBuffer[0].isEmpty());
  // A start leaves the count at 1, not 0; the housekeeping test below likewise fills its targets
  // from index 1.
  EXPECT_EQ(n.RadarTargetCount, 1);
}

TEST_F(SerialInput, AChannelThatCannotOpenStopsTheStart) {
  shared().settings.PortCount = 2;
  // PortNumber is indexed by channel from 0, so this gives the second channel port 7, which the
  // message names as COM7.
  shared().settings.PortNumber[1] = QStringLiteral("7");
  comm::SetDevicePathForPort(7, QStringLiteral("/dev/no-such-receiver"));
  w.CommOn = false;
  EXPECT_FALSE(input.StartCommunication());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("COM7: Comm settings not correct, please run setup")));
  EXPECT_TRUE(messages.lastText().contains(QStringLiteral("/dev/no-such-receiver")));
  EXPECT_EQ(messages.messages.back().icon, ui::Icon::Stop);
  // The first channel has a working device, yet it must end up closed: one failing channel undoes
  // the whole start.
  EXPECT_FALSE(input.Comm1(0)->PortOpen());
  EXPECT_FALSE(w.CommOn);
  EXPECT_FALSE(input.rectimer()->isActive());
  EXPECT_TRUE(w.menuEnabled(QStringLiteral("c_start")));
}

TEST_F(SerialInput, ReceiverPulledOutAndPluggedInAgain) {
  ASSERT_TRUE(input.StartCommunication());
  pty->write(kFix);
  ASSERT_TRUE(test::waitUntil([&] { return n.SentenceCount[SlotRMC] == 1; }));
  ASSERT_FALSE(w.PanelSpeed.isEmpty());
  ASSERT_FALSE(w.PanelCourse.isEmpty());
  // Set by hand, like the depth below, so that the loss of the receiver has something to clear.
  w.PanelTime = QStringLiteral("09:47:37");  // the receiver's clock on the status bar
  w.PanelDepth = QStringLiteral("12.5m");

  // The receiver goes away: the user is told at once, and no figure it gave stays as if
  // current.
  pty.reset();
  ASSERT_TRUE(test::waitUntil([&] { return !messages.messages.empty(); }));
  // An open port and a connected device are separate states. The port stays open through the loss,
  // and input later resumes without another StartCommunication.
  EXPECT_TRUE(input.Comm1(0)->PortOpen());
  EXPECT_FALSE(input.Comm1(0)->DeviceConnected());
  EXPECT_EQ(messages.lastText(), QStringLiteral("The receiver on COM1 (%1) is gone: no input arrives from it. Input "
                                                "resumes by itself when it is connected again.")
                                     .arg(input.Comm1(0)->devicePath()));
  EXPECT_EQ(messages.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_TRUE(w.InputLabel.isEmpty());
  EXPECT_TRUE(w.PanelSpeed.isEmpty());
  EXPECT_TRUE(w.PanelCourse.isEmpty());
  EXPECT_TRUE(w.PanelTime.isEmpty());
  EXPECT_TRUE(w.PanelDepth.isEmpty());
  EXPECT_EQ(Measured(n).Sog, 0.0f);
  EXPECT_TRUE(n.UsePcTime);
  EXPECT_NEAR(Measured(n).CurrentLat, 52 + 51.0093 / 60, 1e-5);  // the last position stays known

  // The housekeeping ticks see no input and keep the label empty.
  n.InputSeen = false;
  // Counting from zero puts the watchdog's look on the last of the ten ticks below.
  n.InputWatchdogTicks = 0;
  for (int tick = 0; tick < 10; ++tick) InputWatchdogTick();
  EXPECT_TRUE(w.InputLabel.isEmpty());
  EXPECT_EQ(n.SentenceCount[SlotVLW], 0);

  // It comes back, perhaps under another device name; input resumes by itself.
  pty = std::make_unique<test::PtyPair>();
  // The new pair may have another slave path, so port 1 has to be mapped again before the channel
  // can find it.
  comm::SetDevicePathForPort(1, pty->slavePath());
  ASSERT_TRUE(test::waitUntil([&] { return input.Comm1(0)->DeviceConnected(); }));
  pty->write(kFix2);
  // Reconnecting does not reset the counters as a start does: one RMC from kFix and one from kFix2
  // make 2.
  ASSERT_TRUE(test::waitUntil([&] { return n.SentenceCount[SlotRMC] == 2; }));
  // The two fixes lie 0.0019 minute apart, about 0.00003 degree, which is more than the tolerance,
  // so the old position would fail here.
  EXPECT_NEAR(Measured(n).CurrentLat, 52 + 51.0074 / 60, 1e-5);
  EXPECT_FLOAT_EQ(Measured(n).Sog, 5.7f);
  EXPECT_EQ(w.InputLabel, QStringLiteral("Gps "));
  EXPECT_EQ(messages.messages.size(), 1u);  // told once

  // Pulled out again later: told again.
  pty.reset();
  ASSERT_TRUE(test::waitUntil([&] { return messages.messages.size() == 2u; }));
  input.StopCommunication();
}

TEST_F(SerialInput, OneOfTwoReceiversGoneIsToldWhileTheOtherKeepsItsFigures) {
  test::PtyPair second;
  shared().settings.PortCount = 2;
  comm::SetDevicePathForPort(2, second.slavePath());
  ASSERT_TRUE(input.StartCommunication());
  pty->write(kFix);
  ASSERT_TRUE(test::waitUntil([&] { return n.SentenceCount[SlotRMC] == 1; }));
  // Kept for comparison: losing one receiver must not blank the panels while another is still
  // connected.
  const QString speed = w.PanelSpeed;
  ASSERT_FALSE(speed.isEmpty());
  second.close();  // the second receiver goes; the first still talks
  ASSERT_TRUE(test::waitUntil([&] { return !messages.messages.empty(); }));
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("The receiver on COM2 ")));
  EXPECT_EQ(w.PanelSpeed, speed);
  EXPECT_FLOAT_EQ(Measured(n).Sog, 5.6f);
  EXPECT_FALSE(w.InputLabel.isEmpty());
  input.StopCommunication();
}

TEST_F(SerialInput, WatchdogKeepsTheLabelWhileInputArrives) {
  w.InputLabel = QStringLiteral("Gps");
  for (int tick = 0; tick < 10; ++tick) {
    // No port is opened here; the text goes straight into the channel's buffer and DispatcherPass
    // takes it from there.
    n.PortBuffer[0] = QStringLiteral("$GPHDT,1.0,T\r\n");
    input.DispatcherPass();
    InputWatchdogTick();
  }
  EXPECT_EQ(w.InputLabel, QStringLiteral("Gps"));
  EXPECT_FALSE(n.InputSeen);  // looked at and cleared on the tenth tick
}

TEST_F(SerialInput, ACutCableLeavesNoFigureOnTheStatusBarAsIfCurrent) {
  test::ScopedFixClock clock;
  // The port stays open but nothing arrives any more.
  ASSERT_TRUE(input.StartCommunication());
  pty->write(kFix);
  ASSERT_TRUE(test::waitUntil([&] { return n.SentenceCount[SlotRMC] == 1; }));
  w.PanelTime = QStringLiteral("09:47:37");
  w.PanelWind = QStringLiteral("12.0Kts");
  ASSERT_FALSE(w.PanelSpeed.isEmpty());
  // The watchdog looks every ten ticks; at its first look the fix is still current.
  for (int tick = 0; tick < 10; ++tick) {
    // The fix clock moves along with the ticks, so the fix ages without the test having to wait.
    clock.advance(1);
    InputWatchdogTick();
  }
  EXPECT_FALSE(w.InputLabel.isEmpty());
  for (int tick = 0; tick < 10; ++tick) {
    clock.advance(1);
    InputWatchdogTick();
  }
  // The first look, on tick 10, still counted the fix as input. Nothing came after it, so the
  // second look, on tick 20, clears the label and the panels.
  EXPECT_TRUE(w.InputLabel.isEmpty());
  for (const QString* panel : {&w.PanelSpeed, &w.PanelCourse, &w.PanelTime, &w.PanelDate, &w.PanelWind})
    EXPECT_TRUE(panel->isEmpty()) << panel->toStdString();
  EXPECT_TRUE(messages.messages.empty());  // the receiver itself is still there
  input.StopCommunication();
}

TEST_F(SerialInput, SerialTextIsDiscardedWhileATestFileRuns) {
  ASSERT_TRUE(input.StartCommunication());
  w.InputLabel = QStringLiteral("Test");
  pty->write(kFix + kFix);
  // The condition never holds, so this waits out its full limit and gives the text time to arrive;
  // checking at once could pass merely because nothing had been read yet.
  test::waitUntil([] { return false; }, 300);
  EXPECT_EQ(n.SentenceCount[SlotRMC], 0);
  EXPECT_EQ(w.InputLabel, QStringLiteral("Test"));
}

TEST(Housekeeping, RadarTargetsAgeAndLogDistanceRuns) {
  // There is no fixture here, so the shared state has to be reset by hand.
  test::ResetNmeaState();
  NavigationState& n = shared().nav;
  const QDateTime now = QDateTime::currentDateTime();
  n.RadarTargets.resize(3);
  n.RadarTargetCount = 3;
  // The ages lie on either side of the limit: at 11 seconds a target turns from T to L, at 5
  // seconds it stays T.
  n.RadarTargets[1].TargetReceived = now.addSecs(-11);
  n.RadarTargets[1].TargetCondition = QStringLiteral("T");
  n.RadarTargets[2].TargetReceived = now.addSecs(-5);
  n.RadarTargets[2].TargetCondition = QStringLiteral("T");
  AgeRadarTargets(now);
  EXPECT_EQ(n.RadarTargets[1].TargetCondition, QStringLiteral("L"));
  EXPECT_EQ(n.RadarTargets[2].TargetCondition, QStringLiteral("T"));
  EXPECT_TRUE(shared().chart.RequestPlotRadar);

  // Chosen for a round result: 3.6 knots over 3600 seconds is 0.001 mile, so each call that counts
  // adds one second's run.
  Measured(n).Sog = 3.6f;
  IntegrateLogDistance();  // no fix yet: the speed runs nothing
  EXPECT_FLOAT_EQ(n.LogDistance, 0);
  RecordFix(n, FixCurrencyNow());
  IntegrateLogDistance();  // a fix without a speed of its source's: none either
  EXPECT_FLOAT_EQ(n.LogDistance, 0);
  // Giving the speed the same stamp and source as the fix is what lets the distance run.
  n.MotionPace = n.Fix;
  IntegrateLogDistance();
  EXPECT_FLOAT_EQ(n.LogDistance, 0.001f);
  n.Fix.Stamp = n.Fix.Stamp.addSecs(-11);  // the fix is no longer current
  IntegrateLogDistance();
  EXPECT_FLOAT_EQ(n.LogDistance, 0.001f);
  // The fix is renewed first, so that its age is no longer what holds the distance back when the
  // log's report is tested.
  RecordFix(n, FixCurrencyNow());
  RecordValue(n, n.LogPace, FixCurrencyNow());  // a distance log reports
  IntegrateLogDistance();
  EXPECT_FLOAT_EQ(n.LogDistance, 0.001f);

  // A count above zero is needed to show that the expiry clears it once the last RSD is 11 seconds
  // old.
  n.SentenceCount[SlotRSD] = 4;
  n.RsdTime = now.addSecs(-11);
  ExpireRsd(now);
  EXPECT_EQ(n.SentenceCount[SlotRSD], 0);
}

}  // namespace
}  // namespace bw::nmea
