// The simulated vessel's sentences and dead reckoning, without the window: field layout,
// UTC from the local clock, minutes that carry, the folded relative wind, units, and
// checksums that the program's own reader accepts.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "nmea/sentences.h"
#include "nmea/simulator.h"
#include "nmeatestsupport.h"
#include "store/state/navwriter.h"

namespace bw::nmea {
namespace {

// The text between "$" and "*", split at ",".
QStringList body(const QString& sentence) {
  return sentence.mid(1, sentence.indexOf(QLatin1Char('*')) - 1).split(QLatin1Char(','));
}

class SimulatorSentencesTest : public ::testing::Test {
 protected:
  test::FreshNmeaState fresh_;
  SimulatedVessel v;
  SimulatorClock clock;
  SimulatorSentencesTest() {
    v.latitude = 52.5;
    v.longitude = 4.25;
    v.trueCourse = 230.5f;
    v.magCourse = 229.0f;
    v.speed = 5.5f;
    v.windDirection = 300;
    v.windSpeed = 10;
    v.pressure = 1013;
    v.waterTemp = 17.5f;
    v.depth = 10;
    clock.localNow = QDateTime(QDate(2018, 8, 20), QTime(11, 47, 37));
    clock.localTimeHours = 2;
  }
};

TEST_F(SimulatorSentencesTest, SixSentencesInOrderWithTheirFields) {
  const QStringList s = SimulatorSentences(v, clock);
  ASSERT_EQ(s.size(), 6);
  // No variation: its value and side both empty, then the mode.
  EXPECT_EQ(body(s[0]), QString("GPRMC,094737,A,5230.000,N,00415.000,E,5.5,230.5,200818,,,A").split(','));
  EXPECT_EQ(body(s[1]), QString("GPMTW,17.5,C").split(','));
  // 5.5 kn is 10.186 km/h.
  EXPECT_EQ(body(s[2]), QString("GPVHW,230.5,T,229.0,M,5.5,N,10.2,K").split(','));
  // Wind from 300 against a heading of 229: 71 degrees to starboard; 10 kn = 5.14 m/s.
  EXPECT_EQ(body(s[3]), QString("GPVWR,71.0,R,10.0,N,5.1,M,18.5,K").split(','));
  // 1013 mbar is 29.91 inches of mercury and 1.013 bar.
  EXPECT_EQ(body(s[4]), QString("GPMMB,29.91,I,1.0130,B").split(','));
  // 10 m: 32.81 ft, 5.47 fathoms of 1.829 m.
  EXPECT_EQ(body(s[5]), QString("GPDBT,32.8,f,10.0,M,5.5,F").split(','));
  for (const QString& line : s) EXPECT_EQ(CheckSentenceChecksum(line), Checksum::Good) << line.toStdString();
}

TEST_F(SimulatorSentencesTest, EveryDecimalsSettingGivesAnRmcTheReaderTakes) {
  v.latitude = -33.817228;
  v.longitude = -18.732137;
  for (int decimals = 0; decimals <= 8; ++decimals) {
    clock.positionDecimals = decimals;
    const QString rmc = SimulatorSentences(v, clock)[0];
    test::ResetNmeaState();
    test::Handle(rmc);
    EXPECT_EQ(test::Bad(SlotRMC), 0) << rmc.toStdString();
    // One decimal of a minute is 185 m: 0.1 / 60 degrees at worst.
    EXPECT_NEAR(Measured(shared().nav).CurrentLat, v.latitude, 0.1 / 60 / 2 + 1e-6) << decimals;
    EXPECT_NEAR(Measured(shared().nav).CurrentLon, v.longitude, 0.1 / 60 / 2 + 1e-6) << decimals;
  }
}

TEST_F(SimulatorSentencesTest, UtcComesFromTheLocalClockLessTheLocalTimeSetting) {
  struct Case {
    QDateTime local;
    int shift;
    const char* time;
    const char* date;
  } cases[] = {
      {QDateTime(QDate(2023, 3, 1), QTime(1, 30, 0)), 2, "233000", "280223"},     // back over midnight into February
      {QDateTime(QDate(2024, 3, 1), QTime(1, 30, 0)), 2, "233000", "290224"},     // leap year
      {QDateTime(QDate(2023, 12, 31), QTime(22, 0, 5)), -3, "010005", "010124"},  // forward into the new year
      {QDateTime(QDate(2023, 6, 15), QTime(12, 0, 0)), 0, "120000", "150623"},
  };
  for (const Case& c : cases) {
    clock.localNow = c.local;
    clock.localTimeHours = c.shift;
    const QStringList f = body(SimulatorSentences(v, clock)[0]);
    EXPECT_EQ(f[1], QLatin1String(c.time)) << c.local.toString().toStdString();
    EXPECT_EQ(f[9], QLatin1String(c.date)) << c.local.toString().toStdString();
  }
}

TEST_F(SimulatorSentencesTest, VariationFieldsAndHemispheres) {
  clock.nmeaVariation = -2.5f;
  v.latitude = -33.91;
  v.longitude = -18.42;
  QStringList f = body(SimulatorSentences(v, clock)[0]);
  EXPECT_EQ(f[3], QStringLiteral("3354.600"));
  EXPECT_EQ(f[4], QStringLiteral("S"));
  EXPECT_EQ(f[5], QStringLiteral("01825.200"));
  EXPECT_EQ(f[6], QStringLiteral("W"));
  EXPECT_EQ(f.mid(10), QStringList({"2.5", "W", "A"}));
  clock.nmeaVariation = 1.4f;
  f = body(SimulatorSentences(v, clock)[0]);
  EXPECT_EQ(f.mid(10), QStringList({"1.4", "E", "A"}));
}

TEST(SimulatorNumbers, MinutesCarryIntoTheDegreeInsteadOfReadingSixty) {
  struct Case {
    double degrees;
    int digits, decimals;
    const char* text;
  } cases[] = {
      {52.99999999, 2, 3, "5300.000"},  // 59.9999994' rounds up: the next degree
      {4.9999999, 3, 3, "00500.000"},  {179.99999, 3, 2, "18000.00"}, {0.5, 2, 3, "0030.000"},
      {52.508333, 2, 4, "5230.5000"},  {7.25, 3, 0, "00715"},  // no decimals: no trailing point
  };
  for (const Case& c : cases)
    EXPECT_EQ(NmeaDegreesMinutes(c.degrees, c.digits, c.decimals), QLatin1String(c.text)) << c.degrees;
}

TEST(SimulatorNumbers, RelativeWindIsFoldedToOneSideOfTheBow) {
  struct Case {
    float direction, heading, angle;
    const char* side;
  } cases[] = {
      {350, 10, 20, "L"},  // 340 to starboard is 20 to port
      {10, 40, 30, "L"},  {100, 10, 90, "R"}, {190, 10, 180, "R"}, {10, 350, 20, "R"}, {0, 0, 0, "R"}, {720, 0, 0, "R"},
  };
  for (const Case& c : cases) {
    const RelativeWind w = RelativeWindAngle(c.direction, c.heading);
    EXPECT_NEAR(w.angle, c.angle, 1e-4) << c.direction << " " << c.heading;
    EXPECT_EQ(w.side, QLatin1String(c.side)) << c.direction << " " << c.heading;
  }
}

TEST(SimulatorNumbers, DecimalCommaLocaleStillWritesPoints) {
  test::FreshNmeaState fresh;
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  shared().settings.DecimalSeparator = QLatin1Char(',');
  SimulatedVessel v;
  v.speed = 5.5f;
  v.waterTemp = 12.3f;
  SimulatorClock clock;
  clock.localNow = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
  const QStringList s = SimulatorSentences(v, clock);
  QLocale::setDefault(previous);
  // A decimal comma would split a number into two fields.
  const int fields[] = {12, 2, 8, 8, 4, 6};  // RMC, MTW, VHW, VWR, MMB, DBT
  ASSERT_EQ(s.size(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(body(s[i]).size(), fields[i] + 1) << s[i].toStdString();
  EXPECT_TRUE(s[0].contains(QLatin1String(",5.5,"))) << s[0].toStdString();
  EXPECT_TRUE(s[1].startsWith(QLatin1String("$GPMTW,12.3,C*"))) << s[1].toStdString();
}

TEST(SimulatorNumbers, DisplaySpeedsInKnots) {
  EXPECT_NEAR(DisplaySpeedToKnots(18.52, QStringLiteral("Km")), 10.0, 1e-9);
  EXPECT_NEAR(DisplaySpeedToKnots(11.5078, QStringLiteral("M")), 10.0, 1e-4);  // statute miles
  EXPECT_DOUBLE_EQ(DisplaySpeedToKnots(7, QStringLiteral("Nm")), 7);
}

TEST(SimulatorDeadReckoning, AnHourOfSecondsSailsTheSpeedInMiles) {
  test::FreshNmeaState fresh;
  struct Case {
    float course, speed;
    double dLatMinutes;  // after one hour
  } cases[] = {
      {0, 10, 10},
      {180, 6, -6},
      {90, 8, 0},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    SimulatedVessel v;
    v.latitude = 50;
    v.longitude = 0;
    v.trueCourse = c.course;
    v.speed = c.speed;
    for (int i = 0; i < 3600; ++i) AdvanceOneSecond(v);
    EXPECT_NEAR((v.latitude - 50) * 60, c.dLatMinutes, 0.01) << c.course;
    if (c.course == 90)
      // Along the parallel of 50 degrees a mile is 1 / cos 50 minutes of longitude.
      EXPECT_NEAR(v.longitude * 60, c.speed / std::cos(50 * M_PI / 180), 0.02);
    if (c.speed == 0) EXPECT_EQ(v.longitude, 0);
  }
}

}  // namespace
}  // namespace bw::nmea
