#pragma once
// The great circle between two positions divided into route points: each leg a rhumb line
// of the chosen length, aimed along the great circle's initial course from its own start,
// the last leg the remainder (at most one interval). No widgets here.
#include <vector>

namespace bw {

// Most points a calculation may make: the route is handed on through the chart's
// clicked-point arrays, which hold no more.
inline constexpr int kMaxGreatCirclePoints = 32767;

struct GreatCirclePoint {
  float lat = 0, lon = 0;  // degrees, north and east positive
};

struct GreatCircleRoute {
  enum class Status {
    Ok,
    IntervalNotPositive,  // an interval of 0 or less (or no number) divides nothing
    TooManyPoints,        // the interval would make more than the most points
    Refused,              // a position that is no position (beyond a pole, not finite)
  };
  Status status = Status::Refused;
  double course = 0;                     // initial course of the whole great circle, degrees true
  double distance = 0;                   // its length, nautical miles
  std::vector<GreatCirclePoint> points;  // start, intermediate points, destination
};

// interval is in the display unit; unitFactor turns nautical miles into that unit.
GreatCircleRoute PlanGreatCircleRoute(double fromLat, double fromLon, double toLat, double toLon, double interval,
                                      double unitFactor, int maxPoints = kMaxGreatCirclePoints);

}  // namespace bw
