// The wind calculator: the vector sums of true and apparent wind, the Beaufort bands, and
// the window driven as a user drives it.
#include <gtest/gtest.h>

#include "platform/ui/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "geodesy/gpswind.h"
#include "geodesy/windcalc.h"
#include "geowindows.h"
#include "store/state.h"

namespace bw {
namespace {

TEST(WindCalc, ApparentAndTrueWindAsVectorSums) {
  // Worked by hand: a wind "from" adds the boat's own wind from ahead.
  struct Case {
    float heading, boat, speed, direction;
    bool apparent;  // true: true -> apparent
    float wantSpeed, wantDirection;
  } cases[] = {
      {0, 6, 10, 90, true, std::sqrt(136.f), 59.036243f},  // shown 12 from 59
      {0, 6, 10, 0, true, 16, 0},
      {0, 6, 10, 180, true, 4, 180},
      {123, 0, 10, 45, true, 10, 45},  // no boat speed: the wind as it is
      {90, 6, 10, 270, true, 4, 270},  // north components cancel: still the right wind
      {90, 6, 0, 0, true, 6, 90},      // no wind: the boat's own, from ahead
      {90, 6, 0, 0, false, 6, 270},    // no apparent wind: true wind from astern
      {200, 6, 0, 0, false, 6, 20},
      {180, 6, 0, 0, false, 6, 360},  // only a sum above 360 is reduced
      {0, 6, std::sqrt(136.f), 59.036243f, false, 10, 90},
      {90, 6, 4, 270, false, 10, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heading << " " << c.boat << " " << c.speed << "@" << c.direction);
    const WindVector w = c.apparent ? ApparentWind(c.heading, c.boat, {c.speed, c.direction})
                                    : TrueWind(c.heading, c.boat, {c.speed, c.direction});
    EXPECT_NEAR(w.speed, c.wantSpeed, 1e-3);
    EXPECT_NEAR(w.direction, c.wantDirection, 1e-2);
  }
}

TEST(WindCalc, BeaufortBands) {
  const std::pair<float, int> cases[] = {{0, 0},          {0.9f, 0},      {1, 1},    {3.99999f, 1}, {3.999995f, 2},
                                         {4, 2},          {10.99999f, 3}, {11, 4},   {47, 9},       {55.99999f, 10},
                                         {63.99999f, 11}, {64, 12},       {200, 12}, {-3, 0},       {NAN, 0}};
  for (const auto& [knots, number] : cases) EXPECT_EQ(Beaufort(knots), number) << knots;
}

class WindWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    w = std::make_unique<gpswind>();
    w->SetBoatMotion(359.6f, 5.4f);
    w->show();
  }
  void TearDown() override {
    w.reset();
    resetShared();
  }
  QString text(const char* name) {
    if (auto* f = w->findChild<QLineEdit*>(name)) return f->text();
    return w->findChild<QLabel*>(name)->text();
  }
  void type(const char* name, const QString& v) { test::TypeInto(w->findChild<QLineEdit*>(name), v); }
  void click(const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }

  std::unique_ptr<gpswind> w;
  ui::ScopedRecordingSink sink;
};

TEST_F(WindWindow, OpensWithCourseAndSpeedOverGroundAndDisablesItsMenuItem) {
  EXPECT_EQ(w->windowTitle(), "Calculate wind");
  EXPECT_EQ(text("h"), "360");
  EXPECT_EQ(text("s"), "5");
  EXPECT_EQ(w->findChild<QLabel*>("Label1(4)")->text(), "Wind (Beaufort)");
  EXPECT_EQ(w->findChild<QPushButton*>("Command2")->text(), "&Apparent");
  EXPECT_FALSE(shared().mainwin.menuEnabled("w_wind"));
  w.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("w_wind"));
}

TEST_F(WindWindow, ApparentFromTrueKeepsWhatTheUserTyped) {
  type("h", "0");
  type("s", "6");
  type("wht", "90");
  type("wst", "10");
  click("Command2");
  EXPECT_EQ(text("wsa"), "12");
  EXPECT_EQ(text("wha"), "59");
  EXPECT_EQ(text("wba"), "4");
  // The typed true wind stands; its force is shown.
  EXPECT_EQ(text("wst"), "10");
  EXPECT_EQ(text("wht"), "90");
  EXPECT_EQ(text("wbt"), "3");
}

TEST_F(WindWindow, CancellingNorthComponentsAndTheWayBack) {
  type("h", "90");
  type("s", "6");
  type("wht", "270");
  type("wst", "10");
  click("Command2");
  EXPECT_EQ(text("wsa"), "4");
  EXPECT_EQ(text("wha"), "270");
  EXPECT_EQ(text("wba"), "2");
  // From the apparent side back to the true wind.
  type("wsa", "0");
  type("h", "180");
  click("Command1");
  EXPECT_EQ(text("wst"), "6");
  EXPECT_EQ(text("wht"), "360");
  EXPECT_EQ(text("wbt"), "2");
  EXPECT_EQ(text("wsa"), "0");
}

// A field without a number, or with one beyond what the sums carry (once shown as "nan"),
// is named with its range; it keeps what was typed and nothing is computed from it.
TEST_F(WindWindow, FieldsWithoutANumberOrBeyondTheirRangeAreNamed) {
  struct Case {
    const char *field, *typed, *message;
  } cases[] = {
      {"h", "abc", "Heading (Magnetic) must be a number from 0 to 360."},
      {"s", "", "Speed (Knots) must be a number from 0 to 999."},
      {"wht", "x", "Wind (Magnetic) True must be a number from 0 to 360."},
      {"wst", "1e999", "Wind (Knots) True must be a number from 0 to 999."},
      {"wst", "1e39", "Wind (Knots) True must be a number from 0 to 999."},
      {"wst", "-3e38", "Wind (Knots) True must be a number from 0 to 999."},
      {"s", "1e39", "Speed (Knots) must be a number from 0 to 999."},
      {"h", "1e39", "Heading (Magnetic) must be a number from 0 to 360."},
      {"wht", "4e38", "Wind (Magnetic) True must be a number from 0 to 360."},
      {"wst", "2e6", "Wind (Knots) True must be a number from 0 to 999."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.typed);
    type("h", "90");
    type("s", "6");
    type("wht", "270");
    type("wst", "10");
    w->findChild<QLineEdit*>("wsa")->setText("7");
    type(c.field, c.typed);
    sink.clear();
    click("Command2");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.lastText(), c.message);
    EXPECT_EQ(text(c.field), c.typed);
    EXPECT_EQ(text("wsa"), "7");
  }
}

TEST_F(WindWindow, TypedNumbersTakeEitherDecimalPoint) {
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    shared().settings.DecimalSeparator = separator;
    for (const char* speed : {"9.6", "9,6"}) {
      SCOPED_TRACE(testing::Message() << speed << " with " << separator.toLatin1());
      type("h", "0");
      type("s", "0,4");
      type("wht", "180");
      type("wst", speed);
      click("Command2");
      EXPECT_EQ(text("wsa"), "9");  // 9.6 - 0.4 = 9.2
      EXPECT_EQ(text("wha"), "180");
      EXPECT_EQ(text("wbt"), "3");  // 9.6 knots
    }
  }
}

}  // namespace
}  // namespace bw
