// Moving the view of a large library chart in the real main window: the arrow keys at the
// chart's own edges move nothing (the picture and the scroll bar stay), away from them
// the picture shifts by the step; under way a view the user moved stays where the user
// put it until Center on position, while a view the user left alone follows the vessel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <vector>

#include "app/gps.h"
#include "appwindow.h"
#include "chartview/chartwindow_support.h"
#include "chartview/librarychart_support.h"
#include "chartview/sailing_support.h"
#include "mainwithchart.h"
#include "nmea/simulator.h"
#include "pictureshifts.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// The real main window, 1400 x 1100, with a real NOAA chart entered as the chart import
// enters it; the chart window shows it at 100 % with the vessel at a fraction of it, its
// timers driven by the test, and the user has clicked the chart (it has the keyboard).
class ChartViewMoves : public ::testing::Test {
 protected:
  void TearDown() override {
    if (window) window->Unload();
    shared().db.MainDb.reset();
    f.reset();
    chartlibs::reset();
  }

  void Show(const char* chart, double fx, double fy) {
    kap = test::realData(QString::fromLatin1(chart));
    BW_REQUIRE_REALDATA(kap);
    f = std::make_unique<test::AppWindow>();
    test::ChartSettings();
    test::UseBuiltLibraries();
    db = test::ChartDatabase(f->home.programFolder());
    shared().db.MainDb = db;
    ASSERT_TRUE(test::AddLibraryChart(*db, 3, QStringLiteral("Large chart"), kap));
    double lat = 0, lon = 0;
    ASSERT_TRUE(test::ChartFractionPosition(kap, fx, fy, lat, lon));
    window = test::ShowChartWindow(*f, QStringLiteral("Large chart"), lat, lon, QSize(1400, 1100));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(shared().chart.ChartBySdk) << f->sink.lastText().toStdString();
    ASSERT_FLOAT_EQ(shared().chart.ZoomFactor, 1.0f);
    f->w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->w.get()));
    const QPoint middle(window->HScroll1()->value() + window->bg()->width() / 2,
                        window->VScroll1()->value() + window->bg()->height() / 2);
    QTest::mouseMove(window->chart(), middle);
    QTest::mouseClick(window->chart(), Qt::LeftButton, {}, middle);
    ASSERT_EQ(QApplication::focusWidget(), window->chart()) << "a click on the chart gives it the keyboard";
  }

  // A key as the user presses it: to whatever has the keyboard.
  static void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, mods);
  }
  QImage view() const { return window->bg()->grab().toImage(); }

  QString kap;
  std::unique_ptr<test::AppWindow> f;
  std::shared_ptr<jet::Database> db;
  gpschart* window = nullptr;
};

// 12205_12 (2296 x 1230) at 100 %: at each of its own edges the arrow key towards the edge,
// plain or with Ctrl, leaves the bar, the block and the picture as they are; the key away
// from the edge shifts the picture by its step.
TEST_F(ChartViewMoves, AnArrowKeyAtTheChartsOwnEdgeMovesNothing) {
  Show("charts/noaa/12205_12.KAP", 0.5, 0.5);
  QScrollBar* h = window->HScroll1();
  QScrollBar* v = window->VScroll1();
  const SdkTileBlock& b = window->tileBlock();
  struct Edge {
    const char* name;
    Qt::Key towards, away;
    QScrollBar* bar;
    std::function<bool()> reached;  // the bar at its end and the block at the chart's edge
    int awayShift;                  // the bar's step away from the edge, negated
  };
  const Edge edges[] = {
      {"left", Qt::Key_Left, Qt::Key_Right, h, [&] { return h->value() == 0 && b.firstCol == 1; }, -10},
      {"top", Qt::Key_Up, Qt::Key_Down, v, [&] { return v->value() == 0 && b.firstRow == 1; }, -10},
      {"right", Qt::Key_Right, Qt::Key_Left, h,
       [&] { return h->value() == h->maximum() && b.firstCol + b.shownCols - 1 == b.tilesAcross; }, 10},
      {"bottom", Qt::Key_Down, Qt::Key_Up, v,
       [&] { return v->value() == v->maximum() && b.firstRow + b.shownRows - 1 == b.tilesDown; }, 10},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    const bool horizontal = e.bar == h;
    for (int presses = 0; !e.reached() && presses < 100; ++presses) press(e.towards, Qt::ControlModifier);
    ASSERT_TRUE(e.reached());
    ASSERT_GE(e.bar->maximum(), 20) << "the block reaches beyond the view";
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ControlModifier}}) {
      SCOPED_TRACE(mods == Qt::ControlModifier ? "with Ctrl" : "plain");
      const int value = e.bar->value();
      const int first = horizontal ? b.firstCol : b.firstRow;
      const QImage before = view();
      press(e.towards, mods);
      EXPECT_EQ(e.bar->value(), value) << "the bar keeps its value";
      EXPECT_EQ(horizontal ? b.firstCol : b.firstRow, first) << "the block stays";
      EXPECT_EQ(test::PictureShifts(before, view(), horizontal, 250), std::vector<int>{0}) << "the picture stays";
    }
    const int value = e.bar->value();
    press(e.away);
    EXPECT_EQ(e.bar->value(), value - e.awayShift) << "one step away from the edge";
  }
}

// Under way with the simulator and manual positioning, the user looks ahead: the view,
// moved by the arrow keys, a scroll bar or an edge click, stays where the user put it for
// several track intervals (a redraw too leaves it), until Charts ▸
// Center at position brings the vessel back; from then on a vessel sailing out of the
// view the user left alone brings the view along.
TEST_F(ChartViewMoves, AViewMovedUnderWayStaysUntilCenterOnPosition) {
  Show("charts/noaa/SanDiego_2.KAP", 0.5, 0.3);
  auto& s = shared().settings;
  auto& nav = shared().nav;
  s.Positioning = 0;
  s.CenterChart = false;
  s.TrackInterval = 5;
  QScrollBar* h = window->HScroll1();
  QScrollBar* v = window->VScroll1();
  nmea::SimulatedVessel vessel;
  vessel.latitude = Measured(nav).CurrentLat;
  vessel.longitude = Measured(nav).CurrentLon;
  vessel.trueCourse = 180;
  vessel.speed = 12;
  Measured(nav).Cog = 180;
  Measured(nav).Sog = 12;
  shared().mainwin.InputLabel = QStringLiteral("Simul");
  // Zoomed in, so that a redraw rebuilds the picture as a zoom does.
  press(Qt::Key_Equal, Qt::ControlModifier);
  window->Timer2_Timer();
  ASSERT_FLOAT_EQ(shared().chart.ZoomFactor, 1.25f);
  // One acting track tick: a Track interval of the simulator's seconds.
  const auto sailOneInterval = [&] {
    for (int second = 0; second < s.TrackInterval; ++second) {
      nmea::AdvanceOneSecond(vessel);
      Measured(nav).CurrentLat = static_cast<float>(vessel.latitude);
      Measured(nav).CurrentLon = static_cast<float>(vessel.longitude);
      window->Timer1_Timer();
    }
  };
  struct Way {
    const char* name;
    std::function<void()> move;
  } ways[] = {
      {"Ctrl+arrow keys ahead, across the block's edge",
       [&] {
         for (int i = 0; i < 40 && test::VesselInView(*window); ++i) press(Qt::Key_Down, Qt::ControlModifier);
         ASSERT_FALSE(test::VesselInView(*window)) << "the user looks ahead, beyond the vessel";
       }},
      {"the mouse wheel over the vertical scroll bar",
       [&] {
         // Down the bar while it has room, else up.
         const QPoint at(v->width() / 2, v->height() / 2);
         const QPoint notch(0, v->value() < v->maximum() ? -120 : 120);
         for (int i = 0; i < 3; ++i) {
           QWheelEvent wheel(at, v->mapToGlobal(at), QPoint(), notch, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                             false);
           QApplication::sendEvent(v, &wheel);
         }
       }},
      {"a click at the south edge of the view",
       [&] {
         const QPoint at(h->value() + window->bg()->width() / 2, v->value() + window->bg()->height() - h->height() - 3);
         QTest::mouseMove(window->chart(), at);
         ASSERT_EQ(window->tools.EdgeDirection, QLatin1String("S"));
         const int row = window->tileBlock().firstRow;
         QTest::mouseClick(window->chart(), Qt::LeftButton, {}, at);
         ASSERT_TRUE(QTest::qWaitFor([&] { return window->tileBlock().firstRow != row; }, 10000));
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    sailOneInterval();
    ASSERT_TRUE(test::VesselInView(*window));
    ASSERT_FALSE(window->viewMovedByUser());
    const QString followed = test::ViewKey(*window);
    way.move();
    ASSERT_NE(test::ViewKey(*window), followed) << "the user moved the view";
    ASSERT_TRUE(window->viewMovedByUser());
    const QString put = test::ViewKey(*window);
    for (int interval = 1; interval <= 6; ++interval) {
      SCOPED_TRACE(interval);
      sailOneInterval();
      if (interval == 3) {
        // Something else asks for a redraw meanwhile (at this zoom the picture is rebuilt).
        shared().chart.RequestRedraw = true;
        window->Timer2_Timer();
      }
      ASSERT_EQ(test::ViewKey(*window), put) << "the view stays where the user put it";
    }
    f->click(QStringLiteral("ch_position"));
    window->Timer2_Timer();
    EXPECT_TRUE(test::VesselInView(*window)) << "Center at position brings the vessel back";
    EXPECT_FALSE(window->viewMovedByUser());
  }
  // The view the user left alone follows the vessel on its way south.
  double endLat = 0, endLon = 0;
  ASSERT_TRUE(test::ChartFractionPosition(kap, 0.5, 0.65, endLat, endLon));
  test::SailSouth(*window, endLat);
}

// A picture chart larger than the window: at its left edge Left looks for the chart to the
// west. With none in the catalogue the user is told and the bar keeps its value; with one,
// it is named to open and the view starts at the other end of the bar.
TEST_F(ChartViewMoves, AtAPictureChartsEdgeTheBarMovesOnlyForTheNeighbouringChart) {
  f = std::make_unique<test::AppWindow>();
  test::ChartSettings();
  db = test::ChartDatabase(f->home.programFolder());
  shared().db.MainDb = db;
  // 3000 x 2400 pixels, north-up, a minute 1000 pixels, its west edge at 117° W.
  QImage image(3000, 2400, QImage::Format_Grayscale8);
  image.fill(200);
  const QString path = f->home.programFolder() + QStringLiteral("/wide.png");
  ASSERT_TRUE(image.save(path));
  const test::RefPoint p[3] = {{33, -117, 0, 0}, {33, -117 + 1 / 60.0, 1000, 0}, {33 - 1 / 60.0, -117, 0, 1000}};
  test::AddChart(*db, 7, QStringLiteral("Wide"), path, false, 0, p, 1000, 1000);
  db->ExecuteNative(QStringLiteral("UPDATE Charts SET latmin = 32.96, latmax = 33, lonmin = -117, lonmax = -116.95"));
  window = test::ShowChartWindow(*f, QStringLiteral("Wide"), 0, 0, QSize(1400, 1100));
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(shared().chart.TracksheetShown) << f->sink.lastText().toStdString();
  f->w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f->w.get()));
  QScrollBar* h = window->HScroll1();
  h->setValue(0);
  QTest::mouseMove(window->chart(), {300, 300});
  QTest::mouseClick(window->chart(), Qt::LeftButton, {}, {300, 300});
  ASSERT_EQ(QApplication::focusWidget(), window->chart());
  ASSERT_GT(h->maximum(), 100);

  press(Qt::Key_Left);
  EXPECT_EQ(f->sink.lastText(), shared().texts.MsgNoChartFoundInDatabase);
  EXPECT_EQ(h->value(), 0) << "no chart to the west: the view stays";
  EXPECT_FALSE(shared().chart.RequestLoadChart);

  test::AddChart(*db, 8, QStringLiteral("West"), path, false, 0, p, 1000, 1000);
  db->ExecuteNative(
      QStringLiteral("UPDATE Charts SET latmin = 32.96, latmax = 33, lonmin = -117.05, lonmax = -117 WHERE chart = 8"));
  press(Qt::Key_Left);
  EXPECT_TRUE(shared().chart.RequestLoadChart);
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("West"));
  EXPECT_EQ(h->value(), h->maximum()) << "the chart to the west is seen from its east side";
}

// With automatic positioning the view goes back to the vessel, also after the user moved it.
TEST_F(ChartViewMoves, AutomaticPositioningBringsAMovedViewBack) {
  Show("charts/noaa/SanDiego_2.KAP", 0.5, 0.5);
  auto& s = shared().settings;
  s.Positioning = -1;
  s.CenterChart = true;
  s.TrackInterval = 1;
  shared().mainwin.InputLabel = QStringLiteral("Simul");
  for (int i = 0; i < 40 && test::VesselInView(*window); ++i) press(Qt::Key_Right, Qt::ControlModifier);
  ASSERT_FALSE(test::VesselInView(*window));
  window->Timer1_Timer();
  ASSERT_TRUE(window->Timer5()->isActive()) << "automatic positioning re-centres";
  window->Timer5()->stop();
  window->Timer5_Timer();
  EXPECT_TRUE(test::VesselInView(*window));
  EXPECT_FALSE(window->viewMovedByUser());
}

}  // namespace
}  // namespace bw
