#include "chartview/wdftilerange.h"

#include <algorithm>
#include <cmath>

#include "store/numbers.h"

namespace bw {

namespace {

// The 1-based tile that holds image coordinate v, kept within 1..count; a position the
// projection cannot place (not a number) counts as the first tile.
long long TileIndex(double v, int tileSize, int count) {
  const double t = std::floor(v / tileSize) + 1;
  if (!(t >= 1)) return 1;
  if (t > count) return count;
  return static_cast<long long>(t);
}

}  // namespace

int WdfTileSpan(double referenceWidth, double referenceHeight, int tileWidth, int tileHeight) {
  if (tileWidth <= 0 || tileHeight <= 0) return 0;
  const double a = std::floor(referenceWidth / tileWidth);
  const double b = std::floor(referenceHeight / tileHeight);
  double m = std::max(a, b);
  if (!(m >= 3)) m = 3;  // a floor, not a cap
  const long long step = RoundToWhole((m - 1) / 2);
  return static_cast<int>(std::clamp<long long>(step, 1, 1 << 20));
}

std::optional<WdfTileBlock> WdfTileRange(const WdfHeader& header, double lat, double lon, double referenceWidth,
                                         double referenceHeight, double zoomDivisor) {
  const int cols = header.TileColumns(), rows = header.TileRows();
  const int tw = header.TileWidth, th = header.TileHeight;
  const int step = WdfTileSpan(referenceWidth, referenceHeight, tw, th);
  if (step == 0 || cols < 1 || rows < 1) return std::nullopt;

  double x = 0, y = 0;
  WdfHeaderLatLonToXY(header, 7, lat, lon, x, y);

  // Past the chart's size a wider block shows nothing more; the bound keeps a tiny zoom
  // from overflowing.
  const long long h = std::clamp<long long>(RoundToWhole(step * zoomDivisor), 0, std::max(cols, rows));

  long long c1 = TileIndex(x, tw, cols), r1 = TileIndex(y, th, rows);
  c1 = std::max(1LL, c1 - h);
  r1 = std::max(1LL, r1 - h);
  long long a = 2 * h, b = 2 * h;
  if (c1 + a > cols) a = cols - c1 + 1;
  if (r1 + b > rows) b = rows - r1 + 1;
  long long c2 = c1 + a, r2 = r1 + b;
  // At the right and bottom edges the shortened block is moved back so it ends there.
  if (c2 > cols) {
    const long long d = c2 - cols;
    c1 -= d;
    c2 -= d;
  }
  if (r2 > rows) {
    const long long d = r2 - rows;
    r1 -= d;
    r2 -= d;
  }
  c1 = std::max(1LL, c1);
  r1 = std::max(1LL, r1);
  c2 = std::min<long long>(c2, cols);
  r2 = std::min<long long>(r2, rows);

  WdfTileBlock block;
  block.FirstTileColumn = static_cast<int32_t>(c1);
  block.LastTileColumn = static_cast<int32_t>(c2);
  block.FirstTileRow = static_cast<int32_t>(r1);
  block.LastTileRow = static_cast<int32_t>(r2);
  block.TileOriginX = static_cast<int32_t>(tw * (c1 - 1));
  block.TileOriginY = static_cast<int32_t>(th * (r1 - 1));
  block.BlockWidth = static_cast<int32_t>(tw * (c2 - c1 + 1));
  block.BlockHeight = static_cast<int32_t>(th * (r2 - r1 + 1));
  return block;
}

}  // namespace bw
