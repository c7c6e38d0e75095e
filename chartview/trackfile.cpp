/*
 * Stores track points as numbered records in a scratch file and mirrors each successful write in a
 * vector. AppendTrackPoint takes the next number from the shared TrackPointCount and passes the
 * point to ScratchTrackFile::write, which encodes it; RecordedTrack hands out the part of the
 * vector that the count covers. The file must be open before anything is written. Opening empties
 * the vector but not the file, so older records can remain on disk.
 */
#include "chartview/trackfile.h"

#include <QDateTime>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/jet/value.h"
#include "platform/paths/programfolder.h"
#include "store/state.h"

namespace bw {

QString ScratchTrackFilePath() { return paths::inProgramFolder(QStringLiteral("$GPS.$$$")); }

void EncodeTrackRecord(const TrackRecord& r, char out[kTrackRecordSize]) {
  quint64 date = 0;
  quint32 lat = 0, lon = 0;
  // The values are copied bit for bit into integers of the same size, because the byte order is
  // set on integers; a change of field type must stop the build here.
  static_assert(sizeof(date) == sizeof(r.date) && sizeof(lat) == sizeof(r.latitude));
  std::memcpy(&date, &r.date, sizeof date);
  std::memcpy(&lat, &r.latitude, sizeof lat);
  std::memcpy(&lon, &r.longitude, sizeof lon);
  qToLittleEndian(date, out);
  qToLittleEndian(lat, out + 8);
  qToLittleEndian(lon, out + 12);
}

TrackRecord DecodeTrackRecord(const char in[kTrackRecordSize]) {
  const quint64 date = qFromLittleEndian<quint64>(in);
  const quint32 lat = qFromLittleEndian<quint32>(in + 8);
  const quint32 lon = qFromLittleEndian<quint32>(in + 12);
  TrackRecord r;
  std::memcpy(&r.date, &date, sizeof date);
  std::memcpy(&r.latitude, &lat, sizeof lat);
  std::memcpy(&r.longitude, &lon, sizeof lon);
  return r;
}

bool ScratchTrackFile::open(const QString& path) {
  // The previous file is closed first, since a QFile must not be renamed while open.
  close();
  path_ = path;
  file_.setFileName(path);
  lastError_ = 0;
  records_.clear();
  // Unbuffered: a write that fails (disk full) leaves nothing behind in a buffer to be
  // flushed later over the records that follow.
  return file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void ScratchTrackFile::close() {
  if (file_.isOpen()) file_.close();
  records_.clear();
}

void ScratchTrackFile::remove() {
  // Closing keeps path_, so the file can still be deleted after an earlier close.
  close();
  if (!path_.isEmpty()) QFile::remove(path_);
}

bool ScratchTrackFile::write(int32_t n, const TrackRecord& r) {
  if (!file_.isOpen()) {
    lastError_ = 52;
    return false;
  }
  if (n < 1) {
    lastError_ = 63;  // bad record number
    return false;
  }
  char bytes[kTrackRecordSize];
  EncodeTrackRecord(r, bytes);
  // Widened before multiplying: record 200,000,001 starts at byte 3,200,000,000, beyond a 32-bit
  // integer.
  const qint64 offset = static_cast<qint64>(n - 1) * kTrackRecordSize;
  // A record past the end leaves a gap of zero bytes, as record files did.
  if (!file_.seek(offset) || file_.write(bytes, kTrackRecordSize) != kTrackRecordSize) {
    // Any one of the three conditions gives 61, otherwise 57. The file's error has to be read
    // before unsetError clears it.
    lastError_ = file_.error() == QFileDevice::ResourceError || errno == ENOSPC || errno == EFBIG ? 61 : 57;
    file_.unsetError();
    return false;
  }
  const auto index = static_cast<size_t>(n - 1);
  // A record past the end leaves pen-up records in between, as the zero bytes read.
  if (index >= records_.size()) records_.resize(index + 1);
  records_[index] = r;
  return true;
}

bool ScratchTrackFile::read(int32_t n, TrackRecord& r) {
  if (!file_.isOpen() || n < 1) return false;
  // Memory answers first, the disk only beyond it: with three records written since opening,
  // record 2 comes from the vector and record 7 from the file.
  if (static_cast<size_t>(n) <= records_.size()) {
    r = records_[static_cast<size_t>(n - 1)];
    return true;
  }
  const qint64 offset = static_cast<qint64>(n - 1) * kTrackRecordSize;
  char bytes[kTrackRecordSize];
  if (!file_.seek(offset) || file_.read(bytes, kTrackRecordSize) != kTrackRecordSize) return false;
  r = DecodeTrackRecord(bytes);
  return true;
}

bool AppendTrackPoint(double date, float latitude, float longitude) {
  auto& c = shared().chart;
  // Set before the file is checked, so the shared point is updated even when nothing can be
  // recorded.
  c.TrackPoint = TrackRecord{date, latitude, longitude};
  if (!c.TrackFile) return false;
  ++c.TrackPointCount;
  if (!c.TrackFile->write(c.TrackPointCount, c.TrackPoint)) {
    // With the number given back, the next append writes over the same slot and leaves no gap.
    --c.TrackPointCount;
    return false;
  }
  return true;
}

// The span points into the vector, so a later write that enlarges it can invalidate the span; copy
// the records if writes may come in between.
std::span<const TrackRecord> RecordedTrack() {
  const auto& c = shared().chart;
  if (!c.TrackFile || c.TrackPointCount < 1) return {};
  const auto all = c.TrackFile->recordsInMemory();
  return all.first(std::min(all.size(), static_cast<size_t>(c.TrackPointCount)));
}

QString InputSourceOf(const QString& label) {
  const QString t = label.trimmed();
  const qsizetype blank = t.indexOf(QLatin1Char(' '));
  const QString first = blank < 0 ? t : t.left(blank);
  for (const char* word : {"Gps", "Dgps", "Nofix"}) {
    // The whole first word must match, case included: "Gps2 Alice" is returned unchanged.
    if (first == QLatin1String(word)) return blank < 0 ? QString() : t.mid(blank + 1).trimmed();
  }
  return t;
}

double TrackDateNow() { return jet::DayNumberFromDateTime(QDateTime::currentDateTime()); }

}  // namespace bw
