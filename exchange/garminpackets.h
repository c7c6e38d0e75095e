#pragma once
// The receiving end of the Garmin protocol: every packet cut from the receiver's byte
// stream is acted on by its id. Acknowledgements are recorded for the sending side,
// identity and capabilities are taken in, records are counted, read in the receiver's
// format, shown in the transfer window and handed to the storing routines.
//
// The handler reaches the transfer window through GarminTransferView and the database
// through GarminStoreRoutines, so it runs in tests without either.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

namespace bw::exchange {

// Lines of the receiver identity a transfer window's `LabelGPS` keeps room for: the product
// and version, the description strings and the capability line.
inline constexpr int kGpsInfoLines = 5;

// What the handler and the requests use of the open transfer window.
class GarminTransferView {
 public:
  virtual ~GarminTransferView() = default;
  virtual QString gpsLabel() const = 0;  // `LabelGPS`: the receiver's identity
  virtual void setGpsLabel(const QString& text) = 0;
  virtual void setRecordLabel(const QString& text) = 0;  // `LabelWP`: the current record
  // `ProgressBar1`: its maximum is the announced number of records, its value counts them.
  virtual int progressValue() const = 0;
  virtual int progressMaximum() const = 0;
  virtual void setProgress(int minimum, int maximum, int value) = 0;
  virtual void setProgressValue(int value) = 0;
  virtual void stopReplyTimer() = 0;    // `Timer1`, the reply time-out
  virtual void transferComplete() = 0;  // the window's `TransferComplete`
  // The hourglass a Magellan request waits on, and the window's end-of-list flags.
  virtual void setBusy(bool busy) = 0;
  virtual bool busy() const = 0;
  virtual bool receivedWaypoints() const = 0;  // `ReceivedWPTS`
  virtual bool receivedRoutes() const = 0;     // `ReceivedRTE`
};

// A transfer window reached by its controls' names: QLabel `LabelGPS` and `LabelWP`,
// QProgressBar `ProgressBar1`, QTimer `Timer1`, the slot or invokable `TransferComplete()`
// and the properties `ReceivedWPTS` and `ReceivedRTE`; the hourglass is the window's
// wait cursor. A missing control is skipped. A value past the progress maximum raises the
// maximum, so records beyond the announced count are still counted.
class WidgetTransferView : public GarminTransferView {
 public:
  explicit WidgetTransferView(QWidget* window) : window_(window) {}
  QString gpsLabel() const override;
  void setGpsLabel(const QString& text) override;
  void setRecordLabel(const QString& text) override;
  int progressValue() const override;
  int progressMaximum() const override;
  void setProgress(int minimum, int maximum, int value) override;
  void setProgressValue(int value) override;
  void stopReplyTimer() override;
  void transferComplete() override;
  void setBusy(bool busy) override;
  bool busy() const override;
  bool receivedWaypoints() const override;
  bool receivedRoutes() const override;

 private:
  QPointer<QWidget> window_;
};

// The transfer window: the one a window registered when it started its transfer, while it
// is open; else the main window's active child window through the provider (set once at
// start-up). Holding the starting window keeps a transfer going when the user activates
// another child window meanwhile. The Magellan line reader reaches the same window.
void SetGarminTransferWindow(QWidget* window);
// The registered window (null when none or closed); a window that closes takes back its
// own registration with ReleaseGarminTransferWindow.
QWidget* GarminTransferWindow();
void ReleaseGarminTransferWindow(QWidget* window);
// The registered window, else the active child window; null when neither.
QWidget* TransferWindow();
void SetActiveChildWindowProvider(std::function<QWidget*()> provider);
// Tests: a view that replaces the window lookup (nullptr: back to the lookup).
void SetGarminTransferView(GarminTransferView* view);
// The view in force, or nullptr when no transfer window is found.
GarminTransferView* garminTransferView();

// The storing routines of received objects, connected by the code that owns them. The
// transfer keys (type, group, source and target datum) are theirs to add. An empty routine
// stores nothing. A routine may throw; the handler notes the failure (NoteStoreFailure),
// goes on with the next record and tells what it noted once the transfer-complete packet
// is answered.
struct GarminStoreRoutines {
  std::function<void(double latitude, double longitude, const QString& identifier, const QString& comment)>
      StoreWaypoint;
  std::function<void(double latitude, double longitude, float proximityMetres, const QString& identifier,
                     const QString& comment)>
      StoreProximityWaypoint;
  std::function<void(double latitude, double longitude, const QString& identifier, const QString& comment)>
      StoreRoutePoint;
  // name: the 40-character blank-padded route name, by reference; number: the route number
  // in, the route's key out (kept as CurrentRouteId).
  std::function<void(QString& name, int16_t& number)> StoreRouteHeader;
  // time: seconds since 31 December 1989 00:00:00, for ReceiverTimeToDate.
  std::function<void(double latitude, double longitude, uint32_t time, bool newTrack)> StoreTrackPoint;
  // A records packet begins a transfer: the track counter starts again at 0 and whatever an
  // earlier transfer left unfinished is dropped.
  std::function<void()> ResetTrackCount;
  // The transfer-complete packet: the route and track still being received are complete.
  std::function<void()> CompleteTransfer;
};
GarminStoreRoutines& garminStoreRoutines();

// The route of the last route header, kept between packets of one transfer.
struct GarminRouteState {
  int16_t CurrentRouteId = 0;
  QString IdentBuffer = QString(40, QLatin1Char(' '));
  bool routeOpen = false;     // a route header was stored in this transfer
  bool trackHeader = false;   // a track header came: the next point begins a track
  std::optional<uint32_t> lastTrackTime;  // of the last track point of this transfer
  // The records the records packet announced (none: no such packet this transfer) and those
  // that came, so that a transfer ended early is told.
  std::optional<int> announced;
  int came = 0;
};
GarminRouteState& garminRouteState();

// Acts on one received packet: id, size, data, checksum (the data may be shorter than the
// size byte says). Only GarminReceiveFrame calls it.
void GarminHandlePacket(const QByteArray& packet);

}  // namespace bw::exchange
