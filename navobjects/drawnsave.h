#pragma once
// Storing a route or a zone drawn on the chart (or a route computed by the great-circle
// calculator): the rows that the save windows write, apart from any window. Each save is
// one transaction: a taken name or any failure leaves the database as it was, including
// the route-point type and group that a route save makes on first use.
#include <QString>
#include <cstdint>
#include <vector>

namespace bw::jet {
class Database;
}

namespace bw::navobjects {

// Routes.description as the save window takes it.
constexpr int kRouteNameLength = 45;

// The drawn points, entries 0 to count - 1, in drawing order.
struct DrawnPoints {
  std::vector<double> latitude, longitude;
  int count = 0;
};
// The click arrays of the chart as they stand now.
DrawnPoints DrawnPointsFromChart();

enum class DrawnSaveStatus { Saved, NameTaken };

struct DrawnRouteSaved {
  DrawnSaveStatus status = DrawnSaveStatus::NameTaken;
  int32_t route = 0;
  std::vector<int32_t> waypoints;  // the new waypoints in travel order
};

// The name of the route's n-th new waypoint: the route name, a blank and n, with the name
// cut so that the whole fits Waypoints.description.
QString DrawnRouteWaypointName(const QString& route, int32_t n);

// A Routes row named `name`, one waypoint per point (type "Route point", group "Route
// points", both made when missing) named by DrawnRouteWaypointName with numbers that skip
// every name in use, and one Route points row per waypoint in point order. A route of
// that name (letter case ignored) gives NameTaken and stores nothing; any failure rolls
// everything back and passes the jet::Error on.
DrawnRouteSaved SaveDrawnRoute(jet::Database& db, const QString& name, const DrawnPoints& points, int32_t datum);

struct DrawnZoneSaved {
  DrawnSaveStatus status = DrawnSaveStatus::NameTaken;
  int32_t zone = 0;
};

// A Zones row named `name` and one Zone points row per corner, in drawing order, each in
// `datum`. A zone of that name (letter case ignored) gives NameTaken and stores nothing;
// any failure rolls everything back and passes the jet::Error on.
DrawnZoneSaved SaveDrawnZone(jet::Database& db, const QString& name, const DrawnPoints& points, int32_t datum);

}  // namespace bw::navobjects
