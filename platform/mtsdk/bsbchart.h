#pragma once
// One open raster chart: a BSB/KAP file, or a BSB-PCX tile set (a ".HDR" header in a
// folder "CHARTHDR" with its PCX tiles in a folder beside it named after the header).
// Gives the header, the palettes, the georeferencing and any tile as colour indices;
// decoded tiles stay in a small bounded cache so that panning back does not decode again.
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/mtsdk/bsbgeoref.h"
#include "platform/mtsdk/bsbheader.h"
#include "platform/mtsdk/kapraster.h"

namespace bw::mtsdk {

enum ChartKind : int32_t { kChartKap = 1, kChartPcxSet = 5 };

// Tiles of a KAP chart; the chart window paints them side by side.
inline constexpr int kKapTileSize = 256;
// The largest chart side a header may give, in pixels: far beyond any real chart, and
// small enough that tile counts and pixel offsets stay well inside 32-bit (and the
// 16-bit tile numbers of the bitmap call).
inline constexpr int kMaxChartSide = 1 << 20;
// Decoded tiles kept per chart: a 1920x1200 screen of 256-pixel tiles at half size with
// a ring around it, so that zooming between the usual steps and panning decode nothing
// twice (at most 16 MB of 8-bit tiles).
inline constexpr size_t kTileCacheTiles = 256;

// A file's bytes, mapped read-only.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  std::string open(const std::string& path);
  std::span<const uint8_t> bytes() const { return {data_, size_}; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// One decoded tile: indices into the chart palette (8-bit tiles of a PCX set bring their
// own palette; true-colour tiles carry red, green, blue per pixel).
struct Tile {
  int width = 0, height = 0;
  int bits = 8;                 // 8 = indexed, 24 = true colour
  std::vector<uint8_t> pixels;  // rows top to bottom
  std::vector<Rgb> palette;     // empty: the chart's palette
};

// Whether a tile base name read from a chart file may be joined to a folder: it must not
// leave the tile folder.
bool isSafeTileBaseName(const std::string& name);

class BsbChart {
 public:
  // Opens a KAP file or a PCX set header. `withTiles` false reads the header only.
  // Returns an error text, empty on success.
  std::string open(const std::string& path, bool withTiles = true);
  // The same over bytes in memory (KAP only); the bytes must outlive the chart.
  std::string openMemory(std::span<const uint8_t> bytes, const std::string& name, bool withTiles = true);

  ChartKind kind() const { return kind_; }
  const BsbHeader& header() const { return header_; }
  const Georef& georef() const { return georef_; }
  const std::string& path() const { return path_; }
  const std::string& baseName() const { return baseName_; }
  const std::string& extension() const { return extension_; }
  const std::string& tileFolder() const { return tileFolder_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int tileWidth() const { return tileWidth_; }
  int tileHeight() const { return tileHeight_; }
  int tilesAcross() const { return tileWidth_ ? (width_ + tileWidth_ - 1) / tileWidth_ : 0; }
  int tilesDown() const { return tileHeight_ ? (height_ + tileHeight_ - 1) / tileHeight_ : 0; }
  int colourBits() const { return raster_.colourBits(); }
  size_t firstRowOffset() const { return firstRow_; }
  size_t fileSize() const { return bytes_.size(); }
  bool usedOffsetTable() const { return raster_.usedOffsetTable(); }

  // The palette tiles are drawn with (RGB unless another was chosen and is present).
  PaletteKind paletteKind() const { return paletteKind_; }
  bool selectPalette(PaletteKind k);
  const Palette& palette() const { return header_.palette(paletteKind_); }

  // Tile at column and row counted from 0; nullptr with `error` set when it cannot be read.
  const Tile* tile(int col, int row, std::string& error);
  size_t cachedTiles() const { return cache_.size(); }

  // Rows of colour indices, for whole-chart reads (tests, conversions); KAP only.
  void decodeRow(int y, uint8_t* out) { raster_.decodeRow(y, 0, width_, out); }

 private:
  std::string finishKap(bool withTiles);
  std::string openPcxSet(bool withTiles);
  std::string pcxTilePath(int col, int row) const;

  ChartKind kind_ = kChartKap;
  std::string path_, baseName_, extension_, tileFolder_;
  MappedFile file_;
  std::span<const uint8_t> bytes_;
  BsbHeader header_;
  size_t headerEnd_ = 0, firstRow_ = 0;
  KapRaster raster_;
  Georef georef_;
  int width_ = 0, height_ = 0, tileWidth_ = 0, tileHeight_ = 0;
  bool withTiles_ = false;
  PaletteKind paletteKind_ = PaletteKind::RGB;

  // Least recently used first.
  std::list<std::pair<uint64_t, Tile>> cache_;
  std::unordered_map<uint64_t, std::list<std::pair<uint64_t, Tile>>::iterator> cacheIndex_;
};

}  // namespace bw::mtsdk
