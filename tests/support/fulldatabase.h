#pragma once
// A full disk for one database, without privileges: the file may not grow past the pages
// it has (SQLite's page limit), and the room left inside them is taken by rows of its own
// (waypoints named "~F…", records of track -1), as on a disk that is full. EmptyDatabase
// gives the room back and removes those rows.
#include <QString>

#include "platform/jet/database.h"
#include "platform/jet/error.h"

namespace bw::test {

inline void FillDatabase(jet::Database& db) {
  const long long pages = db.QueryNative(QStringLiteral("PRAGMA page_count")).first().first().toLong();
  db.QueryNative(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
  for (int size : {4000, 400, 0})
    for (int i = 0;; ++i) {
      try {
        db.ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, memo) VALUES (?1, ?2)"),
                         {QStringLiteral("~F%1 %2").arg(size).arg(i), QString(size, QLatin1Char('x'))});
      } catch (const jet::Error&) {
        break;
      }
    }
  for (;;) {
    try {
      db.ExecuteNative(
          QStringLiteral("INSERT INTO \"Track data\" (Track, latitude, longitude, date) VALUES (-1, 0, 0, 0)"));
    } catch (const jet::Error&) {
      break;
    }
  }
}

inline void EmptyDatabase(jet::Database& db) {
  db.QueryNative(QStringLiteral("PRAGMA max_page_count = 1000000"));
  db.ExecuteNative(QStringLiteral("DELETE FROM Waypoints WHERE description LIKE '~F%'"));
  db.ExecuteNative(QStringLiteral("DELETE FROM \"Track data\" WHERE Track = -1"));
}

}  // namespace bw::test
