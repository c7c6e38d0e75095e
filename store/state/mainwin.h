#pragma once
// What the main window shows for others: status-bar panel texts, input state, menu states.
// Owned by app/.
#include <QString>

namespace bw {

struct MainWindowState {
  bool CommOn = false;
  QString InputLabel;  // "" no input; "Gps", "Dgps", "Nofix", "Test", "Simul", a device, ...
};

}  // namespace bw
