#pragma once
// The main window shown with its chart window on a small picture chart, for the tests
// that use the chart as a user does. The chart window's timers are stopped: a test runs
// their steps itself.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <memory>

#include "app/gps.h"
#include "appwindow.h"
#include "chartview/chartpicture.h"
#include "chartview/chartwindow_support.h"
#include "chartview/gpschart.h"
#include "store/database/schema.h"
#include "store/state/navwriter.h"

namespace bw::test {

// Shows the main window of `size` with its chart window on the chart `chartName` (empty:
// the track sheet) and the vessel at (lat, lon). The chart window's timers are stopped: a
// test runs their steps itself. Null when no chart window came up.
inline gpschart* ShowChartWindow(AppWindow& f, const QString& chartName, double lat, double lon,
                                 QSize size = QSize(1000, 800)) {
  Measured(shared().nav).CurrentLat = static_cast<float>(lat);
  Measured(shared().nav).CurrentLon = static_cast<float>(lon);
  shared().chart.ChartName = chartName;
  f.w->resize(size);
  f.w->show();
  f.w->services().showChartWindow();
  gpschart* window = f.w->chartWindow();
  if (window) {
    window->Timer1()->stop();
    window->Timer2()->stop();
  }
  QApplication::processEvents();
  return window;
}

// A picture chart of 400 x 300 pixels, north-up, 1 minute = 100 pixels, reference point
// (52°30' N, 4°30' E) at pixel (200, 150). With `mainSchema` the database is a whole main
// database (waypoints, types, groups and the delivered rows), for tests of the list windows.
struct MainWithChart {
  AppWindow f;
  std::shared_ptr<jet::Database> db;
  gpschart* chartWin = nullptr;

  explicit MainWithChart(bool mainSchema = false) {
    ChartSettings();
    if (mainSchema) {
      db = jet::Database::Create(f.home.programFolder() + QStringLiteral("/gps.mdb"));
      database::CreateMainSchema(*db);
      database::InsertDeliveredRows(*db);
    } else {
      db = ChartDatabase(f.home.programFolder());
    }
    shared().db.MainDb = db;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 255));
    const QString path = f.home.programFolder() + QStringLiteral("/harbour.png");
    EXPECT_TRUE(image.save(path));
    const RefPoint p[3] = {{52.5, 4.5, 200, 150}, {52.5, 4.5 + 1 / 60.0, 300, 150}, {52.5 + 1 / 60.0, 4.5, 200, 50}};
    AddChart(*db, 7, QStringLiteral("Harbour"), path, false, 0, p, 100, 100);
    shared().chart.ChartName = QStringLiteral("Harbour");
    f.w->resize(1000, 800);
    f.w->show();
    f.w->findChild<QMenu*>(QStringLiteral("m_file"))->menuAction()->setVisible(true);
    f.w->services().showChartWindow();
    chartWin = f.w->chartWindow();
    chartWin->Timer1()->stop();
    chartWin->Timer2()->stop();
    QApplication::processEvents();
  }
  ~MainWithChart() {
    if (chartWin) chartWin->Unload();
    shared().db.MainDb.reset();
  }
  void addIcon(QPoint pixel, OverlayTagKind kind, const char* tag) {
    OverlayItem icon;
    icon.array = OverlayArray::Image1;
    icon.kind = OverlayKind::Symbol;
    icon.rect = QRectF((pixel.x() - 10) * 15, (pixel.y() - 10) * 15, 20 * 15, 20 * 15);
    icon.tag = QLatin1String(tag);
    icon.tagKind = kind;
    chartWin->chart()->items.add(icon);
  }
};

}  // namespace bw::test
