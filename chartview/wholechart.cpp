// The whole chart on screen for drawings of their own: a library chart painted from all its
// tiles, a tiled chart from all its tile files, a picture chart from its picture.
#include "chartview/wholechart.h"

#include <QPainter>
#include <cmath>

#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/screenconvert.h"
#include "chartview/sdkbridge.h"
#include "chartview/wdfformat.h"
#include "platform/paths/winpath.h"
#include "store/state.h"

namespace bw {

namespace {

bool Usable(double lat, double lon) { return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90; }

QImage Blank(QSize size) {
  if (size.isEmpty()) return {};
  QImage image(size, QImage::Format_RGB32);
  if (!image.isNull()) image.fill(Qt::white);
  return image;
}

}  // namespace

std::optional<WholeChart> gpschart::wholeChart() {
  const auto& c = shared().chart;
  if (c.TracksheetShown) return std::nullopt;
  WholeChart w;
  if (c.ChartBySdk) {
    if (!fhdr_ || SdkChartHandle == 0 || block_.chartWidth <= 0 || block_.chartHeight <= 0) return std::nullopt;
    w.width = block_.chartWidth;
    w.height = block_.chartHeight;
    const void* header = fhdr_;
    w.position = [header](double x, double y, double& lat, double& lon) {
      return sdk::XYToLatLon(x, y, header, lat, lon) >= 0 && Usable(lat, lon);
    };
    w.picture = [this, header](QSize size) {
      // The chart may have been closed since: nothing then.
      if (fhdr_ != header || SdkChartHandle == 0) return QImage();
      QImage image = Blank(size);
      if (image.isNull()) return image;
      // As in the chart window, a tile set stops at a tile it cannot read; the tiles
      // before it are shown, each in its place.
      QPainter painter(&image);
      paintTiles(painter, SdkChartKind == 5, 1, 1, block_.tilesAcross, block_.tilesDown,
                 block_.tileWidth * double(size.width()) / block_.chartWidth,
                 block_.tileHeight * double(size.height()) / block_.chartHeight);
      painter.end();
      return image;
    };
    return w;
  }
  if (c.ChartIsMarvessa) {
    const WdfHeader header = marvessa_.header();
    if (header.ImageWidth <= 0 || header.ImageHeight <= 0 || header.TileWidth <= 0 || header.TileHeight <= 0)
      return std::nullopt;
    w.width = header.ImageWidth;
    w.height = header.ImageHeight;
    w.position = [header](double x, double y, double& lat, double& lon) {
      return WdfXYToLatLon(lat, lon, header.Projection, x, y, header.ImageHeight, header.ImageWidth, header.NorthLat,
                           header.WestLon, header.SouthLat, header.EastLon) &&
             Usable(lat, lon);
    };
    const QString path = paths::resolveExisting(chartPath_);
    w.picture = [header, path](QSize size) {
      if (size.isEmpty()) return QImage();
      // Whole tile pixels, so that every tile lands where it belongs; the mosaic is then
      // cut at the image's own edge and brought to the size asked for.
      const double divisor =
          header.TileWidth / std::max(1.0, std::floor(header.TileWidth * double(size.width()) / header.ImageWidth));
      const int tileW = static_cast<int>(std::lround(header.TileWidth / divisor));
      const int tileH = static_cast<int>(std::lround(header.TileHeight / divisor));
      QImage mosaic = Blank(QSize(tileW * header.TileColumns(), tileH * header.TileRows()));
      if (mosaic.isNull()) return QImage();
      // Painting stops at a tile that cannot be read, as in the chart window.
      GetHDIBfromWDFChart(mosaic, header, 1, 1, header.TileColumns(), header.TileRows(), divisor, path);
      const QSize cut(static_cast<int>(std::lround(header.ImageWidth / divisor)),
                      static_cast<int>(std::lround(header.ImageHeight / divisor)));
      return mosaic.copy(QRect(QPoint(0, 0), cut)).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    return w;
  }
  const QImage picture = chart_->picture();
  if (picture.isNull() || !c.CalibrationOk || chart_->widthTwips() <= 0 || chart_->heightTwips() <= 0)
    return std::nullopt;
  w.width = picture.width();
  w.height = picture.height();
  // The picture fills the picture box, whatever the zoom.
  const double tx = chart_->widthTwips() / picture.width(), ty = chart_->heightTwips() / picture.height();
  w.position = [tx, ty](double x, double y, double& lat, double& lon) {
    ScreenToLatLon(static_cast<float>(x * tx), static_cast<float>(y * ty), lat, lon);
    return Usable(lat, lon);
  };
  w.picture = [picture](QSize size) {
    return size.isEmpty() ? QImage() : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  return w;
}

}  // namespace bw
