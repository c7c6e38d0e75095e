// The chart window's two hot paths: a full redraw of a real BSB chart filling a
// 1920x1080 window at 100 %, and one acting tick of the track timer with 10,000 recorded
// track points.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include "chartview/chartlibs.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/sdkbridge.h"
#include "chartview/trackfile.h"
#include "platform/jet/database.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace {

using namespace bw;

QString Kap() { return QStringLiteral(BW_SOURCE_DIR "/../shared/realdata/charts/linz/NZ61401.KAP"); }

void Settings() {
  auto& s = shared().settings;
  s.TrackInterval = 1;
  s.Tracking = -1;
  s.ShowTrack = -1;
  s.ChartAccuracy = 100;
  s.ViewMargin = 0.25f;
  s.CenterChart = true;
  s.Units = QStringLiteral("Nm");
  s.UnitFactor = 1;
  s.WidthPosition = 1;
  s.WidthCurrentTrack = 2;
}

std::shared_ptr<jet::Database> Catalogue(const QString& folder) {
  auto db = jet::Database::Create(folder + QStringLiteral("/bench.db"));
  db->ExecuteNative(QStringLiteral(
      "CREATE TABLE Charts (chart INTEGER PRIMARY KEY, description TEXT, bitmap TEXT, Scale TEXT, bsb INTEGER, "
      "mercator INTEGER, latitude1 REAL, longitude1 REAL, x1 REAL, y1 REAL, latitude2 REAL, longitude2 REAL, "
      "x2 REAL, y2 REAL, latitude3 REAL, longitude3 REAL, x3 REAL, y3 REAL, milelat REAL, milelon REAL, "
      "datum INTEGER, latmin REAL, latmax REAL, lonmin REAL, lonmax REAL, depth TEXT, revised TEXT)"));
  return db;
}

// Opens the chart in a 1920x1080 frame, centred on the chart's middle; then measures the
// repaint of the tile block (the bridge decodes, the adapter draws) and the painting of
// the window's picture onto a screen-sized image.
void BM_FullRedraw1920x1080(benchmark::State& state) {
  if (!QFile::exists(Kap())) {
    state.SkipWithError("realdata is absent");
    return;
  }
  QTemporaryDir dir;
  qputenv("BRIMWAVE_HOME", dir.path().toLocal8Bit());
  resetShared();
  Settings();
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib"));
  auto db = Catalogue(dir.path());
  shared().db.MainDb = db;
  db->ExecuteNative(QStringLiteral("INSERT INTO Charts (chart, description, bitmap, bsb, mercator) VALUES "
                                   "(1, 'NZ61401', ?1, -1, 0)"),
                    {jet::Value(Kap())});
  {
    int32_t h = 0;
    const void* hdr = nullptr;
    sdk::ChartInfo info;
    if (sdk::Open(Kap(), h, hdr, info) < 0) {
      state.SkipWithError("the chart libraries cannot open the chart");
      return;
    }
    double lat = 0, lon = 0;
    sdk::XYToLatLon(info.width / 2.0, info.height / 2.0, hdr, lat, lon);
    shared().nav.CurrentLat = static_cast<float>(lat);
    shared().nav.CurrentLon = static_cast<float>(lon);
    sdk::Close(h);
  }
  shared().chart.ChartName = QStringLiteral("NZ61401");
  QWidget frame;
  frame.resize(1920, 1080);
  auto* w = new gpschart(&frame, &frame);
  w->Load();
  w->Timer1()->stop();
  w->Timer2()->stop();
  QImage screen(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    w->movebsb(QStringLiteral("Z"));  // repaint the same block
    w->chart()->render(&screen);
    benchmark::DoNotOptimize(screen.bits());
  }
  state.counters["tiles"] = w->tileBlock().shownCols * w->tileBlock().shownRows;
  w->Unload();
  delete w;
  chartlibs::reset();
  resetShared();
}
BENCHMARK(BM_FullRedraw1920x1080)->Unit(benchmark::kMillisecond);

// One acting tick with 10,000 points on the track sheet, the vessel moving each tick.
void BM_TrackTickWith10000Points(benchmark::State& state) {
  QTemporaryDir dir;
  qputenv("BRIMWAVE_HOME", dir.path().toLocal8Bit());
  resetShared();
  Settings();
  shared().nav.CurrentLat = 52.5f;
  shared().nav.CurrentLon = 4.5f;
  QWidget frame;
  frame.resize(1920, 1080);
  auto* w = new gpschart(&frame, &frame);
  w->Load();
  w->Timer1()->stop();
  w->Timer2()->stop();
  shared().mainwin.InputLabel = QStringLiteral("Gps ");
  auto& nav = shared().nav;
  for (int i = 0; i < 10000; ++i) {
    nav.CurrentLat = 52.5f + 0.0001f * (i % 500);
    nav.CurrentLon = 4.5f + 0.0002f * (i / 500);
    w->Timer1_Timer();
  }
  int i = 0;
  for (auto _ : state) {
    nav.CurrentLat = 52.5f + 0.0001f * (i % 500);
    nav.CurrentLon = 4.5f + 0.0002f * (i / 500);
    ++i;
    w->Timer1_Timer();
  }
  state.counters["points"] = shared().chart.TrackPointCount;
  w->Unload();
  delete w;
  resetShared();
}
BENCHMARK(BM_TrackTickWith10000Points)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  bw::SetCommonTexts();
  bw::SetMessageTexts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
