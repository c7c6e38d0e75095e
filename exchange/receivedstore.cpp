#include "exchange/receivedstore.h"

#include <QDateTime>
#include <QLocale>

#include "geodesy/datum.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/value.h"
#include "store/state.h"

namespace bw::exchange {

namespace {

TransferProgress* g_progress = nullptr;

// Waypoints.description holds 25 characters.
constexpr int kWaypointDescriptionLength = 25;

jet::Database& mainDb() {
  auto& db = shared().db.MainDb;
  if (!db) jet::Raise(jet::err::ObjectClosed);
  return *db;
}

bool isMagellan() { return shared().transfer.TransferDevice == QLatin1String("Magellan"); }

// The position in the target datum, through the shared conversion record.
void convert(double latitude, double longitude, int32_t sourceDatum, int32_t targetDatum, double& outLat,
             double& outLon) {
  NavCalcRecord& nc = shared().navcalc;
  nc.FromLat = latitude;
  nc.FromLon = longitude;
  nc.FromDatum = sourceDatum;
  nc.ToDatum = targetDatum;
  ConvertDatum(nc);
  outLat = nc.ToLat;
  outLon = nc.ToLon;
}

// The key of the first row of `table` whose description is `description`; 0 when none.
// An empty description matches nothing, as an empty criterion found nothing.
long long findByDescription(jet::Database& db, const QString& table, const QString& keyColumn,
                            const QString& description) {
  if (description.isEmpty()) return 0;
  const auto rows = db.QueryNative(QStringLiteral("SELECT %1 FROM %2 WHERE description = ?1 ORDER BY %1 LIMIT 1")
                                       .arg(jet::QuoteName(keyColumn), jet::QuoteName(table)),
                                   {description});
  return rows.isEmpty() ? 0 : rows.first().first().toLong();
}

long long lastKey(jet::Database& db) {
  return db.QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong();
}

jet::Value keyOrNull(int32_t key) { return key != 0 ? jet::Value(key) : jet::Value(); }

// Writes one waypoint; returns its key.
long long writeWaypoint(jet::Database& db, double latitude, double longitude, double proximityNm, int32_t sourceDatum,
                        int32_t targetDatum, int32_t type, int32_t group, const QString& description,
                        const QString& memo) {
  if (description.size() > kWaypointDescriptionLength) jet::Raise(jet::err::FieldTooSmall);
  double lat = 0, lon = 0;
  convert(latitude, longitude, sourceDatum, targetDatum, lat, lon);
  const QList<jet::Value> values = {lat,         lon,  keyOrNull(type),        keyOrNull(group),
                                    proximityNm, memo, keyOrNull(targetDatum), jet::Value::Now()};
  long long key = findByDescription(db, QStringLiteral("Waypoints"), QStringLiteral("Waypoint"), description);
  if (key != 0) {
    QList<jet::Value> p = values;
    p << jet::Value(key);
    db.ExecuteNative(QStringLiteral("UPDATE Waypoints SET latitude = ?1, longitude = ?2, Type = ?3, \"Group\" = ?4, "
                                    "proximity = ?5, approachable = -1, memo = ?6, Datum = ?7, created = ?8 "
                                    "WHERE Waypoint = ?9"),
                     p);
    return key;
  }
  QList<jet::Value> p = values;
  p << jet::Value(description);
  db.ExecuteNative(QStringLiteral("INSERT INTO Waypoints (latitude, longitude, Type, \"Group\", proximity, "
                                  "approachable, memo, Datum, created, description) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, -1, ?6, ?7, ?8, ?9)"),
                   p);
  return lastKey(db);
}

QChar separatorOf(const QString& format, QChar fallback) {
  for (QChar c : format)
    if (!c.isLetter() && !c.isSpace()) return c;
  return fallback;
}

}  // namespace

void SetTransferProgress(TransferProgress* window) { g_progress = window; }
TransferProgress* CurrentTransferProgress() { return g_progress; }

void StoreWaypoint(double latitude, double longitude, int32_t sourceDatum, int32_t targetDatum, int32_t type,
                   int32_t group, const QString& description, const QString& memo) {
  jet::Database& db = mainDb();
  long long key = 0;
  jet::InTransaction(db, [&] {
    key = writeWaypoint(db, latitude, longitude, 0.0, sourceDatum, targetDatum, type, group, description, memo);
  });
  shared().transfer.CurrentWaypointId = int32_t(key);
}

void StoreProximityWaypoint(double latitude, double longitude, float proximityMetres, int32_t sourceDatum,
                            int32_t targetDatum, int32_t type, int32_t group, const QString& description,
                            const QString& memo) {
  jet::Database& db = mainDb();
  const float nm = proximityMetres / 1852.0f;
  jet::InTransaction(db, [&] {
    writeWaypoint(db, latitude, longitude, double(nm), sourceDatum, targetDatum, type, group, description, memo);
  });
}

void StoreRouteHeader(const QString& name, int16_t& routeNumber) {
  jet::Database& db = mainDb();
  // A name of control characters only leaves nothing to store it under: it is unnamed.
  QString description = KeepPrintableAscii(name);
  if (description.trimmed().isEmpty()) description = QStringLiteral("Garmin") + QString::number(routeNumber);
  long long key = 0;
  jet::InTransaction(db, [&] {
    key = findByDescription(db, QStringLiteral("Routes"), QStringLiteral("route"), description);
    if (key == 0) {
      db.ExecuteNative(QStringLiteral("INSERT INTO Routes (description, created) VALUES (?1, ?2)"),
                       {description, jet::Value::Now()});
      key = lastKey(db);
    } else {
      db.ExecuteNative(QStringLiteral("DELETE FROM \"Route points\" WHERE route = ?1"), {key});
    }
    // The route number is 16 bits wide in the protocols; a key beyond it cannot be carried.
    if (key > 32767) jet::Raise(jet::err::NumericOverflow);
  });
  routeNumber = int16_t(key);
}

void StoreRoutePoint(double latitude, double longitude, int32_t sourceDatum, int32_t targetDatum, int32_t type,
                     int32_t group, const QString& description, const QString& memo) {
  jet::Database& db = mainDb();
  auto& t = shared().transfer;
  if (isMagellan()) {
    // Magellan sends the waypoints of its routes first; a point naming no stored waypoint is skipped.
    const long long key = findByDescription(db, QStringLiteral("Waypoints"), QStringLiteral("Waypoint"), description);
    if (key == 0) return;
    t.CurrentWaypointId = int32_t(key);
    jet::InTransaction(db, [&] {
      db.ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint, created) VALUES (?1, ?2, ?3)"),
                       {int(t.CurrentRouteId), t.CurrentWaypointId, jet::Value::Now()});
    });
  } else {
    jet::InTransaction(db, [&] {
      const long long key =
          writeWaypoint(db, latitude, longitude, 0.0, sourceDatum, targetDatum, type, group, description, memo);
      t.CurrentWaypointId = int32_t(key);
      db.ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint, created) VALUES (?1, ?2, ?3)"),
                       {int(t.CurrentRouteId), t.CurrentWaypointId, jet::Value::Now()});
    });
  }
  // The handlers advance the bar; here it only wraps round at its maximum.
  if (TransferProgress* p = g_progress) {
    const int maximum = p->progressMaximum();
    if (maximum > 0) p->setProgressValue(p->progressValue() % maximum);
  }
}

QString ReceivedTrackName(bool magellan, int16_t count, const QDateTime& when) {
  const QLocale locale;
  const QChar dateSep = separatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
  const QChar timeSep = separatorOf(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
  const QString stamp = when.toString(QStringLiteral("MM'%1'dd'%1'yyyy hh'%2'mm'%2'ss").arg(dateSep, timeSep));
  const QString number = count >= 0 ? QStringLiteral(" ") + QString::number(count) : QString::number(count);
  return (magellan ? QStringLiteral("[MGL-") : QStringLiteral("[GRM-")) + number + QStringLiteral("] ") + stamp;
}

void StoreTrackPoint() {
  jet::Database& db = mainDb();
  auto& t = shared().transfer;
  const bool magellan = isMagellan();
  TransferProgress* p = g_progress;
  const bool startTrack = t.RxNewTrack && (magellan || (p && p->progressValue() == 1) || !(p && p->combineTracks()));
  if (startTrack) {
    const QString name = ReceivedTrackName(magellan, t.TrackCount, QDateTime::currentDateTime());
    long long key = 0;
    bool added = false;
    jet::InTransaction(db, [&] {
      key = findByDescription(db, QStringLiteral("Tracks"), QStringLiteral("track"), name);
      if (key == 0) {
        db.ExecuteNative(QStringLiteral("INSERT INTO Tracks (description, created) VALUES (?1, ?2)"),
                         {name, jet::Value::Now()});
        key = lastKey(db);
        added = true;
      }
    });
    t.CurrentTrackId = int32_t(key);
    if (p) p->addReceivedTrack(name, int32_t(key));
    if (added) ++t.TrackCount;
  }
  double lat = 0, lon = 0;
  convert(t.RxLatitude, t.RxLongitude, t.TransferSourceDatum, t.TransferTargetDatum, lat, lon);
  try {
    jet::InTransaction(db, [&] {
      db.ExecuteNative(
          QStringLiteral("INSERT INTO \"Track data\" (Track, latitude, longitude, date) VALUES (?1, ?2, ?3, ?4)"),
          {t.CurrentTrackId, float(lat), float(lon), jet::Value::Date(t.RxTime)});
    });
  } catch (const jet::Error&) {
    // The point is lost; the transfer goes on.
  }
}

QString KeepPrintableAscii(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (c.unicode() >= 32 && c.unicode() <= 127) out.append(c);
  return out;
}

double ReceiverTimeToDate(uint32_t seconds) {
  // 1989-12-31 is day 32873 after 1899-12-30.
  static const double base = jet::DayNumberFromDateTime(QDateTime(QDate(1989, 12, 31), QTime(0, 0)));
  return base + double(seconds) / 86400.0;
}

}  // namespace bw::exchange
