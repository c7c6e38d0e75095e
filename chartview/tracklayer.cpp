// The current track from the scratch track file, and the log entries of the log query.
#include <QFile>
#include <algorithm>
#include <cmath>

#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/overlaypictures.h"
#include "chartview/screenconvert.h"
#include "chartview/trackfile.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {

QColor RgbSetting(int32_t value) { return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff); }

constexpr double kIconHeight = 348;  // the template icon's height, twips

}  // namespace

void gpschart::trackLayer() {
  const auto& c = shared().chart;
  const auto& s = shared().settings;
  // Taken once: records written during a yield are drawn by the next pass.
  const int32_t count = c.TrackPointCount;
  if (count < 1) {
    // The first live point must not join the route or zone drawn last.
    TrackPenUp = true;
    return;
  }
  // Records 1..count of the track kept in memory as it is written, copied: the pass yields,
  // and a record appended meanwhile may move the memory it lives in.
  const std::span<const TrackRecord> all = RecordedTrack();
  const std::vector<TrackRecord> records(all.begin(),
                                         all.begin() + std::min<size_t>(all.size(), static_cast<size_t>(count)));
  const QColor colour = RgbSetting(s.ColorCurrentTrack);
  const bool penDown = s.Tracking == -1 && s.ShowTrack == -1;
  bool up = true;
  for (const TrackRecord& r : records) {
    if (unloaded_) return;
    overlayYield();
    TrackLat = r.latitude;
    TrackLon = r.longitude;
    if (r.latitude != 0 || r.longitude != 0) {
      if (up) {
        LatLonToPicture(r.latitude, r.longitude, TrackLastX, TrackLastY);
        up = false;
      } else {
        DrawTracks(colour, s.WidthCurrentTrack, penDown);
      }
    } else {
      up = true;
    }
  }
}

void gpschart::DrawLogEntries() {
  auto& c = shared().chart;
  const auto& s = shared().settings;
  auto& items = chart_->items;
  c.RequestPlotLog = false;
  auto db = shared().db.MainDb;
  const QString sql = shared().mainwin.LogSql;
  if (!db || sql.isEmpty()) return;
  showBusy(true);
  struct Done {
    gpschart* w;
    ~Done() { w->showBusy(false); }
  } done{this};
  const QColor colour = RgbSetting(s.ColorWaypoints);
  const double W = chart_->widthTwips(), H = chart_->heightTwips();
  auto rs = db->OpenRecordset(sql);
  for (; !rs->Eof() && !unloaded_; rs->MoveNext()) {
    overlayYield();
    const jet::Value vLat = rs->Field(QStringLiteral("position lat"));
    const jet::Value vLon = rs->Field(QStringLiteral("position lon"));
    if (vLat.isNull() || vLon.isNull() || vLat.toDouble() == 0 || vLon.toDouble() == 0) continue;
    const double lat = ParseLocaleNumber(vLat.toString()), lon = ParseLocaleNumber(vLon.toString());
    float x = 0, y = 0;
    LatLonToPicture(static_cast<float>(lat), static_cast<float>(lon), x, y);
    ScreenPointX = x;
    ScreenPointY = y;
    if (!(std::abs(y) + 60.0f <= static_cast<float>(H) && std::abs(x) + 60.0f <= static_cast<float>(W))) continue;
    const jet::Value memo = rs->Field(QStringLiteral("memo"));
    const QString tag = memo.isNull() ? QString() : memo.toString();

    OverlayItem mark;
    mark.array = OverlayArray::marks;
    mark.kind = OverlayKind::Circle;
    mark.rect = QRectF(x - 50, y - 50, 100, 100);
    mark.color = colour;
    mark.width = s.WidthWaypoints;
    items.add(std::move(mark));

    OverlayItem label;
    label.array = OverlayArray::descr;
    label.kind = OverlayKind::Label;
    label.text = rs->Field(QStringLiteral("description")).toString();
    label.rect = QRectF(QPointF(x, y + 100), items.labelSize(label.text));
    label.tag = tag;
    items.add(std::move(label));

    if ((s.Maxicons == 0 || items.count(OverlayArray::Image1) < s.Maxicons) && y - kIconHeight > 0) {
      OverlayItem icon;
      icon.array = OverlayArray::Image1;
      icon.kind = OverlayKind::Symbol;
      icon.picture = OverlayPicture(OverlayPictureKind::Log);
      const QSizeF size(icon.picture.width() * kTwipsPerPixel, icon.picture.height() * kTwipsPerPixel);
      icon.rect = QRectF(QPointF(x - size.width() / 2, y - size.height()), size);
      icon.tag = tag;
      items.add(std::move(icon));
    }
  }
  rs->Close();
}

}  // namespace bw
