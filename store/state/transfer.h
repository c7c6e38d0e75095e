#pragma once
// The one set of receiver-transfer state: the receiver kind of the transfer window opened
// last, the choices of the download windows, the received record and the keys of the
// objects that receive points. Owned by exchange/.
#include <QString>
#include <cstdint>

namespace bw {

struct TransferState {
  // "Garmin" or "Magellan"; written only by the transfer commands, kept after the window closes.
  QString TransferDevice;

  // Choices of the download windows (keys of Waypoint types, Waypoint groups and Datums).
  int32_t TransferType = 0;
  int32_t TransferGroup = 0;
  int32_t TransferSourceDatum = 0;  // the WGS-84 row: receivers send WGS-84 positions
  int32_t TransferTargetDatum = 0;

  // The record just received, set by the protocol handlers before each store.
  double RxLatitude = 0, RxLongitude = 0;  // degrees, north and east positive
  float RxProximity = 0;                   // metres
  double RxTime = 0;                       // date number
  bool RxNewTrack = false;

  // Keys carried from one stored record to the next.
  int32_t CurrentWaypointId = 0;
  int16_t CurrentRouteId = 0;
  int32_t CurrentTrackId = 0;
  // Number in the next generated track name.
  int16_t TrackCount = 0;
};

}  // namespace bw
