// The legs of the active route ("Show route"): courses and distances against GeographicLib,
// the time and total cells, and the window over the active route.
#include "navobjects/routelegs.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

#include "navdb.h"
#include "navobjects/gpsrshow.h"
#include "navobjects/selections.h"

namespace bw::test {
namespace {

using navobjects::BuildRouteLegs;
using navobjects::RouteLegPoint;

// RhumbSolve -i -e 6366707.019493707 0 -p 9: a sphere on which one minute of arc is one
// nautical mile, the earth of the program's rhumb-line sailing. Azimuth (degrees) and
// distance (metres) of each leg.
struct Reference {
  double lat1, lon1, lat2, lon2, azimuth, metres;
};
constexpr Reference kRhumbSolve[] = {
    {50, -5, 50.5, -4, 51.97654559712133, 90197.147816876},
    {0, 0, 1, 1, 44.99854548511053, 157143.421847024},
    {10, 179.5, 10.2, -179.7, 75.75173968874228, 90295.998326014},  // over the date line
    {-33.9, 18.4, -34.5, 18.2, -164.58694206350577, 69159.324949382},
};

TEST(RouteLegs, CourseAndDistanceOfEachLegMatchRhumbSolve) {
  NavDatabase d;
  for (const Reference& r : kRhumbSolve) {
    const auto table = BuildRouteLegs({{"A", r.lat1, r.lon1}, {"B", r.lat2, r.lon2}}, 0, 1);
    ASSERT_EQ(table.rows.size(), 2u);
    const auto& leg = table.rows[1];
    const double expectedCourse = r.azimuth < 0 ? r.azimuth + 360 : r.azimuth;
    EXPECT_NEAR(leg.trueCourse, expectedCourse, 1e-6) << r.lat1 << " " << r.lon1;
    EXPECT_NEAR(leg.distance, r.metres / 1852, 1e-6) << r.lat1 << " " << r.lon1;
    EXPECT_EQ(table.rows[0].distance, 0);
  }
}

TEST(RouteLegs, CellsOfCoursesTimesAndTotals) {
  NavDatabase d;
  shared().settings.Variation = 2;  // east: the compass reads 2 degrees less
  // Ten miles north, then the same place again, then ten miles north once more.
  const double north = 10.0 / 60;
  const std::vector<RouteLegPoint> points{
      {"P1", 50, 1}, {"P2", 50 + north, 1}, {"P3", 50 + north, 1}, {"P4", 50 + 2 * north, 1}};
  auto t = BuildRouteLegs(points, 4, 1);
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0].magneticText, Shown("0.0°"));
  EXPECT_EQ(t.rows[0].trueText, Shown("0.0°"));
  EXPECT_EQ(t.rows[0].distanceText, Shown("0.0"));
  EXPECT_EQ(t.rows[0].timeText, "0:00");
  EXPECT_EQ(t.rows[1].trueText, Shown("0.0°"));
  EXPECT_EQ(t.rows[1].magneticText, Shown("358.0°"));
  EXPECT_EQ(t.rows[1].distanceText, Shown("10.0"));
  EXPECT_EQ(t.rows[1].timeText, "2:30");  // 10 miles at 4 knots
  // The same place as before: both course cells read 0.0°.
  EXPECT_EQ(t.rows[2].magneticText, Shown("0.0°"));
  EXPECT_EQ(t.rows[2].trueText, Shown("0.0°"));
  EXPECT_EQ(t.totalDistanceText, Shown("20.0"));
  EXPECT_EQ(t.totalTimeText, "5:00");

  // Kilometres: the distance is shown in the unit, the time still comes from miles.
  t = BuildRouteLegs(points, 4, 1.852);
  EXPECT_EQ(t.rows[1].distanceText, Shown("18.5"));
  EXPECT_EQ(t.rows[1].timeText, "2:30");

  // No speed: no leg times, a total of 0:00.
  t = BuildRouteLegs(points, 0, 1);
  EXPECT_EQ(t.rows[1].timeText, "");
  EXPECT_EQ(t.totalTimeText, "0:00");
}

TEST(RouteLegs, TimesNeverReadSixtyMinutes) {
  NavDatabase d;
  // 5.98 miles at 6 knots is 59.8 minutes: one hour, not 0:60.
  const double lat2 = 5.98 / 60;
  const auto t = BuildRouteLegs({{"A", 0, 0}, {"B", lat2, 0}}, 6, 1);
  EXPECT_EQ(t.rows[1].timeText, "1:00");
  EXPECT_EQ(t.totalTimeText, "1:00");
}

// The window over the active route.
class ShowRoute : public ::testing::Test {
 protected:
  NavDatabase d;
  long route = 0;
  void SetUp() override {
    shared().settings.PlanSpeed = 5;
    d.addWaypoint("Start", 50, -5);
    d.addWaypoint("Buoy", 50.5, -4);
    d.addWaypoint("Finish", 50.5, -3);
    d.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description) VALUES ('Channel')"));
    route = d.count(QStringLiteral("SELECT max(route) FROM Routes"));
    for (const char* w : {"Start", "Buoy", "Finish"})
      d.db->ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) SELECT ?1, Waypoint FROM "
                                         "Waypoints WHERE description = ?2"),
                          {jet::Value(route), QString::fromLatin1(w)});
  }
  static QString text(QTableWidget* g, int r, int c) {
    const auto* item = g->item(r, c);
    return item ? item->text() : QString();
  }
};

TEST_F(ShowRoute, WithoutAnActiveRouteOnlyTheHeadersAndOneEmptyRow) {
  gpsrshow w;
  EXPECT_EQ(w.windowTitle(), "Show route");
  EXPECT_FALSE(shared().mainwin.menuEnabled("wp_rshow"));
  QTableWidget* g = w.Grid1();
  EXPECT_EQ(g->rowCount(), 1);
  EXPECT_EQ(g->columnCount(), 6);
  EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Position");
  EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "Magnetic");
  EXPECT_EQ(g->horizontalHeaderItem(3)->text(), "True");
  EXPECT_EQ(g->horizontalHeaderItem(4)->text(), "Nm");
  EXPECT_EQ(g->horizontalHeaderItem(5)->text(), "Time");
  EXPECT_EQ(text(g, 0, 0), "");
  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled("wp_rshow"));
}

TEST_F(ShowRoute, OneRowPerPointThenTheTotalAndReversedRouteReversesTheLegs) {
  ActivateRoute(static_cast<int32_t>(route), RouteDirection::Forwards);
  {
    gpsrshow w;
    QTableWidget* g = w.Grid1();
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(text(g, 0, 0), "Start");
    EXPECT_FALSE(text(g, 0, 1).isEmpty());
    EXPECT_EQ(text(g, 1, 0), "Buoy");
    // The first leg as RhumbSolve gives it: 052.0° true, 48.7 miles, 9:44 at 5 knots.
    EXPECT_EQ(text(g, 1, 3), Shown("52.0°"));
    EXPECT_EQ(text(g, 1, 4), Shown(QString::number(90197.147816876 / 1852, 'f', 1).toUtf8()));
    EXPECT_EQ(text(g, 1, 5), "9:44");
    EXPECT_EQ(text(g, 2, 3), Shown("90.0°"));
    EXPECT_EQ(text(g, 3, 0), "Total distance");
    EXPECT_EQ(g->item(1, 4)->textAlignment() & Qt::AlignRight, Qt::AlignRight);
  }
  ActivateRoute(static_cast<int32_t>(route), RouteDirection::Backwards);
  gpsrshow w;
  QTableWidget* g = w.Grid1();
  ASSERT_EQ(g->rowCount(), 4);
  EXPECT_EQ(text(g, 0, 0), "Finish");
  EXPECT_EQ(text(g, 1, 3), Shown("270.0°"));
  EXPECT_EQ(text(g, 2, 0), "Start");
  EXPECT_EQ(text(g, 2, 3), Shown(QString::number(51.97654559712133 + 180, 'f', 1).toUtf8()) + "°");
}

}  // namespace
}  // namespace bw::test
