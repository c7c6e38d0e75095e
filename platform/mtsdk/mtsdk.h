#pragma once
// The chart SDK: opens raster charts (BSB/KAP files and BSB-PCX tile sets), hands out their
// header, palette and tile bitmaps, and converts between chart pixels and positions.
//
// A chart's header is one block of memory that the SDK owns from the opening until
// MT_Close. Its fields stand at fixed byte offsets (little-endian, see sdkheader.h); a
// text field or the border-point list is a 32-bit offset from the start of the block to
// the zero-terminated text or the points (0 = none), so the block has the same layout on
// every platform and a reader can check each offset against the block's size (offset 0).
//
// Tile bitmaps are packed device-independent bitmaps (40-byte information header, colour
// table, bottom-up rows padded to 4 bytes) in a block of globalmemory.h; the caller owns
// the handle and frees it.
#include <cstdint>

namespace bw::mtsdk {

// The SDK's point record: 32 bytes.
struct GeoPoint {
  double lat = 0;  // degrees, north positive
  double lon = 0;  // degrees, east positive
  double y = 0;    // chart pixel, from the top
  double x = 0;    // chart pixel, from the left
};
static_assert(sizeof(GeoPoint) == 32);

// Results: 0 or more is success.
enum SdkError : int32_t {
  kSdkOk = 0,
  kSdkCannotOpen = -1,
  kSdkNotAChart = -2,
  kSdkBadChart = -3,
  kSdkBadHandle = -4,
  kSdkBadTile = -5,
  kSdkNoPalette = -6,
  kSdkNoGeoref = -7,
  kSdkOutOfMemory = -8,
};

// Open flags: bit 0 prepares the tiles; without it only the header is read (quick, for
// information windows).
inline constexpr int32_t kOpenWithTiles = 1;

// Palette numbers for MT_GetPaletteFromChart (the header's RGB, DAY, DSK, NGT, NGR, GRY,
// PRC and PRG palettes).
inline constexpr int32_t kPaletteCount = 8;

}  // namespace bw::mtsdk

extern "C" {

// Starts the SDK; returns 0.
int32_t MT_SDKInit(int32_t reserved);
// Closes every chart still open and ends the SDK; returns 0.
int32_t MT_SDKExit();
// Opens a chart. On success (0) `*handle` is a positive chart handle and `*header` the
// header block; on failure a negative SdkError, and MT_GetLastError tells why.
int32_t MT_GetHeaderAndOpen(const char* path, int32_t* handle, const void** header, int32_t flags);
int32_t MT_Close(int32_t handle);
// Writes the last error's code to `*code` (when given) and its text, zero-terminated and
// cut to `maxLength` - 1 bytes, to `buffer`. Returns the code.
int32_t MT_GetLastError(int32_t* code, char* buffer, int16_t maxLength);
// Chooses the palette the chart's tile bitmaps use (0 RGB, 1 DAY, 2 DSK, 3 NGT, 4 NGR,
// 5 GRY, 6 PRC, 7 PRG) and returns its number of colours; kSdkNoPalette when the chart
// lacks it (the palette in use stays).
int32_t MT_GetPaletteFromChart(int32_t handle, int32_t palette, int32_t reserved);
// The tile at `column`, `row` (from 1) as a tile bitmap handle, or 0.
int32_t MT_GetHDIBFromChart(int32_t handle, int16_t column, int16_t row, int32_t reserved);
// Fills lat/lon of `point` from its x/y, or x/y from lat/lon, for the chart whose header
// block is `header`. Returns 0, or a negative SdkError (the point keeps its values).
int32_t MT_GEO_XYToLatLon(bw::mtsdk::GeoPoint* point, const void* header, int32_t reserved);
int32_t MT_GEO_LatLonToXY(bw::mtsdk::GeoPoint* point, const void* header, int32_t reserved);
}
