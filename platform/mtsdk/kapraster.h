#pragma once
// The picture part of a KAP file: after the header's 0x1A 0x00 comes one byte with the
// number of bits per colour index, then one run-length coded row after another (row number
// as a 7-bit-group number, runs, a 0 byte), and at the end a table of the rows' offsets
// (big-endian 32-bit), whose own offset stands in the file's last four bytes.
//
// Opening checks every row once (row numbers, runs ending inside the file, colour indices
// inside the palette), using the offset table when it is sound and finding the rows by
// scanning when it is missing or damaged. Any tile can then be decoded on its own: each
// row remembers where its runs cross tile edges, so a row is parsed from its start once.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bw::mtsdk {

class KapRaster {
 public:
  // `file` must outlive the raster. `headerEnd` is where the 0x1A of the header stands.
  // `height` may shrink by one for files whose offset table lacks the last, empty row.
  // Returns an error text, empty on success.
  std::string open(std::span<const uint8_t> file, size_t headerEnd, int width, int height, int paletteCount);

  int width() const { return width_; }
  int height() const { return height_; }
  int colourBits() const { return colourBits_; }
  bool usedOffsetTable() const { return usedTable_; }

  // Colour indices as the file numbers them (1 = first palette entry, 0 = no data) of
  // row y, columns x0 .. x1-1; columns outside the chart read 0.
  void decodeRow(int y, int x0, int x1, uint8_t* out);

  // A block of w x h pixels from (x0, y0), rows `stride` bytes apart; outside the chart 0.
  // `tileWidth` > 0 lets the row remember its tile edges (the block must then start on one).
  void decodeBlock(int x0, int y0, int w, int h, uint8_t* out, ptrdiff_t stride, int tileWidth = 0);

 private:
  // Parses one row from `pos` (its first run byte) and returns the offset after its 0,
  // or 0 on a fault (runs past `limit`, index past the palette).
  size_t checkRow(size_t pos, size_t limit, std::string& error, int y) const;
  // Reads the row number at `pos`; returns the position of the first run, or 0.
  size_t readRowNumber(size_t pos, size_t limit, int y) const;
  bool useOffsetTable(size_t firstRow, std::string& error);
  bool scanRows(size_t firstRow, size_t limit, std::string& error);

  struct Checkpoint {
    uint32_t offset = 0;  // run byte that covers the tile edge; 0 = not known yet
    uint32_t x = 0;       // first pixel of that run
  };

  std::span<const uint8_t> file_;
  int width_ = 0, height_ = 0, colourBits_ = 0, paletteCount_ = 0;
  int valueShift_ = 0;
  uint8_t valueMask_ = 0, countMask_ = 0;
  size_t dataLimit_ = 0;            // rows end before this offset
  std::vector<uint32_t> rowStart_;  // offset of each row's first run byte
  bool usedTable_ = false;
  int cpTileWidth_ = 0, cpPerRow_ = 0;
  std::vector<Checkpoint> checkpoints_;
};

}  // namespace bw::mtsdk
