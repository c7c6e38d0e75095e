/*
 * Checks how typed text becomes a number within a range, and what the user sees when it is
 * refused. The first test runs one table of texts through TypedNumberIn under each decimal
 * separator. The second drives AcceptTypedNumber on a real line edit with a recording message
 * sink, then checks the refusal wording and the zero test. Both work on the shared state, so they
 * reset it before they set a separator and again at the end.
 */
#include "store/typednumber.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <cmath>
#include <optional>

#include "platform/ui/messagebox.h"
#include "store/state.h"

namespace bw {
namespace {

// One table under both decimal separators: huge, negative, zero, the edges, a decimal point
// the locale does not write, and texts that are no number.
TEST(TypedNumber, TakesOnlyNumbersWithinTheRangeWhicheverPointTheLocaleWrites) {
  const NumberRange speed{0, 999};
  const NumberRange temperature{-50, 100};
  // The third value asks for whole numbers: "2.5" lies between 1 and 80 and is still refused,
  // while "80" is taken because the ends belong to the range.
  const NumberRange count{1, 80, true};
  const struct {
    const char* text;
    // A reference, so the ranges above must outlive the table.
    const NumberRange& range;
    std::optional<double> taken;
  } cases[] = {
      {"99999999999999999999", speed, std::nullopt},
      {"1e400", speed, std::nullopt},
      {"-1", speed, std::nullopt},
      {"-0", speed, 0.0},
      {"0", speed, 0.0},
      {"999", speed, 999.0},
      {"999.01", speed, std::nullopt},
      {"1,5", speed, 1.5},
      {"1.5", speed, 1.5},
      {" 12 ", speed, 12.0},
      {"1.000,5", speed, std::nullopt},  // grouped thousands: no number at all
      {"", speed, std::nullopt},
      {"fast", speed, std::nullopt},
      {"-50", temperature, -50.0},
      {"-50,1", temperature, std::nullopt},
      {"0", count, std::nullopt},
      {"80", count, 80.0},
      {"2.5", count, std::nullopt},
      // A range that leaves its low end out: 0 in any form is refused, just above it taken.
      {"0", kPositiveDistanceRange, std::nullopt},
      {"-0", kPositiveDistanceRange, std::nullopt},
      {"0.000", kPositiveDistanceRange, std::nullopt},
      {"0.001", kPositiveDistanceRange, 0.001},
      {"9999", kPositiveDistanceRange, 9999.0},
  };
  for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
    resetShared();
    // Set after the reset, which would otherwise be free to put the separator back. Each row then
    // runs twice, so "1,5" and "1.5" must both give 1.5 under a point and under a comma.
    shared().settings.DecimalSeparator = separator;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " with " + QString(separator).toStdString());
      const std::optional<double> v = TypedNumberIn(QString::fromLatin1(c.text), c.range);
      // Stops here on a mismatch, because reading c.taken below is valid only when both sides hold
      // a value.
      ASSERT_EQ(v.has_value(), c.taken.has_value());
      if (v) {
        EXPECT_EQ(*v, *c.taken);
        // -0.0 == 0.0 is true, so the comparison above would pass a negative zero; only the sign
        // bit tells them apart for "-0".
        if (*v == 0) {
          EXPECT_FALSE(std::signbit(*v)) << "no negative zero";
        }
      }
    }
  }
  resetShared();
}

TEST(TypedNumber, ARefusalNamesTheFieldAndItsRangeAndKeepsTheTyping) {
  resetShared();
  // In place before the refusal, so that the message is recorded and the test does not wait on a
  // box.
  ui::ScopedRecordingSink sink;
  QWidget window;
  auto* field = new QLineEdit(&window);
  window.show();
  field->setText(QStringLiteral("99999999999999999999"));
  // The label goes in with its mnemonic mark and colon; the message checked below must read
  // "Speed" without either.
  EXPECT_FALSE(AcceptTypedNumber(field, QStringLiteral("&Speed:"), {0, 999}));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.lastText(), QStringLiteral("Speed must be a number from 0 to 999."));
  EXPECT_EQ(sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(field->text(), QStringLiteral("99999999999999999999"));
  EXPECT_EQ(field->selectedText(), field->text()) << "selected, to be typed over";

  // The ends in the user's decimal form; a whole-number field says so.
  shared().settings.DecimalSeparator = QLatin1Char(',');
  EXPECT_EQ(TypedNumberRefusalText(QStringLiteral("Temperature"), {-50.5, 100}),
            QStringLiteral("Temperature must be a number from -50,5 to 100."));
  EXPECT_EQ(TypedNumberRefusalText(QStringLiteral("Decimals"), {0, 9, true}),
            QStringLiteral("Decimals must be a whole number from 0 to 9."));
  EXPECT_EQ(TypedNumberRefusalText(QStringLiteral("Range"), kPositiveDistanceRange),
            QStringLiteral("Range must be a number greater than 0 and at most 9999."));
  // The comma is still the separator here, so "-0,0" reads as zero. "0x" begins with a zero but is
  // no number, and so does not count as one.
  EXPECT_TRUE(TypedNumberIsZero(QStringLiteral("-0,0")));
  EXPECT_FALSE(TypedNumberIsZero(QStringLiteral("0x")));
  sink.clear();
  field->setText(QStringLiteral("12.5"));
  // A point is taken although the separator is a comma, and no message may follow; the sink was
  // cleared so that the earlier refusal does not count.
  EXPECT_EQ(AcceptTypedNumber(field, QStringLiteral("Speed"), {0, 999}), 12.5);
  EXPECT_TRUE(sink.messages.empty());
  resetShared();
}

}  // namespace
}  // namespace bw
