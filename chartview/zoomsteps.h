#pragma once
// Zoom limits and the zoom keys' steps.
#include <cstdint>

namespace bw {

// The picture is never shown smaller than a tenth or larger than eight times.
inline constexpr int kSmallestZoomPercent = 10;
inline constexpr int kLargestZoomPercent = 800;

// The zoom request of a zoom key: the present zoom in percent plus `delta`, rounded
// (halves to even) and kept within the limits.
int16_t ZoomPercentStep(float zoomFactor, int delta);

// The factor of a zoom request in percent (not -1), kept within the limits.
float ZoomFactorOfRequest(int percent);

// A fit-to-window factor kept below the largest zoom. It may lie below the smallest: a
// chart more than ten times as wide as the window still fits as a whole.
float FitZoomFactor(double factor);

}  // namespace bw
