// Chart access: the SDK's calls passed on, the header flattened, positions converted.
#include <cmath>
#include <cstring>
#include <string>

#include "bridges/KrMTsdkTools/flatheader.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"
#include "platform/mtsdk/mtsdk.h"

using bw::mtsdk::GeoPoint;

extern "C" {

int32_t KrSDKInitialize() { return MT_SDKInit(0); }

int32_t KrSDKFinalize() { return MT_SDKExit(); }

// A negative result from the SDK is a failure: handle and header are then zeroed, but record keeps
// what it held. Each of the three outputs may be null when the caller has no use for it.
int32_t KrGetHeaderAndOpen(const char* path, int32_t flags, int32_t* handle, const void** header, uint8_t* record) {
  int32_t h = 0;
  const void* hdr = nullptr;
  int32_t r = MT_GetHeaderAndOpen(path, &h, &hdr, flags);
  if (r < 0) {
    if (handle) *handle = 0;
    if (header) *header = nullptr;
    return r;
  }
  if (handle) *handle = h;
  if (header) *header = hdr;
  if (record) bw::bridge::flattenSdkHeader(static_cast<const uint8_t*>(hdr), record);
  return r;
}

int32_t KrClose(int32_t handle) { return MT_Close(handle); }

// The SDK takes the buffer before its length, the export after it. The result is the text's
// length, counted no further than maxLength, so a buffer filled to the end without a zero gives
// maxLength.
int32_t KrGetLastError(int32_t* code, int16_t maxLength, char* buffer) {
  MT_GetLastError(code, buffer, maxLength);
  if (!buffer || maxLength <= 0) return 0;
  return int32_t(strnlen(buffer, size_t(maxLength)));
}

int32_t KrGetPaletteFromChart(int32_t handle, int32_t second, int32_t third) {
  return MT_GetPaletteFromChart(handle, second, third);
}

int32_t KrGetHDIBFromChart(int32_t handle, int16_t column, int16_t row, int32_t fourth) {
  return MT_GetHDIBFromChart(handle, column, row, fourth);
}

void KrFillHeader(const int16_t* source, int16_t* target) {
  if (!source || !target) return;
  target[0] = source[0];
  target[1] = source[1];
}

const char* KrGetStr(const char* text) {
  // Readable until the next call.
  static thread_local std::string copy;
  // A null text becomes "", so the caller gets a readable pointer in either case. The copy is one
  // per thread, so a call on another thread leaves it alone.
  copy = text ? text : "";
  return copy.c_str();
}

int32_t KrGetStrLen(const char* text) { return text ? int32_t(std::strlen(text)) : 0; }

int32_t KrMTXYToLatLon(double x, double y, const void* header, double* lat, double* lon) {
  GeoPoint p;
  p.x = x;
  p.y = y;
  int32_t r = MT_GEO_XYToLatLon(&p, header, 0);
  // The outputs are written whatever r is, so a caller has to look at the result before using
  // them.
  if (lat) *lat = p.lat;
  if (lon) *lon = p.lon;
  return r;
}

int32_t KrMTLatLonToXY(double lat, double lon, const void* header, double* x, double* y) {
  GeoPoint p;
  p.lat = lat;
  p.lon = lon;
  int32_t r = MT_GEO_LatLonToXY(&p, header, 0);
  if (x) *x = p.x;
  if (y) *y = p.y;
  return r;
}

void KrGetVBImageHeader(const void* header, uint8_t* record) {
  // A null header leaves the record untouched here, whereas flattenSdkHeader itself would clear
  // it.
  if (!header || !record) return;
  bw::bridge::flattenSdkHeader(static_cast<const uint8_t*>(header), record);
}

// The smallest box around the border points, in pixels. Without a usable list, or with a single
// point in it, the box is the whole image: 0, 0 to the width and height at offsets 8 and 12.
void KrGetBSBMargin(const void* header, int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY) {
  const uint8_t* sdk = static_cast<const uint8_t*>(header);
  int count = 0;
  const uint8_t* pts = bw::bridge::sdkBorder(sdk, count);
  int32_t x0 = 0, y0 = 0, x1 = bw::bridge::sdkInt32(sdk, 8), y1 = bw::bridge::sdkInt32(sdk, 12);
  // Pixel x at +24, pixel y at +16 of each 32-byte point; halves round to even. A point
  // whose pixel is not finite or beyond 32 bits (a broken georeference) is passed over.
  auto whole = [](double v, int32_t& out) {
    if (!std::isfinite(v)) return false;
    const double r = std::nearbyint(v);
    // The range is tested before the cast, because converting a double that does not fit in 32
    // bits is undefined. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (r < -2147483648.0 || r > 2147483647.0) return false;
    out = int32_t(r);
    return true;
  };
  auto point = [&](int i, int32_t& x, int32_t& y) {
    // x may already be set when y fails, so both are used only when the result is true.
    return whole(bw::bridge::sdkDouble(pts + 32 * i, 24), x) && whole(bw::bridge::sdkDouble(pts + 32 * i, 16), y);
  };
  int last = count - 1;
  int32_t lx = 0, ly = 0;
  while (pts && last >= 0 && !point(last, lx, ly)) --last;
  if (pts && count >= 2 && last >= 0) {
    // The last usable point starts the box, so both limits come from a real point and not from the
    // image size.
    x0 = x1 = lx;
    y0 = y1 = ly;
    for (int i = last - 1; i >= 0; --i) {
      int32_t x = 0, y = 0;
      if (!point(i, x, y)) continue;
      // The minimum never exceeds the maximum, so a value can pass only one of them and the else
      // is enough. From a start at (100, 50), the point (40, 80) gives 40 to 100 across and 50 to
      // 80 down.
      if (x < x0)
        x0 = x;
      else if (x > x1)
        x1 = x;
      if (y < y0)
        y0 = y;
      else if (y > y1)
        y1 = y;
    }
  }
  if (minX) *minX = x0;
  if (minY) *minY = y0;
  if (maxX) *maxX = x1;
  if (maxY) *maxY = y1;
}

const char* KrGetPCXTileName(int32_t column, int32_t row, const void* header, int32_t* length) {
  static thread_local std::string name;
  name.clear();
  std::string base = bw::bridge::sdkText(static_cast<const uint8_t*>(header), 300);
  if (base.size() > 255) base.resize(255);
  // A base name that would leave the tile folder, or a column letter beyond "Z" (one of
  // them is a backslash), gives no name at all.
  bool safe = !base.empty() && base.find_first_of("/\\:") == std::string::npos &&
              base.find("..") == std::string::npos && column >= 1 && column <= 26;
  if (safe) {
    std::string r = std::to_string(row);
    if (r.size() == 1) r = "0" + r;
    // Column 1 is "A" (64 + 1), and a one-digit row gets a leading zero: base "X", column 2, row 3
    // gives "X.B03", while row 123 stays "X.B123".
    name = base + "." + char(64 + column) + r;
  }
  if (length) *length = int32_t(name.size());
  return name.c_str();
}
}
