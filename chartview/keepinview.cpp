/*
 * Works out scroll bar values that keep the vessel's picture point in sight. VesselInsideBand only
 * tests the point; KeepVesselInView changes the caller's ViewState, either centring the point or
 * moving an axis once the point leaves its margin band. Positions and lengths are twips, bar
 * values pixels.
 */
#include "chartview/keepinview.h"

#include <algorithm>

#include "chartview/screenconvert.h"
#include "store/numbers.h"

namespace bw {

namespace {
double R(double v) { return static_cast<double>(RoundToWhole(v)); }
// A negative max counts as 0, which keeps the clamp range valid.
int Clamp(double v, int max) { return static_cast<int>(std::clamp<double>(v, 0, std::max(0, max))); }
}  // namespace

// At most one turn is added or taken off, so the sum must lie from -360 to below 720: 350 + 30
// gives 20, north and east.
Heading ChartHeading(double angle, double cog) {
  double k = angle + cog;
  if (k >= 360) k -= 360;
  if (k < 0) k += 360;
  return {k < 90 || k >= 270, k >= 0 && k < 180};
}

namespace {
// The margin band of one axis, twips of the picture: the view from `value` pixels on,
// `margin` of its `length` kept clear at each end, widened by the other bar's thickness
// when that bar is shown.
struct Band {
  double low, high;
};
// With value 0, length 6000 and margin 0.2 the band is 1200 to 4800; another bar of 240 makes it
// 960 to 5040.
Band MarginBand(int value, double length, double margin, bool otherBarShown, double otherBar) {
  const double tpp = kTwipsPerPixel;
  Band b{R(value * tpp + margin * length), R((1 - margin) * length + value * tpp)};
  if (otherBarShown) b = {R(b.low - otherBar), R(b.high + otherBar)};
  return b;
}
}  // namespace

// An axis whose bar is hidden passes untested.
bool VesselInsideBand(const ViewState& view, double x, double y, double m) {
  if (view.v.visible) {
    const Band b = MarginBand(view.v.value, view.bgHeight, m, view.h.visible, view.hscrollHeight);
    if (y < b.low || y > b.high) return false;
  }
  if (view.h.visible) {
    const Band b = MarginBand(view.h.value, view.bgWidth, m, view.v.visible, view.vscrollWidth);
    if (x < b.low || x > b.high) return false;
  }
  return true;
}

void KeepVesselInView(ViewState& view, double x, double y, bool centre, double m, double angle, double cog) {
  const double tpp = kTwipsPerPixel;
  if (centre) {
    if (view.v.enabled) {
      double v = R(y - view.bgHeight * 0.5);
      if (view.h.visible) v = R(v - view.hscrollHeight * 0.5);
      v = R(v / tpp);
      view.v.value = Clamp(v, view.v.max);
    }
    if (view.h.enabled) {
      double h = R(x - view.bgWidth * 0.5);
      if (view.v.visible) h = R(h - view.vscrollWidth * 0.5);
      h = R(h / tpp);
      view.h.value = Clamp(h, view.h.max);
    }
    return;
  }
  const Heading heading = ChartHeading(angle, cog);
  if (view.v.visible) {
    const Band b = MarginBand(view.v.value, view.bgHeight, m, view.h.visible, view.hscrollHeight);
    if (y < b.low || y > b.high) {
      // With a small m, a northbound vessel lands near the lower edge, leaving room ahead: y
      // 10000, height 6000, m 0.2 scrolls to 5200 twips, southbound to 8800.
      const double v = heading.north ? R((y - (1 - m) * view.bgHeight) / tpp) : R((y - m * view.bgHeight) / tpp);
      view.v.value = Clamp(v, view.v.max);
    }
  }
  if (view.h.visible) {
    const Band b = MarginBand(view.h.value, view.bgWidth, m, view.v.visible, view.vscrollWidth);
    if (x < b.low || x > b.high) {
      const double h = heading.east ? R((x - m * view.bgWidth) / tpp) : R((x - (1 - m) * view.bgWidth) / tpp);
      view.h.value = Clamp(h, view.h.max);
    }
  }
}

}  // namespace bw
