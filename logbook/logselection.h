#pragma once
// The logbook's selection by entry types and a period: reading the dates and times the
// user types, the SQL texts of the selection and of the deletion, and which entry types
// count as written by the program itself. No widget in here.
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace bw::jet {
class Database;
}

namespace bw::logbook {

// ---- Dates as the user sees and types them ----

// The user's short date with the year in four digits, so that a date read back never
// moves to another century.
QString ShortDateText(const QDate& date, const QLocale& locale = QLocale());
QString LongDateText(const QDate& date, const QLocale& locale = QLocale());
// The long time without a time-zone name.
QString LongTimeText(const QTime& time, const QLocale& locale = QLocale());

// A date as the user may type it: the locale's short or long form, or three numbers with
// any separators (four digits first: year-month-day; otherwise in the locale's order of
// day and month, taken the other way round when only that order gives a valid date). Two
// digit years 00..29 are 20xx, 30..99 19xx. Nothing for a text that is no date.
std::optional<QDate> ReadUserDate(const QString& text, const QLocale& locale = QLocale());
// A time of day: "h", "h:mm" or "h:mm:ss" with any separator, optionally followed by AM
// or PM (then h is 1..12); "h" alone only with AM or PM.
std::optional<QTime> ReadUserTime(const QString& text, const QLocale& locale = QLocale());

// ---- The selection ----

// The bound of a period in the form the SQL texts take between "#" signs, the same in
// every locale: "12/31/2002 11:59:00 PM".
QString PeriodBoundText(const QDate& date, const QTime& time);

struct Period {
  QString start, end;  // PeriodBoundText of the first and the last moment, both inclusive
};

enum class PeriodError { None, NoType, DateTime };

// The period selection's OK: the entry types (in list order) and the four fields. With no
// type, NoType; with a field that cannot be read, DateTime.
PeriodError ReadPeriod(const QList<int>& types, const QString& fromDate, const QString& fromTime, const QString& toDate,
                       const QString& toTime, Period* period, const QLocale& locale = QLocale());

// The types joined by ", ", each with a leading blank when not negative: " 3,  7".
QString TypesText(const QList<int>& types);

// The log rows of the types within the period, joined with their entry type, by date.
QString LogSelectionSql(const QString& typesText, const Period& period);
// The deletion of the log rows of the types within the period.
QString LogDeletionSql(const QString& typesText, const Period& period);

// Deletes the rows in one transaction (all of them or none); returns how many. Throws
// jet::Error when the deletion fails, after rolling it back.
long long DeleteLogPeriod(jet::Database& db, const QString& typesText, const Period& period);

// ---- Entry types ----

// Types written by the program itself, left out of the manual entry's list: the trimmed
// description equals, in the same case, an input-source label or the mark, go-to and fix
// words.
bool IsAutomaticEntryType(const QString& description);
// Types left out of the plot selection: compared in capitals, "DGPS" among them.
bool IsAutomaticPlotType(const QString& description);
// The list query of the entry types window: every type but the automatic ones ("DGPS"
// is listed), by description.
QString EntryTypesListSql();

}  // namespace bw::logbook
