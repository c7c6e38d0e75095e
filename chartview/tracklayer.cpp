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
#include "store/setup/setuplink.h"
#include "store/state.h"

namespace bw {

namespace {}  // namespace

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
  const QColor colour = ColorFromSetting(s.ColorCurrentTrack);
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
  const QColor colour = ColorFromSetting(s.ColorWaypoints);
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

    AddTablePoint(items, x, y, colour, s.WidthWaypoints, rs->Field(QStringLiteral("description")).toString(), tag,
                  OverlayTagKind::LogEntry, OverlayPicture(OverlayPictureKind::Log), s.Maxicons);
  }
  rs->Close();
}

}  // namespace bw
