#pragma once
// Each window's default button (Enter) and cancel button (Esc), as the window's own
// description names them: the object names of the buttons, "" where it names none. One row
// for every window opener of the main window; a command that opens no window of its own
// (a file dialog, a command that runs at once, another name for a window listed here) has
// kNoWindow in place of its buttons.
namespace bw::test {

struct WindowButtonsRow {
  const char* opener;         // the name the main window opens it by
  const char* defaultButton;  // Enter presses it; "": Enter presses nothing
  const char* cancelButton;   // Esc presses it; "": Esc does nothing
};

inline constexpr const char* kNoWindow = "(no window)";

inline const WindowButtonsRow kWindowButtons[] = {
    // Positions and calculators; database and set-up; the main window's own windows;
    // input, ports and the simulator; charts, the catalogue and chart import.
    {"gpsdev", "Command1", "Command2"},

    // Waypoints, routes, zones and tracks; guidance, instruments and alarms; receivers;
    // the log and printing; ships, telephones and information points.
    {"gpsgoto", "ok", ""},

};

}  // namespace bw::test
