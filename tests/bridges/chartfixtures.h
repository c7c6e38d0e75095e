#pragma once
// Small charts made on purpose (KAP files, PCX tiles) and the GDAL tools as the outside
// reference for the real charts.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace bw::test::charts {

// A KAP file: header text, 0x1A 0x00, bit count, run-length rows, optional row index.
struct KapSpec {
  std::string headerExtra;  // more header records, each ending in "\r\n"
  int bits = 3;
  int colours = 4;                         // RGB/1 .. RGB/colours
  std::vector<std::vector<uint8_t>> rows;  // colour indices from 1
  bool index = true;
  int scale = 20000;
  std::string name = "TEST CHART";
};

inline void putRowNumber(std::string& out, uint32_t n) {
  uint8_t groups[5];
  int k = 0;
  do {
    groups[k++] = uint8_t(n & 0x7f);
    n >>= 7;
  } while (n);
  while (k > 1) out += char(groups[--k] | 0x80);
  out += char(groups[0]);
}

// Runs of one colour; long runs use continuation bytes.
inline void putRun(std::string& out, int bits, uint8_t value, uint32_t length) {
  const int countBits = 7 - bits;
  uint32_t count = length - 1;
  // Base-128 digits after a first byte that holds the top part in its count bits.
  std::vector<uint8_t> digits;
  while (count >= (1u << countBits)) {
    digits.push_back(uint8_t(count & 0x7f));
    count >>= 7;
  }
  uint8_t first = uint8_t(value << countBits | count);
  if (!digits.empty()) first |= 0x80;
  out += char(first);
  for (size_t i = digits.size(); i-- > 0;) out += char(digits[i] | (i ? 0x80 : 0));
}

inline std::string headerText(const KapSpec& s, int width, int height) {
  std::string h = "!Made for a test\r\nVER/3.0\r\nBSB/NA=" + s.name + ",NU=T1,RA=" + std::to_string(width) + "," +
                  std::to_string(height) + ",DU=254\r\nKNP/SC=" + std::to_string(s.scale) +
                  ",GD=WGS84,PR=MERCATOR,PP=52.0,PI=1.0,SK=0.0\r\n";
  for (int i = 1; i <= s.colours; ++i)
    h += "RGB/" + std::to_string(i) + "," + std::to_string(i * 10) + "," + std::to_string(i * 20) + "," +
         std::to_string(i * 30) + "\r\n";
  h += "REF/1,0,0,53.0,4.0\r\nREF/2," + std::to_string(width) + ",0,53.0,5.0\r\nREF/3,0," + std::to_string(height) +
       ",52.0,4.0\r\nREF/4," + std::to_string(width) + "," + std::to_string(height) + ",52.0,5.0\r\n";
  h += s.headerExtra;
  return h;
}

inline QByteArray makeKap(const KapSpec& s) {
  const int height = int(s.rows.size());
  const int width = height ? int(s.rows[0].size()) : 0;
  std::string out = headerText(s, width, height);
  out += char(0x1A);
  out += char(0x00);
  out += char(s.bits);
  std::vector<uint32_t> offsets;
  for (int y = 0; y < height; ++y) {
    offsets.push_back(uint32_t(out.size()));
    putRowNumber(out, uint32_t(y + 1));
    const auto& r = s.rows[y];
    size_t x = 0;
    while (x < r.size()) {
      size_t e = x;
      while (e < r.size() && r[e] == r[x]) ++e;
      putRun(out, s.bits, r[x], uint32_t(e - x));
      x = e;
    }
    out += char(0);
  }
  if (s.index) {
    const uint32_t table = uint32_t(out.size());
    for (uint32_t o : offsets) {
      for (int sh = 24; sh >= 0; sh -= 8) out += char(uint8_t(o >> sh));
    }
    for (int sh = 24; sh >= 0; sh -= 8) out += char(uint8_t(table >> sh));
  }
  return QByteArray(out.data(), qsizetype(out.size()));
}

// A pattern that has long runs and short ones.
inline std::vector<std::vector<uint8_t>> pattern(int width, int height, int colours) {
  std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(width));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rows[y][x] = uint8_t(1 + ((x / (1 + y % 7) + y / 3) % colours));
  return rows;
}

// An 8-bit PCX picture with a 256-colour palette (colour i = (i, 255 - i, i / 2)).
inline QByteArray makePcx(int width, int height, const std::vector<uint8_t>& pixels) {
  QByteArray d(128, '\0');
  d[0] = 0x0A;
  d[1] = 5;
  d[2] = 1;
  d[3] = 8;
  auto put16 = [&](int off, int v) {
    d[off] = char(v & 255);
    d[off + 1] = char(v >> 8);
  };
  put16(4, 0);
  put16(6, 0);
  put16(8, width - 1);
  put16(10, height - 1);
  d[65] = 1;
  const int bpl = width + (width & 1);
  put16(66, bpl);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < bpl; ++x) {
      uint8_t v = x < width ? pixels[size_t(y) * width + x] : 0;
      if ((v & 0xC0) == 0xC0) d.append(char(0xC1));
      d.append(char(v));
    }
  }
  d.append(char(12));
  for (int i = 0; i < 256; ++i) {
    d.append(char(i));
    d.append(char(255 - i));
    d.append(char(i / 2));
  }
  return d;
}

inline bool haveGdal() { return !QStandardPaths::findExecutable("gdal_translate").isEmpty(); }

// Runs a GDAL tool; its standard output, or an empty array when it failed.
inline QByteArray runTool(const QString& tool, const QStringList& args, const QByteArray& input = QByteArray()) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForStarted(10000)) return QByteArray();
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return QByteArray();
  return p.readAllStandardOutput();
}

}  // namespace bw::test::charts
