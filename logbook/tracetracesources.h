#pragma once
// What the track trace's layers read: the scratch track, the waypoint selection, the active
// route, the charts of the current folder, the ships, the zones and the current chart.
// The shared selections are walked from their first row and left after their last, as
// the other readers of them expect; nothing is re-opened or closed.
#include <vector>

#include "logbook/tracetrace.h"

namespace bw::tracetrace {

std::vector<SourcePoint> ReadTrack();               // records 1..TrackPointCount, pen-ups kept
std::vector<SourcePoint> ReadWaypoints();           // WaypointRs, labelled by description
std::vector<SourcePoint> ReadRoute();               // RoutePointRs in route order
std::vector<SourceRect> ReadFolderCharts();         // FolderChartRs, labelled by description
std::vector<SourcePoint> ReadShips();               // table Ships, labelled by name
std::vector<std::vector<SourcePoint>> ReadZones();  // each zone's points
std::vector<SourceRect> ReadCurrentChart();         // the chart on screen, none on the track sheet

// Positions that are missing, not finite or out of range are passed over.
bool UsablePosition(double lat, double lon);

}  // namespace bw::tracetrace
