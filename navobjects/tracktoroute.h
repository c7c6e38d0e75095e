#pragma once
// Turning a stored track into a route, apart from any window: the track's positions are
// placed on the chart on screen as whole screen units (twips), the polyline is simplified
// by splitting at the point farthest from the line of its segment, and the points kept
// become new waypoints of a new route, stored in one transaction.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace bw::jet {
class Database;
}

namespace bw::navobjects {

// The most points a conversion uses.
inline constexpr int32_t kMaxTrackPoints = 10000;
// Settling sweeps after one split in the waypoints mode; sweeps on ordinary tracks can
// undo each other for ever, so the set reached by the last allowed sweep is kept.
inline constexpr int kMaxSettlingSweeps = 100;

struct TrackPosition {
  float latitude = 0, longitude = 0;
};

// A track's positions in stored order, leaving out every row whose latitude or longitude
// is 0 (pen-ups and half positions) or that is no position at all.
std::vector<TrackPosition> TrackPositions(jet::Database& db, int32_t track);

struct ScreenPoint {
  int32_t x = 0, y = 0;
};

using Projection = std::function<void(float lat, float lon, float& x, float& y)>;

struct ProjectedTrack {
  std::vector<ScreenPoint> points;       // at most kMaxTrackPoints
  std::vector<TrackPosition> positions;  // the position of each point
  bool tooLarge = false;                 // a further point existed beyond the limit
  bool unplaceable = false;              // the chart put a position nowhere (not finite, out of range)
};

// Places the positions: a position equal to the one before adds no point; x and y are the
// projection's results rounded to whole units, halves to even.
ProjectedTrack ProjectTrack(const std::vector<TrackPosition>& positions, const Projection& project);

// Distance of (x3, y3) from the unbounded line through (x1, y1) and (x2, y2), plus 0.00001
// so that a point on the line of a segment still scores; 0 when the two ends coincide.
double xtrackerror(double x1, double y1, double x2, double y2, double x3, double y3);

// The interior point of segment s..e farthest from its line: the first one with the
// greatest distance above 0, or -1 when there is none. `distance` gets its score.
int32_t maxxtrackerror(const std::vector<ScreenPoint>& points, int32_t s, int32_t e, double* distance = nullptr);

enum class LimitKind {
  Waypoints,   // the limit is the number of route points
  CrossTrack,  // the limit is the greatest cross-track distance, in screen units
};

// The indices of the points that become route points, increasing; the first and the last
// point always among them.
std::vector<int32_t> SimplifyTrack(const std::vector<ScreenPoint>& points, LimitKind kind, double limit);

// Screen units per nautical mile near the track: the smaller of the north-south and the
// east-west scale of the projection at the track's lowest and highest latitude (and at
// the equator when the track crosses it), measured over the WGS 84 ellipsoid. 0 when the
// projection gives no usable scale there.
double ScreenUnitsPerMile(const std::vector<TrackPosition>& positions, const Projection& project);

// The threshold in screen units for a limit typed in the display unit: the limit in
// nautical miles at the local scale, less what rounding to whole units and single
// precision can move a recorded position, so that every recorded point stays within it.
double CrossTrackThreshold(double typedLimit, double unitFactor, double unitsPerMile);

// ---- storing ----

// Whether a route of that name exists, compared as the database compares text.
bool RouteExists(jet::Database& db, const QString& name);

// "<route> <n>", the route's name cut so that the whole fits Waypoints.description; the
// counter is never cut, so names stay unique.
QString RouteWaypointName(const QString& route, int32_t n);

struct RouteWaypoint {
  double latitude = 0, longitude = 0;
};

// The waypoints of the kept points: each the recorded position of its track point. The
// screen only chooses the points; a position taken back from it would move with the
// chart on screen, far off where the chart does not cover the track.
std::vector<RouteWaypoint> RouteWaypointsOf(const ProjectedTrack& track, const std::vector<int32_t>& kept);

// Stores the route and one new waypoint per point (type "Route point", group "Route
// points", both made when missing), in one transaction: on failure nothing stays and
// jet::Error is passed on. Returns the new route's number.
int32_t StoreTrackRoute(jet::Database& db, const QString& route, const std::vector<RouteWaypoint>& waypoints,
                        int32_t datum);

}  // namespace bw::navobjects
