/*
 * Writes a drawn route or zone to the database as one unit. The points are copied out of the
 * chart's click arrays, checked, and then stored row by row inside inTransaction, which commits
 * when the work reports Saved and rolls back on a taken name or an exception. A route save links
 * three tables: the Routes row comes first, then a waypoint and its Route points row for each
 * point. A zone save writes a Zones row and then its corners. In both, the parent's key is read
 * from the new row and carried into the child rows, so the parent has to be added first.
 */
#include "navobjects/drawnsave.h"

#include <QDateTime>
#include <cmath>
#include <limits>

#include "navobjects/waypointrows.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw::navobjects {

namespace {

jet::Value key(long long v) { return jet::Value(v); }

// Runs before a transaction is opened, so a raise here needs no rollback. The count is held
// against both arrays, which lets the save loops index them without further checks. A count of 0
// passes.
void checkPoints(const DrawnPoints& p) {
  if (p.count < 0 || static_cast<size_t>(p.count) > p.latitude.size() ||
      static_cast<size_t>(p.count) > p.longitude.size())
    jet::Raise(jet::err::InvalidArgument, QStringLiteral("drawn points"));
  for (int i = 0; i < p.count; ++i) {
    const double lat = p.latitude[static_cast<size_t>(i)], lon = p.longitude[static_cast<size_t>(i)];
    // The finite test is needed beside the ranges because a NaN compares false with everything and
    // would slip past them. Exactly 90 and 180 degrees are accepted.
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180)
      jet::Raise(jet::err::InvalidArgument, QStringLiteral("position out of range"));
  }
}

// The key of the row of `table` whose description is `description`, added with the
// current time (and the icon text, unless null) when there is none.
long long findOrAdd(jet::Database& db, const QString& table, const QString& keyColumn, const QString& description,
                    const QString& iconValue) {
  // A row that exists is used as it is: its icon and creation time are not touched.
  if (const auto found = jet::FindByName(db, table, QStringLiteral("description"), description, keyColumn))
    return found->toLong();
  // The condition matches no row, so the recordset opens empty and serves only for adding.
  auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(table));
  rs->AddNew();
  // The key is read between AddNew and Update, while the new row is still the current one; it
  // relies on AddNew having filled it in.
  const long long k = rs->Field(keyColumn).toLong();
  rs->SetField(QStringLiteral("description"), description);
  rs->SetField(QStringLiteral("created"), jet::Value::Date(QDateTime::currentDateTime()));
  // Null and blank differ here: the route point type passes one blank, which is stored, while the
  // group passes a null string and leaves the column alone.
  if (!iconValue.isNull()) rs->SetField(QStringLiteral("Icon"), iconValue);
  rs->Update();
  return k;
}

// Runs work inside a transaction and hands its result back. The result needs a status member, and
// any value but Saved undoes everything work wrote, even though no exception was thrown.
template <typename F>
auto inTransaction(jet::Database& db, F&& work) {
  db.BeginTrans();
  try {
    auto result = work();
    if (result.status == DrawnSaveStatus::Saved)
      db.CommitTrans();
    else
      db.Rollback();
    return result;
  } catch (...) {
    // The level is tested first because the exception may come from a commit or rollback that has
    // already ended the transaction. The error then goes on to the caller unchanged.
    if (db.TransactionLevel() > 0) db.Rollback();
    throw;
  }
}

}  // namespace

// Takes a copy, so later clicks on the chart do not alter a save in progress. The count is limited
// to the shorter array and never falls below 0: a ClickCount of 5 with 4 latitudes and 6
// longitudes gives 4 points.
DrawnPoints DrawnPointsFromChart() {
  const auto& c = shared().chart;
  DrawnPoints p;
  const int count = std::max<int>(0, c.ClickCount);
  p.count = std::min<int>(count, static_cast<int>(std::min(c.ClickLat.size(), c.ClickLon.size())));
  p.latitude.assign(c.ClickLat.begin(), c.ClickLat.begin() + p.count);
  p.longitude.assign(c.ClickLon.begin(), c.ClickLon.begin() + p.count);
  return p;
}

QString DrawnRouteWaypointName(const QString& route, int32_t n) {
  const QString suffix = QLatin1Char(' ') + QString::number(n);
  // The number is never cut, only the route name: for n = 12 the suffix takes 3 characters, so the
  // name keeps at most kDescriptionLength - 3.
  QString base = route.left(std::max<int>(0, kDescriptionLength - static_cast<int>(suffix.size())));
  // A cut that ends in blanks would double the blank before the number.
  if (base.size() < route.size())
    while (base.endsWith(QLatin1Char(' '))) base.chop(1);
  return base + suffix;
}

DrawnRouteSaved SaveDrawnRoute(jet::Database& db, const QString& name, const DrawnPoints& points, int32_t datum) {
  checkPoints(points);
  return inTransaction(db, [&] {
    DrawnRouteSaved out;
    // Type and group are made before the route name is tested; when the name turns out to be
    // taken, the rollback removes them again.
    const long long type = findOrAdd(db, QStringLiteral("Waypoint types"), QStringLiteral("Type"),
                                     QStringLiteral("Route point"), QStringLiteral(" "));
    const long long group =
        findOrAdd(db, QStringLiteral("Waypoint groups"), QStringLiteral("Group"), QStringLiteral("Route points"), {});
    if (jet::NameTaken(db, QStringLiteral("Routes"), QStringLiteral("description"), name)) {
      out.status = DrawnSaveStatus::NameTaken;
      return out;
    }
    // One time stamp for the route, its waypoints and its route points.
    const jet::Value now = jet::Value::Date(QDateTime::currentDateTime());
    auto routes = db.OpenRecordset(QStringLiteral("SELECT * FROM Routes WHERE 1 = 0"));
    routes->AddNew();
    out.route = static_cast<int32_t>(routes->Field(QStringLiteral("route")).toLong());
    routes->SetField(QStringLiteral("description"), name);
    routes->SetField(QStringLiteral("created"), now);
    routes->Update();

    auto waypoints = db.OpenRecordset(QStringLiteral("SELECT * FROM Waypoints WHERE 1 = 0"));
    auto routePoints = db.OpenRecordset(QStringLiteral("SELECT * FROM [Route points] WHERE 1 = 0"));
    // One count for the whole save, so the numbers grow along the route and skip every
    // name in use; 32 bits, and it never passes the stored waypoints plus the points.
    int32_t n = 0;
    for (int i = 0; i < points.count; ++i) {
      QString wpName;
      // With "Bay 2" already in use, three points of route "Bay" become "Bay 1", "Bay 3" and "Bay
      // 4".
      do {
        // Tested before the increment, since overflowing a signed integer is undefined; the raise
        // rolls the save back.
        if (n == std::numeric_limits<int32_t>::max()) jet::Raise(jet::err::InvalidArgument, QStringLiteral("names"));
        ++n;
        wpName = DrawnRouteWaypointName(name, n);
      } while (jet::NameTaken(db, QStringLiteral("Waypoints"), QStringLiteral("description"), wpName));
      waypoints->AddNew();
      const long long wp = waypoints->Field(QStringLiteral("Waypoint")).toLong();
      waypoints->SetField(QStringLiteral("description"), wpName);
      waypoints->SetField(QStringLiteral("Group"), key(group));
      waypoints->SetField(QStringLiteral("Type"), key(type));
      waypoints->SetField(QStringLiteral("memo"), QStringLiteral(" "));
      waypoints->SetField(QStringLiteral("approachable"), true);
      waypoints->SetField(QStringLiteral("proximity"), 0.0);
      // The drawn points are single precision; stored as such.
      waypoints->SetField(QStringLiteral("latitude"),
                          static_cast<double>(static_cast<float>(points.latitude[static_cast<size_t>(i)])));
      waypoints->SetField(QStringLiteral("longitude"),
                          static_cast<double>(static_cast<float>(points.longitude[static_cast<size_t>(i)])));
      waypoints->SetField(QStringLiteral("Datum"), key(datum));
      waypoints->SetField(QStringLiteral("created"), now);
      waypoints->Update();
      // The waypoint is stored before the row that refers to it. No sequence number is set, so the
      // order of adding is all that records the travel order here.
      routePoints->AddNew();
      routePoints->SetField(QStringLiteral("route"), key(out.route));
      routePoints->SetField(QStringLiteral("Waypoint"), key(wp));
      routePoints->SetField(QStringLiteral("created"), now);
      routePoints->Update();
      out.waypoints.push_back(static_cast<int32_t>(wp));
    }
    // Has to be set explicitly: the result starts as NameTaken, and inTransaction would roll back
    // without this.
    out.status = DrawnSaveStatus::Saved;
    return out;
  });
}

DrawnZoneSaved SaveDrawnZone(jet::Database& db, const QString& name, const DrawnPoints& points, int32_t datum) {
  checkPoints(points);
  return inTransaction(db, [&] {
    DrawnZoneSaved out;
    if (jet::NameTaken(db, QStringLiteral("Zones"), QStringLiteral("name"), name)) {
      out.status = DrawnSaveStatus::NameTaken;
      return out;
    }
    auto zones = db.OpenRecordset(QStringLiteral("SELECT * FROM Zones WHERE 1 = 0"));
    zones->AddNew();
    out.zone = static_cast<int32_t>(zones->Field(QStringLiteral("zone")).toLong());
    zones->SetField(QStringLiteral("name"), name);
    zones->SetField(QStringLiteral("created"), jet::Value::Date(QDateTime::currentDateTime()));
    zones->Update();
    auto corners = db.OpenRecordset(QStringLiteral("SELECT * FROM [Zone points] WHERE 1 = 0"));
    for (int i = 0; i < points.count; ++i) {
      corners->AddNew();
      corners->SetField(QStringLiteral("zone"), key(out.zone));
      // Corners are passed on as doubles, without the narrowing to single precision that route
      // waypoints get.
      corners->SetField(QStringLiteral("latitude"), points.latitude[static_cast<size_t>(i)]);
      corners->SetField(QStringLiteral("longitude"), points.longitude[static_cast<size_t>(i)]);
      corners->SetField(QStringLiteral("Datum"), key(datum));
      corners->Update();
    }
    out.status = DrawnSaveStatus::Saved;
    return out;
  });
}

}  // namespace bw::navobjects
