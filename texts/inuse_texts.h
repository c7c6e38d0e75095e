#pragma once
// Why a row that other rows still point at is not deleted, and why a name or key that
// belongs to another row is refused. One wording for every list window.
#include <QString>

namespace bw {

// "<what> is used by N <rows>, so it is not deleted. <remedy>": `what` names the row
// (kind and name), `one`/`many` the rows that use it, the remedy for one or for many.
QString KeptInUseText(const QString& what, long long rows, const QString& one, const QString& many,
                      const QString& remedyOne, const QString& remedyMany);

// The waypoint group, type and waypoint that other rows use.
QString WaypointGroupInUseText(const QString& group, long long waypoints);
QString WaypointTypeInUseText(const QString& type, long long waypoints);
QString WaypointInRoutesText(const QString& waypoint, long long routes);

// A datum that charts, waypoints or zone points carry; an ellipsoid that datums carry.
QString DatumOfChartsText(const QString& datum, long long charts);
QString DatumOfWaypointsText(const QString& datum, long long waypoints);
QString DatumOfZonePointsText(const QString& datum, long long points);
QString EllipsoidOfDatumsText(const QString& ellipsoid, long long datums);
// The receiver's datum and the grid's ellipsoid of Setup (the rows count is not said).
QString ReceiverDatumText(const QString& datum, long long rows);
QString GridEllipsoidText(const QString& ellipsoid, long long rows);

// A waypoint's type or group was deleted while the waypoint was being edited.
QString WaypointTypeGoneText();
QString WaypointGroupGoneText();

}  // namespace bw
