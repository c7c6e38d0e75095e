// Opening a chart (row index or row scan) and decoding tiles and rows, on any bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mtsdk/bsbchart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::mtsdk::BsbChart chart;
  if (!chart.openMemory({data, size}, "FUZZ.KAP").empty()) return 0;
  // Large declared sizes are fine for the decoder but slow for the fuzzer: read a corner.
  std::string e;
  const int across = std::min(chart.tilesAcross(), 3), down = std::min(chart.tilesDown(), 3);
  for (int r = down - 1; r >= 0; --r)
    for (int c = 0; c < across; ++c) chart.tile(c, r, e);
  if (chart.width() <= 4096) {
    std::vector<uint8_t> row(size_t(chart.width()));
    for (int y = 0; y < std::min(chart.height(), 64); ++y) chart.decodeRow(y, row.data());
  }
  return 0;
}
