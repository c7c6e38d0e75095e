#pragma once
// What the two BSB importers share, without a widget: the chart opened through the bridge
// library with its flat header read, the positions of its pixels checked, the catalogue
// descriptions, the Charts row and where it goes, and the safe copy of chart files.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "chartimport/cataloguedfile.h"  // kChartDescriptionWidth
#include "chartimport/chartinfofile.h"   // NormaliseLongitude
#include "chartimport/importcopy.h"     // CopyChartFile

namespace bw::jet {
class Database;
}

namespace bw::bsbimport {

// "UND" and a zero byte: the chart names no datum.
inline constexpr uint32_t kUndefinedDatumCode = 0x554E4400;
inline constexpr int kDescriptionWidth = kChartDescriptionWidth;
inline constexpr int kShortTextWidth = 15;

// The fields of the bridge's flat chart header the importers read.
struct ChartHeader {
  int32_t width = 0, height = 0, scale = 0;
  uint32_t datumCode = 0;
  QString depth, datumText, title, inset, fileName, fileExt, editionDate;
};

// Reads the 6808-byte flat header record. Each text slot holds 255 characters and a pad
// byte, then its 32-bit count; a count below 1 is an empty text, one beyond the slot is cut.
ChartHeader ParseFlatHeader(const uint8_t* record);
inline constexpr size_t kFlatHeaderSize = 6808;

// The chart names no datum: the code says undefined, or there is neither code nor name
// (the bridge leaves the code 0 for a header without a datum line).
bool DatumUndefined(const ChartHeader& h);
// The datum code as its characters, most significant byte first, zero bytes skipped.
QString DatumCodeText(uint32_t code);

// The position of a chart pixel (x, y), as BridgeChart::position gives it.
using PixelPosition = std::function<bool(double x, double y, double& lat, double& lon)>;

// A chart open through the bridge library for the length of one import; closed by close()
// or when it goes out of scope, on every way out.
class BridgeChart {
 public:
  BridgeChart() = default;
  ~BridgeChart();
  BridgeChart(const BridgeChart&) = delete;
  BridgeChart& operator=(const BridgeChart&) = delete;

  // The bridge's result: >= 0 open, negative the SDK's error code. Nothing when the call
  // itself could not be made (library or entry point missing).
  std::optional<int32_t> open(const QString& path);
  void close();
  bool isOpen() const { return handle_ != 0; }
  const ChartHeader& header() const { return header_; }

  // The position of chart pixel (x, y). False when the bridge gives none, when a value is
  // not finite or when the latitude lies beyond +-90; the longitude is brought into
  // -180 <= lon < 180.
  bool position(double x, double y, double& lat, double& lon) const;
  // position() as a function, for the routines that measure the chart through it.
  PixelPosition positions() const;
  // The bounding box of the chart's border in whole pixels, as the bridge gives it; the
  // whole chart when the bridge cannot be asked.
  void border(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
  const void* sdkHeader() const { return sdkHeader_; }
  // The latitudes and longitudes the border box spans: the least and greatest over its
  // four corners, so that a chart drawn turned on its picture still gets bounds that hold
  // it. Longitudes run eastwards from lonmin, kept in -180 .. 180 as the chart information
  // import keeps them, so a chart across 180° has lonmax below lonmin. 0 when done; 1 when corner (left, top) cannot be
  // placed, 2 for (right, bottom), 3 for one of the two others.
  int borderBounds(int32_t left, int32_t top, int32_t right, int32_t bottom, double& latmin, double& latmax,
                   double& lonmin, double& lonmax) const;

 private:
  int32_t handle_ = 0;
  const void* sdkHeader_ = nullptr;
  ChartHeader header_;
};

// The SDK's last error: its code and text (trimmed).
QString LastErrorText(int32_t& code);
// Installs a PCX tile chart under destination; nothing when the bridge cannot be asked.
std::optional<int32_t> InstallPcx(const QString& headerPath, const QString& destination);
bool DirectoryExists(const QString& path);
// Shows the bridge's window with the chart's header.
void ShowBsbInfo(const QString& path);

// The east-west distance between two longitudes in degrees, 0 .. 180, across the
// date line where that is shorter.
double LongitudeSpan(double lon1, double lon2);

// The chart's scales in the middle of its picture, through its own conversion: pixels per
// minute of meridional parts (milelat) and per minute of longitude (milelon), a minute north
// and a minute east measured on the picture whichever way the chart is turned on it. The
// corners (0, 0) and (W, H) would not do: on a chart drawn turned they are no north-south
// and east-west pair. False, with both 0, when a point cannot be placed or the points come
// out on one line.
bool CentreScales(int32_t width, int32_t height, const PixelPosition& position, double& milelat, double& milelon);

// Texts of the catalogue rows.
QString ReplaceQuotes(const QString& text);
// 12345_1.KAP gives 12345 and ".KAP".
std::pair<QString, QString> SplitBSBFileName(const QString& fileName);
// The title the wizard gives a chart: name, ", " and inset; the inset; or "BSBChart n"
// (counting untitledCount up).
QString WizardTitle(const ChartHeader& h, int& untitledCount);
// Title cut so that title + " [" + stem + "]" fits the description column; a stem too
// long for it is cut itself. The n-th description (another chart carries the first)
// ends in " (n)" after the bracket.
QString WizardDescription(const QString& title, const QString& fileName, int n = 1);
// The folder importer's name ("BSB Chart" without a title) and description: the name cut
// to 35 characters, trimmed, apostrophes blanked, then " [file.ext]"; cut to fit; the n-th
// as the wizard's.
QString FolderImporterName(const ChartHeader& h);
QString FolderImporterDescription(const ChartHeader& h, int n = 1);
// Scale as decimal digits, cut to 15; depth and edition date cut to 15, "N/A" when empty.
QString ScaleText(int32_t scale);
QString ShortText(const QString& text);

// One row of Charts as the BSB importers write it (units as each importer computes them).
struct ChartRow {
  QString description, bitmap;
  int datum = 0;
  double latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, maxx = 0, maxy = 0;
  double latmin = 0, latmax = 0, lonmin = 0, lonmax = 0;
  double milelat = 0, milelon = 0;
  double topMargin = 0, bottomMargin = 0, leftMargin = 0, rightMargin = 0;
  QString scale, depth, revised;
};

struct StoredChart {
  int chart = 0;
  QString description;    // the one the row carries
  bool wasThere = false;  // the file was in the catalogue already
};
// The chart's row and, with a folder, its membership, in one transaction. A row that names
// the file `source` (the file imported) or row.bitmap, or a copy of either, is this chart's:
// it is rewritten, its description kept. Otherwise the row goes under the first of
// describe(1), describe(2), ... (without describe, row.description numbered) that no other
// chart carries (PlaceDescription): the row of this chart found under it is rewritten, else
// a row is added. A membership already there is not added again. Throws jet::Error and
// leaves nothing half-written.
StoredChart StoreChart(jet::Database& db, const ChartRow& row, int folder,
                       const std::function<QString(int)>& describe = {}, const QString& source = QString());
// The chart joins the folder (0: none) unless it is in it already.
void JoinFolder(jet::Database& db, int folder, int chart);
// Groups the writes of one import run into few commits, so a run of many charts does not
// wait for the disk after every chart: the charts are committed every `batch` charts and
// when the run ends (also by an exception). Each chart's own writes stay a unit inside it.
class RunTransaction {
 public:
  explicit RunTransaction(jet::Database& db, int batch = 100);
  ~RunTransaction();
  RunTransaction(const RunTransaction&) = delete;
  RunTransaction& operator=(const RunTransaction&) = delete;
  void chartDone();
  // Commits what the run stored; throws jet::Error when the commit fails (nothing kept).
  void finish();

 private:
  jet::Database& db_;
  int batch_, pending_ = 0;
  bool open_ = false;
};

// The folder of that name, added when there is none; 0 for an empty name.
int FindOrAddFolder(jet::Database& db, const QString& name);

// A path that exists whatever the letter case of its file name (charts come from
// systems where case does not matter); empty when none.
QString FindFileAnyCase(const QString& path);

}  // namespace bw::bsbimport
