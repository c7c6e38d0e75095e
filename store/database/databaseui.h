#pragma once
// What the database routines ask of the user interface: file dialogs, the log-on
// dialog, the information-database window, menu items and the hourglass. The program's
// own implementations are installed by default; tests replace any of them.
#include <QString>
#include <functional>

namespace bw {

class gpsinf;

struct FileChoice {
  bool save = false;
  bool mustExist = false;
  QString initialDir;
  QString filter;      // "Database (*.mdb)|*.mdb"
  QString defaultExt;  // "mdb": added to a name typed without extension
};

struct DatabaseUi {
  std::function<QString(const FileChoice&)> chooseFile;  // empty when cancelled
  std::function<bool()> logon;                           // gpspassw; false: Cancel ends the program
  std::function<void(gpsinf&)> showInfoWindow;           // shows the filled gpsinf modally
  std::function<void(bool)> setInfoMenusVisible;         // c_showinfo, c_clearinfo, line16, p_addinfo
  std::function<void(bool)> busy;                        // the hourglass on or off
};

DatabaseUi& databaseUi();
// Puts the program's own dialogs back (tests call it when they are done).
void resetDatabaseUi();

}  // namespace bw
