/*
 * Reads a chart's record from the database and turns it into the shared calibration that ties
 * picture twips to positions. FindChartRow() returns a copy of one row, and LoadChartCalibration()
 * takes such a row, or null for the track sheet, and writes the result into shared().chart. Both
 * of its branches set ChartDatum before calling LoadChartDatum(), which looks up whatever that
 * field holds. Database errors do not leave these functions: they end as no row or as the WGS-84
 * defaults.
 */
#include "chartview/chartrow.h"

#include <QDate>
#include <QLocale>

#include "chartview/calibration.h"
#include "chartview/chartdescription.h"
#include "chartview/screenconvert.h"
#include "platform/jet/database.h"
#include "store/state.h"

namespace bw {

std::optional<ChartRow> FindChartRow(const QString& description, int32_t preferKey) {
  const auto& db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return std::nullopt;
  QList<QList<jet::Value>> rows;
  try {
    // The columns are read by position below, so the order here and the indexes v[0] to v[26] must
    // change together.
    rows = db->QueryNative(QStringLiteral("SELECT chart, description, bitmap, Scale, bsb, mercator, "
                                          "latitude1, longitude1, x1, y1, latitude2, longitude2, x2, y2, "
                                          "latitude3, longitude3, x3, y3, milelat, milelon, datum, "
                                          "latmin, latmax, lonmin, lonmax, depth, revised "
                                          "FROM Charts WHERE ") +
                               ChartDescriptionCondition(QStringLiteral("description"), 1) +
                               QStringLiteral(" ORDER BY ") + ChartDescriptionOrder(1, 2) +
                               QStringLiteral(" LIMIT 1"),
                           {jet::Value(ChartDescriptionKey(description)), jet::Value(preferKey)});
  } catch (const jet::Error&) {
    return std::nullopt;
  }
  if (rows.isEmpty()) return std::nullopt;
  const auto& v = rows.first();
  ChartRow r;
  r.chart = static_cast<int32_t>(v[0].toLong());
  r.description = v[1].toString();
  r.bitmap = v[2].toString();
  r.scale = v[3].toString();
  r.bsb = v[4].toBool();
  r.mercator = static_cast<int32_t>(v[5].toLong());
  for (int i = 0; i < 3; ++i) {
    // Each reference point takes four columns: for i = 2 they are 14 to 17, latitude3 to y3. The
    // values stay jet::Value so that LoadChartCalibration() can still tell a null from a zero.
    r.latitude[i] = v[6 + 4 * i];
    r.longitude[i] = v[7 + 4 * i];
    r.x[i] = v[8 + 4 * i];
    r.y[i] = v[9 + 4 * i];
  }
  r.milelat = v[18];
  r.milelon = v[19];
  r.datum = static_cast<int32_t>(v[20].toLong());
  r.latmin = v[21].toDouble();
  r.latmax = v[22].toDouble();
  r.lonmin = v[23].toDouble();
  r.lonmax = v[24].toDouble();
  r.depth = v[25].toString();
  r.revised = v[26].toString();
  return r;
}

namespace {

void LoadChartDatum() {
  auto& c = shared().chart;
  // Set before the query, so that no open database, no matching row and a failed read each leave a
  // complete datum.
  c.ChartEllipsoid = 39;
  c.ChartDatumName = QStringLiteral("WGS-84");
  const auto& db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return;
  try {
    const auto rows = db->QueryNative(QStringLiteral("SELECT ellipse, description FROM Datums WHERE datum = ?1"),
                                      {jet::Value(static_cast<int>(c.ChartDatum))});
    if (rows.isEmpty()) return;
    c.ChartEllipsoid = static_cast<int32_t>(rows.first()[0].toLong());
    c.ChartDatumName = rows.first()[1].toString().left(50);
  } catch (const jet::Error&) {
    // No datum table: the chart is taken as WGS-84.
  }
}

}  // namespace

void PlaceTracksheet(ChartCalibration& cal, float lat, float lon, double width, double height) {
  cal.latitude1 = lat;
  cal.longitude1 = lon;
  cal.x1 = static_cast<float>(width / 2);
  cal.y1 = static_cast<float>(height / 2);
  double cornerLat = 0, cornerLon = 0;
  // The conversion works from the reference point and scales in cal, so they must be set by now.
  // Point (0, 0) is the top left corner and gives the north and west limits. At 795 twips to a
  // minute, a sheet 15900 twips wide spans 20 minutes of longitude.
  ChartPixelToLatLon(cal, 0, 0, cornerLat, cornerLon);
  cal.latmax = cornerLat;
  cal.lonmin = cornerLon;
  ChartPixelToLatLon(cal, static_cast<float>(width), static_cast<float>(height), cornerLat, cornerLon);
  cal.latmin = cornerLat;
  cal.lonmax = cornerLon;
}

bool LoadChartCalibration(const ChartRow* row) {
  auto& c = shared().chart;
  const VesselPoint vessel = VesselShown();
  ChartCalibration& cal = c.ChartCal;
  if (c.TracksheetShown || row == nullptr) {
    cal = ChartCalibration{};
    cal.mercator = -1;
    cal.milelat = kTracksheetTwipsPerMinute;
    cal.milelon = kTracksheetTwipsPerMinute;
    cal.Angle = 0;
    PlaceTracksheet(cal, vessel.lat, vessel.lon, c.ChartBaseWidth, c.ChartBaseHeight);
    c.ChartName = shared().texts.WordTracksheet;
    c.ChartId = -1;
    c.ChartScale = QStringLiteral("100000");
    c.ChartDepth = QStringLiteral("Meters");
    c.ChartRevised = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    c.ChartDatum = shared().settings.ReceiverDatum;
    c.CalibrationOk = true;
    LoadChartDatum();
    return true;
  }

  cal = ChartCalibration{};
  cal.mercator = row->mercator == -1 ? -1 : 0;
  // A value the conversion needs must be present; a library chart converts through the
  // bridge and needs none of them.
  bool complete = true;
  // Notes a null but carries on, so one missing value does not stop the rest of the record from
  // being filled.
  auto need = [&](const jet::Value& v) {
    if (v.isNull()) complete = false;
    return v.toDouble();
  };
  // A Mercator chart is fixed by one point and its two scales; another needs three points, and its
  // scales are copied without being required.
  const int points = cal.mercator == -1 ? 1 : 3;
  double lat[3] = {}, lon[3] = {}, x[3] = {}, y[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (i < points) {
      lat[i] = need(row->latitude[i]);
      lon[i] = need(row->longitude[i]);
      x[i] = need(row->x[i]);
      y[i] = need(row->y[i]);
    } else {
      lat[i] = row->latitude[i].toDouble();
      lon[i] = row->longitude[i].toDouble();
      x[i] = row->x[i].toDouble();
      y[i] = row->y[i].toDouble();
    }
  }
  const double tpp = kTwipsPerPixel;
  cal.latitude1 = lat[0], cal.longitude1 = lon[0];
  cal.latitude2 = lat[1], cal.longitude2 = lon[1];
  cal.latitude3 = lat[2], cal.longitude3 = lon[2];
  // The row counts in picture pixels and the calibration in twips: an x of 400 becomes 6000.
  cal.x1 = static_cast<float>(x[0] * tpp), cal.y1 = static_cast<float>(y[0] * tpp);
  cal.x2 = static_cast<float>(x[1] * tpp), cal.y2 = static_cast<float>(y[1] * tpp);
  cal.x3 = static_cast<float>(x[2] * tpp), cal.y3 = static_cast<float>(y[2] * tpp);
  if (cal.mercator == -1) {
    cal.milelat = need(row->milelat) * tpp;
    cal.milelon = need(row->milelon) * tpp;
  } else {
    cal.milelat = row->milelat.toDouble() * tpp;
    cal.milelon = row->milelon.toDouble() * tpp;
  }
  c.ChartDatum = row->datum;
  cal.latmin = row->latmin;
  cal.latmax = row->latmax;
  cal.lonmin = row->lonmin;
  cal.lonmax = row->lonmax;
  c.ChartScale = row->scale.left(15);
  c.ChartDepth = row->depth.left(15);
  c.ChartRevised = row->revised.left(15);
  // A row with gaps is not tested further, and without a usable calibration the angle stays 0.
  c.CalibrationOk = complete && CalibrationUsable(cal);
  cal.Angle = c.CalibrationOk ? ChartAngle(cal) : 0.0f;
  LoadChartDatum();
  // A library chart succeeds even with CalibrationOk false, so the return value does not stand for
  // that flag. ChartBySdk is read here, not set, and must be right before the call.
  return c.ChartBySdk || c.CalibrationOk;
}

}  // namespace bw
