#include "exchange/receivedstore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "exchange/exchangefile.h"
#include "exchange/namedrows.h"
#include "geodesy/datum.h"
#include "geodesy/lonrange.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/names.h"
#include "platform/jet/value.h"
#include "platform/settings/settingsstore.h"
#include "store/state.h"
#include "texts/exchange_texts.h"
#include "texts/garmin_texts.h"
#include "texts/magellan_texts.h"

namespace bw::exchange {

namespace {

TransferProgress* g_progress = nullptr;

constexpr int kWaypointDescriptionLength = navobjects::kDescriptionLength;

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

jet::Value keyOrNull(int32_t key) { return key != 0 ? jet::Value(key) : jet::Value(); }

// A received name of blanks (or 0 bytes) only names nothing.
bool unnamed(const QString& description) {
  for (QChar c : description)
    if (c != QLatin1Char(' ') && c != QChar(0)) return false;
  return true;
}

// The names of one transfer: each received name with the description it was given, the
// waypoint descriptions given (as jet::NameKey, as names compare) and the route
// descriptions written.
struct ReceivedNames {
  QHash<QString, QString> given;
  QSet<QString> taken;
  QSet<QString> routes;
  QHash<QString, int> unnamedRoutes;  // routes of each made-up name received so far
  long long nextUnnamed = 1;          // the number an unnamed waypoint is tried with first
  long long rowsAtStart = -1;         // waypoints stored when the first unnamed one came
};
ReceivedNames g_names;

// The first "GARMIN Wpt <n>" (Magellan: "Magellan Wpt <n>") that no waypoint has and no
// other waypoint of the transfer was given; at most one try more than there are names. The
// numbers below the one given last are taken, so the next unnamed waypoint of the transfer
// goes on from there rather than trying them all again.
QString freeWaypointName(jet::Database& db) {
  if (g_names.rowsAtStart < 0)
    g_names.rowsAtStart = db.QueryNative(QStringLiteral("SELECT count(*) FROM Waypoints")).first().first().toLong();
  const long long last = g_names.rowsAtStart + g_names.taken.size() + 1;
  const bool magellan = isMagellan();
  for (long long n = g_names.nextUnnamed; n <= last; ++n) {
    const QString name = magellan ? magellantexts::UnnamedWaypoint(int(n)) : TextGarminUnnamedWaypoint(int(n));
    if (!g_names.taken.contains(jet::NameKey(name)) &&
        KeyOfName(db, QStringLiteral("Waypoints"), QStringLiteral("Waypoint"), name) == 0) {
      g_names.taken.insert(jet::NameKey(name));
      g_names.nextUnnamed = n + 1;
      return name;
    }
  }
  jet::Raise(jet::err::DuplicateKey);
}

// Closer than this (degrees, about 10 cm) two positions are one: what a receiver sends again
// of a stored waypoint comes back the same, through the same datum conversion.
constexpr double kSamePosition = 1e-6;

// Whether the waypoint of this description lies at the position; false when there is none.
bool storedAt(jet::Database& db, const QString& description, double latitude, double longitude) {
  const long long key = KeyOfName(db, QStringLiteral("Waypoints"), QStringLiteral("Waypoint"), description);
  if (key == 0) return false;
  const auto rows =
      db.QueryNative(QStringLiteral("SELECT latitude, longitude FROM Waypoints WHERE Waypoint = ?1"), {key});
  if (rows.isEmpty()) return false;
  return std::fabs(rows.first()[0].toDouble() - latitude) < kSamePosition &&
         std::fabs(LongitudeDifference(rows.first()[1].toDouble(), longitude)) < kSamePosition;
}

// Magellan waypoints are stored under their 6-character ident, blank-padded as received.
constexpr int kMagellanIdentLength = 6;

// The description a received waypoint at this position (in the target datum) is stored
// under. A name that fits its column is the waypoint of that name, as ever. A name that had
// to be cut or marked to fit is a name of our making: it takes a stored row only when that
// row lies at the same position (its own, from an earlier transfer), else the next free
// fitted name, so that it never overwrites a waypoint stored from another received name.
QString waypointDescription(jet::Database& db, const QString& received, double latitude, double longitude) {
  const auto it = g_names.given.constFind(received);
  if (it != g_names.given.constEnd()) return *it;
  const bool magellan = isMagellan();
  QString name = received;
  if (magellan)
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  const int width = magellan ? kMagellanIdentLength : kWaypointDescriptionLength;
  const auto stored = [&](const QString& fitted) { return magellan ? fitted.leftJustified(width) : fitted; };
  const QString description = stored(FitUniqueName(name, width, [&](const QString& candidate) {
    const QString d = stored(candidate);
    if (g_names.taken.contains(jet::NameKey(d))) return true;
    if (candidate == name) return false;
    return KeyOfName(db, QStringLiteral("Waypoints"), QStringLiteral("Waypoint"), d) != 0 &&
           !storedAt(db, d, latitude, longitude);
  }));
  g_names.given.insert(received, description);
  g_names.taken.insert(jet::NameKey(description));
  return description;
}

// What the transfer could not store.
struct TransferReport {
  int damaged = 0;  // lines that failed their checksum or lacked fields
  int unread = 0;
  QStringList droppedRoutes;                       // short of a sentence, so not stored
  QList<std::pair<QString, int>> pointsLeftOut;    // routes stored without some of their points
  QList<std::pair<QString, QString>> storedApart;  // routes not whole, stored under another name
  std::optional<std::pair<int, int>> recordsCame;  // of the records announced, fewer came
  int failed = 0;
  int failedWithin = 0;  // the further records of routes and tracks that failed whole
  QStringList messages;
};
TransferReport g_report;

void noteDroppedRoute(const QString& description) {
  if (!g_report.droppedRoutes.contains(description)) g_report.droppedRoutes << description;
}

// Writes one waypoint; returns its key, and the description it was stored under in `storedAs`.
long long writeWaypoint(jet::Database& db, double latitude, double longitude, double proximityNm, int32_t sourceDatum,
                        int32_t targetDatum, int32_t type, int32_t group, const QString& received, const QString& memo,
                        QString* storedAs = nullptr) {
  double lat = 0, lon = 0;
  convert(latitude, longitude, sourceDatum, targetDatum, lat, lon);
  const QString description = unnamed(received) ? freeWaypointName(db) : waypointDescription(db, received, lat, lon);
  if (storedAs) *storedAs = description;
  long long key = KeyOfName(db, QStringLiteral("Waypoints"), QStringLiteral("Waypoint"), description);
  if (key != 0) {
    db.ExecuteNative(QStringLiteral("UPDATE Waypoints SET latitude = ?1, longitude = ?2, Type = ?3, \"Group\" = ?4, "
                                    "proximity = ?5, approachable = -1, memo = ?6, Datum = ?7, created = ?8 "
                                    "WHERE Waypoint = ?9"),
                     {lat, lon, keyOrNull(type), keyOrNull(group), proximityNm, memo, keyOrNull(targetDatum),
                      jet::Value::Now(), jet::Value(key)});
    return key;
  }
  return InsertWaypoint(db, {.description = description,
                             .latitude = lat,
                             .longitude = lon,
                             .type = keyOrNull(type),
                             .group = keyOrNull(group),
                             .datum = keyOrNull(targetDatum),
                             .proximity = proximityNm,
                             .memo = memo});
}

QChar separatorOf(const QString& format, QChar fallback) {
  for (QChar c : format)
    if (!c.isLetter() && !c.isSpace()) return c;
  return fallback;
}

// ---- routes and tracks being received ----

// A Garmin route point carries its waypoint, written with the route; a Magellan one names
// a stored waypoint.
struct ReceivedRoutePoint {
  double latitude = 0, longitude = 0;
  int32_t sourceDatum = 0, targetDatum = 0, type = 0, group = 0;
  QString description, memo;
  int32_t waypoint = 0;
};

struct ReceivedRoute {
  enum class Kind { None, Garmin, Magellan };
  Kind kind = Kind::None;
  QString description;
  bool madeUp = false;              // an unnamed route: its description is ours, not the receiver's
  int total = 0, nextSentence = 0;  // Magellan: sentences of the route, the one expected next
  bool inSentence = false;          // Magellan: a sentence of this route is being handled
  int missing = 0;                  // Magellan: points naming no stored waypoint, left out
  std::vector<ReceivedRoutePoint> points;
};

struct ReceivedTrackPoint {
  double latitude = 0, longitude = 0, date = 0;
};

struct ReceivedTrack {
  bool open = false;
  std::vector<ReceivedTrackPoint> points;
};

ReceivedRoute g_route;
ReceivedTrack g_track;

constexpr int kRouteDescriptionLength = 50;
constexpr int kTrackDescriptionLength = 255;

// The route's key, within the 16 bits the protocols carry route numbers in.
int16_t routeKey(long long key) {
  if (key > 32767) jet::Raise(jet::err::NumericOverflow);
  return int16_t(key);
}

void insertRoutePoint(jet::Database& db, long long route, long long waypoint) {
  db.ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint, created) VALUES (?1, ?2, ?3)"),
                   {route, waypoint, jet::Value::Now()});
}

// ---- routes made from unnamed receiver routes ----
//
// A receiver route without a name (D200 carries only its number) is stored as "Garmin<n>".
// Downloaded again it must get its new points in its own row, as a named route does, yet
// its made-up name must never take the row of a route the user made and happened to call
// "Garmin0". The name alone cannot tell the two apart, so the row such a route was first
// stored in is remembered in the settings store: the database file, the row's key, the
// name it was given and its creation time. A later transfer takes that row only while all
// four still hold; a row renamed, deleted or made anew since is left alone and the route
// is stored under a free name, as the first time. The n-th unnamed route of one name in a
// transfer is remembered apart from the first, so two routes of one transfer never merge.

const QString kSettingsApp = QStringLiteral("GPS");
const QString kReceivedRoutesSection = QStringLiteral("ReceivedRoutes");

// The key of the remembered route under `identity` when its row is still the one stored.
long long rememberedRoute(jet::Database& db, const QString& identity, QString& description) {
  const QStringList parts =
      settings::GetSetting(kSettingsApp, kReceivedRoutesSection, identity).split(QLatin1Char('|'));
  if (parts.size() < 4) return 0;
  bool keyOk = false, createdOk = false;
  const long long key = parts[0].toLongLong(&keyOk);
  const double created = parts[1].toDouble(&createdOk);
  const QString name = parts[2];
  const QString file = parts.mid(3).join(QLatin1Char('|'));
  if (!keyOk || !createdOk || key <= 0 || file != db.Name()) return 0;
  const auto rows = db.QueryNative(QStringLiteral("SELECT description, created FROM Routes WHERE route = ?1"), {key});
  if (rows.isEmpty() || rows.first()[0].toString() != name || rows.first()[1].toDouble() != created) return 0;
  description = name;
  return key;
}

void rememberRoute(jet::Database& db, const QString& identity, long long key) {
  const auto rows = db.QueryNative(QStringLiteral("SELECT description, created FROM Routes WHERE route = ?1"), {key});
  if (rows.isEmpty()) return;
  const QString value = QString::number(key) + QLatin1Char('|') + QString::number(rows.first()[1].toDouble(), 'g', 17) +
                        QLatin1Char('|') + rows.first()[0].toString() + QLatin1Char('|') + db.Name();
  // Not remembered (the settings file cannot be written), the route only gets a free name
  // again next time.
  settings::SaveSetting(kSettingsApp, kReceivedRoutesSection, identity, value);
}

// ---- waypoints made for a received route ----
//
// A route point without a name gets a waypoint of its own ("GARMIN Wpt 7"). When the route
// is received again its new points bring new such waypoints, and the old ones would be left
// in the waypoint list, used by no route. So the waypoints made for a route row are
// remembered in the settings store (the row's creation time, the database file, and for
// each waypoint its key, creation time, position and name as written); when the route gets
// new points, an old point that is on that list, unchanged since, and used by no route and
// not by Go to, is removed. A waypoint the user made, renamed or moved is never touched.

const QString kMadeWaypointsSection = QStringLiteral("ReceivedRouteWaypoints");

QString exactNumber(const jet::Value& v) { return QString::number(v.toDouble(), 'g', 17); }

// The waypoint's row as the list keeps it: "key,created,latitude,longitude,name".
QString madeWaypointEntry(jet::Database& db, long long waypoint) {
  const auto rows = db.QueryNative(
      QStringLiteral("SELECT created, latitude, longitude, description FROM Waypoints WHERE Waypoint = ?1"), {waypoint});
  if (rows.isEmpty()) return {};
  const auto& r = rows.first();
  return QString::number(waypoint) + QLatin1Char(',') + exactNumber(r[0]) + QLatin1Char(',') + exactNumber(r[1]) +
         QLatin1Char(',') + exactNumber(r[2]) + QLatin1Char(',') + r[3].toString();
}

QString routeCreated(jet::Database& db, long long route) {
  const auto rows = db.QueryNative(QStringLiteral("SELECT created FROM Routes WHERE route = ?1"), {route});
  return rows.isEmpty() ? QString() : exactNumber(rows.first().first());
}

// The entries remembered for the route row, when they were written for this very row.
QStringList madeWaypointEntries(jet::Database& db, long long route) {
  const QString value = settings::GetSetting(kSettingsApp, kMadeWaypointsSection, QString::number(route));
  const QStringList parts = value.split(QLatin1Char('|'));
  if (parts.size() < 3 || parts.mid(2).join(QLatin1Char('|')) != db.Name() || parts[0] != routeCreated(db, route))
    return {};
  return parts[1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Not remembered (the settings file cannot be written), the waypoints only stay behind.
void rememberMadeWaypoints(jet::Database& db, long long route, const QStringList& entries) {
  const QString key = QString::number(route);
  if (entries.isEmpty()) {
    settings::DeleteSetting(kSettingsApp, kMadeWaypointsSection, key);
    return;
  }
  settings::SaveSetting(kSettingsApp, kMadeWaypointsSection, key,
                        routeCreated(db, route) + QLatin1Char('|') + entries.join(QLatin1Char(';')) +
                            QLatin1Char('|') + db.Name());
}

// Removes the waypoints among `former` (the route's points before its new ones) that were
// made for the route and that nothing uses any more.
void removeMadeWaypoints(jet::Database& db, long long route, const std::vector<long long>& former) {
  if (former.empty()) return;
  const QStringList made = madeWaypointEntries(db, route);
  if (made.isEmpty()) return;
  for (long long waypoint : former) {
    if (waypoint == shared().guidance.GotoResultWp) continue;
    const QString entry = madeWaypointEntry(db, waypoint);
    if (entry.isEmpty() || !made.contains(entry)) continue;
    const auto used =
        db.QueryNative(QStringLiteral("SELECT count(*) FROM \"Route points\" WHERE Waypoint = ?1"), {waypoint});
    if (used.first().first().toLong() > 0) continue;
    db.ExecuteNative(QStringLiteral("DELETE FROM Waypoints WHERE Waypoint = ?1"), {waypoint});
  }
}

// A route or track is written whole: when that fails, every record it was received in is
// lost. The caller counts the failure once; the records beyond the first are counted here.
template <typename Write>
void writeWhole(int records, Write&& write) {
  try {
    write();
  } catch (...) {
    g_report.failedWithin += std::max(records - 1, 0);
    throw;
  }
}

int recordsOf(const ReceivedRoute& route) {
  // Garmin: the header and a record per point; Magellan: its sentences.
  return route.kind == ReceivedRoute::Kind::Magellan ? route.total : int(route.points.size()) + 1;
}

// Where a received route goes: the stored row whose points it replaces, or a new row.
struct RouteTarget {
  long long replaces = 0;  // 0: a new row
  QString description;
  QString identity;  // of an unnamed route: the key it is remembered by
};

// A route that would replace the points of a stored route, held until the end of the
// transfer tells whether every record came.
struct HeldRoute {
  ReceivedRoute route;
  RouteTarget target;
};
std::vector<HeldRoute> g_held;

long long routeOf(jet::Database& db, const QString& name) {
  return KeyOfName(db, QStringLiteral("Routes"), QStringLiteral("route"), name);
}

// `description`, or its start with "~2", "~3" ... : a name no route has and no route of this
// transfer was given.
QString freeRouteName(jet::Database& db, const QString& description) {
  return FitUniqueName(description, kRouteDescriptionLength, [&](const QString& candidate) {
    return g_names.routes.contains(candidate.toCaseFolded()) || routeOf(db, candidate) != 0;
  });
}

// Decides the row and the name of a route, in the order the routes arrive; the name is then
// the transfer's.
RouteTarget routeTarget(jet::Database& db, const ReceivedRoute& route) {
  RouteTarget t;
  t.description = route.description;
  if (route.madeUp) {
    const int occurrence = ++g_names.unnamedRoutes[t.description.toCaseFolded()];
    t.identity = occurrence == 1 ? t.description : t.description + QLatin1Char('#') + QString::number(occurrence);
    // An unnamed route stored by an earlier transfer gets its new points in its own row.
    QString stored;
    const long long remembered = rememberedRoute(db, t.identity, stored);
    if (remembered != 0 && !g_names.routes.contains(stored.toCaseFolded())) {
      t.replaces = remembered;
      t.description = stored;
    }
  }
  // Each route received is a route of its own: an unnamed one met for the first time, or
  // one whose name an earlier route of this transfer had, takes a name that no route has.
  if (t.replaces == 0) {
    if (route.madeUp || g_names.routes.contains(t.description.toCaseFolded()))
      t.description = freeRouteName(db, t.description);
    else
      t.replaces = routeOf(db, t.description);
  }
  g_names.routes.insert(t.description.toCaseFolded());
  return t;
}

// One route, whole, in one transaction, in the row `target` chose; `apart`: in a new row
// under a free name, whatever row it would replace. Returns the name it was stored under.
QString writeRouteRows(const ReceivedRoute& route, const RouteTarget& target, bool apart) {
  jet::Database& db = mainDb();
  auto& t = shared().transfer;
  int16_t key = 0;
  int32_t lastWaypoint = t.CurrentWaypointId;
  QString description = target.description;
  bool added = false;
  QStringList made;
  jet::InTransaction(db, [&] {
    long long found = apart ? 0 : target.replaces;
    if (apart) description = freeRouteName(db, target.description);
    std::vector<long long> former;
    if (found == 0) {
      db.ExecuteNative(QStringLiteral("INSERT INTO Routes (description, created) VALUES (?1, ?2)"),
                       {description, jet::Value::Now()});
      found = LastInsertedKey(db);
      added = true;
    } else {
      for (const auto& r :
           db.QueryNative(QStringLiteral("SELECT Waypoint FROM \"Route points\" WHERE route = ?1"), {found}))
        former.push_back(r.first().toLong());
      // A route received again gets a fresh point list, not its points a second time.
      db.ExecuteNative(QStringLiteral("DELETE FROM \"Route points\" WHERE route = ?1"), {found});
    }
    key = routeKey(found);
    for (const ReceivedRoutePoint& p : route.points) {
      long long waypoint = p.waypoint;
      if (route.kind == ReceivedRoute::Kind::Garmin) {
        waypoint = writeWaypoint(db, p.latitude, p.longitude, 0.0, p.sourceDatum, p.targetDatum, p.type, p.group,
                                 p.description, p.memo);
        if (unnamed(p.description)) made << madeWaypointEntry(db, waypoint);
      }
      insertRoutePoint(db, found, waypoint);
      lastWaypoint = int32_t(waypoint);
    }
    removeMadeWaypoints(db, found, former);
  });
  if (apart) g_names.routes.insert(description.toCaseFolded());
  // A route stored apart is not the unnamed route's row: the next transfer looks for that one.
  if (route.madeUp && added && !apart) rememberRoute(db, target.identity, key);
  if (route.kind == ReceivedRoute::Kind::Garmin) rememberMadeWaypoints(db, key, made);
  t.CurrentRouteId = key;
  t.CurrentWaypointId = lastWaypoint;
  return description;
}

// The route's received name and the name it went to instead, as the user reads them.
void noteStoredApart(const QString& received, const QString& storedAs) {
  g_report.storedApart.append({received.trimmed(), storedAs.trimmed()});
}

// A route received to its end. One that takes a new row is written now. One that would give
// a stored route new points does so only when it came whole: a Garmin route is held until
// the end of the transfer tells; a Magellan route that lacks points is stored apart at once.
void routeReceived(const ReceivedRoute& route) {
  writeWhole(recordsOf(route), [&] {
    jet::Database& db = mainDb();
    const RouteTarget target = routeTarget(db, route);
    if (target.replaces != 0 && route.kind == ReceivedRoute::Kind::Garmin) {
      g_held.push_back({route, target});
      return;
    }
    const bool apart = target.replaces != 0 && route.missing > 0;
    const QString storedAs = writeRouteRows(route, target, apart);
    if (apart) noteStoredApart(target.description, storedAs);
    if (route.missing > 0) g_report.pointsLeftOut.append({storedAs, route.missing});
  });
}

// Every record the transfer announced came and was read: what was held is whole.
bool transferWhole() { return !g_report.recordsCame && g_report.unread == 0 && g_report.damaged == 0; }

// The end of a transfer: the held routes give their stored routes new points when the
// transfer came whole, else each goes to a new row of its own.
void writeHeldRoutes() {
  const std::vector<HeldRoute> held = std::exchange(g_held, {});
  const bool whole = transferWhole();
  std::exception_ptr failure;
  for (const HeldRoute& h : held) {
    try {
      writeWhole(recordsOf(h.route), [&] {
        const QString storedAs = writeRouteRows(h.route, h.target, !whole);
        if (!whole) noteStoredApart(h.target.description, storedAs);
      });
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

// The track being received, whole, in one transaction; then named in the window's list.
void writeTrackRows(const ReceivedTrack& track);
void writeTrack(const ReceivedTrack& track) {
  writeWhole(int(track.points.size()), [&] { writeTrackRows(track); });
}

void writeTrackRows(const ReceivedTrack& track) {
  jet::Database& db = mainDb();
  auto& t = shared().transfer;
  QString name = ReceivedTrackName(isMagellan(), t.TrackCount, QDateTime::currentDateTime());
  long long key = 0;
  jet::InTransaction(db, [&] {
    // The name is ours: a track of that name (an earlier transfer in the same second, or the
    // hour the clock goes back) is another track, whose points stay its own.
    name = FitUniqueName(name, kTrackDescriptionLength, [&](const QString& candidate) {
      return KeyOfName(db, QStringLiteral("Tracks"), QStringLiteral("track"), candidate) != 0;
    });
    db.ExecuteNative(QStringLiteral("INSERT INTO Tracks (description, created) VALUES (?1, ?2)"),
                     {name, jet::Value::Now()});
    key = LastInsertedKey(db);
    for (const ReceivedTrackPoint& p : track.points)
      db.ExecuteNative(
          QStringLiteral("INSERT INTO \"Track data\" (Track, latitude, longitude, date) VALUES (?1, ?2, ?3, ?4)"),
          {key, float(p.latitude), float(p.longitude), jet::Value::Date(p.date)});
  });
  t.CurrentTrackId = int32_t(key);
  if (g_progress) g_progress->addReceivedTrack(name, int32_t(key));
  ++t.TrackCount;
}

// Takes the route out before writing it, so that a failed write leaves nothing behind.
void writeGarminRoute() {
  if (g_route.kind != ReceivedRoute::Kind::Garmin) return;
  const ReceivedRoute route = std::exchange(g_route, ReceivedRoute{});
  routeReceived(route);
}

void writeOpenTrack() {
  if (!g_track.open) return;
  const ReceivedTrack track = std::exchange(g_track, ReceivedTrack{});
  writeTrack(track);
}

}  // namespace

void SetTransferProgress(TransferProgress* window) { g_progress = window; }
TransferProgress* CurrentTransferProgress() { return g_progress; }

QString StoreWaypoint(double latitude, double longitude, int32_t sourceDatum, int32_t targetDatum, int32_t type,
                      int32_t group, const QString& description, const QString& memo) {
  jet::Database& db = mainDb();
  long long key = 0;
  QString storedAs;
  jet::InTransaction(db, [&] {
    key = writeWaypoint(db, latitude, longitude, 0.0, sourceDatum, targetDatum, type, group, description, memo,
                        &storedAs);
  });
  shared().transfer.CurrentWaypointId = int32_t(key);
  return storedAs;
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
  const bool unnamedRoute = description.trimmed().isEmpty();
  if (unnamedRoute) description = QStringLiteral("Garmin") + QString::number(routeNumber);
  // The route before this one is complete. It is taken out before it is written, so that a
  // failure to write it leaves this route to go on.
  const ReceivedRoute previous = std::exchange(g_route, ReceivedRoute{});
  g_route.kind = ReceivedRoute::Kind::Garmin;
  g_route.description = description;
  g_route.madeUp = unnamedRoute;
  const long long existing =
      unnamedRoute ? 0 : KeyOfName(db, QStringLiteral("Routes"), QStringLiteral("route"), description);
  routeNumber = existing > 0 && existing <= 32767 ? int16_t(existing) : int16_t(0);
  if (previous.kind == ReceivedRoute::Kind::Garmin) routeReceived(previous);
}

void BeginMagellanRouteSentence(const QString& description, int number, int total) {
  // A sentence that did not end (a point failed to store) leaves the route short.
  const bool following = g_route.kind == ReceivedRoute::Kind::Magellan && !g_route.inSentence &&
                         g_route.description == description && number == g_route.nextSentence && total == g_route.total;
  if (!following) {
    // A route whose last sentence never came is dropped; a route is taken up only from
    // its first sentence. Either is told at the end of the transfer.
    if (g_route.kind == ReceivedRoute::Kind::Magellan) noteDroppedRoute(g_route.description);
    g_route = ReceivedRoute{};
    if (number != 1 || total < 1) {
      noteDroppedRoute(description);
      return;
    }
    g_route.kind = ReceivedRoute::Kind::Magellan;
    g_route.description = description;
    g_route.total = total;
  }
  g_route.nextSentence = number + 1;
  g_route.inSentence = true;
}

void EndMagellanRouteSentence() {
  if (g_route.kind != ReceivedRoute::Kind::Magellan || !g_route.inSentence) return;
  g_route.inSentence = false;
  if (g_route.nextSentence <= g_route.total) return;
  routeReceived(std::exchange(g_route, ReceivedRoute{}));
}

void StoreRoutePoint(double latitude, double longitude, int32_t sourceDatum, int32_t targetDatum, int32_t type,
                     int32_t group, const QString& description, const QString& memo) {
  auto& t = shared().transfer;
  if (isMagellan()) {
    // Magellan sends the waypoints of its routes first; the point names the description its
    // waypoint was stored under. A point naming no stored waypoint is skipped, and told
    // once its route is stored.
    const long long key =
        KeyOfName(mainDb(), QStringLiteral("Waypoints"), QStringLiteral("Waypoint"), description);
    if (key == 0) {
      if (g_route.kind == ReceivedRoute::Kind::Magellan && g_route.inSentence) ++g_route.missing;
      return;
    }
    t.CurrentWaypointId = int32_t(key);
    if (g_route.kind == ReceivedRoute::Kind::Magellan && g_route.inSentence) {
      ReceivedRoutePoint p;
      p.waypoint = int32_t(key);
      g_route.points.push_back(p);
    }
  } else if (g_route.kind == ReceivedRoute::Kind::Garmin) {
    g_route.points.push_back(
        ReceivedRoutePoint{latitude, longitude, sourceDatum, targetDatum, type, group, description, memo, 0});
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
  auto& t = shared().transfer;
  const bool magellan = isMagellan();
  // Magellan sends one track per transfer; "Import as 1 track" makes one of a Garmin transfer.
  const bool oneTrack = magellan || (g_progress && g_progress->combineTracks());
  if (!g_track.open || (t.RxNewTrack && !oneTrack)) {
    writeOpenTrack();
    g_track.open = true;
  }
  ReceivedTrackPoint p;
  convert(t.RxLatitude, t.RxLongitude, t.TransferSourceDatum, t.TransferTargetDatum, p.latitude, p.longitude);
  p.date = t.RxTime;
  g_track.points.push_back(p);
}

void CompleteReceivedObjects() {
  if (g_route.kind == ReceivedRoute::Kind::Magellan) {
    noteDroppedRoute(g_route.description);
    g_route = ReceivedRoute{};
  }
  // Both are written even when the first fails; the first failure is reported.
  std::exception_ptr failure;
  try {
    writeGarminRoute();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    writeOpenTrack();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    writeHeldRoutes();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

void DiscardReceivedObjects() {
  g_route = ReceivedRoute{};
  g_held.clear();
  g_track = ReceivedTrack{};
  g_names = ReceivedNames{};
  ClearTransferNotes();
}

QString FitUniqueName(const QString& name, int width, const std::function<bool(const QString&)>& taken) {
  const auto fitted = UniqueFittedName(name, width, [&taken](const QString& candidate) { return !taken(candidate); });
  if (!fitted) jet::Raise(jet::err::DuplicateKey);
  return *fitted;
}

void ClearTransferNotes() { g_report = TransferReport{}; }

void NoteUnreadRecord() { ++g_report.unread; }

void NoteRecordsCame(int came, int announced) {
  if (came < announced) g_report.recordsCame = std::pair{came, announced};
}

void NoteDamagedLines(int lines) {
  if (lines > 0) g_report.damaged += lines;
}

void NoteStoreFailure(const QString& message) {
  ++g_report.failed;
  if (!g_report.messages.contains(message)) g_report.messages << message;
}

QStringList TransferNotes() {
  QStringList notes;
  if (g_report.recordsCame)
    notes << exchangetexts::RecordsCameOfAnnounced(g_report.recordsCame->first, g_report.recordsCame->second);
  if (g_report.damaged > 0) notes << exchangetexts::DamagedLinesDropped(g_report.damaged);
  if (g_report.unread > 0) notes << exchangetexts::RecordsNotRead(g_report.unread);
  for (const QString& route : g_report.droppedRoutes) notes << exchangetexts::RouteNotStored(route);
  for (const auto& [route, storedAs] : g_report.storedApart)
    notes << exchangetexts::RouteStoredApart(route, storedAs);
  for (const auto& [route, points] : g_report.pointsLeftOut) notes << exchangetexts::RoutePointsLeftOut(route, points);
  if (g_report.failed > 0)
    notes << exchangetexts::RecordsNotStored(g_report.failed + g_report.failedWithin) << g_report.messages;
  return notes;
}

QString FirstTransferNote() {
  const QStringList notes = TransferNotes();
  if (notes.isEmpty()) return {};
  // The count of failures ends in a colon: its reason follows it on the same line.
  if (g_report.failed > 0 && notes.size() > 1 &&
      notes.first() == exchangetexts::RecordsNotStored(g_report.failed + g_report.failedWithin))
    return notes.first() + QLatin1Char(' ') + notes.at(1);
  return notes.first();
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

uint32_t ReceiverTimeNow() {
  const QDateTime base(QDate(1989, 12, 31), QTime(0, 0), Qt::UTC);
  return uint32_t(qBound<qint64>(0, base.secsTo(QDateTime::currentDateTimeUtc()), 0xFFFFFFFE));
}

}  // namespace bw::exchange
