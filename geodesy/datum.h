#pragma once
// Datum shifts: the standard Molodensky transformation between two datums, each given by
// its reference ellipsoid and its shift (metres) to the one reference datum of the
// database, whose shift is 0, 0, 0.
#include "store/state/navcalc.h"

namespace bw {

struct MolodenskyParams {
  float SourceMajorAxis = 0, SourceFlattening = 0, SourceX = 0, SourceY = 0, SourceZ = 0;
  float TargetMajorAxis = 0, TargetFlattening = 0, TargetX = 0, TargetY = 0, TargetZ = 0;
};

// FromLat/FromLon/FromHeight -> ToLat/ToLon/ToHeight; the longitude comes back in
// -180..180. An ellipsoid with a major axis of 0 or less, or a flattening of 1 or more,
// describes no ellipsoid, and so do a shift, position or height that is not finite (or a
// latitude beyond a pole, in or out): then the position is left unchanged and the result
// is false.
bool MolodenskyTransform(NavCalcRecord& nc, const MolodenskyParams& params);

// FromDatum -> ToDatum through tables Datums and Ellipsoids (the shared recordsets
// DatumRs, TargetDatumRs and EllipsoidRs of the open database). Equal datums, datum 0
// ("Default"), a datum or ellipsoid that is missing, unreadable or has an axis of 0 or less
// all leave the position unchanged (ToLat/ToLon/ToHeight = FromLat/FromLon/FromHeight);
// the result says whether a shift was applied. The recordsets are left on the rows found,
// so repeated conversions between the same datums search only the ellipsoids.
bool ConvertDatum(NavCalcRecord& nc);

}  // namespace bw
