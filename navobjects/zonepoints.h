#pragma once
// Zones and their points as the zones list, the point editor and the saving of a drawn
// zone store them, apart from any window. Every change that writes more than one row runs
// in one transaction; names reach SQL only as bound values. A zone or point that is no
// longer stored is reported to the caller (a false or empty result), never replaced by
// another row.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace bw::jet {
class Database;
}

namespace bw::navobjects {

// Zones.name holds at most this many characters.
constexpr int kZoneNameLength = 50;

struct ZonePoint {
  int32_t point = 0;
  double latitude = 0, longitude = 0;
  int32_t datum = 0;
};

// The key of the zone of that name (letter case ignored, as the table's index does).
std::optional<int32_t> FindZoneByName(jet::Database& db, const QString& name);
// Whether a zone row of that key exists.
bool ZoneExists(jet::Database& db, int32_t zone);

// Adds a zone row with the current time; returns its key. A taken name throws the
// duplicate-key jet::Error (3022); nothing is stored then.
int32_t AddZone(jet::Database& db, const QString& name);
// Renames the zone; false when the row is gone. A taken name throws 3022 and changes
// nothing.
bool RenameZone(jet::Database& db, int32_t zone, const QString& name);
// Deletes the zone and all its points in one transaction; false (nothing deleted) when
// the zone row is gone. A failure rolls both back and passes the jet::Error on.
bool DeleteZoneWithPoints(jet::Database& db, int32_t zone);

// The zone's points in stored order (Point).
std::vector<ZonePoint> LoadZonePoints(jet::Database& db, int32_t zone);
// The point `point` of that zone, or none when it is gone.
std::optional<ZonePoint> FindZonePoint(jet::Database& db, int32_t zone, int32_t point);
// Adds a point at the end of the zone's polygon; returns the number the database gave it,
// or 0 (nothing stored) when the zone row is gone, so no point is left without its zone.
// A position out of range or not finite throws jet::Error and stores nothing.
int32_t AddZonePoint(jet::Database& db, int32_t zone, double latitude, double longitude, int32_t datum);
// Changes a point's position and datum; it keeps its number and place. False when gone.
bool UpdateZonePoint(jet::Database& db, int32_t zone, int32_t point, double latitude, double longitude, int32_t datum);
// Deletes one point; the others keep their numbers. False when gone.
bool DeleteZonePoint(jet::Database& db, int32_t zone, int32_t point);

}  // namespace bw::navobjects
