/*
 * Opens a raster chart and hands out its tiles. Opening reads the header, checks size and
 * georeferencing, then either prepares the KAP raster or locates the folder of PCX tiles. tile()
 * decodes on demand and keeps results in a list ordered by use, with a map from tile key to list
 * node; the two must change together. Opening reports failure by a non-empty text, tile() by a
 * null pointer and its error argument. The chart must be opened successfully before tiles are
 * asked for.
 */
#include "platform/mtsdk/bsbchart.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/mtsdk/pcxreader.h"

namespace bw::mtsdk {

namespace {

std::string fileNamePart(const std::string& path) {
  size_t s = path.find_last_of("/\\");
  return s == std::string::npos ? path : path.substr(s + 1);
}

std::string folderPart(const std::string& path) {
  size_t s = path.find_last_of("/\\");
  return s == std::string::npos ? std::string() : path.substr(0, s);
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  if (!fileExists(path)) return false;  // a pipe or device would block the read
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The column fills the high half and the row the low half, so column 1, row 2 is 0x100000002 and
// no two tiles share a key. The casts to 32 bits keep a sign from spreading into the other half.
uint64_t tileKey(int col, int row) { return uint64_t(uint32_t(col)) << 32 | uint32_t(row); }

}  // namespace

MappedFile::~MappedFile() {
  if (data_ && size_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

std::string MappedFile::open(const std::string& path) {
  // Non-blocking, so that a pipe named like a chart cannot hold the open for ever; only
  // a regular file is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return "Cannot open " + path + ": " + std::strerror(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return "Cannot open " + path + ": not a file";
  }
  size_ = size_t(st.st_size);
  // An empty file is turned away here because mmap refuses a length of 0.
  if (size_ == 0) {
    ::close(fd);
    return "The chart file " + path + " is empty";
  }
  // The mapping outlives the descriptor, which can therefore be closed at once.
  void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    // Reset so that bytes() does not pair a null pointer with a length.
    size_ = 0;
    return "Cannot read " + path + ": " + std::strerror(errno);
  }
  data_ = static_cast<const uint8_t*>(p);
  return std::string();
}

bool isSafeTileBaseName(const std::string& name) {
  if (name.empty() || name.size() > 255) return false;
  if (name.find_first_of("/\\:") != std::string::npos) return false;
  // This is a plain substring test, so a name such as "A..B" is refused too.
  if (name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 32) return false;
  }
  return true;
}

std::string BsbChart::open(const std::string& path, bool withTiles) {
  path_ = path;
  withTiles_ = withTiles;
  std::string name = fileNamePart(path);
  size_t dot = name.find_last_of('.');
  baseName_ = dot == std::string::npos ? name : name.substr(0, dot);
  extension_ = dot == std::string::npos ? std::string() : name.substr(dot);
  std::string e = file_.open(path);
  if (!e.empty()) return e;
  // This is a view into file_'s mapping, not a copy; it holds as long as file_ does.
  bytes_ = file_.bytes();
  // The extension keeps its dot and is compared in capitals, so "x.hdr" is a tile set too. Any
  // other extension is read as KAP.
  if (upper(extension_) == ".HDR") return openPcxSet(withTiles);
  return finishKap(withTiles);
}

std::string BsbChart::openMemory(std::span<const uint8_t> bytes, const std::string& name, bool withTiles) {
  path_ = name;
  withTiles_ = withTiles;
  // The name is not stripped of folders as in open. A tile set cannot be opened this way, since
  // its tiles are separate files on disk.
  size_t dot = name.find_last_of('.');
  baseName_ = dot == std::string::npos ? name : name.substr(0, dot);
  extension_ = dot == std::string::npos ? std::string() : name.substr(dot);
  bytes_ = bytes;
  return finishKap(withTiles);
}

std::string BsbChart::finishKap(bool withTiles) {
  kind_ = kChartKap;
  std::string e = parseBsbHeader(bytes_, header_, &headerEnd_);
  if (!e.empty()) return e;
  // The size is checked before tile counts and pixel offsets are computed from it.
  if (header_.width <= 0 || header_.height <= 0) return "The chart header gives no size (BSB/RA)";
  if (header_.width > kMaxChartSide || header_.height > kMaxChartSide)
    return "The chart header gives a size out of range (BSB/RA=" + std::to_string(header_.width) + "," +
           std::to_string(header_.height) + ")";
  if (header_.palette(PaletteKind::RGB).count() == 0) return "The chart header has no RGB palette";
  if (headerEnd_ >= bytes_.size()) return "The chart file holds no picture after its header";
  width_ = header_.width;
  height_ = header_.height;
  tileWidth_ = tileHeight_ = kKapTileSize;
  georef_.build(header_);
  // The result of build is not checked: a chart without georeferencing still opens, because sane
  // accepts that case. What is refused is georeferencing that gives impossible positions.
  if (!georef_.sane(width_, height_)) return "The chart's georeferencing gives no positions on the earth";
  if (!withTiles) return std::string();
  e = raster_.open(bytes_, headerEnd_, width_, height_, header_.palette(PaletteKind::RGB).count());
  if (!e.empty()) return e;
  // The raster's height replaces the header's from here on, so tilesDown() follows the raster.
  // After a header-only open the header's height stands.
  height_ = raster_.height();
  firstRow_ = headerEnd_ + 3;
  return std::string();
}

std::string BsbChart::openPcxSet(bool withTiles) {
  kind_ = kChartPcxSet;
  std::string e = parseBsbHeader(bytes_, header_, &headerEnd_);
  if (!e.empty()) return e;
  // The tile base name: the header may name it (FN=), else it is the header's own name.
  std::string n = fileNamePart(path_);
  // The caller has matched ".HDR", so the last four characters are the extension.
  n = n.size() > 4 ? n.substr(0, n.size() - 4) : std::string();
  std::string base = n;
  if (!header_.fileNameField.empty()) {
    const std::string& fn = header_.fileNameField;
    size_t dot = fn.find_last_of('.');
    base = dot == std::string::npos ? fn : fn.substr(0, dot);
  }
  // The name may come from the header, so it is checked before it becomes part of a path. An empty
  // name is refused here as well.
  if (!isSafeTileBaseName(base)) return "The tile name \"" + base + "\" of the chart is refused: it leaves its folder";
  baseName_ = base;
  // <root>/CHARTHDR/<N>.HDR has its tiles in <root>/<N>/.
  std::string root = folderPart(folderPart(path_));
  if (n.empty()) return "The chart header's name is empty";
  // The folder takes the header file's name, the tiles the FN= name: /c/CHARTHDR/AB.HDR with
  // FN=XY.KAP has its first tile at /c/AB/XY.A01.
  tileFolder_ = (root.empty() ? std::string() : root + "/") + n + "/";
  std::vector<uint8_t> first;
  // The first tile sets the tile size for the whole set; tile() crops or pads the others to it.
  if (!readWholeFile(pcxTilePath(0, 0), first)) return "The first tile " + pcxTilePath(0, 0) + " is missing";
  int tw = 0, th = 0;
  e = readPcxSize(first, tw, th);
  if (!e.empty()) return "The chart's tiles have no usable size: " + e;
  if (tw <= 0 || th <= 0) return "The chart's tiles have no size";
  tileWidth_ = tw;
  tileHeight_ = th;
  width_ = header_.width;
  height_ = header_.height;
  if (width_ > kMaxChartSide || height_ > kMaxChartSide) return "The chart header gives a size out of range (BSB/RA)";
  if (width_ <= 0 || height_ <= 0) {
    // Without BSB/RA the tiles present give the size.
    int cols = 0, rows = 0;
    while (cols < 26 && fileExists(pcxTilePath(cols, 0))) ++cols;
    while (rows < 999 && fileExists(pcxTilePath(0, rows))) ++rows;
    // The size found this way is a whole number of tiles, so a narrower last column counts in
    // full.
    width_ = cols * tw;
    height_ = rows * th;
  }
  // A column is one letter, A to Z, in the tile's extension.
  if (tilesAcross() > 26) return "The chart has more than 26 tile columns";
  if (tilesDown() > 999) return "The chart has more than 999 tile rows";
  georef_.build(header_);
  if (!georef_.sane(width_, height_)) return "The chart's georeferencing gives no positions on the earth";
  (void)withTiles;
  return std::string();
}

std::string BsbChart::pcxTilePath(int col, int row) const {
  // Rows count from 1 in the file name with at least two digits: column 2, row 8 ends in ".C09",
  // row 99 of column 0 in ".A100".
  std::string rowText = std::to_string(row + 1);
  if (rowText.size() < 2) rowText = "0" + rowText;
  return tileFolder_ + baseName_ + "." + char(65 + col) + rowText;
}

bool BsbChart::selectPalette(PaletteKind k) {
  // A tile set accepts any kind, as its indexed tiles carry their own palette. Cached KAP tiles
  // stay valid after a change because they hold indices, not colours.
  if (kind_ == kChartKap && header_.palette(k).count() == 0) return false;
  paletteKind_ = k;
  return true;
}

const Tile* BsbChart::tile(int col, int row, std::string& error) {
  if (col < 0 || row < 0 || col >= tilesAcross() || row >= tilesDown()) {
    error = "Tile " + std::to_string(col + 1) + "," + std::to_string(row + 1) + " is outside the chart";
    return nullptr;
  }
  // A tile set has no such limit: its tiles are read from disk at each cache miss, whatever
  // withTiles was.
  if (kind_ == kChartKap && !withTiles_) {
    error = "The chart was opened for its header only";
    return nullptr;
  }
  const uint64_t key = tileKey(col, row);
  auto hit = cacheIndex_.find(key);
  if (hit != cacheIndex_.end()) {
    // Moving the node to the back marks it as last used. splice relinks it without copying, so the
    // iterators in the map and pointers already handed out stay valid.
    cache_.splice(cache_.end(), cache_, hit->second);
    return &hit->second->second;
  }
  Tile t;
  t.width = tileWidth_;
  t.height = tileHeight_;
  if (kind_ == kChartKap) {
    t.pixels.resize(size_t(t.width) * t.height);
    // Edge tiles have full size too: in a chart 300 pixels wide, column 1 starts at 256 and
    // reaches 212 pixels past the edge.
    raster_.decodeBlock(col * tileWidth_, row * tileHeight_, t.width, t.height, t.pixels.data(), t.width, tileWidth_);
  } else {
    std::vector<uint8_t> bytes;
    std::string p = pcxTilePath(col, row);
    if (!readWholeFile(p, bytes)) {
      error = "The tile " + p + " is missing";
      return nullptr;
    }
    PcxImage img;
    std::string e = decodePcx(bytes, img);
    if (!e.empty()) {
      error = "The tile " + p + " cannot be read: " + e;
      return nullptr;
    }
    // Tiles at the chart's edge may be smaller; the rest of the tile stays 0.
    t.bits = img.indexed ? 8 : 24;
    const int bpp = img.indexed ? 1 : 3;
    t.pixels.assign(size_t(t.width) * t.height * bpp, 0);
    const int w = std::min(img.width, t.width), h = std::min(img.height, t.height);
    // Rows are copied one by one because the strides can differ: with a 200-pixel image in a
    // 256-pixel tile, row 1 moves from offset 200 to 256.
    for (int y = 0; y < h; ++y)
      std::memcpy(&t.pixels[size_t(y) * t.width * bpp], &img.pixels[size_t(y) * img.width * bpp], size_t(w) * bpp);
    t.palette = std::move(img.palette);
  }
  // Failures return before this point and are not cached, so a missing tile is looked for again at
  // the next call.
  cache_.emplace_back(key, std::move(t));
  cacheIndex_[key] = std::prev(cache_.end());
  while (cache_.size() > kTileCacheTiles) {
    // The map entry goes first, while the node still holds its key; afterwards it would point to a
    // freed node.
    cacheIndex_.erase(cache_.front().first);
    cache_.pop_front();
  }
  // The new tile is at the back and survives the trimming above. The pointer is valid until later
  // calls evict the tile, so callers must not keep it.
  return &cache_.back().second;
}

}  // namespace bw::mtsdk
