// The upload windows' arithmetic without a window: selections, identifiers, comments, the
// route header record, the Magellan route sentences and typed route numbers.
#include <gtest/gtest.h>

#include <memory>

#include "exchange/uploadlogic.h"
#include "platform/jet/recordset.h"
#include "store/numbers.h"
#include "tests/exchange/upload_support.h"

namespace bw::exchange {
namespace {

TEST(UploadLogic, KeyListsAsTheSelectionWritesThem) {
  EXPECT_EQ(UploadKeyList({3, 12}), " 3,  12");
  EXPECT_EQ(UploadKeyList({-4, 5}), "-4,  5");
  EXPECT_EQ(UploadKeyList({}), "");
}

// Automatic numbering and a custom base glue the waypoint's own number, cut as the running
// number was: the base's first 6 - length characters, then the number.
TEST(UploadLogic, NumberedIdentifiersCarryTheWaypointsNumber) {
  struct Case {
    const char* name;
    const char* base;  // a custom base; nullptr: the name's identifier
    long long key;
    const char* identifier;
  } cases[] = {
      {"Point A", "WAYPT", 1, "WAYPT1"},
      {"Point A", "WAYPT", 9, "WAYPT9"},
      {"Point A", "WAYPT", 10, "WAYP10"},
      {"Point A", "WAYPT", 100, "WAY100"},
      {"Point A", "WAYPT", 1000, "WA1000"},
      {"Point A", "WPDES", 12, "WPDE12"},
      {"Point A", "Buoy", 3, "BUOY3"},
      {"Red 4", nullptr, 14, "RED14"},
      {"Buoy 7", nullptr, 2, "BUOY2"},
      {"Harbour entrance", nullptr, 5, "HARBO5"},
      {"N-2 buoy", nullptr, 5, "N2BUO5"},
      // A digit left at the end of the cut base would make the number read as another.
      {"Red 4", nullptr, 3, "RED3"},
      {"Point A", "wp-1", 7, "WP7"},
      {"......Marina", nullptr, 8, "MARIN8"},
      // Nothing of an identifier of its own before the number: the waypoint's number.
      {"Point A", "Κυκλά", 17, "W17"},
      {"Point A", "Жёлты", 17, "W17"},
      {"Point A", "", 17, "W17"},
      {"Point A", "-- .", 17, "W17"},
      {"Point A", "12", 17, "W17"},
      {"Σημαδούρα 4", nullptr, 17, "W17"},
      {"12", nullptr, 17, "W17"},
      {"Point A", "WAYPT", 123456, "A2N9C"},  // no room for a letter before six digits
  };
  for (const Case& c : cases) {
    guidance::WaypointNumbers numbers;
    const std::optional<QString> base =
        c.base ? std::optional<QString>(QString::fromUtf8(c.base)) : std::optional<QString>();
    const guidance::PeerIdentifier sent =
        ReceiverUploadIdentifier(numbers, c.key, QString::fromUtf8(c.name), base, true);
    EXPECT_EQ(sent.text, QString::fromUtf8(c.identifier).leftJustified(6)) << c.name << " " << c.key;
  }
  // A custom base is numbered even when the numbering is not ticked: alone it would name
  // every waypoint alike.
  guidance::WaypointNumbers numbers;
  EXPECT_EQ(ReceiverUploadIdentifier(numbers, 4, QStringLiteral("Point A"), QStringLiteral("WAYPT"), false).text,
            "WAYPT4");
}

TEST(UploadLogic, CommentsAreFortyCharactersOfTheMemo) {
  EXPECT_EQ(UploadComment(QStringLiteral("Keep 50 m off!")), QStringLiteral("KEEP 50 M OFF").leftJustified(40));
  EXPECT_EQ(UploadComment(std::nullopt), QString(40, QLatin1Char(' ')));
  EXPECT_EQ(UploadComment(QString()), QString(40, QLatin1Char(' ')));
  EXPECT_EQ(UploadComment(QString(60, QLatin1Char('x'))), QString(40, QLatin1Char('X')));
  // What a receiver left after a comment's 0 byte does not go back to it.
  EXPECT_EQ(UploadComment(QStringLiteral("PIER") + QChar(0) + QStringLiteral("O") + QChar(0xCA)),
            QStringLiteral("PIER").leftJustified(40));
  EXPECT_FLOAT_EQ(ProximityMetres(0.5), 926.0f);
  EXPECT_FLOAT_EQ(ProximityMetres(std::nullopt), 0.0f);
  EXPECT_FLOAT_EQ(ProximityMetres(-1.0), 0.0f);
}

TEST(UploadLogic, RouteNumbersTheProtocolsCarry) {
  // One byte in the Garmin route header; 16 bits as the Magellan route reads back.
  const NumberRange garmin = RouteNumberRange(true), magellan = RouteNumberRange(false);
  EXPECT_EQ(TypedNumberIn(QStringLiteral("255"), garmin), 255);
  EXPECT_EQ(TypedNumberIn(QStringLiteral("0"), garmin), 0);
  for (const char* refused : {"256", "300", "-1", "12.7", "abc", ""})
    EXPECT_EQ(TypedNumberIn(QLatin1String(refused), garmin), std::nullopt) << refused;
  EXPECT_EQ(TypedNumberIn(QStringLiteral("32767"), magellan), 32767);
  for (const char* refused : {"32768", "40000", "99999", "-3"})
    EXPECT_EQ(TypedNumberIn(QLatin1String(refused), magellan), std::nullopt) << refused;
}

TEST(UploadLogic, MagellanRouteSentences) {
  EXPECT_EQ(MagellanRouteSentenceCount(3), 3);
  EXPECT_EQ(MagellanRouteSentenceCount(4), 3);
  EXPECT_EQ(MagellanRouteSentenceCount(0), 1);
  EXPECT_EQ(MagellanRoutePointList(3, 1, 1, "A", "B"), "$PMGNRTE,3,1,c,1 FOO,A,a,B,a,");
  EXPECT_EQ(MagellanRoutePointList(3, 2, 1, "C", "<<>>"), "$PMGNRTE,3,2,c,1 FOO,C,a,<<>>,a,");
  EXPECT_EQ(MagellanRouteMessage(1, 1, 1), "$PMGNRTE,1,1,m,1 FOO," + QString(40, QLatin1Char(' ')));
}

TEST(UploadLogic, RouteHeaderByTheReceiversFormat) {
  test::FakeReceiver r;
  const QString longName = QStringLiteral("Harbour to the north-east buoy");
  r.capabilities = {"D201"};
  EXPECT_EQ(RouteHeaderData(r, 5, longName), QByteArray("\x05") + "HARBOUR TO THE NORTH");
  r.capabilities = {"D202"};
  EXPECT_EQ(RouteHeaderData(r, 5, QStringLiteral("a.b")),
            QByteArray("A B") + QByteArray(17, ' ') + QByteArray(1, '\0'));
  // A D202 route is named by its text alone: a name that gives none of its own (another
  // alphabet, of which a stray digit would be left) goes as the route number, and says so.
  bool numbered = false;
  for (const char* name : {"Маршрут", "Маршрут 7", "Διαδρομή 7", "-- --"}) {
    EXPECT_EQ(RouteHeaderData(r, 5, QString::fromUtf8(name), &numbered),
              QByteArray("5") + QByteArray(19, ' ') + QByteArray(1, '\0'))
        << name;
    EXPECT_TRUE(numbered) << name;
  }
  // D201 shows the text as the route's comment: the number rather than blanks.
  r.capabilities = {"D201"};
  EXPECT_EQ(RouteHeaderData(r, 5, QString::fromUtf8("Маршрут"), &numbered),
            QByteArray("\x05") + "5" + QByteArray(19, ' '));
  EXPECT_TRUE(numbered);
  EXPECT_EQ(RouteHeaderData(r, 5, QStringLiteral("Texel 7"), &numbered), QByteArray("\x05") + "TEXEL 7" + QByteArray(13, ' '));
  EXPECT_FALSE(numbered);
  r.capabilities = {"D200", "D201"};
  EXPECT_EQ(RouteHeaderData(r, 7, longName), QByteArray("\x07"));
  r.capabilities = {};
  EXPECT_EQ(RouteHeaderData(r, 9, longName).size(), 1);
}

TEST(UploadLogic, SemicirclesThroughTheBridgeLibrary) {
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
  // Garmin's unit: 2^31 semicircles to 180 degrees.
  EXPECT_EQ(SemicircleBytes(90.0), QByteArray("\x00\x00\x00\x40", 4));
  EXPECT_EQ(SemicircleBytes(-90.0), QByteArray("\x00\x00\x00\xC0", 4));
  const int32_t half = -5965232;  // -0.5 * 2^31 / 180, rounded
  const uint32_t u = uint32_t(half);
  const char bytes[] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
  EXPECT_EQ(SemicircleBytes(-0.5), QByteArray(bytes, 4));
  EXPECT_EQ(SemicircleBytes(std::nan("")), std::nullopt);
  EXPECT_EQ(SemicircleBytes(200.0), std::nullopt);
}

// The selections run against a real main database.
struct UploadSelection : ::testing::Test {
  test::UploadDatabase d;
  QStringList run(const QString& sql) {
    QStringList out;
    auto rs = d.db->OpenRecordset(sql);
    for (; !rs->Eof(); rs->MoveNext()) out << rs->Field(QStringLiteral("description")).toString();
    return out;
  }
};

TEST_F(UploadSelection, GroupsTypesAndProximity) {
  const long t1 = d.addType(QStringLiteral("Buoys")), t2 = d.addType(QStringLiteral("Harbours"));
  const long g1 = d.addGroup(QStringLiteral("North")), g2 = d.addGroup(QStringLiteral("South"));
  d.waypoint(QStringLiteral("Zulu"), 52, 5, t1, g1);
  d.waypoint(QStringLiteral("Alpha"), 52, 5, t1, g2);
  d.waypoint(QStringLiteral("Bravo"), 52, 5, t2, g1, {}, 0.2);
  d.waypoint(QStringLiteral("Charlie"), 52, 5, t1, 0);
  d.db->ExecuteNative(QStringLiteral("UPDATE Waypoints SET proximity = NULL WHERE description = 'Charlie'"));

  EXPECT_EQ(NmeaUploadSql({int(g1)}, {}), "");
  EXPECT_EQ(run(NmeaUploadSql({int(g1)}, {int(t1), int(t2)})), QStringList({"Bravo", "Zulu"}));
  // No group chosen: every group, the ungrouped one too; ordered by group, then name.
  EXPECT_EQ(run(NmeaUploadSql({}, {int(t1)})), QStringList({"Charlie", "Zulu", "Alpha"}));
  EXPECT_EQ(run(ReceiverUploadSql({}, {int(t1), int(t2)}, true)), QStringList({"Bravo"}));
  EXPECT_EQ(run(ReceiverUploadSql({}, {int(t1), int(t2)}, false)), QStringList({"Charlie", "Zulu", "Alpha"}));
  EXPECT_EQ(run(ReceiverUploadSql({int(g2)}, {int(t2)}, false)), QStringList());
}

TEST_F(UploadSelection, TheLastWgs84DatumRow) {
  const auto key = Wgs84DatumKey(*d.db);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(d.count(QStringLiteral("SELECT description = 'WGS-84' FROM Datums WHERE datum = %1").arg(*key)), 1);
  d.db->ExecuteNative(
      QStringLiteral("INSERT INTO Datums (datum, ellipse, description, x, y, z) "
                     "VALUES (900, 39, 'WGS-84 (copy)', 0, 0, 0)"));
  d.db->ExecuteNative(
      QStringLiteral("INSERT INTO Datums (datum, ellipse, description, x, y, z) "
                     "VALUES (901, 39, 'wgs-84 lower', 0, 0, 0)"));
  EXPECT_EQ(Wgs84DatumKey(*d.db), 900);
}

}  // namespace
}  // namespace bw::exchange
