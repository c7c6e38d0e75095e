#pragma once
// The radar cursor: the picture of the last RSD sentence drawn on the chart as a range
// circle around where the vessel was, the cursor's bearing line and a circle at the
// cursor's range. Pure arithmetic on twips.
#include <QPointF>
#include <QString>

namespace bw {

// A distance in the radar's range units ("K" kilometres, "S" statute miles, anything
// else nautical miles) in nautical miles.
double RadarRangeInMiles(double value, const QString& units);

struct RadarCursorInput {
  double rangeScale = 0, cursorRange = 0, cursorBearing = 0;
  QString rangeUnits, displayRotation;  // rotation "N": north-up, else course-up
  double cog = 0;                       // course over ground, degrees
  double chartAngle = 0;                // rotation of the chart's north, degrees
  double twipsPerMile = 0;              // the chart's scale at the vessel
  QPointF centre;                       // the RSD position on the picture, twips
};

struct RadarCursorShapes {
  double R = 0;        // range circle radius, twips
  QPointF lineEnd;     // the bearing line runs from the centre to here
  double r = 0;        // cursor range circle radius; 0: no circle
  double bearing = 0;  // true bearing of the line, degrees (may exceed 360)
};

RadarCursorShapes ComputeRadarCursor(const RadarCursorInput& in);

}  // namespace bw
