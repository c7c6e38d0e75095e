/*
 * Paints the block of chart tiles around a position into one picture and answers where that block
 * lies on the whole chart. Draw reads the header, turns the shared zoom into a divisor, lets
 * WdfTileRange choose the tiles and has paint put them together through GetHDIBfromWDFChart. Only
 * once a picture exists does it replace the remembered header, block and origins and hand the
 * picture to the chart. AtChartEdge and NeedsRetiling work from that remembered block, so they
 * describe the last good drawing.
 */
#include "chartview/marvessachart.h"

#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <cmath>

#include "chartview/chartpicture.h"
#include "chartview/pcxpicture.h"
#include "chartview/screenconvert.h"
#include "platform/paths/winpath.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

constexpr long kDivisionByZero = 11;
constexpr long kInvalidPropertyValue = 380;
constexpr long kOutOfMemory = 7;

// The files of the header's folder by lower-cased name: tile names are built in upper
// case, but the files may carry any case. One listing serves a whole block.
class TileFolder {
 public:
  // An empty folder stands for the current directory. When the folder cannot be resolved the
  // listing stays empty, so every find gives an empty path and painting stops at its first tile.
  explicit TileFolder(const QString& folder) {
    dir_ = paths::resolveExisting(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (dir_.isEmpty()) return;
    const QDir d(dir_);
    for (const QString& name : d.entryList(QDir::Files | QDir::Hidden)) files_.insert(name.toLower(), name);
  }
  QString find(const QString& name) const {
    const auto it = files_.constFind(name.toLower());
    return it == files_.constEnd() ? QString() : QDir(dir_).filePath(*it);
  }

 private:
  QString dir_;
  QHash<QString, QString> files_;
};

}  // namespace

bool GetHDIBfromWDFChart(QImage& chart, const WdfHeader& header, int XKap_1, int YKap_1, int XKap_2, int YKap_2,
                         double Zoomf, const QString& file_name) {
  QString folder, stem, extension;
  if (!SplitWdfTilePath(file_name, header.TileType, folder, stem, extension)) return false;
  // Written as a negation so that a zoom that is not a number is refused too.
  if (!(Zoomf > 0)) return false;
  const int lastColumn = std::min<int>(XKap_2, header.TileColumns());
  const int lastRow = std::min<int>(YKap_2, header.TileRows());
  // The tile size is rounded once and then multiplied by the position, so neighbours meet without
  // gaps: 200 tile pixels at Zoomf 1.5 give 133, and the tiles start at 0, 133 and 266.
  const int w = static_cast<int>(RoundToWhole(header.TileWidth / Zoomf));
  const int hh = static_cast<int>(RoundToWhole(header.TileHeight / Zoomf));
  const TileFolder tiles(folder);
  QPainter painter(&chart);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (int r = YKap_1, i = 0; r <= lastRow; ++r, ++i) {
    for (int c = XKap_1, j = 0; c <= lastColumn; ++c, ++j) {
      const QString path = tiles.find(WdfTileFileName(stem, r, c, extension));
      if (path.isEmpty()) return false;
      // ".dib", ".pcx" and tiles whose extension belies their content are read by what
      // they hold.
      const QImage tile = ReadChartPicture(path);
      if (tile.isNull()) return false;
      painter.drawImage(QRect(j * w, i * hh, w, hh), tile);
    }
  }
  return true;
}

std::optional<MarvessaChart::Painted> MarvessaChart::paint(const WdfHeader& header, const WdfTileBlock& block,
                                                           double divisor, const QString& headerPath) const {
  const long long w = std::max(1LL, RoundToWhole(block.BlockWidth / divisor));
  const long long h = std::max(1LL, RoundToWhole(block.BlockHeight / divisor));
  // Checked before anything is allocated. Each side may pass and the area still fail: 9000 by 8000
  // is 72,000,000 pixels, above the limit of 67,108,864.
  if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) return std::nullopt;
  Painted p;
  p.block = block;
  p.picture = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  if (p.picture.isNull()) return std::nullopt;
  // A new QImage holds undefined pixels; white is what shows where no tile gets painted. A tile
  // that cannot be read only leaves `complete` false and does not make the attempt fail.
  p.picture.fill(Qt::white);
  p.complete = GetHDIBfromWDFChart(p.picture, header, block.FirstTileColumn, block.FirstTileRow, block.LastTileColumn,
                                   block.LastTileRow, divisor, headerPath);
  return p;
}

std::optional<MarvessaFailure> MarvessaChart::Draw(ChartPicture& chart, const QString& headerPath, double lat,
                                                   double lon) {
  auto& c = shared().chart;
  const double previous = divisor_;
  WdfHeader header;
  if (ReadWdfHeader(headerPath, 1, header) != 1) return MarvessaFailure{0, {}};
  if (!(c.ZoomFactor > 0) || !std::isfinite(c.ZoomFactor)) return MarvessaFailure{kDivisionByZero, {}};
  double divisor = 1.0 / c.ZoomFactor;

  std::optional<Painted> painted;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The range depends on the divisor, so a retry has to choose its tiles afresh.
    const auto block = WdfTileRange(header, lat, lon, kReferenceSize, kReferenceSize, divisor);
    // The header was refused above when its tiles have no size or there are none.
    if (!block) return MarvessaFailure{kInvalidPropertyValue, {}};
    painted = paint(header, *block, divisor, headerPath);
    if (painted) break;
    // Once only, and only back to a zoom that has drawn before.
    if (attempt > 0 || !(previous > 0) || previous == divisor) break;
    divisor = previous;
    c.ZoomFactor = static_cast<float>(1.0 / previous);
  }
  if (!painted) return MarvessaFailure{kOutOfMemory, QStringLiteral("Out of memory")};

  header_ = std::move(header);
  block_ = painted->block;
  divisor_ = divisor;
  complete_ = painted->complete;
  // Read again here because the retry may have changed it.
  const double zoom = c.ZoomFactor;
  originX_ = static_cast<int32_t>(RoundToWhole(block_.TileOriginX * zoom));
  originY_ = static_cast<int32_t>(RoundToWhole(block_.TileOriginY * zoom));
  // Scaled from the block's origin rather than from originX_, so the rounding to whole pixels is
  // not carried over: origin 101 at zoom 0.25 gives 25 pixels, while the twips value still
  // reflects the remaining quarter.
  originTwipsX_ = static_cast<int32_t>(RoundToWhole(RoundToWhole(block_.TileOriginX * double(kTwipsPerPixel)) * zoom));
  originTwipsY_ = static_cast<int32_t>(RoundToWhole(RoundToWhole(block_.TileOriginY * double(kTwipsPerPixel)) * zoom));
  c.TileOriginTwipsX = originTwipsX_;
  c.TileOriginTwipsY = originTwipsY_;
  // The size has to be read before the picture is moved away below.
  const QSize size = painted->picture.size();
  chart.setSizeTwips(double(size.width()) * kTwipsPerPixel, double(size.height()) * kTwipsPerPixel);
  chart.setPicture(std::move(painted->picture));
  return std::nullopt;
}

bool MarvessaChart::Redraw(ChartPicture& chart, const QString& headerPath, double lat, double lon) {
  const auto failure = Draw(chart, headerPath, lat, lon);
  if (!failure) return true;
  if (failure->number != 0) ShowErrorMessage(failure->number, failure->description);
  return false;
}

bool MarvessaChart::AtChartEdge(const QString& SearchDirection) const {
  if (SearchDirection == QLatin1String("N")) return block_.FirstTileRow <= 1;
  if (SearchDirection == QLatin1String("E")) return block_.LastTileColumn >= header_.TileColumns();
  if (SearchDirection == QLatin1String("S")) return block_.LastTileRow >= header_.TileRows();
  return block_.FirstTileColumn <= 1;
}

bool MarvessaChart::NeedsRetiling(int hValue, int hMax, int vValue, int vMax) const {
  // A bar without range has value and maximum both 0 and so counts as being at an end. With 10
  // columns, a block of 4..7 has columns beyond it, while 1..4 does not, as nothing lies to its
  // west.
  const bool atScrollEnd = hValue == hMax || vValue == vMax || hValue == 0 || vValue == 0;
  const bool columnsBeyond = block_.FirstTileColumn > 1 && block_.LastTileColumn < header_.TileColumns();
  const bool rowsBeyond = block_.FirstTileRow > 1 && block_.LastTileRow < header_.TileRows();
  return atScrollEnd && (columnsBeyond || rowsBeyond);
}

}  // namespace bw
