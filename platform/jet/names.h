#pragma once
// Names the user gives (routes, waypoints, zones, waypoint types and groups, log entry
// types, ships, telephones, datums, ellipsoids, charts, folders) are one name whatever the
// case of any of their letters: "ÅLAND ŁÓDŹ" is "åland łódź", "ΣΟΦΟΣ" is "σοφος".
//
// The columns' own NOCASE collation folds A-Z only, and an index that used a collation or
// function of ours would be corrupted by any other program that writes the file. So the
// indexes stay as they are, and every comparison of names goes through the fold here:
// the SQL function NameKey(text), registered on every connection, and the helpers below.
// Code that stores a name under a unique index asks NameTaken first, so "Übergabe" is
// refused beside "übergabe" before the index sees it.
#include <QString>
#include <optional>

#include "platform/jet/value.h"

namespace bw::jet {

class Database;
class Recordset;

// The form in which two names compare: canonically composed, then case folded. Also the
// SQL function NameKey(text) (Null gives Null).
QString NameKey(const QString& name);
bool SameName(const QString& a, const QString& b);

// A criterion in the program's dialect: `column` (a column or an expression of one,
// "description", "[Entry type]", "Trim(description)") names `name`. On a plain indexed
// column the letters A-Z the name begins with narrow the search through the index; the
// rest is compared folded.
QString NameCriterion(const QString& column, const QString& name);

// Moves `rs` to its row whose field `column` (a plain field name) names `name`: the row spelt exactly so when there is
// one, else the first case-blind match. NoMatch() as after FindFirst.
void FindFirstByName(Recordset& rs, const QString& column, const QString& name);

// The value of `keyColumn` of the row of `table` whose column `column` names `name`: the row
// spelt exactly so when there is one, else the first by key. None when no row does.
// Rows whose key is `except` are passed over (the row being renamed). On a column with a
// NOCASE index only the index ranges the name can lie in are searched (nameranges.h), in
// any alphabet, so a look-up costs about the same among 100 rows as among 100,000.
std::optional<Value> FindByName(Database& db, const QString& table, const QString& column, const QString& name,
                                const QString& keyColumn = QStringLiteral("rowid"), const Value& except = Value());

// Whether another row of `table` than the one of key `except` already carries `name`.
bool NameTaken(Database& db, const QString& table, const QString& column, const QString& name,
               const QString& keyColumn = QStringLiteral("rowid"), const Value& except = Value());

}  // namespace bw::jet
