/*
 * Builds the shared state and the on-disk database that a chart window reads, so a test only has
 * to add rows, load a window and look at what was drawn. The constructor resets the shared state
 * and fills it, the insert helpers return row ids for use as keys in further rows, and the
 * destructor takes it all down again. At and Parts give the expected places and scale.
 */
#pragma once
// A chart window over a calibrated picture chart with a full main database, for the tests
// of the overlay layers: 1600 x 1200 pixels, 20 pixels a minute, 52°20' N 4°10' E at the
// top-left corner.
#include <QDir>
#include <QImage>
#include <cmath>

#include "chartview/chartpicture.h"
#include "chartview/screenconvert.h"
#include "chartwindow_support.h"
#include "platform/jet/database.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "texts/commontexts.h"

namespace bw::test {

inline constexpr double kLat0 = 52 + 20 / 60.0, kLon0 = 4 + 10 / 60.0;

struct OverlayChart {
  ScopedHome home;
  ui::ScopedRecordingSink messages;
  std::shared_ptr<jet::Database> db;
  QString folder;

  OverlayChart() {
    resetShared();
    SetCommonTexts();
    SetMessageTexts();
    ChartSettings();
    auto& s = shared().settings;
    s.ColorWaypoints = 0x00ff00;
    s.WidthWaypoints = 1;
    s.ColorProximity = 0xff00ff;
    s.WidthProximity = 1;
    s.ColorRoutes = 0xff0000;
    s.WidthRoutes = 2;
    s.ColorRadar = 0x0000ff;
    s.WidthRadar = 2;
    s.ShowCircles = 0;
    folder = home.programFolder();
    QDir().mkpath(folder);
    db = jet::Database::Create(folder + QStringLiteral("/gps.mdb"));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    shared().db.MainDb = db;
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(QColor(200, 225, 245));
    const QString path = folder + QStringLiteral("/approach.png");
    image.save(path);
    // Each point is latitude, longitude, x, y. One degree spans 1200 pixels both ways, and 1200 /
    // 60 gives the 20 pixels a minute.
    const RefPoint p[3] = {{kLat0, kLon0, 0, 0}, {kLat0, kLon0 + 1, 1200, 0}, {kLat0 - 1, kLon0, 0, 1200}};
    AddChart(*db, 1, QStringLiteral("Approach"), path, false, 0, p, 300, 300);
    // The picture is 1600 pixels wide, so it ends 1600 / 1200 = 1 1/3 degrees east of its left
    // edge. Without a WHERE clause this sets every row of Charts.
    db->ExecuteNative(QStringLiteral("UPDATE Charts SET latmin = ?1, latmax = ?2, lonmin = ?3, lonmax = ?4"),
                      {kLat0 - 1, kLat0, kLon0, kLon0 + 1 + 1 / 3.0});
    shared().chart.ChartName = QStringLiteral("Approach");
  }
  ~OverlayChart() {
    auto& d = shared().db;
    // The recordsets go before the databases, and the member db keeps the main database alive past
    // MainDb.reset() so that it can still be closed here.
    d.WaypointRs.reset();
    d.RoutePointRs.reset();
    d.InfoRs.reset();
    d.InfoDb.reset();
    d.MainDb.reset();
    db->Close();
    resetShared();
  }

  long long insert(const QString& sql, const QList<jet::Value>& params = {}) {
    db->ExecuteNative(sql, params);
    // SQLite keeps this id per connection, so it must be read through the same db straight after
    // the insert.
    return db->QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong();
  }
  long long waypoint(const QString& name, double lat, double lon, long long type, long long group,
                     double proximity = 0) {
    return insert(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, Type, \"Group\", "
                                 "approachable, proximity) VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6)"),
                  {name, lat, lon, type, group, proximity});
  }
  // In latLon, x is the latitude and y the longitude. Points are stored in the order given, and an
  // empty list leaves a zone without points.
  long long zone(const QString& name, const QList<QPointF>& latLon) {
    const long long z = insert(QStringLiteral("INSERT INTO Zones (name) VALUES (?1)"), {name});
    for (const QPointF& p : latLon)
      insert(QStringLiteral("INSERT INTO \"Zone points\" (zone, latitude, longitude) VALUES (?1, ?2, ?3)"),
             {z, p.x(), p.y()});
    return z;
  }
};

// The window position of a position, as every layer places it.
inline QPointF At(double lat, double lon) {
  float x = 0, y = 0;
  LatLonToPicture(static_cast<float>(lat), static_cast<float>(lon), x, y);
  return {x, y};
}

// Meridional parts in minutes, 7915.7 x log10(tan(45 + lat / 2)).
inline double Parts(double lat) { return 7915.7 * std::log10(std::tan((45 + lat / 2) * M_PI / 180)); }

}  // namespace bw::test
