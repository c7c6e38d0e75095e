// The automation class `chart` without the bus: creation as the input, position input,
// the value ranges, the selections it builds, the automation line, go-to and the click
// event.
#include <gtest/gtest.h>

#include <QDir>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <limits>
#include <memory>

#include "app/chart_automation.h"
#include "appwindow.h"
#include "chartview/charttools.h"
#include "nmea/nmeainput.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/database/schema.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// A main window (not started) and a fresh main database.
class Automation : public ::testing::Test {
 protected:
  test::AppWindow f;
  std::shared_ptr<jet::Database> db;

  // The program folder has to exist before the database file can be created in it, and the schema
  // goes in before the database is published through shared().db.MainDb. The fixture keeps its own
  // pointer in db, so the tests can run SQL and TearDown can close the file after the shared
  // pointer is gone.
  void SetUp() override {
    QDir().mkpath(f.home.programFolder());
    db = jet::Database::Create(QDir(f.home.programFolder()).filePath(QStringLiteral("gps.mdb")));
    database::CreateMainSchema(*db);
    shared().db.MainDb = db;
  }
  // The selections made by a test leave their recordsets in shared state, outside the fixture.
  // They are released first, then the shared database pointer, and only then is the database
  // closed, so no recordset is still held on it at that point and the next test starts without any
  // of them.
  void TearDown() override {
    auto& s = shared();
    s.mainwin.FolderChartRs.reset();
    s.db.WaypointRs.reset();
    s.db.RoutePointRs.reset();
    s.db.MainDb.reset();
    db->Close();
  }
  void sql(const QString& text) { db->ExecuteNative(text); }
  // Waypoints 1..4 in groups Harbour / O'Brien and types Buoy / Light; route "Home" 3 -> 1.
  void seedWaypoints() {
    // Group is an SQL keyword and needs the double quotes as a column name. The doubled apostrophe
    // stores the single one of O'Brien.
    sql(QStringLiteral(
        "INSERT INTO [Waypoint groups] (\"Group\", description) VALUES (1, 'Harbour'), (2, 'O''Brien')"));
    sql(QStringLiteral("INSERT INTO [Waypoint types] (Type, description) VALUES (1, 'Buoy'), (2, 'Light')"));
    sql(QStringLiteral(
        "INSERT INTO Waypoints (Waypoint, description, latitude, longitude, Type, \"Group\") VALUES "
        "(1, 'A', 52.5, 4.5, 1, 1), (2, 'B', 52.6, 4.6, 2, 1), (3, 'C', 53, 5, 1, 2), (4, 'Zero', 0, 0, 1, 2)"));
    sql(QStringLiteral("INSERT INTO Routes (route, description) VALUES (7, 'Home')"));
    // The sequence runs against the waypoint numbers on purpose: rows read in waypoint order would
    // give A, C, while the route order is C, A.
    sql(QStringLiteral("INSERT INTO [Route points] (route, Waypoint, Sequence) VALUES (7, 3, 1), (7, 1, 2)"));
  }
  // Reads the descriptions in the recordset's own order, so a comparison with a list checks the
  // sort as well as the content. An empty recordset returns before MoveFirst, as there is no
  // record to move to. The recordset is left at its end.
  QStringList rows(const std::shared_ptr<jet::Recordset>& rs) {
    QStringList names;
    if (rs->Bof() && rs->Eof()) return names;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) names << rs->Field(QStringLiteral("description")).toString();
    return names;
  }
};

TEST_F(Automation, AnInstanceMadeWhileNoInputRunsBecomesTheInput) {
  auto& s = shared();
  s.nav.PortBuffer[0] = QStringLiteral("$GPGLL,half");
  s.nav.PortBuffer[2] = QStringLiteral("junk");
  s.nav.SentenceCount[SlotRMC] = 5;
  // Construction alone takes over the input. The remains of earlier input set above, half a
  // sentence on channel 0, text on channel 2 and a count of 5, are there to show that it clears
  // them.
  chart c;
  EXPECT_TRUE(c.inputInstance());
  EXPECT_TRUE(c.Timer1()->isActive());
  EXPECT_EQ(c.Timer1()->interval(), 100);
  EXPECT_TRUE(s.nav.PortBuffer[0].isEmpty());
  EXPECT_TRUE(s.nav.PortBuffer[2].isEmpty());
  EXPECT_EQ(s.nav.SentenceCount[SlotRMC], 0);
  EXPECT_EQ(s.nav.RadarTargetCount, 1);
  EXPECT_TRUE(s.mainwin.CommOn);
  EXPECT_TRUE(f.w->input()->rectimer()->isActive());
  for (const char* item : {"t_input", "c_start", "c_telephone", "t_simulate"})
    EXPECT_FALSE(s.mainwin.menuEnabled(QLatin1String(item))) << item;
  EXPECT_TRUE(s.mainwin.InputLabel.isEmpty()) << "the label waits for the first text";
}

TEST_F(Automation, AnInstanceMadeWhileAnotherInputRunsIsPlain) {
  auto& s = shared();
  // A label that is not empty marks an input as running, and that is what makes the new instance a
  // plain one. Buffers, CommOn and the menu then stay as they were.
  s.mainwin.InputLabel = QStringLiteral("Gps");
  s.nav.PortBuffer[0] = QStringLiteral("$GPGLL,half");
  chart c;
  EXPECT_FALSE(c.inputInstance());
  EXPECT_EQ(s.nav.PortBuffer[0], QStringLiteral("$GPGLL,half"));
  EXPECT_FALSE(s.mainwin.CommOn);
  EXPECT_TRUE(s.mainwin.menuEnabled(QStringLiteral("c_start")));
}

TEST_F(Automation, NmeaTextGoesToChannelZeroWhileTheClientIsTheSource) {
  auto& s = shared();
  chart c;
  // The text comes without a line end; let_nmea adds CR LF so that consecutive texts stay separate
  // sentences in the buffer. The first text also sets the label to OLE.
  c.let_nmea(QStringLiteral("$GPGLL,5230.000,N,00430.000,E,120000,A"));
  EXPECT_EQ(s.mainwin.InputLabel, QStringLiteral("OLE"));
  EXPECT_EQ(s.nav.PortBuffer[0], QStringLiteral("$GPGLL,5230.000,N,00430.000,E,120000,A\r\n"));

  // The buffer limit: the text that crosses 65,500 is appended whole, then texts drop.
  s.nav.PortBuffer[0] = QString(65499, QLatin1Char('x'));
  // The limit is compared with the size before the append. At 65,499 there is still room, so the 6
  // characters plus CR LF go in and give 65,507; the next call finds the buffer over the limit and
  // adds nothing.
  c.let_nmea(QStringLiteral("$GPZDA"));
  EXPECT_EQ(s.nav.PortBuffer[0].size(), 65499 + 8);
  c.let_nmea(QStringLiteral("$GPZDA"));
  EXPECT_EQ(s.nav.PortBuffer[0].size(), 65499 + 8);

  // Another source: dropped.
  s.nav.PortBuffer[0].clear();
  s.mainwin.InputLabel = QStringLiteral("Gps");
  c.let_nmea(QStringLiteral("$GPZDA"));
  EXPECT_TRUE(s.nav.PortBuffer[0].isEmpty());
  EXPECT_EQ(s.mainwin.InputLabel, QStringLiteral("Gps"));

  // A text far longer than any sentence is refused.
  s.mainwin.InputLabel = QStringLiteral("OLE");
  // The label is OLE again here, so the source check cannot be what stops the text: one character
  // over the maximum raises the error, and nothing of it reaches the buffer.
  EXPECT_THROW(c.let_nmea(QString(chart::kMaxNmeaLength + 1, QLatin1Char('$'))), automation::Refused);
  EXPECT_TRUE(s.nav.PortBuffer[0].isEmpty());
}

TEST_F(Automation, OutOfRangeValuesAreRefusedOrIgnored) {
  chart c;
  auto& nav = shared().nav;
  auto& ch = shared().chart;
  // kTaken reads back as the new value, kIgnored keeps the old value without an error, and
  // kRefused throws and keeps the old value too.
  enum Outcome { kTaken, kIgnored, kRefused };
  // One row drives one setter and its matching getter through member pointers, so a new property
  // or bound needs only another row.
  struct Case {
    const char* what;
    void (chart::*let)(float);
    float (chart::*get)() const;
    float value;
    Outcome outcome;
  };
  // NaN compares false with both ends of a range, so a check written as "below the minimum or
  // above the maximum" would let it through. The NaN rows cover that.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The ends of the ranges differ: the current position excludes 90 and 180, while the end of the
  // automation line accepts a latitude of 90 and a longitude of -180. A course of 360 is accepted,
  // a distance of 0 is not.
  const Case cases[] = {
      // A position off the globe is an error the client hears of.
      {"latitude 90", &chart::let_latitude, &chart::get_latitude, 90, kRefused},
      {"latitude -91", &chart::let_latitude, &chart::get_latitude, -91, kRefused},
      {"latitude 91", &chart::let_latitude, &chart::get_latitude, 91, kRefused},
      {"latitude NaN", &chart::let_latitude, &chart::get_latitude, nan, kRefused},
      {"latitude 89.5", &chart::let_latitude, &chart::get_latitude, 89.5f, kTaken},
      {"longitude 180", &chart::let_longitude, &chart::get_longitude, 180, kRefused},
      {"longitude -180", &chart::let_longitude, &chart::get_longitude, -180, kRefused},
      {"longitude 181", &chart::let_longitude, &chart::get_longitude, 181, kRefused},
      {"longitude -179.5", &chart::let_longitude, &chart::get_longitude, -179.5f, kTaken},
      {"DrawLat 90", &chart::let_DrawLat, &chart::get_DrawLat, 90, kTaken},
      {"DrawLat 90.5", &chart::let_DrawLat, &chart::get_DrawLat, 90.5f, kRefused},
      {"DrawLat -91", &chart::let_DrawLat, &chart::get_DrawLat, -91, kRefused},
      {"DrawLon -180", &chart::let_DrawLon, &chart::get_DrawLon, -180, kTaken},
      {"DrawLon 181", &chart::let_DrawLon, &chart::get_DrawLon, 181, kRefused},
      {"DrawLon NaN", &chart::let_DrawLon, &chart::get_DrawLon, nan, kRefused},
      {"DrawCourse 360", &chart::let_DrawCourse, &chart::get_DrawCourse, 360, kTaken},
      {"DrawCourse 360.5", &chart::let_DrawCourse, &chart::get_DrawCourse, 360.5f, kIgnored},
      {"DrawCourse -1", &chart::let_DrawCourse, &chart::get_DrawCourse, -1, kIgnored},
      {"DrawDistance 0", &chart::let_DrawDistance, &chart::get_DrawDistance, 0, kIgnored},
      {"DrawDistance 0.1", &chart::let_DrawDistance, &chart::get_DrawDistance, 0.1f, kTaken},
  };
  for (const Case& k : cases) {
    // Every field starts each case at 1, a value that no accepted row uses. A refused or ignored
    // case must therefore still read 1, and a taken one cannot pass on an old value.
    Measured(nav).CurrentLat = Measured(nav).CurrentLon = 1;
    ch.OleLineLat = ch.OleLineLon = ch.OleLineCourse = ch.OleLineDistance = 1;
    if (k.outcome == kRefused)
      EXPECT_THROW((c.*k.let)(k.value), automation::Refused) << k.what;
    else
      (c.*k.let)(k.value);
    EXPECT_FLOAT_EQ((c.*k.get)(), k.outcome == kTaken ? k.value : 1.0f) << k.what;
  }
  EXPECT_FALSE(ch.RequestOleLine) << "setting a property does not draw the line";

  f.w->showNormal();
  // Values on either side of the valid states are ignored without an error, so the window keeps
  // the normal state 0 it was just given.
  for (int16_t state : {3, -1}) {
    c.let_WindowState(state);
    EXPECT_EQ(c.get_WindowState(), 0) << state;
  }
  EXPECT_THROW(c.let_Width(0), automation::Refused);
  EXPECT_THROW(c.let_Left(2e6f), automation::Refused);
  EXPECT_THROW(c.let_User(QString(300, QLatin1Char('u'))), automation::Refused);
}

TEST_F(Automation, TheWindowSizeIsBoundToTheDesktop) {
  chart c;
  f.w->showNormal();
  // The virtual size spans all screens of the desktop, so a window may be wider than the one
  // screen it is on.
  const QSize desktop = f.w->screen()->availableVirtualSize();
  // The largest size the interface takes, height first, then width.
  c.let_Height(chart::kMaxTwips);
  c.let_Width(chart::kMaxTwips);
  // Sizes are passed in twips, 15 to a pixel: a desktop 1920 pixels wide reads back as 28,800.
  EXPECT_EQ(c.get_Width(), desktop.width() * 15.0f);
  EXPECT_EQ(c.get_Height(), desktop.height() * 15.0f);
  f.w->repaint();  // the window can be painted at that size

  // A size within the desktop is taken as asked.
  const float width = (desktop.width() - 40) * 15.0f;
  // The width is a whole number of pixels times 15, so the conversion to pixels and back loses
  // nothing and the exact comparison holds.
  c.let_Width(width);
  EXPECT_EQ(c.get_Width(), width);
}

TEST_F(Automation, ZoomAndDisplayMembers) {
  chart c;
  auto& ch = shared().chart;
  c.let_zoom(250);
  // Setting the zoom only files a request in percent; reading it takes the current ZoomFactor
  // times 100. The two need not agree until the request is served.
  EXPECT_EQ(ch.ZoomRequest, 250);
  c.let_zoom(0);
  EXPECT_EQ(ch.ZoomRequest, 0) << "0 cancels a request not yet served";
  ch.ZoomFactor = 1.125f;  // 112.5: the half goes to the even number
  // 1.125 and 1.375 are exact in binary, so these are true ties. Rounding halves upwards would
  // give 113 here, while 137.5 goes to 138 under either rule; only the first case tells them
  // apart.
  EXPECT_EQ(c.get_zoom(), 112);
  ch.ZoomFactor = 1.375f;  // 137.5
  EXPECT_EQ(c.get_zoom(), 138);

  c.let_circles(true);
  // The settings hold a flag as a number, with -1 for true, so a comparison with 1 would fail.
  EXPECT_EQ(shared().settings.ShowCircles, -1);
  EXPECT_TRUE(f.item(QStringLiteral("ch_circles"))->isChecked());
  EXPECT_TRUE(ch.RequestDrawCircles);
  c.let_Track(true);
  EXPECT_EQ(shared().settings.ShowTrack, -1);
  EXPECT_TRUE(c.get_Track());
  EXPECT_TRUE(ch.RequestDrawTrack);

  c.NightScreen();
  EXPECT_TRUE(shared().mainwin.menuChecked(QStringLiteral("e_night")));
  EXPECT_TRUE(ch.RequestNightScreen);

  // Start-up leaves the menus hidden for a client; Menu shows the twelve of the menu bar.
  EXPECT_FALSE(c.get_Menu());
  c.let_Menu(true);
  EXPECT_TRUE(c.get_Menu());
  EXPECT_TRUE(f.item(QStringLiteral("gpshelp"))->isVisible());
  c.let_Toolbar(false);
  EXPECT_FALSE(c.get_Toolbar());
  EXPECT_TRUE(f.w->Toolbar1()->isHidden());
  c.let_Statusbar(true);
  EXPECT_TRUE(c.get_Statusbar());

  // The logon password can be given but is never handed out.
  c.let_Password(QStringLiteral("secret"));
  EXPECT_EQ(shared().mainwin.LogonPassword, QStringLiteral("secret"));
  EXPECT_TRUE(c.get_Password().isEmpty());
}

TEST_F(Automation, ChartAndFolderByDescription) {
  sql(QStringLiteral("INSERT INTO Charts (chart, description) VALUES (4, 'Texel'), (5, 'Den \"Helder\"')"));
  sql(QStringLiteral("INSERT INTO Folders (folder, description) VALUES (9, 'North')"));
  // Only chart 4 is put in the folder, so a folder selection that returned all charts would show
  // up as an extra row.
  sql(QStringLiteral("INSERT INTO [Folder charts] (folder, chart) VALUES (9, 4)"));
  chart c;
  auto& ch = shared().chart;
  c.let_chart(QStringLiteral("Texel"));
  EXPECT_EQ(ch.ChartName, QStringLiteral("Texel"));
  EXPECT_TRUE(ch.RequestLoadChart);
  EXPECT_EQ(c.get_chart(), QStringLiteral("Texel").leftJustified(50)) << "always 50 characters";
  // The request is cleared by hand so that the next call can be seen not to raise it: an unknown
  // description leaves both the chart name and the request alone.
  ch.RequestLoadChart = false;
  c.let_chart(QStringLiteral("Vlieland"));
  EXPECT_EQ(ch.ChartName, QStringLiteral("Texel"));
  EXPECT_FALSE(ch.RequestLoadChart);
  c.let_chart(QStringLiteral("Den \"Helder\""));
  EXPECT_EQ(ch.ChartName, QStringLiteral("Den \"Helder\""));

  c.let_folder(QStringLiteral("North"));
  EXPECT_EQ(c.get_folder(), QStringLiteral("North"));
  ASSERT_TRUE(shared().mainwin.FolderChartRs);
  EXPECT_EQ(rows(shared().mainwin.FolderChartRs), QStringList{QStringLiteral("Texel")});
  // Clearing drops the SQL of the selection but not the name, so get_folder does not tell whether
  // a folder selection is in force.
  c.ClearFolder();
  EXPECT_TRUE(shared().mainwin.FolderChartSql.isEmpty());
  EXPECT_EQ(c.get_folder(), QStringLiteral("North")) << "the folder name stays";
}

TEST_F(Automation, RouteAndWaypointSelections) {
  seedWaypoints();
  chart c;
  auto& d = shared().db;
  c.let_route(QStringLiteral("Home"));
  ASSERT_TRUE(d.RoutePointRs);
  EXPECT_EQ(rows(d.RoutePointRs), (QStringList{QStringLiteral("C"), QStringLiteral("A")})) << "in sequence";
  EXPECT_TRUE(shared().chart.RequestRedraw);

  // Groups without types select nothing.
  c.let_WPGroup(QStringLiteral("Harbour"));
  c.DisplayWaypoints();
  EXPECT_TRUE(d.WaypointSql.isEmpty());
  // One group with the type "ALL" in any case: the group's waypoints whatever their type.
  c.let_WPType(QStringLiteral("all"));
  // The group given before the first DisplayWaypoints is still in the filter, so adding a type
  // completes the selection. A is a Buoy and B a Light, which shows that the type no longer limits
  // the rows.
  c.DisplayWaypoints();
  ASSERT_TRUE(d.WaypointRs);
  EXPECT_EQ(rows(d.WaypointRs), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

  // Names from outside are literals: an apostrophe selects its group, a quote breaks nothing.
  c.ClearWaypoints();
  // ClearWaypoints empties the SQL and both filters, so the next selection is built from nothing
  // but the names given after it.
  EXPECT_TRUE(d.WaypointSql.isEmpty());
  EXPECT_TRUE(c.GroupFilter().isEmpty() && c.TypeFilter().isEmpty());
  c.let_WPGroup(QStringLiteral("O'Brien"));
  c.let_WPType(QStringLiteral("Buoy"));
  c.DisplayWaypoints();
  EXPECT_EQ(rows(d.WaypointRs), (QStringList{QStringLiteral("C"), QStringLiteral("Zero")}));
  c.ClearWaypoints();
  c.let_WPGroup(QStringLiteral("x\") OR (\"1\" = \"1"));
  c.let_WPType(QStringLiteral("ALL"));
  // Pasted between double quotes, this name would end the literal and make the condition true for
  // all four waypoints. Compared as a name it matches no group, and with the type set to ALL only
  // the group can be the reason for the empty result.
  c.DisplayWaypoints();
  EXPECT_TRUE(rows(d.WaypointRs).isEmpty());
}

TEST_F(Automation, TheAutomationLineByCourseAndDistanceAndByPosition) {
  chart c;
  auto& nav = shared().nav;
  auto& ch = shared().chart;
  // One minute of latitude is one nautical mile: a degree north is 60 miles at course 0.
  Measured(nav).CurrentLat = 52;
  Measured(nav).CurrentLon = 4;
  c.let_DrawLat(53);
  c.let_DrawLon(4);
  // Works from the current position to the line's end and fills in course and distance: 53 - 52 is
  // one degree, so 60 miles at course 0.
  c.DrawToPosition();
  EXPECT_TRUE(ch.RequestOleLine);
  EXPECT_NEAR(c.get_DrawCourse(), 0, 1e-3);
  EXPECT_NEAR(c.get_DrawDistance(), 60, 1e-3);

  // On the equator a minute of longitude is a mile too.
  ch.RequestOleLine = false;
  Measured(nav).CurrentLat = 0;
  c.let_DrawCourse(90);
  c.let_DrawDistance(60);
  // The reverse calculation: from 0/4, 60 miles at course 90 is one degree of longitude, which
  // gives 5. The latitude is set to 0 for this, since at 52 degrees the same 60 miles would span
  // about 1.6 degrees.
  c.DrawCourseDistance();
  EXPECT_TRUE(ch.RequestOleLine);
  EXPECT_NEAR(c.get_DrawLat(), 0, 1e-4);
  EXPECT_NEAR(c.get_DrawLon(), 5, 1e-4);
}

TEST_F(Automation, GotoWaypointAndStop) {
  seedWaypoints();
  f.provide({QStringLiteral("gpsgoto")});
  chart c;
  auto& win = shared().mainwin;
  c.GotoWaypoint(2);
  EXPECT_FLOAT_EQ(win.GotoLat, 52.6f);
  EXPECT_FLOAT_EQ(win.GotoLon, 4.6f);
  // The destination is reset so that a call which finds none can be seen to leave it at 0.
  win.GotoLat = win.GotoLon = 0;
  c.GotoWaypoint(4);  // stored at 0/0: no destination, and no route: nothing opens
  c.GotoWaypoint(99);
  EXPECT_EQ(win.GotoLat, 0);
  EXPECT_TRUE(f.opened.isEmpty());
  // With a route selected an unknown or zero waypoint restarts the go-to window on it.
  c.let_route(QStringLiteral("Home"));
  // Waypoint 0 has no record. The selected route is what makes the difference from the two calls
  // above, which opened nothing.
  c.GotoWaypoint(0);
  EXPECT_EQ(f.opened, QStringList{QStringLiteral("gpsgoto")});

  c.GotoNext();
  c.GotoPrevious();
  // Both calls only set a request flag for the guidance; the step along the route is not made
  // within the call.
  EXPECT_TRUE(shared().guidance.GotoNextRequest);
  EXPECT_TRUE(shared().guidance.GotoPreviousRequest);
}

TEST_F(Automation, WindowsOpenThroughTheProgramsOpeners) {
  f.provide(
      {QStringLiteral("gpscalc"), QStringLiteral("gpsdelch"), QStringLiteral("gpssetup"), QStringLiteral("gpsconv")});
  chart c;
  c.Calculations();
  c.DeleteChart();
  c.SetupNavigation();
  c.UTMConversion();
  // The list is compared in the order of the calls, and the word modal after the name shows that
  // DeleteChart alone opens its window that way.
  EXPECT_EQ(f.opened, (QStringList{QStringLiteral("gpscalc"), QStringLiteral("gpsdelch modal"),
                                   QStringLiteral("gpssetup"), QStringLiteral("gpsconv")}));
  // A window the program cannot show fails the call.
  f.w->setWindowOpener(QStringLiteral("gpscolor"), {});
  EXPECT_THROW(c.SetupColor(), std::runtime_error);
}

TEST_F(Automation, ChartClicksAreRaisedByTheInputInstancesTimer) {
  struct Raised {
    QString event;
    QVariantList args;
  };
  std::vector<Raised> raised;

  // A click before any input instance stays pending until one exists.
  PublishChartClick(3000, 1500, 52.25, 4.75, 0);
  shared().mainwin.InputLabel = QStringLiteral("Gps");
  // The label set above makes this a plain instance. It has no timer, so it cannot use up the
  // pending click.
  chart plain;
  EXPECT_EQ(plain.Timer1(), nullptr);
  // Without the empty label the next instance would be plain as well, and the click would never be
  // raised.
  shared().mainwin.InputLabel.clear();

  chart c;
  // The raiser holds a reference to the list, which is declared before the instance and so
  // outlives it. It is set before the event loop runs again, so the first tick already finds it.
  c.setRaiser([&](const QString& e, const QVariantList& a) { raised.push_back({e, a}); });
  // The wait runs the event loop, which lets the timer tick. It ends as soon as the event arrives;
  // the 30 seconds are only an upper bound for a slow machine.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !raised.empty(); }, 30000));
  EXPECT_FALSE(shared().chart.ChartClickPending);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].event, QStringLiteral("ChartClick"));
  ASSERT_EQ(raised[0].args.size(), 5);
  EXPECT_FLOAT_EQ(raised[0].args[0].toFloat(), 3000);
  EXPECT_FLOAT_EQ(raised[0].args[1].toFloat(), 1500);
  EXPECT_FLOAT_EQ(raised[0].args[2].toFloat(), 52.25f);
  EXPECT_FLOAT_EQ(raised[0].args[3].toFloat(), 4.75f);
  EXPECT_EQ(raised[0].args[4].toInt(), 0);

  // Two clicks within one tick: one event with the last click's values.
  PublishChartClick(1, 1, 1, 1, 0);
  PublishChartClick(15, 30, 53, 5, 17);
  // The ticks are called directly, with no event loop in between, so the timer cannot slip in
  // after the first click. The first call raises the event and clears the pending state, the
  // second finds nothing: one event more, two in all.
  c.Timer1_Timer();
  c.Timer1_Timer();
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[1].args[4].toInt(), 17);
  // The values of the last click also stay readable on the instance after the event.
  EXPECT_EQ(c.ClickWP(), 17);
  EXPECT_FLOAT_EQ(c.ClickX(), 15);
}

TEST(AutomationStart, TheSwitchIsFoundInAnyCase) {
  EXPECT_TRUE(IsAutomationStart({QStringLiteral("brimwave"), QStringLiteral("/automation")}));
  // The switch counts at any place after the program path, here behind another argument.
  EXPECT_TRUE(
      IsAutomationStart({QStringLiteral("brimwave"), QStringLiteral("/u:skipper"), QStringLiteral("/Automation")}));
  EXPECT_FALSE(IsAutomationStart({QStringLiteral("/Automation")})) << "the program's own path does not count";
  EXPECT_FALSE(IsAutomationStart({QStringLiteral("brimwave"), QStringLiteral("/c")}));
}

}  // namespace
}  // namespace bw
