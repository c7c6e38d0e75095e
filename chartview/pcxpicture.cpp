#include "chartview/pcxpicture.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cstring>
#include <span>

#include "platform/mtsdk/pcxreader.h"

namespace bw {

QImage DecodePcxPicture(const QByteArray& bytes) {
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                      static_cast<size_t>(bytes.size()));
  mtsdk::PcxImage pcx;
  if (!mtsdk::decodePcx(data, pcx).empty() || pcx.width <= 0 || pcx.height <= 0) return {};
  const size_t count = static_cast<size_t>(pcx.width) * static_cast<size_t>(pcx.height);
  if (pcx.indexed) {
    if (pcx.pixels.size() < count) return {};
    QImage image(pcx.width, pcx.height, QImage::Format_Indexed8);
    if (image.isNull()) return {};
    QList<QRgb> table;
    for (const auto& c : pcx.palette) table.push_back(qRgb(c.r, c.g, c.b));
    // Indices past the palette's end show black rather than reading beyond it.
    while (table.size() < 256) table.push_back(qRgb(0, 0, 0));
    image.setColorTable(table);
    for (int y = 0; y < pcx.height; ++y)
      std::memcpy(image.scanLine(y), pcx.pixels.data() + static_cast<size_t>(y) * pcx.width, pcx.width);
    return image;
  }
  if (pcx.pixels.size() < count * 3) return {};
  QImage image(pcx.width, pcx.height, QImage::Format_RGB888);
  if (image.isNull()) return {};
  for (int y = 0; y < pcx.height; ++y)
    std::memcpy(image.scanLine(y), pcx.pixels.data() + static_cast<size_t>(y) * pcx.width * 3,
                static_cast<size_t>(pcx.width) * 3);
  return image;
}

namespace {

// A picture from an open device: PCX by its first byte (Qt has no reader for it), else
// whatever Qt's readers make of the content, read from the device as it streams.
QImage ReadPicture(QIODevice& device) {
  // A PCX file starts with the manufacturer byte 10.
  const QByteArray head = device.peek(1);
  if (!head.isEmpty() && static_cast<uint8_t>(head[0]) == 0x0A) {
    const QImage pcx = DecodePcxPicture(device.readAll());
    if (!pcx.isNull()) return pcx;
    device.seek(0);
  }
  QImageReader reader(&device);
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

}  // namespace

QImage DecodeChartPicture(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  return ReadPicture(buffer);
}

QImage ReadChartPicture(const QString& path) {
  // Only a plain file: a pipe or device named like a tile would block the read.
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return ReadPicture(file);
}

}  // namespace bw
