#pragma once
// The chart's row of table Charts and the calibration the chart window builds from it.
#include <QString>
#include <optional>

#include "platform/jet/value.h"
#include "store/state/chart.h"

namespace bw {

struct ChartRow {
  int32_t chart = 0;
  QString description, bitmap, scale, depth, revised;
  bool bsb = false;
  int32_t mercator = 0;
  jet::Value latitude[3], longitude[3], x[3], y[3];
  jet::Value milelat, milelon;
  int32_t datum = 0;
  double latmin = 0, latmax = 0, lonmin = 0, lonmax = 0;
};

// The row that `description` names (chartdescription.h), from shared().db.MainDb: the one
// spelt exactly so, else, among rows spelt alike, the one of key `preferKey` (the chart
// asked for by its key as well, ChartId; -1 none), else the first. Nothing when there is
// no database, no such row or the table cannot be read.
std::optional<ChartRow> FindChartRow(const QString& description, int32_t preferKey = -1);

// Fills shared().chart's calibration, datum and descriptive texts for the chart picture
// at zoom 1: the track sheet's (vessel at the sheet's centre, 53 pixels to a minute) when
// TracksheetShown, else from `row`. Returns false when the row's calibration is missing
// a value it needs or cannot place positions (reference points on one line); the record
// is then filled as far as it goes and CalibrationOk is false.
bool LoadChartCalibration(const ChartRow* row);

// Puts the track sheet of `width` x `height` twips (the picture as it is now) under the
// position (lat, lon) at its middle, with the scale `cal` holds, and sets the corners of
// the area it then covers: zones, the zone alarm and the waypoint search go by them, so
// they move with the sheet. Near 180° the corners are kept as the catalogue keeps a chart
// across 180° (lonmin 179.2, lonmax -179.8).
void PlaceTracksheet(ChartCalibration& cal, float lat, float lon, double width, double height);

// The screen's twips per minute on the track sheet.
inline constexpr double kTracksheetTwipsPerMinute = 53.0 * 15.0;

}  // namespace bw
