#pragma once
// What the main window shows for others: status-bar panel texts, input state, menu states.
// Owned by app/.
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "store/state/logqueue.h"

namespace bw {

namespace jet {
class Recordset;
}  // namespace jet

struct MainWindowState {
  // Our windows show the night colours now: set by the night screen just before it switches
  // the palette (the menu check alone, as the automation sets it, changes no colour).
  bool NightColoursShown = false;

  bool CommOn = false;
  QString InputLabel;  // "" no input; "Gps", "Dgps", "Nofix", "Test", "Simul", a device, ...

  // --- Status-bar panels and menu states written by the NMEA input (the main window only
  // --- shows them). The input-source panel is InputLabel above.
  QString PanelPosition, PanelDate, PanelTime, PanelCourse, PanelSpeed, PanelDepth, PanelTemp, PanelWindDir, PanelWind,
      PanelPressure, PanelCourseWater, PanelSpeedWater;
  struct MenuItemState {
    bool enabled = true;
    bool checked = false;
  };
  // By menu item name ("c_start", "t_input", "w_goto", ...); an item not listed is enabled.
  std::map<QString, MenuItemState> Menus;
  MenuItemState& menu(const QString& name) { return Menus[name]; }
  bool menuEnabled(const QString& name) const {
    const auto it = Menus.find(name);
    return it == Menus.end() || it->second.enabled;
  }
  bool menuChecked(const QString& name) const {
    const auto it = Menus.find(name);
    return it != Menus.end() && it->second.checked;
  }

  // --- The rows raised for the navigation log, written in their order by the main window's
  // --- one-second timer; raise() is the only way in.
  LogRowQueue LogQueue;

  // --- Start-up values of the command line ("/u", "/p", "/c", "/s", "/l"). The log-on
  // --- reads the user and password; the password is cleared once the database is open
  // --- and is never shown or logged.
  QString LogonUser, LogonPassword;
  bool CmdStartComm = false;         // "/c": start communication after start-up
  bool CmdChooseChart = false;       // "/s": ask for the automatic chart choice
  bool CmdLastChart = false;         // "/l": show the chart of the previous run
  bool StartedByAutomation = false;  // started by an automation client: no start window, menus hidden

  // --- The two status-bar panels the main window itself writes (InputLabel is the
  // --- input-source panel).
  QString PanelLogFile, PanelFolder;
  // The log timer runs (Start log chosen, not stopped since).
  bool LogRunning = false;
  // The log could not be written at its last try: the panel says so and the user was told once.
  bool LogWriteFailing = false;

  // --- Go-to request: a destination for the go-to window; both 0 when none.
  float GotoLat = 0, GotoLon = 0;
  // --- Trip start: taken on the first housekeeping tick with input; invalid = not yet.
  float TripStartLat = 0, TripStartLon = 0;
  // On the currency clock (nmea/fixcurrency), never the PC's: the trip's time, average
  // speed and VMG are measured from it, and a step of the PC clock must move none of them.
  QDateTime TripStartTime;
  qint64 TripStartRecordingMs = -1;  // a replay's own time run at the trip's start; -1 a receiver's trip

  // --- Modem: everything received on the modem port since it was last cleared (kept
  // --- to its newest ModemTextLimit characters).
  QString ModemText;
  static constexpr int ModemTextLimit = 4096;

  // --- History graphs: samples of water temperature, pressure and depth, index 0 oldest;
  // --- GraphTicks counts minutes since each graph's last sample.
  std::vector<float> GraphTemperature, GraphPressure, GraphDepth;
  std::array<int, 3> GraphTicks{};
  // Graph windows open now: the graph set-up leaves the histories' sizes alone while any
  // is open, and enables its menu item again only when the last one closes.
  int OpenGraphWindows = 0;

  // --- Chart list: the SQL text of the current folder's charts and its open dynaset
  // --- (open exactly while FolderChartSql is not empty).
  QString FolderChartSql;
  std::shared_ptr<jet::Recordset> FolderChartRs;

  // --- Printer metrics taken at start-up (millimetres); without a printer a fixed page.
  float PrintPageHeight = 280, PrintPageWidth = 190, PrintLineHeight = 0;
  bool PrinterOk = false;

  // --- Commands of the menus, toolbar and chart pop-up. MarkLat/MarkLon: the point the
  // --- mark, log-entry and go-to commands act on (the right-clicked point, or the vessel);
  // --- MarkCurrentPosition: the mark window proposes the vessel's position rather than
  // --- that point. PopupZoneId and InfoPointId: the zone and information point under the
  // --- right-click, set by the chart window as it prepares the pop-up.
  float MarkLat = 0, MarkLon = 0;
  bool MarkCurrentPosition = false;
  int32_t PopupZoneId = 0;
  int32_t InfoPointId = 0;
  // Man overboard: the position the man-overboard window takes when it opens.
  float MobLat = 0, MobLon = 0;
  // The waypoint selection window limits its choice to an area.
  bool WaypointSearchArea = false;
  // The log selection window: "Show" or "Plot", and the selection it leaves (empty: none).
  QString LogSelectMode;
  QString LogSql;

  // --- Navigation log: seconds counted by the log timer since its last row.
  int LogTicks = 0;
};

}  // namespace bw
