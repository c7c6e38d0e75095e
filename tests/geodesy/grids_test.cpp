#include "geodesy/grids.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <cmath>

#include "outsidetool.h"
#include "testsupport.h"

namespace bw {
namespace {

constexpr double kWgs84Major = 6378137.0;
constexpr double kWgs84Minor = 6356752.314245;
constexpr double kBesselOriginLat = 187762.178 / 3600;  // 52 09 22.178 N
constexpr double kBesselOriginLon = 19395.5 / 3600;     // 5 23 15.5 E

// A grid of points over the Netherlands, where the RD polynomials are meant to hold.
std::vector<std::pair<double, double>> DutchPoints() {
  std::vector<std::pair<double, double>> points;
  for (double lat = 50.8; lat <= 53.5; lat += 0.45)
    for (double lon = 3.4; lon <= 7.2; lon += 0.6) points.emplace_back(lat, lon);
  return points;
}

// ---- RD and the Bessel shift ----

TEST(RdGrid, OriginAndRoundTrip) {
  float x = 0, y = 0;
  RdFromLatLon(52.1561606, 5.3876389, x, y);
  EXPECT_NEAR(x, 155000, 0.05);
  EXPECT_NEAR(y, 463000, 0.05);

  double lat = 0, lon = 0;
  RdToLatLon(155000, 463000, lat, lon);
  EXPECT_NEAR(lat, kBesselOriginLat, 1e-9);
  EXPECT_NEAR(lon, kBesselOriginLon, 1e-9);

  RdFromLatLon(52, 5, x, y);
  RdToLatLon(x, y, lat, lon);
  EXPECT_NEAR(lat, 52, 1e-6);
  EXPECT_NEAR(lon, 5, 1e-6);
}

TEST(RdGrid, BesselShift) {
  double lat = 52, lon = 5;
  BesselShift(lat, lon, -1, kWgs84Major, kWgs84Minor);
  EXPECT_NEAR(lat, 52.000182, 1e-6);
  EXPECT_NEAR(lon, 4.999093, 1e-6);
  // There and back agrees to some thousandths of an arc second.
  BesselShift(lat, lon, +1, 0, 0);
  EXPECT_NEAR(lat, 52, 0.01 / 3600);
  EXPECT_NEAR(lon, 5, 0.01 / 3600);
}

TEST(RdGrid, AgreesWithProjOnBessel) {
  // PROJ's oblique stereographic RD from Amersfoort latitude/longitude (EPSG:4289 to
  // EPSG:28992), both ways. The short polynomials hold the grid to a decimetre over the
  // country.
  const auto points = DutchPoints();
  QStringList input;
  for (const auto& [lat, lon] : points) input << QStringLiteral("%1 %2").arg(lat, 0, 'f', 6).arg(lon, 0, 'f', 6);
  const auto out = test::RunTool(QStringLiteral("cs2cs"), {"-f", "%.4f", "EPSG:4289", "EPSG:28992"}, input);
  BW_REQUIRE_TOOL(out, "cs2cs");
  ASSERT_EQ(out->size(), input.size());
  QStringList grid;
  for (size_t i = 0; i < points.size(); ++i) {
    const auto ref = test::Numbers(out->at(int(i)));
    ASSERT_GE(ref.size(), 2u);
    float x = 0, y = 0;
    RdFromLatLon(points[i].first, points[i].second, x, y);
    EXPECT_NEAR(x, ref[0], 0.25) << input[int(i)].toStdString();
    EXPECT_NEAR(y, ref[1], 0.25) << input[int(i)].toStdString();
    grid << QStringLiteral("%1 %2").arg(ref[0], 0, 'f', 4).arg(ref[1], 0, 'f', 4);
  }
  const auto back = test::RunTool(QStringLiteral("cs2cs"), {"-f", "%.9f", "EPSG:28992", "EPSG:4289"}, grid);
  BW_REQUIRE_TOOL(back, "cs2cs");
  ASSERT_EQ(back->size(), grid.size());
  for (int i = 0; i < grid.size(); ++i) {
    const auto in = test::Numbers(grid[i]);
    const auto ref = test::Numbers(back->at(i));
    double lat = 0, lon = 0;
    RdToLatLon(float(in[0]), float(in[1]), lat, lon);
    EXPECT_NEAR(lat, ref[0], 3e-6) << grid[i].toStdString();  // a quarter metre
    EXPECT_NEAR(lon, ref[1], 4e-6) << grid[i].toStdString();
  }
}

// The fixed shift parameters are those between ED50 (International 1924) and the
// Amersfoort datum of the grid, so positions on ED50 reach RD through it.
constexpr double kInternationalMajor = 6378388.0;
constexpr double kInternationalMinor = 6356911.946;

TEST(RdGrid, WithTheShiftFromEd50) {
  // The church tower of Amersfoort, the origin of the grid, on ED50 (PROJ: 52.15595261 N,
  // 5.38848853 E).
  double lat = 52.15595261, lon = 5.38848853;
  BesselShift(lat, lon, -1, kInternationalMajor, kInternationalMinor);
  float x = 0, y = 0;
  RdFromLatLon(lat, lon, x, y);
  EXPECT_NEAR(x, 155000, 3);
  EXPECT_NEAR(y, 463000, 3);
  RdToLatLon(155000, 463000, lat, lon);
  BesselShift(lat, lon, +1, 0, 0);
  EXPECT_NEAR(lat, 52.15595261, 3e-5);
  EXPECT_NEAR(lon, 5.38848853, 3e-5);

  // Against PROJ's own datum shifts (ED50 and Amersfoort each to WGS-84) over the
  // country: the short shift reaches them to within a metre and a half.
  const auto points = DutchPoints();
  QStringList input;
  for (const auto& [la, lo] : points) input << QStringLiteral("%1 %2").arg(la, 0, 'f', 6).arg(lo, 0, 'f', 6);
  const auto out = test::RunTool(QStringLiteral("cs2cs"), {"-f", "%.4f", "EPSG:4230", "EPSG:28992"}, input);
  BW_REQUIRE_TOOL(out, "cs2cs");
  ASSERT_EQ(out->size(), input.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const auto ref = test::Numbers(out->at(int(i)));
    double la = points[i].first, lo = points[i].second;
    BesselShift(la, lo, -1, kInternationalMajor, kInternationalMinor);
    RdFromLatLon(la, lo, x, y);
    EXPECT_NEAR(x, ref[0], 2) << input[int(i)].toStdString();
    EXPECT_NEAR(y, ref[1], 2) << input[int(i)].toStdString();
  }
}

// ---- UTM ----

TEST(UtmGrid, ZonesAndBands) {
  struct Case {
    double lat, lon;
    int zone;
    const char* band;
  } cases[] = {
      {52, 5, 31, "U"},
      {0, 3, 31, "N"},
      {-33.9, 18.4, 34, "H"},
      {40.7, -74, 18, "T"},
      {-5, 39, 37, "M"},
      {10, 6, 32, "P"},
      {10, -5.99, 30, "P"},
      {10, -6, 29, "P"},
      {72, 0, 31, "X"},
      {80, 0, 31, "X"},
      {85, 0, 31, "X"},
      {-72, 0, 31, "D"},
      {-73, 0, 31, "C"},
      {-85, 0, 31, "C"},
      {8, 0, 31, "P"},
      {-8, 0, 31, "M"},
      {-1e-9, 0, 31, "M"},
      {63.999, 0, 31, "V"},
      // The antimeridian is the edge of zones 60 and 1; beyond it the globe goes on.
      {0, 180, 60, "N"},
      {0, -180, 1, "N"},
      {0, 179.9, 60, "N"},
      {0, 190, 2, "N"},
  };
  for (const auto& c : cases) {
    int16_t zone = 0;
    QString band;
    float e = 0, n = 0;
    UtmFromLatLon(c.lat, c.lon, kWgs84Major, kWgs84Minor, zone, band, e, n);
    EXPECT_EQ(zone, c.zone) << c.lat << "," << c.lon;
    EXPECT_EQ(band, QLatin1String(c.band)) << c.lat << "," << c.lon;
  }
}

TEST(UtmGrid, ForwardAndBack) {
  struct Case {
    double lat, lon;
  } cases[] = {{52, 5}, {0, 3}, {-33.9, 18.4}, {40.7, -74}, {-5, 39}, {0, 180}, {0, -180}, {83.5, -100.2}};
  for (const auto& c : cases) {
    int16_t zone = 0;
    QString band;
    float e = 0, n = 0;
    UtmFromLatLon(c.lat, c.lon, kWgs84Major, kWgs84Minor, zone, band, e, n);
    double lat = 0, lon = 0;
    UtmToLatLon(zone, band, e, n, kWgs84Major, kWgs84Minor, lat, lon);
    // Within a metre: the northing is a single.
    EXPECT_NEAR(lat, c.lat, 1e-5) << c.lat << "," << c.lon;
    EXPECT_NEAR(std::remainder(lon - c.lon, 360.0), 0, 1e-5) << c.lat << "," << c.lon;
  }

  int16_t zone = 0;
  QString band;
  float e = 0, n = 0;
  UtmFromLatLon(0, 3, kWgs84Major, kWgs84Minor, zone, band, e, n);
  EXPECT_EQ(e, 500000);
  EXPECT_EQ(n, 0);
  UtmFromLatLon(-5, 39, kWgs84Major, kWgs84Minor, zone, band, e, n);
  EXPECT_GT(n, 9400000);  // the southern false northing is added
}

// GeographicLib's exact transverse Mercator, in the plain 6 degree zone of each point.
TEST(UtmGrid, AgreesWithGeoConvert) {
  if (QStandardPaths::findExecutable(QStringLiteral("GeoConvert")).isEmpty()) GTEST_SKIP() << "GeoConvert is missing";
  struct Case {
    double lat, lon;
  } cases[] = {{52, 5},       {-33.9, 18.4}, {40.7, -74},    {-5, 39},      {83.9, 12.7},   {-79.9, -100.5},
               {60.5, 5.2},   {77, 20},      {-45.5, 170.1}, {12.3, -61.9}, {-0.1, -0.1},   {0.1, 0.1},
               {36.2, 137.9}, {-68, 77.5},   {48.4, -123.3}, {20, -155.9},  {-23.5, -46.6}, {65, 2.99}};
  for (const auto& c : cases) {
    int16_t zone = 0;
    QString band;
    float e = 0, n = 0;
    UtmFromLatLon(c.lat, c.lon, kWgs84Major, kWgs84Minor, zone, band, e, n);
    const QString point = QStringLiteral("%1 %2").arg(c.lat).arg(c.lon);
    const auto out =
        test::RunTool(QStringLiteral("GeoConvert"), {"-u", "-z", QString::number(zone), "-p", "3"}, {point});
    BW_REQUIRE_TOOL(out, "GeoConvert");
    ASSERT_EQ(out->size(), 1);
    const QStringList words = out->at(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);  // "31n 637294.366 5762926.813"
    ASSERT_EQ(words.size(), 3);
    EXPECT_EQ(words[0].chopped(1).toInt(), zone);
    EXPECT_EQ(words[0].endsWith(QLatin1Char('s')), c.lat < 0);
    // Easting: the series is a single (about 3 cm); northing: a single (half a metre steps
    // above 4194 km, metre steps above 8388 km).
    EXPECT_NEAR(e, words[1].toDouble(), 0.1) << point.toStdString();
    EXPECT_NEAR(n, words[2].toDouble(), n > 8388608 ? 1.0 : 0.5) << point.toStdString();

    // And back from GeographicLib's grid position.
    double lat = 0, lon = 0;
    UtmToLatLon(zone, band, float(words[1].toDouble()), float(words[2].toDouble()), kWgs84Major, kWgs84Minor, lat, lon);
    EXPECT_NEAR(lat, c.lat, 1e-5) << point.toStdString();
    EXPECT_NEAR(lon, c.lon, 1e-5) << point.toStdString();
  }
}

// GPSBabel's UTM table: the same waypoints as UTM (csv) and as latitude/longitude (gpx) on
// WGS-84, all bands and both hemispheres.
struct UtmRow {
  int zone;
  QString band;
  double easting, northing, lat, lon;
};

std::vector<UtmRow> ReadGpsbabelUtm(const QString& csvPath, const QString& gpxPath) {
  std::vector<UtmRow> rows;
  QFile csv(csvPath);
  if (!csv.open(QIODevice::ReadOnly)) return rows;
  csv.readLine();  // header
  while (!csv.atEnd()) {
    const QStringList f = QString::fromUtf8(csv.readLine()).split(QLatin1Char(','));
    if (f.size() < 5) continue;
    rows.push_back({f[1].toInt(), f[2].trimmed(), f[3].toDouble(), f[4].toDouble(), 0, 0});
  }
  QFile gpx(gpxPath);
  if (!gpx.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&gpx);
  size_t i = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("wpt") && i < rows.size()) {
      rows[i].lat = xml.attributes().value(QLatin1String("lat")).toDouble();
      rows[i].lon = xml.attributes().value(QLatin1String("lon")).toDouble();
      ++i;
    }
  }
  if (i != rows.size()) return {};
  return rows;
}

TEST(UtmGrid, AgreesWithGpsbabelTable) {
  const QString csv = test::realData(QStringLiteral("grids/grid-utm.csv"));
  const QString gpx = test::realData(QStringLiteral("grids/grid-utm~csv.gpx"));
  BW_REQUIRE_REALDATA(csv);
  BW_REQUIRE_REALDATA(gpx);
  const auto rows = ReadGpsbabelUtm(csv, gpx);
  ASSERT_GT(rows.size(), 30u);
  int sameZone = 0;
  for (const auto& r : rows) {
    const std::string what =
        QStringLiteral("%1%2 %3 %4").arg(r.zone).arg(r.band).arg(r.easting).arg(r.northing).toStdString();
    double lat = 0, lon = 0;
    UtmToLatLon(int16_t(r.zone), r.band, float(r.easting), float(r.northing), kWgs84Major, kWgs84Minor, lat, lon);
    // A metre of northing in single precision is 1e-5 degrees.
    EXPECT_NEAR(lat, r.lat, 1.5e-5) << what;
    EXPECT_NEAR(lon, r.lon, 1.5e-5 / std::cos(r.lat * M_PI / 180)) << what;

    int16_t zone = 0;
    QString band;
    float e = 0, n = 0;
    UtmFromLatLon(r.lat, r.lon, kWgs84Major, kWgs84Minor, zone, band, e, n);
    EXPECT_EQ(band, r.band) << what;
    if (zone != r.zone) {
      // Only the widened zones of south-west Norway and Svalbard differ from the plain
      // 6 degree zones used here.
      const bool norway = r.lat >= 56 && r.lat < 64 && r.lon >= 3 && r.lon < 12;
      const bool svalbard = r.lat >= 72 && r.lon >= 0 && r.lon < 42;
      EXPECT_TRUE(norway || svalbard) << what << " gave zone " << zone;
      continue;
    }
    ++sameZone;
    // GPSBabel's table is in whole metres.
    EXPECT_NEAR(e, r.easting, 0.6) << what;
    EXPECT_NEAR(n, r.northing, 1.5) << what;
  }
  EXPECT_GT(sameZone, 25);
}

}  // namespace
}  // namespace bw
