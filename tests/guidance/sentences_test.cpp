// The guidance sentences, field by field against the NMEA 0183 layouts, and the figures of a
// tick against GeographicLib's RhumbSolve on the program's sphere.
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "guidance/gotologic.h"
#include "guidance/guidancesentences.h"
#include "nmea/simulator.h"
#include "nmeacheck.h"
#include "store/state.h"
#include "support/commalocale.h"
#include "tests/geodesy/outsidetool.h"
#include "texts/commontexts.h"

namespace bw {
namespace {

using guidance::GuidanceFigures;
using test::ParseNmea;

// Checks the text of the guidance sentences and the navigation figures behind them. The sentence
// tests take the figures of example(), change a few, pass them to a builder and split the result
// with ParseNmea, which recomputes the checksum. The later tests feed positions, course and speed
// to ComputeGoto and compare its figures with values worked out by hand or by RhumbSolve. The
// fixture resets the shared state before and after each of its tests and sets nautical miles with
// factor 1; the comma locale test does without it and starts from default figures.
struct Sentences : ::testing::Test {
  void SetUp() override {
    resetShared();
    SetCommonTexts();
    shared().settings.Units = QStringLiteral("Nm");
    shared().settings.UnitFactor = 1;
  }
  void TearDown() override { resetShared(); }

  // The example tick: a route Harbour -> Buoy 7, Buoy 7 selected, the vessel 0.3 nm to
  // starboard of the leg line with the target to port of its track.
  static GuidanceFigures example() {
    // The figures agree with one another, so a change to one may need others changed too.
    // steerAngle is bearingT less cog, 31.4 - 51.4 + 360 = 340, which is 20 degrees to port and
    // comes out as "L". The magnetic values lie 2 degrees below the true ones, and distance 6.9 is
    // far outside alarmDistance 0.1, so nothing reads as arrived.
    GuidanceFigures f;
    f.vesselLat = 52.4;
    f.vesselLon = 4.4;
    f.targetLat = 52.5;
    f.targetLon = 4.5;
    f.bearingT = 31.4;
    f.bearingM = 29.4;
    f.distance = 6.9;
    f.vmg = 5.2;
    f.xteNm = 0.3;
    f.steerAngle = 340;
    f.legCourseM = 30;
    f.cog = 51.4;
    f.cogM = 49.4;
    f.sog = 5.5;
    f.units = QStringLiteral("Nm");
    f.alarmDistance = 0.1;
    // The names go in as identifiers already cut and padded: "Buoy 7" becomes "BUOY-7" and
    // "Harbour" becomes "HARBOU", as the expected fields below have them.
    f.dest = guidance::WaypointIdentifier(QStringLiteral("Buoy 7"));
    f.origin = guidance::WaypointIdentifier(QStringLiteral("Harbour"));
    f.routeActive = true;
    f.utc = QTime(12, 35, 19);
    return f;
  }
};

TEST_F(Sentences, PositionsCarryTheirMinutesIntoTheDegrees) {
  struct Case {
    double lat, lon;
    // Decimals of the minutes, not of the degrees. With 0 there is no decimal point either:
    // 52.5083333 is 52 degrees and 30.499998 minutes, written "5230".
    int decimals;
    const char *latText, *ns, *lonText, *ew;
  } cases[] = {
      {52.5, 4.5, 3, "5230.000", "N", "00430.000", "E"},
      {-52.1234, -4.5, 3, "5207.404", "S", "00430.000", "W"},
      {0, 0, 3, "0000.000", "N", "00000.000", "E"},
      // 59.99997 minutes round up: the next degree, never "5260.000".
      {52.9999995, -4.9999995, 3, "5300.000", "N", "00500.000", "W"},
      {52.99995, 179.99999, 2, "5300.00", "N", "18000.00", "E"},
      {52.5083333, 4.25, 0, "5230", "N", "00415", "E"},
      {12.3456789, 123.4567891, 5, "1220.74073", "N", "12327.40735", "E"},
  };
  // The sign goes into the hemisphere letter and the rest is degrees and minutes: -52.1234 gives
  // 0.1234 * 60 = 7.404, so "5207.404" and "S". Rounding has to come before the split into degrees
  // and minutes: 179.99999 has 59.9994 minutes, which at two decimals is 60.00 and must carry to
  // "18000.00".
  for (const Case& c : cases) {
    const auto p = guidance::NmeaPosition(c.lat, c.lon, c.decimals);
    EXPECT_EQ(p.lat, QLatin1String(c.latText)) << c.lat;
    EXPECT_EQ(p.ns, QLatin1String(c.ns));
    EXPECT_EQ(p.lon, QLatin1String(c.lonText)) << c.lon;
    EXPECT_EQ(p.ew, QLatin1String(c.ew));
  }
  // One coordinate that is not a number leaves its text empty, even though the other is valid.
  EXPECT_TRUE(guidance::NmeaPosition(std::nan(""), 4, 3).lat.isEmpty());
}

TEST_F(Sentences, IdentifiersAreSixCharactersOfLettersAndDigits) {
  // Letters become capitals, the blank becomes a dash, and the cut at six characters drops "/A".
  // Shorter names are filled up with dashes, so an empty name gives six dashes and not an empty
  // string.
  EXPECT_EQ(guidance::WaypointIdentifier(QStringLiteral("Buoy 7/A")), QStringLiteral("BUOY-7"));
  EXPECT_EQ(guidance::WaypointIdentifier(QStringLiteral("A1")), QStringLiteral("A1----"));
  EXPECT_EQ(guidance::WaypointIdentifier(QString()), QStringLiteral("------"));
}

TEST_F(Sentences, TheExampleTickFieldByField) {
  const GuidanceFigures f = example();
  const auto rmb = ParseNmea(guidance::BuildRMB(f));
  ASSERT_TRUE(rmb.ok);
  EXPECT_EQ(rmb.talker, QStringLiteral("GP"));
  EXPECT_EQ(rmb.name, QStringLiteral("RMB"));
  ASSERT_EQ(rmb.fields.size(), 14);
  // field(n) counts from 1 as the standard does, but fields.mid() counts from 0: mid(0, 5) is
  // fields 1 to 5, and mid(11) below is fields 12 to 14.
  EXPECT_EQ(rmb.fields.mid(0, 5), (QStringList{"A", "0.3", "L", "HARBOU", "BUOY-7"}));
  EXPECT_NEAR(test::NmeaDegrees(rmb.field(6), rmb.field(7), 2), 52.5, 1e-6);
  EXPECT_NEAR(test::NmeaDegrees(rmb.field(8), rmb.field(9), 3), 4.5, 1e-6);
  EXPECT_EQ(rmb.field(10), QStringLiteral("6.90"));
  EXPECT_EQ(rmb.field(11), QStringLiteral("31.4"));  // true bearing, as the standard has it
  // VMG, then "V" because 6.9 is not within the arrival radius of 0.1, then the mode letter.
  EXPECT_EQ(rmb.fields.mid(11), (QStringList{"5.2", "V", "A"}));

  const auto xte = ParseNmea(guidance::BuildXTE(f));
  ASSERT_TRUE(xte.ok);
  EXPECT_EQ(xte.fields, (QStringList{"A", "A", "0.3", "L", "N", "A"}));
  const auto aam = ParseNmea(guidance::BuildAAM(f));
  EXPECT_EQ(aam.fields, (QStringList{"V", "V", "0.100", "N", "BUOY-7"}));
  const auto bwc = ParseNmea(guidance::BuildBWC(f));
  ASSERT_EQ(bwc.fields.size(), 13);
  EXPECT_EQ(bwc.field(1), QStringLiteral("123519"));
  EXPECT_EQ(bwc.fields.mid(5, 4), (QStringList{"31.4", "T", "29.4", "M"}));
  EXPECT_EQ(bwc.fields.mid(10), (QStringList{"N", "BUOY-7", "A"}));
  const auto apa = ParseNmea(guidance::BuildAPA(f));
  // Fields 6 and 7 stay empty while the target is not reached. Field 8 is legCourseM, 30.0, and
  // not the present bearing of 29.4.
  EXPECT_EQ(apa.fields, (QStringList{"A", "A", "0.3", "L", "N", "", "", "30.0", "M", "BUOY-7"}));
  const auto bod = ParseNmea(guidance::BuildBOD(f));
  // BOD carries the bearing from the vessel, 31.4 and 29.4, not the leg course, and names the
  // destination before the origin.
  EXPECT_EQ(bod.fields, (QStringList{"31.4", "T", "29.4", "M", "BUOY-7", "HARBOU"}));
  const auto vtg = ParseNmea(guidance::BuildVTG(f));
  // The speed appears twice, in knots and in km/h: 5.5 * 1.852 = 10.186, written "10.2".
  EXPECT_EQ(vtg.fields, (QStringList{"51.4", "T", "49.4", "M", "5.5", "N", "10.2", "K", "A"}));
  const auto apb = ParseNmea(guidance::BuildAPB(f));
  // Three directions follow the two arrival fields: the leg course 30.0, the present bearing 29.4
  // and the heading to steer. The last equals the bearing here because example() sets no heading.
  EXPECT_EQ(apb.fields,
            (QStringList{"A", "A", "0.3", "L", "N", "", "", "30.0", "M", "BUOY-7", "29.4", "M", "29.4", "M", "A"}));
}

TEST_F(Sentences, TalkerRangeArrivalAndNoSelection) {
  GuidanceFigures f = example();
  // The talker setting reaches XTE, APB and VTG, while RMB keeps "GP". An empty talker leaves a
  // bare "$VTG", which ParseNmea still accepts because it takes the last three letters as the
  // name.
  f.talker = QStringLiteral("II");
  EXPECT_TRUE(guidance::BuildXTE(f).startsWith(QStringLiteral("$IIXTE,")));
  EXPECT_TRUE(guidance::BuildAPB(f).startsWith(QStringLiteral("$IIAPB,")));
  EXPECT_TRUE(guidance::BuildRMB(f).startsWith(QStringLiteral("$GPRMB,")));
  f.talker.clear();
  EXPECT_TRUE(guidance::BuildVTG(f).startsWith(QStringLiteral("$VTG,")));
  EXPECT_TRUE(ParseNmea(guidance::BuildVTG(f)).ok);

  // Decimals drop as the distance grows: two up to 10, one up to 100, none above. The limits
  // themselves belong to the finer step, so 10.0 is "10.00" and 100.0 is "100.0".
  for (const auto& [d, text] : std::initializer_list<std::pair<double, const char*>>{
           {150.4, "150"}, {12.34, "12.3"}, {0.456, "0.46"}, {100.0, "100.0"}, {10.0, "10.00"}}) {
    f.distance = d;
    EXPECT_EQ(ParseNmea(guidance::BuildRMB(f)).field(10), QLatin1String(text)) << d;
  }

  // Exactly on the radius is not yet arrived in the sentences.
  f.distance = 0.1;
  EXPECT_EQ(ParseNmea(guidance::BuildRMB(f)).field(13), QStringLiteral("V"));
  EXPECT_EQ(ParseNmea(guidance::BuildAAM(f)).field(1), QStringLiteral("V"));
  EXPECT_EQ(ParseNmea(guidance::BuildAPA(f)).field(6), QString());
  // Just inside the radius of 0.1 the flags turn to "A". Before that RMB and AAM say "V", whereas
  // APA leaves its field empty, so a listener sees two forms of not arrived.
  f.distance = 0.09;
  EXPECT_EQ(ParseNmea(guidance::BuildRMB(f)).field(13), QStringLiteral("A"));
  EXPECT_EQ(ParseNmea(guidance::BuildAAM(f)).field(1), QStringLiteral("A"));
  EXPECT_EQ(ParseNmea(guidance::BuildAPB(f)).field(6), QStringLiteral("A"));

  // No entry selected: "CHART"; BOD six dashes and an empty origin.
  f.dest.clear();
  f.origin.clear();
  EXPECT_EQ(ParseNmea(guidance::BuildRMB(f)).field(5), QStringLiteral("CHART"));
  EXPECT_EQ(ParseNmea(guidance::BuildAAM(f)).field(5), QStringLiteral("CHART"));
  EXPECT_EQ(ParseNmea(guidance::BuildBWC(f)).field(12), QStringLiteral("CHART"));
  EXPECT_EQ(ParseNmea(guidance::BuildAPA(f)).field(10), QStringLiteral("CHART"));
  EXPECT_EQ(ParseNmea(guidance::BuildAPB(f)).field(10), QStringLiteral("CHART"));
  const auto bod = ParseNmea(guidance::BuildBOD(f));
  EXPECT_EQ(bod.fields.mid(4), (QStringList{"------", ""}));
  // Origin only in a route for RMB.
  f = example();
  // Without an active route RMB drops the origin, though the figures still hold one; BOD goes on
  // naming it.
  f.routeActive = false;
  EXPECT_EQ(ParseNmea(guidance::BuildRMB(f)).field(4), QString());
  EXPECT_EQ(ParseNmea(guidance::BuildBOD(f)).field(6), QStringLiteral("HARBOU"));
}

TEST_F(Sentences, CrossTrackUnitsAreOnesTheStandardKnows) {
  GuidanceFigures f = example();
  // 0.5 km off the line.
  f.xteNm = -0.5 / 1.852;
  f.steerAngle = 20;
  f.units = QStringLiteral("Km");
  EXPECT_EQ(ParseNmea(guidance::BuildXTE(f)).fields.mid(2, 3), (QStringList{"0.5", "R", "K"}));
  EXPECT_EQ(ParseNmea(guidance::BuildAPA(f)).fields.mid(2, 3), (QStringList{"0.5", "R", "K"}));
  EXPECT_EQ(ParseNmea(guidance::BuildAPB(f)).fields.mid(2, 3), (QStringList{"0.5", "R", "K"}));
  EXPECT_EQ(ParseNmea(guidance::BuildRMB(f)).field(2), QStringLiteral("0.3"));  // nautical miles
  // Statute miles: "M" would read as metres, so nautical miles and "N".
  f.xteNm = 1.0;
  f.units = QStringLiteral("M");
  EXPECT_EQ(ParseNmea(guidance::BuildXTE(f)).fields.mid(2, 3), (QStringList{"1.0", "R", "N"}));
  EXPECT_EQ(ParseNmea(guidance::BuildAPA(f)).field(5), QStringLiteral("N"));
  EXPECT_EQ(ParseNmea(guidance::BuildAPB(f)).fields.mid(2, 3), (QStringList{"1.0", "R", "N"}));
  EXPECT_EQ(ParseNmea(guidance::BuildRMB(f)).field(2), QStringLiteral("1.0"));
}

TEST_F(Sentences, HeadingToSteerFollowsTheHeadingWhenVhwArrives) {
  struct Case {
    bool known;
    double heading, cog, bearingM;
    const char* h;
  } cases[] = {{true, 100, 90, 355, "5.0"}, {true, 10, 30, 5, "345.0"}, {false, 100, 90, 355, "355.0"}};
  // The heading to steer is the magnetic bearing plus the difference between heading and COG,
  // brought into 0 to 360: 355 + (100 - 90) = 365 gives 5.0, and 5 + (10 - 30) = -15 gives 345.0.
  // With no known heading the difference is left out and the bearing stands.
  for (const Case& c : cases) {
    GuidanceFigures f = example();
    f.headingKnown = c.known;
    f.headingTrue = c.heading;
    f.cog = c.cog;
    f.bearingM = c.bearingM;
    EXPECT_EQ(ParseNmea(guidance::BuildAPB(f)).field(13), QLatin1String(c.h));
  }
}

TEST_F(Sentences, AutopilotSwitchesChooseAndOrder) {
  guidance::AutopilotSwitches on{true, true, true, true, true, true, true};
  QStringList names;
  for (const QString& s : guidance::BuildAutopilotSentences(example(), on)) names << ParseNmea(s).name;
  // The order is part of what is checked: APB closes the list, after the six others.
  EXPECT_EQ(names, (QStringList{"XTE", "AAM", "BWC", "APA", "BOD", "VTG", "APB"}));
  EXPECT_EQ(guidance::BuildAutopilotSentences(example(), {}).size(), 2);  // XTE and APB by default
}

// Every sentence the program writes, with and without the fields that may be empty (no
// origin, no destination, no variation), has the field count of NMEA 0183 2.3: a listener
// that reads by position finds each value where the standard puts it.
TEST_F(Sentences, EverySentenceSentHasTheStandardsFieldCount) {
  const std::map<QString, int> standard{{"RMB", 14}, {"XTE", 6}, {"AAM", 5}, {"BWC", 13}, {"APA", 10},
                                        {"BOD", 6},  {"VTG", 9}, {"APB", 15}, {"RMC", 12}, {"MTW", 2},
                                        {"VHW", 8},  {"VWR", 8}, {"MMB", 4},  {"DBT", 6}};
  QStringList sent;
  GuidanceFigures f = example();
  guidance::AutopilotSwitches all{true, true, true, true, true, true, true};
  // The clearing adds up, since f is kept from one round to the next: variant 0 has both names,
  // variant 1 lacks the origin, and variant 2 lacks origin and destination.
  for (int variant = 0; variant < 3; ++variant) {
    if (variant == 1) f.origin.clear();  // the first point of a route, or a single target
    if (variant == 2) f.dest.clear();    // a position from the chart
    sent << guidance::BuildRMB(f) << guidance::BuildAutopilotSentences(f, all);
  }
  sent << guidance::BuildLockApb(123.4, 100);
  nmea::SimulatedVessel v;
  nmea::SimulatorClock clock;
  // A fixed time keeps the simulator's sentences independent of the day the test runs.
  clock.localNow = QDateTime(QDate(2018, 8, 20), QTime(11, 47, 37));
  for (float variation : {0.0f, -2.5f}) {
    clock.nmeaVariation = variation;
    sent << nmea::SimulatorSentences(v, clock);
  }
  std::set<QString> seen;
  for (const QString& line : sent) {
    const auto p = ParseNmea(line);
    ASSERT_TRUE(p.ok) << line.toStdString();
    // Stops at a name missing from the table, since at() on the next line would throw for it.
    ASSERT_EQ(standard.count(p.name), 1u) << line.toStdString();
    EXPECT_EQ(p.fields.size(), standard.at(p.name)) << line.toStdString();
    seen.insert(p.name);
  }
  // Equal sizes mean that all the table's names were really sent. Without this, a sentence that
  // dropped out of the builders would go unnoticed; a new sentence needs its row in the table.
  EXPECT_EQ(seen.size(), standard.size());
}

TEST_F(Sentences, LockApbTellsTheSideOfTheLockedHeading) {
  struct Case {
    double locked, heading;
    const char* start;
    const char* t;
  } cases[] = {
      {359.5, 0.5, "$GPAPB,A,A,0.1,L,N,V,V,", "359.5"},
      {0.5, 359.5, "$GPAPB,A,A,0.1,R,N,V,V,", "0.5"},
      {123.4, 123.4, "$GPAPB,A,A,0.0,L,N,V,V,", "123.4"},
      {360, 359, "$GPAPB,A,A,0.1,R,N,V,V,", "360.0"},
      {40, 350, "$GPAPB,A,A,0.1,R,N,V,V,", "40.0"},
      // Exactly opposite: to port.
      {180, 0, "$GPAPB,A,A,0.1,L,N,V,V,", "180.0"},
  };
  // The side follows locked less heading, brought into 0 to 360: 0.5 - 359.5 + 360 = 1 gives "R",
  // while 359.5 - 0.5 = 359 gives "L". The cross-track figure is only a token: 0.1 for a
  // difference of 1 degree as for 180, and 0.0 with "L" when the two are equal. A locked 360 is
  // written as "360.0", not turned into 0.
  for (const Case& c : cases) {
    const QString s = guidance::BuildLockApb(c.locked, c.heading);
    EXPECT_TRUE(s.startsWith(QLatin1String(c.start))) << s.toStdString();
    const auto p = ParseNmea(s);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.fields.size(), 15);
    EXPECT_EQ(p.field(8), QLatin1String(c.t));
    EXPECT_EQ(p.field(11), QLatin1String(c.t));
    EXPECT_EQ(p.field(13), QLatin1String(c.t));
    EXPECT_EQ(p.fields.mid(13), (QStringList{"M", "A"}));
  }
  // Steering by a heading or wind that is lost: the same sentence, not valid.
  const auto p = ParseNmea(guidance::BuildLockApb(40, 350, false));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.fields,
            (QStringList{"V", "V", "0.1", "R", "N", "V", "V", "40.0", "M", "", "40.0", "M", "40.0", "M", "N"}));
}

TEST(CommaLocale, SentencesKeepTheirDecimalPoint) {
  test::ExpectCommaLocaleWhenAsked();
  GuidanceFigures f;
  f.targetLat = 52.1234;
  f.bearingT = 123.46;
  f.distance = 1.5;
  f.sog = 5.56;
  // A decimal comma would split a number into two fields.
  const auto rmb = ParseNmea(guidance::BuildRMB(f));
  // The count is what catches a decimal comma, as ParseNmea splits at commas; it must hold before
  // fields are read by position.
  ASSERT_EQ(rmb.fields.size(), 14);
  EXPECT_EQ(rmb.field(6), QStringLiteral("5207.404"));
  EXPECT_EQ(rmb.field(10), QStringLiteral("1.50"));
  EXPECT_EQ(rmb.field(11), QStringLiteral("123.5"));
  const auto vtg = ParseNmea(guidance::BuildVTG(f));
  ASSERT_EQ(vtg.fields.size(), 9);
  EXPECT_EQ(vtg.field(5), QStringLiteral("5.6"));
  // The km/h figure comes from the unrounded speed: 5.56 * 1.852 = 10.297 gives "10.3", where the
  // rounded 5.6 would give "10.4".
  EXPECT_EQ(vtg.field(7), QStringLiteral("10.3"));
  const auto apb = ParseNmea(guidance::BuildLockApb(123.4, 100));
  ASSERT_EQ(apb.fields.size(), 15);
  EXPECT_EQ(apb.field(8), QStringLiteral("123.4"));
}

// ---- The figures of a tick ----------------------------------------------------------------

struct GotoFiguresTest : Sentences {};

TEST_F(GotoFiguresTest, SpecimenCases) {
  guidance::GotoInputs in;
  in.vesselLat = 50;
  in.vesselLon = 0;
  // Target due east on the same parallel: 90.0, the distance along the parallel.
  in.targetLat = 50;
  in.targetLon = 1;
  auto f = guidance::ComputeGoto(in);
  // A rhumb line along a parallel runs exactly east, and its length shrinks with the cosine of the
  // latitude: 60 * cos(50) is about 38.57 nautical miles. A great circle would start a little
  // north of east and be shorter.
  EXPECT_DOUBLE_EQ(f.bearingT, 90);
  EXPECT_NEAR(f.distance, 60 * std::cos(50 * M_PI / 180), 1e-9);

  // COG 350, bearing 10: R 20, sb, "R", cell 5; COG 10 bearing 350: R 340, pt, "L".
  in.targetLat = 50 + 1.0 / 60 * std::cos(10 * M_PI / 180);
  in.targetLon = 0;
  in.cog = 350;
  in.sog = 0;
  // The courses below are set off from the computed bearing b, so the expected angles hold
  // whatever b is. Vessel and target both lie on longitude 0, so a course 20 degrees less than b
  // wraps to 340, and the steer angle is 20.
  const double b = guidance::ComputeGoto(in).bearingT;
  in.cog = b - 20 < 0 ? b - 20 + 360 : b - 20;
  f = guidance::ComputeGoto(in);
  EXPECT_NEAR(f.steerAngle, 20, 0.05);
  EXPECT_EQ(guidance::SteerPictureName(f.picture), QStringLiteral("sb"));
  EXPECT_EQ(f.steer, QStringLiteral("R"));
  // Cells 4 and 5 are the two in the middle: 5 lights for a target to starboard and also dead
  // ahead, 4 for one to port.
  EXPECT_TRUE(f.cells[5]);
  in.cog = b + 20;
  f = guidance::ComputeGoto(in);
  EXPECT_NEAR(f.steerAngle, 340, 0.05);
  EXPECT_EQ(guidance::SteerPictureName(f.picture), QStringLiteral("pt"));
  EXPECT_EQ(f.steer, QStringLiteral("L"));
  EXPECT_TRUE(f.cells[4]);
  EXPECT_FALSE(f.cells[5]);
  in.cog = b;
  f = guidance::ComputeGoto(in);
  EXPECT_EQ(guidance::SteerPictureName(f.picture), QStringLiteral("none"));
  EXPECT_EQ(f.steer, QStringLiteral(" "));
  EXPECT_TRUE(f.cells[5]);
  // Steering directly away from the target: neither side is better, so the picture is "both" and
  // no cell lights. The choice keeps the course within 0 to 360.
  in.cog = b + 180 > 360 ? b - 180 : b + 180;
  f = guidance::ComputeGoto(in);
  EXPECT_EQ(guidance::SteerPictureName(f.picture), QStringLiteral("both"));
  EXPECT_EQ(std::count(f.cells.begin(), f.cells.end(), true), 0);

  // SOG 0: VMG 0 and no time.
  EXPECT_EQ(f.vmg, 0);
  EXPECT_FALSE(f.eteKnown);
  // With sog still 0 there is no time to give, and -1 marks that in eteResult, which a real time
  // cannot be.
  EXPECT_EQ(f.eteResult, -1);
  EXPECT_EQ(guidance::EteText(f), QStringLiteral("--:--"));
}

TEST_F(GotoFiguresTest, TimeEnRouteCarriesMinutesIntoHours) {
  struct Case {
    double distance, vmg;
    const char* text;
    double result;
  } cases[] = {
      {12.5, 5, "2:30", 2.5},
      {15.6, 5, "3:07", 3.12},
      // 2.99999 hours: 179.9994 minutes round to 180, never "2:60".
      {2.99999 * 5, 5, "3:00", 2.99},
      {1.0 / 60 * 59.6 * 5, 5, "1:00", 0.99},
  };
  // The text rounds to whole minutes and the number is cut to two decimals, so they can differ:
  // 59.6 minutes reads "1:00", but 0.9933 hours gives 0.99. In the same way 15.6 / 5 = 3.12 hours
  // is 3 hours and 7.2 minutes, "3:07".
  for (const Case& c : cases) {
    guidance::GotoInputs in;
    in.vesselLat = 0;
    // The target lies due north and the course is 0, so VMG equals the speed and the time is
    // simply distance over vmg. A sixtieth of a degree of latitude is one nautical mile.
    in.targetLat = c.distance / 60.0;
    in.cog = 0;
    in.sog = float(c.vmg);
    const auto f = guidance::ComputeGoto(in);
    EXPECT_EQ(guidance::EteText(f), QLatin1String(c.text)) << c.distance;
    EXPECT_NEAR(f.eteResult, c.result, 1e-9) << c.distance;
  }
}

TEST_F(GotoFiguresTest, CrossTrackErrorAndCellsOnBothSides) {
  // Leg north from 50N 0E; the vessel 0.3 nm west (to port) and 1 nm on.
  guidance::GotoInputs in;
  in.legStartLat = 50;
  in.legStartLon = 0;
  in.targetLat = 50 + 5.0 / 60;
  in.targetLon = 0;
  in.legCourse = 0;
  in.vesselLat = 50 + 1.0 / 60;
  // A mile spans more degrees of longitude away from the equator, hence the division by the cosine
  // of the vessel's latitude.
  in.vesselLon = -0.3 / 60 / std::cos((50 + 1.0 / 60) * M_PI / 180);
  in.cog = 0;
  in.sog = 5;
  auto f = guidance::ComputeGoto(in);
  // Negative is to port of the leg, yet the text shows the size alone. The target lies 4 miles
  // north and 0.3 east, a steer angle of about 4 degrees, and the cells light on the side to steer
  // to.
  EXPECT_NEAR(f.xte, -0.3, 0.002);
  EXPECT_LT(f.steerAngle, 180);
  EXPECT_EQ(guidance::FormatGotoTexts(f, 1).xte, QStringLiteral("0.3 Nm"));
  EXPECT_TRUE(f.cells[5]);
  EXPECT_TRUE(f.cells[6]);
  EXPECT_FALSE(f.cells[7]);
  // To starboard by 0.65 nm, with the target to port: cells 4, 3, 2, 1.
  in.vesselLon = 0.65 / 60 / std::cos((50 + 1.0 / 60) * M_PI / 180);
  f = guidance::ComputeGoto(in);
  EXPECT_NEAR(f.xte, 0.65, 0.002);
  EXPECT_GT(f.steerAngle, 180);
  EXPECT_EQ(std::vector<bool>(f.cells.begin(), f.cells.end()),
            (std::vector<bool>{false, true, true, true, true, false, false, false, false, false}));
  // Display units scale the figure.
  in.unitFactor = 1.852;
  // xte is in display units, so the tolerance grows with the factor: 0.002 * 1.852 is about 0.004.
  EXPECT_NEAR(guidance::ComputeGoto(in).xte, 0.65 * 1.852, 0.004);
}

TEST_F(GotoFiguresTest, BearingDistanceAndCrossTrackAgreeWithRhumbSolve) {
  // Vessel, target and leg start over the globe: both hemispheres, the date line, high
  // latitudes.
  struct Case {
    double vlat, vlon, tlat, tlon, slat, slon;
  } cases[] = {
      {52.85, 5.31, 52.9, 5.2, 52.8, 5.4},      {-33.9, 151.2, -36.8, 174.8, -33.8, 151.3},
      {10.5, 179.8, 11.0, -179.5, 10.4, 179.6}, {69.6, 18.9, 78.2, 15.6, 69.5, 19.0},
      {0.01, -0.01, -0.02, 0.03, 0.0, 0.0},     {45.0, -65.0, 45.0, -60.0, 44.9, -66.0},
  };
  // toTarget takes two lines per case, vessel to target and then leg start to target; fromStart
  // takes one, leg start to vessel. The reading loop relies on this order.
  QStringList toTarget, fromStart;
  std::vector<guidance::GotoFigures> figures;
  for (const Case& c : cases) {
    guidance::GotoInputs in;
    in.vesselLat = c.vlat;
    in.vesselLon = c.vlon;
    in.targetLat = c.tlat;
    in.targetLon = c.tlon;
    in.legStartLat = c.slat;
    in.legStartLon = c.slon;
    // The leg course: the bearing from the leg start to the target.
    guidance::GotoInputs leg = in;
    leg.vesselLat = c.slat;
    leg.vesselLon = c.slon;
    in.legCourse = guidance::ComputeGoto(leg).bearingT;
    figures.push_back(guidance::ComputeGoto(in));
    // Seventeen significant digits carry a double through text unchanged, so both sides work from
    // the same positions.
    toTarget << QStringLiteral("%1 %2 %3 %4")
                    .arg(c.vlat, 0, 'g', 17)
                    .arg(c.vlon, 0, 'g', 17)
                    .arg(c.tlat, 0, 'g', 17)
                    .arg(c.tlon, 0, 'g', 17);
    fromStart << QStringLiteral("%1 %2 %3 %4")
                     .arg(c.slat, 0, 'g', 17)
                     .arg(c.slon, 0, 'g', 17)
                     .arg(c.vlat, 0, 'g', 17)
                     .arg(c.vlon, 0, 'g', 17);
    toTarget << QStringLiteral("%1 %2 %3 %4")
                    .arg(c.slat, 0, 'g', 17)
                    .arg(c.slon, 0, 'g', 17)
                    .arg(c.tlat, 0, 'g', 17)
                    .arg(c.tlon, 0, 'g', 17);
  }
  // Inverse problem, from two positions to azimuth and distance, on a sphere (flattening 0) of the
  // given radius, with more digits than the tolerances need.
  const QStringList args{"-i", "-e", test::kSphereRadius, "0", "-p", "9"};
  const auto a = test::RunTool(QStringLiteral("RhumbSolve"), args, toTarget);
  BW_REQUIRE_TOOL(a, "RhumbSolve");
  const auto b = test::RunTool(QStringLiteral("RhumbSolve"), args, fromStart);
  BW_REQUIRE_TOOL(b, "RhumbSolve");
  ASSERT_EQ(a->size(), int(2 * std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto bearing = test::Numbers((*a)[int(2 * i)]);
    const auto legLine = test::Numbers((*a)[int(2 * i + 1)]);
    const auto start = test::Numbers((*b)[int(i)]);
    // Azimuth, distance in metres and an area, which is not used here.
    ASSERT_EQ(bearing.size(), 3u);
    // RhumbSolve gives azimuths west of north as negative, so -90 has to become 270 to compare
    // with bearingT.
    const double azi = bearing[0] < 0 ? bearing[0] + 360 : bearing[0];
    EXPECT_NEAR(figures[i].bearingT, azi, 1e-6) << i;
    EXPECT_NEAR(figures[i].distance, bearing[1] / 1852, 1e-6) << i;
    // Cross-track: the vessel's offset from the leg line, from the leg start's side.
    const double leg = legLine[0];
    // Distance from the leg start times the sine of the angle off the leg, positive to starboard:
    // 1 mile at 10 degrees to the right gives 0.17. The sine needs no wrapping of the angle. The
    // tolerance below widens with the offset.
    const double off = start[1] / 1852 * std::sin((start[0] - leg) * M_PI / 180);
    EXPECT_NEAR(figures[i].xteNm, off, 1e-4 + std::fabs(off) * 1e-4) << i;
  }
}

}  // namespace
}  // namespace bw
