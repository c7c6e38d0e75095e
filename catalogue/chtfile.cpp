#include "catalogue/chtfile.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "store/ansitext.h"

namespace bw {

namespace {

constexpr int kSlot = 128;
constexpr int kNameSize = 25;
constexpr int kFixedSize = 47;                      // up to the bitmap name
constexpr int kMaxBitmapName = kSlot - kFixedSize;  // 81

float SingleAt(const QByteArray& b, int offset) {
  const quint32 bits = qFromLittleEndian<quint32>(b.constData() + offset);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Names were written padded with NULs or blanks; the padding is no part of the name.
QString WithoutFill(QString s) {
  int end = s.size();
  while (end > 0 && (s.at(end - 1) == QChar(0) || s.at(end - 1) == QLatin1Char(' '))) --end;
  s.truncate(end);
  return s;
}

bool DecodeRecord(const QByteArray& slot, bool first, ChtRecord& r, ChtFile& f) {
  // The names are single-byte text of the code page they were written in, Windows-1252:
  // read as Latin-1, its ’ – Œ Š would be control characters.
  r.rawName = ansi::Decode(QByteArrayView(slot.constData(), kNameSize));
  r.name = WithoutFill(r.rawName);
  r.latitude = SingleAt(slot, 25);
  r.longitude = SingleAt(slot, 29);
  r.x = SingleAt(slot, 33);
  r.y = SingleAt(slot, 37);
  r.projection = SingleAt(slot, 41);
  if (!first) return true;
  const int n = qFromLittleEndian<quint16>(slot.constData() + 45);
  if (n > kMaxBitmapName) {
    f.error = 63;
    f.errorText = QStringLiteral("Bad record number");
    return false;
  }
  r.bitmapName = WithoutFill(ansi::Decode(QByteArrayView(slot.constData() + kFixedSize, n)));
  if (!std::isfinite(r.latitude) || !std::isfinite(r.longitude) || !std::isfinite(r.x) || !std::isfinite(r.y) ||
      !std::isfinite(r.projection) || std::abs(r.latitude) > 90 || std::abs(r.longitude) > 180 ||
      std::abs(r.x) > 1e7f || std::abs(r.y) > 1e7f) {
    f.error = 13;
    f.errorText = QStringLiteral("Type mismatch");
    return false;
  }
  return true;
}

}  // namespace

ChtFile DecodeChtFile(const QByteArray& bytes) {
  ChtFile f;
  if (bytes.size() < kFixedSize) {
    f.error = 62;
    f.errorText = QStringLiteral("Input past end of file");
    return f;
  }
  // Bytes past the end of a short file read as zeros, as a record read past the end did.
  QByteArray data = bytes.left(2 * kSlot);
  data.append(QByteArray(2 * kSlot - data.size(), '\0'));
  if (!DecodeRecord(data.mid(0, kSlot), true, f.point1, f)) return f;
  ChtRecord second;
  DecodeRecord(data.mid(kSlot, kSlot), false, second, f);
  // Only a record 2 marked "Extra" (in these capitals) is a second point.
  const bool extra = second.rawName.contains(QLatin1String("Extra"));
  if (extra && (!std::isfinite(second.latitude) || !std::isfinite(second.longitude) || !std::isfinite(second.x) ||
                !std::isfinite(second.y) || std::abs(second.latitude) > 90 || std::abs(second.longitude) > 180 ||
                std::abs(second.x) > 1e7f || std::abs(second.y) > 1e7f)) {
    f.error = 13;
    f.errorText = QStringLiteral("Type mismatch");
    return f;
  }
  f.point2 = extra ? second : f.point1;
  return f;
}

ChtFile ReadChtFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) {
    ChtFile f;
    f.error = 53;
    f.errorText = QStringLiteral("File not found");
    return f;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    ChtFile f;
    f.error = 75;
    f.errorText = QStringLiteral("Path/File access error");
    return f;
  }
  return DecodeChtFile(file.read(2 * kSlot));
}

QString ChtPicturePath(const QString& chtPath, const QString& bitmapName) {
  const bool hasFolder = bitmapName.contains(QLatin1Char('\\')) || bitmapName.contains(QLatin1Char('/'));
  if (!hasFolder) return bitmapName;
  // Only the separators count here, not a drive's ":".
  const int cut = std::max(chtPath.lastIndexOf(QLatin1Char('\\')), chtPath.lastIndexOf(QLatin1Char('/')));
  const QString folder = cut < 0 ? QString() : chtPath.left(cut + 1);
  const int nameCut = std::max(bitmapName.lastIndexOf(QLatin1Char('\\')), bitmapName.lastIndexOf(QLatin1Char('/')));
  return folder + bitmapName.mid(nameCut + 1);
}

}  // namespace bw
