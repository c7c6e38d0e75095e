// Sentences that carry only some of their fields, as a multiplexer brings the instruments of a
// boat together on one port. A sentence sets and stamps only the values it carries: an empty
// field of an instrument's own sentence (a compass's HDM, a sounder's DBT) says it has no
// reading now; an optional field of another instrument's sentence (a speed log's headings)
// leaves the value to the instrument that measures it, current at that one's own pace.
// And a receiver that sends only GGA has its speed over the time of a run of its fixes,
// fractions of a second included.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "fixclock.h"
#include "guidance/autopilotlogic.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "nmea/vesselheading.h"
#include "nmeatestsupport.h"
#include "store/state/navwriter.h"

namespace bw::nmea {
namespace {

QString withChecksum(QString line) { return AppendNmeaChecksum(line) + QStringLiteral("\r\n"); }

QString lines(const std::vector<const char*>& sentences) {
  QString out;
  for (const char* s : sentences) out += withChecksum(QLatin1String(s));
  return out;
}

class OptionalFields : public ::testing::Test {
 protected:
  test::FreshNmeaState fresh_;
  test::ScopedFixClock clock;
  NmeaInput input;

  void feed(const QString& text) { test::Feed(input, text); }
  void feed(const std::vector<const char*>& sentences) { feed(lines(sentences)); }
};

// ---- A multiplexer's mix ------------------------------------------------------------

// One second of a boat's multiplexer: a receiver at 6.0 kn on 135° true, a compass on 145°
// magnetic, a speed log that measures no heading, a sounder and a wind instrument 45° off
// the starboard bow. No variation is known, so the magnetic and true headings coincide.
QString muxSecond(int second, const std::vector<const char*>& instruments) {
  const QString t = QTime(12, 0).addSecs(second).toString(QStringLiteral("hhmmss"));
  QString out;
  for (const QString& s : {QStringLiteral("$GPRMC,%1,A,5200.000,N,00430.000,E,6.0,135.0,150724,,,A").arg(t),
                           QStringLiteral("$GPGGA,%1,5200.000,N,00430.000,E,1,08,0.9,1,M,46,M,,").arg(t),
                           QStringLiteral("$GPGSA,A,3,07,08,10,16,20,21,26,27,29,76,75,70,1.10,0.60,0.90"),
                           QStringLiteral("$GPGSV,1,1,04,07,10,333,39,08,12,279,35,10,16,158,33,16,74,249,37")})
    out += withChecksum(s);
  return out + lines(instruments);
}

const char* const kHdm = "$HCHDM,145.0,M";
const char* const kLogVhw = "$VWVHW,,T,,M,5.5,N,10.2,K";
const char* const kDbt = "$SDDBT,18.0,f,5.4,M,3.0,F";
const char* const kMwv = "$WIMWV,45.0,R,12.0,N,A";

TEST_F(OptionalFields, ASpeedLogWithoutHeadingLeavesTheCompassAloneInAMultiplexersMix) {
  const struct {
    const char* order;
    std::vector<const char*> instruments;
  } cases[] = {
      {"log after the compass", {kHdm, kLogVhw, kDbt, kMwv}},
      {"log before the compass", {kLogVhw, kHdm, kDbt, kMwv}},
      {"log before and after the compass", {kLogVhw, kHdm, kLogVhw, kDbt, kMwv}},
      {"wind before the log", {kHdm, kMwv, kLogVhw, kDbt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    test::ResetNmeaState();
    NavigationState& n = shared().nav;
    MainWindowState& w = shared().mainwin;
    for (int s = 0; s < 20; ++s) {
      SCOPED_TRACE(s);
      feed(muxSecond(s, c.instruments));
      ClearStaleInstrumentPanels();  // the housekeeping of that second
      EXPECT_TRUE(MagneticHeadingReceived());
      EXPECT_TRUE(guidance::HeadingKnown());  // Tools > Autopilot... can lock and steer
      EXPECT_FLOAT_EQ(Measured(n).HeadingMag, 145.0f);
      EXPECT_EQ(w.PanelCourseWater, QStringLiteral("145.0°"));
      EXPECT_FLOAT_EQ(HeadingForWind().value_or(WindHeading{}).magnetic, 145.0f);   // the chart's wind and tack lines
      EXPECT_NEAR(Measured(n).WindDirection, 190.0, 1e-3);  // what the log stores
      EXPECT_FLOAT_EQ(Measured(n).SpeedWater, 5.5f);
      EXPECT_EQ(w.PanelSpeedWater, QStringLiteral("5.5Kts"));
      EXPECT_TRUE(ValueIsCurrent(n.DepthPace));
      EXPECT_TRUE(ValueIsCurrent(n.WindPace));
      EXPECT_TRUE(MotionIsCurrent());
      EXPECT_FLOAT_EQ(Measured(n).Sog, 6.0f);
      EXPECT_FLOAT_EQ(Measured(n).Cog, 135.0f);
      EXPECT_FALSE(TrueHeadingReceived());  // nothing here measures a true heading
      clock.advance(1);
    }
    int bad = 0;
    for (int slot = 0; slot < SentenceSlotCount; ++slot) bad += n.SentenceErrors[size_t(slot)];
    EXPECT_EQ(bad, 0);
  }
}

// The compass's cable is cut while the log, the sounder and the wind go on: the heading stays
// for the compass's own pace of a second and ten more, then it is lost, and the speed log's
// sentences bring back neither the heading nor its panel. The wind is then reckoned from the
// course over ground.
TEST_F(OptionalFields, TheCompassCutAgesAtItsOwnPaceWhileTheLogGoesOn) {
  NavigationState& n = shared().nav;
  MainWindowState& w = shared().mainwin;
  for (int s = 0; s < 10; ++s) {
    feed(muxSecond(s, {kHdm, kLogVhw, kDbt, kMwv}));
    clock.advance(1);
  }
  clock.advance(-1);  // the last HDM came now
  for (int after = 1; after <= 15; ++after) {
    SCOPED_TRACE(after);
    clock.advance(1);
    feed(muxSecond(9 + after, {kLogVhw, kDbt, kMwv, kLogVhw}));
    ClearStaleInstrumentPanels();
    const bool current = after <= 11;
    EXPECT_EQ(MagneticHeadingReceived(), current);
    EXPECT_EQ(guidance::HeadingKnown(), current);
    EXPECT_EQ(w.PanelCourseWater, current ? QStringLiteral("145.0°") : QString());
    EXPECT_NEAR(Measured(n).WindDirection, current ? 190.0 : 180.0, 1e-3);
    EXPECT_FLOAT_EQ(Measured(n).SpeedWater, 5.5f);
    EXPECT_EQ(w.PanelSpeedWater, QStringLiteral("5.5Kts"));
    EXPECT_TRUE(ValueIsCurrent(n.DepthPace));
  }
  // The compass back: its heading is current again from its first sentence.
  feed(lines({kHdm, kMwv}));
  EXPECT_TRUE(MagneticHeadingReceived());
  EXPECT_EQ(w.PanelCourseWater, QStringLiteral("145.0°"));
  EXPECT_NEAR(Measured(n).WindDirection, 190.0, 1e-3);
}

// ---- Which empty field clears what ----------------------------------------------------

// Each case: the instrument's sentences with their fields filled, then a sentence with some
// fields empty, then what must hold. The empty fields of a value's own instrument clear its
// currency; those of another instrument's sentence leave it as it was.
TEST_F(OptionalFields, AnEmptyFieldClearsOnlyAValueItsOwnInstrumentMeasures) {
  using Check = std::function<void(const NavigationState&, const MainWindowState&)>;
  const struct {
    const char* what;
    std::vector<const char*> sentences;
    Check check;
  } cases[] = {
      {"log without headings after a compass",
       {"$HCHDM,145.0,M", "$VWVHW,,T,,M,5.5,N,10.2,K"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_TRUE(ValueIsCurrent(n.HeadingMagPace));
         EXPECT_FLOAT_EQ(Measured(n).HeadingMag, 145.0f);
         EXPECT_FALSE(Measured(n).HeadingMagEmpty);
         EXPECT_EQ(w.PanelCourseWater, QStringLiteral("145.0°"));
         EXPECT_FALSE(ValueIsCurrent(n.HeadingTruePace));
       }},
      {"log without headings after a satellite compass",
       {"$HEHDT,150.0,T", "$VWVHW,,T,,M,5.5,N,10.2,K"},
       [](const NavigationState& n, const MainWindowState&) {
         EXPECT_TRUE(ValueIsCurrent(n.HeadingTruePace));
         EXPECT_FLOAT_EQ(Measured(n).HeadingTrue, 150.0f);
         EXPECT_FALSE(Measured(n).HeadingTrueEmpty);
         EXPECT_FALSE(ValueIsCurrent(n.HeadingMagPace));
       }},
      {"log with a true heading only after a compass",
       {"$HCHDM,145.0,M", "$VWVHW,150.0,T,,M,5.5,N,,K"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FLOAT_EQ(Measured(n).HeadingMag, 145.0f);
         EXPECT_TRUE(ValueIsCurrent(n.HeadingMagPace));
         EXPECT_EQ(w.PanelCourseWater, QStringLiteral("145.0°"));
         EXPECT_FLOAT_EQ(Measured(n).HeadingTrue, 150.0f);
         EXPECT_TRUE(ValueIsCurrent(n.HeadingTruePace));
       }},
      {"log's compass heading turned true gives way to a satellite compass",
       {"$HEHDT,150.0,T", "$VWVHW,,T,140.0,M,5.5,N,,K"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FLOAT_EQ(Measured(n).HeadingTrue, 150.0f);
         EXPECT_FLOAT_EQ(Measured(n).HeadingMag, 140.0f);
         EXPECT_EQ(w.PanelCourseWater, QStringLiteral("140.0°"));
       }},
      {"log's compass heading turned true stands for a true one while none is measured",
       {"$VWVHW,,T,140.0,M,5.5,N,,K", "$VWVHW,,T,141.0,M,5.5,N,,K"},
       [](const NavigationState& n, const MainWindowState&) {
         EXPECT_FLOAT_EQ(Measured(n).HeadingTrue, 141.0f);
         EXPECT_TRUE(ValueIsCurrent(n.HeadingTruePace));
       }},
      {"log without a speed keeps the log's last one",
       {"$VWVHW,,T,,M,5.5,N,10.2,K", "$VWVHW,,T,140.0,M,,N,,K"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FLOAT_EQ(Measured(n).SpeedWater, 5.5f);
         EXPECT_TRUE(ValueIsCurrent(n.SpeedWaterPace));
         EXPECT_EQ(w.PanelSpeedWater, QStringLiteral("5.5Kts"));
       }},
      {"the compass's own empty heading",
       {"$HCHDM,145.0,M", "$VWVHW,,T,,M,5.5,N,10.2,K", "$HCHDM,,M", "$VWVHW,,T,,M,5.5,N,10.2,K"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FALSE(ValueIsCurrent(n.HeadingMagPace));
         EXPECT_TRUE(Measured(n).HeadingMagEmpty);
         EXPECT_EQ(w.PanelCourseWater, QString());
       }},
      {"the satellite compass's own empty heading",
       {"$HEHDT,150.0,T", "$HEHDT,,T"},
       [](const NavigationState& n, const MainWindowState&) {
         EXPECT_FALSE(ValueIsCurrent(n.HeadingTruePace));
         EXPECT_TRUE(Measured(n).HeadingTrueEmpty);
       }},
      {"the sounder lost the bottom",
       {"$SDDBT,18.0,f,5.4,M,3.0,F", "$SDDBT,,f,,M,,F"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FALSE(ValueIsCurrent(n.DepthPace));
         EXPECT_EQ(w.PanelDepth, QString());
       }},
      {"DPT without a depth",
       {"$SDDPT,5.3,0.4,", "$SDDPT,,0.4,"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FALSE(ValueIsCurrent(n.DepthPace));
         EXPECT_NEAR(Measured(n).Depth, 5.7, 1e-4);  // not the offset alone
         EXPECT_EQ(w.PanelDepth, QString());
       }},
      {"DPT without an offset",
       {"$SDDPT,5.3,,"},
       [](const NavigationState& n, const MainWindowState&) {
         EXPECT_TRUE(ValueIsCurrent(n.DepthPace));
         EXPECT_NEAR(Measured(n).Depth, 5.3, 1e-4);
       }},
      {"wind without an angle",
       {"$HCHDM,145.0,M", "$WIMWV,45.0,R,12.0,N,A", "$WIMWV,,R,12.5,N,A"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FALSE(ValueIsCurrent(n.WindPace));
         EXPECT_FLOAT_EQ(Measured(n).WindAngle, 45.0f);
         EXPECT_NEAR(Measured(n).WindDirection, 190.0, 1e-3);
         EXPECT_EQ(w.PanelWindDir, QString());
         EXPECT_EQ(w.PanelWind, QString());
       }},
      {"VWR without an angle",
       {"$HCHDM,145.0,M", "$IIVWR,45.0,R,12.0,N,,M,,K", "$IIVWR,,,12.5,N,,M,,K"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FALSE(ValueIsCurrent(n.WindPace));
         EXPECT_FLOAT_EQ(Measured(n).WindAngle, 45.0f);
         EXPECT_EQ(w.PanelWindDir, QString());
       }},
      {"wind without a speed",
       {"$WIMWV,45.0,R,12.0,N,A", "$WIMWV,50.0,R,,N,A"},
       [](const NavigationState& n, const MainWindowState&) {
         EXPECT_TRUE(ValueIsCurrent(n.WindPace));
         EXPECT_FLOAT_EQ(Measured(n).WindAngle, 50.0f);
         EXPECT_FLOAT_EQ(Measured(n).WindSpeed, 12.0f);
       }},
      {"RMC without a variation keeps the one in force",
       {"$GPRMC,120000,A,5200.000,N,00430.000,E,6.0,135.0,150724,1.4,W,A",
        "$GPRMC,120001,A,5200.000,N,00430.000,E,6.0,135.0,150724,,,A"},
       [](const NavigationState& n, const MainWindowState&) { EXPECT_FLOAT_EQ(n.NmeaVariation, -1.4f); }},
      {"RMA without a variation keeps the one in force",
       {"$GPRMA,A,5200.000,N,00430.000,E,,,6.0,135.0,2.0,E", "$GPRMA,A,5200.000,N,00430.000,E,,,6.0,135.0,,"},
       [](const NavigationState& n, const MainWindowState&) { EXPECT_FLOAT_EQ(n.NmeaVariation, 2.0f); }},
      {"RMC of a receiver at rest without a course",
       {"$GPRMC,120000,A,5200.000,N,00430.000,E,6.0,135.0,150724,,,A",
        "$GPRMC,120001,A,5200.000,N,00430.000,E,0.02,,150724,,,A"},
       [](const NavigationState& n, const MainWindowState& w) {
         // Its speed is of now; the course of the sentence before is not.
         EXPECT_FLOAT_EQ(Measured(n).Cog, 135.0f);
         EXPECT_FLOAT_EQ(Measured(n).Sog, 0.02f);
         EXPECT_EQ(w.PanelCourse, QString());
         EXPECT_TRUE(MotionIsCurrent());
       }},
      {"VTG with a course alone leaves the motion to its speed's sentence",
       {"$GPVTG,,T,,M,,N,,K,N", "$GPVTG,135.0,T,,M,,N,,K,A"},
       [](const NavigationState& n, const MainWindowState&) {
         EXPECT_FLOAT_EQ(Measured(n).Cog, 135.0f);
         EXPECT_FALSE(MotionIsCurrent());
       }},
      {"VTG without a course",
       {"$GPVTG,135.0,T,134.0,M,6.0,N,11.1,K,A", "$GPVTG,,T,,M,0.03,N,0.05,K,A"},
       [](const NavigationState& n, const MainWindowState&) {
         EXPECT_FLOAT_EQ(Measured(n).Cog, 135.0f);
         EXPECT_FLOAT_EQ(Measured(n).Sog, 0.03f);
         EXPECT_TRUE(MotionIsCurrent());
       }},
      {"a log without any total",
       {"$VWVLW,100.0,N,0.0,N", "$VWVLW,100.5,N,0.5,N", "$VWVLW,,N,,N", "$VWVLW,101.0,N,1.0,N"},
       [](const NavigationState& n, const MainWindowState&) {
         EXPECT_NEAR(n.LogDistance, 1.0, 1e-4);
         EXPECT_TRUE(ValueIsCurrent(n.LogPace));
       }},
      {"a heading to steer in degrees true only",
       {"$ECHSC,150.0,T,,M"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FLOAT_EQ(n.HscHeading, 150.0f);  // no variation known: compass is true
         ASSERT_EQ(w.LogQueue.size(), 1u);
         EXPECT_EQ(w.LogQueue.rows().back().memo, QStringLiteral("Autopilot locked on 150.0"));
       }},
      {"no heading to steer",
       {"$ECHSC,150.0,T,,M", "$ECHSC,,T,,M"},
       [](const NavigationState& n, const MainWindowState& w) {
         EXPECT_FLOAT_EQ(n.HscHeading, -1.0f);
         ASSERT_EQ(w.LogQueue.size(), 2u);  // the lock and the unlock, each its own row
         EXPECT_EQ(w.LogQueue.rows().back().memo, QStringLiteral("Autopilot unlocked"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetNmeaState();
    for (const char* s : c.sentences) {
      feed(std::vector<const char*>{s});
      clock.advance(1);
    }
    clock.advance(-1);
    int bad = 0;
    for (int slot = 0; slot < SentenceSlotCount; ++slot) bad += shared().nav.SentenceErrors[size_t(slot)];
    EXPECT_EQ(bad, 0);
    c.check(shared().nav, shared().mainwin);
  }
}

// ---- GGA alone ------------------------------------------------------------------------

// Due east at `knots` from 52° N 4° 30' E: the GGA of fix k at `hz` fixes a second, its
// time of day with the receiver's two decimals, starting at `start`.
QString eastGga(const QTime& start, int k, int hz, double knots = 6.0) {
  const double lat = 52.0;
  const double seconds = double(k) / hz;
  const double minutesEast = 30.0 + knots * seconds / 3600 / std::cos(lat * M_PI / 180);
  const QTime t = start.addMSecs(int(std::lround(seconds * 1000)));
  return withChecksum(QStringLiteral("$GPGGA,%1.%2,5200.00000,N,004%3,E,1,08,0.9,1,M,46,M,,")
                          .arg(t.toString(QStringLiteral("hhmmss")))
                          .arg(t.msec() / 10, 2, 10, QLatin1Char('0'))
                          .arg(minutesEast, 10, 'f', 7, QLatin1Char('0')));
}

TEST_F(OptionalFields, GgaAloneGivesItsSpeedAtOneTwoAndFiveFixesASecond) {
  for (const int hz : {1, 2, 5}) {
    // The last run passes midnight UTC.
    for (const QTime start : {QTime(12, 0), QTime(23, 59, 58)}) {
      SCOPED_TRACE(QStringLiteral("%1 Hz from %2").arg(hz).arg(start.toString()).toStdString());
      test::ResetNmeaState();
      for (int k = 0; k < 5 * hz; ++k) {
        feed(eastGga(start, k, hz));
        clock.advance(1.0 / hz);
        // From the first run beyond the noise of a fix (a metre: 0.4 s at 5 fixes a second).
        if (k * 5 < 2 * hz) continue;
        EXPECT_NEAR(Measured(shared().nav).Sog, 6.0, 0.01) << "fix " << k;
        EXPECT_NEAR(Measured(shared().nav).Cog, 90.0, 0.1) << "fix " << k;
        EXPECT_EQ(shared().mainwin.PanelSpeed, QStringLiteral("6.0 Kts")) << "fix " << k;
        EXPECT_TRUE(MotionIsCurrent()) << "fix " << k;
      }
      EXPECT_EQ(test::Bad(SlotGGA), 0);
    }
  }
}

// After two fixes a second apart at 6.0 kn, a third that gives no interval to measure over
// leaves the speed as it was; a fix without a time is not measured from either, and the next
// is measured from the last timed one.
TEST_F(OptionalFields, GgaGivesNoSpeedWithoutAnIntervalToMeasureIt) {
  const QTime start(12, 0);
  const auto at = [&](const char* time, double travelSeconds) {
    const QString line = eastGga(start, int(std::lround(travelSeconds * 100)), 100);
    QStringList f = line.trimmed().section(QLatin1Char('*'), 0, 0).split(QLatin1Char(','));
    f[1] = QLatin1String(time);
    return withChecksum(f.join(QLatin1Char(',')));
  };
  const struct {
    const char* what;
    const char* time;
    double travel;  // seconds run at 6.0 kn since the first fix
    double sog;
  } cases[] = {
      // The speed of the run from the first fix: 1.75 s of sailing in 1.5 s.
      {"half a second later, 0.75 s further", "120001.50", 1.75, 7.0},
      {"two fixes of one time", "120001.00", 3.0, 6.0},
      {"a time gone back", "120000.80", 3.0, 6.0},
      {"a time gone back less than a second", "120000.90", 0.9, 6.0},
      {"no time", "", 3.0, 6.0},
      {"back after two minutes' silence", "120201.00", 181.0, 6.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetNmeaState();
    feed(at("120000.00", 0));
    feed(at("120001.00", 1));
    ASSERT_NEAR(Measured(shared().nav).Sog, 6.0, 0.01);
    clock.advance(1);
    feed(at(c.time, c.travel));
    EXPECT_NEAR(Measured(shared().nav).Sog, c.sog, 0.01);
    EXPECT_EQ(test::Bad(SlotGGA), 0);
  }
  // The next timed fix after one without a time is measured from the last timed fix.
  test::ResetNmeaState();
  feed(at("120000.00", 0));
  feed(at("", 5));
  feed(at("120002.00", 2));
  EXPECT_NEAR(Measured(shared().nav).Sog, 6.0, 0.01);
  EXPECT_NEAR(Measured(shared().nav).Cog, 90.0, 0.1);
}

}  // namespace
}  // namespace bw::nmea
