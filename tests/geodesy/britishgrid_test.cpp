#include "geodesy/britishgrid.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <cmath>

#include "geodesy/datum.h"
#include "outsidetool.h"
#include "testsupport.h"

namespace bw {
namespace {

// The letter table, north row first: a reference names a 100 km square of it twice over.
const QString kLetters = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVWXYZ");

// Full grid metres of a reference, from the table (S is the 500 km square at the origin).
std::pair<double, double> GridMetres(const QString& square, double e, double n) {
  const int l1 = int(kLetters.indexOf(square[0])), l2 = int(kLetters.indexOf(square[1]));
  const double east = (l1 % 5 - 2) * 500000.0 + (l2 % 5) * 100000.0 + e;
  const double north = (3 - l1 / 5) * 500000.0 + (4 - l2 / 5) * 100000.0 + n;
  return {east, north};
}

// A reference made from full grid metres, from the table.
NgrReference ReferenceOf(double east, double north) {
  const int e = int(east), n = int(north);
  const int c1 = 2 + e / 500000, r1 = 3 - n / 500000;
  const int c2 = (e % 500000) / 100000, r2 = 4 - (n % 500000) / 100000;
  return {QString(kLetters[r1 * 5 + c1]) + kLetters[r2 * 5 + c2], QString::number(e % 100000),
          QString::number(n % 100000)};
}

TEST(BritishGrid, GridPositionAndReference) {
  const NgrGridPosition origin = NgrGridFromLatLon(49, -2);
  EXPECT_DOUBLE_EQ(origin.EastingKm, 400);
  EXPECT_DOUBLE_EQ(origin.NorthingKm, -100);

  const NgrGridPosition g = NgrGridFromLatLon(52, -1);
  EXPECT_NEAR(g.EastingKm, 468.643, 0.0005);
  EXPECT_NEAR(g.NorthingKm, 234.029, 0.0005);
  const auto ref = FillNgrFields(52, -1);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->Square, QLatin1String("SP"));
  EXPECT_EQ(ref->Easting, QStringLiteral("%1").arg(std::lround(g.EastingKm * 1000) % 100000, 5, 10, QLatin1Char('0')));
  EXPECT_EQ(ref->Northing,
            QStringLiteral("%1").arg(std::lround(g.NorthingKm * 1000) % 100000, 5, 10, QLatin1Char('0')));

  // Reading the reference back moves the position: the two formulas are not inverses.
  double lat = 0, lon = 0;
  ASSERT_TRUE(ReadNgrFields(ref->Square, ref->Easting, ref->Northing, lat, lon));
  EXPECT_NEAR(lat, 51.99962, 5e-6);
  EXPECT_NEAR(lon, -1.00023, 5e-6);

  ASSERT_TRUE(ReadNgrFields(QStringLiteral("SV"), QStringLiteral("00000"), QStringLiteral("00000"), lat, lon));
  EXPECT_NEAR(lat, 49.76636, 5e-6);
  EXPECT_NEAR(lon, -7.55452, 5e-6);
}

TEST(BritishGrid, SquareLetters) {
  struct Case {
    double lat, lon;
    const char* square;
  } cases[] = {{58.5, -5, "NC"},   {57, -3, "NO"},     {51.5, 0, "TQ"},   {60.2, -1.2, "HU"},
               {50.1, -5.5, "SW"}, {54.6, -5.9, "NW"}, {52.6, 1.3, "TG"}, {56.5, -6.9, "NL"}};
  for (const auto& c : cases) {
    const auto ref = FillNgrFields(c.lat, c.lon);
    ASSERT_TRUE(ref) << c.lat << "," << c.lon;
    EXPECT_EQ(ref->Square, QLatin1String(c.square)) << c.lat << "," << c.lon;
    EXPECT_EQ(ref->Easting.size(), 5);
    EXPECT_EQ(ref->Northing.size(), 5);
  }
}

TEST(BritishGrid, JustWestOfASquareBoundary) {
  // The 500 km line between SU and TQ, 300 m to its west at 51 N.
  double west = -2, east = 2;
  for (int i = 0; i < 200; ++i) {
    const double mid = (west + east) / 2;
    (NgrGridFromLatLon(51, mid).EastingKm < 499.7 ? west : east) = mid;
  }
  const auto ref = FillNgrFields(51, (west + east) / 2);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->Square, QLatin1String("SU"));
  EXPECT_EQ(ref->Easting, QLatin1String("99700"));
}

TEST(BritishGrid, NoReferenceOutsideTheLetters) {
  struct Case {
    double lat, lon;
  } cases[] = {
      {49, -2},   // northing -100 km
      {40, 0},    // far south
      {52, -20},  // west of the origin
      {52, 12},   // 1000 km east and more
      {64, -2},   // 1500 km north and more
      {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_FALSE(FillNgrFields(c.lat, c.lon)) << c.lat << "," << c.lon;
}

TEST(BritishGrid, RefusedReferencesLeaveThePosition) {
  struct Case {
    const char *square, *east, *north;
  } cases[] = {{"sv", "0", "0"}, {"SI", "0", "0"}, {"IS", "0", "0"},   {"S1", "0", "0"},
               {"S", "0", "0"},  {"", "0", "0"},   {"SV", "12a", "0"}, {"SV", "0", ""},
               {"S[", "0", "0"}, {"@V", "0", "0"}, {"SV", "0", "x"}};
  for (const auto& c : cases) {
    double lat = 12.5, lon = -3.25;
    EXPECT_FALSE(
        ReadNgrFields(QString::fromUtf8(c.square), QString::fromUtf8(c.east), QString::fromUtf8(c.north), lat, lon))
        << c.square << " " << c.east << " " << c.north;
    EXPECT_EQ(lat, 12.5);
    EXPECT_EQ(lon, -3.25);
  }
  // Every square of the table reads, and the numbers may lie outside the square.
  double lat = 0, lon = 0;
  EXPECT_TRUE(ReadNgrFields(QStringLiteral("AA"), QStringLiteral("0"), QStringLiteral("0"), lat, lon));
  EXPECT_TRUE(ReadNgrFields(QStringLiteral("ZZ"), QStringLiteral("150000"), QStringLiteral("-5"), lat, lon));
  EXPECT_TRUE(ReadNgrFields(QStringLiteral("NCX"), QStringLiteral("1"), QStringLiteral("2"), lat, lon));
}

// Outside reference: PROJ's National Grid from OSGB36 latitude/longitude.
TEST(BritishGrid, AgreesWithProj) {
  std::vector<std::pair<double, double>> points;
  for (double lat = 50; lat <= 60.6; lat += 0.5)
    for (double lon = -7.5; lon <= 2.01; lon += 0.5) points.emplace_back(lat, lon);
  QStringList input;
  for (const auto& [lat, lon] : points) input << QStringLiteral("%1 %2").arg(lat).arg(lon);
  const auto out = test::RunTool(QStringLiteral("cs2cs"), {"-f", "%.3f", "EPSG:4277", "EPSG:27700"}, input);
  BW_REQUIRE_TOOL(out, "cs2cs");
  ASSERT_EQ(out->size(), input.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const auto [lat, lon] = points[i];
    const auto ref = test::Numbers(out->at(int(i)));
    ASSERT_GE(ref.size(), 2u);
    // The short forward series holds the grid to 5 m east and 20 m north over Great
    // Britain.
    const NgrGridPosition g = NgrGridFromLatLon(lat, lon);
    EXPECT_NEAR(g.EastingKm * 1000, ref[0], 5) << lat << "," << lon;
    EXPECT_NEAR(g.NorthingKm * 1000, ref[1], 20) << lat << "," << lon;

    // The spherical inverse drifts northwards: within 150 m up to 54.5 N, and growing to
    // some 750 m of latitude at 60.5 N.
    const NgrReference r = ReferenceOf(ref[0], ref[1]);
    double la = 0, lo = 0;
    ASSERT_TRUE(ReadNgrFields(r.Square, r.Easting, r.Northing, la, lo));
    const double tolerance = (lat <= 54.5 ? 150.0 : 800.0) / 111000;
    EXPECT_NEAR(la, lat, tolerance) << lat << "," << lon;
    EXPECT_NEAR(lo, lon, 150.0 / 111000 / std::cos(lat * M_PI / 180)) << lat << "," << lon;
  }
}

// Outside reference: GPSBabel's tables of British towns, as grid references and as WGS-84
// positions. The grid works on OSGB36, so the positions are first shifted from WGS-84 to
// OSGB36 with the three-parameter shift (375, -111, 431 m, Airy) that GPSBabel also uses.
struct BngRow {
  QString square;
  double east, north, lat, lon;
};

std::vector<BngRow> ReadGpsbabelBng(const QString& csvPath, const QString& gpxPath) {
  std::vector<BngRow> rows;
  QFile csv(csvPath);
  if (!csv.open(QIODevice::ReadOnly)) return rows;
  csv.readLine();
  while (!csv.atEnd()) {
    const QStringList f = QString::fromUtf8(csv.readLine()).split(QLatin1Char(','));
    if (f.size() < 4) continue;
    rows.push_back({f[1].trimmed(), f[2].trimmed().toDouble(), f[3].trimmed().toDouble(), 0, 0});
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

MolodenskyParams Shift(bool toOsgb) {
  const float wgsA = 6378137.0f, wgsF = float((6378137.0 - 6356752.314245) / 6378137.0);
  const float airyA = 6377563.396f, airyF = float((6377563.396 - 6356256.909) / 6377563.396);
  MolodenskyParams p;
  if (toOsgb) {
    p = {wgsA, wgsF, 0, 0, 0, airyA, airyF, 375, -111, 431};
  } else {
    p = {airyA, airyF, 375, -111, 431, wgsA, wgsF, 0, 0, 0};
  }
  return p;
}

TEST(BritishGrid, AgreesWithGpsbabelTables) {
  int checked = 0;
  for (const char* name : {"grid-bng", "bngtest"}) {
    const QString csv = test::realData(QStringLiteral("grids/%1.csv").arg(QLatin1String(name)));
    const QString gpx = test::realData(
        QStringLiteral("grids/%1.gpx").arg(QLatin1String(name == std::string("grid-bng") ? "grid-bng~csv" : name)));
    BW_REQUIRE_REALDATA(csv);
    BW_REQUIRE_REALDATA(gpx);
    const auto rows = ReadGpsbabelBng(csv, gpx);
    ASSERT_FALSE(rows.empty()) << name;
    for (const auto& r : rows) {
      const std::string what = (r.square + QStringLiteral(" %1 %2").arg(r.east).arg(r.north)).toStdString();
      NavCalcRecord nc;
      nc.FromLat = r.lat;
      nc.FromLon = r.lon;
      ASSERT_TRUE(MolodenskyTransform(nc, Shift(true)));
      const auto ref = FillNgrFields(nc.ToLat, nc.ToLon);
      ASSERT_TRUE(ref) << what;
      // Shift and forward series together land within 15 m (10 m seen), and in the same
      // square unless that close to its edge.
      const auto [e, n] = GridMetres(ref->Square, ref->Easting.toDouble(), ref->Northing.toDouble());
      const auto [re, rn] = GridMetres(r.square, r.east, r.north);
      EXPECT_NEAR(e, re, 15) << what;
      EXPECT_NEAR(n, rn, 15) << what;
      if (r.east > 15 && r.east < 99985 && r.north > 15 && r.north < 99985) {
        EXPECT_EQ(ref->Square, r.square) << what;
      }

      // Read back and shifted to WGS-84: the spherical inverse's drift, as against PROJ.
      double lat = 0, lon = 0;
      ASSERT_TRUE(ReadNgrFields(r.square, QString::number(r.east), QString::number(r.north), lat, lon));
      nc.FromLat = lat;
      nc.FromLon = lon;
      ASSERT_TRUE(MolodenskyTransform(nc, Shift(false)));
      const double tolerance = (r.lat <= 54.5 ? 160.0 : 800.0) / 111000;
      EXPECT_NEAR(nc.ToLat, r.lat, tolerance) << what;
      EXPECT_NEAR(nc.ToLon, r.lon, 160.0 / 111000 / std::cos(r.lat * M_PI / 180)) << what;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 15);
}

}  // namespace
}  // namespace bw
