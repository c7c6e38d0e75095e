#pragma once
// What the track trace's layers read: the scratch track, the waypoint selection, the active
// route, the charts of the current folder, the ships, the zones and the current chart.
// The selections are read from their SQL texts with recordsets of their own, so the shared
// recordsets stay where the other windows left them.
#include <vector>

#include "logbook/tracetrace.h"

namespace bw::tracetrace {

std::vector<SourcePoint> ReadTrack();               // records 1..TrackPointCount, pen-ups kept
std::vector<SourcePoint> ReadWaypoints();           // WaypointSql, labelled by description
std::vector<SourcePoint> ReadRoute();               // RouteSql, in route order
std::vector<SourceRect> ReadFolderCharts();         // FolderChartSql, labelled by description
std::vector<SourcePoint> ReadShips();               // table Ships that reported, labelled by name
std::vector<std::vector<SourcePoint>> ReadZones();  // each zone's points, in the order added
std::vector<SourceRect> ReadCurrentChart();         // the chart on screen, none on the track sheet

// Positions that are missing, not finite or out of range are passed over.
bool UsablePosition(double lat, double lon);

}  // namespace bw::tracetrace
