// The real NOAA and LINZ charts imported by the wizard and by the folder importer, as a
// user does it, into an empty database: corners against GDAL's georeferencing of each
// file, folder memberships, the chart window showing each chart, the automatic chart
// choice among the overlapping 12205 panels, and the source folder left untouched.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <climits>
#include <map>

#include "bsbsupport.h"
#include "chartimport/bsbchartimport.h"
#include "chartimport/bsbfolderimport.h"
#include "chartimport/bsbimport.h"
#include "chartimport/formbsb.h"
#include "chartimport/gpsimbsb.h"
#include "chartview/chartchoice.h"
#include "geodesy/sailing.h"
#include "store/database/chartrowfix.h"
#include "store/state/navwriter.h"
#include "tests/chartview/chartwindow_support.h"

namespace bw {
namespace {

using test::control;

// What the source folders hold, byte for byte: the import must change none of it.
QMap<QString, QByteArray> FolderDigest(const QString& folder) {
  QMap<QString, QByteArray> m;
  QDir dir(folder);
  for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) {
    QFile file(dir.filePath(f));
    if (!file.open(QIODevice::ReadOnly)) continue;
    m[f] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
  }
  return m;
}

// The scale denominator a KAP file's text header states (KNP/SC=).
long HeaderScale(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return LONG_MAX;
  const QByteArray head = f.read(8192);
  const int at = head.indexOf("SC=");
  if (at < 0) return LONG_MAX;
  bool ok = false;
  const long v = head.mid(at + 3, head.indexOf(',', at) - at - 3).trimmed().toLong(&ok);
  return ok ? v : LONG_MAX;
}

constexpr double kCornerTolerance = 2.5;  // pixels

struct Row {
  QString description, bitmap;
  double lat1, lon1, lat2, lon2, latmin, latmax, lonmin, lonmax, maxx, maxy;
  double top, bottom, left, right, milelat, milelon;
  QString scale, depth, revised;
  int datum, chart;
};

class BsbRealCharts : public test::BsbFixture {
 protected:
  std::map<QString, Row> rows() {
    std::map<QString, Row> m;
    for (const auto& r : db_->QueryNative(QStringLiteral(
             "SELECT description, bitmap, latitude1, longitude1, latitude2, longitude2, latmin, latmax, lonmin, "
             "lonmax, maxx, maxy, Top_margin, Bottom_margin, Left_margin, Right_margin, Scale, Depth, Revised, "
             "datum, chart, milelat, milelon FROM Charts"))) {
      Row row{r[0].toString(),  r[1].toString(),     r[2].toDouble(),    r[3].toDouble(),  r[4].toDouble(),
              r[5].toDouble(),  r[6].toDouble(),     r[7].toDouble(),    r[8].toDouble(),  r[9].toDouble(),
              r[10].toDouble(), r[11].toDouble(),    r[12].toDouble(),   r[13].toDouble(), r[14].toDouble(),
              r[15].toDouble(), r[21].toDouble(),    r[22].toDouble(),   r[16].toString(), r[17].toString(),
              r[18].toString(), int(r[19].toLong()), int(r[20].toLong())};
      m[QFileInfo(row.bitmap).fileName()] = row;
    }
    return m;
  }

  // Pages 1 to 5 of the wizard, with the charts left where they are.
  void RunWizard(const QString& folder, const QString& chartFolder) {
    FormBSB w;
    w.show();
    control<QLineEdit>(&w, "EditPath")->setText(folder);
    click(control<QPushButton>(&w, "ButtonNext"));
    ASSERT_EQ(w.CurrentPage(), 2) << messages_.lastText().toStdString();
    auto* list = control<QTreeWidget>(&w, "ListView");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Checked) << list->topLevelItem(i)->text(3).toStdString();
    click(control<QPushButton>(&w, "ButtonNext"));
    ASSERT_EQ(w.CurrentPage(), 3);
    control<QRadioButton>(&w, "OptionSource")->click();
    click(control<QPushButton>(&w, "ButtonNext"));
    ASSERT_EQ(w.CurrentPage(), 4);
    control<QCheckBox>(&w, "CheckFolder")->setChecked(false);
    control<QComboBox>(&w, "ComboFolder")->setEditText(chartFolder);
    click(control<QPushButton>(&w, "ButtonNext"));
    ASSERT_EQ(w.CurrentPage(), 5);
    auto* results = control<QTreeWidget>(&w, "ListViewResults");
    ASSERT_EQ(results->topLevelItemCount(), list->topLevelItemCount());
    for (int i = 0; i < results->topLevelItemCount(); ++i)
      EXPECT_EQ(results->topLevelItem(i)->text(1), QStringLiteral("Ok"))
          << results->topLevelItem(i)->text(0).toStdString();
    click(control<QPushButton>(&w, "ButtonCancel"));
  }

  void RunFolderImporter(const QString& folder, const QString& chartFolder) {
    shared().settings.LastBSBImportDir = folder;
    auto* w = new gpsimbsb;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    auto* files = control<QListWidget>(w, "File1");
    ASSERT_GT(files->count(), 0);
    EXPECT_EQ(files->selectedItems().size(), files->count());
    control<QComboBox>(w, "Combo1")->setEditText(chartFolder);
    QPointer<gpsimbsb> alive(w);
    click(control<QPushButton>(w, "Command1"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible()) << "the window closes after its run";
  }

  // Every chart's corners where GDAL puts pixel (0, 0) and pixel (W, H). GDAL fits a
  // polynomial to the chart's REF points, the bridge uses the chart's own polynomials;
  // inside the charts they agree within the bridge's tolerance of 2.5 pixels, and at the
  // corners, which both extrapolate, two NOAA charts differ by 2.1 pixels.
  void ExpectCornersAgreeWithGdal(const std::map<QString, Row>& got, const QStringList& charts) {
    for (const QString& chart : charts) {
      const QString name = QFileInfo(chart).fileName();
      auto it = got.find(name);
      ASSERT_NE(it, got.end()) << name.toStdString();
      const Row& r = it->second;
      const QSize size = test::GdalSize(chart);
      ASSERT_TRUE(size.isValid()) << name.toStdString();
      EXPECT_DOUBLE_EQ(r.maxx, 15.0 * size.width());
      EXPECT_DOUBLE_EQ(r.maxy, 15.0 * size.height());
      const auto px = test::GdalPixels(chart, {QPointF(r.lon1, r.lat1), QPointF(r.lon2, r.lat2)});
      ASSERT_EQ(px.size(), 2u) << name.toStdString();
      EXPECT_LE(std::hypot(px[0].x(), px[0].y()), kCornerTolerance)
          << name.toStdString() << " corner (0, 0) at " << px[0].x() << ", " << px[0].y();
      EXPECT_LE(std::hypot(px[1].x() - size.width(), px[1].y() - size.height()), kCornerTolerance)
          << name.toStdString() << " corner (W, H) at " << px[1].x() << ", " << px[1].y();
      EXPECT_GE(r.lonmin, -180);
      EXPECT_LT(r.lonmax, 180);
    }
  }
};

TEST_F(BsbRealCharts, WizardImportsEveryChartShowsItAndChoosesTheMostDetailed) {
  const QStringList noaa = test::RealCharts(QStringLiteral("noaa")), linz = test::RealCharts(QStringLiteral("linz"));
  BW_REQUIRE_REALDATA(test::realData(QStringLiteral("charts")));
  if (!test::HaveGdal()) GTEST_SKIP() << "gdal-bin is not installed";
  ASSERT_FALSE(noaa.isEmpty());
  ASSERT_FALSE(linz.isEmpty());
  const QString noaaDir = QFileInfo(noaa.first()).absolutePath(), linzDir = QFileInfo(linz.first()).absolutePath();
  const auto before = FolderDigest(noaaDir), beforeLinz = FolderDigest(linzDir);

  RunWizard(noaaDir, QStringLiteral("NOAA"));
  RunWizard(linzDir, QStringLiteral("LINZ"));

  const auto got = rows();
  ASSERT_EQ(got.size(), size_t(noaa.size() + linz.size()));
  ExpectCornersAgreeWithGdal(got, noaa + linz);
  // Each chart is in its folder, once; the main chart list was refilled.
  for (const auto& [name, r] : got) {
    const QString folder = name.startsWith(QLatin1String("NZ")) ? QStringLiteral("LINZ") : QStringLiteral("NOAA");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"Folder charts\" m JOIN Folders f ON f.folder = m.folder "
                                   "WHERE f.description = ?1 AND m.chart = ?2"),
                    {folder, r.chart}),
              1)
        << name.toStdString();
    EXPECT_TRUE(r.description.size() <= 50 && r.description.endsWith(QLatin1Char(']')));
    EXPECT_EQ(r.datum, 116) << "WGS-84 unless chosen otherwise";
  }
  EXPECT_EQ(mainList_->count(), int(got.size()));
  EXPECT_EQ(FolderDigest(noaaDir), before);
  EXPECT_EQ(FolderDigest(linzDir), beforeLinz);
  EXPECT_EQ(got.at(QStringLiteral("12205_12.KAP")).description, QStringLiteral("LITTLE RIVER EXTENSION [12205_12]"));
  // Scale and depth units as the headers state them (KNP/SC=, UN=).
  EXPECT_EQ(got.at(QStringLiteral("12205_12.KAP")).scale, QStringLiteral("80000"));
  EXPECT_EQ(got.at(QStringLiteral("12205_12.KAP")).depth, QStringLiteral("FEET"));
  EXPECT_EQ(got.at(QStringLiteral("NZ61401.KAP")).scale, QStringLiteral("100000"));
  EXPECT_EQ(got.at(QStringLiteral("NZ61401.KAP")).depth, QStringLiteral("METRES"));

  // The chart window opens each imported chart through the bridge.
  test::ChartSettings();
  for (const auto& [name, r] : got) {
    Measured(shared().nav).CurrentLat = float((r.lat1 + r.lat2) / 2);
    Measured(shared().nav).CurrentLon = float((r.lon1 + r.lon2) / 2);
    shared().chart.ChartName = r.description;
    shared().chart.TracksheetShown = false;
    shared().chart.ChartBySdk = false;
    test::ChartWindow cw(800, 600);
    cw.window->Load();
    EXPECT_TRUE(shared().chart.ChartBySdk) << name.toStdString() << ": " << messages_.lastText().toStdString();
    EXPECT_FALSE(shared().chart.TracksheetShown) << name.toStdString();
  }

  // The automatic choice over the imported catalogue. The three 12205 panels lie side by
  // side (their borders do not overlap, by GDAL as by the rows), so a position inside each
  // panel's border is held by that panel alone and the choice must name it.
  // The most detailed of the overlapping 12205 panels for a position inside all of them:
  // 12205_12 and 12205_8 overlap along their common edge (12205_7 lies further south).
  // "Most detailed" by the charts' own headers: the smallest scale denominator (SC=).
  shared().settings.SearchScale = -1;
  shared().mainwin.FolderChartSql.clear();
  const Row& a = got.at(QStringLiteral("12205_12.KAP"));
  const Row& b = got.at(QStringLiteral("12205_8.KAP"));
  const double lat0 = std::max(a.latmin, b.latmin), lat1 = std::min(a.latmax, b.latmax);
  const double lon0 = std::max(a.lonmin, b.lonmin), lon1 = std::min(a.lonmax, b.lonmax);
  ASSERT_TRUE(lat0 < lat1 && lon0 < lon1) << "the two panels overlap";
  const double lat = (lat0 + lat1) / 2, lon = (lon0 + lon1) / 2;
  long best = LONG_MAX;
  QStringList mostDetailed;
  for (const auto& [name, r] : got) {
    if (!(r.latmin < lat && lat < r.latmax && r.lonmin < lon && lon < r.lonmax)) continue;
    const long scale = HeaderScale(noaaDir + QLatin1Char('/') + name);
    if (scale < best) best = scale, mostDetailed.clear();
    if (scale == best) mostDetailed << r.description;
  }
  EXPECT_EQ(mostDetailed.size(), 2) << "both panels hold the position, both at 1:" << best;
  Measured(shared().nav).CurrentLat = float(lat);
  Measured(shared().nav).CurrentLon = float(lon);
  shared().chart.ChartId = -1;
  shared().chart.ChartName.clear();
  SearchChartInDatabase();
  EXPECT_TRUE(mostDetailed.contains(shared().chart.ChartName)) << shared().chart.ChartName.toStdString();

  // A position inside one panel alone names that panel.
  for (const char* name : {"12205_12.KAP", "12205_7.KAP", "12205_8.KAP"}) {
    const Row& r = got.at(QLatin1String(name));
    const double la = (r.latmin + r.latmax) / 2, lo = (r.lonmin + r.lonmax) / 2;
    int holders = 0;
    for (const auto& [other, o] : got) holders += o.latmin < la && la < o.latmax && o.lonmin < lo && lo < o.lonmax;
    ASSERT_EQ(holders, 1) << name;
    Measured(shared().nav).CurrentLat = float(la);
    Measured(shared().nav).CurrentLon = float(lo);
    shared().chart.ChartId = -1;
    shared().chart.ChartName.clear();
    SearchChartInDatabase();
    EXPECT_EQ(shared().chart.ChartName, r.description) << name;
  }
}

TEST_F(BsbRealCharts, FolderImporterStoresTheSameChartsAsTheWizard) {
  const QStringList noaa = test::RealCharts(QStringLiteral("noaa")), linz = test::RealCharts(QStringLiteral("linz"));
  BW_REQUIRE_REALDATA(test::realData(QStringLiteral("charts")));
  if (!test::HaveGdal()) GTEST_SKIP() << "gdal-bin is not installed";
  const QString noaaDir = QFileInfo(noaa.first()).absolutePath(), linzDir = QFileInfo(linz.first()).absolutePath();

  RunWizard(noaaDir, QStringLiteral("NOAA"));
  RunWizard(linzDir, QStringLiteral("LINZ"));
  const auto wizard = rows();
  exec(QStringLiteral("DELETE FROM \"Folder charts\""));
  exec(QStringLiteral("DELETE FROM Charts"));
  exec(QStringLiteral("DELETE FROM Folders"));

  RunFolderImporter(noaaDir, QStringLiteral("NOAA"));
  RunFolderImporter(linzDir, QStringLiteral("LINZ"));
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
  const auto folder = rows();
  ASSERT_EQ(folder.size(), wizard.size());
  ExpectCornersAgreeWithGdal(folder, noaa + linz);
  for (const auto& [name, w] : wizard) {
    const Row& f = folder.at(name);
    EXPECT_EQ(f.bitmap, w.bitmap);
    for (auto [x, y] : {std::pair{f.lat1, w.lat1},
                        {f.lon1, w.lon1},
                        {f.lat2, w.lat2},
                        {f.lon2, w.lon2},
                        {f.latmin, w.latmin},
                        {f.latmax, w.latmax},
                        {f.lonmin, w.lonmin},
                        {f.lonmax, w.lonmax},
                        {f.maxx, w.maxx},
                        {f.maxy, w.maxy},
                        {f.top, w.top},
                        {f.bottom, w.bottom},
                        {f.left, w.left},
                        {f.right, w.right},
                        {f.milelat, w.milelat},
                        {f.milelon, w.milelon}})
      EXPECT_DOUBLE_EQ(x, y) << name.toStdString();
    EXPECT_EQ(f.scale, w.scale);
    EXPECT_EQ(f.depth, w.depth);
    EXPECT_EQ(f.revised, w.revised);
    EXPECT_EQ(f.datum, w.datum);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"Folder charts\" WHERE chart = ?1"), {f.chart}), 1);
  }
  EXPECT_EQ(mainList_->count(), int(folder.size()));
}

// GDAL's scale of the charts drawn turned on their picture, and of San Diego drawn north
// up: the pixel size of `gdalwarp -of VRT -t_srs EPSG:3857 <chart>.KAP` as gdalinfo shows
// it (GDAL 3.6.2), in metres of the spherical Mercator, whose minute of longitude and of
// meridional parts is 6378137 pi / 10800 m. Charts are conformal, so the one figure holds
// north and east.
struct GdalScale {
  const char* file;
  double pixelSize;
  double perMinute() const { return 6378137 * 3.14159265358979323846 / 10800 / pixelSize; }
};
constexpr GdalScale kGdalScales[] = {
    {"14771_1.KAP", 2.097839790264613},     // 9513 x 7841, polyconic, turned 45°
    {"11370_2.KAP", 4.636280446305578},     // 6473 x 2861, Mercator, turned
    {"12205_12.KAP", 6.294045172000124},    // 2296 x 1230, Mercator, turned 16.5°
    {"SanDiego_2.KAP", 1.428592826768829},  // 5023 x 5874, Mercator, north up
};
// GDAL's single square pixel averages the two directions; a polyconic chart and the
// ellipsoid make them differ by a few parts in a thousand.
constexpr double kScaleTolerance = 0.01;
// The middle of 14771_1 (pixel 4756.5, 3920.5) by gdaltransform -t_srs EPSG:4326.
constexpr double kMiddleLat = 44.4505193403268, kMiddleLon = -75.8051786617941;

// The scales of a chart drawn turned on its picture are its own, by both importers: so
// the automatic choice compares it rightly with a detail chart inside it. Rows the older
// importers stored with the scales of their corners are put right when the database opens,
// once.
TEST_F(BsbRealCharts, ChartsDrawnTurnedGetTheirOwnScale) {
  BW_REQUIRE_REALDATA(test::realData(QStringLiteral("charts/noaa")));
  const QString noaaDir = test::realData(QStringLiteral("charts/noaa")) + QLatin1Char('/');
  auto expectGdalScales = [&](const char* how) {
    const auto got = rows();
    for (const GdalScale& g : kGdalScales) {
      const auto it = got.find(QLatin1String(g.file));
      ASSERT_NE(it, got.end()) << how << ' ' << g.file;
      EXPECT_NEAR(it->second.milelat / g.perMinute(), 1, kScaleTolerance)
          << how << ' ' << g.file << " milelat " << it->second.milelat << ", GDAL " << g.perMinute();
      EXPECT_NEAR(it->second.milelon / g.perMinute(), 1, kScaleTolerance)
          << how << ' ' << g.file << " milelon " << it->second.milelon << ", GDAL " << g.perMinute();
    }
  };

  // The folder importer, then the wizard.
  bsbimport::FolderImportRun folderRun;
  folderRun.chosenDatum = 116;
  folderRun.chartDir = shared().settings.ChartDir;
  for (const GdalScale& g : kGdalScales) {
    bsbimport::DatumAnswers answers;
    EXPECT_TRUE(bsbimport::ImportFolderChart(*db_, noaaDir + QLatin1String(g.file), folderRun, answers, {})) << g.file;
  }
  expectGdalScales("folder importer");
  exec(QStringLiteral("DELETE FROM Charts"));
  bsbimport::WizardRun run;
  run.searchFolder = noaaDir;
  run.noFolder = true;
  for (const GdalScale& g : kGdalScales)
    EXPECT_EQ(bsbimport::ImportBSBChart(*db_, QLatin1String(g.file), 116, run).statusText, QStringLiteral("Ok"))
        << g.file;
  expectGdalScales("wizard");

  // A north-up detail chart in the middle of 14771_1, half its extent each way: a quarter
  // of the area, so the detail choice must name it.
  const double overview = kGdalScales[0].perMinute();
  const double eastMinutes = 9513 / overview / 2, northParts = 7841 / overview / 2;
  const float middleParts = MeridionalParts(float(kMiddleLat));
  exec(QStringLiteral("INSERT INTO Charts (description, bsb, mercator, latmin, latmax, lonmin, lonmax, maxx, maxy, "
                      "milelat, milelon) VALUES ('Detail', 0, -1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)"),
       {double(LatFromMeridionalParts(middleParts - float(northParts / 2))),
        double(LatFromMeridionalParts(middleParts + float(northParts / 2))), kMiddleLon - eastMinutes / 120,
        kMiddleLon + eastMinutes / 120, 15.0 * 9513, 15.0 * 7841, 2 * overview});
  shared().settings.SearchScale = -1;
  shared().mainwin.FolderChartSql.clear();
  auto chosen = [&] {
    Measured(shared().nav).CurrentLat = float(kMiddleLat);
    Measured(shared().nav).CurrentLon = float(kMiddleLon);
    shared().chart.ChartId = -1;
    shared().chart.ChartName.clear();
    SearchChartInDatabase();
    return shared().chart.ChartName;
  };
  EXPECT_EQ(chosen(), QStringLiteral("Detail"));

  // The rows as the older importers wrote them: milelat = H / |MP2 - MP1| and milelon =
  // W / |60 (longitude2 - longitude1)| from the corners (0, 0) and (W, H).
  for (const auto& [name, r] : rows()) {
    if (r.description == QLatin1String("Detail")) continue;
    const double w = r.maxx / 15, h = r.maxy / 15;
    const double parts = std::abs(double(MeridionalParts(float(r.lat2)) - MeridionalParts(float(r.lat1))));
    exec(QStringLiteral("UPDATE Charts SET milelat = ?2, milelon = ?3 WHERE chart = ?1"),
         {r.chart, h / parts, w / (60 * bsbimport::LongitudeSpan(r.lon1, r.lon2))});
  }
  EXPECT_NE(chosen(), QStringLiteral("Detail")) << "corner scales make the overview look the more detailed";
  const auto corners = rows();
  // The three charts drawn turned; San Diego, drawn north up, has its own scales from its
  // corners and keeps them.
  EXPECT_EQ(database::CorrectImportedChartRows(*db_), 3);
  EXPECT_EQ(rows().at(QStringLiteral("SanDiego_2.KAP")).milelat, corners.at(QStringLiteral("SanDiego_2.KAP")).milelat);
  EXPECT_EQ(rows().at(QStringLiteral("SanDiego_2.KAP")).milelon, corners.at(QStringLiteral("SanDiego_2.KAP")).milelon);
  expectGdalScales("put right");
  EXPECT_EQ(chosen(), QStringLiteral("Detail"));
  // Once: a second run finds nothing to do and changes no figure.
  const auto before = rows();
  EXPECT_EQ(database::CorrectImportedChartRows(*db_), 0);
  for (const auto& [name, r] : rows()) {
    EXPECT_EQ(r.milelat, before.at(name).milelat) << name.toStdString();
    EXPECT_EQ(r.milelon, before.at(name).milelon) << name.toStdString();
  }
}

// Every real chart imported today, by the wizard and by the folder importer: the scale
// correction the database runs at each opening finds nothing to put right and changes no
// figure, the first time and the next.
TEST_F(BsbRealCharts, TheOpeningCorrectionLeavesFreshImportsAsTheyAre) {
  const QStringList noaa = test::RealCharts(QStringLiteral("noaa")), linz = test::RealCharts(QStringLiteral("linz"));
  BW_REQUIRE_REALDATA(test::realData(QStringLiteral("charts")));
  ASSERT_FALSE(noaa.isEmpty());
  ASSERT_FALSE(linz.isEmpty());
  const QString noaaDir = QFileInfo(noaa.first()).absolutePath(), linzDir = QFileInfo(linz.first()).absolutePath();
  for (const bool wizard : {true, false}) {
    exec(QStringLiteral("DELETE FROM \"Folder charts\""));
    exec(QStringLiteral("DELETE FROM Charts"));
    exec(QStringLiteral("DELETE FROM Folders"));
    for (const auto& [dir, folder] : {std::pair{noaaDir, QStringLiteral("NOAA")}, {linzDir, QStringLiteral("LINZ")}}) {
      if (wizard)
        RunWizard(dir, folder);
      else
        RunFolderImporter(dir, folder);
    }
    const auto imported = rows();
    ASSERT_EQ(imported.size(), size_t(noaa.size() + linz.size()));
    for (int run = 1; run <= 2; ++run) {
      EXPECT_EQ(database::CorrectImportedChartRows(*db_), 0)
          << (wizard ? "wizard" : "folder importer") << ", run " << run;
      for (const auto& [name, r] : rows()) {
        const Row& was = imported.at(name);
        for (auto [now, before] : {std::pair{r.milelat, was.milelat},
                                   {r.milelon, was.milelon},
                                   {r.lonmin, was.lonmin},
                                   {r.lonmax, was.lonmax}})
          EXPECT_EQ(now, before) << name.toStdString() << (wizard ? ", wizard" : ", folder importer");
      }
    }
  }
}

}  // namespace
}  // namespace bw
