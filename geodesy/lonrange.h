#pragma once
// Longitude ranges that may run across the 180th meridian. A chart's (or the track
// sheet's) range runs eastwards from its western limit lonmin to its eastern limit lonmax;
// one across the 180th meridian is kept with lonmax below lonmin (179.4 .. -179.4), and
// one that goes all the way round as -180 .. 180. Every test of "is this longitude on the
// chart" goes through here, so a chart near 180° is treated as any other.
#include <span>

namespace bw {

// lon brought into -180 .. 180 (190 gives -170; 180 and -180 stay). Not finite: as it is.
double FoldLongitude(double lon);

// How far lon lies east of `from`, 0 <= d < 360. Not finite: a value that is not finite.
double EastwardOffset(double from, double lon);

// Degrees from lonmin eastwards to lonmax: 0 for an empty range (lonmin == lonmax), 360
// when lonmax lies a whole turn or more east of lonmin (-180 .. 180). Not finite: 0.
double LongitudeRangeWidth(double lonmin, double lonmax);

// How far lon lies east of lonmin, measured within the range from lonmin eastwards to
// lonmax: 0 .. its width inside it; a longitude outside it is taken at the nearer limit's
// side, negative west of lonmin, beyond the width east of lonmax. So a position just west
// of a chart across 180° lies a little west of it, not most of a turn east. Not finite: a
// value that is not finite.
double OffsetInLongitudeRange(double lon, double lonmin, double lonmax);

// lon lies strictly inside the range from lonmin eastwards to lonmax: a longitude on either
// limit is outside, as is anything when the range is empty or a value is not finite.
bool LongitudeInside(double lon, double lonmin, double lonmax);

// A range given by its western limit and its width eastwards (0 for a single longitude),
// as a set of positions spans it.
struct LongitudeSpanOf {
  double west = 0, width = 0;
};

// The span of a set of longitudes, each taken the short way round from the first, so the
// points of a zone on both sides of 180° span a few minutes, not the whole world. An
// empty set spans nothing at 0.
LongitudeSpanOf LongitudeSpanOfPoints(std::span<const double> longitudes);

// The span (its limits included) and the range from lonmin eastwards to lonmax (limits
// excluded) have a longitude in common.
bool LongitudeRangesOverlap(const LongitudeSpanOf& span, double lonmin, double lonmax);

// The range's limits in -180 .. 180, the form the catalogue keeps: lonmin brought round,
// lonmax the width further east brought round (a whole turn stays -180 .. 180).
void FoldLongitudeRange(double& lonmin, double& lonmax);

}  // namespace bw
