/*
 * Pins down how numbers and short texts are read, rounded and written. The readers fall into two
 * groups: those for typed text, which take point and comma alike, and Val with WholeVal, which
 * know the point alone. The writers are run under both decimal separators, and their output is fed
 * back to ParseLocaleNumber to show that a displayed value survives being read again. The
 * separator lives in the shared settings, so tests change it through a scope object that puts the
 * old one back.
 */
#include "store/numbers.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <clocale>
#include <cmath>
#include <limits>

#include "commalocale.h"
#include "store/state.h"

namespace bw {
namespace {

// Sets the user's decimal separator for the length of a block. The destructor restores it also
// when a failed assertion leaves the test early, so later tests don't inherit it.
struct SeparatorScope {
  explicit SeparatorScope(QChar c) : old(shared().settings.DecimalSeparator) { shared().settings.DecimalSeparator = c; }
  ~SeparatorScope() { shared().settings.DecimalSeparator = old; }
  QChar old;
};

// Reading stops at a second separator instead of failing: "1,5,7" gives 1.5 and "1.234,5" gives
// 1.234. Blanks are skipped even between digits, so " 7 5" is 75, and D serves as an exponent
// letter like E: "2,5D1" is 25.
TEST(ParseLocaleNumber, CommaLocale) {
  SeparatorScope sep(QLatin1Char(','));
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12,5", 12.5}, {"12.5", 12.5}, {"1,5,7", 1.5}, {"1.234,5", 1.234}, {"abc", 0}, {" 7 5", 75},
               {"-0,5", -0.5}, {"2,5E2", 250}, {"", 0},        {"2,5D1", 25}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseLocaleNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ParseLocaleNumber, PointAndCommaAreTheDecimalPointWhateverTheLocale) {
  // "09.370" typed into a minutes field under nl_NL once read as 0.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12,5", 12.5}, {"12.5", 12.5},   {"09.370", 9.37}, {"09,370", 9.37},
               {"-0,5", -0.5}, {"1.234,5", 1.234}, {"1,234.5", 1.234}, {"7", 7}};
  // The same expected values hold for both separators, so the setting must have no influence on
  // reading.
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    SeparatorScope sep(separator);
    for (const auto& c : cases)
      EXPECT_DOUBLE_EQ(ParseLocaleNumber(QString::fromUtf8(c.text)), c.value) << c.text << " with " << separator.toLatin1();
  }
}

// Val reads as far as the text makes a number and drops the rest. A comma ends the number, so
// "1,000" is 1, and an exponent letter without digits is ignored, so "1E" is 1. The prefixes &H
// and &O switch to base 16 and base 8: "&O17" is 8 + 7 = 15.
TEST(Val, InvariantReader) {
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("&HFF")), 255);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("&O17")), 15);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("+3.5x")), 3.5);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral(".5")), 0.5);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("1E")), 1);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("1.2.3")), 1.2);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("1,000")), 1);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("-")), 0);
}

TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

TEST(Val, CFormWhateverTheLocaleAndOverflowAsInfinity) {
  // Under nl_NL or de_DE (the comma-locale reruns) these read exactly as under C.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"5.6", 5.6},   {"5251.0093", 5251.0093}, {"-0.25", -0.25},
               {"1.5E2", 150}, {"0.000001", 1e-6},       {"1e-400", 0},
               {"00.5", 0.5},  {"1.0D-3", 0.001}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QLatin1String(c.text)), c.value) << c.text;
  // Overflow keeps its sign and comes back as infinity, which callers must expect before they cast
  // the result to a whole number.
  EXPECT_EQ(Val(QStringLiteral("1e400")), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Val(QStringLiteral("-1e400")), -std::numeric_limits<double>::infinity());
  // Digits and exponent have to be judged together: zero stays zero under a huge exponent, and
  // 0.001e308 is the finite value 1e305.
  EXPECT_EQ(Val(QStringLiteral("0.0e999999")), 0.0);
  EXPECT_EQ(Val(QStringLiteral("0.001e308")), 1e305);
}

// The second argument is returned when the value does not fit an int; 2147483648 is one too many.
// It is not a default for unreadable text: "abc" gives 0 even with 7 as the second argument.
TEST(WholeVal, CutsTowardsZeroAndRefusesWhatIntCannotHold) {
  EXPECT_EQ(WholeVal(QStringLiteral("3.9")), 3);
  EXPECT_EQ(WholeVal(QStringLiteral("-3.9")), -3);
  EXPECT_EQ(WholeVal(QStringLiteral("2147483647")), 2147483647);
  EXPECT_EQ(WholeVal(QStringLiteral("2147483648"), -1), -1);
  EXPECT_EQ(WholeVal(QStringLiteral("1e20"), 7), 7);
  EXPECT_EQ(WholeVal(QStringLiteral("1e999"), 7), 7);
  EXPECT_EQ(WholeVal(QStringLiteral("abc"), 7), 0);  // Val reads no number as 0
}

// Converting a double beyond the range of long long is undefined in C++, so RoundToWhole must hold
// such values to the limits and turn NaN into 0 before it converts.
TEST(Rounding, HugeAndTinyValuesStayDefined) {
  EXPECT_EQ(RoundToWhole(1e25), std::numeric_limits<long long>::max());
  EXPECT_EQ(RoundToWhole(-1e25), std::numeric_limits<long long>::min());
  EXPECT_EQ(RoundToWhole(std::nan("")), 0);
  EXPECT_DOUBLE_EQ(RoundDecimals(1e300, 2), 1e300);
  EXPECT_DOUBLE_EQ(RoundDecimals(1e-300, 2), 0.0);
  EXPECT_DOUBLE_EQ(RoundDecimals(4.9e-324, 3), 0.0);
}

// The result lies from 0 up to but not including 360: 725 - 720 = 5 and -90 + 360 = 270. The case
// -1e-20 guards the upper end, since -1e-20 + 360 rounds to exactly 360 in a double and has to
// become 0. Infinity and NaN give 0.
TEST(NormaliseDegrees, AnyValueIntoTheCircle) {
  const struct {
    double in, out;
  } cases[] = {{0, 0}, {359.5, 359.5}, {360, 0}, {-90, 270}, {725, 5}, {-1e-20, 0}, {1e20, std::fmod(1e20, 360.0)}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NormaliseDegrees(c.in), c.out) << c.in;
  EXPECT_EQ(NormaliseDegrees(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(NormaliseDegrees(std::nan("")), 0);
}

TEST(MinOf, SmallerAndFirstOnTie) {
  EXPECT_EQ(MinOf(3, 5), 3);
  EXPECT_EQ(MinOf(5, 3), 3);
  EXPECT_EQ(MinOf(4.0, 4.0), 4.0);
}

// A tie goes to the even neighbour: 2.5 to 2 and 3.5 to 4. For RoundDecimals the tie is judged on
// the decimal text, so 2.675 is a tie and goes to 2.68, although the double nearest to it lies
// slightly below. A carry may run through: 9.9995 becomes 10.
TEST(Rounding, HalvesToEven) {
  EXPECT_EQ(RoundToWhole(2.5), 2);
  EXPECT_EQ(RoundToWhole(3.5), 4);
  EXPECT_EQ(RoundToWhole(-2.5), -2);
  EXPECT_DOUBLE_EQ(RoundDecimals(2.675, 2), 2.68);  // the decimal text, not the binary neighbour
  EXPECT_DOUBLE_EQ(RoundDecimals(2.665, 2), 2.66);
  EXPECT_DOUBLE_EQ(RoundDecimals(0.12345, 4), 0.1234);
  EXPECT_DOUBLE_EQ(RoundDecimals(9.9995, 3), 10.0);
  EXPECT_DOUBLE_EQ(RoundDecimals(-1.25, 1), -1.2);
  EXPECT_FLOAT_EQ(RoundDecimalsF(52.0007935f, 6), 52.000794f);
}

// A null string comes back empty, without quotes around it. Double quotes inside the text are
// doubled, while single quotes stay as they are because they don't end this kind of literal.
TEST(SqlQuote, Forms) {
  EXPECT_EQ(SqlQuote(QString()), QString());
  EXPECT_EQ(SqlQuote(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
  EXPECT_EQ(SqlQuote(QStringLiteral("O'Hara")), QStringLiteral("\"O'Hara\""));
}

// The first argument is trimmed in place, and the result has exactly the asked width, cut or
// filled with blanks. From "ab-c 1", mode 0 drops hyphen and blank, 1 turns the hyphen into a
// blank, 2 only makes capitals and 3 leaves the text alone. Mode 7 gives nothing but blanks.
TEST(FormatIdent, ModesWidthAndTrim) {
  const struct {
    int mode;
    int width;
    const char* result;
  } cases[] = {{0, 6, "ABC1  "}, {1, 6, "AB C 1"}, {2, 6, "AB-C 1"}, {3, 6, "ab-c 1"}, {7, 6, "      "}, {0, 3, "ABC"}};
  for (const auto& c : cases) {
    QString text = QStringLiteral("  ab-c 1 ");
    EXPECT_EQ(FormatIdent(text, c.width, c.mode), QString::fromLatin1(c.result)) << c.mode;
    EXPECT_EQ(text, QStringLiteral("ab-c 1"));
  }
  QString blanks = QStringLiteral("   ");
  EXPECT_EQ(FormatIdent(blanks, 4, 0), QStringLiteral("    "));
  EXPECT_TRUE(blanks.isEmpty());
}

// The filler takes the place of blanks and also fills up the width. With "-+" the blank in "a b"
// becomes both characters, giving "A-+B", and the two places left are filled with the first
// character alone. An empty filler is changed to a blank in the caller's variable.
TEST(FormatNmeaName, FillerAndWidth) {
  QString dash = QStringLiteral("-");
  EXPECT_EQ(FormatNmeaName(QStringLiteral("Buoy 7"), 6, dash), QStringLiteral("BUOY-7"));
  QString empty;
  EXPECT_EQ(FormatNmeaName(QStringLiteral("Buoy 7"), 6, empty), QStringLiteral("BUOY 7"));
  EXPECT_EQ(empty, QStringLiteral(" "));
  EXPECT_EQ(FormatNmeaName(QStringLiteral("Harbour entrance"), 6, dash), QStringLiteral("HARBOU"));
  QString two = QStringLiteral("-+");
  EXPECT_EQ(FormatNmeaName(QStringLiteral("a b"), 6, two), QStringLiteral("A-+B--"));
  EXPECT_EQ(FormatNmeaName(QString(), 4, dash), QStringLiteral("----"));
}

// Stricter than ParseLocaleNumber: the whole text must be one number, so "5x" and "1.2.3" are
// refused although a reader would take their first part. At most one separator may occur, and
// digits of other scripts are refused.
TEST(IsNumeric, EitherDecimalPointOnceWhateverTheLocale) {
  const struct {
    const char* text;
    bool numeric;
  } cases[] = {{" -12,5 ", true}, {"12.5", true},     {"09.370", true}, {",5", true},   {"5.", true},
               {"1E3", true},     {"2,5e-2", true},   {"", false},      {"1e", false},  {"abc", false},
               {"1,234.5", false}, {"1.234,5", false}, {"1.2.3", false}, {"5x", false}, {"٣", false}};
  for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
    SeparatorScope sep(separator);
    for (const auto& c : cases)
      EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.numeric) << c.text << " with " << separator.toLatin1();
  }
}

// Rounding goes halves to even on the decimal text, as in RoundDecimals. A negative value that
// rounds to zero loses its sign, so -0.04 shows as "0.0", and NaN and infinity show as zero.
TEST(FixedNumberText, NeverGroupsThousands) {
  // "#0.0" of 1336.2 once showed 1,336.2 (and 1.336,2 under de_DE, which reads back as 1.3).
  const struct {
    double value;
    int decimals;
    const char *point, *comma;
  } cases[] = {{1336.2, 1, "1336.2", "1336,2"},       {1234567.891, 3, "1234567.891", "1234567,891"},
               {0.125, 2, "0.12", "0,12"},            {-0.04, 1, "0.0", "0,0"},
               {359.6, 0, "360", "360"},              {2.675, 2, "2.68", "2,68"},
               {std::nan(""), 1, "0.0", "0,0"},       {HUGE_VAL, 0, "0", "0"}};
  for (const auto& c : cases) {
    {
      // The inner block ends this scope before the next one starts, so the second scope saves the
      // original separator and not the point set here.
      SeparatorScope sep(QLatin1Char('.'));
      EXPECT_EQ(FixedNumberText(c.value, c.decimals), QLatin1String(c.point)) << c.value;
    }
    SeparatorScope sep(QLatin1Char(','));
    // The tolerance below is half a step of the last decimal and a little more: 0.051 for one
    // decimal, so 1336.2 has to come back within that.
    const QString shown = FixedNumberText(c.value, c.decimals);
    EXPECT_EQ(shown, QLatin1String(c.comma)) << c.value;
    // What a field shows reads back as the value shown.
    if (std::isfinite(c.value)) EXPECT_NEAR(ParseLocaleNumber(shown), c.value, 0.51 * std::pow(10.0, -c.decimals));
  }
}

TEST(GeneralNumberText, ShortestWithinSevenDigitsNeverAnExponent) {
  // A value reckoned in single precision often lies a step off its decimal: 306.6 held as
  // 306.59998, which its shortest text shows digit for digit.
  const float offBy1 = std::nextafter(306.6f, 0.0f);
  // Seven significant digits are kept, so 12345678 becomes 12345680. The invariant form puts a
  // blank where a minus sign would stand; negative zero counts as zero and gets the blank.
  const struct {
    float value;
    const char *general, *invariant;
  } cases[] = {{offBy1, "306.6", " 306.6"},
               {std::nextafter(0.3f, 1.0f), "0.3", " 0.3"},
               {1013.2f, "1013.2", " 1013.2"},
               {-0.75f, "-0.75", "-0.75"},
               {1.0f / 3, "0.3333333", " 0.3333333"},
               {std::nextafter(0.3f, 0.0f), "0.3", " 0.3"},  // 0.29999998: the rounding carries
               {std::nextafter(1.0f, 0.0f), "0.9999999", " 0.9999999"},
               {12345678.0f, "12345680", " 12345680"},
               {100.0f, "100", " 100"},
               {2.5e10f, "25000000000", " 25000000000"},
               {1e-5f, "0.00001", " 0.00001"},
               {-0.0f, "0", " 0"},
               {std::numeric_limits<float>::quiet_NaN(), "0", " 0"},
               {std::numeric_limits<float>::infinity(), "0", " 0"}};
  for (const auto& c : cases) {
    {
      SeparatorScope sep(QLatin1Char('.'));
      EXPECT_EQ(GeneralNumberText(c.value), QLatin1String(c.general)) << c.value;
      EXPECT_EQ(InvariantNumberText(c.value), QLatin1String(c.invariant)) << c.value;
    }
    SeparatorScope sep(QLatin1Char(','));
    const QString shown = GeneralNumberText(c.value);
    EXPECT_EQ(shown, QString::fromLatin1(c.general).replace(QLatin1Char('.'), QLatin1Char(','))) << c.value;
    // The invariant form keeps its point whatever the user's separator.
    EXPECT_EQ(InvariantNumberText(c.value), QLatin1String(c.invariant)) << c.value;
    // Rounding to seven digits moves a value by at most 5e-7 of its size, the worst case being a
    // number just above a power of ten.
    if (std::isfinite(c.value)) EXPECT_NEAR(ParseLocaleNumber(shown), c.value, 5e-7 * std::fabs(c.value));
  }
}

TEST(SelectAllText, SelectsWholeField) {
  QLineEdit e;
  e.setText(QStringLiteral("12.5"));
  // The cursor starts in the middle, so selecting from the cursor onwards would give less than the
  // whole text.
  e.setCursorPosition(2);
  SelectAllText(&e);
  EXPECT_EQ(e.selectedText(), QStringLiteral("12.5"));
}

}  // namespace
}  // namespace bw
