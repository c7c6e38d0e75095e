#pragma once
// The bridge library between the program and the chart SDK. The program binds these
// exports by name; texts are zero-terminated single-byte texts; a header address is the
// SDK's header block of an open chart (pointer-sized); records and text buffers belong
// to the caller.
#include <cstdint>

extern "C" {

// Chart access.
int32_t KrSDKInitialize();
int32_t KrSDKFinalize();
// Opens a chart and flattens its header into `record` (FlatChartHeader, 6808 bytes).
int32_t KrGetHeaderAndOpen(const char* path, int32_t flags, int32_t* handle, const void** header, uint8_t* record);
int32_t KrClose(int32_t handle);
int32_t KrGetLastError(int32_t* code, int16_t maxLength, char* buffer);
int32_t KrGetPaletteFromChart(int32_t handle, int32_t second, int32_t third);
int32_t KrGetHDIBFromChart(int32_t handle, int16_t column, int16_t row, int32_t fourth);
void KrFillHeader(const int16_t* source, int16_t* target);
const char* KrGetStr(const char* text);
int32_t KrGetStrLen(const char* text);
// `window` is the QWidget* of the window to print.
void KrPrintScreen(intptr_t window, int32_t width, int32_t height);
// 1 when the last KrPrintScreen chose a printer but could not print (an output file in a
// missing folder, a printer that refused the document); 0 after a print or a cancel.
int32_t KrPrintScreenFailed();
int32_t KrMTXYToLatLon(double x, double y, const void* header, double* lat, double* lon);
int32_t KrMTLatLonToXY(double lat, double lon, const void* header, double* x, double* y);
void KrGetVBImageHeader(const void* header, uint8_t* record);

// PCX chart installation and file routines.
int32_t KrInstallPCX(const char* headerPath, const char* destination);
const char* KrGetPCXTileName(int32_t column, int32_t row, const void* header, int32_t* length);
void KrRenameFile(const char* oldName, const char* newName);
int32_t KrDirectoryExists(const char* path);

// Chart information.
void KrShowBSBInfo(const char* path);
void KrGetBSBMargin(const void* header, int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY);

// Small utilities.
int32_t KrShiftLeft(int32_t value, int32_t count);
int32_t KrShiftRight(int32_t value, int32_t count);
void KrGetRGB(int32_t colour, int32_t* first, int32_t* second, int32_t* third);
void KrGetBGR(int32_t colour, int32_t* first, int32_t* second, int32_t* third);
int32_t KrComposeRGB(int32_t first, int32_t second, int32_t third);
int32_t KrComposeBGR(int32_t first, int32_t second, int32_t third);
void KrDegToSemiStr(double degrees, int32_t* semicircles);
uint16_t KrDLEStuffing(const uint8_t* source, uint16_t count, uint8_t* target);
int32_t KrGetDateTimeSeparators(char* dateSeparator, char* timeSeparator);
char KrGetDecimalSeparator(char* buffer);
char KrGetThousandSeparator(char* buffer);
}

// Results of KrInstallPCX beyond the five early refusals: a file copy failed (its message
// is left for KrInstallPCXMessage).
inline constexpr int32_t kInstallCopyFailed = 6;
