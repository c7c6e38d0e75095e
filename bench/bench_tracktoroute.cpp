// Turning a stored track of 50,000 points into a route through the program's own path:
// reading the rows in stored order, placing them on a Mercator chart, simplifying (by a
// cross-track limit and by a number of points) and storing the route in one transaction.
// Also the save of the 50,000 records from the scratch track into the database.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>

#include "chartview/screenconvert.h"
#include "navobjects/trackstore.h"
#include "navobjects/tracktoroute.h"
#include "platform/jet/database.h"
#include "store/database/schema.h"
#include "store/state.h"

namespace {

using namespace bw;
using namespace bw::navobjects;
constexpr int kPoints = 50000;

// A yacht's track: 5 m a second, the course wandering a few degrees a step and turning
// now and then, off the Dutch coast.
std::vector<TrackRecord> SailedTrack() {
  std::vector<TrackRecord> out;
  double lat = 52.5, lon = 4.3, course = 0.6;
  uint32_t seed = 7;
  for (int i = 0; i < kPoints; ++i) {
    seed = seed * 1664525u + 1013904223u;
    course += (double((seed >> 8) % 1000) / 1000.0 - 0.5) * 0.08;
    if (i % 3000 == 0) course += 1.2;
    lat += 5 * std::cos(course) / 111200.0;
    lon += 5 * std::sin(course) / (111200.0 * std::cos(lat * M_PI / 180));
    out.push_back({45000 + i / 86400.0, static_cast<float>(lat), static_cast<float>(lon)});
  }
  return out;
}

struct Fixture {
  QTemporaryDir dir;
  std::shared_ptr<jet::Database> db;
  std::vector<TrackRecord> track = SailedTrack();
  int32_t key = 0;
  Fixture() {
    db = jet::Database::Create(QDir(dir.path()).filePath(QStringLiteral("tracks.mdb")));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    key = SaveTrack(*db, QStringLiteral("Passage"), track);
    auto& c = shared().chart;
    c.ChartCal = ChartCalibration();
    c.ChartCal.mercator = -1;
    c.ChartCal.latitude1 = 53;
    c.ChartCal.longitude1 = 4;
    c.ChartCal.milelat = c.ChartCal.milelon = 300;
    c.ChartBySdk = false;
    c.CalibrationOk = true;
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void Place(float lat, float lon, float& x, float& y) { LatLonToScreen(lat, lon, x, y); }

void Convert(benchmark::State& state, LimitKind kind, double typed) {
  Fixture& f = Shared();
  static int run = 0;  // the framework calls this again for each batch: names stay unique
  size_t kept = 0, used = 0;
  for (auto _ : state) {
    const auto positions = TrackPositions(*f.db, f.key);
    const ProjectedTrack projected = ProjectTrack(positions, &Place);
    double limit = typed;
    if (kind == LimitKind::CrossTrack)
      limit = CrossTrackThreshold(typed, 1, ScreenUnitsPerMile(projected.positions, &Place));
    const auto route = SimplifyTrack(projected.points, kind, limit);
    const std::vector<RouteWaypoint> waypoints = RouteWaypointsOf(projected, route);
    StoreTrackRoute(*f.db, QStringLiteral("Run %1 %2").arg(int(kind)).arg(++run), waypoints, 0);
    kept = route.size();
    used = projected.points.size();
  }
  state.counters["points_used"] = double(used);
  state.counters["route_points"] = double(kept);
}

void BM_TrackToRouteByCrossTrack(benchmark::State& state) { Convert(state, LimitKind::CrossTrack, 0.01); }
void BM_TrackToRouteByCount(benchmark::State& state) { Convert(state, LimitKind::Waypoints, 50); }

void BM_SimplifyOnly(benchmark::State& state) {
  Fixture& f = Shared();
  const ProjectedTrack projected = ProjectTrack(TrackPositions(*f.db, f.key), &Place);
  // 0: a cross-track limit of 10 units; otherwise that number of route points.
  const auto kind = state.range(0) ? LimitKind::Waypoints : LimitKind::CrossTrack;
  const double limit = state.range(0) ? double(state.range(0)) : 10;
  for (auto _ : state) benchmark::DoNotOptimize(SimplifyTrack(projected.points, kind, limit));
}

void BM_SaveTrack50k(benchmark::State& state) {
  Fixture& f = Shared();
  static int run = 0;
  for (auto _ : state) {
    const int32_t key = SaveTrack(*f.db, QStringLiteral("Save %1").arg(++run), f.track);
    state.PauseTiming();
    DeleteTrack(*f.db, key);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_TrackToRouteByCrossTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackToRouteByCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimplifyOnly)->Arg(0)->Arg(50)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTrack50k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
