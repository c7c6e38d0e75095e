#pragma once
// Longitudes that may lie on both sides of the 180th meridian: differences, midpoints and
// means taken the short way round, and ranges. A chart's (or the track
// sheet's) range runs eastwards from its western limit lonmin to its eastern limit lonmax;
// one across the 180th meridian is kept with lonmax below lonmin (179.4 .. -179.4), and
// one that goes all the way round as -180 .. 180. Every test of "is this longitude on the
// chart", and every sum, mean or difference of longitudes, goes through here, so a place
// near 180° is treated as any other.
#include <span>

namespace bw {

// lon brought into -180 .. 180 (190 gives -170; 180 and -180 stay). Not finite: as it is.
double FoldLongitude(double lon);

// How far lon lies east of `from`, 0 <= d < 360. Not finite: a value that is not finite.
double EastwardOffset(double from, double lon);

// Degrees from `from` to `to` the shorter way round, east positive, -180 .. 180: 179.9 to
// -179.8 is 0.3. Exactly half way round keeps its sign, save that a difference that reads
// east before it is brought round (540) stays east (180).
double LongitudeDifference(double from, double to);

// The longitude half way from a to b the shorter way round, in -180 .. 180: 179.9 and
// -179.9 give 180, not 0.
double MidLongitude(double a, double b);

// The mean of a run of longitudes, each taken the shorter way round from the first and the
// result brought back into -180 .. 180, so fixes on both sides of 180° average near 180°.
// Keeps a running sum: memory stays fixed however long it runs. Values that are not finite
// are left out.
class LongitudeMean {
 public:
  void add(double lon);
  double mean() const;  // 0 before the first value
  long long count() const { return count_; }

 private:
  double first_ = 0, sumOffsets_ = 0;
  long long count_ = 0;
};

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
