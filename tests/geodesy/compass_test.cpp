/*
 * Checks the conversion between true and compass courses, first with variation and deviation table
 * passed in, then with both taken from the shared state. Going to compass subtracts variation and
 * deviation, going to true adds them, and results wrap round the circle. The table has an entry
 * every 22.5 degrees from north, with values between them interpolated and rounded to a tenth.
 */
#include "geodesy/compass.h"

#include <gtest/gtest.h>

#include "store/state.h"

namespace bw {
namespace {

// Entries not named stay 0.
DeviationEntries Table(std::initializer_list<std::pair<int, float>> entries) {
  DeviationEntries t{};
  for (const auto& [i, v] : entries) t[i] = v;
  return t;
}

DeviationEntries Ramp() {
  DeviationEntries t{};
  for (int i = 0; i < 16; ++i) t[i] = static_cast<float>(i);
  return t;
}

TEST(Compass, ConvertsWithVariationAndDeviation) {
  const DeviationEntries zero{};
  const DeviationEntries wrap = Table({{15, 2}, {0, 4}});
  const DeviationEntries half = Table({{1, 0.5f}});
  struct Case {
    const char* what;
    // Some rows bind this to a temporary; brace initialisation keeps it alive as long as `cases`.
    const DeviationEntries& table;
    float variation, course, toCompass, toTrue;
  } cases[] = {
      {"variation only", zero, 3, 0, 357, 3},
      {"variation only", zero, 3, 2, 359, 5},
      {"variation only", zero, 3, 359, 356, 2},
      {"wrap from 337.5 to 0 (3.111 used as 3.1)", wrap, 0, 350, 346.9f, 353.1f},
      {"ramp (0.444 used as 0.4)", Ramp(), 1.5f, 10, 8.1f, 11.9f},
      {"0.25 rounds to the even 0.2", half, 0, 11.25f, 11.05f, 11.45f},
      {"between two entries", Table({{4, -2}, {5, -4}}), 0, 101.25f, 104.25f, 98.25f},
      {"east variation, west deviation", Table({{8, -1.5f}}), 2.5f, 180, 179, 181},
      {"a result of exactly 360 stays", zero, 0, 360, 360, 360},
  };
  // For example, 101.25 lies halfway between entries 4 and 5, so the deviation is -3: 104.25 to
  // compass, 98.25 to true.
  for (const auto& c : cases) {
    EXPECT_NEAR(TrueToCompass(c.course, c.variation, c.table), c.toCompass, 1e-4) << c.what << " at " << c.course;
    EXPECT_NEAR(CompassToTrue(c.course, c.variation, c.table), c.toTrue, 1e-4) << c.what << " at " << c.course;
  }
}

TEST(Compass, CoursesOutsideTheCircleUseTheTable) {
  // -5 is 355 and 370 is 10: the deviation of those headings applies.
  const DeviationEntries t = Table({{15, 2}, {0, 4}, {1, 1}});
  EXPECT_NEAR(DeviationAt(t, -5), DeviationAt(t, 355), 1e-6);
  EXPECT_NEAR(DeviationAt(t, 370), 2.7f, 1e-5);  // 4 + (1 - 4) x 10 / 22.5 = 2.667
  EXPECT_NEAR(TrueToCompass(-5, 0, t), 355 - DeviationAt(t, 355), 1e-4);
  EXPECT_NEAR(TrueToCompass(370, 0, t), 10 - DeviationAt(t, 10), 1e-4);
  // More than one turn away: -725 + 3 x 360 = 355.
  EXPECT_NEAR(CompassToTrue(-725, 0, t), 355 + DeviationAt(t, 355), 1e-4);
  const DeviationEntries zero{};
  EXPECT_NEAR(TrueToCompass(-5, 0, zero), 355, 1e-4);
  EXPECT_NEAR(TrueToCompass(370, 0, zero), 10, 1e-4);
}

TEST(Compass, UsesTheReceiverVariationWhenNoneIsSet) {
  // Reset here and at the end, so no other test sees this table or variation.
  resetShared();
  shared().settings.DeviationTable = Table({{0, 1}});
  shared().nav.NmeaVariation = -4;
  shared().settings.Variation = 0;
  EXPECT_NEAR(TrueToCompass(0), 3, 1e-4);  // 0 + 4 - 1
  EXPECT_NEAR(CompassToTrue(0), 357, 1e-4);
  // A variation that is set wins over the receiver's: 0 - 2 - 1 = -3, which is 357.
  shared().settings.Variation = 2;
  EXPECT_NEAR(TrueToCompass(0), 357, 1e-4);
  EXPECT_NEAR(CompassToTrue(0), 3, 1e-4);
  shared().nav.NmeaVariation = 0;
  shared().settings.Variation = 0;
  EXPECT_NEAR(TrueToCompass(90), 90, 1e-4);
  resetShared();
}

}  // namespace
}  // namespace bw
