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

TEST(RdGrid, ShiftFromWgs84ToAmersfoort) {
  // cs2cs EPSG:4326 EPSG:4289 (the Helmert transformation "Amersfoort to WGS 84 (4)"):
  // 52 N 5 E on WGS 84 is 52.000969436 N, 5.000379184 E on Amersfoort.
  double lat = 52, lon = 5;
  ASSERT_TRUE(BesselShift(lat, lon, -1, kWgs84Major, kWgs84Minor));
  EXPECT_NEAR(lat, 52.000969436, 2e-9);
  EXPECT_NEAR(lon, 5.000379184, 2e-9);
  // The transformation is inverted exactly: there and back agrees to a millimetre.
  ASSERT_TRUE(BesselShift(lat, lon, +1, kWgs84Major, kWgs84Minor));
  EXPECT_NEAR(lat, 52, 1e-8);
  EXPECT_NEAR(lon, 5, 1e-8);
}

TEST(RdGrid, RefusesWhatIsNoPositionOrNoGrid) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct Case {
    double lat, lon;
    int16_t direction;
    double major, minor;
  } shifts[] = {
      {nan, 5, -1, kWgs84Major, kWgs84Minor},
      {52, inf, -1, kWgs84Major, kWgs84Minor},
      {91, 5, -1, kWgs84Major, kWgs84Minor},
      {52, 5, 0, kWgs84Major, kWgs84Minor},
      {52, 5, +1, 0, 0},
      {52, 5, -1, kWgs84Minor, kWgs84Major},
      {52, 5, -1, nan, kWgs84Minor},
  };
  for (const auto& c : shifts) {
    double lat = c.lat, lon = c.lon;
    EXPECT_FALSE(BesselShift(lat, lon, c.direction, c.major, c.minor)) << c.lat << "," << c.lon;
    EXPECT_TRUE(lat == c.lat || (std::isnan(lat) && std::isnan(c.lat)));  // untouched
  }

  float x = -1, y = -1;
  for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{{nan, 5}, {52, -inf}, {0, 0}, {-90, 5}, {49, 5}})
    EXPECT_FALSE(RdFromLatLon(lat, lon, x, y)) << lat << "," << lon;
  EXPECT_EQ(x, -1);
  double lat = 7, lon = 7;
  for (const auto& [rx, ry] : std::vector<std::pair<float, float>>{{float(nan), 463000},
                                                                   {155000, float(inf)},
                                                                   {-1, 463000},
                                                                   {280001, 463000},
                                                                   {155000, 299999},
                                                                   {155000, 1e30f}})
    EXPECT_FALSE(RdToLatLon(rx, ry, lat, lon)) << rx << "," << ry;
  EXPECT_EQ(lat, 7);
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
    if (!RdFromLatLon(points[i].first, points[i].second, x, y)) {
      // Only a corner of the box of points lies outside the grid.
      EXPECT_FALSE(ref[0] >= 0 && ref[0] <= 280000 && ref[1] >= 300000 && ref[1] <= 625000)
          << input[int(i)].toStdString();
      continue;
    }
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
    ASSERT_TRUE(RdToLatLon(float(in[0]), float(in[1]), lat, lon));
    EXPECT_NEAR(lat, ref[0], 3e-6) << grid[i].toStdString();  // a quarter metre
    EXPECT_NEAR(lon, ref[1], 4e-6) << grid[i].toStdString();
  }
}

// RD from WGS 84 and back against PROJ's transformation (EPSG:4326 to EPSG:28992 picks
// "Amersfoort to WGS 84 (4)" and the oblique stereographic RD): within a metre over the
// country. First a table made with cs2cs, then the live comparison over the whole grid of
// points, both ways.
TEST(RdGrid, FromWgs84AgreesWithProj) {
  struct Case {
    double lat, lon, x, y;
  } table[] = {
      {52, 5, 128410.0854, 445806.5088},  {50.8, 3.4, 14909.0764, 314134.2116},  {53.5, 7.2, 275291.7728, 614166.7762},
      {51.5, 4, 58681.5034, 391025.0854}, {53.2, 5.8, 182585.2185, 579340.5141}, {52.1, 4.3, 80508.1048, 457419.2893},
  };
  for (const auto& c : table) {
    double lat = c.lat, lon = c.lon;
    float x = 0, y = 0;
    ASSERT_TRUE(BesselShift(lat, lon, -1, kWgs84Major, kWgs84Minor));
    ASSERT_TRUE(RdFromLatLon(lat, lon, x, y));
    EXPECT_NEAR(x, c.x, 1) << c.lat << "," << c.lon;
    EXPECT_NEAR(y, c.y, 1) << c.lat << "," << c.lon;
  }

  const auto points = DutchPoints();
  QStringList input;
  for (const auto& [la, lo] : points) input << QStringLiteral("%1 %2").arg(la, 0, 'f', 6).arg(lo, 0, 'f', 6);
  const auto out = test::RunTool(QStringLiteral("cs2cs"), {"-f", "%.4f", "EPSG:4326", "EPSG:28992"}, input);
  BW_REQUIRE_TOOL(out, "cs2cs");
  ASSERT_EQ(out->size(), input.size());
  QStringList grid;
  for (size_t i = 0; i < points.size(); ++i) {
    const auto ref = test::Numbers(out->at(int(i)));
    ASSERT_GE(ref.size(), 2u);
    double la = points[i].first, lo = points[i].second;
    float x = 0, y = 0;
    ASSERT_TRUE(BesselShift(la, lo, -1, kWgs84Major, kWgs84Minor));
    if (!RdFromLatLon(la, lo, x, y)) continue;  // a corner of the box outside the RD area
    EXPECT_NEAR(x, ref[0], 1) << input[int(i)].toStdString();
    EXPECT_NEAR(y, ref[1], 1) << input[int(i)].toStdString();
    grid << QStringLiteral("%1 %2").arg(ref[0], 0, 'f', 4).arg(ref[1], 0, 'f', 4);
  }
  ASSERT_GT(grid.size(), 30);
  const auto back = test::RunTool(QStringLiteral("cs2cs"), {"-f", "%.9f", "EPSG:28992", "EPSG:4326"}, grid);
  BW_REQUIRE_TOOL(back, "cs2cs");
  ASSERT_EQ(back->size(), grid.size());
  for (int i = 0; i < grid.size(); ++i) {
    const auto in = test::Numbers(grid[i]);
    const auto ref = test::Numbers(back->at(i));
    double lat = 0, lon = 0;
    ASSERT_TRUE(RdToLatLon(float(in[0]), float(in[1]), lat, lon));
    ASSERT_TRUE(BesselShift(lat, lon, +1, kWgs84Major, kWgs84Minor));
    EXPECT_NEAR(lat, ref[0], 9e-6) << grid[i].toStdString();  // a metre
    EXPECT_NEAR(lon, ref[1], 1.5e-5) << grid[i].toStdString();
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
  struct Case {
    double lat, lon;
  } cases[] = {{52, 5},
               {-33.9, 18.4},
               {40.7, -74},
               {-5, 39},
               {83.9, 12.7},
               {-79.9, -100.5},
               {60.5, 5.2},
               {77, 20},
               {-45.5, 170.1},
               {12.3, -61.9},
               {-0.1, -0.1},
               {0.1, 0.1},
               {36.2, 137.9},
               {-68, 77.5},
               {48.4, -123.3},
               {20, -155.9},
               {-23.5, -46.6},
               {65, 2.99},
               // Zone edges and the antimeridian, three degrees from the central meridian.
               {10, 6},
               {10, 5.999999},
               {-10, -6},
               {55, -0.000001},
               {0, 180},
               {0, -180},
               {-60, 179.999},
               {45, -179.999}};
  for (const auto& c : cases) {
    int16_t zone = 0;
    QString band;
    float e = 0, n = 0;
    UtmFromLatLon(c.lat, c.lon, kWgs84Major, kWgs84Minor, zone, band, e, n);
    // Fixed decimals: GeoConvert would read the "e" of "1e-06" as east.
    const QString point = QStringLiteral("%1 %2").arg(c.lat, 0, 'f', 9).arg(c.lon, 0, 'f', 9);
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
    EXPECT_NEAR(std::remainder(lon - c.lon, 360.0), 0, 1e-5) << point.toStdString();
  }
}

TEST(UtmGrid, RefusesWhatIsNoPositionOrOutsideTheGrid) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct Forward {
    double lat, lon, major, minor;
  } forward[] = {
      {nan, 5, kWgs84Major, kWgs84Minor},
      {52, nan, kWgs84Major, kWgs84Minor},
      {52, inf, kWgs84Major, kWgs84Minor},
      {-inf, 5, kWgs84Major, kWgs84Minor},
      {90, 0, kWgs84Major, kWgs84Minor},
      {-90, 0, kWgs84Major, kWgs84Minor},
      {91, 0, kWgs84Major, kWgs84Minor},
      {52, 5, 0, 0},
      {52, 5, kWgs84Major, -1},
  };
  for (const auto& c : forward) {
    int16_t zone = -7;
    QString band = QStringLiteral("?");
    float e = -7, n = -7;
    EXPECT_FALSE(UtmFromLatLon(c.lat, c.lon, c.major, c.minor, zone, band, e, n)) << c.lat << "," << c.lon;
    EXPECT_EQ(zone, -7);
    EXPECT_EQ(band, "?");
    EXPECT_EQ(e, -7);
  }

  struct Inverse {
    int16_t zone;
    const char* band;
    float easting, northing;
  } inverse[] = {
      {0, "U", 500000, 5000000},     {61, "U", 500000, 5000000}, {31, "B", 500000, 5000000},
      {31, "Y", 500000, 5000000},    {31, "", 500000, 5000000},  {31, "U", float(nan), 5000000},
      {31, "U", 500000, float(inf)}, {31, "U", 1e30f, 5000000},  {31, "U", 500000, 99999999999.0f},
      {31, "U", 500000, -1},         {31, "U", 99999, 5000000},  {31, "U", 900001, 5000000},
      {31, "X", 500000, 9999999},  // beyond the pole
  };
  for (const auto& c : inverse) {
    double lat = 7, lon = 7;
    EXPECT_FALSE(UtmToLatLon(c.zone, QLatin1String(c.band), c.easting, c.northing, kWgs84Major, kWgs84Minor, lat, lon))
        << c.zone << c.band << " " << c.easting << " " << c.northing;
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(lon, 7);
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
