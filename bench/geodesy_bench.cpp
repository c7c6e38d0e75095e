// Per-call cost of the sailing and datum routines that the chart window runs for every
// object it draws.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "geodesy/datum.h"
#include "geodesy/sailing.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace {

// The record holds both the inputs and the result, so one record serves the whole run and nothing
// is allocated inside the timed loop.
void BM_RhumbLineCourseDistance(benchmark::State& state) {
  bw::NavCalcRecord nc;
  nc.FromLat = 52.1;
  nc.FromLon = 4.2;
  nc.ToLat = 53.3;
  nc.ToLon = 5.4;
  for (auto _ : state) {
    bw::RhumbLineCourseDistance(nc);
    benchmark::DoNotOptimize(nc.Distance);
    // A step of a millionth of a degree gives each call a new input while the line stays much the
    // same: a million calls move the end by one degree, from 5.4 to 6.4.
    nc.ToLon += 1e-6;
  }
}
BENCHMARK(BM_RhumbLineCourseDistance);

void BM_RhumbLineDestination(benchmark::State& state) {
  bw::NavCalcRecord nc;
  nc.FromLat = 52.1;
  nc.FromLon = 4.2;
  nc.Course = 31.3;
  nc.Distance = 70;
  for (auto _ : state) {
    bw::RhumbLineDestination(nc);
    benchmark::DoNotOptimize(nc.ToLon);
    // A million calls lengthen the run only from 70 to 71, so the first and last calls do
    // comparable work.
    nc.Distance += 1e-6;
  }
}
BENCHMARK(BM_RhumbLineDestination);

void BM_GreatCircleCourseDistance(benchmark::State& state) {
  bw::NavCalcRecord nc;
  nc.FromLat = 52.1;
  nc.FromLon = 4.2;
  nc.ToLat = 40.7;
  // The two ends lie on either side of the zero meridian, 78.2 degrees of longitude apart, so this
  // is a long track and not a local one.
  nc.ToLon = -74;
  for (auto _ : state) {
    bw::GreatCircleCourseDistance(nc);
    benchmark::DoNotOptimize(nc.Distance);
    nc.ToLon += 1e-6;
  }
}
BENCHMARK(BM_GreatCircleCourseDistance);

void BM_MolodenskyTransform(benchmark::State& state) {
  // The parameters are built once, outside the loop, so the time is that of the transform alone.
  // BM_ConvertDatum is the one that goes through the datum recordsets.
  const bw::MolodenskyParams p{6378137.0f, 0.00335281f, 0, 0, 0, 6378388.0f, 0.00336700f, -87, -98, -121};
  bw::NavCalcRecord nc;
  nc.FromLat = 52;
  nc.FromLon = 5;
  for (auto _ : state) {
    bw::MolodenskyTransform(nc, p);
    benchmark::DoNotOptimize(nc.ToLat);
    nc.FromLon += 1e-6;
  }
}
BENCHMARK(BM_MolodenskyTransform);

// ConvertDatum through the shared recordsets, between the same two datums call after call
// (one chart's objects) or alternating between two pairs.
void BM_ConvertDatum(benchmark::State& state) {
  // Declared before db and so destroyed after it: the folder goes only when the local reference to
  // the database in it is gone.
  QTemporaryDir dir;
  auto db = bw::jet::Database::Create(dir.filePath(QStringLiteral("bench.mdb")));
  bw::jet::TableDef ellipsoids;
  ellipsoids.name = QStringLiteral("Ellipsoids");
  ellipsoids.fields = {{QStringLiteral("ellipse"), bw::jet::FieldType::Counter},
                       {QStringLiteral("description"), bw::jet::FieldType::Text, 50},
                       {QStringLiteral("majoraxis"), bw::jet::FieldType::Double},
                       {QStringLiteral("minoraxis"), bw::jet::FieldType::Double}};
  db->CreateTable(ellipsoids);
  bw::jet::TableDef datums;
  datums.name = QStringLiteral("Datums");
  datums.fields = {{QStringLiteral("datum"), bw::jet::FieldType::Counter},
                   {QStringLiteral("ellipse"), bw::jet::FieldType::Long},
                   {QStringLiteral("description"), bw::jet::FieldType::Text, 25},
                   {QStringLiteral("x"), bw::jet::FieldType::Double},
                   {QStringLiteral("y"), bw::jet::FieldType::Double},
                   {QStringLiteral("z"), bw::jet::FieldType::Double}};
  db->CreateTable(datums);
  // A table of the usual size: some hundred datums on a few dozen ellipsoids.
  db->BeginTrans();
  for (int e = 1; e <= 30; ++e) {
    db->Execute(
        QStringLiteral("INSERT INTO Ellipsoids VALUES (%1, \"E%1\", %2, %3)").arg(e).arg(6378000 + e).arg(6356700 + e));
  }
  for (int d = 1; d <= 200; ++d) {
    // Datum d lies on ellipsoid 1 + d % 30, which is always one of the 30 rows above. The four
    // datums used below give 17 on 18, 180 on 1, 150 on 1 and 3 on 4, so both pairs join two
    // different ellipsoids.
    db->Execute(QStringLiteral("INSERT INTO Datums VALUES (%1, %2, \"D%1\", %3, %4, %5)")
                    .arg(d)
                    .arg(1 + d % 30)
                    .arg(-d)
                    .arg(d)
                    .arg(d % 7));
  }
  db->CommitTrans();
  auto& s = bw::shared().db;
  s.MainDb = db;
  s.DatumRs = db->OpenRecordset(QStringLiteral("Datums"));
  // A second recordset on the same table has a current row of its own, so the source and the
  // target datum can each stay on their row.
  s.TargetDatumRs = db->OpenRecordset(QStringLiteral("Datums"));
  s.EllipsoidRs = db->OpenRecordset(QStringLiteral("Ellipsoids"));

  const bool alternate = state.range(0) != 0;
  bw::NavCalcRecord nc;
  nc.FromLat = 52;
  nc.FromLon = 5;
  long i = 0;
  for (auto _ : state) {
    // With Arg(0) the test stops at alternate and every call converts 17 to 180. With Arg(1) the
    // first call converts 150 to 3, the second 17 to 180, and so on, so no call finds the datums
    // of the one before.
    const bool odd = alternate && (++i & 1);
    nc.FromDatum = odd ? 150 : 17;
    nc.ToDatum = odd ? 3 : 180;
    bw::ConvertDatum(nc);
    benchmark::DoNotOptimize(nc.ToLat);
  }
  // The shared state holds references to this run's database and recordsets. The library calls the
  // function again for the other argument and for its trial runs, and each call builds a new
  // database, so nothing may be left from this one.
  bw::resetShared();
}
BENCHMARK(BM_ConvertDatum)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
