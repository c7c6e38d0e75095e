#pragma once
// The Magellan receiver protocol: "$PMGN" text sentences in the form of NMEA 0183.
//
// Three layers, each usable alone:
//  - sentences: the checksum, closing a sentence for the wire, the host's commands, and
//    the waypoint and route sentences that uploads send;
//  - records: the received $PMGNVER, $PMGNWPL, $PMGNTRK and $PMGNRTE sentences read
//    into plain values, every number checked finite and in range;
//  - MagellanReceiver: the line reader of the main window's 500 ms gpstimer, which
//    takes received text apart into lines, dispatches them by sentence type and runs the
//    record handlers against a MagellanTarget (the transfer window, the storing
//    routines and the port), so it is tested without windows, database or port.
//
// Nothing here reads or writes a port, a window or the database by itself.
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace bw::magellan {

// ---------------------------------------------------------------------------------------
// Sentences
// ---------------------------------------------------------------------------------------

// XOR of the character codes after the leading "$" (of all of them when there is none)
// up to the first "*" or the end, as two upper-case hexadecimal digits.
QString Checksum(QStringView sentence);

// "$PMGNCMD,WAYPOINT" -> "$PMGNCMD,WAYPOINT*71": what goes on the wire before CR LF.
QString CloseSentence(const QString& sentence);
// The closed sentence followed by CR LF, as the bytes written to the port.
QByteArray WireBytes(const QString& sentence);

// The host opens a transfer with the version request and sends no acknowledgement and no
// end command of its own: the receiver streams the list and closes it with $PMGNCMD,END.
enum class Command {
  Version,   // "$PMGNCMD,VERSION": the receiver answers with $PMGNVER
  Waypoint,  // "$PMGNCMD,WAYPOINT": all stored waypoints, then the end command
  Route,     // "$PMGNCMD,ROUTE": all stored routes, then the end command
  Track,     // "$PMGNCMD,TRACK": the track log, then the end command
};
// The command sentence without checksum.
QString CommandSentence(Command command);

// An uploaded waypoint, field by field:
//   $PMGNWPL,3330.000,S,15115.000,E,0,M,<ident>,<comment>,,0
// degrees as two (latitude) or three (longitude) digits directly followed by the minutes
// "00.000", the hemisphere, altitude 0 in metres, the identifier (at most 6 characters),
// the comment (at most 40 characters), an empty symbol and "0". Degrees are the whole part
// of the absolute value in single precision; minutes that round to 60.000 are carried into
// the degrees. Characters that would break the sentence (",", "*", "$", control
// characters) and characters outside Latin-1 become blanks. Empty when a value is not
// finite or lies outside +-90 / +-180.
QString WaypointSentence(double latitude, double longitude, const QString& ident, const QString& comment);

// An uploaded route, two points per sentence, then the message sentence:
//   $PMGNRTE,<total>,<number>,c,<route> FOO,<first>,a,<second>,a,
//   $PMGNRTE,<total>,<number>,m,<route> FOO,<message>
// Field 4 holds the route number followed by " FOO" (the receiver reads its leading
// number). Pass "<<>>" as `second` for an odd last point. Names are cleaned as in
// WaypointSentence. Empty when a number is negative.
QString RoutePointsSentence(int total, int number, int route, const QString& first, const QString& second);
QString RouteMessageSentence(int total, int number, int route, const QString& message);

// ---------------------------------------------------------------------------------------
// Received records
// ---------------------------------------------------------------------------------------

// A received line cut into its checked parts: the text before "*" and the checksum.
// False for a line that does not start with "$PMGN", has no "*" with two hexadecimal
// digits at its end, or whose checksum does not match.
bool SplitLine(QStringView line, QString& body, QString& checksum);

// $PMGNVER,27,1.10,TEST UNIT
struct Identity {
  int productId = 0;    // field 1, decimal, 0 to 32767
  QString productText;  // field 1 as received (shown)
  QString software;     // field 2, as received
  QString description;  // field 3 with everything after it
};
std::optional<Identity> ParseVersion(const QString& body);

// The position rule of $PMGNWPL and $PMGNTRK: latitude ddmm.mmm, hemisphere, longitude
// dddmm.mmm, hemisphere (fields 1 to 4). The minutes are read from at most six
// characters (mm.mmm), further decimals dropped. Empty when a field is missing or the
// result is not finite or outside +-90 / +-180.
struct Position {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
};
std::optional<Position> ParsePosition(const QList<QStringView>& fields);

// $PMGNWPL,4917.1645,N,12310.1910,W,0000000,M,CAMP01,Base camp,a
struct WaypointRecord {
  Position position;
  QString name;             // field 7 as received, trailing blanks off
  QString ident;            // field 7: first 6 characters, blank-padded to 6
  QString comment;          // field 8: first 40 characters, blank-padded to 40; blanks when absent
  bool hasComment = false;  // a comma followed field 8
};
std::optional<WaypointRecord> ParseWaypoint(const QString& body);

// $PMGNTRK,4122.991,N,08244.336,W,00190,M,030730.19,A,,170804
struct TrackRecord {
  Position position;
  // Field 7 hhmmss.ss and field 10 ddmmyy as a UTC time (two-digit years 80-99 are
  // 1980-1999, 00-79 are 2000-2079). Invalid when field 7 is empty, field 10 is absent
  // or empty, or the two fields do not form a valid time.
  QDateTime time;
  // Field 7 alone, when the receiver sent no date (the track request without ",2"): the
  // track handler gives it the transfer's date. Invalid when `time` is valid or field 7 is
  // empty or no valid time; with neither, the storing routine stamps the current time.
  QTime timeOfDay;
};
std::optional<TrackRecord> ParseTrackPoint(const QString& body);

// $PMGNRTE,2,1,c,3,WPT001,a,WPT002,a
struct RouteRecord {
  int total = 0;         // field 1: sentences of this route
  int number = 0;        // field 2: this sentence, from 1
  bool message = false;  // field 3 "m": the route's message; anything else a point list
  int route = 0;         // field 4, its leading number
  // The point list: name fields 5, 7, 9 ... each followed by its symbol; when the list
  // (empty fields at its end left off) is odd, field 5 is the route's name (eXplorist) and
  // the names are fields 6, 8, 10 ... Empty names and "<<>>" are left out.
  QStringList names;     // the names, cut and padded to 6
  QStringList received;  // the same fields as received, trailing blanks off
};
std::optional<RouteRecord> ParseRoute(const QString& body);

// "Magellan 03": the description of the route with this number.
QString RouteDescription(int route);

// ---------------------------------------------------------------------------------------
// The line reader and its record handlers
// ---------------------------------------------------------------------------------------

// What the handlers reach in the program: the transfer window (the main window's active
// child window), the storing routines of received objects, the port and the message loop.
// The program's adapter implements it; tests record the calls.
class MagellanTarget {
 public:
  virtual ~MagellanTarget() = default;

  // Sets ReceiverProductId, ReceiverSoftwareVersion and ReceiverDescription.
  virtual void setIdentity(const Identity& identity) = 0;

  // The transfer window's progress controls. hasWindow() false (another child window is
  // active) skips the progress; the record is stored all the same.
  struct Progress {
    int minimum = 0;
    int maximum = 10;
    int value = 0;
  };
  virtual bool hasWindow() const { return true; }
  virtual Progress progress() const = 0;                        // ProgressBar1
  virtual void setProgress(const Progress& progress) = 0;       // ProgressBar1
  virtual void setReceiverCaption(const QString& caption) = 0;  // LabelGPS
  virtual void setRecordCaption(const QString& caption) = 0;    // LabelWP
  virtual void transferComplete() = 0;                          // TransferComplete() of the window

  // StoreWaypoint with the window's datums, type and group. `name` is the name as received
  // (trailing blanks off; empty for an unnamed waypoint), `ident` the 6 characters this
  // transfer gave it; the ident it was stored under comes back in `ident` (a cut name finds
  // its own row or another free ident), and the comment may come back changed.
  virtual void storeWaypoint(const Position& position, const QString& name, QString& ident, QString& comment) = 0;
  // Sentence `number` of `total` of the route with this description begins; the route
  // points of the sentence follow, then endRouteSentence(). The route is stored whole once
  // its last sentence is in (added, created now, when none has the description yet).
  virtual void beginRoute(const QString& description, int number, int total) = 0;
  // StoreRoutePoint: the waypoint whose description is `ident` (as storeWaypoint gave it)
  // joins the route; a name that no waypoint has adds nothing.
  virtual void storeRoutePoint(QString& ident) = 0;
  virtual void endRouteSentence() {}
  // StoreTrackPoint with RxLatitude, RxLongitude and RxTime (an invalid time: now); then
  // clearNewTrack(), so all points of one download go into one track.
  virtual void storeTrackPoint(const TrackRecord& point) = 0;
  virtual void clearNewTrack() = 0;
  // $PMGNCMD,END: the requested list is complete (before the window is told, and also
  // when no window is there to tell).
  virtual void listComplete() {}

  // A record could not be stored (the database refused it: a full disk). The transfer
  // goes on, the receiver is not kept waiting on a message box: the failure is counted,
  // to be told once the receiver has finished.
  virtual void storeFailed(const QString& /*message*/) {}

  // Lets the message loop run (receive events append to the buffer meanwhile).
  virtual void yield() {}
};

class MagellanReceiver {
 public:
  // A line longer than this is no sentence: it is dropped up to its CR, so text without
  // line ends cannot grow the line without bound.
  static constexpr int kMaxLineLength = 512;

  // One pass of gpstimer_Timer: takes characters from the front of `receiverBuffer` until
  // it is empty (text that receive events append meanwhile is read in the same pass). CR
  // ends a line, LF is ignored, text after the last CR waits in MagellanLine for the next
  // pass. A pass that starts while another runs (a yield let the timer in) returns at once.
  void gpstimer_Timer(QString& receiverBuffer, MagellanTarget& target);

  // Handles one complete line (without CR or LF), as the reader does at its CR.
  void HandleLine(const QString& line, MagellanTarget& target);

  // The line being assembled, kept from one pass to the next.
  QString MagellanLine;
  // A transfer begins: the part of a line an earlier one left is dropped.
  void ClearLine() {
    MagellanLine.clear();
    overlong_ = false;
  }
  // Set to 0 by the download windows; counted by the waypoint and track handlers. Kept
  // wider than the receiver's 16 bits, so a long track log counts on instead of failing.
  int MagellanWaypointCount = 0;
  int MagellanTrackPointCount = 0;
  // Lines dropped as damaged (bad or missing checksum, missing fields, numbers out of
  // range) since the start.
  long droppedLines = 0;
  // "$PMGN" lines whose checksum held, since the start: the receiver is heard.
  long goodLines = 0;
  // The date of the last dated track point of this transfer; a point with its time of day
  // alone takes it (or today's, UTC, before any dated point). Reset with the first point.
  QDate trackDate;
  // The waypoints of this transfer, reset with its first waypoint (a route download's
  // routes follow its waypoints): the ident each name was stored under, and the idents
  // taken (in capitals). Names that cut to the same 6 characters stay apart: a cut ident already taken
  // by another waypoint of the transfer is made unique ("HARB~2"), and route points find
  // the waypoint by the name the receiver gave it. A route point whose name is longer than
  // an ident and was not received in the transfer names no waypoint: its cut may be another's.
  QHash<QString, QString> storedIdents;
  QSet<QString> takenIdents;

 private:
  void MagellanHandleVersion(const QString& body, MagellanTarget& target);
  void MagellanHandleWaypoint(const QString& body, MagellanTarget& target);
  void MagellanHandleRoute(const QString& body, MagellanTarget& target);
  void MagellanHandleTrackPoint(const QString& body, MagellanTarget& target);
  void AdvanceProgress(MagellanTarget& target);
  QString TransferIdent(const WaypointRecord& waypoint) const;

  bool overlong_ = false;  // dropping the rest of an overlong line
  bool running_ = false;
};

// The program's one receiver state (the counters live for the whole run; MagellanLine is
// cleared when a transfer starts).
MagellanReceiver& receiver();

}  // namespace bw::magellan
