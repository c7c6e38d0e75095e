/*
 * Converts between positions and twips on the chart picture, reading the open chart's state from
 * shared().chart at each call. The screen pair picks the bridge or the chart's own calibration;
 * the picture pair goes through it and shifts by the tile origin when the chart is tiled.
 */
#include "chartview/screenconvert.h"

#include "chartview/calibration.h"
#include "chartview/sdkbridge.h"
#include "store/state.h"

namespace bw {

VesselPoint VesselShown() { return shared().nav.LastPosition().value_or(VesselPoint{}); }

void LatLonToScreen(float lat, float lon, float& x, float& y) {
  const auto& c = shared().chart;
  if (!c.ChartBySdk) {
    if (!c.CalibrationOk) {
      // Nothing can be placed on an uncalibrated chart: put it far outside the picture.
      x = y = -1.0e7f;
      return;
    }
    LatLonToChartPixel(lat, lon, x, y);
    return;
  }
  // The bridge answers in unzoomed chart pixels, so the origin is taken off and the zoom applied
  // afterwards: pixel 1100 with origin 1000 at zoom 0.5 gives 750 twips.
  double px = 0, py = 0;
  sdk::LatLonToXY(lat, lon, c.FHdrPtr, px, py);
  x = static_cast<float>(SdkPixelToTwips(px, c.SdkOriginX, c.ZoomFactor));
  y = static_cast<float>(SdkPixelToTwips(py, c.SdkOriginY, c.ZoomFactor));
}

void ScreenToLatLon(float x, float y, double& lat, double& lon) {
  const auto& c = shared().chart;
  if (!c.ChartBySdk) {
    if (!c.CalibrationOk) {
      lat = lon = 0;
      return;
    }
    ChartPixelToLatLon(x, y, lat, lon);
    return;
  }
  const double px = SdkTwipsToPixel(x, c.SdkOriginX, c.ZoomFactor);
  const double py = SdkTwipsToPixel(y, c.SdkOriginY, c.ZoomFactor);
  sdk::XYToLatLon(px, py, c.FHdrPtr, lat, lon);
}

void LatLonToPicture(float lat, float lon, float& x, float& y) {
  LatLonToScreen(lat, lon, x, y);
  const auto& c = shared().chart;
  if (c.ChartIsMarvessa) {
    x -= static_cast<float>(c.TileOriginTwipsX);
    y -= static_cast<float>(c.TileOriginTwipsY);
  }
}

void PictureToLatLon(float x, float y, double& lat, double& lon) {
  const auto& c = shared().chart;
  // The origin goes back on before the conversion, because ScreenToLatLon expects a point of the
  // whole chart.
  if (c.ChartIsMarvessa) {
    x += static_cast<float>(c.TileOriginTwipsX);
    y += static_cast<float>(c.TileOriginTwipsY);
  }
  ScreenToLatLon(x, y, lat, lon);
}

}  // namespace bw
