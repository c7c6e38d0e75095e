// The two projections of the tiled Marvessa format and the naming of its tile files.
#include <gtest/gtest.h>

#include <cmath>

#include "chartview/wdfformat.h"

namespace bw {
namespace {

// Header values in the order the conversions take them after the projection.
struct Frame {
  double imageHeight, imageWidth, north, west, south, east;
};

bool ToXY(const Frame& f, int projection, double& lat, double lon, double& x, double& y) {
  return WdfLatLonToXY(x, y, projection, lat, lon, f.imageHeight, f.imageWidth, f.north, f.west, f.south, f.east);
}
bool ToLatLon(const Frame& f, int projection, double x, double y, double& lat, double& lon) {
  return WdfXYToLatLon(lat, lon, projection, x, y, f.imageHeight, f.imageWidth, f.north, f.west, f.south, f.east);
}

// Isometric latitude by a formula of its own: ln(tan(45 + lat / 2)) = asinh(tan(lat)).
double Psi(double latDeg) { return std::asinh(std::tan(latDeg * M_PI / 180)); }

TEST(MarvessaProjection, LinearChartPixelAndPositionBothWays) {
  const Frame f{2000, 1000, 54, 4, 53, 5};
  double lat = 0, lon = 0;
  ASSERT_TRUE(ToLatLon(f, 1, 500, 1000, lat, lon));
  EXPECT_NEAR(lat, 53.5, 1e-12);
  EXPECT_NEAR(lon, 4.5, 1e-12);
  double x = 0, y = 0;
  ASSERT_TRUE(ToXY(f, 1, lat, lon, x, y));
  EXPECT_NEAR(x, 500, 1e-9);
  EXPECT_NEAR(y, 1000, 1e-9);
  // The corners are the bounds.
  ASSERT_TRUE(ToLatLon(f, 1, 1000, 2000, lat, lon));
  EXPECT_NEAR(lat, 53, 1e-12);
  EXPECT_NEAR(lon, 5, 1e-12);
}

// A chart 179.6° E to 179.6° W, 10000 pixels wide: its x runs eastwards from the west
// edge across 180°, whichever way the east edge is written, in both projections.
TEST(MarvessaProjection, AChartAcross180MeasuresXEastwardsFromItsWestEdge) {
  for (double east : {-179.6, 180.4}) {
    for (int projection : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "east " << east << ", projection " << projection);
      const Frame f{1000, 10000, -16.5, 179.6, -16.9, east};
      const struct {
        double lon, x;
      } points[] = {{179.6, 0}, {179.7, 1250}, {180, 5000}, {-179.9, 6250}, {-179.6, 10000},
                    // Off the chart: beyond the nearer edge.
                    {179.5, -1250}, {-179.5, 11250}};
      for (const auto& p : points) {
        double lat = -16.7, x = 0, y = 0;
        ASSERT_TRUE(ToXY(f, projection, lat, p.lon, x, y));
        EXPECT_NEAR(x, p.x, 1e-6) << p.lon;
        double backLat = 0, backLon = 0;
        ASSERT_TRUE(ToLatLon(f, projection, p.x, y, backLat, backLon));
        EXPECT_NEAR(std::remainder(backLon - p.lon, 360), 0, 1e-9) << p.x;
        EXPECT_LE(std::abs(backLon), 180) << p.x;
        EXPECT_NEAR(backLat, -16.7, 1e-6);
      }
    }
  }
}

TEST(MarvessaProjection, MercatorRowsFollowTheIsometricLatitude) {
  // The factor of the format's meridional parts cancels in the row, so the row of a
  // latitude is the standard Mercator one.
  const Frame f{1000, 800, 60, -2, 50, 6};
  for (double lat : {50.0, 51.3, 55.0, 58.7, 60.0}) {
    double l = lat, x = 0, y = 0;
    ASSERT_TRUE(ToXY(f, 2, l, 1.0, x, y));
    EXPECT_NEAR(y, (Psi(60) - Psi(lat)) / (Psi(60) - Psi(50)) * 1000, 1e-6) << lat;
    EXPECT_NEAR(x, 300, 1e-9);
  }
  EXPECT_NEAR(WdfMeridionalParts(60), 3437.8188557093886 * Psi(60), 1e-6);
}

TEST(MarvessaProjection, MercatorRoundTripKeepsTheFormatsConstant) {
  const Frame f{4000, 3000, 60, 3, 50, 9};
  for (double lat : {50.0, 52.25, 55.5, 57.125, 59.9}) {
    for (double lon : {3.0, 4.5, 8.999}) {
      double l = lat, x = 0, y = 0, backLat = 0, backLon = 0;
      ASSERT_TRUE(ToXY(f, 2, l, lon, x, y));
      ASSERT_TRUE(ToLatLon(f, 2, x, y, backLat, backLon));
      EXPECT_DOUBLE_EQ(backLon, lon);
      EXPECT_NEAR(backLat, lat, 1e-6);
    }
  }
  // The inverse raises 2.7182818, not e, as existing charts were made: the latitude
  // comes back a few tenths of a millionth of a degree off, not exactly.
  double l = 55, x = 0, y = 0, backLat = 0, backLon = 0;
  ToXY(f, 2, l, 5, x, y);
  ToLatLon(f, 2, x, y, backLat, backLon);
  EXPECT_GT(std::abs(backLat - 55), 1e-8);
}

TEST(MarvessaProjection, LatitudesAtOrBeyondThePolesAreClamped) {
  const Frame f{1000, 1000, 60, 0, 50, 10};
  double lat = 90, x = 0, y = 0;
  ASSERT_TRUE(ToXY(f, 2, lat, 5, x, y));
  EXPECT_DOUBLE_EQ(lat, 89.999999);
  EXPECT_TRUE(std::isfinite(y));
  lat = -95;
  ASSERT_TRUE(ToXY(f, 2, lat, 5, x, y));
  EXPECT_DOUBLE_EQ(lat, -89.999999);
  EXPECT_TRUE(std::isfinite(y));

  // The plain linear conversion takes any latitude; the header form clamps it for both.
  lat = 91;
  ASSERT_TRUE(ToXY(f, 1, lat, 5, x, y));
  EXPECT_DOUBLE_EQ(lat, 91);
  WdfHeader h;
  h.Projection = 1, h.ImageHeight = 1000, h.ImageWidth = 1000;
  h.NorthLat = 60, h.SouthLat = 50, h.WestLon = 0, h.EastLon = 10;
  ASSERT_TRUE(WdfHeaderLatLonToXY(h, 7, lat, 5, x, y));
  EXPECT_DOUBLE_EQ(lat, 89.999999);
  EXPECT_NEAR(y, (60 - 89.999999) * 100, 1e-6);

  // Only the tiled drawing's kind acts.
  lat = 95, x = 11, y = 12;
  EXPECT_FALSE(WdfHeaderLatLonToXY(h, 6, lat, 5, x, y));
  EXPECT_EQ(lat, 95);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 12);
}

TEST(MarvessaProjection, ValuesThatWouldDivideByZeroStopTheConversion) {
  double lat = -1, lon = -1, x = -1, y = -1, l = 55;
  // Equal longitudes: nothing written either way.
  EXPECT_FALSE(ToLatLon({1000, 1000, 60, 5, 50, 5}, 1, 10, 10, lat, lon));
  EXPECT_EQ(lon, -1);
  EXPECT_EQ(lat, -1);
  EXPECT_FALSE(ToXY({1000, 1000, 60, 5, 50, 5}, 2, l, 5, x, y));
  EXPECT_EQ(x, -1);
  // Equal latitudes: the longitude comes first and stays written.
  EXPECT_FALSE(ToLatLon({1000, 1000, 55, 0, 55, 10}, 2, 500, 10, lat, lon));
  EXPECT_DOUBLE_EQ(lon, 5);
  EXPECT_EQ(lat, -1);
  // No image height on a linear chart: likewise.
  lon = -1;
  EXPECT_FALSE(ToLatLon({0, 1000, 60, 0, 50, 10}, 1, 500, 10, lat, lon));
  EXPECT_DOUBLE_EQ(lon, 5);
  EXPECT_EQ(lat, -1);
  // A projection the format does not know converts nothing.
  lon = -1;
  EXPECT_FALSE(ToLatLon({1000, 1000, 60, 0, 50, 10}, 3, 500, 10, lat, lon));
  EXPECT_FALSE(ToXY({1000, 1000, 60, 0, 50, 10}, 0, l, 5, x, y));
  EXPECT_EQ(lon, -1);
  EXPECT_EQ(x, -1);
}

TEST(MarvessaTilePath, SplitsAtTheLastSeparatorAndTheLastDot) {
  struct Case {
    const char* path;
    const char* folder;
    const char* stem;
  };
  const Case cases[] = {
      {R"(C:\a.b\chart.old.wdf)", R"(C:\a.b\)", "chart.old"},
      {R"(D:\charts\north.wdf)", R"(D:\charts\)", "north"},
      {"/home/skipper/charts/north.MRV", "/home/skipper/charts/", "north"},
      {"north.wdf", "", "north"},
      // A name without a "." is its own stem, also when a folder has one.
      {R"(C:\charts.wdf\north)", R"(C:\charts.wdf\)", "north"},
      {"north", "", "north"},
  };
  for (const Case& c : cases) {
    QString folder, stem, extension;
    ASSERT_TRUE(SplitWdfTilePath(QString::fromUtf8(c.path), 2, folder, stem, extension)) << c.path;
    EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.path;
    EXPECT_EQ(stem, QString::fromUtf8(c.stem)) << c.path;
    EXPECT_EQ(extension, QStringLiteral(".jpg"));
  }
}

TEST(MarvessaTilePath, TheTileTypeGivesTheExtensionOrNothing) {
  const char* expected[] = {"", ".bmp", ".jpg", ".gif", ".pcx", ".dib", ""};
  for (int type = 0; type <= 6; ++type) {
    QString folder = QStringLiteral("kept"), stem = QStringLiteral("kept"), extension = QStringLiteral("kept");
    const bool ok = SplitWdfTilePath(QStringLiteral("C:\\x\\north.wdf"), type, folder, stem, extension);
    EXPECT_EQ(ok, type >= 1 && type <= 5) << type;
    EXPECT_EQ(extension, ok ? QString::fromLatin1(expected[type]) : QStringLiteral("kept")) << type;
    if (!ok) EXPECT_EQ(folder + stem, QStringLiteral("keptkept")) << "outputs untouched for type " << type;
  }
  EXPECT_EQ(WdfTileExtension(-1), QString());
}

TEST(MarvessaTilePath, TileNamesCarryTheRowLetterThenTheColumnLetter) {
  EXPECT_EQ(WdfTileFileName(QStringLiteral("north"), 1, 1, QStringLiteral(".bmp")), QStringLiteral("north_AA.bmp"));
  EXPECT_EQ(WdfTileFileName(QStringLiteral("north"), 3, 1, QStringLiteral(".bmp")), QStringLiteral("north_CA.bmp"));
  QString folder, stem, extension;
  ASSERT_TRUE(SplitWdfTilePath(QStringLiteral(R"(D:\charts\north.wdf)"), 2, folder, stem, extension));
  EXPECT_EQ(folder + WdfTileFileName(stem, 2, 3, extension), QStringLiteral(R"(D:\charts\north_BC.jpg)"));
  ASSERT_TRUE(SplitWdfTilePath(QStringLiteral("chart.wdf"), 3, folder, stem, extension));
  EXPECT_EQ(folder + WdfTileFileName(stem, 2, 3, extension), QStringLiteral("chart_BC.gif"));
  // Past "Z" the letters go on through the character table.
  EXPECT_EQ(WdfTileFileName(QStringLiteral("n"), 27, 26, QStringLiteral(".bmp")), QStringLiteral("n_[Z.bmp"));
}

}  // namespace
}  // namespace bw
