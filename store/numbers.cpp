#include "store/numbers.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <charconv>
#include <cmath>
#include <string>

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
  for (; i < n; ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      num.push_back(s[i]);
      digits = true;
    } else if (s[i] == '.' && !point) {
      num.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (j < n && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    bool expDigits = false;
    for (; j < n && std::isdigit(static_cast<unsigned char>(s[j])) && exp.size() < 8; ++j) {
      exp.push_back(s[j]);
      expDigits = true;
    }
    if (expDigits) num += exp;
  }
  const char* b = num.c_str();
  if (*b == '+') ++b;
  return std::strtod(b, nullptr);
}

double ParseLocaleNumber(const QString& text) {
  const QChar sep = shared().settings.DecimalSeparator;
  if (sep == QLatin1Char('.')) return Val(text);
  QString t = text;
  const int at = t.indexOf(sep);
  if (at >= 0) t[at] = QLatin1Char('.');
  return Val(t);
}

bool IsNumeric(const QString& text) {
  const QString t = text.trimmed();
  const QChar sep = shared().settings.DecimalSeparator;
  int i = 0;
  const int n = t.size();
  if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  bool digits = false, point = false;
  for (; i < n; ++i) {
    if (t[i].isDigit())
      digits = true;
    else if (t[i] == sep && !point)
      point = true;
    else
      break;
  }
  if (!digits) return false;
  if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
    ++i;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    bool expDigits = false;
    for (; i < n && t[i].isDigit(); ++i) expDigits = true;
    if (!expDigits) return false;
  }
  return i == n;
}

namespace {

// Rounds the shortest decimal text of a value to n decimals, halves to even.
template <typename F>
double roundDecimalText(F value, int decimals) {
  if (!std::isfinite(value)) return double(value);
  if (decimals < 0) decimals = 0;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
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
  double r = std::strtod(out.c_str(), nullptr);
  return neg ? -r : r;
}

}  // namespace

double RoundDecimals(double value, int decimals) { return roundDecimalText(value, decimals); }
float RoundDecimalsF(float value, int decimals) { return float(roundDecimalText(value, decimals)); }

long long RoundToWhole(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<long long>(std::nearbyint(value));  // the default mode sends halves to even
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

QString NumberToFieldText(double value) {
  QString s = QString::number(value, 'g', 15);
  const QChar sep = shared().settings.DecimalSeparator;
  if (sep != QLatin1Char('.')) s.replace(QLatin1Char('.'), sep);
  return s;
}

}  // namespace bw
