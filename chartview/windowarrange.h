#pragma once
// Window ▸ Tile and Cascade with the chart window among the child windows: the chart takes
// the first place of the arrangement (the top-left tile, or the back of the cascade)
// instead of lying under the others, which are arranged over the rest.
#include <QRect>
#include <QSize>
#include <vector>

class QMdiArea;

namespace bw {

class gpschart;

// `count` tiles of an area in a grid of as square a shape as the count allows, row by
// row; the last row's tiles share its width.
std::vector<QRect> TileCells(QSize area, int count);

// `count` cascaded places: each `step` pixels right of and below the one before, all of
// one size that leaves room for the last; the first is the back-most.
std::vector<QRect> CascadeCells(QSize area, int count, int step);

// Arranges the visible, not minimised sub-windows of `mdi` and the chart window.
void ArrangeWithChart(QMdiArea& mdi, gpschart* chart, bool tile);

}  // namespace bw
