#pragma once
// What the two receiver upload windows (`gpsgwps`, `gpsgrts`) need of the receiver link and
// the two receiver protocols: the port, the identification state, the capability flags,
// the packet and command ids, and the routines that build and send packets. The windows
// speak only to the one UploadReceiver installed here; the program installs the one over
// its Garmin and Magellan code, tests install a fake receiver.
//
// Byte texts: a packet is a QByteArray, one byte per byte of the packet (id, size, data),
// not framed; a Magellan sentence is its text from "$" to the last field, without "*",
// checksum and CR LF (GarminSendPacket closes and writes it).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "exchange/garminlink.h"

namespace bw::exchange {

// Fixed ids of the receiver's link and command protocols (the L001 and A010 values).
struct ReceiverIds {
  uint8_t PidProductRequest = 254;
  uint8_t PidRecords = 27;
  uint8_t PidWaypointData = 35;
  uint8_t PidProximityWaypoint = 19;
  uint8_t PidTransferComplete = 12;
  uint8_t PidRouteHeader = 29;
  uint8_t PidRouteWaypoint = 30;
  uint8_t PidRouteLink = 98;
  uint8_t CmdTransferWaypoints = 7;
  uint8_t CmdTransferProximity = 3;
  uint8_t CmdTransferRoutes = 4;
};

class UploadReceiver {
 public:
  virtual ~UploadReceiver() = default;

  // "Garmin" or "Magellan": the receiver kind of the transfer window opened last.
  virtual QString TransferDevice() const = 0;
  virtual void setTransferDevice(const QString& device) = 0;

  // Closes the receiver port when open and opens it for the device: Garmin "9600,n,8,1",
  // binary input; Magellan "4800,n,8,1", text input, and the main window's line reader
  // timer running. False when any step failed (the port is then closed again).
  virtual bool OpenReceiverPort(const QString& device) = 0;
  // Why the last OpenReceiverPort failed, in the user's words; empty: not known (the
  // window then says "Comm settings not correct, please run setup").
  virtual QString ReceiverPortRefusal() const { return {}; }
  virtual void CloseReceiverPort() = 0;
  // Stops the main window's Magellan line reader timer when it runs (window unload).
  virtual void StopLineReader() = 0;

  // Identity written by the packet handler and the Magellan version reader.
  virtual int ReceiverProductId() const = 0;
  virtual void setReceiverProductId(int id) = 0;
  virtual bool ProtocolsPending() const = 0;
  virtual void setProtocolsPending(bool pending) = 0;
  // Set by the windows' reply time-out to end a pending wait of GarminSendPacket.
  virtual bool AbortSend() const = 0;
  virtual void setAbortSend(bool abort) = 0;

  // A flag of GarminCapabilities by its name: "A100", "A200", "A201", "A400", "D200",
  // "D201", "D202", "D210".
  virtual bool Capability(const char* flag) const = 0;
  virtual ReceiverIds Ids() const = 0;

  // Frames and writes a packet or closes and writes a sentence; Garmin waits for the
  // answer, yielding to the message loop. True: acknowledged (or written, Magellan).
  virtual bool GarminSendPacket(const QByteArray& packet) = 0;
  // How the last GarminSendPacket ended; `sent` is what it returned. This one knows only
  // that: an unanswered send sets AbortSend, any other failure counts as refused.
  virtual SendOutcome LastSendOutcome(bool sent) const {
    if (sent) return SendOutcome::Taken;
    return AbortSend() ? SendOutcome::Unanswered : SendOutcome::Refused;
  }
  // True when the receiver's capabilities name a record format that GarminEncodeWaypoint
  // writes for packet id `pid`; without one the record would go out empty.
  virtual bool HasWaypointRecordFormat(uint8_t pid) const = 0;
  // The waypoint record for packet id `pid` in the receiver's format: the packet text id,
  // size, data. Identifier and comment come back as the record formatted them.
  virtual QByteArray GarminEncodeWaypoint(uint8_t pid, QString& identifier, const QByteArray& latitude,
                                          const QByteArray& longitude, QString& comment, float proximity) = 0;
  // The $PMGNWPL sentence of one waypoint: latitude and longitude in degrees (north and
  // east positive), field 7 the identifier and field 8 the comment as given.
  virtual QString MagellanWaypointSentence(float latitude, float longitude, const QString& identifier,
                                           const QString& comment) = 0;
};

// The installed receiver; never null (a receiver that refuses everything until the
// program installs its own).
UploadReceiver& uploadReceiver();
// Installs a receiver; null installs the refusing one again.
void SetUploadReceiver(std::shared_ptr<UploadReceiver> receiver);

// The program's receiver port `Garmin` of the main window set up as OpenReceiverPort
// describes; the port number is the first entry of setting "COMM"/"Port". Used by the
// program's receiver; false when the port cannot be set up or opened.
bool OpenMainReceiverPort(const QString& device, QString* refusal = nullptr);
void CloseMainReceiverPort();
void StopMainLineReader();

}  // namespace bw::exchange
