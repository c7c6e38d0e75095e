#include "chartimport/chartinfoimport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "chartimport/bsbimport.h"
#include "chartimport/cataloguedfile.h"
#include "chartimport/chartinfofile.h"
#include "chartimport/importcopy.h"
#include "chartview/calibration.h"
#include "chartview/chartdescription.h"
#include "chartview/screenconvert.h"
#include "geodesy/sailing.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/names.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "store/files.h"
#include "store/state.h"
#include "texts/chartinfo_texts.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

// Why a file's import ends: the user has been told, the transaction is rolled back.
struct Abort {};

// No chart reader of ours opens a picture wider or taller than this (pixels): a larger
// size in a file is a broken one, not a chart.
constexpr double kMaxPictureSide = 1 << 20;

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

bool LatitudeOk(double lat) { return std::isfinite(lat) && std::fabs(lat) <= 90; }
bool LongitudeOk(double lon) { return std::isfinite(lon) && std::fabs(lon) <= 360; }
bool MarginOk(double pixels) { return std::isfinite(pixels) && pixels >= 0; }

// The Charts text columns of scale, depth and revision hold 15 characters.
QString Column15(const QString& text) { return text.left(15); }

// A picture name from the file: its file-name part only, so a name cannot point the
// import outside the folders it reads and writes.
QString PlainName(const QString& name) {
  const QString plain = GetFileNamePart(name);
  if (plain == QLatin1String(".") || plain == QLatin1String("..")) return QString();
  return plain;
}

// The key of the row of `table` named `name` (jet::FindByName); 0 when none.
long long KeyByName(jet::Database& db, const QString& table, const QString& keyColumn, const QString& name) {
  const auto key = jet::FindByName(db, table, QStringLiteral("description"), name, keyColumn);
  return key ? key->toLong() : 0;
}

long long FindKey(jet::Database& db, const QString& sql, const jet::Value& value) {
  const auto rows = db.QueryNative(sql, {value});
  return rows.isEmpty() ? 0 : rows.first().first().toLong();
}

long long LastInsertId(jet::Database& db) {
  return db.QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong();
}

// Works out milelat, milelon and the bounds of a version 3 record from its reference
// points, picture size and margins, as the BSB wizard calibrates. The longitudes are taken
// from point 1 the short way round, so a chart across the 180th meridian is worked out as
// any other and its bounds come out unfolded (179.4 .. 180.6). False when the calibration
// places nothing.
bool Calibrate(ChartInfoRecord& r) {
  const double tx = kTwipsPerPixel, ty = kTwipsPerPixel;
  if (r.mercator) {
    // Meridional parts are taken in single precision, as the chart window takes them.
    const float parts = MeridionalParts(float(r.latitude2)) - MeridionalParts(float(r.latitude1));
    const double lon = 60 * bsbimport::LongitudeSpan(r.longitude1, r.longitude2);
    if (parts == 0 || lon == 0) return false;
    r.milelat = std::fabs(r.y2 - r.y1) / std::fabs(double(parts));
    r.milelon = std::fabs(r.x2 - r.x1) / lon;
  } else {
    r.milelat = r.milelon = 0;
  }
  ChartCalibration cal;
  cal.mercator = r.mercator ? -1 : 0;
  cal.latitude1 = r.latitude1, cal.longitude1 = 0;
  cal.latitude2 = r.latitude2, cal.longitude2 = NormaliseLongitude(r.longitude2 - r.longitude1);
  cal.latitude3 = r.latitude3, cal.longitude3 = NormaliseLongitude(r.longitude3 - r.longitude1);
  cal.x1 = float(r.x1 * tx), cal.y1 = float(r.y1 * ty);
  cal.x2 = float(r.x2 * tx), cal.y2 = float(r.y2 * ty);
  cal.x3 = float(r.x3 * tx), cal.y3 = float(r.y3 * ty);
  cal.milelat = r.milelat * ty;
  cal.milelon = r.milelon * tx;
  if (!CalibrationUsable(cal)) return false;
  // The bounds are the inner corners of the margins.
  ChartPixelToLatLon(cal, float(r.leftMargin * tx), float(r.topMargin * ty), r.latmax, r.lonmin);
  ChartPixelToLatLon(cal, float(r.maxx - r.rightMargin * tx), float(r.maxy - r.bottomMargin * ty), r.latmin, r.lonmax);
  r.lonmin += r.longitude1;
  r.lonmax += r.longitude1;
  return true;
}

// Whether the two points of a Mercator chart run east as x grows and north as y shrinks.
// The chart's scales are distances, so the bounds come out west to east and south to north
// whatever the points say: a chart drawn the other way round must be told by its points.
bool EastAsXGrows(const ChartInfoRecord& r) {
  return NormaliseLongitude(r.longitude2 - r.longitude1) * (r.x2 - r.x1) >= 0;
}
bool NorthAsYShrinks(const ChartInfoRecord& r) { return (r.latitude2 - r.latitude1) * (r.y2 - r.y1) <= 0; }

// A fixed-column chart across the 180th meridian may write its eastern limit folded
// (179.4 .. -179.4): it is taken on past 180 when the points, too, cross the meridian
// running east, and a chart whose points do not stays reversed.
void UnfoldEasternLimit(ChartInfoRecord& r) {
  if (r.lonmax >= r.lonmin) return;
  const double d = NormaliseLongitude(r.longitude2 - r.longitude1);
  const double lo = std::min(r.longitude1, r.longitude1 + d), hi = std::max(r.longitude1, r.longitude1 + d);
  const bool crosses = (lo < 180 && hi > 180) || (lo < -180 && hi > -180);
  if (crosses && d * (r.x2 - r.x1) > 0) r.lonmax += 360;
}

class FileImport {
 public:
  FileImport(jet::Database& db, const QString& path, bool copy, int16_t version,
             const std::function<void(const QString&)>& working)
      : db_(db),
        path_(path),
        copy_(copy && version != 101),
        version_(version),
        working_(working),
        folder_(GetDirectoryPart(path)),
        chartDir_(shared().settings.ChartDir) {}

  ChartInfoImportResult run();

 private:
  void importRecord(ChartInfoRecord r);
  long long storeRow(const ChartInfoRecord& r, const QString& bitmap, long long datum);
  void storeFolders(const ChartInfoRecord& r, long long chart);
  void copyPicture(const QString& name, const QString& target);

  jet::Database& db_;
  QString path_;
  bool copy_;
  int16_t version_;
  const std::function<void(const QString&)>& working_;
  QString folder_, chartDir_;
  ChartInfoImportResult result_;
};

ChartInfoImportResult FileImport::run() {
  QFile f(path_);
  if (!QFileInfo(path_).isFile() || !f.open(QIODevice::ReadOnly)) {
    ui::ShowMessage(chartinfotexts::FileCannotBeRead(path_), ui::Icon::Exclamation);
    return result_;
  }
  const QByteArray bytes = f.readAll();
  f.close();
  const ChartInfoFile file = ParseChartInfo(bytes, kTwipsPerPixel, kTwipsPerPixel);
  if (file.version == 0) {
    ShowNotAChartInfoFile(path_);
    return result_;
  }
  db_.BeginTrans();
  try {
    for (const ChartInfoRecord& r : file.records) importRecord(r);
    switch (file.error) {
      case ChartInfoError::None:
      case ChartInfoError::NotChartInfo:
        break;
      case ChartInfoError::UnexpectedEnd:
        ui::ShowMessage(chartinfotexts::UnexpectedEndIn(path_), ui::Icon::Stop);
        throw Abort{};
      case ChartInfoError::Syntax:
        ui::ShowMessage(chartinfotexts::SyntaxErrorIn(path_), ui::Icon::Stop);
        throw Abort{};
      case ChartInfoError::EndOfFile:
        ui::ShowMessage(chartinfotexts::UnexpectedEndOfFileReading(path_), ui::Icon::Stop);
        throw Abort{};
    }
    db_.CommitTrans();
    result_.committed = true;
  } catch (const Abort&) {
    db_.Rollback();
  } catch (const jet::Error& e) {
    if (db_.IsOpen() && db_.TransactionLevel() > 0) db_.Rollback();
    ui::ShowMessage(NothingImported(path_, FailureReason(e)), ui::Icon::Exclamation);
  }
  if (!result_.committed) result_.stored = 0;
  return result_;
}

void FileImport::importRecord(ChartInfoRecord r) {
  if (working_) working_(r.description);
  if (r.description.isEmpty()) {
    // The description is the chart's key in the catalogue: a chart without one cannot be
    // found again.
    ui::ShowMessage(chartinfotexts::ChartWithoutDescription(path_, r.line), ui::Icon::Exclamation);
    throw Abort{};
  }
  const bool v3 = version_ == 3 || version_ == 101;

  // The picture.
  QString bitmap;
  if (version_ == 101) {
    bitmap = r.imageName;
  } else {
    const QString name = PlainName(r.imageName);
    if (v3) {
      const QString found = name.isEmpty() ? QString() : paths::resolveExisting(folder_ + name);
      if (found.isEmpty() || !QFileInfo(found).isFile()) {
        ui::ShowMessage(shared().texts.MsgChartDoesNotExist + QStringLiteral(": ") + folder_ + r.imageName,
                        ui::Icon::Stop);
        throw Abort{};
      }
    }
    bitmap = (copy_ || !v3 ? chartDir_ : folder_) + name;
    r.imageName = name;
  }

  // Every number a number, finite and in range: latitudes within the poles, longitudes
  // within one turn either way, margins not negative.
  if (!r.notNumber.isEmpty()) {
    ui::ShowMessage(chartinfotexts::ValueNotANumber(r.description, r.notNumber), ui::Icon::Exclamation);
    ++result_.skipped;
    return;
  }
  bool inRange = Finite({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.maxx, r.maxy, r.milelat, r.milelon}) &&
                 LongitudeOk(r.longitude1) && LongitudeOk(r.longitude2) && LongitudeOk(r.longitude3) &&
                 LongitudeOk(r.lonmin) && LongitudeOk(r.lonmax) && LatitudeOk(r.latitude1) && LatitudeOk(r.latitude2) &&
                 LatitudeOk(r.latitude3) && LatitudeOk(r.latmin) && LatitudeOk(r.latmax) && MarginOk(r.topMargin) &&
                 MarginOk(r.bottomMargin) && MarginOk(r.leftMargin) && MarginOk(r.rightMargin);
  if (inRange && v3) {
    if (!Calibrate(r)) {
      ui::ShowMessage(chartinfotexts::CalibrationErrorOf(r.description), ui::Icon::Exclamation);
      throw Abort{};
    }
    inRange = LatitudeOk(r.latmin) && LatitudeOk(r.latmax) && Finite({r.lonmin, r.lonmax, r.milelat, r.milelon});
  }
  if (!inRange) {
    ui::ShowMessage(chartinfotexts::PositionOutOfRange(r.description), ui::Icon::Exclamation);
    ++result_.skipped;
    return;
  }
  // The chart window divides by the scales of a fixed-column chart.
  if (!v3 && !(r.milelat > 0 && r.milelon > 0)) {
    ui::ShowMessage(chartinfotexts::CalibrationErrorOf(r.description), ui::Icon::Exclamation);
    throw Abort{};
  }
  // A picture without a size, or bounds upside down, would place the chart nowhere or
  // everywhere in the automatic chart choice: the file is broken.
  if (!(r.maxx > 0) || !(r.maxy > 0)) {
    ui::ShowMessage(chartinfotexts::ChartWithoutSize(r.description), ui::Icon::Exclamation);
    throw Abort{};
  }
  if (r.maxx > kMaxPictureSide * kTwipsPerPixel || r.maxy > kMaxPictureSide * kTwipsPerPixel) {
    ui::ShowMessage(chartinfotexts::ChartTooLarge(r.description), ui::Icon::Exclamation);
    throw Abort{};
  }
  const bool twoPoints = v3 && r.mercator;
  if (r.latmin > r.latmax || (twoPoints && !NorthAsYShrinks(r))) {
    ui::ShowMessage(chartinfotexts::ChartLimitsReversed(r.description), ui::Icon::Exclamation);
    throw Abort{};
  }
  // Compared before the longitudes are brought into -180..180, so that a chart across the
  // 180th meridian imports in every form it may be written.
  if (!v3) UnfoldEasternLimit(r);
  if (r.lonmin > r.lonmax || (twoPoints && !EastAsXGrows(r))) {
    ui::ShowMessage(chartinfotexts::ChartLongitudesReversed(r.description), ui::Icon::Exclamation);
    throw Abort{};
  }
  for (double* lon : {&r.longitude1, &r.longitude2, &r.longitude3, &r.lonmin, &r.lonmax})
    *lon = NormaliseLongitude(*lon);

  const long long datum = ChartInfoDatum(db_, r, version_);
  if (v3 && copy_) copyPicture(r.imageName, bitmap);
  const long long chart = storeRow(r, bitmap, datum);
  if (v3) storeFolders(r, chart);
  if (!v3 && copy_) copyPicture(r.imageName, bitmap);
  ++result_.stored;
}

void FileImport::copyPicture(const QString& name, const QString& target) {
  QString reason;
  if (name.isEmpty() || !MakeChartFolder(chartDir_, &reason) || !CopyChartFile(folder_ + name, target, &reason)) {
    ui::ShowMessage(chartinfotexts::CannotCopy(folder_ + name, reason), ui::Icon::Exclamation);
    throw Abort{};
  }
}

long long FileImport::storeRow(const ChartInfoRecord& r, const QString& bitmap, long long datum) {
  const bool v3 = version_ == 3 || version_ == 101;
  long long found = FindChartByDescription(db_, r.description);
  QString description = r.description;
  // The description is the chart's name in both catalogues, the key an import finds it by
  // (one picture may carry several charts, its insets, each under its own). But one cut to
  // the column's width is ours: it takes no other chart's row, the chart is stored under a
  // numbered one instead.
  if (found && r.descriptionCut && !ChartIsOfFile(db_, int(found), bitmap)) {
    int chart = 0;
    const auto numbered = [&r](int n) { return NumberedDescription(r.description, n); };
    description = PlaceDescription(db_, numbered, bitmap, chart);
    if (description.isEmpty()) jet::Raise(jet::err::DuplicateKey);
    found = chart;
  }
  // Columns and values in one list, so the UPDATE and the INSERT cannot drift apart.
  QList<QPair<QString, jet::Value>> cols = {
      {QStringLiteral("bitmap"), bitmap},
      {QStringLiteral("mercator"), r.mercator},
      {QStringLiteral("latitude1"), r.latitude1},
      {QStringLiteral("longitude1"), r.longitude1},
      {QStringLiteral("latitude2"), r.latitude2},
      {QStringLiteral("longitude2"), r.longitude2},
      {QStringLiteral("latitude3"), r.mercator ? 0.0 : r.latitude3},
      {QStringLiteral("longitude3"), r.mercator ? 0.0 : r.longitude3},
      {QStringLiteral("x1"), r.x1},
      {QStringLiteral("y1"), r.y1},
      {QStringLiteral("x2"), r.x2},
      {QStringLiteral("y2"), r.y2},
      {QStringLiteral("x3"), r.x3},
      {QStringLiteral("y3"), r.y3},
      {QStringLiteral("maxx"), r.maxx},
      {QStringLiteral("maxy"), r.maxy},
      {QStringLiteral("top_margin"), v3 ? r.topMargin : 0.0},
      {QStringLiteral("bottom_margin"), v3 ? r.bottomMargin : 0.0},
      {QStringLiteral("left_margin"), v3 ? r.leftMargin : 0.0},
      {QStringLiteral("right_margin"), v3 ? r.rightMargin : 0.0},
      {QStringLiteral("Scale"), Column15(r.scale)},
      {QStringLiteral("depth"), Column15(r.depth)},
      {QStringLiteral("revised"), Column15(r.revised)},
      {QStringLiteral("datum"), datum},
      {QStringLiteral("latmin"), r.latmin},
      {QStringLiteral("lonmin"), r.lonmin},
      {QStringLiteral("latmax"), r.latmax},
      {QStringLiteral("lonmax"), r.lonmax},
      {QStringLiteral("milelat"), r.milelat},
      {QStringLiteral("milelon"), r.milelon},
      {QStringLiteral("bsb"), false},
  };
  // Versions 3 and 101 write the description and the time on every row; versions 1 and
  // 2 name a new row only and leave the time alone.
  if (v3 || !found) cols.prepend({QStringLiteral("description"), ChartDescriptionKey(description)});
  if (v3) cols.append({QStringLiteral("created"), jet::Value::Date(QDateTime::currentDateTime())});

  QList<jet::Value> values;
  QStringList names, marks;
  for (int i = 0; i < cols.size(); ++i) {
    names << cols[i].first;
    marks << QStringLiteral("?%1").arg(i + 1);
    values << cols[i].second;
  }
  if (found) {
    QStringList sets;
    for (int i = 0; i < names.size(); ++i) sets << names[i] + QStringLiteral(" = ") + marks[i];
    values << found;
    db_.ExecuteNative(QStringLiteral("UPDATE Charts SET ") + sets.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE chart = ?%1").arg(values.size()),
                      values);
    return found;
  }
  db_.ExecuteNative(QStringLiteral("INSERT INTO Charts (") + names.join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                    values);
  return LastInsertId(db_);
}

void FileImport::storeFolders(const ChartInfoRecord& r, long long chart) {
  for (const QString& name : r.folders) {
    const QString description = name.left(50).trimmed();
    if (description.isEmpty()) continue;  // names no folder
    long long folder = KeyByName(db_, QStringLiteral("Folders"), QStringLiteral("folder"), description);
    const jet::Value now = jet::Value::Date(QDateTime::currentDateTime());
    if (!folder) {
      db_.ExecuteNative(QStringLiteral("INSERT INTO Folders (description, created) VALUES (?1, ?2)"),
                        {description, now});
      folder = LastInsertId(db_);
    }
    // A membership that exists stays the one row.
    if (db_.QueryNative(QStringLiteral("SELECT 1 FROM \"Folder charts\" WHERE folder = ?1 AND chart = ?2"),
                        {folder, chart})
            .isEmpty())
      db_.ExecuteNative(QStringLiteral("INSERT INTO \"Folder charts\" (folder, chart, created) VALUES (?1, ?2, ?3)"),
                        {folder, chart, now});
  }
}

}  // namespace

void ShowNotAChartInfoFile(const QString& path) {
  ui::ShowMessage(shared().texts.MsgFileIsNotAValid + QStringLiteral(": ") + path, ui::Icon::Exclamation);
}

long long ChartInfoDatum(jet::Database& db, const ChartInfoRecord& record, int16_t version) {
  if (version != 1 && !record.datumDescription.isEmpty()) {
    const long long key = KeyByName(db, QStringLiteral("Datums"), QStringLiteral("datum"), record.datumDescription);
    if (key) return key;
  }
  if ((version == 1 || version == 2) && record.datumNumber > 0)
    return FindKey(db, QStringLiteral("SELECT datum FROM Datums WHERE datum = ?1"), record.datumNumber);
  return 0;
}

ChartInfoImportResult ImportChartInfoData(jet::Database& db, const QString& path, bool copy, int16_t version,
                                          const std::function<void(const QString&)>& working) {
  return FileImport(db, path, copy, version, working).run();
}

}  // namespace bw
