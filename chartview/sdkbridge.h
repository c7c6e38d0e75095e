#pragma once
// What the chart window asks of the chart library bridge (KrMTsdkTools) and the adapter
// library (zbkrmtc), in its own terms. Each call goes through the libraries loaded by
// name at first use; a missing library or entry point fails only that call.
#include <QString>
#include <cstdint>
#include <optional>

class QPainter;

namespace bw::sdk {

// The fields of the flat chart header the chart window reads.
struct ChartInfo {
  int32_t kind = 0;  // 5: a PCX tile set
  int32_t width = 0, height = 0;
  int32_t tileWidth = 0, tileHeight = 0;
  int32_t tilesAcross = 0, tilesDown = 0;
};

// Opens a chart (flags 1). Negative on failure, with handle 0 and header null.
int32_t Open(const QString& path, int32_t& handle, const void*& header, ChartInfo& info);
int32_t Close(int32_t handle);
int32_t Palette(int32_t handle);

// Draws tile (col, row), counted from 1, stretched from its (tileWidth x tileHeight)
// source onto the destination rectangle in pixels of `painter`'s device. The tile
// bitmap is made by the bridge and freed by the adapter after drawing. False when the
// chart gave no tile.
bool DrawTile(int32_t handle, int col, int row, int32_t palette, QPainter& painter, int tileWidth, int tileHeight,
              int dstX, int dstY, int dstWidth, int dstHeight);

// Chart pixel <-> position. The out values are written whatever the result.
int32_t LatLonToXY(double lat, double lon, const void* header, double& x, double& y);
int32_t XYToLatLon(double x, double y, const void* header, double& lat, double& lon);

// The rotation of the chart's north on its picture, degrees clockwise from up
// (0 <= angle < 360), as its geo-reference draws it at the picture point (x, y): the
// direction from there to the point one minute of latitude further north. Nothing when
// the chart cannot convert there.
std::optional<float> NorthAngle(const void* header, double x, double y);

// The tile file name of a PCX tile set for column and row.
QString PcxTileName(int col, int row, const void* header);

// The bridge's last error text (empty when none).
QString LastError();

}  // namespace bw::sdk
