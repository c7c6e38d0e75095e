#pragma once
// The arithmetic and texts of the chart overlays, apart from the window: the proximity
// scale, whether a zone lies on the chart, the radar table's clean-up, the information
// points' tags and the chart window's caption.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/state/chart.h"
#include "store/state/navigation.h"

namespace bw {

// Twips per nautical mile at a latitude on a chart of `milelat` twips per minute of
// meridional parts. None near the poles (no meridional parts there), for a scale that is
// not a finite positive number, or for a latitude that is not a number.
std::optional<double> ProximityScale(float latitude, double milelat);

// A proximity or range circle radius that stays a drawable figure: finite, positive and
// below a bound far larger than any picture.
inline constexpr double kLargestOverlayTwips = 1.0e7;
bool DrawableRadius(double r);

struct ZonePoint {
  double latitude = 0, longitude = 0;
  int32_t datum = 0;
};

// Whether a zone is drawn and tested on a chart of the given box: one of its points lies
// strictly inside the box, or (so that a zone larger than the chart still alarms) its
// bounding box overlaps the chart's box. Longitudes are measured eastwards from the
// chart's lonmin, so a chart or a zone across 180° counts as any other. A zone without
// points never is.
bool ZoneOnChart(const std::vector<ZonePoint>& points, const ChartCalibration& cal);

// Removes the lost targets ("L") from the table, keeping the order of the others; a table
// of one lost entry keeps it. The count follows.
void RemoveLostTargets(std::vector<RadarTarget>& targets, int32_t& count);

// Whether the table's slots in use hold a target that a radar reported and that is not
// lost: one the chart shows where it lies.
bool RadarTargetsHeld(const NavigationState& nav);

// A target's speed in knots from its unit ("K" km/h, "S" statute miles an hour, else knots).
double TargetSpeedKnots(float speed, const QString& unit);

// "/I" and the number in nine digits: the tag of an information point's icon.
QString InfoPointTag(int32_t info);

// The chart window's caption after an overlay pass: "Harbour (150%)   12.30 Nm".
QString OverlayCaption(const QString& chartName, float zoomFactor, double distance, const QString& unitWord);

}  // namespace bw
