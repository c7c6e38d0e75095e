// English texts of rows kept because others use them.
#include "texts/inuse_texts.h"

namespace bw {

// The common wording behind the texts for groups, types, routes, datums and ellipsoids in use. The
// caller passes both the singular and the plural noun and remedy, and the count picks between
// them.
QString KeptInUseText(const QString& what, long long rows, const QString& one, const QString& many,
                      const QString& remedyOne, const QString& remedyMany) {
  // Only a count of exactly 1 takes the singular; 0 would read "used by 0" with the plural noun.
  // The arg overload with several strings fills the places in one pass, so a name that itself
  // contains "%2" is left as typed, where chained arg calls would replace it. That overload takes
  // strings, which is why rows goes through QString::number.
  return rows == 1 ? QStringLiteral("%1 is used by 1 %2, so it is not deleted. %3").arg(what, one, remedyOne)
                   : QStringLiteral("%1 is used by %2 %3, so it is not deleted. %4")
                         .arg(what, QString::number(rows), many, remedyMany);
}

namespace {

// A waypoint group or type ("group", "type") that waypoints carry.
QString waypointsCarry(const QString& kind, const QString& name, long long waypoints) {
  // The kind goes into the subject and into both remedies, so it must be a lower-case noun that
  // fits all three. Kind "group", name "Harbour" and 3 waypoints give: The waypoint group
  // "Harbour" is used by 3 waypoints, so it is not deleted. Give those waypoints another group or
  // delete them first.
  return KeptInUseText(
      QStringLiteral("The waypoint %1 \"%2\"").arg(kind, name), waypoints, QStringLiteral("waypoint"),
      QStringLiteral("waypoints"),
      QStringLiteral("Give that waypoint another %1 or delete it first (File, Edit, Waypoints).").arg(kind),
      QStringLiteral("Give those waypoints another %1 or delete them first (File, Edit, Waypoints).").arg(kind));
}

}  // namespace

QString WaypointGroupInUseText(const QString& group, long long waypoints) {
  return waypointsCarry(QStringLiteral("group"), group, waypoints);
}

QString WaypointTypeInUseText(const QString& type, long long waypoints) {
  return waypointsCarry(QStringLiteral("type"), type, waypoints);
}

// The count is of routes, and the remedy is to take the waypoint out of them; the routes
// themselves can stay.
QString WaypointInRoutesText(const QString& waypoint, long long routes) {
  return KeptInUseText(QStringLiteral("The waypoint \"%1\"").arg(waypoint), routes, QStringLiteral("route"),
                       QStringLiteral("routes"),
                       QStringLiteral("Take it out of that route first (File, Edit, Routes)."),
                       QStringLiteral("Take it out of those routes first (File, Edit, Routes)."));
}

QString DatumOfChartsText(const QString& datum, long long charts) {
  return KeptInUseText(QStringLiteral("The datum \"%1\"").arg(datum), charts, QStringLiteral("chart"),
                       QStringLiteral("charts"), QStringLiteral("Give that chart another datum first."),
                       QStringLiteral("Give those charts another datum first."));
}

QString DatumOfWaypointsText(const QString& datum, long long waypoints) {
  return KeptInUseText(
      QStringLiteral("The datum \"%1\"").arg(datum), waypoints, QStringLiteral("waypoint"), QStringLiteral("waypoints"),
      QStringLiteral("Give that waypoint another datum or delete it first (File, Edit, Waypoints)."),
      QStringLiteral("Give those waypoints another datum or delete them first (File, Edit, Waypoints)."));
}

// Counts points, not zones: one zone with 4 points on this datum reads "4 zone points". The remedy
// is to delete the zone, since the text offers no change of datum for a point.
QString DatumOfZonePointsText(const QString& datum, long long points) {
  return KeptInUseText(QStringLiteral("The datum \"%1\"").arg(datum), points, QStringLiteral("zone point"),
                       QStringLiteral("zone points"),
                       QStringLiteral("Delete the zone of that point first (File, Edit, Zones)."),
                       QStringLiteral("Delete the zones of those points first (File, Edit, Zones)."));
}

// Covers datums that refer to the ellipsoid; the grid's own use of it has a separate text in
// GridEllipsoidText.
QString EllipsoidOfDatumsText(const QString& ellipsoid, long long datums) {
  return KeptInUseText(QStringLiteral("The ellipsoid \"%1\"").arg(ellipsoid), datums, QStringLiteral("datum"),
                       QStringLiteral("datums"),
                       QStringLiteral("Give that datum another ellipsoid first (File, Edit, Datums)."),
                       QStringLiteral("Give those datums another ellipsoid first (File, Edit, Datums)."));
}

// Here a setting holds the datum, not a number of rows, so the sentence does not go through
// KeptInUseText. The unnamed count keeps the signature equal to that of the other datum texts,
// which lets one caller treat them alike.
QString ReceiverDatumText(const QString& datum, long long) {
  return QStringLiteral(
             "The datum \"%1\" is the GPS datum of the receiver, so it is not deleted. Choose another GPS datum "
             "first (Setup, Navigation).")
      .arg(datum);
}

// Ignores its count in the same way as ReceiverDatumText and points to the same Setup window.
QString GridEllipsoidText(const QString& ellipsoid, long long) {
  return QStringLiteral(
             "The ellipsoid \"%1\" is the ellipsoid of the grid, so it is not deleted. Choose another ellipsoid "
             "for the grid first (Setup, Navigation).")
      .arg(ellipsoid);
}

// Takes no name, so the message speaks of "the waypoint type" without quoting the one that
// vanished.
QString WaypointTypeGoneText() {
  return QStringLiteral("The waypoint type of this waypoint no longer exists. Choose another type.");
}

QString WaypointGroupGoneText() {
  return QStringLiteral("The waypoint group of this waypoint no longer exists. Choose another group.");
}

}  // namespace bw
