// The month calendar: its arithmetic over month and year ends and leap years, its week
// labels, and the window driven by clicks on its day cells.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "logbook/gpscal.h"
#include "logbook/logcalendar.h"
#include "logbook/logselection.h"

namespace bw {
namespace {

using namespace logbook;

TEST(Calendar, MovingByMonthsAndYearsRunsOverShortMonths) {
  struct Case {
    QDate from;
    int months, years;
    QDate expected;
  };
  const Case cases[] = {
      {QDate(2023, 1, 31), 1, 0, QDate(2023, 3, 3)},     // no 31 February
      {QDate(2024, 1, 31), 1, 0, QDate(2024, 3, 2)},     // leap year
      {QDate(2024, 2, 29), 0, 1, QDate(2025, 3, 1)},     // no 29 February next year
      {QDate(2024, 2, 29), 0, -4, QDate(2020, 2, 29)},   // a leap year again
      {QDate(2000, 2, 29), 0, -100, QDate(1900, 3, 1)},  // 1900 was no leap year
      {QDate(2024, 1, 15), -1, 0, QDate(2023, 12, 15)},  // January back to December
      {QDate(2023, 12, 31), 1, 0, QDate(2024, 1, 31)},   // December on to January
      {QDate(2023, 3, 31), -1, 0, QDate(2023, 3, 3)},    // back into February's end
      {QDate(2023, 5, 31), -13, 0, QDate(2022, 5, 1)},   // April has 30 days
  };
  for (const Case& c : cases) {
    const QDate got = c.years ? MoveYears(c.from, c.years) : MoveMonths(c.from, c.months);
    EXPECT_EQ(got, c.expected) << c.from.toString(Qt::ISODate).toStdString() << " " << c.months << " " << c.years;
  }
  EXPECT_EQ(DateSerial(2024, 3, 0), QDate(2024, 2, 29));
  EXPECT_EQ(DateSerial(2023, 0, 1), QDate(2022, 12, 1));
  EXPECT_EQ(DateSerial(2023, 25, 1), QDate(2025, 1, 1));
}

TEST(Calendar, CellsPutTheFirstDayInItsWeekdayRow) {
  // 1 January 2025 is a Wednesday: column 0, row 3; cell 0 is 29 December 2024.
  const QDate jan(2025, 1, 17);
  EXPECT_EQ(CalendarCellDate(jan, 0), QDate(2024, 12, 29));
  EXPECT_EQ(CalendarCellDate(jan, 3), QDate(2025, 1, 1));
  EXPECT_EQ(CalendarCellDate(jan, 41), QDate(2025, 2, 8));
  // 1 September 2024 is a Sunday: column 0 holds the last seven days of August and the
  // month starts at the top of column 1.
  const QDate sep(2024, 9, 10);
  EXPECT_EQ(CalendarOffset(sep), 6);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(CalendarCellDate(sep, i), QDate(2024, 8, 25 + i)) << i;
  EXPECT_EQ(CalendarCellDate(sep, 7), QDate(2024, 9, 1));
  // Whatever day of the month is chosen, the cells stay the same.
  for (int d = 1; d <= 31; ++d) EXPECT_EQ(CalendarCellDate(QDate(2024, 3, d), 5), QDate(2024, 3, 1)) << d;
}

TEST(Calendar, WeekLabels) {
  // Weeks start on Sunday and week 1 holds 1 January.
  EXPECT_EQ(SundayWeekNumber(QDate(2022, 1, 1)), 1);  // a Saturday
  EXPECT_EQ(SundayWeekNumber(QDate(2022, 1, 2)), 2);
  // January 2023 starts on a Sunday: the first label reads 00.
  auto labels = CalendarWeekLabels(QDate(2023, 1, 20));
  EXPECT_EQ(labels[0], "00");
  EXPECT_EQ(labels[1], "01");
  // December 2022: weeks 49 to 53, then the count starts again at 01.
  labels = CalendarWeekLabels(QDate(2022, 12, 5));
  EXPECT_EQ(std::vector<QString>(labels.begin(), labels.end()),
            (std::vector<QString>{"49", "50", "51", "52", "53", "01"}));
}

class CalendarWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    CalendarTarget() = &field_;
  }
  void TearDown() override {
    CalendarTarget() = nullptr;
    QLocale::setDefault(QLocale::system());
  }
  static QLabel* cell(gpscal& w, int i) { return w.findChild<QLabel*>(QStringLiteral("dag(%1)").arg(i)); }
  static QString colour(gpscal& w, int i) { return cell(w, i)->property("dayColour").toString(); }
  QLineEdit field_;
};

TEST_F(CalendarWindow, AnEmptyFieldOpensOnTodayInRed) {
  gpscal w;
  const QDate today = QDate::currentDate();
  EXPECT_EQ(w.chosen(), today);
  EXPECT_EQ(w.windowTitle(), QString::number(today.year()));
  const int c = CalendarOffset(today) + today.day();
  EXPECT_EQ(cell(w, c)->text(), QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0')));
  EXPECT_EQ(colour(w, c), "red");
  EXPECT_EQ(colour(w, 0), "black");
  EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Sunday");
  EXPECT_EQ(w.findChild<QLabel*>("Label7")->text(), "Saturday");
  w.reject();  // the close box
  EXPECT_TRUE(field_.text().isEmpty());
}

TEST_F(CalendarWindow, ClickingADayOfTheNextMonthMovesThereAndDoubleClickReturnsIt) {
  field_.setText(QStringLiteral("1/31/2023"));
  gpscal w;
  EXPECT_EQ(w.chosen(), QDate(2023, 1, 31));
  EXPECT_EQ(w.findChild<QLabel*>("maand")->text(), "January");
  EXPECT_EQ(w.findChild<QLabel*>("week(0)")->text(), "00");
  // January 2023 starts on a Sunday (cell 7); 1 February is in cell 38.
  EXPECT_EQ(cell(w, 38)->text(), "01");
  EXPECT_EQ(colour(w, 38), "black");
  QTest::mouseClick(cell(w, 38), Qt::LeftButton);
  EXPECT_EQ(w.chosen(), QDate(2023, 2, 1));
  EXPECT_EQ(w.findChild<QLabel*>("maand")->text(), "February");
  const int c = CalendarOffset(w.chosen()) + 1;
  EXPECT_EQ(colour(w, c), "red");
  EXPECT_EQ(field_.text(), "1/31/2023");  // nothing written by a click
  QTest::mouseDClick(cell(w, c), Qt::LeftButton);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(ReadUserDate(field_.text()), QDate(2023, 2, 1));
}

TEST_F(CalendarWindow, ButtonsMoveByMonthAndYear) {
  field_.setText(QStringLiteral("1/31/2024"));
  gpscal w;
  w.findChild<QPushButton*>("volgendemaand")->click();
  EXPECT_EQ(w.chosen(), QDate(2024, 3, 2));
  w.findChild<QPushButton*>("vorigjaar")->click();
  EXPECT_EQ(w.chosen(), QDate(2023, 3, 2));
  EXPECT_EQ(w.windowTitle(), "2023");
  w.findChild<QPushButton*>("vorigemaand")->click();
  w.findChild<QPushButton*>("vorigemaand")->click();
  w.findChild<QPushButton*>("vorigemaand")->click();
  EXPECT_EQ(w.chosen(), QDate(2022, 12, 2));
  w.findChild<QPushButton*>("volgendjaar")->click();
  EXPECT_EQ(w.chosen(), QDate(2023, 12, 2));
  // A mistyped field gives today.
  field_.setText(QStringLiteral("31/31/31"));
  gpscal again;
  EXPECT_EQ(again.chosen(), QDate::currentDate());
}

}  // namespace
}  // namespace bw
