/*
 * Turns the text of a numeric field into a checked number. Parsing and range test sit in one
 * function that the other reads rely on; the refusal text is built just when that function yields
 * nothing.
 */
#include "store/typednumber.h"

#include <QLineEdit>
#include <cmath>

#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "texts/commontexts.h"

namespace bw {

std::optional<double> TypedNumberIn(const QString& text, const NumberRange& range) {
  if (!IsNumeric(text)) return std::nullopt;
  const double v = ParseLocaleNumber(text);
  if (!std::isfinite(v) || v < range.low || v > range.high) return std::nullopt;
  // The test above lets low itself pass, so an excluded low is caught here: with 0 to 9999, 0 is
  // refused and 0.5 taken.
  if (range.lowExcluded && v == range.low) return std::nullopt;
  if (range.whole && v != std::trunc(v)) return std::nullopt;
  return v == 0 ? 0.0 : v;  // no "-0" from a typed "-0"
}

// A range of 0 to 0 leaves zero as the one passing value, however it is typed.
bool TypedNumberIsZero(const QString& text) { return TypedNumberIn(text, {0, 0}).has_value(); }

QString TypedNumberRefusalText(const QString& fieldLabel, const NumberRange& range) {
  // The label as the window shows it, less its access key and colon.
  QString name = fieldLabel;
  name.remove(QLatin1Char('&'));
  name = name.trimmed();
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  return NumberRangeText(name.trimmed(), NumberToFieldText(range.low), NumberToFieldText(range.high), range.whole,
                         !range.lowExcluded);
}

std::optional<double> AcceptTypedNumber(QLineEdit* field, const QString& fieldLabel, const NumberRange& range) {
  if (!field) return std::nullopt;
  if (const auto v = TypedNumberIn(field->text(), range)) return v;
  ui::ShowMessage(TypedNumberRefusalText(fieldLabel, range), ui::Icon::Exclamation);
  // Focus is asked for after the message box has closed.
  if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  return std::nullopt;
}

}  // namespace bw
