/*
 * Connects the Magellan line reader to the running program. A timer tick builds a target and hands
 * it to the reader with the receiver's text buffer; the reader then calls back into that target.
 * Display calls go to named controls of the transfer window, storing calls to the hooks, so the
 * hooks must be filled in before records arrive. The window is looked up anew on every call and no
 * pointer to it is kept between calls.
 */
#include "exchange/magellanlink.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QProgressBar>

#include "exchange/garminpackets.h"
#include "platform/ui/messagebox.h"

namespace bw::magellan {

MagellanHooks& hooks() {
  // Built on the first call, so code that connects hooks during start-up never meets an
  // unconstructed object.
  static MagellanHooks h;
  return h;
}

ActiveWindowTarget::ActiveWindowTarget(QMdiArea* area) : area_(area) {}

QWidget* ActiveWindowTarget::window() const {
  // A window that started a transfer wins even if it lacks LabelWP: the result is then null, with
  // no second try at the active child.
  QWidget* w = exchange::GarminTransferWindow();
  if (!w && area_) {
    QMdiSubWindow* sub = area_->activeSubWindow();
    w = sub ? sub->widget() : nullptr;
  }
  // Only a transfer window shows the progress of a record.
  return w && w->findChild<QLabel*>(QStringLiteral("LabelWP")) ? w : nullptr;
}

bool ActiveWindowTarget::hasWindow() const { return window() != nullptr; }

MagellanTarget::Progress ActiveWindowTarget::progress() const {
  Progress p;
  if (QWidget* w = window())
    if (auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))) {
      p.minimum = bar->minimum();
      p.maximum = bar->maximum();
      p.value = bar->value();
    }
  return p;
}

void ActiveWindowTarget::setProgress(const Progress& p) {
  if (QWidget* w = window())
    if (auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))) {
      // An upper bound below the lower one is raised to it, which also keeps std::clamp's bounds
      // in order. With minimum 0, maximum -5 and value 3, the bar gets range 0 to 0 and value 0.
      bar->setRange(p.minimum, std::max(p.minimum, p.maximum));
      // QProgressBar ignores a value outside its range, so the range is set first and the value
      // clamped to it.
      bar->setValue(std::clamp(p.value, bar->minimum(), bar->maximum()));
    }
}

void ActiveWindowTarget::setReceiverCaption(const QString& caption) {
  if (QWidget* w = window())
    if (auto* label = w->findChild<QLabel*>(QStringLiteral("LabelGPS"))) label->setText(caption);
}

void ActiveWindowTarget::setRecordCaption(const QString& caption) {
  if (QWidget* w = window())
    if (auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"))) label->setText(caption);
}

void ActiveWindowTarget::transferComplete() {
  // The direct connection runs the slot before this call returns.
  if (QWidget* w = window()) QMetaObject::invokeMethod(w, "TransferComplete", Qt::DirectConnection);
}

void ActiveWindowTarget::setIdentity(const Identity& identity) {
  if (hooks().setIdentity) hooks().setIdentity(identity);
}

void ActiveWindowTarget::storeWaypoint(const Position& position, const QString& name, QString& ident,
                                       QString& comment) {
  if (hooks().storeWaypoint) hooks().storeWaypoint(position, name, ident, comment);
}

void ActiveWindowTarget::beginRoute(const QString& description, int number, int total) {
  if (hooks().beginRoute) hooks().beginRoute(description, number, total);
}

void ActiveWindowTarget::storeRoutePoint(QString& ident) {
  if (hooks().storeRoutePoint) hooks().storeRoutePoint(ident);
}

void ActiveWindowTarget::endRouteSentence() {
  if (hooks().endRouteSentence) hooks().endRouteSentence();
}

void ActiveWindowTarget::listComplete() {
  if (hooks().listComplete) hooks().listComplete();
}

void ActiveWindowTarget::storeTrackPoint(const TrackRecord& point) {
  if (hooks().storeTrackPoint) hooks().storeTrackPoint(point);
}

void ActiveWindowTarget::clearNewTrack() {
  if (hooks().clearNewTrack) hooks().clearNewTrack();
}

void ActiveWindowTarget::storeFailed(const QString& message) {
  if (hooks().storeFailed)
    hooks().storeFailed(message);
  else
    ui::ShowMessage(message, ui::Icon::Exclamation);
}

// Pending events, timers and window closing included, can run in here before the reader goes on.
void ActiveWindowTarget::yield() { QCoreApplication::processEvents(); }

void gpstimer_Timer(QMdiArea* area) {
  if (!hooks().receiverBuffer) return;
  ActiveWindowTarget target(area);
  receiver().gpstimer_Timer(*hooks().receiverBuffer, target);
}

}  // namespace bw::magellan
