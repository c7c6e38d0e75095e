// The chart window at sea in the real main window: a library chart picked while the vessel
// lies on it opens at the vessel, Fit in window fits its whole width, and the chart follows
// the simulated vessel across it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "app/chart_automation.h"
#include "app/gps.h"
#include "appwindow.h"
#include "chartview/chartlayout.h"
#include "chartview/chartwindow_support.h"
#include "chartview/librarychart_support.h"
#include "chartview/sailing_support.h"
#include "mainwithchart.h"

namespace bw {
namespace {

// The real main window with SanDiego_2 in its catalogue as a bare row (no reference
// point) and the vessel at a fraction of the chart; the chart window is shown with the
// chart named by `chartName` (empty: the track sheet) and its timers driven by the test.
class ChartAtSea : public ::testing::Test {
 protected:
  void SetUp() override {
    kap = test::realData(QStringLiteral("charts/noaa/SanDiego_2.KAP"));
    BW_REQUIRE_REALDATA(kap);
    f = std::make_unique<test::AppWindow>();
    test::ChartSettings();
    test::UseBuiltLibraries();
    db = test::ChartDatabase(f->home.programFolder());
    shared().db.MainDb = db;
    test::AddBareLibraryChart(*db, 3, QStringLiteral("San Diego"), kap);
  }
  void TearDown() override {
    if (window) window->Unload();
    shared().db.MainDb.reset();
    f.reset();
    chartlibs::reset();
  }
  void Show(double fx, double fy, const QString& chartName) {
    double lat = 0, lon = 0;
    ASSERT_TRUE(test::ChartFractionPosition(kap, fx, fy, lat, lon, &size));
    window = test::ShowChartWindow(*f, chartName, lat, lon);
    ASSERT_NE(window, nullptr);
  }

  QString kap;
  std::unique_ptr<test::AppWindow> f;
  std::shared_ptr<jet::Database> db;
  gpschart* window = nullptr;
  QSize size;
};

TEST_F(ChartAtSea, APickedLibraryChartOpensAtTheVesselFitsAndFollowsItUnderSail) {
  auto& s = shared().settings;
  s.CenterChart = false;
  s.TrackInterval = 5;
  Show(0.6, 0.15, QString());
  gpschart* chart = window;

  // Picked from the chart list while the vessel lies on it: at 100 %, the vessel in view.
  auto& c = shared().chart;
  c.ChartName = QStringLiteral("San Diego");
  c.RequestLoadChart = true;
  chart->Timer2_Timer();
  ASSERT_TRUE(c.ChartBySdk) << f->sink.lastText().toStdString();
  EXPECT_FLOAT_EQ(c.ZoomFactor, 1.0f);
  EXPECT_GT(c.SdkOriginX, 0) << "not at the chart's corner";
  EXPECT_TRUE(test::VesselInView(*chart));

  // Charts > Fit in window: the whole width of the chart in the width the window shows
  // beside its scroll bar.
  f->click(QStringLiteral("ch_zoomout"));
  chart->Timer2_Timer();
  EXPECT_NEAR(c.ZoomFactor * size.width(), chart->bg()->width() - kScrollBarThickness / double(kTwipsPerPixel), 1.0);
  EXPECT_EQ(chart->tileBlock().shownCols, chart->tileBlock().tilesAcross);
  EXPECT_TRUE(test::VesselInView(*chart));

  // Back to 100 % and under way to the south.
  f->click(QStringLiteral("ch_zoomin"));
  chart->Timer2_Timer();
  ASSERT_FLOAT_EQ(c.ZoomFactor, 1.0f);
  double endLat = 0, endLon = 0;
  ASSERT_TRUE(test::ChartFractionPosition(kap, 0.6, 0.5, endLat, endLon));
  test::SailSouth(*chart, endLat);
}

// A click on a library chart whose catalogue row holds no reference point reaches the
// automation client with the position the chart's own geo-reference gives.
TEST_F(ChartAtSea, AClickOnABareLibraryChartReachesTheAutomationClientWithItsPosition) {
  Show(0.5, 0.5, QStringLiteral("San Diego"));
  ASSERT_TRUE(shared().chart.ChartBySdk) << f->sink.lastText().toStdString();

  QVariantList args;
  chart client;
  client.setRaiser([&](const QString& event, const QVariantList& a) {
    if (event == QLatin1String("ChartClick")) args = a;
  });
  // A point well inside the view (the picture is scrolled to the vessel).
  const QPoint at(window->HScroll1()->value() + 250, window->VScroll1()->value() + 180);
  QTest::mouseMove(window->chart(), at);
  QTest::mouseClick(window->chart(), Qt::LeftButton, {}, at);
  ASSERT_NE(client.Timer1(), nullptr) << "the client is the input";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !args.isEmpty(); }, 30000));
  double wantLat = 0, wantLon = 0;
  const auto& c = shared().chart;
  ASSERT_TRUE(test::ChartFractionPosition(kap, (c.SdkOriginX + at.x()) / double(size.width()),
                                          (c.SdkOriginY + at.y()) / double(size.height()), wantLat, wantLon));
  ASSERT_EQ(args.size(), 5);
  EXPECT_NEAR(args[2].toDouble(), wantLat, 1e-5);
  EXPECT_NEAR(args[3].toDouble(), wantLon, 1e-5);
  EXPECT_NE(args[2].toDouble(), 0.0);
}

}  // namespace
}  // namespace bw
