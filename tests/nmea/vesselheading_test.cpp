// The heading the wind is reckoned from, and the status-bar panels of the GPS, while the
// instruments go on after the GPS stopped: a course over ground stands for the heading only
// while it is current, and the panels of speed, course and time follow the same rule.
#include "nmea/vesselheading.h"

#include <gtest/gtest.h>

#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/nmeafields.h"
#include "nmeatestsupport.h"

namespace bw {
namespace {

QString Lines(std::initializer_list<const char*> lines) {
  QString out;
  for (const char* l : lines) {
    QString s = QLatin1String(l);
    out += AppendNmeaChecksum(s) + QStringLiteral("\r\n");
  }
  return out;
}

const char* const kRmc = "$GPRMC,191622,A,5230.000,N,00430.000,E,5.5,90.0,150724,,,A";
const char* const kWind = "$WIMWV,45.0,R,10.0,N,A";

TEST(HeadingForWind, ACourseOverGroundStandsForTheHeadingOnlyWhileItIsCurrent) {
  struct Case {
    const char* what;
    QString before;    // three seconds of it, then
    QString after;     // twelve of this
    bool known;        // a heading after those twelve
    float magnetic;    // degrees, with variation and deviation 0, when known
    const char* wind;  // the wind direction panel then
  };
  const Case cases[] = {
      {"a compass goes on", Lines({kRmc, "$HCHDM,30.0,M", kWind}), Lines({"$HCHDM,30.0,M", kWind}), true, 30, "75°"},
      {"a satellite compass goes on", Lines({kRmc, "$HEHDT,100.0,T", kWind}), Lines({"$HEHDT,100.0,T", kWind}), true,
       100, "145°"},
      {"the GPS goes on", Lines({kRmc, kWind}), Lines({kRmc, kWind}), true, 90, "135°"},
      {"the GPS stopped", Lines({kRmc, kWind}), Lines({kWind}), false, 90, ""},
      {"never a heading nor a course", Lines({kWind}), Lines({kWind}), false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetNmeaState();
    test::ScopedFixClock clock;
    nmea::NmeaInput input;
    for (int s = 0; s < 3; ++s, clock.advance(1)) test::Feed(input, c.before);
    for (int s = 0; s < 12; ++s, clock.advance(1)) test::Feed(input, c.after);
    const std::optional<WindHeading> h = HeadingForWind();
    EXPECT_EQ(h.has_value(), c.known);
    EXPECT_EQ(VesselHeadingKnown(), c.known);
    if (c.known && h) {
      EXPECT_FLOAT_EQ(h->magnetic, c.magnetic);
    }
    EXPECT_EQ(shared().mainwin.PanelWindDir, QString::fromUtf8(c.wind));
    EXPECT_EQ(shared().mainwin.PanelWind, QStringLiteral("10.0Kts"));  // the instrument's own
  }
}

// The handlers' panels and the housekeeping's step for them: speed and course empty once
// no longer current, a GGA without a fix included, and the time back on the PC clock.
TEST(FixPanels, SpeedCourseAndTimeLeaveOnceTheGpsIsNoLongerCurrent) {
  test::ResetNmeaState();
  test::ScopedFixClock clock;
  nmea::NmeaInput input;
  const auto& w = shared().mainwin;
  auto& n = shared().nav;
  for (int s = 0; s < 3; ++s, clock.advance(1)) test::Feed(input, Lines({kRmc, "$SDDBT,18.0,f,5.4,M,3.0,F"}));
  EXPECT_EQ(w.PanelSpeed, QStringLiteral("5.5 Kts"));
  EXPECT_EQ(w.PanelCourse, QStringLiteral("90.0° T"));
  EXPECT_EQ(w.PanelTime, QStringLiteral("19:16:22"));
  EXPECT_FALSE(n.UsePcTime);
  EXPECT_FALSE(n.UsePcDate);
  // The GPS loses its fix but keeps telling the time: its course and speed are not of now
  // once their pace and ten seconds have run, while its time is.
  for (int s = 0; s < 12; ++s, clock.advance(1)) {
    const QString gga = QStringLiteral("$GPGGA,1916%1,,,,,0,00,,,M,,M,,").arg(30 + s);
    test::Feed(input, Lines({gga.toStdString().c_str(), "$SDDBT,18.0,f,5.4,M,3.0,F"}));
  }
  EXPECT_TRUE(w.PanelSpeed.isEmpty());
  EXPECT_TRUE(w.PanelCourse.isEmpty());
  nmea::ClearStaleFixPanels();
  EXPECT_FALSE(n.UsePcTime);
  // It stops altogether while the sounder goes on.
  for (int s = 0; s < 12; ++s, clock.advance(1)) test::Feed(input, Lines({"$SDDBT,18.0,f,5.4,M,3.0,F"}));
  nmea::ClearStaleFixPanels();
  EXPECT_TRUE(n.UsePcTime);
  EXPECT_TRUE(n.UsePcDate);
  // Back: its time and panels are shown again.
  test::Feed(input, Lines({kRmc}));
  nmea::ClearStaleFixPanels();
  EXPECT_FALSE(n.UsePcTime);
  EXPECT_EQ(w.PanelSpeed, QStringLiteral("5.5 Kts"));
}

}  // namespace
}  // namespace bw
