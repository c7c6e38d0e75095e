// The list windows over groups, types and waypoints, driven as a user drives them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "navdb.h"
#include "navobjects/gpstype.h"
#include "navobjects/gpswps.h"
#include "store/numbers.h"

namespace bw::test {
namespace {

using navobjects::DescriptionResult;
using navobjects::WaypointResult;

// The click runs the whole handler before it returns. That works without a user because questions
// are answered from the sink's list of answers and the edit dialogs are replaced through
// showDialog, so both must be set up before the click.
void click(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(QLatin1String(name));
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

// Lists the rows the model has fetched so far. A long table is fetched in batches, so for one of
// those this would be the beginning and not the whole.
QStringList entries(navobjects::TableListWindow& w) {
  QStringList out;
  for (int i = 0; i < w.model()->rowCount(); ++i) out << w.model()->entry(i);
  return out;
}

void selectAll(navobjects::TableListWindow& w) { w.List1()->selectAll(); }

// With nothing to act on, the edit, delete and waypoints buttons each give the one message. The
// sink is cleared before each press so that the count of 1 belongs to that button.
TEST(GroupsWindow, EmptyTableOnlySaysNoRecordSelected) {
  NavDatabase d;
  gpsgrp w;
  EXPECT_EQ(w.windowTitle(), "Update waypoint groups");
  // The window's own menu entry is off while the window is open and comes back when it closes.
  EXPECT_FALSE(shared().mainwin.menuEnabled("wp_groups"));
  for (const char* b : {"Command2", "Command3", "Command4"}) {
    d.sink.clear();
    click(&w, b);
    ASSERT_EQ(d.sink.messages.size(), 1u) << b;
    EXPECT_EQ(d.sink.lastText(), "No record selected");
  }
  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled("wp_groups"));
}

TEST(GroupsWindow, NewEditDuplicateAndCancel) {
  NavDatabase d;
  d.addGroup("Harbours");
  gpsgrp w;
  QString answer;
  bool cancel = false;
  // Stands in for the modal dialog. It captures by reference, so changing answer or cancel between
  // two clicks changes what the next dialog returns.
  w.showDialog = [&](DescriptionResult& r) {
    r.description = answer;
    r.cancel = cancel;
  };
  answer = "Anchorages";
  click(&w, "Command1");
  EXPECT_EQ(entries(w), QStringList({"Anchorages", "Harbours"}));
  EXPECT_EQ(w.currentEntry(), "Anchorages");  // the first entry after every change
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint groups\" WHERE created IS NOT NULL AND description='Anchorages'"),
            1);

  answer = "harbours";  // descriptions compare without case: a duplicate
  click(&w, "Command1");
  EXPECT_EQ(d.sink.lastText(), "Group already exists");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint groups\""), 2);

  // Renaming to an existing description is refused the same way and changes nothing.
  d.sink.clear();
  // The current entry is "Anchorages", since the list went back to its first entry after the
  // insert. Renaming it to the name of the other group must leave both as they are.
  answer = "Harbours";
  click(&w, "Command2");  // current: Anchorages
  EXPECT_EQ(d.sink.lastText(), "Group already exists");
  EXPECT_EQ(entries(w), QStringList({"Anchorages", "Harbours"}));

  answer = "Bays";
  click(&w, "Command2");
  EXPECT_EQ(entries(w), QStringList({"Bays", "Harbours"}));

  // The dialog still hands over a description, "Never", so this shows that the cancel flag decides
  // and not an empty text.
  cancel = true;
  answer = "Never";
  click(&w, "Command1");
  EXPECT_EQ(entries(w), QStringList({"Bays", "Harbours"}));
}

TEST(GroupsWindow, DeleteAsksOnceForASelection) {
  NavDatabase d;
  for (const char* g : {"A", "B", "C"}) d.addGroup(g);
  gpsgrp w;
  selectAll(w);
  // The answer has to be waiting before the click, because the question is asked and answered
  // inside it. With three entries selected there is one question for the lot, and a No keeps all
  // three rows.
  d.sink.answers = {ui::Answer::No};
  click(&w, "Command3");
  EXPECT_EQ(d.sink.lastText(), "Are you sure you want to delete this selection?");
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint groups\""), 3);

  // One selected entry: the question names it.
  d.sink.answers = {ui::Answer::Yes};
  click(&w, "Command3");  // after a refusal the selection is as it was: all three
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint groups\""), 0);
}

TEST(GroupsWindow, DeleteOfOneNamesItAndEntryGoneMeanwhileTouchesNothingElse) {
  NavDatabase d;
  d.addGroup("A");
  d.addGroup("B");
  gpsgrp w;
  // The row goes behind the window's back, so the list still shows "A" as its current entry.
  d.db->ExecuteNative("DELETE FROM \"Waypoint groups\" WHERE description = 'A'");
  d.sink.answers = {ui::Answer::Yes};
  click(&w, "Command3");  // "A" is current and selected, but gone
  // The first message is looked at, not the last, because the question comes before anything said
  // about the missing row.
  EXPECT_EQ(d.sink.messages.front().text, "Are you sure you want to delete? A");
  // "B" has moved up to the first place, and a delete that went by position would have hit it.
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint groups\" WHERE description = 'B'"), 1);
  EXPECT_EQ(entries(w), QStringList({"B"}));
}

TEST(GroupsWindow, WaypointsButtonOpensTheFilteredList) {
  NavDatabase d;
  d.addGroup("A");
  const long b = d.addGroup("B");
  QStringList shown;
  // Replaces the function that opens windows by name, so the test records the request and no
  // window appears.
  navobjects::SetWindowShower([&](const QString& n) { shown << n; });
  gpsgrp w;
  w.List1()->setCurrentIndex(w.model()->index(1));
  click(&w, "Command4");
  // The shower captures the local list by reference, so it must be taken out before the test ends.
  navobjects::SetWindowShower(nullptr);
  EXPECT_EQ(shown, QStringList({"gpswps"}));
  // The filter passes through shared state as the key of the selected group; the list window reads
  // it when it opens.
  EXPECT_EQ(shared().waypointlists.WaypointListGroup, b);
}

// A group, type or waypoint that other rows still use stays, and the message says how many
// use it; an unused one selected with it is deleted all the same.
TEST(ListWindowsInUse, RowsThatOthersUseStay) {
  NavDatabase d;
  const long buoy = d.addType("Buoy");
  d.addType("Spare type");
  const long north = d.addGroup("North");
  d.addGroup("Spare group");
  // The three waypoints share one type and one group, which gives both messages their count of 3.
  d.addWaypoint("Pier", 52, 4, buoy, north);
  d.addWaypoint("Quay", 52, 4, buoy, north);
  d.addWaypoint("Spare waypoint", 52, 4, buoy, north);
  d.db->ExecuteNative("INSERT INTO Routes (description) VALUES ('Out'), ('Home')");
  // Pier twice in one route and once in another: two routes.
  d.db->ExecuteNative(
      "INSERT INTO \"Route points\" (route, Waypoint) SELECT r.route, w.Waypoint FROM Routes r, Waypoints w "
      "WHERE w.description = 'Pier'");
  // The insert before this one paired Pier with both routes, and this one adds it to "Out" again:
  // three route points, but two routes. The message must count the routes.
  d.db->ExecuteNative(
      "INSERT INTO \"Route points\" (route, Waypoint) SELECT r.route, w.Waypoint FROM Routes r, Waypoints w "
      "WHERE w.description = 'Pier' AND r.description = 'Out'");
  // A point left over from a route deleted long ago holds nothing back.
  d.db->ExecuteNative(
      "INSERT INTO \"Route points\" (route, Waypoint) SELECT 999, Waypoint FROM Waypoints "
      "WHERE description = 'Spare waypoint'");

  // Holds a function that opens the window and not the window itself, so the three are opened one
  // after another, each on the data the case before it left.
  struct Case {
    std::function<std::unique_ptr<navobjects::TableListWindow>()> open;
    QString table, kept, spare, said;
  };
  const Case cases[] = {
      {[] { return std::make_unique<gpsgrp>(); }, "\"Waypoint groups\"", "North", "Spare group",
       "The waypoint group \"North\" is used by 3 waypoints, so it is not deleted. Give those waypoints another "
       "group or delete them first (File, Edit, Waypoints)."},
      {[] { return std::make_unique<gpstype>(); }, "\"Waypoint types\"", "Buoy", "Spare type",
       "The waypoint type \"Buoy\" is used by 3 waypoints, so it is not deleted. Give those waypoints another type "
       "or delete them first (File, Edit, Waypoints)."},
      {[] { return std::make_unique<gpswps>(); }, "Waypoints", "Pier", "Spare waypoint",
       "The waypoint \"Pier\" is used by 2 routes, so it is not deleted. Take it out of those routes first (File, "
       "Edit, Routes)."},
  };
  // The order of the cases matters. The last one deletes "Spare waypoint", so groups and types
  // must come before it to find three users. Afterwards two waypoints are left, and deleting Quay
  // leaves the single user for the check after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept.toStdString());
    d.sink.clear();
    auto w = c.open();
    // A list opens with an entry already selected, which would otherwise be deleted along with the
    // two chosen here.
    w->List1()->clearSelection();
    for (int i = 0; i < w->model()->rowCount(); ++i)
      if (w->model()->entry(i) == c.kept || w->model()->entry(i) == c.spare)
        w->List1()->selectionModel()->select(w->model()->index(i), QItemSelectionModel::Select);
    d.sink.answers = {ui::Answer::Yes};
    click(w.get(), "Command3");
    // One question for the selection and one refusal for the row in use; the spare row goes
    // without a message of its own.
    ASSERT_EQ(d.sink.messages.size(), 2u);
    EXPECT_EQ(d.sink.lastText(), c.said);
    EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
    EXPECT_EQ(d.count("SELECT count(*) FROM " + c.table + " WHERE description = '" + c.kept + "'"), 1);
    EXPECT_EQ(d.count("SELECT count(*) FROM " + c.table + " WHERE description = '" + c.spare + "'"), 0);
    EXPECT_TRUE(entries(*w).contains(c.kept));
  }
  // One user: the singular.
  d.db->ExecuteNative("DELETE FROM Waypoints WHERE description = 'Quay'");
  d.sink.clear();
  gpsgrp w;
  d.sink.answers = {ui::Answer::Yes};
  click(&w, "Command3");  // North, the first and only entry
  EXPECT_EQ(d.sink.lastText(),
            "The waypoint group \"North\" is used by 1 waypoint, so it is not deleted. Give that waypoint another "
            "group or delete it first (File, Edit, Waypoints).");
}

// A list filtered to a group that was deleted meanwhile (it had no waypoints then) stores no
// waypoint under the gone key: the dialog lets the user choose another group, and the list
// refuses a result that still names it.
TEST(WaypointList, NoWaypointIsStoredUnderAGroupOrTypeThatIsGone) {
  NavDatabase d;
  const long type = d.addType("Buoy");
  const long gone = d.addGroup("Gone");
  const long south = d.addGroup("South");
  shared().waypointlists.WaypointListGroup = int32_t(gone);
  gpswps w;
  // Deleted after the list was opened with this group as its filter, so the window still holds the
  // old key.
  d.db->ExecuteNative(QStringLiteral("DELETE FROM \"Waypoint groups\" WHERE \"Group\" = %1").arg(gone));

  WaypointResult r;
  r.description = "Pier";
  r.typenr = QString::number(type);
  r.groupnr = QString::number(gone);
  {
    // The dialog works on the caller's result by reference: it writes the fields and clears the
    // cancel flag when OK is accepted.
    gpsewps dlg(r);
    auto* group = dlg.findChild<QComboBox*>("group");
    EXPECT_TRUE(group->isEnabled());  // the filter's group is gone: the user must choose
    dlg.c_ok_Click();
    EXPECT_EQ(d.sink.lastText(), "The waypoint group of this waypoint no longer exists. Choose another group.");
    // The flag stays set through a refused OK, so a caller that looks at it then stores nothing.
    EXPECT_TRUE(r.cancel);
    group->setCurrentIndex(group->findText("South"));
    dlg.c_ok_Click();
    EXPECT_FALSE(r.cancel);
    // The key of the group chosen in the box replaces the gone one.
    EXPECT_EQ(r.groupnr, QString::number(south));
  }

  w.showDialog = [&](WaypointResult& res) {  // as a dialog that kept the gone key
    res.description = "Pier";
    // There is one type in the table, so a key 100 higher belongs to none. The dialog is bypassed
    // here, which shows that the list makes the check on its own before it stores the row.
    res.typenr = QString::number(type + 100);
    res.cancel = false;
  };
  d.sink.clear();
  click(&w, "Command1");
  EXPECT_EQ(d.sink.lastText(), "The waypoint type of this waypoint no longer exists. Choose another type.");
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints"), 0);
}

TEST(ListModel, FetchesRowsAsTheyAreShown) {
  NavDatabase d;
  // One transaction around the 600 inserts spares a commit for each of them.
  d.db->BeginTrans();
  // The numbers are padded with zeros to four digits, WP0000 to WP0599, so the alphabetical order
  // of the list is also the numerical one and entry 599 is the last inserted.
  for (int i = 0; i < 600; ++i) d.addWaypoint(QStringLiteral("WP%1").arg(i, 4, 10, QLatin1Char('0')), 0, 0);
  d.db->CommitTrans();
  gpswps w;
  // Opening the window loads one batch; the loop below asks for more as a view does when it
  // scrolls.
  EXPECT_EQ(w.model()->rowCount(), navobjects::TableListModel::kBatch);
  while (w.model()->canFetchMore({})) w.model()->fetchMore({});
  EXPECT_EQ(w.model()->rowCount(), 600);
  EXPECT_EQ(w.model()->entry(599), "WP0599");
}

// Both filters must match: "b" has the right group but another type, "c" the right type but
// another group, and "a" alone passes both.
TEST(WaypointList, FiltersCombineAndCloseClearsThem) {
  NavDatabase d;
  const long t1 = d.addType("Buoy"), t2 = d.addType("Light");
  const long g1 = d.addGroup("North"), g2 = d.addGroup("South");
  d.addWaypoint("a", 1, 1, t1, g1);
  d.addWaypoint("b", 1, 1, t2, g1);
  d.addWaypoint("c", 1, 1, t1, g2);
  shared().waypointlists.WaypointListGroup = int32_t(g1);
  shared().waypointlists.WaypointListType = int32_t(t1);
  {
    // The block ends the life of the filtered window. Its closing sets both filters back to 0,
    // which is why the window opened afterwards shows all three waypoints.
    gpswps w;
    EXPECT_EQ(entries(w), QStringList({"a"}));
    // The waypoint list holds back the menu entry for types too, not just its own.
    EXPECT_FALSE(shared().mainwin.menuEnabled("wp_types"));
  }
  EXPECT_EQ(shared().waypointlists.WaypointListGroup, 0);
  EXPECT_EQ(shared().waypointlists.WaypointListType, 0);
  EXPECT_TRUE(shared().mainwin.menuEnabled("wp_waypoints"));
  gpswps all;
  EXPECT_EQ(entries(all), QStringList({"a", "b", "c"}));
}

TEST(WaypointList, NewStoresTheRowAndPresetsFromFilter) {
  NavDatabase d;
  const long g = d.addGroup("North");
  shared().waypointlists.WaypointListGroup = int32_t(g);
  gpswps w;
  WaypointResult seen;
  w.showDialog = [&](WaypointResult& r) {
    seen = r;
    // The edit dialog would not let 30 characters be typed, so this reaches the cut to 25 made on
    // storing.
    r.description = QString(30, 'x');  // longer than the column: cut to fit
    r.latitude = "52.5";
    r.longitude = "-4.25";
    r.memo.clear();
    r.cancel = false;
  };
  click(&w, "Command1");
  EXPECT_EQ(seen.groupnr, QString::number(g));
  EXPECT_TRUE(seen.typenr.isEmpty());
  EXPECT_EQ(seen.datum, "0");
  const auto row = d.row(
      "SELECT description, latitude, longitude, \"Group\", Type, memo, created, approachable "
      "FROM Waypoints");
  ASSERT_FALSE(row.isEmpty());
  EXPECT_EQ(row[0].toString(), QString(25, 'x'));
  EXPECT_DOUBLE_EQ(row[1].toDouble(), 52.5);
  EXPECT_DOUBLE_EQ(row[2].toDouble(), -4.25);
  EXPECT_EQ(row[3].toLong(), g);
  // An empty type and an empty memo are stored as Null, not as 0 or an empty text.
  EXPECT_TRUE(row[4].isNull());
  EXPECT_TRUE(row[5].isNull());
  EXPECT_FALSE(row[6].isNull());
  EXPECT_EQ(entries(w), QStringList({QString(25, 'x')}));
}

// The description is valid and the latitude of 95 is not, so a row kept after the error would have
// been half filled. The user sees a single message.
TEST(WaypointList, BadFieldIsReportedAndNothingHalfStored) {
  NavDatabase d;
  gpswps w;
  w.showDialog = [&](WaypointResult& r) {
    r.description = "bad";
    r.latitude = "95";  // beyond the pole
    r.cancel = false;
  };
  click(&w, "Command1");
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints"), 0);
  ASSERT_EQ(d.sink.messages.size(), 1u);
  EXPECT_TRUE(d.sink.lastText().startsWith("Error: "));
}

TEST(WaypointList, EditReadsNullsAsEmptyAndCanClearTheMemo) {
  NavDatabase d;
  d.addWaypoint("a", 10, 20, 0, 0, 0.1234);
  // Sets up the columns of interest: a memo to be cleared, and a datum of Null, which the dialog
  // is offered as "0".
  d.db->ExecuteNative("UPDATE Waypoints SET memo = 'note', Datum = NULL");
  gpswps w;
  WaypointResult seen;
  w.showDialog = [&](WaypointResult& r) {
    seen = r;
    r.memo.clear();
    r.cancel = false;
  };
  click(&w, "Command2");
  EXPECT_TRUE(seen.typenr.isEmpty());
  EXPECT_TRUE(seen.groupnr.isEmpty());
  EXPECT_EQ(seen.datum, "0");
  EXPECT_EQ(seen.memo, "note");
  const auto row = d.row("SELECT memo, proximity, Datum FROM Waypoints");
  EXPECT_TRUE(row[0].isNull());
  // The proximity keeps its four decimals through the round trip.
  EXPECT_DOUBLE_EQ(row[1].toDouble(), 0.1234);
  // The Null datum has become a real 0 by the edit, as the text offered for it was written back.
  EXPECT_EQ(row[2].toLong(), 0);
}

// "B" clashes with the other waypoint "b", since names are compared without case. The latitude was
// changed in the same edit and must not be stored either, so it is still 10.
TEST(WaypointList, DuplicateOnEditKeepsTheRow) {
  NavDatabase d;
  d.addWaypoint("a", 10, 20);
  d.addWaypoint("b", 11, 21);
  gpswps w;
  w.showDialog = [&](WaypointResult& r) {
    r.description = "B";
    r.latitude = "5";
    r.cancel = false;
  };
  click(&w, "Command2");
  EXPECT_EQ(d.sink.lastText(), "Waypoint already exists");
  EXPECT_DOUBLE_EQ(d.row("SELECT latitude FROM Waypoints WHERE description='a'")[0].toDouble(), 10);
}

// The list still shows "a" when the edit starts. The missing row is noticed before the dialog
// opens, so the user does not fill in a form for nothing, and "b", now first, is neither edited in
// its place nor lost from the list.
TEST(WaypointList, EditOfARowDeletedMeanwhileTouchesNoOther) {
  NavDatabase d;
  d.addWaypoint("a", 10, 20);
  d.addWaypoint("b", 11, 21);
  gpswps w;
  d.db->ExecuteNative("DELETE FROM Waypoints WHERE description = 'a'");
  bool shown = false;
  w.showDialog = [&](WaypointResult& r) {
    shown = true;
    r.cancel = false;
  };
  click(&w, "Command2");
  EXPECT_FALSE(shown);
  EXPECT_DOUBLE_EQ(d.row("SELECT latitude FROM Waypoints WHERE description='b'")[0].toDouble(), 11);
  EXPECT_EQ(entries(w), QStringList({"b"}));
}

TEST(WaypointList, ChangesReopenTheSelection) {
  NavDatabase d;
  d.addWaypoint("a", 10, 20);
  shared().db.WaypointSql = "SELECT * FROM Waypoints ORDER BY description";
  // The selection is opened while the table holds one row.
  shared().db.WaypointRs = d.db->OpenRecordset(shared().db.WaypointSql);
  gpswps w;
  w.showDialog = [&](WaypointResult& r) {
    r.description = "b";
    r.cancel = false;
  };
  click(&w, "Command1");
  // Two rows are found because the list opened the recordset again from WaypointSql after the
  // insert.
  EXPECT_EQ(shared().db.WaypointRs->RecordCount(), 2);
  EXPECT_FALSE(shared().chart.RequestRedraw);  // the chart shows it at its next redraw
}

// ---- the edit dialog

struct DialogFixture {
  // The database must stay the first member: members are initialised in the order of their
  // declaration, and the type and the group below are added to it. The dialog needs at least one
  // type to work with.
  NavDatabase d;
  long type = d.addType("Buoy");
  long group = d.addGroup("North");
};

// The value is held in nautical miles and shown in kilometres: 0.126 times 1.852 is 0.2334, shown
// as 0.23. Reading that back would give about 0.1242, so a field the user did not touch must
// return the original text.
TEST(WaypointDialog, ProximityShownInTheDisplayUnitAndKeptWhenUntouched) {
  DialogFixture f;
  shared().settings.Units = "Km";
  shared().settings.UnitFactor = 1.852f;
  WaypointResult r;
  r.description = "a";
  r.proximity = "0.126";
  r.approachable = false;
  gpsewps dlg(r);
  EXPECT_EQ(dlg.findChild<QLineEdit*>("proximity")->text(), Shown("0.23"));
  EXPECT_EQ(dlg.findChild<QLabel*>("proxlabel")->text(), "Km");
  EXPECT_TRUE(r.cancel);
  dlg.c_ok_Click();
  EXPECT_FALSE(r.cancel);
  EXPECT_EQ(r.proximity, "0.126");  // not re-rounded

  WaypointResult r2 = r;
  gpsewps dlg2(r2);
  // A changed field is converted back: 1.852 km divided by the factor is 1 mile. The comparison
  // allows a small difference because the factor is a float.
  dlg2.findChild<QLineEdit*>("proximity")->setText(Shown("1.852"));
  dlg2.c_ok_Click();
  EXPECT_NEAR(ParseLocaleNumber(r2.proximity), 1.0, 1e-6);
}

TEST(WaypointDialog, ThousandsShownUngroupedAndEitherDecimalPointRead) {
  // "1,336.20" (or "1.336,20" under de_DE) once read back as 1.336: a range a thousand
  // times smaller.
  DialogFixture f;
  WaypointResult r;
  r.description = "a";
  r.proximity = "1336.2";
  r.approachable = false;
  {
    gpsewps dlg(r);
    EXPECT_EQ(dlg.findChild<QLineEdit*>("proximity")->text(), Shown("1336.20"));
  }
  // Point and comma are both taken as the decimal sign, whatever the locale. Each pass starts from
  // a fresh copy of the result, so one spelling cannot pass on what another left there.
  for (const char* typed : {"1336.2", "1336,2", "1336.20"}) {
    SCOPED_TRACE(typed);
    WaypointResult r2 = r;
    gpsewps dlg(r2);
    dlg.findChild<QLineEdit*>("proximity")->setText(QString::fromUtf8(typed));
    dlg.c_ok_Click();
    EXPECT_FALSE(r2.cancel);
    EXPECT_NEAR(ParseLocaleNumber(r2.proximity), 1336.2, 1e-9);
  }
}

// The dialog stays the same through three refusals, and the result stays cancelled after each. The
// box for approachable remains ticked from the first on.
TEST(WaypointDialog, RefusesProximityWithApproachableAndEmptyDescription) {
  DialogFixture f;
  WaypointResult r;
  r.description = "a";
  gpsewps dlg(r);
  dlg.findChild<QLineEdit*>("proximity")->setText(Shown("0.5"));
  dlg.findChild<QCheckBox*>("approachable")->setChecked(true);
  dlg.c_ok_Click();
  EXPECT_TRUE(r.cancel);
  EXPECT_EQ(f.d.sink.lastText(), "Proximity waypoints cannot be approachable");
  // Letters are no proximity: named and kept, not taken as "none".
  dlg.findChild<QLineEdit*>("proximity")->setText("abc");
  // The complaint is now about the number, although the box is still ticked: the text has to be a
  // number before it can clash with anything.
  dlg.c_ok_Click();
  EXPECT_EQ(f.d.sink.lastText(), "Proximity must be a number from 0 to 9999.");
  EXPECT_EQ(dlg.findChild<QLineEdit*>("proximity")->text(), "abc");
  EXPECT_TRUE(r.cancel);
  // A proximity of 0 counts as none and goes with an approachable waypoint, so the refusal that
  // follows is for the empty description.
  dlg.findChild<QLineEdit*>("proximity")->setText("0");
  dlg.findChild<QLineEdit*>("desc")->clear();
  dlg.c_ok_Click();
  EXPECT_EQ(f.d.sink.lastText(), "Description must have a value");
  EXPECT_TRUE(r.cancel);
}

TEST(WaypointDialog, ChoicesTypeGroupAndDatum) {
  DialogFixture f;
  // The list is filtered to a group that exists, so the dialog shows it and locks the box. When
  // the filter's group is gone, the box is open for a choice instead.
  shared().waypointlists.WaypointListGroup = int32_t(f.group);
  WaypointResult r;
  r.description = "a";
  r.groupnr = QString::number(f.group);
  r.datum = "99999";  // no such datum: the key goes back unchanged
  gpsewps dlg(r);
  auto* types = dlg.findChild<QComboBox*>("types");
  auto* group = dlg.findChild<QComboBox*>("group");
  // An index of -1 means that nothing is chosen. OK is accepted all the same, and the type goes
  // back as an empty text.
  EXPECT_EQ(types->currentIndex(), -1);
  EXPECT_EQ(group->currentText(), "North");
  EXPECT_FALSE(group->isEnabled());
  EXPECT_EQ(dlg.findChild<QComboBox*>("datum")->currentIndex(), -1);
  dlg.c_ok_Click();
  EXPECT_TRUE(r.typenr.isEmpty());
  EXPECT_EQ(r.groupnr, QString::number(f.group));
  EXPECT_EQ(r.datum, "99999");
}

// The dialog looks for types when the description gets the focus, and returns false to say that it
// cannot go on. There is a group here, so the missing type is the sole reason.
TEST(WaypointDialog, NoTypesClosesAsCancelled) {
  NavDatabase d;
  d.addGroup("North");
  WaypointResult r;
  gpsewps dlg(r);
  EXPECT_FALSE(dlg.desc_GotFocus());
  EXPECT_EQ(d.sink.lastText(), "No waypoint types entered");
  EXPECT_TRUE(r.cancel);
}

TEST(WaypointDialog, DescriptionRefusesQuotes) {
  DialogFixture f;
  WaypointResult r;
  gpsewps dlg(r);
  auto* desc = dlg.findChild<QLineEdit*>("desc");
  // The keys are sent one by one, so the two quotes are dropped while the letters around them
  // arrive.
  QTest::keyClicks(desc, "a'b\"c");
  EXPECT_EQ(desc->text(), "abc");
  EXPECT_EQ(desc->maxLength(), 25);
}

// ---- types

TEST(TypesWindow, IconStoredAsBlankAndCancelledChooserChangesNothing) {
  NavDatabase d;
  gpstype w;
  EXPECT_EQ(w.windowTitle(), "Update waypoint types");
  w.showDialog = [&](DescriptionResult& r) {
    r.description = "Buoy";
    r.cancel = false;
  };
  click(&w, "Command1");
  EXPECT_EQ(d.row("SELECT Icon FROM \"Waypoint types\"")[0].toString(), " ");

  shared().settings.IconDir = "/icons/";
  // An empty name is what a cancelled file dialog gives. Both the field and the remembered
  // directory must then stay as they were.
  navobjects::SetIconFileChooser([](const QString&) { return QString(); });
  DescriptionResult r;
  r.filenaam = "/icons/buoy.ico";
  gpsetype dlg(r);
  dlg.browse();
  EXPECT_EQ(dlg.findChild<QLineEdit*>("filenaam")->text(), "/icons/buoy.ico");
  EXPECT_EQ(shared().settings.IconDir, "/icons/");

  navobjects::SetIconFileChooser([](const QString&) { return QStringLiteral("/other/light.ico"); });
  dlg.browse();
  EXPECT_EQ(dlg.findChild<QLineEdit*>("filenaam")->text(), "/other/light.ico");
  // A chosen file also moves the remembered directory, kept with its closing slash, so the next
  // browse can start there.
  EXPECT_EQ(shared().settings.IconDir, "/other/");
  // The chooser is a setting shared by the whole program, so it is put back for the tests that
  // follow.
  navobjects::SetIconFileChooser(nullptr);
}

// The refused duplicate leaves "Buoy" as the current entry, so the waypoints button opens the list
// for it without a new selection. The filter set is the one for types, where the groups window
// sets the one for groups.
TEST(TypesWindow, DuplicateAndWaypointsButton) {
  NavDatabase d;
  const long t = d.addType("Buoy");
  gpstype w;
  w.showDialog = [&](DescriptionResult& r) {
    r.description = "BUOY";
    r.cancel = false;
  };
  click(&w, "Command1");
  EXPECT_EQ(d.sink.lastText(), "Type already exists");
  QStringList shown;
  navobjects::SetWindowShower([&](const QString& n) { shown << n; });
  click(&w, "Command4");
  navobjects::SetWindowShower(nullptr);
  EXPECT_EQ(shown, QStringList({"gpswps"}));
  EXPECT_EQ(shared().waypointlists.WaypointListType, t);
}

}  // namespace
}  // namespace bw::test
