// Test files: recording the handled lines, replaying them at the set rate through the
// same road, and the questions and messages around both.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "filesizelimit.h"
#include "lookingsink.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "nmeatestsupport.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "testsupport.h"

namespace bw::nmea {
namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestFiles : public ::testing::Test {
 protected:
  test::ScopedHome home;
  test::FreshNmeaState fresh_;
  ui::ScopedRecordingSink messages;
  QTemporaryDir dir;
  NavigationState& n = shared().nav;
  MainWindowState& w = shared().mainwin;
  NmeaInput input;

  // Replays a file at the given rate until the end-of-file message.
  void replay(const QString& path, int perSecond) {
    shared().settings.TestInterval = int16_t(perSecond);
    ASSERT_TRUE(input.OpenTestInput(path));
    ASSERT_TRUE(test::waitUntil([&] { return !input.TestInputRunning(); }, 60000));
  }
};

TEST_F(TestFiles, ARecordingPlaysBackAsItWasReceived) {
  // Two channels, with a damaged line and a line of another talker in between.
  const QString fixture = test::fixture(QStringLiteral("nmea/two-channels.txt"));
  QFile f(fixture);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_GT(lines.size(), 5);

  const QString path = dir.filePath(QStringLiteral("trip.TST"));
  ASSERT_TRUE(input.OpenTestOutput(path));
  EXPECT_TRUE(w.menu(QStringLiteral("t_output")).checked);
  EXPECT_FALSE(w.menuEnabled(QStringLiteral("t_input")));
  shared().settings.PortCount = 2;
  for (int i = 0; i < lines.size(); ++i) test::Feed(input, lines[i] + QStringLiteral("\r\n"), i % 2);
  input.StopTestOutput();
  EXPECT_FALSE(n.TestOutputOn);
  EXPECT_TRUE(w.menuEnabled(QStringLiteral("t_input")));
  EXPECT_EQ(readAll(path), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());

  const auto liveCounts = n.SentenceCount;
  const auto liveErrors = n.SentenceErrors;
  const float lat = Measured(n).CurrentLat, lon = Measured(n).CurrentLon, depth = Measured(n).Depth;

  test::ResetNmeaState();
  shared().mainwin.CommOn = false;
  replay(path, 50);
  const NavigationState& again = shared().nav;
  EXPECT_EQ(again.SentenceCount, liveCounts);
  EXPECT_EQ(again.SentenceErrors, liveErrors);
  EXPECT_EQ(Measured(again).CurrentLat, lat);
  EXPECT_EQ(Measured(again).CurrentLon, lon);
  EXPECT_EQ(Measured(again).Depth, depth);
  // The replay's label went with it at the end (GGA leaves a test label alone meanwhile).
  EXPECT_TRUE(shared().mainwin.InputLabel.isEmpty());
}

TEST_F(TestFiles, ReplayRunsAtTheSetRateAndEndsWithAMessage) {
  const QString path = dir.filePath(QStringLiteral("short.TST"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  for (int i = 0; i < 5; ++i) f.write(QStringLiteral("$GPHDT,%1.0,T\r\n").arg(i + 1).toLatin1());
  QString rmc = QStringLiteral("$GPRMC,120000,A,5224.000,N,00433.000,E,6.0,0.0,010624,,,A");
  f.write(AppendNmeaChecksum(rmc).toLatin1() + "\r\n");
  f.close();

  // What holds while the end-of-file message waits for OK: the input has ended already, and
  // the recording's last fix is no longer taken for the vessel's now.
  bool commOnAtMessage = true, fixCurrentAtMessage = true;
  test::LookingSink atMessage;
  atMessage.look = [&] {
    commOnAtMessage = w.CommOn;
    fixCurrentAtMessage = FixIsCurrent();
  };

  shared().settings.TestInterval = 10;
  ASSERT_TRUE(input.OpenTestInput(path));
  EXPECT_EQ(input.testtimer()->interval(), 100);
  EXPECT_TRUE(w.CommOn);
  EXPECT_FALSE(w.menuEnabled(QStringLiteral("c_start")));
  EXPECT_TRUE(w.menu(QStringLiteral("t_input")).checked);
  ASSERT_TRUE(test::waitUntil([&] { return !input.TestInputRunning(); }));

  // The last line is replayed; the tick after it stops replay and shows the message.
  EXPECT_EQ(n.SentenceCount[SlotHDT], 5);
  EXPECT_FLOAT_EQ(Measured(n).HeadingTrue, 5.0f);
  EXPECT_TRUE(shared().nav.PositionKnown());
  ASSERT_EQ(atMessage.messages.size(), 1u);
  EXPECT_EQ(atMessage.lastText(), QStringLiteral("End of testfile"));
  EXPECT_EQ(atMessage.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_FALSE(commOnAtMessage);
  EXPECT_FALSE(fixCurrentAtMessage);
  EXPECT_FALSE(w.CommOn);
  EXPECT_FALSE(input.rectimer()->isActive());
  EXPECT_FALSE(w.menu(QStringLiteral("t_input")).checked);
  EXPECT_TRUE(w.menuEnabled(QStringLiteral("c_start")));
  EXPECT_EQ(Measured(n).Sog, 0.0f);
  EXPECT_TRUE(shared().chart.RequestPlotRadar);

  shared().settings.TestInterval = 1;
  ASSERT_TRUE(input.OpenTestInput(path));
  EXPECT_EQ(input.testtimer()->interval(), 1000);
  input.StopTestInput();
}

TEST_F(TestFiles, RefusingToOverwriteLeavesTheFileAlone) {
  const QString path = dir.filePath(QStringLiteral("keep.TST"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("old\r\n");
  f.close();
  messages.answers.push_back(ui::Answer::No);
  EXPECT_FALSE(input.OpenTestOutput(path));
  EXPECT_EQ(messages.lastText(), QStringLiteral("Testfile exits, overwrite?"));
  EXPECT_FALSE(n.TestOutputOn);
  EXPECT_FALSE(w.menu(QStringLiteral("t_output")).checked);
  EXPECT_EQ(readAll(path), QByteArray("old\r\n"));

  messages.answers.push_back(ui::Answer::Yes);
  ASSERT_TRUE(input.OpenTestOutput(path));
  test::Feed(input, QStringLiteral("$GPHDT,1.0,T\r\n"));
  input.StopTestOutput();
  EXPECT_EQ(readAll(path), QByteArray("$GPHDT,1.0,T\r\n"));
}

TEST_F(TestFiles, AFullDiskStopsRecordingOnceOnAWholeLineAndRecordingAgainWorks) {
  const QString path = dir.filePath(QStringLiteral("full.TST"));
  ASSERT_TRUE(input.OpenTestOutput(path));
  const QByteArray first("$GPHDT,1.0,T\r\n");
  test::Feed(input, QString::fromLatin1(first));
  {
    // Room for part of the next line only: the disk fills in the middle of it.
    const test::FileSizeLimit full(first.size() + 16);
    test::Feed(input, QStringLiteral("$WIMWV,60.2,R,13.5,N,A\r\n$GPHDT,2.0,T\r\n$GPHDT,3.0,T\r\n"));
  }
  QCoreApplication::processEvents();  // the message comes from the message loop
  EXPECT_EQ(readAll(path), first);
  EXPECT_FALSE(n.TestOutputOn);
  EXPECT_FALSE(w.menu(QStringLiteral("t_output")).checked);
  EXPECT_TRUE(w.menuEnabled(QStringLiteral("t_input")));
  ASSERT_EQ(messages.messages.size(), 1u);  // once, not for every later line
  EXPECT_TRUE(messages.lastText().contains(path));
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Output to testfile stopped")));
  EXPECT_EQ(messages.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(n.SentenceCount[SlotHDT], 3);  // the input itself goes on

  // Room again: recording into the same file starts afresh and keeps its lines.
  messages.answers.push_back(ui::Answer::Yes);
  ASSERT_TRUE(input.OpenTestOutput(path));
  test::Feed(input, QStringLiteral("$GPHDT,4.0,T\r\n$GPHDT,5.0,T\r\n"));
  input.StopTestOutput();
  EXPECT_EQ(readAll(path), QByteArray("$GPHDT,4.0,T\r\n$GPHDT,5.0,T\r\n"));
  EXPECT_EQ(messages.messages.size(), 2u);  // only the question about the existing file
}

TEST_F(TestFiles, MenuCommandsToggleAndCancelSilently) {
  const QString path = dir.filePath(QStringLiteral("menu.TST"));
  QString chosen;
  input.setFileChooser([&](bool) { return chosen; });
  input.t_output_Click();  // cancelled dialog
  EXPECT_FALSE(n.TestOutputOn);
  EXPECT_TRUE(messages.messages.empty());
  chosen = path;
  input.t_output_Click();
  EXPECT_TRUE(n.TestOutputOn);
  EXPECT_EQ(shared().settings.TestDir, dir.path() + QLatin1Char('/'));
  input.t_output_Click();
  EXPECT_FALSE(n.TestOutputOn);
  input.t_input_Click();
  EXPECT_TRUE(input.TestInputRunning());
  input.t_input_Click();
  EXPECT_FALSE(input.TestInputRunning());
}

TEST_F(TestFiles, ReplayRepeatsToTheOutputChannel) {
  test::PtyPair pty;
  comm::SetDevicePathForPort(2, pty.slavePath());
  shared().settings.NmeaOutputPort = 2;
  const QString path = dir.filePath(QStringLiteral("repeat.TST"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("$GPHDT,1.0,T\r\n$GPHDT,2.0,T\r\n");
  f.close();
  QByteArray sent;
  shared().settings.TestInterval = 20;
  ASSERT_TRUE(input.OpenTestInput(path));
  EXPECT_TRUE(input.Comm1(1)->PortOpen());
  ASSERT_TRUE(test::waitUntil([&] {
    sent += pty.readFor(20);
    return !input.TestInputRunning();
  }));
  const QByteArray expected("$GPHDT,1.0,T\r\n$GPHDT,2.0,T\r\n");
  sent += pty.readAtLeast(expected.size() - sent.size());
  EXPECT_EQ(sent, expected);
  EXPECT_FALSE(input.Comm1(1)->PortOpen());
}

}  // namespace
}  // namespace bw::nmea
