#pragma once
// Showing a tiled Marvessa chart in the chart window. Such a chart can be far larger than
// the window, so only a block of tiles around a position is painted, at the current zoom
// (shared().chart.ZoomFactor), into the chart picture; every overlay is then drawn on
// that picture. A point that LatLonToScreen gives for the whole chart lies on the picture
// at that point minus (TileOriginTwipsX(), TileOriginTwipsY()).
//
// The chart window owns one MarvessaChart and calls Draw when it opens such a chart and
// Redraw when the vessel, the zoom or an edge click needs another block.
#include <QImage>
#include <QString>
#include <optional>

#include "chartview/wdfformat.h"
#include "chartview/wdftilerange.h"

namespace bw {

class ChartPicture;

// Why a drawing did not happen, as an error number for the generic error box; number 0
// means the user has already been told (a refused header).
struct MarvessaFailure {
  long number = 0;
  QString description;
};

class MarvessaChart {
 public:
  // The window size the block is chosen for, in chart-image pixels at zoom 1.
  static constexpr int kReferenceSize = 2000;
  // The largest block picture painted in one piece; a larger one counts as a failed
  // drawing and is tried again at the zoom of the last good drawing.
  static constexpr int kMaxPictureSide = 32767;
  static constexpr long long kMaxPicturePixels = 1LL << 26;

  // DrawMarvessaChart: reads the header `headerPath` and paints the block around (lat,
  // lon) at the current zoom into `chart`, which takes the picture's size. The tile
  // origin is left at the zoom the drawing used. A header that is refused (missing,
  // short, damaged, placing nothing, tiles without a size or no tiles at all) is never
  // drawn: its message has been shown and the failure has number 0. A picture too large to paint is tried once more at the zoom of
  // the last good drawing (which then becomes the current zoom); if that fails as well,
  // or there was no good drawing yet, the failure is returned. On failure `chart` and
  // the block are left as they were.
  std::optional<MarvessaFailure> Draw(ChartPicture& chart, const QString& headerPath, double lat, double lon);

  // Draw for the redraws of a chart already shown (panning, zoom, keeping the vessel in
  // view): a failure not yet reported gets the generic error box. False on failure.
  bool Redraw(ChartPicture& chart, const QString& headerPath, double lat, double lon);

  // MoveMarvessa's test: the block already shows the chart's own edge in the direction
  // "N", "E", "S" or (any other) "W", so the next chart there is wanted instead.
  bool AtChartEdge(const QString& SearchDirection) const;

  // Keeping the vessel in view paints a new block when a scroll bar sits at an end of
  // its range and the block has tiles of the chart beyond it on both sides in at least
  // one direction.
  bool NeedsRetiling(int hValue, int hMax, int vValue, int vMax) const;

  // The header and block of the last good drawing; the block's origin is at zoom 1.
  const WdfHeader& header() const { return header_; }
  const WdfTileBlock& block() const { return block_; }
  int32_t TileOriginX() const { return originX_; }  // chart-image pixels at the drawing's zoom
  int32_t TileOriginY() const { return originY_; }
  int32_t TileOriginTwipsX() const { return originTwipsX_; }
  int32_t TileOriginTwipsY() const { return originTwipsY_; }
  // Tile pixels per shown pixel of the last good drawing; 0 before the first.
  double MarvessaZoomDivisor() const { return divisor_; }
  // False when the last drawing stopped at a tile it could not read; the tiles before it
  // are shown and the rest of the block is blank.
  bool lastPaintComplete() const { return complete_; }

 private:
  struct Painted {
    WdfTileBlock block;
    QImage picture;
    bool complete = false;
  };
  // One attempt at a divisor: nothing when the picture would be too large to paint.
  std::optional<Painted> paint(const WdfHeader& header, const WdfTileBlock& block, double divisor,
                               const QString& headerPath) const;

  WdfHeader header_;
  WdfTileBlock block_;
  int32_t originX_ = 0, originY_ = 0, originTwipsX_ = 0, originTwipsY_ = 0;
  double divisor_ = 0;
  bool complete_ = true;
};

// GetHDIBfromWDFChart: paints tiles XKap_1..XKap_2 by YKap_1..YKap_2 (the last ones at
// most the chart's) of the chart `file_name` into `chart`, the first tile at its
// top-left corner, each stretched to its size divided by Zoomf (tile pixels per shown
// pixel). Tiles are found in the header's folder whatever the case of their names.
// Stops at the first tile that is missing or unreadable, or at once for a tile type
// outside 1..5; returns whether every tile was painted.
bool GetHDIBfromWDFChart(QImage& chart, const WdfHeader& header, int XKap_1, int YKap_1, int XKap_2, int YKap_2,
                         double Zoomf, const QString& file_name);

}  // namespace bw
