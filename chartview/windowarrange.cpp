/*
 * Divides the MDI viewport into rectangles and hands them out, the chart first, then the
 * sub-windows from back to front. Both cell functions return exactly `count` rectangles or none,
 * which the arranger checks before indexing. The chart is laid out last.
 */
#include "chartview/windowarrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cmath>

#include "chartview/gpschart.h"
#include "store/layout/formlayout.h"
#include "store/state.h"

namespace bw {

std::vector<QRect> TileCells(QSize area, int count) {
  std::vector<QRect> cells;
  if (count < 1 || area.isEmpty()) return cells;
  // Five tiles give 3 columns and 2 rows: three cells above, two half-width cells below.
  const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const int rows = (count + cols - 1) / cols;
  for (int r = 0; r < rows; ++r) {
    const int inRow = std::min(cols, count - r * cols);
    // Neighbours compute their shared edge alike, so rounding leaves no gap.
    const int top = area.height() * r / rows, bottom = area.height() * (r + 1) / rows;
    for (int c = 0; c < inRow; ++c) {
      const int left = area.width() * c / inRow, right = area.width() * (c + 1) / inRow;
      cells.emplace_back(left, top, right - left, bottom - top);
    }
  }
  return cells;
}

std::vector<QRect> CascadeCells(QSize area, int count, int step) {
  std::vector<QRect> cells;
  if (count < 1 || area.isEmpty()) return cells;
  const int offset = step * (count - 1);
  // Three places at step 24 in a width of 900 are 852 wide, the last ending at 900; the floor is
  // two thirds.
  const QSize size(std::max(area.width() * 2 / 3, area.width() - offset),
                   std::max(area.height() * 2 / 3, area.height() - offset));
  for (int i = 0; i < count; ++i) {
    // Places that would leave the area start again at the top-left corner.
    const int o = offset > 0 && size.width() + step * i > area.width() ? 0 : step * i;
    cells.emplace_back(QPoint(o, o), size);
  }
  return cells;
}

void ArrangeWithChart(QMdiArea& mdi, gpschart* chart, bool tile) {
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : mdi.subWindowList(QMdiArea::StackingOrder))
    if (w->isVisible() && !w->isMinimized()) windows.push_back(w);
  const int count = static_cast<int>(windows.size()) + (chart ? 1 : 0);
  const QSize area = mdi.viewport()->size();
  const std::vector<QRect> cells = tile ? TileCells(area, count) : CascadeCells(area, count, 24);
  // An empty viewport yields no cells to index.
  if (cells.size() != static_cast<size_t>(count)) return;
  size_t next = 0;
  if (chart) chart->setArrangedArea(cells[next++]);
  for (QMdiSubWindow* w : windows) {
    PlaceChildWindow(w, cells[next++]);
    // Raising from back to front keeps the windows' stacking order.
    w->raise();
  }
  if (chart) chart->LayoutChartWindow();
}

}  // namespace bw
