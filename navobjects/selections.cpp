#include "navobjects/selections.h"

#include "geodesy/lonrange.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw {

namespace {

// A whole number as the general number-to-text conversion writes it: a blank for the sign
// of a positive number.
QString Signed(long long n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

// A limit in the shortest form of up to 15 digits, always with a decimal point.
QString Limit(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char(','), QLatin1Char('.')); }

QString List(const QList<int32_t>& numbers) {
  QStringList parts;
  for (int32_t n : numbers) parts << Signed(n);
  return parts.join(QStringLiteral(", "));
}

}  // namespace

QString WaypointSelectionSql(const QList<int32_t>& groups, const QList<int32_t>& types, bool searchArea,
                             const ChartCalibration& area) {
  QString sql = QStringLiteral("SELECT * FROM Waypoints ") + QStringLiteral(" WHERE Waypoints.Group IN (") +
                List(groups) + QStringLiteral(")") + QStringLiteral(" AND Type IN (") + List(types) +
                QStringLiteral(")");
  if (searchArea) {
    sql += QStringLiteral(" AND Latitude < ") + Limit(area.latmax) + QStringLiteral(" AND Latitude > ") +
           Limit(area.latmin);
    double west = area.lonmin, east = area.lonmax;
    const bool plain = west <= east && west >= -180 && east <= 180;
    if (!plain) FoldLongitudeRange(west, east);
    if (west > east) {
      // Across 180°: east of the western limit or west of the eastern one, as the chart
      // tests a longitude.
      sql += QStringLiteral(" AND (Longitude > ") + Limit(west) + QStringLiteral(" OR Longitude < ") + Limit(east) +
             QStringLiteral(")");
    } else {
      sql += QStringLiteral(" AND Longitude < ") + Limit(east) + QStringLiteral(" AND Longitude > ") + Limit(west);
    }
  }
  return sql + QStringLiteral(" OrdER BY description");
}

bool ApplyWaypointSelection(const QString& sql) {
  auto& db = shared().db;
  shared().chart.MovingWaypoint = false;
  if (!db.WaypointSql.isEmpty() && db.WaypointRs) db.WaypointRs->Close();
  db.WaypointRs.reset();
  db.WaypointSql.clear();
  if (!db.MainDb) return false;
  std::shared_ptr<jet::Recordset> rs(db.MainDb->OpenRecordset(sql));
  if (rs->Eof() && rs->Bof()) {
    rs->Close();
    return false;
  }
  db.WaypointSql = sql;
  db.WaypointRs = std::move(rs);
  shared().chart.RequestRedraw = true;
  return true;
}

QString ActiveRouteSql(int32_t route, RouteDirection direction) {
  QString suffix = QStringLiteral(" OrdER BY [Route points].Sequence");
  if (direction == RouteDirection::Forwards) suffix += QStringLiteral(" asc");
  if (direction == RouteDirection::Backwards) suffix += QStringLiteral(" desc");
  return QStringLiteral("SELECT Waypoints.* FROM [Route points], Waypoints ") +
         QStringLiteral(" WHERE [Route points].Waypoint = Waypoints.Waypoint") +
         QStringLiteral(" AND [Route points].Route = ") + Signed(route) + suffix;
}

void ActivateRoute(int32_t route, RouteDirection direction) {
  auto& db = shared().db;
  if (!db.RouteSql.isEmpty() && db.RoutePointRs) db.RoutePointRs->Close();
  db.RoutePointRs.reset();
  db.RouteSql.clear();
  shared().chart.RequestRedraw = true;
  if (!db.MainDb) return;
  const QString sql = ActiveRouteSql(route, direction);
  // Opened before the text is set, so a refused open leaves no half-active route.
  std::shared_ptr<jet::Recordset> rs(db.MainDb->OpenRecordset(sql));
  db.RouteSql = sql;
  db.RoutePointRs = std::move(rs);
}

void ClearActiveRoute() {
  auto& db = shared().db;
  if (db.RouteSql.isEmpty()) return;
  db.RouteSql.clear();
  if (db.RoutePointRs) db.RoutePointRs->Close();
  db.RoutePointRs.reset();
  shared().chart.RequestRedraw = true;
}

}  // namespace bw
