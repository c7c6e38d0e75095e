// The "$SHIPS" report line keeps one row per ship name in table Ships.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "nmeatestsupport.h"
#include "platform/jet/database.h"
#include "platform/jet/value.h"

namespace bw::nmea {
namespace {

// Feeds "$SHIPS" lines, split into fields, to processships and reads the table back from a
// database in a temporary folder. The first line for a name adds a row and a later one changes
// that row, while lines that are too short or hold an impossible position leave the table as it
// was. Positions are stored in signed degrees, speeds in knots and times in local time.
TEST(ShipReports, AddThenUpdateOneRowPerName) {
  test::ResetNmeaState();
  QTemporaryDir dir;
  auto db = jet::Database::Create(dir.filePath(QStringLiteral("ships.db")));
  db->ExecuteNative(QStringLiteral(
      "CREATE TABLE Ships (ship INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, latitude REAL, longitude REAL, "
      "speed REAL, course REAL, \"wind direction\" REAL, \"wind speed\" REAL, \"Last updated\" REAL, remark TEXT)"));
  // Another ship's row comes first, so the reported ship is row 1 and any spill into row 0 shows.
  db->ExecuteNative(QStringLiteral("INSERT INTO Ships (name, remark) VALUES ('OTHER', 'kept')"));
  shared().db.MainDb = db;
  // One hour ahead of UTC.
  shared().settings.LocalTime = 1;

  const auto rows = [&] {
    return db->QueryNative(QStringLiteral(
        "SELECT name, latitude, longitude, speed, course, \"wind direction\", \"wind speed\", \"Last updated\", remark "
        "FROM Ships ORDER BY ship"));
  };
  const auto handle = [](const char* line) {
    shared().nav.SentenceFields = SplitSentenceFields(QLatin1String(line));
    processships();
  };

  handle("$SHIPS,ALBATROS,233000,311218,5251.0094,N,00518.8172,W,10,k,230.5,12.0,M,270");
  auto r = rows();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[1][0].toString(), QStringLiteral("ALBATROS"));
  // 5251.0094 is 52 degrees and 51.0094 minutes; west turns the longitude negative.
  EXPECT_NEAR(r[1][1].toDouble(), 52 + 51.0094 / 60, 1e-5);
  EXPECT_NEAR(r[1][2].toDouble(), -(5 + 18.8172 / 60), 1e-5);
  EXPECT_NEAR(r[1][3].toDouble(), 10 / 1.852, 1e-4);  // "k" is km/h whatever its case
  EXPECT_NEAR(r[1][4].toDouble(), 230.5, 1e-4);
  EXPECT_NEAR(r[1][5].toDouble(), 270, 1e-4);
  // "M" is miles per hour: 12 / 1.15078 is about 10.43 knots.
  EXPECT_NEAR(r[1][6].toDouble(), 12 / 1.15078, 1e-4);
  // 23:30 UTC on the last day of 2018, one hour ahead: 00:30 on the first of 2019.
  EXPECT_EQ(jet::Value::Date(r[1][7].toDouble()).toDateTime(), QDateTime(QDate(2019, 1, 1), QTime(0, 30)));

  handle("$SHIPS,ALBATROS,120000,010119,5252.0000,N,00518.8172,E,6,N,90,5,N,180*00");
  r = rows();
  ASSERT_EQ(r.size(), 2);
  EXPECT_NEAR(r[1][1].toDouble(), 52 + 52.0 / 60, 1e-5);
  EXPECT_NEAR(r[1][3].toDouble(), 6, 1e-4);
  EXPECT_EQ(r[0][8].toString(), QStringLiteral("kept"));

  // Too few parts or a bad position: nothing written.
  handle("$SHIPS,NEW,120000,010119,5252.0000,N,00518.8172,E,6,N,90,5,N");
  // 92 degrees of latitude does not exist.
  handle("$SHIPS,NEW,120000,010119,9252.0000,N,00518.8172,E,6,N,90,5,N,180");
  EXPECT_EQ(rows().size(), 2);
  // The shared state outlives this test, so its hold on the database is dropped before the folder
  // goes.
  shared().db.MainDb.reset();
}

}  // namespace
}  // namespace bw::nmea
