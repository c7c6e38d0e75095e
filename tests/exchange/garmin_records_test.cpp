// Garmin data records: building waypoint records in the receiver's format and reading
// every received record kind.
#include <gtest/gtest.h>

#include "exchange/garminframe.h"
#include "exchange/garminrecords.h"
#include "garmin_test_support.h"

namespace bw {
namespace {

using exchange::GarminProtocol;
using exchange::GarminReadResult;
using exchange::GarminReceiver;
using exchange::GarminWaypointKind;
using P = GarminProtocol;
using test::Hex;

GarminReceiver With(std::initializer_list<P> flags) {
  GarminReceiver r;
  for (P f : flags) r.caps.set(f);
  r.pids.PidWaypointData = 35;
  r.pids.PidProximityWaypoint = 19;
  r.pids.PidRouteWaypoint = 30;
  return r;
}

const QByteArray kLat = Hex("e7fba925"), kLon = Hex("07cd5f03");

QByteArray Encode(const GarminReceiver& r, uint8_t pid, QString id, QString comment, float distance = 0) {
  const QByteArray packet = exchange::GarminEncodeWaypoint(pid, id, kLat, kLon, comment, distance, r);
  EXPECT_EQ(uint8_t(packet[0]), pid);
  EXPECT_EQ(uint8_t(packet[1]), packet.size() - 2);  // the size byte counts the data
  return packet.mid(2);
}

TEST(GarminEncode, D100IdentifierAndBlankComment) {
  QString id = QStringLiteral(" ab-1 x "), comment;
  const QByteArray data = exchange::GarminEncodeWaypoint(35, id, kLat, kLon, comment, 0, With({P::D100})).mid(2);
  EXPECT_EQ(data, QByteArray("AB1X  ") + kLat + kLon + QByteArray(4, '\0') + QByteArray(40, ' '));
  EXPECT_EQ(id, QStringLiteral("ab-1 x"));  // the caller's text comes back trimmed
}

TEST(GarminEncode, LayoutsOfTheFixedFormats) {
  struct Case {
    P format;
    int size;
    int distanceAt;  // -1: none
    int symbolAt;    // offset of the symbol, -1: none
    int symbol;
  } cases[] = {
      {P::D101, 63, 58, 62, 18}, {P::D102, 64, 58, 62, 18},   {P::D103, 60, -1, 58, 0},
      {P::D104, 65, 58, 62, 18}, {P::D107, 65, 60, 58, 0},    {P::D151, 124, 58, -1, 0},
      {P::D152, 124, 58, -1, 0}, {P::D154, 126, 58, 124, 18}, {P::D155, 127, 58, 124, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.format));
    const QByteArray d = Encode(With({c.format}), 35, QStringLiteral("WP1"), QStringLiteral("pier"), 100);
    ASSERT_EQ(d.size(), c.size);
    EXPECT_EQ(d.mid(6, 8), kLat + kLon);
    EXPECT_EQ(d.mid(18, 40), QByteArray("PIER").leftJustified(40, ' '));
    if (c.distanceAt >= 0) EXPECT_FLOAT_EQ(exchange::BytesToSingle(d, c.distanceAt), 100.0f);
    if (c.symbolAt >= 0) EXPECT_EQ(uint8_t(d[c.symbolAt]), c.symbol);
  }
  EXPECT_EQ(uint8_t(Encode(With({P::D151}), 35, "A", "")[123]), 2);  // class
  EXPECT_EQ(uint8_t(Encode(With({P::D155}), 35, "A", "")[126]), 3);  // display
}

TEST(GarminEncode, AirportFormatsOfL002Receivers) {
  const GarminReceiver r = With({P::D150, P::D450});
  const QByteArray prox = Encode(r, 19, QStringLiteral("BUOY"), QStringLiteral("x"), 50);
  ASSERT_EQ(prox.size(), 121);
  EXPECT_EQ(prox.mid(2, 6), QByteArray("BUOY  "));
  EXPECT_EQ(prox.mid(11, 8), kLat + kLon);
  EXPECT_FLOAT_EQ(exchange::BytesToSingle(prox, 117), 50.0f);
  const QByteArray wpt = Encode(r, 35, QStringLiteral("BUOY"), QStringLiteral("x"));
  ASSERT_EQ(wpt.size(), 115);
  EXPECT_EQ(uint8_t(wpt[8]), 4);
  EXPECT_EQ(wpt.mid(9, 8), kLat + kLon);
  EXPECT_EQ(wpt.mid(75, 40), QByteArray("X").leftJustified(40, ' '));
}

TEST(GarminEncode, StringFormats) {
  // D105 with only blanks: position, symbol 18, one 0 byte.
  EXPECT_EQ(Encode(With({P::D105}), 35, QStringLiteral("   "), QString()), kLat + kLon + Hex("1200") + Hex("00"));
  // D106 cuts a long identifier to 50 and ends with two 0 bytes.
  const QString sixty(60, QLatin1Char('A'));
  const QByteArray d106 = Encode(With({P::D106}), 35, sixty, QString());
  EXPECT_EQ(d106, Hex("00") + QByteArray(13, '\0') + kLat + kLon + Hex("1200") + QByteArray(50, 'A') + Hex("0000"));
  // D108: identifier in mode 0 (blank dropped), comment in mode 2 (blank kept), five 0 bytes.
  const QByteArray d108 = Encode(With({P::D108}), 35, QStringLiteral("Harbour 2"), QStringLiteral("old pier"), 25);
  EXPECT_EQ(d108.left(24), Hex("00ff0060"
                               "1200"
                               "000000000000"
                               "ffffffffffffffffffffffff"));
  EXPECT_EQ(d108.mid(24, 8), kLat + kLon);
  EXPECT_EQ(d108.mid(32, 8), Hex("51590469"
                                 "51590469"));  // altitude and depth unknown
  EXPECT_FLOAT_EQ(exchange::BytesToSingle(d108, 40), 25.0f);
  EXPECT_EQ(d108.mid(44), QByteArray("    HARBOUR2") + Hex("00") + "OLD PIER" + QByteArray(5, '\0'));
  const QByteArray d109 = Encode(With({P::D109}), 35, QStringLiteral("Harbour 2"), QStringLiteral("old pier"));
  EXPECT_EQ(d109.left(4), Hex("01001f70"));
  EXPECT_EQ(d109.mid(48, 4), Hex("ffffffff"));
  EXPECT_EQ(d109.mid(52), QByteArray("HARBOUR2") + Hex("00") + "OLD PIER" + QByteArray(5, '\0'));
}

TEST(GarminEncode, FormatChoiceByPacket) {
  const GarminReceiver both = With({P::D100, P::D400});
  EXPECT_EQ(Encode(both, 19, "A", "").size(), 62);             // proximity: D400 first
  EXPECT_EQ(Encode(both, 35, "A", "").size(), 58);             // waypoint: D100 first
  EXPECT_EQ(Encode(With({P::D403}), 35, "A", "").size(), 64);  // no waypoint format: proximity one
  EXPECT_TRUE(Encode(With({P::D200, P::D300}), 35, "A", "").isEmpty());
}

// The protocol array of a receiver with D110 waypoints (the realdata capture's: P000 L001
// A010 A100 D110), and one whose waypoint format is none of ours.
TEST(GarminEncode, D110AndAReceiverWithoutAFormatOfOurs) {
  GarminReceiver r = With({});
  exchange::GarminApplyProtocols(r, Hex("5000004c0100410a00416400446e00"), 5);
  EXPECT_EQ(exchange::GarminEncodeFormat(35, r), P::D110);
  EXPECT_EQ(exchange::GarminEncodeFormat(30, r), P::D110);
  const QByteArray d110 = Encode(r, 35, QStringLiteral("Harbour 2"), QStringLiteral("old pier"), 25);
  EXPECT_EQ(d110.left(6), Hex("01001f801200"));
  EXPECT_EQ(d110.mid(24, 8), kLat + kLon);
  EXPECT_FLOAT_EQ(exchange::BytesToSingle(d110, 40), 25.0f);
  EXPECT_EQ(d110.mid(48, 14), Hex("ffffffff"
                                  "51590469"  // temperature unknown
                                  "ffffffff"
                                  "0000"));
  EXPECT_EQ(d110.mid(62), QByteArray("HARBOUR2") + Hex("00") + "OLD PIER" + QByteArray(5, '\0'));

  GarminReceiver unknown = With({});
  exchange::GarminApplyProtocols(unknown, Hex("4c0100410a00416400446f00"), 4);  // D111
  for (uint8_t pid : {35, 19, 30}) EXPECT_EQ(exchange::GarminEncodeFormat(pid, unknown), P::Count) << int(pid);
}

TEST(GarminRead, FixedFormatsKeepTheBytesAsReceived) {
  const GarminReceiver r = With({P::D100, P::D450});
  QByteArray d100 = QByteArray("AB\0 \0 ", 6) + kLat + kLon + QByteArray(4, '\0') + QByteArray(40, ' ');
  exchange::GarminWaypointRecord w;
  ASSERT_EQ(exchange::ReadGarminWaypoint(r.caps, GarminWaypointKind::Waypoint, d100, w), GarminReadResult::Ok);
  // The identifier ends at its first 0 byte, blank-padded as receivers pad.
  EXPECT_EQ(w.identifier, QStringLiteral("AB    "));
  EXPECT_EQ(w.comment, QString(40, QLatin1Char(' ')));
  EXPECT_NEAR(w.latitude, 52.965, 1e-6);
  EXPECT_NEAR(w.longitude, 4.745, 1e-6);
  EXPECT_EQ(w.proximity, 0.0f);
  // The comment ends at its first 0 byte; what the receiver's memory held after it is not
  // taken, and the comment keeps its width.
  QByteArray tail = d100.left(18) + QByteArray("PIER\0O\xca", 7) + QByteArray(33, ' ');
  ASSERT_EQ(exchange::ReadGarminWaypoint(r.caps, GarminWaypointKind::Waypoint, tail, w), GarminReadResult::Ok);
  EXPECT_EQ(w.comment, QStringLiteral("PIER").leftJustified(40));

  QString id = QStringLiteral("BUOY"), comment = QStringLiteral("C");
  const QByteArray d450 = exchange::GarminEncodeWaypoint(19, id, kLat, kLon, comment, 926, r).mid(2);
  ASSERT_EQ(exchange::ReadGarminWaypoint(r.caps, GarminWaypointKind::Proximity, d450, w), GarminReadResult::Ok);
  EXPECT_EQ(w.format, P::D450);
  EXPECT_FLOAT_EQ(w.proximity, 926.0f);
  EXPECT_EQ(w.identifier, QStringLiteral("BUOY  "));
  // A record shorter than its layout is refused, not read past its end.
  EXPECT_EQ(exchange::ReadGarminWaypoint(r.caps, GarminWaypointKind::Waypoint, d100.left(57), w),
            GarminReadResult::TooShort);
  EXPECT_EQ(exchange::ReadGarminWaypoint({}, GarminWaypointKind::Waypoint, d100, w), GarminReadResult::NoFormat);
}

TEST(GarminRead, StringFormatsNameAndComment) {
  exchange::GarminWaypointRecord w;
  // D105 with a blank identifier: unnamed, to be named where it is stored.
  const QByteArray d105 = kLat + kLon + Hex("1200") + "   " + Hex("00");
  ASSERT_EQ(exchange::ReadGarminWaypoint(With({P::D105}).caps, GarminWaypointKind::Waypoint, d105, w),
            GarminReadResult::Ok);
  EXPECT_EQ(w.identifier, QString());
  EXPECT_TRUE(w.comment.isEmpty());

  // D106 with an empty link identifier: one blank in a waypoint packet, empty otherwise.
  const QByteArray d106 = QByteArray(14, '\0') + kLat + kLon + Hex("1200") + "  MARK " + Hex("0000");
  const auto caps = With({P::D106}).caps;
  ASSERT_EQ(exchange::ReadGarminWaypoint(caps, GarminWaypointKind::Waypoint, d106, w), GarminReadResult::Ok);
  EXPECT_EQ(w.identifier, QStringLiteral("MARK"));
  EXPECT_EQ(w.comment, QStringLiteral(" "));
  exchange::ReadGarminWaypoint(caps, GarminWaypointKind::RouteWaypoint, d106, w);
  EXPECT_EQ(w.comment, QString());

  // D108: distance at 40; identifier without a closing 0 byte has no comment -> one blank.
  QString id = QStringLiteral("Harbour 2"), comment = QStringLiteral("old pier");
  QByteArray d108 = exchange::GarminEncodeWaypoint(35, id, kLat, kLon, comment, 12.5f, With({P::D108})).mid(2);
  ASSERT_EQ(exchange::ReadGarminWaypoint(With({P::D108}).caps, GarminWaypointKind::Waypoint, d108, w),
            GarminReadResult::Ok);
  EXPECT_EQ(w.identifier, QStringLiteral("HARBOUR2"));
  EXPECT_EQ(w.comment, QStringLiteral("OLD PIER"));
  EXPECT_FLOAT_EQ(w.proximity, 12.5f);
  d108 = d108.left(48) + "NAME";
  exchange::ReadGarminWaypoint(With({P::D108}).caps, GarminWaypointKind::Waypoint, d108, w);
  EXPECT_EQ(w.identifier, QStringLiteral("NAME"));
  EXPECT_EQ(w.comment, QStringLiteral(" "));
}

TEST(GarminRead, RouteHeadersAndTrackPoints) {
  exchange::GarminRouteHeaderRecord h;
  ASSERT_EQ(exchange::ReadGarminRouteHeader(With({P::D201}).caps, Hex("03") + QByteArray(20, ' '), h),
            GarminReadResult::Ok);
  EXPECT_EQ(h.number, 3);
  EXPECT_EQ(h.name, QString(20, QLatin1Char(' ')));
  ASSERT_EQ(exchange::ReadGarminRouteHeader(With({P::D202}).caps, QByteArray("  TEXEL RUN  ") + Hex("00"), h),
            GarminReadResult::Ok);
  EXPECT_EQ(h.name, QStringLiteral("TEXEL RUN"));
  EXPECT_EQ(h.number, 0);

  exchange::GarminTrackPointRecord t;
  for (int flag : {0, 1, 7}) {
    const QByteArray d300 = kLat + kLon + Hex("8400771b") + QByteArray(1, char(flag));
    ASSERT_EQ(exchange::ReadGarminTrackPoint(With({P::D300}).caps, d300, t), GarminReadResult::Ok);
    EXPECT_EQ(t.newTrack, flag != 0);
    EXPECT_EQ(t.time, 0x1b770084u);
  }
  EXPECT_EQ(exchange::ReadGarminTrackPoint(With({P::D301}).caps, QByteArray(20, '\0'), t), GarminReadResult::TooShort);
}

}  // namespace
}  // namespace bw
