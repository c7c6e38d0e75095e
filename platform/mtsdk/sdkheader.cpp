/*
 * Packs an open chart's data into one flat header block, and a decoded tile into a
 * device-independent bitmap. The header builder starts from a zeroed fixed part, sets numbers at
 * their offsets and appends texts and border points behind it, so a field left unwritten reads 0.
 * The block's size goes in last, when the tail is complete. The bitmap maker works out the full
 * size, allocates once, then fills header, colour table and rows. Numbers are written byte by
 * byte, which makes both layouts little-endian on any host.
 */
#include "platform/mtsdk/sdkheader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "platform/mtsdk/globalmemory.h"
#include "platform/mtsdk/mtsdk.h"

namespace bw::mtsdk {

namespace {

// Offsets passed in must lie inside the fixed part, since the writers do not check them.
// References to the tail are stored as offsets because the vector may move as it grows.
class BlockWriter {
 public:
  explicit BlockWriter(size_t fixed) : b_(fixed, 0) {}
  // Values outside the range are clamped, not wrapped: 40000 is stored as 32767.
  void i16(int off, int v) {
    uint16_t u = uint16_t(int16_t(std::clamp(v, -32768, 32767)));
    b_[off] = uint8_t(u);
    b_[off + 1] = uint8_t(u >> 8);
  }
  void i32(int off, int64_t v) { put32(size_t(off), uint32_t(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)))); }
  // Going through an integer puts the low byte first and needs no alignment; kDtmLat at 212, for
  // one, is not a multiple of 8.
  void f64(int off, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) b_[off + i] = uint8_t(u >> (8 * i));
  }
  void text(int off, const std::string& s) {
    if (s.empty()) return;  // an absent text reads as empty
    // The size before appending is where the text will start. With a fixed part of 412 bytes, a
    // first text of 5 characters stands at 412 and the next one at 418, after the terminator.
    put32(size_t(off), uint32_t(b_.size()));
    b_.insert(b_.end(), s.begin(), s.end());
    b_.push_back(0);
  }
  // Appends a GeoPoint list (8-byte aligned) and stores its offset.
  void points(int off, const std::vector<GeoPoint>& pts) {
    if (pts.empty()) return;
    while (b_.size() % 8) b_.push_back(0);
    put32(size_t(off), uint32_t(b_.size()));
    for (const GeoPoint& p : pts) {
      // This order must stay that of GeoPoint's members, because readers take the list as an array
      // of that struct.
      for (double v : {p.lat, p.lon, p.y, p.x}) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) b_.push_back(uint8_t(u >> (8 * i)));
      }
    }
  }
  // Ends the writer's use: the buffer is moved out. The stored size includes the padding.
  std::vector<uint8_t> finish() {
    while (b_.size() % 8) b_.push_back(0);
    put32(0, uint32_t(b_.size()));
    return std::move(b_);
  }

 private:
  void put32(size_t off, uint32_t u) {
    for (int i = 0; i < 4; ++i) b_[off + i] = uint8_t(u >> (8 * i));
  }
  std::vector<uint8_t> b_;
};

// Compares without regard to case. MERCATOR counts only at the start of the text, so "Transverse
// Mercator" falls through to the second test and gives 2. An unrecognised or empty name gives 0.
int projectionCode(const std::string& pr) {
  std::string u;
  // The cast matters because toupper is undefined for negative values, which plain char can hold
  // for non-ASCII bytes.
  for (char c : pr) u += char(std::toupper(static_cast<unsigned char>(c)));
  if (u.rfind("MERCATOR", 0) == 0) return 1;
  if (u.find("TRANSVERSE MERCATOR") != std::string::npos) return 2;
  if (u.rfind("POLYCONIC", 0) == 0) return 3;
  if (u.rfind("LAMBERT", 0) == 0) return 4;
  return 0;
}

void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void putLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

}  // namespace

std::vector<uint8_t> buildSdkHeader(const BsbChart& c) {
  const BsbHeader& h = c.header();
  BlockWriter w(sdk::kFixedSize);
  w.i32(sdk::kKind, c.kind());
  w.i32(sdk::kWidth, c.width());
  w.i32(sdk::kHeight, c.height());
  w.i32(sdk::kTileWidth, c.tileWidth());
  w.i32(sdk::kTileHeight, c.tileHeight());
  w.i32(sdk::kScale, h.scale);
  w.i32(sdk::kColourBits, c.kind() == kChartKap ? c.colourBits() : 8);
  w.i32(sdk::kColours, h.palette(PaletteKind::RGB).count());
  w.i32(sdk::kRefCount, int64_t(h.refs.size()));
  w.i32(sdk::kDrawingUnits, h.drawingUnits);
  double ver = 0;
  // When the text does not begin with a number, `ver` stays 0. Adding 0.5 rounds to the nearest
  // hundredth, so "2.0" becomes 200.
  std::from_chars(h.version.data(), h.version.data() + h.version.size(), ver);
  w.i16(sdk::kVersion, int(ver * 100 + 0.5));
  w.i16(sdk::kOst, h.ost);
  w.i32(sdk::kFirstRow, int64_t(c.firstRowOffset()));
  w.i32(sdk::kFileSize, int64_t(c.fileSize()));
  w.text(sdk::kPath, c.path());
  w.i32(sdk::kProjectionCode, projectionCode(h.projection));
  w.text(sdk::kProjection, h.projection);
  int palettes = 0;
  // Each comparison adds 0 or 1, so this counts the palettes that have colours.
  for (int k = 0; k < kPaletteKinds; ++k) palettes += h.palette(PaletteKind(k)).count() > 0;
  w.i16(sdk::kPalettes, palettes);
  w.i32(sdk::kGeorefSource, !c.georef().valid() ? 0 : c.georef().usesChartPolynomials() ? 1 : 2);
  w.i32(sdk::kPolynomialOrder, h.pwx.order);
  w.i32(sdk::kResidualCount, int64_t(h.residuals.size()));
  w.i32(sdk::kPaletteInUse, int(c.paletteKind()));
  w.text(sdk::kDatum, h.datum);
  w.text(sdk::kSoundingDatum, h.soundingDatum);
  w.text(sdk::kDepthUnits, h.depthUnits);
  const double params[6] = {h.projectionParameter, h.projectionInterval, h.skew,
                            h.textAngle,           h.stdParallel1,       h.stdParallel2};
  for (int i = 0; i < 6; ++i) w.f64(sdk::kProjectionParameters + 8 * i, params[i]);
  w.text(sdk::kVerticalDatum, h.verticalDatum);
  w.f64(sdk::kDtmLat, h.dtmLat);
  w.f64(sdk::kDtmLon, h.dtmLon);
  std::vector<GeoPoint> border;
  // Without a georeference the points are still listed, with x and y left at 0.
  for (const LatLon& p : h.border) {
    GeoPoint g;
    g.lat = p.lat;
    g.lon = p.lon;
    // A border point the georeference cannot place is left out.
    if (c.georef().valid() && !c.georef().latLonToPixel(p.lat, p.lon, g.x, g.y)) continue;
    border.push_back(g);
  }
  // The count is a 16-bit field that would be clamped by itself; cutting the list as well keeps
  // the two equal.
  if (border.size() > 32767) border.resize(32767);
  w.i16(sdk::kHasBorder, border.empty() ? 0 : 1);
  w.i16(sdk::kBorderCount, int(border.size()));
  w.points(sdk::kBorderList, border);
  w.i32(sdk::kTilesAcross, c.tilesAcross());
  w.i32(sdk::kTilesDown, c.tilesDown());
  // These three values also stand in the parameter array written above, so a change must be made
  // in both places.
  w.f64(sdk::kPP, h.projectionParameter);
  w.f64(sdk::kSkew, h.skew);
  w.f64(sdk::kTextAngle, h.textAngle);
  w.text(sdk::kName, h.name);
  w.text(sdk::kNumber, h.number);
  w.i32(sdk::kInsetCount, 0);
  w.text(sdk::kBaseName, c.baseName());
  w.text(sdk::kExtension, c.extension());
  w.text(sdk::kEditionNumber, h.editionNumber);
  w.text(sdk::kEditionDate, h.editionDate);
  w.text(sdk::kNtmEdition, h.ntmEdition);
  w.text(sdk::kNtmDate, h.ntmDate);
  w.text(sdk::kVersionText, h.version);
  w.text(sdk::kCopyright, h.copyright);
  w.i16(sdk::kColourBits16, c.kind() == kChartKap ? c.colourBits() : 8);
  w.text(sdk::kAgency, h.agency);
  w.text(sdk::kVendor, h.vendor);
  w.text(sdk::kPaletteName, paletteName(c.paletteKind()));
  w.text(sdk::kTileFolder, c.tileFolder());
  return w.finish();
}

int32_t makeTileBitmap(const Tile& t, const Palette& palette, PaletteKind kind) {
  const bool indexed = t.bits == 8;
  // A tile's own palette is used whole. Otherwise one slot is added for colour 0, so a chart
  // palette of 127 colours makes a table of 128. True-colour tiles have no table.
  const int colours = indexed ? (t.palette.empty() ? palette.count() + 1 : int(t.palette.size())) : 0;
  // An 8-bit pixel cannot address more than 256 colours.
  const int clr = std::min(colours, 256);
  // Rows are padded to a multiple of 4 bytes: a width of 254 takes 256 bytes with 8 bits and 764
  // (from 762) with 24.
  const size_t stride = indexed ? (size_t(t.width) + 3) & ~size_t(3) : (size_t(t.width) * 3 + 3) & ~size_t(3);
  const size_t size = 40 + 4 * size_t(clr) + stride * size_t(t.height);
  int32_t handle = GlobalMemAlloc(size);
  if (!handle) return 0;
  uint8_t* p = static_cast<uint8_t*>(GlobalMemLock(handle));
  putLe32(p + 0, 40);
  putLe32(p + 4, uint32_t(t.width));
  putLe32(p + 8, uint32_t(t.height));  // positive: rows bottom-up
  putLe16(p + 12, 1);
  putLe16(p + 14, uint16_t(indexed ? 8 : 24));
  putLe32(p + 16, 0);
  putLe32(p + 20, uint32_t(stride * t.height));
  putLe32(p + 32, uint32_t(clr));
  uint8_t* table = p + 40;
  if (indexed) {
    const bool dark = kind == PaletteKind::DSK || kind == PaletteKind::NGT || kind == PaletteKind::NGR;
    for (int i = 0; i < clr; ++i) {
      // A slot past the end of the chart's entries keeps a default Rgb.
      Rgb c;
      if (!t.palette.empty())
        c = t.palette[i];
      else if (i == 0)
        c = dark ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
      else if (i < int(palette.entries.size()))
        c = palette.entries[i];
      // Bitmap colour tables hold blue, green, red and a zero byte.
      table[4 * i] = c.b;
      table[4 * i + 1] = c.g;
      table[4 * i + 2] = c.r;
      table[4 * i + 3] = 0;
    }
  }
  // With no colour table this is byte 40, directly after the header.
  uint8_t* bits = table + 4 * clr;
  for (int y = 0; y < t.height; ++y) {
    // Bottom-up order: in a tile of 254 rows, row 0 goes to position 253.
    uint8_t* dst = bits + size_t(t.height - 1 - y) * stride;
    if (indexed) {
      std::memcpy(dst, &t.pixels[size_t(y) * t.width], size_t(t.width));
    } else {
      const uint8_t* src = &t.pixels[size_t(y) * t.width * 3];
      for (int x = 0; x < t.width; ++x) {
        // Tile pixels are red, green, blue; the bitmap wants blue first.
        dst[3 * x] = src[3 * x + 2];
        dst[3 * x + 1] = src[3 * x + 1];
        dst[3 * x + 2] = src[3 * x];
      }
    }
  }
  GlobalMemUnlock(handle);
  return handle;
}

}  // namespace bw::mtsdk
