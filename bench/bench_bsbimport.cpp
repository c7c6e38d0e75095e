// The BSB import of 1,000 charts: each chart opened through the bridge, its header read,
// its corners and border converted, and its Charts row and folder membership written, as
// the import wizard does for every checked chart. The charts are copies of the real NOAA
// and LINZ charts under other names in a temporary folder, so the figure includes the
// file reads of a real folder of charts.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "chartimport/bsbchartimport.h"
#include "chartimport/bsbimport.h"
#include "chartview/chartlibs.h"
#include "platform/jet/database.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace {

using namespace bw;

constexpr int kCharts = 1000;

QStringList RealCharts() {
  QStringList l;
  for (const char* folder : {"noaa", "linz"}) {
    QDir dir(QStringLiteral(BW_SOURCE_DIR "/../shared/realdata/charts/") + QLatin1String(folder));
    for (const QString& f : dir.entryList({QStringLiteral("*.KAP")}, QDir::Files, QDir::Name)) l << dir.filePath(f);
  }
  return l;
}

void BM_ImportThousandChartHeaders(benchmark::State& state) {
  const QStringList real = RealCharts();
  if (real.isEmpty()) {
    state.SkipWithError("../shared/realdata is absent");
    return;
  }
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("charts/"));
  QDir().mkpath(folder);
  QStringList names;
  for (int i = 0; i < kCharts; ++i) {
    const QString name = QStringLiteral("C%1_%2.KAP").arg(i, 4, 10, QLatin1Char('0')).arg(i % real.size());
    if (!QFile::copy(real[i % real.size()], folder + name)) {
      state.SkipWithError("the copies could not be made");
      return;
    }
    names << name;
  }
  ui::ScopedRecordingSink messages;
  resetShared();
  SetCommonTexts();
  SetMessageTexts();
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib"));

  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = jet::Database::Create(dir.filePath(QStringLiteral("gps%1.db").arg(run++)));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    bsbimport::WizardRun w;
    w.searchFolder = folder;
    w.targetFolder = bsbimport::FindOrAddFolder(*db, QStringLiteral("Imported"));
    state.ResumeTiming();
    int ok = 0;
    {
      bsbimport::RunTransaction run(*db);
      for (const QString& name : names) {
        ok += bsbimport::ImportBSBChart(*db, name, 116, w).ok ? 1 : 0;
        run.chartDone();
      }
      run.finish();
    }
    state.PauseTiming();
    if (ok != kCharts) state.SkipWithError("a chart was not imported");
    db->Close();
    state.ResumeTiming();
  }
  state.counters["charts"] = kCharts;
  chartlibs::reset();
}
BENCHMARK(BM_ImportThousandChartHeaders)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
