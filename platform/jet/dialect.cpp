/*
 * Rewrites SQL text from the engine's dialect into SQLite's and supplies the functions that such
 * text may call. TranslateSql makes one left-to-right pass with no parse tree: each branch
 * consumes one token at i, appends its SQLite form to the output, and looks at most one word ahead
 * or one character back. Malformed literals are raised as a syntax error carrying the whole
 * statement. The second half is C callbacks that RegisterEngineFunctions attaches to a connection.
 * That has to happen before translated text runs there, because the translator emits names such as
 * JetLeft that SQLite does not know by itself.
 */
#include "platform/jet/dialect.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "platform/jet/error.h"
#include "platform/jet/names.h"
#include "platform/jet/value.h"

namespace bw::jet {

namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Both quote styles of the dialect end up here as single-quoted text, since SQLite reads double
// quotes as an identifier. The content it's comes out as 'it''s'.
QString SqliteLiteral(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString QuoteIdentifier(const QString& name) {
  QString out = name;
  out.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

// Words SQLite will not take as a column name where the engine did.
const QSet<QString>& ReservedAfterDot() {
  // Entries are lower case because the caller looks up the lowered word. With this list t.Order is
  // written as t."Order", keeping the original spelling.
  static const QSet<QString> words = {"group",       "order", "by",     "select", "from",    "where", "table",
                                      "index",       "key",   "values", "set",    "default", "check", "references",
                                      "transaction", "limit", "offset", "union",  "join",    "on",    "as",
                                      "in",          "is",    "not",    "null",   "and",     "or"};
  return words;
}

// Reads a literal starting at text[i] (a " or '); returns its content, moves i past it.
QString ReadLiteral(const QString& text, int& i, const QString& whole) {
  const QChar quote = text[i];
  QString content;
  int j = i + 1;
  for (;;) {
    // Reaching the end before a closing quote is an error; the whole statement is reported, not
    // just the fragment.
    if (j >= text.size()) Raise(err::SyntaxError, whole);
    if (text[j] == quote) {
      // A doubled quote stands for one quote character inside the literal, so the scan steps over
      // both and goes on.
      if (j + 1 < text.size() && text[j + 1] == quote) {
        content += quote;
        j += 2;
        continue;
      }
      break;
    }
    content += text[j++];
  }
  i = j + 1;
  return content;
}

// Engine wildcards to LIKE: * any run, ? one character, [c] the character c itself.
QString LikePattern(const QString& pattern) {
  // Characters that are special to LIKE but plain in the dialect get a backslash, which works only
  // with the ESCAPE clause TranslateSql adds. For example a*_? becomes a%\__ and 50%[*] becomes
  // 50\%*.
  QString out;
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('*')) {
      out += QLatin1Char('%');
    } else if (c == QLatin1Char('?')) {
      out += QLatin1Char('_');
    } else if (c == QLatin1Char('[') && i + 2 < pattern.size() && pattern[i + 2] == QLatin1Char(']')) {
      const QChar lit = pattern[i + 1];
      if (lit == QLatin1Char('%') || lit == QLatin1Char('_') || lit == QLatin1Char('\\')) out += QLatin1Char('\\');
      out += lit;
      i += 2;
    } else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
      out += QLatin1Char('\\');
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

int SkipBlanks(const QString& text, int i) {
  while (i < text.size() && text[i].isSpace()) ++i;
  return i;
}

QString NextWord(const QString& text, int i) {
  i = SkipBlanks(text, i);
  int j = i;
  while (j < text.size() && IsWordChar(text[j])) ++j;
  return text.mid(i, j - i);
}

// Looks at translated output rather than the source. A string literal or quoted name ends in its
// quote there, so a dot inside one is not taken for a qualifier. Blank or empty output gives a
// null character, which matches nothing.
QChar PreviousNonBlank(const QString& out) {
  for (int i = out.size() - 1; i >= 0; --i)
    if (!out[i].isSpace()) return out[i];
  return QChar();
}

QString NumberText(double v) {
  // Seventeen significant digits let a double survive the trip through text unchanged. The
  // parentheses keep a negative day from joining a minus before it: x-(-2) subtracts, while x--2
  // would start an SQLite comment.
  QString s = QString::number(v, 'g', 17);
  return v < 0 ? QLatin1Char('(') + s + QLatin1Char(')') : s;
}

}  // namespace

// Accepts a date, a time, or both, and returns false without touching dayNumber when the text does
// not fit. A time alone counts from day 0, so 12:00 gives 0.5.
bool ParseDateLiteral(const QString& raw, double* dayNumber) {
  const QString text = raw.simplified();
  static const QRegularExpression dateRe(
      QStringLiteral("^(?:(\\d{1,4})[/-](\\d{1,2})[/-](\\d{1,4}))?\\s*"
                     "(?:(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?)?$"));
  const auto m = dateRe.match(text);
  // Every part of the pattern is optional, so empty text would match and has to be refused
  // separately.
  if (!m.hasMatch() || text.isEmpty()) return false;
  double result = 0;
  if (m.capturedLength(1)) {
    int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    int year, month, day;
    // Three or four leading digits mean year-month-day; otherwise the order is month/day/year
    // whatever the separator.
    if (m.capturedLength(1) >= 3) {  // year first
      year = a, month = b, day = c;
    } else {
      month = a, day = b, year = c;
      // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930.
      if (m.capturedLength(3) <= 2) year += year < 30 ? 2000 : 1900;
    }
    const QDate d(year, month, day);
    if (!d.isValid()) return false;
    result = DayNumberFromDateTime(QDateTime(d, QTime(0, 0)));
  }
  if (m.capturedLength(4)) {
    int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    const QString ampm = m.captured(7).toUpper();
    if (!ampm.isEmpty()) {
      if (h < 1 || h > 12) return false;
      // 12 AM is hour 0 and 12 PM is hour 12, so 12 drops to 0 before PM adds its twelve.
      if (h == 12) h = 0;
      if (ampm == QLatin1String("PM")) h += 12;
    }
    if (h > 23 || mi > 59 || s > 59) return false;
    const double fraction = (h * 3600 + mi * 60 + s) / 86400.0;
    // The fraction is the time of day and grows away from zero even for negative days: 06:00 on
    // day -2 is -2.25, not -1.75.
    result = result >= 0 ? result + fraction : result - fraction;
  }
  *dayNumber = result;
  return true;
}

QString TranslateSql(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  int i = 0;
  while (i < sql.size()) {
    const QChar c = sql[i];
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      out += SqliteLiteral(ReadLiteral(sql, i, sql));
    } else if (c == QLatin1Char('#')) {
      const int end = sql.indexOf(QLatin1Char('#'), i + 1);
      if (end < 0) Raise(err::SyntaxError, sql);
      double day = 0;
      if (!ParseDateLiteral(sql.mid(i + 1, end - i - 1), &day)) Raise(err::SyntaxError, sql);
      out += NumberText(day);
      i = end + 1;
    } else if (c == QLatin1Char('[')) {
      const int end = sql.indexOf(QLatin1Char(']'), i + 1);
      if (end < 0) Raise(err::SyntaxError, sql);
      out += QuoteIdentifier(sql.mid(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == QLatin1Char('&')) {
      out += QLatin1String(" || ");
      ++i;
    } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
      out += QLatin1String("- ");  // no comments in the engine's dialect: a--b is a - (-b)
      ++i;
    } else if (c == QLatin1Char('/') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('*')) {
      // Splitting the pair keeps SQLite from opening a block comment that would swallow the rest
      // of the statement.
      out += QLatin1String("/ ");
      ++i;
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < sql.size() && sql[i + 1].isDigit())) {
      int j = i;
      while (j < sql.size() && (IsWordChar(sql[j]) || sql[j] == QLatin1Char('.'))) ++j;
      out += sql.mid(i, j - i);
      i = j;
    } else if (IsWordStart(c)) {
      int j = i;
      while (j < sql.size() && IsWordChar(sql[j])) ++j;
      const QString word = sql.mid(i, j - i);
      const QString lower = word.toLower();
      const bool afterDot = PreviousNonBlank(out) == QLatin1Char('.');
      const int next = SkipBlanks(sql, j);
      const bool call = next < sql.size() && sql[next] == QLatin1Char('(');
      i = j;
      // This test comes first so that a qualified column named like a keyword or function, such as
      // t.Left or t.True, stays a name.
      if (afterDot) {
        out += ReservedAfterDot().contains(lower) ? QuoteIdentifier(word) : word;
      } else if (lower == QLatin1String("true") && !call) {
        out += QLatin1String("-1");
      } else if (lower == QLatin1String("false") && !call) {
        // The call check leaves a name followed by a parenthesis alone.
        out += QLatin1String("0");
      } else if (lower == QLatin1String("group") && NextWord(sql, j).toLower() != QLatin1String("by")) {
        // Without BY after it, group is a column name, which SQLite accepts only in quotes.
        out += QuoteIdentifier(word);
      } else if (lower == QLatin1String("mod")) {
        out += QLatin1Char('%');
      } else if (call && (lower == QLatin1String("left") || lower == QLatin1String("right"))) {
        // Only the call form is renamed, so LEFT JOIN passes through as the join keyword.
        out += QLatin1String("Jet") + word;
      } else if (lower == QLatin1String("like")) {
        out += QLatin1String("LIKE");
        const int k = SkipBlanks(sql, i);
        // Wildcards can be converted only in a literal pattern. Any other expression after LIKE is
        // translated as ordinary text and reaches SQLite without an ESCAPE clause.
        if (k < sql.size() && (sql[k] == QLatin1Char('"') || sql[k] == QLatin1Char('\''))) {
          i = k;
          const QString pattern = ReadLiteral(sql, i, sql);
          out += QLatin1Char(' ') + SqliteLiteral(LikePattern(pattern)) + QLatin1String(" ESCAPE '\\'");
        }
      } else {
        out += word;
      }
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// ---- engine functions -------------------------------------------------------------

namespace {

QString ArgText(sqlite3_value* v) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray utf8 = s.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because utf8 is destroyed on
  // return.
  sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// Tests only the first count arguments. The callers pass 1, so a Null subject gives Null, while a
// Null length or position is read as 0.
bool AnyNull(int argc, sqlite3_value** argv, int count) {
  for (int i = 0; i < count && i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

// Goes through QString so that accented letters change case too; SQLite's built-in upper() handles
// only ASCII by default.
void FnUCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toUpper());
}
void FnLCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toLower());
}
void FnNameKey(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  ResultText(ctx, NameKey(ArgText(argv[0])));
}
void FnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  // Counts UTF-16 units, so a character outside the basic plane counts as two.
  sqlite3_result_int64(ctx, ArgText(argv[0]).size());
}
void FnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  // QString::left returns the whole string for a negative count, hence the clamp to 0, which
  // yields empty text.
  ResultText(ctx, ArgText(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
}
void FnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).right(std::max(0, sqlite3_value_int(argv[1]))));
}
void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  // Positions count from 1 and smaller ones are raised to 1. Mid of abcdef with 3 and 2 gives cd;
  // a length of -1 tells QString::mid to take the rest.
  const int start = std::max(1, sqlite3_value_int(argv[1]));
  const int len = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : -1;
  ResultText(ctx, ArgText(argv[0]).mid(start - 1, len));
}
void FnVal(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  QString t = ArgText(argv[0]);
  // Blanks are dropped even between digits, so 1 234 is read as 1234.
  t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
  sqlite3_result_double(ctx, Value(t).toDouble());
}
void FnInt(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  // Rounds down, so -2.5 gives -3, where Fix cuts toward zero and gives -2.
  sqlite3_result_double(ctx, std::floor(sqlite3_value_double(argv[0])));
}
void FnFix(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  sqlite3_result_double(ctx, std::trunc(sqlite3_value_double(argv[0])));
}
void FnSqr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  const double v = sqlite3_value_double(argv[0]);
  if (v < 0) return sqlite3_result_error(ctx, "Invalid procedure call", -1);
  sqlite3_result_double(ctx, std::sqrt(v));
}
void FnIIf(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // A Null condition counts as false. SQLite has already evaluated both branches before this call,
  // so an error in the branch not chosen still fails the statement.
  const bool cond = sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0;
  sqlite3_result_value(ctx, cond ? argv[1] : argv[2]);
}
void FnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
  if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
  sqlite3_result_int(ctx, 0);
}
void FnNow(sqlite3_context* ctx, int, sqlite3_value**) {
  sqlite3_result_double(ctx, DayNumberFromDateTime(QDateTime::currentDateTime()));
}
// Part picks the piece at compile time: 0 is the year, 1 the month, any other value the day.
template <int Part>
void FnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, 1)) return sqlite3_result_null(ctx);
  const QDate d = DateTimeFromDayNumber(sqlite3_value_double(argv[0])).date();
  sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

}  // namespace

// Functions belong to one connection, so each one that runs translated SQL needs this call. SQLite
// tells overloads apart by argument count, which is why Mid and Nz have two rows.
void RegisterEngineFunctions(sqlite3* db) {
  struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
  };
  static const Fn fns[] = {
      {"UCase", 1, FnUCase, true},
      {"LCase", 1, FnLCase, true},
      {"Len", 1, FnLen, true},
      {"NameKey", 1, FnNameKey, true},
      {"JetLeft", 2, FnLeft, true},
      {"JetRight", 2, FnRight, true},
      {"Mid", 2, FnMid, true},
      {"Mid", 3, FnMid, true},
      {"Val", 1, FnVal, true},
      {"Int", 1, FnInt, true},
      {"Fix", 1, FnFix, true},
      {"Sqr", 1, FnSqr, true},
      {"IIf", 3, FnIIf, true},
      {"Nz", 1, FnNz, true},
      {"Nz", 2, FnNz, true},
      {"Now", 0, FnNow, false},
      {"Year", 1, FnDatePart<0>, true},
      {"Month", 1, FnDatePart<1>, true},
      {"Day", 1, FnDatePart<2>, true},
  };
  for (const Fn& f : fns) {
    // The deterministic flag lets SQLite reuse a result for equal arguments; Now must stay without
    // it because its value moves with the clock.
    const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
  }
}

}  // namespace bw::jet
