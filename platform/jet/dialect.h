#pragma once
// The engine dialect of the program's SQL texts and criteria, turned into SQLite's.
//
//   "text" (with "" inside)  ->  'text'         string literals stay literals, always
//   #12/31/2002 12:00:00 AM# ->  37621           dates become day numbers
//   True / False             ->  -1 / 0
//   x Like "A*?"             ->  x LIKE 'A%_' ESCAPE '\'   (literal % and _ escaped)
//   a & b                    ->  a || b
//   [Route points]           ->  "Route points"
//   Group (not "Group By")   ->  "Group"        a column name that SQLite reserves
//   Left( / Right(           ->  JetLeft( / JetRight(
//   a Mod b                  ->  a % b
// Everything else passes unchanged. The engine functions are registered on each
// connection by RegisterEngineFunctions.
#include <QString>

struct sqlite3;

namespace bw::jet {

// Throws Error 3075 for an unterminated literal, bracket or date.
QString TranslateSql(const QString& engineSql);

// Reads the text between the # marks of a date literal: month/day/year (two-digit years
// 30..99 are 19xx, 00..29 20xx) or year-month-day, optionally followed by a time
// "h:mm[:ss] [AM|PM]", or a time alone. Returns false when the text is no date.
bool ParseDateLiteral(const QString& text, double* dayNumber);

void RegisterEngineFunctions(sqlite3* db);

}  // namespace bw::jet
