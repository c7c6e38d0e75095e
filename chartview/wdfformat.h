#pragma once
// The tiled Marvessa chart: a 512-byte header file (".wdf" or ".mrv") with its tile
// pictures beside it. This file reads and checks the header, names the tile files, and
// converts between a pixel of the whole chart image and a position, in both of the
// format's projections. Nothing here touches a widget; nothing in the program writes
// this format.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bw {

inline constexpr int kWdfHeaderSize = 512;

// The header, field by field. Integers are little-endian, reals IEEE doubles, texts
// fixed-length single-byte characters (Windows-1252) kept as stored (untrimmed).
struct WdfHeader {
  QString ChartTitle;      // 80 characters
  QString Agency;          // 60
  QString ScanDate;        // 10
  QString Edition;         // 10
  QString DatumName;       // 60
  int16_t Projection = 0;  // 1 linear (equirectangular), 2 Mercator; anything else converts nothing
  int32_t ScaleNumber = 0;
  int32_t ImageWidth = 0, ImageHeight = 0;  // the whole chart image, pixels
  int16_t TileWidth = 0, TileHeight = 0;    // one tile, pixels
  uint8_t TileColumnsChar = 0;              // 64 + number of tile columns ("A" = one column)
  uint8_t TileRowsChar = 0;                 // 64 + number of tile rows
  int16_t TileType = 0;                     // 1 .bmp, 2 .jpg, 3 .gif, 4 .pcx, 5 .dib
  double NorthLat = 0, SouthLat = 0;        // top and bottom edges of the image, degrees
  double EastLon = 0, WestLon = 0;          // right and left edges
  uint8_t CheckByte = 0;                    // XOR of the 511 bytes before it
  QByteArray raw;                           // all 512 bytes, the unused fields included

  int16_t TileColumns() const { return static_cast<int16_t>(TileColumnsChar - 64); }
  int16_t TileRows() const { return static_cast<int16_t>(TileRowsChar - 64); }
};

// Why a header cannot be used.
enum class WdfHeaderStatus {
  Ok,
  Missing,       // the file cannot be opened
  Short,         // fewer than 512 bytes
  BadCheckByte,  // damaged: the check byte does not match
  Unusable,      // the check passes, but the bounds are equal or out of range, or the image or its
                 // tiles have no size, or there are no tiles
};

// Whether the header's values can place and show the chart: bounds within range and
// apart, an image and tiles with a size, at least one tile column and row.
bool WdfHeaderUsable(const WdfHeader& header);

// XOR of bytes 0..510 of a 512-byte header.
uint8_t WdfCheckSum(const QByteArray& bytes);

// Reads the fields of a header from its bytes (no file, no message). Fields are filled
// whenever there are 512 bytes, also when the header is then refused.
WdfHeaderStatus ParseWdfHeader(const QByteArray& bytes, WdfHeader& header);

// Reads and checks the header file `path` into `header` (mode 1, the only operation; any
// other mode reads nothing and returns 0). Returns 1 for a header the chart window and
// the import can use. Otherwise shows "Fehler in File: " and the path, titled "Error in
// Marvessa - Header", with the stop icon, and returns 0. The file is only read.
int ReadWdfHeader(const QString& path, int mode, WdfHeader& header);

// The message of a refused header, for callers that report it elsewhere and for tests.
QString WdfHeaderMessage(const QString& path);
QString WdfHeaderMessageTitle();
// Shows that message as ReadWdfHeader does.
void ShowWdfHeaderRefused(const QString& path);

// Angles in degrees, with the format's own value of a degree in radians.
double AtanDeg(double x);
double TanDeg(double a);

// The format's meridional parts, minutes: 3437.8188557093886 x ln(tan(45 + lat / 2)).
// Existing charts were made with this factor, which is not 10800 / pi; keep it.
double WdfMeridionalParts(double lat);

// Longitudes run eastwards from westLon to eastLon, across 180° when eastLon is below
// westLon (179.6 .. -179.6) or above 180 (179.6 .. 180.4): both give the same chart.

// Chart-image pixel (from the top-left corner, fractions allowed) -> position, the
// longitude in -180 .. 180. Header values are passed explicitly, in this order. Writes
// the longitude, then the latitude, and stops at the first value that would divide by
// zero (equal bounds, no image size); outputs written before that keep their new values.
// Returns true when both were written. Does nothing for a projection other than 1 or 2.
bool WdfXYToLatLon(double& lat, double& lon, int projection, double x, double y, double imageHeight, double imageWidth,
                   double northLat, double westLon, double southLat, double eastLon);

// Position -> chart-image pixel; a longitude off the chart gives an x beyond its nearer
// edge (negative west of it). A Mercator latitude at or beyond a pole is clamped in
// place to +-89.999999 first. Returns false, writing nothing, when the header values
// would divide by zero or the projection is not 1 or 2.
bool WdfLatLonToXY(double& x, double& y, int projection, double& lat, double lon, double imageHeight, double imageWidth,
                   double northLat, double westLon, double southLat, double eastLon);

// The same with the values of `header`. Acts only for kind 7 (the tiled drawing); then
// the latitude is clamped in place to +-89.999999 for both projections. Other kinds
// leave x, y and the latitude untouched and return false.
bool WdfHeaderLatLonToXY(const WdfHeader& header, int kind, double& lat, double lon, double& x, double& y);

// ".bmp", ".jpg", ".gif", ".pcx", ".dib" for tile types 1..5; empty for any other.
QString WdfTileExtension(int tileType);

// Splits a header path for the tile names: the folder up to and including its last
// separator ("\" or "/"; empty when none), the stem (the file name without its last "."
// and what follows; the whole file name when it has no "."), and the extension from the
// tile type. For a tile type outside 1..5 it returns false and writes nothing.
bool SplitWdfTilePath(const QString& path, int tileType, QString& folder, QString& stem, QString& extension);

// The file name of the tile in `row`, `column` (both from 1): stem, "_", the row letter,
// the column letter (each 64 + number), extension.
QString WdfTileFileName(const QString& stem, int row, int column, const QString& extension);

}  // namespace bw
