/*
 * Turns the SDK's header block, whose texts and border points are reached through offsets inside
 * the block, into one flat record with everything at fixed places. Two tables drive the work:
 * kCopies for fields moved byte for byte and kTexts for texts that get a slot and a length.
 * flattenSdkHeader clears the record, runs the first table, computes the tile counts, then adds
 * the texts and the first border point. Texts and border points are bounded by blockSize, and the
 * sdk readers also serve the other exports directly.
 */
#include "bridges/KrMTsdkTools/flatheader.h"

#include <cmath>
#include <cstring>

namespace bw::bridge {

namespace {

// Built from single bytes, so the address needs no alignment and the host's byte order does not
// matter.
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The SDK header block's fixed part; a block that claims less is not trusted beyond it.
constexpr uint32_t kSdkFixed = 412;

// A claimed size of 100 counts as 412 and one of 5000 stays 5000, so a caller's block must have at
// least 412 readable bytes.
uint32_t blockSize(const uint8_t* sdk) {
  uint32_t n = le32(sdk);
  return n < kSdkFixed ? kSdkFixed : n;
}

// Plain fields: record offset, SDK offset, width in bytes.
struct Copy {
  int to, from, width;
};
// Both sides are little-endian, so plain byte copies do. {592, 104, 20} fills 592 to 611, right up
// to the text slot at 612. Offsets 24 and 28 are absent because the tile counts are computed.
constexpr Copy kCopies[] = {
    {0, 0, 4},      {4, 4, 4},       {8, 8, 4},       {12, 12, 4},     {16, 16, 4},    {20, 20, 4},    {32, 24, 4},
    {36, 28, 16},   {52, 44, 2},     {54, 46, 2},     {56, 80, 4},     {60, 84, 4},    {324, 92, 4},   {588, 100, 2},
    {592, 104, 20}, {1132, 132, 16}, {1408, 152, 4},  {1412, 156, 48}, {1720, 208, 4}, {1724, 212, 8}, {1732, 220, 8},
    {1740, 228, 2}, {1742, 230, 2},  {1776, 236, 4},  {1780, 240, 4},  {1784, 244, 8}, {1792, 252, 8}, {1800, 260, 8},
    {1808, 268, 8}, {2596, 288, 4},  {2860, 296, 4},  {5204, 336, 2},  {5206, 338, 2}, {5208, 340, 2}, {5210, 348, 2},
    {5212, 352, 4}, {5736, 364, 4},  {6000, 372, 20}, {6800, 404, 4},  {6804, 408, 4},
};

// Text slots: record offset of the slot (its length follows at +256), SDK offset.
struct Text {
  int to, from;
};
// A slot and its length take 256 + 4 bytes, so the slot at 612 ends where the one at 872 begins.
constexpr Text kTexts[] = {
    {64, 88},    {328, 96},   {612, 124},  {872, 128},  {1148, 148}, {1460, 204}, {1816, 276}, {2076, 280}, {2336, 284},
    {2600, 292}, {2864, 300}, {3124, 304}, {3384, 308}, {3644, 312}, {3904, 316}, {4164, 320}, {4424, 324}, {4684, 328},
    {4944, 332}, {5216, 356}, {5476, 360}, {5740, 368}, {6020, 392}, {6280, 396}, {6540, 400},
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == 25);

}  // namespace

// The offset is used as given, so callers keep it within the fixed part. A null block reads as 0.
int32_t sdkInt32(const uint8_t* sdk, int offset) { return sdk ? int32_t(le32(sdk + offset)) : 0; }

int16_t sdkInt16(const uint8_t* sdk, int offset) { return sdk ? int16_t(sdk[offset] | sdk[offset + 1] << 8) : 0; }

double sdkDouble(const uint8_t* sdk, int offset) {
  if (!sdk) return 0;
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= uint64_t(sdk[offset + i]) << (8 * i);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

std::string sdkText(const uint8_t* sdk, int offset) {
  if (!sdk) return std::string();
  const uint32_t at = le32(sdk + offset);
  const uint32_t size = blockSize(sdk);
  if (at == 0 || at >= size) return std::string();
  const void* zero = std::memchr(sdk + at, 0, size - at);
  // A text without a closing zero ends with the block: at offset 990 of a 1000-byte block it has
  // at most 10 characters.
  size_t n = zero ? size_t(static_cast<const uint8_t*>(zero) - (sdk + at)) : size - at;
  return std::string(reinterpret_cast<const char*>(sdk + at), n);
}

const uint8_t* sdkBorder(const uint8_t* sdk, int& count) {
  count = sdk ? sdkInt16(sdk, 230) : 0;
  if (!sdk) return nullptr;
  const uint32_t at = le32(sdk + 232);
  // The sum is made in 64 bits so that a huge offset cannot wrap round. Four points at 412 need a
  // block of 540 bytes. count keeps its value even when the result is null, so callers test the
  // pointer too.
  if (at == 0 || count <= 0 || uint64_t(at) + 32ull * uint64_t(count) > blockSize(sdk)) return nullptr;
  return sdk + at;
}

int32_t tilesFor(int32_t size, int32_t tile) {
  if (tile == 0) return 0;  // nothing sensible to divide by
  // 1000 pixels in tiles of 256 give 3.90625, so 4. Single precision can drop a tiny excess:
  // 16777217 over 16777216 becomes exactly 1 and gives 1, not 2.
  const float q = float(double(size) / double(tile));
  return int32_t(std::ceil(q));
}

void flattenSdkHeader(const uint8_t* sdk, uint8_t* record) {
  std::memset(record, 0, kFlatChartHeaderSize);
  if (!sdk) return;
  for (const Copy& c : kCopies) std::memcpy(record + c.to, sdk + c.from, size_t(c.width));
  putLe32(record + 24, uint32_t(tilesFor(sdkInt32(sdk, 8), sdkInt32(sdk, 16))));
  putLe32(record + 28, uint32_t(tilesFor(sdkInt32(sdk, 12), sdkInt32(sdk, 20))));
  record[590] = record[591] = 0;
  for (const Text& t : kTexts) {
    std::string s = sdkText(sdk, t.from);
    // A text longer than its slot is cut at the slot's end.
    size_t n = std::min(s.size(), kFlatTextSlot);
    std::memcpy(record + t.to, s.data(), n);
    // A text of 256 bytes or more fills its slot and leaves no closing zero, so readers need this
    // length.
    putLe32(record + t.to + kFlatTextSlot, uint32_t(n));
  }
  // The first border point, whenever the list exists.
  const uint32_t at = le32(sdk + 232);
  if (at != 0 && uint64_t(at) + 32 <= blockSize(sdk)) std::memcpy(record + 1744, sdk + at, 32);
}

}  // namespace bw::bridge
