// Imports and downloads among a large waypoint table, through the program's own paths: a
// route file of 500 points and a waypoint file of 500 waypoints imported among 1,000 and
// among 100,000 stored waypoints, and 300 waypoints received from a Magellan receiver. The
// cost of a point must not grow with the table: the figures at 1,000 and 100,000 rows
// should be close. The second argument names the points in another alphabet ("Ørn",
// "Σημαδούρα"), whose look-ups cannot narrow on the letters A-Z.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <memory>

#include "exchange/exchangefile.h"
#include "exchange/exchangefileimport.h"
#include "exchange/receivedstore.h"
#include "platform/jet/database.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace {

using namespace bw;

// A database of `rows` waypoints, a quarter of them named in Greek, a quarter in Polish.
struct Table {
  QTemporaryDir dir;
  std::shared_ptr<jet::Database> db;
  int run = 0;  // each import gets names of its own

  explicit Table(int rows) {
    db = jet::Database::Create(QDir(dir.path()).filePath(QStringLiteral("gps.mdb")));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    db->BeginTrans();
    for (int i = 0; i < rows; ++i) {
      QString name = QStringLiteral("WP%1").arg(i, 6, 10, QLatin1Char('0'));
      if (i % 4 == 1) name = QStringLiteral("Σημαδούρα ") + name;
      if (i % 4 == 2) name = QStringLiteral("Łódź ") + name;
      db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, proximity, "
                                       "approachable, memo, created) VALUES (?1, ?2, ?3, 0, -1, ' ', 45000)"),
                        {name, 50.0 + (i % 1000) * 0.001, 4.0 + (i / 1000) * 0.001});
    }
    db->CommitTrans();
    shared().db.MainDb = db;
    shared().db.WaypointSql.clear();
    shared().settings.ReceiverDatum = 0;
  }
  ~Table() {
    shared().db.MainDb.reset();
    db->Close();
  }
  QString folder() const { return QDir(dir.path()).filePath(QStringLiteral("ROUTES")) + QLatin1Char('/'); }
};

QByteArray Record(char kind, const QByteArray& text, float v1, float v2) {
  QByteArray r(1, kind);
  r += text.leftJustified(exchange::kTextSize, ' ', true);
  for (float v : {v1, v2}) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) r += char((bits >> (8 * i)) & 0xFF);
  }
  return r;
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

constexpr int kPoints = 500;

void BM_ImportRouteFile(benchmark::State& state) {
  Table t(int(state.range(0)));
  const bool foreign = state.range(1) != 0;
  QByteArray bytes;
  for (int i = 0; i < kPoints; ++i) bytes += Record('A', "", 52.0f + i * 0.001f, 4.0f + i * 0.001f);
  ui::ScopedRecordingSink sink;
  for (auto _ : state) {
    state.PauseTiming();
    // "Ørn" in the ANSI code page the files' names come from does not matter here: the name is
    // the file's own.
    const QString base = (foreign ? QStringLiteral("Ørn%1") : QStringLiteral("Trip%1")).arg(t.run++);
    const QString path = WriteFile(t.folder() + base + QStringLiteral(".RT"), bytes);
    state.ResumeTiming();
    if (!exchange::ImportRouteFile(path)) state.SkipWithError("the import failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ImportRouteFile)
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_ImportWaypointFile(benchmark::State& state) {
  Table t(int(state.range(0)));
  const bool foreign = state.range(1) != 0;
  ui::ScopedRecordingSink sink;
  for (auto _ : state) {
    state.PauseTiming();
    QByteArray bytes;
    const int run = t.run++;
    for (int i = 0; i < kPoints; ++i) {
      // 0xD8 is "Ø" in Windows-1252.
      const QByteArray name = (foreign ? QByteArray("\xD8st ") : QByteArray("Ost ")) + QByteArray::number(run) + '-' +
                              QByteArray::number(i);
      bytes += Record('A', name, 52.0f + i * 0.001f, 4.0f + i * 0.001f);
      bytes += Record('1', "Red light", 0, 0);
    }
    const QString path = WriteFile(t.folder() + QStringLiteral("W%1.WP").arg(run), bytes);
    state.ResumeTiming();
    if (!exchange::ImportWaypointFile(path)) state.SkipWithError("the import failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ImportWaypointFile)
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// 300 waypoints as a Magellan download stores them, each under its 6-character ident.
void BM_MagellanDownloadWaypoints(benchmark::State& state) {
  Table t(int(state.range(0)));
  auto& tr = shared().transfer;
  tr.TransferDevice = QStringLiteral("Magellan");
  tr.TransferSourceDatum = tr.TransferTargetDatum = 0;
  ui::ScopedRecordingSink sink;
  constexpr int kReceived = 300;
  for (auto _ : state) {
    exchange::DiscardReceivedObjects();
    const int run = t.run++;
    for (int i = 0; i < kReceived; ++i) {
      const QString ident = QStringLiteral("%1%2").arg(QChar(u'A' + run % 26)).arg(i, 5, 10, QLatin1Char('0'));
      exchange::StoreWaypoint(52.0 + i * 0.001, 4.0 + i * 0.001, 0, 0, 0, 0, ident, QStringLiteral("Base camp"));
    }
  }
  state.SetItemsProcessed(state.iterations() * kReceived);
}
BENCHMARK(BM_MagellanDownloadWaypoints)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bw::SetMessageTexts();
  bw::SetCommonTexts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
