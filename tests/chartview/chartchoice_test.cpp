// The automatic chart choice over a catalogue in the program's own database layout: the
// most detailed and the widest chart, the alternate chart and its hold, the neighbouring
// chart and the chart ahead.
#include "chartview/chartchoice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chartview/chartdescription.h"
#include "chartview/chartrow.h"
#include "nmea/fixcurrency.h"
#include "platform/jet/database.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "testsupport.h"

namespace bw {
namespace {

constexpr char kFolderSql[] =
    "SELECT Charts.* FROM [Folder charts], Charts  WHERE [Folder charts].Chart = Charts.chart AND [Folder "
    "charts].Folder = 1";

class ChartChoice : public ::testing::Test {
 protected:
  ChartChoice() {
    resetShared();
    db = jet::Database::Create(home.programFolder() + QStringLiteral("/gps.mdb"));
    database::CreateMainSchema(*db);
    db->ExecuteNative(QStringLiteral("INSERT INTO Folders (folder, description) VALUES (1, 'Coast')"));
    shared().db.MainDb = db;
    shared().settings.SearchScale = -1;
    Measured(shared().nav).CurrentLat = 52.5f;
    Measured(shared().nav).CurrentLon = 4.5f;
    shared().chart.ChartId = -1;
  }
  ~ChartChoice() override { resetShared(); }

  // A chart over [latmin, latmax] x [lonmin, lonmax] whose detail measure (square minutes)
  // is `measure`: maxx / milelon x maxy / milelat.
  void Add(int id, const QString& name, double latmin, double latmax, double lonmin, double lonmax, double measure,
           bool inFolder = true) {
    db->ExecuteNative(
        QStringLiteral("INSERT INTO Charts (chart, description, latmin, latmax, lonmin, lonmax, maxx, maxy, "
                       "milelat, milelon) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 100, 10, 10)"),
        {id, name, latmin, latmax, lonmin, lonmax, measure});
    if (inFolder) db->ExecuteNative(QStringLiteral("INSERT INTO [Folder charts] (folder, chart) VALUES (1, ?1)"), {id});
  }
  void UseFolder() { shared().mainwin.FolderChartSql = QLatin1String(kFolderSql); }
  void Current(const QString& name, int id) {
    shared().chart.ChartName = name;
    shared().chart.ChartId = id;
    shared().chart.RequestLoadChart = false;
  }

  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  std::shared_ptr<jet::Database> db;
};

TEST(ChartChoiceRows, ContainmentAndMeasure) {
  CatalogueRow r;
  r.latmin = 52, r.latmax = 53, r.lonmin = 4, r.lonmax = 5;
  EXPECT_TRUE(RowContains(r, 52.5, 4.5));
  // On a border is not inside.
  EXPECT_FALSE(RowContains(r, 52, 4.5));
  EXPECT_FALSE(RowContains(r, 52.5, 5));
  CatalogueRow open = r;
  open.lonmax.reset();
  EXPECT_FALSE(RowContains(open, 52.5, 4.5));

  // A row without scales is measured as a Mercator chart of its picture over its bounds
  // would be: 60 minutes of longitude by the meridional parts of 52..53 N (the tables'
  // formula), in pixels of 15 twips: the same units as a row with scales.
  const double parts = 7915.7 * (std::log10(std::tan((45 + 53 / 2.0) * M_PI / 180)) -
                                 std::log10(std::tan((45 + 52 / 2.0) * M_PI / 180)));
  const double unscaled = 15 * 60.0 * 15 * parts;
  struct Case {
    std::optional<double> maxx, maxy, milelat, milelon;
    std::optional<double> measure;
    double tolerance = 1e-9;  // relative
  };
  const Case cases[] = {
      {3000, 2000, 20, 30, 10000},  // (3000 / 30) x (2000 / 20)
      {3000, 2000, 0, 30, unscaled, 1e-5}, {3000, 2000, std::nullopt, std::nullopt, unscaled, 1e-5},
      {0, 2000, 20, 30, std::nullopt},  // no extent: cannot be compared
      {3000, 0, 0, 0, std::nullopt},       {std::nullopt, 2000, 20, 30, std::nullopt},
      {-3000, 2000, 20, 30, std::nullopt},
  };
  for (const auto& c : cases) {
    CatalogueRow row = r;
    row.maxx = c.maxx, row.maxy = c.maxy, row.milelat = c.milelat, row.milelon = c.milelon;
    const auto m = DetailMeasure(row);
    ASSERT_EQ(m.has_value(), c.measure.has_value());
    if (m) EXPECT_NEAR(*m, *c.measure, *c.measure * c.tolerance);
  }
}

TEST(ChartChoiceRows, TheCandidateListKeepsTheHundredSmallestInOrder) {
  std::vector<CatalogueRow> rows;
  for (int i = 0; i < 150; ++i) {
    CatalogueRow r;
    r.chart = i + 1;
    r.description = QString::number(i + 1);
    r.maxx = 150 - i;  // measures 150 down to 1
    r.maxy = 10, r.milelat = 10, r.milelon = 1;
    rows.push_back(r);
  }
  rows[140].maxx = rows[141].maxx;  // charts 141 and 142 of equal measure keep their order
  const auto list = CandidateList(rows);
  ASSERT_EQ(list.size(), 100u);
  EXPECT_EQ(list.front().chart, 150);
  EXPECT_EQ(list.back().measure, 100);
  const auto first = std::find_if(list.begin(), list.end(), [](auto& e) { return e.chart == 141; });
  ASSERT_NE(first, list.end());
  EXPECT_EQ(std::next(first)->chart, 142);
}

TEST_F(ChartChoice, DetailAndOverviewOverTheCatalogue) {
  Add(1, "Harbour", 52, 53, 4, 5, 10);
  Add(2, "Coast", 50, 55, 2, 7, 1000);
  Add(3, "Elsewhere", 40, 41, 4, 5, 1);
  SearchChartInDatabase();
  auto& c = shared().chart;
  EXPECT_EQ(c.ChartName, QStringLiteral("Harbour"));
  EXPECT_EQ(c.ChartId, 1);
  EXPECT_TRUE(c.RequestLoadChart);
  c.RequestLoadChart = false;
  SearchChartInDatabase();
  EXPECT_FALSE(c.RequestLoadChart);

  shared().settings.SearchScale = 0;
  SearchChartInDatabase();
  EXPECT_EQ(c.ChartName, QStringLiteral("Coast"));
  EXPECT_EQ(c.ChartId, 2);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ChartChoice, AChartOfAnySizeCanBeTheMostDetailed) {
  Add(1, "Ocean", 0, 80, -60, 60, 5e7);
  SearchChartInDatabase();
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("Ocean"));
}

TEST_F(ChartChoice, NoChartHoldingTheVessel) {
  Add(1, "Elsewhere", 40, 41, 4, 5, 10);
  Add(2, "Unmeasurable", 52, 53, 4, 5, 0);
  Current(QStringLiteral("Elsewhere"), 1);
  SearchChartInDatabase();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, QStringLiteral("No chart found in database"));
  EXPECT_FALSE(shared().chart.RequestLoadChart);

  // In the folder, every tick: the chart on screen stays, no track sheet, no message.
  UseFolder();
  bool hold = false;
  for (int tick = 0; tick < 3; ++tick) SearchChartInFolder(hold);
  EXPECT_FALSE(shared().chart.RequestLoadChart);
  EXPECT_EQ(shared().chart.ChartId, 1);
  EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(ChartChoice, FolderChoiceSeesOnlyTheFolderAndItsNewCharts) {
  Add(1, "Coast", 50, 55, 2, 7, 1000);
  Add(2, "Harbour", 52, 53, 4, 5, 10, false);
  UseFolder();
  bool hold = false;
  SearchChartInFolder(hold);
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("Coast"));
  // A chart added to the folder is seen at the next tick.
  db->ExecuteNative(QStringLiteral("INSERT INTO [Folder charts] (folder, chart) VALUES (1, 2)"));
  SearchChartInFolder(hold);
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("Harbour"));
  EXPECT_EQ(shared().chart.ChartId, 2);
  shared().settings.SearchScale = 0;
  SearchChartInFolder(hold);
  EXPECT_EQ(shared().chart.ChartId, 1);
}

TEST_F(ChartChoice, AlternateChartsCycleAndHoldWhileTheVesselIsOnThem) {
  Add(1, "A", 52, 53, 4, 5, 10);
  Add(2, "B", 51, 54, 3, 6, 100);
  Add(3, "C", 50, 55, 2, 7, 1000);
  UseFolder();
  bool hold = false;
  Current(QStringLiteral("B"), 2);
  FindAlternateChart(hold);
  EXPECT_EQ(shared().chart.ChartId, 3);
  EXPECT_TRUE(hold);
  FindAlternateChart(hold);
  EXPECT_EQ(shared().chart.ChartId, 1);
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("A"));

  shared().settings.SearchScale = 0;
  Current(QStringLiteral("B"), 2);
  FindAlternateChart(hold);
  EXPECT_EQ(shared().chart.ChartId, 1);
  FindAlternateChart(hold);
  EXPECT_EQ(shared().chart.ChartId, 3);

  // Held on C (detail setting): the folder choice keeps it while C holds the vessel...
  shared().settings.SearchScale = -1;
  shared().chart.RequestLoadChart = false;
  SearchChartInFolder(hold);
  EXPECT_EQ(shared().chart.ChartId, 3);
  EXPECT_FALSE(shared().chart.RequestLoadChart);
  EXPECT_TRUE(hold);
  // ... and goes back to the preferred chart once the vessel left it.
  Measured(shared().nav).CurrentLat = 45.5f;
  Measured(shared().nav).CurrentLon = 3.5f;
  Add(4, "D", 45, 46, 3, 4, 5);
  SearchChartInFolder(hold);
  EXPECT_FALSE(hold);
  EXPECT_EQ(shared().chart.ChartId, 4);

  // The current chart is not among the candidates: only the hold is released.
  hold = true;
  Current(QStringLiteral("A"), 1);
  FindAlternateChart(hold);
  EXPECT_FALSE(hold);
  EXPECT_FALSE(shared().chart.RequestLoadChart);
}

TEST_F(ChartChoice, NeighbourChartInADirection) {
  Measured(shared().nav).CurrentLat = 0;
  Add(1, "A", 49.5, 50.5, 3, 5, 10);
  Add(2, "B", 50.2, 51.0, 3, 5, 10);
  Add(3, "Current", 49, 50.1, 3, 5, 10);
  Current(QStringLiteral("Current"), 3);
  SearchNextChart(QStringLiteral("N"), 50.0, 4.0);
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("A"));
  EXPECT_EQ(shared().chart.ChartId, 1);

  // Nothing beyond the point to the east: the message, nothing changes.
  Current(QStringLiteral("A"), 1);
  SearchNextChart(QStringLiteral("E"), 50.0, 6.0);
  EXPECT_FALSE(shared().chart.RequestLoadChart);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, QStringLiteral("No chart found in database"));
  EXPECT_EQ(messages.messages[0].icon, ui::Icon::Information);
  UseFolder();
  SearchNextChart(QStringLiteral("X"), 50.0, 4.0);
  EXPECT_EQ(messages.messages.back().text, QStringLiteral("No chart found in folder"));
}

TEST_F(ChartChoice, ChartAheadByTheCourse) {
  // North: N has more room (latmax far); East: E has more.
  db->ExecuteNative(QStringLiteral(
      "INSERT INTO Charts (chart, description, latmin, latmax, lonmin, lonmax, maxx, maxy, milelat, milelon) VALUES "
      "(1, 'N', 52, 56, 4, 5, 100, 100, 10, 10), (2, 'E', 52, 53, 4, 9, 100, 100, 10, 10), "
      "(3, 'NoScale', 52, 60, 4, 5, 100, 100, 0, 10)"));
  struct Case {
    float cog;
    QString chart;
  };
  for (const Case& c : {Case{45, "N"}, Case{45.1f, "E"}, Case{360, "N"}, Case{0, "N"}, Case{100, "E"}}) {
    Current(QStringLiteral("None"), -1);
    Measured(shared().nav).Cog = c.cog;
    RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());  // a course of now
    shared().chart.RequestChartChoice = true;
    SearchChartAhead();
    EXPECT_EQ(shared().chart.ChartName, c.chart) << c.cog;
    EXPECT_FALSE(shared().chart.RequestChartChoice);
  }
  EXPECT_EQ(DirectionOfCourse(135), QStringLiteral("E"));
  EXPECT_EQ(DirectionOfCourse(225), QStringLiteral("S"));
  EXPECT_EQ(DirectionOfCourse(315), QStringLiteral("W"));
  // Already on the best chart: nothing, silently.
  Measured(shared().nav).Cog = 0;
  RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());  // a course of now
  Current(QStringLiteral("N"), 1);
  SearchChartAhead();
  EXPECT_FALSE(shared().chart.RequestLoadChart);
  EXPECT_TRUE(messages.messages.empty());
}

// A chart is found by its name spelt exactly so first, then among rows spelt alike by the
// key it was asked for by, then in table order: a file written elsewhere may hold names
// that differ only in case, or only in the blanks around them, or not at all.
TEST_F(ChartChoice, TheRowOfANameIsTheOneSpeltSoThenTheOneOfItsKey) {
  for (const auto& [key, name] : std::initializer_list<std::pair<int, const char*>>{
           {1, "Ærø havn"}, {2, "ÆRØ HAVN"}, {3, "Alpha "}, {4, "ALPHA"}, {5, "Twin"}, {6, "Twin"}})
    Add(key, QString::fromUtf8(name), 52, 53, 4, 5, 10);
  const struct {
    const char* asked;
    int preferKey, want;
  } cases[] = {
      {"Ærø havn", -1, 1}, {"ÆRØ HAVN", -1, 2}, {" ÆRØ HAVN ", -1, 2}, {"ærø HAVN", -1, 1},
      {"ærø HAVN", 2, 2},  {"ÆRØ HAVN", 1, 2},  {"Alpha", -1, 3},      {"ALPHA", 3, 4},
      {"alpha", 4, 4},     {"Twin", -1, 5},     {"Twin", 6, 6},        {"Twin", 1, 5},
  };
  for (const auto& k : cases) {
    const auto row = FindChartRow(QString::fromUtf8(k.asked), k.preferKey);
    ASSERT_TRUE(row) << k.asked;
    EXPECT_EQ(row->chart, k.want) << k.asked << " asked by key " << k.preferKey;
    if (k.preferKey == -1) {
      EXPECT_EQ(FindChartByDescription(*db, QString::fromUtf8(k.asked)), k.want) << k.asked;
    }
  }
}

// Two charts whose names differ only in case are two charts to every choice: the one not
// shown can be named, by the key of the chart shown; before any is shown, by its spelling.
TEST_F(ChartChoice, ChartsSpeltApartByCaseAreTwoCharts) {
  Add(1, QStringLiteral("Ærø havn"), 50, 55, 2, 7, 1000);
  Add(2, QStringLiteral("ÆRØ HAVN"), 52, 53, 4, 5, 10);
  auto& c = shared().chart;
  Current(QStringLiteral("Ærø havn"), 1);
  SearchChartInDatabase();
  EXPECT_EQ(c.ChartId, 2);
  EXPECT_EQ(c.ChartName, QStringLiteral("ÆRØ HAVN"));
  EXPECT_TRUE(c.RequestLoadChart);
  Current(QStringLiteral("ÆRØ HAVN"), -1);  // named only, as at start-up
  SearchChartInDatabase();
  EXPECT_FALSE(c.RequestLoadChart);

  Current(QStringLiteral("ÆRØ HAVN"), 2);
  Measured(shared().nav).Cog = 0;
  RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());  // a course of now
  SearchChartAhead();
  EXPECT_EQ(c.ChartId, 1) << "more room to the north";

  Current(QStringLiteral("Ærø havn"), 1);
  SearchNextChart(QStringLiteral("N"), 52.5, 4.5);
  EXPECT_EQ(c.ChartId, 2) << "the chart covering the point, not the one shown";
  EXPECT_TRUE(messages.messages.empty());
}

// Charts across 180° (lonmax below lonmin, as the catalogue keeps them) in every choice,
// with the vessel on either side of the meridian.
TEST_F(ChartChoice, ChartsAcross180TakePartInEveryChoice) {
  // "East" reaches far east of 180°, "West" far west of it; "Far" lies on the other side of
  // the earth.
  Add(1, "East", -17.5, -16.5, 179.9, -178, 10);
  Add(2, "West", -17.5, -16.5, 178, -179.99, 20);
  Add(3, "Far", -17.5, -16.5, -1, 1, 5);
  UseFolder();
  const struct {
    float lon;
    QString detail, overview, ahead90, ahead270;
  } cases[] = {
      {-179.998f, "East", "West", "East", "West"},
      {179.998f, "East", "West", "East", "West"},
  };
  for (const auto& c : cases) {
    Measured(shared().nav).CurrentLat = -17;
    Measured(shared().nav).CurrentLon = c.lon;
    bool hold = false;
    Current(QStringLiteral("None"), -1);
    SearchDetailChartInFolder(hold);
    EXPECT_EQ(shared().chart.ChartName, c.detail) << c.lon;
    SearchOverviewChartInFolder(hold);
    EXPECT_EQ(shared().chart.ChartName, c.overview) << c.lon;
    FindAlternateChart(hold);  // the next wider chart after "West", round to "East"
    EXPECT_EQ(shared().chart.ChartName.trimmed(), QStringLiteral("East")) << c.lon;
    EXPECT_TRUE(hold);
    for (const auto& [cog, chart] : {std::pair{90.0f, c.ahead90}, std::pair{270.0f, c.ahead270}}) {
      Current(QStringLiteral("None"), -1);
      Measured(shared().nav).Cog = cog;
      RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());  // a course of now
      SearchChartAhead();
      EXPECT_EQ(shared().chart.ChartName, chart) << c.lon << " " << cog;
    }
    Current(QStringLiteral("None"), -1);
    SearchChartInDatabase();
    EXPECT_EQ(shared().chart.ChartName.trimmed(), c.detail) << c.lon;
  }
  // The neighbours east and west of a point just short of 180°, the short way round.
  Current(QStringLiteral("None"), -1);
  SearchNextChart(QStringLiteral("E"), -17, 179.8);
  EXPECT_EQ(shared().chart.ChartName.trimmed(), QStringLiteral("West"));  // it covers the point
  Current(QStringLiteral("West"), 2);
  SearchNextChart(QStringLiteral("E"), -17, -179.99);
  EXPECT_EQ(shared().chart.ChartName.trimmed(), QStringLiteral("East"));
  Current(QStringLiteral("East"), 1);
  SearchNextChart(QStringLiteral("W"), -17, 179.9);
  EXPECT_EQ(shared().chart.ChartName.trimmed(), QStringLiteral("West"));
  EXPECT_TRUE(messages.messages.empty());

  // A whole-world row holds every position, on its seam too, and is the widest.
  Add(4, "World", -80, 80, -180, 180, 1e9, false);
  shared().settings.SearchScale = 0;
  for (float lon : {-179.998f, 179.998f}) {
    Measured(shared().nav).CurrentLon = lon;
    Current(QStringLiteral("None"), -1);
    SearchChartInDatabase();
    EXPECT_EQ(shared().chart.ChartName.trimmed(), QStringLiteral("World")) << lon;
  }
}

}  // namespace
}  // namespace bw
