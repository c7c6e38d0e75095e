// Values that two sentences share age by the sentences that carry them: the fix's mode and
// dilutions by GSA, the sky by GSV, the date by RMC and ZDA (GGA and GLL tell the time alone),
// the course by the sentences that carry one. A table of what a receiver sends, then what
// changes (a sentence stops, or another source follows it), against which readings are there
// a pace and ten seconds later and whose they are: a sentence never makes a value it does not
// carry current, neither its own source's last one nor the source's before.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "nmeatestsupport.h"

namespace bw::nmea {
namespace {

// What a source sends in one second `s`, by sentence.
enum Sends : unsigned {
  Rmc = 1,
  RmcNoCourse = 2,  // speed without a course, as a receiver standing still sends it
  Gga = 4,
  Gll = 8,
  Gsa = 16,
  Gsv = 32,         // two messages, eight satellites: PRN 1 to 8
  GsaOther = 64,    // another receiver's: manual 2D, HDOP 2.5
  GsvOther = 128,   // another receiver's: PRN 20 to 22 in one message
  GsvEmpty = 256,   // every field empty, as a plotter repeats one it has not got
  Vtg = 512,
  GgaUnderWay = 1024  // a GGA of a receiver at 6 kn due east
};

QString second(int s, unsigned on) {
  const QString t = QTime(12, 0).addSecs(s).toString(QStringLiteral("hhmmss"));
  QStringList out;
  if (on & Rmc) out << QStringLiteral("$GPRMC,%1,A,5200.000,N,00430.000,E,6.0,135.0,150724,,,A").arg(t);
  if (on & RmcNoCourse) out << QStringLiteral("$GPRMC,%1,A,5200.000,N,00430.000,E,0.0,,150724,,,A").arg(t);
  if (on & Gga) out << QStringLiteral("$GPGGA,%1,5200.000,N,00430.000,E,1,08,0.9,1,M,46,M,,").arg(t);
  if (on & GgaUnderWay)
    out << QStringLiteral("$GPGGA,%1,5200.00000,N,004%2,E,1,08,0.9,1,M,46,M,,")
               .arg(t)
               .arg(30 + s * 6.0 / 3600 / std::cos(52 * M_PI / 180), 8, 'f', 5, QLatin1Char('0'));
  if (on & Gll) out << QStringLiteral("$GPGLL,5200.000,N,00430.000,E,%1,A,A").arg(t);
  if (on & Vtg) out << QStringLiteral("$IIVTG,224.44,T,224.44,M,5.81,N,,,D");
  if (on & Gsa) out << QStringLiteral("$GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.8,1.0,1.5");
  if (on & GsaOther) out << QStringLiteral("$GPGSA,M,2,20,21,22,,,,,,,,,,3.0,2.5,1.6");
  if (on & Gsv)
    out << QStringLiteral("$GPGSV,2,1,08,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45")
        << QStringLiteral("$GPGSV,2,2,08,05,60,040,44,06,30,120,38,07,12,200,36,08,50,280,42");
  if (on & GsvOther) out << QStringLiteral("$GPGSV,1,1,03,20,40,083,46,21,17,308,41,22,07,344,39,,,,");
  if (on & GsvEmpty) out << QStringLiteral("$GPGSV,,,,,,,,,,,,,,,,,,,");
  QString text;
  for (QString l : out) text += AppendNmeaChecksum(l) + QStringLiteral("\r\n");
  return text;
}

constexpr unsigned kReceiver = Rmc | Gga | Gsa | Gsv;

// Which readings are there, and whose: the HDOP of the fix and the first satellite of the sky.
struct Present {
  bool fix, sky, time, date, sog, cog;
  float hdop = 0;
  int firstPrn = 0;
  bool operator==(const Present&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Present& p) {
  return o << "fix " << p.fix << " sky " << p.sky << " time " << p.time << " date " << p.date << " sog " << p.sog
           << " cog " << p.cog << " hdop " << p.hdop << " first PRN " << p.firstPrn;
}

Present present() {
  const Readings r;
  const auto fix = r.SatelliteFix();
  const auto sky = r.Sky();
  Present p{fix.has_value(), sky.has_value(), r.ReceiverTime().has_value(), r.ReceiverDate().has_value(),
            r.Sog().has_value(), r.Cog().has_value()};
  if (fix) p.hdop = fix->hdop;
  if (sky)
    for (int i = 0; i < sky->inView && i < int(sky->satellites.size()); ++i)
      if (sky->satellites[size_t(i)].Prn != 0) {
        p.firstPrn = sky->satellites[size_t(i)].Prn;
        break;
      }
  return p;
}

class SharedPaces : public ::testing::Test {
 protected:
  test::FreshNmeaState fresh_;
  test::ScopedFixClock clock;
  NmeaInput input;
  int s = 0;

  // `seconds` seconds of the source at one a second, with the housekeeping of each.
  void run(int seconds, unsigned on) {
    for (int i = 0; i < seconds; ++i, ++s, clock.advance(1)) {
      test::Feed(input, second(s, on));
      ClearStaleFixPanels();
    }
  }
  // Communication stopped, and another source started: a receiver, or a test file.
  void nextSource() {
    input.StopCommunication();
    NmeaInput::ResetInputData();
    shared().mainwin.CommOn = true;
  }
};

TEST_F(SharedPaces, EachValueAgesByTheSentencesThatCarryIt) {
  struct Case {
    const char* what;
    unsigned after;   // what the port sends after a receiver sent kReceiver
    bool newSource;   // after Stop, from another source
    Present expected; // 15 s later
  };
  const Present all{true, true, true, true, true, true, 1.0f, 1};
  const std::vector<Case> cases = {
      {"nothing changes", kReceiver, false, all},
      {"GSA stops, GSV goes on", kReceiver & ~Gsa, false, {false, true, true, true, true, true, 0, 1}},
      {"GSV stops, GSA goes on", kReceiver & ~Gsv, false, {true, false, true, true, true, true, 1.0f, 0}},
      {"the GSV turns empty", (kReceiver & ~Gsv) | GsvEmpty, false, {true, false, true, true, true, true, 1.0f, 0}},
      // GGA tells the time; the date of the last RMC would stand past midnight. Its fixes' run
      // gives the speed once RMC's is no longer current: standing, 0.0 and no course.
      {"RMC stops, GGA goes on", kReceiver & ~Rmc, false, {true, true, true, false, true, false, 1.0f, 1}},
      // The speed is of now; the course of the sentence before is not.
      {"RMC's course left empty", (kReceiver & ~Rmc) | RmcNoCourse, false, {true, true, true, true, true, false, 1.0f, 1}},
      // Another source: none of the receiver's values, whatever it shares a sentence with.
      {"a second source's empty GSV (GLL, VTG)", Gll | Vtg | GsvEmpty, true,
       {false, false, true, false, true, true, 0, 0}},
      {"a GSA-only source", Gll | GsaOther, true, {true, false, true, false, false, false, 2.5f, 0}},
      {"a GSV-only source", Gll | GsvOther, true, {false, true, true, false, false, false, 0, 20}},
      {"a time-only source", Gll, true, {false, false, true, false, false, false, 0, 0}},
      {"a source standing still", RmcNoCourse | Gga, true, {false, false, true, true, true, false, 0, 0}},
      // GGA alone: the speed and course of its own fixes' run, none of the receiver's before.
      {"a GGA-only source standing still", Gga, true, {false, false, true, false, true, false, 0, 0}},
      {"a GGA-only source under way", GgaUnderWay, true, {false, false, true, false, true, true, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetNmeaState();
    s = 0;
    run(20, kReceiver);
    ASSERT_EQ(present(), all);
    if (c.newSource) nextSource();
    run(15, c.after);
    EXPECT_EQ(present(), c.expected);
  }
}

// A new source's sky starts with its own cycle: the rest of a cycle whose first message came
// before it began fills no table of the receiver before.
TEST_F(SharedPaces, ASkyJoinedMidCycleShowsNoneOfTheLastSources) {
  run(5, kReceiver);
  nextSource();
  // The second message of another receiver's cycle: PRN 5 to 8 in slots 4 to 7.
  QString rest = QStringLiteral("$GPGSV,2,2,08,25,60,040,44,26,30,120,38,27,12,200,36,28,50,280,42");
  test::Feed(input, second(s, Gll) + AppendNmeaChecksum(rest) + QStringLiteral("\r\n"));
  EXPECT_FALSE(Readings().Sky().has_value());
  // Its next full cycle: three in view, none of the first receiver's.
  clock.advance(1);
  ++s;
  test::Feed(input, second(s, Gll | GsvOther));
  const auto sky = Readings().Sky();
  ASSERT_TRUE(sky.has_value());
  EXPECT_EQ(sky->inView, 3);
  for (const SatelliteRecord& r : sky->satellites) EXPECT_TRUE(r.Prn == 0 || r.Prn >= 20) << r.Prn;
  EXPECT_EQ(test::Bad(SlotGSV), 0);
}

}  // namespace
}  // namespace bw::nmea
