// Importing tiled Marvessa charts built by the chart window tests' builder: the window
// driven as a user would, the row it writes, the chart then shown by the chart window,
// and everything that refuses a chart before a row is written.
#include "chartimport/marvessaimport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>

#include "catalogue/chartlist.h"
#include "chartimport/formimportmarvessa.h"
#include "chartimport_fixture.h"
#include "chartview/chartchoice.h"
#include "chartview/chartpicture.h"
#include "chartview/chartwindow_support.h"
#include "chartview/marvessa_builder.h"
#include "chartview/screenconvert.h"
#include "databasedump.h"
#include "nmea/fixcurrency.h"
#include "store/state/navwriter.h"
#include "systemerror.h"

namespace bw {
namespace {

using test::control;

// Meridional parts in minutes as the nautical tables give them.
double Parts(double lat) { return 7915.7 * std::log10(std::tan((45 + lat / 2) * M_PI / 180)); }

class MarvessaImportTest : public test::ImportFixture {
 protected:
  void TearDown() override {
    setMarvessaFilePicker({});
    ImportFixture::TearDown();
  }
  // The builder's chart: 3000 x 2400 pixels in 5 x 4 tiles over 54..50 N, 0..5 E.
  QString build(const test::WdfFields& f = {}, const std::set<std::pair<int, int>>& skip = {},
                const QString& stem = QStringLiteral("north")) {
    const QString header = importDir_ + stem + QStringLiteral(".wdf");
    test::WriteBytes(header, test::WdfHeaderBytes(f));
    test::WriteTiles(importDir_, stem, f.rows, f.columns, 16, skip);
    return header;
  }
  MarvessaImport request(const QString& header, const QString& description = QStringLiteral("North")) {
    MarvessaImport in;
    in.filename = header;
    EXPECT_EQ(ReadWdfHeader(header, 1, in.header), 1);
    in.description = description;
    in.datum = 116;
    in.chartDir = chartDir_;
    return in;
  }
  int chartFiles() { return QDir(chartDir_).entryList(QDir::Files | QDir::Hidden).size(); }
};

TEST_F(MarvessaImportTest, TheWindowImportsTheChartAndTheChartWindowShowsIt) {
  addFolder(QStringLiteral("Atlantic"));
  const int coast = addFolder(QStringLiteral("Coast"));
  test::WdfFields f;
  f.title = "North Sea approaches, from the Dover Strait to the German Bight";  // 63 characters
  const QString header = build(f);
  shared().settings.LastWDFImportDir = QStringLiteral("/last/");
  QString initial;
  setMarvessaFilePicker([&](const QString& folder) {
    initial = folder;
    return header;
  });
  bool seen = false;
  onNextDialog([&](QWidget* w) {
    seen = true;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import Marvessa charts"));
    auto* info = control<QTableWidget>(w, "ListInfo");
    EXPECT_EQ(info->item(0, 0)->text(), QStringLiteral("Description"));
    EXPECT_EQ(info->item(0, 1)->text(), QString::fromLatin1(f.title));  // all of it
    EXPECT_EQ(info->item(1, 1)->text(), QStringLiteral("WGS 84"));
    EXPECT_EQ(info->item(2, 1)->text(), QStringLiteral("Test agency"));
    EXPECT_EQ(info->item(3, 0)->text(), QStringLiteral("Scan date"));
    EXPECT_EQ(info->item(5, 1)->text(), QStringLiteral("1:50000"));
    auto* description = control<QLineEdit>(w, "EditDescription");
    EXPECT_EQ(description->text(), QString::fromLatin1(f.title.left(50)).trimmed());
    EXPECT_EQ(control<QComboBox>(w, "ComboDatum")->currentText(), QStringLiteral("WGS-84"));
    auto* folders = control<QComboBox>(w, "ComboFolder");
    EXPECT_EQ(folders->currentText(), QStringLiteral("Atlantic"));
    EXPECT_TRUE(control<QCheckBox>(w, "CheckCopy")->isChecked());
    folders->setCurrentIndex(folders->findText(QStringLiteral("Coast")));
    description->setText(QStringLiteral("  North Sea  "));
    QTest::mouseClick(control<QPushButton>(w, "ButtonOk"), Qt::LeftButton);
  });
  MenuMarvessa_Click(nullptr);
  ASSERT_TRUE(seen);
  EXPECT_EQ(initial, QStringLiteral("/last/"));
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();

  const QString d = QStringLiteral("North Sea");
  EXPECT_EQ(column(d, QStringLiteral("bitmap")).toString(), chartDir_ + QStringLiteral("north.wdf"));
  const std::pair<const char*, double> expected[] = {
      {"x1", 0},         {"y1", 0},         {"latitude1", 54}, {"longitude1", 0}, {"x2", 3000},
      {"y2", 2400},      {"latitude2", 50}, {"longitude2", 5}, {"x3", 3000},      {"y3", 0},
      {"latitude3", 54}, {"longitude3", 5}, {"maxx", 45000},   {"maxy", 36000},   {"latmin", 50},
      {"latmax", 54},    {"lonmin", 0},     {"lonmax", 5},     {"top_margin", 0}, {"right_margin", 0},
      {"bsb", 0},        {"datum", 116},    {"mercator", 0},   {"milelat", 0},    {"milelon", 0}};
  for (auto [name, value] : expected) EXPECT_DOUBLE_EQ(column(d, QLatin1String(name)).toDouble(), value) << name;
  EXPECT_EQ(column(d, QStringLiteral("Scale")).toString(), QStringLiteral(" "));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"Folder charts\" WHERE folder = ?1"), {coast}), 1);
  EXPECT_EQ(chartFiles(), 21);  // the header and 20 tiles
  EXPECT_TRUE(QFile::exists(chartDir_ + QStringLiteral("north_DE.bmp")));
  EXPECT_EQ(mainListTexts(), QStringList{d});
  EXPECT_EQ(shared().settings.LastWDFImportDir, QStringLiteral("/last/"));

  // The chart window opens the copied chart and paints the tile under the vessel.
  test::ChartSettings();
  shared().chart.ChartName = d;
  Measured(shared().nav).CurrentLat = 52;    // pixel row 1200: tile row 3
  Measured(shared().nav).CurrentLon = 2.5f;  // pixel column 1500: tile column 3
  test::ChartWindow cw(800, 600);
  cw.window->Load();
  EXPECT_TRUE(shared().chart.ChartIsMarvessa);
  EXPECT_FALSE(shared().chart.TracksheetShown) << messages_.lastText().toStdString();
  EXPECT_EQ(cw.window->chart()->picture().pixelColor(900, 900), test::TileColour(3, 3));
  // The linear chart is calibrated: the vessel stands at its pixel, and nothing is said.
  EXPECT_TRUE(shared().chart.CalibrationOk);
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
  float x = 0, y = 0;
  LatLonToScreen(52, 2.5f, x, y);
  EXPECT_NEAR(x, 1500 * 15, 1);
  EXPECT_NEAR(y, 1200 * 15, 1);
  cw.window->Unload();
}

// Either projection across 180°, the east edge written either way, the vessel on either
// side: imported, opened with the vessel on the tile that holds it, no message.
TEST_F(MarvessaImportTest, ChartsAcross180OpenWithTheVesselOnItsTile) {
  struct Vessel {
    float lon;
    double x;    // chart-image pixel, 0.1° and 0.5° east of the west edge of 0.8°
    int column;  // its tile
  };
  const Vessel vessels[] = {{179.7f, 1250, 3}, {-179.9f, 6250, 13}};
  test::ChartSettings();
  int n = 0;
  for (int projection : {1, 2}) {
    for (double east : {-179.6, 180.4}) {
      for (const Vessel& v : vessels) {
        SCOPED_TRACE(testing::Message() << "projection " << projection << ", east " << east << ", " << v.lon);
        test::WdfFields f;
        f.projection = static_cast<int16_t>(projection);
        f.imageWidth = 10000, f.imageHeight = 1000, f.tileWidth = 500, f.tileHeight = 500;
        f.columns = 20, f.rows = 2;
        f.north = -16.5, f.south = -16.9, f.west = 179.6, f.east = east;
        const QString name = QStringLiteral("Across %1").arg(++n);
        MarvessaImport in = request(build(f, {}, QStringLiteral("across%1").arg(n)), name);
        in.copy = false;
        ASSERT_NE(ImportMarvessaChart(*db_, in), 0);
        EXPECT_DOUBLE_EQ(column(name, QStringLiteral("lonmin")).toDouble(), 179.6);
        EXPECT_NEAR(column(name, QStringLiteral("lonmax")).toDouble(), -179.6, 1e-9);

        shared().chart.ChartName = name;
        Measured(shared().nav).CurrentLat = -16.75f;  // 0.625 of the way down (Mercator: 0.624): row 2
        Measured(shared().nav).CurrentLon = v.lon;
        messages_.clear();
        test::ChartWindow cw(800, 600);
        cw.window->Load();
        EXPECT_TRUE(shared().chart.ChartIsMarvessa);
        EXPECT_TRUE(shared().chart.CalibrationOk);
        EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
        float x = 0, y = 0;
        LatLonToPicture(-16.75f, v.lon, x, y);
        const double originX = (v.column - 3) * 500.0;  // two tiles west of the vessel's, or the first
        EXPECT_NEAR(x / 15, v.x - std::max(0.0, originX), 1);
        EXPECT_NEAR(y / 15, 625, 2);
        EXPECT_EQ(cw.window->chart()->picture().pixelColor(int(x / 15), int(y / 15)), test::TileColour(2, v.column));
        cw.window->Unload();
      }
    }
  }
}

TEST_F(MarvessaImportTest, AMercatorChartGetsItsScales) {
  test::WdfFields f;
  f.projection = 2;
  MarvessaImport in = request(build(f));
  const long long chart = ImportMarvessaChart(*db_, in);
  ASSERT_NE(chart, 0);
  EXPECT_EQ(column(QStringLiteral("North"), QStringLiteral("mercator")).toLong(), -1);
  EXPECT_NEAR(column(QStringLiteral("North"), QStringLiteral("milelat")).toDouble(), 2400 / (Parts(54) - Parts(50)),
              1e-4 * 2400 / (Parts(54) - Parts(50)));
  EXPECT_DOUBLE_EQ(column(QStringLiteral("North"), QStringLiteral("milelon")).toDouble(), 3000.0 / (5 * 60));
  // The third point is the top-right corner, as on a linear chart (the format's inverse
  // gives its latitude to within 1e-6 degree).
  EXPECT_NEAR(column(QStringLiteral("North"), QStringLiteral("latitude3")).toDouble(), 54, 1e-6);
  EXPECT_DOUBLE_EQ(column(QStringLiteral("North"), QStringLiteral("longitude3")).toDouble(), 5);

  // A chart across 180° (179° E to 176° W) spans 5°, as the chart above.
  MarvessaRow row;
  MarvessaImport across = in;
  across.header.WestLon = 179;
  across.header.EastLon = 184;
  ASSERT_EQ(MarvessaChartRow(across, row), MarvessaRowError::None);
  EXPECT_DOUBLE_EQ(row.milelon, 3000.0 / (5 * 60));

  // Bounds that meet cannot calibrate a Mercator chart.
  in.header.EastLon = in.header.WestLon;
  EXPECT_EQ(MarvessaChartRow(in, row), MarvessaRowError::Calibration);
  in = request(importDir_ + QStringLiteral("north.wdf"));
  in.header.NorthLat = 95;
  EXPECT_EQ(MarvessaChartRow(in, row), MarvessaRowError::PositionOutOfRange);
}

// The automatic choice over Mercator charts and a linear one that all hold the vessel
// (16° 45' S, 179° 54' W): each is measured in the same units, so the most detailed by
// its header's scale wins, and the room ahead is counted alike.
TEST_F(MarvessaImportTest, TheChartChoiceMeasuresLinearAndMercatorChartsAlike) {
  struct Chart {
    const char* name;
    int projection, scale;
    double north, south, west, east;
    int width, height;
  };
  const Chart charts[] = {
      {"Ocean", 2, 500000, -15.5, -17.5, 178, -178, 4000, 2000},
      {"Harbour", 2, 25000, -16.65, -16.85, 179.7, 180.3, 3000, 1000},
      {"Pass", 1, 50000, -16.5, -16.9, 179.6, -179.6, 10000, 1000},
      {"Pass, Mercator", 2, 50000, -16.5, -16.9, 179.6, -179.6, 10000, 1000},
  };
  const int ocean = addFolder(QStringLiteral("Ocean and pass"));
  int n = 0;
  for (const Chart& c : charts) {
    test::WdfFields f;
    f.projection = static_cast<int16_t>(c.projection);
    f.scale = c.scale;
    f.north = c.north, f.south = c.south, f.west = c.west, f.east = c.east;
    f.imageWidth = c.width, f.imageHeight = c.height;
    f.tileWidth = static_cast<int16_t>(c.width / 10), f.tileHeight = static_cast<int16_t>(c.height / 10);
    f.columns = f.rows = 10;
    MarvessaImport in = request(build(f, {}, QStringLiteral("chart%1").arg(++n)), QLatin1String(c.name));
    in.copy = false;
    in.folder =
        QLatin1String(c.name) == QLatin1String("Ocean") || QLatin1String(c.name) == QLatin1String("Pass") ? ocean : 0;
    ASSERT_NE(ImportMarvessaChart(*db_, in), 0) << c.name;
  }
  const float lat = -16.75f, lon = -179.9f;
  Measured(shared().nav).CurrentLat = lat;
  Measured(shared().nav).CurrentLon = lon;

  // A linear chart and a Mercator chart of the same picture and bounds measure the same.
  std::map<QString, double> measure;
  for (const auto& row : ContainingCharts(*db_, {}, lat, lon)) measure[row.description] = *DetailMeasure(row);
  ASSERT_EQ(measure.size(), 4u);
  EXPECT_NEAR(measure[QStringLiteral("Pass")] / measure[QStringLiteral("Pass, Mercator")], 1, 1e-6);

  const auto choose = [&](int searchScale, long folder) {
    shared().settings.SearchScale = searchScale;
    shared().mainwin.FolderChartSql = folder ? FolderChartsSql(folder) : QString();
    shared().chart.ChartName.clear();
    shared().chart.ChartId = -1;
    bool hold = false;
    folder ? SearchChartInFolder(hold) : SearchChartInDatabase();
    return shared().chart.ChartName.trimmed();
  };
  messages_.clear();
  EXPECT_EQ(choose(-1, 0), QStringLiteral("Harbour"));  // 1:25 000
  EXPECT_EQ(choose(0, 0), QStringLiteral("Ocean"));
  // In a folder of the ocean chart and the linear chart of the pass: the pass, 1:50 000.
  EXPECT_EQ(choose(-1, ocean), QStringLiteral("Pass"));
  EXPECT_EQ(choose(0, ocean), QStringLiteral("Ocean"));
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();

  // Eastwards the pass has most picture ahead: 0.3° at 10000 pixels to 0.8°, where the
  // ocean chart has 1.9° at 4000 pixels to 4° and the harbour 0.2° at 3000 to 0.6°.
  shared().mainwin.FolderChartSql.clear();
  Measured(shared().nav).Cog = 90;
  RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());  // a course of now
  db_->ExecuteNative(QStringLiteral("DELETE FROM Charts WHERE description = 'Pass, Mercator'"));
  shared().chart.ChartName.clear();
  SearchChartAhead();
  EXPECT_EQ(shared().chart.ChartName.trimmed(), QStringLiteral("Pass"));
}

TEST_F(MarvessaImportTest, ReimportingKeepsOneRowAndOneMembershipPerFolder) {
  const int coast = addFolder(QStringLiteral("Coast"));
  const int north = addFolder(QStringLiteral("North"));
  MarvessaImport in = request(build());
  in.folder = coast;
  const long long first = ImportMarvessaChart(*db_, in);
  in.copy = false;
  in.datum = 115;
  const long long again = ImportMarvessaChart(*db_, in);
  EXPECT_EQ(first, again);
  EXPECT_EQ(charts(), 1);
  EXPECT_EQ(memberships(), 1);
  EXPECT_EQ(column(QStringLiteral("North"), QStringLiteral("datum")).toLong(), 115);
  // Without copying the row names the chosen header file.
  EXPECT_EQ(column(QStringLiteral("North"), QStringLiteral("bitmap")).toString(),
            importDir_ + QStringLiteral("north.wdf"));
  in.folder = north;
  ImportMarvessaChart(*db_, in);
  EXPECT_EQ(memberships(), 2);
  // Another chart in no folder: a row and no membership.
  in = request(build({}, {}, QStringLiteral("loose")), QStringLiteral("Loose"));
  in.folder = 0;
  ASSERT_NE(ImportMarvessaChart(*db_, in), 0);
  EXPECT_EQ(charts(), 2);
  EXPECT_EQ(memberships(), 2);
}

// A header in the catalogue already (itself, or the copy in the chart folder) is that
// chart whatever description is typed: its row is updated and the user told under which
// name. Another chart's description is refused before anything is copied or written.
TEST_F(MarvessaImportTest, AChartInTheCatalogueIsNotStoredAgainUnderAnotherName) {
  const long long first = ImportMarvessaChart(*db_, request(build()));
  ASSERT_NE(first, 0);
  for (bool copy : {true, false}) {
    MarvessaImport in = request(build(), QStringLiteral("Renamed"));
    in.copy = copy;
    messages_.clear();
    EXPECT_EQ(ImportMarvessaChart(*db_, in), first) << copy;
    EXPECT_EQ(charts(), 1) << copy;
    EXPECT_EQ(
        messages_.lastText(),
        importDir_ + QStringLiteral("north.wdf is in the catalogue already as \"North\"; its entry was updated."));
    EXPECT_EQ(messages_.messages.back().icon, ui::Icon::Information);
  }
  const int files = chartFiles();
  MarvessaImport south = request(build({}, {}, QStringLiteral("south")), QStringLiteral("NORTH"));
  messages_.clear();
  EXPECT_EQ(ImportMarvessaChart(*db_, south), 0);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Name already exists, please enter a different name"));
  EXPECT_EQ(charts(), 1);
  EXPECT_EQ(chartFiles(), files);
  EXPECT_EQ(column(QStringLiteral("North"), QStringLiteral("bitmap")).toString(),
            importDir_ + QStringLiteral("north.wdf"));
}

TEST_F(MarvessaImportTest, CopyingMakesAMissingChartFolderAndAFailedCopySaysWhy) {
  MarvessaImport in = request(build());
  // A fresh program folder has no chart folder yet.
  in.chartDir = home_.path() + QStringLiteral("/fresh/charts/");
  ASSERT_NE(ImportMarvessaChart(*db_, in), 0);
  EXPECT_TRUE(QFile::exists(in.chartDir + QStringLiteral("north.wdf")));
  EXPECT_TRUE(QFile::exists(in.chartDir + QStringLiteral("north_DE.bmp")));

  // A file where the folder should be: nothing is stored, and the message says why.
  write(home_.path() + QStringLiteral("/blocked"), "a file");
  in.chartDir = home_.path() + QStringLiteral("/blocked/charts/");
  in.description = QStringLiteral("Blocked");
  messages_.clear();
  EXPECT_EQ(ImportMarvessaChart(*db_, in), 0);
  EXPECT_EQ(charts(), 1);
  EXPECT_EQ(messages_.lastText().toStdString(),
            (QStringLiteral("Cannot copy file ") + importDir_ + QStringLiteral("north.wdf: the folder ") + in.chartDir +
             QStringLiteral(" cannot be made: ") + test::systemErrorText(ENOTDIR))
                .toStdString());
}

TEST_F(MarvessaImportTest, RefusalsComeBeforeAnyRowOrCopy) {
  struct Case {
    const char* name;
    std::function<void(MarvessaImport&)> change;
    QString message;
  };
  const Case cases[] = {
      {"missing tile", [this](MarvessaImport&) { QFile::remove(importDir_ + QStringLiteral("north_BC.bmp")); },
       QStringLiteral("Tile ") + importDir_ + QStringLiteral("north_BC.bmp is missing")},
      {"unknown tile type", [](MarvessaImport& in) { in.header.TileType = 9; },
       QStringLiteral("Unknown tile type 9 in ") + importDir_ + QStringLiteral("north.wdf")},
      {"blank description", [](MarvessaImport& in) { in.description = QStringLiteral("   "); },
       QStringLiteral("Description must have a value")},
      {"mercator without extent",
       [](MarvessaImport& in) {
         in.header.Projection = 2;
         in.header.SouthLat = in.header.NorthLat;
       },
       QStringLiteral("Calibration error: North")},
      // The chart window could not show these: the header's own refusal.
      {"tiles without width", [](MarvessaImport& in) { in.header.TileWidth = 0; },
       QStringLiteral("Fehler in File: ") + importDir_ + QStringLiteral("north.wdf")},
      {"no tile rows", [](MarvessaImport& in) { in.header.TileRowsChar = 64; },
       QStringLiteral("Fehler in File: ") + importDir_ + QStringLiteral("north.wdf")},
  };
  for (const Case& c : cases) {
    MarvessaImport in = request(build());
    c.change(in);
    messages_.clear();
    EXPECT_EQ(ImportMarvessaChart(*db_, in), 0) << c.name;
    EXPECT_EQ(messages_.lastText().toStdString(), c.message.toStdString()) << c.name;
    EXPECT_EQ(charts(), 0) << c.name;
    EXPECT_EQ(chartFiles(), 0) << c.name;
  }
}

TEST_F(MarvessaImportTest, AWrongFileOrAFailingDatabaseLeavesTheCatalogueAsItWas) {
  MarvessaImport old = request(build(), QStringLiteral("Old"));
  old.copy = false;
  ASSERT_NE(ImportMarvessaChart(*db_, old), 0);
  const QStringList before = test::DumpDatabase(*db_);

  // Another program's file picked as a header.
  const QString wrong =
      importFile(QStringLiteral("gps.mdb"), QByteArray("\0\1\0\0Standard Jet DB").leftJustified(4096, '\0'));
  setMarvessaFilePicker([&](const QString&) { return wrong; });
  messages_.clear();
  MenuMarvessa_Click(nullptr);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Fehler in File: ") + wrong);
  EXPECT_EQ(test::DumpDatabase(*db_), before);

  // A database that refuses the new row: the header and why, in words.
  MarvessaImport in = request(build({}, {}, QStringLiteral("new")), QStringLiteral("New"));
  in.copy = false;
  test::RefuseNewRows(*db_, QStringLiteral("Charts"));
  messages_.clear();
  EXPECT_EQ(ImportMarvessaChart(*db_, in), 0);
  EXPECT_EQ(test::DumpDatabase(*db_), before);
  const QString start = QStringLiteral("Nothing of %1 was imported: ").arg(in.filename);
  EXPECT_TRUE(messages_.lastText().startsWith(start)) << messages_.lastText().toStdString();
  EXPECT_FALSE(messages_.lastText().mid(start.size()).contains(QLatin1String("Error")))
      << messages_.lastText().toStdString();
}

TEST_F(MarvessaImportTest, AnUnreadableTileIsRefused) {
  MarvessaImport in = request(build());
  QFile::setPermissions(importDir_ + QStringLiteral("north_AB.bmp"), QFileDevice::Permissions());
  QFile probe(importDir_ + QStringLiteral("north_AB.bmp"));
  if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user reads files without permission";
  messages_.clear();
  EXPECT_EQ(ImportMarvessaChart(*db_, in), 0);
  EXPECT_TRUE(messages_.lastText().startsWith(QStringLiteral("Cannot open file ") + importDir_ + "north_AB.bmp"));
  EXPECT_EQ(charts(), 0);
}

TEST_F(MarvessaImportTest, WithoutFoldersOrDatumsTheChartGoesInNoFolder) {
  exec(QStringLiteral("DELETE FROM Datums"));
  const QString header = build();
  setMarvessaFilePicker([&](const QString&) { return header; });
  onNextDialog([&](QWidget* w) {
    EXPECT_EQ(control<QComboBox>(w, "ComboDatum")->currentIndex(), -1);
    auto* folders = control<QComboBox>(w, "ComboFolder");
    EXPECT_EQ(folders->count(), 1);
    EXPECT_EQ(folders->currentText(), QStringLiteral("(no folder)"));
    control<QCheckBox>(w, "CheckCopy")->setChecked(false);
    QTest::mouseClick(control<QPushButton>(w, "ButtonOk"), Qt::LeftButton);
  });
  MenuMarvessa_Click(nullptr);
  EXPECT_EQ(charts(), 1);
  EXPECT_EQ(memberships(), 0);
  EXPECT_EQ(column(QStringLiteral("Marvessa test chart"), QStringLiteral("datum")).toLong(), 0);
  EXPECT_EQ(chartFiles(), 0);

  // A refused header shows its own message and opens no window.
  test::WriteBytes(header, QByteArray(100, 'x'));
  messages_.clear();
  MenuMarvessa_Click(nullptr);
  EXPECT_EQ(messages_.lastText(), QStringLiteral("Fehler in File: ") + header);
}

TEST_F(MarvessaImportTest, AHeaderWithTilesOfNoSizeIsRefusedAndTheChartWindowNeverDividesByIt) {
  const QString header = build();
  setMarvessaFilePicker([&](const QString&) { return header; });
  for (const auto& change : std::initializer_list<std::function<void(test::WdfFields&)>>{
           [](test::WdfFields& f) { f.tileWidth = 0; }, [](test::WdfFields& f) { f.tileHeight = 0; }}) {
    test::WdfFields f;
    change(f);
    test::WriteBytes(header, test::WdfHeaderBytes(f));
    bool opened = false;
    {
      // Closes the import window should one open; the timer ends with this scope.
      QObject scope;
      QTimer::singleShot(0, &scope, [&opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
          opened = true;
          w->close();
        }
      });
      messages_.clear();
      MenuMarvessa_Click(nullptr);
    }
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.lastText(), QStringLiteral("Fehler in File: ") + header);
    EXPECT_EQ(charts(), 0);
  }

  // A chart imported whole whose header was damaged this way later: opening it says what
  // the header says, and the window falls back to the track sheet.
  test::WriteBytes(header, test::WdfHeaderBytes({}));
  MarvessaImport in = request(header, QStringLiteral("Broken"));
  in.copy = false;
  ASSERT_NE(ImportMarvessaChart(*db_, in), 0);
  test::WdfFields f;
  f.tileWidth = 0;
  test::WriteBytes(header, test::WdfHeaderBytes(f));
  test::ChartSettings();
  shared().chart.ChartName = QStringLiteral("Broken");
  test::ChartWindow cw(800, 600);
  messages_.clear();
  cw.window->Load();
  EXPECT_TRUE(shared().chart.TracksheetShown);
  ASSERT_FALSE(messages_.messages.empty());
  for (const auto& m : messages_.messages)
    EXPECT_FALSE(m.text.contains(QStringLiteral("Division"))) << m.text.toStdString();
  EXPECT_EQ(messages_.messages.front().text, QStringLiteral("Fehler in File: ") + header);
  cw.window->Unload();
}

}  // namespace
}  // namespace bw
