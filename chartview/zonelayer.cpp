// Zones on the chart: their outlines and names, the regions the vessel is tested against,
// and the test itself.
#include <QPolygon>
#include <cmath>

#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/overlaylogic.h"
#include "chartview/screenconvert.h"
#include "nmea/fixcurrency.h"
#include "nmea/readings.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/numbers.h"
#include "store/setup/setuplink.h"
#include "store/state.h"

namespace bw {

namespace {

// A zone's points in the order they were added (the database numbers them as they come).
std::vector<ZonePoint> ReadZonePoints(jet::Database& db, long long zone) {
  std::vector<ZonePoint> points;
  auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [Zone Points] WHERE Zone = ") + QString::number(zone) +
                             QStringLiteral(" ORDER BY Point"));
  for (; !rs->Eof(); rs->MoveNext()) {
    ZonePoint p;
    p.latitude = rs->Field(QStringLiteral("latitude")).toDouble();
    p.longitude = rs->Field(QStringLiteral("longitude")).toDouble();
    p.datum = static_cast<int32_t>(rs->Field(QStringLiteral("datum")).toLong());
    // A corner that is not a number has no place on any chart.
    if (std::isfinite(p.latitude) && std::isfinite(p.longitude)) points.push_back(p);
  }
  rs->Close();
  return points;
}

}  // namespace

bool gpschart::checkzone(int32_t z) {
  auto db = shared().db.MainDb;
  if (!db) return false;
  return ZoneOnChart(ReadZonePoints(*db, z), shared().chart.ChartCal);
}

void gpschart::zoneLayer() {
  const auto& s = shared().settings;
  auto& items = chart_->items;
  auto db = shared().db.MainDb;
  if (!db) return;
  const QColor colour = ColorFromSetting(s.ColorProximity);
  auto zones = db->OpenRecordset(QStringLiteral("Zones"));
  for (; !zones->Eof() && !unloaded_; zones->MoveNext()) {
    const long long zone = zones->Field(QStringLiteral("zone")).toLong();
    const QString name = zones->Field(QStringLiteral("name")).toString();
    const std::vector<ZonePoint> points = ReadZonePoints(*db, zone);
    if (!ZoneOnChart(points, shared().chart.ChartCal)) continue;

    QPolygon corners;
    double closeLat = 0, closeLon = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      overlayYield();
      double lat = points[i].latitude, lon = points[i].longitude;
      toChartDatum(lat, lon, points[i].datum);
      if (i == 0) {
        LatLonToPicture(static_cast<float>(lat), static_cast<float>(lon), TrackLastX, TrackLastY);
        closeLat = static_cast<float>(lat);
        closeLon = static_cast<float>(lon);
        OverlayItem label;
        label.array = OverlayArray::descr;
        label.kind = OverlayKind::Label;
        label.text = name;
        label.tag = name;
        label.tagKind = OverlayTagKind::Zone;
        label.rect = QRectF(QPointF(TrackLastX, TrackLastY + 100), items.labelSize(name));
        items.add(std::move(label));
      }
      TrackLat = lat;
      TrackLon = lon;
      DrawTracks(colour, s.WidthProximity, true);
      // The corner is the point's place also when the pen did not move (a minimised window).
      float x = 0, y = 0;
      LatLonToPicture(static_cast<float>(lat), static_cast<float>(lon), x, y);
      const double bound = kLargestOverlayTwips * 10;
      corners << QPoint(static_cast<int>(RoundToWhole(std::clamp<double>(x, -bound, bound))),
                        static_cast<int>(RoundToWhole(std::clamp<double>(y, -bound, bound))));
    }
    if (!corners.isEmpty()) {
      TrackLat = closeLat;
      TrackLon = closeLon;
      DrawTracks(colour, s.WidthProximity, true);
      zoneRegions_.addPolygon(corners, static_cast<int32_t>(zone));
    }
  }
  zones->Close();
}

void gpschart::CheckVesselInZones() {
  // The last position of a source that stopped shows neither that the vessel left a zone nor
  // that it entered one: the alarm stays as the last fix left it.
  const std::optional<VesselPoint> vessel = Readings().Fix();
  if (!vessel) return;
  float x = 0, y = 0;
  LatLonToPicture(vessel->lat, vessel->lon, x, y);
  if (std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1.0e9f && std::abs(y) < 1.0e9f) {
    const QPoint p(static_cast<int>(RoundToWhole(x)), static_cast<int>(RoundToWhole(y)));
    if (zoneRegions_.find(p) >= 0) {
      VesselInZone = true;
      return;
    }
  }
  shared().chart.ProximityAlarm = true;
  VesselInZone = false;
}

}  // namespace bw
