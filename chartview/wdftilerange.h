#pragma once
// Which tiles of a Marvessa chart the chart window paints: a block around the tile that
// holds a position, wide enough to fill a reference window at the zoom, moved inwards
// at the chart's edges. Pure arithmetic on the header.
#include <cstdint>
#include <optional>

#include "chartview/wdfformat.h"

namespace bw {

struct WdfTileBlock {
  // Columns and rows from 1, both ends included.
  int32_t FirstTileColumn = 0, LastTileColumn = 0;
  int32_t FirstTileRow = 0, LastTileRow = 0;
  // The chart-image pixel at the block's top-left corner, and the block's size, at zoom 1.
  int32_t TileOriginX = 0, TileOriginY = 0;
  int32_t BlockWidth = 0, BlockHeight = 0;
};

// The number of tiles to show on each side of the tile that holds the position at zoom
// 1: (m - 1) / 2 rounded, halves to even, with m the larger number of tiles that fit the
// reference size across or down, but at least 3; the result is at least 1. 0 when a tile
// size is not positive.
int WdfTileSpan(double referenceWidth, double referenceHeight, int tileWidth, int tileHeight);

// The block around (lat, lon) for a reference window of the given size (chart-image
// pixels) at `zoomDivisor` tile pixels per shown pixel; zooming out shows more tiles.
// Away from the edges the block is 2h + 1 tiles each way, centred on the position's
// tile; at the left and top edges it starts at tile 1; at the right and bottom edges it
// ends at the last tile. Nothing when the header's tiles have no size or there are no
// tiles.
std::optional<WdfTileBlock> WdfTileRange(const WdfHeader& header, double lat, double lon, double referenceWidth,
                                         double referenceHeight, double zoomDivisor);

}  // namespace bw
