#pragma once
// Conversion between a position and a point of the chart window's picture, in twips
// (15 to a pixel), measured from the picture's top-left corner. Scrolling moves the
// picture itself, so scroll positions never enter here. A chart read through the chart
// library bridge asks the bridge; every other chart and the track sheet use the chart's
// calibration (calibration.h).
#include <cstdint>

namespace bw {

inline constexpr int kTwipsPerPixel = 15;

struct VesselPoint;
// Where the chart shows the vessel: where it was last, of any age (0, 0 before any
// position). What acts on where it is now reads nmea/readings.h instead.
VesselPoint VesselShown();

void LatLonToScreen(float lat, float lon, float& x, float& y);
void ScreenToLatLon(float x, float y, double& lat, double& lon);

// The same for a point of the picture that is shown: on a tiled chart only a block of
// tiles is painted, so its origin is subtracted (added back the other way).
void LatLonToPicture(float lat, float lon, float& x, float& y);
void PictureToLatLon(float x, float y, double& lat, double& lon);

// The bridge chart's pixel arithmetic alone: chart pixel <-> twips of the picture, with
// the picture showing chart pixel `origin` at its edge at the given zoom.
inline double SdkPixelToTwips(double pixel, int32_t origin, double zoom) {
  return (kTwipsPerPixel * pixel - kTwipsPerPixel * static_cast<double>(origin)) * zoom;
}
inline double SdkTwipsToPixel(double twips, int32_t origin, double zoom) {
  return (kTwipsPerPixel * static_cast<double>(origin) + twips / zoom) / kTwipsPerPixel;
}

}  // namespace bw
