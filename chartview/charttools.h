#pragma once
// The chart's mouse tools without any widget: the edge zone under the pointer, the
// bearing and distance read-out while drawing, the waypoint key carried by an overlay
// tag, and the record a click leaves for automation clients.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "chartview/overlayitems.h"

namespace bw {

// Tool state of one chart window (coordinates in twips of the chart picture).
struct ChartToolState {
  bool ToolActive = false;
  bool ToolFix = false, ToolZone = false, ToolRoute = false;
  float PointerX = 0, PointerY = 0;
  float RubberEndX = -1, RubberEndY = -1;  // both -1: no pointer move since the drawing began
  bool AtChartEdge = false;
  QString EdgeDirection;  // "N", "S", "E", "W" or ""
  QString FixPositionText;
  float MarkX = 0, MarkY = 0;
  // Elements of the chart's rubber lines that belong to the drawing under way.
  int FirstRubberLine = 1, LastRubberLine = 0, ZoneClosingLine = 0;
  // The waypoint a move started on (0: none yet); the move updates that row.
  int32_t MovingWaypointKey = 0;
};

// A drawing holds at most this many points: the count is kept in 16 bits and never wraps.
constexpr int kMaxDrawnPoints = 32767;

// "W", "E", "N" or "S" when (x, y) lies within 150 twips of an edge of a picture of the
// given size (the right and bottom margins grow by the scroll bars); later tests win, so
// a corner gives "N" or "S". "" away from the edges.
QString EdgeDirectionAt(float x, float y, float width, float height, float rightMargin, float bottomMargin);

// "H:MM" for a time in hours, rounded to whole minutes first (so 59.6 minutes is "1:00",
// never "0:60"). Empty when the time is not finite or negative.
QString HoursMinutes(double hours);

struct ReadoutWords {
  QString magnetic = QStringLiteral("M"), trueNorth = QStringLiteral("T"), hour = QStringLiteral("h");
  QString unit;  // "Nm", "M", "Km" or ""
};

// The bearing and distance read-out while drawing: compass and true course, the live leg
// in the user's unit, its time at `speed` knots, and with more than one point the total
// over `legs` (nautical miles). A fix shows no times and no total. A leg of no length
// has no course: "--".
QString DirectionReadout(double compassCourse, double trueCourse, double distance, double speed, bool fix,
                         const std::vector<float>& legs, int count, double unitFactor, const ReadoutWords& words);

// The waypoint key at the start of an overlay tag ("42" or "42 Harbour" give 42); 0 when the
// tag does not start with a number or names another kind of item ("/I…" information points).
int32_t TagWaypoint(const QString& tag);

// The waypoint a click on an overlay item reports: the key of a waypoint's label or icon,
// 0 for every other kind of item whatever its tag reads.
int32_t ClickedWaypoint(OverlayTagKind kind, const QString& tag);

// The information point an item names (the value of the tag's last nine characters), only
// for an information point's item with a positive key.
std::optional<int32_t> ClickedInfoPoint(OverlayTagKind kind, const QString& tag);

// Publishes a click for automation clients: all five values, then the pending flag. A later
// click before it is raised overwrites it.
void PublishChartClick(float x, float y, double lat, double lon, int32_t waypoint);

}  // namespace bw
