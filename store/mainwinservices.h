#pragma once
// What the windows of the lower folders ask of the main window, and nothing more: the main
// window implements it and registers itself while it exists. The folders below the main
// window reach it only through here, so they never depend on it.
#include <QString>

class QComboBox;
class QMdiArea;
class QTimer;
class QWidget;

namespace bw {

namespace comm {
class CommControl;
}

class MainWindowServices {
 public:
  // The main window itself: a parent for dialogs, the target of an alert.
  virtual QWidget* mainWidget() = 0;
  // The area that holds the child windows.
  virtual QMdiArea* mdiArea() const = 0;
  // Shows a window of another part of the program by its name; false when it has none.
  virtual bool openWindow(const QString& window, bool modal) = 0;
  // Enables or disables a menu item and its toolbar button.
  virtual void setMenuEnabled(const QString& item, bool enabled) = 0;
  // Shows the shared panel texts and menu states again (they were written by others).
  virtual void refreshFromShared() = 0;
  // The chart list of the toolbar, and its refill from the current folder.
  virtual QComboBox* chartslist() const = 0;
  virtual void UpdateChartCombo(bool foldersOnly) = 0;
  // The receiver port and the timer that reads its lines.
  virtual comm::CommControl* Garmin() const = 0;
  virtual QTimer* gpstimer() const = 0;
  // The NMEA input channels (0-based); null when there is none.
  virtual comm::CommControl* inputChannel(int index) const = 0;
  virtual void prepareInputChannel(int index) = 0;

 protected:
  ~MainWindowServices() = default;
};

// The main window while it exists, else null: a window that closes after the main window
// began to go away finds nothing to reach.
MainWindowServices* mainWindowServices();
void setMainWindowServices(MainWindowServices* services);

}  // namespace bw
