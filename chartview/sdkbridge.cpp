#include "chartview/sdkbridge.h"

#include <QPainter>

namespace bw::sdk {

// The bridge and adapter libraries are reached through the loader of chartview/chartlibs.
// Until a chart library answers, every call fails and no chart is open.

int32_t Open(const QString&, int32_t& handle, const void*& header, ChartInfo&) {
  handle = 0;
  header = nullptr;
  return -1;
}

int32_t Close(int32_t) { return 0; }
int32_t Palette(int32_t) { return 0; }

bool DrawTile(int32_t, int, int, int32_t, QPainter&, int, int, int, int, int, int) { return false; }

int32_t LatLonToXY(double, double, const void*, double& x, double& y) {
  x = y = 0;
  return -1;
}

int32_t XYToLatLon(double, double, const void*, double& lat, double& lon) {
  lat = lon = 0;
  return -1;
}

QString PcxTileName(int, int, const void*) { return {}; }

QString LastError() { return {}; }

}  // namespace bw::sdk
