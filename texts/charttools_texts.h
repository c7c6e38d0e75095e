#pragma once
// Messages of the chart's mouse tools.
#include <QString>

namespace bw {

// A drawing has as many points as it can hold.
QString TextDrawingFull(int maxPoints);
// A waypoint could not be moved to the clicked position; the reason follows.
QString TextWaypointNotMoved(const QString& reason);

}  // namespace bw
