#include "chartview/chartlayout.h"

#include "chartview/screenconvert.h"
#include "store/numbers.h"

namespace bw {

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
  v.largeChange = static_cast<int>(RoundToWhole(l.bgHeight / tpp - kScrollBarThickness / tpp));
  if (SH >= pictureHeight) {
    v.max = 0;
    v.enabled = false;
  } else {
    // The other bar's thickness is added so the last pixels can come out from under it.
    v.max = static_cast<int>(RoundToWhole(pictureHeight / tpp - SH / tpp + kScrollBarThickness / tpp));
    v.enabled = true;
  }

  ScrollBarLayout& h = l.hscroll;
  h.left = 0;
  h.top = SH - kScrollBarThickness;
  h.length = SW - kHScrollCornerRoom;
  h.largeChange = static_cast<int>(RoundToWhole(l.bgWidth / tpp - kScrollBarThickness / tpp));
  if (SW >= pictureWidth) {
    h.max = 0;
    h.enabled = false;
  } else {
    h.max = static_cast<int>(RoundToWhole(pictureWidth / tpp - SW / tpp + kScrollBarThickness / tpp));
    h.enabled = true;
  }

  l.blokTop = SH - kScrollBarThickness;
  l.blokLeft = SW - kScrollBarThickness;
  return l;
}

}  // namespace bw
