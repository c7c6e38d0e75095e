// Every measured value reaches its readers only through its currency: a table of what a
// boat's multiplexer sends (a GPS, a compass, a sounder, a speed log and a wind instrument on
// one port) against what stops or changes, and for each, which readings are still there a
// pace and ten seconds later. A reading that is gone stays gone until its instrument sends
// again, whatever the others do; the position of a source that went silent is only where the
// vessel was, while with no source running it is where the vessel is.
#include "nmea/readings.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/nmeafields.h"
#include "nmeatestsupport.h"
#include "store/state/navwriter.h"

namespace bw::nmea {
namespace {

QString withChecksum(QString line) { return AppendNmeaChecksum(line) + QStringLiteral("\r\n"); }

enum Instrument : unsigned {
  Gps = 1,
  GpsPositionOnly = 2,
  Compass = 4,
  Sounder = 8,
  Log = 16,
  Wind = 32,
  WindNoSpeed = 64,
  GgaAlone = 128  // a receiver that sends GGA alone, standing still
};

// One second of the multiplexer with the instruments in `on`.
QString second(int s, unsigned on) {
  const QString t = QTime(12, 0).addSecs(s).toString(QStringLiteral("hhmmss"));
  QStringList out;
  if (on & Gps)
    out << QStringLiteral("$GPRMC,%1,A,5200.000,N,00430.000,E,6.0,135.0,150724,,,A").arg(t)
        << QStringLiteral("$GPGSA,A,3,07,08,10,16,,,,,,,,,1.10,0.60,0.90");
  // A receiver that sends no speed or course: GGA and GLL only.
  if (on & (Gps | GpsPositionOnly))
    out << QStringLiteral("$GPGGA,%1,5200.000,N,00430.000,E,1,08,0.9,1,M,46,M,,").arg(t)
        << QStringLiteral("$GPGLL,5200.000,N,00430.000,E,%1,A,A").arg(t);
  if (on & GgaAlone) out << QStringLiteral("$GPGGA,%1,5200.000,N,00430.000,E,1,08,0.9,1,M,46,M,,").arg(t);
  if (on & Compass) out << QStringLiteral("$HCHDM,145.0,M") << QStringLiteral("$HEHDT,146.0,T");
  if (on & Sounder) out << QStringLiteral("$SDDBT,18.0,f,5.4,M,3.0,F");
  if (on & Log) out << QStringLiteral("$VWVHW,,T,,M,5.5,N,10.2,K");
  if (on & Wind) out << QStringLiteral("$WIMWV,45.0,R,12.0,N,A");
  if (on & WindNoSpeed) out << QStringLiteral("$WIMWV,50.0,R,,N,A");
  QString text;
  for (const QString& l : out) text += withChecksum(l);
  return text;
}

// Which readings are there.
struct Present {
  bool position, lastPosition, sog, cog, headingMag, headingTrue, depth, speedWater, windAngle, windSpeed,
      windDirection, time, satellites;
  bool operator==(const Present&) const = default;
};

Present present() {
  const Readings r;
  return {r.Position().has_value(),  r.LastPosition().has_value(),  r.Sog().has_value(),
          r.Cog().has_value(),       r.HeadingMag().has_value(),    r.HeadingTrue().has_value(),
          r.Depth().has_value(),     r.SpeedWater().has_value(),    r.WindAngle().has_value(),
          r.WindSpeed().has_value(), r.WindDirection().has_value(), r.ReceiverTime().has_value(),
          r.SatelliteFix().has_value()};
}

std::ostream& operator<<(std::ostream& o, const Present& p) {
  return o << "position " << p.position << " last " << p.lastPosition << " sog " << p.sog << " cog " << p.cog << " hdm "
           << p.headingMag << " hdt " << p.headingTrue << " depth " << p.depth << " stw " << p.speedWater << " wind "
           << p.windAngle << " windspeed " << p.windSpeed << " winddir " << p.windDirection << " time " << p.time
           << " sats " << p.satellites;
}

constexpr unsigned kAll = Gps | Compass | Sounder | Log | Wind;

class ReadingsThroughCurrency : public ::testing::Test {
 protected:
  test::FreshNmeaState fresh_;
  test::ScopedFixClock clock;
  NmeaInput input;
  int s = 0;

  // `seconds` seconds of the multiplexer at one a second.
  void run(int seconds, unsigned on) {
    for (int i = 0; i < seconds; ++i, ++s, clock.advance(1)) test::Feed(input, second(s, on));
  }

 public:
  // The chart's "Set actual position", a mile south of the fixes.
  static constexpr float kPlacedLat = 51.98f;
  bool placed_ = false;
  void place() {
    PlaceVesselByHand(shared().nav, kPlacedLat, 4.5f);
    placed_ = true;
  }
};

TEST_F(ReadingsThroughCurrency, EachReadingGoesWithItsInstrumentAndNothingElse) {
  struct Case {
    const char* what;
    unsigned before, after;                               // what the port sends, then
    std::function<void(ReadingsThroughCurrency&)> event;  // what happens between (may be empty)
    Present expected;                                     // 15 s later
  };
  const Present all{true, true, true, true, true, true, true, true, true, true, true, true, true};
  const auto with = [&](std::function<void(Present&)> change) {
    Present p = all;
    change(p);
    return p;
  };
  const std::vector<Case> cases = {
      {"nothing stops", kAll, kAll, nullptr, all},
      {"GPS cut among the instruments", kAll, kAll & ~Gps, nullptr,
       with([](Present& p) { p.position = p.sog = p.cog = p.time = p.satellites = false; })},
      {"compass cut", kAll, kAll & ~Compass, nullptr, with([](Present& p) { p.headingMag = p.headingTrue = false; })},
      {"wind cut", kAll, kAll & ~Wind, nullptr,
       with([](Present& p) { p.windAngle = p.windSpeed = p.windDirection = false; })},
      {"wind speed field empty", kAll, (kAll & ~Wind) | WindNoSpeed, nullptr,
       with([](Present& p) { p.windSpeed = false; })},
      {"sounder cut", kAll, kAll & ~Sounder, nullptr, with([](Present& p) { p.depth = false; })},
      {"speed log cut", kAll, kAll & ~Log, nullptr, with([](Present& p) { p.speedWater = false; })},
      {"whole port silent", kAll, 0, nullptr,
       Present{false, true, false, false, false, false, false, false, false, false, false, false, false}},
      // GGA's fixes give the speed of their run where no sentence carries one (GLL carries
      // none): 0.0 standing still, and no course.
      {"GGA and GLL only", (kAll & ~Gps) | GpsPositionOnly, (kAll & ~Gps) | GpsPositionOnly, nullptr,
       with([](Present& p) { p.cog = p.satellites = false; })},
      {"GGA alone, standing still", (kAll & ~Gps) | GgaAlone, (kAll & ~Gps) | GgaAlone, nullptr,
       with([](Present& p) { p.cog = p.satellites = false; })},
      // RMC's source dies, or the receiver is set to send GGA alone: once RMC's speed is no
      // longer current, the run's stands for it.
      {"RMC stops, GGA goes on", kAll, (kAll & ~Gps) | GgaAlone, nullptr,
       with([](Present& p) { p.cog = p.satellites = false; })},
      {"GGA alone, then cut", (kAll & ~Gps) | GgaAlone, kAll & ~Gps, nullptr,
       with([](Present& p) { p.position = p.sog = p.cog = p.time = p.satellites = false; })},
      // Stopped, nothing of the source is current however recently it came; with no source
      // running the vessel is where it was last.
      {"input stopped", kAll, 0, [](ReadingsThroughCurrency&) { EndFixSource(shared().nav, FixCurrencyNow()); },
       Present{true, true, false, false, false, false, false, false, false, false, false, false, false}},
      // A GPS that died while its port stays open: the skipper places the vessel by hand from a
      // visual fix. That is where it is, however long the port stays silent, until a fix.
      {"whole port silent, placed by hand", kAll, 0, [](ReadingsThroughCurrency& t) { t.place(); },
       Present{true, true, false, false, false, false, false, false, false, false, false, false, false}},
      {"GPS cut among the instruments, placed by hand", kAll, kAll & ~Gps, [](ReadingsThroughCurrency& t) { t.place(); },
       with([](Present& p) { p.sog = p.cog = p.time = p.satellites = false; })},
      {"input stopped, placed by hand", kAll, 0,
       [](ReadingsThroughCurrency& t) {
         EndFixSource(shared().nav, FixCurrencyNow());
         t.place();
       },
       Present{true, true, false, false, false, false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetNmeaState();
    StartFixSource(shared().nav, false, FixCurrencyNow());
    run(20, c.before);
    const Present before = c.before & Gps ? all : with([](Present& p) { p.cog = p.satellites = false; });
    ASSERT_EQ(present(), before);
    placed_ = false;
    if (c.event) c.event(*this);
    run(15, c.after);
    EXPECT_EQ(present(), c.expected);
    if (placed_) EXPECT_FLOAT_EQ(Readings().Position().value_or(VesselPoint{}).lat, kPlacedLat);
    // Whatever stopped comes back with its next sentence, and the next fix replaces a
    // position placed by hand.
    if (c.before == kAll) {
      run(1, kAll);
      EXPECT_EQ(present(), all);
      EXPECT_FLOAT_EQ(Readings().Position().value_or(VesselPoint{}).lat, 52.0f);
    }
  }
}

// Restarted with the position kept from the last run and the receiver still searching: once
// a source runs only its own fix says where the vessel is.
TEST_F(ReadingsThroughCurrency, AKeptPositionIsWhereTheVesselIsOnlyUntilASourceRuns) {
  test::ResetNmeaState();
  // As at start-up: no source runs, no fix since.
  EndFixSource(shared().nav, FixCurrencyNow());
  shared().nav.Fix = ValuePace{};
  Measured(shared().nav).CurrentLat = 52.1f;
  Measured(shared().nav).CurrentLon = 4.3f;
  EXPECT_TRUE(Readings().Position().has_value());
  StartFixSource(shared().nav, false, FixCurrencyNow());
  run(5, Compass | Sounder);
  EXPECT_FALSE(Readings().Position().has_value());
  ASSERT_TRUE(Readings().LastPosition().has_value());
  EXPECT_FLOAT_EQ(Readings().LastPosition()->lat, 52.1f);
  run(1, kAll);
  ASSERT_TRUE(Readings().Position().has_value());
  EXPECT_FLOAT_EQ(Readings().Position()->lat, 52.0f);
}

// The wind's speed ages by the sentences that carry it: a minute of angles without a speed
// leaves none, while the angle and its direction stay current.
TEST_F(ReadingsThroughCurrency, AWindSpeedFieldLeftEmptyIsNoSpeedOfNow) {
  test::ResetNmeaState();
  run(60, kAll);
  ASSERT_EQ(Readings().WindSpeed().value_or(-1), 12.0f);
  run(11, (kAll & ~Wind) | WindNoSpeed);
  EXPECT_FALSE(Readings().WindSpeed().has_value());
  ASSERT_TRUE(Readings().WindAngle().has_value());
  EXPECT_FLOAT_EQ(Readings().WindAngle()->angle, 50.0f);
  EXPECT_TRUE(shared().mainwin.PanelWind.isEmpty());
  EXPECT_FALSE(shared().mainwin.PanelWindDir.isEmpty());
}

// The status bar's figures follow the user's decimal separator as the rest of the program's
// do; the sentences keep the C form.
TEST_F(ReadingsThroughCurrency, TheStatusBarFiguresFollowTheUsersSeparator) {
  test::ResetNmeaState();
  auto& st = shared().settings;
  const QChar before = st.DecimalSeparator;
  st.DecimalSeparator = QLatin1Char(',');
  st.Units = QStringLiteral("Nm");
  st.UnitFactor = 1;
  run(1, kAll);
  const MainWindowState& w = shared().mainwin;
  EXPECT_EQ(w.PanelSpeed, QStringLiteral("6,0 ") + SpeedUnitWord());
  EXPECT_EQ(w.PanelCourse, QStringLiteral("135,0° T"));
  EXPECT_EQ(w.PanelDepth, QStringLiteral("18,0Ft"));
  EXPECT_EQ(w.PanelCourseWater, QStringLiteral("145,0°"));
  EXPECT_EQ(w.PanelWind, QStringLiteral("12,0Kts"));
  st.DecimalSeparator = before;
}

// The clock the currency is measured on never runs back: the PC clock is not read.
TEST(CurrencyClock, RunsOnWithoutThePcClock) {
  SetFixCurrencyClock(nullptr);
  QDateTime last = FixCurrencyNow();
  for (int i = 0; i < 1000; ++i) {
    const QDateTime now = FixCurrencyNow();
    ASSERT_GE(last.msecsTo(now), 0);
    last = now;
  }
}

}  // namespace
}  // namespace bw::nmea
