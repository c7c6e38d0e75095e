#pragma once
// Texts of the Magellan receiver protocol (the progress it writes into the transfer
// window) and of the exchange-file imports (their file dialogs and messages).
#include <QString>

namespace bw::magellantexts {

// "ID: 27, Ver: 1.10", a line feed, a carriage return, then the description.
QString ReceiverCaption(const QString& id, const QString& version, const QString& description);
// "Magellan Waypoint 3: CAMP01"
QString WaypointProgress(int count, const QString& ident);
// "Magellan Trackpoint 12"
QString TrackPointProgress(int count);
// "Magellan routepoint 2"
QString RoutePointProgress(int sentence);
// "Magellan Wpt 4": the name given to a received waypoint that has none; of our own.
QString UnnamedWaypoint(int number);

// The exchange-file dialogs' filters.
QString WaypointFileFilter();
QString RouteFileFilter();
QString TrackFileFilter();
// Why an exchange file is refused before anything of it is stored (for NothingImported);
// of our own.
// A record whose position or value lies outside the globe.
QString ExchangeRecordOutOfRange(long record);
// An "A" record whose name is blank.
QString ExchangeWaypointWithoutName(long record);
// A proximity or memo record with no waypoint before it.
QString ExchangeLineBeforeWaypoint(long record);
// Records, but none of them a waypoint.
QString ExchangeFileWithoutWaypoint();
// The file is not there, or cannot be read.
QString ExchangeFileMissing();
QString ExchangeFileUnreadable(const QString& why);
// A file whose length is no whole number of records; of our own.
QString ExchangeFileCut(const QString& path, int records, int bytes);

}  // namespace bw::magellantexts
