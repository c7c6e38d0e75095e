#pragma once
// Every row of every table of a database as text, to compare a database before and after
// a step that must leave it as it was; and a table that refuses new rows, to make a step
// fail half-way.
#include <QString>
#include <QStringList>

#include "platform/jet/database.h"

namespace bw::test {

inline QStringList DumpDatabase(jet::Database& db) {
  QStringList out;
  const auto tables = db.QueryNative(
      QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
  for (const auto& table : tables) {
    const QString name = table.first().toString();
    out << QStringLiteral("[%1]").arg(name);
    for (const auto& row : db.QueryNative(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(jet::QuoteName(name)))) {
      QStringList cells;
      for (const auto& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      out << cells.join(QLatin1Char('|'));
    }
  }
  return out;
}

// From now on `table` takes no new row, as a database that fails half-way through an
// import; what was there may still be changed.
inline void RefuseNewRows(jet::Database& db, const QString& table) {
  db.ExecuteNative(QStringLiteral("CREATE TRIGGER \"refuse %1\" BEFORE INSERT ON %2 BEGIN "
                                  "SELECT RAISE(ABORT, 'disk I/O error'); END")
                       .arg(table, jet::QuoteName(table)));
}

}  // namespace bw::test
