// The waypoints seen from the vessel and the legs of the route when the vessel's position or
// its speed is not known: nothing reckoned from 0° N 0° E before the first fix, and no time
// from the speed over ground of a receiver that stopped.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <functional>

#include "fixclock.h"
#include "navobjects/gpsrshow.h"
#include "navobjects/gpswshow.h"
#include "nmea/fixcurrency.h"
#include "store/state/navwriter.h"
#include "tests/navobjects/navdb.h"

namespace bw::navobjects {
namespace {

using test::Shown;

QString cell(QTableWidget* g, int row, int column) {
  const QTableWidgetItem* i = g->item(row, column);
  return i ? i->text() : QString();
}

int rowOf(QTableWidget* g, const QString& name) {
  for (int r = 0; r < g->rowCount(); ++r)
    if (cell(g, r, 0) == name) return r;
  ADD_FAILURE() << "no row " << name.toStdString();
  return 0;
}

QList<int> filled(QTableWidget* g, int row) {
  QList<int> out;
  for (int c = 1; c < g->columnCount(); ++c)
    if (!cell(g, row, c).isEmpty()) out << c;
  return out;
}

// A waypoint selection of every waypoint, as F4 leaves it, and the same as the active route.
void SelectAll(test::NavDatabase& d) {
  auto& db = shared().db;
  db.WaypointSql = db.RouteSql = QStringLiteral("SELECT * FROM Waypoints ORDER BY description");
  db.WaypointRs = d.db->OpenRecordset(db.WaypointSql);
  db.RoutePointRs = d.db->OpenRecordset(db.RouteSql);
}

// Before the first fix the vessel's row holds its name alone, and the waypoints their own
// position and range but no course, distance or time from 0° N 0° E.
TEST(WaypointsFromTheVessel, BeforeTheFirstFixOnlyTheWaypointsOwnValues) {
  test::NavDatabase d;
  shared().settings.PlanSpeed = 5;
  d.addWaypoint("Ten", 52.1666666667, 4, 0, 0, 0.2);
  SelectAll(d);
  for (const bool lastRun : {false, true}) {
    SCOPED_TRACE(lastRun ? "the last run's position" : "never a fix");
    Measured(shared().nav).CurrentLat = lastRun ? 52 : 0;
    Measured(shared().nav).CurrentLon = lastRun ? 4 : 0;
    gpswshow w;
    QTableWidget* g = w.Grid1();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(cell(g, 0, 0), "Current position");
    EXPECT_EQ(filled(g, 0), lastRun ? QList<int>({1}) : QList<int>());
    EXPECT_EQ(cell(g, 1, 0), "Ten");
    EXPECT_EQ(filled(g, 1), lastRun ? QList<int>({1, 2, 3, 4, 5, 6}) : QList<int>({1, 6}));
    EXPECT_EQ(cell(g, 1, 6), Shown("0.2"));
    if (lastRun) EXPECT_EQ(cell(g, 1, 5), "2:00");
  }
}

// Both tables take the planned speed, else the speed over ground only while the fix and its
// speed are current.
TEST(WaypointsFromTheVessel, TimesTakeTheSpeedOverGroundOnlyWhileItIsCurrent) {
  test::NavDatabase d;
  d.addWaypoint("A", 52, 4);
  d.addWaypoint("B", 52.1666666667, 4);
  SelectAll(d);
  struct Case {
    const char* name;
    float plan;
    double silent;  // seconds since the fix and its speed
    bool motion;    // whether the fix came with a speed
    const char* time;  // from the vessel
    const char* leg;   // of the route's leg
    const char* total;
  } cases[] = {
      {"fix and speed current", 0, 0, true, "1:40", "1:40", "1:40"},
      {"the receiver silent for 30 s", 0, 30, true, "", "", "0:00"},
      {"a fix without a speed (GGA alone)", 0, 0, false, "", "", "0:00"},
      // From the fix of a receiver gone silent nothing is reckoned: it is where the vessel was.
      {"the planned speed, the receiver silent", 5, 30, true, "", "2:00", "2:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedFixClock clock;
    auto& nav = shared().nav;
    nav = NavigationState{};
    Measured(nav).CurrentLat = 52;
    Measured(nav).CurrentLon = 4;
    Measured(nav).Sog = 6;
    StartFixSource(nav, false, clock.now);  // the receiver runs, silent or not
    RecordFix(nav, clock.now);
    if (c.motion) RecordValue(nav, nav.MotionPace, clock.now);
    clock.advance(c.silent);
    shared().settings.PlanSpeed = c.plan;
    {
      gpswshow w;  // from the vessel at A: B is 10 miles north
      ASSERT_EQ(w.Grid1()->rowCount(), 3);
      EXPECT_EQ(cell(w.Grid1(), rowOf(w.Grid1(), "B"), 5), QString::fromUtf8(c.time));
    }
    gpsrshow w;  // the leg from A to B, and the total
    ASSERT_EQ(w.Grid1()->rowCount(), 3);
    EXPECT_EQ(cell(w.Grid1(), 1, 4), Shown("10.0"));
    EXPECT_EQ(cell(w.Grid1(), 1, 5), QString::fromUtf8(c.leg));
    EXPECT_EQ(cell(w.Grid1(), 2, 5), QString::fromUtf8(c.total));
  }
}

}  // namespace
}  // namespace bw::navobjects
