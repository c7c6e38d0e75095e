// The bridge's small routines.
#include <gtest/gtest.h>

#include <QLocale>
#include <vector>

#include "bridges/KrMTsdkTools/bridgehooks.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"

namespace {

// Checks the bridge's small value routines with fixed inputs: colour packing, shifts, angle
// conversion, byte stuffing, separators and plain copies. The tests share no state. Most outputs
// start with a value the right answer would not give, so a call that writes nothing is caught.
TEST(BridgeUtilities, ColoursPackAndUnpack) {
  int32_t a = -1, b = -1, c = -1;
  KrGetBGR(1193046, &a, &b, &c);  // 0x123456
  EXPECT_EQ(a, 18);
  EXPECT_EQ(b, 52);
  EXPECT_EQ(c, 86);
  // The top byte, 0x7F, belongs to no colour and is dropped.
  KrGetRGB(0x7FABCDEF, &a, &b, &c);
  EXPECT_EQ(a, 0xAB);
  EXPECT_EQ(b, 0xCD);
  EXPECT_EQ(c, 0xEF);
  EXPECT_EQ(KrComposeBGR(18, 52, 86), 1193046);
  // 274 is 256 + 18, so its low byte is 18 again.
  EXPECT_EQ(KrComposeBGR(274, 52, 86), 1193046);  // only the low byte of each counts
  EXPECT_EQ(KrComposeRGB(255, 255, 255), 0xFFFFFF);
}

TEST(BridgeUtilities, ShiftsUseTheLowFiveBitsOfTheCount) {
  // 33 & 31 is 1, and 1 shifted left once is 2.
  EXPECT_EQ(KrShiftLeft(1, 33), 2);
  // Zeros come in from the left: the top four bits of -1 remain as 15, where a signed shift would
  // give -1.
  EXPECT_EQ(KrShiftRight(-1, 28), 15);
  EXPECT_EQ(KrShiftLeft(1, 31), INT32_MIN);
  EXPECT_EQ(KrShiftRight(INT32_MIN, 31), 1);
}

// A half circle is 2^31 units, so 90 degrees give 2^30. 180 degrees would need 2^31, one more than
// int32_t holds, and come out as INT32_MIN like -180.
TEST(BridgeUtilities, DegreesToSemicircles) {
  struct Case {
    double deg;
    int32_t semi;
  } cases[] = {{90, 1073741824},
               {-90, -1073741824},
               {180, INT32_MIN},
               {-180, INT32_MIN},
               {0, 0},
               // 52.5 degrees: 626349397.33; 1e-7 degrees: 1.19 rounds to 1.
               {52.5, 626349397},
               {1e-7, 1}};
  for (const Case& c : cases) {
    int32_t s = 12345;
    KrDegToSemiStr(c.deg, &s);
    EXPECT_EQ(s, c.semi) << c.deg;
  }
}

TEST(BridgeUtilities, DleStuffingDoublesEveryDle) {
  struct Case {
    std::vector<uint8_t> in, out;
  } cases[] = {{{1, 16, 3}, {1, 16, 16, 3}}, {{16}, {16, 16}}, {{16, 16}, {16, 16, 16, 16}}, {{0, 255}, {0, 255}}};
  for (const Case& c : cases) {
    // Stuffing at most doubles the input; the extra byte is a guard that must keep 0xAA.
    std::vector<uint8_t> target(c.in.size() * 2 + 1, 0xAA);
    EXPECT_EQ(KrDLEStuffing(c.in.data(), uint16_t(c.in.size()), target.data()), c.out.size());
    EXPECT_TRUE(std::equal(c.out.begin(), c.out.end(), target.begin()));
    EXPECT_EQ(target[c.out.size()], 0xAA);  // nothing written beyond
  }
  uint8_t none = 0;
  EXPECT_EQ(KrDLEStuffing(&none, 0, &none), 0);
}

TEST(BridgeUtilities, LocaleSeparators) {
  const bw::bridge::Separators de = bw::bridge::separatorsOf(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(de.decimal, ',');
  EXPECT_EQ(de.thousands, '.');
  EXPECT_EQ(de.date, '.');
  EXPECT_EQ(de.time, ':');
  const bw::bridge::Separators us = bw::bridge::separatorsOf(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(us.decimal, '.');
  EXPECT_EQ(us.thousands, ',');
  EXPECT_EQ(us.date, '/');
  // The exports answer with what was read at load time, one character each.
  char d = 0, t = 0, buf = 0;
  KrGetDateTimeSeparators(&d, &t);
  EXPECT_NE(d, 0);
  EXPECT_NE(t, 0);
  // The character is both returned and stored, and the two must agree. Its value depends on the
  // machine's locale.
  EXPECT_EQ(KrGetDecimalSeparator(&buf), buf);
  EXPECT_TRUE(buf == '.' || buf == ',');
}

TEST(BridgeUtilities, StringCopiesAndLengths) {
  EXPECT_STREQ(KrGetStr("chart"), "chart");
  EXPECT_EQ(KrGetStrLen("chart"), 5);
  EXPECT_EQ(KrGetStrLen(""), 0);
  int16_t src[2] = {7, -3}, dst[2] = {0, 0};
  KrFillHeader(src, dst);
  EXPECT_EQ(dst[0], 7);
  EXPECT_EQ(dst[1], -3);
}

}  // namespace
