// The sentence table, the field split, the checksum test and each handler against the
// values its sentence carries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "fixclock.h"
#include "geodesy/sailing.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "nmeatestsupport.h"
#include "store/state/navwriter.h"

namespace bw::nmea {
namespace {

using test::Bad;
using test::Count;
using test::Handle;

class Sentences : public ::testing::Test {
 protected:
  test::FreshNmeaState fresh_;
  NavigationState& n = shared().nav;
  MainWindowState& w = shared().mainwin;
};

TEST(SentenceSplit, FieldsAddressAndChecksumDigits) {
  const QStringList f = SplitSentenceFields(QStringLiteral("$GPHDT,123.4,T*32"));
  EXPECT_EQ(f, (QStringList{"$GPHDT", "123.4", "T", "32"}));
  // Without a checksum the last element is empty, so every handler sees the same places.
  EXPECT_EQ(SplitSentenceFields(QStringLiteral("$GPHDT,123.4,T")), (QStringList{"$GPHDT", "123.4", "T", ""}));
  EXPECT_EQ(SplitSentenceFields(QStringLiteral("$SDDPT,5.3,0.4,*79")), (QStringList{"$SDDPT", "5.3", "0.4", "", "79"}));
}

TEST(SentenceChecksum, GoodBadAndAbsent) {
  struct Case {
    const char* line;
    Checksum expected;
  };
  const Case cases[] = {
      {"$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4B", Checksum::Good},
      {"$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4C", Checksum::Bad},
      {"$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4", Checksum::Bad},  // LF-only loss
      {"$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*ZZ", Checksum::Bad},
      {"$GPGGA,222449,3349.0337,S,01843.9282,E,1,07,02.31,000115.4,M,0033.3,M,,", Checksum::Absent},
      {"!AIVDM,1,1,,B,13aGhtw0R<OJf=6LgQ?Ad1FF05`L,0*24", Checksum::Good},
      {"$SDDPT,5.3,0.4,*79", Checksum::Good},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckSentenceChecksum(QString::fromLatin1(c.line)), c.expected) << c.line;
}

TEST(SentenceTable, SlotsAndMinimumParts) {
  struct Case {
    const char* id;
    SentenceSlot slot;
    int minParts;
  };
  const Case cases[] = {{"DBS", SlotDBS, 4},  {"DBK", SlotDBS, 4}, {"GGA", SlotGGA, 7}, {"RMC", SlotRMC, 12},
                        {"TTM", SlotTTM, 15}, {"DPT", SlotDPT, 4}, {"ZDA", SlotZDA, 5}, {"RSD", SlotRSD, 15}};
  for (const Case& c : cases) {
    const SentenceEntry* e = FindSentence(QString::fromLatin1(c.id));
    ASSERT_NE(e, nullptr) << c.id;
    EXPECT_EQ(e->slot, c.slot) << c.id;
    EXPECT_EQ(e->minParts, c.minParts) << c.id;
  }
  EXPECT_EQ(FindSentence(u"rmc"), nullptr);  // case-sensitive
  EXPECT_EQ(FindSentence(u"XDR"), nullptr);
  EXPECT_EQ(SentenceTable().size(), 25u);  // the 23 slots, DBK and MWV
}

// ---- Position and fix --------------------------------------------------------------

TEST_F(Sentences, GgaStoresPositionTimeAndLabel) {
  Handle(QStringLiteral("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"));
  EXPECT_FLOAT_EQ(Measured(n).CurrentLat, float(48 + 7.038 / 60));
  EXPECT_FLOAT_EQ(Measured(n).CurrentLon, float(11 + 31.0 / 60));
  EXPECT_EQ(Measured(n).ReceiverTime, QTime(12, 35, 19));
  EXPECT_FALSE(n.UsePcTime);
  EXPECT_EQ(w.InputLabel, QStringLiteral("Gps "));
  EXPECT_EQ(Count(SlotGGA), 1);
  EXPECT_EQ(Bad(SlotGGA), 0);
}

TEST_F(Sentences, GgaFixQualityDrivesTheInputLabel) {
  struct Case {
    const char* startLabel;
    const char* quality;
    const char* call;
    const char* label;
  };
  const Case cases[] = {
      {"", "1", "", "Gps "},
      {"", "2", "", "Dgps "},
      {"Gps ", "0", "", "Nofix "},
      {"Gps ", "6", "", "Gps "},
      {"Test", "1", "", "Test"},
      {"OLE", "2", "", "OLE"},
      {"", "1", "Harbour", "Gps Harbour"},
  };
  for (const Case& c : cases) {
    w.InputLabel = QLatin1String(c.startLabel);
    n.CallName = QLatin1String(c.call);
    Handle(QStringLiteral("$GPGGA,123519,4807.038,N,01131.000,E,%1,08,0.9,545.4,M,46.9,M,,")
               .arg(QLatin1String(c.quality)));
    EXPECT_EQ(w.InputLabel, QLatin1String(c.label)) << c.quality << " from " << c.startLabel;
  }
}

TEST_F(Sentences, VoidFixesDoNotMoveTheVessel) {
  Measured(n).CurrentLat = 10;
  Measured(n).CurrentLon = 20;
  const char* lines[] = {
      "$GPGGA,123519,4807.038,N,01131.000,E,0,00,,,M,,M,,",
      "$GPGGA,,,,,,0,,,,M,,M,,*66",
      "$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
      "$GPGLL,4807.038,N,01131.000,E,123520,V,N",
      "$GPRMA,V,4807.038,N,01131.000,E,,,022.4,084.4,003.1,W",
  };
  for (const char* line : lines) {
    Handle(QLatin1String(line));
    EXPECT_EQ(Measured(n).CurrentLat, 10.0f) << line;
    EXPECT_EQ(Measured(n).CurrentLon, 20.0f) << line;
  }
  EXPECT_EQ(Measured(n).Sog, 0.0f);
  EXPECT_EQ(w.InputLabel, QStringLiteral("Nofix "));
  EXPECT_EQ(Bad(SlotGGA) + Bad(SlotRMC) + Bad(SlotGLL) + Bad(SlotRMA), 0);
  // The receiver's clock still counts.
  EXPECT_EQ(Measured(n).ReceiverTime, QTime(12, 35, 20));
}

TEST_F(Sentences, GgaAloneDerivesSpeedAndCourse) {
  // 0.01 minute of latitude is 0.01 nautical mile; one second apart that is 36 knots.
  Handle(QStringLiteral("$GPGGA,120000,0030.0000,N,00100.0000,E,1,08,0.9,1,M,1,M,,"));
  EXPECT_EQ(Measured(n).Sog, 0.0f);
  EXPECT_EQ(Measured(n).Cog, 0.0f);
  Handle(QStringLiteral("$GPGGA,120001,0030.0100,N,00100.0000,E,1,08,0.9,1,M,1,M,,"));
  EXPECT_NEAR(Measured(n).Sog, 36.0, 0.1);
  EXPECT_NEAR(std::fmod(double(Measured(n).Cog), 360.0), 0.0, 0.1);
  EXPECT_EQ(w.PanelSpeed, QStringLiteral("36.0 Kts"));

  // The same time again (another talker's fix of it): the course is that of the run to where
  // it now says the vessel was, the speed stays.
  Handle(QStringLiteral("$GPGGA,120001,0030.0100,N,00100.0100,E,1,08,0.9,1,M,1,M,,"));
  EXPECT_NEAR(Measured(n).Cog, 45.0, 0.1);
  EXPECT_NEAR(Measured(n).Sog, 36.0, 0.1);

  // Across midnight UTC the two fixes are 2 s apart, not a day.
  Handle(QStringLiteral("$GPGGA,235959,0030.0100,N,00100.0100,E,1,08,0.9,1,M,1,M,,"));
  Handle(QStringLiteral("$GPGGA,000001,0030.0300,N,00100.0100,E,1,08,0.9,1,M,1,M,,"));
  EXPECT_NEAR(Measured(n).Sog, 36.0, 0.1);

  // While VTG's speed is current, GGA leaves speed and course alone.
  Handle(QStringLiteral("$GPVTG,270.0,T,,M,4.5,N,,K"));
  Handle(QStringLiteral("$GPGGA,000002,0030.0400,N,00100.0100,E,1,08,0.9,1,M,1,M,,"));
  EXPECT_FLOAT_EQ(Measured(n).Sog, 4.5f);
  EXPECT_FLOAT_EQ(Measured(n).Cog, 270.0f);
}

// The position fields of a sentence at `lat`, `lon` (degrees) with `decimals` decimals of
// minutes: "ddmm.mm,N,dddmm.mm,E".
QString positionFields(double lat, double lon, int decimals = 5) {
  const auto field = [decimals](double v, int degreeDigits) {
    const double a = std::fabs(v);
    int d = int(a);
    QString minutes = QString::number((a - d) * 60, 'f', decimals);
    if (minutes.startsWith(QLatin1String("60"))) {
      ++d;
      minutes = QString::number(0.0, 'f', decimals);
    }
    return QStringLiteral("%1%2").arg(d, degreeDigits, 10, QLatin1Char('0')).arg(minutes, 3 + decimals, QLatin1Char('0'));
  };
  return QStringLiteral("%1,%2,%3,%4")
      .arg(field(lat, 2), lat < 0 ? QStringLiteral("S") : QStringLiteral("N"), field(lon, 3),
           lon < 0 ? QStringLiteral("W") : QStringLiteral("E"));
}

// A sentence's time field, with milliseconds for a receiver that sends more than one fix a second.
QString timeField(const QTime& t, bool fraction) {
  return t.toString(fraction ? QStringLiteral("hhmmss.zzz") : QStringLiteral("hhmmss"));
}

QString withChecksum(QString line) { return AppendNmeaChecksum(line) + QStringLiteral("\r\n"); }

// A GGA sentence of a receiver at `lat`, `lon` (degrees) with `decimals` decimals of minutes,
// its time with milliseconds when it sends more than one fix a second; no time: its field empty.
QString ggaLine(const QTime& t, bool fraction, double lat, double lon, int decimals = 5) {
  return withChecksum(QStringLiteral("$GPGGA,%1,%2,1,08,0.9,1,M,46,M,,")
                          .arg(timeField(t, fraction), positionFields(lat, lon, decimals)));
}

// Where a vessel is `hours` after leaving `lat`, `lon` at `knots` on `course`.
struct Place {
  double lat = 0, lon = 0;
};
Place sailed(double lat, double lon, double course, double knots, double hours) {
  NavCalcRecord nc;
  nc.FromLat = lat;
  nc.FromLon = lon;
  nc.Course = course;
  nc.Distance = knots * hours;
  EXPECT_TRUE(RhumbLineDestination(nc));
  return Place{nc.ToLat, nc.ToLon};
}

double courseOff(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// A GPS that sends GGA alone, at 1 to 10 fixes a second, 0.5 to 6 knots: its speed and course
// are those of a run long enough to lie beyond the noise of its fixes. The step from one fix to
// the next (0.41 m at 5 fixes a second and 4 kn) says only which way the noise went: under way
// the course is within a degree of the vessel's own from its first seconds on, at every fix
// after, and the speed reads right; standing still, its fix unchanging or wandering by
// decimetres, the speed is 0.0 and there is no course. Every row runs across midnight UTC.
TEST_F(Sentences, GgaAloneHasTheCourseOfARunBeyondTheNoiseAtEveryRate) {
  struct Case {
    int hz;
    double knots;    // 0: standing
    double jitterM;  // each fix off by up to this many metres north and east
    int decimals;    // of the minutes
  };
  std::vector<Case> cases;
  for (const int hz : {1, 5, 10}) {
    for (const double knots : {0.5, 1.0, 3.0, 6.0}) cases.push_back({hz, knots, 0, 5});
    cases.push_back({hz, 0, 0, 4});
    cases.push_back({hz, 0, 0.3, 5});
  }
  // A yacht's fix wanders as it sails too: the course still stands within a few degrees.
  cases.push_back({10, 6.0, 0.1, 5});
  int row = 0;
  for (const Case& c : cases) {
    const double course = std::fmod(17 + 71.0 * row, 360);  // all round the compass
    quint32 seed = quint32(2654435761u * unsigned(++row));
    const auto jitter = [&] {
      seed = seed * 1664525u + 1013904223u;
      return (double(seed >> 8) / double(1 << 24) * 2 - 1) * c.jitterM;
    };
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.knots << " kn on " << course << ", jitter " << c.jitterM
                                    << " m");
    test::FreshNmeaState fresh;
    test::ScopedFixClock clock;
    NmeaInput input;
    const QTime start(23, 59, 50);
    const bool wandering = c.jitterM > 0 && c.knots > 0;
    for (int k = 0; k < 20 * c.hz; ++k) {
      const double t = double(k) / c.hz;
      const Place p = sailed(52.5, 4.5, course, c.knots, t / 3600);
      const double north = jitter(), east = jitter();
      const double lat = p.lat + north / 1852 / 60;
      const double lon = p.lon + east / 1852 / 60 / std::cos(lat * M_PI / 180);
      clock.advance(1.0 / c.hz);
      test::Feed(input, ggaLine(start.addMSecs(k * 1000 / c.hz), c.hz > 1, lat, lon, c.decimals));
      const Readings r;
      const std::optional<float> sog = r.Sog(), cog = r.Cog();
      const MainWindowState& w = shared().mainwin;
      if (c.knots == 0) {
        // Two seconds tell a receiver standing still from a slow yacht; before, nothing is known.
        if (t >= 2) {
          ASSERT_TRUE(sog.has_value()) << "fix " << k;
        }
        if (!sog) continue;
        ASSERT_EQ(*sog, 0.0f) << "fix " << k;
        ASSERT_FALSE(cog.has_value()) << "fix " << k << ": " << *cog;
        ASSERT_EQ(w.PanelSpeed, QStringLiteral("0.0 Kts"));
        ASSERT_TRUE(w.PanelCourse.isEmpty()) << w.PanelCourse.toStdString();
      } else if (t >= (c.knots < 1 ? 10 : 5)) {
        ASSERT_TRUE(sog.has_value() && cog.has_value()) << "fix " << k;
        ASSERT_LT(courseOff(*cog, course), wandering ? 4.0 : 1.0) << "fix " << k << ": " << *cog;
        ASSERT_NEAR(*sog, c.knots, c.knots * (wandering ? 0.06 : 0.02)) << "fix " << k;
        ASSERT_FALSE(w.PanelCourse.isEmpty());
      } else if (!wandering) {
        // In its first seconds the run may still be within the noise (0.0 and no course); once
        // beyond it, its course and speed are near enough right.
        if (sog && *sog == 0) {
          ASSERT_FALSE(cog.has_value()) << "fix " << k;
        }
        if (cog) {
          ASSERT_LT(courseOff(*cog, course), 3.0) << "fix " << k << ": " << *cog;
        }
        if (sog && *sog != 0) {
          ASSERT_NEAR(*sog, c.knots, c.knots * 0.05) << "fix " << k;
        }
      }
    }
  }
  // Standing still, then a sentence of the receiver's that carries a course: it is shown.
  test::FreshNmeaState fresh;
  test::ScopedFixClock clock;
  for (const char* t : {"120000", "120001", "120002", "120003"}) {
    clock.advance(1);
    Handle(QStringLiteral("$GPGGA,%1,0030.0000,N,00100.0100,E,1,08,0.9,1,M,1,M,,").arg(QLatin1String(t)));
  }
  ASSERT_EQ(Readings().Sog(), std::optional<float>(0.0f));
  ASSERT_FALSE(Readings().Cog().has_value());
  Handle(QStringLiteral("$GPVTG,270.0,T,,M,0.1,N,,K"));
  EXPECT_EQ(Readings().Cog(), std::optional<float>(270.0f));
}

// What a GGA-only receiver does besides sailing on: a late sentence, a fix without its time, a
// silence, a fix that jumps, its clock set back, another receiver in its place. At every fix
// its speed and course are right or not there, never those of a run across the event; a few
// seconds on they are right again.
TEST_F(Sentences, GgaRunKeepsToOneReceiversFixesInOrder) {
  struct Case {
    const char* what;
    // What happens at the 10th second; returns the time and place shift for what follows.
    std::function<void(NmeaInput&, test::ScopedFixClock&, QTime&, double& lat, double& lon)> event;
  };
  constexpr double kCourse = 200, kKnots = 6;
  constexpr int kHz = 5;
  const auto feedAt = [](NmeaInput& input, const QTime& t, double lat, double lon) {
    test::Feed(input, ggaLine(t, true, lat, lon));
  };
  const std::vector<Case> cases = {
      {"nothing happens", nullptr},
      {"a sentence of a second ago comes late",
       [&](NmeaInput& input, test::ScopedFixClock&, QTime& start, double& lat, double& lon) {
         const Place p = sailed(lat, lon, kCourse, kKnots, 9.0 / 3600);
         feedAt(input, start.addSecs(9), p.lat, p.lon);
       }},
      {"a fix without its time",
       [&](NmeaInput& input, test::ScopedFixClock&, QTime& start, double& lat, double& lon) {
         const Place p = sailed(lat, lon, kCourse, kKnots, 10.0 / 3600);
         test::Feed(input, ggaLine(QTime(), true, p.lat, p.lon));
       }},
      {"a silence of 90 s under way",
       [&](NmeaInput&, test::ScopedFixClock& clock, QTime& start, double& lat, double& lon) {
         clock.advance(90);
         start = start.addSecs(90);
         const Place p = sailed(lat, lon, kCourse, kKnots, 90.0 / 3600);
         lat = p.lat;
         lon = p.lon;
       }},
      {"the fix jumps 2 miles and stays there",
       [&](NmeaInput&, test::ScopedFixClock&, QTime&, double& lat, double&) { lat += 2.0 / 60; }},
      {"the receiver's clock is set back an hour",
       [&](NmeaInput&, test::ScopedFixClock&, QTime& start, double&, double&) { start = start.addSecs(-3600); }},
      {"another receiver 15 m abeam in its place",
       [&](NmeaInput& input, test::ScopedFixClock&, QTime&, double& lat, double& lon) {
         input.StopCommunication();
         NmeaInput::ResetInputData();
         shared().mainwin.CommOn = true;
         const Place p = sailed(lat, lon, kCourse + 90, 15.0 / 1852, 1);
         lat = p.lat;
         lon = p.lon;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FreshNmeaState fresh;
    test::ScopedFixClock clock;
    NmeaInput input;
    QTime start(12, 0);
    double lat = 52.5, lon = 4.5;
    int sinceEvent = -1;  // fixes since the event
    for (int k = 0; k < 25 * kHz; ++k) {
      if (k == 10 * kHz) {
        if (c.event) c.event(input, clock, start, lat, lon);
        sinceEvent = 0;
      }
      const double t = double(k) / kHz;
      const Place p = sailed(lat, lon, kCourse, kKnots, t / 3600);
      clock.advance(1.0 / kHz);
      feedAt(input, start.addMSecs(k * 1000 / kHz), p.lat, p.lon);
      if (sinceEvent >= 0) ++sinceEvent;
      if (k == 0) continue;
      const Readings r;
      const std::optional<float> sog = r.Sog(), cog = r.Cog();
      const bool settled = (k >= 3 * kHz && k < 10 * kHz) || sinceEvent > 3 * kHz;
      if (settled) {
        ASSERT_TRUE(sog.has_value() && cog.has_value()) << "fix " << k;
      }
      // A run only just beyond the noise (a metre) is right within its last decimal's steps.
      if (cog) {
        ASSERT_LT(courseOff(*cog, kCourse), settled ? 1.0 : 2.0) << "fix " << k << ": " << *cog;
      }
      if (sog && (*sog != 0 || settled)) {
        ASSERT_NEAR(*sog, kKnots, settled ? 0.1 : 0.3) << "fix " << k;
      }
      if (sog && *sog == 0) {
        ASSERT_FALSE(cog.has_value()) << "fix " << k;
      }
    }
  }
}

// Whose speed and course the vessel has where a receiver's sentences carry them (RMC, VTG) and
// its GGA fixes run as well: the sentences' while theirs is current, never the run's in
// between, however the rates mix; the run's once none is current (a multiplexer whose RMC
// source died, a receiver set to send GGA alone), and the sentences' again from the first
// that comes back. A change takes the readings from the phase before's to the new ones once,
// with nothing between: the sentences' stay current for their pace and ten seconds. The
// sentences here tell another speed and course than the fixes run (RMC 6.0 kn on 135, VTG
// 5.0 kn on 200, the fixes 4.0 kn on 045), so each reading says whose it is.
TEST_F(Sentences, SpeedAndCourseAreTheSentencesWhileCurrentElseTheGgaRuns) {
  enum class Whose { None, Rmc, Vtg, Run, Standing };
  struct Phase {
    int seconds;
    int rmcHz, vtgHz, ggaHz;  // 0: not sent
    bool gll, underWay;
    Whose whose;     // what the readings are once settled
    double settleS;  // until then they may still be the phase before's
  };
  struct Case {
    const char* what;
    std::vector<Phase> phases;
  };
  constexpr double kKnots = 4, kCourse = 45;
  const std::vector<Case> cases = {
      {"RMC, then GGA alone", {{20, 1, 0, 1, false, true, Whose::Rmc, 0}, {30, 0, 0, 1, false, true, Whose::Run, 13}}},
      {"GGA alone, RMC again, GGA alone again",
       {{15, 0, 0, 1, false, true, Whose::Run, 5},
        {10, 1, 0, 1, false, true, Whose::Rmc, 0},
        {30, 0, 0, 1, false, true, Whose::Run, 13}}},
      {"VTG with GGA, then GGA alone",
       {{20, 0, 1, 1, false, true, Whose::Vtg, 0}, {30, 0, 0, 1, false, true, Whose::Run, 13}}},
      {"GGA alone, then VTG with it",
       {{15, 0, 0, 5, false, true, Whose::Run, 5}, {15, 0, 1, 5, false, true, Whose::Vtg, 0}}},
      {"RMC at 1 Hz among GGA at 5 Hz, then GGA alone",
       {{20, 1, 0, 5, false, true, Whose::Rmc, 0}, {30, 0, 0, 5, false, true, Whose::Run, 13}}},
      {"RMC and GGA at 10 Hz, then GGA alone",
       {{20, 10, 0, 10, false, true, Whose::Rmc, 0}, {30, 0, 0, 10, false, true, Whose::Run, 12}}},
      // GLL carries no speed or course: beside it, GGA's fixes give them.
      {"GGA and GLL", {{20, 0, 0, 1, true, true, Whose::Run, 5}}},
      {"RMC, GGA and GLL, then RMC stops",
       {{20, 1, 0, 1, true, true, Whose::Rmc, 0}, {30, 0, 0, 1, true, true, Whose::Run, 13}}},
      {"RMC stops as the vessel stops",
       {{20, 1, 0, 1, false, true, Whose::Rmc, 0}, {30, 0, 0, 1, false, false, Whose::Standing, 13}}},
  };
  const auto whose = [&](std::optional<float> sog, std::optional<float> cog) {
    if (!sog && !cog) return Whose::None;
    if (sog == 6.0f && cog == 135.0f) return Whose::Rmc;
    if (sog == 5.0f && cog == 200.0f) return Whose::Vtg;
    if (sog == 0.0f && !cog) return Whose::Standing;
    if (sog && cog && std::fabs(*sog - kKnots) < 0.1 && courseOff(*cog, kCourse) < 1) return Whose::Run;
    return Whose(-1);  // none of these: a mix, or a run across a change
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FreshNmeaState fresh;
    test::ScopedFixClock clock;
    NmeaInput input;
    Place at{52.5, 4.5};
    QTime time(12, 0);
    Whose before = Whose::None;
    for (const Phase& p : c.phases) {
      bool reached = false;
      for (int tick = 0; tick < p.seconds * 10; ++tick) {
        clock.advance(0.1);
        time = time.addMSecs(100);
        if (p.underWay) at = sailed(at.lat, at.lon, kCourse, kKnots, 0.1 / 3600);
        const auto due = [tick](int hz) { return hz > 0 && tick % (10 / hz) == 0; };
        const QString t = timeField(time, p.ggaHz > 1 || p.rmcHz > 1);
        QString text;
        if (due(p.ggaHz)) text += ggaLine(time, p.ggaHz > 1 || p.rmcHz > 1, at.lat, at.lon);
        if (p.gll && due(p.ggaHz))
          text += withChecksum(QStringLiteral("$GPGLL,%1,%2,A,A").arg(positionFields(at.lat, at.lon), t));
        if (due(p.rmcHz))
          text += withChecksum(
              QStringLiteral("$GPRMC,%1,A,%2,6.0,135.0,150724,,,A").arg(t, positionFields(at.lat, at.lon)));
        if (due(p.vtgHz)) text += withChecksum(QStringLiteral("$GPVTG,200.0,T,,M,5.0,N,,K,A"));
        if (text.isEmpty()) continue;
        test::Feed(input, text);
        const Readings r;
        const Whose now = whose(r.Sog(), r.Cog());
        const double s = tick / 10.0;
        const auto shown = [&] {
          return testing::Message() << s << " s into the phase: sog " << r.Sog().value_or(-1) << ", cog "
                                    << r.Cog().value_or(-1);
        };
        if (now == p.whose) {
          reached = true;
          continue;
        }
        ASSERT_FALSE(reached) << "back from the new readings " << shown();
        ASSERT_EQ(now, before) << shown();
        ASSERT_LT(s, p.settleS) << "still the phase before's " << shown();
      }
      ASSERT_TRUE(reached);
      before = p.whose;
    }
  }
}

// Far from Greenwich a degree of longitude in single precision moves in steps of a metre and a
// half, a third of what a boat at 6 knots runs in a second: the speed comes from the
// sentences' own degrees. Due east at 6 knots at 1 Hz, off Wellington and across 180°.
TEST_F(Sentences, GgaAloneGivesTheSpeedFarFromGreenwichAndAcross180) {
  const double lat = -(41 + 17.0 / 60);
  const double perSecond = 6.0 / 3600 / 60 / std::cos(lat * M_PI / 180);  // degrees of longitude
  for (const double startLon : {174.8, 179.995}) {
    SCOPED_TRACE(startLon);
    test::FreshNmeaState fresh;  // a new shared state: the fixture's references are not its
    for (int k = 0; k < 8; ++k) {
      double lon = startLon + k * perSecond;
      if (lon > 180) lon -= 360;
      const double a = std::fabs(lon);
      const int d = int(a);
      Handle(QStringLiteral("$GPGGA,1200%1,4117.00000,S,%2%3,%4,1,08,0.9,1,M,1,M,,")
                 .arg(k, 2, 10, QLatin1Char('0'))
                 .arg(d, 3, 10, QLatin1Char('0'))
                 .arg((a - d) * 60, 8, 'f', 5, QLatin1Char('0'))
                 .arg(lon < 0 ? QLatin1Char('W') : QLatin1Char('E')));
      if (k == 0) continue;
      EXPECT_NEAR(Measured(shared().nav).Sog, 6.0, 0.06) << "fix " << k;
      EXPECT_NEAR(Measured(shared().nav).Cog, 90.0, 0.5) << "fix " << k;
    }
  }
}

TEST_F(Sentences, PositionFieldsOutOfRangeCountBad) {
  Measured(n).CurrentLat = 1;
  Handle(QStringLiteral("$GPGGA,123519,9107.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  Handle(QStringLiteral("$GPGLL,4807.038,n,01131.000,E,123519,A"));
  Handle(QStringLiteral("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394"));  // 10 data fields: too few
  EXPECT_EQ(Bad(SlotGGA), 1);
  EXPECT_EQ(Bad(SlotGLL), 1);
  EXPECT_EQ(Bad(SlotRMC), 1);
  EXPECT_EQ(Measured(n).CurrentLat, 1.0f);
  EXPECT_EQ(Measured(n).Sog, 0.0f);  // the short RMC changed nothing
}

TEST_F(Sentences, RmcTimeAndDateMoveWithTheLocalTimeSetting) {
  struct Case {
    int localTime;
    const char* line;
    QTime time;
    const char* date;
  };
  const Case cases[] = {
      {2, "$GPRMC,233000,A,4807.038,N,01131.000,E,022.4,084.4,311203,003.1,W", QTime(1, 30), "01-01-2004"},
      {-5, "$GPRMC,003000,A,4807.038,N,01131.000,E,022.4,084.4,010304,003.1,W", QTime(19, 30), "02-29-2004"},
      {0, "$GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,150795,003.1,W", QTime(12, 0), "07-15-1995"},
  };
  for (const Case& c : cases) {
    shared().settings.LocalTime = int16_t(c.localTime);
    Handle(QLatin1String(c.line));
    EXPECT_EQ(Measured(n).ReceiverTime, c.time) << c.line;
    EXPECT_EQ(Measured(n).ReceiverDate, QLatin1String(c.date)) << c.line;
    EXPECT_EQ(w.PanelDate, QLatin1String(c.date)) << c.line;
  }
  EXPECT_FLOAT_EQ(Measured(n).Sog, 22.4f);
  EXPECT_FLOAT_EQ(Measured(n).Cog, 84.4f);
  EXPECT_FLOAT_EQ(n.NmeaVariation, -3.1f);
  EXPECT_FALSE(n.UsePcDate);
}

TEST_F(Sentences, VtgSpeedFromKnotsOrKilometres) {
  Handle(QStringLiteral("$GPVTG,054.7,T,034.4,M,,N,18.52,K"));
  EXPECT_FLOAT_EQ(Measured(n).Sog, 10.0f);
  EXPECT_FLOAT_EQ(Measured(n).Cog, 54.7f);
  EXPECT_EQ(w.PanelCourse, QStringLiteral("54.7° T"));
  Handle(QStringLiteral("$GPVTG,,T,,M,,N,,K,N*2C"));  // no-fix VTG keeps what was there
  EXPECT_FLOAT_EQ(Measured(n).Sog, 10.0f);
  EXPECT_FLOAT_EQ(Measured(n).Cog, 54.7f);
}

TEST_F(Sentences, GsaAndGsvDescribeTheSatellites) {
  Handle(QStringLiteral("$GPGSA,A,3,07,08,10,16,20,21,26,27,29,76,75,70,,0.60,0.90"));
  EXPECT_EQ(Measured(n).FixMode, QStringLiteral("A"));
  EXPECT_EQ(Measured(n).FixType, 3);
  EXPECT_EQ(Measured(n).Pdop, 0.0f);
  EXPECT_FLOAT_EQ(Measured(n).Hdop, 0.6f);

  Handle(QStringLiteral("$GPGSV,3,1,11,07,10,333,39,08,12,279,35,10,16,158,33,16,74,249,37*7B"));
  EXPECT_EQ(Measured(n).SatellitesInView, 11);
  EXPECT_EQ(Measured(n).Satellites.size(), 12u);
  Handle(QStringLiteral("$GPGSV,3,2,11,20,36,138,34,21,66,078,39,26,57,179,33,27,45,281,38"));
  // The last message of the cycle carries three satellites and no empty groups.
  Handle(QStringLiteral("$GPGSV,3,3,11,29,11,091,46,76,48,226,32,75,14,188,"));
  EXPECT_EQ(Bad(SlotGSV), 0);
  EXPECT_EQ(Measured(n).Satellites[8].Prn, 29);
  EXPECT_EQ(Measured(n).Satellites[10].Prn, 75);
  EXPECT_EQ(Measured(n).Satellites[10].Snr, 0);
  EXPECT_FLOAT_EQ(Measured(n).Satellites[9].Azimuth, 226.0f);
  EXPECT_EQ(Measured(n).Satellites[3].Elevation, 74);

  // A message number beyond the announced satellites is refused, not written past the end.
  Handle(QStringLiteral("$GPGSV,9,9,11,31,11,091,46"));
  EXPECT_EQ(Bad(SlotGSV), 1);
  // An absurd count is refused instead of sizing the table to it.
  Handle(QStringLiteral("$GPGSV,1,1,99999,31,11,091,46"));
  EXPECT_EQ(Bad(SlotGSV), 2);
  EXPECT_EQ(Measured(n).Satellites.size(), 12u);
}

// ---- Instruments -------------------------------------------------------------------

TEST_F(Sentences, DepthFromFeetMetresAndOffset) {
  struct Case {
    const char* units;
    const char* line;
    float depth;
    float feet;
    const char* panel;
  };
  const Case cases[] = {
      {"Nm", "$SDDBT,10.0,f,3.0,M,,F", 3.0f, 10.0f, "10.0Ft"}, {"Nm", "$SDDBT,,f,3.048,M,,F", 3.048f, 10.0f, "10.0Ft"},
      {"Nm", "$SDDBS,,f,2.0,M,,F", 2.0f, 6.5617f, "6.6Ft"},    {"Nm", "$SDDBK,20.0,f,,M,,F", 6.096f, 20.0f, "20.0Ft"},
      {"Km", "$SDDPT,5.0,0.5", 5.5f, 18.0446f, "5.5m"},
  };
  for (const Case& c : cases) {
    shared().settings.Units = QLatin1String(c.units);
    Handle(QLatin1String(c.line));
    EXPECT_NEAR(Measured(n).Depth, c.depth, 1e-3) << c.line;
    EXPECT_NEAR(Measured(n).DepthFeet, c.feet, 1e-3) << c.line;
    EXPECT_EQ(w.PanelDepth, QLatin1String(c.panel)) << c.line;
  }
}

TEST_F(Sentences, HeadingToSteerRaisesALogRowOnChange) {
  Handle(QStringLiteral("$APHSC,,T,123.4,M"));
  ASSERT_EQ(w.LogQueue.size(), 1u);
  EXPECT_EQ(w.LogQueue.rows().back().type, QStringLiteral("Autopilot"));
  EXPECT_EQ(w.LogQueue.rows().back().memo, QStringLiteral("Autopilot locked on 123.4"));
  EXPECT_FLOAT_EQ(n.HscHeading, 123.4f);
  w.LogQueue.clear();
  Handle(QStringLiteral("$APHSC,,T,123.4,M"));
  EXPECT_FALSE(w.LogQueue.pending());
  Handle(QStringLiteral("$APHSC,,T,-1,M"));
  ASSERT_EQ(w.LogQueue.size(), 1u);
  EXPECT_EQ(w.LogQueue.rows().back().memo, QStringLiteral("Autopilot unlocked"));
}

TEST_F(Sentences, BarometerInMillibarsOrBars) {
  Handle(QStringLiteral("$WIMMB,,I,1013,B"));
  EXPECT_FLOAT_EQ(Measured(n).Pressure, 1013.0f);
  EXPECT_EQ(w.PanelPressure, QStringLiteral("1013Mb"));
  // Instruments following the standard give bars.
  Handle(QStringLiteral("$WIMMB,29.9870,I,1.0154,B*75"));
  EXPECT_FLOAT_EQ(Measured(n).Pressure, 1015.4f);
  Handle(QStringLiteral("$WIMMB,,I,,B"));
  EXPECT_EQ(Measured(n).Pressure, 0.0f);
}

TEST_F(Sentences, WaterHeadingAndTemperature) {
  shared().settings.Variation = 2;
  Handle(QStringLiteral("$VWVHW,,T,100.0,M,6.5,N,,K"));
  EXPECT_FLOAT_EQ(Measured(n).HeadingMag, 100.0f);
  EXPECT_FLOAT_EQ(Measured(n).HeadingTrue, 102.0f);  // compass heading with 2 degrees east variation
  EXPECT_FLOAT_EQ(Measured(n).SpeedWater, 6.5f);
  EXPECT_EQ(w.PanelSpeedWater, QStringLiteral("6.5Kts"));
  Handle(QStringLiteral("$SDVHW,231.3,T,229.9,M,,N,12.964,K*71"));
  EXPECT_FLOAT_EQ(Measured(n).HeadingTrue, 231.3f);
  EXPECT_NEAR(Measured(n).SpeedWater, 7.0, 1e-4);
  Handle(QStringLiteral("$HCHDM,229.9,M"));
  EXPECT_EQ(w.PanelCourseWater, QStringLiteral("229.9°"));
  Handle(QStringLiteral("$SDMTW,17.5,C"));
  EXPECT_EQ(w.PanelTemp, QStringLiteral("17.5°C"));
}

TEST_F(Sentences, AnEmptyFieldShowsNothingButStaysZeroForTheSums) {
  // The chart plotter of bundg_zeus_9.log sends "$SDMTW,,C": its water temperature was 0.0 °C.
  struct Case {
    const char *filled, *empty;
    QString MainWindowState::*panel;
    bool MeasuredValues::*isEmpty;
    float MeasuredValues::*value;
    ValuePace NavigationState::*pace;
    const char* shown;
  } cases[] = {
      {"$SDMTW,17.5,C", "$SDMTW,,C", &MainWindowState::PanelTemp, &MeasuredValues::WaterTempEmpty,
       &MeasuredValues::WaterTemp, &NavigationState::WaterTempPace, "17.5°C"},
      {"$WIMMB,,I,1013,B", "$WIMMB,,I,,B", &MainWindowState::PanelPressure, &MeasuredValues::PressureEmpty,
       &MeasuredValues::Pressure, &NavigationState::PressurePace, "1013Mb"},
      {"$HCHDM,229.9,M", "$HCHDM,,M", &MainWindowState::PanelCourseWater, &MeasuredValues::HeadingMagEmpty,
       &MeasuredValues::HeadingMag, &NavigationState::HeadingMagPace, "229.9°"},
      {"$GPHDT,231.3,T", "$GPHDT,,T", nullptr, &MeasuredValues::HeadingTrueEmpty, &MeasuredValues::HeadingTrue,
       &NavigationState::HeadingTruePace, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.empty);
    Handle(QString::fromUtf8(c.filled));
    EXPECT_FALSE(Measured(n).*c.isEmpty);
    EXPECT_TRUE(ValueIsCurrent(n.*c.pace));
    if (c.panel) EXPECT_EQ(w.*c.panel, QString::fromUtf8(c.shown));
    // An empty field is no reading: the value is not current, whatever came before it.
    Handle(QString::fromUtf8(c.empty));
    EXPECT_TRUE(Measured(n).*c.isEmpty);
    EXPECT_FALSE(ValueIsCurrent(n.*c.pace));
    EXPECT_EQ(Measured(n).*c.value, 0.0f);
    if (c.panel) EXPECT_EQ(w.*c.panel, QString());
    Handle(QString::fromUtf8(c.filled));
    EXPECT_FALSE(Measured(n).*c.isEmpty);
    EXPECT_TRUE(ValueIsCurrent(n.*c.pace));
  }
  // A true heading computed from the magnetic one has a value; a speed log's VHW without
  // headings leaves it so (its headings are the compass's, not the log's).
  Handle(QStringLiteral("$SDVHW,,T,229.9,M,6.6,N,,K"));
  EXPECT_FALSE(Measured(n).HeadingTrueEmpty);
  Handle(QStringLiteral("$SDVHW,,T,,M,6.6,N,,K"));
  EXPECT_FALSE(Measured(n).HeadingTrueEmpty);
  EXPECT_TRUE(ValueIsCurrent(n.HeadingTruePace));
  EXPECT_FLOAT_EQ(Measured(n).HeadingMag, 229.9f);
}

// Each instrument value is current at the pace its source sends it, through its own sentence
// kind: an instrument every two seconds is current for two and ten more, then no longer (its
// status-bar panel empties), until it sends again; nothing of a source that stopped, or of the
// source before a new one, is current.
TEST_F(Sentences, EachInstrumentValueIsCurrentAtItsSourcesOwnPace) {
  const struct {
    const char* line;
    ValuePace NavigationState::*pace;
    QString MainWindowState::*panel;
  } cases[] = {
      {"$SDDBT,18.0,f,5.4,M,3.0,F", &NavigationState::DepthPace, &MainWindowState::PanelDepth},
      {"$SDDBK,18.0,f,5.4,M,3.0,F", &NavigationState::DepthPace, &MainWindowState::PanelDepth},
      {"$SDDPT,5.3,0.4,", &NavigationState::DepthPace, &MainWindowState::PanelDepth},
      {"$SDMTW,17.5,C", &NavigationState::WaterTempPace, &MainWindowState::PanelTemp},
      {"$WIMMB,29.9870,I,1.0154,B", &NavigationState::PressurePace, &MainWindowState::PanelPressure},
      {"$HCHDM,229.9,M", &NavigationState::HeadingMagPace, &MainWindowState::PanelCourseWater},
      {"$GPHDT,231.3,T", &NavigationState::HeadingTruePace, nullptr},
      {"$SDVHW,231.3,T,229.9,M,6.6,N,12.2,K", &NavigationState::SpeedWaterPace, &MainWindowState::PanelSpeedWater},
      {"$SDVHW,231.3,T,229.9,M,6.6,N,12.2,K", &NavigationState::HeadingTruePace, &MainWindowState::PanelCourseWater},
      {"$IIVWR,57.5,R,13.0,N,6.7,M,24.1,K", &NavigationState::WindPace, &MainWindowState::PanelWind},
      {"$WIMWV,57.5,R,13.0,N,A", &NavigationState::WindPace, &MainWindowState::PanelWind},
      {"$SDVLW,1109.4,N,393.6,N", &NavigationState::LogPace, nullptr},
  };
  test::ScopedFixClock clock;
  NmeaInput input;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    test::ResetNmeaState();
    QString line = QLatin1String(c.line);
    const QString sent = AppendNmeaChecksum(line) + QStringLiteral("\r\n");
    const auto current = [&] { return ValueIsCurrent(shared().nav.*c.pace); };
    const auto panel = [&] { return c.panel ? shared().mainwin.*c.panel : QStringLiteral("none"); };
    EXPECT_FALSE(current());  // never received
    for (int i = 0; i < 4; ++i) {
      if (i > 0) clock.advance(2);
      test::Feed(input, sent);
      EXPECT_TRUE(current());
    }
    EXPECT_FALSE(panel().isEmpty());
    clock.advance(11.9);
    ClearStaleInstrumentPanels();
    EXPECT_TRUE(current());
    EXPECT_FALSE(panel().isEmpty());
    clock.advance(0.2);
    EXPECT_FALSE(current());
    ClearStaleInstrumentPanels();
    if (c.panel) EXPECT_TRUE(panel().isEmpty());
    test::Feed(input, sent);
    EXPECT_TRUE(current());
    // The input stops: its last values are no longer current, nor are they the next source's.
    EndFixSource(shared().nav, clock.now);
    clock.advance(0.1);
    EXPECT_FALSE(current());
    StartFixSource(shared().nav, false, clock.now);
    EXPECT_FALSE(current());
  }
}

TEST_F(Sentences, RelativeWindGivesDirection) {
  struct Case {
    const char* heading;
    const char* line;
    float direction;
    float speed;
  };
  const Case cases[] = {
      {"$HCHDM,10,M", "$IIVWR,30,L,12.0,N,,M,,K", 340, 12.0f},
      {"$HCHDM,270,M", "$IIVWR,170,R,,N,10,M,,K", 80, 19.4384f},
      {"$HCHDM,0,M", "$IIVWR,45,r,,N,,M,37.04,K", 45, 20.0f},
  };
  for (const Case& c : cases) {
    Handle(QLatin1String(c.heading));
    Handle(QLatin1String(c.line));
    EXPECT_NEAR(Measured(n).WindDirection, c.direction, 1e-3) << c.line;
    EXPECT_NEAR(Measured(n).WindSpeed, c.speed, 1e-3) << c.line;
  }
}

TEST_F(Sentences, MwvRelativeWindFillsTheApparentWindAndTheTheoreticalOneIsLeft) {
  struct Case {
    const char* heading;
    const char* line;
    float direction, speed, angle;
    const char* side;
  };
  // Angles clockwise from the bow; units N, M (m/s) and K (km/h).
  const Case cases[] = {
      {"$HCHDM,229.9,M", "$WIMWV,57.5,R,13.0,N,A", 287.4f, 13.0f, 57.5f, "R"},
      {"$HCHDM,10,M", "$WIMWV,330,R,10,M,A", 340, 19.4384f, 30, "L"},
      {"$HCHDM,0,M", "$WIMWV,45,R,37.04,K,A", 45, 20.0f, 45, "R"},
  };
  for (const Case& c : cases) {
    Handle(QLatin1String(c.heading));
    Handle(QLatin1String(c.line));
    EXPECT_NEAR(Measured(n).WindDirection, c.direction, 1e-3) << c.line;
    EXPECT_NEAR(Measured(n).WindSpeed, c.speed, 1e-3) << c.line;
    EXPECT_NEAR(Measured(n).WindAngle, c.angle, 1e-3) << c.line;
    EXPECT_EQ(Measured(n).WindSide, QLatin1String(c.side)) << c.line;
  }
  // The theoretical wind and an invalid reading change nothing and are not bad.
  Handle(QStringLiteral("$WIMWV,96.6,T,11.2,N,A"));
  Handle(QStringLiteral("$WIMWV,10,R,50,N,V"));
  EXPECT_NEAR(Measured(n).WindSpeed, 20.0f, 1e-3);
  EXPECT_NEAR(Measured(n).WindDirection, 45.0f, 1e-3);
  EXPECT_EQ(Bad(SlotVWR), 0);
}

// A wind instrument measures off the bow; the direction needs the heading there is: the
// magnetic one, else the true one less the variation, else the course over ground.
TEST_F(Sentences, WindIsReckonedFromTheHeadingThereIs) {
  struct Case {
    const char* what;
    float variationSetting;
    std::vector<const char*> lines;  // the last one is the wind
    float direction;                 // degrees magnetic
  };
  const char* rmc = "$GPRMC,120000,A,5200.000,N,00430.000,E,6.0,90.0,150724,,,A";
  const char* rmcEast10 = "$GPRMC,120000,A,5200.000,N,00430.000,E,6.0,90.0,150724,10.0,E,A";
  const char* rmcWest10 = "$GPRMC,120000,A,5200.000,N,00430.000,E,6.0,90.0,150724,10.0,W,A";
  const char* vwr = "$IIVWR,45.0,R,10.0,N,5.1,M,18.5,K";
  const Case cases[] = {
      {"course only", 0, {rmc, vwr}, 135},
      {"course, variation 10 E", 0, {rmcEast10, vwr}, 125},
      {"course, variation 10 W", 0, {rmcWest10, vwr}, 145},
      {"course, variation set to 4 E over the receiver's", 4, {rmcEast10, vwr}, 131},
      {"course only, MWV", 0, {rmc, "$WIMWV,315.0,R,10.0,N,A"}, 45},
      {"course only, wind on the port bow", 0, {rmc, "$IIVWR,100.0,L,10.0,N,,M,,K"}, 350},
      {"true heading alone", 0, {rmc, "$HEHDT,100.0,T", vwr}, 145},
      {"true heading, variation 10 E", 0, {rmcEast10, "$HEHDT,100.0,T", vwr}, 135},
      {"log's true heading alone", 0, {rmc, "$VWVHW,100.0,T,,M,6.0,N,11.1,K", vwr}, 145},
      {"log without headings", 0, {rmc, "$VWVHW,,T,,M,6.0,N,11.1,K", vwr}, 135},
      {"empty magnetic heading", 0, {rmc, "$HCHDM,,M", vwr}, 135},
      {"magnetic heading over the true one and the course", 0, {rmcEast10, "$HEHDT,100.0,T", "$HCHDM,30.0,M", vwr}, 75},
      {"log's magnetic heading", 0, {rmcEast10, "$VWVHW,,T,30.0,M,6.0,N,11.1,K", vwr}, 75},
  };
  for (const Case& c : cases) {
    test::ResetNmeaState();  // a boat of its own: the fixture's references are gone
    shared().settings.Variation = c.variationSetting;
    for (const char* line : c.lines) Handle(QLatin1String(line));
    EXPECT_NEAR(Measured(shared().nav).WindDirection, c.direction, 1e-3) << c.what;
    EXPECT_EQ(Bad(SlotVWR) + Bad(SlotRMC) + Bad(SlotHDT) + Bad(SlotHDM) + Bad(SlotVHW), 0) << c.what;
  }
}

TEST_F(Sentences, DistanceLogCountsIncrementsAndSurvivesAReset) {
  const char* totals[] = {"100.0", "100.5", "101.0", "3.0", "3.5"};
  const float expected[] = {0, 0.5f, 1.0f, 1.0f, 1.5f};
  for (int i = 0; i < 5; ++i) {
    Handle(QStringLiteral("$VWVLW,%1,N,0.0,N").arg(QLatin1String(totals[i])));
    EXPECT_NEAR(n.LogDistance, expected[i], 1e-4) << totals[i];
  }
}

TEST_F(Sentences, DistanceLogWithoutTotalCountsTheDistanceSinceItsReset) {
  // A chart plotter's VLW: the total empty, the distance since reset filled.
  const char* trips[] = {"545.6", "545.7", "545.7", "545.9"};
  const float expected[] = {0, 0.1f, 0.1f, 0.3f};
  for (int i = 0; i < 4; ++i) {
    Handle(QStringLiteral("$SDVLW,,N,%1,N,1109.4,N,393.6,N").arg(QLatin1String(trips[i])));
    EXPECT_NEAR(n.LogDistance, expected[i], 1e-4) << trips[i];
  }
  EXPECT_EQ(Bad(SlotVLW), 0);
}

TEST_F(Sentences, ZdaSetsTimeAndDate) {
  shared().settings.LocalTime = 1;
  Handle(QStringLiteral("$GPZDA,230000,31,12,2018,00,00"));
  EXPECT_EQ(Measured(n).ReceiverTime, QTime(0, 0));
  EXPECT_EQ(w.PanelDate, QStringLiteral("01-01-2019"));
  // A ZDA without a date keeps the last one.
  Handle(QStringLiteral("$GPZDA,120000,,,,,"));
  EXPECT_EQ(Measured(n).ReceiverDate, QStringLiteral("01-01-2019"));
  EXPECT_EQ(Measured(n).ReceiverTime, QTime(13, 0));
}

TEST_F(Sentences, TwoDigitYearsAreTheGpsErasAndUnplaceableYearsLeaveTheDate) {
  struct Case {
    const char* line;
    const char* date;  // empty: the date before the line stays
  };
  const Case cases[] = {
      // ZDA's year should have four digits; some plotters send two.
      {"$GPZDA,195719,16,04,14,-02,00", "04-16-2014"},
      {"$GPZDA,120000,01,01,2018,00,00", "01-01-2018"},
      {"$GPZDA,120000,06,01,80,00,00", "01-06-1980"},
      {"$GPZDA,120000,31,12,99,00,00", "12-31-1999"},
      {"$GPZDA,120000,01,01,00,00,00", "01-01-2000"},
      {"$GPZDA,120000,31,12,79,00,00", "12-31-2079"},
      {"$GPZDA,120000,16,04,0014,00,00", ""},
      {"$GPZDA,120000,16,04,214,00,00", ""},
      {"$GPZDA,120000,16,04,1979,00,00", ""},
      {"$GPZDA,120000,16,04,4,00,00", ""},
      {"$GPZDA,120000,16,04, 14,00,00", ""},
      {"$GPZDA,094737,20,08,99999999999,-01,00", ""},
      // RMC's year always has two digits: the same era.
      {"$GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,010130,003.1,W", "01-01-2030"},
      {"$GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,311279,003.1,W", "12-31-2079"},
      {"$GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,010180,003.1,W", "01-01-1980"},
      {"$GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,0101-1,003.1,W", ""},
  };
  shared().settings.LocalTime = 0;
  for (const Case& c : cases) {
    w.PanelDate = Measured(n).ReceiverDate = QStringLiteral("07-01-2020");
    const QString before = Measured(n).ReceiverDate;
    const int bad = Bad(SlotZDA) + Bad(SlotRMC);
    Handle(QLatin1String(c.line));
    const QString expected = *c.date ? QLatin1String(c.date) : before;
    EXPECT_EQ(w.PanelDate, expected) << c.line;
    // RMC keeps its raw date field when it cannot read it.
    if (*c.date || QByteArray(c.line).contains("ZDA")) EXPECT_EQ(Measured(n).ReceiverDate, expected) << c.line;
    EXPECT_EQ(Bad(SlotZDA) + Bad(SlotRMC), bad) << c.line;
    EXPECT_EQ(Measured(n).ReceiverTime.hour(), QByteArray(c.line).mid(7, 2).toInt()) << c.line;
  }
}

TEST_F(Sentences, RmbAndRsdAreCheckedOnly) {
  Measured(n).CurrentLat = 5;
  Handle(QStringLiteral("$GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V*20"));
  Handle(QStringLiteral("$GPRMB,A,0.66,L,003,004,9117.24,N,12309.57,W,001.3,052.5,000.5,V"));
  EXPECT_EQ(Count(SlotRMB), 2);
  EXPECT_EQ(Bad(SlotRMB), 1);
  EXPECT_EQ(Measured(n).CurrentLat, 5.0f);

  Handle(QStringLiteral("$RARSD,0,0,0,0,0,0,0,0,1.5,45.0,3.0,N"));  // 14 parts
  EXPECT_EQ(Bad(SlotRSD), 1);
  Handle(QStringLiteral("$RARSD,0,0,0,0,0,0,0,0,1.5,45.0,3.0,N,H"));
  EXPECT_EQ(Bad(SlotRSD), 1);
  EXPECT_FLOAT_EQ(n.RsdCursorRange, 1.5f);
  EXPECT_EQ(n.RsdDisplayRotation, QStringLiteral("H"));
  EXPECT_FLOAT_EQ(n.RsdLat, 5.0f);
}

// ---- Radar targets -------------------------------------------------------------------

TEST_F(Sentences, TtmPlacesTargetsFromTheVessel) {
  // From 0N 0E, 2 nautical miles on true bearing 100.
  const double lat100 = 2 * std::cos(100 * M_PI / 180) / 60, lon100 = 2 * std::sin(100 * M_PI / 180) / 60;
  Measured(n).HeadingTrue = 10;
  Measured(n).Cog = 40;
  RecordFix(n, FixCurrencyNow());
  RecordValue(n, n.MotionPace, FixCurrencyNow());
  RecordValue(n, n.HeadingTruePace, FixCurrencyNow());
  Handle(QStringLiteral("$RATTM,05,2.0,90.0,R,12.5,180.0,T,0.5,4.0,N,TANKER,T,,094736,A"));
  ASSERT_EQ(n.RadarTargetCount, 2);
  const RadarTarget& t = n.RadarTargets[1];
  EXPECT_EQ(t.TargetNumber, 5);
  EXPECT_NEAR(t.TargetLat, lat100, 1e-4);
  EXPECT_NEAR(t.TargetLon, lon100, 1e-4);
  EXPECT_EQ(t.TargetName, QStringLiteral("TANKER"));
  EXPECT_TRUE(shared().chart.RequestPlotRadar);

  // The same report again moves nothing and asks for no redraw.
  shared().chart.RequestPlotRadar = false;
  Handle(QStringLiteral("$RATTM,05,2.0,90.0,R,12.5,180.0,T,0.5,4.0,N,TANKER,T,,094736,A"));
  EXPECT_FALSE(shared().chart.RequestPlotRadar);
  EXPECT_EQ(n.RadarTargetCount, 2);

  // Without a current heading the relative bearing is taken from the course: 40 + 60.
  n.HeadingTruePace = ValuePace{};
  Handle(QStringLiteral("$RATTM,06,3.704,60.0,R,0,0,T,0,0,K,,T,,,A"));
  ASSERT_EQ(n.RadarTargetCount, 3);
  EXPECT_NEAR(n.RadarTargets[2].TargetLat, lat100, 1e-4);
  EXPECT_NEAR(n.RadarTargets[2].TargetLon, lon100, 1e-4);
  EXPECT_FLOAT_EQ(n.RadarTargets[2].TargetDistance, 3.704f);
  // A compass's magnetic heading alone is turned true: 45 + 5 east, then 50 off the bow.
  shared().settings.Variation = 5;
  Handle(QStringLiteral("$HCHDM,45.0,M"));
  Handle(QStringLiteral("$RATTM,09,2.0,50.0,R,0,0,T,0,0,N,,T,,,A"));
  ASSERT_EQ(n.RadarTargetCount, 4);
  EXPECT_NEAR(n.RadarTargets[3].TargetLat, lat100, 1e-4);
  EXPECT_NEAR(n.RadarTargets[3].TargetLon, lon100, 1e-4);
  shared().settings.Variation = 0;

  Handle(QStringLiteral("$RATTM,05,2.0,90.0,T,12.5,180.0,T,0.5,4.0,N,TANKER,L,,094736,A"));
  EXPECT_EQ(n.RadarTargetCount, 4);
  EXPECT_EQ(n.RadarTargets[1].TargetCondition, QStringLiteral("L"));

  // A target that no rhumb line from the vessel reaches (north-east past the pole) is not
  // plotted on the vessel's own place, and an existing target keeps its place.
  const float lat5 = n.RadarTargets[1].TargetLat, lon5 = n.RadarTargets[1].TargetLon;
  Measured(n).CurrentLat = 89.99f;
  const int badBefore = Bad(SlotTTM);
  Handle(QStringLiteral("$RATTM,07,10.0,45.0,T,0,0,T,0,0,N,ICE,T,,,A"));
  Handle(QStringLiteral("$RATTM,05,10.0,45.0,T,0,0,T,0,0,N,TANKER,T,,,A"));
  EXPECT_EQ(Bad(SlotTTM) - badBefore, 2);
  EXPECT_EQ(n.RadarTargetCount, 4);
  EXPECT_EQ(n.RadarTargets[1].TargetLat, lat5);
  EXPECT_EQ(n.RadarTargets[1].TargetLon, lon5);
  EXPECT_EQ(n.RadarTargets[1].TargetCondition, QStringLiteral("L"));

  // Placed only from where the vessel is now and, off the bow, the heading or course of
  // now: from a stale fix or course it would be drawn where it is not. The radar's own
  // range and bearing stand.
  Measured(n).CurrentLat = 0;
  RecordFix(n, FixCurrencyNow());
  n.MotionPace = ValuePace{};
  n.HeadingMagPace = ValuePace{};
  Handle(QStringLiteral("$RATTM,11,2.0,90.0,R,0,0,T,0,0,N,,T,,,A"));
  Handle(QStringLiteral("$RATTM,12,2.0,90.0,T,0,0,T,0,0,N,,T,,,A"));
  ASSERT_EQ(n.RadarTargetCount, 6);
  EXPECT_FALSE(n.RadarTargets[4].TargetPlaced);
  EXPECT_FLOAT_EQ(n.RadarTargets[4].TargetDistance, 2.0f);
  EXPECT_TRUE(n.RadarTargets[5].TargetPlaced);
  n.Fix = ValuePace{};
  StartFixSource(n, false, FixCurrencyNow());
  Handle(QStringLiteral("$RATTM,12,2.0,90.0,T,0,0,T,0,0,N,,T,,,A"));
  EXPECT_FALSE(n.RadarTargets[5].TargetPlaced);
}

// A radar sending TTM each second with the bearing off the bow, a GPS and a compass: the
// target is placed from the fix and heading of now. When they stop while the radar goes on
// the target can no longer be placed, and the chart is asked to redraw without it within the
// fix's pace and ten seconds; when they come back it is placed where its latest report puts
// it, and the chart is asked again.
TEST_F(Sentences, TtmTargetLeavesThePictureWithTheFixAndHeadingAndComesBackWithThem) {
  test::ScopedFixClock clock;
  int second = 0;
  const auto run = [&](bool gpsAndCompass, const char* range) {
    clock.advance(1);
    shared().chart.RequestPlotRadar = false;  // the chart served the last request
    if (gpsAndCompass) {
      const QString t = QTime(12, 0).addSecs(second).toString(QStringLiteral("hhmmss"));
      Handle(QStringLiteral("$GPGGA,%1,5230.0000,N,00430.0000,E,1,08,0.9,1,M,46,M,,").arg(t));
      Handle(QStringLiteral("$HEHDT,0.0,T"));
    }
    ++second;
    Handle(QStringLiteral("$RATTM,01,%1,45.0,R,0,0,T,0,0,N,TGT1,T,,,A").arg(QLatin1String(range)));
    return shared().chart.RequestPlotRadar;
  };
  // How far the target is placed from the vessel, and on which bearing.
  const auto placedAt = [&] {
    const RadarTarget& t = n.RadarTargets[1];
    NavCalcRecord nc{.FromLat = 52.5, .FromLon = 4.5, .ToLat = t.TargetLat, .ToLon = t.TargetLon};
    RhumbLineCourseDistance(nc);
    return std::pair(nc.Distance, nc.Course);
  };

  EXPECT_TRUE(run(true, "0.5"));  // a new target
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(run(true, "0.5")) << "nothing changed";
  ASSERT_EQ(n.RadarTargetCount, 2);
  ASSERT_TRUE(n.RadarTargets[1].TargetPlaced);
  EXPECT_NEAR(placedAt().first, 0.5, 1e-3);
  EXPECT_NEAR(placedAt().second, 45.0, 0.1);

  // GPS and compass cut; the radar goes on and the target closes.
  int unplacedAfter = -1;
  for (int s = 1; s <= 70; ++s) {
    const bool asked = run(false, s < 30 ? "0.25" : "0.1");
    if (unplacedAfter < 0 && !n.RadarTargets[1].TargetPlaced) {
      unplacedAfter = s;
      EXPECT_TRUE(asked) << "the chart is asked to take it away";
    } else if (s > 1) {  // the first report still moved it, to 0.25 from the fix of then
      EXPECT_FALSE(asked) << "second " << s;
    }
  }
  EXPECT_GE(unplacedAfter, 1);
  // The fix is current for its pace and ten seconds; the radar's next report unplaces it.
  EXPECT_LE(unplacedAfter, 1 + 10 + 1);
  EXPECT_FALSE(n.RadarTargets[1].TargetPlaced);
  EXPECT_EQ(n.RadarTargets[1].TargetCondition, QStringLiteral("T")) << "still reported: not lost";
  EXPECT_FLOAT_EQ(n.RadarTargets[1].TargetDistance, 0.1f);

  // Back: placed at the latest range.
  EXPECT_TRUE(run(true, "0.1"));
  ASSERT_TRUE(n.RadarTargets[1].TargetPlaced);
  EXPECT_NEAR(placedAt().first, 0.1, 1e-3);
  EXPECT_NEAR(placedAt().second, 45.0, 0.1);
}

TEST_F(Sentences, TllStoresTheTargetPosition) {
  Measured(n).CurrentLat = -52;
  RecordFix(n, FixCurrencyNow());
  Handle(QStringLiteral("$RATLL,07,5206.000,S,00000.000,E,BUOY,094736,T,"));
  ASSERT_EQ(n.RadarTargetCount, 2);
  const RadarTarget& t = n.RadarTargets[1];
  EXPECT_FLOAT_EQ(t.TargetLat, -52.1f);
  EXPECT_NEAR(t.TargetDistance, 6.0, 0.01);  // 6 minutes of latitude due south
  EXPECT_NEAR(t.TargetBearing, 180.0, 0.1);
  EXPECT_EQ(t.TargetUnits, QStringLiteral("N"));
  // The antimeridian itself is a position; anything past it is not.
  Handle(QStringLiteral("$RATLL,08,5206.000,S,18000.100,E,BUOY,094736,T,"));
  EXPECT_EQ(Bad(SlotTLL), 1);
  EXPECT_EQ(n.RadarTargetCount, 2);
}

TEST_F(Sentences, HandlerFailuresAreCountedNeverThrown) {
  const char* lines[] = {
      "$GPGSA,A,99999999,,,,,,,,,,,,,,,",  // fix type too large for its field
      "$GPTTM,1e400,,,,,,,,,,,,,,",        // target number beyond any range
  };
  for (const char* line : lines) {
    EXPECT_NO_THROW(Handle(QLatin1String(line))) << line;
  }
  EXPECT_EQ(Bad(SlotGSA), 1);
  EXPECT_EQ(Bad(SlotTTM), 1);
}

TEST_F(Sentences, HostileNumbersAreRefusedOrBoundedAndChangeNothingElse) {
  Handle(QStringLiteral("$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A"));
  const float lat = Measured(n).CurrentLat, sog = Measured(n).Sog;
  const QTime time = Measured(n).ReceiverTime;
  struct Case {
    const char* line;
    SentenceSlot slot;
    bool bad;
  };
  const Case cases[] = {
      // Speeds and numbers beyond any vessel or beyond float: the whole sentence is refused.
      {"$GPRMC,094737,A,5251.0093,N,00518.8170,E,1e20,230.5,200818,1.4,E", SlotRMC, true},
      {"$GPRMC,094737,A,5251.0093,N,00518.8170,E,-3,230.5,200818,1.4,E", SlotRMC, true},
      {"$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,1e300,200818,1.4,E", SlotRMC, true},
      {"$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1e9,E", SlotRMC, true},
      // Time fields must be digits: a blank or a bare fraction is no time of day.
      {"$GPRMC, 222519,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E", SlotRMC, true},
      {"$GPGGA,.1,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,", SlotGGA, true},
      {"$GPGLL,5251.0093,N,00518.8170,E,2461xx,A", SlotGLL, true},
      {"$GPZDA,256000,20,08,2018,-01,00", SlotZDA, true},
      // A year no receiver sends: its date is left alone, the time is kept (see below).
      {"$GPZDA,094737,20,08,99999999999,-01,00", SlotZDA, false},
      // A 25-digit number of satellites or messages is out of range, not undefined.
      {"$GPGSV,3,1,1234567890123456789012345,07,10,333,39", SlotGSV, true},
      {"$GPGSV,3,1234567890123456789012345,12,07,10,333,39", SlotGSV, true},
      {"$GPGSV,3,1,30000,07,10,333,39", SlotGSV, true},  // more than any sky holds
      {"$RATTM,1e30,2.0,90.0,R,12.5,180.0,T,0.5,4.0,N,TANKER,T,,094736,A", SlotTTM, true},
      {"$SDDPT,1e38,1e38,", SlotDPT, true},
  };
  for (const Case& c : cases) {
    const int before = Bad(c.slot);
    Handle(QLatin1String(c.line));
    EXPECT_EQ(Bad(c.slot) - before, c.bad ? 1 : 0) << c.line;
    EXPECT_EQ(Measured(n).CurrentLat, lat) << c.line;
    EXPECT_EQ(Measured(n).Sog, sog) << c.line;
    EXPECT_EQ(Measured(n).ReceiverTime, time) << c.line;
  }
}

TEST_F(Sentences, CoursesAreBroughtIntoACircleAtOnce) {
  const struct {
    const char* line;
    float cog;
  } cases[] = {
      {"$GPVTG,1e20,T,,M,5.0,N,,K", float(std::fmod(1e20, 360.0))},
      {"$GPVTG,-90,T,,M,5.0,N,,K", 270},
      {"$GPVTG,720.5,T,,M,5.0,N,,K", 0.5f},
      {"$GPVTG,360,T,,M,5.0,N,,K", 0},
  };
  for (const auto& c : cases) {
    Handle(QLatin1String(c.line));
    EXPECT_NEAR(Measured(n).Cog, c.cog, 1e-3) << c.line;
    EXPECT_GE(Measured(n).Cog, 0.0f);
    EXPECT_LT(Measured(n).Cog, 360.0f);
  }
  EXPECT_EQ(Bad(SlotVTG), 0);
}

TEST_F(Sentences, ALogTotalThatLeapsRestartsTheTripAsAResetDoes) {
  const char* totals[] = {"100.0", "100.5", "1e20", "1e5", "100001.0", "-5", "100001.5"};
  const float expected[] = {0, 0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 2.0f};
  for (int i = 0; i < 7; ++i) {
    Handle(QStringLiteral("$VWVLW,%1,N,0.0,N").arg(QLatin1String(totals[i])));
    EXPECT_NEAR(n.LogDistance, expected[i], 1e-3) << totals[i];
  }
  EXPECT_EQ(Bad(SlotVLW), 2);  // 1e20 and -5 are no totals at all
}

TEST_F(Sentences, RmbWithoutAnActiveDestinationIsReceivedNotBad) {
  for (const char* line : {"$GPRMB,V,,,,,,,,,,,,V,N", "$GPRMB,A,,,,,,,,,,,,V", "$GPRMB,V,0.00,L,,,,,,,,,,V",
                           "$ECRMB,V,0.000,L,,,,,,,,,,V,N"})
    Handle(QLatin1String(line));
  EXPECT_EQ(Count(SlotRMB), 4);
  EXPECT_EQ(Bad(SlotRMB), 0);
}

}  // namespace
}  // namespace bw::nmea
