// The scratch track file's records on disk.
#include "chartview/trackfile.h"

#include <gtest/gtest.h>

#include <QFile>

#include "fulldisk.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw {
namespace {

// The layout is the date as a double in bytes 0 to 7, then latitude and longitude as floats at 8
// and 12. All three values are exact in binary, so the way back can be compared with EXPECT_EQ:
// 52.25f is 0x42510000, stored as 00 00 51 42.
TEST(ScratchTrackFile, RecordsAreSixteenLittleEndianBytes) {
  // Bytes as Python's struct.pack("<dff", 45000.5, 52.25, -4.5) gives them.
  char bytes[kTrackRecordSize];
  EncodeTrackRecord({45000.5, 52.25f, -4.5f}, bytes);
  const unsigned char expected[kTrackRecordSize] = {0x00, 0x00, 0x00, 0x00, 0x10, 0xF9, 0xE5, 0x40,
                                                    0x00, 0x00, 0x51, 0x42, 0x00, 0x00, 0x90, 0xC0};
  EXPECT_EQ(QByteArray(bytes, kTrackRecordSize), QByteArray(reinterpret_cast<const char*>(expected), kTrackRecordSize));
  const TrackRecord back = DecodeTrackRecord(bytes);
  EXPECT_EQ(back.date, 45000.5);
  EXPECT_EQ(back.latitude, 52.25f);
  EXPECT_EQ(back.longitude, -4.5f);
}

TEST(ScratchTrackFile, AppendsByCountAndReusesAnOldFile) {
  test::ScopedHome home;
  resetShared();
  auto& c = shared().chart;
  EXPECT_TRUE(ScratchTrackFilePath().startsWith(home.programFolder())) << "in the program folder";
  EXPECT_TRUE(ScratchTrackFilePath().endsWith("$GPS.$$$"));

  // AppendTrackPoint takes no file argument; it works on the file and the count held in the shared
  // chart state.
  c.TrackFile = std::make_shared<ScratchTrackFile>();
  ASSERT_TRUE(c.TrackFile->open(ScratchTrackFilePath()));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(AppendTrackPoint(45000 + i, 50.0f + i, 4.0f));
  EXPECT_EQ(c.TrackPointCount, 3);
  // Three records of 16 bytes.
  EXPECT_EQ(QFile(ScratchTrackFilePath()).size(), 48);

  // Cleared: new points overwrite from record 1, the file is never shortened.
  c.TrackPointCount = 0;
  ASSERT_TRUE(AppendTrackPoint(46000, 10.0f, 11.0f));
  EXPECT_EQ(QFile(ScratchTrackFilePath()).size(), 48);
  TrackRecord r;
  // Records are numbered from 1. Record 1 now holds the new point, while record 2 still has the
  // second point of the first loop, 50 + 2 = 52.
  ASSERT_TRUE(c.TrackFile->read(1, r));
  EXPECT_EQ(r.latitude, 10.0f);
  ASSERT_TRUE(c.TrackFile->read(2, r));
  EXPECT_EQ(r.latitude, 52.0f) << "stale records stay behind the count";
  EXPECT_FALSE(c.TrackFile->read(4, r)) << "past the end";

  c.TrackFile->remove();
  EXPECT_FALSE(QFile::exists(ScratchTrackFilePath()));
  resetShared();
}

TEST(ScratchTrackFile, FailedWriteTakesTheCountBack) {
  test::ScopedHome home;
  resetShared();
  auto& c = shared().chart;
  c.TrackFile = std::make_shared<ScratchTrackFile>();
  // On Linux this device opens normally but refuses every write for lack of space, so the failure
  // comes in the append and not in the open. The file is not removed at the end, as its path is
  // the device itself.
  ASSERT_TRUE(c.TrackFile->open("/dev/full"));
  EXPECT_FALSE(AppendTrackPoint(45000, 1.0f, 2.0f));
  EXPECT_EQ(c.TrackPointCount, 0);
  EXPECT_NE(c.TrackFile->lastErrorNumber(), 0);
  resetShared();
}

TEST(ScratchTrackFile, AFullDiskKeepsNoFailedRecordAndLaterRecordsAreRight) {
  test::ScopedHome home;
  resetShared();
  auto& c = shared().chart;
  c.TrackFile = std::make_shared<ScratchTrackFile>();
  ASSERT_TRUE(c.TrackFile->open(ScratchTrackFilePath()));
  ASSERT_TRUE(AppendTrackPoint(45000, 50.0f, 4.0f));
  ASSERT_TRUE(AppendTrackPoint(45001, 50.5f, 4.5f));
  {
    // Room for exactly two records, 32 bytes, for as long as the block lasts. The third would take
    // bytes 32 to 47 and cannot be written.
    const test::FileSizeLimit full(2 * kTrackRecordSize);
    // 99 is used for no other point, so finding it later would mean that the failed record was
    // kept.
    EXPECT_FALSE(AppendTrackPoint(45002, 99.0f, 99.0f));
    EXPECT_EQ(c.TrackFile->lastErrorNumber(), 61) << "disk full";
  }
  EXPECT_EQ(c.TrackPointCount, 2);
  ASSERT_EQ(RecordedTrack().size(), 2u) << "the failed point is not drawn";

  // Room again: the next records are the new points, on disk and in memory alike.
  ASSERT_TRUE(AppendTrackPoint(45003, 51.0f, 5.0f));
  // These two must become records 3 and 4. Had the failed append left its count or its copy in
  // memory behind, they would sit one place too far on.
  ASSERT_TRUE(AppendTrackPoint(45004, 51.5f, 5.5f));
  const auto track = RecordedTrack();
  ASSERT_EQ(track.size(), 4u);
  EXPECT_EQ(track[2].latitude, 51.0f);
  EXPECT_EQ(track[3].longitude, 5.5f);
  // Read through a second handle while the track file is still open, so only what has really
  // reached the file is seen, not what the writer holds in memory.
  QFile f(ScratchTrackFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_EQ(bytes.size(), 4 * kTrackRecordSize);
  for (int n = 0; n < 4; ++n) {
    // Record n + 1 starts at byte n * 16; record 3, at byte 32, lies where the failed write was
    // aimed.
    const TrackRecord r = DecodeTrackRecord(bytes.constData() + n * kTrackRecordSize);
    EXPECT_EQ(r.latitude, track[n].latitude) << "record " << n + 1;
    EXPECT_NE(r.latitude, 99.0f) << "record " << n + 1;
  }
  c.TrackFile->remove();
  resetShared();
}

TEST(ScratchTrackFile, TheTrackInMemoryFollowsTheCountAndOverwrites) {
  test::ScopedHome home;
  resetShared();
  auto& c = shared().chart;
  EXPECT_TRUE(RecordedTrack().empty()) << "no file";
  c.TrackFile = std::make_shared<ScratchTrackFile>();
  ASSERT_TRUE(c.TrackFile->open(ScratchTrackFilePath()));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(AppendTrackPoint(45000 + i, 50.0f + i, 4.0f));
  c.TrackPointCount = 0;  // "Clear track"
  // The count alone decides how much of the track is returned; the file still holds three records
  // at this point.
  EXPECT_TRUE(RecordedTrack().empty());
  ASSERT_TRUE(AppendTrackPoint(46000, 10.0f, 11.0f));
  ASSERT_EQ(RecordedTrack().size(), 1u);
  EXPECT_EQ(RecordedTrack()[0].latitude, 10.0f);
  // Reopened (stop tracking): nothing of the old recording is kept in memory.
  ASSERT_TRUE(c.TrackFile->open(ScratchTrackFilePath()));
  // Asks the file object itself and not RecordedTrack, whose answer also depends on the count.
  EXPECT_TRUE(c.TrackFile->recordsInMemory().empty());
  c.TrackFile->remove();
  resetShared();
}

// A receiver's state in front of a name is dropped and the name kept, while a label that does not
// begin with such a state, such as "Simul", comes back unchanged. Some rows end in a space with no
// name behind it.
TEST(ScratchTrackFile, InputSourceBehindTheLabel) {
  struct Case {
    const char* label;
    const char* source;
  };
  for (const Case k :
       {Case{"Gps", ""}, Case{"Gps ", ""}, Case{"Dgps ", ""}, Case{"Nofix ", ""}, Case{"Gps Alice", "Alice"},
        Case{"Alice", "Alice"}, Case{"Test", "Test"}, Case{"Simul", "Simul"}, Case{"OLE", "OLE"}})
    EXPECT_EQ(InputSourceOf(QString::fromLatin1(k.label)), QString::fromLatin1(k.source)) << k.label;
}

}  // namespace
}  // namespace bw
