// Window ▸ Tile and Cascade with the chart window among the child windows.
#include "chartview/windowarrange.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "chartwindow_support.h"
#include "platform/ui/messagebox.h"

namespace bw {
namespace {

// Checks how child windows are arranged, first as plain rectangles and then with a real chart
// window. The chart is a direct child of the area's viewport and not one of its subwindows, so it
// is handed to ArrangeWithChart separately. The place it gets there holds through later layouts
// until the main area changes size.
TEST(WindowArrangement, TilesFillTheAreaRowByRow) {
  const auto cells = TileCells(QSize(900, 600), 3);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], QRect(0, 0, 450, 300));
  EXPECT_EQ(cells[1], QRect(450, 0, 450, 300));
  EXPECT_EQ(cells[2], QRect(0, 300, 900, 300)) << "the last row shares its width";
  EXPECT_EQ(TileCells(QSize(900, 600), 1), std::vector<QRect>{QRect(0, 0, 900, 600)});
  EXPECT_TRUE(TileCells(QSize(900, 600), 0).empty());
  // Each window is shifted by 24 pixels from the one before, so the third starts at 2 * 24 = 48,
  // and all must still end inside the area.
  const auto cascade = CascadeCells(QSize(900, 600), 3, 24);
  ASSERT_EQ(cascade.size(), 3u);
  EXPECT_EQ(cascade[0].topLeft(), QPoint(0, 0));
  EXPECT_EQ(cascade[2].topLeft(), QPoint(48, 48));
  for (const QRect& r : cascade) EXPECT_TRUE(QRect(0, 0, 900, 600).contains(r)) << r.x();
}

TEST(WindowArrangement, TileGivesTheChartItsOwnPlaceUntilTheFrameIsResized) {
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  resetShared();
  test::ChartSettings();
  shared().settings.ShowRulers = 0;
  QMdiArea mdi;
  mdi.resize(900, 600);
  mdi.show();
  auto* chart = new gpschart(mdi.viewport(), mdi.viewport());
  chart->Load();
  std::vector<QMdiSubWindow*> others;
  for (int i = 0; i < 2; ++i) {
    auto* w = mdi.addSubWindow(new QWidget);
    w->show();
    others.push_back(w);
  }
  ArrangeWithChart(mdi, chart, true);
  const QRect chartPlace = chart->geometry();
  EXPECT_EQ(chartPlace.topLeft(), QPoint(0, 0));
  EXPECT_LT(chartPlace.width(), mdi.viewport()->width()) << "the chart no longer lies under the others";
  for (QMdiSubWindow* w : others) EXPECT_FALSE(w->geometry().intersects(chartPlace)) << "nothing over the chart";
  // A later layout keeps the tile; a resized main window gives the chart the whole area.
  chart->LayoutChartWindow();
  EXPECT_EQ(chart->geometry(), chartPlace);
  mdi.resize(1000, 700);
  chart->LayoutChartWindow();
  // The resize alone does not have to move the chart; the layout call after it drops the tile.
  EXPECT_EQ(chart->geometry().size(), mdi.viewport()->size());
  chart->Unload();
  // The chart goes while its parent viewport still exists and before the shared state is reset.
  delete chart;
  resetShared();
}

}  // namespace
}  // namespace bw
