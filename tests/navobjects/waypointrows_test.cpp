/*
 * Checks the text and arithmetic behind waypoint lists: the SQL filter, the time-to-go text and
 * order, the averaged position, the bearing from the vessel and the cut description. Negative
 * hours stand for "no time" throughout: the bearing yields them, the sort puts them last and the
 * text comes out empty.
 */
#include "navobjects/waypointrows.h"

#include <gtest/gtest.h>

#include "commalocale.h"

namespace bw::navobjects {
namespace {

TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

TEST(WaypointListQuery, FiltersCombineInOneWhere) {
  // Zero leaves a filter out. The whole string is compared, so the double space and the capitals
  // of OrdER count.
  EXPECT_EQ(WaypointListQuery(0, 0), QStringLiteral("SELECT * FROM Waypoints  OrdER BY description"));
  EXPECT_EQ(WaypointListQuery(5, 0),
            QStringLiteral("SELECT * FROM Waypoints  WHERE [GROUP] =  5 OrdER BY description"));
  EXPECT_EQ(WaypointListQuery(0, 7), QStringLiteral("SELECT * FROM Waypoints  WHERE [TYPE] =  7 OrdER BY description"));
  EXPECT_EQ(WaypointListQuery(5, 7),
            QStringLiteral("SELECT * FROM Waypoints  WHERE [GROUP] =  5 AND [TYPE] =  7 OrdER BY description"));
}

// Rounding to minutes must carry into the hour: 2 h 59.6 min gives 3:00, not 2:60.
TEST(TimeToGo, HoursAndMinutesNeverSixty) {
  struct Case {
    double distance, speed;
    const char* text;
  } cases[] = {
      {7, 3.5, "2:00"}, {1.75, 3.5, "0:30"}, {0.9999, 1, "1:00"}, {2.0 + 59.6 / 60, 1, "3:00"}, {0, 5, "0:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeToGoText(c.distance / c.speed), QLatin1String(c.text)) << c.distance;
  EXPECT_TRUE(TimeToGoText(-1).isEmpty());
  EXPECT_TRUE(TimeToGoText(1e30).isEmpty());
}

TEST(TimeToGo, SortKeepsRowsWithoutTimeLast) {
  std::vector<WaypointBearing> rows(4);
  rows[0].description = "none";
  rows[0].hours = -1;
  rows[1].description = "far";
  rows[1].hours = 3;
  rows[2].description = "near";
  rows[2].hours = 0.5;
  rows[3].description = "none2";
  rows[3].hours = -1;
  SortByTimeToGo(rows);
  EXPECT_EQ(rows[0].description, "near");
  EXPECT_EQ(rows[1].description, "far");
  // Rows without a time keep their input order.
  EXPECT_EQ(rows[2].description, "none");
  EXPECT_EQ(rows[3].description, "none2");
}

TEST(PositionAverage, MeanOfAllSamplesStartIncluded) {
  PositionAverage a;
  a.start(52.1, 4.0);
  a.add(52.0, 4.2);
  a.add(52.2, 4.4);
  // The start counts as a sample: (52.1 + 52.0 + 52.2) / 3 = 52.1.
  EXPECT_NEAR(a.latitude(), 52.1, 1e-12);
  EXPECT_NEAR(a.longitude(), 4.2, 1e-12);
  EXPECT_EQ(a.count(), 3);
  a.add(std::nan(""), 1);  // a broken fix is not taken
  EXPECT_EQ(a.count(), 3);
}

TEST(BearingFromVessel, DueNorthTenMiles) {
  const auto b = BearingFromVessel(50.0, 0.0, "N", 50.0 + 10.0 / 60.0, 0.0, 0.2, 5.0);
  // Ten minutes of latitude make 10 nautical miles, so 2 hours at speed 5.
  EXPECT_NEAR(b.trueCourse, 0.0, 1e-6);
  EXPECT_NEAR(b.distance, 10.0, 1e-6);
  EXPECT_NEAR(b.hours, 2.0, 1e-6);
  // Speed 0 gives negative hours, not an infinite time.
  EXPECT_LT(BearingFromVessel(50, 0, "N", 51, 0, 0, 0).hours, 0);
}

TEST(FitDescription, CutsToTheColumn) {
  EXPECT_EQ(FitDescription(QString(30, 'x')).size(), kDescriptionLength);
  EXPECT_EQ(FitDescription("short"), "short");
}

}  // namespace
}  // namespace bw::navobjects
