#pragma once
// The receiver transfer commands of the main window's Import/Export menu. A transfer
// window opens only while the chart window is the active child window and no other
// transfer window is open, so one transfer runs at a time and the receiver kind cannot
// change under an open one.
#include <QString>
#include <functional>

class QWidget;

namespace bw::exchange {

// Checks the active child window (null: no child window is open, which leaves nothing to
// conflict with) and the open transfer windows. Another window active, or a transfer
// window open anywhere (also behind the chart window, or minimised): "Please close all open
// windows before using this function" and false, nothing set. Otherwise sets
// TransferDevice to `device`, calls `open` and returns true.
bool RunTransferCommand(const QWidget* activeChild, const QString& device, const std::function<void()>& open);

// The open receiver transfer window (download or upload), or null. A window that closed
// itself inside its frame no longer counts; a minimised one does.
QWidget* OpenTransferWindow();

// Closes a transfer window whole: its sub-window of the main window when it has one, so no
// empty frame stays behind to refuse the next transfer command.
void CloseTransferWindow(QWidget* window);

// The exchange-file imports of the Brimwave submenu, through the receiver link.
void w_imp_wp_Click();
void w_imp_rt_Click();
void w_imp_tr_Click();

}  // namespace bw::exchange
