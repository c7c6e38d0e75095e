// What a receiver sends that the database cannot hold as it comes: names longer than the
// waypoint column, 0 bytes inside a name, track points without a time. Played as bytes
// through the receiver link into the program's own storing routines and database.
#include <gtest/gtest.h>

#include <QDateTime>

#include "exchange/downloadlink.h"
#include "exchange/garminframe.h"
#include "exchange/garminrecords.h"
#include "exchange/magellan.h"
#include "exchange/magellanlink.h"
#include "exchange/receivedstore.h"
#include "exchange/receiverconnect.h"
#include "exchange/uploadlink.h"
#include "garmin_test_support.h"
#include "platform/jet/value.h"
#include "tests/exchange/exchangedb.h"

namespace bw {
namespace {

using exchange::FitUniqueName;
using test::Hex;
using test::kWgs84;

TEST(ReceivedNames, FitUniqueNameCutsAndMarks) {
  const QSet<QString> taken = {"BUOY", "BUOY~2", "Noordzeekanaal entrance b", "Noordzeekanaal entrance~2"};
  const auto isTaken = [&](const QString& n) { return taken.contains(n); };
  const struct {
    const char* name;
    const char* fitted;
  } cases[] = {
      {"HARBOUR", "HARBOUR"},                                                  // fits and is free
      {"AB    ", "AB    "},                                                    // a fixed identifier keeps its blanks
      {"Twenty-six characters long", "Twenty-six characters lon"},             // cut to the column
      {"Harbour entrance north of pier", "Harbour entrance north of"},          // blanks at the cut go
      {"BUOY", "BUOY~3"},                                                      // taken, and so is ~2
      {"Noordzeekanaal entrance buoy 12 east", "Noordzeekanaal entrance~3"},  // cut name and ~2 taken
  };
  for (const auto& c : cases) EXPECT_EQ(FitUniqueName(c.name, 25, isTaken), QString::fromLatin1(c.fitted)) << c.name;
  // The mark follows the last character, not a blank.
  EXPECT_EQ(FitUniqueName("Noordzeekanaal entrance   x", 25, [](const QString& n) { return !n.contains('~'); }),
            QStringLiteral("Noordzeekanaal entrance~2"));
}

// The program's storing routines behind a played Garmin receiver.
class ReceivedTest : public ::testing::Test {
 protected:
  test::ExchangeDatabase db;
  test::GarminLinkFixture link;

  void SetUp() override {
    exchange::ConnectReceiverProtocols();
    exchange::DiscardReceivedObjects();
    auto& t = shared().transfer;
    t.TransferSourceDatum = t.TransferTargetDatum = kWgs84;
  }
  void TearDown() override {
    exchange::DiscardReceivedObjects();
    magellan::hooks() = {};
    exchange::SetUploadReceiver(nullptr);
  }
  // The receiver's protocol array: L001 and the given protocols, as "A100", "D109".
  void protocols(std::initializer_list<const char*> names) {
    QByteArray data = Hex("4c0100");
    for (const char* n : names) {
      const int number = QByteArray(n + 1).toInt();
      data += char(n[0]) + exchange::IntegerToBytes(int16_t(number));
    }
    auto& r = exchange::receiverLink().receiver;
    r.caps.clear();
    exchange::GarminApplyProtocols(r, data, int(data.size() / 3));
  }
  void send(uint8_t id, const QByteArray& data) {
    QByteArray p;
    p.append(char(id));
    p.append(char(data.size()));
    p.append(data);
    link.receive(exchange::GarminFrame(p));
  }
  // A transfer: the records count, the records, transfer complete.
  void transfer(uint8_t id, const QList<QByteArray>& records) {
    send(27, exchange::IntegerToBytes(int16_t(records.size())));
    for (const QByteArray& r : records) send(id, r);
    send(12, Hex("0700"));
  }
  QStringList descriptions() {
    QStringList out;
    for (const auto& row : db.db->QueryNative(QStringLiteral("SELECT description FROM Waypoints ORDER BY Waypoint")))
      out << row.first().toString();
    return out;
  }
  // Every packet of the receiver was acknowledged, none refused.
  void expectAllAcknowledged(size_t packets) {
    ASSERT_EQ(link.port.written.size(), packets);
    for (const QByteArray& w : link.port.written) EXPECT_EQ(uint8_t(w[1]), exchange::PidAck) << w.toHex().toStdString();
  }
};

// D109 as GPSBabel writes it: the fixed part of its capture, the identifier, the comment and
// four empty strings.
QByteArray D109(const QByteArray& ident, const QByteArray& comment = "cmt") {
  return Hex("01001f701200000000000000ffffffffffffffffffffffffe7fba92507cd5f03515904695159046900000000"
             "20202020ffffffff") +
         ident + '\0' + comment + '\0' + QByteArray(4, '\0');
}

TEST_F(ReceivedTest, LongNamesAreCutToTheColumnAndKeptApart) {
  protocols({"A100", "D109"});
  const QByteArray east = "Noordzeekanaal entrance buoy 12 E";  // 33 characters
  const QByteArray west = "Noordzeekanaal entrance buoy 12 W";
  ASSERT_EQ(D109(east).size(), 52 + east.size() + 1 + 4 + 4);
  transfer(35, {D109(east), D109("Twenty-six characters long"), D109(west), D109(east), D109("SHORT")});
  expectAllAcknowledged(7);
  EXPECT_TRUE(db.sink.messages.empty()) << db.sink.lastText().toStdString();
  // The same name sent twice is one waypoint.
  EXPECT_EQ(descriptions(), QStringList({"Noordzeekanaal entrance b", "Twenty-six characters lon",
                                         "Noordzeekanaal entrance~2", "SHORT"}));

  // Downloaded again, the receiver's waypoints find their rows of the first time.
  link.port.written.clear();
  transfer(35, {D109(east), D109(west)});
  EXPECT_EQ(descriptions().size(), 4);
  EXPECT_TRUE(db.sink.messages.empty());
}

// Magellan waypoints are stored under their ident: the name cut to 6 characters and padded.
// The store tells the ident, by which the route point finds the waypoint.
TEST_F(ReceivedTest, AMagellanRoutePointFindsItsLongNamedWaypoint) {
  shared().transfer.TransferDevice = exchange::kTransferMagellan;
  const QString ident = exchange::StoreWaypoint(52, 4, kWgs84, kWgs84, 0, 0, QStringLiteral("IJMUIDEN12"), QString());
  EXPECT_EQ(ident, QStringLiteral("IJMUID"));
  EXPECT_EQ(exchange::StoreWaypoint(52, 4, kWgs84, kWgs84, 0, 0, QStringLiteral("PIER"), QString()),
            QStringLiteral("PIER  "));
  exchange::BeginMagellanRouteSentence(QStringLiteral("IJmuiden"), 1, 1);
  exchange::StoreRoutePoint(0, 0, kWgs84, kWgs84, 0, 0, ident, QString());
  exchange::EndMagellanRouteSentence();
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\" p JOIN Waypoints w ON w.Waypoint = "
                                    "p.Waypoint WHERE w.description = 'IJMUID'")),
            1);
}

TEST_F(ReceivedTest, ANameEndsAtItsFirstZeroByte) {
  protocols({"A100", "D100", "A200", "D201"});
  const QByteArray position = Hex("e7fba92507cd5f0300000000");
  const QByteArray comment = QByteArray("pier") + '\0' + QByteArray(35, 'x');
  transfer(35, {QByteArray("AB\0CD ", 6) + position + comment});
  expectAllAcknowledged(3);
  const auto row = db.row(QStringLiteral("SELECT hex(description), memo FROM Waypoints"));
  ASSERT_EQ(row.size(), 2);
  EXPECT_EQ(row[0].toString(), QStringLiteral("414220202020"));  // "AB" padded as the receiver pads
  EXPECT_EQ(row[1].toString(), QStringLiteral("pier").leftJustified(40));
  // A D201 route comment likewise.
  exchange::GarminRouteHeaderRecord header;
  ASSERT_EQ(exchange::ReadGarminRouteHeader(exchange::receiverLink().receiver.caps,
                                            Hex("03") + QByteArray("LOOP\0old", 8) + QByteArray(12, ' '), header),
            exchange::GarminReadResult::Ok);
  EXPECT_EQ(header.name, QStringLiteral("LOOP").leftJustified(20));
}

TEST_F(ReceivedTest, TrackPointWithoutATimeTakesThePreviousPointsTime) {
  protocols({"A300", "D300"});
  const auto point = [](uint32_t time, bool first) {
    return Hex("e7fba92507cd5f03") + exchange::LongToBytes(int32_t(time)) + char(first ? 1 : 0);
  };
  const uint32_t known = 461000000;  // 2004-08-11 15:33:20
  // The clock as a receiver reads it: UTC, stored without a zone.
  const auto utcNow = [] {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return jet::DayNumberFromDateTime(QDateTime(now.date(), now.time()));
  };
  const double before = utcNow();
  transfer(34, {point(exchange::kGarminNoTime, true), point(known, false), point(exchange::kGarminNoTime, false)});
  const double after = utcNow();
  expectAllAcknowledged(5);
  const auto rows = db.db->QueryNative(QStringLiteral("SELECT date FROM \"Track data\" ORDER BY rowid"));
  ASSERT_EQ(rows.size(), 3);
  // The first point has none before it: the time of the transfer (UTC, as receivers give it).
  const double second = 1.0 / 86400;
  EXPECT_GE(rows[0][0].toDouble(), before - 1.5 * second);
  EXPECT_LE(rows[0][0].toDouble(), after + 1.5 * second);
  EXPECT_DOUBLE_EQ(rows[1][0].toDouble(), exchange::ReceiverTimeToDate(known));
  EXPECT_DOUBLE_EQ(rows[2][0].toDouble(), exchange::ReceiverTimeToDate(known));
}

}  // namespace
}  // namespace bw
