#pragma once
// What the download windows and the transfer commands use of the receiver protocols, the
// exchange-file imports and the main window. The protocol code and the main window fill
// these in; tests put a fake receiver in their place. An empty function skips its step
// (a request that cannot be sent, an import that is not there).
#include <QString>
#include <QtGlobal>
#include <functional>

class QTimer;
class QWidget;

namespace bw::comm {
class CommControl;
}

namespace bw::exchange {

struct DownloadLink {
  // ---- Garmin link layer: sends a packet given as byte text (packet id, size, data
  // ---- bytes) on the receiver port; true once sent and acknowledged.
  std::function<bool(const QString& packet)> GarminSendPacket;

  // ---- Transfer requests. The Garmin forms return once the request is acknowledged; the
  // ---- Magellan forms wait (yielding) until the window's TransferComplete ends the transfer.
  std::function<void()> RequestWaypoints, RequestProximityWaypoints, RequestRoutes, RequestTracks;

  // ---- State of the protocol code the windows set and watch.
  std::function<int()> ReceiverProductId;  // 0 until the receiver has identified itself
  std::function<void(int)> setReceiverProductId;
  std::function<bool()> ProtocolsPending;  // Garmin: capabilities not settled yet
  std::function<void(bool)> setProtocolsPending;
  std::function<void(bool)> setAbortSend;  // ends a send that still waits for its acknowledgement
  // Drops what an earlier transfer left unread in the receive buffers.
  std::function<void()> ClearReceiveBuffers;
  // Every byte the receiver port has received so far, what of it read as packets or
  // sentences, and how long a running Garmin transfer lets the receiver send nothing
  // readable before it ends the transfer.
  std::function<quint64()> BytesReceived;
  std::function<quint64()> ReadableReceived;
  std::function<int()> SilenceLimitMs;
  // Magellan lines dropped as damaged so far (counted on from one transfer to the next).
  std::function<long()> DamagedLines;
  std::function<void(int)> setMagellanWaypointCount;
  std::function<int()> MagellanTrackPointCount;
  std::function<void(int)> setMagellanTrackPointCount;

  // ---- Exchange files: the waypoint, route and track file imports of the Brimwave submenu.
  std::function<void()> ImportWaypointFile, ImportRouteFile, ImportTrackFile;

  // ---- The main window: its receiver port, its 500 ms Magellan line timer, and its active
  // ---- child window (null when none).
  std::function<comm::CommControl*()> garminPort;
  std::function<QTimer*()> gpstimer;
  std::function<QWidget*()> activeChild;
  // Opens a download window by name ("gpsdwps", "gpsdrts", "gpsdtrk") as a child window of
  // the main window and returns it.
  std::function<QWidget*(const QString& window)> showChild;
};

DownloadLink& downloadLink();
// Back to the built-in state: the protocol state is kept in plain variables here, the
// received bytes and the silence limit are the receiver link's, every other function is
// empty.
void resetDownloadLink();

}  // namespace bw::exchange
