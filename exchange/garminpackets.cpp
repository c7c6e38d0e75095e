#include "exchange/garminpackets.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <utility>

#include "exchange/garminframe.h"
#include "exchange/garminlink.h"
#include "exchange/garminrecords.h"
#include "exchange/receivedstore.h"
#include "platform/jet/error.h"
#include "platform/ui/messagebox.h"
#include "texts/commontexts.h"
#include "texts/garmin_texts.h"

namespace bw::exchange {

// ---- the transfer window -------------------------------------------------------------

namespace {

template <typename T>
T* control(const QPointer<QWidget>& w, const char* name) {
  return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
}

}  // namespace

QString WidgetTransferView::gpsLabel() const {
  QLabel* l = control<QLabel>(window_, "LabelGPS");
  return l ? l->text() : QString();
}

void WidgetTransferView::setGpsLabel(const QString& text) {
  if (QLabel* l = control<QLabel>(window_, "LabelGPS")) l->setText(text);
}

void WidgetTransferView::setRecordLabel(const QString& text) {
  if (QLabel* l = control<QLabel>(window_, "LabelWP")) l->setText(text);
}

int WidgetTransferView::progressValue() const {
  QProgressBar* p = control<QProgressBar>(window_, "ProgressBar1");
  return p ? qMax(p->value(), p->minimum()) : 0;
}

int WidgetTransferView::progressMaximum() const {
  QProgressBar* p = control<QProgressBar>(window_, "ProgressBar1");
  return p ? p->maximum() : 0;
}

void WidgetTransferView::setProgress(int minimum, int maximum, int value) {
  if (QProgressBar* p = control<QProgressBar>(window_, "ProgressBar1")) {
    p->setRange(minimum, maximum);
    p->setValue(value);
  }
}

void WidgetTransferView::setProgressValue(int value) {
  if (QProgressBar* p = control<QProgressBar>(window_, "ProgressBar1")) {
    if (value > p->maximum()) p->setMaximum(value);
    p->setValue(value);
  }
}

void WidgetTransferView::stopReplyTimer() {
  if (QTimer* t = control<QTimer>(window_, "Timer1")) t->stop();
}

void WidgetTransferView::transferComplete() {
  if (window_) QMetaObject::invokeMethod(window_.data(), "TransferComplete", Qt::DirectConnection);
}

void WidgetTransferView::setBusy(bool busy) {
  if (!window_) return;
  if (busy)
    window_->setCursor(Qt::WaitCursor);
  else
    window_->unsetCursor();
}

bool WidgetTransferView::busy() const { return window_ && window_->cursor().shape() == Qt::WaitCursor; }

bool WidgetTransferView::receivedWaypoints() const { return window_ && window_->property("ReceivedWPTS").toBool(); }

bool WidgetTransferView::receivedRoutes() const { return window_ && window_->property("ReceivedRTE").toBool(); }

namespace {

struct ViewState {
  QPointer<QWidget> registered;
  std::function<QWidget*()> provider;
  GarminTransferView* override = nullptr;
  WidgetTransferView current{nullptr};
};

ViewState& views() {
  static ViewState v;
  return v;
}

}  // namespace

void SetGarminTransferWindow(QWidget* window) { views().registered = window; }

QWidget* GarminTransferWindow() { return views().registered.data(); }

void ReleaseGarminTransferWindow(QWidget* window) {
  if (views().registered == window) views().registered = nullptr;
}

QWidget* TransferWindow() {
  ViewState& v = views();
  return v.registered ? v.registered.data() : (v.provider ? v.provider() : nullptr);
}

void SetActiveChildWindowProvider(std::function<QWidget*()> provider) { views().provider = std::move(provider); }

void SetGarminTransferView(GarminTransferView* view) { views().override = view; }

GarminTransferView* garminTransferView() {
  ViewState& v = views();
  if (v.override) return v.override;
  QWidget* w = TransferWindow();
  if (!w) return nullptr;
  v.current = WidgetTransferView(w);
  return &v.current;
}

GarminStoreRoutines& garminStoreRoutines() {
  static GarminStoreRoutines r;
  return r;
}

GarminRouteState& garminRouteState() {
  static GarminRouteState s;
  return s;
}

// ---- the handler ---------------------------------------------------------------------

namespace {

// Progress of the records of one transfer, through the window when there is one.
int addProgress(GarminTransferView* view) {
  ++garminRouteState().came;
  if (!view) return 0;
  const int value = view->progressValue() + 1;
  view->setProgressValue(value);
  return view->progressValue();
}

void setRecordLabel(GarminTransferView* view, const QString& what) {
  if (view) view->setRecordLabel(TextGarminRecordProgress(what, view->progressValue(), view->progressMaximum()));
}

// Product data: int16 product id, int16 software version in hundredths, then one or more
// description strings each closed by a 0 byte, e.g. "GPSMAP 76 Software Version 2.00\0".
void productData(GarminTransferView* view, const QByteArray& data) {
  ReceiverLinkState& s = receiverLink();
  if (view) view->stopReplyTimer();
  s.receiver.ReceiverProductId = BytesToInteger(data, 0);
  const int version = BytesToInteger(data, 2);
  s.receiver.ReceiverSoftwareVersion = QString::number(version);
  QString description = QString::fromLatin1(data.mid(4));
  description.replace(QChar(0), QStringLiteral("\r\n"));
  s.receiver.ReceiverDescription = description;
  const int major = version / 100;
  const int minor = version - 100 * major;
  const QString minorText = QStringLiteral("%1").arg(qAbs(minor), 2, 10, QLatin1Char('0'));
  if (view)
    view->setGpsLabel(TextGarminReceiverIdentity(s.receiver.ReceiverProductId, major,
                                                 minor < 0 ? "-" + minorText : minorText, description));
  GarminDefaultProtocols(s.receiver);
}

// Records: int16 number of records that follow, e.g. 07 00 before seven waypoints.
void recordsCount(GarminTransferView* view, const QByteArray& data) {
  const int count = BytesToInteger(data, 0);
  GarminRouteState& route = garminRouteState();
  route.routeOpen = false;
  route.trackHeader = false;
  route.lastTrackTime.reset();
  route.announced = std::max(count, 0);
  route.came = 0;
  ClearTransferNotes();
  if (const auto& reset = garminStoreRoutines().ResetTrackCount) reset();
  if (!view) return;
  if (count < 1) {
    view->setProgress(0, 1, 1);
    view->setRecordLabel(TextGarminNoData());
  } else {
    view->setProgress(0, count, 0);
  }
}

void waypointRecord(GarminTransferView* view, GarminWaypointKind kind, const QByteArray& data) {
  addProgress(view);
  GarminWaypointRecord r;
  // A record the receiver's formats cannot read is not stored: storing it would put the
  // previous record's position under an empty name. It is told at the end.
  if (ReadGarminWaypoint(receiverLink().receiver.caps, kind, data, r) != GarminReadResult::Ok) {
    NoteUnreadRecord();
    return;
  }
  setRecordLabel(view, r.identifier);
  const GarminStoreRoutines& store = garminStoreRoutines();
  switch (kind) {
    case GarminWaypointKind::Proximity:
      if (store.StoreProximityWaypoint)
        store.StoreProximityWaypoint(r.latitude, r.longitude, r.proximity, r.identifier, r.comment);
      break;
    case GarminWaypointKind::RouteWaypoint:
      // Without a route of this transfer the point would join an older route; it is kept
      // as a plain waypoint instead.
      if (garminRouteState().routeOpen) {
        if (store.StoreRoutePoint) store.StoreRoutePoint(r.latitude, r.longitude, r.identifier, r.comment);
      } else if (store.StoreWaypoint) {
        store.StoreWaypoint(r.latitude, r.longitude, r.identifier, r.comment);
      }
      break;
    case GarminWaypointKind::Waypoint:
      if (store.StoreWaypoint) store.StoreWaypoint(r.latitude, r.longitude, r.identifier, r.comment);
      break;
  }
}

void routeHeader(GarminTransferView* view, const QByteArray& data) {
  addProgress(view);
  GarminRouteState& route = garminRouteState();
  GarminRouteHeaderRecord r;
  if (ReadGarminRouteHeader(receiverLink().receiver.caps, data, r) != GarminReadResult::Ok) {
    route.routeOpen = false;
    NoteUnreadRecord();
    return;
  }
  route.CurrentRouteId = int16_t(r.number);
  route.IdentBuffer = r.name.left(40).leftJustified(40, QLatin1Char(' '));
  if (const auto& store = garminStoreRoutines().StoreRouteHeader) {
    store(route.IdentBuffer, route.CurrentRouteId);
    route.IdentBuffer = route.IdentBuffer.left(40).leftJustified(40, QLatin1Char(' '));
  }
  route.routeOpen = true;
}

void trackPoint(GarminTransferView* view, const QByteArray& data) {
  GarminTrackPointRecord r;
  const GarminReadResult read = ReadGarminTrackPoint(receiverLink().receiver.caps, data, r);
  addProgress(view);
  if (read != GarminReadResult::Ok) {
    NoteUnreadRecord();
    return;
  }
  setRecordLabel(view, TextGarminTrackpoint());
  GarminRouteState& state = garminRouteState();
  // A point without a time (a receiver without a fix) takes the time of the point before
  // it, else the time of the transfer, as a Magellan point without its date does.
  if (!r.hasTime) r.time = state.lastTrackTime.value_or(ReceiverTimeNow());
  state.lastTrackTime = r.time;
  // A receiver with track headers begins each track with one; its first point may or may
  // not carry the new-track flag as well.
  const bool newTrack = r.newTrack || state.trackHeader;
  state.trackHeader = false;
  if (const auto& store = garminStoreRoutines().StoreTrackPoint) store(r.latitude, r.longitude, r.time, newTrack);
}

// A failure to store one record: the transfer goes on and the failure is told at its end.
void noteFailure(const std::exception& e) {
  if (const auto* db = dynamic_cast<const jet::Error*>(&e))
    NoteStoreFailure(ErrorMessageText(db->number, db->description));
  else
    NoteStoreFailure(ErrorMessageText(0, QString::fromUtf8(e.what())));
}

// What the transfer could not store, told by its window once the transfer-complete packet
// is answered: a message box opened before the answer would leave the receiver waiting on
// it. A window closed meanwhile takes the message with it.
void tellNotes() {
  const QStringList notes = TransferNotes();
  QWidget* window = TransferWindow();
  if (notes.isEmpty() || !window) return;
  QTimer::singleShot(0, window, [notes] { ui::ShowMessage(notes.join(QLatin1Char('\n')), ui::Icon::Exclamation); });
}

// The end of the transfer: what is still being received is written, then the window is
// told, also when the writing failed.
void transferComplete(GarminTransferView* view) {
  // A receiver that ends before the records it announced has left some out.
  GarminRouteState& state = garminRouteState();
  if (const std::optional<int> announced = std::exchange(state.announced, std::nullopt))
    NoteRecordsCame(state.came, *announced);
  const auto& complete = garminStoreRoutines().CompleteTransfer;
  try {
    if (complete) complete();
  } catch (const std::exception& e) {
    noteFailure(e);
  }
  if (view) view->transferComplete();
  tellNotes();
}

void dispatch(const QByteArray& packet) {
  ReceiverLinkState& s = receiverLink();
  s.RxPacketId = uint8_t(packet[0]);
  s.RxPacketSize = ByteAt(packet, 1);
  s.RxPacketData = packet.mid(2, s.RxPacketSize);
  const uint8_t id = s.RxPacketId;
  const QByteArray& data = s.RxPacketData;
  const GarminPacketIds& p = s.receiver.pids;
  // An id the link protocol lacks is 0 in the tables: a packet with id 0 is none of them.
  if (id == 0) return;
  GarminTransferView* view = garminTransferView();
  if (id == PidProductData) {
    productData(view, data);
  } else if (id == PidAck) {
    s.AckReceived = true;
  } else if (id == p.PidTransferComplete) {
    transferComplete(view);
  } else if (id == p.PidProximityWaypoint) {
    waypointRecord(view, GarminWaypointKind::Proximity, data);
  } else if (id == PidNak) {
    s.NakReceived = true;
  } else if (id == p.PidRouteLink) {
    addProgress(view);
  } else if (id == p.PidRouteHeader) {
    routeHeader(view, data);
  } else if (id == p.PidRouteWaypoint) {
    waypointRecord(view, GarminWaypointKind::RouteWaypoint, data);
  } else if (id == p.PidTrackData) {
    trackPoint(view, data);
  } else if (id == p.PidWaypointData) {
    waypointRecord(view, GarminWaypointKind::Waypoint, data);
  } else if (id == p.PidRecords) {
    recordsCount(view, data);
  } else if (id == PidProtocolArray) {
    if (view) view->setGpsLabel(view->gpsLabel() + TextGarminUsingCapabilityProtocol());
    GarminApplyProtocols(s.receiver, data, (s.RxPacketSize + 1) / 3);
  } else if (p.PidTrackHeader != 0 && id == p.PidTrackHeader) {
    // Only where it begins a track is used; its name and display are not. It is one of the
    // announced records.
    addProgress(view);
    garminRouteState().trackHeader = true;
  }
  // Position, time, almanac and PVT packets are not used.
}

}  // namespace

void GarminHandlePacket(const QByteArray& packet) {
  if (packet.isEmpty()) return;
  try {
    dispatch(packet);
  } catch (const std::exception& e) {
    // A failed write loses that record only.
    noteFailure(e);
  }
}

}  // namespace bw::exchange
