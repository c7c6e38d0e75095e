// Written forms of settings values and the readers that turn stored texts back into values.
#include <gtest/gtest.h>

#include "store/settings/settingsformat.h"

namespace bw::settings {
namespace {

// These texts are what the settings file holds, so a changed form also has to stay readable by the
// readers tested below.
TEST(SettingsFormat, WrittenForms) {
  EXPECT_EQ(truthWord(true), "True");
  EXPECT_EQ(truthWord(false), "False");
  // Signed: a blank stands where a minus sign would.
  EXPECT_EQ(signedText(5), " 5");
  EXPECT_EQ(signedText(0), " 0");
  EXPECT_EQ(signedText(-1), "-1");
  EXPECT_EQ(plainText(5), "5");
  EXPECT_EQ(plainText(-1), "-1");
  // One decimal, halves to even, always a point.
  EXPECT_EQ(oneDecimal(12.5f), "12.5");
  // 1.25 is exact in binary, a true tie, and goes to the even digit 2.
  EXPECT_EQ(oneDecimal(1.25f), "1.2");
  // A value that rounds to zero is written without its minus sign.
  EXPECT_EQ(oneDecimal(-0.04f), "0.0");
  EXPECT_EQ(oneDecimal(-3.0f), "-3.0");
  // Single: shortest form that reads back to the same single.
  EXPECT_EQ(singleText(0.25f), "0.25");
  EXPECT_EQ(singleText(0.1f), "0.1");
  EXPECT_EQ(singleText(1234.567f), "1234.567");
  // Three decimals with a point.
  EXPECT_EQ(threeDecimals(0.1f), "0.100");
  EXPECT_EQ(threeDecimals(0.075f), "0.075");
  EXPECT_EQ(threeDecimals(2.0f), "2.000");
  // Text of N.
  EXPECT_EQ(textOf("$A", 3), "$A ");
  // The text gets exactly the asked length: longer ones are cut, shorter ones filled with blanks
  // on the right.
  EXPECT_EQ(textOf("$GPXX", 3), "$GP");
  EXPECT_EQ(textOf("", 2), "  ");
}

// The whole text must be a number. It is rounded first, then compared with the limits passed in,
// here those of 16 bits; a value outside them gives no result and is not moved to the limit.
TEST(SettingsFormat, ReadWhole) {
  struct Case {
    const char* text;
    std::optional<long long> want;
  };
  const Case cases[] = {
      {" 4", 4},
      {"4 ", 4},
      {"-1", -1},
      {"2.5", 2},
      {"3.5", 4},  // halves to even
      {"2,5", 2},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"4x", std::nullopt},
      {"32767", 32767},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"1e3", 1000},
      {"1e300", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readWhole(c.text, -32768, 32767), c.want) << c.text;
  EXPECT_EQ(readWhole("16711680", INT32_MIN, INT32_MAX), 16711680);
}

// Either the full word in any letter case or a number, where anything but zero is true. Other
// words give no result, so the caller can tell "yes" from a stored "False".
TEST(SettingsFormat, ReadTruth) {
  struct Case {
    const char* text;
    std::optional<bool> want;
  };
  const Case cases[] = {{"True", true},   {"true", true},     {"TRUE", true},        {"False", false},
                        {"false", false}, {"-1", true},       {"0", false},          {" 5", true},
                        {"0.0", false},   {"", std::nullopt}, {"yes", std::nullopt}, {"Truth", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(readTruth(c.text), c.want) << c.text;
}

TEST(SettingsFormat, ReadRealTakesEitherSeparator) {
  EXPECT_EQ(readReal("1.5"), 1.5f);
  EXPECT_EQ(readReal("1,5"), 1.5f);
  EXPECT_EQ(readReal(" -0.25 "), -0.25f);
  EXPECT_EQ(readReal("abc"), std::nullopt);
  EXPECT_EQ(readReal("1e39"), std::nullopt);  // beyond a single
}

// Text after the number, such as a unit, is ignored, but text before it is not: "nm0.1" gives
// nothing. Blanks between digits are skipped, so " 1 2" is 12. A comma is a decimal separator in
// "0,250", yet "1,234.5", which holds both signs, gives 1.
TEST(SettingsFormat, ReadLeadingNumber) {
  struct Case {
    const char* text;
    std::optional<double> want;
  };
  const Case cases[] = {
      {"0.250nm", 0.25},  {"0,250", 0.25},         {"0.1", 0.1},        {".5", 0.5},
      {"-0.07", -0.07},   {" 1 2", 12.0},          {"1,234.5", 1.0},    {"abc", std::nullopt},
      {"", std::nullopt}, {"nm0.1", std::nullopt}, {"-", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readLeadingNumber(c.text), c.want) << c.text;
}

// Either kind of slash at the end is accepted, but the one added is a backslash. An empty folder
// therefore turns into a lone backslash.
TEST(SettingsFormat, FolderGetsFinalSeparator) {
  EXPECT_EQ(withFinalSeparator("C:\\charts"), "C:\\charts\\");
  EXPECT_EQ(withFinalSeparator("C:\\charts\\"), "C:\\charts\\");
  EXPECT_EQ(withFinalSeparator("/home/u/charts/"), "/home/u/charts/");
  EXPECT_EQ(withFinalSeparator(""), "\\");
}

}  // namespace
}  // namespace bw::settings
