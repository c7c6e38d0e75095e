// The commands of the main menu, the toolbar and the chart pop-up.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QToolBar>
#include <exception>
#include <new>

#include "app/chartmembers.h"
#include "app/commands.h"
#include "app/gps.h"
#include "app/navigationlog.h"
#include "chartview/windowarrange.h"
#include "nmea/nmeainput.h"
#include "nmea/readings.h"
#include "nmea/telephone.h"
#include "platform/help/help.h"
#include "platform/jet/error.h"
#include "platform/print/printers.h"
#include "platform/ui/messagebox.h"
#include "store/database/databaseui.h"
#include "store/database/infodb.h"
#include "store/database/newdb.h"
#include "store/database/opendb.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/printing_texts.h"
#include "texts/waypoint_texts.h"

namespace bw {

namespace {

using Request = gps::WindowRequest;

// Builds a modal request with an empty option. The help context is 0 unless the caller gives one:
// the log commands pass 1084 or 1085, so that the same window opens with different help for each
// command.
Request modal(int helpContext = 0) { return {true, helpContext, {}}; }

// Conditions on the chart window's members.
bool canFindAlternate() { return chartmembers::hasFindAlternateChart(); }
// Handed to add() as a function pointer, so the chart member is asked for at each menuAvailable
// call and not once when the table is built.
bool canPrintChart() { return chartmembers::hasDumpChartToPrinter(); }

}  // namespace

// An empty opener removes the window, so a name stands in openers_ only with something to call.
// Availability is worked out again either way, because commands that list this window turn grey or
// usable with it.
void gps::setWindowOpener(const QString& window, WindowOpener opener) {
  if (opener)
    openers_[window] = std::move(opener);
  else
    openers_.erase(window);
  updateAvailability();
}

// True means that an opener was found and has run, not that the user confirmed anything in the
// window; commands that need a result read it from the shared state afterwards. An exception from
// the opener passes through to the caller, which for a command is runCommand.
bool gps::showWindow(const QString& window, const WindowRequest& request) {
  const auto it = openers_.find(window);
  if (it == openers_.end()) return false;
  // A copy: the opener may replace itself while its window is open.
  const WindowOpener open = it->second;
  // Neither the iterator nor the map entry is used after this call, since setWindowOpener may have
  // replaced or erased the entry by the time it returns.
  open(request);
  return true;
}

QStringList gps::windowNames() const {
  QStringList names;
  for (const auto& [name, opener] : openers_) names << name;
  return names;
}

bool gps::showWindow(const QString& window) { return showWindow(window, WindowRequest{}); }

bool gps::openWindow(const QString& window, bool modal) { return showWindow(window, WindowRequest{modal, 0, {}}); }

// A command is available when it is in the table, each window it lists has an opener, and its own
// check, if it has one, agrees. For example, l_show lists gpspllog and gpslshow and stays
// unavailable while either is missing; c_exit lists no window and has no check, so it passes.
bool gps::menuAvailable(const QString& item) const {
  const auto it = commands_.find(item);
  if (it == commands_.end()) return false;
  for (const QString& w : it->second.windows)
    if (!hasWindow(w)) return false;
  return !it->second.available || it->second.available();
}

// Brings the actions into line with menuAvailable. An action belongs to a command by its object
// name, and more than one may carry the same name, so every match below the main window is
// updated.
void gps::updateAvailability() {
  for (const auto& [name, command] : commands_) {
    const bool available = menuAvailable(name);
    for (QAction* a : findChildren<QAction*>(name)) {
      // The property records only that a window or chart member is missing. It is kept apart from
      // the program's own enabled flag, because both must allow the action: t_stop, switched off
      // by t_stop itself, stays grey even though the command is available.
      a->setProperty("unavailable", !available);
      a->setEnabled(available && shared().mainwin.menuEnabled(name));
    }
  }
}

// Runs a command body so that no exception escapes into the Qt event loop. The order of the
// handlers matters: bad_alloc derives from std::exception, so it must be caught first to get its
// own message. An empty fn throws bad_function_call and is reported like other standard
// exceptions.
void gps::runCommand(const QString& item, const std::function<void()>& fn) {
  Q_UNUSED(item);
  // Whatever fails inside a command is reported; the program goes on.
  try {
    fn();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  } catch (const std::bad_alloc&) {
    ShowErrorMessage(jet::err::OutOfMemory);
  } catch (const std::exception& e) {
    ShowErrorMessage(0, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowErrorMessage(0);
  }
  // Reached after success and failure alike, so a command that stopped halfway still leaves the
  // menus showing the shared state. Commands that only write a shared check mark, such as t_input,
  // count on this call.
  refreshFromShared();
}

// The way from a click to its command. Availability is tested again here, because the enabled
// state of the action dates from the last updateAvailability. Then a window already open is
// brought forward, and only when there is none does the command run, under the error handling of
// runCommand.
void gps::menu_Click(const QString& item) {
  const auto it = commands_.find(item);
  if (it == commands_.end() || !menuAvailable(item)) {
    refreshFromShared();  // undo the check mark a click may have toggled
    return;
  }
  // A command whose window is open on its own already (its key pressed in that window, or
  // in a question in front of it) brings it forward and changes nothing: what the command
  // sets before it shows its window (the position to mark, the mode) belongs to the open one.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // Matches by object name, so a window must carry the name it is listed under. Windows inside
    // the MDI area are not top-level widgets and are not found here; their commands go on to the
    // opener. Example: with gpsmark open on its own, but1 only raises it, and MarkVesselPosition
    // is not called again.
    if (top == this || !top->isVisible() || !it->second.windows.contains(top->objectName())) continue;
    if (top->isMinimized()) top->showNormal();
    top->raise();
    top->activateWindow();
    return;
  }
  runCommand(item, it->second.run);
}

void gps::setMenuVisible(const QString& item, bool visible) {
  if (QAction* a = menuItem(item)) a->setVisible(visible);
}

// The shared check mark of e_night is itself the record of the mode: NightScreen writes it, and
// the night command negates what is read here.
bool gps::nightScreen() const { return shared().mainwin.menuChecked(QStringLiteral("e_night")); }

// Sets the mode in both directions. RequestNightScreen becomes true for day as well as for night:
// it says that the chart has a change to take up, while the mode itself is in the check mark,
// which is therefore set first.
void gps::NightScreen(bool on) {
  setMenuChecked(QStringLiteral("e_night"), on);
  colors_.setNight(on);
  chartmembers::SetPalette(chartWindow_.data(), on);
  shared().chart.RequestNightScreen = true;
}

void gps::SetupPrinter() {
  // The program's printer follows the default printer before the dialog opens.
  print::SelectPrinter(print::ProgramPrinter(), print::DefaultPrinterName());
  // A dialog that cannot be opened ends the command with nothing changed; Cancel is no
  // failure.
  if (services_.printerSetupDialog) {
    // Without this catch the exception would reach runCommand and be shown as an error. Returning
    // here also skips printerMetrics.
    try {
      services_.printerSetupDialog();
    } catch (...) {
      return;
    }
  }
  // Runs after OK and Cancel alike, as the dialog's answer is not looked at, and also when no
  // dialog service is set: the switch to the default printer above may already have changed the
  // metrics.
  printerMetrics();
}

// Fills the command table; the bodies run later, from menu_Click. Openers are looked up at click
// time, so windows may be registered before or after this call. Bodies must read changing members
// such as chartWindow_ when they run and not capture their present value.
void gps::buildCommands() {
  auto add = [this](const QString& name, QStringList windows, std::function<void()> run,
                    bool (*available)() = nullptr) {
    // Assignment, not insertion: adding a name a second time replaces the earlier command without
    // notice, so each name must be used once.
    commands_[name] = Command{windows, std::move(run), available};
  };
  // Commands that only show a window.
  auto show = [this, add](const QString& name, const QString& window, Request r = {}) {
    // The window is both listed and opened, so the item is unavailable until that window has an
    // opener, and a click while it is open on its own only raises it.
    add(name, {window}, [this, window, r] { showWindow(window, r); });
  };

  // ---- File ----
  for (const auto& [item, window] : std::initializer_list<std::pair<const char*, const char*>>{
           {"fl_folder", "gpsfl"},     {"wp_types", "gpstype"},      {"wp_groups", "gpsgrp"},
           {"wp_waypoints", "gpswps"}, {"rt_routes", "gpsrt"},       {"f_logentries", "gpsentr"},
           {"ships", "gpsship"},       {"e_zones", "gpszn"},         {"e_telephone", "gpstel"},
           {"el_elipse", "gpselips"},  {"dt_datums", "gpsdatum"},    {"m_cinfo", "gpscinfo"},
           {"ch_export", "gpsexpch"},  {"ch_calibrate", "gpscalib"}, {"s_deflection", "gpsdev"},
           {"s_comm", "gpscomm"},      {"s_nmea", "gpscnmea"},       {"s_gsm", "gpsgsm"},
           {"s_goto", "gpscauto"},     {"f_sound", "gpssound"},      {"s_colors", "gpscolor"},
           {"t_conv", "gpstrrt"},      {"w_goto", "gpsgoto"},        {"wp_wshow", "gpswshow"},
           {"rt_select", "gpsselrt"},  {"wp_rshow", "gpsrshow"},     {"c_anchor", "gpswatch"},
           {"e_autopilot", "gpsauto"}, {"w_calc", "gpscalc"},        {"w_gcalc", "gpsgcalc"},
           {"w_wind", "gpswind"},      {"w_conversion", "gpsconv"},  {"w_datum", "gpsdconv"},
           {"t_sships", "gpssshow"},   {"t_cships", "gpscship"},     {"t_telephone", "gpspshow"},
           {"c_instr", "gpsinstr"},    {"ch_wind", "gpsswind"},      {"w_status", "gpsstatus"},
           {"c_disp", "gpsmess"},      {"c_show", "gpsnmea"},        {"t_simulate", "gpssimul"},
       })
    show(QLatin1String(item), QLatin1String(window));
  // The same kind of pairs as above, but requested as modal. The choice belongs to the item and
  // not to the window: ch_zoom opens gpszoom modal from here, while but16 opens it modeless.
  for (const auto& [item, window] : std::initializer_list<std::pair<const char*, const char*>>{
           {"ch_delete", "gpsdelch"},        {"l_delete", "gpsldel"},
           {"prch_list", "gpsprtch"},        {"wp_print", "gpspwps"},
           {"rt_print", "gpsprt"},           {"fl_print", "gpsprtfl"},
           {"l_print", "gpsplog"},           {"zn_print", "gpspzn"},
           {"m_importbsb", "FormBSB"},       {"MenuMarvessa", "FormImportMarvessa"},
           {"s_navigation", "gpssetup"},     {"s_toolbar", "gpsstool"},
           {"s_statusbar", "gpsstat"},       {"s_graph", "gpsgset"},
           {"ch_load", "gpsselch"},          {"MenuChartManager", "FormChartManager"},
           {"ch_zoom", "gpszoom"},           {"t_show", "gpstshow"},
           {"fl_select", "gpsselfl"},        {"c_set", "gpstime"},
           {"MenuItemTidora", "FormTidora"}, {"p_chinfo", "gpschinf"},
           {"p_entry", "gpsltext"},
       })
    show(QLatin1String(item), QLatin1String(window), modal());
  // The BSB folder importer is a child window.
  show(QStringLiteral("MenuBSBFolder"), QStringLiteral("gpsimbsb"));
  // The exchange commands are procedures of the receiver exchange, registered by name.
  for (const char* item :
       {"w_imp_wp", "w_imp_rt", "w_imp_tr", "g_imp_wp", "g_imp_prox", "g_imp_rt", "g_imp_tr", "g_exp_wp", "g_exp_prox",
        "g_exp_rt", "m_imp_wp", "m_imp_rt", "m_imp_tr", "m_exp_wp", "m_exp_rt", "u_waypoints", "ch_import"})
    show(QLatin1String(item), QLatin1String(item));
  // Three commands share the gpstrack window, and the option string tells it which job to do. The
  // window is listed for each of them, so while it is open for one job the other two only bring it
  // forward.
  auto track = [this, add](const QString& name, const QString& option) {
    add(name, {QStringLiteral("gpstrack")}, [this, option] {
      showWindow(QStringLiteral("gpstrack"), {true, 0, option});
    });
  };
  track(QStringLiteral("t_delete"), QStringLiteral("deletetrack"));
  track(QStringLiteral("t_load"), QStringLiteral("loadtrack"));
  track(QStringLiteral("t_save"), QStringLiteral("savetrack"));

  add(
      QStringLiteral("prch_screen"), {},
      [this] {
        bool printed = false;
        // An exception counts as not printed, so both kinds of failure end in the one message
        // below instead of the general report of runCommand.
        try {
          printed = chartmembers::DumpChartToPrinter(chartWindow_.data());
        } catch (...) {
        }
        if (printed) return;
        // A PDF file that could not be written is named; anything else is a printer error.
        const QString file = print::LastFailedFile();
        ui::ShowMessage(file.isEmpty() ? QStringLiteral("Printer error") : printtexts::FileCannotBeWritten(file),
                        ui::Icon::Stop, ui::Buttons::Ok);
      },
      &canPrintChart);
  add(QStringLiteral("m_cdb"), {}, [] { newdb(); });
  add(QStringLiteral("m_info"), {}, [] { OpenInfoDatabase(); });
  add(QStringLiteral("pr_setup"), {}, [this] { SetupPrinter(); });
  add(QStringLiteral("MenuTip"), {}, [this] {
    // The new state comes from the shared flag and not from the action, because the click may
    // already have toggled the action's own check mark; reading that one could turn the change
    // round. The toolbar, rulers and crosshairs commands below do the same.
    const bool on = !shared().mainwin.menuChecked(QStringLiteral("MenuTip"));
    setMenuChecked(QStringLiteral("MenuTip"), on);
    shared().settings.ShowTip = on;
  });
  add(QStringLiteral("c_exit"), {}, [this] { close(); });

  // ---- Charts ----
  auto search = [this] {
    chartmembers::ReleaseHold(chartWindow_.data());
    RequestChartSearch();
  };
  add(QStringLiteral("ch_search"), {}, search);
  add(QStringLiteral("p_search"), {}, search);
  add(QStringLiteral("but27"), {}, search);
  // The chart window is read at each click, since showChartWindow may create it after this table
  // is built and closeChartWindow has it deleted.
  auto alternate = [this] { chartmembers::FindAlternateChart(chartWindow_.data()); };
  for (const char* item : {"FindAlternateChart", "p_FindAlternateChart", "but30"})
    add(QLatin1String(item), {}, alternate, &canFindAlternate);
  add(QStringLiteral("ch_clear"), {}, [] { ClearChart(); });
  // The zoom commands only leave a request in the shared chart state and return. It is a single
  // value and not a queue: a second click before the chart takes it up overwrites the first and
  // does not add to it.
  add(QStringLiteral("ch_zoomout"), {}, [] { shared().chart.ZoomRequest = -1; });
  add(QStringLiteral("ch_zoomin"), {}, [] { shared().chart.ZoomRequest = 100; });
  for (const char* item : {"ch_refresh", "p_refresh", "but18"})
    add(QLatin1String(item), {}, [] { shared().chart.RequestRedraw = true; });
  for (const char* item : {"ch_position", "p_position", "but15"})
    add(QLatin1String(item), {}, [] { shared().chart.RequestCenter = true; });
  // The returned state goes to the check mark of ch_circles even when but17 was clicked, so menu
  // and button cannot drift apart.
  auto circles = [this] { setMenuChecked(QStringLiteral("ch_circles"), ToggleShowCircles()); };
  add(QStringLiteral("ch_circles"), {}, circles);
  add(QStringLiteral("but17"), {}, circles);
  add(QStringLiteral("c_showinfo"), {}, [] {
    shared().db.ShowInfoPoints = true;
    shared().chart.RequestRedraw = true;
  });
  add(QStringLiteral("c_clearinfo"), {}, [] {
    shared().chart.RequestRedraw = true;
    shared().db.ShowInfoPoints = false;
  });
  // The opener of an information database shows the items that act on its points while
  // it stays open, and hides them otherwise.
  databaseUi().setInfoMenusVisible = [](bool visible) {
    // Looks the main window up at each call instead of capturing this, because the callback is
    // stored outside the window and could be called when there is none; then nothing happens.
    if (gps* w = gps::instance())
      for (const char* item : {"c_showinfo", "c_clearinfo", "line16", "p_addinfo"})
        w->setMenuVisible(QLatin1String(item), visible);
  };

  // ---- Tracks ----
  add(QStringLiteral("t_clear"), {}, [] { ClearTrack(); });
  add(QStringLiteral("t_tracking"), {}, [this] { setMenuChecked(QStringLiteral("t_tracking"), ToggleShowTrack()); });
  add(QStringLiteral("t_start"), {}, [this] {
    // Tracking is on for any value other than 0, which is how t_stop tests it. The two menu items
    // are switched in opposite directions so that only the one that makes sense can be clicked.
    shared().settings.Tracking = -1;
    setMenuEnabled(QStringLiteral("t_start"), false);
    setMenuEnabled(QStringLiteral("t_stop"), true);
  });
  add(QStringLiteral("t_stop"), {}, [this] {
    // Without the track window there is nothing to save the track with, so nothing is asked.
    if (hasWindow(QStringLiteral("gpstrack"))) {
      const auto answer = ui::ShowMessage(shared().texts.MsgDoYouWantToSave, ui::Icon::Question, ui::Buttons::YesNo);
      // The setting is read after the question has been answered, so the save window opens only if
      // tracking is still on at that moment. Answering No skips the saving but still ends the
      // tracking below; there is no answer that keeps it running.
      if (answer == ui::Answer::Yes && shared().settings.Tracking != 0)
        showWindow(QStringLiteral("gpstrack"), {true, 0, QStringLiteral("savetrack")});
    }
    // Must stay after the save window, which is modal so that the track is dealt with before
    // tracking ends.
    EndTracking();
    setMenuEnabled(QStringLiteral("t_start"), true);
    setMenuEnabled(QStringLiteral("t_stop"), false);
  });

  // ---- Folders ----
  add(QStringLiteral("fl_clear"), {}, [this] {
    // The chart list is refilled only when the folder selection really changed, but the chart is
    // cleared in either case.
    if (ClearFolderSelection()) UpdateChartCombo(false);
    ClearChart();
  });

  // ---- Waypoints and routes ----
  add(QStringLiteral("wp_select"), {QStringLiteral("gpsswps")}, [this] {
    // The flag must be set before the window opens, since wp_select and wp_search share gpsswps
    // and differ only in this value. The button but14 opens the same window without touching it.
    shared().mainwin.WaypointSearchArea = false;
    showWindow(QStringLiteral("gpsswps"), modal());
  });
  add(QStringLiteral("wp_search"), {QStringLiteral("gpsswps")}, [this] {
    shared().mainwin.WaypointSearchArea = true;
    showWindow(QStringLiteral("gpsswps"), modal());
  });
  add(QStringLiteral("wp_clear"), {}, [] { ClearWaypointSelection(); });
  // Only where the vessel is now is marked: before the first fix (0, 0), while a receiver
  // still searches or after its GPS stopped among the instruments there is no place to mark.
  // While no source runs (stopped at the berth, the file ended) the last fix, or the position
  // kept from the last run, is the vessel's; a position placed by hand is, until the next fix.
  const auto positionRefused = [] {
    if (Readings().Position()) return false;
    ui::ShowMessage(navobjects::NoPositionYetText(), ui::Icon::Information);
    return true;
  };
  // The position is checked before anything is written, so a refused click leaves the shared mark
  // as it was and opens no window. The menu item w_mark and the button but1 share this routine.
  const auto markVessel = [this, positionRefused] {
    if (positionRefused()) return;
    MarkVesselPosition(true);
    showWindow(QStringLiteral("gpsmark"), modal());
  };
  add(QStringLiteral("w_mark"), {QStringLiteral("gpsmark")}, markVessel);
  add(QStringLiteral("rt_clear"), {}, [] { ClearRouteSelection(); });

  // ---- Log ----
  add(QStringLiteral("l_start"), {}, [this] { StartLogging(); });
  add(QStringLiteral("l_stop"), {}, [this] {
    // The timer stops before the log is marked as stopped, so that no further tick can follow the
    // mark.
    logtimer_->stop();
    setMenuEnabled(QStringLiteral("l_stop"), false);
    setMenuEnabled(QStringLiteral("l_start"), true);
    MarkLogStopped();
  });
  auto showLog = [this](int helpContext) {
    // Tells gpspllog what the selection is for; l_plot opens the same window with "Plot". LogSql
    // can be tested right after showWindow only because the request is modal: the selection is
    // finished by then. An empty LogSql means that there is nothing to show, and gpslshow stays
    // closed.
    shared().mainwin.LogSelectMode = QStringLiteral("Show");
    showWindow(QStringLiteral("gpspllog"), modal(helpContext));
    if (!shared().mainwin.LogSql.isEmpty()) showWindow(QStringLiteral("gpslshow"));
  };
  add(QStringLiteral("l_show"), {QStringLiteral("gpspllog"), QStringLiteral("gpslshow")}, [showLog] { showLog(0); });
  add(QStringLiteral("but7"), {QStringLiteral("gpspllog"), QStringLiteral("gpslshow")}, [showLog] { showLog(1084); });
  // Lists only gpspllog, as the selected log goes to the chart through RequestPlotLog and needs no
  // gpslshow window.
  add(QStringLiteral("l_plot"), {QStringLiteral("gpspllog")}, [this] {
    shared().mainwin.LogSelectMode = QStringLiteral("Plot");
    showWindow(QStringLiteral("gpspllog"), modal(1085));
    if (!shared().mainwin.LogSql.isEmpty()) shared().chart.RequestPlotLog = true;
  });
  // A remark needs no position ("Engine started"): before the first fix the entry is made
  // without one, and the window says so.
  auto logEntry = [this] {
    MarkVesselPosition(false);
    showWindow(QStringLiteral("gpsltext"), modal());
  };
  add(QStringLiteral("l_text"), {QStringLiteral("gpsltext")}, logEntry);
  add(QStringLiteral("but6"), {QStringLiteral("gpsltext")}, logEntry);

  // ---- Tools ----
  add(QStringLiteral("e_toolbar"), {}, [this] {
    const bool on = !shared().mainwin.menuChecked(QStringLiteral("e_toolbar"));
    toolbar_->setVisible(on);
    setMenuChecked(QStringLiteral("e_toolbar"), on);
    shared().chart.RequestLayout = true;
  });
  add(QStringLiteral("e_rulers"), {}, [this] {
    const bool on = !shared().mainwin.menuChecked(QStringLiteral("e_rulers"));
    setMenuChecked(QStringLiteral("e_rulers"), on);
    shared().settings.ShowRulers = on;
    shared().chart.RequestLayout = true;
  });
  add(QStringLiteral("e_crosshairs"), {}, [this] {
    const bool on = !shared().mainwin.menuChecked(QStringLiteral("e_crosshairs"));
    setMenuChecked(QStringLiteral("e_crosshairs"), on);
    shared().settings.ShowCrosshairs = on;
    shared().chart.RequestLayout = true;
  });
  auto night = [this] { NightScreen(!nightScreen()); };
  add(QStringLiteral("e_night"), {}, night);
  add(QStringLiteral("but28"), {}, night);
  auto mob = [this] {
    // Where the vessel is now (the last position while no source runs); while a source runs
    // without a current fix the MOB window waits for the first one.
    const VesselPoint at = Readings().Position().value_or(VesselPoint{});
    // The position is stored before the window opens, so that the window finds it there. While
    // gpsmob is open on its own, another press only raises it and keeps the position of the first
    // press.
    shared().mainwin.MobLat = at.lat;
    shared().mainwin.MobLon = at.lon;
    showWindow(QStringLiteral("gpsmob"));
  };
  add(QStringLiteral("e_mob"), {QStringLiteral("gpsmob")}, mob);
  add(QStringLiteral("but12"), {QStringLiteral("gpsmob")}, mob);
  for (const char* item : {"t_pships", "but25"})
    add(QLatin1String(item), {}, [] { shared().chart.RequestPlotShips = true; });

  // ---- Instruments ----
  const char* graphs[] = {"gpsgrapt", "gpsgrapp", "gpsgrapd"};
  // Makes e_graph(0) for gpsgrapt, e_graph(1) for gpsgrapp and e_graph(2) for gpsgrapd; the order
  // of the array decides which item opens which graph. The buttons but9 to but11 open the same
  // windows in another order, so the two numberings must not be mixed.
  for (int i = 0; i < 3; ++i) {
    const QString window = QLatin1String(graphs[i]);
    add(QStringLiteral("e_graph(%1)").arg(i), {window}, [this, window] {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // The destructor puts the cursor back on each way out. If the opener throws, it runs before
      // the handler in runCommand, so the error message does not appear under a wait cursor.
      struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
      } restore;
      showWindow(window);
    });
  }

  // ---- Communication ----
  add(QStringLiteral("c_start"), {}, [this] { input_->StartCommunication(); });
  add(QStringLiteral("c_stop"), {}, [this] { input_->StopCommunication(); });
  add(QStringLiteral("but26"), {}, [this] {
    // Decided at click time from the shared state, so the button also does the right thing after
    // communication was started or stopped from the menu.
    if (shared().mainwin.CommOn)
      input_->StopCommunication();
    else
      input_->StartCommunication();
  });
  add(QStringLiteral("c_telephone"), {QStringLiteral("gpsseltel")}, [this] {
    // The link is made at the first use and kept for later clicks, so the picker is set just once.
    // The main window is its parent and deletes it.
    if (!telephone_) {
      telephone_ = new nmea::TelephoneLink(input_, this);
      telephone_->setPicker([this] { showWindow(QStringLiteral("gpsseltel"), modal()); });
    }
    telephone_->c_telephone_Click();
  });
  add(QStringLiteral("t_input"), {}, [this] {
    input_->t_input_Click();
    // The mark follows what the input reports after the click and is not simply flipped, so a test
    // that did not start stays unchecked. Only the shared state is written here; runCommand
    // refreshes the menus afterwards.
    shared().mainwin.menu(QStringLiteral("t_input")).checked = input_->TestInputRunning();
  });
  add(QStringLiteral("t_output"), {}, [this] {
    input_->t_output_Click();
    shared().mainwin.menu(QStringLiteral("t_output")).checked = shared().nav.TestOutputOn;
  });

  // ---- Window and Help ----
  add(QStringLiteral("w_tile"), {}, [this] { ArrangeWithChart(*mdi_, chartWindow_.data(), true); });
  add(QStringLiteral("w_cascade"), {}, [this] { ArrangeWithChart(*mdi_, chartWindow_.data(), false); });
  add(QStringLiteral("w_help"), {}, [] { ShowHelpContents(); });
  add(QStringLiteral("w_info"), {}, [] { ShowAboutWindow(); });

  // ---- Chart pop-up ----
  add(QStringLiteral("p_setpos"), {}, [] { SetActualPosition(); });
  add(QStringLiteral("p_drawtrack"), {}, [] { shared().chart.RequestToolDrawTrack = true; });
  add(QStringLiteral("p_drawfix"), {}, [] { shared().chart.RequestToolDrawFix = true; });
  add(QStringLiteral("p_drawroute"), {}, [] { shared().chart.RequestToolDrawRoute = true; });
  add(QStringLiteral("p_region"), {}, [] { shared().chart.RequestToolRegion = true; });
  // The zone is read when the item is clicked, so it is the one the pop-up state names at that
  // moment.
  add(QStringLiteral("p_delregion"), {}, [] { DeleteZone(shared().mainwin.PopupZoneId); });
  add(QStringLiteral("p_mark"), {QStringLiteral("gpsmark")}, [this] {
    // Tells gpsmark not to take the vessel's position. Unlike w_mark, this command does not ask
    // positionRefused, so it works before the first fix too.
    shared().mainwin.MarkCurrentPosition = false;
    showWindow(QStringLiteral("gpsmark"), modal());
  });
  add(QStringLiteral("p_goto"), {}, [] { GotoMarkedPosition(); });
  add(QStringLiteral("p_addinfo"), {QStringLiteral("gpsainfo")}, [this] {
    // Cleared before the window opens, because p_editinfo uses the same gpsainfo window and leaves
    // the id as it stands; an id left from an earlier point would otherwise carry over into the
    // new one.
    shared().mainwin.InfoPointId = 0;
    showWindow(QStringLiteral("gpsainfo"));
  });
  show(QStringLiteral("p_editinfo"), QStringLiteral("gpsainfo"));
  add(QStringLiteral("p_alarm"), {}, [] { shared().chart.ProximityAlarm = false; });

  // ---- Toolbar buttons that only show a window, or show it as the menu does ----
  add(QStringLiteral("but1"), {QStringLiteral("gpsmark")}, markVessel);
  show(QStringLiteral("but2"), QStringLiteral("gpsselfl"), modal());
  show(QStringLiteral("but3"), QStringLiteral("gpscalc"));
  show(QStringLiteral("but4"), QStringLiteral("gpsswind"));
  show(QStringLiteral("but5"), QStringLiteral("gpswshow"));
  show(QStringLiteral("but8"), QStringLiteral("gpsinstr"));
  show(QStringLiteral("but9"), QStringLiteral("gpsgrapt"));
  show(QStringLiteral("but10"), QStringLiteral("gpsgrapd"));
  show(QStringLiteral("but11"), QStringLiteral("gpsgrapp"));
  show(QStringLiteral("but13"), QStringLiteral("gpstshow"), modal());
  show(QStringLiteral("but14"), QStringLiteral("gpsswps"), modal());  // the area choice stays as it was
  show(QStringLiteral("but16"), QStringLiteral("gpszoom"));           // modeless, unlike the menu
  show(QStringLiteral("but19"), QStringLiteral("gpsgoto"));
  show(QStringLiteral("but20"), QStringLiteral("gpstime"), modal());
  show(QStringLiteral("but21"), QStringLiteral("gpsselrt"), modal());  // modal, unlike the menu
  show(QStringLiteral("but22"), QStringLiteral("gpsrshow"));
  show(QStringLiteral("but23"), QStringLiteral("gpswatch"));
  show(QStringLiteral("but24"), QStringLiteral("gpscship"));
  add(QStringLiteral("but29"), {}, [this] {
    // Switches between 0 and -1: 0 becomes -1, and any other value becomes 0. The button is then
    // set from the result and not from its own toggling, so it shows the setting even if the two
    // had differed.
    shared().settings.Positioning = shared().settings.Positioning != 0 ? 0 : -1;
    if (QAction* b = toolbar_->findChild<QAction*>(QStringLiteral("but29")))
      b->setChecked(shared().settings.Positioning != 0);
  });
}

}  // namespace bw
