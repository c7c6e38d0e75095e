#pragma once
// The main frame window `gps`: every child window lives in its MDI area. It carries the
// shared controls (timers, the modem and receiver ports, the NMEA input, the chart list,
// the toolbar and the status bar), brings the program up in Load and takes it down in
// Unload, each in a fixed order.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "app/housekeeping.h"
#include "app/nightcolors.h"
#include "chartview/gpschart.h"
#include "store/mainwinservices.h"
#include "store/settings/mainwindowlink.h"
#include "texts/mainwin_texts.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QWidgetAction;

namespace bw {

class InstanceLock;
class Registry;
class position;

namespace comm {
class CommControl;
}
namespace nmea {
class NmeaInput;
class TelephoneLink;
}  // namespace nmea

class gps : public QMainWindow, public settings::MainWindowLink, public MainWindowServices {
  Q_OBJECT
 public:
  // The steps of start-up and shutdown that belong to other windows and routines. The
  // window fills them with the program's own; a test replaces any of them. An empty
  // function skips its step.
  struct Services {
    std::function<bool()> otherInstanceRunning;
    // Serves the automation class (taking its bus name when not yet ours; true while
    // served). Called once the program holds its folder, so that no start-up window keeps
    // a client waiting for the name, and with ready true once the members can work: calls
    // wait until then. A later start of the program hands its client over the same way.
    std::function<bool(bool ready)> serveAutomation;
    std::function<void()> getLocaleSeparators;
    std::function<void()> sdkInitialize;
    std::function<void()> sdkFinalize;
    std::function<bool()> firstRunSwap;                   // true on the first run after installation
    std::function<bool()> showStartWindow;                // false: Cancel
    std::function<bool(bool firstRun)> openMainDatabase;  // false: the program ends
    std::function<void(settings::MainWindowLink*)> loadSettings;
    std::function<bool(settings::MainWindowLink*)> saveSettings;
    std::function<void()> setMenuTexts;
    std::function<void()> rebuildToolbar;
    std::function<void()> showChartWindow;
    // Asks "Cancel tracking?" when a track was recorded; false: the user keeps the program.
    std::function<bool()> queryCloseChartWindow;
    std::function<void()> closeChartWindow;  // ends the scratch track and closes the window
    std::function<void()> startCommunication;
    std::function<void()> showTip;
    std::function<void()> showAutoImport;
    std::function<void()> reopenGoto;
    std::function<void(const QString& file)> playSound;
    std::function<void()> closeRecordsets;  // the selection recordsets of other windows
    std::function<void()> closeDatabase;    // the long-lived recordsets and the database
    // The printer set-up dialog of "Printer...": false when cancelled; throws when it
    // cannot be shown.
    std::function<bool()> printerSetupDialog;
  };

  // How a command asks for a window: modal or not, the help topic to give it (0: its own)
  // and, for the track window, the option that sets its mode.
  struct WindowRequest {
    bool modal = false;
    int helpContext = 0;
    QString option;
  };
  using WindowOpener = std::function<void(const WindowRequest&)>;

  explicit gps(QWidget* parent = nullptr);
  ~gps() override;

  // The one main window while it exists, else null.
  static gps* instance();

  Services& services() { return services_; }

  // Start-up. Returns false when the program must end at once (a second instance, Cancel
  // in the start window, no database, or a step that failed); Unload then does what that
  // case allows. The command line is the text after the program path.
  bool Load(const QString& commandLine = QString());
  // Shutdown; runs once, whatever closes the window.
  void Unload();
  // The system ends the program (logout, shutdown, kill): it closes as Exit does, but as
  // nobody may be there to answer, it asks nothing: open dialogs are cancelled, the track
  // ends, and the position and the settings are stored.
  void EndBySystem();
  bool endingBySystem() const { return endingBySystem_; }

  bool canceled() const { return canceled_; }
  // A close that came while start-up was still running (from a modal window's loop); it
  // takes effect once start-up has ended.
  bool closeRequested() const { return closeRequested_; }
  bool startupFailed() const { return startupFailed_; }
  // Names of the start-up and shutdown steps in the order they ran.
  const QStringList& steps() const { return steps_; }

  // Public procedures other windows call.
  void UpdateChartCombo(bool foldersOnly);
  void StartLogging();  // what "Start log" does: the start row, the panel, the log timer
  void setNightScreen(bool on) { colors_.setNight(on); }
  ScreenColors& screenColors() { return colors_; }

  // ---- Menus, toolbar and chart pop-up ----
  // The way a window of another part of the program is shown. A command whose window has
  // no opener stays disabled; registering the opener enables it.
  void setWindowOpener(const QString& window, WindowOpener opener);
  bool hasWindow(const QString& window) const { return openers_.count(window) > 0; }
  // Every window (or window command) an opener is registered for.
  QStringList windowNames() const {
    QStringList names;
    for (const auto& entry : openers_) names << entry.first;
    return names;
  }
  // Shows the window through its opener; false when there is none.
  bool showWindow(const QString& window, const WindowRequest& request);
  bool showWindow(const QString& window);  // modeless
  // Runs the command of a menu item (a failure is reported and the program goes on).
  void menu_Click(const QString& item);
  // Runs the command of a toolbar button by its key ("but1" .. "but30").
  void Toolbar1_ButtonClick(const QString& key);
  // Builds the toolbar's buttons from the configured list.
  void RebuildToolbar();
  // Shows the status-bar panels whose StatusbarShow flag is set; the bar itself only when
  // at least one panel is shown.
  void ApplyStatusbar();
  // Whether an item has a command that can run (its window exists).
  bool menuAvailable(const QString& item) const;
  void setMenuVisible(const QString& item, bool visible);
  // The chart pop-up, prepared by the chart window and shown at a screen position.
  QMenu* w_popup() const { return popup_; }
  void ShowChartPopup(const QPoint& globalPos);
  // Commands shared by the menus and the toolbar.
  void NightScreen(bool on);
  bool nightScreen() const;
  void SetupPrinter();

  // Controls.
  QMdiArea* mdiArea() const { return mdi_; }
  QComboBox* chartslist() const { return chartslist_; }
  QToolBar* Toolbar1() const { return toolbar_; }
  QStatusBar* StatusBar1() const { return statusbar_; }
  QLabel* panel(int index) const;  // 1..15
  QTimer* Timer1() const { return timer1_; }
  QTimer* Timer3() const { return timer3_; }
  QTimer* logtimer() const { return logtimer_; }
  QTimer* gpstimer() const { return gpstimer_; }
  comm::CommControl* Comm2() const { return comm2_; }
  comm::CommControl* Garmin() const { return garmin_; }
  nmea::NmeaInput* input() const { return input_; }
  position* Position1() const { return position1_; }
  gpschart* chartWindow() const { return chartWindow_; }
  QAction* menuItem(const QString& name) const;
  Housekeeping& housekeeping() { return *housekeeping_; }

  // Timer events (public so tests drive them without waiting).
  void Timer1_Timer();
  void Timer3_Timer();
  void logtimer_Timer();
  void chartslist_Click();

  // Shows the shared panel texts and menu states (they are written by others).
  void refreshFromShared();

  // settings::MainWindowLink
  void setMenuChecked(const QString& item, bool checked) override;
  bool menuChecked(const QString& item) const override;
  void setMenuCaption(const QString& item, const QString& caption) override;
  WindowState windowState() const override;
  using QMainWindow::windowState;

  void setMenuEnabled(const QString& item, bool enabled) override;

  // MainWindowServices (mdiArea, chartslist, Garmin, gpstimer, UpdateChartCombo and
  // refreshFromShared are the members above)
  QWidget* mainWidget() override { return this; }
  bool openWindow(const QString& window, bool modal) override;
  comm::CommControl* inputChannel(int index) const override;
  void prepareInputChannel(int index) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void buildCommands();
  void fillWindowOpeners();
  void fillSetupLink();
  void updateAvailability();
  void runCommand(const QString& item, const std::function<void()>& fn);
  void fillWindowMenu();
  void installChartPopup();
  void buildChartsPlace();
  void buildStatusBar();
  void fillDefaultServices();
  void step(const QString& name);
  // Runs a start-up step after the database is open; a failure is reported and ends start-up.
  bool guarded(const QString& name, const std::function<void()>& fn);
  // Runs a shutdown step; a failure is reported and the next step still runs.
  void shutdownStep(const QString& name, const std::function<void()>& fn);
  // The input's whole lines that wait for the dispatcher, handled before a log row is written.
  void handleWaitingInput();
  void closeForSystemEnd();
  void placeWindow();
  void printerMetrics();
  void showMenusAndStatusBar();
  void commandLineActions();
  void storeLastPosition();
  void savePlacement();
  void defaultToolbar();

  Services services_;
  QMdiArea* mdi_;
  QToolBar* toolbar_ = nullptr;
  QComboBox* chartslist_ = nullptr;
  QStatusBar* statusbar_ = nullptr;
  QList<QLabel*> panels_;
  QList<QMenu*> topMenus_;
  QMenu* popup_ = nullptr;
  QWidgetAction* chartsAction_ = nullptr;  // the chart list's place on the toolbar
  struct Command {
    QStringList windows;  // the windows it needs
    std::function<void()> run;
    bool (*available)() = nullptr;  // further condition (a chart-window member)
  };
  std::map<QString, Command> commands_;
  std::map<QString, WindowOpener> openers_;
  // The menu items by name, kept from the start: a window that closes may ask for one while
  // the window tree is being taken apart, when a search through it is not safe.
  std::map<QString, QPointer<QAction>> items_;
  QPointer<nmea::TelephoneLink> telephone_;
  QWidget* picture1_ = nullptr;
  position* position1_ = nullptr;
  QTimer* timer1_;
  QTimer* timer3_;
  QTimer* logtimer_;
  QTimer* gpstimer_;
  QTimer* refresh_;
  comm::CommControl* comm2_;
  comm::CommControl* garmin_;
  nmea::NmeaInput* input_;
  QPointer<gpschart> chartWindow_;
  std::unique_ptr<Housekeeping> housekeeping_;
  std::unique_ptr<InstanceLock> lock_;
  bool chartCloseConfirmed_ = false;  // the chart window agreed to close
  std::unique_ptr<Registry> registry_;
  ScreenColors colors_;
  bool firstRun_ = false;
  bool canceled_ = false;
  bool startupFailed_ = false;
  bool loaded_ = false;
  bool loading_ = false;
  bool closeRequested_ = false;
  bool endingBySystem_ = false;
  bool unloaded_ = false;
  QStringList steps_;
};

// The fifteen status-bar panel keys, in panel order.
const QStringList& StatusPanelKeys();

// The one-character texts of the receiver link.
struct ReceiverLinkTexts {
  static QString GarminAck() { return QString(QChar(6)); }
  static QString GarminNak() { return QString(QChar(21)); }
  static QString GarminProtocolArray() { return QString(QChar(253)); }
  static QString GarminProductRqst() { return QString(QChar(254)); }
  static QString GarminProductData() { return QString(QChar(255)); }
  static QString GarminDle() { return QString(QChar(16)); }
  static QString GarminDleEtx() { return QString(QChar(16)) + QChar(3); }
};

}  // namespace bw
