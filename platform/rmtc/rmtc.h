#pragma once
// The chart-reader kit: a second door to the same charts as the chart SDK, with its own
// header block (see kitheader.h) and functions named RMI_. Arguments are pointer-sized
// integers so that texts, records and variables pass through unchanged; results are 32-bit.
//
// Handles and results: RMI_GetHeaderAndOpen returns a chart handle (positive) or 0 on
// failure; the other calls return 0 on failure unless noted.
#include <cstdint>

extern "C" {

// (path text, flags: bit 0 prepares tiles, address of the variable for the header's address)
int32_t RMI_GetHeaderAndOpen(intptr_t path, intptr_t flags, intptr_t headerVariable);
// (handle) -> 1 closed, 0 unknown handle
int32_t RMI_Close(intptr_t handle);
// (handle, column, row; from 1) -> tile bitmap handle (globalmemory.h) or 0
int32_t RMI_GetHDIBFromChart(intptr_t handle, intptr_t column, intptr_t row);
// (handle) -> number of colours of the palette the tiles use, 0 for an unknown handle
int32_t RMI_GetPaletteFromChart(intptr_t handle);
// (address of an int for the code or 0, text buffer, buffer length) -> the code
int32_t RMI_LastError(intptr_t code, intptr_t buffer, intptr_t length);
// (handle) -> 1 while that chart is open, else 0 (a 32-bit result cannot carry the
// header's address; RMI_GetHeaderAndOpen hands that out)
int32_t RMI_GetNativeHeader(intptr_t handle);
// (handle, address of a variable) -> 1 and the chart SDK's header block address stored
int32_t RMI_GetOldStyleHeader(intptr_t handle, intptr_t headerVariable);
// (address of a 32-byte point: lat, lon, y, x; kit header address) -> 1 done, 0 refused.
// The checked forms refuse pixels outside the chart.
int32_t RMI_GEO_XYToLatLon2(intptr_t point, intptr_t header);
int32_t RMI_GEO_XYToLatLon2NoTest(intptr_t point, intptr_t header);
int32_t RMI_GEO_LatLonToXY2(intptr_t point, intptr_t header);
int32_t RMI_GEO_LatLonToXY2NoTest(intptr_t point, intptr_t header);
// Georeference records: the chart's REF points as a separate block the caller frees.
// (kit header, address of the variable for the record, maximum points or 0, reserved) -> points
int32_t RMI_TCHEADEXT2GEOHEAD2(intptr_t header, intptr_t recordVariable, intptr_t maxPoints, intptr_t reserved);
// (record, kit header) -> 1 when the record belongs to that chart
int32_t RMI_GEOHEAD2TCHEADEXT2(intptr_t record, intptr_t header);
// (record) -> 1 freed, 0 unknown
int32_t RMI_FreeGEOHEAD2(intptr_t record);
}
