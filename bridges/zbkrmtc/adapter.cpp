// The kit wrappers and the flattening of the kit's header.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "bridges/zbkrmtc/zbkrmtc.h"
#include "platform/rmtc/rmtc.h"

namespace bw::adapter {

namespace {

// Assembles the value byte by byte, so the pointer needs no alignment and the result does not
// depend on the host's byte order.
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
// Record offsets such as 28 and 44 are not multiples of 8, so the double goes out as single bytes,
// lowest first, and not through a double pointer.
void putF64(uint8_t* p, double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(u >> (8 * i));
}
float f32At(const uint8_t* p) {
  uint32_t u = le32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// End of the kit header's fixed part: the last field read from it is the 16-byte text at 280, and
// 280 + 16 = 296.
constexpr uint32_t kKitFixed = 296;

// A stated size below the fixed part counts as 296, so the block must really hold at least that
// many bytes.
uint32_t blockSize(const uint8_t* k) { return std::max(le32(k + 4), kKitFixed); }

// The text at a kit offset, cut at the block's end.
std::string kitText(const uint8_t* k, int offset) {
  uint32_t at = le32(k + offset);
  uint32_t size = blockSize(k);
  // Offset 0 means no text. The second test also keeps size - at below from wrapping round.
  if (at == 0 || at >= size) return std::string();
  const void* z = std::memchr(k + at, 0, size - at);
  size_t n = z ? size_t(static_cast<const uint8_t*>(z) - (k + at)) : size - at;
  return std::string(reinterpret_cast<const char*>(k + at), n);
}

// Byte offsets in the record and in the kit header. The width counts only in kCopies; kWidened
// leaves it 0 because its loop turns 4 bytes into 8.
struct Copy {
  int to, from, width;
};
constexpr Copy kCopies[] = {
    {0, 0, 2},     {2, 2, 2},      {4, 4, 4},      {8, 8, 4},     {12, 12, 4},   {16, 16, 4},    {20, 20, 4},
    {24, 24, 4},   {60, 44, 2},    {62, 46, 2},    {64, 52, 4},   {68, 56, 4},   {72, 64, 4},    {76, 72, 2},
    {78, 74, 2},   {80, 76, 4},    {84, 80, 4},    {88, 84, 4},   {92, 88, 4},   {96, 92, 4},    {100, 100, 4},
    {104, 104, 4}, {108, 112, 36}, {144, 152, 16}, {160, 168, 2}, {162, 170, 2}, {212, 184, 24}, {236, 220, 4},
    {240, 228, 4}, {244, 252, 2},  {246, 254, 2},  {248, 256, 4}, {252, 268, 4},
};
// Single-precision kit values widened: record offset, kit offset.
constexpr Copy kWidened[] = {{28, 28, 0},   {36, 32, 0},   {44, 36, 0},   {52, 40, 0},
                             {196, 176, 0}, {204, 180, 0}, {256, 272, 0}, {264, 276, 0}};
// Seventeen text slots lie end to end from 408. Their sizes add up to 1008, so the last one ends
// at 1416, exactly where the tile counts begin; changing a size moves every later slot.
constexpr int kSlotSizes[17] = {16, 16, 64, 128, 64, 256, 32, 128, 16, 16, 16, 16, 16, 16, 128, 64, 16};
// Kit fields holding each text's offset, in slot order; -1 marks the text stored inline at 280.
constexpr int kSlotSources[17] = {60, 68, 96, 108, 148, 208, 212, 216, 224, 232, 236, 240, 244, 248, 260, 264, -1};

}  // namespace

// Adds 0.95 and truncates: 1034 / 256 = 4.04 gives 4, while 1040 / 256 = 4.06 gives 5. The result
// keeps only 16 signed bits, so 32768 tiles come out as -32768.
int32_t adapterTiles(int32_t size, int32_t tile) {
  if (tile == 0) return 0;
  const double q = double(size) / double(tile) + double(0.95f);
  return int32_t(int16_t(uint16_t(int64_t(std::trunc(q)))));
}

// Clears the record first, so a field without a source stays zero and every text slot is already
// terminated. Kit fields holding offsets are not copied; what they point to is placed in the
// record instead.
void flattenKitHeader(const uint8_t* k, uint8_t* r) {
  std::memset(r, 0, kAdapterChartHeaderSize);
  put16(r + 1424, 99);
  r[1426] = 'v';
  r[1427] = 'b';
  put32(r + 1416, uint32_t(adapterTiles(int32_t(le32(k + 8)), int32_t(le32(k + 16)))));
  put32(r + 1420, uint32_t(adapterTiles(int32_t(le32(k + 12)), int32_t(le32(k + 20)))));
  for (const Copy& c : kCopies) std::memcpy(r + c.to, k + c.from, size_t(c.width));
  for (const Copy& c : kWidened) putF64(r + c.to, double(f32At(k + c.from)));
  // The 32 bytes the kit's field at 172 points to.
  uint32_t at = le32(k + 172);
  // The sum is taken in 64 bits because an offset near 4 GB would wrap in 32 and pass the test. If
  // the range does not fit, the record's 32 bytes stay zero.
  if (at != 0 && uint64_t(at) + 32 <= blockSize(k)) std::memcpy(r + 164, k + at, 32);
  int slot = 408;
  for (int i = 0; i < 17; ++i) {
    put32(r + 272 + 4 * i, uint32_t(kSlotSizes[i]));
    std::string t;
    if (kSlotSources[i] >= 0) {
      t = kitText(k, kSlotSources[i]);
    } else {
      const char* in = reinterpret_cast<const char*>(k + 280);
      t.assign(in, strnlen(in, 16));
    }
    // One byte of each slot is kept for the ending zero, so a 16-byte slot holds at most 15
    // characters.
    size_t n = std::min(t.size(), size_t(kSlotSizes[i] - 1));
    std::memcpy(r + slot, t.data(), n);
    // Stores the length after the cut, not that of the kit's text.
    put32(r + 340 + 4 * i, uint32_t(strnlen(reinterpret_cast<const char*>(r + slot), size_t(kSlotSizes[i]))));
    slot += kSlotSizes[i];
  }
}

}  // namespace bw::adapter

extern "C" {

// The plain forwards hand arguments and result through unchanged.
intptr_t vbRMI_Close(intptr_t a) { return RMI_Close(a); }
intptr_t vbRMI_FreeGEOHEAD2(intptr_t a) { return RMI_FreeGEOHEAD2(a); }
intptr_t vbRMI_GetNativeHeader(intptr_t a) { return RMI_GetNativeHeader(a); }
intptr_t vbRMI_GetPaletteFromChart(intptr_t a) { return RMI_GetPaletteFromChart(a); }
intptr_t vbRMI_GEOHEAD2TCHEADEXT2(intptr_t a, intptr_t b) { return RMI_GEOHEAD2TCHEADEXT2(a, b); }
intptr_t vbRMI_GEO_LatLonToXY2(intptr_t a, intptr_t b) { return RMI_GEO_LatLonToXY2(a, b); }
intptr_t vbRMI_GEO_LatLonToXY2NoTest(intptr_t a, intptr_t b) { return RMI_GEO_LatLonToXY2NoTest(a, b); }
intptr_t vbRMI_GEO_XYToLatLon2(intptr_t a, intptr_t b) { return RMI_GEO_XYToLatLon2(a, b); }
intptr_t vbRMI_GEO_XYToLatLon2NoTest(intptr_t a, intptr_t b) { return RMI_GEO_XYToLatLon2NoTest(a, b); }
intptr_t vbRMI_GetOldStyleHeader(intptr_t a, intptr_t b) { return RMI_GetOldStyleHeader(a, b); }
intptr_t vbRMI_TCHEADEXT2GEOHEAD2(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  return RMI_TCHEADEXT2GEOHEAD2(a, b, c, d);
}

intptr_t vbRMI_GetHeaderAndOpen(intptr_t first, intptr_t second, intptr_t headerVariable, uint8_t* record) {
  int32_t r = RMI_GetHeaderAndOpen(first, second, headerVariable);
  auto* var = reinterpret_cast<const uint8_t**>(headerVariable);
  // Any non-zero result counts as opened. The variable is read only after the call, and on failure
  // the record is left untouched.
  if (r != 0 && record && var && *var) bw::adapter::flattenKitHeader(*var, record);
  return r;
}

intptr_t vbRMI_GetHDIBFromChart(intptr_t handle, intptr_t column, intptr_t row, const uint8_t* record) {
  if (handle == 0 || !record) return 0;
  // Columns and rows count from 1 and are cut to 16 bits before the test, so 65537 is taken as 1.
  const uint32_t col = uint16_t(column), rw = uint16_t(row);
  const int32_t across = int32_t(record[1416] | record[1417] << 8 | record[1418] << 16 | uint32_t(record[1419]) << 24);
  const int32_t down = int32_t(record[1420] | record[1421] << 8 | record[1422] << 16 | uint32_t(record[1423]) << 24);
  // Widened to 64 bits so that a negative tile count stays negative and refuses every tile;
  // compared as unsigned it would look huge.
  if (col < 1 || rw < 1 || int64_t(col) > across || int64_t(rw) > down) return 0;
  return RMI_GetHDIBFromChart(handle, col, rw);
}

uint16_t vbRMI_LastError(intptr_t first, char* buffer, intptr_t third) {
  RMI_LastError(first, reinterpret_cast<intptr_t>(buffer), third);
  if (!buffer || third <= 0) return 0;
  // The kit's own result is dropped; the length is measured in the buffer, at most third bytes.
  return uint16_t(strnlen(buffer, size_t(third)));
}

int32_t vbrmtcVersionNr() { return 1000; }

int32_t vbrmtcVersionText(char* buffer, int32_t length) {
  // 48 characters: the library, a build note, the version.
  static const char kText[] = "ZBKrmtc (Brimwave chart adapter)     Version 1.0";
  static_assert(sizeof(kText) - 1 == 48);
  if (!buffer || length <= 1) return 0;
  // Length 10 gives 9 characters. Length 60 gives all 48 and then 11 zero bytes, leaving the last
  // byte untouched.
  const int32_t n = std::min(length - 1, 48);
  std::memcpy(buffer, kText, size_t(n));
  if (length - 1 > 48) std::memset(buffer + 48, 0, size_t(length - 1 - 48));
  return n;
}
}
