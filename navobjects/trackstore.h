#pragma once
// Stored tracks: tables Tracks and Track data, apart from any window. The tracks window
// saves the scratch track here, appends stored tracks to it and deletes them.
//
// Every write runs in one transaction and throws jet::Error with nothing changed on
// failure. Descriptions reach SQL only as bound values. Track data comes back in the order
// it was stored.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "store/state/chart.h"

namespace bw::jet {
class Database;
}

namespace bw::navobjects {

// Every track's description, oldest track first.
QStringList TrackDescriptions(jet::Database& db);

// The track whose description equals `description` trimmed, compared as the database
// compares text; none for a text that is empty after trimming or matches no row.
std::optional<int32_t> FindTrack(jet::Database& db, const QString& description);

// Adds a Tracks row (description trimmed, created now) and one Track data row per record,
// pen-ups included, in order. Returns the new track's number.
int32_t SaveTrack(jet::Database& db, const QString& description, std::span<const TrackRecord> records);

// The scratch track's records 1..TrackPointCount as they are counted now. A record that
// cannot be read throws jet::Error, so a save never stores a shortened track.
std::vector<TrackRecord> ScratchTrackRecords();

// A track's rows in stored order, pen-ups included (latitude and longitude as stored,
// single precision). A value that is not finite or lies out of range reads as a pen-up.
std::vector<TrackRecord> LoadTrackData(jet::Database& db, int32_t track);

// Appends a stored track to the scratch track: one pen-up (with the date the shared record
// last held), then its records. False when a record cannot be written; what was appended
// before stays.
bool AppendToScratchTrack(std::span<const TrackRecord> records);

// Lifts the pen after the tracks appended, so that the positions recorded next start a
// line of their own instead of continuing the last track loaded: a pen-up (with the date
// the shared record last held), unless the scratch track is empty or already ends with
// one. False when it cannot be written.
bool LiftScratchTrackPen();

// Deletes the track and its rows together.
void DeleteTrack(jet::Database& db, int32_t track);

}  // namespace bw::navobjects
