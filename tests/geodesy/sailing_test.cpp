#include "geodesy/sailing.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // Both poles alike: finite, of opposite sign, and back to the pole.
  EXPECT_TRUE(std::isfinite(MeridionalParts(-90)));
  EXPECT_EQ(MeridionalParts(-90), -MeridionalParts(90));
  EXPECT_NEAR(LatFromMeridionalParts(MeridionalParts(-90)), -90, 1e-4);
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

TEST(RhumbLine, PolesAreReachedAlongTheMeridianAlike) {
  // A rhumb line from or to a pole is the meridian: course north or south, the distance
  // the difference of latitude. At the pole itself there is nowhere to go.
  struct Case {
    double fromLat, fromLon, toLat, toLon, course, distance;
  } cases[] = {
      {90, 0, 0, 50, 180, 5400}, {-90, 10, -33, 100, 0, 3420}, {10, 20, -90, 0, 180, 6000}, {10, 20, 90, 80, 0, 4800},
      {90, 0, 90, 50, 90, 0},    {-90, 0, -90, -50, 270, 0},   {-90, 5, 90, 5, 0, 10800},
  };
  for (const auto& c : cases) {
    NavCalcRecord nc = Leg(c.fromLat, c.fromLon, c.toLat, c.toLon);
    EXPECT_TRUE(RhumbLineCourseDistance(nc));
    EXPECT_NEAR(nc.Course, c.course, 1e-9) << c.fromLat << "," << c.fromLon << " -> " << c.toLat << "," << c.toLon;
    EXPECT_NEAR(nc.Distance, c.distance, 1e-9) << c.fromLat << "," << c.fromLon << " -> " << c.toLat << "," << c.toLon;
  }
}

TEST(Sailing, RefusesWhatIsNoPosition) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct Ends {
    double lat1, lon1, lat2, lon2;
  };
  const Ends legs[] = {{nan, 0, 1, 1}, {0, inf, 1, 1},  {0, 0, -inf, 1},
                       {0, 0, 1, nan}, {90.5, 0, 1, 1}, {0, 0, -91, 1}};
  for (const auto& p : legs) {
    NavCalcRecord nc = Leg(p.lat1, p.lon1, p.lat2, p.lon2);
    nc.Course = nc.Distance = 7;
    EXPECT_FALSE(RhumbLineCourseDistance(nc)) << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
    EXPECT_EQ(nc.Course, 0);
    EXPECT_EQ(nc.Distance, 0);
    nc.Course = nc.Distance = 7;
    EXPECT_FALSE(GreatCircleCourseDistance(nc)) << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
    EXPECT_EQ(nc.Course, 0);
    EXPECT_EQ(nc.Distance, 0);
  }

  struct Destination {
    double lat, lon, course, distance;
  } destinations[] = {
      {nan, 0, 90, 60},   {0, inf, 90, 60},
      {0, 0, nan, 60},    {0, 0, inf, 60},
      {0, 0, 90, inf},    {0, 0, 90, nan},
      {91, 0, 180, 60},   {89, 0, 45, 60 * std::sqrt(2.0)},  // reaches the pole only after winding round it for ever
      {-89, 0, 135, 100},                                    // winds round the south pole: the same
      {90, 0, 135, 100},                                     // nor does any but a meridian leave a pole
      {-90, 0, 10, 100},
  };
  for (const auto& d : destinations) {
    NavCalcRecord nc;
    nc.FromLat = d.lat;
    nc.FromLon = d.lon;
    nc.Course = d.course;
    nc.Distance = d.distance;
    EXPECT_FALSE(RhumbLineDestination(nc)) << d.lat << "," << d.lon << " " << d.course << " " << d.distance;
    EXPECT_TRUE(nc.ToLat == d.lat || (std::isnan(nc.ToLat) && std::isnan(d.lat)));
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

  // From a pole along a meridian; the longitude stays.
  nc.FromLat = -90;
  nc.FromLon = 33;
  nc.Course = 360;
  nc.Distance = 90;
  EXPECT_TRUE(RhumbLineDestination(nc));
  EXPECT_NEAR(nc.ToLat, -88.5, 1e-12);
  EXPECT_EQ(nc.ToLon, 33);
  nc.FromLat = 90;
  nc.Course = 180;
  EXPECT_TRUE(RhumbLineDestination(nc));
  EXPECT_NEAR(nc.ToLat, 88.5, 1e-12);
  EXPECT_EQ(nc.ToLon, 33);
  nc.FromLat = -89;
  nc.Course = 180;
  nc.Distance = 60;
  EXPECT_TRUE(RhumbLineDestination(nc));
  EXPECT_DOUBLE_EQ(nc.ToLat, -90);
  EXPECT_EQ(nc.ToLon, 33);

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
    {52, 4, 53, 5},
    {53, 5, 52, 4},
    {50, 179, 50, -179},
    {-33.9, 18.4, -45, 40},
    {40.7, -74, 51.5, 0},
    {-45, 170, 30, -120},
    {10, -20, -15, -40},
    {60, 5, 61, 6},
    {0, 0, 30, 30},
    {-10, 100, -10.5, 99.2},
    {35, 139, 45, -160},
    {-60, -60, -50, 20},
    {70, -10, 60, 10},
    {1, 179.9, -1, -179.9},
    // Nearly east-west legs, where a rounded course once lost thousands of miles.
    {-33.9, 100, -33.901, -140},
    {0, 0, 0.0001, 179},
    {0, 0, -0.0001, -179},
    {60, 10, 60.0000001, 20},
    {45, -10, 45, 10},
    {10, 179.5, 10.5, -179.5},
    {89.9, 0, 89.95, 170},
    {-89.9, 10, -89.99, -170},
    {-80, -179, -80.00001, 179},
};

TEST(RhumbLine, AgreesWithRhumbSolve) {
  // A table made with RhumbSolve -i on the sphere, then the live comparison.
  struct Case {
    double lat1, lon1, lat2, lon2, course, distance;
  } table[] = {
      {-33.9, 100, -33.901, -140, 90.000575253689334, 5976.0534084572},  // east, the shorter way
      {52, 4, 53, 5, 31.330022398570105, 70.2422722555},
  };
  for (const auto& c : table) {
    NavCalcRecord nc = Leg(c.lat1, c.lon1, c.lat2, c.lon2);
    ASSERT_TRUE(RhumbLineCourseDistance(nc));
    EXPECT_NEAR(nc.Course, c.course, 1e-9);
    EXPECT_NEAR(nc.Distance, c.distance, 1e-9);
  }

  QStringList input;
  for (const auto& p : kReferenceLegs)
    input << QStringLiteral("%1 %2 %3 %4")
                 .arg(p.lat1, 0, 'g', 17)
                 .arg(p.lon1, 0, 'g', 17)
                 .arg(p.lat2, 0, 'g', 17)
                 .arg(p.lon2, 0, 'g', 17);
  const auto out = test::RunTool(QStringLiteral("RhumbSolve"), {"-i", "-e", kSphereRadius, "0", "-p", "12"}, input);
  BW_REQUIRE_TOOL(out, "RhumbSolve");
  ASSERT_EQ(out->size(), input.size());
  for (int i = 0; i < input.size(); ++i) {
    const auto ref = test::Numbers(out->at(i));  // azimuth, distance, area
    ASSERT_GE(ref.size(), 2u);
    double course = ref[0] < 0 ? ref[0] + 360 : ref[0];
    const auto& p = kReferenceLegs[i];
    NavCalcRecord nc = Leg(p.lat1, p.lon1, p.lat2, p.lon2);
    ASSERT_TRUE(RhumbLineCourseDistance(nc));
    EXPECT_NEAR(nc.Course, course, 1e-9) << input[i].toStdString();
    EXPECT_NEAR(nc.Distance, ref[1], 1e-9) << input[i].toStdString();
  }
}

TEST(RhumbLine, AgreesWithRhumbSolveOverTheGlobe) {
  // Legs spread over the globe by a fixed sequence, half of them nearly east-west (the
  // latitudes a hair apart) and some near the poles; both ways round, the antimeridian
  // crossed.
  uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(state >> 11) / double(1ULL << 53);
  };
  std::vector<Pair> legs;
  const double hairs[] = {1e-9, 1e-6, 1e-3, 0.5};
  for (int i = 0; i < 120; ++i) {
    const double lat1 = (next() * 2 - 1) * (i % 10 == 0 ? 89.999 : 80);
    const double lon1 = (next() * 2 - 1) * 180, lon2 = (next() * 2 - 1) * 180;
    double lat2 = (next() * 2 - 1) * 80;
    if (i % 2 == 0) lat2 = std::clamp(lat1 + (next() * 2 - 1) * hairs[(i / 2) % 4], -89.9999, 89.9999);
    legs.push_back({lat1, lon1, lat2, lon2});
  }
  QStringList input;
  for (const auto& p : legs)
    input << QStringLiteral("%1 %2 %3 %4")
                 .arg(p.lat1, 0, 'g', 17)
                 .arg(p.lon1, 0, 'g', 17)
                 .arg(p.lat2, 0, 'g', 17)
                 .arg(p.lon2, 0, 'g', 17);
  const auto out = test::RunTool(QStringLiteral("RhumbSolve"), {"-i", "-e", kSphereRadius, "0", "-p", "12"}, input);
  BW_REQUIRE_TOOL(out, "RhumbSolve");
  ASSERT_EQ(out->size(), input.size());
  for (int i = 0; i < input.size(); ++i) {
    const auto ref = test::Numbers(out->at(i));
    ASSERT_GE(ref.size(), 2u);
    NavCalcRecord nc = Leg(legs[i].lat1, legs[i].lon1, legs[i].lat2, legs[i].lon2);
    ASSERT_TRUE(RhumbLineCourseDistance(nc));
    EXPECT_NEAR(std::remainder(nc.Course - ref[0], 360.0), 0, 1e-9) << input[i].toStdString();
    EXPECT_NEAR(nc.Distance, ref[1], 1e-9) << input[i].toStdString();
  }
}

TEST(RhumbLine, DestinationAgreesWithRhumbSolve) {
  struct Start {
    double lat, lon, course, distance;
  } starts[] = {
      {-33.9, 100, 89.99, 3000}, {52, 4, 31.33, 70.24},  {0, 179.5, 90, 60},     {50, -179, 270.001, 500},
      {-60, 20, 225, 1500},      {10, -20, 359.9, 4000}, {70, 10, 89.9999, 800}, {-45, 170, 100, 5000},
      {89.5, 0, 10, 25},         {-89.5, 40, 170, 25},   {0, 0, 0.0001, 5399.9},
  };
  // RhumbSolve's result for the first: 33.891273353784 S, 160.236989047077 E (the rounded
  // course once landed it 78.5 miles away).
  NavCalcRecord first;
  first.FromLat = -33.9;
  first.FromLon = 100;
  first.Course = 89.99;
  first.Distance = 3000;
  ASSERT_TRUE(RhumbLineDestination(first));
  EXPECT_NEAR(first.ToLat, -33.891273353784321, 1e-9);
  EXPECT_NEAR(first.ToLon, 160.236989047076804, 1e-9);

  QStringList input;
  for (const auto& s : starts)
    input << QStringLiteral("%1 %2 %3 %4")
                 .arg(s.lat, 0, 'g', 17)
                 .arg(s.lon, 0, 'g', 17)
                 .arg(s.course, 0, 'g', 17)
                 .arg(s.distance, 0, 'g', 17);
  const auto out = test::RunTool(QStringLiteral("RhumbSolve"), {"-e", kSphereRadius, "0", "-p", "12"}, input);
  BW_REQUIRE_TOOL(out, "RhumbSolve");
  ASSERT_EQ(out->size(), input.size());
  for (int i = 0; i < input.size(); ++i) {
    const auto ref = test::Numbers(out->at(i));  // latitude, longitude, area
    ASSERT_GE(ref.size(), 2u);
    NavCalcRecord nc;
    nc.FromLat = starts[i].lat;
    nc.FromLon = starts[i].lon;
    nc.Course = starts[i].course;
    nc.Distance = starts[i].distance;
    ASSERT_TRUE(RhumbLineDestination(nc)) << input[i].toStdString();
    EXPECT_NEAR(nc.ToLat, ref[0], 1e-9) << input[i].toStdString();
    EXPECT_NEAR(std::remainder(nc.ToLon - ref[1], 360.0), 0, 1e-9) << input[i].toStdString();
  }
}

TEST(GreatCircle, AgreesWithGeodSolve) {
  QStringList input;
  for (const auto& p : kReferenceLegs)
    input << QStringLiteral("%1 %2 %3 %4")
                 .arg(p.lat1, 0, 'g', 17)
                 .arg(p.lon1, 0, 'g', 17)
                 .arg(p.lat2, 0, 'g', 17)
                 .arg(p.lon2, 0, 'g', 17);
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
