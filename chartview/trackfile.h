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

  // What the last failed write reported, as the program's error number (61 disk full,
  // 57 device error, 52 file not open).
  int lastErrorNumber() const { return lastError_; }

 private:
  QFile file_;
  QString path_;
  int lastError_ = 0;
};

// Appending, as every writer does: TrackPointCount + 1, fill TrackPoint, write it as
// record TrackPointCount. On a failed write the count is taken back and false returned.
bool AppendTrackPoint(double date, float latitude, float longitude);

// Now as a day number (days since 1899-12-30, local time).
double TrackDateNow();

}  // namespace bw
