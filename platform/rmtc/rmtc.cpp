/*
 * Opens charts and hands them out through C calls as positive integer handles plus the address of
 * a packed header block built at opening. The handle calls look a chart up by number; the
 * coordinate and record calls find it by comparing the header address they are given with the
 * blocks of the open charts. One process-wide state holds the charts, the live georeference
 * records and the last error, and the exported calls take its mutex before touching it. Helpers
 * that receive that state expect the mutex to be held already, because it is not recursive.
 */
#include "platform/rmtc/rmtc.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/mtsdk/bsbchart.h"
#include "platform/mtsdk/mtsdk.h"
#include "platform/mtsdk/sdkheader.h"
#include "platform/rmtc/kitheader.h"

using namespace bw::mtsdk;
namespace kit = bw::rmtc::kit;

namespace {

// Callers hold the addresses of both blocks until RMI_Close, so neither vector may be resized or
// reassigned once the chart is open.
struct KitChart {
  BsbChart chart;
  std::vector<uint8_t> header;     // the kit's block
  std::vector<uint8_t> sdkHeader;  // the chart SDK's block, for RMI_GetOldStyleHeader
};

struct GeoRecord {
  // Kept for comparison only and not dereferenced: it outlives the chart when the chart is closed
  // before the record is freed.
  const uint8_t* header = nullptr;
  // A copy of the chart's points, so it stays readable after RMI_Close.
  std::vector<RefPoint> points;
};

struct Kit {
  std::mutex mutex;
  std::map<int32_t, std::unique_ptr<KitChart>> charts;
  // Records not yet freed. A pointer from a caller is looked up here before it is dereferenced or
  // deleted.
  std::set<GeoRecord*> records;
  int32_t next = 0;
  // Code and text of the latest failure passed to setError; a later success does not clear them.
  int32_t lastCode = 0;
  std::string lastText;
};

Kit& kitState() {
  static Kit k;
  return k;
}

void setError(Kit& k, int32_t code, std::string text) {
  k.lastCode = code;
  k.lastText = std::move(text);
}

// Builds a block of kFixedSize zero bytes with variable data appended behind it. Fields for texts
// and points hold the offset from the start of the block, not an address, and stay 0 when there is
// nothing to point at. Numbers are stored low byte first whatever the host's byte order.
class Writer {
 public:
  Writer() : b_(kit::kFixedSize, 0) {}
  // Values out of range are clamped rather than wrapped: 40000 is stored as 32767, bytes FF 7F.
  void i16(int off, int v) {
    uint16_t u = uint16_t(int16_t(std::clamp(v, -32768, 32767)));
    b_[off] = uint8_t(u);
    b_[off + 1] = uint8_t(u >> 8);
  }
  void i32(int off, int64_t v) { put32(off, uint32_t(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)))); }
  void f32(int off, double v) {
    float f = float(v);
    uint32_t u;
    std::memcpy(&u, &f, 4);
    put32(off, u);
  }
  void text(int off, const std::string& s) {
    if (s.empty()) return;
    // The offset must be taken before the text is appended. With 400 bytes so far, "WGS84" starts
    // at 400 and, with its closing zero, the next text starts at 406.
    put32(off, uint32_t(b_.size()));
    b_.insert(b_.end(), s.begin(), s.end());
    b_.push_back(0);
  }
  void inlineText(int off, const std::string& s, size_t slot) {
    // At most slot - 1 bytes are copied, so the last byte keeps the zero from the constructor and
    // ends the text.
    std::memcpy(&b_[off], s.data(), std::min(s.size(), slot - 1));
  }
  // Pads to a multiple of 8 from the start of the block, then appends four doubles: a block of 301
  // bytes grows to 304, and 304 goes into the field.
  void point(int off, const GeoPoint& p) {
    while (b_.size() % 8) b_.push_back(0);
    put32(off, uint32_t(b_.size()));
    for (double v : {p.lat, p.lon, p.y, p.x}) {
      uint64_t u;
      std::memcpy(&u, &v, 8);
      for (int i = 0; i < 8; ++i) b_.push_back(uint8_t(u >> (8 * i)));
    }
  }
  // Must come last: the size counts everything appended, and the move leaves the writer without
  // its buffer.
  std::vector<uint8_t> finish() {
    put32(kit::kBlockSize, uint32_t(b_.size()));
    return std::move(b_);
  }

 private:
  void put32(int off, uint32_t u) {
    for (int i = 0; i < 4; ++i) b_[size_t(off) + i] = uint8_t(u >> (8 * i));
  }
  std::vector<uint8_t> b_;
};

std::vector<uint8_t> buildKitHeader(const BsbChart& c, int32_t handle) {
  const BsbHeader& h = c.header();
  Writer w;
  w.i16(kit::kVersion, 3);
  w.i16(kit::kKind, c.kind());
  w.i32(kit::kWidth, c.width());
  w.i32(kit::kHeight, c.height());
  w.i32(kit::kTileWidth, c.tileWidth());
  w.i32(kit::kTileHeight, c.tileHeight());
  w.i32(kit::kScale, h.scale);
  const double proj[4] = {h.projectionParameter, h.projectionInterval, h.skew, h.textAngle};
  for (int i = 0; i < 4; ++i) w.f32(kit::kProjection + 4 * i, proj[i]);
  w.i16(kit::kColourBits, c.kind() == kChartKap ? c.colourBits() : 8);
  w.i16(kit::kColours, h.palette(PaletteKind::RGB).count());
  w.i32(kit::kRefCount, int64_t(h.refs.size()));
  w.i32(kit::kBorderCount, int64_t(h.border.size()));
  w.text(kit::kDatum, h.datum);
  w.i32(kit::kDrawingUnits, h.drawingUnits);
  w.text(kit::kProjectionName, h.projection);
  w.i16(kit::kOst, h.ost);
  // Stays 0 when the version text does not start with a number. Adding 0.5 before the cut to int
  // rounds to nearest, so "3.07" gives 307 even if the product falls just below it.
  double ver = 0;
  std::from_chars(h.version.data(), h.version.data() + h.version.size(), ver);
  w.i16(kit::kVersion100, int(ver * 100 + 0.5));
  w.i32(kit::kTilesAcross, c.tilesAcross());
  w.i32(kit::kTilesDown, c.tilesDown());
  w.i32(kit::kFirstRow, int64_t(c.firstRowOffset()));
  w.i32(kit::kFileSize, int64_t(c.fileSize()));
  w.i32(kit::kHandle, handle);
  w.text(kit::kNumber, h.number);
  w.text(kit::kName, h.name);
  w.text(kit::kSoundingDatum, h.soundingDatum);
  if (!h.border.empty()) {
    GeoPoint g;
    g.lat = h.border[0].lat;
    g.lon = h.border[0].lon;
    c.georef().latLonToPixel(g.lat, g.lon, g.x, g.y);
    w.point(kit::kFirstBorderPoint, g);
  }
  w.f32(kit::kDtm, h.dtmLat);
  w.f32(kit::kDtm + 4, h.dtmLon);
  w.text(kit::kPath, c.path());
  w.text(kit::kEditionDate, h.editionDate);
  w.text(kit::kCopyright, h.copyright);
  w.text(kit::kDepthUnits, h.depthUnits);
  w.text(kit::kEditionNumber, h.editionNumber);
  w.text(kit::kVersionText, h.version);
  w.text(kit::kNtmEdition, h.ntmEdition);
  w.text(kit::kNtmDate, h.ntmDate);
  w.text(kit::kPaletteName, paletteName(c.paletteKind()));
  w.text(kit::kAgency, h.agency);
  w.text(kit::kVendor, h.vendor);
  w.f32(kit::kSkew, h.skew);
  w.f32(kit::kSkew + 4, h.textAngle);
  w.inlineText(kit::kExtension, c.extension(), 16);
  return w.finish();
}

// Compares addresses only, so a stale or foreign header address is never read; it simply finds no
// chart.
KitChart* byHeader(Kit& k, intptr_t header) {
  for (auto& [h, c] : k.charts) {
    if (reinterpret_cast<intptr_t>(c->header.data()) == header) return c.get();
  }
  return nullptr;
}

GeoPoint* asPoint(intptr_t p) { return reinterpret_cast<GeoPoint*>(p); }

}  // namespace

extern "C" {

int32_t RMI_GetHeaderAndOpen(intptr_t path, intptr_t flags, intptr_t headerVariable) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  auto* var = reinterpret_cast<const void**>(headerVariable);
  // Cleared first so that a failed opening leaves a null header address behind.
  if (var) *var = nullptr;
  const char* p = reinterpret_cast<const char*>(path);
  if (!p || !*p) {
    setError(k, kSdkCannotOpen, "No chart file was given");
    return 0;
  }
  auto c = std::make_unique<KitChart>();
  std::string e = c->chart.open(p, (flags & kOpenWithTiles) != 0);
  if (!e.empty()) {
    setError(k, kSdkBadChart, e);
    return 0;
  }
  // Steps past handles still in use and wraps from INT32_MAX to 1, so 0 remains free to mean
  // failure. The handle is settled before the header is built because the block contains it.
  do {
    k.next = k.next == INT32_MAX ? 1 : k.next + 1;
  } while (k.charts.count(k.next));
  c->header = buildKitHeader(c->chart, k.next);
  c->sdkHeader = buildSdkHeader(c->chart);
  if (var) *var = c->header.data();
  // Only the owning pointer moves into the map; the address stored in the caller's variable stays
  // good.
  k.charts.emplace(k.next, std::move(c));
  return k.next;
}

int32_t RMI_Close(intptr_t handle) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  // The range is checked before narrowing: with 64-bit arguments 4294967297 would otherwise turn
  // into handle 1. Erasing the chart also ends both of its header blocks.
  if (handle > INT32_MAX || !k.charts.erase(int32_t(handle))) {
    setError(k, kSdkBadHandle, "No chart is open with that handle");
    return 0;
  }
  return 1;
}

int32_t RMI_GetHDIBFromChart(intptr_t handle, intptr_t column, intptr_t row) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  auto it = handle > INT32_MAX ? k.charts.end() : k.charts.find(int32_t(handle));
  if (it == k.charts.end()) {
    setError(k, kSdkBadHandle, "No chart is open with that handle");
    return 0;
  }
  BsbChart& c = it->second->chart;
  std::string e;
  const Tile* t = c.tile(int(column) - 1, int(row) - 1, e);
  if (!t) {
    setError(k, kSdkBadTile, e);
    return 0;
  }
  return makeTileBitmap(*t, c.palette(), c.paletteKind());
}

int32_t RMI_GetPaletteFromChart(intptr_t handle) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  auto it = handle > INT32_MAX ? k.charts.end() : k.charts.find(int32_t(handle));
  if (it == k.charts.end()) return 0;
  const BsbChart& c = it->second->chart;
  // Charts of other kinds than KAP report 256, in step with the 8 colour bits written in their
  // header.
  return c.kind() == kChartKap ? c.palette().count() : 256;
}

int32_t RMI_LastError(intptr_t code, intptr_t buffer, intptr_t length) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  if (auto* c = reinterpret_cast<int32_t*>(code)) *c = k.lastCode;
  auto* b = reinterpret_cast<char*>(buffer);
  if (b && length > 0) {
    // One byte is kept for the closing zero, so a longer text is cut: a buffer of 10 receives at
    // most 9 characters.
    size_t n = std::min(k.lastText.size(), size_t(length - 1));
    std::memcpy(b, k.lastText.data(), n);
    b[n] = 0;
  }
  return k.lastCode;
}

int32_t RMI_GetNativeHeader(intptr_t handle) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  return handle <= INT32_MAX && k.charts.count(int32_t(handle)) ? 1 : 0;
}

int32_t RMI_GetOldStyleHeader(intptr_t handle, intptr_t headerVariable) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  auto it = handle > INT32_MAX ? k.charts.end() : k.charts.find(int32_t(handle));
  auto* var = reinterpret_cast<const void**>(headerVariable);
  if (it == k.charts.end() || !var) return 0;
  *var = it->second->sdkHeader.data();
  return 1;
}

static int32_t xyToLatLon(intptr_t point, intptr_t header, bool test) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  KitChart* c = byHeader(k, header);
  GeoPoint* p = asPoint(point);
  if (!c || !p || !c->chart.georef().valid()) return 0;
  // The far edges count as inside: on a chart 1000 wide, x = 1000 passes and 1000.5 is refused.
  if (test && (p->x < 0 || p->y < 0 || p->x > c->chart.width() || p->y > c->chart.height())) return 0;
  if (!c->chart.georef().pixelToLatLon(p->x, p->y, p->lat, p->lon)) return 0;
  return 1;
}

static int32_t latLonToXY(intptr_t point, intptr_t header, bool test) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  KitChart* c = byHeader(k, header);
  GeoPoint* p = asPoint(point);
  if (!c || !p || !c->chart.georef().valid()) return 0;
  // The result goes to locals first, so a refused point keeps the x and y the caller had.
  double x, y;
  if (!c->chart.georef().latLonToPixel(p->lat, p->lon, x, y)) return 0;
  if (test && (x < 0 || y < 0 || x > c->chart.width() || y > c->chart.height())) return 0;
  p->x = x;
  p->y = y;
  return 1;
}

int32_t RMI_GEO_XYToLatLon2(intptr_t point, intptr_t header) { return xyToLatLon(point, header, true); }
int32_t RMI_GEO_XYToLatLon2NoTest(intptr_t point, intptr_t header) { return xyToLatLon(point, header, false); }
int32_t RMI_GEO_LatLonToXY2(intptr_t point, intptr_t header) { return latLonToXY(point, header, true); }
int32_t RMI_GEO_LatLonToXY2NoTest(intptr_t point, intptr_t header) { return latLonToXY(point, header, false); }

int32_t RMI_TCHEADEXT2GEOHEAD2(intptr_t header, intptr_t recordVariable, intptr_t maxPoints, intptr_t) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  KitChart* c = byHeader(k, header);
  auto* var = reinterpret_cast<GeoRecord**>(recordVariable);
  if (!c || !var) return 0;
  auto* r = new GeoRecord;
  r->header = c->header.data();
  r->points = c->chart.header().refs;
  // Keeps the first points only: a limit of 4 on 12 points leaves 4, while 0 or less keeps them
  // all.
  if (maxPoints > 0 && r->points.size() > size_t(maxPoints)) r->points.resize(size_t(maxPoints));
  k.records.insert(r);
  *var = r;
  return int32_t(r->points.size());
}

int32_t RMI_GEOHEAD2TCHEADEXT2(intptr_t record, intptr_t header) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  auto* r = reinterpret_cast<GeoRecord*>(record);
  if (!k.records.count(r)) return 0;
  // A matching address is not enough; the chart must still be open, so after RMI_Close the answer
  // is 0.
  return reinterpret_cast<intptr_t>(r->header) == header && byHeader(k, header) ? 1 : 0;
}

int32_t RMI_FreeGEOHEAD2(intptr_t record) {
  Kit& k = kitState();
  std::lock_guard lock(k.mutex);
  auto* r = reinterpret_cast<GeoRecord*>(record);
  // Leaving the set comes before the delete, and a pointer that is not in the set is not deleted.
  if (!k.records.erase(r)) return 0;
  delete r;
  return 1;
}
}
