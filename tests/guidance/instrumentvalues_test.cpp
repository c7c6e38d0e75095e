// The computations behind the instrument panel, the wind window and the satellite status:
// true wind, Beaufort, tack course, trip values, placement and the fix text.
#include "guidance/instrumentvalues.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

#include "fixclock.h"
#include "guidance/gpsauto.h"
#include "guidance/graphhistory.h"
#include "guidance/radartarget.h"
#include "instrumenttestsupport.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The true wind by complex numbers: a wind "from" direction d at speed s is the vector
// s·e^(i·d) in a north-east plane; the boat's own motion adds a head wind from its heading.
std::pair<double, double> independentTrueWind(double wd, double ws, double h, double stw) {
  const std::complex<double> apparent = std::polar(ws, wd * kPi / 180);
  const std::complex<double> headWind = std::polar(stw, h * kPi / 180);
  const std::complex<double> t = apparent - headWind;
  double dir = std::arg(t) * 180 / kPi;
  if (dir < 0) dir += 360;
  return {dir, std::abs(t)};
}

double angleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

class InstrumentValues : public ::testing::Test {
 protected:
  // The values each test sets stand as received now.
  void SetUp() override { test::InstrumentsReceivedNow(); }
  test::FreshInstrumentState fresh_;
  NavigationState& n = shared().nav;
  MainWindowState& m = shared().mainwin;
};

TEST_F(InstrumentValues, TrueWindCases) {
  struct Case {
    float wd, ws, h, s;
    float td, ts;
  };
  const Case cases[] = {
      {0, 0, 200, 5, 20, 5},               // no apparent wind: from astern at the boat's speed
      {0, 0, 180, 5, 360, 5},              // ... kept at 360, not 0
      {0, 10, 0, 4, 0, 6},                 // head wind less the boat's own
      {275.13f, 11.77f, 250, 2, 280, 10},  // the vector first points at about -80
      {123, 7, 45, 0, 123, 7},             // no speed through water: the apparent wind
      {90, 10, 90, 5, 90, 5},              // X of exactly 0: still from the east at 5 knots
      {270, 10, 270, 4, 270, 6},           // X of exactly 0 on the other side
  };
  for (const Case& c : cases) {
    const WindVector w = TrueWind(c.wd, c.ws, c.h, c.s);
    EXPECT_NEAR(w.direction, c.td, 0.02) << c.wd << " " << c.ws << " " << c.h << " " << c.s;
    EXPECT_NEAR(w.speed, c.ts, 0.01) << c.wd << " " << c.ws << " " << c.h << " " << c.s;
  }
}

TEST_F(InstrumentValues, TrueWindAgreesWithAVectorComputationAllRound) {
  for (int wd = 0; wd < 360; wd += 15)
    for (int h = 0; h < 360; h += 45)
      for (float ws : {3.0f, 12.5f})
        for (float s : {1.0f, 6.6f}) {
          const auto [dir, speed] = independentTrueWind(wd, ws, h, s);
          const WindVector w = TrueWind(float(wd), ws, float(h), s);
          EXPECT_NEAR(w.speed, speed, 1e-3) << wd << " " << h << " " << ws << " " << s;
          if (speed > 1e-3) EXPECT_LT(angleGap(w.direction, dir), 0.01) << wd << " " << h << " " << ws << " " << s;
          EXPECT_GE(w.direction, 0);
          EXPECT_LE(w.direction, 360);
        }
}

TEST_F(InstrumentValues, BeaufortBandsMeet) {
  const std::pair<float, int> cases[] = {{0.99f, 0}, {1, 1},          {3.99999f, 1}, {4, 2},
                                         {10.5f, 3}, {63.99999f, 11}, {64, 12},      {150, 12}};
  for (auto [knots, force] : cases) EXPECT_EQ(BeaufortForce(knots), force) << knots;
}

TEST_F(InstrumentValues, TackCourseMirrorsTheHeading) {
  EXPECT_FLOAT_EQ(TackCourse(350, 10), 330);
  EXPECT_FLOAT_EQ(TackCourse(10, 350), 30);
  EXPECT_FLOAT_EQ(TackCourse(45, 0), 90);
}

// The wind values take the heading the apparent wind was reckoned from: the compass's,
// else the true heading less the variation, else the course over ground.
TEST_F(InstrumentValues, WindValuesTakeTheHeadingThereIs) {
  struct Case {
    const char* what;
    SentenceSlot received;  // SentenceSlotCount: no heading sentence
    float heading;          // what the sentence gave
    float variation;        // the receiver's
    float magnetic;         // the heading the values turn on, degrees magnetic
  };
  const Case cases[] = {
      {"course only", SentenceSlotCount, 0, 0, 90},
      {"course only, variation 10 E", SentenceSlotCount, 0, 10, 80},
      {"true heading alone, variation 10 E", SlotHDT, 100, 10, 90},
      {"compass heading", SlotHDM, 60, 10, 60},
  };
  for (const Case& c : cases) {
    test::ResetInstrumentState();  // a boat of its own: the fixture's references are gone
    NavigationState& n = shared().nav;
    Measured(n).Cog = 90;
    n.NmeaVariation = c.variation;
    if (c.received == SlotHDT) Measured(n).HeadingTrue = c.heading;
    if (c.received == SlotHDM) Measured(n).HeadingMag = c.heading;
    const QDateTime now = FixCurrencyNow();
    RecordValue(n, n.MotionPace, now);  // the course over ground is one of now
    if (c.received == SlotHDT) RecordValue(n, n.HeadingTruePace, now);
    if (c.received == SlotHDM) RecordValue(n, n.HeadingMagPace, now);
    Measured(n).WindDirection = 135;
    Measured(n).WindSpeed = 10;
    Measured(n).SpeedWater = 6;
    RecordValue(n, n.WindPace, now);
    RecordValue(n, n.WindSpeedPace, now);
    RecordValue(n, n.SpeedWaterPace, now);
    const auto [dir, speed] = independentTrueWind(135, 10, c.magnetic, 6);
    const WindWindowValues apparent = WindWindowRefresh(false), t = WindWindowRefresh(true);
    EXPECT_NEAR(apparent.arrowAngle.value_or(-999), 135 - c.magnetic, 1e-3) << c.what;
    EXPECT_NEAR(PanelArrowAngle(true).value_or(-999), 135 - c.magnetic, 1e-3) << c.what;
    EXPECT_LT(angleGap(t.arrowAngle.value_or(-999) + c.magnetic, dir), 0.01) << c.what;
    EXPECT_EQ(t.speed, PatternText(speed, 0) + QStringLiteral(" Kts")) << c.what;
    EXPECT_EQ(apparent.tack, PatternText(270 - c.magnetic, 0) + QStringLiteral("°")) << c.what;
  }
}

TEST_F(InstrumentValues, ElapsedTimeCountsPastNineHours) {
  const QDateTime start(QDate(2026, 6, 1), QTime(8, 0, 0));
  EXPECT_EQ(ElapsedText(ElapsedSeconds(start, start)), QStringLiteral("0:00:00"));
  EXPECT_EQ(ElapsedText(ElapsedSeconds(start, start.addSecs(3725))), QStringLiteral("1:02:05"));
  // 32767 seconds is where a 16-bit count would turn negative.
  EXPECT_EQ(ElapsedText(ElapsedSeconds(start, start.addSecs(32768))), QStringLiteral("9:06:08"));
  EXPECT_EQ(ElapsedText(ElapsedSeconds(start, start.addDays(30))), QStringLiteral("720:00:00"));
  // A clock set back counts no time rather than a negative one.
  EXPECT_EQ(ElapsedSeconds(start, start.addSecs(-60)), 0);
}

TEST_F(InstrumentValues, PanelTripFieldsOnlyWhileATripRuns) {
  EXPECT_EQ(InstrumentPanelTexts().count(kTripDistance), 0u);
  EXPECT_EQ(InstrumentPanelTexts().count(kElapsed), 0u);

  test::ScopedFixClock clock;
  m.TripStartTime = clock.now;
  m.TripStartLat = Measured(n).CurrentLat = 52.85f;
  m.TripStartLon = Measured(n).CurrentLon = 5.31f;
  auto t = InstrumentPanelTexts();
  EXPECT_EQ(t[kElapsed], QStringLiteral("0:00:00"));
  EXPECT_EQ(t[kTripVmg], QStringLiteral("0 Kts"));
  EXPECT_EQ(t[kAverageSpeed], QStringLiteral("0 Kts"));
  EXPECT_EQ(t[kDmg], QStringLiteral("0.00 Nm"));
  // Not moved since the start: no course made good (that of a zero-length run is 90).
  EXPECT_EQ(t[kCmg], QStringLiteral("--"));

  // Ten miles due north in two hours, in statute miles.
  shared().settings.Units = QStringLiteral("M");
  shared().settings.UnitFactor = 1.15078f;
  n.LogDistance = 10;
  Measured(n).CurrentLat = 52.85f + 10.0f / 60;
  Measured(n).WindSpeed = 10;
  clock.advance(7200);
  test::InstrumentsReceivedNow();
  t = InstrumentPanelTexts();
  EXPECT_EQ(t[kTripDistance], QStringLiteral("11.51 M"));
  EXPECT_EQ(t[kElapsed], QStringLiteral("2:00:00"));
  EXPECT_EQ(t[kAverageSpeed], QStringLiteral("5.8 M/h"));
  EXPECT_EQ(t[kTripVmg], QStringLiteral("5.8 M/h"));
  EXPECT_EQ(t[kCmg], QStringLiteral("0°"));
  // Wind stays in knots and km/h whatever the unit.
  EXPECT_EQ(t[kWindKnots], QStringLiteral("10 Kts"));
  EXPECT_EQ(t[kWindKmh], QStringLiteral("18.5 Km/h"));
}

TEST_F(InstrumentValues, PanelInstrumentAndWindTexts) {
  Measured(n).DepthFeet = 18;
  Measured(n).Depth = 5.4f;
  Measured(n).WaterTemp = 17.25f;
  Measured(n).HeadingTrue = 231.3f;
  Measured(n).HeadingMag = 0;
  Measured(n).SpeedWater = 4;
  Measured(n).WindDirection = 0;
  Measured(n).WindSpeed = 10;
  n.HscHeading = -1;
  Measured(n).Hdop = 0.6f;
  RecordValue(n, n.SatelliteFixPace, FixCurrencyNow());  // a GSA gave it
  auto t = InstrumentPanelTexts();
  EXPECT_EQ(t[kDepthFeet], QStringLiteral("18.0 Ft"));
  EXPECT_EQ(t[kDepthMetres], QStringLiteral("5.4 M"));
  EXPECT_EQ(t[kWaterTemp], QStringLiteral("17.2°C"));  // halves to even
  EXPECT_EQ(t[kHeadingTrue], QStringLiteral("231.3°"));
  EXPECT_EQ(t[kSpeedWater], QStringLiteral("4 Kts"));
  EXPECT_EQ(t[kAutopilot], QStringLiteral("-"));
  EXPECT_EQ(t[kTrueDirection], QStringLiteral("0°"));
  EXPECT_EQ(t[kTrueKnots], QStringLiteral("6 Kts"));
  EXPECT_EQ(t[kWindVmg], QStringLiteral("4.0 Kts"));
  EXPECT_EQ(t[kWindForce], QStringLiteral("3 Bf"));
  EXPECT_EQ(t[kTrueForce], QStringLiteral("2 Bf"));
  EXPECT_EQ(t[kHdop], QStringLiteral("0.6"));
  n.HscHeading = 0;
  EXPECT_EQ(InstrumentPanelTexts()[kAutopilot], QStringLiteral("0°"));
  // A value that is not current (never received, sent with its field empty, or of a source
  // that stopped) reads "--", and so does what is made from it; the others stay.
  const auto noneOf = [&](std::initializer_list<int> fields) {
    t = InstrumentPanelTexts();
    for (int f :
         {kDepthFeet, kDepthMetres, kWaterTemp, kHeadingTrue, kHeadingMag, kSpeedWater, kWindDirection, kWindForce,
          kWindKnots, kWindKmh, kTrueDirection, kTrueForce, kTrueKnots, kTrueKmh, kWindVmg, kTackCourse})
      EXPECT_EQ(t[f] == QStringLiteral("--"), std::find(fields.begin(), fields.end(), f) != fields.end())
          << f << " " << t[f].toStdString();
    EXPECT_EQ(t[kHdop], QStringLiteral("0.6"));
  };
  n.WaterTempPace = n.HeadingTruePace = n.HeadingMagPace = ValuePace{};
  // Without a heading the wind's directions are reckoned from the course over ground: none
  // while no course is current either, and back with one. The true wind is the apparent wind
  // less the boat's motion along its heading: none of its figures without a direction.
  noneOf({kWaterTemp, kHeadingTrue, kHeadingMag, kWindDirection, kTrueDirection, kTrueForce, kTrueKnots, kTrueKmh,
          kWindVmg, kTackCourse});
  RecordValue(n, n.MotionPace, FixCurrencyNow());
  noneOf({kWaterTemp, kHeadingTrue, kHeadingMag});
  n.DepthPace = ValuePace{};
  noneOf({kWaterTemp, kHeadingTrue, kHeadingMag, kDepthFeet, kDepthMetres});
  test::InstrumentsReceivedNow();
  // Without speed through water no true wind: it is the apparent wind less the boat's motion.
  n.SpeedWaterPace = ValuePace{};
  noneOf({kSpeedWater, kTrueDirection, kTrueForce, kTrueKnots, kTrueKmh, kWindVmg});
  test::InstrumentsReceivedNow();
  n.WindPace = n.WindSpeedPace = ValuePace{};
  noneOf({kWindDirection, kWindForce, kWindKnots, kWindKmh, kTrueDirection, kTrueForce, kTrueKnots, kTrueKmh, kWindVmg,
          kTackCourse});
  test::InstrumentsReceivedNow();

  // A true wind of 12.4 knots: whole knots with a blank, km/h without one.
  Measured(n).SpeedWater = 0;
  Measured(n).WindSpeed = 12.4f;
  t = InstrumentPanelTexts();
  EXPECT_EQ(t[kTrueKnots], QStringLiteral("12 Kts"));
  EXPECT_EQ(t[kTrueKmh], QStringLiteral("23Km/h"));

  // An unknown unit leaves the words empty but keeps the blank.
  shared().settings.Units = QStringLiteral("Xx");
  Measured(n).SpeedWater = 4;
  EXPECT_EQ(InstrumentPanelTexts()[kSpeedWater], QStringLiteral("4 "));
}

TEST_F(InstrumentValues, WindWindowApparentAndTrue) {
  Measured(n).HeadingMag = 0;
  Measured(n).SpeedWater = 6;
  Measured(n).WindDirection = 45;
  Measured(n).WindSpeed = 10;
  WindWindowValues v = WindWindowRefresh(false);
  EXPECT_EQ(v.vmg, QStringLiteral("4.2 Kts"));
  EXPECT_EQ(v.tack, QStringLiteral("90°"));
  EXPECT_EQ(v.speed, QStringLiteral("10 Kts"));
  EXPECT_FLOAT_EQ(v.arrowAngle.value_or(-1), 45);

  Measured(n).HeadingMag = 250;
  RecordValue(n, n.HeadingMagPace, FixCurrencyNow());  // a compass gave the heading
  Measured(n).SpeedWater = 2;
  Measured(n).WindDirection = 275.13f;
  Measured(n).WindSpeed = 11.77f;
  v = WindWindowRefresh(true);
  EXPECT_EQ(v.speed, QStringLiteral("10 Kts"));
  EXPECT_EQ(v.force, QStringLiteral("3 Bf"));
  EXPECT_EQ(v.vmg, QStringLiteral("1.7 Kts"));
  EXPECT_EQ(v.tack, QStringLiteral("310°"));
  EXPECT_NEAR(v.arrowAngle.value_or(-1), 30, 0.02);

  shared().settings.Units = QStringLiteral("Km");
  shared().settings.UnitFactor = 1.852f;
  v = WindWindowRefresh(true);
  EXPECT_EQ(v.vmg, QStringLiteral("3.2 Km/h"));
  EXPECT_EQ(v.speed, QStringLiteral("10 Kts"));

  // Without speed through water both choices agree.
  Measured(n).SpeedWater = 0;
  const WindWindowValues a = WindWindowRefresh(false), t = WindWindowRefresh(true);
  EXPECT_EQ(a.speed, t.speed);
  EXPECT_EQ(a.force, t.force);
  EXPECT_EQ(a.vmg, t.vmg);
  EXPECT_EQ(a.tack, t.tack);

  // A speed log that stopped leaves the apparent wind but no VMG, and no true wind at all;
  // without a current wind there is no arrow and nothing to show.
  Measured(n).SpeedWater = 6;
  n.SpeedWaterPace = ValuePace{};
  v = WindWindowRefresh(false);
  EXPECT_TRUE(v.arrowAngle.has_value());
  EXPECT_EQ(v.speed, QStringLiteral("12 Kts"));
  EXPECT_EQ(v.vmg, QStringLiteral("--"));
  v = WindWindowRefresh(true);
  EXPECT_FALSE(v.arrowAngle.has_value());
  EXPECT_EQ(v.speed, QStringLiteral("--"));
  EXPECT_EQ(v.tack, QStringLiteral("--"));
  // An instrument that sends its angle with the speed field empty: the arrow and what the
  // angle gives with the heading and the log stand; its speed, force and true wind do not.
  test::InstrumentsReceivedNow();
  n.WindSpeedPace = ValuePace{};
  v = WindWindowRefresh(false);
  EXPECT_NEAR(v.arrowAngle.value_or(-1), 25.13, 0.01);
  EXPECT_EQ(v.speed, QStringLiteral("--"));
  EXPECT_EQ(v.force, QStringLiteral("--"));
  EXPECT_EQ(v.vmg, QStringLiteral("10.1 Km/h"));  // |cos 25.13| x 6 kn x 1.852
  EXPECT_EQ(v.tack, QStringLiteral("300°"));      // 2 x 275.13 - 250
  v = WindWindowRefresh(true);
  EXPECT_FALSE(v.arrowAngle.has_value());
  for (const QString& shown : {v.force, v.speed, v.vmg, v.tack}) EXPECT_EQ(shown, QStringLiteral("--"));
  test::InstrumentsReceivedNow();
  n.WindPace = n.WindSpeedPace = ValuePace{};
  for (bool trueWind : {false, true}) {
    v = WindWindowRefresh(trueWind);
    EXPECT_FALSE(v.arrowAngle.has_value());
    for (const QString& shown : {v.force, v.speed, v.vmg, v.tack}) EXPECT_EQ(shown, QStringLiteral("--"));
  }
}

// Values read or reckoned in single precision often lie a step off their decimal (306.6
// held as 306.59998). Every figure shows them at its field's decimals, with the user's
// separator, or in the invariant form where its window has that one.
TEST_F(InstrumentValues, SinglePrecisionFiguresReadAtTheirFieldsDecimals) {
  // The float on the far side of the decimal from its nearest one: 306.6 gives 306.59998.
  const auto offBy1 = [](double x) {
    const float nearest = float(x);
    return std::nextafter(nearest, double(nearest) < x ? HUGE_VALF : -HUGE_VALF);
  };
  Measured(n).WindDirection = offBy1(306.6);
  Measured(n).HeadingMag = offBy1(100.1);
  Measured(n).HeadingTrue = offBy1(231.3);
  Measured(n).SpeedWater = offBy1(6.1);
  Measured(n).WindSpeed = offBy1(12.3);
  Measured(n).WaterTemp = offBy1(17.3);
  Measured(n).Hdop = offBy1(1.1);
  n.HscHeading = offBy1(145.3);
  RecordValue(n, n.SatelliteFixPace, FixCurrencyNow());  // a GSA gave it
  RadarTarget target;
  target.TargetUnits = QStringLiteral("N");
  target.TargetDistance = offBy1(0.3);
  target.TargetBearing = offBy1(45.1);
  target.TargetBearingRef = QStringLiteral("T");
  target.TargetSpeed = offBy1(12.3);
  const struct {
    int field;
    const char* shown;
  } panel[] = {{kWindDirection, "306.6°"}, {kHeadingMag, "100.1°"},    {kHeadingTrue, "231.3°"},
               {kSpeedWater, "6.1 Kts"},   {kWindKnots, "12.3 Kts"},   {kWindKmh, "22.8 Km/h"},
               {kWaterTemp, "17.3°C"},     {kAutopilot, "145.3°"},     {kHdop, "1.1"},
               {kTackCourse, "153°"}};
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    shared().settings.DecimalSeparator = separator;
    const auto user = [&](const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('.'), separator); };
    std::map<int, QString> t = InstrumentPanelTexts();
    for (const auto& f : panel) EXPECT_EQ(t[f.field], user(f.shown)) << f.field << " with " << separator.toLatin1();
    gpsauto autopilot;
    autopilot.Timer1_Timer();
    EXPECT_EQ(autopilot.findChild<QLabel*>(QStringLiteral("Label1"))->text(), user("100.1°"));
    // The satellite status, the radar target window and the graph rows keep their point.
    EXPECT_EQ(InvariantText(Measured(n).Hdop), QStringLiteral(" 1.1"));
    const RadarTargetTexts radar = FormatRadarTarget(target);
    EXPECT_EQ(radar.rows[RadarDistance], QStringLiteral(" 0.3 Nm"));
    EXPECT_EQ(radar.rows[RadarBearing], QStringLiteral(" 45.1° T"));
    EXPECT_EQ(radar.rows[RadarSpeed], QStringLiteral(" 12.3 Kts"));
    EXPECT_EQ(GraphRowTexts({0, offBy1(13.7)}, 1, 0, 30), QStringList{QStringLiteral(" 13.7")});
  }
}

TEST_F(InstrumentValues, WindWindowPlaceComesBackOntoAScreen) {
  const std::vector<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  const QSize size(150, 260);
  // On a screen: unchanged.
  EXPECT_EQ(PlaceOnScreen(QPoint(100, 200), size, screens), QPoint(100, 200));
  EXPECT_EQ(PlaceOnScreen(QPoint(2000, 100), size, screens), QPoint(2000, 100));
  // Hanging over the bottom right edge: pulled in.
  EXPECT_EQ(PlaceOnScreen(QPoint(3150, 900), size, screens), QPoint(3200 - 150, 1024 - 260));
  // Where a removed screen stood: onto the nearest one.
  EXPECT_EQ(PlaceOnScreen(QPoint(5000, 300), size, screens), QPoint(3200 - 150, 300));
  EXPECT_EQ(PlaceOnScreen(QPoint(-2000, -2000), size, screens), QPoint(0, 0));
  // Never over the main window's menu bar: below it, the left edge kept.
  const QRect bar(0, 30, 1920, 22);
  EXPECT_EQ(PlaceOnScreen(QPoint(0, 0), size, screens, bar), QPoint(0, 52));
  EXPECT_EQ(PlaceOnScreen(QPoint(400, 40), size, screens, bar), QPoint(400, 52));
  EXPECT_EQ(PlaceOnScreen(QPoint(400, 52), size, screens, bar), QPoint(400, 52));
  EXPECT_EQ(PlaceOnScreen(QPoint(2000, 0), size, screens, bar), QPoint(2000, 0));
  // The stored setting is 16-bit twips.
  EXPECT_EQ(TwipsSetting(100), 1500);
  EXPECT_EQ(TwipsSetting(3000), 32767);
  EXPECT_EQ(TwipsSetting(-3000), -32768);
}

TEST_F(InstrumentValues, FixStatusTexts) {
  struct Case {
    const char* mode;
    int16_t type;
    const char* text;
  };
  const Case cases[] = {{"", 0, "No information"}, {"A", 1, "No fix"},     {"", 1, "No fix"}, {"A", 3, "Automatic 3D"},
                        {"M", 2, "Manual 2D"},     {"A", 0, "Automatic "}, {"", 3, "3D"}};
  for (const Case& c : cases) EXPECT_EQ(FixStatusText(QLatin1String(c.mode), c.type), QLatin1String(c.text)) << c.mode;
  EXPECT_EQ(InvariantText(0), QStringLiteral(" 0"));
  EXPECT_EQ(InvariantText(1.2f), QStringLiteral(" 1.2"));
  EXPECT_EQ(InvariantText(-1.5f), QStringLiteral("-1.5"));
}

TEST_F(InstrumentValues, SkyPlotPlaces) {
  const double cx = 1520, cy = 1520, r = 1400;
  DialPoint p = SkyPoint(90, 123, cx, cy, r);
  EXPECT_NEAR(p.x, cx, 1e-6);
  EXPECT_NEAR(p.y, cy, 1e-6);
  p = SkyPoint(0, 90, cx, cy, r);  // east on the horizon
  EXPECT_NEAR(p.x, cx + r, 1e-3);
  EXPECT_NEAR(p.y, cy, 1e-3);
  p = SkyPoint(45, 0, cx, cy, r);  // north on the 45-degree circle
  EXPECT_NEAR(p.x, cx, 1e-3);
  EXPECT_NEAR(p.y, cy - r / 2, 1e-3);

  SatelliteSky sky;
  sky.inView = 14;
  sky.satellites.resize(15);
  EXPECT_EQ(VisibleSatelliteSlots(sky), 12);
  sky.inView = 5;
  EXPECT_EQ(VisibleSatelliteSlots(sky), 5);
  sky.satellites.resize(3);  // never beyond the table
  EXPECT_EQ(VisibleSatelliteSlots(sky), 3);
}

TEST_F(InstrumentValues, DialLabelsAndMessageText) {
  EXPECT_EQ(DialLabel(210, false), QStringLiteral("210"));
  EXPECT_EQ(DialLabel(210, true), QStringLiteral("150"));
  EXPECT_EQ(DialLabel(180, true), QStringLiteral("180"));
  const DialPoint top = DialPointAt(1000, 1000, 0, 500);
  EXPECT_NEAR(top.x, 1000, 1e-6);
  EXPECT_NEAR(top.y, 500, 1e-6);
  EXPECT_EQ(MessageWindowText({QString()}), QStringLiteral("\r\n"));
  EXPECT_EQ(MessageWindowText({QStringLiteral("$GPRMC,1"), QStringLiteral("$IIRMC,2")}),
            QStringLiteral("$GPRMC,1\r\n$IIRMC,2\r\n"));
}

}  // namespace
}  // namespace bw
