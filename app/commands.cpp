/*
 * Carries out commands by changing the shared state and raising request flags there, without
 * drawing or opening windows itself. The clear functions drop a selection's SQL text together with
 * its recordset. The marked point links several commands: one function fills it from the vessel's
 * position, others turn it into the go-to target or the vessel's place. Only deleting a zone
 * changes the database.
 */
#include "app/commands.h"

#include "chartview/trackfile.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeainput.h"
#include "nmea/readings.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw {

void ClearChart() {
  auto& c = shared().chart;
  c.ZoomFactor = 1;
  c.ChartName.clear();
  c.ChartId = -1;
  c.RequestLoadChart = true;
}

void RequestChartSearch() {
  auto& c = shared().chart;
  c.RequestChartChoice = true;
  c.RequestLoadChart = true;
}

bool ClearWaypointSelection() {
  auto& db = shared().db;
  // The SQL text, not the recordset, tells whether there is a selection; when it is empty nothing
  // is closed or redrawn.
  if (db.WaypointSql.isEmpty()) return false;
  db.WaypointSql.clear();
  if (db.WaypointRs) db.WaypointRs->Close();
  db.WaypointRs.reset();
  // The chart's right-click does not open the pop-up while this is set, so it must not outlast the
  // waypoints.
  shared().chart.MovingWaypoint = false;
  shared().chart.RequestRedraw = true;
  return true;
}

bool ClearRouteSelection() {
  auto& db = shared().db;
  if (db.RouteSql.isEmpty()) return false;
  db.RouteSql.clear();
  if (db.RoutePointRs) db.RoutePointRs->Close();
  db.RoutePointRs.reset();
  shared().chart.RequestRedraw = true;
  return true;
}

// Unlike the waypoint and route versions, this requests no redraw.
bool ClearFolderSelection() {
  auto& w = shared().mainwin;
  if (w.FolderChartSql.isEmpty()) return false;
  w.FolderChartSql.clear();
  if (w.FolderChartRs) w.FolderChartRs->Close();
  w.FolderChartRs.reset();
  w.PanelFolder.clear();
  shared().settings.FolderName.clear();
  return true;
}

bool ToggleShowCircles() {
  auto& s = shared().settings;
  // True is stored as -1, and any non-zero value counts as on: 0 becomes -1, while 1 or -1 becomes
  // 0.
  s.ShowCircles = s.ShowCircles != 0 ? 0 : -1;
  shared().chart.RequestDrawCircles = true;
  return s.ShowCircles != 0;
}

bool ToggleShowTrack() {
  auto& s = shared().settings;
  s.ShowTrack = s.ShowTrack != 0 ? 0 : -1;
  shared().chart.RequestDrawTrack = true;
  return s.ShowTrack != 0;
}

void ClearTrack() {
  shared().chart.RequestRedraw = true;
  shared().chart.TrackPointCount = 0;
}

void EndTracking() {
  auto& c = shared().chart;
  shared().settings.Tracking = 0;
  if (c.TrackFile) {
    // The path is copied before the file is closed, so that the same file is opened again; an
    // empty path falls back to the scratch file.
    const QString path = c.TrackFile->path().isEmpty() ? ScratchTrackFilePath() : c.TrackFile->path();
    c.TrackFile->close();
    c.TrackFile->open(path);
  }
  c.TrackPointCount = 0;
}

void GotoMarkedPosition() {
  auto& w = shared().mainwin;
  // The mark must be copied before it is zeroed below.
  w.GotoLat = w.MarkLat;
  w.GotoLon = w.MarkLon;
  w.MarkLat = 0;
  w.MarkLon = 0;
}

void SetActualPosition() {
  auto& w = shared().mainwin;
  // Where the vessel is for every reader, until the next fix.
  PlaceVesselByHand(shared().nav, w.MarkLat, w.MarkLon);
  shared().chart.RequestCenter = true;
  nmea::RestartTrip();
}

void DeleteZone(int32_t zoneId) {
  if (zoneId <= 0) return;
  auto db = shared().db.MainDb;
  if (!db) return;
  const QString id = QString::number(zoneId);
  // Points and zone go together: a zone must never lose half of its points.
  db->BeginTrans();
  try {
    db->Execute(QStringLiteral("DELETE FROM [Zone points] WHERE Zone = ") + id);
    db->Execute(QStringLiteral("DELETE FROM Zones WHERE Zone = ") + id);
    db->CommitTrans();
  } catch (...) {
    db->Rollback();
    // Passing the error on tells the caller and skips the redraw, since the zone is still there
    // after the rollback.
    throw;
  }
  shared().chart.RequestRedraw = true;
}

void MarkVesselPosition(bool forMarkWindow) {
  auto& w = shared().mainwin;
  // Where the vessel is now (with no source running, where it was last); without one there is
  // no place to mark (0, 0).
  const VesselPoint at = Readings().Position().value_or(VesselPoint{});
  w.MarkLat = at.lat;
  w.MarkLon = at.lon;
  // The flag is only ever raised here; a call with false leaves an earlier request standing.
  if (forMarkWindow) w.MarkCurrentPosition = true;
}

}  // namespace bw
