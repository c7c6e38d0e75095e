// The one-second housekeeping and the graph sampler, on the shared state alone.
#include "app/housekeeping.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "../nmea/nmeatestsupport.h"
#include "app/commands.h"
#include "fixclock.h"
#include "guidance/instrumentvalues.h"
#include "nmea/fixcurrency.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

const QDateTime kNow(QDate(2024, 6, 1), QTime(12, 0, 0));

TEST(ShipPositionReply, ScalesEachValueByAThousandInSixDigits) {
  struct Case {
    float lat, lon, cog, sog, angle, wind;
    const char* reply;
  };
  const Case cases[] = {
      {52.5f, 4.25f, 270.f, 6.5f, 45.f, 12.f, "OUTPUT,052500,004250,270000,006500,045000,012000\r"},
      {52.5f, -4.25f, 0.f, 0.f, 0.f, 0.f, "OUTPUT,052500,-004250,000000,000000,000000,000000\r"},
      {-52.5f, 0.f, 0.f, 0.f, 0.f, 0.f, "OUTPUT,-052500,000000,000000,000000,000000,000000\r"},
      {0.0004f, 0.0006f, 0.f, 0.f, 0.f, 0.f, "OUTPUT,000000,000001,000000,000000,000000,000000\r"},
      {0.f, 179.99999f, 359.9f, 0.f, 180.f, 1000.f, "OUTPUT,000000,180000,359900,000000,180000,1000000\r"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShipPositionReply(c.lat, c.lon, c.cog, c.sog, c.angle, c.wind), QString::fromLatin1(c.reply));
  // Non-negative values of at most six digits give the fixed 48 characters.
  EXPECT_EQ(ShipPositionReply(52.5f, 4.25f, 1, 2, 3, 4).size(), 48 + 1);
}

TEST(Housekeeping, WatchdogEmptiesTheInputLabelAfterTenQuietTicks) {
  resetShared();
  auto& nav = shared().nav;
  auto& w = shared().mainwin;
  Housekeeping hk({});
  w.InputLabel = QStringLiteral("Gps");
  nav.UsePcTime = nav.UsePcDate = false;
  nav.SentenceCount[SlotVLW] = 5;
  nav.InputSeen = true;
  for (int i = 0; i < 10; ++i) hk.tick(kNow);
  // Input was seen in the first ten ticks: the label stays and the flag is cleared.
  EXPECT_EQ(w.InputLabel, QStringLiteral("Gps"));
  EXPECT_FALSE(nav.InputSeen);
  for (int i = 0; i < 9; ++i) hk.tick(kNow);
  EXPECT_EQ(w.InputLabel, QStringLiteral("Gps"));
  hk.tick(kNow);
  EXPECT_TRUE(w.InputLabel.isEmpty());
  EXPECT_EQ(nav.SentenceCount[SlotVLW], 0);
  EXPECT_TRUE(nav.UsePcTime);
  EXPECT_TRUE(nav.UsePcDate);
  // Nor is the last speed kept as if still measured.
  Measured(nav).Sog = 6;
  for (int i = 0; i < 10; ++i) hk.tick(kNow);
  EXPECT_EQ(Measured(nav).Sog, 0);
}

TEST(Housekeeping, ClockPanelsOnlyWhileInputRuns) {
  resetShared();
  auto& w = shared().mainwin;
  Housekeeping hk({});
  w.PanelTime = QStringLiteral("kept");
  hk.tick(kNow);
  EXPECT_EQ(w.PanelTime, QStringLiteral("kept"));
  w.InputLabel = QStringLiteral("Simul");
  hk.tick(kNow);
  EXPECT_EQ(w.PanelTime, QStringLiteral("12:00:00"));
  EXPECT_EQ(w.PanelDate, QStringLiteral("06-01-2024"));
  // The receiver tells its time every second and it is shown instead, with its date; once
  // it no longer tells it (its GPS stopped, the port going on with the instruments) the PC
  // clock is back at once.
  test::ScopedFixClock clock;
  auto& nav = shared().nav;
  for (int i = 0; i < 3; ++i) {
    clock.advance(1);
    RecordValue(nav, nav.ReceiverTimePace, FixCurrencyNow());
    RecordValue(nav, nav.ReceiverDatePace, FixCurrencyNow());  // an RMC tells both
  }
  nav.UsePcTime = nav.UsePcDate = false;
  w.PanelTime = QStringLiteral("receiver");
  w.PanelDate = QStringLiteral("06-02-2024");
  clock.advance(11);
  hk.tick(kNow.addSecs(5));
  EXPECT_EQ(w.PanelTime, QStringLiteral("receiver"));
  EXPECT_EQ(w.PanelDate, QStringLiteral("06-02-2024"));
  clock.advance(0.1);
  hk.tick(kNow.addSecs(6));
  EXPECT_TRUE(nav.UsePcTime && nav.UsePcDate);
  EXPECT_EQ(w.PanelTime, QStringLiteral("12:00:06"));
  EXPECT_EQ(w.PanelDate, QStringLiteral("06-01-2024"));
}

TEST(Housekeeping, DistanceRadarAndRsd) {
  resetShared();
  auto& nav = shared().nav;
  Housekeeping hk({});
  // Radar reports age on the currency clock, not the PC time the tick is given.
  test::ScopedFixClock clock;
  clock.now = kNow;
  Measured(nav).Sog = 3600;          // one mile a second
  RecordFix(nav, FixCurrencyNow());  // from a current fix
  nav.MotionPace = nav.Fix;          // that sent its speed
  hk.tick(kNow);
  EXPECT_FLOAT_EQ(nav.LogDistance, 1.0f);
  RecordValue(nav, nav.LogPace, FixCurrencyNow());  // a distance log reports: no integration
  hk.tick(kNow);
  EXPECT_FLOAT_EQ(nav.LogDistance, 1.0f);

  nav.RadarTargets.resize(2);
  nav.RadarTargetCount = 2;
  nav.RadarTargets[0].TargetReceived = kNow.addSecs(-10);
  nav.RadarTargets[0].TargetCondition = QStringLiteral("T");
  nav.RadarTargets[1].TargetReceived = kNow.addSecs(-11);
  nav.RadarTargets[1].TargetCondition = QStringLiteral("T");
  hk.tick(kNow);
  EXPECT_EQ(nav.RadarTargets[0].TargetCondition, QStringLiteral("T"));
  EXPECT_EQ(nav.RadarTargets[1].TargetCondition, QStringLiteral("L"));
  EXPECT_TRUE(shared().chart.RequestPlotRadar);
  hk.tick(kNow);
  EXPECT_TRUE(shared().chart.RequestPlotRadar);  // raised on every tick while one is lost
  nav.RadarTargetCount = 1;
  shared().chart.RequestPlotRadar = false;  // the chart served it
  hk.tick(kNow);
  EXPECT_FALSE(shared().chart.RequestPlotRadar);
  // A report's request the chart has not served yet is not taken back by a tick that marked
  // nothing: the target would stay drawn where it was until it next changed.
  shared().chart.RequestPlotRadar = true;
  hk.tick(kNow);
  EXPECT_TRUE(shared().chart.RequestPlotRadar);

  nav.RsdTime = kNow.addSecs(-5);
  nav.SentenceCount[SlotRSD] = 3;
  hk.tick(kNow);
  EXPECT_EQ(nav.SentenceCount[SlotRSD], 3);
  clock.advance(6);
  hk.tick(kNow.addSecs(6));
  EXPECT_EQ(nav.SentenceCount[SlotRSD], 0);
}

TEST(Housekeeping, TheTripStartsAtTheFirstFixOfTheRunningSource) {
  test::ResetNmeaState();
  auto& nav = shared().nav;
  auto& w = shared().mainwin;
  nmea::NmeaInput input;
  Housekeeping hk({});
  test::ScopedFixClock clock;
  auto feed = [&](const char* line) {
    input.HandleLine(QLatin1String(line));
    nav.InputSeen = true;  // as the dispatcher marks it
  };
  // Feeds a line at second `at`; the trip then starts there when `lat`/`lon` are given.
  auto tripAfter = [&](const char* line, int at, std::optional<std::pair<double, double>> start) {
    clock.now = kNow.addSecs(at);
    feed(line);
    hk.tick(kNow.addSecs(at));
    if (!start) {
      EXPECT_FALSE(w.TripStartTime.isValid()) << line;
      return;
    }
    EXPECT_EQ(w.TripStartTime, kNow.addSecs(at)) << line;
    EXPECT_NEAR(w.TripStartLat, start->first, 1e-4) << line;
    EXPECT_NEAR(w.TripStartLon, start->second, 1e-4) << line;
  };

  // A test file starts before any fix: its receiver talks, but the vessel is still where
  // nothing put it (0, 0), so no trip starts there.
  nmea::NmeaInput::ResetInputData();
  tripAfter("$GPGGA,094736,,,,,0,00,,,M,,M,,", 0, {});
  tripAfter("$GPGSV,1,1,00", 1, {});
  tripAfter("$GPGGA,094738,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,", 2, {{52.85016, 5.31362}});
  clock.now = kNow.addSecs(3);
  feed("$GPGLL,5252.0000,N,00519.0000,E,094739,A");
  hk.tick(kNow.addSecs(3));
  EXPECT_EQ(w.TripStartTime, kNow.addSecs(2));  // taken once
  EXPECT_NEAR(w.TripStartLat, 52.85016, 1e-4);

  // Another test file (or any other source): the trip starts again at its first fix, not
  // at the position the previous source left behind.
  nmea::NmeaInput::ResetInputData();
  EXPECT_FALSE(w.TripStartTime.isValid());
  tripAfter("$GPGGA,101500,,,,,0,00,,,M,,M,,", 10, {});
  tripAfter("$GPGLL,5400.0000,N,00300.0000,W,101501,A", 11, {{54, -3}});

  // A position set by hand moves the vessel: the trip waits for the next fix.
  w.MarkLat = 50;
  w.MarkLon = 1;
  SetActualPosition();
  clock.now = kNow.addSecs(12);
  hk.tick(kNow.addSecs(12));
  EXPECT_FALSE(w.TripStartTime.isValid());
  tripAfter("$GPGLL,5000.0000,N,00100.0000,E,101503,A", 13, {{50, 1}});

  // A test file that ends in the second of its first fix: with the input stopped its last
  // fix is where the vessel is, but no trip was sailed from it.
  nmea::NmeaInput::ResetInputData();
  feed("$GPGLL,4900.0000,N,00200.0000,E,101505,A");
  EndFixSource(nav, FixCurrencyNow());
  hk.tick(kNow.addSecs(15));
  EXPECT_FALSE(w.TripStartTime.isValid());
}

TEST(Housekeeping, ATripStartedAgainStartsItsDistanceAgainToo) {
  test::ResetNmeaState();
  auto& nav = shared().nav;
  auto& w = shared().mainwin;
  shared().settings.Units = QStringLiteral("Nm");
  shared().settings.UnitFactor = 1;
  nmea::NmeaInput input;
  Housekeeping hk({});
  test::ScopedFixClock clock;
  clock.now = kNow;
  auto fix = [&](const QString& line, int at) {
    clock.now = kNow.addSecs(at);
    input.HandleLine(line);
    nav.InputSeen = true;
    hk.tick(kNow.addSecs(at));
  };

  // Thirty seconds at 36 kn from the first fix: 0.3 Nm (the speed set by hand stays current:
  // the currency clock stands still meanwhile).
  fix(QStringLiteral("$GPGLL,5251.0000,N,00518.0000,E,094700,A"), 0);
  ASSERT_EQ(w.TripStartTime, kNow);
  Measured(nav).Sog = 36;
  RecordValue(nav, nav.MotionPace, FixCurrencyNow());  // as the receiver's own speed
  for (int at = 1; at <= 30; ++at) {
    nav.InputSeen = true;  // the receiver goes on talking
    hk.tick(kNow.addSecs(at));
  }
  EXPECT_NEAR(nav.LogDistance, 0.3, 1e-4);

  // Communication starts again (the simulation stopped, the speed left as it was): the
  // seconds before the new source's first fix run no trip distance either.
  nmea::NmeaInput::ResetInputData();
  EXPECT_EQ(nav.LogDistance, 0.0f);
  for (int at = 31; at <= 35; ++at) hk.tick(kNow.addSecs(at));
  EXPECT_FALSE(w.TripStartTime.isValid());
  Measured(nav).Sog = 0;
  const auto still = [](int at) {
    return QStringLiteral("$GPGLL,5251.0000,N,00518.0000,E,%1,A")
        .arg(QTime(9, 47, 0).addSecs(at).toString(QStringLiteral("hhmmss")));
  };
  fix(still(40), 40);
  ASSERT_EQ(w.TripStartTime, kNow.addSecs(40));
  for (int at = 41; at <= 69; ++at) fix(still(at), at);

  // The vessel lies still: the new trip ran nothing, at no speed, in 29 seconds.
  auto t = InstrumentPanelTexts();
  EXPECT_EQ(t[kElapsed], QStringLiteral("0:00:29"));
  EXPECT_EQ(t[kTripDistance], QStringLiteral("0.00 Nm"));
  EXPECT_EQ(t[kAverageSpeed], QStringLiteral("0.0 Kts"));
  EXPECT_EQ(t[kDmg], QStringLiteral("0.00 Nm"));
  EXPECT_EQ(t[kTripVmg], QStringLiteral("0.0 Kts"));
}

TEST(Housekeeping, ServesTheGotoRequestAndThePendingRowAndThePositionPanel) {
  resetShared();
  auto& w = shared().mainwin;
  int gotoOpened = 0, rowsWritten = 0;
  Housekeeping::Hooks hooks;
  hooks.reopenGoto = [&] {
    ++gotoOpened;
    w.GotoLat = w.GotoLon = 0;  // the go-to window takes the request
  };
  hooks.writePendingLogEntry = [&] {
    ++rowsWritten;
    w.LogQueue.clear();
  };
  hooks.positionText = [](float lat, float lon) { return QStringLiteral("%1 %2").arg(lat).arg(lon); };
  Housekeeping hk(hooks);
  Measured(shared().nav).CurrentLat = 52.5f;
  Measured(shared().nav).CurrentLon = 4.25f;
  hk.tick(kNow);
  EXPECT_EQ(gotoOpened, 0);
  EXPECT_EQ(rowsWritten, 0);
  EXPECT_EQ(w.PanelPosition, QStringLiteral("52.5 4.25"));
  w.GotoLon = -3;
  w.LogQueue.raise({QStringLiteral("Remark")});
  hk.tick(kNow);
  hk.tick(kNow);
  EXPECT_EQ(gotoOpened, 1);
  EXPECT_EQ(rowsWritten, 1);
}

TEST(Graphs, ArraySizesFromIntervalAndLength) {
  struct Case {
    int interval, length, count;
  };
  const Case cases[] = {
      {1, 1, 61},  // the defaults: indices 0 to 60
      {2, 3, 91},  // indices 0 to 90
      {7, 1, 10},  // 60 / 7 = 8.57 rounds to 9
      {8, 1, 9},   // 7.5 rounds to the even 8
      {0, 1, 61},  // a stored interval of 0 counts as 1
      {-4, 2, 121}, {5, 0, 1}, {5, -2, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GraphSampleCount(c.interval, c.length), c.count) << c.interval << "/" << c.length;
}

TEST(Graphs, SamplerShiftsWhenTheIntervalIsReached) {
  resetShared();
  auto& s = shared().settings;
  auto& nav = shared().nav;
  auto& w = shared().mainwin;
  s.GraphInterval = {1, 1, 5};
  s.GraphLength = {1, 1, 1};
  SizeGraphArrays();
  ASSERT_EQ(w.GraphDepth.size(), 13u);

  test::ScopedFixClock clock;
  // A sounder that sends every few seconds; the sampler's minutes pass in between.
  const auto sounder = [&] {
    RecordValue(nav, nav.DepthPace, clock.now);
    clock.advance(2);
    RecordValue(nav, nav.DepthPace, clock.now);
  };
  Measured(nav).Depth = 7;
  GraphSamplerTick();  // no depth sentence yet: no minutes counted
  EXPECT_EQ(w.GraphTicks[2], 0);

  sounder();
  for (int minute = 1; minute <= 4; ++minute) GraphSamplerTick();
  EXPECT_EQ(w.GraphDepth.back(), 0);
  GraphSamplerTick();  // the fifth minute
  EXPECT_EQ(w.GraphDepth.back(), 7);
  Measured(nav).Depth = 9;
  for (int minute = 1; minute <= 5; ++minute) GraphSamplerTick();
  EXPECT_EQ(w.GraphDepth[w.GraphDepth.size() - 1], 9);
  EXPECT_EQ(w.GraphDepth[w.GraphDepth.size() - 2], 7);
  EXPECT_EQ(w.GraphTemperature.back(), 0);  // no MTW: the temperature graph waits

  // The sounder falls silent: past its pace and ten seconds its last depth is no sample, and
  // the graph counts no minutes until it sends again.
  clock.advance(13);
  for (int minute = 1; minute <= 10; ++minute) GraphSamplerTick();
  EXPECT_EQ(w.GraphTicks[2], 0);
  EXPECT_EQ(w.GraphDepth[w.GraphDepth.size() - 1], 9);
  EXPECT_EQ(w.GraphDepth[w.GraphDepth.size() - 2], 7);

  RecordValue(nav, nav.WaterTempPace, clock.now);
  Measured(nav).WaterTemp = 14.5f;
  GraphSamplerTick();
  EXPECT_EQ(w.GraphTemperature.back(), 14.5f);
}

}  // namespace
}  // namespace bw
