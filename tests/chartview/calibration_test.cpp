// Placing a chart on the earth: both calibration kinds, the chart angle and the
// calibrations that cannot place anything.
#include "chartview/calibration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bw {
namespace {

// A Mercator chart: reference point 1 at (x1, y1) twips, scales in twips per minute.
ChartCalibration Mercator(double lat1, double lon1, float x1, float y1, double milelat, double milelon) {
  ChartCalibration c;
  // A nonzero flag selects the scale-based kind, while Turned sets 0 and supplies three point
  // pairs instead.
  c.mercator = -1;
  c.latitude1 = lat1;
  c.longitude1 = lon1;
  c.x1 = x1;
  c.y1 = y1;
  c.milelat = milelat;
  c.milelon = milelon;
  return c;
}

// A chart by three reference points: a north-up picture of 1 minute = 100 twips turned by
// `turn` degrees clockwise about reference point 1 at picture point (3000, 4500).
ChartCalibration Turned(double turnDegrees) {
  const double a = turnDegrees * M_PI / 180.0;
  const double lat1 = 52.0, lon1 = 4.0;
  const double cx = 3000, cy = 4500;
  // A geographic offset (east minutes e, north minutes n) lands at these picture offsets.
  auto place = [&](double e, double n, float& x, float& y) {
    // Picture y grows downwards, so an offset to the north is negative.
    const double ux = e * 100, uy = -n * 100;  // north-up picture
    // With y downwards this rotation runs clockwise: at a turn of 90, 30 minutes east gives ux =
    // 3000, uy = 0 and lands at (3000, 7500), straight below point 1.
    x = static_cast<float>(cx + ux * std::cos(a) - uy * std::sin(a));
    y = static_cast<float>(cy + ux * std::sin(a) + uy * std::cos(a));
  };
  ChartCalibration c;
  c.mercator = 0;
  c.latitude1 = lat1, c.longitude1 = lon1, c.x1 = static_cast<float>(cx), c.y1 = static_cast<float>(cy);
  // Points 2 and 3 lie due east and due north of point 1, so the three never share a line.
  // Unturned they fall at (6000, 4500) and (3000, 2500). Each call to place must repeat the offset
  // given to its position.
  c.latitude2 = lat1, c.longitude2 = lon1 + 30 / 60.0;
  place(30, 0, c.x2, c.y2);
  c.latitude3 = lat1 + 20 / 60.0, c.longitude3 = lon1;
  place(0, 20, c.x3, c.y3);
  return c;
}

TEST(ChartCalibration, MercatorChartStraddlesTheDateLine) {
  const ChartCalibration c = Mercator(10, 179, 0, 3000, 20, 20);
  double lat = 0, lon = 0;
  // 120 minutes at 20 twips each is x = 2400, two degrees east; y stays on the reference row, so
  // the latitude must stay 10.
  ChartPixelToLatLon(c, static_cast<float>(120 * c.milelon), 3000, lat, lon);
  EXPECT_NEAR(lon, -179, 1e-6) << "two degrees east of 179 is -179, not 181";
  EXPECT_NEAR(lat, 10, 1e-3);

  float x = 0, y = 0;
  // The plain difference -179 - 179 is -358 degrees, which would put x at -429600; the short way
  // round gives +2 degrees and 2400.
  LatLonToChartPixel(c, 10, -179, x, y);
  EXPECT_NEAR(x, c.x1 + 120 * c.milelon, 0.5);
  EXPECT_NEAR(y, 3000, 0.5);
}

TEST(ChartCalibration, ThreePointChartReturnsItsReferencePoints) {
  const ChartCalibration c = Turned(0);
  double lat = 0, lon = 0;
  ChartPixelToLatLon(c, c.x2, c.y2, lat, lon);
  // Point 2 must come back exactly, while point 1 below is allowed a rounding error.
  EXPECT_EQ(lat, c.latitude2);
  EXPECT_EQ(lon, c.longitude2);
  ChartPixelToLatLon(c, c.x1, c.y1, lat, lon);
  EXPECT_NEAR(lat, c.latitude1, 1e-9);
  EXPECT_NEAR(lon, c.longitude1, 1e-9);
}

TEST(ChartCalibration, PositionToPictureAndBackReturnsThePosition) {
  struct Case {
    const char* name;
    ChartCalibration cal;
  } cases[] = {
      {"mercator", Mercator(52, 4, 7500, 7500, 1200, 740)},
      {"three points north-up", Turned(0)},
      {"three points turned 37", Turned(37)},
      {"three points upside down", Turned(180)},
  };
  for (const auto& k : cases) {
    // The second position lies south and west of reference point 1, so negative offsets are
    // covered too.
    for (const auto& p : {std::pair{52.1, 4.2}, std::pair{51.95, 3.9}, std::pair{52.3, 4.45}}) {
      float x = 0, y = 0;
      // The position is narrowed to float here, so the round trip cannot be exact; 2e-4 degrees is
      // about 1.2 twips at 100 twips per minute.
      LatLonToChartPixel(k.cal, static_cast<float>(p.first), static_cast<float>(p.second), x, y);
      double lat = 0, lon = 0;
      ChartPixelToLatLon(k.cal, x, y, lat, lon);
      EXPECT_NEAR(lat, p.first, 2e-4) << k.name;
      EXPECT_NEAR(lon, p.second, 2e-4) << k.name;
    }
  }
}

TEST(ChartCalibration, AngleKeepsEveryQuadrant) {
  struct Case {
    double turn;
    float angle;
  } cases[] = {{0, 0}, {30, 30}, {120, 120}, {180, 180}, {225, 225}, {270, 270}, {330, 330}};
  // Turns such as 225 and 330 fail if the angle is folded into a half circle or returned as
  // negative.
  for (const auto& k : cases) {
    EXPECT_NEAR(ChartAngle(Turned(k.turn)), k.angle, 0.05) << "turned " << k.turn;
  }
  EXPECT_EQ(ChartAngle(Mercator(52, 4, 0, 0, 100, 60)), 0.0f) << "Mercator charts are north-up";
}

TEST(ChartCalibration, UnusableCalibrations) {
  EXPECT_TRUE(CalibrationUsable(Turned(30)));
  EXPECT_TRUE(CalibrationUsable(Mercator(52, 4, 0, 0, 100, 60)));

  ChartCalibration collinear = Turned(0);
  // Point 3 moves to (9000, 4500), in line with (3000, 4500) and (6000, 4500). The positions stay
  // valid, so the picture side alone must cause the refusal.
  collinear.x3 = collinear.x1 + 2 * (collinear.x2 - collinear.x1);
  collinear.y3 = collinear.y1 + 2 * (collinear.y2 - collinear.y1);
  EXPECT_FALSE(CalibrationUsable(collinear)) << "picture points on one line";

  ChartCalibration same = Turned(0);
  same.x2 = same.x1, same.y2 = same.y1;
  EXPECT_FALSE(CalibrationUsable(same)) << "two picture points the same";

  ChartCalibration geo = Turned(0);
  // Here the picture points stay sound and the positions of points 2 and 3 coincide.
  geo.latitude3 = geo.latitude2, geo.longitude3 = geo.longitude2;
  EXPECT_FALSE(CalibrationUsable(geo)) << "two positions the same";

  // One zero scale is enough to refuse the chart, even with a valid milelon.
  EXPECT_FALSE(CalibrationUsable(Mercator(52, 4, 0, 0, 0, 60))) << "no vertical scale";
  EXPECT_FALSE(CalibrationUsable(ChartCalibration{})) << "an empty row";
}

}  // namespace
}  // namespace bw
