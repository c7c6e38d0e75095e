// The Garmin link: field codecs, framing, cutting frames out of the byte stream, answering
// received packets and sending with acknowledgement, refusal and resend.
#include <gtest/gtest.h>

#include "exchange/garminframe.h"
#include "exchange/magellan.h"
#include "garmin_test_support.h"
#include "platform/ui/messagebox.h"

namespace bw {
namespace {

using exchange::GarminFrame;
using test::Hex;

TEST(GarminCodecs, LittleEndianFields) {
  EXPECT_EQ(exchange::LongToBytes(-1), Hex("ffffffff"));
  EXPECT_EQ(exchange::IntegerToBytes(258), Hex("0201"));
  EXPECT_EQ(exchange::SingleToBytes(1.0f), Hex("0000803f"));
  EXPECT_EQ(exchange::BytesToInteger(Hex("ff7f")), 32767);
  EXPECT_EQ(exchange::BytesToInteger(Hex("0080")), -32768);
  EXPECT_EQ(exchange::BytesToLong(Hex("feffffff99")), -2);  // bytes after the field ignored
  EXPECT_FLOAT_EQ(exchange::BytesToSingle(Hex("0000c842")), 100.0f);
  // A text shorter than the field reads its missing bytes as 0.
  EXPECT_EQ(exchange::BytesToLong(Hex("01")), 1);
  EXPECT_EQ(exchange::BytesToInteger(QByteArray(), 0), 0);
}

TEST(GarminFraming, FramesOfThePacketsThatTravel) {
  struct Case {
    const char* packet;
    const char* frame;
  } cases[] = {
      {"fe0100",
       "10fe01000110"
       "03"},                            // product request
      {"06022300", "1006022300d51003"},  // ACK of packet 35
      {"15022300", "1015022300c61003"},  // NAK of packet 35
      {"0a020700", "100a020700ed1003"},  // waypoint command, A010
      {"23021003",
       "1023021010"
       "03c81003"},  // a data DLE before 03 is doubled
      {"23021010",
       "1023021010"
       "1010bb1003"},  // two data DLEs travel as four
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packet);
    const QByteArray frame = GarminFrame(Hex(c.packet));
    EXPECT_EQ(frame.toHex(), QByteArray(c.frame));
    QByteArray packet;
    EXPECT_TRUE(exchange::UnframeGarminPacket(frame, packet));
    EXPECT_EQ(packet.left(packet.size() - 1), Hex(c.packet));
  }
}

TEST(GarminFraming, ChecksumOfDleIsDoubledAndRestored) {
  // id 0x20, size 1, data 0xD0: sum 0xF1, checksum 0x0F; shift the data by one to reach 0x10.
  const QByteArray packet = Hex("2001cf");  // sum 0xF0 -> checksum 0x10
  EXPECT_EQ(exchange::GarminChecksum(packet), 0x10);
  const QByteArray frame = GarminFrame(packet);
  EXPECT_EQ(frame.toHex(), QByteArray("102001cf10101003"));
  QByteArray restored;
  EXPECT_TRUE(exchange::UnframeGarminPacket(frame, restored));
  EXPECT_EQ(restored, Hex("2001cf10"));
}

TEST(GarminFraming, MagellanSentencesAreClosedWithTheirChecksum) {
  EXPECT_EQ(magellan::CloseSentence(QStringLiteral("$PMGNCMD,VERSION")), QStringLiteral("$PMGNCMD,VERSION*28"));
  EXPECT_EQ(magellan::CloseSentence(QStringLiteral("$PMGNCMD,TRACK")), QStringLiteral("$PMGNCMD,TRACK*3D"));
}

TEST(GarminCutting, FramesComeOutOfTheStreamWhole) {
  QByteArray buffer, frame;
  // Junk in front is dropped; the doubled DLE before 03 is not taken as the end.
  buffer = Hex("41420d0a") +
           Hex("1023021010"
               "03c81003") +
           Hex("10");
  ASSERT_TRUE(exchange::CutGarminFrame(buffer, frame));
  EXPECT_EQ(frame, Hex("1023021010"
                       "03c81003"));
  EXPECT_EQ(buffer, Hex("10"));  // the start of the next frame waits
  EXPECT_FALSE(exchange::CutGarminFrame(buffer, frame));

  // Data 10 10 03 travels as 10 10 10 10 03: the run of DLEs before 03 is even, not an end.
  buffer =
      GarminFrame(Hex("23031010"
                      "03"));
  ASSERT_TRUE(exchange::CutGarminFrame(buffer, frame));
  QByteArray packet;
  EXPECT_TRUE(exchange::UnframeGarminPacket(frame, packet));
  EXPECT_EQ(packet.left(5), Hex("23031010"
                                "03"));
  EXPECT_TRUE(buffer.isEmpty());
}

TEST(GarminCutting, AFrameSplitOverArrivalsIsCutWhenItsEndArrives) {
  const QByteArray whole = GarminFrame(Hex("23021003"));
  for (qsizetype split = 1; split < whole.size(); ++split) {
    SCOPED_TRACE(split);
    QByteArray buffer = whole.left(split), frame;
    EXPECT_FALSE(exchange::CutGarminFrame(buffer, frame));
    buffer.append(whole.mid(split));
    ASSERT_TRUE(exchange::CutGarminFrame(buffer, frame));
    EXPECT_EQ(frame, whole);
  }
}

TEST(GarminCutting, AFalseStartDoesNotHoldUpTheNextFrame) {
  // The tail "10 03" of a broken frame in front of an ACK: the lone DLE restarts the cut.
  QByteArray buffer = Hex("1003") + Hex("1006022300d51003"), frame;
  ASSERT_TRUE(exchange::CutGarminFrame(buffer, frame));
  EXPECT_EQ(frame, Hex("1006022300d51003"));
  // A start DLE that never closes within the longest frame is given up.
  buffer = Hex("1023") + QByteArray(600, 'x') + Hex("1006022300d51003");
  ASSERT_TRUE(exchange::CutGarminFrame(buffer, frame));
  EXPECT_EQ(frame, Hex("1006022300d51003"));
}

TEST(GarminCutting, TooShortFramesHaveNoPacket) {
  QByteArray packet;
  EXPECT_FALSE(exchange::UnframeGarminPacket(Hex("10061003"), packet));
  EXPECT_TRUE(packet.isEmpty());
}

TEST(GarminLink, GoodPacketsAreAnsweredWithAckBadOnesWithNak) {
  test::GarminLinkFixture f;
  int stored = 0;
  exchange::garminStoreRoutines().StoreWaypoint = [&](double, double, const QString&, const QString&) { ++stored; };
  exchange::receiverLink().receiver.pids.PidWaypointData = 35;
  exchange::receiverLink().receiver.caps.set(exchange::GarminProtocol::D100);
  QByteArray record = Hex("23") + char(58) + QByteArray(58, ' ');
  f.receive(Hex("ff00") + GarminFrame(record));  // junk in front
  ASSERT_EQ(f.port.written.size(), 1u);
  EXPECT_EQ(f.port.written[0], Hex("1006022300d51003"));
  EXPECT_EQ(stored, 1);

  QByteArray damaged = GarminFrame(record);
  damaged[10] = 'X';
  f.receive(damaged);
  ASSERT_EQ(f.port.written.size(), 2u);
  EXPECT_EQ(f.port.written[1], Hex("1015022300c61003"));
  EXPECT_EQ(stored, 1);  // the damaged copy is not stored; the receiver sends it again

  // A size byte that disagrees with the data that came (a byte lost, or one too many) makes
  // a bad frame however the checksum reads: refused, nothing stored, nothing cut to fit.
  for (const QByteArray& mismatched :
       {Hex("23") + char(59) + QByteArray(58, ' '), Hex("23") + char(57) + QByteArray(58, ' ')}) {
    f.receive(GarminFrame(mismatched));
    EXPECT_EQ(f.port.written.back(), Hex("1015022300c61003"));
  }
  EXPECT_EQ(f.port.written.size(), 4u);
  EXPECT_EQ(stored, 1);
}

TEST(GarminLink, AcknowledgementsAreRecordedNotAnswered) {
  test::GarminLinkFixture f;
  f.receive(Hex("1006022300d51003"));
  EXPECT_TRUE(exchange::receiverLink().AckReceived);
  f.receive(Hex("1015022300c61003"));
  EXPECT_TRUE(exchange::receiverLink().NakReceived);
  EXPECT_TRUE(f.port.written.empty());
}

TEST(GarminLink, EveryFrameOfOneArrivalIsHandled) {
  // Product data and protocol array come back to back; both must be taken in.
  test::GarminLinkFixture f;
  const QByteArray product = Hex("ff08") + Hex("1400f401") + QByteArray("AB", 2) + Hex("0000");
  const QByteArray protocols = Hex("fd06") + Hex("4c0100410a00");
  f.receive(GarminFrame(product) + GarminFrame(protocols));
  EXPECT_EQ(exchange::receiverLink().receiver.ReceiverProductId, 20);
  EXPECT_TRUE(exchange::receiverLink().receiver.caps.has(exchange::GarminProtocol::L001));
  EXPECT_EQ(f.port.written.size(), 2u);
}

TEST(GarminLink, SendWaitsForTheAcknowledgement) {
  test::GarminLinkFixture f;
  f.port.onWrite = [&](const QByteArray&) { f.port.incoming.append(Hex("1006020a00ee1003")); };
  EXPECT_TRUE(exchange::GarminSendPacket(Hex("0a020700")));
  ASSERT_EQ(f.port.written.size(), 1u);
  EXPECT_EQ(f.port.written[0], Hex("100a020700ed1003"));
  EXPECT_TRUE(f.pauses.empty());
}

TEST(GarminLink, FiveRefusalsAskTheUser) {
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    test::GarminLinkFixture f;
    ui::ScopedRecordingSink sink;
    sink.answers.push_back(answer);
    f.port.onWrite = [&](const QByteArray&) { f.port.incoming.append(Hex("1015020a00df1003")); };
    EXPECT_EQ(exchange::GarminSendPacket(Hex("0a020700")), answer == ui::Answer::Yes);
    EXPECT_EQ(f.port.written.size(), 5u);  // never a sixth time
    EXPECT_EQ(f.pauses, std::vector<int>(4, 2000));
    EXPECT_EQ(sink.beeps, 4);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("Error sending packet, continue?"));
    EXPECT_EQ(sink.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(sink.messages[0].icon, ui::Icon::None);
  }
}

TEST(GarminLink, ARefusalThenAnAcknowledgementSucceeds) {
  test::GarminLinkFixture f;
  int n = 0;
  f.port.onWrite = [&](const QByteArray&) {
    f.port.incoming.append(++n == 1 ? Hex("1015020a00df1003") : Hex("1006020a00ee1003"));
  };
  EXPECT_TRUE(exchange::GarminSendPacket(Hex("0a020700")));
  EXPECT_EQ(f.port.written.size(), 2u);
  EXPECT_EQ(f.port.written[0], f.port.written[1]);  // the same frame is sent again
  EXPECT_EQ(f.pauses, std::vector<int>{2000});
}

TEST(GarminLink, SendFailsWhenAbortedSilentOrClosed) {
  {
    test::GarminLinkFixture f;
    f.port.onWrite = [](const QByteArray&) { exchange::receiverLink().AbortSend = true; };
    EXPECT_FALSE(exchange::GarminSendPacket(Hex("0a020700")));
  }
  {
    test::GarminLinkFixture f;
    exchange::receiverLinkHooks().replyLimitMs = 30;  // nobody answers, no window watches
    EXPECT_FALSE(exchange::GarminSendPacket(Hex("0a020700")));
    // The same frame went out three times over the limit; the failure is an abort.
    ASSERT_EQ(f.port.written.size(), size_t(exchange::kUnansweredSends));
    EXPECT_EQ(f.port.written.front(), f.port.written.back());
    EXPECT_TRUE(exchange::receiverLink().AbortSend);
    EXPECT_TRUE(f.pauses.empty());
  }
  {
    // An answer lost once: the copy is acknowledged.
    test::GarminLinkFixture f;
    exchange::receiverLinkHooks().replyLimitMs = 300;
    f.port.onWrite = [&](const QByteArray&) {
      if (f.port.written.size() == 2) f.port.incoming.append(Hex("1006020a00ee1003"));
    };
    EXPECT_TRUE(exchange::GarminSendPacket(Hex("0a020700")));
    EXPECT_EQ(f.port.written.size(), 2u);
  }
  {
    test::GarminLinkFixture f;
    f.port.open = false;
    EXPECT_FALSE(exchange::GarminSendPacket(Hex("0a020700")));
    exchange::receiverLink().RxPacketId = 35;
    exchange::GarminSendAck();
    exchange::GarminSendNak();
    EXPECT_TRUE(f.port.written.empty());
  }
}

TEST(GarminLink, MagellanSentencesGoOutWithChecksumAndLineEnd) {
  test::GarminLinkFixture f(exchange::kTransferMagellan);
  EXPECT_TRUE(exchange::GarminSendPacket("$PMGNCMD,VERSION"));
  ASSERT_EQ(f.port.written.size(), 1u);
  EXPECT_EQ(f.port.written[0], QByteArray("$PMGNCMD,VERSION*28\r\n"));
  // Received text is only kept for the line reader.
  f.receive("$PMGNWPL,1*00\r\n");
  EXPECT_EQ(exchange::receiverLink().ReceiverBuffer, QByteArray("$PMGNWPL,1*00\r\n"));
  f.port.open = false;
  EXPECT_FALSE(exchange::GarminSendPacket("$PMGNCMD,TRACK"));
}

TEST(GarminLink, ASendAfterAnAbortedOneStartsAfresh) {
  // The reply time-out of a transfer that found no receiver sets AbortSend; the next
  // transfer's sends must not see it, whichever receiver kind it speaks.
  for (const QString& device : {exchange::kTransferMagellan, exchange::kTransferGarmin}) {
    SCOPED_TRACE(device.toStdString());
    test::GarminLinkFixture f(device);
    exchange::receiverLink().AbortSend = true;
    f.port.onWrite = [&f](const QByteArray&) { f.port.incoming.append(Hex("1006020a00ee1003")); };
    EXPECT_TRUE(exchange::GarminSendPacket(device == exchange::kTransferMagellan ? QByteArray("$PMGNCMD,VERSION")
                                                                                 : Hex("0a020700")));
    EXPECT_FALSE(exchange::receiverLink().AbortSend);
    EXPECT_EQ(exchange::receiverLink().LastSend, exchange::SendOutcome::Taken);
  }
}

TEST(GarminLink, AnotherDeviceNeitherFramesNorReads) {
  test::GarminLinkFixture f(QString{});
  EXPECT_TRUE(exchange::GarminFramePacket(Hex("0a020700")).isEmpty());
  f.receive(Hex("1006022300d51003"));
  EXPECT_FALSE(exchange::receiverLink().AckReceived);
  EXPECT_FALSE(f.port.incoming.isEmpty());  // the port was not read
}

TEST(GarminRequests, GarminCommandsOfTheReceiver) {
  test::GarminLinkFixture f;
  auto& r = exchange::receiverLink().receiver;
  r.ReceiverProductId = 7;
  exchange::GarminDefaultProtocols(r);  // L001, A010
  f.port.onWrite = [&](const QByteArray& frame) {
    f.port.incoming.append(GarminFrame(Hex("0602") + frame.mid(1, 1) + Hex("00")));
  };
  EXPECT_TRUE(exchange::RequestWaypoints());
  EXPECT_TRUE(exchange::RequestProximityWaypoints());
  EXPECT_TRUE(exchange::RequestRoutes());
  EXPECT_TRUE(exchange::RequestTracks());
  const std::vector<QByteArray> expected = {GarminFrame(Hex("0a020700")), GarminFrame(Hex("0a020300")),
                                            GarminFrame(Hex("0a020400")), GarminFrame(Hex("0a020600"))};
  EXPECT_EQ(f.port.written, expected);
}

TEST(GarminRequests, MagellanRequestsWaitOnTheWindow) {
  test::GarminLinkFixture f(exchange::kTransferMagellan);
  int turns = 0;
  exchange::receiverLinkHooks().yield = [&] {
    if (++turns == 3) f.view.isBusy = false;  // the window's TransferComplete
  };
  EXPECT_FALSE(exchange::RequestTracks());
  EXPECT_EQ(turns, 3);
  ASSERT_EQ(f.port.written.size(), 1u);
  EXPECT_EQ(f.port.written[0], magellan::CloseSentence("$PMGNCMD,TRACK").toLatin1() + "\r\n");

  f.port.written.clear();
  turns = 0;
  exchange::receiverLinkHooks().yield = [&] {
    ++turns;
    if (turns == 2) f.view.wpts = true;
    if (turns == 4) f.view.rte = true;
  };
  EXPECT_FALSE(exchange::RequestRoutes());
  EXPECT_TRUE(f.view.isBusy);
  ASSERT_EQ(f.port.written.size(), 2u);
  EXPECT_TRUE(f.port.written[0].startsWith("$PMGNCMD,WAYPOINT*"));
  EXPECT_TRUE(f.port.written[1].startsWith("$PMGNCMD,ROUTE*"));
  EXPECT_EQ(turns, 4);
  EXPECT_FALSE(exchange::RequestProximityWaypoints());
  EXPECT_EQ(f.port.written.size(), 2u);  // no Magellan form
}

}  // namespace
}  // namespace bw
