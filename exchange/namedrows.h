#pragma once
// The rows that the imports of exchange files and the receiver downloads write, found by
// name and added through the database's own SQL: each look-up searches only the index
// ranges of its name and each row is one statement, so that the cost of a record does not
// grow with the tables (a dynaset over a whole table would read it all again whenever
// another row had been written).
#include <QString>

#include "platform/jet/value.h"

namespace bw::jet {
class Database;
}

namespace bw::exchange {

// The key of the row of `table` whose description names `description` (jet::FindByName:
// in any case of its letters, the row spelt exactly so first); 0 when none. An empty
// description names nothing.
long long KeyOfName(jet::Database& db, const QString& table, const QString& keyColumn, const QString& description);

// The key of the row the last INSERT added.
long long LastInsertedKey(jet::Database& db);

// A waypoint row to add; type, group and datum Null for none.
struct NewWaypoint {
  QString description;
  double latitude = 0, longitude = 0;
  jet::Value type, group, datum;
  double proximity = 0;  // nautical miles
  bool approachable = true;
  QString memo;
};
// Adds it, created now; its key.
long long InsertWaypoint(jet::Database& db, const NewWaypoint& w);

}  // namespace bw::exchange
