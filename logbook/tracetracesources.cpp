#include "logbook/tracetracesources.h"

#include <cmath>

#include "chartview/chartrow.h"
#include "chartview/shipdetails.h"
#include "chartview/trackfile.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw::tracetrace {

namespace {

// The rows of a selection's SQL text, read with a recordset of its own: the shared
// recordset that other windows read stays where they left it.
template <typename F>
void Walk(const QString& sql, F&& take) {
  const auto& db = shared().db.MainDb;
  if (sql.isEmpty() || !db) return;
  auto rs = db->OpenRecordset(sql);
  // A walk never takes more rows than the recordset holds, whatever a row says.
  while (!rs->Eof()) {
    take(*rs);
    rs->MoveNext();
  }
  rs->Close();
}

void TakePoint(jet::Recordset& rs, const char* label, std::vector<SourcePoint>& out) {
  const jet::Value lat = rs.Field(QStringLiteral("latitude")), lon = rs.Field(QStringLiteral("longitude"));
  if (lat.isNull() || lon.isNull() || !UsablePosition(lat.toDouble(), lon.toDouble())) return;
  SourcePoint p;
  p.lat = static_cast<float>(lat.toDouble());
  p.lon = static_cast<float>(lon.toDouble());
  if (label) p.label = rs.Field(QLatin1String(label)).toString();
  out.push_back(p);
}

bool TakeRect(const jet::Value& latmax, const jet::Value& lonmin, const jet::Value& latmin, const jet::Value& lonmax,
              SourceRect& r) {
  if (latmax.isNull() || lonmin.isNull() || latmin.isNull() || lonmax.isNull()) return false;
  if (!UsablePosition(latmax.toDouble(), lonmin.toDouble()) || !UsablePosition(latmin.toDouble(), lonmax.toDouble()))
    return false;
  r.latmax = static_cast<float>(latmax.toDouble());
  r.lonmin = static_cast<float>(lonmin.toDouble());
  r.latmin = static_cast<float>(latmin.toDouble());
  r.lonmax = static_cast<float>(lonmax.toDouble());
  return true;
}

}  // namespace

bool UsablePosition(double lat, double lon) {
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 360;
}

std::vector<SourcePoint> ReadTrack() {
  std::vector<SourcePoint> out;
  const auto records = RecordedTrack();
  out.reserve(records.size());
  for (const TrackRecord& r : records) {
    SourcePoint p;
    if (r.latitude == 0 && r.longitude == 0) {
      p.penUp = true;
    } else if (UsablePosition(r.latitude, r.longitude)) {
      p.lat = r.latitude;
      p.lon = r.longitude;
    } else {
      continue;
    }
    out.push_back(p);
  }
  return out;
}

std::vector<SourcePoint> ReadWaypoints() {
  std::vector<SourcePoint> out;
  Walk(shared().db.WaypointSql, [&](jet::Recordset& rs) { TakePoint(rs, "description", out); });
  return out;
}

std::vector<SourcePoint> ReadRoute() {
  std::vector<SourcePoint> out;
  Walk(shared().db.RouteSql, [&](jet::Recordset& rs) { TakePoint(rs, nullptr, out); });
  return out;
}

std::vector<SourceRect> ReadFolderCharts() {
  std::vector<SourceRect> out;
  Walk(shared().mainwin.FolderChartSql, [&](jet::Recordset& rs) {
    SourceRect r;
    if (!TakeRect(rs.Field(QStringLiteral("latmax")), rs.Field(QStringLiteral("lonmin")),
                  rs.Field(QStringLiteral("latmin")), rs.Field(QStringLiteral("lonmax")), r))
      return;
    r.label = rs.Field(QStringLiteral("description")).toString();
    out.push_back(r);
  });
  return out;
}

std::vector<SourcePoint> ReadShips() {
  std::vector<SourcePoint> out;
  const auto& db = shared().db.MainDb;
  if (!db) return out;
  auto rs = db->OpenRecordset(QStringLiteral("Ships"));
  while (!rs->Eof()) {
    // A ship that has not reported yet stands at 0, 0: no place to draw it or to widen the
    // drawing to.
    if (ReportedShipPosition(rs->Field(QStringLiteral("latitude")), rs->Field(QStringLiteral("longitude"))))
      TakePoint(*rs, "name", out);
    rs->MoveNext();
  }
  rs->Close();
  return out;
}

std::vector<std::vector<SourcePoint>> ReadZones() {
  std::vector<std::vector<SourcePoint>> out;
  const auto& db = shared().db.MainDb;
  if (!db) return out;
  auto zones = db->OpenRecordset(QStringLiteral("Zones"));
  while (!zones->Eof()) {
    const long zone = zones->Field(QStringLiteral("zone")).toLong();
    std::vector<SourcePoint> points;
    // In the order the points were added, as the zone windows and the chart draw them.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [Zone Points] WHERE Zone = ") + QString::number(zone) +
                                QStringLiteral(" ORDER BY Point"));
    while (!rs->Eof()) {
      TakePoint(*rs, nullptr, points);
      rs->MoveNext();
    }
    rs->Close();
    out.push_back(std::move(points));
    zones->MoveNext();
  }
  zones->Close();
  return out;
}

std::vector<SourceRect> ReadCurrentChart() {
  std::vector<SourceRect> out;
  const auto& c = shared().chart;
  // Nothing while the track sheet is shown or the chart could not be opened.
  if (c.TracksheetShown || c.ChartName.trimmed().isEmpty()) return out;
  // The row shown, by its key where several are spelt alike.
  const auto row = FindChartRow(c.ChartName.trimmed(), c.ChartId);
  if (!row) return out;
  SourceRect r;
  if (TakeRect(jet::Value(row->latmax), jet::Value(row->lonmin), jet::Value(row->latmin), jet::Value(row->lonmax), r))
    out.push_back(r);
  return out;
}

}  // namespace bw::tracetrace
