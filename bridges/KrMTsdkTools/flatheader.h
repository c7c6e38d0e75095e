#pragma once
// FlatChartHeader: the SDK's chart header turned into one 6808-byte record without
// pointers, written field by field, little-endian. Also the small readers of the SDK's
// header block that the other exports share.
#include <cstddef>
#include <cstdint>
#include <string>

namespace bw::bridge {

inline constexpr size_t kFlatChartHeaderSize = 6808;
inline constexpr size_t kFlatTextSlot = 256;

// Offsets of the record's fields that the program reads.
namespace flat {
inline constexpr int kKind = 4;
inline constexpr int kWidth = 8;
inline constexpr int kHeight = 12;
inline constexpr int kTileWidth = 16;
inline constexpr int kTileHeight = 20;
inline constexpr int kTilesAcross = 24;
inline constexpr int kTilesDown = 28;
inline constexpr int kScale = 32;
inline constexpr int kAlwaysZero = 590;
inline constexpr int kDatum = 612;
inline constexpr int kBorderCount = 1742;
inline constexpr int kFirstBorderPoint = 1744;
inline constexpr int kChartName = 1816;
inline constexpr int kChartNumber = 2076;
inline constexpr int kBaseName = 2864;
inline constexpr int kExtension = 3124;
inline constexpr int kEditionNumber = 3384;
inline constexpr int kEditionDate = 3644;
inline constexpr int kExpirationDate = 4684;
inline constexpr int kAgency = 5216;
inline constexpr int kVendor = 5476;
}  // namespace flat

// Flattens the SDK header block `sdk` into `record` (which is first cleared).
void flattenSdkHeader(const uint8_t* sdk, uint8_t* record);

// Tiles across or down: the quotient rounded to single precision, then up to a whole number.
int32_t tilesFor(int32_t size, int32_t tile);

// Readers of the SDK header block; every offset is checked against the block's size.
int32_t sdkInt32(const uint8_t* sdk, int offset);
int16_t sdkInt16(const uint8_t* sdk, int offset);
double sdkDouble(const uint8_t* sdk, int offset);
// The text whose offset stands at `offset` ("" when none); never reads past the block.
std::string sdkText(const uint8_t* sdk, int offset);
// The border point list: its count and its start (nullptr when absent or damaged).
const uint8_t* sdkBorder(const uint8_t* sdk, int& count);

}  // namespace bw::bridge
