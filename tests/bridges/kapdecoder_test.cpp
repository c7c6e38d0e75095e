// KAP files made on purpose: the row index, scanning without it, tiles in any order, and
// broken files that must fail cleanly with the SDK's error text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

#include "bridges/KrMTsdkTools/flatheader.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"
#include "chartfixtures.h"
#include "platform/mtsdk/bsbchart.h"

using namespace bw::test::charts;
using bw::mtsdk::BsbChart;

namespace {

// Reads the chart row by row without going through tiles. The rows start as zeros, an index the
// test patterns do not contain, so a row left unwritten shows up as a mismatch.
std::vector<std::vector<uint8_t>> decodeAll(BsbChart& c) {
  std::vector<std::vector<uint8_t>> rows(c.height(), std::vector<uint8_t>(c.width()));
  for (int y = 0; y < c.height(); ++y) c.decodeRow(y, rows[y].data());
  return rows;
}

// The file is flushed and closed when f goes out of scope, before the caller opens the path. The
// directory object must outlive every use of that path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString p = dir.filePath(name);
  QFile f(p);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return p;
}

// Call it only after a failed call: it also checks that the code is negative and that the returned
// length matches the text.
std::string lastError() {
  char buf[256] = {};
  int32_t code = 0;
  int32_t n = KrGetLastError(&code, sizeof buf, buf);
  EXPECT_LT(code, 0);
  EXPECT_EQ(n, int32_t(strlen(buf)));
  return buf;
}

TEST(KapDecoder, RowsWithIndexWithoutIndexAndWithDamagedIndexReadTheSame) {
  KapSpec s;
  s.bits = 3;
  s.colours = 7;
  s.rows = pattern(700, 300, 7);  // runs of up to 7 pixels and a whole-row run of 700
  // At 3 colour bits the first byte has 4 bits for the count. Length 700 is stored as 699 = 5 *
  // 128 + 59, giving the bytes 0xB5 0x3B and so covering the continuation path.
  s.rows[5].assign(700, 3);
  // Index 7 fills all three colour bits, so a decoder that mixed up colour and count bits would
  // show it here.
  s.rows[6].assign(700, 7);
  QByteArray good = makeKap(s);
  QByteArray damaged = good;
  // Point the index's row 10 far away: the table is not trusted and the rows are scanned.
  const int table = int(uint8_t(damaged[damaged.size() - 4])) << 24 | int(uint8_t(damaged[damaged.size() - 3])) << 16 |
                    int(uint8_t(damaged[damaged.size() - 2])) << 8 | int(uint8_t(damaged[damaged.size() - 1]));
  // Entries are 4 bytes each, so row 10, counted from 0, starts at table + 40. A top byte of 0x7F
  // puts its offset above 2 billion, far past the file's end.
  damaged[table + 40] = char(0x7F);
  s.index = false;
  QByteArray none = makeKap(s);

  for (const QByteArray* bytes : {&good, &damaged, &none}) {
    BsbChart c;
    ASSERT_EQ(c.openMemory({reinterpret_cast<const uint8_t*>(bytes->data()), size_t(bytes->size())}, "T.KAP"), "");
    // Equal pixels alone would not tell which way the rows were found, so this pins the table to
    // the undamaged file and scanning to the other two.
    EXPECT_EQ(c.usedOffsetTable(), bytes == &good);
    EXPECT_EQ(c.width(), 700);
    EXPECT_EQ(c.height(), 300);
    EXPECT_EQ(decodeAll(c), s.rows);
  }
}

TEST(KapDecoder, TilesInAnyOrderMatchTheRowsAndTheCacheStaysBounded) {
  KapSpec s;
  s.bits = 4;
  s.colours = 12;
  s.rows = pattern(1100, 900, 12);  // 5 x 4 tiles, the last ones partly outside
  QByteArray bytes = makeKap(s);
  BsbChart c;
  ASSERT_EQ(c.openMemory({reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size())}, "T.KAP"), "");
  ASSERT_EQ(c.tilesAcross(), 5);
  ASSERT_EQ(c.tilesDown(), 4);
  std::vector<std::pair<int, int>> order;
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 5; ++col) order.push_back({col, r});
  // The fixed seed keeps the order the same from run to run, so a failure can be repeated.
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (auto [col, r] : order) {
    std::string e;
    const bw::mtsdk::Tile* t = c.tile(col, r, e);
    ASSERT_NE(t, nullptr) << e;
    for (int y = 0; y < t->height; ++y) {
      for (int x = 0; x < t->width; ++x) {
        // This needs edge tiles to keep the full tile size. Column 4 covers x 1024 to 1279, and
        // from 1100 on the pixels must be 0.
        const int X = col * t->width + x, Y = r * t->height + y;
        const uint8_t want = X < 1100 && Y < 900 ? s.rows[Y][X] : 0;
        ASSERT_EQ(t->pixels[size_t(y) * t->width + x], want) << X << "," << Y;
      }
    }
  }
  // A large chart pans through many more tiles than the cache keeps.
  KapSpec big;
  big.bits = 2;
  big.colours = 3;
  // 3072 x 2048 pixels make 12 x 8 = 96 tiles.
  big.rows = pattern(256 * 12, 256 * 8, 3);
  QByteArray bigBytes = makeKap(big);
  BsbChart b;
  ASSERT_EQ(b.openMemory({reinterpret_cast<const uint8_t*>(bigBytes.data()), size_t(bigBytes.size())}, "B.KAP"), "");
  for (int r = 0; r < 8; ++r) {
    for (int col = 0; col < 12; ++col) {
      std::string e;
      ASSERT_NE(b.tile(col, r, e), nullptr);
      // Checked after each request, so the limit must hold all along and not just at the end.
      EXPECT_LE(b.cachedTiles(), bw::mtsdk::kTileCacheTiles);
    }
  }
}

TEST(KapDecoder, BrokenFilesFailTheOpenWithTheSdkErrorText) {
  QTemporaryDir dir;
  KapSpec s;
  s.rows = pattern(64, 40, 4);
  const QByteArray good = makeKap(s);
  // From here on s has no index, and neither do its copies below. The cut files need this, since
  // cutting the end of an indexed file would remove index bytes before any row data.
  s.index = false;
  const QByteArray noIndex = makeKap(s);
  KapSpec pal = s;
  // Index 6 still fits in 3 colour bits, so only a comparison with the palette can reject it.
  pal.rows[20][10] = 6;  // the palette has 4 colours
  QByteArray bits = good;
  // The bit count is the second byte after 0x1A, behind a zero byte.
  bits[bits.indexOf('\x1a') + 2] = 9;
  // The chart's own polynomials, with coefficients that overflow every conversion.
  KapSpec wild = s;
  for (const char* k : {"PWX", "PWY", "WPX", "WPY"}) wild.headerExtra += std::string(k) + "/1,1e308,1e308,1e308\r\n";
  const QByteArray absurd = makeKap(wild);
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {"truncated", noIndex.left(noIndex.size() * 2 / 3), "end"},
      {"cut in a run", noIndex.left(noIndex.size() - 5), "past the end"},
      {"palette", makeKap(pal), "palette has 4 colours"},
      {"colour bits", bits, "colour bits"},
      {"no picture", good.left(good.indexOf('\x1a')), "picture"},
      {"not a chart", QByteArray("hello world\r\n"), "not a BSB chart"},
      {"no size", QByteArray(makeKap(s)).replace("RA=64,40", "RA=0,40"), "size"},
      {"more rows than bytes", QByteArray(makeKap(s)).replace("RA=64,40", "RA=64,999999"), "more rows"},
      {"size beyond any chart", QByteArray(makeKap(s)).replace("RA=64,40", "RA=2147483647,10"), "out of range"},
      {"polynomials of 1e308", absurd, "georeferencing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString p = writeFile(dir, QString(c.name) + ".KAP", c.bytes);
    int32_t handle = 99;
    // Both outputs start with values other than 0 and null, so the checks below prove that the
    // failed open cleared them.
    const void* header = &handle;
    std::vector<uint8_t> record(bw::bridge::kFlatChartHeaderSize, 0x5A);
    // Goes through a real file and the exported call, so the error text is the one a caller would
    // get.
    EXPECT_LT(KrGetHeaderAndOpen(p.toLocal8Bit().constData(), 1, &handle, &header, record.data()), 0);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(header, nullptr);
    // A failed open leaves the caller's record as it was.
    EXPECT_TRUE(std::all_of(record.begin(), record.end(), [](uint8_t b) { return b == 0x5A; }));
    // A matching text shows that the file was refused for the intended reason and not for some
    // other damage.
    EXPECT_NE(lastError().find(c.error), std::string::npos) << lastError();
  }
  // The error text is cut to the buffer and still ends in a zero.
  char small[8];
  std::memset(small, 'x', sizeof small);
  // Still reads the error of the last failed open. A null code pointer is accepted, and 8 bytes
  // hold 7 characters plus the zero.
  EXPECT_EQ(KrGetLastError(nullptr, sizeof small, small), 7);
  EXPECT_EQ(small[7], 0);
}

TEST(KapDecoder, APipeNamedLikeAChartIsRefusedWithoutWaiting) {
  QTemporaryDir dir;
  const QString pipe = dir.path() + "/x.KAP";
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  int32_t handle = 99;
  const void* header = nullptr;
  std::vector<uint8_t> record(bw::bridge::kFlatChartHeaderSize, 0);
  // No writer ever opens the pipe: a blocking open would never return.
  EXPECT_LT(KrGetHeaderAndOpen(pipe.toLocal8Bit().constData(), 1, &handle, &header, record.data()), 0);
  EXPECT_EQ(handle, 0);
  // The refusal has to come from the kind of file, as a pipe without a writer has no contents to
  // judge.
  EXPECT_NE(lastError().find("not a file"), std::string::npos) << lastError();
}

TEST(KapDecoder, LongHeaderTextIsCutAtItsSlot) {
  QTemporaryDir dir;
  KapSpec s;
  s.rows = pattern(32, 8, 4);
  // The indented second line continues the CRR record, so the text comes to at least 400
  // characters for a 256-byte slot.
  s.headerExtra = "CRR/" + std::string(200, 'C') + "\r\n    " + std::string(200, 'D') + "\r\n";
  const QString p = writeFile(dir, "LONG.KAP", makeKap(s));
  int32_t handle = 0;
  const void* header = nullptr;
  // The 16 extra bytes are a guard area that reveals a write past the record.
  std::vector<uint8_t> r(bw::bridge::kFlatChartHeaderSize + 16, 0xA5);
  ASSERT_EQ(KrGetHeaderAndOpen(p.toLocal8Bit().constData(), 1, &handle, &header, r.data()), 0);
  // The slot takes 256 bytes from 4944, so its length sits at 5200.
  const int32_t len = int32_t(r[5200] | r[5201] << 8 | r[5202] << 16 | r[5203] << 24);  // behind the slot at 4944
  EXPECT_EQ(len, 256);
  // Only the first 200 characters are compared, which leaves open how the two lines are joined.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[4944]), 200), std::string(200, 'C'));
  // Nothing beyond the record's 6808 bytes was written.
  EXPECT_TRUE(std::all_of(r.begin() + 6808, r.end(), [](uint8_t b) { return b == 0xA5; }));
  KrClose(handle);
}

TEST(KapDecoder, PaletteChoiceAndTileRequestsOutsideTheChart) {
  QTemporaryDir dir;
  KapSpec s;
  s.rows = pattern(300, 20, 4);
  // Besides the RGB colours the chart gets only an NGT palette, so one request below finds its
  // palette and another does not.
  s.headerExtra = "NGT/1,1,0,0\r\nNGT/2,2,0,0\r\nNGT/3,3,0,0\r\nNGT/4,4,0,0\r\n";
  const QString p = writeFile(dir, "PAL.KAP", makeKap(s));
  int32_t handle = 0;
  const void* header = nullptr;
  // The flat record is optional: a null pointer still opens the chart.
  ASSERT_EQ(KrGetHeaderAndOpen(p.toLocal8Bit().constData(), 1, &handle, &header, nullptr), 0);
  EXPECT_EQ(KrGetPaletteFromChart(handle, 0, 0), 4);
  EXPECT_LT(KrGetPaletteFromChart(handle, 1, 0), 0);  // no DAY palette in this chart
  EXPECT_EQ(KrGetPaletteFromChart(handle, 3, 0), 4);  // NGT
  EXPECT_EQ(KrGetHDIBFromChart(handle, 0, 1, 0), 0);
  // 300 pixels need two tiles of 256 across, so column 3 is the first one outside.
  EXPECT_EQ(KrGetHDIBFromChart(handle, 3, 1, 0), 0);  // two tiles across
  EXPECT_EQ(KrGetHDIBFromChart(handle + 1000, 1, 1, 0), 0);
  EXPECT_EQ(KrClose(handle), 0);
  // The handle is dead after the first close, and closing it again is reported as an error.
  EXPECT_LT(KrClose(handle), 0);
}

}  // namespace
