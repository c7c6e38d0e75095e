#pragma once
// The scratch track file "$GPS.$$$" in the program folder: numbered records of 16 bytes,
// record n at byte (n - 1) x 16, each a little-endian double date (days since 1899-12-30)
// followed by single-precision latitude and longitude. Latitude and longitude both 0 lift
// the pen. Only records 1..TrackPointCount (shared().chart) are valid; records past it may
// hold an earlier recording and are never read.
//
// The chart window opens it when it loads and deletes it when it closes; the track timer
// appends to it, and the track window, the overlay drawing and the track trace read it,
// all through shared().chart.TrackFile.
#include <QFile>
#include <QString>
#include <span>
#include <vector>

#include "store/state/chart.h"

namespace bw {

inline constexpr int kTrackRecordSize = 16;

// "$GPS.$$$" inside the program folder.
QString ScratchTrackFilePath();

// A record as its 16 bytes, field by field, little-endian; and back.
void EncodeTrackRecord(const TrackRecord& r, char out[kTrackRecordSize]);
TrackRecord DecodeTrackRecord(const char in[kTrackRecordSize]);

class ScratchTrackFile {
 public:
  // Opens (creating when missing) for reading and writing; an existing file is reused
  // and never shortened. False when it cannot be opened.
  bool open(const QString& path);
  void close();
  bool isOpen() const { return file_.isOpen(); }
  QString path() const { return path_; }
  // Closes and deletes the file.
  void remove();

  // Record n, counted from 1. False when n is below 1 or the write or read fails (a read
  // past the end of the file also fails).
  bool write(int32_t n, const TrackRecord& r);
  bool read(int32_t n, TrackRecord& r);

  // The records written since the file was opened, 1..n as records[0..n-1], kept in
  // memory as they are written so that drawing the track never reads the file back; the
  // file stays the durable copy. A failed write changes neither.
  std::span<const TrackRecord> recordsInMemory() const { return records_; }

  // What the last failed write reported, as the program's error number (61 disk full,
  // 57 device error, 52 file not open).
  int lastErrorNumber() const { return lastError_; }

 private:
  QFile file_;
  QString path_;
  int lastError_ = 0;
  std::vector<TrackRecord> records_;
};

// The valid records of the scratch track (1..TrackPointCount) from memory, in order; a
// record at 0, 0 lifts the pen. Empty when no file is open. Readers that draw or trace
// the current track use this instead of reading record by record.
std::span<const TrackRecord> RecordedTrack();

// Appending, as every writer does: TrackPointCount + 1, fill TrackPoint, write it as
// record TrackPointCount. On a failed write the count is taken back and false returned.
bool AppendTrackPoint(double date, float latitude, float longitude);

// The input source behind an input-source label, so that a change of source can lift the
// pen: the fix words "Gps", "Dgps" and "Nofix" that the position sentences put before the
// telephone entry's name belong to the source's state, not to the source ("Gps " and
// "Dgps " are one receiver; "Gps Alice" and "Alice" one telephone link). Empty for the
// plain serial receiver.
QString InputSourceOf(const QString& label);

// Now as a day number (days since 1899-12-30, local time).
double TrackDateNow();

}  // namespace bw
