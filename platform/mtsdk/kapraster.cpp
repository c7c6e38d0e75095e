/*
 * Locates and unpacks the run-length coded rows of a chart picture. open() reads the colour depth,
 * then records where each row's runs begin, from the offset table at the end of the file if every
 * entry proves right, otherwise by walking all rows. decodeBlock() starts from those positions and
 * writes one colour number per pixel, with 0 outside the chart. The file bytes are referenced, not
 * copied, and must outlive the object. Decoding with a tile width also stores checkpoints in the
 * object, so such calls must not run at the same time on one object.
 */
#include "platform/mtsdk/kapraster.h"

#include <algorithm>
#include <cstring>

namespace bw::mtsdk {

namespace {

uint32_t beU32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// A run's length never needs more than this; longer counts are clamped to the row anyway.
constexpr uint64_t kCountCap = uint64_t(1) << 40;

}  // namespace

std::string KapRaster::open(std::span<const uint8_t> file, size_t headerEnd, int width, int height, int paletteCount) {
  file_ = file;
  width_ = width;
  height_ = height;
  paletteCount_ = paletteCount;
  rowStart_.clear();
  checkpoints_.clear();
  cpTileWidth_ = cpPerRow_ = 0;
  if (width <= 0 || height <= 0) return "The chart has no size (RA= missing or 0)";
  // Every row takes at least two bytes (its number and its end).
  if (size_t(height) > file.size() / 2) return "The chart claims more rows than its file holds";

  // The header ends with 0x1A 0x00; a few files carry some junk before that pair.
  size_t pos = headerEnd;
  size_t skipped = 0;
  while (pos + 1 < file.size() && !(file[pos] == 0x1A && file[pos + 1] == 0x00)) {
    if (++skipped > 100) return "The chart's picture data was not found";
    ++pos;
  }
  // One byte has to follow the pair, the bit count. This also catches a search that ran to the end
  // of the file without finding the pair.
  if (pos + 2 >= file.size()) return "The chart file ends after its header";
  pos += 2;
  int bits = file[pos++];
  // Some USGS files give the bit count as an ASCII digit.
  if (skipped > 0 && bits >= '1' && bits <= '8') bits -= '0';
  if (bits < 1 || bits > 7) return "The chart's number of colour bits (" + std::to_string(bits) + ") is not 1 to 7";
  colourBits_ = bits;
  // The low seven bits of a run's first byte hold the colour above the start of the count. With 4
  // colour bits the shift is 3, the colour mask 0x78 and the count mask 0x07; with 7 bits no room
  // is left and the count comes wholly from following bytes.
  valueShift_ = 7 - bits;
  valueMask_ = uint8_t(((1 << bits) - 1) << valueShift_);
  countMask_ = uint8_t((1 << valueShift_) - 1);

  std::string error;
  const size_t firstRow = pos;
  usedTable_ = useOffsetTable(firstRow, error);
  if (usedTable_) return std::string();
  // A message from the rejected table must not survive, since the scan now decides whether the
  // chart can be read.
  error.clear();
  if (!scanRows(firstRow, file.size(), error)) {
    rowStart_.clear();
    return error;
  }
  return std::string();
}

// Reads the number before a row, seven bits per byte with the high bit set on all but the last:
// 0x81 0x00 is 128. Returns the position after it, or 0 on failure, which no success can give
// because at least one byte was read. Row 0 skips no zeros, as a zero there may be its number.
size_t KapRaster::readRowNumber(size_t pos, size_t limit, int y) const {
  uint64_t marker = 0;
  uint8_t b;
  do {
    if (pos >= limit) return 0;
    b = file_[pos++];
    // Some files put extra zeros between rows.
    while (y != 0 && marker == 0 && b == 0) {
      if (pos >= limit) return 0;
      b = file_[pos++];
    }
    marker = marker * 128 + (b & 0x7f);
    // Stopping at the first value too large for the chart also keeps a long chain of continuation
    // bytes from overflowing the marker.
    if (marker > uint64_t(height_) + 2) return 0;
  } while (b & 0x80);
  // Older files number rows from 0, newer ones from 1.
  if (marker != uint64_t(y) && marker != uint64_t(y) + 1) return 0;
  return pos;
}

// Steps over a row's runs without unpacking them and returns the position after its closing zero,
// or 0 with `error` set.
size_t KapRaster::checkRow(size_t pos, size_t limit, std::string& error, int y) const {
  for (;;) {
    if (pos >= limit) {
      error = "Row " + std::to_string(y + 1) + " runs past the end of the chart file";
      return 0;
    }
    uint8_t b = file_[pos++];
    // Zero ends the row only where a run would start. Inside a count it is data: with 4 colour
    // bits, 0xA9 0x00 is colour 5 with count 128, a run of 129 pixels.
    if (b == 0) return pos;
    int value = (b & valueMask_) >> valueShift_;
    if (value > paletteCount_) {
      error = "Row " + std::to_string(y + 1) + " uses colour " + std::to_string(value) + " but the palette has " +
              std::to_string(paletteCount_) + " colours";
      return 0;
    }
    while (b & 0x80) {
      if (pos >= limit) {
        error = "Row " + std::to_string(y + 1) + " runs past the end of the chart file";
        return 0;
      }
      b = file_[pos++];
    }
  }
}

bool KapRaster::useOffsetTable(size_t firstRow, std::string& error) {
  const size_t size = file_.size();
  if (size < firstRow + 4) return false;
  // The last four bytes of the file give the table's position; the table has one big-endian offset
  // per row.
  const size_t table = beU32(file_.data() + size - 4);
  // Some NOAA files list one row less than the header says; that row has no data.
  int rows = height_;
  if (table + 4 * size_t(rows - 1) == size - 4) --rows;
  if (rows <= 0 || table <= firstRow || table + 4 * size_t(rows) > size - 4) return false;
  std::vector<uint32_t> starts(rows);
  size_t prev = firstRow;
  for (int y = 0; y < rows; ++y) {
    size_t off = beU32(file_.data() + table + 4 * size_t(y));
    // Offsets may not go backwards or point into the table. The row number found at each one must
    // fit as well, so random bytes at the end of a file are unlikely to pass as a table.
    if (off < prev || off >= table) return false;
    size_t run = readRowNumber(off, table, y);
    if (run == 0) return false;
    if (checkRow(run, table, error, y) == 0) {
      // A palette fault is the chart's own; a run past the table means the table is wrong.
      if (error.find("colour") != std::string::npos) return false;
      error.clear();
      return false;
    }
    // The position after the row number is stored, so decoding can begin directly with a run.
    starts[y] = uint32_t(run);
    prev = off;
  }
  // Members change only once every row has passed; after a failure scanRows still works with the
  // full height.
  height_ = rows;
  dataLimit_ = table;
  rowStart_ = std::move(starts);
  return true;
}

// Finds each row from the end of the one before, so a single bad row makes the whole scan fail.
bool KapRaster::scanRows(size_t firstRow, size_t limit, std::string& error) {
  rowStart_.assign(height_, 0);
  size_t pos = firstRow;
  for (int y = 0; y < height_; ++y) {
    size_t run = readRowNumber(pos, limit, y);
    if (run == 0) {
      if (pos >= limit || y > 0) {
        error = y == 0 ? "The chart has no rows"
                       : "The chart's rows end after row " + std::to_string(y) + " of " + std::to_string(height_);
      } else {
        error = "The first row of the chart is damaged";
      }
      return false;
    }
    size_t next = checkRow(run, limit, error, y);
    if (next == 0) return false;
    rowStart_[y] = uint32_t(run);
    pos = next;
  }
  dataLimit_ = limit;
  return true;
}

// Tile width 0 turns the checkpoints off for single rows.
void KapRaster::decodeRow(int y, int x0, int x1, uint8_t* out) { decodeBlock(x0, y, x1 - x0, 1, out, x1 - x0, 0); }

void KapRaster::decodeBlock(int x0, int y0, int w, int h, uint8_t* out, ptrdiff_t stride, int tileWidth) {
  if (w <= 0 || h <= 0) return;
  // Edge memory grows with rows x tiles across; beyond a sane chart size rows are simply
  // parsed from their start.
  const bool useCp = tileWidth > 0 && x0 >= 0 && x0 % tileWidth == 0 &&
                     (size_t(width_) / size_t(tileWidth) + 1) * size_t(height_) <= (size_t(1) << 24);
  // Checkpoints are indexed by tile column, so those for another tile width are useless and are
  // all replaced.
  if (useCp && cpTileWidth_ != tileWidth) {
    cpTileWidth_ = tileWidth;
    cpPerRow_ = (width_ + tileWidth - 1) / tileWidth;
    checkpoints_.assign(size_t(cpPerRow_) * size_t(height_), Checkpoint());
  }
  const int xa = std::max(x0, 0);
  const int xe = std::min(x0 + w, width_);
  for (int r = 0; r < h; ++r) {
    uint8_t* line = out + r * stride;
    const int y = y0 + r;
    if (y < 0 || y >= height_ || xa >= xe || rowStart_.empty()) {
      std::memset(line, 0, size_t(w));
      continue;
    }
    if (xa > x0) std::memset(line, 0, size_t(xa - x0));
    Checkpoint* cps = useCp ? &checkpoints_[size_t(y) * size_t(cpPerRow_)] : nullptr;
    size_t pos = rowStart_[y];
    uint64_t px = 0;
    if (cps && xa > 0) {
      const Checkpoint& cp = cps[xa / tileWidth];
      // Offset 0 marks a checkpoint not yet recorded; no run can start there, as the header comes
      // first. cp.x may lie left of the tile edge, because it is where the run covering that edge
      // begins.
      if (cp.offset != 0) {
        pos = cp.offset;
        px = cp.x;
      }
    }
    uint64_t nextEdge = 0;
    // The first tile edge at or after px. With tiles of 256, px 300 gives 512. Edge 0 is left out,
    // since rowStart_ already serves it.
    if (cps) nextEdge = std::max<uint64_t>(uint64_t(tileWidth), (px + tileWidth - 1) / tileWidth * tileWidth);
    const uint8_t* data = file_.data();
    const size_t limit = dataLimit_;
    while (px < uint64_t(xe) && pos < limit) {
      const size_t runStart = pos;
      uint8_t b = data[pos++];
      if (b == 0) break;
      const uint8_t value = uint8_t((b & valueMask_) >> valueShift_);
      uint64_t count = b & countMask_;
      while ((b & 0x80) && pos < limit) {
        b = data[pos++];
        // The cap stops a very long count from overflowing; its remaining bytes are still consumed
        // so that the next run starts in the right place.
        if (count < kCountCap) count = count * 128 + (b & 0x7f);
      }
      // The file stores the run length less one, so a count of 0 is one pixel.
      uint64_t n = count + 1;
      if (px + n > uint64_t(width_)) n = uint64_t(width_) - px;
      if (cps) {
        // One run may cover several edges: with tiles of 256, a run of 400 pixels from 200 sets
        // the checkpoints at 256 and 512, both to its own start at 200.
        while (nextEdge < px + n) {
          size_t k = size_t(nextEdge / tileWidth);
          if (k < size_t(cpPerRow_)) cps[k] = {uint32_t(runStart), uint32_t(px)};
          nextEdge += tileWidth;
        }
      }
      // Only the part of the run inside the wanted columns is written; runs further left are
      // parsed just to advance px.
      const uint64_t a = std::max<uint64_t>(px, uint64_t(xa));
      const uint64_t e = std::min<uint64_t>(px + n, uint64_t(xe));
      if (a < e) std::memset(line + (a - x0), value, size_t(e - a));
      px += n;
    }
    // The row ended before the wanted columns did, so the remainder is cleared instead of keeping
    // old buffer contents.
    if (px < uint64_t(xe)) {
      const uint64_t a = std::max<uint64_t>(px, uint64_t(xa));
      std::memset(line + (a - x0), 0, size_t(uint64_t(xe) - a));
    }
    if (xe < x0 + w) std::memset(line + (xe - x0), 0, size_t(x0 + w - xe));
  }
}

}  // namespace bw::mtsdk
