#pragma once
// The text header of a BSB/KAP raster chart (and of the .HDR header of a PCX tile set):
// records like "BSB/NA=Tasman Bay,NU=NZ61401,RA=10517,6966,DU=254" up to the byte 0x1A.
// A record continues on the next physical line when that line starts with blanks.
// Pure: no files, no windows; the caller hands over the bytes.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bw::mtsdk {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// The palettes a chart may carry, in the order the SDK numbers them.
enum class PaletteKind { RGB = 0, DAY, DSK, NGT, NGR, GRY, PRC, PRG };
inline constexpr int kPaletteKinds = 8;
const char* paletteName(PaletteKind k);

// A palette: entry n is colour n as the header numbers it (from 1); entry 0 is unused.
struct Palette {
  std::vector<Rgb> entries;   // size = highest index + 1
  std::vector<bool> present;  // which indices the header gave
  int count() const { return entries.empty() ? 0 : int(entries.size()) - 1; }
};

struct RefPoint {
  double x = 0, y = 0, lat = 0, lon = 0;
};

struct LatLon {
  double lat = 0, lon = 0;
};

// Polynomial coefficients of WPX/WPY (position to pixel) or PWX/PWY (pixel to position):
// c0 + c1 a + c2 b + c3 a² + c4 ab + c5 b² + c6 a³ + c7 a²b + c8 ab² + c9 b³.
struct Polynomial {
  int order = 0;
  std::vector<double> c;
  bool valid() const;
  double eval(double a, double b) const;
};

struct BsbHeader {
  // Every record as read, continuation lines joined with "," (key = first three letters).
  std::vector<std::pair<std::string, std::string>> records;

  std::string name;                           // BSB/NA
  std::string number;                         // BSB/NU
  int width = 0, height = 0;                  // BSB/RA
  int drawingUnits = 0;                       // BSB/DU (pixels per inch)
  int scale = 0;                              // KNP/SC
  std::string datum;                          // KNP/GD
  std::string projection;                     // KNP/PR
  double projectionParameter = 0;             // KNP/PP
  double projectionInterval = 0;              // KNP/PI
  double skew = 0;                            // KNP/SK, degrees
  double textAngle = 0;                       // KNP/TA
  std::string depthUnits;                     // KNP/UN
  std::string soundingDatum;                  // KNP/SD or KNQ/SC
  std::string verticalDatum;                  // KNQ/VC
  double stdParallel1 = 0, stdParallel2 = 0;  // KNQ/P2, P3 (conic projections)
  bool hasStdParallels = false;
  std::string editionNumber;      // CED/SE
  std::string editionDate;        // CED/ED
  std::string ntmEdition;         // NTM/NE
  std::string ntmDate;            // NTM/ND
  std::string version;            // VER
  std::string copyright;          // CRR (all its lines)
  std::string agency;             // ORG
  std::string vendor;             // MFR
  std::string fileNameField;      // FN= of any record (a PCX set may name its tiles' base)
  int colourBits = 0;             // IFM
  int ost = 0;                    // OST
  double dtmLat = 0, dtmLon = 0;  // DTM, seconds of arc
  std::array<Palette, kPaletteKinds> palettes;
  std::vector<RefPoint> refs;
  std::vector<LatLon> border;  // PLY
  Polynomial wpx, wpy, pwx, pwy;
  std::vector<std::array<double, 4>> residuals;  // ERR

  const Palette& palette(PaletteKind k) const { return palettes[size_t(k)]; }
  std::optional<std::string> field(const std::string& key, const std::string& name) const;
};

// Reads the header text. `end` receives the offset of the 0x1A that ends it (or the size
// when there is none). Returns an error text, empty on success; the header is then usable
// but may lack fields the caller needs (it checks width, height and palette itself).
std::string parseBsbHeader(std::span<const uint8_t> data, BsbHeader& out, size_t* end = nullptr);

}  // namespace bw::mtsdk
