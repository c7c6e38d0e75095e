// The translator from the engine's SQL dialect to SQLite's, and the day numbers of dates.
#include <gtest/gtest.h>

#include <limits>

#include "platform/jet/dialect.h"
#include "platform/jet/error.h"
#include "platform/jet/value.h"

namespace bw::jet {
namespace {

// Checks the conversions the database layer builds on, without opening a database: SQL text from
// the engine's dialect to SQLite's, date literals to day numbers and back, and Value's
// conversions. Most cases sit in tables that a loop runs through, naming the input that failed.
// Translated SQL is compared as exact text, spacing included, so a change in quoting or blanks
// fails here even where SQLite would read both forms alike.
struct Case {
  const char* engine;
  const char* sqlite;
};

TEST(JetDialect, TranslatesTheEngineDialect) {
  // Some cases guard against a change of meaning: two adjacent minus signs start a comment in
  // SQLite, so x--1 needs a space between them. In LIKE patterns * and ? become % and _, so a % or
  // _ already in the text has to be escaped. GROUP is quoted as a name except where BY follows.
  const Case cases[] = {
      {"description = \"Harbour\"", "description = 'Harbour'"},
      {"name = \"say \"\"hi\"\"\"", "name = 'say \"hi\"'"},
      {"name = \"it's\"", "name = 'it''s'"},
      {"UPDATE Charts SET Scale = ' '", "UPDATE Charts SET Scale = ' '"},
      {"SELECT * FROM [Route points] WHERE Route = 5", "SELECT * FROM \"Route points\" WHERE Route = 5"},
      {"Log.[Entry type] = [Log entry types].[Entry type]", "Log.\"Entry type\" = \"Log entry types\".\"Entry type\""},
      {"approachable = True AND mercator = false", "approachable = -1 AND mercator = 0"},
      {"a & b", "a  ||  b"},
      {"description Like \"Har*\"", "description LIKE 'Har%' ESCAPE '\\'"},
      {"description like \"?0%_x\"", "description LIKE '_0\\%\\_x' ESCAPE '\\'"},
      {"description Like \"a[*]b\"", "description LIKE 'a*b' ESCAPE '\\'"},
      {"WHERE Waypoints.Group IN ( 1,  4)", "WHERE Waypoints.\"Group\" IN ( 1,  4)"},
      {"WHERE [GROUP] =  2", "WHERE \"GROUP\" =  2"},
      {"ORDER BY GROUP, DESCRIPTION", "ORDER BY \"GROUP\", DESCRIPTION"},
      {"SELECT x FROM t GROUP BY x", "SELECT x FROM t GROUP BY x"},
      {"Left(name, 2) = Right(name,2)", "JetLeft(name, 2) = JetRight(name,2)"},
      {"a Mod 3", "a % 3"},
      {"x--1", "x- -1"},
      {"Date >= #12/31/2002 12:00:00 AM# AND Date <= #1/1/2003 12:00:00 PM#", "Date >= 37621 AND Date <= 37622.5"},
      {"Date = #1899-12-30#", "Date = 0"},
      {"description = \"True & [x]\"", "description = 'True & [x]'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TranslateSql(QString::fromUtf8(c.engine)), QString::fromUtf8(c.sqlite)) << c.engine;
}

TEST(JetDialect, RefusesUnterminatedPieces) {
  // The last literal is closed properly, but neither 13 nor 45 can be a month; an impossible date
  // counts as a syntax error too.
  for (const char* bad : {"name = \"open", "[Route points", "Date > #1/2/2003", "Date > #13/45/2003#"}) {
    try {
      TranslateSql(QString::fromUtf8(bad));
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.number, err::SyntaxError) << bad;
    }
  }
}

TEST(JetDialect, DateLiteralsAndDayNumbers) {
  struct D {
    const char* text;
    double day;
  };
  // Day numbers of the engine: 1899-12-30 is 0, 2000-01-01 is 36526.
  const D cases[] = {{"1/1/2000", 36526},
                     {"2000-01-01", 36526},
                     {"1/1/00", 36526},
                     {"12/31/99", 36525},
                     {"1/1/2000 6:00 PM", 36526.75},
                     {"12:00:00 PM", 0.5},
                     {"1/1/2000 12:00:00 AM", 36526},
                     {"12/29/1899 6:00", -1.25}};
  // Before day 0 the time counts away from zero: 29 December 1899 is -1, and 6:00 makes it -1.25,
  // not -0.75.
  for (const D& c : cases) {
    double day = -999;
    ASSERT_TRUE(ParseDateLiteral(QString::fromUtf8(c.text), &day)) << c.text;
    EXPECT_DOUBLE_EQ(day, c.day) << c.text;
  }
  double day;
  EXPECT_FALSE(ParseDateLiteral(QStringLiteral("2/30/2001"), &day));
  EXPECT_FALSE(ParseDateLiteral(QStringLiteral("13:00 PM"), &day));

  EXPECT_EQ(DateTimeFromDayNumber(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  EXPECT_DOUBLE_EQ(DayNumberFromDateTime(QDateTime(QDate(2002, 12, 31), QTime(12, 0))), 37621.5);
}

TEST(JetValue, ConversionsKeepNullApart) {
  EXPECT_TRUE(Value().isNull());
  EXPECT_FALSE(Value(0).isNull());
  // A null QString still makes a text value; only a Value built from nothing is Null.
  EXPECT_FALSE(Value(QString()).isNull());
  EXPECT_EQ(Value().toString(), QString());
  EXPECT_EQ(Value(true).toLong(), -1);
  EXPECT_EQ(Value(2.5).toLong(), 2);  // halves to even
  EXPECT_EQ(Value(3.5).toLong(), 4);
  // Text is read as far as it forms a number, and gives 0 when it does not start with one.
  EXPECT_EQ(Value("12.5abc").toDouble(), 12.5);
  EXPECT_EQ(Value("abc").toDouble(), 0);
  // A field read from a file: Null and non-finite numbers are no number at all.
  EXPECT_EQ(Value().toFiniteDouble(), std::nullopt);
  EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).toFiniteDouble(), std::nullopt);
  EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).toFiniteDouble(), std::nullopt);
  EXPECT_EQ(Value(-12.5).toFiniteDouble(), -12.5);
}

}  // namespace
}  // namespace bw::jet
