/*
 * Computes the pads' next text and the sliders' captions from plain values, keeping no state
 * between calls. InsertKey builds the whole new text first and then accepts or refuses it.
 */
#include "store/keypads/keypadlogic.h"

#include <algorithm>
#include <cmath>

#include "store/numbers.h"
#include "store/state.h"

namespace bw::keypads {

namespace {

// A number with exactly two decimals and the locale's separator.
QString twoDecimals(double v) { return WithLocaleSeparator(QString::number(v, 'f', 2)); }

}  // namespace

int PadMaxLength(PadKind kind, int fieldMaxLength) {
  const int field = std::max(0, fieldMaxLength);
  return kind == PadKind::Keyboard ? std::min(field, kKeyboardMaxLength) : field;
}

std::optional<QString> InsertKey(const QString& text, int selStart, int selLength, QChar key, PadKind kind,
                                 int maxLength) {
  // An out-of-range selection is pulled into the text, the start first because the length depends
  // on it.
  selStart = std::clamp(selStart, 0, int(text.size()));
  selLength = std::clamp(selLength, 0, int(text.size()) - selStart);
  const QString next = text.left(selStart) + key + text.mid(selStart + selLength);
  if (maxLength < 0 && kind == PadKind::Keyboard) maxLength = kKeyboardMaxLength;
  // The length is tested after the selection is replaced, so a full text still takes a key typed
  // over selected characters.
  if (maxLength >= 0 && next.size() > maxLength) return std::nullopt;
  if (kind == PadKind::Number && !IsNumeric(next)) return std::nullopt;
  return next;
}

QString ChangeSign(const QString& text) {
  if (!IsNumeric(text)) return text;
  const double v = -ParseLocaleNumber(text);
  return NumberToFieldText(v == 0 ? 0.0 : v);  // no "-0"
}

QString MinutesReadout(const QString& word, int hundredths) {
  const int whole = hundredths / 100;
  // For 1234 the remainder 34 is 0.34 of a minute, hence 20.40 seconds.
  const double seconds = (hundredths % 100) / 100.0 * 60.0;
  return word + QLatin1Char(' ') + twoDecimals(hundredths / 100.0) + QStringLiteral("' / ") + QString::number(whole) +
         QStringLiteral("' ") + twoDecimals(seconds) + QStringLiteral("''");
}

QString DegreesReadout(const QString& word, int degrees) {
  // The blank takes the place of a minus sign.
  return word + (degrees >= 0 ? QStringLiteral(" ") : QString()) + QString::number(degrees) + QChar(0x00B0);
}

// Widened to double, 12.34f has stray digits far behind the point; seven significant digits drop
// them.
QString SingleToFieldText(float value) { return WithLocaleSeparator(QString::number(double(value), 'g', 7)); }

}  // namespace bw::keypads
