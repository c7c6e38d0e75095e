// The field rules of the position control, without a widget.
#include <gtest/gtest.h>

#include "commalocale.h"
#include "geodesy/positionfields.h"
#include "store/state.h"

namespace bw::posfields {
namespace {

TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

// Each test gets its own fixture object, and SetUp calls resetShared before the body runs. This
// matters because FormatPattern and the field reads work under shared().settings.DecimalSeparator,
// which two of the tests change to a comma without putting it back.
class PositionFields : public ::testing::Test {
 protected:
  void SetUp() override { resetShared(); }
  // Default-constructed, and passed to the calls that fill, read, leave or step degree fields. The
  // expected N, S, E and W in the tables rest on its defaults.
  Hemispheres h;
};

TEST_F(PositionFields, DegreeFillsCarryRoundedMinutesAndSeconds) {
  struct Case {
    double lat, lon;
    // Grid 0 shows degrees and decimal minutes and leaves the seconds at "0"; grid 1 shows
    // degrees, whole minutes and decimal seconds. The decimals apply to the last shown component
    // only.
    int grid, decimals;
    const char *latd, *latm, *lats, *latns, *lond, *lonm, *lons, *lonew;
  } cases[] = {
      {52.99999, 123.25, 0, 2, "53", "00.00", "0", "N", "123", "15.00", "0", "E"},
      {-0.5, -4.0, 0, 2, "00", "30.00", "0", "S", "04", "00.00", "0", "W"},
      {52.9999999, 0, 1, 2, "53", "00", "00.00", "N", "00", "00", "00.00", "E"},
      // With no decimals the separator still ends the last component.
      {0.5, 0, 0, 0, "00", "30.", "0", "N", "00", "00.", "0", "E"},
      {90, 180, 1, 3, "90", "00", "00.000", "N", "180", "00", "00.000", "E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon << " grid " << c.grid);
    const DegreeFields f = FillDegrees(c.lat, c.lon, c.grid, c.decimals, h);
    EXPECT_EQ(f.latd, c.latd);
    EXPECT_EQ(f.latm, c.latm);
    EXPECT_EQ(f.lats, c.lats);
    EXPECT_EQ(f.latns, c.latns);
    EXPECT_EQ(f.lond, c.lond);
    EXPECT_EQ(f.lonm, c.lonm);
    EXPECT_EQ(f.lons, c.lons);
    EXPECT_EQ(f.lonew, c.lonew);
  }
}

TEST_F(PositionFields, PatternRoundsTheDecimalTextHalfAwayFromZeroWithTheLocaleSeparator) {
  EXPECT_EQ(FormatPattern(2.675, 2), "02.68");  // binary 2.67499.. still rounds as typed
  // 0.125 is exact in binary, so this is a true tie: rounding half to even would give 00.12.
  EXPECT_EQ(FormatPattern(0.125, 2), "00.13");
  // Zero decimals still leave the separator at the end, and the whole part is padded to two
  // digits.
  EXPECT_EQ(FormatPattern(5, 0), "05.");
  // Passing false drops the trailing separator that the line above expects. The tie goes up to
  // 123457, where half to even would give 123456.
  EXPECT_EQ(FormatPattern(123456.5, 0, false), "123457");
  EXPECT_EQ(FormatPattern(5799999.5, 1), "5799999.5");
  // The separator is looked up at the time of the call, so the change counts for the next line
  // without any further setup.
  shared().settings.DecimalSeparator = QLatin1Char(',');
  EXPECT_EQ(FormatPattern(4.25, 2), "04,25");
}

TEST_F(PositionFields, OneLineTextsOfTheDegreeGrids) {
  GridTexts t;
  // 0.5083333 of a degree is 30.499998 minutes, shown as 30.50. Grid 1 below splits the same value
  // into 30 minutes and 29.99988 seconds, shown as 30.00.
  t.deg = FillDegrees(52.5083333, 4.25, 0, 2, h);
  EXPECT_EQ(*PositionText(0, t), QString::fromUtf8("52° 30.50' N / 04° 15.00' E"));
  t.deg = FillDegrees(52.5083333, 4.25, 1, 2, h);
  EXPECT_EQ(*PositionText(1, t), QString::fromUtf8("52° 30' 30.00'' N / 04° 15' 00.00'' E"));
  // The zone, band, easting and northing texts go into the line as they stand. The degree fields
  // filled above stay in t but play no part in grid 2.
  t.zone = "31";
  t.zonedes = "U";
  t.utmx = "500000.00";
  t.utmy = "5761038.00";
  EXPECT_EQ(*PositionText(2, t), "31 U 500000.00 x 5761038.00");
  // A grid number without a one-line text gives an empty optional, so a caller has to check before
  // dereferencing.
  EXPECT_FALSE(PositionText(5, t).has_value());
}

// The limit holds for the whole angle as well as for each component: 90 with 00.00 minutes is
// read, while 90 with 00.01 is refused although both parts are in their own range. Minutes stop
// short of 60, and a sign in the degrees is refused because the hemisphere letter carries it.
TEST_F(PositionFields, DegreeReadsAcceptThePoleAndDateLineButNothingBeyond) {
  struct Case {
    const char *latd, *latm, *latns, *lond, *lonm, *lonew;
    bool ok;
    // Compared only when ok is true; refused rows hold zeros as filler.
    double lat, lon;
  } cases[] = {
      {"90", "00.00", "N", "180", "00.00", "W", true, 90, -180},
      {"89", "59.99", "S", "179", "59.99", "E", true, -(89 + 59.99 / 60), 179 + 59.99 / 60},
      {"90", "00.01", "N", "0", "0", "E", false, 0, 0},
      {"0", "0", "N", "180", "0.5", "E", false, 0, 0},
      {"10", "60", "N", "0", "0", "E", false, 0, 0},
      {"91", "0", "N", "0", "0", "E", false, 0, 0},
      {"-1", "0", "N", "0", "0", "E", false, 0, 0},
      {"10", "0", "n", "0", "0", "E", false, 0, 0},  // letters match exactly
      {"10", "0", "N", "0", "0", "O", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.latd << " " << c.latm << " " << c.lond << " " << c.lonm);
    DegreeFields f{c.latd, c.latm, "0", c.latns, c.lond, c.lonm, "0", c.lonew};
    const auto r = ReadDegrees(f, 0, h);
    // ASSERT rather than EXPECT, because r is dereferenced below and must not be empty there. A
    // mismatch ends the whole test, so later rows do not run.
    ASSERT_EQ(r.has_value(), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(r->latitude, c.lat);
      EXPECT_DOUBLE_EQ(r->longitude, c.lon);
    }
  }
}

TEST_F(PositionFields, GridOneAddsSeconds) {
  DegreeFields f{"52", "30", "30", "N", "4", "15", "0", "E"};
  const auto r = ReadDegrees(f, 1, h);
  ASSERT_TRUE(r);
  // 52 + 0.5 + 0.008333 makes about 52.508333.
  EXPECT_DOUBLE_EQ(r->latitude, 52 + 30 / 60.0 + 30 / 3600.0);
}

// Both a point and a comma count as the decimal mark, whichever one the settings name. "1,234.5"
// holds both and is refused, so there is no digit grouping, and an empty field is refused rather
// than read as zero.
TEST_F(PositionFields, TypedNumbersReadWithEitherDecimalPointAndNoNumberIsRefused) {
  // Under nl_NL "09.370" minutes were once no number, taken as 0: a position 9 miles off.
  struct Case {
    const char *latd, *latm, *lats, *lond, *lonm;
    int grid;
    bool ok;
    double lat, lon;
  } cases[] = {
      {"52", "09.370", "0", "4", "15,5", 0, true, 52 + 9.37 / 60, 4 + 15.5 / 60},
      {"52", "09,370", "0", "4", "15.5", 0, true, 52 + 9.37 / 60, 4 + 15.5 / 60},
      {"52", "9", "30,5", "4", "15", 1, true, 52 + 9 / 60.0 + 30.5 / 3600, 4.25},
      {"x", "0", "0", "4", "0", 0, false, 0, 0},
      {"52", "", "0", "4", "0", 0, false, 0, 0},
      {"52", "1,234.5", "0", "4", "0", 0, false, 0, 0},
      {"52", "9", "30.5x", "4", "0", 1, false, 0, 0},
      {"52", "9", "60", "4", "0", 1, false, 0, 0},
      {"52", "59.9999", "0", "4", "60.0", 0, false, 0, 0},
  };
  // The whole table runs once for each separator setting, with the same expected results, so the
  // setting may affect output but not what can be typed.
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    shared().settings.DecimalSeparator = separator;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.latd << " " << c.latm << " " << c.lats << " / " << c.lond << " " << c.lonm
                                      << " with " << separator.toLatin1());
      const DegreeFields f{c.latd, c.latm, c.lats, "N", c.lond, c.lonm, "0", "E"};
      const auto r = ReadDegrees(f, c.grid, h);
      ASSERT_EQ(r.has_value(), c.ok);
      if (c.ok) {
        EXPECT_NEAR(r->latitude, c.lat, 1e-12);
        EXPECT_NEAR(r->longitude, c.lon, 1e-12);
      }
    }
  }
}

// Leaving a field rewrites only the hemisphere letters. A letter that does not match exactly falls
// back to N or E and is not upper-cased: "w" becomes E, not W.
TEST_F(PositionFields, LeavingAFieldKeepsTheNumberTextAsTyped) {
  struct Case {
    const char* field;
    const char* text;
    int grid;
    const char* result;
    // True only in grid 2, for a bad zone, band letter, easting or northing. The same "0" in the
    // zone is let go in grid 0. Degree and RD texts are let go here and left to ReadDegrees and
    // CheckRd.
    bool refuse;
  } cases[] = {
      {"latd", "91", 0, "91", false},         {"latd", "-3", 0, "-3", false},
      {"latd", "abc", 1, "abc", false},       {"lond", "181", 0, "181", false},
      {"latm", "60", 0, "60", false},         {"lons", "75.5", 1, "75.5", false},
      {"latm", "59,99", 0, "59,99", false},   {"lonm", "09.370", 0, "09.370", false},
      {"latm", "-1", 0, "-1", false},         {"latm", "1x.5", 0, "1x.5", false},
      {"latm", "", 0, "", false},             {"latns", "n", 0, "N", false},
      {"lonew", "w", 0, "E", false},          {"lonew", "W", 0, "W", false},
      {"utmx", "x", 0, "x", false},           {"zone", "0", 2, "0", true},
      {"zone", "61", 2, "61", true},          {"zone", "5x", 2, "5x", true},
      {"zone", "0", 0, "0", false},           {"zonedes", "B", 2, "B", true},
      {"zonedes", "Y", 2, "Y", true},         {"zonedes", "", 2, "", true},
      {"zonedes", "C", 2, "C", false},        {"rdpx", "300000", 3, "300000", false},
      {"rdpx", "300000", 0, "300000", false}, {"rdpy", "100000", 3, "100000", false},
      {"rdpy", "700000", 3, "700000", false}, {"ngrx", "x", 4, "x", false},
      {"utmx", "1e40", 2, "1e40", true},      {"utmx", "x", 2, "x", true},
      {"utmx", "654321", 2, "654321", false}, {"utmy", "99999999999", 2, "99999999999", true},
      {"utmy", "-1", 2, "-1", true},          {"utmy", "5761038", 2, "5761038", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " '" << c.text << "' grid " << c.grid);
    const LeaveResult r = LeaveField(c.field, c.text, c.grid, 2, h);
    EXPECT_EQ(r.text, c.result);
    EXPECT_EQ(r.refuse, c.refuse);
  }
  // What was left as typed is refused by the read, not taken as another number.
  DegreeFields f{LeaveField("latd", "95", 0, 2, h).text, "0", "0", "N", "4", "0", "0", "E"};
  EXPECT_FALSE(ReadDegrees(f, 0, h));
  // With a valid latitude in place, the next refusal can come only from the minutes; replacing
  // those with 1.5 then makes the read succeed.
  f.latd = QStringLiteral("50");
  f.latm = LeaveField("latm", "1x.5", 0, 2, h).text;
  EXPECT_FALSE(ReadDegrees(f, 0, h));
  f.latm = QStringLiteral("1.5");
  EXPECT_TRUE(ReadDegrees(f, 0, h));
  EXPECT_FALSE(CheckRd(LeaveField("rdpx", "300000", 3, 2, h).text, QStringLiteral("400000")));
}

// Minutes and seconds typed from 60 to 99 are refused by the read, in each degree grid,
// and the refusal names that field and its limit: what a window's Ok tells the user.
// Left first, they keep their text, which is refused the same way.
TEST_F(PositionFields, MinutesAndSecondsOfSixtyToNinetyNineNameTheirField) {
  struct Field {
    int grid;
    // Seconds are listed for grid 1 only, as grid 0 reads its minutes as the last component.
    const char* name;
  } fields[] = {{0, "latm"}, {0, "lonm"}, {1, "latm"}, {1, "lats"}, {1, "lonm"}, {1, "lons"}};
  for (const Field& at : fields) {
    for (int typed = 60; typed <= 99; ++typed) {
      for (bool left : {false, true}) {
        SCOPED_TRACE(testing::Message() << at.name << " " << typed << " grid " << at.grid << (left ? " left" : ""));
        QString text = QString::number(typed);
        if (left) text = LeaveField(at.name, text, at.grid, 2, h).text;
        DegreeFields f{"53", "0", "0", "N", "4", "0", "0", "E"};
        // The last branch takes every name not matched before it, so a name added to the table
        // above needs a branch here or it would write to lons.
        QString* target = QLatin1String(at.name) == u"latm"   ? &f.latm
                          : QLatin1String(at.name) == u"lats" ? &f.lats
                          : QLatin1String(at.name) == u"lonm" ? &f.lonm
                                                              : &f.lons;
        *target = text;
        EXPECT_FALSE(ReadDegrees(f, at.grid, h));
        // RefuseDegrees takes the same arguments as ReadDegrees and says why the read fails; an
        // empty result means the fields are acceptable.
        const auto r = RefuseDegrees(f, at.grid, h);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->field, QLatin1String(at.name));
        EXPECT_EQ(r->kind, Refusal::Kind::Range);
        EXPECT_EQ(r->to, 60);
        // The limit is exclusive: 60 itself is refused, and 59 is accepted below.
        EXPECT_FALSE(r->toIncluded);
        *target = QStringLiteral("59");
        // Only the one field has changed since the refusal, which shows that it was the sole
        // cause.
        EXPECT_FALSE(RefuseDegrees(f, at.grid, h));
        EXPECT_TRUE(ReadDegrees(f, at.grid, h));
      }
    }
  }
  // The other refusals name their fields too: hemisphere, degrees, and minutes after 90°.
  struct Case {
    DegreeFields f;
    int grid;
    const char* field;
    // WholeDegrees means that the degrees already stand at their maximum and a smaller part is not
    // zero. The blame falls on that part: 180° 0' 1'' names lons, not lond.
    Refusal::Kind kind;
  } cases[] = {
      {{"53", "0", "0", "n", "4", "0", "0", "E"}, 0, "latns", Refusal::Kind::Letters},
      {{"53", "0", "0", "N", "4", "0", "0", "O"}, 0, "lonew", Refusal::Kind::Letters},
      {{"91", "0", "0", "N", "4", "0", "0", "E"}, 0, "latd", Refusal::Kind::Range},
      {{"53", "0", "0", "N", "x", "0", "0", "E"}, 0, "lond", Refusal::Kind::Range},
      {{"90", "1", "0", "N", "4", "0", "0", "E"}, 0, "latm", Refusal::Kind::WholeDegrees},
      {{"53", "0", "0", "N", "180", "0", "1", "E"}, 1, "lons", Refusal::Kind::WholeDegrees},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const auto r = RefuseDegrees(c.f, c.grid, h);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->field, QLatin1String(c.field));
    EXPECT_EQ(r->kind, c.kind);
  }
}

TEST_F(PositionFields, ModifiersChooseTheStep) {
  EXPECT_EQ(StepFor(false, false, false), 1);
  // The third flag is set as well, but the first one decides; likewise the second one decides
  // below. The third gives 0.01 only by itself.
  EXPECT_EQ(StepFor(true, false, true), 0.1);
  EXPECT_EQ(StepFor(false, true, true), 0.001);
  EXPECT_EQ(StepFor(false, false, true), 0.01);
}

// The upper limit is tested on the value before the step, not on the result: 89.5 may go to 90.5,
// and only then does the key stop working. Minutes can likewise step to 60.5, which ReadDegrees
// refuses later. Text that is no number does not block the key; it gives 1 going up and 0 going
// down.
TEST_F(PositionFields, ArrowKeysStepWithinEachFieldsRange) {
  struct Case {
    // Field names are in capitals here, unlike the lower-case names given to LeaveField.
    const char* field;
    const char* text;
    // The zone moves by whole numbers even when the step is 0.1, and letter fields ignore the
    // size. Hemispheres have two values, so up and down both toggle them.
    double step;
    bool up;
    const char* result;  // nullptr: nothing happens
  } cases[] = {
      {"LATD", "89.5", 1, true, "90.5"},
      {"LATD", "90.5", 1, true, nullptr},
      {"LATD", "1", 1, false, nullptr},
      {"LATD", "1.5", 1, false, "0.5"},
      {"LOND", "179", 1, true, "180"},
      {"LOND", "180", 1, true, nullptr},
      {"LATM", "59.5", 1, true, "60.5"},
      {"LATM", "5.1", 0.1, true, "5.2"},
      {"LATD", "abc", 1, true, "1"},
      {"LATD", "abc", 1, false, "0"},
      {"ZONE", "59", 0.1, true, "60"},
      {"ZONE", "60", 1, true, nullptr},
      {"ZONE", "2", 1, false, "1"},
      {"ZONE", "1", 1, false, nullptr},
      {"ZONEDES", "X", 1, true, nullptr},
      {"ZONEDES", "H", 1, true, "I"},
      {"ZONEDES", "D", 1, false, "C"},
      {"ZONEDES", "C", 1, false, nullptr},
      {"RDPY", "500002", 1, false, "500001"},
      {"RDPY", "500001", 1, false, nullptr},
      {"RDPY", "609999.5", 1, true, "610000.5"},
      {"RDPY", "610000.5", 1, true, nullptr},
      {"UTMX", "-5", 1, false, "-6"},
      {"LATNS", "N", 1, true, "S"},
      {"LATNS", "S", 1, false, "N"},
      {"LATNS", "x", 1, true, "N"},
      {"LONEW", "E", 1, false, "W"},
      {"NGRZ", "SV", 1, true, nullptr},
      {"", "1", 1, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " '" << c.text << "' " << (c.up ? "up" : "down"));
    const auto r = StepField(c.field, c.text, c.step, c.up, h);
    if (c.result) {
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(*r, c.result);
    } else {
      // The streamed text is evaluated only when the expectation fails, which is when r does hold
      // a value.
      EXPECT_FALSE(r.has_value()) << r->toStdString();
    }
  }
  // Three Shift steps show no rounding residue.
  QString t = "5";
  // Each result text is the next input, so an error would build up. Plain double addition of 5.1
  // and 0.1 gives 5.199999999999999, which must not reach the field.
  for (int i = 0; i < 3; ++i) t = *StepField("LATM", t, 0.1, true, h);
  EXPECT_EQ(t, "5.3");
}

TEST_F(PositionFields, UtmAndRdReadsRefuseWhatIsNoZoneBandOrGridValue) {
  // The valid baseline; the refusals below change one argument at a time, so each shows which
  // check stopped it.
  EXPECT_TRUE(CheckUtm("31", "U", "500000", "5761038"));
  EXPECT_FALSE(CheckUtm("5x", "U", "500000", "5761038"));
  EXPECT_FALSE(CheckUtm("0", "U", "500000", "5761038"));
  EXPECT_FALSE(CheckUtm("61", "U", "500000", "5761038"));
  EXPECT_FALSE(CheckUtm("31", "B", "500000", "5761038"));
  EXPECT_FALSE(CheckUtm("31", "UU", "500000", "5761038"));
  EXPECT_FALSE(CheckUtm("31", "U", "east", "5761038"));
  EXPECT_TRUE(CheckUtm("31", "I", "500000", "1"));  // band letters are not checked further
  // Easting and northing within the grid: a float of 1e40 is infinite, and 99999999999 m
  // north lies some 900000 degrees beyond the pole.
  EXPECT_TRUE(CheckUtm("31", "U", "100000", "0"));
  // Both ends are included: easting 100000 to 900000 and northing 0 to 10000000. The loops below
  // try values just outside them.
  EXPECT_TRUE(CheckUtm("31", "U", "900000", "10000000"));
  for (const char* e : {"99999", "900001", "1e40", "-5"}) EXPECT_FALSE(CheckUtm("31", "U", e, "5761038")) << e;
  for (const char* n : {"-1", "10000001", "99999999999", "1e40"}) EXPECT_FALSE(CheckUtm("31", "U", "500000", n)) << n;
  // The read accepts more than the arrow keys reach: 625000 passes here, while StepField goes no
  // further up from 610000.5.
  EXPECT_TRUE(CheckRd("0", "625000"));
  EXPECT_FALSE(CheckRd("-1", "463000"));
  EXPECT_FALSE(CheckRd("155000", "299999"));
  EXPECT_FALSE(CheckRd("x", "463000"));
}

}  // namespace
}  // namespace bw::posfields
