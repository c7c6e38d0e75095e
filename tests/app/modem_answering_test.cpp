// Answering a calling ship on the modem port, played over a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/housekeeping.h"
#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "platform/comm/commcontrol.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "testsupport.h"

namespace bw {
namespace {

const QDateTime kNow(QDate(2024, 6, 1), QTime(12, 0, 0));

void modemSettings(const QString& port) {
  auto& s = shared().settings;
  s.ShipsPort = port;
  s.ShipsBaudrate = QStringLiteral(" 9600");
  s.ShipsParity = QStringLiteral("N ");
  s.ShipsBits = QStringLiteral("8");
  s.ShipsParitybits = QStringLiteral("1");
  s.ShipsHandshake = 0;
  s.ShipsCommunication = -1;
}

Housekeeping::Hooks modemHooks(comm::CommControl* port) {
  Housekeeping::Hooks hooks;
  hooks.modemPort = [port] { return port; };
  return hooks;
}

TEST(ModemAnswering, AnswersTheRingAndRepliesToTheKeyword) {
  test::ScopedHome home;
  resetShared();
  test::ScopedFixClock clock;
  test::PtyPair caller;
  ASSERT_TRUE(caller.isOpen());
  comm::SetDevicePathForPort(3, caller.slavePath());
  modemSettings(QStringLiteral("3"));
  auto& nav = shared().nav;
  Measured(nav).CurrentLat = 52.5f;
  Measured(nav).CurrentLon = -4.25f;
  Measured(nav).Cog = 90;
  Measured(nav).Sog = 5.5f;
  Measured(nav).WindAngle = 30;
  Measured(nav).WindSpeed = 12;
  StartFixSource(nav, false, clock.now);        // a receiver runs
  RecordFix(nav, clock.now);                    // with a fix of now
  RecordValue(nav, nav.MotionPace, clock.now);  // with its speed and course
  RecordValue(nav, nav.WindPace, clock.now);    // and the wind instrument's angle and speed
  RecordValue(nav, nav.WindSpeedPace, clock.now);

  comm::CommControl port;
  Housekeeping hk(modemHooks(&port));
  hk.tick(kNow);
  ASSERT_TRUE(port.PortOpen());
  EXPECT_EQ(port.CommPort(), 3);
  EXPECT_EQ(port.Settings(), QStringLiteral("9600,N,8,1"));
  EXPECT_EQ(caller.readAsLong(QByteArray("Ats0=1\r")), QByteArray("Ats0=1\r"));

  ASSERT_TRUE(caller.write("\r\nRING\r\n"));
  ASSERT_TRUE(test::waitUntil([&] { return port.InBufferCount() > 0; }));
  hk.tick(kNow);  // the ring is read into the modem text
  EXPECT_TRUE(shared().mainwin.ModemText.contains(QStringLiteral("RING")));
  hk.tick(kNow);  // and answered
  EXPECT_EQ(caller.readAsLong(QByteArray("ATA\r")), QByteArray("ATA\r"));
  EXPECT_FALSE(shared().mainwin.ModemText.contains(QStringLiteral("RING")));

  ASSERT_TRUE(caller.write("CONNECT 9600\r\nBRIMWAVE\r"));
  ASSERT_TRUE(test::waitUntil([&] { return port.InBufferCount() >= 10; }));
  hk.tick(kNow);
  const QByteArray reply("OUTPUT,052500,-004250,090000,005500,030000,012000\r");
  QByteArray sent = caller.readFor(200);
  // The keyword may have been read before or after this tick's answering step.
  if (sent.isEmpty()) {
    hk.tick(kNow);
    sent = caller.readAsLong(reply);
  }
  EXPECT_EQ(sent, reply);
  // Answered once: the reply is not repeated on the next ticks.
  hk.tick(kNow);
  hk.tick(kNow);
  EXPECT_EQ(caller.readFor(200), QByteArray());
  // The caller asks again (it missed the reply): one more reply.
  ASSERT_TRUE(caller.write("BRIMWAVE\r"));
  ASSERT_TRUE(test::waitUntil([&] { return port.InBufferCount() > 0; }));
  hk.tick(kNow);
  hk.tick(kNow);
  hk.tick(kNow);
  EXPECT_EQ(caller.readAsLong(reply), reply);

  // The receiver falls silent, and the wind instrument with it: a reply would hand over where
  // the vessel was as where it is. The calls go unanswered until a fix is current again, and
  // the next call is answered, without the wind that stopped.
  clock.advance(11);
  ASSERT_TRUE(caller.write("BRIMWAVE\r"));
  ASSERT_TRUE(test::waitUntil([&] { return port.InBufferCount() > 0; }));
  for (int i = 0; i < 3; ++i) hk.tick(kNow);
  EXPECT_EQ(caller.readFor(200), QByteArray());
  RecordFix(nav, clock.now);
  RecordValue(nav, nav.MotionPace, clock.now);
  hk.tick(kNow);
  EXPECT_EQ(caller.readFor(200), QByteArray());  // the earlier call was not kept for later
  ASSERT_TRUE(caller.write("BRIMWAVE\r"));
  ASSERT_TRUE(test::waitUntil([&] { return port.InBufferCount() > 0; }));
  for (int i = 0; i < 3; ++i) hk.tick(kNow);
  const QByteArray windless("OUTPUT,052500,-004250,090000,005500,000000,000000\r");
  EXPECT_EQ(caller.readAsLong(windless), windless);

  // Communication > Stop at the berth: the vessel lies where it was last, and a caller is told
  // so, with no course or speed of a source that stopped.
  EndFixSource(nav, clock.now);
  clock.advance(3600);
  ASSERT_TRUE(caller.write("BRIMWAVE\r"));
  ASSERT_TRUE(test::waitUntil([&] { return port.InBufferCount() > 0; }));
  for (int i = 0; i < 3; ++i) hk.tick(kNow);
  const QByteArray berth("OUTPUT,052500,-004250,000000,000000,000000,000000\r");
  EXPECT_EQ(caller.readAsLong(berth), berth);
}

TEST(ModemAnswering, APortThatCannotOpenIsReportedOnceAndAnsweringGoesOnWhenItComes) {
  test::ScopedHome home;
  resetShared();
  ui::ScopedRecordingSink sink;
  comm::SetDevicePathForPort(7, QStringLiteral("/dev/no-such-modem-here"));
  modemSettings(QStringLiteral("7"));
  comm::CommControl port;
  Housekeeping hk(modemHooks(&port));
  for (int i = 0; i < 5; ++i) hk.tick(kNow);
  EXPECT_FALSE(port.PortOpen());
  // Told from the message loop, not from inside the tick.
  EXPECT_TRUE(sink.messages.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].icon, ui::Icon::Stop);
  // The user's choice stays, so it is saved as it was at exit.
  EXPECT_EQ(shared().settings.ShipsCommunication, -1);

  // The modem is plugged in: the next tick opens it without the user's action.
  test::PtyPair modem;
  ASSERT_TRUE(modem.isOpen());
  comm::SetDevicePathForPort(7, modem.slavePath());
  hk.tick(kNow);
  EXPECT_TRUE(port.PortOpen());
  EXPECT_EQ(modem.readAsLong(QByteArray("Ats0=1\r")), QByteArray("Ats0=1\r"));
  EXPECT_EQ(sink.messages.size(), 1u);
}

TEST(ModemAnswering, ModemTextKeepsOnlyItsNewestCharacters) {
  resetShared();
  for (int i = 0; i < 100; ++i) AppendModemText(QString(100, QLatin1Char('x')));
  AppendModemText(QStringLiteral("BRIMWAVE"));
  const QString& text = shared().mainwin.ModemText;
  EXPECT_EQ(text.size(), MainWindowState::ModemTextLimit);
  EXPECT_TRUE(text.endsWith(QStringLiteral("BRIMWAVE")));
}

}  // namespace
}  // namespace bw
