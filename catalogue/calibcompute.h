#pragma once
// Turning the reference points and margins marked on a scanned chart picture into the
// chart's calibration and its row of table Charts. No window here: the calibration
// window reads its controls into a CalibInput and calls these.
//
// Everything in twips of the picture at its natural size (15 to a pixel) until the row
// is written, which stores pixels, except maxx and maxy, which stay in twips.
#include <QDateTime>
#include <QString>
#include <optional>

namespace bw {

namespace jet {
class Database;
class Recordset;
}  // namespace jet

struct CalibPoint {
  bool marked = false;  // its x and y labels hold a value
  double x = 0, y = 0;  // twips, picture coordinates; an empty label counts as 0
  double lat = 0, lon = 0;
};

struct CalibInput {
  bool mercator = true;
  CalibPoint p[3];
  double topMargin = 0, bottomMargin = 0, leftMargin = 0, rightMargin = 0;  // twips
  double pictureWidth = 0, pictureHeight = 0;                               // twips
};

// Why the points cannot give a calibration, in the order they are looked at.
enum class CalibProblem {
  None,
  LatitudesSame,      // Mercator: points 1 and 2 at exactly the same latitude
  LongitudesSame,     // Mercator: points 1 and 2 at exactly the same longitude
  ThreePointsNeeded,  // other chart: point 3 not marked (or marked at 0, 0)
  Point1NotMarked,
  Point2NotMarked,
  SameXOrY,         // Mercator: points 1 and 2 on one row or one column of the picture
  TooClose,         // Mercator: latitudes or longitudes too close together to measure a scale
  PointsOnOneLine,  // other chart: the three points on one line, in the picture or on the earth
  OutOfRange,       // a position outside -90..90 / -180..180, or not a number
};
CalibProblem CheckCalibrationPoints(const CalibInput& in);

// The Mercator scales, twips per minute of meridional parts and of longitude, from points
// 1 and 2, and whether point 2 lies within 20 twips of where the scales put it.
struct MercatorFit {
  double milelat = 0, milelon = 0;
  bool fits = true;
};
MercatorFit FitMercator(const CalibInput& in);

// The positions of the top-left (latmax, lonmin) and bottom-right (latmin, lonmax) corners
// of the chart's drawn area, converted by the chart window's own conversion with the new
// calibration lent to it for the moment; the chart on screen keeps its calibration.
struct ChartCorners {
  double latmin = 0, lonmin = 0, latmax = 0, lonmax = 0;
};
ChartCorners ComputeCorners(const CalibInput& in, const MercatorFit& fit);

// The text fields of the chart as they are stored.
struct ChartProperties {
  QString description, bitmap, scale, depth, revised;
  int32_t datum = 0;
};

// Writes the chart's row: the row already carrying the description (compared without
// regard to case) or a new one, in one transaction. Throws jet::Error on a database
// failure, with nothing written.
void WriteCalibratedChart(jet::Database& db, jet::Recordset& charts, const CalibInput& in, const MercatorFit& fit,
                          const ChartCorners& corners, const ChartProperties& props, const QDateTime& now);

}  // namespace bw
