// Garmin packet handling: identity, records count, records in the receiver's format, the
// transfer window's labels and progress, and the calls of the storing routines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "exchange/garminframe.h"
#include "exchange/garminrecords.h"
#include "exchange/receivedstore.h"
#include "garmin_test_support.h"
#include "platform/jet/error.h"
#include "platform/ui/messagebox.h"
#include "texts/commontexts.h"

namespace bw {
namespace {

using exchange::GarminProtocol;
using P = GarminProtocol;
using test::Hex;

// Builds a packet as the link sees it before framing: id, size, data. The size is a single byte,
// so data must stay within 255 bytes. The checksum is left to the caller: Handle appends it, and
// GarminFrame adds its own.
QByteArray Packet(uint8_t id, const QByteArray& data) {
  QByteArray p;
  p.append(char(id));
  p.append(char(data.size()));
  p.append(data);
  return p;
}

// Hands a packet to the handler as the link does (with its checksum byte).
void Handle(uint8_t id, const QByteArray& data) {
  const QByteArray p = Packet(id, data);
  exchange::GarminHandlePacket(p + char(exchange::GarminChecksum(p)));
}

// One shape serves all the storing routines; what a routine does not pass stays at its default.
// The recorder fills it by position, so the order of the fields matters.
struct Stored {
  QString kind, identifier, comment;
  double latitude = 0, longitude = 0;
  float proximity = 0;
  uint32_t time = 0;
  bool newTrack = false;
};

// Records every call of the storing routines; route headers get key 500 + number.
struct Recorder {
  std::vector<Stored> calls;
  std::vector<QString> routeNames;
  int trackCountResets = 0;
  // Creating a recorder puts its lambdas in place of the storing routines. They hold this, so the
  // recorder must stay alive and unmoved while packets are handled.
  Recorder() {
    auto& r = exchange::garminStoreRoutines();
    r.StoreWaypoint = [this](double la, double lo, const QString& i, const QString& c) {
      calls.push_back({"wpt", i, c, la, lo});
    };
    r.StoreRoutePoint = [this](double la, double lo, const QString& i, const QString& c) {
      calls.push_back({"rtept", i, c, la, lo});
    };
    r.StoreProximityWaypoint = [this](double la, double lo, float p, const QString& i, const QString& c) {
      calls.push_back({"prox", i, c, la, lo, p});
    };
    r.StoreRouteHeader = [this](QString& name, int16_t& number) {
      routeNames.push_back(name);
      // The number is passed by reference and works both ways: the route's number comes in and its
      // key goes back, so route 3 returns as 503.
      number = int16_t(500 + number);
    };
    r.StoreTrackPoint = [this](double la, double lo, uint32_t t, bool n) {
      // The 0 fills the proximity field, so that the time and the new-track flag land in the
      // fields after it.
      calls.push_back({"trkpt", {}, {}, la, lo, 0, t, n});
    };
    r.ResetTrackCount = [this] { ++trackCountResets; };
  }
};

// Positions are little-endian 32-bit semicircles, 2^31 of them to 180 degrees. The latitude bytes
// read 0x25a9fbe7 = 631897063, which gives 52.965; the longitude gives 4.745.
const QByteArray kLat = Hex("e7fba925"), kLon = Hex("07cd5f03");

// A waypoint record of 58 bytes: identifier 6, latitude 4, longitude 4, zeros 4, blank comment 40.
// leftJustified pads but does not cut, so an id over six characters would shift the position
// fields.
QByteArray D100(const char* id) {
  return QByteArray(id).leftJustified(6, ' ') + kLat + kLon + QByteArray(4, '\0') + QByteArray(40, ' ');
}

void UseProductDefaults(int product) {
  auto& r = exchange::receiverLink().receiver;
  // The id and version are set before the call because GarminDefaultProtocols is given nothing but
  // the receiver to work from.
  r.ReceiverProductId = int16_t(product);
  r.ReceiverSoftwareVersion = QStringLiteral("300");
  exchange::GarminDefaultProtocols(r);
}

TEST(GarminPackets, ProductDataShowsTheIdentityAndAppliesDefaults) {
  test::GarminLinkFixture f;
  // The product id and version are little-endian: 8200 is 130 and 0401 is 260, shown as 2.60. The
  // explicit lengths of 9 keep the zero byte that ends each text.
  Handle(255, Hex("8200"
                  "0401") +
                  QByteArray("GPS 12XL\0", 9) + QByteArray("Software\0", 9));
  const auto& r = exchange::receiverLink().receiver;
  EXPECT_EQ(r.ReceiverProductId, 130);
  EXPECT_EQ(r.ReceiverSoftwareVersion, QStringLiteral("260"));
  EXPECT_EQ(f.view.gps, QStringLiteral("ID: 130, Ver: 2.60\r\nGPS 12XL\r\nSoftware\r\n"));
  EXPECT_TRUE(f.view.timerStopped);
  EXPECT_TRUE(r.ProtocolsPending);  // 130 is not in the table

  // Both versions need their zeros kept: 305 must not become 3.5, nor 300 plain 3. Product 7 has
  // default protocols, so nothing stays pending.
  for (auto [version, text] : {std::pair{305, "3.05"}, std::pair{300, "3.00"}}) {
    Handle(255, Hex("0700") + exchange::IntegerToBytes(int16_t(version)) + Hex("00"));
    EXPECT_TRUE(f.view.gps.startsWith(QStringLiteral("ID: 7, Ver: ") + text + "\r\n")) << f.view.gps.toStdString();
    EXPECT_FALSE(exchange::receiverLink().receiver.ProtocolsPending);
  }
  // The protocol array appends its note to the identity.
  Handle(253, Hex("4c0100"));
  EXPECT_TRUE(f.view.gps.endsWith(QStringLiteral("<Using A001 Protocol Capability Protocol>")));
}

TEST(GarminPackets, WaypointTransferCountsAndStores) {
  test::GarminLinkFixture f;
  Recorder rec;
  UseProductDefaults(7);  // L001, D100
  // The records packet has to come first: it sets the total that the labels count against, clears
  // the progress and resets the track count, even when waypoints follow.
  Handle(27, Hex("0c00"));
  EXPECT_EQ(f.view.maximum, 12);
  EXPECT_EQ(f.view.value, 0);
  EXPECT_EQ(rec.trackCountResets, 1);
  for (int i = 1; i <= 12; ++i) Handle(35, D100("WP"));
  ASSERT_EQ(rec.calls.size(), 12u);
  EXPECT_EQ(f.view.records.front(), QStringLiteral("WP     (1/12)"));
  EXPECT_EQ(f.view.records.back(), QStringLiteral("WP     (12/12)"));
  EXPECT_EQ(rec.calls[0].kind, QStringLiteral("wpt"));
  // One semicircle is about 8.4e-8 degrees, so the tolerance leaves room for the rounding of the
  // coded position.
  EXPECT_NEAR(rec.calls[0].latitude, 52.965, 1e-6);
  Handle(12, Hex("0700"));
  EXPECT_EQ(f.view.completes, 1);
}

TEST(GarminPackets, EmptyTransferShowsNoData) {
  test::GarminLinkFixture f;
  UseProductDefaults(7);
  // ffff is -1 as a signed 16-bit count and is treated like zero. The maximum becomes 1 with the
  // value at 1, so the bar shows full.
  for (const char* count : {"0000", "ffff"}) {
    Handle(27, Hex(count));
    EXPECT_EQ(f.view.maximum, 1);
    EXPECT_EQ(f.view.value, 1);
    EXPECT_EQ(f.view.record, QStringLiteral("No data"));
  }
}

TEST(GarminPackets, ProximityAndWaypointPacketsUseTheirFormats) {
  test::GarminLinkFixture f;
  Recorder rec;
  UseProductDefaults(14);  // D100 and D400
  Handle(27, Hex("0200"));
  // A proximity record is the waypoint layout with a four-byte float behind it. The packet id, 19
  // or 35, picks the format and the storing routine.
  Handle(19, D100("BUOY") + exchange::SingleToBytes(926));
  Handle(35, D100("HARB"));
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[0].kind, QStringLiteral("prox"));
  EXPECT_FLOAT_EQ(rec.calls[0].proximity, 926.0f);
  EXPECT_EQ(rec.calls[1].kind, QStringLiteral("wpt"));
}

TEST(GarminPackets, RouteDownload) {
  test::GarminLinkFixture f;
  Recorder rec;
  UseProductDefaults(31);  // D100, D201
  // The header counts as a record too: one header and two points make the three announced, which
  // is why point B ends at 3/3.
  Handle(27, Hex("0300"));
  Handle(29, Hex("03") + QByteArray(20, ' '));
  Handle(30, D100("A"));
  Handle(30, D100("B"));
  ASSERT_EQ(rec.routeNames.size(), 1u);
  EXPECT_EQ(rec.routeNames[0], QString(40, QLatin1Char(' ')));  // blank: named after the number
  EXPECT_EQ(exchange::garminRouteState().CurrentRouteId, 503);  // the route's key comes back
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[1].kind, QStringLiteral("rtept"));
  EXPECT_EQ(f.view.record, QStringLiteral("B      (3/3)"));
}

TEST(GarminPackets, LongRouteNamesAreCutTo40) {
  test::GarminLinkFixture f;
  Recorder rec;
  // No product is chosen here; the header format and its packet id are set by hand. This format
  // has no number byte, so the name starts at the first data byte.
  exchange::receiverLink().receiver.caps.set(P::D202);
  exchange::receiverLink().receiver.pids.PidRouteHeader = 29;
  Handle(29, QByteArray(45, 'R') + Hex("00"));
  ASSERT_EQ(rec.routeNames.size(), 1u);
  EXPECT_EQ(rec.routeNames[0], QString(40, QLatin1Char('R')));
}

TEST(GarminPackets, RoutePointsWithoutAHeaderAreKeptAsWaypoints) {
  test::GarminLinkFixture f;
  Recorder rec;
  UseProductDefaults(31);
  Handle(27, Hex("0100"));
  // The same product and packet id as in a route download, but no header came first, so there is
  // no route to attach the point to.
  Handle(30, D100("LOST"));
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].kind, QStringLiteral("wpt"));
}

TEST(GarminPackets, TrackPoints) {
  test::GarminLinkFixture f;
  Recorder rec;
  UseProductDefaults(13);  // D300
  Handle(27, Hex("0300"));
  // Thirteen bytes a point: latitude, longitude, time and a flag that is 1 where a new track
  // begins. The time bytes 8400771b read 0x1b770084.
  for (const char* flag : {"01", "00", "00"}) Handle(34, kLat + kLon + Hex("8400771b") + Hex(flag));
  ASSERT_EQ(rec.calls.size(), 3u);
  EXPECT_TRUE(rec.calls[0].newTrack);
  EXPECT_FALSE(rec.calls[1].newTrack);
  EXPECT_FALSE(rec.calls[2].newTrack);
  EXPECT_EQ(rec.calls[2].time, 0x1b770084u);
  EXPECT_EQ(f.view.record, QStringLiteral("GARMIN Trackpoint (3/3)"));
}

TEST(GarminPackets, IdZeroIsNoPacketOfTheLinkProtocol) {
  test::GarminLinkFixture f;
  Recorder rec;
  UseProductDefaults(20);  // L002: no proximity, track or link ids (0 in the tables)
  QString id = QStringLiteral("Z"), comment;
  const QByteArray d450 = exchange::GarminEncodeWaypoint(0, id, kLat, kLon, comment, 10);
  // The encoder's result starts with its own id and size; mid(2) drops them because Packet writes
  // them again. The record is a full one, and the empty notes show that it was not even counted as
  // unreadable.
  Handle(0, d450.mid(2));
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_TRUE(exchange::TransferNotes().isEmpty());
}

TEST(GarminPackets, SizeLargerThanTheDataKeepsWhatIsThere) {
  test::GarminLinkFixture f;
  // Written out by hand because Packet would give the true size. With fewer bytes than announced,
  // everything after the size byte is kept as data, the checksum byte included, while RxPacketSize
  // stays at 5.
  exchange::GarminHandlePacket(Hex("2305") + Hex("4142c9"));  // size 5, two bytes and checksum
  EXPECT_EQ(exchange::receiverLink().RxPacketData, Hex("4142c9"));
  EXPECT_EQ(exchange::receiverLink().RxPacketSize, 5);
}

TEST(GarminPackets, UnreadableRecordsAreNotStored) {
  test::GarminLinkFixture f;
  Recorder rec;
  // Packet ids are set without any format, so the packets are recognised but cannot be read. Each
  // of the three records below fails for a different reason, yet they end up in one count.
  exchange::receiverLink().receiver.pids = {};
  exchange::receiverLink().receiver.pids.PidWaypointData = 35;
  exchange::receiverLink().receiver.pids.PidTrackData = 34;
  exchange::receiverLink().receiver.pids.PidRecords = 27;
  Handle(27, Hex("0300"));
  Handle(35, D100("NOFMT"));  // no waypoint format known
  exchange::receiverLink().receiver.caps.set(P::D100);
  // Thirty bytes still hold the identifier and the position, which end at byte 14, but a record
  // shorter than its format is refused whole.
  Handle(35, D100("SHORT").left(30));  // shorter than its format
  Handle(34, QByteArray(13, '\0'));    // no track format
  EXPECT_TRUE(rec.calls.empty());
  // They are counted, to be told at the end of the transfer.
  EXPECT_EQ(exchange::TransferNotes(),
            QStringList{QStringLiteral("3 records in a format this program does not read were not stored")});
}

TEST(GarminPackets, FailedStoresAreToldOnceTheTransferCompleteIsAnswered) {
  test::GarminLinkFixture f;
  // Each message box records how many answers had gone to the receiver when it opened.
  struct Sink : ui::RecordingSink {
    const test::FakeReceiverPort* port = nullptr;
    std::vector<size_t> answersBefore;
    ui::Answer show(const ui::Message& m) override {
      answersBefore.push_back(port->written.size());
      return RecordingSink::show(m);
    }
  } sink;
  sink.port = &f.port;
  QWidget window;  // the transfer window that tells
  exchange::SetGarminTransferWindow(&window);
  ui::MessageSink* previous = ui::messageSink();
  ui::setMessageSink(&sink);
  UseProductDefaults(7);
  int tries = 0;
  exchange::garminStoreRoutines().StoreWaypoint = [&](double, double, const QString&, const QString&) {
    ++tries;
    // The error must be caught for each record: the second waypoint is still tried after the first
    // has failed.
    throw jet::Error(jet::err::ReadOnly, QStringLiteral("read-only"));
  };
  f.receive(exchange::GarminFrame(Packet(27, Hex("0200"))));
  f.receive(exchange::GarminFrame(Packet(35, D100("A"))) + exchange::GarminFrame(Packet(35, D100("B"))));
  EXPECT_EQ(tries, 2);
  // The receiver is answered at once; nothing waits on a message box.
  EXPECT_TRUE(sink.messages.empty());
  ASSERT_EQ(f.port.written.size(), 3u);
  // A record that arrived intact is acknowledged even though storing it failed; the answer speaks
  // for the transmission, not for the database.
  EXPECT_EQ(f.port.written[2], Hex("1006022300d51003"));
  f.receive(exchange::GarminFrame(Packet(12, Hex("0700"))));
  EXPECT_EQ(f.view.completes, 1);
  EXPECT_TRUE(sink.messages.empty());
  // The message waits in the event queue, so events must run while the test's sink is still
  // installed and the window still registered.
  QCoreApplication::processEvents();
  ui::setMessageSink(previous);
  exchange::ReleaseGarminTransferWindow(&window);
  ASSERT_EQ(sink.messages.size(), 1u);
  // Four answers: the records count, the two waypoints and the transfer-complete packet.
  EXPECT_EQ(sink.answersBefore[0], 4u);  // the transfer-complete packet was answered first
  EXPECT_EQ(sink.messages[0].text.toStdString(),
            "2 received records could not be stored:\n" +
                ErrorMessageText(jet::err::ReadOnly, QStringLiteral("read-only")).toStdString());
}

}  // namespace
}  // namespace bw
