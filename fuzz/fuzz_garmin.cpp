// Arbitrary bytes through the Garmin link's receive side (frame cutting, checking,
// answering and packet handling with its record readers) and straight into every record
// reader and the waypoint encoder: nothing may crash, hang or do anything undefined.
//
// Set up once; each input starts from a fresh link state. The port, the transfer window
// and the storing routines are in-memory stand-ins: no files, timers or ports.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "exchange/garminframe.h"
#include "exchange/garminlink.h"
#include "exchange/garminpackets.h"
#include "exchange/garminrecords.h"
#include "store/state.h"

namespace {

using namespace bw::exchange;

class MemoryPort : public ReceiverPort {
 public:
  const char* pending = nullptr;  // the next arrival, read in place
  qsizetype pendingSize = 0;
  qsizetype written = 0;
  bool isOpen() const override { return true; }
  QByteArray read() override {
    const QByteArray out = QByteArray::fromRawData(pending, pendingSize);
    pendingSize = 0;
    return out;
  }
  bool write(const QByteArray& bytes) override {
    written += bytes.size();
    return true;
  }
};

class MemoryView : public GarminTransferView {
 public:
  QString gps, record;
  int minimum = 0, maximum = 0, value = 0;
  QString gpsLabel() const override { return gps; }
  void setGpsLabel(const QString& t) override { gps = t.left(4096); }
  void setRecordLabel(const QString& t) override { record = t; }
  int progressValue() const override { return value; }
  int progressMaximum() const override { return maximum; }
  void setProgress(int mn, int mx, int v) override {
    minimum = mn;
    maximum = mx;
    value = v;
  }
  void setProgressValue(int v) override { value = v; }
  void stopReplyTimer() override {}
  void transferComplete() override {}
  void setBusy(bool) override {}
  bool busy() const override { return false; }
  bool receivedWaypoints() const override { return true; }
  bool receivedRoutes() const override { return true; }
};

struct Rig {
  MemoryPort port;
  MemoryView view;
  double sink = 0;  // keeps the stored values alive so nothing is optimised away
  Rig() {
    SetReceiverPort(&port);
    SetGarminTransferView(&view);
    GarminStoreRoutines& s = garminStoreRoutines();
    s.StoreWaypoint = [this](double la, double lo, const QString& i, const QString& c) {
      sink += la + lo + i.size() + c.size();
    };
    s.StoreRoutePoint = s.StoreWaypoint;
    s.StoreProximityWaypoint = [this](double la, double lo, float p, const QString& i, const QString& c) {
      sink += la + lo + double(p) + i.size() + c.size();
    };
    s.StoreRouteHeader = [this](QString& n, int16_t& number) {
      sink += n.size();
      number = int16_t(number + 1);
    };
    s.StoreTrackPoint = [this](double la, double lo, uint32_t t, bool n) { sink += la + lo + t + n; };
  }
};

Rig& rig() {
  static Rig r;
  return r;
}

constexpr GarminWaypointKind kKinds[] = {GarminWaypointKind::Waypoint, GarminWaypointKind::RouteWaypoint,
                                         GarminWaypointKind::Proximity};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Rig& r = rig();
  resetReceiverLink();
  garminRouteState() = {};
  r.view = MemoryView{};
  r.port.pendingSize = 0;
  ReceiverLinkState& link = receiverLink();
  bw::shared().transfer.TransferDevice = kTransferGarmin;
  // Read in place: the readers must keep within the bytes they are given.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

  // The first byte chooses the receiver's formats (a product of the built-in table), the
  // second the size of each arrival, the rest is the stream.
  if (size >= 2) {
    link.receiver.ReceiverProductId = int16_t(data[0]);
    link.receiver.ReceiverSoftwareVersion = QString::number(data[0] * 2);
    GarminDefaultProtocols(link.receiver);
    // Arrivals of 2 to 65 bytes split frames anywhere, also inside a doubled DLE.
    const qsizetype chunk = qsizetype(data[1] % 64) + 2;
    for (qsizetype at = 2; at < bytes.size(); at += chunk) {
      r.port.pending = bytes.constData() + at;
      r.port.pendingSize = qMin(chunk, bytes.size() - at);
      Garmin_OnComm();
    }
  }

  // One format alone on the same bytes (the first byte picks it), read as each record kind.
  if (size >= 1) {
    GarminCapabilities caps;
    caps.set(GarminProtocol(data[0] % int(GarminProtocol::Count)));
    const QByteArray record = QByteArray::fromRawData(bytes.constData() + 1, bytes.size() - 1);
    GarminWaypointRecord w;
    for (GarminWaypointKind k : kKinds) ReadGarminWaypoint(caps, k, record, w);
    GarminRouteHeaderRecord h;
    ReadGarminRouteHeader(caps, record, h);
    GarminTrackPointRecord t;
    ReadGarminTrackPoint(caps, record, t);
    r.sink += w.latitude + h.number + t.time;
  }
  GarminReceiver protocols;
  GarminApplyProtocols(protocols, bytes, int(size / 3) + 1);

  // The encoder on texts taken from the input, in every format the array named.
  QString identifier = QString::fromLatin1(bytes.left(70)), comment = QString::fromLatin1(bytes.mid(70, 70));
  const QByteArray packet = GarminEncodeWaypoint(uint8_t(size), identifier, bytes.left(4), bytes.mid(4, 4), comment,
                                                 BytesToSingle(bytes, 8), protocols);
  if (packet.size() > 257) __builtin_trap();  // a record must fit one packet
  QByteArray frame = GarminFrame(packet), cut, restored;
  if (!CutGarminFrame(frame, cut) || !UnframeGarminPacket(cut, restored) || restored.left(packet.size()) != packet)
    __builtin_trap();  // whatever we frame must come back intact
  return 0;
}
