/*
 * Exports the chart functions as plain C calls over one process-wide table of open charts keyed by
 * handle. The table's mutex is held for the whole of each call, so calls from several threads run
 * one after another. Opening reads the chart, builds its header block and files both under a new
 * handle; later calls find the chart by that handle or, for position conversions, by the block's
 * address. Failures leave their code and text for MT_GetLastError, and a later success does not
 * clear them; only MT_SDKInit does.
 */
#include "platform/mtsdk/mtsdk.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/mtsdk/sdkheader.h"

using namespace bw::mtsdk;

namespace {

struct OpenChart {
  BsbChart chart;
  // Callers hold this block's address and byHeader compares it, so the vector must not be resized
  // or reassigned while the chart is open.
  std::vector<uint8_t> header;
};

struct Sdk {
  std::mutex mutex;
  std::map<int32_t, std::unique_ptr<OpenChart>> charts;
  int32_t nextHandle = 0;
  int32_t lastCode = 0;
  std::string lastText;
};

Sdk& sdkState() {
  static Sdk s;
  return s;
}

// The caller must hold the mutex. Returning the code lets a call record the error and leave in one
// statement.
int32_t fail(Sdk& s, int32_t code, std::string text) {
  s.lastCode = code;
  s.lastText = std::move(text);
  return code;
}

// Compares addresses without reading through `header`, so a copy of a block is not recognised.
OpenChart* byHeader(Sdk& s, const void* header) {
  if (!header) return nullptr;
  for (auto& [h, c] : s.charts) {
    if (c->header.data() == header) return c.get();
  }
  return nullptr;
}

}  // namespace

extern "C" {

int32_t MT_SDKInit(int32_t) {
  Sdk& s = sdkState();
  std::lock_guard lock(s.mutex);
  s.lastCode = 0;
  s.lastText.clear();
  return kSdkOk;
}

int32_t MT_SDKExit() {
  Sdk& s = sdkState();
  std::lock_guard lock(s.mutex);
  // Frees the header blocks too, so their addresses end here. The handle counter runs on.
  s.charts.clear();
  return kSdkOk;
}

int32_t MT_GetHeaderAndOpen(const char* path, int32_t* handle, const void** header, int32_t flags) {
  Sdk& s = sdkState();
  std::lock_guard lock(s.mutex);
  // Cleared before anything can fail, so a failed opening leaves 0 and null.
  if (handle) *handle = 0;
  if (header) *header = nullptr;
  if (!path || !*path) return fail(s, kSdkCannotOpen, "No chart file was given");
  auto c = std::make_unique<OpenChart>();
  std::string e = c->chart.open(path, (flags & kOpenWithTiles) != 0);
  if (!e.empty()) {
    // The code is derived from the wording of the error text: rewording those messages in the
    // chart reader changes the result callers get.
    int32_t code = e.rfind("Cannot open", 0) == 0                   ? kSdkCannotOpen
                   : e.find("not a BSB chart") != std::string::npos ? kSdkNotAChart
                                                                    : kSdkBadChart;
    return fail(s, code, e);
  }
  c->header = buildSdkHeader(c->chart);
  // After INT32_MAX counting restarts at 1, which keeps handles positive; handles still open are
  // passed over. If 1 is still open then, the new chart gets 2.
  do {
    s.nextHandle = s.nextHandle == INT32_MAX ? 1 : s.nextHandle + 1;
  } while (s.charts.count(s.nextHandle));
  const int32_t h = s.nextHandle;
  if (handle) *handle = h;
  // Taken before the move below empties `c`. Only the owning pointer moves, so the block's address
  // stays good.
  if (header) *header = c->header.data();
  s.charts.emplace(h, std::move(c));
  return kSdkOk;
}

int32_t MT_Close(int32_t handle) {
  Sdk& s = sdkState();
  std::lock_guard lock(s.mutex);
  if (!s.charts.erase(handle)) return fail(s, kSdkBadHandle, "No chart is open with handle " + std::to_string(handle));
  return kSdkOk;
}

int32_t MT_GetLastError(int32_t* code, char* buffer, int16_t maxLength) {
  Sdk& s = sdkState();
  std::lock_guard lock(s.mutex);
  if (code) *code = s.lastCode;
  if (buffer && maxLength > 0) {
    // One byte is kept for the terminator: with `maxLength` 10 at most 9 bytes of text are copied.
    size_t n = std::min(s.lastText.size(), size_t(maxLength - 1));
    std::memcpy(buffer, s.lastText.data(), n);
    buffer[n] = 0;
  }
  return s.lastCode;
}

int32_t MT_GetPaletteFromChart(int32_t handle, int32_t palette, int32_t) {
  Sdk& s = sdkState();
  std::lock_guard lock(s.mutex);
  auto it = s.charts.find(handle);
  if (it == s.charts.end()) return fail(s, kSdkBadHandle, "No chart is open with handle " + std::to_string(handle));
  // The range is checked before the number is cast to PaletteKind and used for a name.
  if (palette < 0 || palette >= kPaletteCount)
    return fail(s, kSdkNoPalette, "There is no palette " + std::to_string(palette));
  BsbChart& c = it->second->chart;
  if (!c.selectPalette(PaletteKind(palette)))
    return fail(s, kSdkNoPalette, std::string("The chart has no ") + paletteName(PaletteKind(palette)) + " palette");
  return c.kind() == kChartKap ? c.palette().count() : 256;
}

int32_t MT_GetHDIBFromChart(int32_t handle, int16_t column, int16_t row, int32_t) {
  Sdk& s = sdkState();
  std::lock_guard lock(s.mutex);
  auto it = s.charts.find(handle);
  if (it == s.charts.end()) {
    // The result is a bitmap handle, so failure is 0 here and the code is found only through
    // MT_GetLastError.
    fail(s, kSdkBadHandle, "No chart is open with handle " + std::to_string(handle));
    return 0;
  }
  BsbChart& c = it->second->chart;
  std::string e;
  // Callers count tiles from 1, the chart from 0: column 1, row 1 is tile (0, 0).
  const Tile* t = c.tile(column - 1, row - 1, e);
  if (!t) {
    fail(s, kSdkBadTile, e);
    return 0;
  }
  int32_t dib = makeTileBitmap(*t, c.palette(), c.paletteKind());
  if (!dib) fail(s, kSdkOutOfMemory, "Out of memory for a tile bitmap");
  return dib;
}

int32_t MT_GEO_XYToLatLon(GeoPoint* point, const void* header, int32_t) {
  Sdk& s = sdkState();
  std::lock_guard lock(s.mutex);
  OpenChart* c = byHeader(s, header);
  if (!c || !point) return fail(s, kSdkBadHandle, "The chart header is not that of an open chart");
  if (!c->chart.georef().valid()) return fail(s, kSdkNoGeoref, "The chart has no georeferencing");
  if (!c->chart.georef().pixelToLatLon(point->x, point->y, point->lat, point->lon))
    return fail(s, kSdkNoGeoref, "The chart's georeferencing gives no position for this point");
  return kSdkOk;
}

int32_t MT_GEO_LatLonToXY(GeoPoint* point, const void* header, int32_t) {
  Sdk& s = sdkState();
  std::lock_guard lock(s.mutex);
  OpenChart* c = byHeader(s, header);
  if (!c || !point) return fail(s, kSdkBadHandle, "The chart header is not that of an open chart");
  if (!c->chart.georef().valid()) return fail(s, kSdkNoGeoref, "The chart has no georeferencing");
  if (!c->chart.georef().latLonToPixel(point->lat, point->lon, point->x, point->y))
    return fail(s, kSdkNoGeoref, "The chart's georeferencing gives no pixel for this position");
  return kSdkOk;
}
}
