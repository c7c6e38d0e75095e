/*
 * Date arithmetic with no state of its own. The cell dates and the moves by months or years go
 * through DateSerial, which brings the month into 1 to 12 first and then adds days.
 */
#include "logbook/logcalendar.h"

namespace bw::logbook {

int SundayWeekday(const QDate& date) { return date.dayOfWeek() % 7; }

QDate DateSerial(int year, int month, int day) {
  // Months counted from 0 so that the division rounds down for months before January.
  const int m0 = month - 1;
  // Month 0 of 2024 gives m0 = -1, so y = 2023 and m = 12; plain division would stay in 2024.
  const int y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
  const int m = m0 - (y - year) * 12 + 1;
  return QDate(y, m, 1).addDays(day - 1);
}

int CalendarOffset(const QDate& chosen) {
  int offset = SundayWeekday(chosen) - chosen.day() % 7;
  if (offset < 0) offset += 7;
  return offset;
}

QDate CalendarCellDate(const QDate& chosen, int cell) {
  return DateSerial(chosen.year(), chosen.month(), cell - CalendarOffset(chosen));
}

int SundayWeekNumber(const QDate& date) {
  const int jan1 = SundayWeekday(QDate(date.year(), 1, 1));
  return (date.dayOfYear() - 1 + jan1) / 7 + 1;
}

std::array<QString, kCalendarColumns> CalendarWeekLabels(const QDate& chosen) {
  int n = SundayWeekNumber(QDate(chosen.year(), chosen.month(), 1));
  // An offset of 6 means the month starts on a Sunday, in cell 7. Column 0 then holds the week
  // before, hence one less.
  if (CalendarOffset(chosen) == 6) n -= 1;
  std::array<QString, kCalendarColumns> labels;
  for (QString& label : labels) {
    label = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    n += 1;
    if (n > 53) n = 1;
  }
  return labels;
}

QDate MoveMonths(const QDate& chosen, int months) {
  return DateSerial(chosen.year(), chosen.month() + months, chosen.day());
}

QDate MoveYears(const QDate& chosen, int years) {
  return DateSerial(chosen.year() + years, chosen.month(), chosen.day());
}

}  // namespace bw::logbook
