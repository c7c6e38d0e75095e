#pragma once
// The lists printed through the spool: waypoints by group, routes with their legs, zones
// with their corner points, and chart catalogue blocks. Each listing writes a whole job
// (start, header, pages, end); ending the job shows the preview. No widget in here: the
// windows hand over what the user chose, how to write a position and how to yield.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace bw::jet {
class Database;
}

namespace bw::printing {

struct ListContext {
  std::shared_ptr<jet::Database> db;
  QString title;  // the window's caption: the job's title
  // The position text of a latitude and longitude (the window's position control).
  std::function<QString(double latitude, double longitude)> positionText;
  // Gives the message loop a turn; false once the user cancelled.
  std::function<bool()> keepGoing;
  QDate today = QDate::currentDate();
};

enum class ListResult {
  Printed,         // the job was ended and shown
  NothingToPrint,  // the query found no row: no job
  NotFound,        // a chosen row vanished: reported, the job deleted
  StartFailed,     // the spool file could not be made (reported)
};

// Numbers as this list shows them: "#0.0" in the user's locale, no group separator.
QString Fixed1(double value);
// The page counter and every key joined into a query: a leading blank for the sign.
QString KeyText(long long value);

// Waypoints of the chosen types, and of the chosen groups (all groups when none).
ListResult PrintWaypointList(const ListContext& c, const QList<int>& groups, const QList<int>& types);
// Each chosen route on pages of its own: its points with leg distance and course, and its total.
ListResult PrintRouteList(const ListContext& c, const QList<int>& routes);
// Each chosen zone on pages of its own: the positions of its corner points.
ListResult PrintZoneList(const ListContext& c, const QList<int>& zones);
// A block of catalogue data for each chosen chart; a chart no longer there is left out.
ListResult PrintChartList(const ListContext& c, const QList<int>& charts);

// The list printing windows' SQL texts, kept apart so the quoting can be checked.
QString WaypointListSql(const QList<int>& groups, const QList<int>& types);
QString RoutePointsSql(int route);
QString ZonePointsSql(int zone);

}  // namespace bw::printing
