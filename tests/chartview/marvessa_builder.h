#pragma once
// Builds small tiled Marvessa charts for the tests: a 512-byte header written field by
// field at the offsets of the format, and solid-colour tiles beside it. No public sample
// of the format exists, so every test makes the chart it needs.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <set>
#include <utility>

namespace bw::test {

struct WdfFields {
  QByteArray title = "Marvessa test chart";
  QByteArray agency = "Test agency";
  QByteArray scanDate = "2003-05-01";
  QByteArray edition = "3";
  QByteArray datum = "WGS 84";
  int16_t projection = 1;
  int32_t scale = 50000;
  int32_t imageWidth = 3000, imageHeight = 2400;
  int16_t tileWidth = 600, tileHeight = 600;
  int columns = 5, rows = 4;  // written as 64 + n
  int16_t tileType = 1;
  double north = 54, south = 50, east = 5, west = 0;
  bool fillUnused = true;  // the fields nothing reads carry bytes too
};

inline void PutText(QByteArray& b, int at, int size, const QByteArray& text) {
  QByteArray t = text.left(size);
  t.append(QByteArray(size - t.size(), ' '));
  std::memcpy(b.data() + at, t.constData(), size);
}
template <typename T>
void Put(QByteArray& b, int at, T v) {
  qToLittleEndian<T>(v, b.data() + at);
}
inline void PutDouble(QByteArray& b, int at, double d) {
  quint64 bits;
  std::memcpy(&bits, &d, sizeof bits);
  Put<quint64>(b, at, bits);
}

inline uint8_t XorOfFirst511(const QByteArray& b) {
  uint8_t x = 0;
  for (int i = 0; i < 511; ++i) x ^= static_cast<uint8_t>(b[i]);
  return x;
}

// The header with a matching check byte.
inline QByteArray WdfHeaderBytes(const WdfFields& f) {
  QByteArray b(512, '\0');
  if (f.fillUnused) {
    Put<qint16>(b, 0, 0x1234);
    PutText(b, 82, 15, "unused-82");
    Put<qint16>(b, 157, -7);
    PutText(b, 159, 10, "unused-159");
    Put<qint16>(b, 255, 99);
    Put<qint32>(b, 257, 123456);
    Put<qint16>(b, 277, 5);
    Put<qint16>(b, 279, 6);
    PutDouble(b, 313, 0.25);
    PutDouble(b, 321, 1.5);
    PutDouble(b, 329, -2.5);
    PutDouble(b, 337, 1e10);
    Put<qint32>(b, 345, -1);
    Put<qint32>(b, 349, 77);
    Put<qint16>(b, 353, 3);
    PutText(b, 355, 96, "unused-355");
    PutText(b, 451, 60, "unused-451");
  }
  PutText(b, 2, 80, f.title);
  PutText(b, 97, 60, f.agency);
  PutText(b, 169, 10, f.scanDate);
  PutText(b, 179, 10, f.edition);
  PutText(b, 189, 60, f.datum);
  Put<qint16>(b, 249, f.projection);
  Put<qint32>(b, 251, f.scale);
  Put<qint32>(b, 261, f.imageWidth);
  Put<qint32>(b, 265, f.imageHeight);
  Put<qint16>(b, 269, f.tileWidth);
  Put<qint16>(b, 271, f.tileHeight);
  b[273] = static_cast<char>(64 + f.columns);
  b[274] = static_cast<char>(64 + f.rows);
  Put<qint16>(b, 275, f.tileType);
  PutDouble(b, 281, f.north);
  PutDouble(b, 289, f.south);
  PutDouble(b, 297, f.east);
  PutDouble(b, 305, f.west);
  b[511] = static_cast<char>(XorOfFirst511(b));
  return b;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
  f.write(bytes);
}

// A colour of its own for every tile, so a test can tell which tile lies where (up to
// 26 rows and columns, the most the tile names' letters give).
inline QColor TileColour(int row, int column) { return QColor(9 * row, 9 * column, 200); }

// Writes the tiles of a chart as solid-colour 8-bit BMP files "<stem>_<row><col>.bmp"
// (letters from "A"), `side` pixels square whatever the header says: the painter
// stretches each tile to the header's size. Tiles in `skip` (row, column) are left out.
inline void WriteTiles(const QString& folder, const QString& stem, int rows, int columns, int side,
                       const std::set<std::pair<int, int>>& skip = {}) {
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      if (skip.count({r, c})) continue;
      QImage tile(side, side, QImage::Format_Indexed8);
      tile.setColorCount(1);
      tile.setColor(0, TileColour(r, c).rgb());
      tile.fill(0);
      const QString name =
          stem + QLatin1Char('_') + QChar(char16_t(64 + r)) + QChar(char16_t(64 + c)) + QStringLiteral(".bmp");
      if (!tile.save(QDir(folder).filePath(name), "BMP")) qFatal("cannot write tile %s", qPrintable(name));
    }
  }
}

}  // namespace bw::test
