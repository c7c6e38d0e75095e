// The reader of old calibration files (*.CHT) on any bytes: it must refuse what it cannot
// read, never fault, and the picture path it builds must come from the file's own folder.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "catalogue/chtfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const bw::ChtFile f = bw::DecodeChtFile(bytes);
  if (f.error != 0) return 0;
  bw::ChtPicturePath(QStringLiteral("C:\\IMPORT\\CHART.CHT"), f.point1.bitmapName);
  bw::ChtPicturePath(QStringLiteral("/import/chart.cht"), f.point1.bitmapName);
  return 0;
}
