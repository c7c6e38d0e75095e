/*
 * Reads the user's typed dates and times, turns them into the bounds of a period, and builds the
 * SQL that selects or deletes the log rows inside it. ReadPeriod gathers the four typed fields
 * through ReadUserDate and ReadUserTime and writes them with PeriodBoundText; the result, with the
 * text from TypesText, goes into LogSelectionSql or LogDeletionSql. DeleteLogPeriod runs the
 * deletion in a transaction. The entry type tests at the end compare descriptions with fixed
 * labels and with words from the shared texts.
 */
#include "logbook/logselection.h"

#include <QRegularExpression>
#include <QStringList>

#include "logbook/listprinting.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "store/state.h"

namespace bw::logbook {

namespace {

// The locale's short date format with a four-digit year.
QString shortFormat(const QLocale& locale) {
  QString f = locale.dateFormat(QLocale::ShortFormat);
  // The test for "yyyy" comes first because the replacement would double a year that already has
  // four letters. "M/d/yy" becomes "M/d/yyyy".
  if (!f.contains(QLatin1String("yyyy"))) f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return f;
}

// Whether the locale writes the day before the month.
bool dayFirst(const QLocale& locale) {
  const QString f = locale.dateFormat(QLocale::ShortFormat);
  const qsizetype d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('M'));
  // The first d and the first M decide: "dd/MM/yyyy" gives 0 < 3, so true; "M/d/yy" and
  // "yyyy-MM-dd" give false.
  return d >= 0 && m >= 0 && d < m;
}

int fullYear(const QString& digits) {
  const int y = digits.toInt();
  // The number of digits decides, not the value: "02" becomes 2002 and "30" becomes 1930, while
  // "0030" stays the year 30.
  if (digits.size() <= 2) return y < 30 ? 2000 + y : 1900 + y;
  return y;
}

}  // namespace

QString ShortDateText(const QDate& date, const QLocale& locale) { return locale.toString(date, shortFormat(locale)); }

QString LongDateText(const QDate& date, const QLocale& locale) { return locale.toString(date, QLocale::LongFormat); }

QString LongTimeText(const QTime& time, const QLocale& locale) {
  QString f = locale.timeFormat(QLocale::LongFormat);
  // In a Qt time format t stands for the time zone; the blanks before it go too, so "HH:mm:ss t"
  // becomes "HH:mm:ss".
  f.remove(QRegularExpression(QStringLiteral("\\s*t+")));
  return locale.toString(time, f.trimmed());
}

std::optional<QDate> ReadUserDate(const QString& text, const QLocale& locale) {
  const QString s = text.trimmed();
  if (s.isEmpty() || s.size() > 64) return std::nullopt;
  // Two-digit years are left to the numeric reading below, which keeps them near today.
  for (const QString& f : {shortFormat(locale), locale.dateFormat(QLocale::LongFormat)}) {
    // A format without a four-digit year is passed over, as Qt would place its two-digit year by
    // its own rule instead of that of fullYear.
    if (!f.contains(QLatin1String("yyyy"))) continue;
    const QDate d = locale.toDate(s, f);
    if (d.isValid()) return d;
  }
  // At least one separator that is no letter, digit or underscore must stand between the numbers,
  // so "31 - 12 - 2002" matches and "31122002" does not.
  static const QRegularExpression numeric(QStringLiteral("^(\\d{1,4})[^\\w]+(\\d{1,2})[^\\w]+(\\d{1,4})$"));
  const QRegularExpressionMatch m = numeric.match(s);
  if (!m.hasMatch()) return std::nullopt;
  const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
  // Three digits are neither a short nor a full year, and as a day or month they are out of range.
  if (a.size() == 3 || c.size() == 3) return std::nullopt;
  if (a.size() == 4) {
    if (c.size() > 2) return std::nullopt;
    const QDate d(a.toInt(), b.toInt(), c.toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
  }
  const int year = fullYear(c);
  const int first = a.toInt(), second = b.toInt();
  // A text valid both ways keeps the locale's order: 3/4/02 is 3 April 2002 where the day comes
  // first and March 4 elsewhere. The swap is tried only when this date does not exist.
  const QDate inOrder = dayFirst(locale) ? QDate(year, second, first) : QDate(year, first, second);
  if (inOrder.isValid()) return inOrder;
  // The other order, as a typed 31-12-2002 is still read in a month-first locale.
  const QDate swapped = dayFirst(locale) ? QDate(year, first, second) : QDate(year, second, first);
  return swapped.isValid() ? std::optional<QDate>(swapped) : std::nullopt;
}

std::optional<QTime> ReadUserTime(const QString& text, const QLocale& locale) {
  QString s = text.trimmed();
  if (s.isEmpty() || s.size() > 32) return std::nullopt;
  int half = 0;  // 1 AM, 2 PM
  for (const auto& [suffix, which] :
       {std::pair{locale.amText(), 1}, std::pair{locale.pmText(), 2}, std::pair{QStringLiteral("AM"), 1},
        std::pair{QStringLiteral("PM"), 2}, std::pair{QStringLiteral("A"), 1}, std::pair{QStringLiteral("P"), 2}}) {
    // An empty suffix must be skipped, since every text ends with it and the search would stop
    // there. Only the first match is cut off, and the number is read from what remains.
    if (!suffix.isEmpty() && s.endsWith(suffix, Qt::CaseInsensitive)) {
      s.chop(suffix.size());
      s = s.trimmed();
      half = which;
      break;
    }
  }
  static const QRegularExpression numeric(QStringLiteral("^(\\d{1,2})(?:[^\\w]+(\\d{1,2})(?:[^\\w]+(\\d{1,2}))?)?$"));
  const QRegularExpressionMatch m = numeric.match(s);
  if (!m.hasMatch()) return std::nullopt;
  // A lone number without AM or PM is refused: "7" gives nothing, "7 PM" gives 19:00.
  if (!half && !m.hasCaptured(2)) return std::nullopt;
  int h = m.captured(1).toInt();
  const int min = m.hasCaptured(2) ? m.captured(2).toInt() : 0;
  const int sec = m.hasCaptured(3) ? m.captured(3).toInt() : 0;
  if (half) {
    if (h < 1 || h > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12, 7 PM is
    // 19.
    h = h % 12 + (half == 2 ? 12 : 0);
  }
  const QTime t(h, min, sec);
  return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

QString PeriodBoundText(const QDate& date, const QTime& time) {
  // Written in the C form whatever the user's locale: no separator to put back.
  return QLocale::c().toString(QDateTime(date, time), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QString TypesText(const QList<int>& types) {
  QStringList parts;
  for (int t : types) parts << printing::KeyText(t);
  return parts.join(QStringLiteral(", "));
}

PeriodError ReadPeriod(const QList<int>& types, const QString& fromDate, const QString& fromTime, const QString& toDate,
                       const QString& toTime, Period* period, const QLocale& locale) {
  // The types are checked before the fields, so NoType wins when both are wrong.
  if (types.isEmpty()) return PeriodError::NoType;
  const auto d1 = ReadUserDate(fromDate, locale), d2 = ReadUserDate(toDate, locale);
  const auto t1 = ReadUserTime(fromTime, locale), t2 = ReadUserTime(toTime, locale);
  if (!d1 || !d2 || !t1 || !t2) return PeriodError::DateTime;
  // The period is written only after all four fields were read, so on an error the caller's value
  // is unchanged. A null pointer makes this a check alone.
  if (period) {
    period->start = PeriodBoundText(*d1, *t1);
    period->end = PeriodBoundText(*d2, *t2);
  }
  return PeriodError::None;
}

QString LogSelectionSql(const QString& typesText, const Period& period) {
  // Both tables have an [Entry type] field, so it is qualified here. The types and bounds go into
  // the text as they are; they must come from TypesText, with at least one type, and from
  // PeriodBoundText.
  return QStringLiteral("SELECT * FROM Log, [Log entry types] ") +
         QStringLiteral(" WHERE Log.[Entry type] = [Log entry types].[Entry type] ") +
         QStringLiteral(" AND Log.[Entry type] IN (") + typesText + QStringLiteral(")") +
         QStringLiteral(" AND Date >= #") + period.start + QStringLiteral("#") + QStringLiteral(" AND Date <= #") +
         period.end + QStringLiteral("#") + QStringLiteral(" ORDER BY Date");
}

// Keep the type and date conditions in step with LogSelectionSql, so that the deletion covers the
// period and types the user sees selected.
QString LogDeletionSql(const QString& typesText, const Period& period) {
  return QStringLiteral("DELETE FROM Log ") + QStringLiteral(" WHERE [Entry type] IN (") + typesText +
         QStringLiteral(")") + QStringLiteral(" AND Date >= #") + period.start + QStringLiteral("#") +
         QStringLiteral(" AND Date <= #") + period.end + QStringLiteral("#");
}

long long DeleteLogPeriod(jet::Database& db, const QString& typesText, const Period& period) {
  // Begun outside the try block: if this throws, there is no transaction of ours to roll back.
  db.BeginTrans();
  try {
    db.Execute(LogDeletionSql(typesText, period));
    // The count is taken directly after the deletion, before another call on the database can
    // follow.
    const long long n = db.RecordsAffected();
    db.CommitTrans();
    return n;
  } catch (const jet::Error&) {
    try {
      // An error in the rollback itself is swallowed, so that the throw below passes on the first
      // error, the one that explains the failure.
      if (db.IsOpen() && db.TransactionLevel() > 0) db.Rollback();
    } catch (const jet::Error&) {
    }
    throw;
  }
}

// The case must match but outer blanks do not matter: " GPS " is automatic, "gps" is not. Empty
// words are skipped, or an empty description would match them.
bool IsAutomaticEntryType(const QString& description) {
  const auto& t = shared().texts;
  const QString d = description.trimmed();
  for (const QString& name :
       {QStringLiteral("GPS"), QStringLiteral("DGPS"), QStringLiteral("Simul"), QStringLiteral("Test"),
        QStringLiteral("Sony"), QStringLiteral("OLE"), t.WordMark, t.WordGoTo, t.WordFix})
    if (!name.isEmpty() && d == name) return true;
  return false;
}

// Here the case does not matter but blanks do, the reverse of IsAutomaticEntryType: "gps" matches,
// " GPS" does not.
bool IsAutomaticPlotType(const QString& description) {
  const auto& t = shared().texts;
  const QString d = description.toUpper();
  for (const QString& name :
       {t.WordFix.toUpper(), t.WordGoTo.toUpper(), t.WordMark.toUpper(), QStringLiteral("OLE"), QStringLiteral("SONY"),
        QStringLiteral("TEST"), QStringLiteral("SIMUL"), QStringLiteral("GPS"), QStringLiteral("DGPS")})
    if (!name.isEmpty() && d == name) return true;
  return false;
}

QString EntryTypesListSql() {
  const auto& t = shared().texts;
  // The words are the program's own texts; quoted all the same, so one with an apostrophe
  // cannot break the query.
  auto notWord = [](const QString& word) {
    QString w = word;
    // SQL writes an apostrophe inside a quoted text as two, so a word like o'clock becomes
    // o''clock.
    w.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral(" AND description <> '") + w + QStringLiteral("'");
  };
  return QStringLiteral("SELECT * FROM [Log entry types] ") + QStringLiteral(" WHERE description <> 'GPS'") +
         QStringLiteral(" AND description <> 'Simul'") + QStringLiteral(" AND description <> 'Test'") +
         QStringLiteral(" AND description <> 'Sony'") + QStringLiteral(" AND description <> 'OLE'") +
         notWord(t.WordMark) + notWord(t.WordGoTo) + notWord(t.WordFix) + QStringLiteral(" OrdER BY description");
}

}  // namespace bw::logbook
