// The zones list and the legs view open from their menu items, and a drawing finished on
// the chart opens the window that stores it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "appwindow.h"
#include "chartview/gpschart.h"

namespace bw {
namespace {

QWidget* child(gps& w, const QString& name) {
  for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) return sub->widget();
  return nullptr;
}

TEST(ZoneAndRouteWindows, MenuItemsOpenTheZonesListAndTheLegsView) {
  test::AppWindow f;
  for (const char* n : {"e_zones", "wp_rshow"}) EXPECT_TRUE(f.item(QLatin1String(n))->isEnabled()) << n;
  f.click(QStringLiteral("e_zones"));
  QWidget* zones = child(*f.w, QStringLiteral("gpszn"));
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(zones->windowTitle(), QStringLiteral("Update zones"));
  EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("e_zones")));
  f.click(QStringLiteral("wp_rshow"));
  QWidget* legs = child(*f.w, QStringLiteral("gpsrshow"));
  ASSERT_NE(legs, nullptr);
  EXPECT_EQ(legs->windowTitle(), QStringLiteral("Show route"));
  // The toolbar button brings the open table forward instead of a second one.
  f.w->Toolbar1_ButtonClick(QStringLiteral("but22"));
  int tables = 0;
  for (QMdiSubWindow* sub : f.w->mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QLatin1String("gpsrshow")) ++tables;
  EXPECT_EQ(tables, 1);
}

TEST(ZoneAndRouteWindows, AFinishedDrawingOpensItsSaveWindowModally) {
  test::AppWindow f;
  f.w->services().showChartWindow();
  gpschart* chart = f.w->chartWindow();
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(chart->drawingHandOver);
  for (bool zone : {false, true}) {
    QString shown;
    bool modal = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      shown = d->objectName();
      modal = d->isModal();
      d->reject();
    });
    chart->drawingHandOver(zone);
    EXPECT_EQ(shown, zone ? QStringLiteral("gpszone") : QStringLiteral("gpscroute"));
    EXPECT_TRUE(modal);
  }
  f.w->services().closeChartWindow();
}

}  // namespace
}  // namespace bw
