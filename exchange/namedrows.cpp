/*
 * Finds rows by their description and adds waypoints, with 0 standing for "no such row" in
 * look-ups.
 */
#include "exchange/namedrows.h"

#include "platform/jet/database.h"
#include "platform/jet/names.h"

namespace bw::exchange {

long long KeyOfName(jet::Database& db, const QString& table, const QString& keyColumn, const QString& description) {
  if (description.isEmpty()) return 0;
  const auto key = jet::FindByName(db, table, QStringLiteral("description"), description, keyColumn);
  return key ? key->toLong() : 0;
}

long long LastInsertedKey(jet::Database& db) {
  // The rowid is SQLite's per connection, so read it before anything else inserts through the same
  // one.
  return db.QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong();
}

long long InsertWaypoint(jet::Database& db, const NewWaypoint& w) {
  // Values bind by position, so the list must keep the column order; Group is quoted because it is
  // an SQL keyword.
  db.ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, Type, \"Group\", "
                                  "proximity, approachable, memo, Datum, created) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
                   {w.description, w.latitude, w.longitude, w.type, w.group, w.proximity,
                    jet::Value(w.approachable), w.memo, w.datum, jet::Value::Now()});
  return LastInsertedKey(db);
}

}  // namespace bw::exchange
