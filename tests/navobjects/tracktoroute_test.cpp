// The simplification of a track into route points, on screen points made for each case,
// and the reading and placing of a stored track.
#include "navobjects/tracktoroute.h"

#include <gtest/gtest.h>

#include "navdb.h"

namespace bw::navobjects {
namespace {

std::vector<ScreenPoint> Line(int n) {
  std::vector<ScreenPoint> p;
  for (int i = 0; i < n; ++i) p.push_back({i * 10, i * 5});
  return p;
}

TEST(TrackToRoute, CrossTrackDistanceIsPerpendicularPlusASmallScore) {
  EXPECT_DOUBLE_EQ(xtrackerror(0, 0, 10, 0, 5, 3), 3.00001);
  EXPECT_DOUBLE_EQ(xtrackerror(0, 0, 10, 0, 50, -4), 4.00001) << "the line is unbounded";
  EXPECT_DOUBLE_EQ(xtrackerror(0, 0, 0, 0, 5, 3), 0.0) << "ends that coincide";
  // 3-4-5 triangle: (0,0)-(8,6), point (0,10) lies 8 from the line.
  EXPECT_NEAR(xtrackerror(0, 0, 8, 6, 0, 10), 8.00001, 1e-9);
  std::vector<ScreenPoint> p{{0, 0}, {1, 4}, {2, 4}, {3, 1}, {4, 0}};
  double d = 0;
  EXPECT_EQ(maxxtrackerror(p, 0, 4, &d), 1) << "the first of equal distances";
  EXPECT_DOUBLE_EQ(d, 4.00001);
  EXPECT_EQ(maxxtrackerror(p, 0, 1), -1) << "no interior point";
}

struct SimplifyCase {
  const char* name;
  std::vector<ScreenPoint> points;
  LimitKind kind;
  double limit;
  std::vector<int32_t> route;
};

TEST(TrackToRoute, SimplifiesAsEachModeChooses) {
  const std::vector<ScreenPoint> zigzag{{0, 0}, {10, 30}, {20, 0}, {30, 20}, {40, 0}, {50, 10}, {60, 0}};
  const std::vector<SimplifyCase> cases{
      {"one point", {{5, 5}}, LimitKind::Waypoints, 10, {0}},
      {"two points", {{5, 5}, {9, 9}}, LimitKind::Waypoints, 10, {0, 1}},
      {"two points, cross-track", {{5, 5}, {9, 9}}, LimitKind::CrossTrack, 0.5, {0, 1}},
      {"straight, cross-track", Line(8), LimitKind::CrossTrack, 1, {0, 1, 7}},
      {"straight, five waypoints", Line(8), LimitKind::Waypoints, 5, {0, 1, 2, 3, 7}},
      {"three points, five waypoints", {{0, 0}, {5, 9}, {10, 0}}, LimitKind::Waypoints, 5, {0, 1, 2}},
      {"closed track", {{0, 0}, {10, 10}, {20, 0}, {0, 0}}, LimitKind::Waypoints, 5, {0, 3}},
      {"closed track, cross-track", {{0, 0}, {10, 10}, {20, 0}, {0, 0}}, LimitKind::CrossTrack, 1, {0, 3}},
      {"max 2", zigzag, LimitKind::Waypoints, 2, {0, 6}},
      {"max 1.5", zigzag, LimitKind::Waypoints, 1.5, {0, 6}},
      {"fraction counts as next whole", zigzag, LimitKind::Waypoints, 2.5, {0, 1, 6}},
      // Distances to the line y = 0: 30, 20, 10 at indices 1, 3, 5; the split at 1 leaves
      // (1, 6) whose line puts 3 farthest, and so on until the rest lies within 12.
      {"cross-track stops within the limit", zigzag, LimitKind::CrossTrack, 12, {0, 1, 2, 3, 4, 6}},
      {"negative limit keeps every point", zigzag, LimitKind::CrossTrack, -1, {0, 1, 2, 3, 4, 5, 6}},
      // After the peak at 3, segments (0, 3) and (3, 6) each offer a point 16 from their
      // line: the lower segment's wins.
      {"tie goes to the earlier segment",
       {{0, 0}, {10, 10}, {20, 0}, {30, 40}, {40, 0}, {50, 10}, {60, 0}},
       LimitKind::Waypoints,
       4,
       {0, 2, 3, 6}},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(SimplifyTrack(c.points, c.kind, c.limit), c.route) << c.name;
}

TEST(TrackToRoute, SettlingKeepsAPointWhoseNeighboursCoincide) {
  // Out north and back to the start, then east: after two passes the route is 0, 1, 2, 4
  // and point 1 lies between 0 and 2, which coincide. It stays; the start never takes its
  // place.
  const std::vector<ScreenPoint> p{{0, 0}, {0, 10}, {0, 0}, {10, 0}, {20, 0}};
  EXPECT_EQ(SimplifyTrack(p, LimitKind::Waypoints, 4), (std::vector<int32_t>{0, 1, 2, 4}));
}

TEST(TrackToRoute, SettlingEndsOnAnyTrack) {
  // A long noisy track with many route points: every pass ends, however the sweeps go.
  std::vector<ScreenPoint> p;
  uint32_t seed = 12345;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245u + 12345u;
    p.push_back({i * 3, static_cast<int32_t>((seed >> 16) % 50)});
  }
  const auto route = SimplifyTrack(p, LimitKind::Waypoints, 60);
  ASSERT_EQ(route.size(), 60u);
  EXPECT_EQ(route.front(), 0);
  EXPECT_EQ(route.back(), 2999);
  EXPECT_TRUE(std::is_sorted(route.begin(), route.end()));
}

// The conversion as a plain reading of the rules: route-point marks, every segment
// searched afresh on every pass and every sweep.
std::vector<int32_t> Reference(const std::vector<ScreenPoint>& p, LimitKind kind, double limit) {
  const auto L = static_cast<int32_t>(p.size() - 1);
  std::vector<int> mark(p.size(), 0);
  mark[0] = mark[size_t(L)] = 1;
  const auto next = [&](int32_t i) {
    for (int32_t k = i + 1; k <= L; ++k)
      if (mark[size_t(k)]) return k;
    return int32_t(-1);
  };
  const auto pass = [&](double& best) {
    best = 0;
    int32_t chosen = -1;
    for (int32_t s = 0, e = next(0); e >= 0; s = e, e = next(e)) {
      double d = 0;
      const int32_t c = maxxtrackerror(p, s, e, &d);
      if (c >= 0 && d > best) {
        best = d;
        chosen = c;
      }
    }
    if (chosen >= 0) mark[size_t(chosen)] = 1;
    return chosen >= 0;
  };
  double best = 0;
  if (kind == LimitKind::CrossTrack) {
    while (pass(best) && best > limit) {
    }
  } else {
    for (int c = 2; limit > c && pass(best);) {
      ++c;
      for (int sweep = 0; sweep < kMaxSettlingSweeps; ++sweep) {
        int moves = 0;
        int32_t s = 0, r = next(0);
        for (int32_t k = r < 0 ? -1 : next(r); k >= 0; k = next(k)) {
          mark[size_t(r)] = 0;
          int32_t r2 = maxxtrackerror(p, s, k);
          if (r2 < 0) r2 = r;
          mark[size_t(r2)] = 1;
          if (r2 != r) ++moves;
          s = r2;
          r = k;
        }
        if (moves == 0) break;
      }
    }
  }
  std::vector<int32_t> out;
  for (int32_t i = 0; i <= L; ++i)
    if (mark[size_t(i)]) out.push_back(i);
  return out;
}

TEST(TrackToRoute, KeptAnswersGiveWhatSearchingAfreshGives) {
  uint32_t seed = 99;
  const auto random = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int32_t((seed >> 8) % uint32_t(n));
  };
  for (int track = 0; track < 6; ++track) {
    std::vector<ScreenPoint> p;
    int32_t x = 0, y = 0;
    for (int i = 0; i < 400; ++i) {
      // Small steps on a coarse grid, so that ties and coinciding points occur.
      x += random(7) - 2;
      y += random(7) - 3;
      p.push_back({x, y});
    }
    for (double n : {3.0, 7.0, 40.0, 500.0})
      EXPECT_EQ(SimplifyTrack(p, LimitKind::Waypoints, n), Reference(p, LimitKind::Waypoints, n)) << track << " " << n;
    for (double t : {0.5, 2.0, 8.0})
      EXPECT_EQ(SimplifyTrack(p, LimitKind::CrossTrack, t), Reference(p, LimitKind::CrossTrack, t))
          << track << " " << t;
  }
}

TEST(TrackToRoute, PlacesPositionsDroppingRepeatsAndStopsAtTheLimit) {
  const Projection tenths = [](float lat, float lon, float& x, float& y) {
    x = lon * 10;
    y = -lat * 10;
  };
  // Repeats give one point; different positions on one screen point stay apart; halves
  // round to the even neighbour.
  const auto t = ProjectTrack({{1, 1}, {1, 1}, {1.02f, 1}, {2.5f, 0.25f}, {2.5f, 0.75f}}, tenths);
  ASSERT_EQ(t.points.size(), 4u);
  EXPECT_EQ(t.points[0].x, 10);
  EXPECT_EQ(t.points[1].y, -10) << "1.02 degrees lands on the point of 1";
  EXPECT_EQ(t.points[2].x, 2) << "2.5 rounds to 2";
  EXPECT_EQ(t.points[2].y, -25);
  EXPECT_EQ(t.points[3].x, 8) << "7.5 rounds to 8";
  EXPECT_FALSE(t.tooLarge);

  std::vector<TrackPosition> many;
  for (int i = 0; i < kMaxTrackPoints; ++i) many.push_back({10 + i * 1e-3f, 5});
  EXPECT_FALSE(ProjectTrack(many, tenths).tooLarge) << "exactly the limit loses nothing";
  many.push_back(many.back());
  EXPECT_FALSE(ProjectTrack(many, tenths).tooLarge) << "a repeat after the limit loses nothing";
  many.push_back({45, 5});
  const auto cut = ProjectTrack(many, tenths);
  EXPECT_TRUE(cut.tooLarge);
  EXPECT_EQ(cut.points.size(), static_cast<size_t>(kMaxTrackPoints));

  const Projection nowhere = [](float, float, float& x, float& y) { x = y = std::numeric_limits<float>::infinity(); };
  EXPECT_TRUE(ProjectTrack({{1, 1}}, nowhere).unplaceable);
}

TEST(TrackToRoute, ReadsStoredOrderLeavingOutHalfPositions) {
  test::NavDatabase d;
  d.db->ExecuteNative(QStringLiteral("INSERT INTO Tracks (description) VALUES ('T')"));
  const double rows[][2] = {{52.5, 4.5}, {0, 0}, {52.6, 0}, {0, 4.6}, {52.1, 4.1}, {52.9, 4.9}};
  for (const auto& r : rows)
    d.db->ExecuteNative(QStringLiteral("INSERT INTO \"Track data\" (Track, latitude, longitude) VALUES (1, ?1, ?2)"),
                        {r[0], r[1]});
  const auto p = TrackPositions(*d.db, 1);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].latitude, 52.5f);
  EXPECT_EQ(p[1].latitude, 52.1f) << "stored order, not sorted";
  EXPECT_EQ(p[2].latitude, 52.9f);
}

TEST(TrackToRoute, MercatorScaleFollowsLatitude) {
  // 1000 units per minute of longitude on a Mercator chart: at the equator a nautical mile
  // (1852 m) is about 1852 / 1855.3 minutes; at 60 degrees twice that.
  const Projection mercator = [](float lat, float lon, float& x, float& y) {
    x = lon * 60 * 1000;
    y = -static_cast<float>(std::log(std::tan(M_PI / 4 + lat * M_PI / 360)) * 180 / M_PI * 60 * 1000);
  };
  const double atEquator = ScreenUnitsPerMile({{0.1f, 3}}, mercator);
  EXPECT_NEAR(atEquator, 1852.0 / 1855.3248 * 1000, 2);
  const double at60 = ScreenUnitsPerMile({{60, 3}, {60.5f, 3}}, mercator);
  EXPECT_GT(at60, 1.99 * atEquator) << "the lower latitude of the track sets the scale";
  EXPECT_LT(at60, 2.01 * atEquator);
  EXPECT_LT(CrossTrackThreshold(0.1, 1, 1000), 99.0);
  EXPECT_GT(CrossTrackThreshold(0.1, 1, 1000), 98.0);
  EXPECT_LT(CrossTrackThreshold(0.1, 1.852, 1000), 54.0) << "a limit in kilometres";
}

TEST(TrackToRoute, WaypointNamesFitTheColumnAndStayUnique) {
  EXPECT_EQ(RouteWaypointName(QStringLiteral("Harbour"), 2), QStringLiteral("Harbour 2"));
  const QString longName(45, QLatin1Char('x'));
  EXPECT_EQ(RouteWaypointName(longName, 7).size(), 25);
  EXPECT_TRUE(RouteWaypointName(longName, 12345).endsWith(QStringLiteral(" 12345")));
  EXPECT_NE(RouteWaypointName(longName, 1), RouteWaypointName(longName, 10));
}

}  // namespace
}  // namespace bw::navobjects
