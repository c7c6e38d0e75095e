// The chart window keeps the keyboard in the real main window: after a zoom, a chart
// change or a redraw the arrow keys, Enter and Escape still act on the chart, and never
// reach the toolbar's chart list behind it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "chartview/librarychart_support.h"
#include "mainwithchart.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// The main window with the chart list on its toolbar, the picture chart "Harbour" and
// SanDiego_2 as the library chart "Approaches to San Diego" (listed first, so Down in the
// list would switch to "Harbour"); the library chart is open at 100 % with the vessel in
// its middle, and the user has clicked the chart.
class ChartKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    kap = test::realData(QStringLiteral("charts/noaa/SanDiego_2.KAP"));
    BW_REQUIRE_REALDATA(kap);
    m = std::make_unique<test::MainWithChart>();
    test::UseBuiltLibraries();
    ASSERT_TRUE(test::AddLibraryChart(*m->db, 3, QStringLiteral("Approaches to San Diego"), kap));
    auto& s = shared().settings;
    s.ToolbarButtonIds = {-1, 0};
    s.ToolbarButtons = 1;
    m->f.w->RebuildToolbar();
    m->f.w->UpdateChartCombo(false);
    list = m->f.w->chartslist();
    ASSERT_EQ(list->count(), 2);
    ASSERT_TRUE(list->isVisible());

    double lat = 0, lon = 0;
    ASSERT_TRUE(test::ChartFractionPosition(kap, 0.5, 0.5, lat, lon));
    Measured(shared().nav).CurrentLat = static_cast<float>(lat);
    Measured(shared().nav).CurrentLon = static_cast<float>(lon);
    open(QStringLiteral("Approaches to San Diego"));
    ASSERT_TRUE(shared().chart.ChartBySdk) << m->f.sink.lastText().toStdString();

    m->f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m->f.w.get()));
    QTest::mouseMove(chart(), {300, 250});
    QTest::mouseClick(chart(), Qt::LeftButton, {}, {300, 250});
    QTest::qWait(gpschart::kClickPauseMs + 50);
    ASSERT_EQ(QApplication::focusWidget(), chart()) << "a click on the chart gives it the keyboard";
  }
  void TearDown() override {
    m.reset();
    chartlibs::reset();
  }

  QWidget* chart() const { return m->chartWin->chart(); }
  // A key as the user presses it: to whatever widget has the keyboard.
  static void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, mods);
  }
  // Chosen as the chart list does, and opened by the chart window's request timer.
  void open(const QString& name) {
    shared().chart.ChartName = name;
    shared().chart.RequestLoadChart = true;
    m->chartWin->Timer2_Timer();
  }
  // The zoom key, served by the request timer.
  void zoomIn() {
    press(Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_NE(shared().chart.ZoomRequest, 0) << "the zoom key reached the chart";
    m->chartWin->Timer2_Timer();
  }

  QString kap;
  std::unique_ptr<test::MainWithChart> m;
  QComboBox* list = nullptr;
};

TEST_F(ChartKeyboard, AfterAZoomTheArrowKeysScrollTheChartAndLeaveTheChartListAlone) {
  auto& c = shared().chart;
  const int listed = list->currentIndex();
  zoomIn();
  ASSERT_FLOAT_EQ(c.ZoomFactor, 1.25f);
  EXPECT_EQ(QApplication::focusWidget(), chart());

  QScrollBar* v = m->chartWin->VScroll1();
  ASSERT_GT(v->maximum(), 20);
  v->setValue(0);
  press(Qt::Key_Down);
  EXPECT_EQ(v->value(), 10) << "Down scrolls the chart";
  EXPECT_EQ(c.ChartName, QStringLiteral("Approaches to San Diego"));
  EXPECT_FALSE(c.RequestLoadChart) << "no other chart was chosen";
  EXPECT_EQ(list->currentIndex(), listed);
}

TEST_F(ChartKeyboard, TheChartKeepsTheKeyboardThroughZoomsChartChangesAndRedraws) {
  auto& c = shared().chart;
  const auto stillOnTheChart = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(QApplication::focusWidget(), chart());
    // And the keys act there: Ctrl+minus asks for a zoom.
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NE(c.ZoomRequest, 0);
    c.ZoomRequest = 0;
  };
  zoomIn();
  stillOnTheChart("a zoom of the library chart");
  c.ZoomRequest = -1;  // Fit in window
  m->chartWin->Timer2_Timer();
  stillOnTheChart("fit in window");
  open(QStringLiteral("Harbour"));
  ASSERT_FALSE(c.ChartBySdk);
  stillOnTheChart("a change to the picture chart");
  zoomIn();
  stillOnTheChart("a zoom of the picture chart");
  c.RequestRedraw = true;
  m->chartWin->Timer2_Timer();
  stillOnTheChart("a redraw");
  open(QStringLiteral("Approaches to San Diego"));
  stillOnTheChart("a change back to the library chart");
}

TEST_F(ChartKeyboard, EscapeCancelsARouteDrawingAfterAZoom) {
  auto& c = shared().chart;
  gpschart* w = m->chartWin;
  const auto click = [&](QPoint p) {
    QTest::mouseMove(chart(), p);
    QTest::mouseClick(chart(), Qt::LeftButton, {}, p);
    QTest::qWait(gpschart::kClickPauseMs + 50);
  };
  // Alt+Enter starts a route at the pointer.
  QTest::mouseMove(chart(), {200, 200});
  QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
  press(Qt::Key_Return, Qt::AltModifier);
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_TRUE(w->tools.ToolRoute);
  click({350, 260});
  click({420, 380});
  QTest::mouseMove(chart(), {500, 300});
  ASSERT_EQ(c.ClickCount, 3);

  zoomIn();
  ASSERT_TRUE(w->tools.ToolActive) << "the drawing goes on at the new zoom";
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->tools.ToolActive) << "Escape cancelled the drawing";
  EXPECT_EQ(c.ClickCount, 1);
  EXPECT_EQ(static_cast<int>(w->chart()->rlines.size()), w->tools.FirstRubberLine);
}

}  // namespace
}  // namespace bw
