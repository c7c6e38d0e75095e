#include "catalogue/calibcompute.h"

#include <cmath>

#include "chartview/calibration.h"
#include "chartview/chartdescription.h"
#include "chartview/screenconvert.h"
#include "geodesy/lonrange.h"
#include "geodesy/sailing.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {

// Twips of a point farther than this from where the Mercator scales put it make the
// chart suspect.
constexpr double kMercatorTolerance = 20;

bool ValidPosition(const CalibPoint& p) {
  return std::isfinite(p.lat) && std::isfinite(p.lon) && std::abs(p.lat) < 90 && std::abs(p.lon) <= 180 &&
         std::isfinite(p.x) && std::isfinite(p.y);
}

// The calibration record the chart window converts with, in twips. Points 2 and 3 of a
// three-point chart get longitudes continuous with point 1's (179.5 and -179.5 become
// 179.5 and 180.5), so the plane through the three points does not tear at the 180th
// meridian.
ChartCalibration ToChartCalibration(const CalibInput& in, const MercatorFit& fit) {
  ChartCalibration c;
  c.mercator = in.mercator ? -1 : 0;
  c.latitude1 = in.p[0].lat;
  c.longitude1 = in.p[0].lon;
  c.latitude2 = in.p[1].lat;
  c.latitude3 = in.p[2].lat;
  if (in.mercator) {
    c.longitude2 = in.p[1].lon;
    c.longitude3 = in.p[2].lon;
  } else {
    c.longitude2 = in.p[0].lon + LongitudeDifference(in.p[0].lon, in.p[1].lon);
    c.longitude3 = in.p[0].lon + LongitudeDifference(in.p[0].lon, in.p[2].lon);
  }
  c.x1 = static_cast<float>(in.p[0].x), c.y1 = static_cast<float>(in.p[0].y);
  c.x2 = static_cast<float>(in.p[1].x), c.y2 = static_cast<float>(in.p[1].y);
  c.x3 = static_cast<float>(in.p[2].x), c.y3 = static_cast<float>(in.p[2].y);
  c.milelat = in.mercator ? fit.milelat : 0;
  c.milelon = in.mercator ? fit.milelon : 0;
  return c;
}

}  // namespace

CalibProblem CheckCalibrationPoints(const CalibInput& in) {
  const CalibPoint& p1 = in.p[0];
  const CalibPoint& p2 = in.p[1];
  const CalibPoint& p3 = in.p[2];
  if (in.mercator) {
    // Exact comparisons: any difference at all passes here; the scale check below and
    // the point-2 test catch what is too small to be useful.
    if (p1.lat == p2.lat) return CalibProblem::LatitudesSame;
    if (p1.lon == p2.lon) return CalibProblem::LongitudesSame;
  } else if (!p3.marked || (p3.x == 0 && p3.y == 0)) {
    return CalibProblem::ThreePointsNeeded;
  }
  if (!p1.marked) return CalibProblem::Point1NotMarked;
  if (!p2.marked) return CalibProblem::Point2NotMarked;
  const int points = in.mercator ? 2 : 3;
  for (int i = 0; i < points; ++i)
    if (!ValidPosition(in.p[i])) return CalibProblem::OutOfRange;
  if (in.mercator) {
    // One row or one column would make a scale of 0 and corners at infinity.
    if (p1.x == p2.x || p1.y == p2.y) return CalibProblem::SameXOrY;
    const MercatorFit fit = FitMercator(in);
    if (!std::isfinite(fit.milelat) || !std::isfinite(fit.milelon) || fit.milelat == 0 || fit.milelon == 0)
      return CalibProblem::TooClose;
    return CalibProblem::None;
  }
  if (!CalibrationUsable(ToChartCalibration(in, MercatorFit{}))) return CalibProblem::PointsOnOneLine;
  return CalibProblem::None;
}

MercatorFit FitMercator(const CalibInput& in) {
  const CalibPoint& p1 = in.p[0];
  const CalibPoint& p2 = in.p[1];
  MercatorFit f;
  const double mp1 = MeridionalParts(static_cast<float>(p1.lat));
  const double mp2 = MeridionalParts(static_cast<float>(p2.lat));
  // The same wrapped difference for the scale and for the check: a chart across the
  // 180th meridian is measured the short way round in both.
  const double d = LongitudeDifference(p1.lon, p2.lon);
  f.milelat = std::abs(p2.y - p1.y) / std::abs(mp2 - mp1);
  f.milelon = std::abs(p2.x - p1.x) / std::abs(d * 60);
  const double y2 = p1.y - (mp2 - mp1) * f.milelat;
  const double x2 = p1.x + d * 60 * f.milelon;
  f.fits = std::abs(x2 - p2.x) <= kMercatorTolerance && std::abs(y2 - p2.y) <= kMercatorTolerance;
  return f;
}

ChartCorners ComputeCorners(const CalibInput& in, const MercatorFit& fit) {
  auto& chart = shared().chart;
  const CurrentChartRecord saved = chart;
  const bool savedOk = chart.CalibrationOk;
  chart.ChartCal = ToChartCalibration(in, fit);
  chart.ChartBySdk = false;
  chart.CalibrationOk = true;
  ChartCorners k;
  ScreenToLatLon(static_cast<float>(in.leftMargin), static_cast<float>(in.topMargin), k.latmax, k.lonmin);
  ScreenToLatLon(static_cast<float>(in.pictureWidth - in.rightMargin),
                 static_cast<float>(in.pictureHeight - in.bottomMargin), k.latmin, k.lonmax);
  chart.restoreCurrentChart(saved);
  chart.CalibrationOk = savedOk;
  // Kept as every chart's range is kept: across 180° lonmax comes out below lonmin.
  FoldLongitudeRange(k.lonmin, k.lonmax);
  return k;
}

void WriteCalibratedChart(jet::Database& db, jet::Recordset& charts, const CalibInput& in, const MercatorFit& fit,
                          const ChartCorners& corners, const ChartProperties& props, const QDateTime& now) {
  constexpr double tpp = kTwipsPerPixel;
  const bool merc = in.mercator;
  db.BeginTrans();
  try {
    // The row the look-ups would open under this description, whatever blanks or case it
    // was stored with.
    const int same = FindChartByDescription(db, props.description);
    if (same != 0) charts.FindFirst(QStringLiteral("chart = ") + QString::number(same));
    if (same == 0 || charts.NoMatch())
      charts.AddNew();
    else
      charts.Edit();
    auto set = [&](const char* name, const jet::Value& v) { charts.SetField(QLatin1String(name), v); };
    set("description", ChartDescriptionKey(props.description));
    set("bitmap", props.bitmap);
    set("latitude1", in.p[0].lat);
    set("longitude1", in.p[0].lon);
    set("x1", in.p[0].x / tpp);
    set("y1", in.p[0].y / tpp);
    set("milelat", merc ? fit.milelat / tpp : 0.0);
    set("latitude2", in.p[1].lat);
    set("longitude2", in.p[1].lon);
    set("x2", in.p[1].x / tpp);
    set("y2", in.p[1].y / tpp);
    set("latitude3", in.p[2].lat);
    set("longitude3", in.p[2].lon);
    set("x3", merc ? -1.0 : in.p[2].x / tpp);
    set("y3", merc ? -1.0 : in.p[2].y / tpp);
    set("milelon", merc ? fit.milelon / tpp : 0.0);
    set("maxx", in.pictureWidth);
    set("maxy", in.pictureHeight);
    set("bottom_margin", in.bottomMargin / tpp);
    set("top_margin", in.topMargin / tpp);
    set("left_margin", in.leftMargin / tpp);
    set("right_margin", in.rightMargin / tpp);
    set("mercator", merc);
    set("datum", static_cast<int>(props.datum));
    set("latmin", corners.latmin);
    set("lonmin", corners.lonmin);
    set("latmax", corners.latmax);
    set("lonmax", corners.lonmax);
    set("Scale", props.scale);
    set("depth", props.depth);
    set("revised", props.revised);
    set("bsb", false);
    set("created", jet::Value::Date(now));
    charts.Update();
    db.CommitTrans();
  } catch (...) {
    if (charts.editMode() != jet::Recordset::EditMode::None) charts.CancelUpdate();
    if (db.TransactionLevel() > 0) db.Rollback();
    throw;
  }
}

}  // namespace bw
