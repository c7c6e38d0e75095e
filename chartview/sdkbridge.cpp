/*
 * Wraps the library entry points, called by name, so that a call which cannot be made becomes an
 * ordinary failure value: -1, 0, false or an empty text. Open yields the handle that the tile,
 * palette and close calls take, and the header pointer that the position and tile name calls take.
 */
#include "chartview/sdkbridge.h"

#include <QPainter>
#include <QtEndian>
#include <array>

#include "chartview/chartlibs.h"

namespace bw::sdk {

namespace {

using chartlibs::Library;
constexpr size_t kFlatHeaderSize = 6808;

// Reads four bytes as little-endian whatever the host's byte order; offset may be 6804 at most.
int32_t ReadInt(const std::array<uint8_t, kFlatHeaderSize>& record, size_t offset) {
  return qFromLittleEndian<qint32>(record.data() + offset);
}

}  // namespace

int32_t Open(const QString& path, int32_t& handle, const void*& header, ChartInfo& info) {
  handle = 0;
  header = nullptr;
  std::array<uint8_t, kFlatHeaderSize> record{};
  const QByteArray local = path.toLocal8Bit();
  const auto result = chartlibs::call<int32_t>(Library::Bridge, "KrGetHeaderAndOpen", local.constData(), int32_t{1},
                                               &handle, &header, record.data());
  // No result means the call was not made, so handle and header still hold the values set above. A
  // call that ran and failed may have written to them, hence the second reset. Either way info
  // keeps what the caller had in it.
  if (!result) return -1;
  if (*result < 0) {
    handle = 0;
    header = nullptr;
    return *result;
  }
  info.kind = ReadInt(record, 4);
  info.width = ReadInt(record, 8);
  info.height = ReadInt(record, 12);
  info.tileWidth = ReadInt(record, 16);
  info.tileHeight = ReadInt(record, 20);
  info.tilesAcross = ReadInt(record, 24);
  info.tilesDown = ReadInt(record, 28);
  return *result;
}

int32_t Close(int32_t handle) { return chartlibs::call<int32_t>(Library::Bridge, "KrClose", handle).value_or(-1); }

int32_t Palette(int32_t handle) {
  return chartlibs::call<int32_t>(Library::Bridge, "KrGetPaletteFromChart", handle, int32_t{0}, int32_t{0}).value_or(0);
}

bool DrawTile(int32_t handle, int col, int row, int32_t palette, QPainter& painter, int tileWidth, int tileHeight,
              int dstX, int dstY, int dstWidth, int dstHeight) {
  const auto bitmap = chartlibs::call<int32_t>(Library::Bridge, "KrGetHDIBFromChart", handle, static_cast<int16_t>(col),
                                               static_cast<int16_t>(row), int32_t{0});
  // Without a bitmap the adapter is not called. Past this point true means only that the adapter
  // could be called; the code it returns is not looked at.
  if (!bitmap || *bitmap == 0) return false;
  // The adapter frees the bitmap, drawn or not.
  return chartlibs::call<int32_t>(Library::Adapter, "vbrmtcDisplay", static_cast<intptr_t>(*bitmap),
                                  static_cast<intptr_t>(palette), reinterpret_cast<intptr_t>(&painter), int32_t{0},
                                  int32_t{0}, int32_t{tileWidth}, int32_t{tileHeight}, int32_t{dstX}, int32_t{dstY},
                                  int32_t{dstWidth}, int32_t{dstHeight})
      .has_value();
}

int32_t LatLonToXY(double lat, double lon, const void* header, double& x, double& y) {
  // Cleared first, so the caller reads 0, 0 when the call cannot be made.
  x = y = 0;
  return chartlibs::call<int32_t>(Library::Bridge, "KrMTLatLonToXY", lat, lon, header, &x, &y).value_or(-1);
}

int32_t XYToLatLon(double x, double y, const void* header, double& lat, double& lon) {
  lat = lon = 0;
  return chartlibs::call<int32_t>(Library::Bridge, "KrMTXYToLatLon", x, y, header, &lat, &lon).value_or(-1);
}

QString PcxTileName(int col, int row, const void* header) {
  int32_t length = 0;
  const auto name =
      chartlibs::call<const char*>(Library::Bridge, "KrGetPCXTileName", int32_t{col}, int32_t{row}, header, &length);
  // A negative length would make fromLocal8Bit search for a terminating NUL instead of using the
  // count.
  if (!name || *name == nullptr || length <= 0) return {};
  return QString::fromLocal8Bit(*name, length);
}

QString LastError() {
  char buffer[256] = {};
  int32_t code = 0;
  // The bridge is told 255 of the 256 zeroed bytes, which leaves a NUL at the end; a larger
  // returned count, say 300, is cut to 255 below.
  const auto n = chartlibs::call<int32_t>(Library::Bridge, "KrGetLastError", &code, int16_t{255}, buffer);
  if (!n || *n <= 0) return {};
  return QString::fromLocal8Bit(buffer, std::min<int32_t>(*n, 255));
}

}  // namespace bw::sdk
