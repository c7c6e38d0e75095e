#pragma once
// What the three upload windows compute without a widget: the selection queries, the
// identifiers and comments sent for a waypoint, the route header record, the Magellan route
// sentences and the reading of a typed route number.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "guidance/waypointidentifiers.h"
#include "store/typednumber.h"

namespace bw::jet {
class Database;
}

namespace bw::exchange {

class UploadReceiver;
struct ReceiverIds;

// The most records one Garmin upload can announce: its count packet holds a 16-bit signed
// number.
inline constexpr int kMostGarminRecords = 32767;

// Keys as the selection writes them: each with a blank in front (a minus sign instead for
// a negative key), joined by ", ": {3, 12} gives " 3,  12".
QString UploadKeyList(const QList<int>& keys);

// The waypoints of the chosen groups (any group when none) and types, ordered by group and
// description. Empty when no type is chosen.
QString NmeaUploadSql(const QList<int>& groups, const QList<int>& types);
// The same limited to proximity waypoints (a proximity distance above 0) or to ordinary
// ones (none, or 0).
QString ReceiverUploadSql(const QList<int>& groups, const QList<int>& types, bool proximity);

// What the waypoint and route uploads send a receiver for waypoint `key` named `name`, 6
// characters: the identifier its name makes (guidance::ReceiverRule), the same in both
// uploads. With automatic numbering, or a custom base (`customBase`, always numbered), the
// waypoint's number glued to the name's identifier or the base
// (guidance::WaypointNumbers::numbered): a waypoint's place in an upload is another
// waypoint's in the next, and a receiver keeps one waypoint per identifier. A name or base
// that gives no identifier of its own goes by the waypoint's number whatever the numbering,
// and so does one whose identifier another waypoint's name makes or another waypoint goes by.
guidance::PeerIdentifier ReceiverUploadIdentifier(guidance::WaypointNumbers& numbers, long long key,
                                                  const QString& name, const std::optional<QString>& customBase,
                                                  bool autoNumber);
// The 40-character comment: the memo up to a 0 byte through FormatIdent mode 2, or 40
// blanks.
QString UploadComment(const std::optional<QString>& memo);
// The proximity distance handed to the receiver: nautical miles x 1852, in metres; 0 for
// a value that is missing, not finite or negative.
float ProximityMetres(const std::optional<double>& nauticalMiles);

// Latitude or longitude as Garmin semicircles, 4 bytes least significant first, through the
// bridge library; nullopt when the value is not finite or out of range, or the library
// cannot be called.
std::optional<QByteArray> SemicircleBytes(double degrees);

// The transfer-complete packet: the command id as a 16-bit number, as the command packets
// carry it (a receiver reads two bytes).
QByteArray TransferCompletePacket(const ReceiverIds& ids, uint8_t command);
// The route link packet after each route waypoint: a D210 record of class 0 (line), an
// all-zero subclass and an empty identifier with its terminating zero, 21 bytes.
QByteArray RouteLinkPacket(const ReceiverIds& ids);

// The route header record's data in the first format the receiver has of D200, D201,
// D202 (D200 when it names none): route number as one byte and/or the description through
// FormatIdent(20, mode 2), which D201 shows as the route's comment and by which alone D202
// names the route. A description that gives no text of its own (another alphabet, no
// letter A-Z or digit) goes as the route number instead, and `numbered` (when given) says
// so.
QByteArray RouteHeaderData(const UploadReceiver& receiver, int routeNumber, const QString& description,
                           bool* numbered = nullptr);

// Magellan route sentences, without checksum: sentences in all for n points; a point list
// of two identifiers; the closing route message.
int MagellanRouteSentenceCount(int points);
QString MagellanRoutePointList(int total, int number, int route, const QString& first, const QString& second);
QString MagellanRouteMessage(int total, int number, int route);

// The route numbers the upload can send: one byte to a Garmin receiver, a 16-bit number
// to a Magellan one. A typed number beyond them is refused before anything is sent.
NumberRange RouteNumberRange(bool garmin);

// The key of the last row of Datums whose description begins with "WGS-84"; nullopt when
// there is none.
std::optional<int> Wgs84DatumKey(jet::Database& db);

}  // namespace bw::exchange
