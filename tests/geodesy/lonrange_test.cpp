// Longitude ranges measured eastwards from their western limit, across 180° as anywhere.
#include "geodesy/lonrange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace bw {
namespace {

// Tables of cases drive the longitude functions through strict containment, range width, offset
// from the west limit, zone overlap, folding, and the short-way difference, midpoint and mean. A
// range runs east from lonmin, so one crossing 180 may be written with lonmax below lonmin or with
// lonmax above 180, and the tables mix both forms. Each test builds its own data, so they can run
// in any order. Results that pass through rounding are compared within 1e-9.
TEST(LongitudeRange, InsideIsStrictAndRunsEastwardsFromLonmin) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double lon, lonmin, lonmax;
    bool inside;
  } cases[] = {
      {"plain", 4.5, 4, 5, true},
      {"plain, on lonmin", 4, 4, 5, false},
      {"plain, on lonmax", 5, 4, 5, false},
      {"plain, west of it", 3.9, 4, 5, false},
      {"across, east of 180", 179.9, 179.375, -179.375, true},
      {"across, west of 180", -179.9, 179.375, -179.375, true},
      {"across, on 180", 180, 179.375, -179.375, true},
      {"across, on -180", -180, 179.375, -179.375, true},
      {"across, on lonmax", -179.375, 179.375, -179.375, false},
      {"across, far away", -117.2, 179.375, -179.375, false},
      {"across, on the other side", 0, 179.375, -179.375, false},
      {"running on past 180", -179.9, 179.375, 180.625, true},
      {"whole world", -117.2, -180, 180, true},
      {"whole world, on its seam", 180, -180, 180, false},
      {"empty", 10, 10, 10, false},
      {"not a number", nan, 4, 5, false},
      {"limit not a number", 4.5, nan, 5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LongitudeInside(c.lon, c.lonmin, c.lonmax), c.inside) << c.name;
  // Width is lonmax minus lonmin, plus a full turn when that is negative: -179.375 - 179.375 =
  // -358.75, and + 360 gives 1.25.
  EXPECT_DOUBLE_EQ(LongitudeRangeWidth(179.375, -179.375), 1.25);
  // Both limits are the same meridian, yet the width must be a full turn and not 0.
  EXPECT_DOUBLE_EQ(LongitudeRangeWidth(-180, 180), 360);
  // A width never takes the short way: these limits lie 0.3 apart across 180, but eastwards from
  // lonmin it is 359.7.
  EXPECT_DOUBLE_EQ(LongitudeRangeWidth(-179.85, 179.85), 359.7);
}

// Where a longitude lies along a range, as a chart measures its x from the west edge:
// inside from 0 to the width; off the range beyond the nearer limit.
TEST(LongitudeRange, OffsetsRunEastwardsFromLonminAndOffTheRangeToTheNearerSide) {
  struct Case {
    const char* name;
    // Off the range, the nearer limit decides the sign. On 4 to 5, longitude 3 gives -1 and not
    // 359. On 179.6 to 180.4, longitude -179.0 counts as 181, so the offset is 1.4, which is 0.6
    // past the east limit.
    double lon, lonmin, lonmax, offset;
  } cases[] = {
      {"plain", 4.25, 4, 5, 0.25},
      {"plain, west of it", 3, 4, 5, -1},
      {"plain, east of it", 7, 4, 5, 3},
      {"across, east edge kept below", -179.9, 179.6, -179.6, 0.5},
      {"across, east edge kept above 180", -179.9, 179.6, 180.4, 0.5},
      {"across, short of 180", 179.7, 179.6, -179.6, 0.1},
      {"across, a little west of it", 179.0, 179.6, -179.6, -0.6},
      {"across, a little east of it", -179.0, 179.6, 180.4, 1.4},
      {"whole world", -179.5, -180, 180, 0.5},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(OffsetInLongitudeRange(c.lon, c.lonmin, c.lonmax), c.offset, 1e-9) << c.name;
  EXPECT_TRUE(std::isnan(OffsetInLongitudeRange(std::nan(""), 4, 5)));
}

TEST(LongitudeRange, ZoneSpansTakeTheShortWayAndOverlapAcross180) {
  // Corners alternate across 180; a plain minimum and maximum would make this zone 359.98 wide
  // instead of 0.02.
  const std::vector<double> acrossZone = {179.99, -179.99, -179.99, 179.99};
  const LongitudeSpanOf z = LongitudeSpanOfPoints(acrossZone);
  EXPECT_DOUBLE_EQ(z.west, 179.99);
  EXPECT_NEAR(z.width, 0.02, 1e-9);
  struct Case {
    const char* name;
    // The braces hold west and width, not west and east: {3, 4} runs from 3 to 7, while {3, 1}
    // ends exactly at 4 and only touches the chart, which is no overlap.
    LongitudeSpanOf span;
    double lonmin, lonmax;
    bool overlaps;
  } cases[] = {
      {"zone across 180 on a chart across 180", z, 179.375, -179.375, true},
      {"zone across 180 on a chart west of it", z, 179.0, 179.995, true},
      {"zone across 180 on a chart east of it", z, -179.995, -179.0, true},
      {"zone across 180 on a chart far away", z, -118, -117, false},
      {"zone round a chart", {3, 4}, 4, 5, true},
      {"zone touching lonmin only", {3, 1}, 4, 5, false},
      {"zone west of 180 on a chart across it", {179.5, 0.2}, 179.6, -179.4, true},
      {"zone east of 180 on a chart across it", {-179.6, 0.1}, 179.6, -179.4, true},
      {"zone beyond the chart across 180", {-179.3, 0.1}, 179.6, -179.4, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LongitudeRangesOverlap(c.span, c.lonmin, c.lonmax), c.overlaps) << c.name;
}

TEST(LongitudeRange, FoldingKeepsTheRangeAndTheCatalogueForm) {
  struct Case {
    // Folding brings each limit within 180, so 180.6 becomes -179.4 and lonmax below lonmin marks
    // the crossing. The whole world must stay -180 to 180, or its width would be lost.
    double lonmin, lonmax, foldedMin, foldedMax;
  } cases[] = {{179.4, 180.6, 179.4, -179.4}, {-180.6, -179.4, 179.4, -179.4}, {4, 5, 4, 5},
               {-180, 180, -180, 180},        {179.4, -179.4, 179.4, -179.4},  {370, 371, 10, 11}};
  for (const Case& c : cases) {
    // The function rewrites its arguments in place, so it gets copies.
    double lo = c.lonmin, hi = c.lonmax;
    FoldLongitudeRange(lo, hi);
    EXPECT_NEAR(lo, c.foldedMin, 1e-9) << c.lonmin;
    EXPECT_NEAR(hi, c.foldedMax, 1e-9) << c.lonmin;
  }
}

// Differences, midpoints and means the short way round. 179°59.99' is 179.99983333°: two
// fixes 18 m either side of 180° lie 0.00033° apart and average on 180°, never on 0°.
TEST(LongitudeArithmetic, DifferencesMidpointsAndMeansTakeTheShortWayRound) {
  const double e = 179 + 59.99 / 60, w = -e;
  struct Diff {
    // An exact half turn counts as eastward: 0 to 180 gives +180, and so does 0 to 540 once the
    // full turn is dropped.
    double from, to, d;
  } diffs[] = {
      {4, 5, 1},           {5, 4, -1},     {179.9, -179.8, 0.3}, {-179.8, 179.9, -0.3},
      {e, w, 2 * (180 - e)}, {170, -170, 20}, {-170, 170, -20},    {0, 180, 180},
      {10, 370.5, 0.5},    {0, 540, 180},
  };
  for (const Diff& c : diffs) EXPECT_NEAR(LongitudeDifference(c.from, c.to), c.d, 1e-9) << c.from << " to " << c.to;

  struct Mid {
    // From 170 to -160 is 30 eastwards; half of that reaches 185, written -175.
    double a, b, mid;
  } mids[] = {{4, 6, 5}, {179.9, -179.9, 180}, {-179.9, 179.7, 179.9}, {170, -160, -175}, {-10, 20, 5}};
  for (const Mid& c : mids) {
    // 180 and -180 are one meridian.
    EXPECT_NEAR(std::fabs(LongitudeDifference(c.mid, MidLongitude(c.a, c.b))), 0, 1e-9) << c.a << " and " << c.b;
    // The difference above ignores full turns and would accept 185 for -175, so the folded form is
    // checked separately.
    EXPECT_LE(std::fabs(MidLongitude(c.a, c.b)), 180);
  }

  struct Mean {
    const char* name;
    std::vector<double> lons;
    // For {e, w, w} the offsets from e are 0, d and d with d = 2 * (180 - e), which puts the mean
    // a third of (180 - e) east of 180.
    double mean;
  } means[] = {
      {"plain", {4.0, 4.2, 4.4}, 4.2},
      {"both sides of 180, east first", {e, w, e, w}, 180},
      {"both sides of 180, west first", {w, e, w, e}, 180},
      {"two west of 180, one east", {e, w, w}, -180 + (180 - e) / 3},
      {"all east of 180 beside it", {179.5, 179.7, 179.9}, 179.7},
      {"round 0", {-0.1, 0.3}, 0.1},
      {"a value that is not a number is left out", {e, std::nan(""), w}, 180},
      {"none", {}, 0},
  };
  for (const Mean& c : means) {
    // A fresh accumulator per case, since add() gathers values; with nothing added the mean is 0.
    LongitudeMean m;
    for (double lon : c.lons) m.add(lon);
    EXPECT_NEAR(std::fabs(LongitudeDifference(c.mean, m.mean())), 0, 1e-9) << c.name;
    EXPECT_LE(std::fabs(m.mean()), 180) << c.name;
  }
}

}  // namespace
}  // namespace bw
