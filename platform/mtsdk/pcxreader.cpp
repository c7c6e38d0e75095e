/*
 * Turns the bytes of a run-length coded PCX picture into palette indices or red, green, blue
 * triples. Both entry points pass the same header check first, so size, colour layout and line
 * length agree before memory is set aside. The decoder then unpacks one line of all planes at a
 * time, converts it to pixels, and at the end chooses the palette by the colour layout.
 */
#include "platform/mtsdk/pcxreader.h"

#include <algorithm>
#include <cstring>

namespace bw::mtsdk {

namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A tile set never has pictures this large; a header that claims more is broken.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

struct Header {
  int bits = 0, planes = 0, bytesPerLine = 0, width = 0, height = 0;
};

std::string readHeader(std::span<const uint8_t> d, Header& h) {
  if (d.size() < 128) return "The PCX file is shorter than its header";
  if (d[0] != 0x0A) return "This is not a PCX picture";
  if (d[2] != 1) return "The PCX picture is not run-length coded";
  h.bits = d[3];
  int xmin = le16(&d[4]), ymin = le16(&d[6]), xmax = le16(&d[8]), ymax = le16(&d[10]);
  h.planes = d[65];
  h.bytesPerLine = le16(&d[66]);
  // The corners are inclusive: xmin 0 and xmax 253 make a width of 254.
  h.width = xmax - xmin + 1;
  h.height = ymax - ymin + 1;
  if (xmax < xmin || ymax < ymin || h.width <= 0 || h.height <= 0) return "The PCX picture has no size";
  if (int64_t(h.width) * h.height > kMaxPixels) return "The PCX picture is too large";
  bool known = (h.planes == 1 && (h.bits == 1 || h.bits == 2 || h.bits == 4 || h.bits == 8)) ||
               (h.bits == 1 && (h.planes == 3 || h.planes == 4)) || (h.bits == 8 && h.planes == 3);
  if (!known) return "The PCX picture's colour layout is not supported";
  // Keeps the decoder's reads inside each plane's line: 10 pixels of 1 bit need 10 bits, so a line
  // of one byte is refused and one of two passes.
  if (int64_t(h.bytesPerLine) * 8 < int64_t(h.width) * h.bits) return "The PCX picture's line length is too short";
  // A run of two bytes gives at most 63 bytes of lines: a header that claims more lines
  // than the data after it can fill is broken, and is refused before anything is allocated.
  const int64_t lineBytes = int64_t(h.bytesPerLine) * h.planes;
  // The division drops an odd last byte and the added 63 makes up for it: 10 data bytes allow 5 *
  // 63 + 63 = 378 bytes of lines.
  const int64_t fillable = (int64_t(d.size()) - 128) / 2 * 63 + 63;
  if (lineBytes * h.height > fillable) return "The PCX picture's data ends early";
  return std::string();
}

}  // namespace

// On an error `width` and `height` keep their values.
std::string readPcxSize(std::span<const uint8_t> data, int& width, int& height) {
  Header h;
  std::string e = readHeader(data, h);
  if (!e.empty()) return e;
  width = h.width;
  height = h.height;
  return std::string();
}

std::string decodePcx(std::span<const uint8_t> d, PcxImage& out) {
  Header h;
  std::string e = readHeader(d, h);
  if (!e.empty()) return e;
  const size_t lineBytes = size_t(h.bytesPerLine) * size_t(h.planes);
  std::vector<uint8_t> line(lineBytes);
  // A header fault leaves `out` untouched, but data that ends early leaves it partly filled, so
  // the returned text decides whether it may be used.
  out = PcxImage();
  out.width = h.width;
  out.height = h.height;
  out.indexed = !(h.bits == 8 && h.planes == 3);
  out.pixels.assign(size_t(h.width) * h.height * (out.indexed ? 1 : 3), 0);

  size_t pos = 128;
  const size_t end = d.size();
  // A run may cross the end of a line (many writers do that); keep it across lines.
  int pendingCount = 0;
  uint8_t pendingValue = 0;
  for (int y = 0; y < h.height; ++y) {
    size_t filled = 0;
    while (filled < lineBytes) {
      if (pendingCount > 0) {
        // Writes only what fits: a run of 5 with 3 bytes left in the line gives 3 here and 2 to
        // the next line.
        size_t n = std::min(size_t(pendingCount), lineBytes - filled);
        std::memset(&line[filled], pendingValue, n);
        filled += n;
        pendingCount -= int(n);
        continue;
      }
      if (pos >= end) return "The PCX picture's data ends early";
      uint8_t b = d[pos++];
      // Two set top bits mark a run whose low six bits are the count: 0xC5 0x07 stands for five
      // bytes of 7. A plain byte is therefore below 0xC0, and larger values need a run even when
      // single.
      if ((b & 0xC0) == 0xC0) {
        if (pos >= end) return "The PCX picture's data ends early";
        pendingCount = b & 0x3F;
        pendingValue = d[pos++];
      } else {
        line[filled++] = b;
      }
    }
    if (out.indexed) {
      uint8_t* px = &out.pixels[size_t(y) * h.width];
      for (int x = 0; x < h.width; ++x) {
        int v = 0;
        if (h.planes == 1) {
          int bitPos = x * h.bits;
          int byte = line[bitPos / 8];
          // The leftmost pixel sits in the highest bits. At 2 bits per pixel, x = 5 starts at bit
          // 10: byte 1, shifted right by 8 - 2 - 2 = 4, masked with 3.
          v = (byte >> (8 - h.bits - bitPos % 8)) & ((1 << h.bits) - 1);
        } else {
          for (int p = 0; p < h.planes; ++p) {
            int bit = (line[size_t(p) * h.bytesPerLine + x / 8] >> (7 - x % 8)) & 1;
            // Plane 0 supplies the lowest bit: bits 1, 0, 1 in planes 0 to 2 give index 5.
            v |= bit << p;
          }
        }
        px[x] = uint8_t(v);
      }
    } else {
      uint8_t* px = &out.pixels[size_t(y) * h.width * 3];
      for (int x = 0; x < h.width; ++x) {
        // The line holds all red bytes, then all green, then all blue; the output interleaves
        // them.
        for (int p = 0; p < 3; ++p) px[x * 3 + p] = line[size_t(p) * h.bytesPerLine + x];
      }
    }
  }

  if (out.indexed) {
    const int colours = 1 << (h.bits * h.planes);
    if (h.bits == 8 && h.planes == 1) {
      // The 256-colour palette follows the data, after the byte 12.
      if (d.size() >= 769 && d[d.size() - 769] == 12) {
        out.palette.resize(256);
        const uint8_t* p = &d[d.size() - 768];
        for (int i = 0; i < 256; ++i) out.palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
      } else {
        // Without the marker byte the index itself serves as the grey level.
        out.palette.resize(256);
        for (int i = 0; i < 256; ++i) out.palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
      }
    } else if (colours == 2) {
      // One-bit pictures are taken as black and white, whatever the header's palette says.
      out.palette = {{0, 0, 0}, {255, 255, 255}};
    } else {
      out.palette.resize(colours);
      // At most 16 colours get here, so the reads end at byte 63, inside the 128 bytes already
      // checked.
      for (int i = 0; i < colours; ++i) out.palette[i] = {d[16 + 3 * i], d[17 + 3 * i], d[18 + 3 * i]};
    }
  }
  return std::string();
}

}  // namespace bw::mtsdk
