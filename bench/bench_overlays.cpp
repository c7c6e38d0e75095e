// The overlay pass over a real BSB chart in a 1920x1080 window: 10,000 waypoints in the
// selection, a 500-point active route, 20 zones and a 50,000-point scratch track; and one
// paint of the chart with those overlays.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <random>

#include "chartview/chartlibs.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/sdkbridge.h"
#include "chartview/trackfile.h"
#include "navobjects/selections.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "texts/commontexts.h"

namespace {

using namespace bw;

// A non-empty BW_REALDATA replaces the default data folder.
QString Kap() {
  const QString base = qEnvironmentVariableIsEmpty("BW_REALDATA") ? QStringLiteral(BW_SOURCE_DIR "/../shared/realdata")
                                                                  : qEnvironmentVariable("BW_REALDATA");
  return base + QStringLiteral("/charts/linz/NZ61401.KAP");
}

// The constructor builds the whole setting and sets ok only as its last step, so a caller must
// test ok before using w. The temporary folder is declared first and therefore destroyed last,
// after the database object that keeps its file there.
struct Scene {
  QTemporaryDir dir;
  std::shared_ptr<jet::Database> db;
  QWidget frame;
  gpschart* w = nullptr;
  bool ok = false;

  Scene() {
    qputenv("BRIMWAVE_HOME", dir.path().toLocal8Bit());
    resetShared();
    auto& s = shared().settings;
    s.TrackInterval = 1;
    s.Tracking = -1;
    s.ShowTrack = -1;
    s.ChartAccuracy = 100;
    s.ViewMargin = 0.25f;
    s.CenterChart = true;
    s.Units = QStringLiteral("Nm");
    s.UnitFactor = 1;
    s.WidthPosition = s.WidthWaypoints = s.WidthRoutes = s.WidthProximity = s.WidthCurrentTrack = 1;
    s.ColorWaypoints = 0x00a000;
    s.ColorRoutes = 0xff0000;
    s.ColorProximity = 0xff00ff;
    s.ColorCurrentTrack = 0x0000ff;
    chartlibs::reset();
    chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib"));
    db = jet::Database::Create(dir.path() + QStringLiteral("/gps.mdb"));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    shared().db.MainDb = db;
    db->ExecuteNative(QStringLiteral("INSERT INTO Charts (chart, description, bitmap, bsb, mercator) VALUES "
                                     "(1, 'NZ61401', ?1, -1, 0)"),
                      {jet::Value(Kap())});
    int32_t h = 0;
    const void* hdr = nullptr;
    sdk::ChartInfo info;
    // Leaving here keeps ok false and w null; the destructor copes with both.
    if (sdk::Open(Kap(), h, hdr, info) < 0) return;
    const double cx = info.width / 2.0, cy = info.height / 2.0;
    // Turns an offset in chart pixels from the chart's centre into a position. The QPointF carries
    // latitude in x and longitude in y, and that holds for every point made from it below.
    auto at = [&](double dx, double dy) {
      double lat = 0, lon = 0;
      sdk::XYToLatLon(cx + dx, cy + dy, hdr, lat, lon);
      return QPointF(lat, lon);
    };
    const QPointF centre = at(0, 0);
    Measured(shared().nav).CurrentLat = static_cast<float>(centre.x());
    Measured(shared().nav).CurrentLon = static_cast<float>(centre.y());

    // The fixed seed gives both benchmarks the same scene. Offsets cover 3000 by 2000 chart pixels
    // around the centre, more than the 1920 by 1080 frame.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(-1500, 1500), uy(-1000, 1000);
    // One transaction spans all the inserts below, so the rows are not committed one at a time.
    db->BeginTrans();
    db->ExecuteNative(QStringLiteral("INSERT INTO \"Waypoint groups\" (\"Group\", description) VALUES (1, 'All')"));
    db->ExecuteNative(
        QStringLiteral("INSERT INTO \"Waypoint types\" (Type, description, Icon) VALUES (1, 'Mark', ' ')"));
    // Keys run from 1 to 10000, while names start at WP00000. Every 50th waypoint gets a proximity
    // of 0.2, which makes 200 of them; the others get 0.
    for (int i = 0; i < 10000; ++i) {
      const QPointF p = at(ux(rng), uy(rng));
      db->ExecuteNative(
          QStringLiteral("INSERT INTO Waypoints (Waypoint, description, latitude, longitude, Type, "
                         "\"Group\", approachable, proximity) VALUES (?1, ?2, ?3, ?4, 1, 1, 0, ?5)"),
          {i + 1, QStringLiteral("WP%1").arg(i, 5, 10, QLatin1Char('0')), p.x(), p.y(), i % 50 == 0 ? 0.2 : 0.0});
    }
    db->ExecuteNative(QStringLiteral("INSERT INTO Routes (route, description) VALUES (1, 'Long')"));
    // Takes every 20th waypoint: keys 1, 21, 41 and so on up to 9981, all of which exist. Their
    // positions are random, so the legs criss-cross the area.
    for (int i = 0; i < 500; ++i)
      db->ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (1, ?1)"), {i * 20 + 1});
    for (int z = 0; z < 20; ++z) {
      db->ExecuteNative(QStringLiteral("INSERT INTO Zones (zone, name) VALUES (?1, ?2)"),
                        {z + 1, QStringLiteral("Zone %1").arg(z)});
      const double zx = ux(rng), zy = uy(rng);
      // Twelve corners at steps of 30 degrees on an ellipse with radii of 120 and 80 pixels: k = 0
      // gives the offset (120, 0), k = 3 gives (0, 80). The first corner is not repeated at the
      // end.
      for (int k = 0; k < 12; ++k) {
        const QPointF p = at(zx + 120 * std::cos(k * M_PI / 6), zy + 80 * std::sin(k * M_PI / 6));
        db->ExecuteNative(QStringLiteral("INSERT INTO \"Zone points\" (zone, latitude, longitude) VALUES (?1, ?2, ?3)"),
                          {z + 1, p.x(), p.y()});
      }
    }
    db->CommitTrans();
    // A track winding across the shown part: 50,000 points a few pixels apart.
    std::vector<QPointF> track;
    track.reserve(50000);
    // t runs from 0 to just under 20 pi, about 62.8, so the track swings about 3.7 times across
    // and 2.3 times up and down.
    for (int i = 0; i < 50000; ++i) {
      const double t = i / 50000.0 * 20 * M_PI;
      track.push_back(at(1400 * std::sin(t * 0.37), 900 * std::cos(t * 0.23)));
    }
    // The conversion in at() reads the header of the open chart, so every position, the track's
    // included, has to be computed before this call.
    sdk::Close(h);

    // The selection and the active route are made after the commit, when their rows are stored,
    // and before the window loads.
    ApplyWaypointSelection(WaypointSelectionSql({1}, {1}, false, {}));
    ActivateRoute(1, RouteDirection::Forwards);
    shared().chart.ChartName = QStringLiteral("NZ61401");
    frame.resize(1920, 1080);
    w = new gpschart(&frame, &frame);
    w->Load();
    // The benchmarks call the redraw themselves; a timer firing as well would add work to the
    // figures.
    w->Timer1()->stop();
    w->Timer2()->stop();
    for (const QPointF& p : track) {
      AppendTrackPoint(TrackDateNow(), static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
    ok = true;
  }
  // The window goes first, while the database is still open, and ahead of frame, which is
  // destroyed only after this body. The shared recordsets are released before the database is
  // closed, and the shared state is reset last so that the next scene starts afresh.
  ~Scene() {
    if (w) {
      w->Unload();
      delete w;
    }
    shared().db.WaypointRs.reset();
    shared().db.RoutePointRs.reset();
    shared().db.MainDb.reset();
    db->Close();
    chartlibs::reset();
    resetShared();
  }
};

void BM_OverlayPass(benchmark::State& state) {
  if (!QFile::exists(Kap())) {
    state.SkipWithError("realdata is absent");
    return;
  }
  // Building the scene is outside the timed loop, and the file check above spares that work when
  // there is no chart.
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("the chart libraries cannot open the chart");
    return;
  }
  for (auto _ : state) {
    scene.w->RedrawOverlays();
    // Stopped after each pass, so that the timers stay off whatever the redraw did to them.
    scene.w->Timer1()->stop();
    scene.w->Timer2()->stop();
  }
  // Read after the loop, so the counters describe the overlays left by the last pass.
  const auto& items = scene.w->overlays();
  state.counters["items"] = items.size();
  state.counters["lines"] = items.count(OverlayArray::tracks);
  state.counters["labels"] = items.count(OverlayArray::descr);
}
BENCHMARK(BM_OverlayPass)->Unit(benchmark::kMillisecond);

void BM_PaintWithOverlays1920x1080(benchmark::State& state) {
  if (!QFile::exists(Kap())) {
    state.SkipWithError("realdata is absent");
    return;
  }
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("the chart libraries cannot open the chart");
    return;
  }
  // The overlays are built once here, which leaves only the painting in the timed loop.
  scene.w->RedrawOverlays();
  scene.w->Timer1()->stop();
  scene.w->Timer2()->stop();
  QImage screen(1920, 1080, QImage::Format_RGB32);
  // The part of the picture the window shows, as a paint event of the screen exposes it.
  ChartPicture* picture = scene.w->chart();
  QWidget* view = scene.w->bg();
  // The window's rectangle is expressed in the picture's own coordinates and clipped to the
  // picture. With the picture placed at (-300, -200) in the view, the region would start at (300,
  // 200).
  const QRegion shown(QRect(picture->mapFrom(view, QPoint(0, 0)), view->size()).intersected(picture->rect()));
  for (auto _ : state) {
    // The top left corner of the region lands at (0, 0) of the image, wherever the picture is
    // scrolled.
    picture->render(&screen, QPoint(), shown);
    benchmark::DoNotOptimize(screen.bits());
  }
  state.counters["items"] = scene.w->overlays().size();
  state.counters["shownW"] = shown.boundingRect().width();
  state.counters["shownH"] = shown.boundingRect().height();
}
BENCHMARK(BM_PaintWithOverlays1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The platform must be chosen before QApplication is constructed. One already set in the
  // environment is kept; otherwise no display is needed.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  bw::SetCommonTexts();
  bw::SetMessageTexts();
  // QApplication has by now removed the options it knows from argc and argv, so the benchmark
  // library sees the rest.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
