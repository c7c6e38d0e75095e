#include "store/fieldtext.h"

#include <QLineEdit>
#include <charconv>
#include <cmath>
#include <limits>

#include "store/numbers.h"
#include "store/state.h"

namespace bw::nmea {

QString FixedFieldText(double value, int decimals) { return FixedNumberText(value, decimals); }

QString ShortFieldText(float value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  QString text = res.ec == std::errc() ? QString::fromLatin1(buf, int(res.ptr - buf)) : QString::number(value);
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return WithLocaleSeparator(text);
}

namespace {
// A number the windows can keep: every value here goes into single precision, and a cast
// of a larger one is undefined.
bool usableNumber(const QString& text) {
  if (!IsNumeric(text)) return false;
  const double v = ParseLocaleNumber(text);
  return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}
}  // namespace

double FieldNumber(const QLineEdit* field) {
  const QString text = field->text();
  return usableNumber(text) ? ParseLocaleNumber(text) : 0.0;
}

}  // namespace bw::nmea
