#pragma once
// The waypoint sequence of one route as the route editor reads, measures and stores it,
// apart from any window.
#include <QString>
#include <cstdint>
#include <vector>

namespace bw::jet {
class Database;
}

namespace bw::navobjects {

struct RoutePointEntry {
  QString description;
  int32_t waypoint = 0;
};

struct LoadedRoutePoints {
  std::vector<RoutePointEntry> points;  // in travel order
  int skipped = 0;                      // rows whose waypoint no longer exists
};

// The route's points in stored order. A point whose waypoint is gone is left out and
// counted, never shown as some other waypoint.
LoadedRoutePoints LoadRoutePoints(jet::Database& db, int32_t route);

// Replaces the route's points by `waypoints`, in this order, as one transaction: on any
// failure nothing changes and the jet::Error is passed on.
void StoreRoutePoints(jet::Database& db, int32_t route, const std::vector<int32_t>& waypoints);

// The length in nautical miles along the rhumb lines from point to point, summed in single
// precision. A waypoint that no longer exists adds nothing and breaks no leg.
float RouteLengthNm(jet::Database& db, const std::vector<int32_t>& waypoints);

// A length in nautical miles as the user sees it: converted to the display unit, "##0.0"
// and the unit word with no blank ("12.3Nm").
QString FormatRouteLength(float nauticalMiles);

}  // namespace bw::navobjects
