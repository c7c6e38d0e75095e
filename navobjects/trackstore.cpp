/*
 * Carries tracks between the database and the scratch track, whose point count, open file and
 * current record sit in the shared chart state. To store one, the records ScratchTrackRecords
 * reads go to SaveTrack. To load one, FindTrack turns a description into a key, LoadTrackData
 * reads its rows, AppendToScratchTrack adds them, and LiftScratchTrackPen follows the last one. A
 * record with latitude and longitude both 0 is a pen-up, which breaks the drawn line.
 */
#include "navobjects/trackstore.h"

#include <QDateTime>
#include <cmath>

#include "chartview/trackfile.h"
#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "store/state.h"

namespace bw::navobjects {

QStringList TrackDescriptions(jet::Database& db) {
  QStringList out;
  for (const auto& row : db.QueryNative(QStringLiteral("SELECT description FROM Tracks ORDER BY track")))
    out << (row.isEmpty() ? QString() : row.first().toString());
  return out;
}

std::optional<int32_t> FindTrack(jet::Database& db, const QString& description) {
  const QString wanted = description.trimmed();
  if (wanted.isEmpty()) return std::nullopt;
  const auto track =
      jet::FindByName(db, QStringLiteral("Tracks"), QStringLiteral("description"), wanted, QStringLiteral("track"));
  if (!track) return std::nullopt;
  return static_cast<int32_t>(track->toLong());
}

int32_t SaveTrack(jet::Database& db, const QString& description, std::span<const TrackRecord> records) {
  int32_t track = 0;
  jet::InTransaction(db, [&] {
    db.ExecuteNative(QStringLiteral("INSERT INTO Tracks (description, created) VALUES (?1, ?2)"),
                     {description.trimmed(), jet::Value::Date(QDateTime::currentDateTime())});
    // Read before the data rows go in, because each of those inserts replaces the last row id with
    // its own.
    track = static_cast<int32_t>(db.QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong());
    const QString insert =
        QStringLiteral("INSERT INTO \"Track data\" (Track, date, latitude, longitude) VALUES (?1, ?2, ?3, ?4)");
    const jet::Value key(static_cast<long long>(track));
    for (const TrackRecord& r : records)
      db.ExecuteNative(insert, {key, jet::Value::Date(r.date), double(r.latitude), double(r.longitude)});
  });
  return track;
}

std::vector<TrackRecord> ScratchTrackRecords() {
  const auto& c = shared().chart;
  std::vector<TrackRecord> out;
  // An empty scratch track is answered before the file is looked at, so having no file open is an
  // error only when points are counted.
  if (c.TrackPointCount < 1) return out;
  if (!c.TrackFile) throw jet::Error(52, QStringLiteral("The track file is not open"));
  out.reserve(static_cast<size_t>(c.TrackPointCount));
  // Records are numbered from 1: a count of 3 reads records 1, 2 and 3.
  for (int32_t i = 1; i <= c.TrackPointCount; ++i) {
    TrackRecord r;
    if (!c.TrackFile->read(i, r)) throw jet::Error(62, QStringLiteral("The track file could not be read"));
    out.push_back(r);
  }
  return out;
}

std::vector<TrackRecord> LoadTrackData(jet::Database& db, int32_t track) {
  std::vector<TrackRecord> out;
  // Rows are added in time order and never updated, so their row ids keep that order.
  const auto rows = db.QueryNative(
      QStringLiteral("SELECT date, latitude, longitude FROM \"Track data\" WHERE Track = ?1 ORDER BY rowid"),
      {jet::Value(static_cast<long long>(track))});
  out.reserve(static_cast<size_t>(rows.size()));
  for (const auto& row : rows) {
    TrackRecord r;
    const double date = row[0].isNull() ? 0 : row[0].toDouble();
    r.date = std::isfinite(date) ? date : 0;
    // Null counts as 0. The two values stand or fall together: latitude 95 with longitude 10
    // stores neither, so no half position enters the line.
    const double lat = row[1].isNull() ? 0 : row[1].toDouble();
    const double lon = row[2].isNull() ? 0 : row[2].toDouble();
    // A position that cannot be one is kept as the break it makes in the line.
    if (std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
      r.latitude = static_cast<float>(lat);
      r.longitude = static_cast<float>(lon);
    }
    out.push_back(r);
  }
  return out;
}

bool AppendToScratchTrack(std::span<const TrackRecord> records) {
  auto& c = shared().chart;
  // Without this pen-up the line would run from the last scratch point to the first one loaded. It
  // is written even when `records` is empty.
  if (!AppendTrackPoint(c.TrackPoint.date, 0, 0)) return false;
  for (const TrackRecord& r : records)
    if (!AppendTrackPoint(r.date, r.latitude, r.longitude)) return false;
  return true;
}

bool LiftScratchTrackPen() {
  const auto recorded = RecordedTrack();
  // Both values must be 0: a last point at latitude 0, longitude 12.5 lies on the equator and
  // still gets a pen-up after it.
  if (recorded.empty() || (recorded.back().latitude == 0 && recorded.back().longitude == 0)) return true;
  return AppendTrackPoint(shared().chart.TrackPoint.date, 0, 0);
}

void DeleteTrack(jet::Database& db, int32_t track) {
  jet::InTransaction(db, [&] {
    const jet::Value key(static_cast<long long>(track));
    // A key that matches no row deletes nothing and raises no error.
    db.ExecuteNative(QStringLiteral("DELETE FROM \"Track data\" WHERE Track = ?1"), {key});
    db.ExecuteNative(QStringLiteral("DELETE FROM Tracks WHERE track = ?1"), {key});
  });
}

}  // namespace bw::navobjects
