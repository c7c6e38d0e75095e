#include "chartview/keepinview.h"

#include <algorithm>

#include "chartview/screenconvert.h"
#include "store/numbers.h"

namespace bw {

namespace {
double R(double v) { return static_cast<double>(RoundToWhole(v)); }
int Clamp(double v, int max) { return static_cast<int>(std::clamp<double>(v, 0, std::max(0, max))); }
}  // namespace

Heading ChartHeading(double angle, double cog) {
  double k = angle + cog;
  if (k >= 360) k -= 360;
  if (k < 0) k += 360;
  return {k < 90 || k >= 270, k >= 0 && k < 180};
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
    double top = R(view.v.value * tpp + m * view.bgHeight);
    double bottom = R((1 - m) * view.bgHeight + view.v.value * tpp);
    if (view.h.visible) {
      top = R(top - view.hscrollHeight);
      bottom = R(bottom + view.hscrollHeight);
    }
    if (y < top || y > bottom) {
      const double v = heading.north ? R((y - (1 - m) * view.bgHeight) / tpp) : R((y - m * view.bgHeight) / tpp);
      view.v.value = Clamp(v, view.v.max);
    }
  }
  if (view.h.visible) {
    double left = R(view.h.value * tpp + m * view.bgWidth);
    double right = R((1 - m) * view.bgWidth + view.h.value * tpp);
    if (view.v.visible) {
      left = R(left - view.vscrollWidth);
      right = R(right + view.vscrollWidth);
    }
    if (x < left || x > right) {
      const double h = heading.east ? R((x - m * view.bgWidth) / tpp) : R((x - (1 - m) * view.bgWidth) / tpp);
      view.h.value = Clamp(h, view.h.max);
    }
  }
}

}  // namespace bw
