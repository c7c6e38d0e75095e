/*
 * Computes the chart window's geometry from plain numbers: the rulers reduce the window to the
 * viewport, then the scroll bars and the corner box are placed in the viewport's own coordinates.
 * VisiblePictureWidth takes off the same ruler and bar thicknesses, so a zoom fitted to it agrees
 * with this layout.
 */
#include "chartview/chartlayout.h"

#include <algorithm>

#include "chartview/screenconvert.h"
#include "store/numbers.h"

namespace bw {

int VisiblePictureWidth(int W, bool rulers) { return (rulers ? W - kRulerThickness : W) - kScrollBarThickness; }

ChartLayout ComputeChartLayout(int W, int H, bool rulers, double pictureWidth, double pictureHeight) {
  ChartLayout l;
  if (W == 0 && H == 0) return l;
  l.placed = true;
  l.width = W;
  l.height = H;
  if (rulers) {
    l.bgTop = kRulerThickness;
    l.bgLeft = kRulerThickness;
    l.bgHeight = H - kRulerThickness;
    l.bgWidth = W - kRulerThickness;
  } else {
    l.bgWidth = W;
    l.bgHeight = H;
  }
  const double tpp = kTwipsPerPixel;
  const int SW = l.bgWidth, SH = l.bgHeight;

  ScrollBarLayout& v = l.vscroll;
  v.top = 0;
  v.left = SW - kScrollBarThickness;
  v.length = SH - kScrollBarThickness;
  // Page and range together make up the height of a picture that scrolls, rounding aside: (SH -
  // 264) + (picture - SH + 264) twips.
  v.largeChange = static_cast<int>(RoundToWhole(l.bgHeight / tpp - kScrollBarThickness / tpp));
  // The other bar's thickness is added so the last pixels can come out from under it;
  // a picture that ends under the bar scrolls too.
  v.max = std::max(0, static_cast<int>(RoundToWhole(pictureHeight / tpp - SH / tpp + kScrollBarThickness / tpp)));
  v.enabled = v.max > 0;

  ScrollBarLayout& h = l.hscroll;
  h.left = 0;
  h.top = SH - kScrollBarThickness;
  // Taking off 270 ends the bar 6 twips short of the corner box, which starts at SW - 264.
  h.length = SW - kHScrollCornerRoom;
  h.largeChange = static_cast<int>(RoundToWhole(l.bgWidth / tpp - kScrollBarThickness / tpp));
  h.max = std::max(0, static_cast<int>(RoundToWhole(pictureWidth / tpp - SW / tpp + kScrollBarThickness / tpp)));
  h.enabled = h.max > 0;

  l.blokTop = SH - kScrollBarThickness;
  l.blokLeft = SW - kScrollBarThickness;
  return l;
}

}  // namespace bw
