#include "logbook/printmetrics.h"

#include <cmath>

#include "store/state.h"

namespace bw::printing {

namespace {
float checked(float v, float low, float high, float fallback) {
  return std::isfinite(v) && v >= low && v <= high ? v : fallback;
}
}  // namespace

float PrintPageHeightMm() { return checked(shared().mainwin.PrintPageHeight, 20, 5000, 280); }
float PrintPageWidthMm() { return checked(shared().mainwin.PrintPageWidth, 20, 5000, 190); }
float PrintLineHeightMm() { return checked(shared().mainwin.PrintLineHeight, 0.5f, 100, 4.5f); }

}  // namespace bw::printing
