// The grid and datum conversion windows driven as a user drives them, against GeoConvert
// (UTM), cs2cs (RD, British grid, UTM on other ellipsoids) and cct's Molodensky
// transformation.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "geodesy/gpsconv.h"
#include "geodesy/gpsdconv.h"
#include "geodesy/position.h"
#include "geowindows.h"
#include "outsidetool.h"

namespace bw {
namespace {

// Keys of rows in the Ellipsoids table, which are numbered apart from the datum keys further down:
// ellipsoid 39 is WGS-84, while datum 39 is European 1950 (Iberia).
constexpr int kWgs84 = 39, kInternational = 28;

void Click(QWidget* w, const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }
double Number(position* p, const char* field) { return test::Field(p, field)->text().toDouble(); }

// ASSERT_GE returns from this helper only, which is why it is void. A key missing from the box
// fails the test, but the caller goes on with the item selected before.
void SelectByKey(QComboBox* box, long long key) {
  const int i = box->findData(key);
  ASSERT_GE(i, 0) << key;
  box->setCurrentIndex(i);
}

// Full British grid easting and northing of a reference: two letters (I skipped) name the
// 500 km and 100 km squares.
std::pair<double, double> BritishGrid(position* p) {
  const QString sq = test::Field(p, "ngrz")->text();
  auto index = [](QChar c) {
    int i = c.unicode() - 'A';
    return c.unicode() > 'I' ? i - 1 : i;
  };
  const int l1 = index(sq.at(0)), l2 = index(sq.at(1));
  // Each letter indexes a 5 by 5 block read in rows from the north-west, so % 5 is the column and
  // / 5 the row. TQ gives l1 = 18 and l2 = 15: easting (16 % 5) * 5 + 0 = 5, northing 19 - 15 - 3
  // = 1, the square starting at 500000, 100000. Adding 5 before the second % keeps the column
  // positive for A and B, where l1 - 2 is negative.
  const int e100 = (((l1 - 2) % 5 + 5) % 5) * 5 + l2 % 5;
  const int n100 = (19 - (l1 / 5) * 5) - l2 / 5;
  return {e100 * 100000.0 + Number(p, "ngrx"), n100 * 100000.0 + Number(p, "ngry")};
}

// Opening is left to each test, so that it can change the settings first. p1, p2 and ellipse are
// children of the window and valid only from open() until w is reset. w is declared after db and
// sink and therefore never outlives them.
class GridWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = shared().settings;
    s.PositionGrid = 0;
    s.PositionDecimals = 6;
    shared().chart.ChartEllipsoid = kWgs84;
  }
  void open() {
    // make_unique builds the new window before the assignment deletes the old one, so a test that
    // opens several times resets w in between to keep two windows from overlapping.
    w = std::make_unique<gpsconv>();
    w->show();
    p1 = w->findChild<position*>("Position1");
    p2 = w->findChild<position*>("Position2");
    ellipse = w->findChild<QComboBox*>("datum");
  }
  void TearDown() override { w.reset(); }

  test::GeoDatabase db;
  ui::ScopedRecordingSink sink;
  std::unique_ptr<gpsconv> w;
  position *p1 = nullptr, *p2 = nullptr;
  QComboBox* ellipse = nullptr;
};

TEST_F(GridWindow, OpensOnTheChartsEllipsoidWithUtmOrTheConfiguredGrid) {
  // 0, 1 and 2 all end as 2, UTM, on the right; 3 and 4 are taken as they are. The left control
  // stays on latitude and longitude whatever is configured.
  for (const int configured : {0, 1, 2, 3, 4}) {
    shared().settings.PositionGrid = int16_t(configured);
    open();
    EXPECT_EQ(w->windowTitle(), "Grid Conversion");
    EXPECT_EQ(w->findChild<QLabel*>("Label3")->text(), "Ellipse");
    EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "&Lat/Lon > Grid");
    EXPECT_EQ(p1->grid(), 0);
    EXPECT_EQ(p2->grid(), configured > 2 ? configured : 2);
    EXPECT_EQ(ellipse->currentData().toInt(), kWgs84);
    EXPECT_EQ(ellipse->count(), db.count("SELECT COUNT(*) FROM Ellipsoids"));
    EXPECT_FALSE(shared().mainwin.menuEnabled("w_conversion"));
    w.reset();
    EXPECT_TRUE(shared().mainwin.menuEnabled("w_conversion"));
  }
  // A chart ellipsoid without a row: the first item.
  shared().chart.ChartEllipsoid = 999;
  open();
  EXPECT_EQ(ellipse->currentIndex(), 0);
}

TEST_F(GridWindow, UtmBothWaysAgreesWithGeoConvert) {
  // The order counts: the tool's lines and the bands further down are matched to these points by
  // index, and the check after the first loop reads the last point.
  const std::pair<double, double> points[] = {{52, 5},  {0, 3},         {-33.9, 18.4}, {40.7, -74},
                                              {-5, 39}, {60.25, -1.25}, {71.5, 25.75}, {-45.125, 170.5}};
  QStringList in;
  for (const auto& [lat, lon] : points) in << QStringLiteral("%1 %2").arg(lat, 0, 'f', 6).arg(lon, 0, 'f', 6);
  const auto ref = test::RunTool("GeoConvert", {"-u", "-p", "3"}, in);
  BW_REQUIRE_TOOL(ref, "GeoConvert");
  open();
  QStringList grid;
  for (size_t i = 0; i < std::size(points); ++i) {
    SCOPED_TRACE(in[int(i)].toStdString());
    test::TypePosition(p1, points[i].first, points[i].second);
    Click(w.get(), "Command1");
    const QStringList words = ref->at(int(i)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(test::Field(p2, "zone")->text().toInt(), words[0].chopped(1).toInt());
    EXPECT_NEAR(Number(p2, "utmx"), words[1].toDouble(), 1.0);
    EXPECT_NEAR(Number(p2, "utmy"), words[2].toDouble(), 1.0);
    // The way back starts from the tool's figures and not from the window's, so two errors that
    // cancel each other cannot pass.
    grid << ref->at(int(i));
  }
  EXPECT_EQ(test::Field(p2, "zonedes")->text(), "G");  // 45.125 S

  // And back: a grid position typed on the right gives the tool's latitude and longitude.
  const auto back = test::RunTool("GeoConvert", {"-p", "9"}, grid);
  BW_REQUIRE_TOOL(back, "GeoConvert");
  const char* bands[] = {"U", "N", "H", "T", "M", "V", "W", "G"};
  for (size_t i = 0; i < std::size(points); ++i) {
    SCOPED_TRACE(grid[int(i)].toStdString());
    const QStringList words = grid[int(i)].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    test::TypeInto(test::Field(p2, "zone"), words[0].chopped(1));
    test::TypeInto(test::Field(p2, "zonedes"), QLatin1String(bands[i]));
    test::TypeInto(test::Field(p2, "utmx"), words[1]);
    test::TypeInto(test::Field(p2, "utmy"), words[2]);
    Click(w.get(), "Command2");
    const auto ll = test::Numbers(back->at(int(i)));
    EXPECT_NEAR(test::ShownLatitude(p1), ll[0], 1e-5);  // a metre
    // Wider than for latitude because a degree of longitude is shorter: at 52 N, 1.5e-5 degree is
    // about a metre.
    EXPECT_NEAR(test::ShownLongitude(p1), ll[1], 1.5e-5);
  }
}

TEST_F(GridWindow, AnotherEllipsoidChangesOnlyTheGridSide) {
  // Both sides name the same ellipsoid, so cs2cs only projects and applies no datum shift.
  // +proj=latlong takes longitude first, hence "5 52".
  const auto ref = test::RunTool(
      "cs2cs", {"-f", "%.4f", "+proj=latlong", "+ellps=intl", "+to", "+proj=utm", "+zone=31", "+ellps=intl"}, {"5 52"});
  BW_REQUIRE_TOOL(ref, "cs2cs");
  open();
  test::TypePosition(p1, 52, 5);
  Click(w.get(), "Command1");
  const double wgsNorthing = Number(p2, "utmy");
  SelectByKey(ellipse, kInternational);
  Click(w.get(), "Command1");
  const auto en = test::Numbers(ref->first());
  EXPECT_NEAR(Number(p2, "utmx"), en[0], 1.0);
  EXPECT_NEAR(Number(p2, "utmy"), en[1], 1.0);
  EXPECT_GT(std::abs(Number(p2, "utmy") - wgsNorthing), 50);
  EXPECT_NEAR(test::ShownLatitude(p1), 52, 1e-12);
  EXPECT_NEAR(test::ShownLongitude(p1), 5, 1e-12);
}

TEST_F(GridWindow, RdGridAgreesWithCs2cs) {
  shared().settings.PositionGrid = 3;
  const std::pair<double, double> points[] = {{52, 5}, {53.2, 6.5}, {51.45, 3.6}, {52.37, 4.9}, {50.85, 5.7}};
  QStringList in;
  for (const auto& [lat, lon] : points) in << QStringLiteral("%1 %2").arg(lat).arg(lon);
  // EPSG:4326 takes latitude first, unlike the +proj=latlong input above, and the step to
  // EPSG:28992 includes the shift to the Dutch datum.
  const auto ref = test::RunTool("cs2cs", {"-f", "%.4f", "EPSG:4326", "EPSG:28992"}, in);
  BW_REQUIRE_TOOL(ref, "cs2cs");
  open();
  for (size_t i = 0; i < std::size(points); ++i) {
    SCOPED_TRACE(in[int(i)].toStdString());
    test::TypePosition(p1, points[i].first, points[i].second);
    Click(w.get(), "Command1");
    const auto xy = test::Numbers(ref->at(int(i)));
    EXPECT_NEAR(Number(p2, "rdpx"), xy[0], 1.0);
    EXPECT_NEAR(Number(p2, "rdpy"), xy[1], 1.0);
    // Typed back on the grid side.
    test::TypeInto(test::Field(p2, "rdpx"), QString::number(xy[0], 'f', 3));
    test::TypeInto(test::Field(p2, "rdpy"), QString::number(xy[1], 'f', 3));
    // The left side still shows the point of the forward run. Zeroing it makes sure that the
    // values checked next come from Command2.
    test::TypePosition(p1, 0, 0);
    Click(w.get(), "Command2");
    EXPECT_NEAR(test::ShownLatitude(p1), points[i].first, 1e-5);
    EXPECT_NEAR(test::ShownLongitude(p1), points[i].second, 1.5e-5);
  }
}

TEST_F(GridWindow, BritishGridAgreesWithCs2cs) {
  shared().settings.PositionGrid = 4;
  const std::pair<double, double> points[] = {{52.5, -1.5}, {50.1, -5.5}, {57.5, -4.25}, {51.5, 0.1}, {55, -2}};
  QStringList in;
  for (const auto& [lat, lon] : points) in << QStringLiteral("%1 %2").arg(lat).arg(lon);
  // EPSG:4277 is OSGB36 in latitude and longitude, so the reference is the projection alone: what
  // is typed on the left counts as already on that datum, unlike in the RD test, which starts from
  // WGS 84.
  const auto ref = test::RunTool("cs2cs", {"-f", "%.4f", "EPSG:4277", "EPSG:27700"}, in);
  BW_REQUIRE_TOOL(ref, "cs2cs");
  open();
  for (size_t i = 0; i < std::size(points); ++i) {
    SCOPED_TRACE(in[int(i)].toStdString());
    test::TypePosition(p1, points[i].first, points[i].second);
    Click(w.get(), "Command1");
    const auto en = test::Numbers(ref->at(int(i)));
    const auto [e, n] = BritishGrid(p2);
    // Whole metres on screen.
    EXPECT_NEAR(e, en[0], 1.0);
    EXPECT_NEAR(n, en[1], 1.0);
  }
}

// ---- datum conversion -----------------------------------------------------------------

class DatumWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    shared().settings.PositionGrid = 0;
    shared().settings.PositionDecimals = 6;
  }
  void open() {
    w = std::make_unique<gpsdconv>();
    w->show();
    p1 = w->findChild<position*>("Position1");
    p2 = w->findChild<position*>("Position2");
  }
  void TearDown() override { w.reset(); }
  QString height2() { return w->findChild<QLabel*>("height2")->text(); }
  void convert(double lat, double lon, const QString& height, long long from, long long to) {
    test::TypePosition(p1, lat, lon);
    test::TypeInto(test::Field(w.get(), "height1"), height);
    SelectByKey(w->findChild<QComboBox*>("datum1"), from);
    SelectByKey(w->findChild<QComboBox*>("datum2"), to);
    Click(w.get(), "Command1");
  }

  test::GeoDatabase db;
  ui::ScopedRecordingSink sink;
  std::unique_ptr<gpsdconv> w;
  position *p1 = nullptr, *p2 = nullptr;
};

// The cct command of a conversion between two rows of the delivered tables.
QStringList MolodenskyArgs(test::GeoDatabase& db, long long from, long long to) {
  auto row = [&](long long datum) {
    return db.db
        ->QueryNative(
            "SELECT e.majoraxis, e.minoraxis, d.x, d.y, d.z FROM Datums d JOIN Ellipsoids e ON e.ellipse = "
            "d.ellipse WHERE d.datum = ?1",
            {datum})
        .first();
  };
  const auto s = row(from), t = row(to);
  const double a = s[0].toDouble(), fs = (a - s[1].toDouble()) / a;
  const double ft = (t[0].toDouble() - t[1].toDouble()) / t[0].toDouble();
  auto num = [](double v) { return QString::number(v, 'g', 17); };
  // Each row's shift leads to WGS-84, so source to target is source minus target: from 0 to -87
  // gives +dx=87. The axis and flattening differences run the other way, target minus source. 17
  // digits carry a double over unchanged. +rf is an inverse, so the source must not be a sphere.
  return {"-d",
          "9",
          "+proj=molodensky",
          "+a=" + num(a),
          "+rf=" + num(1 / fs),
          "+da=" + num(t[0].toDouble() - a),
          "+df=" + num(ft - fs),
          "+dx=" + num(s[2].toDouble() - t[2].toDouble()),
          "+dy=" + num(s[3].toDouble() - t[3].toDouble()),
          "+dz=" + num(s[4].toDouble() - t[4].toDouble())};
}

TEST_F(DatumWindow, OpensWithEveryDatumSortedAndBothControlsAtFiftyNorth) {
  open();
  EXPECT_EQ(w->windowTitle(), "Datum conversion");
  EXPECT_EQ(w->findChild<QLabel*>("Label1(6)")->text(), "Height (meters)");
  EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "&Convert");
  auto* d1 = w->findChild<QComboBox*>("datum1");
  EXPECT_EQ(d1->count(), db.count("SELECT COUNT(*) FROM Datums"));  // "Default" included
  EXPECT_EQ(d1->currentIndex(), 0);
  EXPECT_EQ(d1->itemText(0), "Adindan");
  EXPECT_TRUE(p2->Locked());
  EXPECT_EQ(p1->LatCaption(), "Latitude 1");
  EXPECT_EQ(test::ShownLatitude(p1), 50);
  EXPECT_EQ(test::ShownLatitude(p2), 50);
  EXPECT_FALSE(shared().mainwin.menuEnabled("w_datum"));
  w.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("w_datum"));
}

TEST_F(DatumWindow, WorkedExampleAndATableAgreeWithCct) {
  struct Case {
    double lat, lon, h;
    long long from, to;
  } cases[] = {
      {52, 5, 0, 116, 500},         // WGS-84 -> the worked example's datum
      {52, 5, 0, 500, 116},         // and back
      {40.4, -3.7, 650, 116, 39},   // European 1950 (Iberia)
      {51.5, -0.1, 45.5, 116, 37},  // European 1950
      {-33.9, 18.4, 120, 116, 7},   // Arc 1950
      {60.25, 24.5, -12, 37, 115},  // European 1950 -> WGS-72
  };
  // The worked example shifts by the all-Europe mean of European 1950 on International 1924.
  db.db->Execute("INSERT INTO Datums (datum, description, ellipse, x, y, z) "
                 "VALUES (500, \"Worked example\", 28, -87, -98, -121)");
  // The shared recordsets see the new row once reopened, as after the datum editor.
  shared().db.DatumRs = db.db->OpenRecordset(QStringLiteral("Datums"));
  // Source and target have a recordset each, and row 500 stands on either side in the cases, so
  // both are reopened. The window opens after the insert so that its boxes can offer the row.
  shared().db.TargetDatumRs = db.db->OpenRecordset(QStringLiteral("Datums"));
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon << " " << c.from << "->" << c.to);
    // cct reads and prints longitude first, so out[0] is the longitude and out[1] the latitude.
    const auto ref = test::RunTool("cct", MolodenskyArgs(db, c.from, c.to),
                                   {QStringLiteral("%1 %2 %3").arg(c.lon).arg(c.lat).arg(c.h)});
    BW_REQUIRE_TOOL(ref, "cct");
    convert(c.lat, c.lon, QString::number(c.h), c.from, c.to);
    const auto out = test::Numbers(ref->first());
    // The datum parameters are held in single precision: a major axis of 6.4 million metres
    // moves by up to a quarter metre, and the height with it.
    EXPECT_NEAR(test::ShownLatitude(p2), out[1], 1e-6);
    EXPECT_NEAR(test::ShownLongitude(p2), out[0], 1e-6);
    EXPECT_NEAR(height2().toDouble(), out[2], 0.3);
  }
  convert(52, 5, "0", 116, 500);
  EXPECT_NEAR(test::ShownLatitude(p2), 52.000793, 1e-6);
  EXPECT_NEAR(test::ShownLongitude(p2), 5.001311, 1e-6);
  // Tighter than the 0.3 above because both major axes are whole metres here, 6378137 and 6378388,
  // which single precision holds exactly.
  EXPECT_NEAR(height2().toDouble(), -40.37, 0.005);
  // All the digits of the height, not a rounded text.
  EXPECT_GE(height2().size(), 12) << height2().toStdString();
}

TEST_F(DatumWindow, SameDatumAndHeightsWithoutANumber) {
  open();
  convert(52.25, 4.75, "12.5", 37, 37);
  EXPECT_NEAR(test::ShownLatitude(p2), 52.25, 1e-12);
  EXPECT_NEAR(test::ShownLongitude(p2), 4.75, 1e-12);
  EXPECT_EQ(height2(), "12.5");
  EXPECT_TRUE(sink.messages.empty());
  // A height that is no number is named and converts nothing.
  for (const QString& bad : {QString(), QStringLiteral("abc"), QStringLiteral("1e6")}) {
    sink.clear();
    convert(52.25, 4.75, bad, 116, 39);
    EXPECT_EQ(test::Field(w.get(), "height1")->text(), bad);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.lastText(), "Height (meters) must be a number from -12000 to 10000.");
    EXPECT_EQ(height2(), "12.5");
  }
  // WGS-84 to European 1950 (Iberia): a height of 0 comes out 42.4 m lower.
  sink.clear();
  convert(52.25, 4.75, "0", 116, 39);
  EXPECT_NEAR(height2().toDouble(), -42.4, 0.5);
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace bw
