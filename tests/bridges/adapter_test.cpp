// The adapter library: drawing and freeing tile bitmaps, its version routines, and the kit
// wrappers over a real chart.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

#include "bridges/zbkrmtc/zbkrmtc.h"
#include "platform/mtsdk/globalmemory.h"
#include "support/testsupport.h"

namespace {

// Writes the low byte first whatever the host's byte order, so 1000 (0x3E8) is stored as E8 03 00
// 00.
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// A bottom-up bitmap: `colours` table entries (colour i = red i, green 255 - i, blue 7);
// 8-bit pixels count up from the top-left; 24-bit pixels are all red 200, green 100, blue 50.
int32_t makeBitmap(int w, int h, int bits, uint32_t colours) {
  // A 24-bit bitmap has no table, so its pixels start right behind the header.
  const uint32_t entries = bits == 8 ? colours : 0;
  // Rows are padded to a multiple of 4 bytes: four 24-bit pixels take 12 bytes, five would take 15
  // and be padded to 16.
  const size_t stride = (size_t(w) * bits / 8 + 3) & ~size_t(3);
  const int32_t handle = GlobalMemAlloc(40 + 4 * entries + stride * h);
  auto* p = static_cast<uint8_t*>(GlobalMemLock(handle));
  put32(p, 40);
  put32(p + 4, uint32_t(w));
  put32(p + 8, uint32_t(h));
  p[12] = 1;
  p[14] = uint8_t(bits);
  put32(p + 32, colours);
  for (uint32_t i = 0; i < entries; ++i) {
    p[40 + 4 * i] = 7;
    // With 300 entries the byte casts wrap, so entry 256 repeats entry 0.
    p[41 + 4 * i] = uint8_t(255 - i);
    p[42 + 4 * i] = uint8_t(i);
  }
  uint8_t* bits0 = p + 40 + 4 * entries;
  for (int y = 0; y < h; ++y) {
    // The top row is stored last: with h = 4, y = 0 lands in stored row 3.
    uint8_t* line = bits0 + size_t(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      if (bits == 8) {
        line[x] = uint8_t(y * w + x);
      } else {
        // The bytes of a pixel go blue, green, red.
        line[3 * x] = 50;
        line[3 * x + 1] = 100;
        line[3 * x + 2] = 200;
      }
    }
  }
  GlobalMemUnlock(handle);
  return handle;
}

TEST(AdapterDisplay, DrawsStretchedAndFreesTheBitmap) {
  struct Case {
    const char* name;
    int bits;
    uint32_t colours;
  } cases[] = {{"8-bit, 256 colours", 8, 256}, {"8-bit, 300 colours clamped", 8, 300}, {"24-bit", 24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before the bitmap is made, so the later comparison holds only if the display call
    // gave the block back.
    const int live = GlobalMemLiveBlocks();
    const int32_t bmp = makeBitmap(4, 4, c.bits, c.colours);
    QImage target(8, 8, QImage::Format_RGB32);
    // Black has green 0, so a call that drew nothing would fail the corner checks below.
    target.fill(Qt::black);
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The painter travels as an integer. The last four arguments are the destination, so 4 x 4
    // pixels are stretched to 8 x 8.
    EXPECT_EQ(vbrmtcDisplay(bmp, 12345, reinterpret_cast<intptr_t>(&p), 0, 0, 4, 4, 0, 0, 8, 8), 0);
    // The painter keeps its own setting.
    EXPECT_FALSE(p.testRenderHint(QPainter::SmoothPixmapTransform));
    p.end();
    EXPECT_EQ(GlobalMemLiveBlocks(), live);
    // A freed handle no longer locks, which ties the count above to this very block.
    EXPECT_EQ(GlobalMemLock(bmp), nullptr);
    const QColor corner = target.pixelColor(0, 0);
    if (c.bits == 8) {
      // Colour 0 of the table at the top-left (stretching may blend a shade).
      EXPECT_LE(corner.red(), 3);
      EXPECT_GE(corner.green(), 250);
      EXPECT_NEAR(corner.blue(), 7, 1);
      EXPECT_GT(target.pixelColor(7, 7).red(), 5);  // colour 15 at the bottom-right
    } else {
      // All pixels share one colour, so blending cannot shift it and the match can be exact.
      EXPECT_EQ(corner, QColor(200, 100, 50));
    }
  }
}

TEST(AdapterDisplay, EmptyDestinationOrNoTargetStillFrees) {
  const int live = GlobalMemLiveBlocks();
  QImage target(4, 4, QImage::Format_RGB32);
  QPainter p(&target);
  // The handle is not kept here, so the live count is the only evidence that each call freed its
  // bitmap. This one has a destination of zero width and height, the next a null painter.
  EXPECT_EQ(vbrmtcDisplay(makeBitmap(4, 4, 8, 16), 0, reinterpret_cast<intptr_t>(&p), 0, 0, 4, 4, 0, 0, 0, 0), 0);
  EXPECT_EQ(vbrmtcDisplay(makeBitmap(4, 4, 8, 16), 0, 0, 0, 0, 4, 4, 0, 0, 4, 4), 0);
  EXPECT_EQ(GlobalMemLiveBlocks(), live);
  // A handle that is no bitmap: nothing drawn, nothing freed, no crash.
  EXPECT_EQ(vbrmtcDisplay(0, 0, reinterpret_cast<intptr_t>(&p), 0, 0, 4, 4, 0, 0, 4, 4), 0);
  // A bitmap whose header claims more bits than the block holds is freed undrawn.
  const int32_t broken = GlobalMemAlloc(48);
  auto* b = static_cast<uint8_t*>(GlobalMemLock(broken));
  put32(b, 40);
  // 1000 x 1000 pixels at 8 bits need 1,000,000 bytes, but only 8 follow the header.
  put32(b + 4, 1000);
  put32(b + 8, 1000);
  b[14] = 8;
  GlobalMemUnlock(broken);
  EXPECT_EQ(vbrmtcDisplay(broken, 0, reinterpret_cast<intptr_t>(&p), 0, 0, 4, 4, 0, 0, 4, 4), 0);
  EXPECT_EQ(GlobalMemLiveBlocks(), live);
}

TEST(AdapterVersion, NumberAndText) {
  EXPECT_EQ(vbrmtcVersionNr(), 1000);
  char buf[100];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(vbrmtcVersionText(buf, 1), 0);
  EXPECT_EQ(buf[0], 'x');  // length 1: nothing written
  EXPECT_EQ(vbrmtcVersionText(buf, 100), 48);
  EXPECT_EQ(std::string(buf, 7), "ZBKrmtc");
  EXPECT_NE(std::string(buf, 48).find("Version 1.0"), std::string::npos);
  // With length 100 the 48 characters are followed by zeros up to index 98.
  EXPECT_EQ(buf[98], 0);
  EXPECT_EQ(buf[99], 'x');  // the byte at length - 1 is not written
  std::memset(buf, 'x', sizeof buf);
  // A short buffer gets length - 1 characters and no closing zero, so a caller must go by the
  // returned count.
  EXPECT_EQ(vbrmtcVersionText(buf, 8), 7);
  EXPECT_EQ(buf[7], 'x');
}

TEST(AdapterKit, RealChartThroughTheKitWrappers) {
  const QString path = bw::test::realData("charts/noaa/14988_2.KAP");
  BW_REQUIRE_REALDATA(path);
  // Kept in a named variable so that the pointer passed below stays valid during the call.
  const QByteArray p = path.toLocal8Bit();
  const uint8_t* kitHeader = nullptr;
  std::vector<uint8_t> r(bw::adapter::kAdapterChartHeaderSize);
  const intptr_t h = vbRMI_GetHeaderAndOpen(reinterpret_cast<intptr_t>(p.constData()), 1,
                                            reinterpret_cast<intptr_t>(&kitHeader), r.data());
  ASSERT_NE(h, 0);
  ASSERT_NE(kitHeader, nullptr);
  auto le32 = [&](int off) {
    // The top byte is widened to unsigned first, because shifting it by 24 as an int could run
    // into the sign bit.
    return int32_t(r[off] | r[off + 1] << 8 | r[off + 2] << 16 | uint32_t(r[off + 3]) << 24);
  };
  EXPECT_EQ(le32(8), 637);  // "RA=637,665"
  EXPECT_EQ(le32(12), 665);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[504])), "BASSWOOD LAKE EASTERN PART EXTENSION  A");
  const int32_t across = le32(1416), down = le32(1420);
  EXPECT_EQ(across, 3);  // 637 / 256 + 0.95
  EXPECT_EQ(down, 3);
  const int live = GlobalMemLiveBlocks();
  // Tiles count from 1, so across and down name the last one. The caller owns the returned block
  // and frees it.
  const intptr_t dib = vbRMI_GetHDIBFromChart(h, across, down, r.data());
  EXPECT_NE(dib, 0);
  GlobalMemFree(int32_t(dib));
  // One past the last column and column 0 are both refused, and the count below shows that neither
  // leaves a block behind.
  EXPECT_EQ(vbRMI_GetHDIBFromChart(h, across + 1, 1, r.data()), 0);
  EXPECT_EQ(vbRMI_GetHDIBFromChart(h, 0, 1, r.data()), 0);
  EXPECT_EQ(GlobalMemLiveBlocks(), live);
  EXPECT_EQ(vbRMI_GetPaletteFromChart(h), 4);

  double pt[4] = {0, 0, 300, 200};  // lat, lon, y, x
  EXPECT_EQ(vbRMI_GEO_XYToLatLon2(reinterpret_cast<intptr_t>(pt), reinterpret_cast<intptr_t>(kitHeader)), 1);
  EXPECT_NEAR(pt[0], 48.1, 0.1);
  EXPECT_NEAR(pt[1], -91.6, 0.1);
  double outside[4] = {0, 0, -500, -500};
  EXPECT_EQ(vbRMI_GEO_XYToLatLon2(reinterpret_cast<intptr_t>(outside), reinterpret_cast<intptr_t>(kitHeader)), 0);
  // The same point that fails the tested conversion is accepted here, as this variant skips the
  // range check.
  EXPECT_EQ(vbRMI_GEO_XYToLatLon2NoTest(reinterpret_cast<intptr_t>(outside), reinterpret_cast<intptr_t>(kitHeader)), 1);

  intptr_t record = 0;
  // The call stores a new record through the pointer's address. It must be released once, and a
  // second release returns 0.
  EXPECT_EQ(vbRMI_TCHEADEXT2GEOHEAD2(reinterpret_cast<intptr_t>(kitHeader), reinterpret_cast<intptr_t>(&record), 0, 0),
            30);
  EXPECT_EQ(vbRMI_GEOHEAD2TCHEADEXT2(record, reinterpret_cast<intptr_t>(kitHeader)), 1);
  EXPECT_EQ(vbRMI_FreeGEOHEAD2(record), 1);
  EXPECT_EQ(vbRMI_FreeGEOHEAD2(record), 0);

  char buf[64];
  EXPECT_EQ(vbRMI_Close(h), 1);
  EXPECT_EQ(vbRMI_Close(h), 0);
  // Asked right after the failed second close, so there is a text to report.
  const uint16_t n = vbRMI_LastError(0, buf, sizeof buf);
  EXPECT_EQ(n, strlen(buf));
  EXPECT_GT(n, 0);
}

}  // namespace
