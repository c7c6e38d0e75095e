#include "store/numbers.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "store/state.h"

namespace bw {

void GetLocaleSeparators() {
  const QLocale loc = QLocale::system();
  const QString dec = loc.decimalPoint();
  shared().settings.DecimalSeparator = dec.isEmpty() ? QLatin1Char('.') : dec.at(0);
}

double Val(const QString& text) {
  // Blanks, tabs and line feeds do not count, wherever they stand.
  std::string s;
  s.reserve(text.size());
  for (QChar c : text) {
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) continue;
    s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x7f');
  }
  size_t i = 0;
  const size_t n = s.size();
  if (i + 1 < n && s[i] == '&') {
    const char k = char(std::toupper(static_cast<unsigned char>(s[i + 1])));
    int base = k == 'H' ? 16 : k == 'O' ? 8 : 0;
    if (base) {
      unsigned long long v = 0;
      for (i += 2; i < n; ++i) {
        const int d = std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0'
                      : (base == 16 && std::isxdigit(static_cast<unsigned char>(s[i])))
                          ? std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 10
                          : -1;
        if (d < 0 || d >= base) break;
        v = v * base + d;
        if (v > 0xFFFFFFFFull) break;
      }
      return double(v);
    }
  }
  std::string num;
  if (i < n && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
  bool digits = false, point = false;
  // Decimal position of the first significant digit, to tell an overflow from an underflow.
  long magnitude = 0;
  bool significant = false;
  for (; i < n; ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      num.push_back(s[i]);
      digits = true;
      if (s[i] != '0') significant = true;
      if (!point && significant)
        ++magnitude;
      else if (point && !significant)
        --magnitude;
    } else if (s[i] == '.' && !point) {
      num.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  long exponent = 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (j < n && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    bool expDigits = false;
    for (; j < n && std::isdigit(static_cast<unsigned char>(s[j])) && exp.size() < 8; ++j) {
      exp.push_back(s[j]);
      expDigits = true;
    }
    if (expDigits) {
      num += exp;
      exponent = std::strtol(exp.c_str() + 1, nullptr, 10);
    }
  }
  // from_chars reads the C form whatever locale the program runs under; strtod would
  // follow the user's locale and cut "5.6" to 5 under a comma-decimal locale.
  const char* b = num.c_str();
  const char* e = b + num.size();
  const bool negative = *b == '-';
  if (*b == '+' || *b == '-') ++b;
  double v = 0;
  const auto res = std::from_chars(b, e, v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    v = significant && magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (res.ec != std::errc()) {
    v = 0;
  }
  return negative ? -v : v;
}

int WholeVal(const QString& text, int fallback) {
  const double v = std::trunc(Val(text));
  if (!std::isfinite(v) || v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
    return fallback;
  return static_cast<int>(v);
}

namespace {

// A typed decimal point: "." and "," whatever the locale, so that a field keeps its value
// when the user types the other form than the locale's; and the locale's own character.
bool isDecimalPoint(QChar c) {
  return c == QLatin1Char('.') || c == QLatin1Char(',') || c == shared().settings.DecimalSeparator;
}

}  // namespace

double ParseLocaleNumber(const QString& text) {
  QString t = text;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (isDecimalPoint(t[i])) {
      t[i] = QLatin1Char('.');
      break;
    }
  }
  return Val(t);
}

bool IsNumeric(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  const int n = t.size();
  if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  bool digits = false, point = false;
  for (; i < n; ++i) {
    if (t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
      digits = true;
    else if (isDecimalPoint(t[i]) && !point)
      point = true;
    else
      break;
  }
  if (!digits) return false;
  if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
    ++i;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    bool expDigits = false;
    for (; i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) expDigits = true;
    if (!expDigits) return false;
  }
  return i == n;
}

namespace {

// Rounds the shortest decimal text of a value to n decimals, halves to even.
template <typename F>
double roundDecimalText(F value, int decimals) {
  if (!std::isfinite(value)) return double(value);
  // Beyond 2^53 a double holds no fraction: nothing to round, and the text would not fit.
  if (std::fabs(double(value)) >= 9007199254740992.0) return double(value);
  if (decimals < 0) decimals = 0;
  char buf[400];  // room for the fixed form of the smallest subnormal
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) return double(value);
  std::string s(buf, res.ptr);
  bool neg = false;
  if (!s.empty() && s[0] == '-') {
    neg = true;
    s.erase(0, 1);
  }
  size_t dot = s.find('.');
  std::string intPart = dot == std::string::npos ? s : s.substr(0, dot);
  std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  if (int(frac.size()) <= decimals) return double(value);
  std::string keep = intPart + frac.substr(0, decimals);
  const char next = frac[decimals];
  const bool restNonZero = frac.find_first_not_of('0', decimals + 1) != std::string::npos;
  bool up = next > '5' || (next == '5' && (restNonZero || ((keep.back() - '0') % 2 == 1)));
  if (up) {
    int k = int(keep.size()) - 1;
    while (k >= 0) {
      if (keep[k] == '9') {
        keep[k] = '0';
        --k;
      } else {
        ++keep[k];
        break;
      }
    }
    if (k < 0) keep.insert(keep.begin(), '1');
  }
  std::string out = keep.substr(0, keep.size() - decimals);
  if (decimals > 0) out += "." + keep.substr(keep.size() - decimals);
  double r = 0;
  std::from_chars(out.data(), out.data() + out.size(), r);
  return neg ? -r : r;
}

}  // namespace

double RoundDecimals(double value, int decimals) { return roundDecimalText(value, decimals); }
float RoundDecimalsF(float value, int decimals) { return float(roundDecimalText(value, decimals)); }

long long RoundToWhole(double value) {
  if (!std::isfinite(value)) return 0;
  // Held to the range of the result: a cast of a larger value is undefined. Callers that
  // need a narrower range refuse what lies beyond it.
  const double r = std::nearbyint(value);  // the default mode sends halves to even
  if (r >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
  if (r <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
  return static_cast<long long>(r);
}

double NormaliseDegrees(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  return d >= 360.0 ? 0.0 : d;  // -1e-20 + 360 rounds to 360
}

QString SqlQuote(const QString& text) {
  if (text.isEmpty()) return QString();
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('"');
  for (QChar c : text) {
    out += c;
    if (c == QLatin1Char('"')) out += c;
  }
  out += QLatin1Char('"');
  return out;
}

void SelectAllText(QWidget* field) {
  if (auto* e = qobject_cast<QLineEdit*>(field))
    e->selectAll();
  else if (auto* c = qobject_cast<QComboBox*>(field)) {
    if (c->lineEdit()) c->lineEdit()->selectAll();
  } else if (auto* s = qobject_cast<QAbstractSpinBox*>(field))
    s->selectAll();
  else if (auto* t = qobject_cast<QTextEdit*>(field))
    t->selectAll();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(field))
    p->selectAll();
}

namespace {

const char kKeepsSelection[] = "bwKeepsSelection";
const char kLeftCursor[] = "bwLeftCursor";
const char kLeftAnchor[] = "bwLeftAnchor";

QLineEdit* lineEditOf(QWidget* field) {
  if (auto* e = qobject_cast<QLineEdit*>(field)) return e;
  if (auto* c = qobject_cast<QComboBox*>(field)) return c->lineEdit();
  return nullptr;
}

// The window the user is in: a child window's frame, or a window of its own.
const QWidget* windowOf(const QWidget* w) {
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (p->isWindow() || qobject_cast<const QMdiSubWindow*>(p)) return p;
  return nullptr;
}

}  // namespace

void SelectAllOnEntry(QWidget* field, QEvent* event) {
  if (!field) return;
  if (event->type() == QEvent::FocusOut) {
    // The keyboard goes to another window (or a menu) and will come back here: not left.
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    const QWidget* now = QApplication::focusWidget();
    const bool away = why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason ||
                      why == Qt::MenuBarFocusReason || !now || windowOf(now) != windowOf(field);
    field->setProperty(kKeepsSelection, away);
    // Read before the field itself drops its selection (it does for most reasons).
    if (QLineEdit* e = lineEditOf(field); away && e) {
      const int cursor = e->cursorPosition();
      int anchor = cursor;
      if (e->hasSelectedText()) anchor = e->selectionStart() == cursor ? e->selectionEnd() : e->selectionStart();
      field->setProperty(kLeftCursor, cursor);
      field->setProperty(kLeftAnchor, anchor);
    }
    return;
  }
  if (event->type() != QEvent::FocusIn) return;
  const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
  const bool back = field->property(kKeepsSelection).toBool();
  field->setProperty(kKeepsSelection, false);
  const bool goneTo = why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::ShortcutFocusReason ||
                      why == Qt::MouseFocusReason;
  if (back && !goneTo) {
    // His cursor and selection as he left them (the field drops the selection as the keyboard
    // leaves for most reasons), unless the window chose another since (a refused field's text
    // selected whole) or the text changed.
    QLineEdit* e = lineEditOf(field);
    const QVariant cursor = field->property(kLeftCursor), anchor = field->property(kLeftAnchor);
    if (e && cursor.isValid() && anchor.isValid() && !e->hasSelectedText() && e->cursorPosition() == cursor.toInt() &&
        std::max(cursor.toInt(), anchor.toInt()) <= e->text().size())
      e->setSelection(anchor.toInt(), cursor.toInt() - anchor.toInt());
    return;
  }
  SelectAllText(field);
  // A mouse click places the caret after the focus arrives; select again once it has.
  QTimer::singleShot(0, field, [field] { SelectAllText(field); });
}

static bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
static bool isAsciiUpper(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

QString FormatIdent(QString& text, int width, int mode) {
  if (width < 0) width = 0;
  if (text.isEmpty()) return QString(width, QLatin1Char(' '));
  text = text.trimmed();
  QString out;
  for (QChar ch : text) {
    if (mode == 3) {
      out += ch;
      continue;
    }
    if (mode < 0 || mode > 3) continue;
    const QChar u = ch.toUpper();
    if (isAsciiDigit(u) || isAsciiUpper(u))
      out += u;
    else if (mode == 2 && u == QLatin1Char('-'))
      out += u;
    else if (mode == 1 || mode == 2)
      out += QLatin1Char(' ');
  }
  if (out.size() > width) out.truncate(width);
  return out.leftJustified(width, QLatin1Char(' '));
}

QString FormatNmeaName(const QString& text, int width, QString& filler) {
  if (width < 0) width = 0;
  if (filler.isEmpty()) filler = QStringLiteral(" ");
  const QChar pad = filler.at(0);
  if (text.isEmpty()) return QString(width, pad);
  QString out;
  for (QChar ch : text.toUpper()) {
    if (isAsciiDigit(ch) || isAsciiUpper(ch))
      out += ch;
    else
      out += filler;
  }
  if (out.size() >= width) return out.left(width);
  return out.leftJustified(width, pad);
}

bool HasIdentifierCharacters(const QString& text) {
  for (QChar c : text)
    if (isAsciiDigit(c) || isAsciiUpper(c.toUpper())) return true;
  return false;
}

QString WithLocaleSeparator(QString text) {
  const QChar sep = shared().settings.DecimalSeparator;
  if (sep != QLatin1Char('.')) text.replace(QLatin1Char('.'), sep);
  return text;
}

QString NumberToFieldText(double value) { return WithLocaleSeparator(QString::number(value, 'g', 15)); }

QString FixedNumberText(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 15);
  double r = std::isfinite(value) ? RoundDecimals(value, decimals) : 0.0;
  if (r == 0) r = 0;  // no "-0.0"
  // QString::number never groups thousands: "#0.0" shows 1336.2, which reads back as typed.
  return WithLocaleSeparator(QString::number(r, 'f', decimals));
}

namespace {
// The C-form digits of the general text form. Rounding the exact value to seven significant
// digits gives the shortest text that reads back whenever one of seven digits or fewer
// does (half a float step is below half a unit of the seventh digit), and seven digits
// where the value needs more.
QString singleDigits(float value) {
  if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
  const QString sci = QString::number(double(value), 'e', 6);  // "-3.066000e+02"
  const qsizetype e = sci.indexOf(QLatin1Char('e'));
  const bool negative = sci.startsWith(QLatin1Char('-'));
  QString digits = sci.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  const int exponent = sci.mid(e + 1).toInt();
  QString text;
  if (exponent < 0) {
    text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
  } else if (digits.size() <= exponent + 1) {
    text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
  } else {
    text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
  }
  return negative ? QLatin1Char('-') + text : text;
}
}  // namespace

QString GeneralNumberText(float value) { return WithLocaleSeparator(singleDigits(value)); }

QString InvariantNumberText(float value) {
  const QString digits = singleDigits(value);
  return digits.startsWith(QLatin1Char('-')) ? digits : QLatin1Char(' ') + digits;
}

}  // namespace bw
