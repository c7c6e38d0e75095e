#pragma once
// The rules of the datum and ellipsoid editors that need no window: the entry aids DA and
// DF of an ellipsoid (its differences from WGS-84) and the checks of an ellipsoid's axes.
namespace bw {

inline constexpr double kWgs84MajorAxis = 6378137;
inline constexpr double kWgs84InverseFlattening = 298.257223563;
// The WGS-84 flattening x 10000, as the DF aid counts it.
inline constexpr double kWgs84FlatteningTimes10000 = 33.5281066474748;

// DA: 6378137 minus the major axis.
double DaFromMajorAxis(double major);
// DF: (WGS-84 flattening - this flattening) x 10000; the major axis must not be 0.
double DfFromAxes(double major, double minor);
// The major axis that gives a DA.
double MajorAxisFromDa(double da);
// The minor axis that gives a DF with that major axis, rounded to a tenth (halves to even).
double MinorAxisFromDf(double major, double df);

// What is wrong with a pair of axes, in the order the dialog checks them.
enum class AxesProblem { None, MajorAxis, MinorAxis };
// A major axis must be a finite number above 0; a minor axis a finite number above 0 and not
// above the major axis (an ellipsoid is flattened at the poles, never stretched).
AxesProblem CheckAxes(double major, double minor);

}  // namespace bw
