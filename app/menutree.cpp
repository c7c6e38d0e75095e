/*
 * Describes the main window's menus as one flat list, in which an entry names its parent instead
 * of holding its children. The list is filled top menu by top menu, a parent before its children,
 * and siblings keep the order in which they are added. It is built on first use and shared from
 * then on. The key handling in menukeys.cpp searches the same list to match a pressed key to its
 * item, so a shortcut changed here changes there too.
 */
#include "app/menutree.h"

namespace bw {

namespace {

constexpr MenuKind Top = MenuKind::Top, Sub = MenuKind::Submenu, Item = MenuKind::Item, Check = MenuKind::Check,
                   Sep = MenuKind::Separator;

// The defaults give a shown, enabled, unticked entry without a key. No key is the empty string,
// not null, because menukeys.cpp reads the first character of the shortcut to test for one. The
// node keeps the bare pointers, so the texts must outlive the tree, as string literals do.
MenuNode node(const char* parent, const char* name, MenuKind kind, const char* key = "", bool hidden = false,
              bool disabled = false, bool checked = false) {
  return {parent, name, kind, key, hidden, disabled, checked};
}

std::vector<MenuNode> build() {
  std::vector<MenuNode> t;
  auto top = [&](const char* name) { t.push_back(node("", name, Top)); };
  // Covers entries in their ordinary state: add("m_chart", "ch_load", Item, "F2") stores that key
  // with hidden, disabled and checked all false. An entry that starts in another state is pushed
  // through node directly.
  auto add = [&](const char* parent, const char* name, MenuKind kind = Item, const char* key = "") {
    t.push_back(node(parent, name, kind, key));
  };

  top("m_file");
  add("m_file", "f_customize", Sub);
  for (const char* n : {"fl_folder", "wp_types", "wp_groups", "wp_waypoints", "rt_routes", "f_logentries", "ships",
                        "e_zones", "e_telephone", "el_elipse", "dt_datums"})
    add("f_customize", n);
  add("m_file", "f_delete", Sub);
  for (const char* n : {"ch_delete", "l_delete", "t_delete"}) add("f_delete", n);
  add("m_file", "m_reports", Sub);
  add("m_reports", "ch_print", Sub);
  add("ch_print", "prch_list");
  add("ch_print", "prch_screen");
  for (const char* n : {"wp_print", "rt_print", "fl_print", "l_print", "zn_print"}) add("m_reports", n);
  add("m_file", "m_cdb");
  add("m_file", "m_cinfo");
  add("m_file", "m_info");
  add("m_file", "m_impexp", Sub);
  // A submenu inside a submenu: w_imp_wp hangs in m_brimwave, that in m_impexp, and that in
  // m_file.
  add("m_impexp", "m_brimwave", Sub);
  for (const char* n : {"w_imp_wp", "w_imp_rt", "w_imp_tr"}) add("m_brimwave", n);
  add("m_impexp", "m_dervon", Sub);
  for (const char* n : {"g_imp_wp", "g_imp_prox", "g_imp_rt", "g_imp_tr", "g_exp_wp", "g_exp_prox", "g_exp_rt"})
    add("m_dervon", n);
  add("m_impexp", "m_magellan", Sub);
  for (const char* n : {"m_imp_wp", "m_imp_rt", "m_imp_tr", "m_exp_wp", "m_exp_rt"}) add("m_magellan", n);
  // These follow the three submenus as their siblings, although the submenus' own items lie
  // between them in the list.
  for (const char* n : {"u_waypoints", "ch_export", "ch_import", "m_importbsb", "MenuMarvessa"}) add("m_impexp", n);
  add("m_impexp", "MenuBSBFolder");
  add("m_file", "line8", Sep);
  add("m_file", "ch_calibrate");
  add("m_file", "c_setup", Sub);
  for (const char* n : {"s_navigation", "s_deflection", "s_comm", "s_nmea", "s_gsm", "s_goto", "pr_setup", "f_sound",
                        "s_colors", "s_toolbar", "s_statusbar"})
    add("c_setup", n);
  // The three flags are hidden, disabled and checked, in that order: this entry is shown, enabled
  // and ticked.
  t.push_back(node("c_setup", "MenuTip", Check, "", false, false, true));
  add("c_setup", "s_graph");
  add("m_file", "line1", Sep);
  add("m_file", "c_exit");

  top("m_chart");
  // In a window of the program's own, ControlKeeps leaves F2 to a list whose items are edited by
  // that key.
  add("m_chart", "ch_load", Item, "F2");
  add("m_chart", "ch_search");
  add("m_chart", "FindAlternateChart", Item, "Ctrl+F2");
  add("m_chart", "ch_clear", Item, "Shift+F2");
  add("m_chart", "MenuChartManager");
  add("m_chart", "line13", Sep);
  // Undo in an editable text field comes first, so Ctrl+Z zooms only when the keyboard is
  // elsewhere; a read-only field lets it through.
  add("m_chart", "ch_zoom", Item, "Ctrl+Z");
  add("m_chart", "ch_zoomout", Item, "Ctrl+F");
  // Select all comes first in a text field, even a read-only one, since TextFieldKeeps counts it
  // among the reading keys.
  add("m_chart", "ch_zoomin", Item, "Ctrl+A");
  add("m_chart", "line7", Sep);
  add("m_chart", "ch_refresh");
  add("m_chart", "ch_position");
  add("m_chart", "ch_circles", Check);
  add("m_chart", "t_show");
  // The separator starts hidden together with the two items below it.
  t.push_back(node("m_chart", "line16", Sep, "", true));
  t.push_back(node("m_chart", "c_showinfo", Item, "", true));
  t.push_back(node("m_chart", "c_clearinfo", Item, "", true));

  top("f_tracks");
  add("f_tracks", "t_load");
  add("f_tracks", "t_clear");
  add("f_tracks", "t_save");
  add("f_tracks", "line3", Sep);
  add("f_tracks", "t_tracking", Check);
  add("f_tracks", "t_start");
  add("f_tracks", "t_stop");
  add("f_tracks", "line4", Sep);
  add("f_tracks", "t_conv");

  top("m_folders");
  add("m_folders", "fl_select", Item, "F3");
  add("m_folders", "fl_clear", Item, "Shift+F3");

  top("m_waypoints");
  // A drop-down list in a window of the program's own keeps plain F4 to open itself; Shift+F4
  // still reaches the menu.
  add("m_waypoints", "wp_select", Item, "F4");
  add("m_waypoints", "wp_clear", Item, "Shift+F4");
  add("m_waypoints", "wp_search");
  add("m_waypoints", "line2", Sep);
  add("m_waypoints", "w_goto", Item, "Ctrl+G");
  add("m_waypoints", "w_mark", Item, "Ctrl+M");
  add("m_waypoints", "line5", Sep);
  // An editable text field takes Ctrl+Y as redo before this item can have it.
  add("m_waypoints", "wp_wshow", Item, "Ctrl+Y");

  top("f_route");
  add("f_route", "rt_select", Item, "F5");
  add("f_route", "rt_clear", Item, "Shift+F5");
  add("f_route", "wp_rshow");

  top("m_log");
  add("m_log", "l_start", Item, "Ctrl+L");
  // While the item is disabled the key filter does not claim Ctrl+O, yet MenuShortcutKeys still
  // lists it, so child window frames give it up all the same.
  t.push_back(node("m_log", "l_stop", Item, "Ctrl+O", false, true));
  add("m_log", "line_18", Sep);
  add("m_log", "l_show");
  add("m_log", "l_plot");
  add("m_log", "l_text", Item, "Ctrl+E");

  top("m_extra");
  t.push_back(node("m_extra", "e_toolbar", Check, "", false, false, true));
  add("m_extra", "e_rulers", Check);
  add("m_extra", "e_crosshairs", Check);
  add("m_extra", "e_night", Check);
  add("m_extra", "line_1", Sep);
  // MenuKeysFirst looks this item up by the name e_mob to let it run during a modal dialog, so a
  // new name must be changed there as well.
  add("m_extra", "e_mob", Item, "Ctrl+B");
  add("m_extra", "c_anchor");
  add("m_extra", "e_autopilot");
  add("m_extra", "line_5", Sep);
  for (const char* n : {"w_calc", "w_gcalc", "w_wind", "w_conversion", "w_datum"}) add("m_extra", n);
  add("m_extra", "c_set", Item, "Ctrl+P");
  add("m_extra", "line_2", Sep);
  add("m_extra", "t_sships");
  add("m_extra", "t_pships");
  add("m_extra", "t_cships");
  add("m_extra", "line_22", Sep);
  add("m_extra", "t_telephone");
  add("m_extra", "line_23", Sep);
  add("m_extra", "MenuItemTidora");

  top("m_instruments");
  add("m_instruments", "c_instr", Item, "Ctrl+I");
  // Listing Ctrl+W here is what makes GiveMenuKeysWay remove it from a child frame's Close.
  add("m_instruments", "ch_wind", Item, "Ctrl+W");
  add("m_instruments", "e_graph(0)");
  add("m_instruments", "e_graph(1)");
  add("m_instruments", "e_graph(2)");
  add("m_instruments", "w_status");

  top("m_communication");
  add("m_communication", "c_start", Item, "Ctrl+N");
  add("m_communication", "c_telephone");
  t.push_back(node("m_communication", "c_stop", Item, "Ctrl+S", false, true));
  add("m_communication", "c_disp");
  add("m_communication", "c_show");
  add("m_communication", "line11", Sep);
  // The test-file commands carry a check mark while their file is open.
  add("m_communication", "t_input", Check);
  add("m_communication", "t_output", Check);
  add("m_communication", "t_simulate");

  top("w_window");
  add("w_window", "w_tile");
  add("w_window", "w_cascade");

  top("gpshelp");
  add("gpshelp", "w_help");
  add("gpshelp", "line9", Sep);
  add("gpshelp", "w_info");

  // The chart pop-up; the chart window decides what of it shows at each right-click.
  top("w_popup");
  for (const char* n : {"p_refresh", "p_position", "p_search", "p_FindAlternateChart"}) add("w_popup", n);
  t.push_back(node("w_popup", "p_setpos", Item, "", true));
  add("w_popup", "p_chinfo");
  add("w_popup", "line_24", Sep);
  for (const char* n : {"p_drawtrack", "p_drawfix", "p_drawroute", "p_region"}) add("w_popup", n);
  t.push_back(node("w_popup", "p_delregion", Item, "", true));
  add("w_popup", "line_21", Sep);
  for (const char* n : {"p_entry", "p_mark", "p_goto"}) add("w_popup", n);
  t.push_back(node("w_popup", "p_addinfo", Item, "", true));
  t.push_back(node("w_popup", "p_editinfo", Item, "", true));
  t.push_back(node("w_popup", "line6", Sep, "", true));
  t.push_back(node("w_popup", "p_alarm", Item, "", true));
  return t;
}

}  // namespace

// The tree is made at the first call and never changed, so references to it and its nodes stay
// valid while the program runs.
const std::vector<MenuNode>& MenuTree() {
  static const std::vector<MenuNode> tree = build();
  return tree;
}

// Repeats by hand the names given to top() in build(), in the same order; a new top menu has to be
// entered in both. The pop-up w_popup is also of kind Top but is left out here, so picking the Top
// nodes from the tree would give thirteen, not twelve.
const std::vector<QString>& MenuBarMenus() {
  static const std::vector<QString> names{"m_file",        "m_chart",         "f_tracks", "m_folders",
                                          "m_waypoints",   "f_route",         "m_log",    "m_extra",
                                          "m_instruments", "m_communication", "w_window", "gpshelp"};
  return names;
}

}  // namespace bw
