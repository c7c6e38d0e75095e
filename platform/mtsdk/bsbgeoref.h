#pragma once
// Pixel <-> latitude/longitude of a BSB chart. The chart's own polynomials (PWX/PWY for
// pixel to position, WPX/WPY for position to pixel) are used when the header has them;
// otherwise a least-squares polynomial is fitted to the REF points, in Mercator northing
// for Mercator charts (where latitude is not linear on the chart) and in plain latitude
// and longitude for the others.
#include "platform/mtsdk/bsbheader.h"

namespace bw::mtsdk {

class Georef {
 public:
  // Builds the conversion from a header; `forceFit` ignores the header's polynomials
  // (for comparing both ways). Fails when neither polynomials nor 3 REF points exist.
  bool build(const BsbHeader& h, bool forceFit = false);
  bool valid() const { return valid_; }
  bool usesChartPolynomials() const { return fromChart_; }

  // False (with the outputs 0) when the conversion gives no finite result: a header's
  // polynomial of absurd coefficients must not pass NaN on as a position.
  bool pixelToLatLon(double x, double y, double& lat, double& lon) const;
  bool latLonToPixel(double lat, double lon, double& x, double& y) const;

  // Whether the chart's corners and centre convert to finite positions on the earth
  // (latitude within +-90) and back to finite pixels: a chart that fails this is broken.
  bool sane(int width, int height) const;

 private:
  bool valid_ = false;
  bool fromChart_ = false;
  bool mercator_ = false;
  double lonRef_ = 0;         // fitted longitudes are taken relative to this, so they stay small
  Polynomial toX_, toY_;      // (lon, lat) -> pixel
  Polynomial toLon_, toLat_;  // (x, y) -> position
};

}  // namespace bw::mtsdk
