// The waypoint selection and the active route: their SQL texts, the shared operations and
// the two windows that choose them.
#include "navobjects/selections.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "navobjects/gpsselrt.h"
#include "navobjects/gpsswps.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "testsupport.h"
#include "texts/commontexts.h"

namespace bw {
namespace {

// Both functions are compared by their full text, so the doubled spaces, the spelling of OrdER BY
// and the order of the conditions all count. The test itself opens no database.
TEST(SelectionSql, TextsAsTheReadersExpectThem) {
  ChartCalibration area;
  // Each limit is an exact binary fraction, so it prints as written here, with no rounding tail to
  // upset the comparison.
  area.latmax = 52.5, area.latmin = 51.25, area.lonmin = -1.5, area.lonmax = 4.125;
  // With the third argument false the area is passed but leaves no trace in the text: no condition
  // on Latitude or Longitude appears.
  EXPECT_EQ(WaypointSelectionSql({1, 4}, {2}, false, area),
            QStringLiteral("SELECT * FROM Waypoints  WHERE Waypoints.Group IN ( 1,  4) AND Type IN ( 2) OrdER BY "
                           "description"));
  EXPECT_EQ(WaypointSelectionSql({3}, {2, 5}, true, area),
            QStringLiteral("SELECT * FROM Waypoints  WHERE Waypoints.Group IN ( 3) AND Type IN ( 2,  5) AND Latitude "
                           "< 52.5 AND Latitude > 51.25 AND Longitude < 4.125 AND Longitude > -1.5 OrdER BY "
                           "description"));
  // A comma locale still writes points.
  const QLocale previous;
  // The default locale belongs to the whole process, so it has to be put back below or later tests
  // would run in German. EXPECT_TRUE does not leave the test on failure, so that line is reached
  // either way.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(WaypointSelectionSql({1}, {1}, true, area).contains(QStringLiteral("Latitude < 52.5 ")));
  QLocale::setDefault(previous);
  // A chart across 180°, in the catalogue's form and running on past 180: east of its
  // western limit or west of its eastern one.
  for (const auto& [lonmin, lonmax] : {std::pair{179.375, -179.375}, std::pair{179.375, 180.625}}) {
    // 180.625 - 360 = -179.375, so both forms of the eastern limit must give one and the same
    // text. The brackets matter because AND binds tighter than OR in SQL.
    ChartCalibration across = area;
    across.lonmin = lonmin;
    across.lonmax = lonmax;
    EXPECT_TRUE(WaypointSelectionSql({1}, {1}, true, across)
                    .endsWith(QStringLiteral(" AND Latitude > 51.25 AND (Longitude > 179.375 OR Longitude < "
                                             "-179.375) OrdER BY description")))
        << lonmax;
  }
  // The direction alters only the tail of the text: asc, desc, or for None nothing at all after
  // Sequence.
  EXPECT_EQ(ActiveRouteSql(7, RouteDirection::Forwards),
            QStringLiteral("SELECT Waypoints.* FROM [Route points], Waypoints  WHERE [Route points].Waypoint = "
                           "Waypoints.Waypoint AND [Route points].Route =  7 OrdER BY [Route points].Sequence asc"));
  EXPECT_TRUE(ActiveRouteSql(7, RouteDirection::Backwards).endsWith(QStringLiteral("Sequence desc")));
  EXPECT_TRUE(ActiveRouteSql(7, RouteDirection::None).endsWith(QStringLiteral("Sequence")));
}

// The windows under test work on shared state, so each test gets a scratch folder, a new database
// with two groups and two types, and a known chart area. Members are destroyed in reverse order,
// so home, declared first, outlives db.
class Selections : public ::testing::Test {
 protected:
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  std::shared_ptr<jet::Database> db;
  long long harbour = 0, coast = 0, buoy = 0, light = 0;

  // The reset has to come first, since the steps after it fill shared state. The folder must exist
  // before the database file is created in it.
  void SetUp() override {
    resetShared();
    SetCommonTexts();
    SetMessageTexts();
    QDir().mkpath(home.programFolder());
    db = jet::Database::Create(home.programFolder() + QStringLiteral("/gps.mdb"));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    shared().db.MainDb = db;
    harbour = insert("INSERT INTO \"Waypoint groups\" (description) VALUES ('Harbour')");
    coast = insert("INSERT INTO \"Waypoint groups\" (description) VALUES ('Coast')");
    buoy = insert("INSERT INTO \"Waypoint types\" (description) VALUES ('Buoy')");
    light = insert("INSERT INTO \"Waypoint types\" (description) VALUES ('Light')");
    // The chart spans 52 to 53 N and 4 to 5 E; the tests place their waypoints inside it, on its
    // edges or beyond it.
    auto& cal = shared().chart.ChartCal;
    cal.latmin = 52, cal.latmax = 53, cal.lonmin = 4, cal.lonmax = 5;
  }
  // The recordsets are released before the database they read from is closed, and the file is
  // closed before home is destroyed.
  void TearDown() override {
    shared().db.WaypointRs.reset();
    shared().db.RoutePointRs.reset();
    shared().db.MainDb.reset();
    db->Close();
    resetShared();
  }
  // Returns the key of the new row. last_insert_rowid() speaks of the latest insert on this
  // connection, so no other insert may come between the two calls.
  long long insert(const char* sql, const QList<jet::Value>& params = {}) {
    db->ExecuteNative(QString::fromUtf8(sql), params);
    return db->QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong();
  }
  long long waypoint(const char* name, double lat, double lon, long long group, long long type) {
    return insert(
        "INSERT INTO Waypoints (description, latitude, longitude, \"Group\", Type, approachable, proximity) "
        "VALUES (?1, ?2, ?3, ?4, ?5, 0, 0)",
        {QString::fromUtf8(name), lat, lon, group, type});
  }
  // Walks the shared recordset from its first row and leaves it at Eof. An empty list can mean no
  // recordset or no rows, so a test that cares must check the recordset itself.
  QStringList SelectedNames() {
    QStringList out;
    auto rs = shared().db.WaypointRs;
    if (!rs) return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) out << rs->Field("description").toString();
    return out;
  }
  // A text that matches no item changes nothing and reports nothing; a wrong name shows only in
  // the checks that follow.
  static void Select(QListWidget* list, const QString& text, bool on = true) {
    for (auto* item : list->findItems(text, Qt::MatchExactly)) item->setSelected(on);
  }
};

// Zulu is stored before Alpha, so the expected order can only come from sorting by description.
// Alpha at 60 N 10 E lies off the chart, which shows that the area plays no part in this mode, and
// Mike is left out by its group.
TEST_F(Selections, SelectWindowTakesChosenGroupsAndTypes) {
  waypoint("Zulu", 52.5, 4.5, harbour, buoy);
  waypoint("Alpha", 60.0, 10.0, harbour, light);
  waypoint("Mike", 52.5, 4.5, coast, buoy);
  gpsswps w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Select waypoints"));
  EXPECT_EQ(w.List1()->selectedItems().size(), 0) << "no group chosen yet";
  EXPECT_EQ(w.List2()->selectedItems().size(), 2) << "every type";
  // Nothing chosen: told, and the window stays.
  w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, QStringLiteral("No waypoints selected"));
  EXPECT_EQ(messages.messages[0].icon, ui::Icon::Information);
  EXPECT_TRUE(shared().db.WaypointSql.isEmpty());
  Select(w.List1(), QStringLiteral("Harbour"));
  // Set beforehand so that the check after the click proves the window cleared it.
  shared().chart.MovingWaypoint = true;
  w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(SelectedNames(), (QStringList{"Alpha", "Zulu"}));
  EXPECT_TRUE(shared().chart.RequestRedraw);
  EXPECT_FALSE(shared().chart.MovingWaypoint);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

// OnLatmax has latitude 53.0 and OnLonmin longitude 4.0, exactly the chart's limits. 53.0 < 53 and
// 4.0 > 4 are both false, so only Inside remains.
TEST_F(Selections, SearchFindsOnlyWaypointsStrictlyInsideTheChart) {
  waypoint("Inside", 52.5, 4.5, harbour, buoy);
  waypoint("OnLatmax", 53.0, 4.5, coast, buoy);
  waypoint("OnLonmin", 52.5, 4.0, harbour, light);
  // Must be set before the window is made: the title and the preselected groups are checked
  // straight after construction and differ from the plain selection.
  shared().mainwin.WaypointSearchArea = true;
  gpsswps w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Search waypoints"));
  EXPECT_EQ(w.List1()->selectedItems().size(), 2) << "every group";
  w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(SelectedNames(), QStringList{"Inside"});

  // Nothing matches: the old selection is given up and the window closes.
  shared().chart.ChartCal = {};
  // Put back to false so the check below can tell whether the second search asks for a redraw.
  shared().chart.RequestRedraw = false;
  gpsswps again;
  again.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  ASSERT_FALSE(messages.messages.empty());
  EXPECT_EQ(messages.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_TRUE(shared().db.WaypointSql.isEmpty());
  EXPECT_FALSE(shared().db.WaypointRs);
  EXPECT_FALSE(shared().chart.RequestRedraw);
  EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST_F(Selections, RouteWindowActivatesByDescriptionEitherWay) {
  const long long a = waypoint("A", 52.1, 4.1, harbour, buoy), b = waypoint("B", 52.2, 4.2, harbour, buoy);
  const long long tour = insert("INSERT INTO Routes (description) VALUES ('Tour')");
  insert("INSERT INTO Routes (description) VALUES ('Empty')");
  // Waypoint a is used twice, so the active route must give one row for each point and not one for
  // each waypoint.
  for (long long wp : {a, b, a}) insert("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)", {tour, wp});
  // Each call works on a new window and types the description instead of picking it from the list.
  // A QDialog's result starts as Rejected, so Rejected here means only that the press did not
  // accept.
  const auto run = [&](const QString& text, bool reverse) {
    gpsselrt w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Select route"));
    EXPECT_EQ(w.List1()->count(), 2);
    EXPECT_FALSE(w.Check1()->isChecked());
    w.route()->setText(text);
    w.Check1()->setChecked(reverse);
    w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    return w.result();
  };
  // Call this only while a route is active: unlike SelectedNames it does not test for a missing
  // recordset.
  const auto points = [&] {
    QStringList out;
    auto rs = shared().db.RoutePointRs;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) out << rs->Field("description").toString();
    return out;
  };

  EXPECT_EQ(run(QString(), false), QDialog::Rejected);
  EXPECT_EQ(messages.lastText(), QStringLiteral("No route selected"));
  EXPECT_EQ(run(QStringLiteral("Nowhere"), false), QDialog::Rejected);
  EXPECT_EQ(messages.lastText(), QStringLiteral("Route does not exist"));
  EXPECT_TRUE(shared().db.RouteSql.isEmpty());

  EXPECT_EQ(run(QStringLiteral("tOUR"), false), QDialog::Accepted);  // any letter case
  EXPECT_EQ(points(), (QStringList{"A", "B", "A"}));
  EXPECT_TRUE(shared().chart.RequestRedraw);
  // A, B, A reads the same in both directions. The fourth point makes it A, B, A, B, which
  // backwards is B, A, B, A, so the reversal becomes visible.
  insert("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)", {tour, b});
  EXPECT_EQ(run(QStringLiteral("Tour"), true), QDialog::Accepted);
  EXPECT_EQ(points(), (QStringList{"B", "A", "B", "A"}));
  // A route without points becomes active all the same, with no rows.
  auto old = shared().db.RoutePointRs;
  // The extra reference in old keeps the previous recordset alive after the shared one is
  // replaced, so it can still be asked whether it is open.
  EXPECT_EQ(run(QStringLiteral("Empty"), false), QDialog::Accepted);
  EXPECT_FALSE(old->IsOpen()) << "the old recordset was closed";
  EXPECT_TRUE(shared().db.RoutePointRs->Eof());
  ClearActiveRoute();
  EXPECT_TRUE(shared().db.RouteSql.isEmpty());
  EXPECT_FALSE(shared().db.RoutePointRs);
}

// SQLite's built-in NOCASE folds only the 26 ASCII letters, so Å, Ł, Ó and Ź would not match their
// small forms by that alone. The route must be found all the same.
TEST_F(Selections, RouteWindowFindsARouteNamedInAnyLetters) {
  const long long a = waypoint("A", 52.1, 179.9, harbour, buoy);
  const long long route = insert("INSERT INTO Routes (description) VALUES ('Dateline crossing åland Łódź')");
  insert("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)", {route, a});
  gpsselrt w;
  w.route()->setText(QStringLiteral("DATELINE CROSSING ÅLAND ŁÓDŹ"));
  w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(w.result(), QDialog::Accepted) << messages.lastText().toStdString();
  ASSERT_TRUE(shared().db.RoutePointRs);
  EXPECT_EQ(shared().db.RoutePointRs->Field("description").toString(), QStringLiteral("A"));
}

TEST_F(Selections, ListClickFillsTheRouteField) {
  insert("INSERT INTO Routes (description) VALUES ('Tour')");
  gpsselrt w;
  w.show();
  QListWidgetItem* item = w.List1()->item(0);
  // The rectangle is in viewport coordinates, hence the click on the viewport and not on the list.
  // The window is shown first so that the item has been laid out.
  const QRect r = w.List1()->visualItemRect(item);
  QTest::mouseClick(w.List1()->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(w.route()->text(), QStringLiteral("Tour"));
}

}  // namespace
}  // namespace bw
