// The main window's start-up, in its fixed order.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <exception>

#include "app/commandline.h"
#include "app/gps.h"
#include "app/instancelock.h"
#include "app/navigationlog.h"
#include "catalogue/chartlist.h"
#include "geodesy/positionsetup.h"
#include "logbook/printmetrics.h"
#include "platform/jet/error.h"
#include "platform/paths/programfolder.h"
#include "platform/print/printers.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/registry.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

constexpr int kTwipsPerPixel = 15;
const QString kApp = QStringLiteral("GPS");

}  // namespace

// Runs one step of the start-up. On an exception it shows the message, marks the start as failed
// and returns false, and Load() then returns at once without trying the later steps.
bool gps::guarded(const QString& name, const std::function<void()>& fn) {
  step(name);
  try {
    fn();
    return true;
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  } catch (const std::exception& e) {
    ShowErrorMessage(0, QString::fromLocal8Bit(e.what()));
  }
  // The program cannot go on half started: it ends, releasing what it holds but writing
  // nothing over the settings it could not finish reading.
  startupFailed_ = true;
  return false;
}

// Runs the start-up once; a repeated call only reports how the first one ended. False has two
// meanings: with canceled_ set, Unload() skips its release steps and the exit code is 0; with
// startupFailed_ set, Unload() releases but stores nothing and the exit code is 1. Steps up to the
// opening of the database can cancel, the guarded ones after it can fail.
bool gps::Load(const QString& commandLine) {
  if (loaded_) return !canceled_ && !startupFailed_;
  loaded_ = true;
  loading_ = true;
  // Clears loading_ on every way out of Load(), the early returns included.
  struct EndLoading {
    bool& flag;
    ~EndLoading() { flag = false; }
  } endLoading{loading_};
  auto& win = shared().mainwin;
  auto& s = shared().settings;

  step(QStringLiteral("second instance"));
  // A second instance leaves here, before it serves automation, changes the current folder or
  // opens the database.
  if (services_.otherInstanceRunning && services_.otherInstanceRunning()) {
    canceled_ = true;
    return false;
  }
  if (services_.serveAutomation) services_.serveAutomation(false);

  step(QStringLiteral("program folder"));
  QDir().mkpath(paths::programFolder());
  // From here on relative file names resolve in the program folder.
  QDir::setCurrent(paths::programFolder());

  step(QStringLiteral("locale separators"));
  if (services_.getLocaleSeparators) services_.getLocaleSeparators();

  step(QStringLiteral("help file"));  // help pages are looked up in the program folder
  step(QStringLiteral("receiver link"));

  step(QStringLiteral("chart SDK"));
  if (services_.sdkInitialize) services_.sdkInitialize();

  step(QStringLiteral("night colours"));
  // Has to run before anything switches to night colours: setNight() does nothing until the day
  // palette is saved.
  colors_.save();

  step(QStringLiteral("command line"));
  ReadCommandLine(commandLine);

  step(QStringLiteral("fresh installation"));
  registry_ = std::make_unique<Registry>();
  // The key number does not fit a positive int32_t; the cast keeps its bits and gives -2147483646.
  // Root, company and product match those used by markFreshInstallation(), so both address the
  // same key.
  registry_->setKeyRoot(static_cast<int32_t>(0x80000002u));  // HKEY_LOCAL_MACHINE
  registry_->setKeyCompanyName(QStringLiteral("Korrel"));
  registry_->setKeyProductName(QStringLiteral("Brimwave Pro"));
  // Comes before the database is opened, because the result is handed to openMainDatabase. Without
  // the service the start counts as an ordinary one.
  firstRun_ = services_.firstRunSwap && services_.firstRunSwap();

  step(QStringLiteral("status bar"));
  win.InputLabel.clear();

  step(QStringLiteral("texts"));
  SetMessageTexts();
  SetCommonTexts();
  if (services_.setMenuTexts) services_.setMenuTexts();

  step(QStringLiteral("current chart"));
  shared().chart.ChartName.clear();
  shared().chart.ChartId = -1;

  step(QStringLiteral("database path"));
  // The stored path wins; without one the database is gps.mdb in the program folder.
  s.DatabasePath = settings::GetSetting(kApp, kApp, QStringLiteral("Database"),
                                        QDir(paths::programFolder()).filePath(QStringLiteral("gps.mdb")));

  step(QStringLiteral("start window"));
  // A start by automation skips this window. Otherwise a false result means the user cancelled,
  // and the program ends before its main window is shown.
  if (!win.StartedByAutomation && services_.showStartWindow && !services_.showStartWindow()) {
    canceled_ = true;
    return false;
  }

  step(QStringLiteral("show main window"));
  SetTexts_gps(this);
  show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Override cursors form a stack, so the one set above needs exactly one restore. This object
  // does it on the early returns; the successful path clears `active` and restores the cursor
  // itself, before the tip or import window can open.
  struct RestoreCursor {
    bool active = true;
    ~RestoreCursor() {
      if (active) QApplication::restoreOverrideCursor();
    }
  } cursor;

  step(QStringLiteral("open database"));
  if (services_.openMainDatabase && !services_.openMainDatabase(firstRun_)) {
    // Log-on or file choice cancelled, or the database is unusable: nothing to save.
    canceled_ = true;
    return false;
  }
  // The password has done its work; it is not kept.
  win.LogonPassword.clear();

  // These values are set before the settings are loaded, so nothing loadSettings puts in place is
  // overwritten by them.
  if (!guarded(QStringLiteral("start values"), [&] {
        shared().nav.UsePcTime = true;
        shared().nav.UsePcDate = true;
        auto& c = shared().chart;
        c.ChartName.clear();
        c.ChartId = -1;
        c.ProximityAlarm = true;
        c.ChartCal.mercator = -1;
        c.ChartBySdk = false;
        c.RequestDrawGoto = c.RequestRedraw = c.RequestCenter = c.RequestLoadChart = c.RequestDrawTrack = false;
        c.ZoomRequest = 0;
        s.FolderId = 0;
        win.FolderChartSql.clear();
        win.LogQueue.clear();
        win.GotoLat = win.GotoLon = 0;
        win.TripStartTime = QDateTime();
        shared().nav.LogDistance = 0;
        shared().nav.InputSeen = false;
      }))
    return false;

  // The steps below read the loaded values, such as the window state, the tracking flags and the
  // toolbar buttons, so this one has to stay ahead of them.
  if (!guarded(QStringLiteral("settings"), [&] {
        if (services_.loadSettings) services_.loadSettings(this);
      }))
    return false;

  if (!guarded(QStringLiteral("placement"), [&] { placeWindow(); })) return false;
  if (!guarded(QStringLiteral("position control"), [&] { SetupPositionControl(*position1_, 0); })) return false;
  if (!guarded(QStringLiteral("printer"), [&] { printerMetrics(); })) return false;
  if (!guarded(QStringLiteral("graphs"), [&] {
        SizeGraphArrays();
        timer3_->start();
      }))
    return false;
  if (!guarded(QStringLiteral("tracking menus"), [&] {
        // Start and stop are opposites: with Tracking 0 only "start" can be chosen, with any other
        // value only "stop".
        setMenuEnabled(QStringLiteral("t_start"), s.Tracking == 0);
        setMenuEnabled(QStringLiteral("t_stop"), s.Tracking != 0);
        setMenuChecked(QStringLiteral("ch_circles"), s.ShowCircles != 0);
        setMenuChecked(QStringLiteral("t_tracking"), s.ShowTrack != 0);
      }))
    return false;
  if (!guarded(QStringLiteral("toolbar"), [&] {
        // With no buttons set the toolbar is hidden. Otherwise the service builds it, and the
        // default toolbar stands in when there is no such service.
        if (s.ToolbarButtons < 1)
          toolbar_->hide();
        else if (services_.rebuildToolbar)
          services_.rebuildToolbar();
        else
          defaultToolbar();
      }))
    return false;
  if (!guarded(QStringLiteral("rulers"), [&] {
        setMenuChecked(QStringLiteral("e_rulers"), s.ShowRulers);
        setMenuChecked(QStringLiteral("e_crosshairs"), s.ShowCrosshairs);
      }))
    return false;
  if (!guarded(QStringLiteral("log"), [&] {
        // The "stopped" text goes in first, so that it does not replace what StartLogging() may
        // show.
        win.PanelLogFile = shared().texts.WordLogIsStopped;
        if (s.StartLog != 0) StartLogging();
      }))
    return false;
  if (!guarded(QStringLiteral("chart list"), [&] { UpdateChartCombo(false); })) return false;
  if (!guarded(QStringLiteral("housekeeping timer"), [&] {
        timer1_->start();
        refresh_->start();
      }))
    return false;
  if (!guarded(QStringLiteral("menus and status bar"), [&] { showMenusAndStatusBar(); })) return false;
  if (!guarded(QStringLiteral("chart window"), [&] {
        if (services_.showChartWindow) services_.showChartWindow();
      }))
    return false;
  // Has to follow "start values", which clears the chart name and the load request that this step
  // may set.
  if (!guarded(QStringLiteral("command-line actions"), [&] { commandLineActions(); })) return false;

  step(QStringLiteral("pointer"));
  cursor.active = false;
  QApplication::restoreOverrideCursor();
  // All that the class's members use is in place: clients' calls are answered from here
  // on, also while the tip or the import window is open.
  if (services_.serveAutomation) services_.serveAutomation(true);

  if (!guarded(QStringLiteral("tip"), [&] {
        setMenuChecked(QStringLiteral("MenuTip"), s.ShowTip);
        if (s.ShowTip && services_.showTip) services_.showTip();
      }))
    return false;
  if (!guarded(QStringLiteral("automatic import"), [&] {
        // The import window opens only if the AutoImport section holds at least one entry.
        if (!settings::GetAllSettings(kApp, QStringLiteral("AutoImport")).isEmpty() && services_.showAutoImport)
          services_.showAutoImport();
      }))
    return false;
  if (!guarded(QStringLiteral("saved folder"), [&] { SelectSavedFolder(chartslist_); })) return false;
  refreshFromShared();
  return true;
}

// State 2 maximises the window and state 0 applies the stored rectangle; any other state leaves
// the window as it is.
void gps::placeWindow() {
  const auto& s = shared().settings;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
  // Reads a stored twips value as whole pixels, fractions cut off: 1510 / 15 gives 100. Text that
  // is not a number yields the fallback, so on a screen 1920 pixels wide an unreadable width
  // becomes 28800 / 15 = 1920.
  auto twips = [&](const char* key, int fallback) {
    bool ok = false;
    const double v =
        settings::readNumber(settings::GetSetting(kApp, kApp, QLatin1String(key), QString::number(fallback)), &ok);
    return ok ? static_cast<int>(v / kTwipsPerPixel) : fallback / kTwipsPerPixel;
  };
  const int top = twips("Top", 0), left = twips("Left", 0);
  const int width = twips("Width", screenSize.width() * kTwipsPerPixel);
  const int height = twips("Height", screenSize.height() * kTwipsPerPixel);
  if (s.MainWindowState == 2) {
    // Without a window manager maximising does nothing; the screen's size stands in.
    if (screen) setGeometry(screen->availableGeometry());
    showMaximized();
  } else if (s.MainWindowState == 0) {
    move(left, top);
    // The lower limits keep a very small stored size usable: a width of 50 becomes 200.
    resize(std::max(width, 200), std::max(height, 150));
  }
}

// Sets the page measures and PrinterOk. When measuring fails the start-up still goes on, with
// fixed measures and with the printer set-up and screen print menu items out of reach.
void gps::printerMetrics() {
  auto& w = shared().mainwin;
  // The program's printer as set up (paper, orientation); the PDF printer is always there.
  if (printing::MeasurePrinterMetrics(print::ProgramPrinter())) {
    w.PrinterOk = true;
    return;
  }
  // A printer that cannot be measured: a fixed page, and the line height of the hidden
  // picture's font.
  w.PrintPageHeight = 280;
  w.PrintPageWidth = 190;
  const QFontMetricsF fm(picture1_->font());
  // A resolution of zero would make the division below fail, so 96 stands in.
  const double screenDpi = picture1_->logicalDpiY() > 0 ? picture1_->logicalDpiY() : 96;
  // Pixels to millimetres: a font 16 pixels high at 96 dpi gives 16 * 25.4 / 96, about 4.23.
  w.PrintLineHeight = static_cast<float>(fm.height() * 25.4 / screenDpi);
  setMenuEnabled(QStringLiteral("pr_setup"), false);
  w.PrinterOk = false;
  if (QAction* a = menuItem(QStringLiteral("prch_screen"))) a->setVisible(false);
}

// The bar starts hidden and appears with the first panel whose flag is set, so with all flags 0 no
// empty bar remains. Panels and flags are numbered from 1.
void gps::showMenusAndStatusBar() {
  if (shared().mainwin.StartedByAutomation) return;
  for (QMenu* m : topMenus_) m->menuAction()->setVisible(true);
  statusbar_->hide();
  const auto& flags = shared().settings.StatusbarShow;
  for (int i = 1; i <= panels_.size(); ++i) {
    if (flags[i] != 0) {
      panel(i)->show();
      if (statusbar_->isHidden()) statusbar_->show();
    } else {
      panel(i)->hide();
    }
  }
}

void gps::commandLineActions() {
  auto& w = shared().mainwin;
  auto& c = shared().chart;
  if (w.CmdStartComm && services_.startCommunication) services_.startCommunication();
  if (w.CmdChooseChart) c.RequestChartChoice = true;
  // The name is set before the load is requested. An empty name or the track sheet's name requests
  // nothing.
  if (w.CmdLastChart) {
    const QString& last = shared().settings.LastChart;
    if (!last.isEmpty() && last != shared().texts.WordTracksheet) {
      c.ChartName = last;
      c.RequestLoadChart = true;
    }
  }
}

}  // namespace bw
