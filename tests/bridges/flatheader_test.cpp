// FlatChartHeader and AdapterChartHeader from header blocks made on purpose, and the
// bridge routines that read the SDK's header (margin, tile names).
#include "bridges/KrMTsdkTools/flatheader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bridges/KrMTsdkTools/krmtsdktools.h"
#include "bridges/zbkrmtc/zbkrmtc.h"

namespace {

int32_t le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// An SDK header block: fixed part, then texts and points appended.
struct SdkBlock {
  std::vector<uint8_t> b = std::vector<uint8_t>(412, 0);
  void i32(int off, int32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = uint8_t(uint32_t(v) >> (8 * i));
  }
  void i16(int off, int16_t v) {
    b[off] = uint8_t(v);
    b[off + 1] = uint8_t(uint16_t(v) >> 8);
  }
  void text(int off, const std::string& s) {
    i32(off, int32_t(b.size()));
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
  }
  void points(const std::vector<std::pair<double, double>>& xy) {
    while (b.size() % 8) b.push_back(0);
    i16(230, int16_t(xy.size()));
    i32(232, int32_t(b.size()));
    for (auto [x, y] : xy) {
      double v[4] = {50.0, 4.0, y, x};
      const auto* p = reinterpret_cast<const uint8_t*>(v);
      b.insert(b.end(), p, p + 32);
    }
  }
  const uint8_t* done() {
    i32(0, int32_t(b.size()));
    return b.data();
  }
};

std::string slot(const std::vector<uint8_t>& r, int off) {
  return std::string(reinterpret_cast<const char*>(&r[off]), size_t(le32(&r[off + 256])));
}

TEST(FlatChartHeader, TextsFillTheirOwnSlots) {
  SdkBlock s;
  s.i32(8, 1000);
  s.i32(12, 1024);
  s.i32(16, 64);
  s.i32(20, 64);
  s.i32(24, 25000);
  s.text(308, "123456789");            // edition number, longer than the date
  s.text(312, "04/2014");              // edition date
  s.text(124, std::string(256, 'D'));  // exactly one slot
  s.text(276, std::string(300, 'N'));  // longer than its slot
  s.text(280, "nr");                   // the slot after the cut one
  std::vector<uint8_t> r(bw::bridge::kFlatChartHeaderSize, 0xEE);
  bw::bridge::flattenSdkHeader(s.done(), r.data());

  EXPECT_EQ(le32(&r[24]), 16);  // 1000 / 64 = 15.6 -> 16
  EXPECT_EQ(le32(&r[28]), 16);  // 1024 / 64 = 16 exactly
  EXPECT_EQ(le32(&r[32]), 25000);
  EXPECT_EQ(slot(r, 3384), "123456789");
  EXPECT_EQ(slot(r, 3644), "04/2014");
  EXPECT_EQ(slot(r, 612), std::string(256, 'D'));  // no terminating zero inside the slot
  // Cut at 256 bytes; the length behind the slot and the next slot are untouched by it.
  EXPECT_EQ(slot(r, 1816), std::string(256, 'N'));
  EXPECT_EQ(slot(r, 2076), "nr");
  // An absent text: zero slot, length 0.
  EXPECT_EQ(le32(&r[64 + 256]), 0);
  EXPECT_TRUE(std::all_of(&r[64], &r[64 + 256], [](uint8_t c) { return c == 0; }));
  EXPECT_EQ(r[590], 0);
  EXPECT_EQ(r[591], 0);
  EXPECT_EQ(le32(&r[6804]), 0);
}

TEST(FlatChartHeader, TilesAcrossRoundUpAfterSinglePrecision) {
  struct Case {
    int32_t size, tile, tiles;
  } cases[] = {{1000, 64, 16}, {1024, 64, 16}, {640, 64, 10}, {643, 64, 11},    {644, 64, 11},
               {448, 64, 7},   {461, 64, 8},   {1, 256, 1},   {10517, 256, 42}, {5, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(bw::bridge::tilesFor(c.size, c.tile), c.tiles) << c.size << "/" << c.tile;
}

TEST(FlatChartHeader, BorderPointsAndMargin) {
  struct Case {
    std::vector<std::pair<double, double>> pts;
    int32_t minX, minY, maxX, maxY;
  } cases[] = {
      {{}, 0, 0, 500, 400},
      {{{10, 20}}, 0, 0, 500, 400},                                  // one point: the whole chart
      {{{30, 40}, {10, 90}}, 10, 40, 30, 90},                        // two points: their box
      {{{10.5, 11.5}, {11.5, 10.5}, {300, 200}}, 10, 10, 300, 200},  // halves to even
      // Points a broken georeference could not place are passed over, never cast.
      {{{std::nan(""), 5}, {30, 40}, {10, 90}}, 10, 40, 30, 90},
      {{{30, 40}, {10, 90}, {1e300, -1e300}}, 10, 40, 30, 90},
      {{{30, 40}, {10, 90}, {INFINITY, 1}}, 10, 40, 30, 90},
  };
  for (const Case& c : cases) {
    SdkBlock s;
    s.i32(8, 500);
    s.i32(12, 400);
    if (!c.pts.empty()) s.points(c.pts);
    const uint8_t* sdk = s.done();
    int32_t x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    KrGetBSBMargin(sdk, &x0, &y0, &x1, &y1);
    EXPECT_EQ(x0, c.minX);
    EXPECT_EQ(y0, c.minY);
    EXPECT_EQ(x1, c.maxX);
    EXPECT_EQ(y1, c.maxY);
    std::vector<uint8_t> r(bw::bridge::kFlatChartHeaderSize);
    bw::bridge::flattenSdkHeader(sdk, r.data());
    EXPECT_EQ(int16_t(r[1742] | r[1743] << 8), int16_t(c.pts.size()));
    double y = -1, x = -1;
    std::memcpy(&y, &r[1744 + 16], 8);
    std::memcpy(&x, &r[1744 + 24], 8);
    if (c.pts.empty() || std::isfinite(c.pts[0].first)) {
      EXPECT_EQ(x, c.pts.empty() ? 0.0 : c.pts[0].first);
      EXPECT_EQ(y, c.pts.empty() ? 0.0 : c.pts[0].second);
    }
  }
}

TEST(FlatChartHeader, DamagedTextOffsetsNeverReadOutsideTheBlock) {
  SdkBlock s;
  s.i32(276, 1 << 30);  // far beyond the block
  s.text(280, "ok");
  const uint8_t* sdk = s.done();
  // The last text runs to the block's end without its zero.
  std::vector<uint8_t> r(bw::bridge::kFlatChartHeaderSize);
  bw::bridge::flattenSdkHeader(sdk, r.data());
  EXPECT_EQ(slot(r, 1816), "");
  EXPECT_EQ(slot(r, 2076), "ok");
}

TEST(PcxTileName, BaseNameColumnLetterAndRow) {
  struct Case {
    std::string base;
    int col, row;
    std::string name;
  } cases[] = {
      {"ABC", 2, 7, "ABC.B07"},
      {"ABC", 2, 12, "ABC.B12"},
      {"ABC", 1, 100, "ABC.A100"},
      {"ABC", 26, 1, "ABC.Z01"},
      // Names that would leave the tile folder give nothing.
      {"../ABC", 1, 1, ""},
      {"sub/ABC", 1, 1, ""},
      {"C:ABC", 1, 1, ""},
      {"A..B", 1, 1, ""},
      {"ABC", 28, 1, ""},
      {"", 1, 1, ""},
  };
  for (const Case& c : cases) {
    SdkBlock s;
    if (!c.base.empty()) s.text(300, c.base);
    int32_t len = -1;
    const char* n = KrGetPCXTileName(c.col, c.row, s.done(), &len);
    EXPECT_EQ(std::string(n, size_t(len)), c.name) << c.base << " " << c.col << " " << c.row;
  }
}

// The kit's header block as the adapter reads it.
struct KitBlock {
  std::vector<uint8_t> b = std::vector<uint8_t>(296, 0);
  void i32(int off, int32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = uint8_t(uint32_t(v) >> (8 * i));
  }
  void f32(int off, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    i32(off, int32_t(u));
  }
  void text(int off, const std::string& s) {
    i32(off, int32_t(b.size()));
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
  }
  const uint8_t* done() {
    i32(4, int32_t(b.size()));
    return b.data();
  }
};

TEST(AdapterChartHeader, LayoutMarkerTilesAndSlots) {
  struct Case {
    int32_t width, across;
  } cases[] = {{640, 10}, {643, 10}, {644, 11}, {704, 11}};
  for (const Case& c : cases) {
    KitBlock k;
    k.i32(8, c.width);
    k.i32(12, 64);
    k.i32(16, 64);
    k.i32(20, 64);
    k.f32(28, 1.5f);
    k.text(60, std::string(40, 'x'));  // slot of 16 bytes: 15 characters kept
    k.text(108, "NAME");
    std::memcpy(&k.b[280], "KAP", 3);
    std::vector<uint8_t> r(bw::adapter::kAdapterChartHeaderSize, 0xEE);
    bw::adapter::flattenKitHeader(k.done(), r.data());
    EXPECT_EQ(le32(&r[1416]), c.across) << c.width;
    EXPECT_EQ(le32(&r[1420]), 1);
    EXPECT_EQ(r[1424] | r[1425] << 8, 99);
    EXPECT_EQ(r[1426], 'v');
    EXPECT_EQ(r[1427], 'b');
    EXPECT_EQ(le32(&r[8]), c.width);
    double d;
    std::memcpy(&d, &r[28], 8);
    EXPECT_EQ(d, 1.5);
    const int sizes[17] = {16, 16, 64, 128, 64, 256, 32, 128, 16, 16, 16, 16, 16, 16, 128, 64, 16};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(le32(&r[272 + 4 * i]), sizes[i]);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[408])), std::string(15, 'x'));
    EXPECT_EQ(le32(&r[340]), 15);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[504])), "NAME");
    EXPECT_EQ(le32(&r[340 + 12]), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[1400])), "KAP");
  }
  // The two records count tiles differently for a chart 643 pixels wide.
  EXPECT_EQ(bw::bridge::tilesFor(643, 64), 11);
  EXPECT_EQ(bw::adapter::adapterTiles(643, 64), 10);
}

TEST(AdapterTileRequests, OutsideTheRecordsTilesTheKitIsNotAsked) {
  std::vector<uint8_t> r(bw::adapter::kAdapterChartHeaderSize, 0);
  r[1416] = 3;  // 3 across
  r[1420] = 2;  // 2 down
  // A handle the kit does not know would answer 0 too, so these show only that no call
  // crashes; the real-chart test shows that valid requests do reach the kit.
  EXPECT_EQ(vbRMI_GetHDIBFromChart(7, 0, 1, r.data()), 0);
  EXPECT_EQ(vbRMI_GetHDIBFromChart(7, 4, 1, r.data()), 0);
  EXPECT_EQ(vbRMI_GetHDIBFromChart(7, 1, 3, r.data()), 0);
  EXPECT_EQ(vbRMI_GetHDIBFromChart(0, 1, 1, r.data()), 0);
}

}  // namespace
