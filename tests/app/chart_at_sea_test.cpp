// The chart window at sea in the real main window: a library chart picked while the vessel
// lies on it opens at the vessel, Fit in window fits its whole width, and the chart follows
// the simulated vessel across it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMenu>

#include "app/gps.h"
#include "appwindow.h"
#include "chartview/chartwindow_support.h"
#include "chartview/librarychart_support.h"
#include "chartview/sailing_support.h"

namespace bw {
namespace {

TEST(ChartAtSea, APickedLibraryChartOpensAtTheVesselFitsAndFollowsItUnderSail) {
  const QString kap = test::realData(QStringLiteral("charts/noaa/SanDiego_2.KAP"));
  BW_REQUIRE_REALDATA(kap);
  test::AppWindow f;
  test::ChartSettings();
  test::UseBuiltLibraries();
  auto db = test::ChartDatabase(f.home.programFolder());
  shared().db.MainDb = db;
  test::AddBareLibraryChart(*db, 3, QStringLiteral("San Diego"), kap);
  QSize size;
  double lat = 0, lon = 0;
  ASSERT_TRUE(test::ChartFractionPosition(kap, 0.6, 0.15, lat, lon, &size));
  shared().nav.CurrentLat = static_cast<float>(lat);
  shared().nav.CurrentLon = static_cast<float>(lon);
  auto& s = shared().settings;
  s.CenterChart = false;
  s.TrackInterval = 5;
  f.w->resize(1000, 800);
  f.w->show();
  f.w->services().showChartWindow();
  gpschart* chart = f.w->chartWindow();
  ASSERT_NE(chart, nullptr);
  chart->Timer1()->stop();
  chart->Timer2()->stop();
  QApplication::processEvents();

  // Picked from the chart list while the vessel lies on it: at 100 %, the vessel in view.
  auto& c = shared().chart;
  c.ChartName = QStringLiteral("San Diego");
  c.RequestLoadChart = true;
  chart->Timer2_Timer();
  ASSERT_TRUE(c.ChartBySdk) << f.sink.lastText().toStdString();
  EXPECT_FLOAT_EQ(c.ZoomFactor, 1.0f);
  EXPECT_GT(c.SdkOriginX, 0) << "not at the chart's corner";
  EXPECT_TRUE(test::VesselInView(*chart));

  // Charts > Fit in window: the whole width of the chart in the window's width.
  f.click(QStringLiteral("ch_zoomout"));
  chart->Timer2_Timer();
  EXPECT_NEAR(c.ZoomFactor * size.width(), chart->width(), 1.0);
  EXPECT_EQ(chart->tileBlock().shownCols, chart->tileBlock().tilesAcross);
  EXPECT_TRUE(test::VesselInView(*chart));

  // Back to 100 % and under way to the south.
  f.click(QStringLiteral("ch_zoomin"));
  chart->Timer2_Timer();
  ASSERT_FLOAT_EQ(c.ZoomFactor, 1.0f);
  double endLat = 0, endLon = 0;
  ASSERT_TRUE(test::ChartFractionPosition(kap, 0.6, 0.5, endLat, endLon));
  test::SailSouth(*chart, endLat);
  chart->Unload();
  shared().db.MainDb.reset();
  chartlibs::reset();
}

}  // namespace
}  // namespace bw
