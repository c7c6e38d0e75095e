// The history graphs: rows and their texts, the windows filled from the main window's
// sampler, and the graph set-up kept from resizing a history under an open graph.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/housekeeping.h"
#include "commalocale.h"
#include "guidance/gpsgraph.h"
#include "guidance/graphcontrol.h"
#include "guidance/graphhistory.h"
#include "guidancetestsupport.h"
#include "store/setup/setupwindows.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

TEST(GraphRows, CountFollowsIntervalAndPeriod) {
  test::FreshGuidanceState();
  auto& s = shared().settings;
  EXPECT_EQ(GraphRowCount(0), 60);  // the defaults: one sample a minute for an hour
  s.GraphInterval[1] = 5;
  s.GraphLength[1] = 24;
  EXPECT_EQ(GraphRowCount(1), 288);
  // An interval below 1 counts as 1.
  for (int16_t bad : {int16_t(0), int16_t(-3)}) {
    s.GraphInterval[2] = bad;
    EXPECT_EQ(GraphIntervalOf(2), 1);
    EXPECT_EQ(GraphRowCount(2), 60);
  }
  // Halves to even: 60 / 7 x 1 = 8.57 -> 9; 60 / 8 x 1 = 7.5 -> 8; 60 / 40 x 1 = 1.5 -> 2.
  s.GraphInterval[0] = 7;
  EXPECT_EQ(GraphRowCount(0), 9);
  s.GraphInterval[0] = 8;
  EXPECT_EQ(GraphRowCount(0), 8);
  s.GraphInterval[0] = 40;
  EXPECT_EQ(GraphRowCount(0), 2);
}

TEST(GraphRows, TextsAreClampedInvariantAndNeverReadPastTheHistory) {
  const std::vector<float> samples = {99, 0.5f, 12.25f, 150, -4, 37};
  // Slot 0, the oldest, is not drawn.
  EXPECT_EQ(GraphRowTexts(samples, 5, 1, 100), (QStringList{"1", " 12.25", "100", "1", " 37"}));
  EXPECT_EQ(GraphRowTexts(samples, 5, -10, 40), (QStringList{" 0.5", " 12.25", "40", "-4", " 37"}));
  // More rows than the history holds: the missing rows sit on the axis minimum.
  EXPECT_EQ(GraphRowTexts(samples, 8, -10, 200).mid(5), (QStringList{"-10", "-10", "-10"}));
  EXPECT_TRUE(GraphRowTexts({}, 3, 1, 100) == (QStringList{"1", "1", "1"}));
  EXPECT_TRUE(GraphRowTexts(samples, 0, 1, 100).isEmpty());
  EXPECT_EQ(InvariantSingleText(1013.2f), " 1013.2");
  EXPECT_EQ(InvariantSingleText(-0.75f), "-0.75");
  EXPECT_EQ(InvariantSingleText(0.0f), " 0");
}

class GraphWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshGuidanceState();
    SizeGraphArrays();
  }
  void TearDown() override { resetShared(); }

  // One sample a minute, as the main window's sampler takes them.
  static void sampleTemperatures(std::initializer_list<float> values) {
    auto& nav = shared().nav;
    for (float v : values) {
      Measured(nav).WaterTemp = v;
      RecordValue(nav, nav.WaterTempPace, FixCurrencyNow());
      GraphSamplerTick();
    }
  }
};

TEST_F(GraphWindows, FillFromTheSamplerAndDraw) {
  sampleTemperatures({14.5f, 15.0f, 15.25f, 140.0f});
  auto w = std::make_unique<gpsgrapt>();
  w->show();
  EXPECT_EQ(w->windowTitle(), "Temperature");
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  GraphControl* g = w->findChild<GraphControl*>("MSChart1");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->isVisible());
  ASSERT_EQ(g->RowCount(), 60);
  EXPECT_EQ(g->axisMinimum(), 1);
  EXPECT_EQ(g->axisMaximum(), 100);
  EXPECT_EQ(g->majorDivisions(), 10);
  EXPECT_EQ(g->minorDivisions(), 1);
  // The newest sample in the last row; the zeros before the first sample on the minimum.
  EXPECT_EQ(g->rowText(60), "100");
  EXPECT_EQ(g->rowText(59), " 15.25");
  EXPECT_EQ(g->rowText(58), " 15");
  EXPECT_EQ(g->rowText(57), " 14.5");
  EXPECT_EQ(g->rowText(1), "1");
  EXPECT_EQ(g->size(), w->size());
  EXPECT_TRUE(test::SaveScreenshot(w.get(), QStringLiteral("gpsgrapt")));

  // The redraw waits for the interval, counted on the window's own minute timer.
  shared().settings.GraphInterval[0] = 2;
  sampleTemperatures({20, 21});
  w->Timer1_Timer();
  EXPECT_EQ(g->rowText(60), "100");
  w->Timer1_Timer();
  EXPECT_EQ(g->rowText(60), " 21");
  EXPECT_EQ(w->findChild<QTimer*>("Timer1")->interval(), 60000);
}

TEST_F(GraphWindows, TheSetupMenuWaitsForTheLastGraphAndTheHistoriesKeepTheirSize) {
  auto t = std::make_unique<gpsgrapt>();
  auto d = std::make_unique<gpsgrapd>();
  EXPECT_EQ(shared().mainwin.OpenGraphWindows, 2);
  EXPECT_FALSE(shared().mainwin.menuEnabled("s_graph"));
  EXPECT_FALSE(shared().mainwin.menuEnabled("e_graph(0)"));
  EXPECT_FALSE(shared().mainwin.menuEnabled("e_graph(2)"));
  EXPECT_TRUE(shared().mainwin.menuEnabled("e_graph(1)"));

  // New settings while the graphs are open: the histories stay as the graphs read them.
  shared().settings.GraphLength[2] = 3;
  SizeHistoriesToSettings();
  EXPECT_EQ(shared().mainwin.GraphDepth.size(), 61u);
  d->FillGraph();  // reads within the history whatever the settings say

  t.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("e_graph(0)"));
  EXPECT_FALSE(shared().mainwin.menuEnabled("s_graph"));
  d.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("s_graph"));
  // The last one to close brings the histories to the settings.
  EXPECT_EQ(shared().mainwin.GraphDepth.size(), 181u);
}

TEST_F(GraphWindows, TheGraphSetupLeavesTheHistoryUnderAnOpenGraph) {
  sampleTemperatures({11, 12, 13});
  auto graph = std::make_unique<gpsgrapt>();
  {
    gpsgset setup;
    auto* period = setup.findChild<QLineEdit*>(QStringLiteral("period(0)"));
    ASSERT_NE(period, nullptr);
    period->setText(QStringLiteral("2"));
    QTest::mouseClick(setup.findChild<QPushButton*>(QStringLiteral("c_ok")), Qt::LeftButton);
    EXPECT_EQ(shared().settings.GraphLength[0], 2);
  }
  EXPECT_EQ(shared().mainwin.GraphTemperature.size(), 61u);
  graph->FillGraph();
  EXPECT_EQ(graph->graph()->rowText(60), " 13");
  // Closed: the history takes the new period and keeps its newest samples last.
  graph.reset();
  ASSERT_EQ(shared().mainwin.GraphTemperature.size(), 121u);
  EXPECT_FLOAT_EQ(shared().mainwin.GraphTemperature.back(), 13);
  EXPECT_FLOAT_EQ(shared().mainwin.GraphTemperature[118], 11);
}

TEST_F(GraphWindows, PlacementIsKeptPerKindExceptZerosAndWhenMinimised) {
  auto& s = shared().settings;
  s.GraphLeft[1] = 1500;
  s.GraphTop[1] = 3000;
  {
    auto p = std::make_unique<gpsgrapp>();
    p->show();
    EXPECT_EQ(p->windowTitle(), "Barograph");
    p->move(0, 300);
    p->resize(400, 250);
    p->close();
  }
  EXPECT_EQ(s.GraphLeft[1], 1500);  // left 0 keeps the stored left
  EXPECT_EQ(s.GraphWidth[1], 400 * 15);
  EXPECT_EQ(s.GraphHeight[1], 250 * 15);
  EXPECT_EQ(s.GraphWidth[0], 6550);  // another kind is untouched
  {
    auto p = std::make_unique<gpsgrapp>();
    p->showMinimized();
    p->resize(200, 100);
    p->close();
  }
  EXPECT_EQ(s.GraphWidth[1], 400 * 15);
}

}  // namespace
}  // namespace bw
