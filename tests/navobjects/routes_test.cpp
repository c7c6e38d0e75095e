// The routes list, its dialog and the route editor, driven as a user drives them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "navdb.h"
#include "navobjects/gpsrt.h"
#include "navobjects/routepoints.h"

namespace bw::test {
namespace {

using navobjects::RouteResult;

void click(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(QLatin1String(name));
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

QStringList entries(navobjects::TableListWindow& w) {
  QStringList out;
  for (int i = 0; i < w.model()->rowCount(); ++i) out << w.model()->entry(i);
  return out;
}

QStringList items(QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

long addRoute(NavDatabase& d, const QString& name) {
  d.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description) VALUES (?1)"), {name});
  return d.count(QStringLiteral("SELECT max(route) FROM Routes"));
}

long waypointNumber(NavDatabase& d, const QString& name) {
  return static_cast<long>(
      d.row(QStringLiteral("SELECT Waypoint FROM Waypoints WHERE description = '%1'").arg(name)).first().toLong());
}

void addPoint(NavDatabase& d, long route, long waypoint) {
  d.db->ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)"),
                      {jet::Value(route), jet::Value(waypoint)});
}

void select(QListWidget* l, const QString& text) {
  const auto found = l->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << text.toStdString();
  l->setCurrentItem(found.first());
  found.first()->setSelected(true);
}

TEST(RoutesWindow, EmptyTableOnlySaysNoRecordSelected) {
  NavDatabase d;
  gpsrt w;
  bool editorShown = false;
  w.showEditor = [&](const RouteResult&) { editorShown = true; };
  EXPECT_EQ(w.windowTitle(), "Update routes");
  EXPECT_EQ(w.findChild<QPushButton*>("Command4")->text(), "&Waypoints");
  EXPECT_FALSE(shared().mainwin.menuEnabled("rt_routes"));
  for (const char* b : {"Command2", "Command3", "Command4"}) {
    d.sink.clear();
    click(&w, b);
    ASSERT_EQ(d.sink.messages.size(), 1u) << b;
    EXPECT_EQ(d.sink.lastText(), "No record selected");
  }
  EXPECT_FALSE(editorShown);
  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled("rt_routes"));
}

TEST(RoutesWindow, NewRenameDuplicateAndEditorFields) {
  NavDatabase d;
  addRoute(d, "Harbour run");
  gpsrt w;
  QString answer;
  w.showDialog = [&](RouteResult& r) {
    r.description = answer;
    r.cancel = false;
  };
  RouteResult seen;
  w.showEditor = [&](const RouteResult& r) { seen = r; };

  answer = "Bay tour";
  click(&w, "Command1");
  EXPECT_EQ(entries(w), QStringList({"Bay tour", "Harbour run"}));
  EXPECT_EQ(d.count("SELECT count(*) FROM Routes WHERE created IS NOT NULL AND description='Bay tour'"), 1);

  // Renaming to another route's description in other letter case is refused.
  answer = "HARBOUR RUN";
  click(&w, "Command2");  // current: Bay tour
  EXPECT_EQ(d.sink.lastText(), "Route already exist");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(entries(w), QStringList({"Bay tour", "Harbour run"}));

  // A description with an apostrophe is stored as typed (a bound or quoted value).
  answer = "Skipper's way";
  click(&w, "Command1");
  EXPECT_EQ(d.count("SELECT count(*) FROM Routes WHERE description = 'Skipper''s way'"), 1);

  w.List1()->setCurrentIndex(w.model()->index(1));  // Harbour run
  click(&w, "Command4");
  EXPECT_EQ(seen.description, "Harbour run");
  EXPECT_EQ(seen.Route, QString::number(d.count("SELECT route FROM Routes WHERE description='Harbour run'")));
}

TEST(RoutesWindow, DeletingARouteDeletesItsPointsButNoWaypoint) {
  NavDatabase d;
  d.addWaypoint("A", 0, 0);
  const long a = waypointNumber(d, "A");
  const long kept = addRoute(d, "Kept");
  const long gone = addRoute(d, "Gone");
  addPoint(d, kept, a);
  addPoint(d, gone, a);
  addPoint(d, gone, a);
  gpsrt w;
  w.List1()->setCurrentIndex(w.model()->index(0));  // Gone
  w.List1()->selectionModel()->select(w.model()->index(0), QItemSelectionModel::ClearAndSelect);
  click(&w, "Command3");
  EXPECT_EQ(entries(w), QStringList({"Kept"}));
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Route points\" WHERE route = %1").arg(gone)), 0);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Route points\" WHERE route = %1").arg(kept)), 1);
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints"), 1);
  // A new route never takes the deleted route's number, so no old point could join it.
  EXPECT_GT(addRoute(d, "New"), gone);
}

struct EditorFixture {
  NavDatabase d;
  long route = 0;
  EditorFixture() {
    d.addWaypoint("P0", 0, 0);
    d.addWaypoint("P1", 0, 1);
    d.addWaypoint("P2", 1, 1);
    d.addWaypoint("P3", 2, 1);
    d.db->ExecuteNative("UPDATE Waypoints SET approachable = NULL WHERE description = 'P3'");
    d.addWaypoint("Rock", 0.5, 0.5);
    d.db->ExecuteNative("UPDATE Waypoints SET approachable = 0 WHERE description = 'Rock'");
    route = addRoute(d, "Test route");
  }
};

TEST(RouteEditor, EmptyRouteAddInsertAndLength) {
  EditorFixture f;
  gpsrout e("Test route", int32_t(f.route));
  EXPECT_EQ(e.windowTitle(), "Test route");
  EXPECT_EQ(e.findChild<QPushButton*>("Command2")->text(), "&Ok");
  EXPECT_EQ(e.findChild<QPushButton*>("Command3")->text(), "&Cancel");
  EXPECT_EQ(e.rlist()->count(), 0);
  EXPECT_EQ(e.rlength()->text(), Shown("0.0") + "Nm");
  EXPECT_EQ(items(e.wplist()), QStringList({"P0", "P1", "P2", "P3", "Rock"}));

  // Nothing selected in the waypoint list: nothing happens.
  e.wplist()->clearSelection();
  click(&e, "w_add");
  EXPECT_EQ(e.rlist()->count(), 0);

  for (const char* name : {"P0", "P1", "P2"}) {
    select(e.wplist(), name);
    click(&e, "w_add");
  }
  EXPECT_EQ(items(e.rlist()), QStringList({"P0", "P1", "P2"}));
  // One degree of longitude on the equator and one of latitude: 60 + 60 nautical miles.
  EXPECT_EQ(e.rlength()->text(), Shown("120.0") + "Nm");

  // With the third entry selected the new point becomes the third entry; nothing stays selected.
  e.rlist()->item(2)->setSelected(true);
  select(e.wplist(), "P3");  // approachable empty: accepted
  click(&e, "w_add");
  EXPECT_EQ(items(e.rlist()), QStringList({"P0", "P1", "P3", "P2"}));
  EXPECT_TRUE(e.rlist()->selectedItems().isEmpty());

  // Not approachable: the message, and the list unchanged.
  select(e.wplist(), "Rock");
  click(&e, "w_add");
  EXPECT_EQ(f.d.sink.lastText(), "Waypoint not approachable");
  EXPECT_EQ(e.rlist()->count(), 4);

  // Escape in the route list clears its selection: the next Add appends.
  e.rlist()->item(0)->setSelected(true);
  QTest::keyClick(e.rlist(), Qt::Key_Escape);
  EXPECT_TRUE(e.rlist()->selectedItems().isEmpty());
  EXPECT_EQ(e.result(), 0);
  select(e.wplist(), "P2");
  click(&e, "w_add");
  EXPECT_EQ(items(e.rlist()), QStringList({"P0", "P1", "P3", "P2", "P2"}));  // a repeat: a leg of 0
}

TEST(RouteEditor, MovesRemoveLengthInOtherUnits) {
  EditorFixture f;
  shared().settings.Units = QStringLiteral("Km");
  shared().settings.UnitFactor = 1.852f;
  gpsrout e("Test route", int32_t(f.route));
  for (const char* name : {"P0", "P1", "P0"}) {
    select(e.wplist(), name);
    click(&e, "w_add");
  }
  EXPECT_EQ(e.rlength()->text(), Shown("222.2") + "Km");  // 120 Nm there and back
  // Up on the first, down on the last, either with nothing selected: nothing changes.
  e.rlist()->clearSelection();
  click(&e, "Command4");
  click(&e, "Command5");
  e.rlist()->item(0)->setSelected(true);
  click(&e, "Command4");
  e.rlist()->clearSelection();
  e.rlist()->item(2)->setSelected(true);
  click(&e, "Command5");
  EXPECT_EQ(items(e.rlist()), QStringList({"P0", "P1", "P0"}));
  // Moving P1 to the end makes the legs 0 and 60 Nm: the length changes at once.
  e.rlist()->clearSelection();
  e.rlist()->item(1)->setSelected(true);
  click(&e, "Command5");
  EXPECT_EQ(items(e.rlist()), QStringList({"P0", "P0", "P1"}));
  EXPECT_EQ(e.rlist()->selectedItems().first()->text(), "P1");
  EXPECT_EQ(e.rlength()->text(), Shown("111.1") + "Km");
  click(&e, "Command4");
  EXPECT_EQ(items(e.rlist()), QStringList({"P0", "P1", "P0"}));
  e.rlist()->clearSelection();
  e.rlist()->item(1)->setSelected(true);
  click(&e, "w_remove");
  EXPECT_EQ(items(e.rlist()), QStringList({"P0", "P0"}));
  EXPECT_EQ(e.rlength()->text(), Shown("0.0") + "Km");
}

TEST(RouteEditor, OkStoresInOrderCancelKeepsMissingWaypointIsSkipped) {
  EditorFixture f;
  const long p0 = waypointNumber(f.d, "P0"), p1 = waypointNumber(f.d, "P1"), p2 = waypointNumber(f.d, "P2");
  addPoint(f.d, f.route, p2);
  addPoint(f.d, f.route, p0);
  addPoint(f.d, f.route, p1);
  f.d.db->ExecuteNative("DELETE FROM Waypoints WHERE description = 'P0'");
  {
    gpsrout e("Test route", int32_t(f.route));
    // The point of the deleted waypoint is left out and reported, never shown as another.
    EXPECT_EQ(items(e.rlist()), QStringList({"P2", "P1"}));
    EXPECT_EQ(f.d.sink.messages.size(), 1u);
    select(e.wplist(), "P1");
    click(&e, "w_add");
    click(&e, "Command3");  // Cancel
  }
  EXPECT_EQ(f.d.count(QStringLiteral("SELECT count(*) FROM \"Route points\" WHERE route = %1").arg(f.route)), 3);

  {
    gpsrout e("Test route", int32_t(f.route));
    select(e.wplist(), "P1");
    click(&e, "w_add");
    click(&e, "Command2");  // Ok
    EXPECT_EQ(e.result(), int(QDialog::Accepted));
  }
  const auto rows = f.d.db->QueryNative(
      QStringLiteral("SELECT Waypoint FROM \"Route points\" WHERE route = %1 ORDER BY Sequence").arg(f.route));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][0].toLong(), p2);
  EXPECT_EQ(rows[1][0].toLong(), p1);
  EXPECT_EQ(rows[2][0].toLong(), p1);

  {
    gpsrout e("Test route", int32_t(f.route));
    while (e.rlist()->count() > 0) {
      e.rlist()->item(0)->setSelected(true);
      click(&e, "w_remove");
    }
    click(&e, "Command2");  // Ok with an empty route deletes all its points
  }
  EXPECT_EQ(f.d.count(QStringLiteral("SELECT count(*) FROM \"Route points\" WHERE route = %1").arg(f.route)), 0);
}

TEST(RoutePoints, StoreIsOneTransaction) {
  EditorFixture f;
  const long p1 = waypointNumber(f.d, "P1");
  addPoint(f.d, f.route, p1);
  // A store that fails half way leaves the stored points as they were.
  f.d.db->ExecuteNative(
      "CREATE TRIGGER refuse AFTER INSERT ON \"Route points\" WHEN NEW.Waypoint = 999 BEGIN SELECT RAISE(ABORT, 'no'); "
      "END");
  EXPECT_THROW(navobjects::StoreRoutePoints(*f.d.db, int32_t(f.route), {int32_t(p1), 999}), jet::Error);
  EXPECT_EQ(f.d.db->TransactionLevel(), 0);
  EXPECT_EQ(f.d.count(QStringLiteral("SELECT count(*) FROM \"Route points\" WHERE route = %1").arg(f.route)), 1);
}

}  // namespace
}  // namespace bw::test
