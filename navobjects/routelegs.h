#pragma once
// The table of the legs of the active route ("Show route"), apart from any window: per
// point the course and distance of the leg that ends there and the time it takes, and a
// total row.
#include <QString>
#include <vector>

namespace bw::navobjects {

struct RouteLegPoint {
  QString description;
  double latitude = 0, longitude = 0;
};

struct RouteLegRow {
  QString description;
  double latitude = 0, longitude = 0;
  double trueCourse = 0;     // degrees true, rhumb line from the previous point
  double compassCourse = 0;  // the true course through the compass conversion
  double distance = 0;       // nautical miles; 0 for the first point
  // The cells of the grid's columns 2 to 5 as the user sees them.
  QString magneticText, trueText, distanceText, timeText;
};

struct RouteLegsTable {
  std::vector<RouteLegRow> rows;
  QString totalDistanceText;  // in the display unit
  QString totalTimeText;      // "0:00" without a speed
};

// `speed` in knots (0: no times); `unitFactor` turns nautical miles into the display unit.
// Points without a finite position inside the globe give a leg of 0 from and to them.
RouteLegsTable BuildRouteLegs(const std::vector<RouteLegPoint>& points, double speed, double unitFactor);

// The points of the active route in its order (RoutePointRs from its first row); empty
// when no route is active. Leaves the recordset after its last row.
std::vector<RouteLegPoint> ActiveRoutePoints();

}  // namespace bw::navobjects
