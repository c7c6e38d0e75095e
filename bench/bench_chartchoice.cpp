// The automatic chart choice for one vessel position against a catalogue of 20,000
// charts in a database of the program's own layout: the choice over the whole catalogue,
// the periodic choice in a folder holding every chart, and the alternate chart. The
// charts lie scattered over the North Sea at every scale, so a position sits inside a
// handful of them, as on a real catalogue.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <random>

#include "chartview/chartchoice.h"
#include "platform/jet/database.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace {

using namespace bw;

constexpr int kCharts = 20000;

struct Catalogue {
  QTemporaryDir dir;
  ui::ScopedRecordingSink messages;  // a position off every chart is told, not shown
  std::shared_ptr<jet::Database> db;
  std::vector<std::pair<double, double>> positions;  // vessel positions to choose for

  Catalogue() {
    db = jet::Database::Create(dir.filePath(QStringLiteral("gps.db")));
    database::CreateMainSchema(*db);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lat(50, 60), lon(-5, 10), size(0.05, 2.0);
    db->BeginTrans();
    db->ExecuteNative(QStringLiteral("INSERT INTO Folders (folder, description) VALUES (1, 'All')"));
    for (int i = 1; i <= kCharts; ++i) {
      const double la = lat(rng), lo = lon(rng), h = size(rng), w = h * 1.6;
      const double maxx = 15.0 * 3000, maxy = 15.0 * 2000;
      db->ExecuteNative(
          QStringLiteral("INSERT INTO Charts (chart, description, bitmap, latmin, latmax, lonmin, lonmax, "
                         "maxx, maxy, milelat, milelon) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"),
          {i, QStringLiteral("Chart %1").arg(i), QStringLiteral("C:\\charts\\%1.kap").arg(i), la, la + h, lo, lo + w,
           maxx, maxy, maxy / (h * 60), maxx / (w * 60)});
      db->ExecuteNative(QStringLiteral("INSERT INTO [Folder charts] (folder, chart) VALUES (1, ?1)"), {i});
    }
    db->CommitTrans();
    for (int i = 0; i < 64; ++i) positions.emplace_back(lat(rng), lon(rng));
    resetShared();
    shared().db.MainDb = db;
    shared().settings.SearchScale = -1;
  }
  ~Catalogue() {
    resetShared();
    db->Close();
  }
  void sailTo(size_t i) {
    Measured(shared().nav).CurrentLat = static_cast<float>(positions[i % positions.size()].first);
    Measured(shared().nav).CurrentLon = static_cast<float>(positions[i % positions.size()].second);
  }
};

void SetFolder() {
  shared().mainwin.FolderChartSql = QStringLiteral(
      "SELECT Charts.* FROM [Folder charts], Charts  WHERE [Folder charts].Chart = Charts.chart AND "
      "[Folder charts].Folder = 1");
}

void BM_ChoiceOverTheCatalogue(benchmark::State& state) {
  Catalogue cat;
  size_t i = 0;
  for (auto _ : state) {
    cat.sailTo(i++);
    SearchChartInDatabase();
    benchmark::DoNotOptimize(shared().chart.ChartId);
  }
}
BENCHMARK(BM_ChoiceOverTheCatalogue)->Unit(benchmark::kMicrosecond);

void BM_ChoiceInTheFolderEachTick(benchmark::State& state) {
  Catalogue cat;
  SetFolder();
  bool hold = false;
  size_t i = 0;
  for (auto _ : state) {
    cat.sailTo(i++);
    SearchChartInFolder(hold);
    benchmark::DoNotOptimize(shared().chart.ChartId);
  }
}
BENCHMARK(BM_ChoiceInTheFolderEachTick)->Unit(benchmark::kMicrosecond);

void BM_AlternateChart(benchmark::State& state) {
  Catalogue cat;
  bool hold = false;
  cat.sailTo(0);
  SearchChartInDatabase();
  for (auto _ : state) {
    FindAlternateChart(hold);
    benchmark::DoNotOptimize(shared().chart.ChartId);
  }
}
BENCHMARK(BM_AlternateChart)->Unit(benchmark::kMicrosecond);

// The worst tick: the database was written to (a log row, say) since the last choice, so
// the folder's bounds are read again.
void BM_ChoiceInTheFolderAfterADatabaseWrite(benchmark::State& state) {
  Catalogue cat;
  SetFolder();
  bool hold = false;
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cat.db->ExecuteNative(QStringLiteral("INSERT INTO Log (date) VALUES (?1)"), {static_cast<double>(i)});
    state.ResumeTiming();
    cat.sailTo(i++);
    SearchChartInFolder(hold);
    benchmark::DoNotOptimize(shared().chart.ChartId);
  }
}
BENCHMARK(BM_ChoiceInTheFolderAfterADatabaseWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
