// The chart window's hot paths: a full redraw of a real BSB chart filling a 1920x1080
// window at 100 %, one zoom step of it, one acting tick of the track timer with 10,000
// recorded track points, and the track layer's redraw and paint with 100,000 points.
// A message the window would show is printed instead: nothing here waits on a dialog.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "chartview/chartlibs.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/sdkbridge.h"
#include "chartview/trackfile.h"
#include "platform/jet/database.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "store/state/navwriter.h"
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
    Measured(shared().nav).CurrentLat = static_cast<float>(lat);
    Measured(shared().nav).CurrentLon = static_cast<float>(lon);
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
  Measured(shared().nav).CurrentLat = 52.5f;
  Measured(shared().nav).CurrentLon = 4.5f;
  QWidget frame;
  frame.resize(1920, 1080);
  auto* w = new gpschart(&frame, &frame);
  w->Load();
  w->Timer1()->stop();
  w->Timer2()->stop();
  shared().mainwin.InputLabel = QStringLiteral("Gps ");
  auto& nav = shared().nav;
  for (int i = 0; i < 10000; ++i) {
    Measured(nav).CurrentLat = 52.5f + 0.0001f * (i % 500);
    Measured(nav).CurrentLon = 4.5f + 0.0002f * (i / 500);
    w->Timer1_Timer();
  }
  int i = 0;
  for (auto _ : state) {
    Measured(nav).CurrentLat = 52.5f + 0.0001f * (i % 500);
    Measured(nav).CurrentLon = 4.5f + 0.0002f * (i / 500);
    ++i;
    w->Timer1_Timer();
  }
  state.counters["points"] = shared().chart.TrackPointCount;
  w->Unload();
  delete w;
  resetShared();
}
BENCHMARK(BM_TrackTickWith10000Points)->Unit(benchmark::kMicrosecond);

// Opens NZ61401 in a 1920x1080 frame with the vessel in its middle; null when the real
// chart or the chart libraries are missing (the reason in `why`).
gpschart* OpenRealChart(QWidget& frame, const QString& folder, std::shared_ptr<jet::Database>& db, QString& why) {
  if (!QFile::exists(Kap())) {
    why = QStringLiteral("realdata is absent");
    return nullptr;
  }
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib"));
  db = Catalogue(folder);
  shared().db.MainDb = db;
  db->ExecuteNative(QStringLiteral("INSERT INTO Charts (chart, description, bitmap, bsb, mercator) VALUES "
                                   "(1, 'NZ61401', ?1, -1, 0)"),
                    {jet::Value(Kap())});
  int32_t h = 0;
  const void* hdr = nullptr;
  sdk::ChartInfo info;
  if (sdk::Open(Kap(), h, hdr, info) < 0) {
    why = QStringLiteral("the chart libraries cannot open the chart");
    return nullptr;
  }
  double lat = 0, lon = 0;
  sdk::XYToLatLon(info.width / 2.0, info.height / 2.0, hdr, lat, lon);
  Measured(shared().nav).CurrentLat = static_cast<float>(lat);
  Measured(shared().nav).CurrentLon = static_cast<float>(lon);
  sdk::Close(h);
  shared().chart.ChartName = QStringLiteral("NZ61401");
  frame.resize(1920, 1080);
  auto* w = new gpschart(&frame, &frame);
  w->Load();
  w->Timer1()->stop();
  w->Timer2()->stop();
  return w;
}

// One zoom step of the real chart at 1920x1080, alternating between 100 % and 75 %: the
// block is fitted, decoded and painted, the overlays redrawn and the vessel centred.
void BM_ZoomStepNZ61401(benchmark::State& state) {
  QTemporaryDir dir;
  qputenv("BRIMWAVE_HOME", dir.path().toLocal8Bit());
  resetShared();
  Settings();
  QWidget frame;
  std::shared_ptr<jet::Database> db;
  QString why;
  gpschart* w = OpenRealChart(frame, dir.path(), db, why);
  if (!w) {
    state.SkipWithError(why.toStdString().c_str());
    return;
  }
  QImage screen(1920, 1080, QImage::Format_RGB32);
  bool out = true;
  for (auto _ : state) {
    shared().chart.ZoomRequest = out ? 75 : 100;
    out = !out;
    w->ZoomChart();
    w->chart()->render(&screen);
    benchmark::DoNotOptimize(screen.bits());
  }
  w->Unload();
  delete w;
  chartlibs::reset();
  resetShared();
}
BENCHMARK(BM_ZoomStepNZ61401)->Unit(benchmark::kMillisecond);

// A window on the track sheet with a recorded track of `points` points (a pen-up every
// 1,000), the vessel sailing a zigzag across the sheet.
gpschart* TrackWindow(QWidget& frame, int points) {
  Settings();
  Measured(shared().nav).CurrentLat = 52.5f;
  Measured(shared().nav).CurrentLon = 4.5f;
  frame.resize(1920, 1080);
  auto* w = new gpschart(&frame, &frame);
  w->Load();
  w->Timer1()->stop();
  w->Timer2()->stop();
  for (int i = 0; i < points; ++i) {
    const bool penUp = i % 1000 == 999;
    AppendTrackPoint(TrackDateNow(), penUp ? 0.0f : 52.45f + 0.0001f * (i % 1000), penUp ? 0.0f : 4.45f + 0.00001f * i);
  }
  return w;
}

// The track layer's redraw: every recorded point converted and joined.
void BM_TrackRedraw100000Points(benchmark::State& state) {
  QTemporaryDir dir;
  qputenv("BRIMWAVE_HOME", dir.path().toLocal8Bit());
  resetShared();
  QWidget frame;
  gpschart* w = TrackWindow(frame, 100000);
  for (auto _ : state) {
    w->RedrawOverlays();
    benchmark::DoNotOptimize(w->chart()->items.size());
  }
  state.counters["points"] = shared().chart.TrackPointCount;
  state.counters["pieces"] = static_cast<double>(w->chart()->items.count(OverlayArray::tracks));
  w->Unload();
  delete w;
  resetShared();
}
BENCHMARK(BM_TrackRedraw100000Points)->Unit(benchmark::kMillisecond);

// The paint that follows: the visible 1920x1080 of the chart picture with that track.
void BM_TrackPaint100000Points(benchmark::State& state) {
  QTemporaryDir dir;
  qputenv("BRIMWAVE_HOME", dir.path().toLocal8Bit());
  resetShared();
  QWidget frame;
  gpschart* w = TrackWindow(frame, 100000);
  w->RedrawOverlays();
  QImage screen(1920, 1080, QImage::Format_RGB32);
  const QPoint visible = -w->chart()->pos();
  for (auto _ : state) {
    w->chart()->render(&screen, QPoint(), QRegion(QRect(visible, QSize(1920, 1080))));
    benchmark::DoNotOptimize(screen.bits());
  }
  w->Unload();
  delete w;
  resetShared();
}
BENCHMARK(BM_TrackPaint100000Points)->Unit(benchmark::kMillisecond);

// One zoom step on the plain track sheet with a 10,000-point track, at 1920x1080.
void BM_ZoomStepTrackSheet(benchmark::State& state) {
  QTemporaryDir dir;
  qputenv("BRIMWAVE_HOME", dir.path().toLocal8Bit());
  resetShared();
  QWidget frame;
  gpschart* w = TrackWindow(frame, 10000);
  QImage screen(1920, 1080, QImage::Format_RGB32);
  bool out = true;
  for (auto _ : state) {
    shared().chart.ZoomRequest = out ? 75 : 100;
    out = !out;
    w->ZoomChart();
    w->chart()->render(&screen, QPoint(), QRegion(QRect(-w->chart()->pos(), QSize(1920, 1080))));
    benchmark::DoNotOptimize(screen.bits());
  }
  w->Unload();
  delete w;
  resetShared();
}
BENCHMARK(BM_ZoomStepTrackSheet)->Unit(benchmark::kMillisecond);

// Messages are printed, never shown: a benchmark must not wait on a dialog.
class PrintingSink : public ui::MessageSink {
 public:
  ui::Answer show(const ui::Message& m) override {
    std::fprintf(stderr, "message: %s\n", m.text.toLocal8Bit().constData());
    return m.buttons == ui::Buttons::YesNo || m.buttons == ui::Buttons::YesNoCancel ? ui::Answer::Yes : ui::Answer::Ok;
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  bw::SetCommonTexts();
  bw::SetMessageTexts();
  static PrintingSink sink;
  bw::ui::setMessageSink(&sink);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
