#include "chartimport/bsbimport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "chartview/chartdescription.h"
#include "chartview/chartlibs.h"
#include "geodesy/lonrange.h"
#include "geodesy/sailing.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/names.h"
#include "platform/paths/winpath.h"
#include "store/ansitext.h"
#include "store/files.h"

namespace bw::bsbimport {

namespace {

using chartlibs::Library;

constexpr int kTextSlot = 255;

int32_t readInt(const uint8_t* record, size_t offset) { return qFromLittleEndian<qint32>(record + offset); }

// The bytes of a text slot: 255 single-byte characters and a pad byte, its count at +256.
QByteArrayView slotBytes(const uint8_t* record, size_t offset) {
  const int32_t n = readInt(record, offset + 256);
  if (n < 1) return {};
  return QByteArrayView(record + offset, std::min(n, kTextSlot));
}

// A text of the chart's own header: Windows-1252, the code page charts were made in.
QString readText(const uint8_t* record, size_t offset) { return ansi::Decode(slotBytes(record, offset)); }

// The chart file's own name, as the file system spells it.
QString readFileName(const uint8_t* record, size_t offset) {
  const QByteArrayView bytes = slotBytes(record, offset);
  return QString::fromLocal8Bit(bytes.data(), bytes.size());
}

// Texts of the record, their offsets. The depth units are read from the slot this
// program's bridge fills with them (the SDK's depth units); the slot at 64 carries the
// path the chart was opened by.
constexpr size_t kDepthText = 1148, kDatumCode = 608, kDatumText = 612, kTitleText = 1816, kInsetText = 2336,
                 kFileNameText = 2864, kFileExtText = 3124, kEditionDateText = 3644;

}  // namespace

ChartHeader ParseFlatHeader(const uint8_t* record) {
  ChartHeader h;
  h.width = readInt(record, 8);
  h.height = readInt(record, 12);
  h.scale = readInt(record, 32);
  h.depth = readText(record, kDepthText);
  // Stored most significant byte first.
  h.datumCode = qFromBigEndian<quint32>(record + kDatumCode);
  h.datumText = readText(record, kDatumText);
  h.title = readText(record, kTitleText);
  h.inset = readText(record, kInsetText);
  h.fileName = readFileName(record, kFileNameText);
  h.fileExt = readFileName(record, kFileExtText);
  // The extension is meant without its dot; this program's bridge passes the dot along.
  if (h.fileExt.startsWith(QLatin1Char('.'))) h.fileExt.remove(0, 1);
  h.editionDate = readText(record, kEditionDateText);
  return h;
}

bool DatumUndefined(const ChartHeader& h) {
  return h.datumCode == kUndefinedDatumCode || (h.datumCode == 0 && h.datumText.trimmed().isEmpty());
}

QString DatumCodeText(uint32_t code) {
  QString s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<unsigned char>((code >> shift) & 0xff);
    if (c != 0) s += QChar::fromLatin1(static_cast<char>(c));
  }
  return s.trimmed();
}

BridgeChart::~BridgeChart() { close(); }

std::optional<int32_t> BridgeChart::open(const QString& path) {
  close();
  std::array<uint8_t, kFlatHeaderSize> record{};
  int32_t handle = 0;
  const void* header = nullptr;
  const QByteArray local = path.toLocal8Bit();
  const auto r = chartlibs::call<int32_t>(Library::Bridge, "KrGetHeaderAndOpen", local.constData(), int32_t{1}, &handle,
                                          &header, record.data());
  if (!r) return std::nullopt;
  if (*r < 0) return r;
  handle_ = handle;
  sdkHeader_ = header;
  header_ = ParseFlatHeader(record.data());
  return r;
}

void BridgeChart::close() {
  if (handle_ != 0) chartlibs::call<int32_t>(Library::Bridge, "KrClose", handle_);
  handle_ = 0;
  sdkHeader_ = nullptr;
}

bool BridgeChart::position(double x, double y, double& lat, double& lon) const {
  lat = lon = 0;
  if (!sdkHeader_) return false;
  const auto r = chartlibs::call<int32_t>(Library::Bridge, "KrMTXYToLatLon", x, y, sdkHeader_, &lat, &lon);
  // This bridge reports success as 0 or more and failure as the SDK's negative code.
  if (!r || *r < 0) return false;
  if (!std::isfinite(lat) || !std::isfinite(lon) || lat < -90 || lat > 90) return false;
  lon = NormaliseLongitude(lon);
  return true;
}

PixelPosition BridgeChart::positions() const {
  return [this](double x, double y, double& lat, double& lon) { return position(x, y, lat, lon); };
}

int BridgeChart::borderBounds(int32_t left, int32_t top, int32_t right, int32_t bottom, double& latmin, double& latmax,
                              double& lonmin, double& lonmax) const {
  const struct {
    int32_t x, y;
    int failure;
  } corners[] = {{left, top, 1}, {right, bottom, 2}, {right, top, 3}, {left, bottom, 3}};
  latmin = 1e9;
  latmax = -1e9;
  // Longitudes are measured from the top-left corner the short way round, so a chart across
  // 180° keeps its own few minutes (179.85 .. -179.85) instead of the whole world between
  // them.
  double west = 0, lo = 0, hi = 0;
  bool first = true;
  for (const auto& c : corners) {
    double lat = 0, lon = 0;
    if (!position(c.x, c.y, lat, lon)) return c.failure;
    latmin = std::min(latmin, lat);
    latmax = std::max(latmax, lat);
    if (first) west = lon;
    first = false;
    double d = EastwardOffset(west, lon);
    if (d > 180) d -= 360;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  lonmin = west + lo;
  lonmax = west + hi;
  FoldLongitudeRange(lonmin, lonmax);
  return 0;
}

void BridgeChart::border(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
  left = top = 0;
  right = header_.width;
  bottom = header_.height;
  if (!sdkHeader_) return;
  int32_t l = 0, t = 0, r = header_.width, b = header_.height;
  if (!chartlibs::callVoid(Library::Bridge, "KrGetBSBMargin", sdkHeader_, &l, &t, &r, &b)) return;
  left = l, top = t, right = r, bottom = b;
}

QString LastErrorText(int32_t& code) {
  std::array<char, 256> buffer{};
  code = 0;
  const auto n = chartlibs::call<int32_t>(Library::Bridge, "KrGetLastError", &code, int16_t{255}, buffer.data());
  if (!n || *n <= 0) return QString();
  return QString::fromLocal8Bit(buffer.data(), std::min<int32_t>(*n, 255)).trimmed();
}

std::optional<int32_t> InstallPcx(const QString& headerPath, const QString& destination) {
  const QByteArray from = headerPath.toLocal8Bit(), to = destination.toLocal8Bit();
  return chartlibs::call<int32_t>(Library::Bridge, "KrInstallPCX", from.constData(), to.constData());
}

bool DirectoryExists(const QString& path) {
  if (path.trimmed().isEmpty()) return false;
  const QByteArray local = paths::toSlashes(path).toLocal8Bit();
  if (const auto r = chartlibs::call<int32_t>(Library::Bridge, "KrDirectoryExists", local.constData())) return *r == 1;
  return QFileInfo(paths::toSlashes(path)).isDir();
}

void ShowBsbInfo(const QString& path) {
  const QByteArray local = path.toLocal8Bit();
  chartlibs::callVoid(Library::Bridge, "KrShowBSBInfo", local.constData());
}

double LongitudeSpan(double lon1, double lon2) {
  const double d = std::abs(NormaliseLongitude(lon2 - lon1));
  return d;
}

bool CentreScales(int32_t width, int32_t height, const PixelPosition& position, double& milelat, double& milelon) {
  milelat = milelon = 0;
  if (width <= 0 || height <= 0 || !position) return false;
  // A quarter of the picture either side of its middle: near enough to be the scale of the
  // middle, far enough apart for the chart's own rounding not to count.
  const double cx = width / 2.0, cy = height / 2.0, dx = width / 4.0, dy = height / 4.0;
  const double px[4][2] = {{cx - dx, cy}, {cx + dx, cy}, {cx, cy - dy}, {cx, cy + dy}};
  double lat[4] = {}, lon[4] = {};
  for (int i = 0; i < 4; ++i)
    if (!position(px[i][0], px[i][1], lat[i], lon[i])) return false;
  // Minutes east and minutes of meridional parts north for a pixel along x and along y;
  // longitudes the short way round, so a chart across 180° measures as any other.
  const auto east = [&](int a, int b) { return 60 * NormaliseLongitude(lon[b] - lon[a]); };
  const auto north = [&](int a, int b) { return MeridionalPartsPrecise(lat[b]) - MeridionalPartsPrecise(lat[a]); };
  const double ex = east(0, 1) / (2 * dx), nx = north(0, 1) / (2 * dx);
  const double ey = east(2, 3) / (2 * dy), ny = north(2, 3) / (2 * dy);
  const double det = ex * ny - ey * nx;
  if (!std::isfinite(det) || det == 0) return false;
  // The inverse step: the pixels a minute east and a minute north take on the picture.
  milelon = std::hypot(ny, nx) / std::abs(det);
  milelat = std::hypot(ey, ex) / std::abs(det);
  if (!std::isfinite(milelat) || !std::isfinite(milelon) || !(milelat > 0) || !(milelon > 0)) {
    milelat = milelon = 0;
    return false;
  }
  return true;
}

QString ReplaceQuotes(const QString& text) {
  QString s = text;
  s.replace(QLatin1Char('\''), QLatin1Char(' '));
  return s;
}

std::pair<QString, QString> SplitBSBFileName(const QString& fileName) {
  QString base = RemoveExtension(fileName);
  const int cut = base.indexOf(QLatin1Char('_'));
  if (cut >= 0) base = base.left(cut);
  return {base, GetExtensionPart(fileName)};
}

QString WizardTitle(const ChartHeader& h, int& untitledCount) {
  if (!h.title.isEmpty()) {
    if (!h.inset.isEmpty() && h.inset.compare(h.title, Qt::CaseInsensitive) != 0)
      return h.title + QStringLiteral(", ") + h.inset;
    return h.title;
  }
  if (!h.inset.isEmpty()) return h.inset;
  return QStringLiteral("BSBChart ") + QString::number(untitledCount++);
}

namespace {

// name + " [" + file + "]", and " (n)" for the n-th: the name is cut to fit the column, and
// a file text that leaves no room for it is cut itself.
QString Bracketed(const QString& name, QString file, int n) {
  const QString number = DescriptionNumber(n);
  const int fixed = 3 + int(number.size());  // " [", "]" and the number
  if (file.size() + fixed > kDescriptionWidth) file = file.left(kDescriptionWidth - fixed);
  const QString suffix = QStringLiteral(" [") + file + QStringLiteral("]") + number;
  return name.left(kDescriptionWidth - suffix.size()) + suffix;
}

}  // namespace

QString WizardDescription(const QString& title, const QString& fileName, int n) {
  // The stem is the file name without its dot and three-letter extension.
  return Bracketed(title, fileName.size() > 4 ? fileName.left(fileName.size() - 4) : QString(), n);
}

QString FolderImporterName(const ChartHeader& h) { return h.title.isEmpty() ? QStringLiteral("BSB Chart") : h.title; }

QString FolderImporterDescription(const ChartHeader& h, int n) {
  return Bracketed(ReplaceQuotes(FolderImporterName(h).left(35).trimmed()),
                   h.fileName + QStringLiteral(".") + h.fileExt, n);
}

QString ScaleText(int32_t scale) { return QString::number(scale).left(kShortTextWidth); }

QString ShortText(const QString& text) { return text.isEmpty() ? QStringLiteral("N/A") : text.left(kShortTextWidth); }

int FindOrAddFolder(jet::Database& db, const QString& name) {
  if (name.isEmpty()) return 0;
  if (const auto folder = jet::FindByName(db, QStringLiteral("Folders"), QStringLiteral("description"),
                                          name.left(kDescriptionWidth), QStringLiteral("folder")))
    return int(folder->toLong());
  db.ExecuteNative(QStringLiteral("INSERT INTO Folders (description, created) VALUES (?1, ?2)"),
                   {name.left(kDescriptionWidth), jet::Value::Date(QDateTime::currentDateTime())});
  return int(db.QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong());
}

RunTransaction::RunTransaction(jet::Database& db, int batch) : db_(db), batch_(std::max(batch, 1)) {
  db_.BeginTrans();
  open_ = true;
}

RunTransaction::~RunTransaction() {
  if (!open_) return;
  try {
    db_.CommitTrans();
  } catch (const jet::Error&) {
    try {
      db_.Rollback();
    } catch (const jet::Error&) {
    }
  }
}

void RunTransaction::chartDone() {
  if (++pending_ < batch_ || !open_) return;
  pending_ = 0;
  open_ = false;
  db_.CommitTrans();
  db_.BeginTrans();
  open_ = true;
}

void RunTransaction::finish() {
  if (!open_) return;
  open_ = false;
  try {
    db_.CommitTrans();
  } catch (const jet::Error&) {
    db_.Rollback();
    throw;
  }
}

void JoinFolder(jet::Database& db, int folder, int chart) {
  if (folder == 0 || chart == 0) return;
  if (!db.QueryNative(QStringLiteral("SELECT 1 FROM \"Folder charts\" WHERE folder = ?1 AND chart = ?2"),
                      {folder, chart})
           .isEmpty())
    return;
  db.ExecuteNative(QStringLiteral("INSERT INTO \"Folder charts\" (folder, chart, created) VALUES (?1, ?2, ?3)"),
                   {folder, chart, jet::Value::Date(QDateTime::currentDateTime())});
}

StoredChart StoreChart(jet::Database& db, const ChartRow& row, int folder, const std::function<QString(int)>& describe,
                       const QString& source) {
  const jet::Value now = jet::Value::Date(QDateTime::currentDateTime());
  db.BeginTrans();
  try {
    StoredChart stored;
    CataloguedChart there = source.isEmpty() ? CataloguedChart() : FindChartOfFile(db, source);
    if (!there && row.bitmap != source) there = FindChartOfFile(db, row.bitmap);
    int chart = there.chart;
    stored.wasThere = bool(there);
    if (!there) {
      const auto numbered = [&row](int n) { return NumberedDescription(row.description, n); };
      stored.description = PlaceDescription(db, describe ? describe : numbered, row.bitmap, chart);
      // Every name left to other charts, or none to begin with: nothing to store it under.
      if (stored.description.isEmpty()) jet::Raise(jet::err::DuplicateKey);
    }
    if (chart == 0) {
      db.ExecuteNative(QStringLiteral("INSERT INTO Charts (description) VALUES (?1)"), {stored.description});
      chart = int(db.QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong());
    } else {
      // A row found without regard to case keeps its own spelling.
      stored.description = db.QueryNative(QStringLiteral("SELECT description FROM Charts WHERE chart = ?1"), {chart})
                               .first()
                               .first()
                               .toString();
    }
    stored.chart = chart;
    db.ExecuteNative(
        QStringLiteral("UPDATE Charts SET bitmap = ?2, maxx = ?3, maxy = ?4, datum = ?5, x1 = ?6, y1 = ?7, "
                       "latitude1 = ?8, longitude1 = ?9, x2 = ?10, y2 = ?11, latitude2 = ?12, longitude2 = ?13, "
                       "x3 = -1, y3 = -1, latitude3 = 0, longitude3 = 0, mercator = -1, latmin = ?14, latmax = ?15, "
                       "lonmin = ?16, lonmax = ?17, milelat = ?18, milelon = ?19, Left_margin = ?20, "
                       "Top_margin = ?21, Right_margin = ?22, Bottom_margin = ?23, Scale = ?24, Depth = ?25, "
                       "Revised = ?26, BSB = -1, created = ?27 WHERE chart = ?1"),
        {chart,           row.bitmap,       row.maxx,
         row.maxy,        row.datum,        row.x1,
         row.y1,          row.latitude1,    row.longitude1,
         row.x2,          row.y2,           row.latitude2,
         row.longitude2,  row.latmin,       row.latmax,
         row.lonmin,      row.lonmax,       row.milelat,
         row.milelon,     row.leftMargin,   row.topMargin,
         row.rightMargin, row.bottomMargin, row.scale,
         row.depth,       row.revised,      now});
    JoinFolder(db, folder, chart);
    db.CommitTrans();
    return stored;
  } catch (...) {
    db.Rollback();
    throw;
  }
}

QString FindFileAnyCase(const QString& path) {
  const QString p = paths::toSlashes(path);
  if (QFileInfo(p).isFile()) return p;
  const QString found = paths::resolveExisting(p, QDir::currentPath());
  return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

}  // namespace bw::bsbimport
