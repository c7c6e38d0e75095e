// The tiled chart header reader, the projections and the tile block, on any bytes.
//
// No sample of the format is public, and random bytes almost never match the header's
// check byte. So the first input byte chooses: odd, the check byte is set to match before
// parsing, so the fields behind the check are explored too; even, the bytes are parsed
// as they come.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "chartview/wdfformat.h"
#include "chartview/wdftilerange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  if ((data[0] & 1) && bytes.size() >= bw::kWdfHeaderSize) {
    bytes[bw::kWdfHeaderSize - 1] = static_cast<char>(bw::WdfCheckSum(bytes));
  }
  bw::WdfHeader h;
  const auto status = bw::ParseWdfHeader(bytes, h);
  if (status == bw::WdfHeaderStatus::Short) return 0;

  // Conversions run on what was read, usable or not: they must only refuse, never fault.
  double lat = 0, lon = 0, x = 0, y = 0;
  for (double px : {0.0, 0.5 * h.ImageWidth, double(h.ImageWidth)}) {
    if (bw::WdfXYToLatLon(lat, lon, h.Projection, px, 0.5 * h.ImageHeight, h.ImageHeight, h.ImageWidth, h.NorthLat,
                          h.WestLon, h.SouthLat, h.EastLon)) {
      bw::WdfHeaderLatLonToXY(h, 7, lat, lon, x, y);
    }
  }
  for (double divisor : {0.01, 0.5, 1.0, 4.0, 1e9}) {
    bw::WdfTileRange(h, h.NorthLat, h.WestLon, 2000, 2000, divisor);
    bw::WdfTileRange(h, 0.5 * (h.NorthLat + h.SouthLat), 0.5 * (h.EastLon + h.WestLon), 2000, 2000, divisor);
  }
  QString folder, stem, extension;
  if (bw::SplitWdfTilePath(h.ChartTitle.trimmed(), h.TileType, folder, stem, extension)) {
    bw::WdfTileFileName(stem, h.TileRows(), h.TileColumns(), extension);
  }
  return 0;
}
