#pragma once
// The block of tiles a library chart shows: how many tiles fit the window at a zoom,
// which tile is first, and the chart pixel at the picture's edge. Columns and rows count
// from 1. Pure arithmetic; the chart window paints the block.
#include <QString>
#include <cstdint>

namespace bw {

struct SdkTileBlock {
  // Of the open chart.
  int tileWidth = 0, tileHeight = 0;  // pixels
  int tilesAcross = 0, tilesDown = 0;
  int chartWidth = 0, chartHeight = 0;  // pixels
  // The block.
  int firstCol = 1, firstRow = 1;
  int shownCols = 1, shownRows = 1;
  int colStep = 1, rowStep = 1;
  int mosaicWidth = 0, mosaicHeight = 0;  // screen pixels
  int32_t originX = 0, originY = 0;       // chart pixel at the picture's left/top edge
};

// Fits the block to a window of the given outer size (twips) at the zoom.
void ZoomTileBlock(SdkTileBlock& b, double windowWidthTwips, double windowHeightTwips, double zoom);

// The painted block's size on screen (pixels): the block's tiles, ending at the chart's
// own right and bottom edge where the last tiles reach beyond it, so the view can always
// be scrolled to that edge and shows nothing past it.
int ShownBlockWidth(const SdkTileBlock& b, double zoom);
int ShownBlockHeight(const SdkTileBlock& b, double zoom);

// Moves the block: "U", "D", "L", "R" by one step, "C" centred on the picture point
// (x, y) twips; any other text only clamps. Sets the origin.
void PanTileBlock(SdkTileBlock& b, const QString& direction, double x, double y, double zoom);

// Where the tile `index` places of the block (counted from 0) lies on the picture, in whole
// pixels along one axis, for tiles `step` pixels apart: from the rounded start of its own
// place to the rounded start of the next one. Neighbours share their edge, so scaled tiles
// meet without a gap or an overlap and the block keeps the scale of the chart as a whole.
struct TileSpan {
  int start = 0, length = 0;
};
TileSpan TileSpanAt(int index, double step);

}  // namespace bw
