#include "geodesy/lonrange.h"

#include <algorithm>
#include <cmath>

namespace bw {

double FoldLongitude(double lon) {
  if (!std::isfinite(lon) || (lon >= -180 && lon <= 180)) return lon;
  double l = std::fmod(lon, 360.0);
  if (l > 180) l -= 360;
  if (l < -180) l += 360;
  return l;
}

double EastwardOffset(double from, double lon) {
  double d = std::fmod(lon - from, 360.0);
  if (d < 0) d += 360;
  // A tiny negative difference can round up to exactly 360.
  if (d >= 360) d = 0;
  return d;
}

double LongitudeDifference(double from, double to) {
  double d = std::remainder(to - from, 360.0);
  if (d == -180 && to - from > 0) d = 180;
  return d;
}

double MidLongitude(double a, double b) { return FoldLongitude(a + LongitudeDifference(a, b) / 2); }

void LongitudeMean::add(double lon) {
  if (!std::isfinite(lon)) return;
  if (count_ == 0) first_ = lon;
  sumOffsets_ += LongitudeDifference(first_, lon);
  ++count_;
}

double LongitudeMean::mean() const {
  if (count_ == 0) return 0;
  return FoldLongitude(first_ + sumOffsets_ / double(count_));
}

double LongitudeRangeWidth(double lonmin, double lonmax) {
  if (!std::isfinite(lonmin) || !std::isfinite(lonmax)) return 0;
  if (lonmax - lonmin >= 360) return 360;
  // The same arithmetic as EastwardOffset, so a longitude equal to lonmax is exactly on
  // the limit.
  return EastwardOffset(lonmin, lonmax);
}

double OffsetInLongitudeRange(double lon, double lonmin, double lonmax) {
  const double width = LongitudeRangeWidth(lonmin, lonmax);
  double d = EastwardOffset(lonmin, lon);
  // Outside the range, the half of the gap nearer to lonmin lies west of it.
  if (d > width + (360 - width) / 2) d -= 360;
  return d;
}

bool LongitudeInside(double lon, double lonmin, double lonmax) {
  if (!std::isfinite(lon)) return false;
  const double width = LongitudeRangeWidth(lonmin, lonmax);
  if (!(width > 0)) return false;
  const double d = EastwardOffset(lonmin, lon);
  return d > 0 && d < width;
}

LongitudeSpanOf LongitudeSpanOfPoints(std::span<const double> longitudes) {
  LongitudeSpanOf s;
  if (longitudes.empty()) return s;
  const double first = longitudes.front();
  double lo = 0, hi = 0;
  for (double lon : longitudes) {
    double d = EastwardOffset(first, lon);
    if (d > 180) d -= 360;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  s.west = FoldLongitude(first + lo);
  s.width = hi - lo;
  return s;
}

bool LongitudeRangesOverlap(const LongitudeSpanOf& span, double lonmin, double lonmax) {
  const double width = LongitudeRangeWidth(lonmin, lonmax);
  if (!(width > 0) || !std::isfinite(span.west) || !std::isfinite(span.width)) return false;
  // The span measured from lonmin: it starts at a and may run on past a whole turn.
  const double a = EastwardOffset(lonmin, span.west);
  const double b = a + span.width;
  return (a < width && b > 0) || b > 360;
}

void FoldLongitudeRange(double& lonmin, double& lonmax) {
  const double width = LongitudeRangeWidth(lonmin, lonmax);
  if (width >= 360) {
    lonmin = -180;
    lonmax = 180;
    return;
  }
  lonmin = FoldLongitude(lonmin);
  lonmax = FoldLongitude(lonmin + width);
}

}  // namespace bw
