#pragma once
// The program's side of the Magellan line reader: what the record handlers reach while a
// transfer runs.
//
// - The transfer window is the window that started the transfer (see TransferWindow in
//   garminpackets.h), else the main window's active child window; its controls are found
//   by name: the labels LabelGPS and LabelWP, the progress bar ProgressBar1, and its
//   TransferComplete(), which must be a slot or Q_INVOKABLE. Without such a window the
//   records are stored without progress.
// - The received text, the receiver identity, the routines that store received objects and
//   the port writer belong to the receiver link and the storing code; they connect here
//   through MagellanHooks, once, when they are set up. A hook that is not set does nothing.
#include <QString>
#include <functional>

#include "exchange/magellan.h"

class QMdiArea;
class QWidget;

namespace bw::magellan {

struct MagellanHooks {
  // ReceiverBuffer: the text that the receive event of the receiver port appended.
  QString* receiverBuffer = nullptr;
  // Sets ReceiverProductId, ReceiverSoftwareVersion and ReceiverDescription.
  std::function<void(const Identity&)> setIdentity;
  // StoreWaypoint with the download window's datums, waypoint type and group.
  std::function<void(const Position&, const QString& name, QString& ident, QString& comment)> storeWaypoint;
  // Sentence `number` of `total` of the route of this description begins, then its points,
  // then endRouteSentence (BeginMagellanRouteSentence, StoreRoutePoint,
  // EndMagellanRouteSentence).
  std::function<void(const QString& description, int number, int total)> beginRoute;
  // StoreRoutePoint with the ident.
  std::function<void(QString& ident)> storeRoutePoint;
  std::function<void()> endRouteSentence;
  // RxLatitude, RxLongitude, RxTime (now when the time is invalid), then StoreTrackPoint.
  std::function<void(const TrackRecord&)> storeTrackPoint;
  // RxNewTrack := False.
  std::function<void()> clearNewTrack;
  // The receiver's end command: what is still being received is complete.
  std::function<void()> listComplete;
  // A record could not be stored: counted, to be told at the end of the transfer
  // (unset: told at once).
  std::function<void(const QString& message)> storeFailed;
};
MagellanHooks& hooks();

// The target of the program: the transfer window (the active child window of `area` when
// no window started a transfer) and the hooks.
class ActiveWindowTarget : public MagellanTarget {
 public:
  explicit ActiveWindowTarget(QMdiArea* area);

  void setIdentity(const Identity& identity) override;
  bool hasWindow() const override;
  Progress progress() const override;
  void setProgress(const Progress& progress) override;
  void setReceiverCaption(const QString& caption) override;
  void setRecordCaption(const QString& caption) override;
  void transferComplete() override;
  void storeWaypoint(const Position& position, const QString& name, QString& ident, QString& comment) override;
  void beginRoute(const QString& description, int number, int total) override;
  void storeRoutePoint(QString& ident) override;
  void endRouteSentence() override;
  void storeTrackPoint(const TrackRecord& point) override;
  void clearNewTrack() override;
  void listComplete() override;
  void storeFailed(const QString& message) override;
  void yield() override;

 private:
  QWidget* window() const;
  QMdiArea* area_;
};

// The event of the main window's 500 ms timer gpstimer: one pass of the line reader over
// ReceiverBuffer against the active child window of `area`.
void gpstimer_Timer(QMdiArea* area);

}  // namespace bw::magellan
