#pragma once
// Storing what a receiver sends: waypoints, proximity waypoints, route headers, route
// points and track points, one call per received record, into the main database.
//
// Positions arrive in the receiver's datum and are stored in the datum chosen in the
// download window (shared().transfer). Objects are matched by their description: a
// waypoint, route or track of the same name is reused, never doubled. Each call writes
// in one transaction and runs on the user-interface thread.
#include <QString>
#include <cstdint>

class QDateTime;

namespace bw::exchange {

// What the storing routines need of the download window that runs the transfer: its
// progress bar, its "Import as one track" choice and its list of received tracks.
class TransferProgress {
 public:
  virtual ~TransferProgress() = default;
  virtual int progressValue() const = 0;
  virtual int progressMaximum() const = 0;
  virtual void setProgressValue(int value) = 0;
  virtual bool combineTracks() const { return false; }
  virtual void addReceivedTrack(const QString& /*description*/, int32_t /*key*/) {}
};

// The window the running transfer writes to; null when none (the routines then skip the
// window's part and still store).
void SetTransferProgress(TransferProgress* window);
TransferProgress* CurrentTransferProgress();

// Waypoints: a new row, or the row of the same description overwritten; the key goes to
// CurrentWaypointId. A description longer than the column is refused (error 3163).
void StoreWaypoint(double latitude, double longitude, int32_t sourceDatum, int32_t targetDatum, int32_t type,
                   int32_t group, const QString& description, const QString& memo);
// As StoreWaypoint with the proximity distance in metres; CurrentWaypointId is left alone.
void StoreProximityWaypoint(double latitude, double longitude, float proximityMetres, int32_t sourceDatum,
                            int32_t targetDatum, int32_t type, int32_t group, const QString& description,
                            const QString& memo);
// Starts a route; routeNumber receives the Routes key. A route already stored under the
// name keeps its key and loses its old points. An unnamed route is named "Garmin<n>".
void StoreRouteHeader(const QString& name, int16_t& routeNumber);
// Appends a point to the route CurrentRouteId. Garmin: the waypoint is stored first;
// Magellan: the waypoint must already be stored, else nothing is added.
void StoreRoutePoint(double latitude, double longitude, int32_t sourceDatum, int32_t targetDatum, int32_t type,
                     int32_t group, const QString& description, const QString& memo);
// Stores RxLatitude/RxLongitude/RxTime into the track CurrentTrackId, starting a track
// first when RxNewTrack asks for one. A point that cannot be stored is dropped.
void StoreTrackPoint();

// The text without its characters below 32 or above 127.
QString KeepPrintableAscii(const QString& text);
// Seconds after 1989-12-31 00:00:00 as a date number (no time-zone change).
double ReceiverTimeToDate(uint32_t seconds);
// The generated name of a received track: "[GRM- 0] 12/14/2026 20:01:02" (Magellan
// "[MGL-"), with the user's date and time separators.
QString ReceivedTrackName(bool magellan, int16_t count, const QDateTime& when);

}  // namespace bw::exchange
