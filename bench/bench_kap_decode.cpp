// Decoding every tile of the large LINZ chart NZ61401.KAP (10517 x 6966): megapixels per
// second, and the process's peak memory, which must stay near one view of tiles plus the
// mapped file. Skipped when ../shared/realdata is absent.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/mtsdk/bsbchart.h"
#include "platform/mtsdk/globalmemory.h"
#include "platform/mtsdk/mtsdk.h"

namespace {

const std::string kChart = std::string(BW_SOURCE_DIR) + "/../shared/realdata/charts/linz/NZ61401.KAP";

// Peak resident memory of the process so far, in MiB.
double peakMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The decoder itself: every tile as colour indices.
void BM_DecodeAllTiles(benchmark::State& state) {
  for (auto _ : state) {
    bw::mtsdk::BsbChart chart;
    std::string e = chart.open(kChart);
    if (!e.empty()) {
      state.SkipWithError(e.c_str());
      return;
    }
    for (int r = 0; r < chart.tilesDown(); ++r) {
      for (int c = 0; c < chart.tilesAcross(); ++c) {
        const bw::mtsdk::Tile* t = chart.tile(c, r, e);
        benchmark::DoNotOptimize(t->pixels.data());
      }
    }
  }
  const double pixels = 10517.0 * 6966.0;
  state.counters["Mpix/s"] = benchmark::Counter(pixels / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_DecodeAllTiles)->Unit(benchmark::kMillisecond);

// What the chart window gets: every tile as a bitmap through the SDK, freed at once.
void BM_TileBitmapsThroughSdk(benchmark::State& state) {
  MT_SDKInit(0);
  for (auto _ : state) {
    int32_t handle = 0;
    const void* header = nullptr;
    if (MT_GetHeaderAndOpen(kChart.c_str(), &handle, &header, bw::mtsdk::kOpenWithTiles) < 0) {
      state.SkipWithError("NZ61401.KAP cannot be opened (is ../shared/realdata there?)");
      return;
    }
    for (int r = 1; r <= (6966 + 255) / 256; ++r) {
      for (int c = 1; c <= (10517 + 255) / 256; ++c) {
        int32_t dib = MT_GetHDIBFromChart(handle, int16_t(c), int16_t(r), 0);
        GlobalMemFree(dib);
      }
    }
    MT_Close(handle);
  }
  MT_SDKExit();
  const double pixels = 10517.0 * 6966.0;
  state.counters["Mpix/s"] = benchmark::Counter(pixels / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_TileBitmapsThroughSdk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
