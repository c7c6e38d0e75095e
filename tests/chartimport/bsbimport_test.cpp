// The shared rules of the BSB importers: descriptions, longitudes, the flat header, the
// catalogue row and its membership, and the safe copy of chart files.
#include "chartimport/bsbimport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <cmath>

#include "bsbsupport.h"
#include "filesizelimit.h"

namespace bw {
namespace {

using namespace bsbimport;

ChartHeader Header(const QString& title, const QString& inset, const QString& file = QStringLiteral("ABC_1"),
                   const QString& ext = QStringLiteral("KAP")) {
  ChartHeader h;
  h.title = title;
  h.inset = inset;
  h.fileName = file;
  h.fileExt = ext;
  return h;
}

TEST(BsbDescriptions, WizardTitlesAndDescriptionsFitTheColumn) {
  struct Case {
    QString title, inset, file, expected;
  };
  const QString forty = QString(40, QLatin1Char('T'));
  const Case cases[] = {
      {"Harbour", "HARBOUR", "ABC_1.KAP", "Harbour [ABC_1]"},
      {"Approaches", "Inner harbour", "12345_2.KAP", "Approaches, Inner harbour [12345_2]"},
      {"", "Inset only", "X.KAP", "Inset only [X]"},
      {forty + "cut", "", "12345_2.KAP", forty + " [12345_2]"},
  };
  for (const Case& c : cases) {
    int untitled = 0;
    const QString d = WizardDescription(WizardTitle(Header(c.title, c.inset), untitled), c.file);
    EXPECT_EQ(d, c.expected);
    EXPECT_LE(d.size(), kDescriptionWidth);
  }
  int untitled = 7;
  EXPECT_EQ(WizardTitle(Header(QString(), QString()), untitled), QStringLiteral("BSBChart 7"));
  EXPECT_EQ(untitled, 8);
  // A file name too long for the column is cut too; the description still fits.
  const QString longName = QString(60, QLatin1Char('n')) + QStringLiteral(".KAP");
  const QString d = WizardDescription(QStringLiteral("Title"), longName);
  EXPECT_EQ(d.size(), kDescriptionWidth);
  EXPECT_TRUE(d.startsWith(QStringLiteral(" [nnn")));
}

TEST(BsbDescriptions, FolderImporterNamesCutAndQuotesBlanked) {
  EXPECT_EQ(FolderImporterDescription(Header(QString(), QString(), "NZ1", "KAP")),
            QStringLiteral("BSB Chart [NZ1.KAP]"));
  // Cut to 35, then trimmed.
  const QString forty = QStringLiteral("Abcdefghij Abcdefghij Abcdefghij A xxxxx");
  EXPECT_EQ(FolderImporterDescription(Header(forty, QString(), "F", "KAP")),
            QStringLiteral("Abcdefghij Abcdefghij Abcdefghij A [F.KAP]"));
  EXPECT_EQ(FolderImporterDescription(Header("St John's", QString(), "F", "KAP")), QStringLiteral("St John s [F.KAP]"));
  EXPECT_LE(FolderImporterDescription(Header("T", QString(), QString(70, QLatin1Char('f')), "KAP")).size(),
            kDescriptionWidth);
  EXPECT_EQ(ReplaceQuotes(QStringLiteral("a'b''c")), QStringLiteral("a b  c"));
}

TEST(BsbRules, LongitudesScalesAndNames) {
  EXPECT_DOUBLE_EQ(NormaliseLongitude(190), -170);
  EXPECT_DOUBLE_EQ(NormaliseLongitude(-190), 170);
  EXPECT_DOUBLE_EQ(NormaliseLongitude(540), 180);
  EXPECT_DOUBLE_EQ(NormaliseLongitude(179.5), 179.5);
  EXPECT_DOUBLE_EQ(NormaliseLongitude(-725), -5);
  EXPECT_NEAR(LongitudeSpan(179, -179), 2, 1e-12);
  EXPECT_NEAR(LongitudeSpan(-76.5, -76.2), 0.3, 1e-12);
  EXPECT_EQ(SplitBSBFileName(QStringLiteral("12345_1.KAP")), std::make_pair(QString("12345"), QString(".KAP")));
  EXPECT_EQ(SplitBSBFileName(QStringLiteral("NZ61401.KAP")), std::make_pair(QString("NZ61401"), QString(".KAP")));
  EXPECT_EQ(ScaleText(-80000), QStringLiteral("-80000"));
  EXPECT_EQ(ShortText(QString()), QStringLiteral("N/A"));
  EXPECT_EQ(ShortText(QStringLiteral("2012-03-04 revised")), QStringLiteral("2012-03-04 revi"));
  EXPECT_EQ(DatumCodeText(kUndefinedDatumCode), QStringLiteral("UND"));
}

// The scales in the middle of a chart, through a conversion made for the test: spherical
// Mercator turned by `turn` degrees on its picture, `east` pixels to a minute of longitude
// and `north` to a minute of meridional parts. Whichever way the chart is turned, and on
// either side of 180°, the two scales come out as the chart has them, not swapped.
TEST(BsbRules, CentreScalesAreTheChartsWhicheverWayItIsTurned) {
  constexpr double kPi = 3.14159265358979323846, kParts = 10800 / kPi;  // minutes a radian
  struct Case {
    const char* name;
    double turn, east, north, lat0, lon0;
  } cases[] = {
      {"north up", 0, 884, 884, 44.45, -75.8},        {"turned 45°", 45, 884, 884, 44.45, -75.8},
      {"turned 90°", 90, 400, 400, 29.2, -90.1},      {"turned -16.5°", -16.53, 295, 295, 33.8, -78.6},
      {"upside down", 180, 1300, 1300, 32.7, -117.2}, {"turned 30°, across 180°", 30, 600, 600, -16.8, 179.99},
      {"on the equator", 60, 150, 150, 0, 10},        {"stretched, turned 30°", 30, 500, 800, 52, 5},
  };
  const int w = 6000, h = 4000;
  for (const Case& c : cases) {
    const double a = c.turn * kPi / 180;
    const double mp0 = kParts * std::log(std::tan(kPi / 4 + c.lat0 * kPi / 360));
    const PixelPosition conversion = [&](double x, double y, double& lat, double& lon) {
      // Picture x runs east and y south when the chart is north up; turned, both turn.
      const double ux = x - w / 2.0, uy = -(y - h / 2.0);
      const double east = (std::cos(a) * ux - std::sin(a) * uy) / c.east;
      const double north = (std::sin(a) * ux + std::cos(a) * uy) / c.north;
      lat = (2 * std::atan(std::exp((mp0 + north) / kParts)) - kPi / 2) * 180 / kPi;
      lon = NormaliseLongitude(c.lon0 + east / 60);
      return true;
    };
    double milelat = 0, milelon = 0;
    ASSERT_TRUE(CentreScales(w, h, conversion, milelat, milelon)) << c.name;
    EXPECT_NEAR(milelat / c.north, 1, 1e-4) << c.name;
    EXPECT_NEAR(milelon / c.east, 1, 1e-4) << c.name;
  }
  // Points that cannot be placed, or that all land on one line: no scale.
  const PixelPosition fails = [](double, double, double&, double&) { return false; };
  const PixelPosition oneLine = [](double x, double, double& lat, double& lon) {
    lat = 50 + x / 1e4;
    lon = 5 + x / 1e4;
    return true;
  };
  for (const auto& [conversion, width] : {std::pair{fails, w}, {oneLine, w}, {oneLine, 0}}) {
    double milelat = 1, milelon = 1;
    EXPECT_FALSE(CentreScales(width, h, conversion, milelat, milelon));
    EXPECT_EQ(milelat, 0);
    EXPECT_EQ(milelon, 0);
  }
}

TEST(BsbRules, FlatHeaderTextsTakeTheirCounts) {
  std::array<uint8_t, kFlatHeaderSize> r{};
  auto text = [&](size_t at, const char* s, int32_t count) {
    memcpy(r.data() + at, s, strlen(s));
    qToLittleEndian<qint32>(count, r.data() + at + 256);
  };
  qToLittleEndian<qint32>(637, r.data() + 8);
  qToLittleEndian<qint32>(665, r.data() + 12);
  qToLittleEndian<qint32>(42240, r.data() + 32);
  qToBigEndian<quint32>(kUndefinedDatumCode, r.data() + 608);
  text(1816, "LAKE VERMILION", 4);  // the count rules, not the terminator
  text(2336, "INSET", 0);
  text(612, "Carte d\x92\x8Cuvre \x96 C\xF4te", 20);  // the chart's own texts are Windows-1252
  text(2864, "C\xC3\xB4te", 5);                       // the file's name as the file system spells it
  text(3644, "05/2009", 7);
  text(1148, "FEET", 4);
  text(3124, ".KAP", 4);
  const ChartHeader h = ParseFlatHeader(r.data());
  EXPECT_EQ(h.width, 637);
  EXPECT_EQ(h.height, 665);
  EXPECT_EQ(h.scale, 42240);
  EXPECT_EQ(h.title, QStringLiteral("LAKE"));
  EXPECT_TRUE(h.inset.isEmpty());
  EXPECT_EQ(h.datumText, QStringLiteral("Carte d\u2019\u0152uvre \u2013 C\u00f4te"));
  EXPECT_EQ(h.fileName, QStringLiteral("C\u00f4te"));
  EXPECT_EQ(h.editionDate, QStringLiteral("05/2009"));
  EXPECT_EQ(h.depth, QStringLiteral("FEET"));
  EXPECT_EQ(h.fileExt, QStringLiteral("KAP"));
  EXPECT_TRUE(DatumUndefined(h));
}

class BsbStore : public test::BsbFixture {};

TEST_F(BsbStore, ReimportRewritesTheRowAndKeepsOneMembership) {
  ChartRow row;
  row.description = QStringLiteral("Harbour [ABC_1]");
  row.bitmap = QStringLiteral("/charts/ABC_1.KAP");
  row.scale = QStringLiteral("12000");
  const int folder = FindOrAddFolder(*db_, QStringLiteral("Coast"));
  EXPECT_EQ(FindOrAddFolder(*db_, QStringLiteral("Coast")), folder);
  const int chart = StoreChart(*db_, row, folder).chart;
  row.bitmap = QStringLiteral("/elsewhere/ABC_1.KAP");
  row.description = QStringLiteral("HARBOUR [abc_1]");  // found without regard to case, kept
  EXPECT_EQ(StoreChart(*db_, row, folder).chart, chart);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts")), 1);
  EXPECT_EQ(members(folder), 1);
  const auto r = db_->QueryNative(QStringLiteral("SELECT description, bitmap, x3, mercator, BSB FROM Charts")).first();
  EXPECT_EQ(r[0].toString(), QStringLiteral("Harbour [ABC_1]"));
  EXPECT_EQ(r[1].toString(), QStringLiteral("/elsewhere/ABC_1.KAP"));
  EXPECT_EQ(r[2].toDouble(), -1);
  EXPECT_EQ(r[3].toLong(), -1);
  EXPECT_EQ(r[4].toLong(), -1);
  EXPECT_EQ(FindOrAddFolder(*db_, QString()), 0);
}

TEST_F(BsbStore, ARefusedMembershipLeavesNoChartRow) {
  exec(QStringLiteral("DROP TABLE \"Folder charts\""));
  ChartRow row;
  row.description = QStringLiteral("Harbour [ABC_1]");
  EXPECT_THROW(StoreChart(*db_, row, 3), jet::Error);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Charts")), 0);
}

TEST(BsbCopy, NeverOntoItselfAndOnlyWhenComplete) {
  QTemporaryDir dir;
  const QString src = dir.filePath(QStringLiteral("A.KAP"));
  {
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("chart bytes");
  }
  auto read = [](const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  // Onto itself, by the same path, by a different spelling and through a linked folder.
  EXPECT_TRUE(CopyChartFile(src, src));
  EXPECT_TRUE(CopyChartFile(src, dir.path() + QStringLiteral("/./A.KAP")));
  ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("link"))));
  EXPECT_TRUE(CopyChartFile(src, dir.filePath(QStringLiteral("link/A.KAP"))));
  EXPECT_EQ(read(src), QByteArray("chart bytes"));

  QDir(dir.path()).mkdir(QStringLiteral("dest"));
  const QString dst = dir.filePath(QStringLiteral("dest/A.KAP"));
  {
    QFile f(dst);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  EXPECT_FALSE(CopyChartFile(dir.filePath(QStringLiteral("missing.KAP")), dst));
  EXPECT_EQ(read(dst), QByteArray("old"));
  EXPECT_FALSE(CopyChartFile(src, dir.filePath(QStringLiteral("nofolder/A.KAP"))));
  EXPECT_TRUE(CopyChartFile(src, dst));
  EXPECT_EQ(read(dst), QByteArray("chart bytes"));
  EXPECT_EQ(QDir(dir.filePath(QStringLiteral("dest"))).entryList(QDir::Files), QStringList{"A.KAP"});
  // A disk too full for a 9000-byte header: not copied, said why, the old copy whole;
  // with room the next copy works.
  const QString header = dir.filePath(QStringLiteral("B.BSB"));
  {
    QFile f(header);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(9000, 'h'));
  }
  const QString headerCopy = dir.filePath(QStringLiteral("dest/B.BSB"));
  {
    QFile f(headerCopy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old header");
  }
  QString reason;
  {
    const test::FileSizeLimit full(4096);
    EXPECT_FALSE(CopyChartFile(header, headerCopy, &reason));
  }
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_EQ(read(headerCopy), QByteArray("old header"));
  EXPECT_EQ(QDir(dir.filePath(QStringLiteral("dest"))).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"A.KAP", "B.BSB"}));
  EXPECT_TRUE(CopyChartFile(header, headerCopy));
  EXPECT_EQ(read(headerCopy), QByteArray(9000, 'h'));
  // A companion named in another case is found.
  EXPECT_EQ(FindFileAnyCase(dir.filePath(QStringLiteral("a.kap"))), src);
  EXPECT_TRUE(FindFileAnyCase(dir.filePath(QStringLiteral("b.kap"))).isEmpty());
}

}  // namespace
}  // namespace bw
