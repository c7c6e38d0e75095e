// Other ships from table Ships, and the information points of the information database.
#include <QImageReader>
#include <cmath>

#include "chartview/chartdescription.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/overlaylogic.h"
#include "chartview/overlaypictures.h"
#include "chartview/screenconvert.h"
#include "chartview/shipdetails.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/paths/winpath.h"
#include "store/setup/setuplink.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr double kIconHeight = 348;  // the template icon's height, twips

// Both limits are inclusive and use the coordinate's magnitude: with a width of 9000 twips, x =
// 8940 passes and 8941 fails. A coordinate that is not a number fails the comparison and so counts
// as off the picture.
bool OnPicture(float x, float y, double width, double height) {
  return std::abs(y) + 60.0f <= static_cast<float>(height) && std::abs(x) + 60.0f <= static_cast<float>(width);
}

// A picture file read as a picture only; null when it is missing, too large or no picture.
QImage ReadPicture(const QString& path) {
  if (path.isEmpty()) return {};
  QImageReader reader(path);
  // The size is asked for before the pixels are decoded, so an oversized picture costs no memory.
  // 1024 itself is still accepted; a format that cannot tell its size in advance is refused.
  if (!reader.size().isValid() || reader.size().width() > 1024 || reader.size().height() > 1024) return {};
  return reader.read();
}

}  // namespace

void gpschart::plotships() {
  const auto& s = shared().settings;
  auto& items = chart_->items;
  // Cleared before the database check and the loop, so a missing database does not leave the
  // request pending, and a request raised during the pass is not wiped out at its end.
  shared().chart.RequestPlotShips = false;
  auto db = shared().db.MainDb;
  if (!db) return;
  showBusy(true);
  // The destructor ends the busy state on every way out of the method, an exception included.
  struct Done {
    gpschart* w;
    ~Done() { w->showBusy(false); }
  } done{this};
  const QColor colour = ColorFromSetting(s.ColorWaypoints);
  const double W = chart_->widthTwips(), H = chart_->heightTwips();
  auto rs = db->OpenRecordset(QStringLiteral("Ships"));
  for (; !rs->Eof() && !unloaded_; rs->MoveNext()) {
    overlayYield();
    const jet::Value vLat = rs->Field(QStringLiteral("latitude")), vLon = rs->Field(QStringLiteral("longitude"));
    // A zero in either coordinate counts as no position, the same as Null. The information points
    // below are treated differently: there only Null is skipped.
    if (vLat.isNull() || vLon.isNull() || vLat.toDouble() == 0 || vLon.toDouble() == 0) continue;
    float x = 0, y = 0;
    LatLonToPicture(static_cast<float>(vLat.toDouble()), static_cast<float>(vLon.toDouble()), x, y);
    if (!OnPicture(x, y, W, H)) continue;
    const QString details =
        ShipDetailsText(rs->Field(QStringLiteral("Last updated")), rs->Field(QStringLiteral("speed")),
                        rs->Field(QStringLiteral("course")), rs->Field(QStringLiteral("wind speed")),
                        rs->Field(QStringLiteral("wind direction")));

    AddTablePoint(items, x, y, colour, s.WidthWaypoints, rs->Field(QStringLiteral("name")).toString(), details,
                  OverlayTagKind::Ship, OverlayPicture(OverlayPictureKind::Ship), s.Maxicons);
  }
  rs->Close();
}

// Walks the shared recordset InfoRs instead of opening its own, so it rewinds it first and leaves
// it open at the end.
void gpschart::plotinfo() {
  const auto& s = shared().settings;
  const auto& dbs = shared().db;
  auto& items = chart_->items;
  // With no information database open there is nothing to draw.
  std::shared_ptr<jet::Recordset> rs = dbs.InfoRs;
  if (!dbs.InfoDbOpen || !rs || !rs->IsOpen()) return;
  showBusy(true);
  struct Done {
    gpschart* w;
    ~Done() { w->showBusy(false); }
  } done{this};
  const double W = chart_->widthTwips(), H = chart_->heightTwips();
  const QString chartName = shared().chart.ChartName.trimmed();
  const QImage builtIn = OverlayPicture(OverlayPictureKind::Info);
  // The default picture is read at the first row that needs it. The separate flag records the
  // attempt, so a file that cannot be read is not tried again for each further row.
  QImage defaultPicture;
  bool defaultRead = false;

  if (!rs->Bof()) rs->MoveFirst();
  for (; rs->IsOpen() && !rs->Eof() && !unloaded_; rs->MoveNext()) {
    overlayYield();
    // The recordset is shared, so it may have been closed or moved during the yield; it is checked
    // again before a field is read.
    if (!rs->IsOpen() || rs->Eof()) break;
    // A Null chart counts as empty: the point belongs on every chart.
    const QString onChart = rs->Field(QStringLiteral("Chart")).toString().trimmed();
    if (!onChart.isEmpty() && !InfoPointOnChart(onChart, chartName)) continue;
    const jet::Value vLat = rs->Field(QStringLiteral("Latitude")), vLon = rs->Field(QStringLiteral("Longitude"));
    // A point without a position is not drawn.
    if (vLat.isNull() || vLon.isNull()) continue;
    float x = 0, y = 0;
    LatLonToPicture(static_cast<float>(vLat.toDouble()), static_cast<float>(vLon.toDouble()), x, y);
    if (!OnPicture(x, y, W, H)) continue;
    // Maxicons 0 means no limit; otherwise the items already in Image1 count towards it. The point
    // must also lie more than one template icon height below the top: y = 348 is skipped, 349
    // drawn. Testing this here spares reading a picture for a skipped row.
    if (!(s.Maxicons == 0 || items.count(OverlayArray::Image1) < s.Maxicons) || !(y - kIconHeight > 0)) continue;

    OverlayItem icon;
    icon.array = OverlayArray::Image1;
    icon.kind = OverlayKind::Symbol;
    const jet::Value vIcon = rs->Field(QStringLiteral("Icon"));
    const QString name = vIcon.toString().trimmed();
    // Three cases: a name selects its own file, an empty text the default picture, and Null leaves
    // the picture unset. Whatever is still null afterwards, a failed read included, gets the
    // built-in picture.
    if (!vIcon.isNull() && !name.isEmpty()) {
      // A name with a colon is taken as a complete path; any other is resolved with the
      // information database's path.
      const QString path =
          name.contains(QLatin1Char(':')) ? paths::resolveExisting(name) : paths::resolveExisting(name, dbs.InfoDbPath);
      icon.picture = ReadPicture(path);
    } else if (!vIcon.isNull()) {
      if (!defaultRead) {
        defaultPicture = ReadPicture(paths::resolveExisting(dbs.InfoIconPath));
        defaultRead = true;
      }
      icon.picture = defaultPicture;
    }
    if (icon.picture.isNull()) icon.picture = builtIn;
    const QSizeF size(icon.picture.width() * kTwipsPerPixel, icon.picture.height() * kTwipsPerPixel);
    // Centres the picture on the point: one 480 twips wide at x = 1000 reaches from 760 to 1240.
    icon.rect = QRectF(QPointF(x - size.width() / 2, y - size.height() / 2), size);
    icon.toolTip = rs->Field(QStringLiteral("Name")).toString();
    icon.tag = InfoPointTag(static_cast<int32_t>(rs->Field(QStringLiteral("Info")).toLong()));
    icon.tagKind = OverlayTagKind::InfoPoint;
    items.add(std::move(icon));
  }
}

}  // namespace bw
