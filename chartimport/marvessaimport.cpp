/*
 * Turns a tiled Marvessa chart's header into a row of Charts and stores it. ImportMarvessaChart
 * runs in stages, and a stage that fails tells the user and returns 0: the description, the file
 * list from MarvessaChartFiles, a check that the tiles can be opened, the row from
 * MarvessaChartRow, and the search for a row this chart already has. Only then are files copied,
 * and the transaction comes last, so that no row is written for a chart whose files failed to
 * copy. The search result decides between updating and inserting.
 */
#include "chartimport/marvessaimport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "chartimport/bsbimport.h"
#include "chartimport/cataloguedfile.h"
#include "chartimport/chartinfofile.h"
#include "chartimport/importcopy.h"
#include "chartview/chartdescription.h"
#include "chartview/screenconvert.h"
#include "geodesy/lonrange.h"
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

// Position of one pixel by the header's projection, with the longitude brought into range. A
// latitude of exactly 90 passes. Use lat and lon only when the result is true.
bool Place(const MarvessaImport& in, double x, double y, double& lat, double& lon) {
  const WdfHeader& h = in.header;
  lat = lon = NAN;
  if (!WdfXYToLatLon(lat, lon, h.Projection, x, y, h.ImageHeight, h.ImageWidth, h.NorthLat, h.WestLon, h.SouthLat,
                     h.EastLon))
    return false;
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90) return false;
  lon = NormaliseLongitude(lon);
  return true;
}

}  // namespace

MarvessaRowError MarvessaChartRow(const MarvessaImport& in, MarvessaRow& row) {
  const WdfHeader& h = in.header;
  const double w = h.ImageWidth, ht = h.ImageHeight;
  // With chartDir "/charts/" and the header "/cd/a.wdf", a copied chart is recorded as
  // "/charts/a.wdf"; without copying, the row names the header where it lies.
  row.bitmap = in.copy ? in.chartDir + GetFileNamePart(in.filename) : in.filename;
  // The first reference point is the top-left corner, which ImportMarvessaChart writes as constant
  // zeros. A picture of 1000 by 800 gives the points (0, 0), (1000, 800) and (1000, 0).
  row.x2 = w, row.y2 = ht;
  // The top-right corner, off the line through the other two: the middle of the picture
  // lies on it, and three points on one line place nothing on a linear chart.
  row.x3 = w, row.y3 = 0;
  // Bounds that meet, or a picture without size, place no pixel anywhere.
  if (h.NorthLat == h.SouthLat || h.EastLon == h.WestLon || w <= 0 || ht <= 0 ||
      (h.Projection != 1 && h.Projection != 2))
    return MarvessaRowError::Calibration;
  if (!Place(in, 0, 0, row.latitude1, row.longitude1) || !Place(in, w, ht, row.latitude2, row.longitude2) ||
      !Place(in, row.x3, row.y3, row.latitude3, row.longitude3))
    return MarvessaRowError::PositionOutOfRange;
  row.maxx = kTwipsPerPixel * w;
  row.maxy = kTwipsPerPixel * ht;
  row.latmin = h.SouthLat, row.latmax = h.NorthLat;
  // Each limit is brought round by itself, and nothing here requires lonmin to be below lonmax.
  row.lonmin = NormaliseLongitude(h.WestLon), row.lonmax = NormaliseLongitude(h.EastLon);
  if (!std::isfinite(row.latmin) || !std::isfinite(row.latmax) || std::fabs(row.latmin) > 90 ||
      std::fabs(row.latmax) > 90 || !std::isfinite(row.lonmin) || !std::isfinite(row.lonmax))
    return MarvessaRowError::PositionOutOfRange;
  row.mercator = h.Projection == 2;
  // A linear chart keeps both scales at 0; only the Mercator branch fills them.
  row.milelat = row.milelon = 0;
  if (row.mercator) {
    // Meridional parts in single precision, as the chart window takes them.
    const float parts = MeridionalParts(float(row.latitude2)) - MeridionalParts(float(row.latitude1));
    // Eastwards from the west edge, so that a chart across 180° gets its few degrees, not
    // 358, whichever way its east edge is written.
    const double minutes = 60 * LongitudeRangeWidth(h.WestLon, h.EastLon);
    // Latitudes that differ as doubles can become equal as floats, which leaves no parts to divide
    // by.
    if (parts == 0 || minutes == 0 || row.y2 == 0 || row.x2 == 0) return MarvessaRowError::Calibration;
    // Pixels for each meridional part and for each minute of longitude: 800 rows over 40 parts
    // give 20, and 1200 columns over 2 degrees, which is 120 minutes, give 10.
    row.milelat = std::fabs(row.y2) / std::fabs(double(parts));
    row.milelon = std::fabs(row.x2) / std::fabs(minutes);
    if (!std::isfinite(row.milelat) || !std::isfinite(row.milelon)) return MarvessaRowError::Calibration;
  }
  return MarvessaRowError::None;
}

// The header comes first, and ImportMarvessaChart relies on that when it skips it in the tile
// check. Tiles are numbered from 1: 2 rows of 3 columns give 7 entries in all. On false, files is
// left as it was.
bool MarvessaChartFiles(const QString& filename, const WdfHeader& header, QStringList& files) {
  QString folder, stem, extension;
  if (!SplitWdfTilePath(filename, header.TileType, folder, stem, extension)) return false;
  files = QStringList{filename};
  for (int r = 1; r <= header.TileRows(); ++r)
    for (int c = 1; c <= header.TileColumns(); ++c) files << folder + WdfTileFileName(stem, r, c, extension);
  return true;
}

long long ImportMarvessaChart(jet::Database& db, const MarvessaImport& in) {
  // Trimmed again after the cut, because the cut can fall just behind a blank: 49 characters, a
  // blank and another word are cut to 50 and end up as 49.
  const QString description = in.description.trimmed().left(50).trimmed();
  if (description.isEmpty()) {
    ui::ShowMessage(chartinfotexts::MarvessaNoDescription(), ui::Icon::Information);
    return 0;
  }
  QStringList files;
  if (!MarvessaChartFiles(in.filename, in.header, files)) {
    ui::ShowMessage(chartinfotexts::MarvessaUnknownTileType(in.header.TileType, in.filename), ui::Icon::Exclamation);
    return 0;
  }
  // Every tile must be there and readable before anything is copied or written.
  for (const QString& file : files.mid(1)) {
    const QString found = paths::resolveExisting(file);
    if (found.isEmpty() || !QFileInfo(found).isFile()) {
      ui::ShowMessage(chartinfotexts::MarvessaTileMissing(file), ui::Icon::Exclamation);
      return 0;
    }
    // Opened only to prove that it can be read; the file closes again at the end of each pass.
    QFile tile(found);
    if (!tile.open(QIODevice::ReadOnly)) {
      ui::ShowMessage(chartinfotexts::MarvessaTileUnreadable(file, tile.errorString()), ui::Icon::Exclamation);
      return 0;
    }
  }
  MarvessaRow row;
  switch (MarvessaChartRow(in, row)) {
    case MarvessaRowError::None:
      break;
    case MarvessaRowError::PositionOutOfRange:
      ui::ShowMessage(chartinfotexts::PositionOutOfRange(description), ui::Icon::Exclamation);
      return 0;
    case MarvessaRowError::Calibration:
      ui::ShowMessage(chartinfotexts::CalibrationErrorOf(description), ui::Icon::Exclamation);
      return 0;
  }
  // Nor is a chart whose header the chart window would refuse (tiles without a size).
  if (!WdfHeaderUsable(in.header)) {
    ShowWdfHeaderRefused(in.filename);
    return 0;
  }
  // The chart's row: the one naming its header file (or a copy of it), whatever its
  // description; else the one its description names when that is this chart's. Another
  // chart's row is never taken over: the user chooses another name.
  CataloguedChart there;
  // Key of the row to rewrite; 0 leads to an insert.
  int found = 0;
  try {
    // Looked up first under the path it is read from, then under the path the row will name, which
    // finds a chart that was copied in earlier.
    there = FindChartOfFile(db, in.filename);
    if (!there) there = FindChartOfFile(db, row.bitmap);
    found = there.chart;
    // Offers the typed description at number 1 and an empty string for any other number, so no
    // altered name is made up for the user.
    const auto typed = [&](int n) { return n == 1 ? description : QString(); };
    // When the chart was found by its file, PlaceDescription is not called and the typed
    // description goes unused.
    if (!there && PlaceDescription(db, typed, row.bitmap, found).isEmpty()) {
      ui::ShowMessage(shared().texts.MsgNameAlreadyExistsPleaseEnter, ui::Icon::Information);
      return 0;
    }
  } catch (const jet::Error& e) {
    ui::ShowMessage(NothingImported(in.filename, FailureReason(e)), ui::Icon::Exclamation);
    return 0;
  }
  if (in.copy) {
    QString reason;
    const bool folder = MakeChartFolder(in.chartDir, &reason);
    for (const QString& file : files) {
      // A folder that could not be made is reported here through the first file, with the reason
      // from MakeChartFolder; files holds at least the header, so the loop cannot miss it.
      if (!folder || !CopyChartFile(file, in.chartDir + GetFileNamePart(file), &reason)) {
        ui::ShowMessage(chartinfotexts::CannotCopy(file, reason), ui::Icon::Exclamation);
        return 0;
      }
    }
  }

  // Taken once, so the chart and its folder membership carry the same time.
  const jet::Value now = jet::Value::Date(QDateTime::currentDateTime());
  long long chart = 0;
  db.BeginTrans();
  try {
    const QList<jet::Value> values = {row.bitmap,
                                      0.0,
                                      0.0,
                                      row.latitude1,
                                      row.longitude1,
                                      row.x2,
                                      row.y2,
                                      row.latitude2,
                                      row.longitude2,
                                      row.x3,
                                      row.y3,
                                      row.latitude3,
                                      row.longitude3,
                                      row.maxx,
                                      row.maxy,
                                      row.latmin,
                                      row.latmax,
                                      row.lonmin,
                                      row.lonmax,
                                      0.0,
                                      0.0,
                                      0.0,
                                      0.0,
                                      false,
                                      in.datum,
                                      row.mercator,
                                      row.milelat,
                                      row.milelon,
                                      QStringLiteral(" "),
                                      QStringLiteral(" "),
                                      QStringLiteral(" "),
                                      now};
    // Each name belongs to the value at the same position above, so the two lists must keep the
    // same order and length. The 32 columns use the marks ?1 to ?32, and the chart's key or the
    // description follows as ?33.
    const QStringList names = {
        "bitmap",        "x1",           "y1",      "latitude1", "longitude1", "x2",         "y2",
        "latitude2",     "longitude2",   "x3",      "y3",        "latitude3",  "longitude3", "maxx",
        "maxy",          "latmin",       "latmax",  "lonmin",    "lonmax",     "top_margin", "left_margin",
        "bottom_margin", "right_margin", "bsb",     "datum",     "mercator",   "milelat",    "milelon",
        "Scale",         "depth",        "revised", "created"};
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?%1").arg(i + 1);
    if (found != 0) {
      // A re-import rewrites every field but the description.
      chart = found;
      QStringList sets;
      for (int i = 0; i < names.size(); ++i) sets << names[i] + QStringLiteral(" = ") + marks[i];
      QList<jet::Value> params = values;
      params << chart;
      db.ExecuteNative(QStringLiteral("UPDATE Charts SET ") + sets.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE chart = ?%1").arg(params.size()),
                       params);
    } else {
      QList<jet::Value> params = values;
      params << description;
      db.ExecuteNative(QStringLiteral("INSERT INTO Charts (") + names.join(QStringLiteral(", ")) +
                           QStringLiteral(", description) VALUES (") + marks.join(QStringLiteral(", ")) +
                           QStringLiteral(", ?%1)").arg(params.size()),
                       params);
      // Must be read before the insert into "Folder charts" below, which would replace it with
      // that row's id.
      chart = db.QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong();
    }
    if (in.folder != 0) {
      const auto member =
          db.QueryNative(QStringLiteral("SELECT rowid FROM \"Folder charts\" WHERE folder = ?1 AND chart = ?2 LIMIT 1"),
                         {in.folder, chart});
      // A chart already in the folder gets a new time instead of a second membership row.
      if (member.isEmpty())
        db.ExecuteNative(QStringLiteral("INSERT INTO \"Folder charts\" (folder, chart, created) VALUES (?1, ?2, ?3)"),
                         {in.folder, chart, now});
      else
        db.ExecuteNative(QStringLiteral("UPDATE \"Folder charts\" SET created = ?1 WHERE rowid = ?2"),
                         {now, member.first().first()});
    }
    db.CommitTrans();
  } catch (const jet::Error& e) {
    // Rolls back only while the database is open and a transaction is still pending; the error may
    // have left neither.
    if (db.IsOpen() && db.TransactionLevel() > 0) db.Rollback();
    ui::ShowMessage(NothingImported(in.filename, FailureReason(e)), ui::Icon::Exclamation);
    return 0;
  }
  // Shown only after the commit; it gives the description the chart has kept, which may differ
  // from the typed one.
  if (there)
    ui::ShowMessage(chartinfotexts::MarvessaAlreadyThere(in.filename, there.description), ui::Icon::Information);
  return chart;
}

}  // namespace bw
