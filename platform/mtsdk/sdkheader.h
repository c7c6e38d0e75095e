#pragma once
// The layout of the SDK's chart header block and of its tile bitmaps.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mtsdk/bsbchart.h"

namespace bw::mtsdk {

// Byte offsets of the header block's fields. Text fields and the border list hold a
// 32-bit offset from the block's start (0 = none).
namespace sdk {
inline constexpr int kBlockSize = 0;               // int32: size of the whole block
inline constexpr int kKind = 4;                    // int32: ChartKind
inline constexpr int kWidth = 8;                   // int32
inline constexpr int kHeight = 12;                 // int32
inline constexpr int kTileWidth = 16;              // int32
inline constexpr int kTileHeight = 20;             // int32
inline constexpr int kScale = 24;                  // int32
inline constexpr int kColourBits = 28;             // int32
inline constexpr int kColours = 32;                // int32: colours of the RGB palette
inline constexpr int kRefCount = 36;               // int32
inline constexpr int kDrawingUnits = 40;           // int32: BSB/DU
inline constexpr int kVersion = 44;                // int16: VER x 100
inline constexpr int kOst = 46;                    // int16
inline constexpr int kFirstRow = 80;               // int32: offset of the first row in the file
inline constexpr int kFileSize = 84;               // int32
inline constexpr int kPath = 88;                   // text: the path as opened
inline constexpr int kProjectionCode = 92;         // int32: 1 Mercator, 2 transverse Mercator, 3 polyconic, 4 Lambert
inline constexpr int kProjection = 96;             // text
inline constexpr int kPalettes = 100;              // int16: palettes present
inline constexpr int kGeorefSource = 104;          // int32: 1 the chart's polynomials, 2 fitted to REF points, 0 none
inline constexpr int kPolynomialOrder = 108;       // int32
inline constexpr int kResidualCount = 112;         // int32: ERR lines
inline constexpr int kPaletteInUse = 116;          // int32
inline constexpr int kDatum = 124;                 // text
inline constexpr int kSoundingDatum = 128;         // text
inline constexpr int kDepthUnits = 148;            // text
inline constexpr int kProjectionParameters = 156;  // 6 x f64: PP, PI, SK, TA, P2, P3
inline constexpr int kVerticalDatum = 204;         // text
inline constexpr int kDtmLat = 212;                // f64, seconds
inline constexpr int kDtmLon = 220;                // f64, seconds
inline constexpr int kHasBorder = 228;             // int16
inline constexpr int kBorderCount = 230;           // int16
inline constexpr int kBorderList = 232;            // offset of kBorderCount GeoPoints
inline constexpr int kTilesAcross = 236;           // int32
inline constexpr int kTilesDown = 240;             // int32
inline constexpr int kPP = 244;                    // f64
inline constexpr int kSkew = 252;                  // f64
inline constexpr int kTextAngle = 260;             // f64
inline constexpr int kName = 276;                  // text
inline constexpr int kNumber = 280;                // text
inline constexpr int kInsetName = 284;             // text
inline constexpr int kInsetNumber = 292;           // text
inline constexpr int kInsetCount = 296;            // int32
inline constexpr int kBaseName = 300;              // text: file base name, base of PCX tile names
inline constexpr int kExtension = 304;             // text
inline constexpr int kEditionNumber = 308;         // text
inline constexpr int kEditionDate = 312;           // text
inline constexpr int kNtmEdition = 316;            // text
inline constexpr int kNtmDate = 320;               // text
inline constexpr int kVersionText = 324;           // text
inline constexpr int kExpirationDate = 328;        // text
inline constexpr int kCopyright = 332;             // text
inline constexpr int kColourBits16 = 336;          // int16
inline constexpr int kAgency = 356;                // text
inline constexpr int kVendor = 360;                // text
inline constexpr int kPaletteName = 368;           // text
inline constexpr int kTileFolder = 392;            // text
inline constexpr int kFixedSize = 412;
}  // namespace sdk

// Builds the header block of an open chart.
std::vector<uint8_t> buildSdkHeader(const BsbChart& chart);

// A tile as a packed 8- or 24-bit device-independent bitmap in a new global memory block;
// returns its handle, 0 when memory runs out. Chart colour n is bitmap colour n; colour 0
// (no data, and the part of an edge tile beyond the chart) is white in day palettes and
// black in the dark ones.
int32_t makeTileBitmap(const Tile& tile, const Palette& palette, PaletteKind kind);

}  // namespace bw::mtsdk
