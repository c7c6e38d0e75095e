#pragma once
// The receiver transfer commands of the main window's Import/Export menu. A transfer
// window opens only while the chart window is the active child window, so one transfer
// window is open at a time and the receiver kind cannot change under an open one.
#include <QString>
#include <functional>

class QWidget;

namespace bw::exchange {

// Checks the active child window (null: no child window is open, which leaves nothing to
// conflict with). Another window active: "Please close all open windows before using this
// function" and false, nothing set. Otherwise sets TransferDevice to `device`, calls
// `open` and returns true.
bool RunTransferCommand(const QWidget* activeChild, const QString& device, const std::function<void()>& open);

// Closes a transfer window whole: its sub-window of the main window when it has one, so no
// empty frame stays behind to refuse the next transfer command.
void CloseTransferWindow(QWidget* window);

// The exchange-file imports of the Brimwave submenu, through the receiver link.
void w_imp_wp_Click();
void w_imp_rt_Click();
void w_imp_tr_Click();

}  // namespace bw::exchange
