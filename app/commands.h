#pragma once
// What the menu, toolbar and pop-up commands do to the shared state, apart from windows.
#include <cstdint>

namespace bw {

// "Clear chart": zoom 1, no chart, and the chart window reloads (the track sheet).
void ClearChart();
// "Search chart": the automatic choice runs at once with a reload.
void RequestChartSearch();
// "Clear waypoints" and "Clear route": nothing when there is no selection; true when one
// was cleared.
bool ClearWaypointSelection();
bool ClearRouteSelection();
// "Clear folder" without the chart list: true when a folder was selected.
bool ClearFolderSelection();
// "Show circles on chart" and "Show track on chart": the new value.
bool ToggleShowCircles();
bool ToggleShowTrack();
// "Clear track": the drawing and the point count start afresh; the file is not touched.
void ClearTrack();
// The end of "Stop tracking": no recording, the scratch file closed and opened again and
// no valid point left.
void EndTracking();
// "Go to mouse position": the housekeeping opens the go-to window for the marked point;
// the mark is used up.
void GotoMarkedPosition();
// "Set actual position": the vessel jumps to the marked point and the chart centres it.
void SetActualPosition();
// "Delete zone": the zone under the right-click and its points, in one transaction.
void DeleteZone(int32_t zoneId);
// The mark commands of the vessel's position (mark, log entry, man overboard).
void MarkVesselPosition(bool forMarkWindow);

}  // namespace bw
