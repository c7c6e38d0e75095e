/*
 * Fills the hooks through which the download windows, the Garmin packet handler and the Magellan
 * line reader reach one another, and installs the object the upload windows talk to. Requests go
 * out through downloadLink(). Decoded records come back through garminStoreRoutines() and
 * magellan::hooks(), and both routes lead to the same store routines, with datums, type and group
 * read from shared().transfer at each call. Magellan input takes one more step: MagellanTick moves
 * the port's bytes into a text that it shares with the line reader, whose address connectMagellan
 * hands over.
 */
#include "exchange/receiverconnect.h"

#include <QDateTime>
#include <QWidget>
#include <memory>

#include "exchange/downloadlink.h"
#include "exchange/exchangefileimport.h"
#include "exchange/garminlink.h"
#include "exchange/garminpackets.h"
#include "exchange/garminrecords.h"
#include "exchange/magellan.h"
#include "exchange/magellanlink.h"
#include "exchange/receivedstore.h"
#include "exchange/uploadlink.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/mainwinservices.h"
#include "store/state.h"

namespace bw::exchange {

namespace {

GarminReceiver& receiver() { return receiverLink().receiver; }

// The text the Magellan line reader works through; filled from the port's bytes at each tick.
QString& magellanText() {
  // A function-local static lives until the program ends, so the pointer to it that
  // connectMagellan stores in the hooks stays valid.
  static QString text;
  return text;
}

// The upload windows' receiver over the program's Garmin and Magellan code.
class ProgramReceiver : public UploadReceiver {
 public:
  QString TransferDevice() const override { return shared().transfer.TransferDevice; }
  void setTransferDevice(const QString& device) override { shared().transfer.TransferDevice = device; }
  // The call returns only a bool, so the reason for a failure is kept in refusal_ until the window
  // asks for it through ReceiverPortRefusal().
  bool OpenReceiverPort(const QString& device) override { return OpenMainReceiverPort(device, &refusal_); }
  QString ReceiverPortRefusal() const override { return refusal_; }
  void CloseReceiverPort() override { CloseMainReceiverPort(); }
  void StopLineReader() override { StopMainLineReader(); }
  int ReceiverProductId() const override { return receiver().ReceiverProductId; }
  // The cast keeps 16 bits, so only ids from -32768 to 32767 come back unchanged from
  // ReceiverProductId().
  void setReceiverProductId(int id) override { receiver().ReceiverProductId = int16_t(id); }
  bool ProtocolsPending() const override { return receiver().ProtocolsPending; }
  void setProtocolsPending(bool pending) override { receiver().ProtocolsPending = pending; }
  bool AbortSend() const override { return receiverLink().AbortSend; }
  void setAbortSend(bool abort) override { receiverLink().AbortSend = abort; }
  // The flag must match a table name exactly, case included. A name without a row is answered
  // false whatever the receiver can do, so a flag that upload code newly asks for needs a row here
  // first.
  bool Capability(const char* flag) const override {
    static const struct {
      const char* name;
      GarminProtocol protocol;
    } names[] = {{"A100", GarminProtocol::A100}, {"A200", GarminProtocol::A200}, {"A201", GarminProtocol::A201},
                 {"A400", GarminProtocol::A400}, {"D200", GarminProtocol::D200}, {"D201", GarminProtocol::D201},
                 {"D202", GarminProtocol::D202}, {"D210", GarminProtocol::D210}};
    for (const auto& n : names)
      if (qstrcmp(flag, n.name) == 0) return receiver().caps.has(n.protocol);
    return false;
  }
  bool HasWaypointRecordFormat(uint8_t pid) const override {
    // Count, the end marker of the enumeration, is taken as "no format". Asking with the live
    // receiver means the answer follows the capabilities known at the time of the call.
    return GarminEncodeFormat(pid, receiver()) != GarminProtocol::Count;
  }
  ReceiverIds Ids() const override {
    // Until the receiver named its own, the ids of the common link and command protocols.
    ReceiverIds ids;
    const GarminPacketIds& p = receiver().pids;
    const GarminCommandIds& c = receiver().cmds;
    // A zero id means the receiver has not named one, and the default in ReceiverIds stays:
    // PidRecords 0 leaves 27, while any other value replaces it. PidProductRequest is not taken
    // over at all and stays 254.
    auto take = [](uint8_t& into, uint8_t from) {
      if (from) into = from;
    };
    take(ids.PidRecords, p.PidRecords);
    take(ids.PidWaypointData, p.PidWaypointData);
    take(ids.PidProximityWaypoint, p.PidProximityWaypoint);
    take(ids.PidTransferComplete, p.PidTransferComplete);
    take(ids.PidRouteHeader, p.PidRouteHeader);
    take(ids.PidRouteWaypoint, p.PidRouteWaypoint);
    take(ids.PidRouteLink, p.PidRouteLink);
    take(ids.CmdTransferWaypoints, c.CmdTransferWaypoints);
    take(ids.CmdTransferProximity, c.CmdTransferProximity);
    take(ids.CmdTransferRoutes, c.CmdTransferRoutes);
    return ids;
  }
  // The exchange:: qualifier is needed: without it the name would find this member, which would
  // call itself without end. The same holds for GarminEncodeWaypoint below.
  bool GarminSendPacket(const QByteArray& packet) override { return exchange::GarminSendPacket(packet); }
  // The bool is ignored because the link records how the send ended, whereas the base class has to
  // infer it from the bool and AbortSend.
  SendOutcome LastSendOutcome(bool) const override { return receiverLink().LastSend; }
  QByteArray GarminEncodeWaypoint(uint8_t pid, QString& identifier, const QByteArray& latitude,
                                  const QByteArray& longitude, QString& comment, float proximity) override {
    return exchange::GarminEncodeWaypoint(pid, identifier, latitude, longitude, comment, proximity);
  }
  QString MagellanWaypointSentence(float latitude, float longitude, const QString& identifier,
                                   const QString& comment) override {
    return magellan::WaypointSentence(latitude, longitude, identifier, comment);
  }

 private:
  QString refusal_;
};

// Looked up at each use, not once at connection time, so the import hooks get the main window as
// it is when the user clicks, or null when there is none.
QWidget* mainWindow() {
  MainWindowServices* main = mainWindowServices();
  return main ? main->mainWidget() : nullptr;
}

// These lambdas capture nothing and fetch the receiver state when called, so connecting once is
// enough even though that state changes with each receiver.
void connectDownloads() {
  DownloadLink& link = downloadLink();
  // Each character stands for one packet byte: character 254 goes out as the single byte FE, where
  // UTF-8 would make two of it. The text must therefore hold no character above 255.
  link.GarminSendPacket = [](const QString& packet) { return exchange::GarminSendPacket(packet.toLatin1()); };
  link.RequestWaypoints = [] { RequestWaypoints(); };
  link.RequestProximityWaypoints = [] { RequestProximityWaypoints(); };
  link.RequestRoutes = [] { RequestRoutes(); };
  link.RequestTracks = [] { RequestTracks(); };
  link.ReceiverProductId = [] { return int(receiver().ReceiverProductId); };
  link.setReceiverProductId = [](int id) { receiver().ReceiverProductId = int16_t(id); };
  link.ProtocolsPending = [] { return receiver().ProtocolsPending; };
  link.setProtocolsPending = [](bool pending) { receiver().ProtocolsPending = pending; };
  link.setAbortSend = [](bool abort) { receiverLink().AbortSend = abort; };
  link.setMagellanWaypointCount = [](int n) { magellan::receiver().MagellanWaypointCount = n; };
  link.MagellanTrackPointCount = [] { return int(magellan::receiver().MagellanTrackPointCount); };
  link.setMagellanTrackPointCount = [](int n) { magellan::receiver().MagellanTrackPointCount = n; };
  // The versions of these three clicks without an argument call these very hooks, so passing the
  // window is what keeps a click from calling itself in a circle.
  link.ImportWaypointFile = [] { w_imp_wp_Click(mainWindow()); };
  link.ImportRouteFile = [] { w_imp_rt_Click(mainWindow()); };
  link.ImportTrackFile = [] { w_imp_tr_Click(mainWindow()); };
}

void connectGarminStoring() {
  GarminStoreRoutines& g = garminStoreRoutines();
  // The identifier that StoreWaypoint returns is dropped here; the Magellan hook for the same
  // routine hands it back to its reader.
  g.StoreWaypoint = [](double lat, double lon, const QString& ident, const QString& comment) {
    const TransferState& t = shared().transfer;
    StoreWaypoint(lat, lon, t.TransferSourceDatum, t.TransferTargetDatum, t.TransferType, t.TransferGroup, ident,
                  comment);
  };
  g.StoreProximityWaypoint = [](double lat, double lon, float metres, const QString& ident, const QString& comment) {
    const TransferState& t = shared().transfer;
    StoreProximityWaypoint(lat, lon, metres, t.TransferSourceDatum, t.TransferTargetDatum, t.TransferType,
                           t.TransferGroup, ident, comment);
  };
  g.StoreRoutePoint = [](double lat, double lon, const QString& ident, const QString& comment) {
    const TransferState& t = shared().transfer;
    StoreRoutePoint(lat, lon, t.TransferSourceDatum, t.TransferTargetDatum, t.TransferType, t.TransferGroup, ident,
                    comment);
  };
  // The route's key reaches CurrentRouteId when the route is written whole.
  g.StoreRouteHeader = [](QString& name, int16_t& number) { StoreRouteHeader(name, number); };
  g.StoreTrackPoint = [](double lat, double lon, uint32_t time, bool newTrack) {
    // StoreTrackPoint takes no arguments and works from these shared fields, so all four must be
    // set before the call, or a point would be stored with values of the one before.
    TransferState& t = shared().transfer;
    t.RxLatitude = lat;
    t.RxLongitude = lon;
    t.RxTime = ReceiverTimeToDate(time);
    t.RxNewTrack = newTrack;
    StoreTrackPoint();
  };
  // The count and the received objects are reset together, so a new run does not go on from what
  // an earlier one left.
  g.ResetTrackCount = [] {
    shared().transfer.TrackCount = 0;
    DiscardReceivedObjects();
  };
  g.CompleteTransfer = [] { CompleteReceivedObjects(); };
}

void connectMagellan() {
  magellan::MagellanHooks& h = magellan::hooks();
  h.receiverBuffer = &magellanText();
  // The Magellan identity goes into the Garmin receiver's fields on purpose: the download link and
  // ProgramReceiver read the product id from there for either kind of receiver.
  h.setIdentity = [](const magellan::Identity& id) {
    receiver().ReceiverProductId = int16_t(id.productId);
    receiver().ReceiverSoftwareVersion = id.software;
    receiver().ReceiverDescription = id.description;
  };
  // `ident` works both ways: it is the fallback when `name` is empty, and it comes back as the
  // identifier the store returned, which may differ from the one received.
  h.storeWaypoint = [](const magellan::Position& p, const QString& name, QString& ident, QString& comment) {
    const TransferState& t = shared().transfer;
    // The store fits the whole name, so that a cut one finds its own row.
    ident = StoreWaypoint(p.latitude, p.longitude, t.TransferSourceDatum, t.TransferTargetDatum, t.TransferType,
                          t.TransferGroup, name.isEmpty() ? ident : name, comment);
  };
  h.beginRoute = [](const QString& description, int number, int total) {
    BeginMagellanRouteSentence(description, number, total);
  };
  // This hook brings only an identifier, so the position is passed as 0, 0 and the comment as an
  // empty text.
  h.storeRoutePoint = [](QString& ident) {
    const TransferState& t = shared().transfer;
    StoreRoutePoint(0, 0, t.TransferSourceDatum, t.TransferTargetDatum, t.TransferType, t.TransferGroup, ident,
                    QString());
  };
  h.endRouteSentence = [] { EndMagellanRouteSentence(); };
  // Unlike the Garmin hook this one leaves RxNewTrack as it is; for Magellan the flag is cleared
  // separately, through clearNewTrack.
  h.storeTrackPoint = [](const magellan::TrackRecord& r) {
    TransferState& t = shared().transfer;
    t.RxLatitude = r.position.latitude;
    t.RxLongitude = r.position.longitude;
    // Receivers give UTC; kept as the clock reads, as Garmin times are.
    const QDateTime when = r.time.isValid() ? r.time : QDateTime::currentDateTimeUtc();
    // Rebuilding the value from its date and time drops the UTC mark, so 14:30 UTC stays 14:30 and
    // is not shifted to the computer's zone. A record without a valid time gets the current UTC
    // time.
    t.RxTime = jet::DayNumberFromDateTime(QDateTime(when.date(), when.time()));
    StoreTrackPoint();
  };
  h.clearNewTrack = [] { shared().transfer.RxNewTrack = false; };
  h.listComplete = [] { CompleteReceivedObjects(); };
  h.storeFailed = [](const QString& message) { NoteStoreFailure(message); };
}

}  // namespace

// A second call sets the same hooks again and replaces the upload receiver with a new one, so
// references taken from uploadReceiver() before it must not be kept.
void ConnectReceiverProtocols() {
  connectDownloads();
  connectGarminStoring();
  connectMagellan();
  SetUploadReceiver(std::make_shared<ProgramReceiver>());
}

void MagellanTick(QMdiArea* area) {
  QByteArray& bytes = receiverLink().ReceiverBuffer;
  if (!bytes.isEmpty()) {
    // Appended, not assigned, because a sentence may be cut between two ticks: "$PMG" now and
    // "NTRK" at the next must end up side by side. Latin-1 turns each byte into one character, so
    // a cut cannot split a character either.
    magellanText() += QString::fromLatin1(bytes);
    // The bytes are now in the text; left here, they would be added again at the next tick.
    bytes.clear();
  }
  // Called on a tick without new bytes as well, so the reader keeps its steady rhythm.
  magellan::gpstimer_Timer(area);
}

}  // namespace bw::exchange
