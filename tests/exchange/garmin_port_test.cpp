// The Garmin link on a real serial control over a pseudo-terminal: the receiver's side is
// played by the test on the master end.
#include <gtest/gtest.h>

#include <QTimer>

#include "../platform/comm_pty.h"
#include "exchange/garminframe.h"
#include "garmin_test_support.h"
#include "platform/comm/commcontrol.h"
#include "store/state.h"
#include "support/testsupport.h"

namespace bw {
namespace {

using test::Hex;

TEST(GarminPort, IdentificationOverASerialPort) {
  test::ScopedHome home;
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  comm::SetDevicePathForPort(1, pty.slavePath());
  comm::CommControl control;
  control.setCommPort(1);
  control.setSettings(QStringLiteral("9600,n,8,1"));
  control.setRThreshold(1);
  ASSERT_TRUE(control.setPortOpen(true));

  exchange::resetReceiverLink();
  shared().transfer.TransferDevice = exchange::kTransferGarmin;
  exchange::ConnectReceiverPort(&control);
  test::FakeTransferView view;
  exchange::SetGarminTransferView(&view);

  // The receiver acknowledges every frame; the product request also gets the product data
  // and the protocol array, all in one write.
  QByteArray fromHost;
  std::vector<QByteArray> hostPackets;
  QTimer receiver;
  QObject::connect(&receiver, &QTimer::timeout, [&] {
    fromHost.append(pty.readFor(1));
    QByteArray frame, packet;
    while (exchange::CutGarminFrame(fromHost, frame)) {
      ASSERT_TRUE(exchange::UnframeGarminPacket(frame, packet));
      hostPackets.push_back(packet.left(packet.size() - 1));
      const uint8_t id = uint8_t(packet[0]);
      if (id == exchange::PidAck) continue;
      QByteArray answer = exchange::GarminFrame(Hex("0602") + char(id) + Hex("00"));
      if (id == exchange::PidProductRequest) {
        answer += exchange::GarminFrame(Hex("ff0b") +
                                        Hex("0700"
                                            "2c01") +
                                        QByteArray("GPS 45\0", 7));
        answer += exchange::GarminFrame(Hex("fd06") + Hex("4c0100"
                                                          "410a00"));
      }
      pty.write(answer);
    }
  });
  receiver.start(5);

  EXPECT_TRUE(exchange::GarminSendPacket(Hex("fe0100")));
  EXPECT_TRUE(test::waitUntil([] { return !exchange::receiverLink().receiver.ProtocolsPending; }));
  EXPECT_EQ(exchange::receiverLink().receiver.ReceiverProductId, 7);
  EXPECT_TRUE(view.gps.startsWith(QStringLiteral("ID: 7, Ver: 3.00\r\nGPS 45\r\n")));
  // Our answers to the product data and the protocol array reached the receiver.
  EXPECT_TRUE(test::waitUntil([&] { return hostPackets.size() >= 3; }));
  ASSERT_GE(hostPackets.size(), 3u);
  EXPECT_EQ(hostPackets[0], Hex("fe0100"));
  EXPECT_EQ(hostPackets[1], Hex("0602ff00"));
  EXPECT_EQ(hostPackets[2], Hex("0602fd00"));

  // The waypoint request of this receiver is acknowledged too.
  EXPECT_TRUE(exchange::RequestWaypoints());
  EXPECT_EQ(hostPackets.back(), Hex("0a020700"));

  receiver.stop();
  exchange::SetGarminTransferView(nullptr);
  exchange::SetReceiverPort(nullptr);
  control.setPortOpen(false);
  exchange::resetReceiverLink();
}

}  // namespace
}  // namespace bw
