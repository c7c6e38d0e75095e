/*
 * Converts between zoom factors and whole percentages and applies the zoom limits.
 */
#include "chartview/zoomsteps.h"

#include <algorithm>

#include "store/numbers.h"

namespace bw {

int16_t ZoomPercentStep(float zoomFactor, int delta) {
  const long long percent = RoundToWhole(static_cast<double>(zoomFactor) * 100.0 + delta);
  // Clamped before narrowing, so the result fits 16 bits: factor 0.15 with delta -10 gives 5,
  // raised to 10.
  return static_cast<int16_t>(std::clamp<long long>(percent, kSmallestZoomPercent, kLargestZoomPercent));
}

float ZoomFactorOfRequest(int percent) {
  return std::clamp(percent, kSmallestZoomPercent, kLargestZoomPercent) / 100.0f;
}

float FitZoomFactor(double factor) {
  return static_cast<float>(std::min(factor, kLargestZoomPercent / 100.0));
}

}  // namespace bw
