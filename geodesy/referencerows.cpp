/*
 * Converts an ellipsoid's axes to their differences from WGS-84 and back, and checks a pair of
 * axes, in functions that keep no state.
 */
#include "geodesy/referencerows.h"

#include <cmath>

#include "store/numbers.h"

namespace bw {

double DaFromMajorAxis(double major) { return kWgs84MajorAxis - major; }

double DfFromAxes(double major, double minor) { return kWgs84FlatteningTimes10000 - (major - minor) / major * 10000; }

double MajorAxisFromDa(double da) { return kWgs84MajorAxis - da; }

// With major 6378137 and df 0 this gives the WGS-84 minor axis, 6356752.3.
double MinorAxisFromDf(double major, double df) {
  return RoundDecimals(major - major * (1 / kWgs84InverseFlattening - df / 10000), 1);
}

AxesProblem CheckAxes(double major, double minor) {
  if (!std::isfinite(major) || major <= 0) return AxesProblem::MajorAxis;
  if (!std::isfinite(minor) || minor <= 0 || minor > major) return AxesProblem::MinorAxis;
  return AxesProblem::None;
}

}  // namespace bw
