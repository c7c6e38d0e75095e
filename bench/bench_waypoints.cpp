// The waypoint store at 100,000 rows: inserting them through the program's own path (a
// dynaset's AddNew and Update with the list window's field assignment, in one
// transaction), opening the waypoint list window on them, and finding one by its name
// in any letters' case (in any alphabet the name narrows the search to a few index ranges),
// and numbering a waypoint whose name gives no identifier.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>

#include "guidance/waypointidentifiers.h"
#include "navobjects/gpswps.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace {

using namespace bw;
constexpr int kRows = 100000;

std::shared_ptr<jet::Database> FreshDatabase(const QTemporaryDir& dir, int run) {
  auto db = jet::Database::Create(QDir(dir.path()).filePath(QStringLiteral("wp%1.mdb").arg(run)));
  database::CreateMainSchema(*db);
  database::InsertDeliveredRows(*db);
  return db;
}

void InsertWaypoints(jet::Database& db) {
  auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Waypoints WHERE 1 = 0"));
  navobjects::WaypointResult r;
  db.BeginTrans();
  for (int i = 0; i < kRows; ++i) {
    r.description = QStringLiteral("WP%1").arg(i, 6, 10, QLatin1Char('0'));
    r.latitude = QString::number(50.0 + (i % 1000) * 0.001);
    r.longitude = QString::number(4.0 + (i / 1000) * 0.001);
    rs->AddNew();
    navobjects::AssignResult(*rs, r, true, false);
    rs->Update();
  }
  db.CommitTrans();
}

void BM_Insert100000Waypoints(benchmark::State& state) {
  QTemporaryDir dir;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = FreshDatabase(dir, run++);
    state.ResumeTiming();
    InsertWaypoints(*db);
    state.PauseTiming();
    db->Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Insert100000Waypoints)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenWaypointListOn100000(benchmark::State& state) {
  QTemporaryDir dir;
  auto db = FreshDatabase(dir, 0);
  InsertWaypoints(*db);
  shared().db.MainDb = db;
  for (auto _ : state) {
    gpswps w;
    w.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.List1()->model()->rowCount());
    w.close();
  }
  shared().db.MainDb.reset();
  db->Close();
}
BENCHMARK(BM_OpenWaypointListOn100000)->Unit(benchmark::kMillisecond);

void BM_FindWaypointByNameAmong100000(benchmark::State& state) {
  QTemporaryDir dir;
  auto db = FreshDatabase(dir, 0);
  InsertWaypoints(*db);
  db->ExecuteNative(QStringLiteral("UPDATE Waypoints SET description = 'Łódź ' || description WHERE Waypoint % 2 = 0"));
  const QString name = state.range(0) == 0 ? QStringLiteral("wp054320") : QStringLiteral("ŁÓDŹ WP054321");
  for (auto _ : state) benchmark::DoNotOptimize(jet::FindByName(*db, "Waypoints", "description", name, "Waypoint"));
  db->Close();
}
BENCHMARK(BM_FindWaypointByNameAmong100000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first identifier an upload or a go-to session gives a waypoint among 100,000 others,
// named in Greek (it goes by its number) or in Latin letters: one pass over every name, so
// that no other waypoint's name makes the same identifier.
void BM_FirstIdentifierAmong100000(benchmark::State& state) {
  QTemporaryDir dir;
  auto db = FreshDatabase(dir, 0);
  InsertWaypoints(*db);
  db->ExecuteNative(
      QStringLiteral("UPDATE Waypoints SET description = 'Σημαδούρα ' || Waypoint WHERE Waypoint = 54321"));
  const long long key = state.range(0) == 0 ? 54321 : 54322;
  const QString name = state.range(0) == 0 ? QStringLiteral("Σημαδούρα 54321") : QStringLiteral("wp054322");
  for (auto _ : state) {
    guidance::WaypointNumbers numbers(db.get());
    benchmark::DoNotOptimize(numbers.identifier(key, name, guidance::ReceiverRule()));
  }
  db->Close();
}
BENCHMARK(BM_FirstIdentifierAmong100000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bw::SetMessageTexts();
  bw::SetCommonTexts();
  bw::shared().settings.Units = QStringLiteral("Nm");
  bw::shared().settings.UnitFactor = 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
