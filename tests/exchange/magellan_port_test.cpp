// A whole Magellan waypoint download over a pseudo-terminal: the program's side writes
// through the serial control what GPSBabel wrote in the captured transfer, byte for byte,
// and the receiver's captured answer comes back through the receive event and the line
// reader.
#include <gtest/gtest.h>

#include "exchange/magellan.h"
#include "magellan_support.h"
#include "platform/comm/commcontrol.h"
#include "tests/platform/comm_pty.h"
#include "testsupport.h"

using namespace bw;
using namespace bw::magellan;

TEST(MagellanPort, WaypointDownloadOverASerialPort) {
  const QString dir = test::realData(QStringLiteral("receivers/magellan/captures"));
  BW_REQUIRE_REALDATA(dir);
  const QByteArray hostBytes = test::ReadText(dir + QStringLiteral("/wpt_down_meridian.host2dev.txt")).toLatin1();
  const QStringList device = test::Lines(test::ReadText(dir + QStringLiteral("/wpt_down_meridian.dev2host.txt")));
  ASSERT_FALSE(device.isEmpty());

  test::ScopedHome home;
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  comm::SetDevicePathForPort(1, pty.slavePath());
  comm::CommControl port;
  port.setCommPort(1);
  port.setSettings(QStringLiteral("4800,n,8,1"));
  port.setRThreshold(1);
  QString receiverBuffer;
  QObject::connect(&port, &comm::CommControl::OnComm, [&] { receiverBuffer += port.Input(); });
  ASSERT_TRUE(port.setPortOpen(true)) << port.failureText().toStdString();

  MagellanReceiver reader;
  test::RecordingTarget target;
  auto tick = [&] { reader.gpstimer_Timer(receiverBuffer, target); };
  QByteArray written;
  auto send = [&](const QString& sentence) { ASSERT_TRUE(port.Output(WireBytes(sentence))); };

  send(CommandSentence(Command::Version));
  written += pty.readAsLong(WireBytes(CommandSentence(Command::Version)));
  ASSERT_TRUE(pty.write((device.first() + "\r\n").toLatin1()));  // $PMGNVER
  ASSERT_TRUE(test::waitUntil([&] {
    tick();
    return !target.identities.empty();
  }));
  send(CommandSentence(Command::Waypoint));
  written += pty.readAsLong(WireBytes(CommandSentence(Command::Waypoint)));
  for (int i = 1; i < device.size(); ++i) ASSERT_TRUE(pty.write((device[i] + "\r\n").toLatin1()));
  ASSERT_TRUE(test::waitUntil([&] {
    tick();
    return target.completions > 0;
  }));
  port.setPortOpen(false);

  // The version request and the waypoint request, as the receiver took them from GPSBabel;
  // no handshake commands around them.
  EXPECT_EQ(written, WireBytes(CommandSentence(Command::Version)) + WireBytes(CommandSentence(Command::Waypoint)));
  EXPECT_TRUE(hostBytes.contains(WireBytes(CommandSentence(Command::Version))));
  EXPECT_TRUE(hostBytes.contains(WireBytes(CommandSentence(Command::Waypoint))));
  EXPECT_EQ(target.waypoints.size(), size_t(device.size() - 2));
}
