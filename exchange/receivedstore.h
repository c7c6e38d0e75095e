#pragma once
// Storing what a receiver sends: waypoints, proximity waypoints, route headers, route
// points and track points, one call per received record, into the main database.
//
// Positions arrive in the receiver's datum and are stored in the datum chosen in the
// download window (shared().transfer). Objects are matched by the names the receiver gave
// them: a waypoint or route of the same name is reused, never doubled. A name this program
// makes up or cuts never lands on another object's row. Everything runs on the
// user-interface thread.
//
// A waypoint is written when it arrives. A route or a track is kept until it is complete
// and then written whole in one transaction: a Garmin route at the next route header or
// at the end of the transfer, a Magellan route with its last sentence, a track when the
// next track begins or at the end of the transfer. What an interrupted transfer (receiver
// unplugged, transfer cancelled, program ended) received of a route or track is never
// written, so no route or track is left with part of its points.
//
// A route that came whole replaces the points of the stored route it matches; one that may
// not have come whole never does. A Garmin route that would replace a stored route's points
// is held until the end of the transfer: when every announced record came and was read it
// replaces them, else it is stored under a free name of its own ("Garmin0~2") and the
// stored route stays as it was, which TransferNotes tells; a transfer given up drops it. A
// Magellan route that lacks points goes the same way at once. Waypoints this program made
// for the unnamed points of a route ("GARMIN Wpt 7") go when the route gets new points and
// nothing else uses them.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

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
// CurrentWaypointId and the description the waypoint was stored under is returned.
//
// A received name that fits its column (25 characters; Magellan: the 6 of an ident,
// blank-padded) is the waypoint of that name, from this transfer or an earlier one. A name
// that had to be cut, or marked ("~2") because another name of this transfer took its cut
// (letter case does not tell names apart, as it does not in the database), takes the row of
// that fitted name only when the row lies at the same position (its own, stored by an
// earlier transfer), else the next fitted name that is free: a name of our making never
// overwrites a waypoint stored from another received name. The same name always gets the
// same description in one transfer, so a waypoint sent again (in a second route) finds its
// row. A waypoint without a name (empty or blanks only) cannot be matched: it gets a new
// name of its own, "GARMIN Wpt <n>" or "Magellan Wpt <n>" with the first n not taken.
QString StoreWaypoint(double latitude, double longitude, int32_t sourceDatum, int32_t targetDatum, int32_t type,
                      int32_t group, const QString& description, const QString& memo);
// As StoreWaypoint with the proximity distance in metres; CurrentWaypointId is left alone.
void StoreProximityWaypoint(double latitude, double longitude, float proximityMetres, int32_t sourceDatum,
                            int32_t targetDatum, int32_t type, int32_t group, const QString& description,
                            const QString& memo);
// Garmin: starts a route; the route before it is complete and is written. routeNumber
// receives the Routes key of a route already stored under the name, else 0 (the key is
// in CurrentRouteId once the route is written). When written, a route already stored
// under the name keeps its key and gets the new points in place of its old ones. Every
// route received is a route of its own: an unnamed route is named "Garmin<n>", or
// "Garmin<n>~2" and so on when a route has that name, and a route whose name an earlier
// route of the same transfer had is named likewise with a mark. An unnamed route received
// again by a later transfer gets its new points in the row it was first stored in, while
// that row is still the one it made (not renamed, deleted or made anew); never in a row
// of the user's that bears the same name.
void StoreRouteHeader(const QString& name, int16_t& routeNumber);
// Magellan: sentence `number` of `total` of the route `description` begins. The route
// starts with its first sentence; a sentence out of turn drops the route (a sentence was
// lost), which TransferNotes then tells. The route points that follow join it until
// EndMagellanRouteSentence.
void BeginMagellanRouteSentence(const QString& description, int number, int total);
// The sentence's points are in; after the last sentence the route is written: its points
// replace those of the route of that description, which is added when there is none.
void EndMagellanRouteSentence();
// Adds a point to the route being received. Garmin: the waypoint is written with the
// route; Magellan: `description` is that of a stored waypoint (as StoreWaypoint returned
// it), else the point is left out, which TransferNotes tells once the route is stored.
void StoreRoutePoint(double latitude, double longitude, int32_t sourceDatum, int32_t targetDatum, int32_t type,
                     int32_t group, const QString& description, const QString& memo);
// Adds RxLatitude/RxLongitude/RxTime to the track being received. The first point of a
// transfer begins a track; a later point flagged by RxNewTrack begins the next one, unless
// the window's "Import as 1 track" is ticked (Magellan: one track per transfer). When a
// track begins, the one before it is written, always as a new track (its generated name
// marked "~2" and so on when a track has it); its key goes to CurrentTrackId and its name
// to the window's list.
void StoreTrackPoint();

// The end of a transfer: the Garmin route and the track still being received are
// complete and are written. A Magellan route short of its last sentence is dropped and told.
void CompleteReceivedObjects();
// A transfer begins or is given up: whatever was received of a route or track and not
// yet written is dropped, the names given in the transfer are forgotten and its report
// starts empty.
void DiscardReceivedObjects();

// `name` made to fit a column of `width` characters without taking a name `taken` refuses:
// the name itself when it fits and is free; else its start followed by "~2", "~3", and so
// on, cut so that the whole fits the width (blanks before the mark are dropped), the first
// such name that is free (UniqueFittedName with a refusal raised as a duplicate key).
QString FitUniqueName(const QString& name, int width, const std::function<bool(const QString&)>& taken);
// What a transfer could not store, told to the user when it ends (never while the receiver
// waits for an answer). A record in a format this program does not read is counted; a
// failure to store is counted with its message (each message once); a route or track that
// could not be written counts every record it was received in.
void NoteUnreadRecord();
void NoteStoreFailure(const QString& message);
// Received lines dropped as damaged (a bad checksum, a cut line). A Magellan route dropped
// for a lost sentence is noted by the routines above.
void NoteDamagedLines(int lines);
// Garmin: the transfer ended after `came` of the `announced` records (told when fewer came).
void NoteRecordsCame(int came, int announced);
// The lines to tell at the end of the transfer; empty when everything was stored.
QStringList TransferNotes();
// The first of them as one line for a status label: the count of records not stored is
// followed by the first reason ("... could not be stored: Error:  3026 / Not enough space
// on disk."). Empty when everything was stored.
QString FirstTransferNote();
// A transfer's records begin: nothing is noted yet (DiscardReceivedObjects does this too).
void ClearTransferNotes();

// The text without its characters below 32 or above 127.
QString KeepPrintableAscii(const QString& text);
// Seconds after 1989-12-31 00:00:00 as a date number (no time-zone change).
double ReceiverTimeToDate(uint32_t seconds);
// The receivers' count of seconds for the present moment (UTC, as receivers keep time).
uint32_t ReceiverTimeNow();
// The generated name of a received track: "[GRM- 0] 12/14/2026 20:01:02" (Magellan
// "[MGL-"), with the user's date and time separators.
QString ReceivedTrackName(bool magellan, int16_t count, const QDateTime& when);

}  // namespace bw::exchange
