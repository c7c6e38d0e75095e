// Linear Marvessa charts stored with their three reference points on one line are put
// right once when the database opens, and then place the vessel.
#include <gtest/gtest.h>

#include "chartview/chartrow.h"
#include "platform/jet/database.h"
#include "platform/ui/messagebox.h"
#include "store/database/databaseui.h"
#include "store/database/marvessarowfix.h"
#include "store/database/opendb.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {
namespace {

struct Points {
  double x1, y1, lat1, lon1, x2, y2, lat2, lon2, x3, y3, lat3, lon3;
};

TEST(MarvessaRowFix, LinearChartsGetTheirTopRightCornerOnceWhenTheFileOpens) {
  resetShared();
  resetDatabaseUi();
  ScopedHome home;
  ui::ScopedRecordingSink sink;
  const QString path = home.programFolder() + "/gps.mdb";
  {
    auto db = jet::Database::Create(path);
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
  }
  // A chart of 3000 x 2400 pixels over 54..50 N, 0..5 E as the import stored it, its third
  // point in the middle; its top-right corner lies at 54 N, 5 E. The same across 180°
  // (179.6 E .. 179.6 W), whose middle the import placed at 0°.
  const struct Row {
    const char* name;
    const char* bitmap;
    int mercator;
    Points stored, want;
  } rows[] = {
      {"linear", "C:\\charts\\north.wdf", 0, {0, 0, 54, 0, 3000, 2400, 50, 5, 1500, 1200, 52, 2.5},
       {0, 0, 54, 0, 3000, 2400, 50, 5, 3000, 0, 54, 5}},
      {"linear across 180", "/charts/pass.MRV", 0, {0, 0, -16.5, 179.6, 10000, 1000, -16.9, -179.6, 5000, 500, -16.7, 0},
       {0, 0, -16.5, 179.6, 10000, 1000, -16.9, -179.6, 10000, 0, -16.5, -179.6}},
      // Mercator charts convert by point 1 and their scales; other charts are not known to
      // be linear; a row already right stays.
      {"mercator", "north2.wdf", -1, {0, 0, 54, 0, 3000, 2400, 50, 5, 1500, 1200, 52.2, 2.5},
       {0, 0, 54, 0, 3000, 2400, 50, 5, 1500, 1200, 52.2, 2.5}},
      {"picture", "harbour.bmp", 0, {0, 0, 54, 0, 3000, 2400, 50, 5, 1500, 1200, 52, 2.5},
       {0, 0, 54, 0, 3000, 2400, 50, 5, 1500, 1200, 52, 2.5}},
      {"already right", "north3.wdf", 0, {0, 0, 54, 0, 3000, 2400, 50, 5, 3000, 0, 54, 5},
       {0, 0, 54, 0, 3000, 2400, 50, 5, 3000, 0, 54, 5}},
  };
  {
    auto db = jet::Database::Open(path);
    for (const Row& r : rows) {
      const Points& p = r.stored;
      db->ExecuteNative(
          "INSERT INTO Charts (description, bitmap, bsb, mercator, x1, y1, latitude1, longitude1, x2, y2, "
          "latitude2, longitude2, x3, y3, latitude3, longitude3) "
          "VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)",
          {r.name, r.bitmap, r.mercator, p.x1, p.y1, p.lat1, p.lon1, p.x2, p.y2, p.lat2, p.lon2, p.x3, p.y3, p.lat3,
           p.lon3});
    }
  }
  databaseUi().chooseFile = [](const FileChoice&) { return QString(); };
  shared().settings.DatabasePath = path;
  const auto check = [&] {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name);
      const auto v = shared().db.MainDb->QueryNative(
          "SELECT x3, y3, latitude3, longitude3 FROM Charts WHERE description = ?1", {r.name});
      ASSERT_EQ(v.size(), 1);
      EXPECT_DOUBLE_EQ(v[0][0].toDouble(), r.want.x3);
      EXPECT_DOUBLE_EQ(v[0][1].toDouble(), r.want.y3);
      EXPECT_DOUBLE_EQ(v[0][2].toDouble(), r.want.lat3);
      EXPECT_DOUBLE_EQ(v[0][3].toDouble(), r.want.lon3);
    }
    // The mended charts now place positions.
    for (const char* name : {"linear", "linear across 180"}) {
      const auto row = FindChartRow(QLatin1String(name));
      ASSERT_TRUE(row.has_value()) << name;
      EXPECT_TRUE(LoadChartCalibration(&*row)) << name;
      EXPECT_TRUE(shared().chart.CalibrationOk) << name;
    }
  };
  ASSERT_TRUE(OpenMainDatabase(false));
  check();
  EXPECT_TRUE(sink.messages.empty());
  // Once: a second open finds nothing to mend.
  CloseMainDatabase();
  ASSERT_TRUE(OpenMainDatabase(false));
  check();
  EXPECT_EQ(database::CorrectLinearMarvessaRows(*shared().db.MainDb), 0);
  CloseMainDatabase();
  resetDatabaseUi();
  resetShared();
}

}  // namespace
}  // namespace bw::test
