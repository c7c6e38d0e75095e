/*
 * Turns a typed range into nautical miles, checks the vessel's rhumb-line distance from the anchor
 * against a range, and places the vessel's mark relative to the circle.
 */
#include "guidance/anchorwatch.h"

#include <cmath>
#include <numbers>

#include "geodesy/sailing.h"
#include "geodesy/windowfields.h"
#include "store/numbers.h"

namespace bw {

std::optional<double> AnchorRangeFromText(const QString& text, double unitFactor) {
  const std::optional<double> shown = FieldNumber(text);
  if (!shown || !std::isfinite(*shown) || *shown <= 0) return std::nullopt;
  if (!std::isfinite(unitFactor) || unitFactor <= 0) return std::nullopt;
  // unitFactor is shown units per nautical mile, so 3.704 at 1.852 gives 2; the quotient can still
  // overflow or round to 0.
  const double nm = *shown / unitFactor;
  if (!std::isfinite(nm) || nm <= 0) return std::nullopt;
  return nm;
}

AnchorCheck CheckAnchor(float anchorLat, float anchorLon, float vesselLat, float vesselLon, double rangeNm,
                        bool alarmTicked) {
  NavCalcRecord nc;
  nc.FromLat = vesselLat;
  nc.FromLon = vesselLon;
  nc.ToLat = anchorLat;
  nc.ToLon = anchorLon;
  AnchorCheck r;
  if (RhumbLineCourseDistance(nc)) {
    r.courseTrue = nc.Course;
    r.distance = nc.Distance;
    r.courseKnown = CourseExists(nc.Distance);
  }
  r.alarm = alarmTicked && r.distance > rangeNm;
  return r;
}

QPointF VesselMarkOffset(double courseTrue, double distanceNm, double rangeNm, double halfWidth, double halfHeight) {
  if (!(rangeNm > 0) || !std::isfinite(distanceNm) || !std::isfinite(courseTrue)) return {};
  const double b = courseTrue * std::numbers::pi / 180.0;
  const double k = distanceNm / rangeNm;
  // The signs put the vessel opposite the anchor's bearing: course 90 at half the range with
  // halfWidth 100 gives x = -50, left of centre.
  return {-halfWidth * std::sin(b) * k, halfHeight * std::cos(b) * k};
}

}  // namespace bw
