/*
 * Reads and writes zones and the points of their outlines. Lookups are single queries, while each
 * change runs inside one transaction that is undone on an exception. A change to something already
 * stored looks for its row first; when that is gone the work returns false, which still ends in a
 * commit, but of nothing written. New rows are made through a recordset that selects none, and
 * their number is read back before the row is saved.
 */
#include "navobjects/zonepoints.h"

#include <QDateTime>
#include <cmath>
#include <type_traits>

#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"

namespace bw::navobjects {

namespace {

jet::Value key(int32_t v) { return jet::Value(static_cast<long long>(v)); }

// Runs `work` as one transaction: on any failure everything it wrote is undone and the
// failure passed on.
template <typename F>
auto inTransaction(jet::Database& db, F&& work) {
  // BeginTrans stays outside the try: if it fails there is nothing of this call to roll back, and
  // a rollback could hit a transaction begun by the caller.
  db.BeginTrans();
  try {
    // A void result cannot be held in a variable, hence the two branches. Any other result is kept
    // until the commit has succeeded, so no key is returned for a row that was not stored.
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      db.CommitTrans();
    } else {
      auto result = work();
      db.CommitTrans();
      return result;
    }
  } catch (...) {
    // The level is asked because the failure may come from CommitTrans itself, after which a
    // transaction need not be open.
    if (db.TransactionLevel() > 0) db.Rollback();
    throw;
  }
}

void checkPosition(double latitude, double longitude) {
  // The limits themselves pass: 90 and -180 are accepted, 90.5 is not. NaN needs the finite test,
  // as its comparisons are false.
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 || std::fabs(longitude) > 180)
    jet::Raise(jet::err::InvalidArgument, QStringLiteral("position out of range"));
}

// Both numbers must match, so a point number belonging to another zone gives an empty recordset;
// callers test Eof before they edit or delete.
std::unique_ptr<jet::Recordset> pointRow(jet::Database& db, int32_t zone, int32_t point) {
  // Keys are our own numbers, written plainly.
  return db.OpenRecordset(
      QStringLiteral("SELECT * FROM [Zone points] WHERE Zone = %1 AND Point = %2").arg(zone).arg(point));
}

}  // namespace

std::optional<int32_t> FindZoneByName(jet::Database& db, const QString& name) {
  const auto zone = jet::FindByName(db, QStringLiteral("Zones"), QStringLiteral("name"), name, QStringLiteral("zone"));
  if (!zone) return std::nullopt;
  return static_cast<int32_t>(zone->toLong());
}

bool ZoneExists(jet::Database& db, int32_t zone) {
  return !db.QueryNative(QStringLiteral("SELECT zone FROM Zones WHERE zone = ?1"), {key(zone)}).isEmpty();
}

int32_t AddZone(jet::Database& db, const QString& name) {
  return inTransaction(db, [&] {
    if (jet::NameTaken(db, QStringLiteral("Zones"), QStringLiteral("name"), name)) jet::Raise(jet::err::DuplicateKey);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Zones WHERE 1 = 0"));
    rs->AddNew();
    // The number is read between AddNew and Update, while the new row is the current one.
    const auto zone = static_cast<int32_t>(rs->Field(QStringLiteral("zone")).toLong());
    rs->SetField(QStringLiteral("name"), name);
    rs->SetField(QStringLiteral("created"), jet::Value::Date(QDateTime::currentDateTime()));
    rs->Update();
    return zone;
  });
}

bool RenameZone(jet::Database& db, int32_t zone, const QString& name) {
  return inTransaction(db, [&] {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Zones WHERE zone = %1").arg(zone));
    // A zone that is gone gives false even when the name is taken too, as this test comes first.
    if (rs->Eof()) return false;
    // The zone's own key goes along so that it may change just the letter case of its name, say
    // Reef to REEF.
    if (jet::NameTaken(db, QStringLiteral("Zones"), QStringLiteral("name"), name, QStringLiteral("zone"), key(zone)))
      jet::Raise(jet::err::DuplicateKey);
    rs->Edit();
    rs->SetField(QStringLiteral("name"), name);
    rs->Update();
    return true;
  });
}

bool DeleteZoneWithPoints(jet::Database& db, int32_t zone) {
  return inTransaction(db, [&] {
    // Without this test a zone already gone would delete nothing and still report true.
    if (!ZoneExists(db, zone)) return false;
    // The points first, in the same transaction: a zone never loses half of its points,
    // and no point is left behind to join a later zone.
    db.ExecuteNative(QStringLiteral("DELETE FROM \"Zone points\" WHERE zone = ?1"), {key(zone)});
    db.ExecuteNative(QStringLiteral("DELETE FROM Zones WHERE zone = ?1"), {key(zone)});
    return true;
  });
}

std::vector<ZonePoint> LoadZonePoints(jet::Database& db, int32_t zone) {
  std::vector<ZonePoint> out;
  const auto rows = db.QueryNative(
      QStringLiteral("SELECT Point, latitude, longitude, Datum FROM \"Zone points\" WHERE zone = ?1 ORDER BY Point"),
      {key(zone)});
  out.reserve(static_cast<size_t>(rows.size()));
  for (const auto& r : rows) {
    if (r.size() < 4) continue;
    ZonePoint p;
    p.point = static_cast<int32_t>(r[0].toLong());
    p.latitude = r[1].toDouble();
    p.longitude = r[2].toDouble();
    // A point stored without a datum reads as datum 0.
    p.datum = r[3].isNull() ? 0 : static_cast<int32_t>(r[3].toLong());
    out.push_back(p);
  }
  return out;
}

std::optional<ZonePoint> FindZonePoint(jet::Database& db, int32_t zone, int32_t point) {
  const auto rows = db.QueryNative(
      QStringLiteral("SELECT Point, latitude, longitude, Datum FROM \"Zone points\" WHERE zone = ?1 AND Point = ?2"),
      {key(zone), key(point)});
  if (rows.isEmpty() || rows.first().size() < 4) return std::nullopt;
  const auto& r = rows.first();
  ZonePoint p;
  p.point = static_cast<int32_t>(r[0].toLong());
  p.latitude = r[1].toDouble();
  p.longitude = r[2].toDouble();
  p.datum = r[3].isNull() ? 0 : static_cast<int32_t>(r[3].toLong());
  return p;
}

int32_t AddZonePoint(jet::Database& db, int32_t zone, double latitude, double longitude, int32_t datum) {
  // Checked before the transaction begins, so a bad position starts none.
  checkPosition(latitude, longitude);
  return inTransaction(db, [&] {
    if (!ZoneExists(db, zone)) return int32_t(0);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [Zone points] WHERE 1 = 0"));
    rs->AddNew();
    const auto point = static_cast<int32_t>(rs->Field(QStringLiteral("Point")).toLong());
    rs->SetField(QStringLiteral("zone"), key(zone));
    rs->SetField(QStringLiteral("latitude"), latitude);
    rs->SetField(QStringLiteral("longitude"), longitude);
    rs->SetField(QStringLiteral("Datum"), key(datum));
    rs->Update();
    return point;
  });
}

bool UpdateZonePoint(jet::Database& db, int32_t zone, int32_t point, double latitude, double longitude, int32_t datum) {
  checkPosition(latitude, longitude);
  return inTransaction(db, [&] {
    auto rs = pointRow(db, zone, point);
    if (rs->Eof()) return false;
    rs->Edit();
    rs->SetField(QStringLiteral("latitude"), latitude);
    rs->SetField(QStringLiteral("longitude"), longitude);
    rs->SetField(QStringLiteral("Datum"), key(datum));
    rs->Update();
    return true;
  });
}

bool DeleteZonePoint(jet::Database& db, int32_t zone, int32_t point) {
  return inTransaction(db, [&] {
    auto rs = pointRow(db, zone, point);
    if (rs->Eof()) return false;
    rs->Delete();
    return true;
  });
}

}  // namespace bw::navobjects
