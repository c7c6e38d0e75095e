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

// A factor kept within the limits (a fit-to-window factor, say).
float ClampZoomFactor(double factor);

}  // namespace bw
