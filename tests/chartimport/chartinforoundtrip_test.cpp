// Every kind of chart the catalogue holds, exported as a chart information file of version
// 3.0 and 2.0 and imported again, comes back with the calibration it had: the real NOAA
// and LINZ charts through the BSB wizard and the folder importer, a chart across the 180th
// meridian as the wizard stores it, and calibrated and tiled pictures kept in pixels.
#include <QDir>
#include <QFile>
#include <cmath>
#include <map>

#include "bsbsupport.h"
#include "catalogue/chartinfoexport.h"
#include "chartimport/bsbchartimport.h"
#include "chartimport/bsbfolderimport.h"
#include "chartimport/bsbimport.h"
#include "chartimport/chartinfoimport.h"
#include "chartview/calibration.h"
#include "geodesy/sailing.h"

namespace bw {
namespace {

constexpr double kTpp = 15;

// A chart's calibration in pixels and pixels per minute, whatever units its importer kept.
struct Calibration {
  bool mercator = false;
  bool library = false;  // a BSB chart, placed by the chart library
  double lat[3] = {}, lon[3] = {}, x[3] = {}, y[3] = {};
  double maxx = 0, maxy = 0, milelat = 0, milelon = 0;
  double latmin = 0, latmax = 0, lonmin = 0, lonmax = 0;
  double margin[4] = {};  // top, bottom, left, right
};

double MercatorParts(double lat1, double lat2) {
  return std::fabs(double(MeridionalParts(float(lat2)) - MeridionalParts(float(lat1))));
}
double Span(double lon1, double lon2) { return std::fabs(std::remainder(lon2 - lon1, 360.0)); }

std::map<QString, Calibration> Calibrations(jet::Database& db) {
  std::map<QString, Calibration> m;
  for (const auto& r : db.QueryNative(QStringLiteral(
           "SELECT description, mercator, bsb, latitude1, longitude1, latitude2, longitude2, latitude3, longitude3, "
           "x1, y1, x2, y2, x3, y3, maxx, maxy, milelat, milelon, latmin, latmax, lonmin, lonmax, top_margin, "
           "bottom_margin, left_margin, right_margin FROM Charts"))) {
    Calibration c;
    c.mercator = r[1].toLong() != 0;
    const bool twips = r[2].toLong() != 0;  // the BSB importers keep points and margins in twips
    c.library = twips;
    const double unit = twips ? kTpp : 1;
    for (int i = 0; i < 3; ++i) {
      c.lat[i] = r[3 + 2 * i].toDouble();
      c.lon[i] = r[4 + 2 * i].toDouble();
      c.x[i] = r[9 + 2 * i].toDouble() / unit;
      c.y[i] = r[10 + 2 * i].toDouble() / unit;
    }
    c.maxx = r[15].toDouble();
    c.maxy = r[16].toDouble();
    // The BSB importers' scales are read from the picture between the two corners, per
    // pixel, whichever importer stored them.
    c.milelat = twips ? std::fabs(c.y[1] - c.y[0]) / MercatorParts(c.lat[0], c.lat[1]) : r[17].toDouble();
    c.milelon = twips ? std::fabs(c.x[1] - c.x[0]) / (60 * Span(c.lon[0], c.lon[1])) : r[18].toDouble();
    c.latmin = r[19].toDouble(), c.latmax = r[20].toDouble();
    c.lonmin = r[21].toDouble(), c.lonmax = r[22].toDouble();
    for (int i = 0; i < 4; ++i) c.margin[i] = r[23 + i].toDouble() / unit;
    m[r[0].toString()] = c;
  }
  return m;
}

class ChartInfoRoundTrip : public test::BsbFixture {
 protected:
  void SetUp() override {
    test::BsbFixture::SetUp();
    importDir_ = home_.path() + QStringLiteral("/import/");
    QDir().mkpath(importDir_);
  }

  // The charts of the catalogue written in `version` and imported again into an empty one.
  void exportAndImport(int version, const QList<int>& charts) {
    const catalogue::ChiExport out =
        version == 3 ? catalogue::ChartInfoV3(*db_, charts, true) : catalogue::ChartInfoV2(*db_, charts);
    ASSERT_TRUE(out.refusedChart.isEmpty()) << out.refusedChart.toStdString();
    const QString path = importDir_ + QStringLiteral("charts%1.chi").arg(version);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(out.text);
    f.close();
    // Version 3 wants each picture beside the file.
    for (const auto& r : db_->QueryNative(QStringLiteral("SELECT bitmap FROM Charts"))) {
      QFile p(importDir_ + QFileInfo(r[0].toString()).fileName());
      ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    }
    exec(QStringLiteral("DELETE FROM \"Folder charts\""));
    exec(QStringLiteral("DELETE FROM Charts"));
    const ChartInfoImportResult r = ImportChartInfoData(*db_, path, false, int16_t(version), {});
    ASSERT_TRUE(r.committed) << messages_.lastText().toStdString();
    ASSERT_EQ(r.stored, charts.size());
    EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
  }

  QString importDir_;
};

void ExpectSameBounds(const Calibration& is, const Calibration& was, const std::string& name) {
  EXPECT_NEAR(is.latmin, was.latmin, 1e-5) << name;
  EXPECT_NEAR(is.latmax, was.latmax, 1e-5) << name;
  EXPECT_NEAR(std::remainder(is.lonmin - was.lonmin, 360), 0, 1e-5) << name;
  EXPECT_NEAR(std::remainder(is.lonmax - was.lonmax, 360), 0, 1e-5) << name;
  EXPECT_LE(std::fabs(is.lonmin), 180) << name;
  EXPECT_LE(std::fabs(is.lonmax), 180) << name;
}

TEST_F(ChartInfoRoundTrip, EveryKindOfChartComesBackWithItsCalibrationInBothVersions) {
  const QStringList noaa = test::RealCharts(QStringLiteral("noaa"));
  const QStringList linz = test::RealCharts(QStringLiteral("linz"));
  if (noaa.isEmpty() || linz.isEmpty()) GTEST_SKIP() << "the real charts are missing";
  // The wizard: every real chart.
  for (const QStringList& charts : {noaa, linz}) {
    bsbimport::WizardRun run;
    run.searchFolder = QFileInfo(charts.first()).absolutePath() + QLatin1Char('/');
    run.chartDir = shared().settings.ChartDir;
    for (const QString& path : charts) {
      const bsbimport::ImportResult r = bsbimport::ImportBSBChart(*db_, QFileInfo(path).fileName(), 116, run);
      ASSERT_TRUE(r.ok) << path.toStdString() << ": " << r.statusText.toStdString();
    }
  }
  // The folder importer.
  {
    bsbimport::FolderImportRun run;
    run.chosenDatum = 116;
    run.chartDir = shared().settings.ChartDir;
    bsbimport::DatumAnswers answers;
    answers.ApplyAll = true;
    answers.NewDatum = 116;
    // Under a name of its own: the file the wizard stored would be that chart again.
    const QString other = importDir_ + QStringLiteral("folder-") + QFileInfo(linz.first()).fileName();
    ASSERT_TRUE(QFile::copy(linz.first(), other));
    ASSERT_TRUE(bsbimport::ImportFolderChart(*db_, other, run, answers, {}));
  }
  // A chart across the 180th meridian as the wizard stores it: corners (0, 0) and
  // (1000, 1000) at 179.5 E and 179.5 W, margins of 10 pixels, bounds folded.
  {
    bsbimport::ChartRow row;
    row.description = QStringLiteral("Across [FIJI]");
    row.bitmap = QStringLiteral("/charts/FIJI.KAP");
    row.datum = 116;
    row.latitude1 = -16.5, row.longitude1 = 179.5, row.latitude2 = -17, row.longitude2 = -179.5;
    row.x2 = row.maxx = 1000 * kTpp;
    row.y2 = row.maxy = 1000 * kTpp;
    row.topMargin = row.bottomMargin = row.leftMargin = row.rightMargin = 10 * kTpp;
    row.milelat = 1000 / MercatorParts(-16.5, -17);
    row.milelon = 1000.0 / 60;
    ChartCalibration cal;
    cal.mercator = -1;
    cal.latitude1 = -16.5, cal.longitude1 = 179.5;
    cal.milelat = row.milelat * kTpp, cal.milelon = row.milelon * kTpp;
    ChartPixelToLatLon(cal, 10 * kTpp, 10 * kTpp, row.latmax, row.lonmin);
    ChartPixelToLatLon(cal, 990 * kTpp, 990 * kTpp, row.latmin, row.lonmax);
    ASSERT_LT(row.lonmax, row.lonmin);  // folded, as the bridge gives it
    row.scale = QStringLiteral("1:50000");
    bsbimport::StoreChart(*db_, row, 0);
  }
  // Pictures calibrated in the catalogue and a tiled chart: pixels, per-pixel scales.
  exec(QStringLiteral(
           "INSERT INTO Charts (description, bitmap, mercator, datum, latitude1, longitude1, latitude2, longitude2, "
           "latitude3, longitude3, x1, y1, x2, y2, x3, y3, maxx, maxy, latmin, lonmin, latmax, lonmax, milelat, "
           "milelon, "
           "top_margin, bottom_margin, left_margin, right_margin, Scale, Depth, Revised, bsb) VALUES "
           "('Calibrated', '/p/c.png', -1, 116, 52, 4, 51, 5, 0, 0, 0, 0, 620, 1000, 0, 0, 9300, 15000, 51, 4, "
           "52, 5, ?1, ?4, 0, 0, 0, 0, ' ', ' ', ' ', 0), "
           "('Skewed', '/p/s.png', 0, 116, -36, 174.5, -36, 175, -37, 174.5, 0, 0, 500, 0, 0, 400, 7500, 6000, -37, "
           "174.5, -36, 175, 0, 0, 0, 0, 0, 0, ' ', ' ', ' ', 0), "
           "('Tiled', '/p/t.wdf', -1, 116, 40, -10, 39, -9, 0, 0, 0, 0, 2000, 2600, 1000, 1300, 30000, 39000, 39, -10, "
           "40, -9, ?2, ?3, 0, 0, 0, 0, ' ', ' ', ' ', 0)"),
       {1000 / MercatorParts(52, 51), 2600 / MercatorParts(40, 39), 2000.0 / 60, 620.0 / 60});

  const std::map<QString, Calibration> before = Calibrations(*db_);
  // Version 2.0 holds the Mercator charts whose values fit its columns: not a chart of
  // three points, nor one of more than 999 pixels to a minute.
  QList<int> all, mercator;
  for (const auto& r : db_->QueryNative(QStringLiteral("SELECT chart, description FROM Charts ORDER BY chart"))) {
    const int key = int(r[0].toLong());
    all << key;
    const QString refused = catalogue::ChartInfoV2(*db_, {key}).refusedChart;
    if (refused.isEmpty()) mercator << key;
    if (r[1].toString() == QLatin1String("Skewed")) EXPECT_EQ(refused, QStringLiteral("Skewed"));
  }
  ASSERT_GE(all.size(), 14);
  ASSERT_GE(mercator.size(), 8);
  const auto keep = db_->QueryNative(QStringLiteral("SELECT * FROM Charts ORDER BY chart"));

  for (int version : {3, 2}) {
    SCOPED_TRACE(version);
    // Start again from the rows as the importers stored them.
    exec(QStringLiteral("DELETE FROM Charts"));
    const int columns = int(keep.first().size());
    QStringList marks;
    for (int i = 1; i <= columns; ++i) marks << QStringLiteral("?%1").arg(i);
    for (const auto& row : keep)
      exec(QStringLiteral("INSERT INTO Charts VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), row);
    exportAndImport(version, version == 3 ? all : mercator);
    const std::map<QString, Calibration> after = Calibrations(*db_);
    ASSERT_EQ(after.size(), size_t(version == 3 ? all.size() : mercator.size()));
    for (const auto& [description, is] : after) {
      const std::string name = description.toStdString();
      ASSERT_TRUE(before.count(description)) << name;
      const Calibration& was = before.at(description);
      EXPECT_EQ(is.mercator, was.mercator) << name;
      EXPECT_EQ(is.maxx, was.maxx) << name;
      EXPECT_EQ(is.maxy, was.maxy) << name;
      if (was.library) {
        // Placed where the chart library placed it: the corners of its charted area; a
        // chart drawn north up in Mercator, as the one across the meridian, keeps its
        // scales too (one drawn askew has none of its own).
        if (description.startsWith(QLatin1String("Across"))) {
          EXPECT_NEAR(is.milelat / was.milelat, 1, 1e-5) << name;
          EXPECT_NEAR(is.milelon / was.milelon, 1, 1e-5) << name;
        }
        ExpectSameBounds(is, was, name);
        continue;
      }
      const int points = was.mercator ? 2 : 3;
      // Version 2 writes five decimals and whole pixels.
      const double deg = version == 3 ? 1e-9 : 6e-6, px = version == 3 ? 1e-6 : 0.5;
      for (int i = 0; i < points; ++i) {
        EXPECT_NEAR(is.lat[i], was.lat[i], deg) << name << " point " << i;
        EXPECT_NEAR(std::remainder(is.lon[i] - was.lon[i], 360), 0, deg) << name << " point " << i;
        EXPECT_LE(std::fabs(is.lon[i]), 180) << name;
        EXPECT_NEAR(is.x[i], was.x[i], px) << name << " point " << i;
        EXPECT_NEAR(is.y[i], was.y[i], px) << name << " point " << i;
      }
      if (was.mercator) {
        EXPECT_NEAR(is.milelat, was.milelat, std::max(1e-5 * was.milelat, version == 3 ? 0.0 : 6e-6)) << name;
        EXPECT_NEAR(is.milelon, was.milelon, std::max(1e-9 * was.milelon, version == 3 ? 0.0 : 6e-6)) << name;
      }
      if (version == 3)
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(is.margin[i], was.margin[i], 1e-4) << name << " margin " << i;
      ExpectSameBounds(is, was, name);
    }
  }
}

}  // namespace
}  // namespace bw
