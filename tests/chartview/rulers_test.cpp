// The graduation of the rulers on calibrated charts: tick lengths, labels and finer ticks
// by scale, across the prime meridian, the equator and 180 degrees, and charts on which
// the strips must stay empty or must still end.
#include "chartview/rulers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chartview/calibration.h"

namespace bw {
namespace {

constexpr double kPixel = 15;

// A plain (not Mercator) north-up chart, reference point 1 at the picture's top-left
// corner, `scale` twips a minute both ways.
ChartCalibration Plain(double lat, double lon, double scale) {
  ChartCalibration cal;
  cal.latitude1 = lat, cal.longitude1 = lon;
  cal.x1 = 0, cal.y1 = 0;
  cal.latitude2 = lat, cal.longitude2 = lon + 1;
  cal.x2 = static_cast<float>(scale * 60), cal.y2 = 0;
  cal.latitude3 = lat - 1, cal.longitude3 = lon;
  cal.x3 = 0, cal.y3 = static_cast<float>(scale * 60);
  cal.milelat = scale, cal.milelon = scale;
  return cal;
}

// The chart upside down: north at the bottom, east to the left.
ChartCalibration UpsideDown(double lat, double lon, double scale, double width, double height) {
  ChartCalibration cal = Plain(lat, lon, scale);
  cal.x1 = static_cast<float>(width), cal.y1 = static_cast<float>(height);
  cal.x2 = static_cast<float>(width - scale * 60), cal.y2 = static_cast<float>(height);
  cal.x3 = static_cast<float>(width), cal.y3 = static_cast<float>(height - scale * 60);
  return cal;
}

ScreenToPosition On(const ChartCalibration& cal) {
  return [cal](float x, float y, double& lat, double& lon) { ChartPixelToLatLon(cal, x, y, lat, lon); };
}

// A plain chart turned by `degrees` clockwise on the screen, reference point 1 at the
// picture's top-left corner, `scale` twips a minute both ways.
ChartCalibration Turned(double lat, double lon, double scale, double degrees) {
  ChartCalibration cal = Plain(lat, lon, scale);
  const double a = degrees * M_PI / 180, d = scale * 60;
  cal.x2 = static_cast<float>(d * std::cos(a)), cal.y2 = static_cast<float>(d * std::sin(a));
  cal.x3 = static_cast<float>(-d * std::sin(a)), cal.y3 = static_cast<float>(d * std::cos(a));
  return cal;
}

// The labels of the ticks around the first degree tick, `before` ticks before it.
QStringList AroundDegree(const RulerMarks& m, int before, int count) {
  QStringList out;
  for (const auto& t : m.ticks) out << t.label;
  const auto degree = std::find_if(m.ticks.begin(), m.ticks.end(), [](const RulerTick& t) { return t.length == 125; });
  if (degree == m.ticks.end()) return {};
  return out.mid(static_cast<int>(degree - m.ticks.begin()) - before, count);
}

TEST(Rulers, TicksLabelsAndFinerTicksFollowTheScale) {
  struct Case {
    double scale;
    double minuteTick;  // length of a plain minute's tick; 0: none drawn
    bool minuteLabel;
    size_t finePerMinute;
  };
  for (const Case c : {Case{30, 0, false, 0}, Case{40, 75, false, 0}, Case{300, 75, true, 4}, Case{600, 75, true, 9}}) {
    // 12 minutes of longitude in view, starting just west of 4°.
    const ChartCalibration cal = Plain(52.0, 3.0 + 59.5 / 60, c.scale);
    const double length = c.scale * 12;
    const Rulers r = ComputeRulers(cal, false, On(cal), length, length, kPixel);
    SCOPED_TRACE(c.scale);
    ASSERT_FALSE(r.longitudes.ticks.empty());
    // 4° itself: a degree tick with its label.
    const auto degree = std::find_if(r.longitudes.ticks.begin(), r.longitudes.ticks.end(),
                                     [](const RulerTick& t) { return t.length == 125; });
    ASSERT_NE(degree, r.longitudes.ticks.end());
    EXPECT_EQ(degree->label, QStringLiteral("4°"));
    for (const auto& t : r.longitudes.ticks) {
      if (t.length == 100) EXPECT_EQ(t.label.isEmpty(), c.scale <= 35) << t.label.toStdString();
      if (t.length == 75) {
        EXPECT_EQ(c.minuteTick, 75);
        EXPECT_EQ(!t.label.isEmpty(), c.minuteLabel);
      }
    }
    // Every minute a tick when the scale allows; the finer ticks between them.
    const size_t minutes = r.longitudes.ticks.size();
    if (c.minuteTick > 0) {
      EXPECT_GE(minutes, 12u);
      EXPECT_EQ(r.longitudes.fine.size(), (minutes - 1) * c.finePerMinute);
    }
    EXPECT_FALSE(r.latitudes.ticks.empty());
  }
}

TEST(Rulers, HemispheresChangeAtTheMeridiansAndTheEquator) {
  // Across the prime meridian: 0°02' W ... 0°02' E, every minute once.
  {
    const ChartCalibration cal = Plain(10, -2.5 / 60, 300);
    const Rulers r = ComputeRulers(cal, false, On(cal), 300 * 8, 300, kPixel);
    EXPECT_EQ(AroundDegree(r.longitudes, 2, 5), (QStringList{"2'", "1'", "0°", "1'", "2'"}));
  }
  // Across 180°: 179°59' E, then 180° in the west, then 179°59' W.
  {
    const ChartCalibration cal = Plain(10, 180 - 1.5 / 60, 300);
    const Rulers r = ComputeRulers(cal, false, On(cal), 300 * 4, 300, kPixel);
    EXPECT_EQ(AroundDegree(r.longitudes, 1, 3), (QStringList{"59'", "180°", "59'"}));
    // 179°59' W on the strip, one minute east of 180°.
    ASSERT_EQ(r.longitudes.ticks.size(), 4u);
    EXPECT_NEAR(r.longitudes.ticks[3].at - r.longitudes.ticks[2].at, 300, 1e-2);
  }
  // Across the equator, downwards: 0°01' N, 0°, 0°01' S.
  {
    const ChartCalibration cal = Plain(1.5 / 60, 4, 300);
    const Rulers r = ComputeRulers(cal, false, On(cal), 300, 300 * 6, kPixel);
    EXPECT_EQ(AroundDegree(r.latitudes, 1, 3), (QStringList{"1'", "0°", "1'"}));
  }
}

TEST(Rulers, EmptyWithoutScalesOrOnTiledCharts) {
  ChartCalibration cal = Plain(52, 4, 300);
  EXPECT_TRUE(ComputeRulers(cal, true, On(cal), 3000, 3000, kPixel).longitudes.ticks.empty());
  cal.milelon = 0.5;
  const Rulers r = ComputeRulers(cal, false, On(cal), 3000, 3000, kPixel);
  EXPECT_TRUE(r.longitudes.ticks.empty());
  EXPECT_TRUE(r.latitudes.ticks.empty());
}

TEST(Rulers, UpsideDownAndRotatedChartsEndAndRunTheirWay) {
  const double w = 300 * 10, h = 300 * 8;
  const ChartCalibration cal = UpsideDown(52, 4, 300, w, h);
  const Rulers r = ComputeRulers(cal, false, On(cal), w + 384, h + 384, kPixel);
  ASSERT_GE(r.longitudes.ticks.size(), 10u);
  ASSERT_GE(r.latitudes.ticks.size(), 8u);
  EXPECT_LE(r.longitudes.ticks.size(), 14u);
  for (size_t i = 1; i < r.longitudes.ticks.size(); ++i)
    EXPECT_GT(r.longitudes.ticks[i].at, r.longitudes.ticks[i - 1].at);
  for (size_t i = 1; i < r.latitudes.ticks.size(); ++i) EXPECT_GT(r.latitudes.ticks[i].at, r.latitudes.ticks[i - 1].at);

  // North to the left: longitude does not move along the top strip; nothing loops.
  ChartCalibration turned = Plain(52, 4, 300);
  turned.x2 = 0, turned.y2 = -300 * 60;
  turned.x3 = 300 * 60, turned.y3 = 0;
  const Rulers t = ComputeRulers(turned, false, On(turned), 3000, 3000, kPixel);
  EXPECT_LE(t.longitudes.ticks.size(), 20000u);
  EXPECT_LE(t.latitudes.ticks.size(), 20000u);
}

TEST(Rulers, OnTurnedChartsEachTickStandsOverAWholeMinuteEndsIncluded) {
  constexpr double kStrip = 6000;
  const double shift = kRulerStrip - kPixel;
  for (const double degrees : {45.0, -30.0, 163.47, 343.47}) {
    SCOPED_TRACE(degrees);
    const ChartCalibration cal = Turned(52, 4, 300, degrees);
    const Rulers r = ComputeRulers(cal, false, On(cal), kStrip, kStrip, kPixel);
    const auto check = [&](const RulerMarks& marks, bool longitudes) {
      // Degrees along the strip, at a point of it.
      const auto value = [&](double at) {
        double lat = 0, lon = 0;
        ChartPixelToLatLon(cal, static_cast<float>(longitudes ? at - shift : 0),
                           static_cast<float>(longitudes ? 0 : at - shift), lat, lon);
        return (longitudes ? lon : lat) * 60;
      };
      // Minutes a tick (300 twips a minute, so 100 twips for a third) apart on these strips.
      ASSERT_GE(marks.ticks.size(), 10u);
      std::vector<double> minutes;
      for (const auto& t : marks.ticks) {
        minutes.push_back(value(t.at));
        EXPECT_NEAR(minutes.back(), std::round(minutes.back()), 1e-3) << t.at;
      }
      for (size_t i = 1; i < minutes.size(); ++i) {
        EXPECT_NEAR(std::abs(minutes[i] - minutes[i - 1]), 1, 1e-3) << "every minute once, in order";
        EXPECT_GT(marks.ticks[i].at, marks.ticks[i - 1].at);
      }
      // No whole minute between an end of the strip and the tick nearest to it.
      EXPECT_LT(std::abs(value(0) - minutes.front()), 1);
      EXPECT_LT(std::abs(value(kStrip) - minutes.back()), 1);
    };
    check(r.longitudes, true);
    check(r.latitudes, false);
  }
}

}  // namespace
}  // namespace bw
