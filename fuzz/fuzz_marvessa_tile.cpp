// The tile pictures of tiled Marvessa charts (BMP, JPEG, GIF, PCX, DIB, whatever their
// name says), decoded as the chart window decodes them, on any bytes.
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "chartview/pcxpicture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Qt finds its image format plugins through the application object; it lives as long
  // as the process.
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QImage tile =
      bw::DecodeChartPicture(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (!tile.isNull()) tile.scaled(16, 16);  // as painted into the block, smaller
  return 0;
}
