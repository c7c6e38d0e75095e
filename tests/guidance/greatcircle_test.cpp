// Route points along a great circle, against GeographicLib on the program's sphere (one
// nautical mile per minute of arc): GeodSolve gives each leg's great-circle course and the
// remaining distance, RhumbSolve the end of each rhumb-line leg.
#include "guidance/greatcircle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/outsidetool.h"

namespace bw {
namespace {

const QString kSphere = QString::number(10800 / M_PI, 'g', 17);

struct ToolPoint {
  double lat, lon;
};

// The route as GeographicLib builds it: from each point a rhumb line of one interval along
// the great circle's initial course, while more than one interval remains.
std::optional<std::vector<ToolPoint>> toolRoute(ToolPoint from, ToolPoint to, double stepNm) {
  std::vector<ToolPoint> out{from};
  for (int guard = 0; guard < 100; ++guard) {
    const auto inv = test::RunTool(QStringLiteral("GeodSolve"), {"-i", "-e", kSphere, "0", "-p", "12"},
                                   {QStringLiteral("%1 %2 %3 %4")
                                        .arg(from.lat, 0, 'g', 17)
                                        .arg(from.lon, 0, 'g', 17)
                                        .arg(to.lat, 0, 'g', 17)
                                        .arg(to.lon, 0, 'g', 17)});
    if (!inv) return std::nullopt;
    const auto v = test::Numbers(inv->first());  // azi1 azi2 s12
    if (v.size() < 3) return std::nullopt;
    if (!(stepNm < v[2])) break;
    const auto dir = test::RunTool(QStringLiteral("RhumbSolve"), {"-e", kSphere, "0", "-p", "12"},
                                   {QStringLiteral("%1 %2 %3 %4")
                                        .arg(from.lat, 0, 'g', 17)
                                        .arg(from.lon, 0, 'g', 17)
                                        .arg(v[0], 0, 'g', 17)
                                        .arg(stepNm, 0, 'g', 17)});
    if (!dir) return std::nullopt;
    const auto p = test::Numbers(dir->first());  // lat2 lon2 S12
    if (p.size() < 2) return std::nullopt;
    from = {p[0], p[1]};
    out.push_back(from);
  }
  out.push_back(to);
  return out;
}

TEST(GreatCircleRoute, PointsAgreeWithGeographicLib) {
  struct Case {
    const char* name;
    ToolPoint from, to;
    double interval, factor;
  } cases[] = {
      {"North Sea, 100 Nm legs", {52.0, 2.0}, {56.0, 4.5}, 100, 1},
      {"Atlantic crossing, 500 Nm legs", {40.5, -70.0}, {50.0, -5.0}, 500, 1},
      {"south of the line, eastward over the date line, 300 Km legs", {-20.0, 170.0}, {-35.0, -160.0}, 300, 1.852},
  };
  for (const Case& c : cases) {
    const GreatCircleRoute r = PlanGreatCircleRoute(c.from.lat, c.from.lon, c.to.lat, c.to.lon, c.interval, c.factor);
    ASSERT_EQ(r.status, GreatCircleRoute::Status::Ok) << c.name;
    const auto ref = toolRoute(c.from, c.to, c.interval / c.factor);
    BW_REQUIRE_TOOL(ref, "GeodSolve/RhumbSolve");
    ASSERT_EQ(r.points.size(), ref->size()) << c.name;
    for (size_t i = 0; i < ref->size(); ++i) {
      // The points are kept in single precision.
      EXPECT_NEAR(r.points[i].lat, (*ref)[i].lat, 2e-5) << c.name << " point " << i;
      EXPECT_NEAR(std::remainder(r.points[i].lon - (*ref)[i].lon, 360.0), 0, 2e-5) << c.name << " point " << i;
    }
  }
}

TEST(GreatCircleRoute, CountsOfPointsAndTheLastLeg) {
  // 250 Nm due east along the equator with 100 Nm legs: start, two points, destination.
  GreatCircleRoute r = PlanGreatCircleRoute(0, 0, 0, 250.0 / 60, 100, 1);
  ASSERT_EQ(r.status, GreatCircleRoute::Status::Ok);
  EXPECT_NEAR(r.course, 90, 1e-9);
  EXPECT_NEAR(r.distance, 250, 1e-6);
  ASSERT_EQ(r.points.size(), 4u);
  EXPECT_NEAR(r.points[1].lon * 60, 100, 1e-3);
  EXPECT_NEAR(r.points[2].lon * 60, 200, 1e-3);
  EXPECT_NEAR((r.points[3].lon - r.points[2].lon) * 60, 50, 1e-3) << "the last leg is the remainder";

  // Display unit Km: 100 means 100 / 1.852 Nm a leg.
  r = PlanGreatCircleRoute(0, 0, 0, 250.0 / 60, 100, 1.852);
  ASSERT_EQ(r.points.size(), 6u);  // 463 Km: four legs of 100 and the rest
  EXPECT_NEAR(r.points[1].lon * 60, 100 / 1.852, 1e-3);

  // An interval of at least the whole distance: start and destination.
  r = PlanGreatCircleRoute(50, 0, 51, 0, 60, 1);
  EXPECT_EQ(r.points.size(), 2u);
  r = PlanGreatCircleRoute(50, 0, 51, 0, 1000, 1);
  EXPECT_EQ(r.points.size(), 2u);

  // Start equal to destination: course 0, distance 0, the start twice.
  r = PlanGreatCircleRoute(50, 3, 50, 3, 10, 1);
  ASSERT_EQ(r.status, GreatCircleRoute::Status::Ok);
  EXPECT_EQ(r.course, 0);
  EXPECT_EQ(r.distance, 0);
  ASSERT_EQ(r.points.size(), 2u);
  EXPECT_EQ(r.points[1].lat, 50.0f);
}

TEST(GreatCircleRoute, OverThePole) {
  // 80 N 0 E to 80 N 180 E runs over the pole, 1200 Nm: a rhumb line cannot cross the pole,
  // so that leg follows the great circle itself.
  const GreatCircleRoute r = PlanGreatCircleRoute(80, 0, 80, 180, 100, 1);
  ASSERT_EQ(r.status, GreatCircleRoute::Status::Ok);
  EXPECT_NEAR(r.distance, 1200, 1e-6);
  ASSERT_EQ(r.points.size(), 13u);
  for (size_t i = 1; i + 1 < r.points.size(); ++i) {
    const double lon = std::fabs(r.points[i].lon);
    EXPECT_TRUE(lon < 1e-3 || std::fabs(lon - 180) < 1e-3) << "point " << i << " leaves the meridian: " << lon;
  }
  EXPECT_NEAR(r.points[6].lat, 90, 1e-3);
}

TEST(GreatCircleRoute, RefusedIntervalsAndTooManyPoints) {
  for (double interval : {0.0, -5.0, double(NAN), -double(INFINITY)})
    EXPECT_EQ(PlanGreatCircleRoute(50, 0, 40, -20, interval, 1).status, GreatCircleRoute::Status::IntervalNotPositive)
        << interval;
  // 250 Nm in 100 Nm legs needs four points; 50 Nm legs need six.
  EXPECT_EQ(PlanGreatCircleRoute(0, 0, 0, 250.0 / 60, 100, 1, 4).status, GreatCircleRoute::Status::Ok);
  EXPECT_EQ(PlanGreatCircleRoute(0, 0, 0, 250.0 / 60, 50, 1, 7).status, GreatCircleRoute::Status::Ok);
  const GreatCircleRoute r = PlanGreatCircleRoute(0, 0, 0, 250.0 / 60, 50, 1, 5);
  EXPECT_EQ(r.status, GreatCircleRoute::Status::TooManyPoints);
  EXPECT_TRUE(r.points.empty());
  // Half the globe in steps of a thousandth of a mile would be ten million points.
  EXPECT_EQ(PlanGreatCircleRoute(0, 0, 0, 179, 0.001, 1).status, GreatCircleRoute::Status::TooManyPoints);
  EXPECT_EQ(PlanGreatCircleRoute(95, 0, 0, 0, 10, 1).status, GreatCircleRoute::Status::Refused);
}

}  // namespace
}  // namespace bw
