#pragma once
// The receiver link: the receive event of the receiver port, frame checking and answering,
// and sending with acknowledgement, refusal and resend. It carries both receiver kinds;
// TransferDevice ("Garmin" or "Magellan") picks the branch.
//
// The port is reached through ReceiverPort so tests and the fuzz target can stand in for
// it; ConnectReceiverPort binds the main window's serial control `Garmin`.
#include <QByteArray>
#include <QString>
#include <functional>

#include "exchange/garmincapabilities.h"

namespace bw::comm {
class CommControl;
}

namespace bw::exchange {

// How the last GarminSendPacket ended, so that an upload can tell what the receiver took.
enum class SendOutcome {
  Taken,       // acknowledged (Magellan: written)
  Skipped,     // refused five times; the user chose to go on without it
  Refused,     // refused five times; the user chose to stop
  Unanswered,  // no answer, or the wait was aborted
  NotWritten,  // the port was closed or the write failed (a receiver unplugged)
};

// The process-wide state of receiver transfers that the link and the Garmin packet
// handling share with the transfer windows. One transfer runs at a time.
struct ReceiverLinkState {
  QByteArray ReceiverBuffer;    // received bytes not yet consumed; cleared when a transfer starts
  quint64 BytesReceived = 0;    // counts every byte read, so a wait can tell a silent receiver
  quint64 PacketsReceived = 0;  // Garmin frames whose checksum held: a receiver sending noise is not heard
  SendOutcome LastSend = SendOutcome::Taken;
  bool AckReceived = false;  // set when an ACK arrives; cleared before each send
  bool NakReceived = false;  // set when a NAK arrives; cleared before each send
  bool AbortSend = false;    // set by a window's reply time-out to end a pending send
  uint8_t RxPacketId = 0;    // the packet being handled; ACK and NAK echo it
  uint8_t RxPacketSize = 0;
  QByteArray RxPacketData;
  GarminReceiver receiver;  // identity, capabilities and ids of the connected receiver
};

ReceiverLinkState& receiverLink();
// Back to the state of a fresh start (tests; the fuzz target before each input).
void resetReceiverLink();

inline const QString kTransferGarmin = QStringLiteral("Garmin");
inline const QString kTransferMagellan = QStringLiteral("Magellan");

// What the link needs of a serial port.
class ReceiverPort {
 public:
  virtual ~ReceiverPort() = default;
  virtual bool isOpen() const = 0;
  virtual QByteArray read() = 0;                    // everything that waits
  virtual bool write(const QByteArray& bytes) = 0;  // false when closed or the write failed
};

// The port the link reads and writes; nullptr: none (sends fail, answers are dropped).
// The caller keeps ownership.
void SetReceiverPort(ReceiverPort* port);
ReceiverPort* receiverPort();
// Binds the main window's receiver control: its receive event runs Garmin_OnComm.
void ConnectReceiverPort(comm::CommControl* control);
// The number of the port the transfers open: the first entry of the receiver's port setting
// ("1" or "1,2"); -1 when it holds no number.
int ReceiverPortNumber();
// The message of a receiver that did not answer, naming the port tried (its device included).
QString ReceiverNotFoundText(bool garmin);
// Sets up and opens the receiver port of every transfer window: closed first when open, the
// port number of ReceiverPortNumber, "9600,n,8,1" (Garmin) or "4800,n,8,1" (Magellan), a
// receive event for every byte, whole-buffer reads. False, the port closed and `refusal`
// the message for the user, when the setting has no port number or the port cannot be
// opened (another part of the program holding the device is named).
bool OpenReceiverPortFor(comm::CommControl& port, bool magellan, QString* refusal);

// A receiver that has sent nothing readable for this long (nothing at all, or only bytes
// that make no packet or sentence) has gone: whatever waits on it ends with a message.
inline constexpr int kReceiverSilenceMs = 15000;
// A packet that gets no answer is sent this many times in all, evenly over the silence
// limit, before the send fails: a receiver answers within a few seconds or not at all.
inline constexpr int kUnansweredSends = 3;

// Waiting and pausing, replaceable by tests. `yield` runs one turn of the message loop
// (default: waits for the next event, woken at least every 50 ms); `pause` blocks for the
// given milliseconds (default: sleeps). `replyLimitMs` is the silence limit every wait on
// the receiver uses (0: no limit); tests shorten it.
struct ReceiverLinkHooks {
  std::function<void()> yield;
  std::function<void(int ms)> pause;
  int replyLimitMs = kReceiverSilenceMs;
};
ReceiverLinkHooks& receiverLinkHooks();

// The receive event of the receiver port. Magellan: the text is appended to
// ReceiverBuffer for the line reader. Garmin: the bytes are appended and every complete
// frame is cut and handed to GarminReceiveFrame. Any other device: the port is not read.
void Garmin_OnComm();

// Checks one frame (start DLE through ETX), hands its packet to GarminHandlePacket and
// answers it with ACK (good) or NAK (bad checksum). ACK and NAK packets are not answered;
// a damaged packet is not handled, the receiver sends it again.
void GarminReceiveFrame(const QByteArray& frame);

// Garmin: the frame of a packet (id, size, data). Magellan: the sentence closed with "*"
// and its checksum. Any other device: empty.
QByteArray GarminFramePacket(const QByteArray& packet);

// Frames and writes a packet. Garmin: waits, yielding to the message loop, for the
// receiver's answer; a refusal is sent again after 2000 ms and a beep, at most five sends in
// all, then the user is asked "Error sending packet, continue?". A packet without an answer
// is sent again after a third of the silence limit, three times in all; then the send fails
// with AbortSend set. True: acknowledged, or the user chose to go on. Magellan: writes the
// sentence with CR LF; true when written. LastSend tells which of these it was.
bool GarminSendPacket(const QByteArray& packet);

// A transfer begins: what an earlier one left unread (a half frame, a half Magellan line
// after an abort) is dropped, so that it cannot spoil the first record of this one.
void ClearReceiveBuffers();

// What the receiver has sent that read as a packet (Garmin, checksum good) or a sentence
// (Magellan, checksum good) so far; a wait on the receiver watches this, not the bytes.
quint64 ReadableReceived();

// ACK and NAK of the packet in RxPacketId, written only while the port is open.
void GarminSendAck();
void GarminSendNak();

// The waypoint record of the connected receiver (see garminrecords.h).
QByteArray GarminEncodeWaypoint(uint8_t packetId, QString& identifier, const QByteArray& latitude,
                                const QByteArray& longitude, QString& comment, float distance);

// The transfer requests. Garmin: the command packet of the transfer, sent with
// GarminSendPacket; true when acknowledged. Magellan: the request sentences with the
// transfer window's hourglass on, waiting (yielding) until its TransferComplete takes the
// hourglass off, or for routes until it sets ReceivedWPTS and then ReceivedRTE (see
// GarminTransferView); always false. A Magellan wait also ends when the receiver has sent
// nothing readable for replyLimitMs: the window is then still busy, and ends the transfer
// itself (MagellanWaitHeardNoise tells whether bytes came meanwhile).
// There is no Magellan proximity request.
bool RequestWaypoints();
bool RequestProximityWaypoints();
bool RequestRoutes();
bool RequestTracks();
// The last Magellan wait ended on a receiver that sent bytes, but no sentence, for the limit.
bool MagellanWaitHeardNoise();

}  // namespace bw::exchange
