#pragma once
// The month calendar's arithmetic: 42 day cells in 6 columns of weeks and 7 rows of
// weekdays (Sunday on top), cell i in column i / 7 and row i % 7, and the week numbers
// above the columns. Dates run over month ends as calendar arithmetic does: day 0 is the
// last day of the month before, days past the end run into the next month.
#include <QDate>
#include <QString>
#include <array>

namespace bw::logbook {

inline constexpr int kCalendarCells = 42;
inline constexpr int kCalendarColumns = 6;

// Sunday 0 .. Saturday 6.
int SundayWeekday(const QDate& date);
// The date of day `day` of month `month` of `year`, month and day running over as the
// calendar does (month 13 is January of the next year, day 31 of February early March).
QDate DateSerial(int year, int month, int day);

// The number of cells before the cell of the month's first day, less one (0 to 6): the
// first day lies in cell offset + 1, and cell 0 always holds a day of the month before.
int CalendarOffset(const QDate& chosen);
// The date in cell i of the month of `chosen`.
QDate CalendarCellDate(const QDate& chosen, int cell);
// The week number with weeks starting on Sunday, week 1 holding 1 January.
int SundayWeekNumber(const QDate& date);
// The six week labels above the columns ("00".."53", running on from 53 to 01).
std::array<QString, kCalendarColumns> CalendarWeekLabels(const QDate& chosen);

// The chosen date moved by months or years, its day running into the next month when the
// new month is shorter.
QDate MoveMonths(const QDate& chosen, int months);
QDate MoveYears(const QDate& chosen, int years);

}  // namespace bw::logbook
