// Drawing one tile bitmap, stretched, and freeing it.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "bridges/zbkrmtc/zbkrmtc.h"
#include "platform/mtsdk/globalmemory.h"

namespace {

uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The bitmap as a picture, rows top to bottom; a null image when the block is damaged.
QImage toImage(const uint8_t* p, size_t size) {
  if (size < 40) return QImage();
  const uint32_t headerSize = le32(p);
  const int32_t width = int32_t(le32(p + 4));
  const int32_t rawHeight = int32_t(le32(p + 8));
  const int bits = p[14] | p[15] << 8;
  const uint32_t used = le32(p + 32);
  if (headerSize < 40 || headerSize > size || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return QImage();
  const bool bottomUp = rawHeight > 0;
  const int32_t height = bottomUp ? rawHeight : -rawHeight;
  uint64_t entries = used ? used : (bits == 1 || bits == 4 || bits == 8) ? (1u << bits) : 0;
  // A table beyond 256 colours does not fit a palette; only the first 256 are used, but the
  // pixel bits still start after the whole table.
  const uint64_t bitsAt = uint64_t(headerSize) + 4 * entries;
  const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return QImage();
  if (bitsAt + stride * uint64_t(height) > size) return QImage();
  const int colours = int(std::min<uint64_t>(entries, 256));
  // Colours are looked up here, once, into a true-colour picture: drawing a palette
  // picture would make the painter convert every tile again.
  QImage img(width, height, QImage::Format_RGB32);
  if (img.isNull()) return img;
  QRgb table[256];
  std::fill(std::begin(table), std::end(table), qRgb(0, 0, 0));
  if (bits <= 8) {
    const uint8_t* t = p + headerSize;
    for (int i = 0; i < colours; ++i) table[i] = qRgb(t[4 * i + 2], t[4 * i + 1], t[4 * i]);
  }
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = p + bitsAt + stride * uint64_t(bottomUp ? height - 1 - y : y);
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    if (bits == 8) {
      for (int32_t x = 0; x < width; ++x) row[x] = table[src[x]];
    } else if (bits == 4) {
      for (int32_t x = 0; x < width; ++x) row[x] = table[(src[x / 2] >> (x % 2 ? 0 : 4)) & 15];
    } else if (bits == 1) {
      for (int32_t x = 0; x < width; ++x) row[x] = table[(src[x / 8] >> (7 - x % 8)) & 1];
    } else {
      uchar* dst = img.scanLine(y);
      auto* out = reinterpret_cast<QRgb*>(dst);
      const int step = bits / 8;
      for (int32_t x = 0; x < width; ++x) out[x] = qRgb(src[step * x + 2], src[step * x + 1], src[step * x]);
    }
  }
  return img;
}

}  // namespace

extern "C" int32_t vbrmtcDisplay(intptr_t bitmap, intptr_t, intptr_t painter, int32_t sx, int32_t sy, int32_t sw,
                                 int32_t sh, int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
  const int32_t handle = int32_t(bitmap);
  auto* bytes = static_cast<const uint8_t*>(GlobalMemLock(handle));
  if (!bytes) return 0;  // cannot be read: neither drawn nor freed
  auto* p = reinterpret_cast<QPainter*>(painter);
  const QImage img = toImage(bytes, GlobalMemSize(handle));
  if (p && p->isActive() && !img.isNull() && dw > 0 && dh > 0 && sw > 0 && sh > 0) {
    // Halftone stretching for this tile only; the painter keeps its own setting.
    const bool smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(QRect(dx, dy, dw, dh), img, QRect(sx, sy, sw, sh));
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  }
  GlobalMemUnlock(handle);
  GlobalMemFree(handle);
  return 0;
}
