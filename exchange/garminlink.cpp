#include "exchange/garminlink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "exchange/garminframe.h"
#include "exchange/garminpackets.h"
#include "exchange/garminrecords.h"
#include "exchange/magellan.h"
#include "exchange/magellanlink.h"
#include "platform/comm/commcontrol.h"
#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/comm_texts.h"
#include "texts/garmin_texts.h"

namespace bw::exchange {

namespace {

ReceiverLinkState& linkState() {
  static ReceiverLinkState s;
  return s;
}

ReceiverPort*& currentPort() {
  static ReceiverPort* p = nullptr;
  return p;
}

// The main window's serial control as the link's port.
class CommReceiverPort : public ReceiverPort {
 public:
  explicit CommReceiverPort(comm::CommControl* c) : control_(c) {}
  bool isOpen() const override { return control_ && control_->PortOpen(); }
  QByteArray read() override { return control_ ? control_->Input().toLatin1() : QByteArray(); }
  bool write(const QByteArray& bytes) override { return control_ && control_->Output(bytes); }

 private:
  QPointer<comm::CommControl> control_;
};

std::unique_ptr<CommReceiverPort>& commPort() {
  static std::unique_ptr<CommReceiverPort> p;
  return p;
}

// The receiver kind is the transfer commands' choice in the shared transfer state.
bool isGarmin() { return shared().transfer.TransferDevice == kTransferGarmin; }
bool isMagellan() { return shared().transfer.TransferDevice == kTransferMagellan; }

void yieldOnce() {
  if (receiverLinkHooks().yield) {
    receiverLinkHooks().yield();
    return;
  }
  if (!QCoreApplication::instance()) return;
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void pauseFor(int ms) {
  if (receiverLinkHooks().pause)
    receiverLinkHooks().pause(ms);
  else
    QThread::msleep(ulong(ms));
}

void sendAnswer(uint8_t id) {
  ReceiverPort* port = currentPort();
  if (!port || !port->isOpen()) return;
  QByteArray packet;
  packet.append(char(id));
  packet.append(char(2));
  packet.append(char(linkState().RxPacketId));
  packet.append('\0');
  port->write(GarminFramePacket(packet));
}

}  // namespace

ReceiverLinkState& receiverLink() { return linkState(); }

void resetReceiverLink() { linkState() = ReceiverLinkState{}; }

ReceiverLinkHooks& receiverLinkHooks() {
  static ReceiverLinkHooks h;
  return h;
}

void SetReceiverPort(ReceiverPort* port) { currentPort() = port; }
ReceiverPort* receiverPort() { return currentPort(); }

int ReceiverPortNumber() {
  const QString first = shared().settings.PortNumber[0].section(QLatin1Char(','), 0, 0).trimmed();
  return WholeVal(first, -1);
}

QString ReceiverNotFoundText(bool garmin) {
  const auto& t = shared().texts;
  const int port = ReceiverPortNumber();
  return TextReceiverNotFound(garmin ? t.MsgNoGarminFoundOrNot : t.MsgNoMagellanFound, garmin, port,
                              comm::DevicePathForPort(port));
}

bool OpenReceiverPortFor(comm::CommControl& port, bool magellan, QString* refusal) {
  if (port.PortOpen()) port.setPortOpen(false);
  const int number = ReceiverPortNumber();
  port.setSettings(magellan ? QStringLiteral("4800,n,8,1") : QStringLiteral("9600,n,8,1"));
  port.setRThreshold(1);
  port.setInputLen(0);
  if (number < 1 || number > 255) {
    if (refusal) *refusal = PortWithoutNumberText(1);
    return false;
  }
  port.setCommPort(number);
  port.setUse(ReceiverTransferUse());
  if (port.setPortOpen(true)) return true;
  port.setPortOpen(false);
  if (refusal) *refusal = PortNotOpenedText(port, shared().texts.MsgCommSettingsNotCorrectPlease);
  return false;
}

void ConnectReceiverPort(comm::CommControl* control) {
  commPort() = std::make_unique<CommReceiverPort>(control);
  SetReceiverPort(commPort().get());
  if (control) QObject::connect(control, &comm::CommControl::OnComm, control, [] { Garmin_OnComm(); });
}

void Garmin_OnComm() {
  ReceiverLinkState& s = linkState();
  ReceiverPort* port = currentPort();
  if (!port || !(isGarmin() || isMagellan())) return;
  const QByteArray bytes = port->read();
  s.BytesReceived += quint64(bytes.size());
  s.ReceiverBuffer.append(bytes);
  if (!isGarmin()) return;
  // Every complete frame is taken now: a receiver sends its product data and protocol
  // array back to back, and nothing else would raise another receive event for the second.
  QByteArray frame;
  while (isGarmin() && CutGarminFrame(s.ReceiverBuffer, frame)) GarminReceiveFrame(frame);
}

void GarminReceiveFrame(const QByteArray& frame) {
  ReceiverLinkState& s = linkState();
  QByteArray packet;
  const bool good = UnframeGarminPacket(frame, packet);
  if (packet.isEmpty()) return;  // no room for id, size and checksum: no meaning
  // The flags tell whether this packet was itself an ACK or NAK. An answer that came
  // earlier in the same arrival stays set for the sender still waiting on it.
  const bool ackBefore = s.AckReceived, nakBefore = s.NakReceived;
  s.AckReceived = false;
  s.NakReceived = false;
  if (good) {
    ++s.PacketsReceived;
    GarminHandlePacket(packet);
  } else {
    // A damaged copy is not acted on; the NAK below brings the packet again.
    s.RxPacketId = uint8_t(packet[0]);
    if (s.RxPacketId == PidAck || s.RxPacketId == PidNak) return;
  }
  const bool wasAnswer = s.AckReceived || s.NakReceived;
  s.AckReceived = s.AckReceived || ackBefore;
  s.NakReceived = s.NakReceived || nakBefore;
  if (wasAnswer) return;
  if (good)
    GarminSendAck();
  else
    GarminSendNak();
}

QByteArray GarminFramePacket(const QByteArray& packet) {
  if (isGarmin()) return GarminFrame(packet);
  if (isMagellan()) return magellan::CloseSentence(QString::fromLatin1(packet)).toLatin1();
  return {};
}

bool GarminSendPacket(const QByteArray& packet) {
  ReceiverLinkState& s = linkState();
  ReceiverPort* port = currentPort();
  s.LastSend = SendOutcome::NotWritten;
  // Every send starts afresh: an abort that ended an earlier wait (a receiver not found)
  // must not end this one before it begins.
  s.AckReceived = s.NakReceived = s.AbortSend = false;
  if (isMagellan()) {
    const QByteArray sentence = GarminFramePacket(packet);
    if (!port || !port->write(sentence + "\r\n")) return false;
    s.LastSend = SendOutcome::Taken;
    return true;
  }
  if (!isGarmin()) return false;
  const QByteArray frame = GarminFramePacket(packet);
  // A timer keeps the waits turning when no other event comes, so the limit is seen.
  QTimer tick;
  if (QCoreApplication::instance()) tick.start(50);
  const int limit = receiverLinkHooks().replyLimitMs;
  const int resendAfter = limit > 0 ? std::max(1, limit / kUnansweredSends) : 0;
  int sends = 0;  // refused sends
  for (;;) {
    // The frame goes out until an answer comes; a receiver that lost it answers the copy.
    for (int unanswered = 0;;) {
      s.AckReceived = s.NakReceived = s.AbortSend = false;
      if (!port || !port->write(frame)) {
        s.LastSend = SendOutcome::NotWritten;
        return false;
      }
      ++unanswered;
      QElapsedTimer waited;
      waited.start();
      while (!s.AckReceived && !s.NakReceived && !s.AbortSend && !(resendAfter > 0 && waited.elapsed() > resendAfter)) {
        yieldOnce();
        port = currentPort();
      }
      if (s.AckReceived || s.NakReceived || s.AbortSend) break;
      if (unanswered >= kUnansweredSends) {
        s.AbortSend = true;  // the receiver is silent: whoever waits on this send sees why it failed
        s.LastSend = SendOutcome::Unanswered;
        return false;
      }
    }
    ++sends;
    if (s.AckReceived) {
      s.LastSend = SendOutcome::Taken;
      return true;
    }
    if (s.AbortSend) {
      s.LastSend = SendOutcome::Unanswered;
      return false;
    }
    if (sends >= 5) {
      const bool goOn =
          ui::ShowMessage(TextGarminErrorSendingPacket(), ui::Icon::None, ui::Buttons::YesNo) == ui::Answer::Yes;
      s.LastSend = goOn ? SendOutcome::Skipped : SendOutcome::Refused;
      return goOn;
    }
    pauseFor(2000);
    ui::Beep();
    port = currentPort();
  }
}

void ClearReceiveBuffers() {
  linkState().ReceiverBuffer.clear();
  if (QString* text = magellan::hooks().receiverBuffer) text->clear();
  magellan::receiver().ClearLine();
}

quint64 ReadableReceived() {
  return linkState().PacketsReceived + quint64(std::max(0L, magellan::receiver().goodLines));
}

void GarminSendAck() { sendAnswer(PidAck); }
void GarminSendNak() { sendAnswer(PidNak); }

QByteArray GarminEncodeWaypoint(uint8_t packetId, QString& identifier, const QByteArray& latitude,
                                const QByteArray& longitude, QString& comment, float distance) {
  return GarminEncodeWaypoint(packetId, identifier, latitude, longitude, comment, distance, linkState().receiver);
}

namespace {

bool requestGarmin(uint8_t command) { return GarminSendPacket(GarminCommandPacket(linkState().receiver, command)); }

// Sends a Magellan request with the window's hourglass on, then waits while `waiting`.
bool sendMagellan(magellan::Command command) { return GarminSendPacket(magellan::CommandSentence(command).toLatin1()); }

bool g_heardNoise = false;

// Waits while `waiting`; false when the receiver sent nothing readable for the reply limit.
bool waitWhile(const std::function<bool()>& waiting) {
  QTimer tick;
  if (QCoreApplication::instance()) tick.start(50);
  const ReceiverLinkState& s = linkState();
  quint64 seen = ReadableReceived();
  quint64 bytesSeen = s.BytesReceived;
  QElapsedTimer quiet;
  quiet.start();
  g_heardNoise = false;
  while (waiting()) {
    yieldOnce();
    if (const quint64 now = ReadableReceived(); now != seen) {
      seen = now;
      bytesSeen = s.BytesReceived;
      quiet.restart();
    } else if (const int limit = receiverLinkHooks().replyLimitMs; limit > 0 && quiet.elapsed() > limit) {
      g_heardNoise = s.BytesReceived != bytesSeen;
      return false;
    }
  }
  return true;
}

bool viewBusy() {
  GarminTransferView* v = garminTransferView();
  return v && v->busy();
}

void setBusy() {
  if (GarminTransferView* v = garminTransferView()) v->setBusy(true);
}

void magellanRequest(magellan::Command sentence) {
  setBusy();
  if (sendMagellan(sentence)) waitWhile(viewBusy);
}

}  // namespace

bool RequestWaypoints() {
  if (isGarmin()) return requestGarmin(linkState().receiver.cmds.CmdTransferWaypoints);
  if (isMagellan()) magellanRequest(magellan::Command::Waypoint);
  return false;
}

bool RequestProximityWaypoints() {
  if (isGarmin()) return requestGarmin(linkState().receiver.cmds.CmdTransferProximity);
  return false;
}

bool RequestRoutes() {
  if (isGarmin()) return requestGarmin(linkState().receiver.cmds.CmdTransferRoutes);
  if (!isMagellan()) return false;
  setBusy();
  if (!sendMagellan(magellan::Command::Waypoint)) return false;
  const bool answered = waitWhile([] {
    GarminTransferView* v = garminTransferView();
    return v && !v->receivedWaypoints();
  });
  if (!answered || !sendMagellan(magellan::Command::Route)) return false;
  waitWhile([] {
    GarminTransferView* v = garminTransferView();
    return v && !v->receivedRoutes();
  });
  return false;
}

bool RequestTracks() {
  if (isGarmin()) return requestGarmin(linkState().receiver.cmds.CmdTransferTracks);
  if (isMagellan()) magellanRequest(magellan::Command::Track);
  return false;
}

bool MagellanWaitHeardNoise() { return g_heardNoise; }

}  // namespace bw::exchange
