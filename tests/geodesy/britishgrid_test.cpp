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
  const auto origin = NgrGridFromLatLon(49, -2);
  ASSERT_TRUE(origin);
  EXPECT_NEAR(origin->EastingKm, 400, 1e-9);
  EXPECT_NEAR(origin->NorthingKm, -100, 1e-9);

  // cs2cs EPSG:4277 EPSG:27700: 52 N 1 W is 468643.1081, 234025.7899.
  const auto g = NgrGridFromLatLon(52, -1);
  ASSERT_TRUE(g);
  EXPECT_NEAR(g->EastingKm * 1000, 468643.1081, 0.001);
  EXPECT_NEAR(g->NorthingKm * 1000, 234025.7899, 0.001);
  const auto ref = FillNgrFields(52, -1);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->Square, QLatin1String("SP"));
  EXPECT_EQ(ref->Easting, QLatin1String("68643"));
  EXPECT_EQ(ref->Northing, QLatin1String("34026"));

  // The reference read back lies within its rounding to whole metres (cs2cs EPSG:27700
  // EPSG:4277 of 468643, 234026: 52.0000019020, -1.0000015331).
  double lat = 0, lon = 0;
  ASSERT_TRUE(ReadNgrFields(ref->Square, ref->Easting, ref->Northing, lat, lon));
  EXPECT_NEAR(lat, 52.0000019020, 1e-9);
  EXPECT_NEAR(lon, -1.0000015331, 1e-9);

  ASSERT_TRUE(ReadNgrFields(QStringLiteral("SV"), QStringLiteral("00000"), QStringLiteral("00000"), lat, lon));
  EXPECT_NEAR(lat, 49.7661858107, 9e-8);  // a centimetre, 400 km from the central meridian
  EXPECT_NEAR(lon, -7.5564485186, 1.4e-7);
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
    (NgrGridFromLatLon(51, mid)->EastingKm < 499.7 ? west : east) = mid;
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
      {std::nan(""), 0}, {52, std::nan("")}, {HUGE_VAL, 0}, {52, -HUGE_VAL},
      {90, -2},          {-90, -2},          {52, 178},  // the far side of the globe
  };
  for (const auto& c : cases) EXPECT_FALSE(FillNgrFields(c.lat, c.lon)) << c.lat << "," << c.lon;
}

TEST(BritishGrid, RefusedReferencesLeaveThePosition) {
  struct Case {
    const char *square, *east, *north;
  } cases[] = {{"sv", "0", "0"},
               {"SI", "0", "0"},
               {"IS", "0", "0"},
               {"S1", "0", "0"},
               {"S", "0", "0"},
               {"", "0", "0"},
               {"SV", "12a", "0"},
               {"SV", "0", ""},
               {"S[", "0", "0"},
               {"@V", "0", "0"},
               {"SV", "0", "x"},
               // Numbers outside the square, or no figure at all.
               {"SV", "1e400", "0"},
               {"SV", "0", "-1e400"},
               {"SV", "100000", "0"},
               {"SV", "0", "-5"},
               // Squares outside the lettered grid (west of S, south of V, north of H).
               {"AA", "0", "0"},
               {"ZZ", "0", "0"},
               {"QV", "0", "0"},
               {"BA", "0", "0"}};
  for (const auto& c : cases) {
    double lat = 12.5, lon = -3.25;
    EXPECT_FALSE(
        ReadNgrFields(QString::fromUtf8(c.square), QString::fromUtf8(c.east), QString::fromUtf8(c.north), lat, lon))
        << c.square << " " << c.east << " " << c.north;
    EXPECT_EQ(lat, 12.5);
    EXPECT_EQ(lon, -3.25);
  }
  // Every square of the grid reads, from its south-west corner to the last metre.
  double lat = 0, lon = 0;
  EXPECT_TRUE(ReadNgrFields(QStringLiteral("SV"), QStringLiteral("0"), QStringLiteral("0"), lat, lon));
  EXPECT_TRUE(ReadNgrFields(QStringLiteral("HP"), QStringLiteral("99999"), QStringLiteral("99999"), lat, lon));
  EXPECT_TRUE(ReadNgrFields(QStringLiteral("JV"), QStringLiteral("0"), QStringLiteral("0"), lat, lon));
  EXPECT_TRUE(ReadNgrFields(QStringLiteral("NCX"), QStringLiteral("1"), QStringLiteral("2"), lat, lon));
}

// Outside reference: PROJ's National Grid from OSGB36 latitude/longitude and back: the
// series hold it to a centimetre both ways over Great Britain. First a table made with
// cs2cs, then the live comparison.
TEST(BritishGrid, AgreesWithProj) {
  struct Case {
    double lat, lon, e, n;
  } table[] = {
      {60.5, -7.5, 98132.5003, 1192152.6953},
      {50, 2, 686600.5248, 18834.8359},
      {57.1, -3.3, 321250.1166, 801733.0047},
      {52, -1, 468643.1081, 234025.7899},
  };
  for (const auto& c : table) {
    const auto g = NgrGridFromLatLon(c.lat, c.lon);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->EastingKm * 1000, c.e, 0.01) << c.lat << "," << c.lon;
    EXPECT_NEAR(g->NorthingKm * 1000, c.n, 0.01) << c.lat << "," << c.lon;
    const auto p = NgrGridToLatLon(c.e / 1000, c.n / 1000);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->Latitude, c.lat, 1e-7) << c.lat << "," << c.lon;
    EXPECT_NEAR(p->Longitude, c.lon, 1e-7 / std::cos(c.lat * M_PI / 180)) << c.lat << "," << c.lon;
  }

  std::vector<std::pair<double, double>> points;
  for (double lat = 49.8; lat <= 60.9; lat += 0.5)
    for (double lon = -8; lon <= 2.01; lon += 0.5) points.emplace_back(lat, lon);
  QStringList input;
  for (const auto& [lat, lon] : points) input << QStringLiteral("%1 %2").arg(lat, 0, 'f', 9).arg(lon, 0, 'f', 9);
  const auto out = test::RunTool(QStringLiteral("cs2cs"), {"-f", "%.4f", "EPSG:4277", "EPSG:27700"}, input);
  BW_REQUIRE_TOOL(out, "cs2cs");
  ASSERT_EQ(out->size(), input.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const auto [lat, lon] = points[i];
    const auto ref = test::Numbers(out->at(int(i)));
    ASSERT_GE(ref.size(), 2u);
    const auto g = NgrGridFromLatLon(lat, lon);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->EastingKm * 1000, ref[0], 0.01) << lat << "," << lon;
    EXPECT_NEAR(g->NorthingKm * 1000, ref[1], 0.01) << lat << "," << lon;

    // And back from PROJ's grid position: a centimetre is 9e-8 degrees of latitude.
    const auto p = NgrGridToLatLon(ref[0] / 1000, ref[1] / 1000);
    if (ref[0] < 0 || ref[1] < 0) {
      EXPECT_FALSE(p) << lat << "," << lon;  // outside the lettered grid
      continue;
    }
    ASSERT_TRUE(p) << lat << "," << lon;
    EXPECT_NEAR(p->Latitude, lat, 9e-8) << lat << "," << lon;
    EXPECT_NEAR(p->Longitude, lon, 9e-8 / std::cos(lat * M_PI / 180)) << lat << "," << lon;

    // A whole reference of the fields: its easting and northing truncated to metres.
    if (ref[0] < 1000000 && ref[1] < 1500000) {
      const NgrReference r = ReferenceOf(ref[0], ref[1]);
      double la = 0, lo = 0;
      ASSERT_TRUE(ReadNgrFields(r.Square, r.Easting, r.Northing, la, lo)) << lat << "," << lon;
      EXPECT_NEAR(la, lat, 2e-5) << lat << "," << lon;
      EXPECT_NEAR(lo, lon, 2e-5 / std::cos(lat * M_PI / 180)) << lat << "," << lon;
    }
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
      // The three-parameter shift is good to some 10 m; the grid itself adds nothing. The
      // square is the same unless that close to its edge.
      const auto [e, n] = GridMetres(ref->Square, ref->Easting.toDouble(), ref->Northing.toDouble());
      const auto [re, rn] = GridMetres(r.square, r.east, r.north);
      EXPECT_NEAR(e, re, 15) << what;
      EXPECT_NEAR(n, rn, 15) << what;
      if (r.east > 15 && r.east < 99985 && r.north > 15 && r.north < 99985) {
        EXPECT_EQ(ref->Square, r.square) << what;
      }

      // Read back and shifted to WGS-84: the shift's error again, no more.
      double lat = 0, lon = 0;
      ASSERT_TRUE(ReadNgrFields(r.square, QString::number(r.east), QString::number(r.north), lat, lon));
      nc.FromLat = lat;
      nc.FromLon = lon;
      ASSERT_TRUE(MolodenskyTransform(nc, Shift(false)));
      EXPECT_NEAR(nc.ToLat, r.lat, 15.0 / 111000) << what;
      EXPECT_NEAR(nc.ToLon, r.lon, 15.0 / 111000 / std::cos(r.lat * M_PI / 180)) << what;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 15);
}

}  // namespace
}  // namespace bw
