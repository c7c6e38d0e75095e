// The log selection: dates and times as users type them, the SQL texts of the selection
// and the deletion, and the deletion of a period on rows written by the navigation log.
#include "logbook/logselection.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "app/navigationlog.h"
#include "commalocale.h"
#include "logbook/logrows.h"
#include "nmea/fixcurrency.h"
#include "platform/jet/error.h"
#include "printfixture.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

using namespace logbook;

TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

// Each locale is passed to the readers by name, so the expected dates do not hang on the locale of
// the machine. They differ in order and separator: month first with slashes, day first with
// hyphens, day first with dots.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDutch(QLocale::Dutch, QLocale::Netherlands);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(LogSelection, TypesTextHasABlankForTheSign) {
  // Of the two blanks before the 7, one belongs to the separator and one stands where a minus
  // would. In the last case the minus of -2 takes that place, so the text starts without a blank.
  EXPECT_EQ(TypesText({3, 7}), QStringLiteral(" 3,  7"));
  EXPECT_EQ(TypesText({12}), QStringLiteral(" 12"));
  EXPECT_EQ(TypesText({-2, 5}), QStringLiteral("-2,  5"));
}

TEST(LogSelection, BoundsAreWrittenInTheEngineFormWhateverTheLocale) {
  const QDate d(2002, 12, 31);
  // The 12-hour clock has two edges: midnight is written as 12 AM, and half past noon below as 12
  // PM. Month, day and hour get two digits, and seconds are written even when zero.
  EXPECT_EQ(PeriodBoundText(d, QTime(0, 0)), QStringLiteral("12/31/2002 12:00:00 AM"));
  EXPECT_EQ(PeriodBoundText(d, QTime(23, 59)), QStringLiteral("12/31/2002 11:59:00 PM"));
  EXPECT_EQ(PeriodBoundText(d, QTime(12, 30, 5)), QStringLiteral("12/31/2002 12:30:05 PM"));
  EXPECT_EQ(PeriodBoundText(QDate(2024, 2, 9), QTime(9, 5)), QStringLiteral("02/09/2024 09:05:00 AM"));
}

TEST(LogSelection, DatesAsUsersTypeThem) {
  struct Case {
    const QLocale* locale;
    const char* text;
    QDate expected;  // invalid: refused
  };
  // The same digits depend on the locale: 1/2/03 is 2 January for kUs, while 1-2-2003 is 1
  // February for kDutch. Two-digit years fall into a window, 03 giving 2003 and 45 giving 1945. A
  // date without a year is refused, not completed, and 29 February needs a real leap year: 2000 is
  // one, 1900 is not.
  const Case cases[] = {
      {&kUs, "12/31/2002", QDate(2002, 12, 31)},
      {&kUs, "12-31-2002", QDate(2002, 12, 31)},
      {&kUs, "1/2/03", QDate(2003, 1, 2)},
      {&kUs, "1/2/45", QDate(1945, 1, 2)},
      {&kUs, "31-12-2002", QDate(2002, 12, 31)},  // only day-month makes a date
      {&kUs, "2002-12-31", QDate(2002, 12, 31)},
      {&kUs, "2/29/2004", QDate(2004, 2, 29)},
      {&kUs, "2/29/2003", QDate()},
      {&kUs, "13/13/2002", QDate()},
      {&kUs, "", QDate()},
      {&kUs, "yesterday", QDate()},
      {&kUs, "12/31", QDate()},
      {&kUs, "12/31/2002 extra", QDate()},
      {&kDutch, "31-12-2002", QDate(2002, 12, 31)},
      {&kDutch, "1-2-2003", QDate(2003, 2, 1)},
      {&kDutch, "29-2-2000", QDate(2000, 2, 29)},
      {&kDutch, "29-2-1900", QDate()},
      {&kGerman, "31.12.2002", QDate(2002, 12, 31)},
  };
  for (const Case& c : cases) {
    const auto d = ReadUserDate(QLatin1String(c.text), *c.locale);
    if (c.expected.isValid()) {
      // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
      // it is empty.
      ASSERT_TRUE(d.has_value()) << c.text;
      EXPECT_EQ(*d, c.expected) << c.text;
    } else {
      EXPECT_FALSE(d.has_value()) << c.text;
    }
  }
}

TEST(LogSelection, ShortDatesReadBackInTheirCentury) {
  // Qt's German short format has a two-digit year, which cannot tell 2040 from 1940, so the text
  // must carry enough for the century to survive. In the C locale the month is a name, as in 31
  // Dec 2002, and the reader must accept that too.
  for (const QLocale& l : {kUs, kDutch, kGerman, QLocale::c()}) {
    for (const QDate d : {QDate(2002, 12, 31), QDate(1999, 1, 1), QDate(2040, 2, 29)}) {
      const QString text = ShortDateText(d, l);
      const auto back = ReadUserDate(text, l);
      ASSERT_TRUE(back.has_value()) << text.toStdString();
      EXPECT_EQ(*back, d) << text.toStdString();
    }
  }
}

TEST(LogSelection, TimesAsUsersTypeThem) {
  struct Case {
    const char* text;
    QTime expected;
  };
  // A bare hour counts as a time when AM or PM follows: "7 PM" is 19:00, but "7" is refused. With
  // a marker the hour must fit the 12-hour clock, so "13:00 PM" fails, and 24:00 is not taken as
  // midnight of the next day.
  const Case cases[] = {
      {"00:00", QTime(0, 0)},
      {"23:59", QTime(23, 59)},
      {"23.59", QTime(23, 59)},
      {"7:05:09", QTime(7, 5, 9)},
      {"11:59 PM", QTime(23, 59)},
      {"12:00 AM", QTime(0, 0)},
      {"12:15 pm", QTime(12, 15)},
      {"7 PM", QTime(19, 0)},
      {"24:00", QTime()},
      {"12:60", QTime()},
      {"7", QTime()},
      {"13:00 PM", QTime()},
      {"", QTime()},
      {"noon", QTime()},
  };
  for (const Case& c : cases) {
    const auto t = ReadUserTime(QLatin1String(c.text), kUs);
    if (c.expected.isValid()) {
      ASSERT_TRUE(t.has_value()) << c.text;
      EXPECT_EQ(*t, c.expected) << c.text;
    } else {
      EXPECT_FALSE(t.has_value()) << c.text;
    }
  }
}

TEST(LogSelection, PeriodOfALocaleWithOtherSeparatorsKeepsTheEngineSeparators) {
  Period p;
  // The locale matters just here. ReadPeriod leaves the bounds in p as texts in the engine's form,
  // so the SQL builders below need no locale and the Dutch hyphens and dots cannot reach the date
  // literals.
  ASSERT_EQ(ReadPeriod({3, 7}, "31-12-2002", "00.00", "31-12-2002", "23.59", &p, kDutch), PeriodError::None);
  const QString sql = LogSelectionSql(TypesText({3, 7}), p);
  EXPECT_EQ(sql, QStringLiteral("SELECT * FROM Log, [Log entry types]  WHERE Log.[Entry type] = [Log entry "
                                "types].[Entry type]  AND Log.[Entry type] IN ( 3,  7) AND Date >= #12/31/2002 "
                                "12:00:00 AM# AND Date <= #12/31/2002 11:59:00 PM# ORDER BY Date"));
  // The deletion must carry the same type list and bounds as the selection, or the user would lose
  // rows other than those shown. It needs no join, since the description is not used.
  EXPECT_EQ(LogDeletionSql(TypesText({3}), p),
            QStringLiteral("DELETE FROM Log  WHERE [Entry type] IN ( 3) AND Date >= #12/31/2002 12:00:00 AM# AND "
                           "Date <= #12/31/2002 11:59:00 PM#"));
  // No type wins over an unreadable date; then the date.
  EXPECT_EQ(ReadPeriod({}, "x", "00:00", "x", "23:59", &p, kDutch), PeriodError::NoType);
  // An hour of 25 is refused though its date is good, and in the next case an empty end date is an
  // error, not an open end. Both cases choose a type, because a missing type would be reported
  // first.
  EXPECT_EQ(ReadPeriod({1}, "31-12-2002", "25:00", "31-12-2002", "23:59", &p, kDutch), PeriodError::DateTime);
  EXPECT_EQ(ReadPeriod({1}, "31-12-2002", "00:00", "", "23:59", &p, kDutch), PeriodError::DateTime);
}

TEST(LogSelection, EntryTypesOfTheProgramItself) {
  SetCommonTexts();
  // Manual entries: trimmed, same case.
  for (const char* d : {"GPS", " DGPS ", "Simul", "Test", "Sony", "OLE", "Mark", "Go To", "Fix"})
    EXPECT_TRUE(IsAutomaticEntryType(QLatin1String(d))) << d;
  // The whole text is compared, case included: "GPS2" does not pass for starting with GPS, nor
  // does "gps" for its letters.
  for (const char* d : {"gps", "fix", "Anchored", "GPS2", ""})
    EXPECT_FALSE(IsAutomaticEntryType(QLatin1String(d))) << d;
  // The plot: any case, DGPS too.
  for (const char* d : {"GPS", "gps", "Mark", "MARK", "go to", "dgps", "simul"})
    EXPECT_TRUE(IsAutomaticPlotType(QLatin1String(d))) << d;
  // The plot check does not trim, so " GPS" is refused here although the check for manual entries
  // accepts " DGPS ".
  for (const char* d : {"Anchored", "Harbour", " GPS"}) EXPECT_FALSE(IsAutomaticPlotType(QLatin1String(d))) << d;
}

TEST(LogSelection, RemarkLines) {
  const QString a(100, QLatin1Char('a')), b(100, QLatin1Char('b')), c(50, QLatin1Char('c'));
  EXPECT_EQ(RemarkLines(a + b + c), (QStringList{a, b, c}));
  // A carriage return with its line feed is one break, so two pairs in a row give one empty line
  // between the parts.
  EXPECT_EQ(RemarkLines(QStringLiteral("one\r\n\r\ntwo")), (QStringList{"one", "", "two"}));
  EXPECT_EQ(RemarkLines(QStringLiteral("end\n")), (QStringList{"end"}));
  EXPECT_EQ(RemarkLines(QStringLiteral("\nx")), (QStringList{"", "x"}));
  EXPECT_TRUE(RemarkLines(QString()).isEmpty());
  // The break falls exactly where the line is full at 100 characters. It ends that line and must
  // not add an empty one.
  EXPECT_EQ(RemarkLines(a + QStringLiteral("\n")), (QStringList{a}));
}

// Log rows written by the navigation log at chosen moments.
class LogPeriodDb : public test::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    Measured(shared().nav).Sog = 5;
  }
  // Writes one row dated with the given moment. Without a memo a null pointer is passed in place
  // of the raised row. A failed ASSERT leaves just this helper, and the calling test goes on.
  void write(const QString& type, const QDateTime& when, const QString& memo = QString()) {
    RecordFix(shared().nav, FixCurrencyNow());   // speed and course from a current fix
    shared().nav.MotionPace = shared().nav.Fix;  // its speed and course too
    const PendingLogRow raised{type, QString(), memo};
    ASSERT_TRUE(WriteLogRow(type, memo.isEmpty() ? nullptr : &raised, when));
  }
  // The type must already stand in the table, so tests write a row of it first: first() must not
  // be called on an empty list.
  int typeKey(const QString& d) {
    return int(
        db_->QueryNative(QStringLiteral("SELECT \"Entry type\" FROM \"Log entry types\" WHERE description = ?1"), {d})
            .first()
            .first()
            .toLong());
  }
  // Reads the table with its own query, not through LogSelectionSql, so a mistake in the selection
  // cannot hide one in the deletion. Sorting by description as well fixes the order of rows that
  // share a moment.
  QStringList remaining() {
    QStringList out;
    for (const auto& r : db_->QueryNative(
             QStringLiteral("SELECT t.description, l.date FROM Log l JOIN \"Log entry types\" t ON l.\"Entry type\" = "
                            "t.\"Entry type\" ORDER BY l.date, t.description")))
      out << r[0].toString() + QLatin1Char(' ') + r[1].toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return out;
  }
};

TEST_F(LogPeriodDb, DeletionRemovesTheChosenTypesInThePeriodAndNothingElse) {
  const QDate day(2002, 12, 31);
  // Six moments for each of three types make 18 rows. Three moments per type lie in the period
  // from 00:00 to 23:59:00, both ends included; the others lie just outside it.
  for (const char* type : {"Anchored", "Harbour", "Fishing"}) {
    write(QLatin1String(type), QDateTime(day.addDays(-1), QTime(23, 59, 59)));
    write(QLatin1String(type), QDateTime(day, QTime(0, 0)));
    write(QLatin1String(type), QDateTime(day, QTime(12, 0)));
    write(QLatin1String(type), QDateTime(day, QTime(23, 59)));
    write(QLatin1String(type), QDateTime(day, QTime(23, 59, 30)));
    write(QLatin1String(type), QDateTime(day.addDays(1), QTime(0, 0)));
  }
  Period p;
  ASSERT_EQ(
      ReadPeriod({typeKey("Anchored"), typeKey("Fishing")}, "12/31/2002", "00:00", "12/31/2002", "23:59", &p, kUs),
      PeriodError::None);
  const QString types = TypesText({typeKey("Anchored"), typeKey("Fishing")});

  // The selection shows exactly what the deletion removes, in date order.
  auto rs = db_->OpenRecordset(LogSelectionSql(types, p));
  QStringList shown;
  for (; !rs->Eof(); rs->MoveNext())
    shown << rs->Field(QStringLiteral("description")).toString() + QLatin1Char(' ') +
                 rs->Field(QStringLiteral("date")).toDateTime().toString(QStringLiteral("hh:mm:ss"));
  // The recordset is released first, so that no read of Log is still open when the deletion
  // starts.
  rs.reset();
  EXPECT_EQ(shown.size(), 6);
  // Two types share each moment, so indices 0 and 1 are midnight, 2 and 3 noon, 4 and 5 the end
  // bound. Just the time is compared, because ordering by date does not settle which type comes
  // first.
  for (int i = 0; i < shown.size(); ++i)
    EXPECT_TRUE(shown[i].endsWith(i < 2 ? "00:00:00" : i < 4 ? "12:00:00" : "23:59:00")) << shown[i].toStdString();

  EXPECT_EQ(DeleteLogPeriod(*db_, types, p), 6);
  EXPECT_EQ(db_->TransactionLevel(), 0);
  const QStringList left = remaining();
  // 18 rows less the 6 deleted: all six of Harbour, which was not chosen, and three each of the
  // other two types. Their row at 23:59:30 stays because the end bound is 23:59:00, not the end of
  // that minute.
  EXPECT_EQ(left.size(), 12);
  EXPECT_EQ(left.filter("Harbour").size(), 6);
  for (const char* type : {"Anchored", "Fishing"}) {
    EXPECT_EQ(left.filter(QLatin1String(type)),
              (QStringList{QStringLiteral("%1 2002-12-30 23:59:59").arg(QLatin1String(type)),
                           QStringLiteral("%1 2002-12-31 23:59:30").arg(QLatin1String(type)),
                           QStringLiteral("%1 2003-01-01 00:00:00").arg(QLatin1String(type))}));
  }
}

TEST_F(LogPeriodDb, AFailedDeletionLeavesEveryRow) {
  const QDate day(2024, 2, 29);
  write("Anchored", QDateTime(day, QTime(8, 0)));
  write("Anchored", QDateTime(day, QTime(9, 0)), QStringLiteral("keep"));
  write("Anchored", QDateTime(day, QTime(10, 0)));
  // The trigger refuses the middle row, so the deletion fails with matching rows on either side of
  // it. In SQLite, ABORT undoes the statement but leaves an enclosing transaction open; the level
  // of 0 checked below shows that none is left behind.
  exec(
      QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Log WHEN old.memo = 'keep' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  Period p{PeriodBoundText(day, QTime(0, 0)), PeriodBoundText(day, QTime(23, 59))};
  EXPECT_THROW(DeleteLogPeriod(*db_, TypesText({typeKey("Anchored")}), p), jet::Error);
  EXPECT_EQ(db_->TransactionLevel(), 0);
  EXPECT_EQ(remaining().size(), 3);
  // A start after the end deletes nothing.
  exec(QStringLiteral("DROP TRIGGER refuse"));
  // No date can be at or after 23:59 and at or before 00:00 of the same day, so the count is 0 and
  // no error is raised.
  Period reversed{p.end, p.start};
  EXPECT_EQ(DeleteLogPeriod(*db_, TypesText({typeKey("Anchored")}), reversed), 0);
  EXPECT_EQ(remaining().size(), 3);
}

}  // namespace
}  // namespace bw
