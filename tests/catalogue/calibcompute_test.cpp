// The calibration computed from reference points, without the window: the checks, the
// Mercator scales and their check, the corners, and old calibration files.
#include "catalogue/calibcompute.h"
#include "geodesy/lonrange.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "catalogue/calibpicture.h"
#include "catalogue/chtfile.h"
#include "store/state.h"

namespace bw {
namespace {

// Spherical Mercator in minutes of meridional parts, written out here so the tests do not
// lean on the program's own routine: 7915.7 log10 tan(45 + lat/2).
double Parts(double lat) { return 7915.7 * std::log10(std::tan((45 + lat / 2) * M_PI / 180)); }
// Inverse of Parts: dividing by 7915.7 and raising ten to the result undoes the logarithm, the
// arctangent gives 45 + lat/2, so 45 comes off and the rest is doubled. Zero parts give tan 45 = 1
// and so latitude 0.
double LatOfParts(double mp) { return (std::atan(std::pow(10.0, mp / 7915.7)) * 180 / M_PI - 45) * 2; }

// A synthetic Mercator chart: `k` twips per minute both ways, (lat0, lon0) at (x0, y0).
struct Mercator {
  // Picture y runs downwards while latitude runs up, so a higher latitude gets a smaller y. Tests
  // fill these five values in this order.
  double lat0, lon0, x0, y0, k;
  CalibPoint at(double lat, double lon) const {
    // The difference is brought into -180 to 180, so that a point beyond the antimeridian lies on
    // its near side: from 179.9 to -179.8 gives -359.7, then 0.3 degrees east.
    double d = lon - lon0;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    // Longitude is turned from degrees into minutes with the factor 60; Parts is in minutes
    // already and must not get it too.
    return CalibPoint{true, x0 + d * 60 * k, y0 - (Parts(lat) - Parts(lat0)) * k, lat, lon};
  }
};

// Fills points 1 and 2 only. Point 3 and the margins keep their defaults, so a test that needs
// margins sets them afterwards.
CalibInput MercatorInput(const Mercator& m, double lat1, double lon1, double lat2, double lon2) {
  CalibInput in;
  in.mercator = true;
  in.p[0] = m.at(lat1, lon1);
  in.p[1] = m.at(lat2, lon2);
  in.pictureWidth = 12000;
  in.pictureHeight = 9000;
  return in;
}

// The rows start from the good points a, b and c and spoil one thing at a time, so that the
// expected answer can only come from that change.
TEST(CalibrationCheck, RefusesPointsThatGiveNoCalibration) {
  // The three make a right-angled triangle: c has the column and longitude of a, and the row and
  // latitude of b. That keeps them off one line in the picture as well as in position.
  const CalibPoint a{true, 1000, 1000, 52.0, 4.0};
  const CalibPoint b{true, 5000, 4000, 51.9, 4.2};
  const CalibPoint c{true, 1000, 4000, 51.9, 4.0};
  struct Case {
    const char* name;
    // Decides which rules a row meets: Mercator rows leave point 3 empty and must still pass, the
    // others need it.
    bool mercator;
    CalibPoint p1, p2, p3;
    CalibProblem expected;
  };
  // A third point at 0,0 counts as not marked even with its flag set, while x = 0 alone is a real
  // place on the left edge. The two rows for points in line use midpoints of a and b: 3000,2500 in
  // the picture, and 51.95, 4.1 in position. Sharing just one of x and y is already refused for
  // Mercator, as that direction would have no scale.
  const Case cases[] = {
      {"good Mercator", true, a, b, {}, CalibProblem::None},
      {"equal latitudes", true, a, {true, 5000, 4000, 52.0, 4.2}, {}, CalibProblem::LatitudesSame},
      {"equal longitudes", true, a, {true, 5000, 4000, 51.9, 4.0}, {}, CalibProblem::LongitudesSame},
      {"latitudes apart pass", true, a, {true, 5000, 4000, 52.0 + 1e-4, 4.2}, {}, CalibProblem::None},
      // Any difference passes the latitude test; one too small to measure gives no scale.
      {"latitudes a hair apart", true, a, {true, 5000, 4000, 52.0 + 1e-9, 4.2}, {}, CalibProblem::TooClose},
      {"point 2 unmarked", true, a, {false, 0, 0, 51.9, 4.2}, {}, CalibProblem::Point2NotMarked},
      {"point 1 unmarked", true, {false, 0, 0, 52.0, 4.0}, b, {}, CalibProblem::Point1NotMarked},
      {"same column", true, a, {true, 1000, 4000, 51.9, 4.2}, {}, CalibProblem::SameXOrY},
      {"same row", true, a, {true, 5000, 1000, 51.9, 4.2}, {}, CalibProblem::SameXOrY},
      {"latitude past the pole", true, a, {true, 5000, 4000, 91, 4.2}, {}, CalibProblem::OutOfRange},
      {"three points", false, a, b, c, CalibProblem::None},
      {"point 3 unmarked", false, a, b, {}, CalibProblem::ThreePointsNeeded},
      {"point 3 at the corner", false, a, b, {true, 0, 0, 51.9, 4.0}, CalibProblem::ThreePointsNeeded},
      {"point 3 on the left edge", false, a, b, {true, 0, 4000, 51.9, 4.0}, CalibProblem::None},
      {"picture points in line", false, a, b, {true, 3000, 2500, 51.8, 4.0}, CalibProblem::PointsOnOneLine},
      {"positions in line", false, a, b, {true, 1000, 4000, 51.95, 4.1}, CalibProblem::PointsOnOneLine},
      {"two points the same", false, a, a, c, CalibProblem::PointsOnOneLine},
  };
  for (const Case& k : cases) {
    CalibInput in;
    in.mercator = k.mercator;
    in.p[0] = k.p1;
    in.p[1] = k.p2;
    in.p[2] = k.p3;
    EXPECT_EQ(CheckCalibrationPoints(in), k.expected) << k.name;
  }
}

TEST(MercatorFit, ScalesComeFromTheTwoPoints) {
  // 1 minute of longitude 1000 twips; latitude scale the same in meridional parts.
  const Mercator m{52.0, 4.0, 1000, 1000, 1000};
  // 0.1 degree of longitude is 6 minutes and the points lie 6000 twips apart, which gives 1000
  // twips per minute.
  const MercatorFit f = FitMercator(MercatorInput(m, 52.0, 4.0, 51.9, 4.1));
  EXPECT_NEAR(f.milelon, 1000, 1e-6);
  EXPECT_NEAR(f.milelat, 1000, 0.2);  // single-precision meridional parts
  EXPECT_TRUE(f.fits);
}

TEST(MercatorFit, PointOnTheWrongSideIsQuestioned) {
  // Point 1 sits at x 6000 to leave room on its left: point 2 falls at 6000 + 6 * 1000 = 12000,
  // and mirrored about point 1 it lands at 2 * 6000 - 12000 = 0.
  const Mercator m{52.0, 4.0, 6000, 4000, 1000};
  CalibInput in = MercatorInput(m, 52.0, 4.0, 51.9, 4.1);
  // Point 2 lies east of point 1 but was marked to its left.
  in.p[1].x = 2 * in.p[0].x - in.p[1].x;
  const MercatorFit f = FitMercator(in);
  // The wrong side shows in this flag alone. The scales look the same as for a well marked chart,
  // so they cannot be used to detect it.
  EXPECT_FALSE(f.fits);
  EXPECT_NEAR(f.milelon, 1000, 1e-6) << "the scales stay absolute";
}

TEST(MercatorFit, ChartAcrossTheAntimeridianFitsTheShortWayRound) {
  const Mercator m{-17.0, 179.9, 2000, 2000, 500};
  // Point 2 lies 0.3 degrees or 18 minutes east, at x 2000 + 18 * 500 = 11000. Going the long way,
  // the same 9000 twips would be spread over 21582 minutes and give a scale near 0.4.
  const CalibInput in = MercatorInput(m, -17.0, 179.9, -17.2, -179.8);
  const MercatorFit f = FitMercator(in);
  EXPECT_TRUE(f.fits);
  EXPECT_NEAR(f.milelon, 500, 1e-6);  // 0.3 degrees apart, not 359.7
  // The result is signed, from the first longitude to the second with east positive, so swapping
  // the arguments turns the sign.
  EXPECT_NEAR(LongitudeDifference(179.9, -179.8), 0.3, 1e-9);
  EXPECT_NEAR(LongitudeDifference(-179.8, 179.9), -0.3, 1e-9);
}

// Corners of the drawn area against the synthetic projection; the chart on screen keeps
// its own calibration.
TEST(CalibrationCorners, MercatorNorthSouthAndAcrossTheAntimeridian) {
  // The chart state is shared by the whole process, so it is reset before and after to keep the
  // values set here away from other tests.
  resetShared();
  struct Case {
    const char* name;
    Mercator m;
    double lat2, lon2;
  };
  const Case cases[] = {
      {"north", {52.0, 4.0, 3000, 2000, 800}, 51.8, 4.3},
      {"south", {-41.2, 174.7, 3000, 2000, 800}, -41.4, 175.0},
      {"antimeridian", {-16.9, 179.85, 3000, 2000, 800}, -17.1, -179.9},
  };
  for (const Case& k : cases) {
    // These values differ from what the computed chart would have: it is Mercator, and no case
    // lies at latitude 10. If ComputeCorners left its own calibration in the shared chart, the
    // checks at the end of the loop would show it.
    auto& chart = shared().chart;
    chart.ChartCal.mercator = 0;
    chart.ChartCal.latitude1 = 10;
    chart.ChartBySdk = true;
    chart.CalibrationOk = false;
    CalibInput in = MercatorInput(k.m, k.m.lat0, k.m.lon0, k.lat2, k.lon2);
    // Four different margins, so that two of them mixed up cannot go unnoticed. The drawn area
    // runs from x 150 to 12000 - 450 = 11550 and from y 300 to 9000 - 600 = 8400.
    in.leftMargin = 150, in.topMargin = 300, in.rightMargin = 450, in.bottomMargin = 600;
    const ChartCorners c = ComputeCorners(in, FitMercator(in));
    // Mercator::at solved for the longitude. In the north case 150 lies 2850 twips left of point
    // 1, which is 3.5625 minutes, so the edge is at 4 - 0.059375 = 3.940625.
    const double lonAt = [&] {
      double l = k.m.lon0 + (150 - k.m.x0) / k.m.k / 60;
      return l > 180 ? l - 360 : l;
    }();
    // Only the antimeridian case is brought round here: 179.85 + 8550 / 800 / 60 = 180.028125
    // becomes -179.971875, so lonmin is then greater than lonmax.
    double lonMax = k.m.lon0 + (in.pictureWidth - 450 - k.m.x0) / k.m.k / 60;
    if (lonMax > 180) lonMax -= 360;
    // With 800 twips to a minute this is about 0.00004 degree.
    const double tolerance = 2.0 / k.m.k / 60;  // two twips
    EXPECT_NEAR(c.lonmin, lonAt, tolerance) << k.name;
    EXPECT_NEAR(c.lonmax, lonMax, tolerance) << k.name;
    // The top margin gives the highest latitude because y runs down. Parts are added to those of
    // point 1 and only then turned back, since latitude itself is not linear in y.
    EXPECT_NEAR(c.latmax, LatOfParts(Parts(k.m.lat0) + (k.m.y0 - 300) / k.m.k), 1e-4) << k.name;
    EXPECT_NEAR(c.latmin, LatOfParts(Parts(k.m.lat0) + (k.m.y0 - (in.pictureHeight - 600)) / k.m.k), 1e-4) << k.name;
    EXPECT_EQ(chart.ChartCal.mercator, 0) << "the chart on screen keeps its calibration";
    EXPECT_EQ(chart.ChartCal.latitude1, 10);
    EXPECT_TRUE(chart.ChartBySdk);
    EXPECT_FALSE(chart.CalibrationOk);
  }
  resetShared();
}

TEST(CalibrationCorners, ThreePointChartAcrossTheAntimeridian) {
  resetShared();
  // Linear in both directions: 0.001 degree of longitude and of latitude per 10 twips.
  auto point = [](double x, double y) {
    // Point 2 at x 9000 comes to 180.4 and is stored as -179.6, while points 1 and 3 stay at 179.6
    // and 179.7. The three thus lie on both sides of the antimeridian.
    double lon = 179.5 + x / 10 * 0.001;
    if (lon > 180) lon -= 360;
    return CalibPoint{true, x, y, -18.0 - y / 10 * 0.001, lon};
  };
  CalibInput in;
  in.mercator = false;
  in.p[0] = point(1000, 1000);
  in.p[1] = point(9000, 1500);
  in.p[2] = point(2000, 7000);
  // No margins are set, so the corners expected below are those of the whole picture: x 0 and
  // 10000, y 0 and 8000.
  in.pictureWidth = 10000, in.pictureHeight = 8000;
  // An assertion, because corners from refused points would mean nothing.
  ASSERT_EQ(CheckCalibrationPoints(in), CalibProblem::None);
  // An empty fit will do here: without Mercator the corners follow from the three points, not from
  // the two scales.
  const ChartCorners c = ComputeCorners(in, MercatorFit{});
  EXPECT_NEAR(c.lonmin, 179.5, 1e-6);
  EXPECT_NEAR(c.latmax, -18.0, 1e-6);
  EXPECT_NEAR(c.lonmax, -179.5, 1e-6);  // 180.5 brought round
  EXPECT_NEAR(c.latmin, -18.8, 1e-6);
  resetShared();
}

TEST(CalibrationLoader, ChosenByExtensionWhateverItsCase) {
  struct Case {
    const char* path;
    CalibLoader loader;
  };
  // Two paths have a folder that ends in another kind's extension, such as /old.gif/chart.pcx, and
  // one has a folder named gifs. Only the extension of the file itself may decide.
  const Case cases[] = {
      {"/maps/HARBOUR.PCX", CalibLoader::ImageBox},      {"/maps/harbour.bmp", CalibLoader::Platform},
      {"/old.gif/chart.pcx", CalibLoader::ImageBox},     {"/maps/chart.Jpg", CalibLoader::Platform},
      {"/maps/harbour.cht", CalibLoader::ChtFile},       {"/x.cht/harbour.png", CalibLoader::ImageBox},
      {"/maps/gifs/harbour.tif", CalibLoader::ImageBox},
  };
  for (const Case& k : cases) EXPECT_EQ(ChooseCalibLoader(QLatin1String(k.path)), k.loader) << k.path;
}

TEST(CalibrationLoader, FilterOffersEachReadableKindOnce) {
  // The filter is one string of pairs parted by bars, a description and then its patterns. Even
  // places therefore hold texts and odd places patterns, and the number of parts must be even.
  const QStringList parts = CalibFileFilter().split(QLatin1Char('|'));
  ASSERT_EQ(parts.size() % 2, 0);
  EXPECT_EQ(parts[0], QStringLiteral("All formats"));
  const QStringList all = parts[1].split(QLatin1Char(';'));
  // A set drops duplicates, so equal sizes mean that no pattern is listed twice.
  EXPECT_EQ(all.size(), QSet<QString>(all.begin(), all.end()).size());
  QStringList offered;
  // Starts at 3 to step over the \"All formats\" pair at 0 and 1, then takes the pattern of each
  // later pair.
  for (int i = 3; i < parts.size(); i += 2) offered << parts[i];
  // Every kind offered on its own is in "All formats", and nothing else is.
  EXPECT_EQ(QSet<QString>(offered.begin(), offered.end()), QSet<QString>(all.begin(), all.end()));
  for (const char* own : {"*.CHT", "*.PCX"}) EXPECT_TRUE(offered.contains(QLatin1String(own))) << own;

  // Kinds Qt cannot read here are not offered (TIFF and Targa need Qt's extra plugins;
  // Windows metafiles Qt never reads).
  const auto formats = QImageReader::supportedImageFormats();
  // Compared with what Qt reports on this machine instead of a fixed answer, so the test holds
  // with and without the extra plugins.
  EXPECT_EQ(offered.contains(QStringLiteral("*.TIF")), formats.contains("tiff"));
  EXPECT_EQ(offered.contains(QStringLiteral("*.TGA")), formats.contains("tga"));
  EXPECT_FALSE(offered.contains(QStringLiteral("*.WMF")));
  EXPECT_FALSE(offered.contains(QStringLiteral("*.EMF")));

  // Every offered kind that Qt also writes loads as the calibration loads it.
  QTemporaryDir dir;
  // Width and height differ, so a loader that swapped them would fail the size check.
  QImage picture(12, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  // DIB is written as BMP and PNM as PPM, since those are the same formats under another
  // extension. Patterns not in this map, *.CHT and *.PCX among them, are passed over in the loop.
  const QMap<QString, const char*> writers = {{"*.BMP", "bmp"}, {"*.DIB", "bmp"}, {"*.JPG", "jpg"},
                                              {"*.PNG", "png"}, {"*.PBM", "pbm"}, {"*.PGM", "pgm"},
                                              {"*.PPM", "ppm"}, {"*.PNM", "ppm"}, {"*.TIF", "tiff"}};
  for (const QString& pattern : offered) {
    if (!writers.contains(pattern)) continue;
    // Drops the \"*.\" of the pattern: \"*.BMP\" gives chart.BMP. The loader is then chosen from
    // that extension.
    const QString path = dir.filePath(QStringLiteral("chart.") + pattern.mid(2));
    ASSERT_TRUE(picture.save(path, writers[pattern])) << pattern.toStdString();
    const CalibPictureResult r = LoadCalibPicture(path, ChooseCalibLoader(path));
    EXPECT_EQ(r.error, 0) << pattern.toStdString();
    EXPECT_EQ(r.image.size(), picture.size()) << pattern.toStdString();
  }
}

// ---------------------------------------------------------------- .CHT files

struct ChtSlot {
  QByteArray name;  // up to 25 bytes, NUL filled
  float lat = 0, lon = 0, x = 0, y = 0, projection = 0;
  QByteArray bitmap;
  // A negative value means the true length of `bitmap`; any other is written as it stands, so that
  // a test can make a record whose length field is wrong.
  int lengthOverride = -1;
};

// Builds one record of 128 bytes: the name at 0, five floats from 25 to 44, a two-byte length at
// 45 and the bitmap name from 47 to the end, which leaves 81 bytes for it. Longer texts are cut,
// so they cannot run into the next field.
QByteArray Slot(const ChtSlot& s) {
  QByteArray b(128, '\0');
  std::memcpy(b.data(), s.name.constData(), std::min<qsizetype>(25, s.name.size()));
  // The offsets are odd, so the value is copied byte by byte and never stored through a float
  // pointer. Little-endian order is forced, which keeps the record the same on every host.
  auto putF = [&](int off, float v) {
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian(bits, b.data() + off);
  };
  putF(25, s.lat);
  putF(29, s.lon);
  putF(33, s.x);
  putF(37, s.y);
  putF(41, s.projection);
  const int n = s.lengthOverride >= 0 ? s.lengthOverride : int(s.bitmap.size());
  qToLittleEndian(quint16(n), b.data() + 45);
  std::memcpy(b.data() + 47, s.bitmap.constData(), std::min<qsizetype>(81, s.bitmap.size()));
  return b;
}

TEST(ChtFile, RecordsAsWritten) {
  // Both texts end in blanks that are part of what is written, and the length field of the bitmap
  // name counts them.
  const ChtSlot r1{"Harbour of Ijmuiden  ", 52.46f, 4.58f, 100, 50, 0, "D:\\OLD\\CHARTS\\HARBOUR.BMP  "};
  const ChtSlot extra{"Extra", 52.40f, 4.70f, 900, 650, 0, ""};
  const ChtSlot lower{"extra point", 52.40f, 4.70f, 900, 650, 0, ""};

  ChtFile f = DecodeChtFile(Slot(r1) + Slot(extra));
  ASSERT_EQ(f.error, 0);
  EXPECT_EQ(f.point1.name, QStringLiteral("Harbour of Ijmuiden")) << "trailing blanks and NULs go";
  // The raw name keeps its full 25 bytes, padding included, next to the trimmed one.
  EXPECT_EQ(f.point1.rawName.size(), 25);
  EXPECT_EQ(f.point1.bitmapName, QStringLiteral("D:\\OLD\\CHARTS\\HARBOUR.BMP"));
  EXPECT_FLOAT_EQ(f.point1.x, 100);
  EXPECT_FLOAT_EQ(f.point2.x, 900) << "record 2 marked Extra is point 2";
  EXPECT_FLOAT_EQ(f.point2.latitude, 52.40f);

  // Without the exact marker the second record is ignored and point 2 repeats point 1, hence x 100
  // and not 900.
  f = DecodeChtFile(Slot(r1) + Slot(lower));
  ASSERT_EQ(f.error, 0);
  EXPECT_FLOAT_EQ(f.point2.x, 100) << "\"extra\" in small letters is not the marker";
  f = DecodeChtFile(Slot(r1));
  ASSERT_EQ(f.error, 0);
  EXPECT_FLOAT_EQ(f.point2.latitude, 52.46f) << "one slot only: point 2 is point 1";

  // A fraction and a negative number must come through unrounded and unclamped.
  for (float projection : {0.0f, 2.5f, -1.0f}) {
    ChtSlot p = r1;
    p.projection = projection;
    EXPECT_FLOAT_EQ(DecodeChtFile(Slot(p)).point1.projection, projection);
  }
}

TEST(ChtFile, BrokenFilesFail) {
  ChtSlot longName{"Too long", 52, 4, 1, 1, 0, "A.BMP"};
  // One more than the 81 bytes the record has room for.
  longName.lengthOverride = 82;
  EXPECT_NE(DecodeChtFile(Slot(longName)).error, 0) << "a name longer than its slot";
  EXPECT_EQ(DecodeChtFile(QByteArray(40, '\0')).error, 62) << "shorter than record 1";
  // Every comparison with a NaN is false, so a range check that only asks whether a value lies
  // outside its limits would let this one through.
  ChtSlot nan{"Bad", std::nanf(""), 4, 1, 1, 0, "A.BMP"};
  EXPECT_NE(DecodeChtFile(Slot(nan)).error, 0);
  ChtSlot far{"Bad", 95, 4, 1, 1, 0, "A.BMP"};
  EXPECT_NE(DecodeChtFile(Slot(far)).error, 0);

  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("NONE.CHT"));
  // The folder was made just now and is empty, so the file is certain to be missing.
  EXPECT_EQ(ReadChtFile(missing).error, 53);
  EXPECT_FALSE(QFile::exists(missing)) << "reading creates nothing";
}

TEST(ChtFile, PictureIsLookedForBesideTheFile) {
  // The folder stored in the record belongs to the machine that wrote it, so only the file name is
  // kept and joined to the folder of the .CHT file, with that path's own separator. A stored name
  // without a folder comes back unchanged.
  EXPECT_EQ(ChtPicturePath(QStringLiteral("C:\\IMPORT\\HARBOUR.CHT"), QStringLiteral("D:\\OLD\\CHARTS\\HARBOUR.BMP")),
            QStringLiteral("C:\\IMPORT\\HARBOUR.BMP"));
  EXPECT_EQ(ChtPicturePath(QStringLiteral("/import/harbour.cht"), QStringLiteral("D:\\OLD\\HARBOUR.BMP")),
            QStringLiteral("/import/HARBOUR.BMP"));
  EXPECT_EQ(ChtPicturePath(QStringLiteral("C:\\IMPORT\\HARBOUR.CHT"), QStringLiteral("HARBOUR.BMP")),
            QStringLiteral("HARBOUR.BMP"));
}

}  // namespace
}  // namespace bw
