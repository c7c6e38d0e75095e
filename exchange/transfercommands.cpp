#include "exchange/transfercommands.h"

#include <QMdiSubWindow>
#include <QWidget>

#include "exchange/downloadlink.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"

namespace bw::exchange {

bool RunTransferCommand(const QWidget* activeChild, const QString& device, const std::function<void()>& open) {
  if (activeChild && activeChild->objectName() != QLatin1String("gpschart")) {
    ui::ShowMessage(shared().texts.MsgPleaseCloseAllOpenWindows, ui::Icon::Exclamation);
    return false;
  }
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
  if (const auto& run = downloadLink().ImportWaypointFile) run();
}

void w_imp_rt_Click() {
  if (const auto& run = downloadLink().ImportRouteFile) run();
}

void w_imp_tr_Click() {
  if (const auto& run = downloadLink().ImportTrackFile) run();
}

}  // namespace bw::exchange
