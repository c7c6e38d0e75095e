#pragma once
// The chart-reader kit's header block. Little-endian fields at fixed offsets; a text field
// holds a 32-bit offset from the block's start to a zero-terminated text (0 = none), except
// the 16-byte text stored in the block itself at kExtension.
namespace bw::rmtc::kit {
inline constexpr int kVersion = 0;             // int16: 3
inline constexpr int kKind = 2;                // int16: 1 KAP, 5 PCX set
inline constexpr int kBlockSize = 4;           // int32
inline constexpr int kWidth = 8;               // int32
inline constexpr int kHeight = 12;             // int32
inline constexpr int kTileWidth = 16;          // int32
inline constexpr int kTileHeight = 20;         // int32
inline constexpr int kScale = 24;              // int32
inline constexpr int kProjection = 28;         // 4 x f32: PP, PI, SK, TA
inline constexpr int kColourBits = 44;         // int16
inline constexpr int kColours = 46;            // int16
inline constexpr int kRefCount = 52;           // int32
inline constexpr int kBorderCount = 56;        // int32
inline constexpr int kDatum = 60;              // text
inline constexpr int kDrawingUnits = 64;       // int32
inline constexpr int kProjectionName = 68;     // text
inline constexpr int kOst = 72;                // int16
inline constexpr int kVersion100 = 74;         // int16
inline constexpr int kTilesAcross = 76;        // int32
inline constexpr int kTilesDown = 80;          // int32
inline constexpr int kFirstRow = 84;           // int32
inline constexpr int kFileSize = 88;           // int32
inline constexpr int kHandle = 92;             // int32
inline constexpr int kNumber = 96;             // text
inline constexpr int kName = 108;              // text
inline constexpr int kSoundingDatum = 148;     // text
inline constexpr int kFirstBorderPoint = 172;  // offset of 32 bytes: the first border GeoPoint
inline constexpr int kDtm = 176;               // 2 x f32: seconds of latitude, longitude
inline constexpr int kPath = 208;              // text
inline constexpr int kEditionDate = 212;       // text
inline constexpr int kCopyright = 216;         // text
inline constexpr int kDepthUnits = 224;        // text
inline constexpr int kEditionNumber = 232;     // text
inline constexpr int kVersionText = 236;       // text
inline constexpr int kNtmEdition = 240;        // text
inline constexpr int kNtmDate = 244;           // text
inline constexpr int kPaletteName = 248;       // text
inline constexpr int kAgency = 260;            // text
inline constexpr int kVendor = 264;            // text
inline constexpr int kSkew = 272;              // 2 x f32: SK, TA
inline constexpr int kExtension = 280;         // 16 bytes in the block
inline constexpr int kFixedSize = 296;
}  // namespace bw::rmtc::kit
