// The chart header parser and the georeferencing built from it, on any bytes.
#include <cstddef>
#include <cstdint>

#include "platform/mtsdk/bsbgeoref.h"
#include "platform/mtsdk/bsbheader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::mtsdk::BsbHeader h;
  size_t end = 0;
  bw::mtsdk::parseBsbHeader({data, size}, h, &end);
  bw::mtsdk::Georef g;
  if (g.build(h)) {
    double lat, lon, x, y;
    g.pixelToLatLon(h.width / 2.0, h.height / 2.0, lat, lon);
    g.latLonToPixel(lat, lon, x, y);
  }
  return 0;
}
