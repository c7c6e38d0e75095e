#pragma once
// Garmin data records: what is taken out of a received waypoint, proximity waypoint, route
// header or track point record, and how a waypoint record is built for sending. The
// receiver's capability flags choose the format; layouts are read field by field,
// little-endian, never by copying a struct.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "exchange/garmincapabilities.h"

namespace bw::exchange {

// The packet a waypoint record arrived in: it decides the formats tried and the handling of
// an empty D106 link identifier.
enum class GarminWaypointKind { Waypoint, RouteWaypoint, Proximity };

enum class GarminReadResult {
  Ok,
  NoFormat,  // no capability flag of the record's list is set
  TooShort,  // the data end before the last field read
};

struct GarminWaypointRecord {
  GarminProtocol format = GarminProtocol::Count;
  double latitude = 0, longitude = 0;  // degrees, north and east positive
  QString identifier;                  // fixed formats: up to the first 0 byte, blank-padded
  QString comment;
  float proximity = 0;  // metres; 0 for formats without a distance
};

struct GarminRouteHeaderRecord {
  GarminProtocol format = GarminProtocol::Count;
  int number = 0;  // route number (D200, D201); 0 for D202
  QString name;    // D201: the 20 comment bytes up to a 0 byte, blank-padded; D202: trimmed
};

// The time field of a track point that carries no time (a receiver without a fix yet).
constexpr uint32_t kGarminNoTime = 0xFFFFFFFF;

struct GarminTrackPointRecord {
  GarminProtocol format = GarminProtocol::Count;
  double latitude = 0, longitude = 0;
  uint32_t time = 0;     // seconds since 31 December 1989 00:00:00
  bool hasTime = false;  // false: the field held kGarminNoTime
  bool newTrack = false;
};

// Semicircles to degrees: × 180 / 2^31.
double SemicirclesToDegrees(int32_t semicircles);

// The format a record is read or written in, or GarminProtocol::Count when no flag of its
// list is set.
GarminProtocol GarminWaypointFormat(const GarminCapabilities& caps, GarminWaypointKind kind);
GarminProtocol GarminRouteHeaderFormat(const GarminCapabilities& caps);
GarminProtocol GarminTrackPointFormat(const GarminCapabilities& caps);

// A record without an identifier gives an empty one (fixed formats: blanks).
GarminReadResult ReadGarminWaypoint(const GarminCapabilities& caps, GarminWaypointKind kind, const QByteArray& data,
                                    GarminWaypointRecord& out);
GarminReadResult ReadGarminRouteHeader(const GarminCapabilities& caps, const QByteArray& data,
                                       GarminRouteHeaderRecord& out);
GarminReadResult ReadGarminTrackPoint(const GarminCapabilities& caps, const QByteArray& data,
                                      GarminTrackPointRecord& out);

// The format GarminEncodeWaypoint writes a record of packet id `packetId` in, or
// GarminProtocol::Count when the receiver names none that it can write.
GarminProtocol GarminEncodeFormat(uint8_t packetId, const GarminReceiver& receiver);

// Builds the packet [packetId][size][record] of one waypoint in the receiver's format.
// `latitude` and `longitude` are 4-byte int32 semicircles, least significant byte first;
// `distance` is the proximity distance in metres. For the proximity packet id the
// proximity formats are tried first, for any other id the waypoint formats. With no format
// flag set the record is empty (size 0). Where the format passes the identifier or the
// comment through FormatIdent, the caller's text comes back trimmed.
QByteArray GarminEncodeWaypoint(uint8_t packetId, QString& identifier, const QByteArray& latitude,
                                const QByteArray& longitude, QString& comment, float distance,
                                const GarminReceiver& receiver);

}  // namespace bw::exchange
