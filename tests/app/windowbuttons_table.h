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
// In place of a cancel button: Esc closes the window itself, and no button stands for it.
inline constexpr const char* kEscClosesWindow = "(Esc closes the window)";

inline const WindowButtonsRow kWindowButtons[] = {
    // Positions and calculators; database and set-up; the main window's own windows;
    // input, ports and the simulator; charts, the catalogue and chart import.
    {"FormBSB", "ButtonNext", ""},
    {"FormChartManager", "", ""},
    {"FormImportMarvessa", kNoWindow, kNoWindow},
    {"FormTidora", "", ""},
    {"ch_import", kNoWindow, kNoWindow},
    {"gpscalc", "", ""},
    {"gpscalib", "", kEscClosesWindow},
    {"gpscauto", "", ""},
    {"gpschinf", "Command1", ""},
    {"gpscnmea", "", ""},
    {"gpscolor", "Command1", "Command2"},
    {"gpscomm", "", ""},
    {"gpsconv", "", ""},
    {"gpsdatum", "", ""},
    {"gpsdconv", "Command1", ""},
    {"gpsdelch", "Command1", "Command2"},
    {"gpsdev", "Command1", "Command2"},
    {"gpselips", "", ""},
    {"gpsexpch", "Command1", "Command2"},
    {"gpsfl", "", ""},
    {"gpsgset", "c_ok", "c_cancel"},
    {"gpsimbsb", "Command1", "Command2"},
    {"gpsnmea", "", ""},
    {"gpsprtfl", "Command1", "Command2"},
    {"gpsselch", "Command1", "Command2"},
    {"gpsselfl", "Command1", "Command2"},
    {"gpssetup", "Command1", "Command2"},
    {"gpssimul", "", ""},
    {"gpsstat", "Command1", "Command2"},
    {"gpsstool", "Command3", "Command4"},
    {"gpstime", "", ""},
    {"gpswind", "", ""},
    {"gpszoom", "ok", "cancel"},
    {"w_imp_rt", kNoWindow, kNoWindow},
    {"w_imp_tr", kNoWindow, kNoWindow},
    {"w_imp_wp", kNoWindow, kNoWindow},

    // Waypoints, routes, zones and tracks; guidance, instruments and alarms; receivers;
    // the log and printing; ships, telephones and information points.
    {"g_exp_prox", kNoWindow, kNoWindow},
    {"g_exp_rt", kNoWindow, kNoWindow},
    {"g_exp_wp", kNoWindow, kNoWindow},
    {"g_imp_prox", kNoWindow, kNoWindow},
    {"g_imp_rt", "c_ok", "c_cancel"},
    {"g_imp_tr", "c_ok", "c_cancel"},
    {"g_imp_wp", "c_ok", "c_cancel"},
    {"gpsainfo", "", ""},
    {"gpsauto", "", "Command3"},
    {"gpscinfo", "Command1", "Command2"},
    {"gpscroute", "Command1", "Command2"},
    {"gpscship", "Command5", "Command1"},
    {"gpsentr", "", ""},
    {"gpsgcalc", "", ""},
    {"gpsgoto", "ok", ""},
    {"gpsgrapd", "", ""},
    {"gpsgrapp", "", ""},
    {"gpsgrapt", "", ""},
    {"gpsgrp", "", ""},
    {"gpsgrts", "", "Command2"},
    {"gpsgsm", "Command1", "Command2"},
    {"gpsgwps", "", "Command2"},
    {"gpsinstr", "", ""},
    {"gpsldel", "Command1", "Command2"},
    {"gpslshow", "", ""},
    {"gpsltext", "", "cancel"},
    {"gpsmark", "", "c_cancel"},
    {"gpsmess", "", ""},
    {"gpsmob", "", ""},
    {"gpspllog", "Command1", "Command2"},
    {"gpsplog", "Command1", "Command2"},
    {"gpsprt", "Command1", "Command2"},
    {"gpsprtch", "Command1", "Command2"},
    {"gpspshow", "", ""},
    {"gpspwps", "Command1", "Command2"},
    {"gpspzn", "Command1", "Command2"},
    {"gpsrshow", "", ""},
    {"gpsrt", "", ""},
    {"gpsselrt", "Command1", "Command2"},
    {"gpsseltel", "Command5", "Command1"},
    {"gpsship", "", ""},
    {"gpssound", "Command1", "Command2"},
    {"gpssshow", "", ""},
    {"gpsstatus", "", ""},
    {"gpsswind", "", ""},
    {"gpsswps", "Command1", "Command2"},
    {"gpstel", "", ""},
    {"gpstrack", "Command1", "Command2"},
    {"gpstrrt", "Command1", "Command2"},
    {"gpstshow", "", ""},
    {"gpstype", "", ""},
    {"gpsuwps", "Command3", "Command2"},
    {"gpswatch", "", ""},
    {"gpswpl", "Command1", "Command2"},
    {"gpswps", "", ""},
    {"gpswshow", "", ""},
    {"gpszn", "", ""},
    {"gpszone", "Command1", "Command2"},
    {"m_exp_rt", kNoWindow, kNoWindow},
    {"m_exp_wp", kNoWindow, kNoWindow},
    {"m_imp_rt", kNoWindow, kNoWindow},
    {"m_imp_tr", kNoWindow, kNoWindow},
    {"m_imp_wp", kNoWindow, kNoWindow},
    {"u_waypoints", kNoWindow, kNoWindow},

};

}  // namespace bw::test
