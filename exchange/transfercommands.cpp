/*
 * Decides whether a receiver transfer may start, and finds or closes transfer windows.
 * RunTransferCommand asks OpenTransferWindow, which goes through the application's widgets by
 * object name, and only then records the device and runs the opener. The import clicks pass
 * straight to the hooks in downloadLink().
 */
#include "exchange/transfercommands.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>
#include <array>

#include "exchange/downloadlink.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"

namespace bw::exchange {

namespace {

// A new transfer window must have its object name in this table, or it will not hold back a second
// transfer.
bool isTransferWindow(const QWidget* w) {
  static const std::array<QLatin1String, 5> names = {QLatin1String("gpsdwps"), QLatin1String("gpsdrts"),
                                                     QLatin1String("gpsdtrk"), QLatin1String("gpsgwps"),
                                                     QLatin1String("gpsgrts")};
  const QString name = w->objectName();
  return std::any_of(names.begin(), names.end(), [&](QLatin1String n) { return name == n; });
}

bool stillOpen(const QWidget* w) {
  if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w->parentWidget())) {
    // A closed frame hides before it goes; a minimised one hides its window.
    if (sub->isHidden()) return false;
    return sub->isMinimized() || !w->isHidden();
  }
  return !w->isHidden();
}

}  // namespace

QWidget* OpenTransferWindow() {
  // Goes through all widgets, because a window inside the main window's MDI area is not a
  // top-level one.
  for (QWidget* w : QApplication::allWidgets())
    if (isTransferWindow(w) && stillOpen(w)) return w;
  return nullptr;
}

bool RunTransferCommand(const QWidget* activeChild, const QString& device, const std::function<void()>& open) {
  // The active window alone does not say it: a transfer window may sit behind the chart.
  if ((activeChild && activeChild->objectName() != QLatin1String("gpschart")) || OpenTransferWindow()) {
    ui::ShowMessage(shared().texts.MsgPleaseCloseAllOpenWindows, ui::Icon::Exclamation);
    return false;
  }
  // Set before open(), so a window that reads the device while it is being built gets the new one.
  shared().transfer.TransferDevice = device;
  if (open) open();
  return true;
}

void CloseTransferWindow(QWidget* window) {
  if (!window) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
    sub->close();
  else
    window->close();
}

void w_imp_wp_Click() {
  // Without a hook installed the click does nothing.
  if (const auto& run = downloadLink().ImportWaypointFile) run();
}

void w_imp_rt_Click() {
  if (const auto& run = downloadLink().ImportRouteFile) run();
}

void w_imp_tr_Click() {
  if (const auto& run = downloadLink().ImportTrackFile) run();
}

}  // namespace bw::exchange
