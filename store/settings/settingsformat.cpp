/*
 * Turns setting values into the texts of the per-user store and back again. Numbers are written in
 * a form that does not follow the locale, and the float writers drop the sign of a zero before
 * formatting. The numeric readers pass the text to readNumber or Val, then refuse a result that is
 * not finite, and the bounded ones also refuse what does not fit. The functions share no state and
 * may be called in any order.
 */
#include "store/settings/settingsformat.h"

#include <cmath>
#include <limits>

#include "platform/settings/settingsstore.h"
#include "store/numbers.h"

namespace bw::settings {

namespace {

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int skipBlanks(const QString& t, int i) {
  while (i < t.size() && isBlank(t.at(i))) ++i;
  return i;
}

// Whether the invariant reader finds a number at the start of t rather than nothing.
bool beginsWithNumber(const QString& t) {
  int i = skipBlanks(t, 0);
  // Blanks may also stand between the sign and the digits, so "- 5" counts as a number.
  if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) i = skipBlanks(t, i + 1);
  if (i >= t.size()) return false;
  if (isDigit(t.at(i))) return true;
  if (t.at(i) == QLatin1Char('.')) {
    i = skipBlanks(t, i + 1);
    return i < t.size() && isDigit(t.at(i));
  }
  // Hexadecimal and octal forms need at least one fitting digit: "&H1F" and "&O17" count, "&H"
  // alone does not.
  if (t.at(i) == QLatin1Char('&') && i + 2 < t.size()) {
    const QChar kind = t.at(i + 1).toUpper();
    const QChar d = t.at(i + 2);
    if (kind == QLatin1Char('H')) return d.isDigit() || QStringLiteral("abcdefABCDEF").contains(d);
    if (kind == QLatin1Char('O')) return d >= QLatin1Char('0') && d <= QLatin1Char('7');
  }
  return false;
}

// Minus zero would be written "-0.0"; a setting of nothing is written without a sign.
float noNegativeZero(float v) { return v == 0.0f ? 0.0f : v; }

}  // namespace

QString truthWord(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString signedText(long long value) {
  return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString plainText(long long value) { return QString::number(value); }

// Rounding comes first because it can create the minus zero: -0.04 rounds to -0.0 and is written
// "0.0".
QString oneDecimal(float value) { return QString::number(double(noNegativeZero(RoundDecimalsF(value, 1))), 'f', 1); }

QString singleText(float value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  value = noNegativeZero(value);
  // Takes the fewest digits that read back as the same float: 0.25 fails with one digit and passes
  // with two.
  for (int p = 1; p < 7; ++p) {
    const QString t = QString::number(double(value), 'g', p);
    if (t.toFloat() == value) return t;
  }
  return QString::number(double(value), 'g', 7);
}

QString threeDecimals(float value) { return QString::number(double(noNegativeZero(RoundDecimalsF(value, 3))), 'f', 3); }

QString textOf(const QString& text, int n) { return text.left(n).leftJustified(n, QLatin1Char(' ')); }

std::optional<long long> readWhole(const QString& text, long long lo, long long hi) {
  bool ok = false;
  const double v = readNumber(text, &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  // Compare before rounding so that a huge value never reaches the conversion.
  if (v < double(lo) - 0.5 || v > double(hi) + 0.5) return std::nullopt;
  const long long w = RoundToWhole(v);
  // The test above is half a unit wider than the range. With hi 201, 201.5 passes it, rounds to
  // the even 202 and is refused here.
  if (w < lo || w > hi) return std::nullopt;
  return w;
}

std::optional<bool> readTruth(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double v = readNumber(t, &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v != 0.0;
}

std::optional<float> readReal(const QString& text) {
  bool ok = false;
  const double v = readNumber(text, &ok);
  // The size is tested while v is still a double, since narrowing a value beyond float's range is
  // undefined.
  if (!ok || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return std::nullopt;
  return float(v);
}

std::optional<double> readLeadingNumber(const QString& text) {
  QString t = text;
  // A decimal comma written by hand or under another locale: "0,250" is 0.25.
  if (!t.contains(QLatin1Char('.'))) {
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) t[comma] = QLatin1Char('.');
  }
  // Val alone could not tell a text without a number from a stored 0.
  if (!beginsWithNumber(t)) return std::nullopt;
  const double v = Val(t);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// An empty folder becomes a lone "\".
QString withFinalSeparator(const QString& folder) {
  if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('\\');
}

}  // namespace bw::settings
