// The main menu: its tree, captions, shortcuts and design states, and what its commands do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include "app/menutree.h"
#include "appwindow.h"
#include "chartview/trackfile.h"
#include "nmea/nmeainput.h"
#include "platform/help/help.h"
#include "platform/jet/error.h"
#include "store/state/navwriter.h"
#include "texts/textbinding.h"

namespace bw {
namespace {

using test::AppWindow;

// Gives the object name of a menu that holds the action. The cast drops holders that are not a
// QMenu, such as the menu bar or a toolbar, and the menuAction test passes over the submenu that
// the action itself opens, so f_customize yields m_file and not its own name. An action held by no
// such menu gives a null string, which in the caption test fails the parent check.
QString parentMenuOf(QAction* a) {
  for (QObject* o : a->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o); m && m->menuAction() != a) return m->objectName();
  return {};
}

// Compares the tree built for a new window with a table written out here. ch_search and p_search
// are absent from the table because their caption depends on the search scale;
// SearchItemsFollowTheSearchScale covers them.
TEST(MenuTree, EveryItemHasItsCaptionWhereTheMenuTableHangsIt) {
  AppWindow f;
  texts::MissingTextRecorder missing;
  // Sets the captions while the recorder exists, so that a text whose target is not found ends up
  // in its list. The recorder therefore has to be constructed before this call.
  SetMenuTexts(f.w.get(), shared().settings.SearchScale);
  // The streamed message is evaluated just when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(missing.missing.empty()) << missing.missing.front().target.toStdString();
  // item and parent are Qt object names. The caption is compared with its ampersand, so a moved
  // mnemonic letter fails just like a changed word.
  struct Case {
    const char* item;
    const char* parent;
    const char* caption;
  };
  // The whole menu table: every item with a caption of its own, and where it hangs.
  const Case cases[] = {{"f_customize", "m_file", "&Edit"},
                        {"fl_folder", "f_customize", "&Folders..."},
                        {"wp_types", "f_customize", "Waypoint &types..."},
                        {"wp_groups", "f_customize", "Waypoint &groups..."},
                        {"wp_waypoints", "f_customize", "&Waypoints..."},
                        {"rt_routes", "f_customize", "&Routes..."},
                        {"f_logentries", "f_customize", "&Log entry types..."},
                        {"ships", "f_customize", "&Ships..."},
                        {"e_zones", "f_customize", "&Zones..."},
                        {"e_telephone", "f_customize", "Tele&phone numbers..."},
                        {"el_elipse", "f_customize", "&Ellipsoids..."},
                        {"dt_datums", "f_customize", "&Datums..."},
                        {"f_delete", "m_file", "&Delete"},
                        {"ch_delete", "f_delete", "&Charts..."},
                        {"l_delete", "f_delete", "&Log..."},
                        {"t_delete", "f_delete", "&Tracks..."},
                        {"m_reports", "m_file", "&Print"},
                        {"ch_print", "m_reports", "&Charts"},
                        {"prch_list", "ch_print", "&List..."},
                        {"prch_screen", "ch_print", "&Screen..."},
                        {"wp_print", "m_reports", "&Waypoints..."},
                        {"rt_print", "m_reports", "&Routes..."},
                        {"fl_print", "m_reports", "&Folders..."},
                        {"l_print", "m_reports", "&Log..."},
                        {"zn_print", "m_reports", "&Zones..."},
                        {"m_cdb", "m_file", "Create &Brimwave database..."},
                        {"m_cinfo", "m_file", "Create in&fo database..."},
                        {"m_info", "m_file", "&Open info database..."},
                        {"m_impexp", "m_file", "&Import/Export"},
                        {"m_brimwave", "m_impexp", "&Brimwave"},
                        {"w_imp_wp", "m_brimwave", "Import &waypoints..."},
                        {"w_imp_rt", "m_brimwave", "Import &route..."},
                        {"w_imp_tr", "m_brimwave", "Import &track..."},
                        {"m_dervon", "m_impexp", "&Garmin"},
                        {"g_imp_wp", "m_dervon", "Download &waypoints..."},
                        {"g_imp_prox", "m_dervon", "Download &proximity waypoints..."},
                        {"g_imp_rt", "m_dervon", "Download &routes..."},
                        {"g_imp_tr", "m_dervon", "Download &tracks..."},
                        {"g_exp_wp", "m_dervon", "Upload w&aypoints..."},
                        {"g_exp_prox", "m_dervon", "Upload pr&oximity waypoints..."},
                        {"g_exp_rt", "m_dervon", "Upload ro&utes..."},
                        {"m_magellan", "m_impexp", "&Magellan"},
                        {"m_imp_wp", "m_magellan", "Download &waypoints..."},
                        {"m_imp_rt", "m_magellan", "Download &routes..."},
                        {"m_imp_tr", "m_magellan", "Download &tracks..."},
                        {"m_exp_wp", "m_magellan", "Upload w&aypoints..."},
                        {"m_exp_rt", "m_magellan", "Upload ro&utes..."},
                        {"u_waypoints", "m_impexp", "&Upload waypoints (NMEA)..."},
                        {"ch_export", "m_impexp", "&Export chart information file..."},
                        {"ch_import", "m_impexp", "&Import chart information file..."},
                        {"m_importbsb", "m_impexp", "Import &BSB charts..."},
                        {"MenuMarvessa", "m_impexp", "Import WDF/Marvessa charts..."},
                        {"ch_calibrate", "m_file", "&Calibrate bitmap..."},
                        {"c_setup", "m_file", "&Setup"},
                        {"s_navigation", "c_setup", "&Navigation..."},
                        {"s_deflection", "c_setup", "&Deviation table..."},
                        {"s_comm", "c_setup", "&Communication..."},
                        {"s_nmea", "c_setup", "N&MEA..."},
                        {"s_gsm", "c_setup", "Modem..."},
                        {"s_goto", "c_setup", "&Autopilot/Go to..."},
                        {"pr_setup", "c_setup", "&Printer..."},
                        {"f_sound", "c_setup", "&Sound..."},
                        {"s_colors", "c_setup", "Co&lors/Width..."},
                        {"s_toolbar", "c_setup", "&Toolbar..."},
                        {"s_statusbar", "c_setup", "&Statusbar..."},
                        {"MenuTip", "c_setup", "Show tip at startup"},
                        {"s_graph", "c_setup", "&Graph..."},
                        {"c_exit", "m_file", "E&xit program"},
                        {"ch_load", "m_chart", "&Select chart..."},
                        {"FindAlternateChart", "m_chart", "Find alternate chart"},
                        {"ch_clear", "m_chart", "C&lear chart"},
                        {"MenuChartManager", "m_chart", "Chart &manager..."},
                        {"ch_zoom", "m_chart", "&Zoom..."},
                        {"ch_zoomout", "m_chart", "&Fit in window"},
                        {"ch_zoomin", "m_chart", "&Actual size"},
                        {"ch_refresh", "m_chart", "&Refresh chart"},
                        {"ch_position", "m_chart", "C&enter at position"},
                        {"ch_circles", "m_chart", "Show &circles on chart"},
                        {"t_show", "m_chart", "Show &overview..."},
                        {"c_showinfo", "m_chart", "Show &info..."},
                        {"c_clearinfo", "m_chart", "Clear i&nfo"},
                        {"t_load", "f_tracks", "&Select track..."},
                        {"t_clear", "f_tracks", "&Clear track"},
                        {"t_save", "f_tracks", "Sa&ve track..."},
                        {"t_tracking", "f_tracks", "Show &track on chart"},
                        {"t_start", "f_tracks", "St&art tracking"},
                        {"t_stop", "f_tracks", "St&op tracking"},
                        {"t_conv", "f_tracks", "T&rack to route..."},
                        {"fl_select", "m_folders", "&Select folder..."},
                        {"fl_clear", "m_folders", "&Clear folder"},
                        {"wp_select", "m_waypoints", "&Select waypoints..."},
                        {"wp_clear", "m_waypoints", "&Clear waypoints"},
                        {"wp_search", "m_waypoints", "Search &waypoints..."},
                        {"w_goto", "m_waypoints", "&Go to waypoint..."},
                        {"w_mark", "m_waypoints", "&Mark current position..."},
                        {"wp_wshow", "m_waypoints", "S&how waypoints..."},
                        {"rt_select", "f_route", "&Select route..."},
                        {"rt_clear", "f_route", "&Clear route"},
                        {"wp_rshow", "f_route", "Sho&w route..."},
                        {"l_start", "m_log", "&Start log"},
                        {"l_stop", "m_log", "St&op log"},
                        {"l_show", "m_log", "S&how log..."},
                        {"l_plot", "m_log", "&Plot log..."},
                        {"l_text", "m_log", "&Log entry..."},
                        {"e_toolbar", "m_extra", "&Toolbar"},
                        {"e_rulers", "m_extra", "&Rulers"},
                        {"e_crosshairs", "m_extra", "&Crosshairs"},
                        {"e_night", "m_extra", "N&ight screen"},
                        {"e_mob", "m_extra", "&MOB..."},
                        {"c_anchor", "m_extra", "Anc&hor watch..."},
                        {"e_autopilot", "m_extra", "Autopi&lot..."},
                        {"w_calc", "m_extra", "M&ercator calculations..."},
                        {"w_gcalc", "m_extra", "G&reat circle calculations..."},
                        {"w_wind", "m_extra", "Calculate &wind..."},
                        {"w_conversion", "m_extra", "&Grid Conversion..."},
                        {"w_datum", "m_extra", "&Datum conversion..."},
                        {"c_set", "m_extra", "&Set PC time..."},
                        {"t_sships", "m_extra", "Sh&ow ships..."},
                        {"t_pships", "m_extra", "&Plot ships"},
                        {"t_cships", "m_extra", "C&all ships..."},
                        {"t_telephone", "m_extra", "Show telepho&nes..."},
                        {"MenuItemTidora", "m_extra", "Tidora..."},
                        {"c_instr", "m_instruments", "Sho&w instruments..."},
                        {"ch_wind", "m_instruments", "&Show wind..."},
                        {"e_graph(0)", "m_instruments", "&Temperature..."},
                        {"e_graph(1)", "m_instruments", "&Pressure..."},
                        {"e_graph(2)", "m_instruments", "&Depths..."},
                        {"w_status", "m_instruments", "Satel&ite status..."},
                        {"c_start", "m_communication", "S&tart communication"},
                        {"c_telephone", "m_communication", "St&art telephone..."},
                        {"c_stop", "m_communication", "Sto&p communication"},
                        {"c_disp", "m_communication", "Show &Messages..."},
                        {"c_show", "m_communication", "Show &NMEA status..."},
                        {"t_input", "m_communication", "&Input from testfile..."},
                        {"t_output", "m_communication", "&Output to testfile..."},
                        {"t_simulate", "m_communication", "&Simulate communication..."},
                        {"w_tile", "w_window", "&Tile"},
                        {"w_cascade", "w_window", "&Cascade"},
                        {"w_help", "gpshelp", "&Help..."},
                        {"w_info", "gpshelp", "&Info..."},
                        {"p_refresh", "w_popup", "&Refresh chart"},
                        {"p_position", "w_popup", "&Center on position"},
                        {"p_FindAlternateChart", "w_popup", "Find alternate chart"},
                        {"p_setpos", "w_popup", "Set act&ual position"},
                        {"p_chinfo", "w_popup", "C&hart information"},
                        {"p_drawtrack", "w_popup", "Draw &Track"},
                        {"p_drawfix", "w_popup", "Draw &Fix"},
                        {"p_drawroute", "w_popup", "Draw R&oute"},
                        {"p_region", "w_popup", "Draw &Zone"},
                        {"p_delregion", "w_popup", "D&elete zone"},
                        {"p_entry", "w_popup", "&Log entry at mouse position"},
                        {"p_mark", "w_popup", "Mark mouse &position"},
                        {"p_goto", "w_popup", "&Go to mouse position"},
                        {"p_addinfo", "w_popup", "Add &info"},
                        {"p_editinfo", "w_popup", "E&dit info"},
                        {"p_alarm", "w_popup", "Proximity &alarm"}};
  for (const Case& c : cases) {
    QAction* a = f.item(QLatin1String(c.item));
    // An assertion that ends the test, since the next lines dereference the action; the streamed
    // name tells which row of the table was not found.
    ASSERT_NE(a, nullptr) << c.item;
    EXPECT_EQ(a->text(), QLatin1String(c.caption)) << c.item;
    EXPECT_EQ(parentMenuOf(a), QLatin1String(c.parent)) << c.item;
  }
  // The twelve menus of the bar, in order, with their captions; the pop-up is not among them.
  const char* bar[][2] = {{"m_file", "&File"},
                          {"m_chart", "&Charts"},
                          {"f_tracks", "Trac&ks"},
                          {"m_folders", "F&olders"},
                          {"m_waypoints", "Way&points"},
                          {"f_route", "&Routes"},
                          {"m_log", "&Log"},
                          {"m_extra", "&Tools"},
                          {"m_instruments", "&Instruments"},
                          {"m_communication", "Co&mmunication"},
                          {"w_window", "&Window"},
                          {"gpshelp", "&Help"}};
  // The bar's actions are the menu actions of its menus, in display order. The size is asserted
  // first, so that the loop over 0 to 11 cannot index past the list when a menu is missing.
  const QList<QAction*> menus = f.w->menuBar()->actions();
  ASSERT_EQ(menus.size(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(menus[i]->objectName(), QLatin1String(bar[i][0]));
    EXPECT_EQ(menus[i]->text(), QLatin1String(bar[i][1]));
  }
  // The context menu is not reachable through the bar's actions, so its title is read from the
  // menu itself.
  EXPECT_EQ(f.w->w_popup()->title(), QStringLiteral("&Popup"));
}

// Complements the caption test, which checks the parent of an item but not its place. Whole lists
// of object names are compared, so an action that is added, dropped or moved fails, including
// those named line..., which have no row in the caption table.
TEST(MenuTree, FileMenuAndChartPopupKeepTheirOrder) {
  AppWindow f;
  auto names = [](QMenu* m) {
    QStringList n;
    for (QAction* a : m->actions()) n << a->objectName();
    return n;
  };
  EXPECT_EQ(names(f.w->findChild<QMenu*>(QStringLiteral("m_file"))),
            (QStringList{"f_customize", "f_delete", "m_reports", "m_cdb", "m_cinfo", "m_info", "m_impexp", "line8",
                         "ch_calibrate", "c_setup", "line1", "c_exit"}));
  EXPECT_EQ(names(f.w->w_popup()), (QStringList{"p_refresh", "p_position",  "p_search", "p_FindAlternateChart",
                                                "p_setpos",  "p_chinfo",    "line_24",  "p_drawtrack",
                                                "p_drawfix", "p_drawroute", "p_region", "p_delregion",
                                                "line_21",   "p_entry",     "p_mark",   "p_goto",
                                                "p_addinfo", "p_editinfo",  "line6",    "p_alarm"}));
}

// The count and the list work together: the loop proves that the 24 listed items have their keys,
// and the equal total proves that no other action under the window has one. A new shortcut
// therefore needs a row here even when the existing ones are untouched.
TEST(MenuTree, ShortcutsOfTheMenuTable) {
  AppWindow f;
  const char* keys[][2] = {{"ch_load", "F2"},        {"FindAlternateChart", "Ctrl+F2"},
                           {"ch_clear", "Shift+F2"}, {"ch_zoom", "Ctrl+Z"},
                           {"ch_zoomout", "Ctrl+F"}, {"ch_zoomin", "Ctrl+A"},
                           {"fl_select", "F3"},      {"fl_clear", "Shift+F3"},
                           {"wp_select", "F4"},      {"wp_clear", "Shift+F4"},
                           {"w_goto", "Ctrl+G"},     {"w_mark", "Ctrl+M"},
                           {"wp_wshow", "Ctrl+Y"},   {"rt_select", "F5"},
                           {"rt_clear", "Shift+F5"}, {"l_start", "Ctrl+L"},
                           {"l_stop", "Ctrl+O"},     {"l_text", "Ctrl+E"},
                           {"e_mob", "Ctrl+B"},      {"c_set", "Ctrl+P"},
                           {"c_instr", "Ctrl+I"},    {"ch_wind", "Ctrl+W"},
                           {"c_start", "Ctrl+N"},    {"c_stop", "Ctrl+S"}};
  int withKey = 0;
  // findChildren searches the whole object tree below the window, so a shortcut on an action
  // outside the menus, for example one owned by a toolbar, would count too.
  for (QAction* a : f.w->findChildren<QAction*>())
    if (!a->shortcut().isEmpty()) ++withKey;
  EXPECT_EQ(withKey, int(std::size(keys)));
  for (const auto& k : keys)
    EXPECT_EQ(f.item(QLatin1String(k[0]))->shortcut(), QKeySequence(QLatin1String(k[1]))) << k[0];
}

// Reads the states of a window on which no command has run yet. The stop items are disabled
// because there is no log and no communication to stop.
TEST(MenuTree, DesignStates) {
  AppWindow f;
  EXPECT_FALSE(f.item(QStringLiteral("l_stop"))->isEnabled());
  EXPECT_FALSE(f.item(QStringLiteral("c_stop"))->isEnabled());
  EXPECT_TRUE(f.item(QStringLiteral("e_toolbar"))->isChecked());
  EXPECT_TRUE(f.item(QStringLiteral("MenuTip"))->isChecked());
  // Checkable and unchecked are tested separately, because an action that cannot be checked at all
  // also reports isChecked() as false.
  for (const char* n : {"ch_circles", "t_tracking", "e_rulers", "e_crosshairs", "e_night"}) {
    EXPECT_TRUE(f.item(QLatin1String(n))->isCheckable()) << n;
    EXPECT_FALSE(f.item(QLatin1String(n))->isChecked()) << n;
  }
  // isVisible() of a QAction is the action's own flag and not a matter of being on screen, so it
  // can be tested although neither the window nor a menu has been opened.
  for (const char* n : {"line16", "c_showinfo", "c_clearinfo", "p_setpos", "p_delregion", "p_addinfo", "p_editinfo",
                        "line6", "p_alarm"})
    EXPECT_FALSE(f.item(QLatin1String(n))->isVisible()) << n;
  // The entry of a menu in the bar is the menu's menuAction(), so that is where its hidden state
  // has to be read. QMenu::isVisible() would say whether the menu is popped up, which is false
  // here in either case.
  for (const QString& top : MenuBarMenus())
    EXPECT_FALSE(f.w->findChild<QMenu*>(top)->menuAction()->isVisible()) << top.toStdString();
}

TEST(MenuTree, SearchItemsFollowTheSearchScale) {
  AppWindow f;
  // Both pairs must have the same type to form one initializer list. The pair deduction turns the
  // literals into const char*, so their different lengths do not matter, and the int16_t
  // conversions keep the first member alike.
  for (const auto& [scale, caption] :
       {std::pair{int16_t(-1), "Search chart (detail)"}, std::pair{int16_t(0), "Search chart (overview)"}}) {
    // The setting and the argument get the same value, so the expected caption does not depend on
    // which of them is read: -1 gives the detail caption and 0 the overview one, in the menu bar
    // and in the pop-up alike.
    shared().settings.SearchScale = scale;
    SetMenuTexts(f.w.get(), scale);
    EXPECT_EQ(f.item(QStringLiteral("ch_search"))->text(), QLatin1String(caption));
    EXPECT_EQ(f.item(QStringLiteral("p_search"))->text(), QLatin1String(caption));
  }
}

// A menu command does not act on the chart itself here; it raises a flag in the shared ChartState,
// and the test looks at that flag. Menu and pop-up twins, such as ch_refresh and p_refresh, have
// to raise the same one.
TEST(MenuCommands, RequestsOfTheChartWindow) {
  struct Case {
    const char* item;
    // A pointer to member names the flag without an object, so the table can be built before there
    // is a window; it is applied to shared().chart after the click.
    bool ChartState::*flag;
  };
  const Case cases[] = {
      {"ch_refresh", &ChartState::RequestRedraw},     {"p_refresh", &ChartState::RequestRedraw},
      {"ch_position", &ChartState::RequestCenter},    {"p_position", &ChartState::RequestCenter},
      {"t_pships", &ChartState::RequestPlotShips},    {"p_drawtrack", &ChartState::RequestToolDrawTrack},
      {"p_drawfix", &ChartState::RequestToolDrawFix}, {"p_drawroute", &ChartState::RequestToolDrawRoute},
      {"p_region", &ChartState::RequestToolRegion},   {"ch_search", &ChartState::RequestChartChoice},
      {"p_search", &ChartState::RequestChartChoice},  {"t_clear", &ChartState::RequestRedraw}};
  for (const Case& c : cases) {
    // A new window for each row, because neighbouring rows share a flag. The p_refresh row proves
    // something only if RequestRedraw, raised by ch_refresh just before, has been reset with the
    // new AppWindow.
    AppWindow f;
    f.click(QLatin1String(c.item));
    EXPECT_TRUE(shared().chart.*c.flag) << c.item;
  }
  AppWindow f;
  f.click(QStringLiteral("ch_zoomout"));
  // The object names mislead here: ch_zoomout is captioned "Fit in window" and requests -1, while
  // ch_zoomin is "Actual size" and requests 100. Neither is a step relative to the current zoom.
  EXPECT_EQ(shared().chart.ZoomRequest, -1);
  f.click(QStringLiteral("ch_zoomin"));
  EXPECT_EQ(shared().chart.ZoomRequest, 100);
  // Lowered by hand so that the check after the click can be credited to c_showinfo and not to
  // something that ran earlier in this window.
  shared().chart.RequestRedraw = false;
  f.click(QStringLiteral("c_showinfo"));
  EXPECT_TRUE(shared().db.ShowInfoPoints);
  EXPECT_TRUE(shared().chart.RequestRedraw);
  f.click(QStringLiteral("c_clearinfo"));
  EXPECT_FALSE(shared().db.ShowInfoPoints);
}

// Clicks each item twice and compares the check mark with the setting after both clicks, so a
// command that changes just one of the two fails. The second click also shows that the command
// toggles and does not merely switch on.
TEST(MenuCommands, CheckItemsFollowTheirSettingAndSwitchBack) {
  AppWindow f;
  auto& s = shared().settings;
  struct Case {
    const char* item;
    // The lambdas hold a reference to the shared settings and read them when called, so value()
    // gives the state after the latest click. ShowCircles and ShowTrack are compared with 0
    // because any other number counts as on.
    std::function<bool()> value;
  };
  const Case cases[] = {{"ch_circles", [&] { return s.ShowCircles != 0; }},
                        {"t_tracking", [&] { return s.ShowTrack != 0; }},
                        {"e_rulers", [&] { return s.ShowRulers; }},
                        {"e_crosshairs", [&] { return s.ShowCrosshairs; }},
                        {"MenuTip", [&] { return s.ShowTip; }}};
  for (const Case& c : cases) {
    QAction* a = f.item(QLatin1String(c.item));
    // The starting state is taken from the item, since the items do not start alike: MenuTip goes
    // from checked to unchecked and back, the other four from unchecked to checked and back.
    const bool before = a->isChecked();
    f.click(QLatin1String(c.item));
    EXPECT_EQ(a->isChecked(), !before) << c.item;
    EXPECT_EQ(c.value(), !before) << c.item;
    f.click(QLatin1String(c.item));
    EXPECT_EQ(a->isChecked(), before) << c.item;
    EXPECT_EQ(c.value(), before) << c.item;
  }
  // One window serves the whole loop and the test lowers no flag in between, so the requests
  // raised along the way are still up and can be checked together.
  EXPECT_TRUE(shared().chart.RequestDrawCircles);
  EXPECT_TRUE(shared().chart.RequestDrawTrack);
  EXPECT_TRUE(shared().chart.RequestLayout);
}

TEST(MenuCommands, ToolbarItemHidesAndShowsTheToolbar) {
  AppWindow f;
  // QWidget::isVisible() is true only when the ancestors are shown as well. Without this call the
  // toolbar would report hidden from the start and the test could not see the item's effect.
  f.w->show();
  f.w->RebuildToolbar();
  ASSERT_TRUE(f.w->Toolbar1()->isVisible());
  f.click(QStringLiteral("e_toolbar"));
  EXPECT_FALSE(f.w->Toolbar1()->isVisible());
  EXPECT_FALSE(f.item(QStringLiteral("e_toolbar"))->isChecked());
  f.click(QStringLiteral("e_toolbar"));
  EXPECT_TRUE(f.w->Toolbar1()->isVisible());
}

// Night mode can be entered from the menu item or from toolbar button but28; both must set the
// same check mark, request and palette. It is left through the menu item in both rounds, which
// also shows that the button leaves the item in a state the menu can undo.
TEST(MenuCommands, NightScreenGivesEveryColourItsStartColourBack) {
  AppWindow f;
  const QPalette day = QApplication::palette();
  // Saved before the first switch, while the day palette is in force. Saving after switching would
  // record the night colours as the start colours.
  f.w->screenColors().save();
  for (const char* command : {"e_night", "but28"}) {
    // The first round has raised this request, so without lowering it the second round would pass
    // even if but28 did not raise it.
    shared().chart.RequestNightScreen = false;
    if (QLatin1String(command) == QLatin1String("e_night"))
      f.click(QStringLiteral("e_night"));
    else
      f.w->Toolbar1_ButtonClick(QStringLiteral("but28"));
    EXPECT_TRUE(f.item(QStringLiteral("e_night"))->isChecked()) << command;
    EXPECT_TRUE(shared().chart.RequestNightScreen);
    // The night palette is recognised by a window background without a green part; its exact shade
    // is left open.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).green(), 0) << command;
    f.click(QStringLiteral("e_night"));
    EXPECT_FALSE(f.item(QStringLiteral("e_night"))->isChecked());
    // Compares the complete palettes, so a single role that keeps its night colour fails, not just
    // the window background.
    EXPECT_EQ(QApplication::palette(), day) << command;
  }
}

TEST(MenuCommands, StopTrackingAsksResetsTheCountAndReopensTheScratchFile) {
  // The answer decides just whether the save window opens. The checks on the setting, the count,
  // the file and the items are the same for No and Yes.
  for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    AppWindow f;
    f.provide({QStringLiteral("gpstrack")});
    auto& c = shared().chart;
    c.TrackFile = std::make_shared<ScratchTrackFile>();
    ASSERT_TRUE(c.TrackFile->open(ScratchTrackFilePath()));
    // Writes three points at latitudes 52, 53 and 54, so that the file has a known length to
    // compare after the stop.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(AppendTrackPoint(45000.5, 52.f + i, 4.f));
    shared().settings.Tracking = 0;
    f.click(QStringLiteral("t_start"));
    // Tracking is a number and not a bool: -1 is on and 0 is off. A comparison with 1 or true
    // would miss the on state.
    EXPECT_EQ(shared().settings.Tracking, -1);
    EXPECT_FALSE(f.item(QStringLiteral("t_start"))->isEnabled());
    ASSERT_TRUE(f.item(QStringLiteral("t_stop"))->isEnabled());

    // The answer has to be queued before the click, because the question is asked and answered
    // while the command runs.
    f.sink.answers.push_back(answer);
    f.click(QStringLiteral("t_stop"));
    ASSERT_EQ(f.sink.messages.size(), 1u);
    EXPECT_EQ(f.sink.messages[0].text, QStringLiteral("Do you want to save the track?"));
    // Yes opens gpstrack modally with savetrack as its argument; No must open nothing, hence the
    // empty list.
    EXPECT_EQ(f.opened, answer == ui::Answer::Yes ? QStringList{"gpstrack modal savetrack"} : QStringList{});
    EXPECT_EQ(shared().settings.Tracking, 0);
    // The count returns to 0 although the three records are still in the file, so after a stop the
    // count does not tell how much the file holds.
    EXPECT_EQ(c.TrackPointCount, 0);
    EXPECT_TRUE(c.TrackFile->isOpen());
    EXPECT_EQ(QFile(ScratchTrackFilePath()).size(), 3 * kTrackRecordSize);  // reopened, not deleted
    EXPECT_TRUE(f.item(QStringLiteral("t_start"))->isEnabled());
    EXPECT_FALSE(f.item(QStringLiteral("t_stop"))->isEnabled());
    // Removes the scratch file at the end of the round. Records left from the No round could
    // otherwise still be there in the Yes round, and the expected length of three records would no
    // longer hold.
    c.TrackFile->remove();
  }
}

// Contrast with stopping: both commands set the point count to 0, but clearing leaves Tracking at
// -1, so recording continues with an empty track.
TEST(MenuCommands, ClearTrackKeepsTrackingOn) {
  AppWindow f;
  shared().settings.Tracking = -1;
  shared().chart.TrackPointCount = 12;
  f.click(QStringLiteral("t_clear"));
  EXPECT_EQ(shared().chart.TrackPointCount, 0);
  EXPECT_EQ(shared().settings.Tracking, -1);
}

TEST(MenuCommands, StartAndStopLog) {
  AppWindow f;
  auto& w = shared().mainwin;
  f.click(QStringLiteral("l_start"));
  EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log is running"));
  // Asserted because front() on the next line needs a row.
  ASSERT_EQ(w.LogQueue.size(), 1u);
  EXPECT_EQ(w.LogQueue.rows().front().memo, QStringLiteral("Start logging"));
  EXPECT_TRUE(f.w->logtimer()->isActive());
  EXPECT_FALSE(f.item(QStringLiteral("l_start"))->isEnabled());
  ASSERT_TRUE(f.item(QStringLiteral("l_stop"))->isEnabled());
  // Empties the queue so that the later check sees just what the stop command adds; the "Start
  // logging" row would otherwise still be pending.
  w.LogQueue.clear();
  f.click(QStringLiteral("l_stop"));
  EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log is stopped"));
  EXPECT_FALSE(w.LogQueue.pending());  // stopping writes no row
  EXPECT_FALSE(f.w->logtimer()->isActive());
  EXPECT_TRUE(f.item(QStringLiteral("l_start"))->isEnabled());
  EXPECT_FALSE(f.item(QStringLiteral("l_stop"))->isEnabled());
}

TEST(MenuCommands, ClearFolderAlwaysClearsTheChart) {
  // Without a selected folder the folder fields are empty from the start, so that round proves the
  // other half: the chart is reset even when there is no folder to clear.
  for (const bool folderSelected : {false, true}) {
    AppWindow f;
    auto& w = shared().mainwin;
    auto& c = shared().chart;
    if (folderSelected) {
      w.FolderChartSql = QStringLiteral("SELECT * FROM Charts");
      w.PanelFolder = QStringLiteral("North Sea");
      shared().settings.FolderName = QStringLiteral("North Sea");
    }
    // Zoom, id and name get values that differ from the expected ones, so the checks below show a
    // real reset: zoom 2.5 becomes 1.0 and id 7 becomes -1, the value for no chart.
    c.ZoomFactor = 2.5f;
    c.ChartId = 7;
    c.ChartName = QStringLiteral("Texel");
    f.click(QStringLiteral("fl_clear"));
    EXPECT_TRUE(w.FolderChartSql.isEmpty());
    EXPECT_TRUE(w.PanelFolder.isEmpty());
    EXPECT_TRUE(shared().settings.FolderName.isEmpty());
    EXPECT_EQ(c.ZoomFactor, 1.0f);
    EXPECT_EQ(c.ChartId, -1);
    EXPECT_TRUE(c.ChartName.isEmpty());
    EXPECT_TRUE(c.RequestLoadChart);
  }
}

TEST(MenuCommands, ClearingAnEmptySelectionDoesNothing) {
  AppWindow f;
  f.click(QStringLiteral("wp_clear"));
  f.click(QStringLiteral("rt_clear"));
  // Both selections are empty at this point, so neither command may ask for a redraw. The same
  // clicks with a selection set, further down, do raise the request.
  EXPECT_FALSE(shared().chart.RequestRedraw);
  shared().db.WaypointSql = QStringLiteral("SELECT * FROM Waypoints");
  // A waypoint being moved belongs to the selection on the chart, so clearing the waypoints has to
  // end the move as well.
  shared().chart.MovingWaypoint = true;
  f.click(QStringLiteral("wp_clear"));
  EXPECT_TRUE(shared().db.WaypointSql.isEmpty());
  EXPECT_FALSE(shared().chart.MovingWaypoint);
  EXPECT_TRUE(shared().chart.RequestRedraw);
  // The waypoint command has just raised the request; it is lowered so that the route command has
  // to raise it again.
  shared().chart.RequestRedraw = false;
  shared().db.RouteSql = QStringLiteral("SELECT * FROM [Route points]");
  f.click(QStringLiteral("rt_clear"));
  EXPECT_TRUE(shared().db.RouteSql.isEmpty());
  EXPECT_TRUE(shared().chart.RequestRedraw);
  EXPECT_TRUE(f.sink.messages.empty());
}

TEST(MenuCommands, ItemOfAWindowWithoutOpenerStaysDisabledUntilItHasOne) {
  AppWindow f;
  // Every window is built; take two openers away to see an item follow its window.
  for (const char* n : {"gpsgsm", "gpstshow"}) f.w->setWindowOpener(QLatin1String(n), {});
  // The enabled state is worked out again by this call; removing the openers is not relied on to
  // do it.
  f.w->refreshFromShared();
  for (const char* n : {"s_gsm", "t_show"}) EXPECT_FALSE(f.item(QLatin1String(n))->isEnabled()) << n;
  // Calls trigger() on the action directly. A disabled QAction ignores it, so the command does not
  // run and no window is recorded.
  f.item(QStringLiteral("s_gsm"))->trigger();
  EXPECT_TRUE(f.opened.isEmpty());
  // Giving the opener back has to enable the item by itself, as the test asks for no refresh
  // before the next check.
  f.provide({QStringLiteral("gpsgsm")});
  ASSERT_TRUE(f.item(QStringLiteral("s_gsm"))->isEnabled());
  f.click(QStringLiteral("s_gsm"));
  EXPECT_EQ(f.opened, QStringList{"gpsgsm"});
  // Something else enabling the item does not make it runnable.
  shared().mainwin.menu(QStringLiteral("t_show")).enabled = true;
  // The shared state now says enabled while gpstshow still has no opener. The refresh combines the
  // two, and the missing opener wins.
  f.w->refreshFromShared();
  EXPECT_FALSE(f.item(QStringLiteral("t_show"))->isEnabled());
}

TEST(MenuCommands, LogSelectionShowsTheListOrRaisesThePlotOnlyWithASelection) {
  for (const bool selected : {false, true}) {
    AppWindow f;
    f.provide({QStringLiteral("gpslshow")});
    // Stands in for the selection window. It records the mode, modality and help context it was
    // opened with, and when the round calls for a selection it fills LogSql, which is how the
    // command learns afterwards that something was chosen.
    f.w->setWindowOpener(QStringLiteral("gpspllog"), [&](const gps::WindowRequest& r) {
      f.opened
          << QStringLiteral("gpspllog %1 %2 %3").arg(shared().mainwin.LogSelectMode).arg(r.modal).arg(r.helpContext);
      if (selected) shared().mainwin.LogSql = QStringLiteral("SELECT * FROM Log");
    });
    f.click(QStringLiteral("l_show"));
    f.w->Toolbar1_ButtonClick(QStringLiteral("but7"));
    f.click(QStringLiteral("l_plot"));
    const QStringList list = selected ? QStringList{"gpslshow"} : QStringList{};
    // Show from the menu and from but7 differ in the help context, 0 against 1084. With a
    // selection five entries are expected, since gpslshow follows both Show requests; without one
    // there are three. Plot opens no list and raises RequestPlotLog instead, again just with a
    // selection.
    EXPECT_EQ(f.opened, QStringList{"gpspllog Show 1 0"} + list + QStringList{"gpspllog Show 1 1084"} + list +
                            QStringList{"gpspllog Plot 1 1085"});
    EXPECT_EQ(shared().chart.RequestPlotLog, selected);
  }
}

TEST(MenuCommands, MenuAndToolbarTwinsDifferAsTheirTablesSay) {
  AppWindow f;
  f.provide(
      {QStringLiteral("gpsswps"), QStringLiteral("gpsselrt"), QStringLiteral("gpsmark"), QStringLiteral("gpsmob")});
  auto& w = shared().mainwin;
  f.click(QStringLiteral("wp_search"));
  EXPECT_TRUE(w.WaypointSearchArea);
  f.w->Toolbar1_ButtonClick(QStringLiteral("but14"));  // keeps the area choice
  EXPECT_TRUE(w.WaypointSearchArea);
  // Plain selection resets the area choice that wp_search made, whereas the toolbar button above
  // leaves it as it was.
  f.click(QStringLiteral("wp_select"));
  EXPECT_FALSE(w.WaypointSearchArea);
  f.click(QStringLiteral("rt_select"));
  f.w->Toolbar1_ButtonClick(QStringLiteral("but21"));
  // These values have exact binary representations, so the copies in the mark and MOB fields can
  // be compared with EXPECT_EQ without rounding trouble. The negative longitude would reveal a
  // lost sign.
  Measured(shared().nav).CurrentLat = 53.5f;
  Measured(shared().nav).CurrentLon = -4.25f;
  f.click(QStringLiteral("w_mark"));
  EXPECT_EQ(w.MarkLat, 53.5f);
  EXPECT_EQ(w.MarkLon, -4.25f);
  EXPECT_TRUE(w.MarkCurrentPosition);
  f.click(QStringLiteral("e_mob"));
  EXPECT_EQ(w.MobLat, 53.5f);
  EXPECT_EQ(w.MobLon, -4.25f);
  // The openings in click order: three times gpsswps for wp_search, but14 and wp_select, then the
  // route window, which is not modal from the menu but modal from but21, then the modal mark
  // window and the MOB window, which is not modal.
  EXPECT_EQ(f.opened, (QStringList{"gpsswps modal", "gpsswps modal", "gpsswps modal", "gpsselrt", "gpsselrt modal",
                                   "gpsmark modal", "gpsmob"}));
}

TEST(MenuCommands, FailureInsideACommandIsReportedAndTheProgramGoesOn) {
  AppWindow f;
  f.w->setWindowOpener(QStringLiteral("gpscalc"), [](const gps::WindowRequest&) {
    // Thrown from inside the opener, so it travels up through the command. It has to be caught
    // before it reaches Qt, whose signal and slot delivery does not support exceptions passing
    // through.
    throw jet::Error(jet::err::Reserved, QStringLiteral("the window could not be loaded"));
  });
  f.click(QStringLiteral("w_calc"));
  ASSERT_EQ(f.sink.messages.size(), 1u);
  // Just the beginning is compared, including the two spaces after the colon and the number 3000
  // that belongs to jet::err::Reserved; the text after the slash may change freely.
  EXPECT_TRUE(f.sink.messages[0].text.startsWith(QStringLiteral("Error:  3000 / "))) << f.sink.lastText().toStdString();
  EXPECT_EQ(f.sink.messages[0].icon, ui::Icon::Exclamation);
  // An ordinary command must still work after the failure, which shows that the error did not
  // leave the command handling blocked.
  f.click(QStringLiteral("ch_refresh"));
  EXPECT_TRUE(shared().chart.RequestRedraw);
}

TEST(MenuCommands, CancelledTestFileLeavesNoCheckMark) {
  AppWindow f;
  // An empty name is how Qt's file dialogs report a cancel. One chooser serves both commands,
  // since it ignores the flag it is passed. A checkable QAction flips its mark before it signals
  // the trigger, so a cancelled command has to take the mark off again.
  f.w->input()->setFileChooser([](bool) { return QString(); });
  f.click(QStringLiteral("t_input"));
  f.click(QStringLiteral("t_output"));
  EXPECT_FALSE(f.item(QStringLiteral("t_input"))->isChecked());
  EXPECT_FALSE(f.item(QStringLiteral("t_output"))->isChecked());
}

TEST(MenuCommands, CommunicationButtonStopsWhateverInputRuns) {
  AppWindow f;
  // Set directly, without starting an input, so the button has to go by this flag alone to decide
  // between starting and stopping.
  shared().mainwin.CommOn = true;  // a test file, the simulator or an automation client
  f.w->Toolbar1_ButtonClick(QStringLiteral("but26"));
  EXPECT_FALSE(shared().mainwin.CommOn);
}

TEST(MenuCommands, HelpOpensItsPageOrSaysItIsNotInstalled) {
  AppWindow f;
  QList<QUrl> urls;
  // Replaces the opening of a page by a recorder, so that no browser starts during the test.
  // Returning true reports the page as opened.
  help::setOpener([&](const QUrl& u) {
    urls << u;
    return true;
  });
  f.click(QStringLiteral("w_help"));
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_TRUE(f.sink.messages[0].text.startsWith(QStringLiteral("Help is not installed")));
  EXPECT_TRUE(urls.isEmpty());
  // The folder has to exist before the page can be created in it, as QFile::open() makes no
  // directories. An empty file is enough, because the command depends on the page being there and
  // not on its content.
  QDir(f.home.programFolder()).mkpath(QStringLiteral("help"));
  QFile page(help::ContentsPage());
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();
  f.click(QStringLiteral("w_help"));
  ASSERT_EQ(urls.size(), 1);
  // Both sides are local absolute paths, so the comparison does not depend on how the URL is
  // written or on the page path being relative.
  EXPECT_EQ(urls[0].toLocalFile(), QFileInfo(help::ContentsPage()).absoluteFilePath());
  // Still the one message from the first click: opening the page must not report anything.
  EXPECT_EQ(f.sink.messages.size(), 1u);
  // The recorder holds a reference to the local urls list, so it has to be taken out before the
  // test returns; a later help request would otherwise write to a list that is gone.
  help::setOpener({});
}

}  // namespace
}  // namespace bw
