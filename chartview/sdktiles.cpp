/*
 * Chooses the block of tiles to show and where each one lies, treating columns and rows with the
 * same arithmetic. ZoomTileBlock sets the counts, steps and mosaic size but leaves the origin
 * alone; PanTileBlock sets it, and the shown sizes depend on it, so a zoom needs a pan call after
 * it, if only to clamp.
 */
#include "chartview/sdktiles.h"

#include <algorithm>

#include "chartview/screenconvert.h"
#include "store/numbers.h"

namespace bw {

namespace {

// The references write straight into the block. All members are int, so swapped initializers would
// still compile.
struct Axis {
  int& first;
  int& shown;
  int& step;
  int& mosaic;
  int tile;
  int tiles;
};

// The lower limit comes last so that it wins: 10 tiles with 4 shown allow a first tile up to 7,
// while 0 tiles with 1 shown give 0 and then 1.
void ClampFirst(Axis a) {
  if (a.first > a.tiles - a.shown + 1) a.first = a.tiles - a.shown + 1;
  if (a.first < 1) a.first = 1;
}

void FitAxis(Axis a, double windowTwips, double zoom) {
  const double windowPixels = windowTwips / kTwipsPerPixel;
  const double tileOnScreen = zoom * a.tile;
  // The added half makes a small remainder count as a tile: 800 pixels over 256-pixel tiles give
  // 3.125, then 3.625, so 4.
  long long shown = tileOnScreen > 0 ? RoundToWhole(windowPixels / tileOnScreen + 0.5) : 1;
  if (shown < 1) {
    shown = 1;
  } else if (shown > a.tiles) {
    shown = a.tiles;
  }
  if (shown < 1) shown = 1;  // a chart without tiles still shows one slot
  a.shown = static_cast<int>(shown);
  const long long step = RoundToWhole(a.shown / 2.0);
  a.step = step <= 0 ? 1 : static_cast<int>(step);
  // A larger count can push the block past the end: with 10 tiles, first 7 must drop to 5 once 6
  // are shown.
  ClampFirst(a);
  // Where the last tile's place ends (TileSpanAt): the picture is not a pixel short of it.
  a.mosaic = static_cast<int>(RoundToWhole(a.shown * (zoom * a.tile)));
}

}  // namespace

void ZoomTileBlock(SdkTileBlock& b, double windowWidthTwips, double windowHeightTwips, double zoom) {
  FitAxis({b.firstCol, b.shownCols, b.colStep, b.mosaicWidth, b.tileWidth, b.tilesAcross}, windowWidthTwips, zoom);
  FitAxis({b.firstRow, b.shownRows, b.rowStep, b.mosaicHeight, b.tileHeight, b.tilesDown}, windowHeightTwips, zoom);
}

namespace {

int ShownLength(int mosaic, int chartLength, int32_t origin, double zoom) {
  if (chartLength <= origin) return mosaic;  // a chart without a size of its own
  // With origin 768, a chart 1700 pixels long and a mosaic of 1024 at zoom 1, 932 pixels are
  // shown.
  return static_cast<int>(std::min<long long>(mosaic, RoundToWhole(zoom * (chartLength - origin))));
}

}  // namespace

int ShownBlockWidth(const SdkTileBlock& b, double zoom) {
  return ShownLength(b.mosaicWidth, b.chartWidth, b.originX, zoom);
}

int ShownBlockHeight(const SdkTileBlock& b, double zoom) {
  return ShownLength(b.mosaicHeight, b.chartHeight, b.originY, zoom);
}

void PanTileBlock(SdkTileBlock& b, const QString& d, double x, double y, double zoom) {
  if (d == QLatin1String("U")) {
    b.firstRow -= b.rowStep;
  } else if (d == QLatin1String("D")) {
    b.firstRow += b.rowStep;
  } else if (d == QLatin1String("L")) {
    b.firstCol -= b.colStep;
  } else if (d == QLatin1String("R")) {
    b.firstCol += b.colStep;
  } else if (d == QLatin1String("C") && zoom > 0 && b.tileWidth > 0 && b.tileHeight > 0) {
    // Uses the origin from before the move. With 256-pixel tiles, origin 512, zoom 1 and 4 columns
    // shown, x = 3840 twips is chart pixel 768, so 3 - 2 + 1 makes column 2 the first.
    b.firstCol =
        static_cast<int>(RoundToWhole((x / zoom / kTwipsPerPixel + b.originX) / b.tileWidth - b.shownCols / 2.0 + 1));
    b.firstRow =
        static_cast<int>(RoundToWhole((y / zoom / kTwipsPerPixel + b.originY) / b.tileHeight - b.shownRows / 2.0 + 1));
  }
  int dummy = 0;
  ClampFirst({b.firstCol, b.shownCols, dummy, dummy, b.tileWidth, b.tilesAcross});
  ClampFirst({b.firstRow, b.shownRows, dummy, dummy, b.tileHeight, b.tilesDown});
  b.originX = static_cast<int32_t>(b.tileWidth) * (b.firstCol - 1);
  b.originY = static_cast<int32_t>(b.tileHeight) * (b.firstRow - 1);
}

// At step 100.4 the first tile covers 0 to 100 and the second 100 to 201, so lengths may differ by
// a pixel.
TileSpan TileSpanAt(int index, double step) {
  const long long start = RoundToWhole(index * step);
  const long long end = RoundToWhole((index + 1) * step);
  return {static_cast<int>(start), static_cast<int>(end - start)};
}

}  // namespace bw
