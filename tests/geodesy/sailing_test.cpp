#include "geodesy/sailing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "outsidetool.h"

namespace bw {
namespace {

const double kPi = 4.0 * std::atan(1.0);
// The sphere on which a minute of arc is a nautical mile.
const QString kSphereRadius = QString::number(10800 / kPi, 'g', 17);

NavCalcRecord Leg(double fromLat, double fromLon, double toLat, double toLon) {
  NavCalcRecord nc;
  nc.FromLat = fromLat;
  nc.FromLon = fromLon;
  nc.ToLat = toLat;
  nc.ToLon = toLon;
  return nc;
}

TEST(DegreeFunctions, RoundToFixedDecimals) {
  EXPECT_EQ(CosDeg(90), 0.0f);
  EXPECT_EQ(SinDeg(30), 0.5f);
  EXPECT_EQ(AtnDeg(1), 45.0f);
  EXPECT_EQ(TanDeg(45), 1.0f);
  EXPECT_EQ(SinDeg(1), 0.01745f);    // 0.0174524...
  EXPECT_EQ(AtnDeg(0.5f), 26.565f);  // 26.56505...
  EXPECT_EQ(CosDeg(270), 0.0f);
}

TEST(DegreeFunctions, ArcCosAndArcSinRoundTheirArgument) {
  EXPECT_EQ(ArcCos(0.9996f), 0.0f);  // 1.000 after rounding
  EXPECT_FLOAT_EQ(ArcCos(-1), static_cast<float>(kPi));
  EXPECT_FLOAT_EQ(ArcCos(0), static_cast<float>(kPi / 2));
  EXPECT_FLOAT_EQ(ArcSin(-1), static_cast<float>(3 * kPi / 2));
  EXPECT_FLOAT_EQ(ArcSin(1), static_cast<float>(kPi / 2));
  EXPECT_EQ(ArcSin(0.00004f), 0.0f);
  EXPECT_FLOAT_EQ(ArcSin(0.5f), static_cast<float>(kPi / 6));
}

TEST(DegreeFunctions, BearingDifference) {
  struct Case {
    float first, second, expected;
  } cases[] = {{350, 10, 20}, {10, 350, -20}, {-10, 170, -180}, {0, 180, 180}, {90, 45, -45}, {-90, 90, -180}};
  for (const auto& c : cases) {
    EXPECT_EQ(BearingDifference(c.first, c.second), c.expected) << c.first << " -> " << c.second;
  }
}

TEST(MeridionalParts, SphericalMercator) {
  EXPECT_EQ(MeridionalParts(0), 0.0f);
  EXPECT_NEAR(MeridionalParts(52), 3665.19, 0.01);
  EXPECT_FLOAT_EQ(MeridionalParts(-52), -MeridionalParts(52));
  EXPECT_NEAR(LatFromMeridionalParts(MeridionalParts(52)), 52, 1e-4);
  EXPECT_NEAR(LatFromMeridionalParts(MeridionalParts(-75.5f)), -75.5, 1e-4);
}

TEST(RhumbLine, CourseAndDistance) {
  struct Case {
    double fromLat, fromLon, toLat, toLon, course, distance, tolerance;
  } cases[] = {
      {0, 0, 0, 1, 90, 60, 1e-6},
      {0, 1, 0, 0, 270, 60, 1e-6},
      {0, 0, 1, 0, 0, 60, 1e-6},
      {1, 0, 0, 0, 180, 60, 1e-6},
      {50, 179, 50, -179, 90, 77.13, 0.005},  // east across the 180th meridian
      {52, 4, 53, 5, 31.33, 70.24, 0.005},
      {53, 5, 52, 4, 211.33, 70.24, 0.005},
      {10, 20, 10, 20, 90, 0, 0},  // the same point
  };
  for (const auto& c : cases) {
    NavCalcRecord nc = Leg(c.fromLat, c.fromLon, c.toLat, c.toLon);
    RhumbLineCourseDistance(nc);
    EXPECT_NEAR(nc.Course, c.course, c.tolerance)
        << c.fromLat << "," << c.fromLon << " -> " << c.toLat << "," << c.toLon;
    EXPECT_NEAR(nc.Distance, c.distance, c.tolerance)
        << c.fromLat << "," << c.fromLon << " -> " << c.toLat << "," << c.toLon;
  }
}

TEST(RhumbLine, NearlyEastWestLegHasAFiniteDistance) {
  // The latitudes differ by a hair, so the rounded course is exactly east or west and its
  // cosine 0: the leg is sailed along the parallel.
  struct Case {
    double toLat, toLon, course;
  } cases[] = {{0.0001, 179, 90}, {-0.0001, 179, 90}, {0.0001, -179, 270}, {-0.0001, -179, 270}};
  for (const auto& c : cases) {
    NavCalcRecord nc = Leg(0, 0, c.toLat, c.toLon);
    RhumbLineCourseDistance(nc);
    EXPECT_EQ(nc.Course, c.course) << c.toLat << "," << c.toLon;
    EXPECT_NEAR(nc.Distance, 179 * 60, 0.01) << c.toLat << "," << c.toLon;
  }
}

TEST(RhumbLine, Destination) {
  struct Case {
    double fromLat, fromLon, course, distance, toLat, toLon;
  } cases[] = {
      {0, 179.5, 90, 60, 0, -179.5},  {0, 0, 270, 60, 0, -1},
      {0, 0, 269.9999, 60, 0, -1},  // its sine says west, though its cosine rounds to 0
      {0, 0, 90.0001, 60, 0, 1},      {-30, -10, 180, 120, -32, -10},
      {0, 0, 90, 60 * 540.0, 0, 180},  // one and a half times round the equator
  };
  for (const auto& c : cases) {
    NavCalcRecord nc;
    nc.FromLat = c.fromLat;
    nc.FromLon = c.fromLon;
    nc.Course = c.course;
    nc.Distance = c.distance;
    EXPECT_TRUE(RhumbLineDestination(nc));
    EXPECT_NEAR(nc.ToLat, c.toLat, 1e-4) << c.course << " " << c.distance;
    EXPECT_NEAR(nc.ToLon, c.toLon, 1e-4) << c.course << " " << c.distance;
  }

  // Course and distance of a leg lead back to its end.
  NavCalcRecord nc = Leg(52, 4, 53, 5);
  RhumbLineCourseDistance(nc);
  nc.ToLat = nc.ToLon = 0;
  ASSERT_TRUE(RhumbLineDestination(nc));
  EXPECT_NEAR(nc.ToLat, 53, 1e-3);
  EXPECT_NEAR(nc.ToLon, 5, 1e-3);
}

TEST(RhumbLine, DestinationAtAndPastAPole) {
  NavCalcRecord nc;
  nc.FromLat = 89;
  nc.FromLon = 30;
  nc.Course = 0;
  nc.Distance = 60;
  EXPECT_TRUE(RhumbLineDestination(nc));
  EXPECT_DOUBLE_EQ(nc.ToLat, 90);

  // Past the pole there is no rhumb line: the start position comes back.
  nc.Distance = 61;
  nc.ToLat = nc.ToLon = 1;
  EXPECT_FALSE(RhumbLineDestination(nc));
  EXPECT_EQ(nc.ToLat, 89);
  EXPECT_EQ(nc.ToLon, 30);

  nc.FromLat = -89.5;
  nc.Course = 180;
  nc.Distance = 31;
  EXPECT_FALSE(RhumbLineDestination(nc));
  EXPECT_EQ(nc.ToLat, -89.5);

  // East-west at a pole stays at the pole, without dividing by its zero cosine.
  nc.FromLat = 90;
  nc.FromLon = 10;
  nc.Course = 90;
  nc.Distance = 10;
  EXPECT_TRUE(RhumbLineDestination(nc));
  EXPECT_EQ(nc.ToLat, 90);
  EXPECT_EQ(nc.ToLon, 10);
}

TEST(GreatCircle, CourseAndDistance) {
  struct Case {
    double fromLat, fromLon, toLat, toLon, course, distance;
  } cases[] = {
      {0, 0, 1, 0, 360, 60},          // due north reads 360
      {1, 0, 0, 0, 180, 60},          // due south
      {0, 0, 0, 1, 90, 60},           //
      {0, 1, 0, 0, 270, 60},          //
      {90, 0, 0, 50, 180, 5400},      // every way from the north pole is south
      {-90, 0, 10, 10, 0, 6000},      // and from the south pole north
      {10, 20, -10, -160, 0, 10800},  // antipodes: any course; north
      {45, 45, 45, 45, 0, 0},
  };
  for (const auto& c : cases) {
    NavCalcRecord nc = Leg(c.fromLat, c.fromLon, c.toLat, c.toLon);
    GreatCircleCourseDistance(nc);
    EXPECT_NEAR(nc.Course, c.course, 1e-6) << c.fromLat << "," << c.fromLon << " -> " << c.toLat << "," << c.toLon;
    EXPECT_NEAR(nc.Distance, c.distance, 1e-6) << c.fromLat << "," << c.fromLon << " -> " << c.toLat << "," << c.toLon;
  }
}

TEST(GreatCircle, ShortLegsKeepTheirLength) {
  // About 300 m due north, and about 100 m to the north-east.
  NavCalcRecord nc = Leg(52, 4, 52.0027, 4);
  GreatCircleCourseDistance(nc);
  EXPECT_NEAR(nc.Distance, 0.0027 * 60, 1e-6);
  EXPECT_NEAR(nc.Course, 360, 1e-6);

  nc = Leg(52, 4, 52.0006, 4 + 0.0006 / std::cos(52 * kPi / 180));
  GreatCircleCourseDistance(nc);
  EXPECT_NEAR(nc.Distance, 0.036 * std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(nc.Course, 45, 0.01);
}

// Outside references: GeographicLib on the sphere of one nautical mile per minute.
struct Pair {
  double lat1, lon1, lat2, lon2;
};
const Pair kReferenceLegs[] = {
    {52, 4, 53, 5},       {53, 5, 52, 4},      {50, 179, 50, -179}, {-33.9, 18.4, -45, 40}, {40.7, -74, 51.5, 0},
    {-45, 170, 30, -120}, {10, -20, -15, -40}, {60, 5, 61, 6},      {0, 0, 30, 30},         {-10, 100, -10.5, 99.2},
    {35, 139, 45, -160},  {-60, -60, -50, 20}, {70, -10, 60, 10},   {1, 179.9, -1, -179.9},
};

TEST(RhumbLine, AgreesWithRhumbSolve) {
  QStringList input;
  for (const auto& p : kReferenceLegs)
    input << QStringLiteral("%1 %2 %3 %4").arg(p.lat1).arg(p.lon1).arg(p.lat2).arg(p.lon2);
  const auto out = test::RunTool(QStringLiteral("RhumbSolve"), {"-i", "-e", kSphereRadius, "0", "-p", "9"}, input);
  BW_REQUIRE_TOOL(out, "RhumbSolve");
  ASSERT_EQ(out->size(), input.size());
  for (int i = 0; i < input.size(); ++i) {
    const auto ref = test::Numbers(out->at(i));  // azimuth, distance, area
    ASSERT_GE(ref.size(), 2u);
    double course = ref[0] < 0 ? ref[0] + 360 : ref[0];
    const auto& p = kReferenceLegs[i];
    NavCalcRecord nc = Leg(p.lat1, p.lon1, p.lat2, p.lon2);
    RhumbLineCourseDistance(nc);
    // The course is an arctangent rounded to 3 decimals; the distance divides by its
    // cosine rounded to 5 decimals (all these legs run within 80 degrees of north or
    // south, or along a parallel).
    EXPECT_NEAR(nc.Course, course, 0.001) << input[i].toStdString();
    EXPECT_NEAR(nc.Distance, ref[1], 1e-4 * ref[1] + 1e-3) << input[i].toStdString();
  }
}

TEST(GreatCircle, AgreesWithGeodSolve) {
  QStringList input;
  for (const auto& p : kReferenceLegs)
    input << QStringLiteral("%1 %2 %3 %4").arg(p.lat1).arg(p.lon1).arg(p.lat2).arg(p.lon2);
  input << QStringLiteral("52 4 52.0027 4.0011");  // some 300 m
  const auto out = test::RunTool(QStringLiteral("GeodSolve"), {"-i", "-e", kSphereRadius, "0", "-p", "9"}, input);
  BW_REQUIRE_TOOL(out, "GeodSolve");
  ASSERT_EQ(out->size(), input.size());
  for (int i = 0; i < input.size(); ++i) {
    const auto ref = test::Numbers(out->at(i));  // azi1, azi2, distance
    ASSERT_GE(ref.size(), 3u);
    const double course = ref[0] <= 0 ? ref[0] + 360 : ref[0];
    const auto in = test::Numbers(input[i]);
    NavCalcRecord nc = Leg(in[0], in[1], in[2], in[3]);
    GreatCircleCourseDistance(nc);
    // Double precision throughout: agreement to well below a metre and a microdegree.
    EXPECT_NEAR(nc.Course, course, 1e-6) << input[i].toStdString();
    EXPECT_NEAR(nc.Distance, ref[2], 1e-6) << input[i].toStdString();
  }
}

}  // namespace
}  // namespace bw
