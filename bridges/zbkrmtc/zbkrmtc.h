#pragma once
// The adapter library: draws tile bitmaps and wraps the chart-reader kit. Arguments are
// pointer-sized so that texts, records, variables and the drawing target pass unchanged.
#include <cstdint>

extern "C" {

intptr_t vbRMI_Close(intptr_t a);
intptr_t vbRMI_FreeGEOHEAD2(intptr_t a);
intptr_t vbRMI_GetNativeHeader(intptr_t a);
intptr_t vbRMI_GetPaletteFromChart(intptr_t a);
intptr_t vbRMI_GEOHEAD2TCHEADEXT2(intptr_t a, intptr_t b);
intptr_t vbRMI_GEO_LatLonToXY2(intptr_t a, intptr_t b);
intptr_t vbRMI_GEO_LatLonToXY2NoTest(intptr_t a, intptr_t b);
intptr_t vbRMI_GEO_XYToLatLon2(intptr_t a, intptr_t b);
intptr_t vbRMI_GEO_XYToLatLon2NoTest(intptr_t a, intptr_t b);
intptr_t vbRMI_GetOldStyleHeader(intptr_t a, intptr_t b);
intptr_t vbRMI_TCHEADEXT2GEOHEAD2(intptr_t a, intptr_t b, intptr_t c, intptr_t d);

// Opens through the kit; on success flattens the kit header into `record`
// (AdapterChartHeader, 1428 bytes) when both it and the address variable are given.
intptr_t vbRMI_GetHeaderAndOpen(intptr_t first, intptr_t second, intptr_t headerVariable, uint8_t* record);
// A tile bitmap, or 0 without asking the kit when column or row is outside the record's tiles.
intptr_t vbRMI_GetHDIBFromChart(intptr_t handle, intptr_t column, intptr_t row, const uint8_t* record);
uint16_t vbRMI_LastError(intptr_t first, char* buffer, intptr_t third);

// Draws a tile bitmap (globalmemory.h handle) stretched onto `painter` (a QPainter*) and
// frees it, drawn or not; the painter's settings are as before afterwards. Returns 0.
int32_t vbrmtcDisplay(intptr_t bitmap, intptr_t palette, intptr_t painter, int32_t sx, int32_t sy, int32_t sw,
                      int32_t sh, int32_t dx, int32_t dy, int32_t dw, int32_t dh);
int32_t vbrmtcVersionNr();
int32_t vbrmtcVersionText(char* buffer, int32_t length);
}

namespace bw::adapter {

inline constexpr size_t kAdapterChartHeaderSize = 1428;

// Flattens the kit header block into an AdapterChartHeader record.
void flattenKitHeader(const uint8_t* kitHeader, uint8_t* record);

// Tiles across or down as the adapter counts them: a fraction above about 0.05 adds a tile.
int32_t adapterTiles(int32_t size, int32_t tile);

}  // namespace bw::adapter
