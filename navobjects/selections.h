#pragma once
// The two selections the chart draws: the waypoint selection (WaypointSql, WaypointRs) and
// the active route (RouteSql, RoutePointRs), both kept in shared().db as an SQL text and
// the recordset opened from it; the recordset is open exactly while the text is not
// empty. Whoever replaces a text closes the recordset first.
#include <QList>
#include <QString>
#include <cstdint>

#include "store/state/chart.h"

namespace bw {

// ---- waypoint selection ----

// "SELECT * FROM Waypoints  WHERE Waypoints.Group IN ( 1,  4) AND Type IN ( 2)" and, for
// a search of the chart's area, the four strict limits of the chart's box, then
// " OrdER BY description". Numbers carry a blank in their sign position; limits are in
// the C form whatever the locale. A chart across 180° (lonmax below lonmin) is searched
// with "(Longitude > lonmin OR Longitude < lonmax)", so the search finds what the chart
// counts as on it.
QString WaypointSelectionSql(const QList<int32_t>& groups, const QList<int32_t>& types, bool searchArea,
                             const ChartCalibration& area);

// Makes `sql` the waypoint selection: closes the old recordset, opens the new one.
// Returns false (and leaves no selection) when it holds no row; true asks the chart for
// a redraw. A failing open leaves no selection and passes the failure on.
bool ApplyWaypointSelection(const QString& sql);

// ---- active route ----

enum class RouteDirection { None, Forwards, Backwards };

// "SELECT Waypoints.* FROM [Route points], Waypoints  WHERE [Route points].Waypoint =
// Waypoints.Waypoint AND [Route points].Route =  7 OrdER BY [Route points].Sequence asc".
QString ActiveRouteSql(int32_t route, RouteDirection direction);

// Makes a route the active route and asks the chart for a redraw. A route without points
// becomes active with an empty recordset. A failing open leaves no route active and
// passes the failure on.
void ActivateRoute(int32_t route, RouteDirection direction);
// Ends the active route, if any, and asks the chart for a redraw.
void ClearActiveRoute();

}  // namespace bw
