#pragma once
// The open main database, its workspace and long-lived recordsets, and the open
// information database. Owned by store/ (database). Opened once at start-up
// (OpenMainDatabase, store/database/opendb.h) and closed at exit.
#include <QString>
#include <memory>

namespace bw {

namespace jet {
class Database;
class Recordset;
class Workspace;
}  // namespace jet

struct DatabaseState {
  std::shared_ptr<jet::Workspace> MainWorkspace;
  std::shared_ptr<jet::Database> MainDb;

  // Long-lived dynasets, opened in this order after the database is open.
  std::shared_ptr<jet::Recordset> ChartRs;         // table Charts
  std::shared_ptr<jet::Recordset> DatumRs;         // table Datums
  std::shared_ptr<jet::Recordset> TargetDatumRs;   // a second one on Datums
  std::shared_ptr<jet::Recordset> EllipsoidRs;     // table Ellipsoids
  std::shared_ptr<jet::Recordset> LogRs;           // table Log
  std::shared_ptr<jet::Recordset> LogEntryTypeRs;  // table Log entry types
  std::shared_ptr<jet::Recordset> ShipRs;          // table Ships
  std::shared_ptr<jet::Recordset> TelephoneRs;     // "SELECT * FROM Telephone OrdER BY NAME"

  // The current waypoint selection, built by the waypoint selection window: its SQL text
  // (empty when there is none) and its open dynaset over table Waypoints.
  QString WaypointSql;
  std::shared_ptr<jet::Recordset> WaypointRs;
  // The active route, built by the route selection window: its SQL text (empty when no
  // route is active) and its open dynaset over table Route points.
  QString RouteSql;
  std::shared_ptr<jet::Recordset> RoutePointRs;

  // The information database: at most one open; none at start-up.
  std::shared_ptr<jet::Database> InfoDb;
  std::shared_ptr<jet::Recordset> InfoRs;  // table Info points, open after gpsinf's Open
  bool InfoDbOpen = false;
  QString InfoDbFile;           // full path of its file
  QString InfoDbPath;           // folder of the open information database, with its final separator
  QString InfoIconPath;         // its picture file, empty when none
  bool ShowInfoPoints = false;  // the chart draws the points of InfoRs (only while InfoDbOpen)

  // The start-up window shows its start-up face (true) or its about face (false).
  bool SplashMode = true;
};

}  // namespace bw
