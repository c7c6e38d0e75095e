#pragma once
// The current chart, its calibration, the requests other windows raise for the chart
// window, and the scratch track's shared values. Owned by chartview/.
//
// Other windows never draw on the chart: they set a request here and return; the chart
// window's 100 ms request service serves and clears it.
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace bw {

class ScratchTrackFile;  // chartview/trackfile.h

// Calibration of the chart on screen. Positions of reference points and the two scales
// are twips of the chart picture at the zoom in force.
struct ChartCalibration {
  int32_t mercator = 0;  // -1: by point 1 and the two scales; 0: by three reference points
  double latitude1 = 0, longitude1 = 0;
  float x1 = 0, y1 = 0;
  double latitude2 = 0, longitude2 = 0;
  float x2 = 0, y2 = 0;
  double latitude3 = 0, longitude3 = 0;
  float x3 = 0, y3 = 0;
  double milelat = 0;  // twips per minute of meridional parts
  double milelon = 0;  // twips per minute of longitude
  float Angle = 0;     // rotation of the chart's north, degrees clockwise
  double latmax = 0, latmin = 0, lonmin = 0, lonmax = 0;
};

// The record other windows copy aside and back as a whole (calibration window, chart
// information import) when they convert positions for another chart.
struct CurrentChartRecord {
  ChartCalibration ChartCal;
  bool ChartBySdk = false;                       // read through the chart library bridge
  QString ChartName;                             // at most 50 characters, kept trimmed; "" or "Tracksheet": the sheet
  QString ChartDatumName;                        // at most 50 characters
  QString ChartScale, ChartDepth, ChartRevised;  // at most 15 characters each
  int32_t ChartId = -1;                          // Charts key; -1 none
};

// One record of the scratch track file. Latitude and longitude both 0 lift the pen.
struct TrackRecord {
  double date = 0;  // days since 1899-12-30, the time as the fraction
  float latitude = 0, longitude = 0;
};

// Whole-record copy: `CurrentChartRecord saved = shared().chart;` and back with
// `shared().chart.restoreCurrentChart(saved)`.
struct ChartState : CurrentChartRecord {
  void restoreCurrentChart(const CurrentChartRecord& r) { static_cast<CurrentChartRecord&>(*this) = r; }

  int32_t ChartDatum = 0;       // Datums key of the chart on screen
  int32_t ChartEllipsoid = 39;  // Ellipsoids key of that datum
  bool ChartIsMarvessa = false;
  bool TracksheetShown = false;
  bool CalibrationOk = true;                       // false: the chart's calibration cannot place positions
  int32_t SdkOriginX = 0, SdkOriginY = 0;          // chart pixel at the picture's left/top edge
  const void* FHdrPtr = nullptr;                   // header of the open library chart; null when none
  float ZoomFactor = 1.0f;                         // 1.0 = one chart pixel per screen pixel
  double ChartBaseWidth = 0, ChartBaseHeight = 0;  // the chart picture at zoom 1, twips

  // --- Chart-window requests, served in this order by the request service.
  bool RequestLayout = false;
  bool RequestNightScreen = false;
  bool RequestChartChoice = false;
  bool RequestOleLine = false;
  bool RequestDrawGoto = false;
  bool RequestLoadChart = false;
  bool RequestDrawTrack = false;
  bool RequestRedraw = false;
  bool RequestPlotShips = false;
  bool RequestPlotLog = false;
  bool RequestCenter = false;
  bool RequestPlotRadar = false;  // raised by the NMEA input: redraw the radar targets
  int16_t ZoomRequest = 0;        // 0 none, -1 fit to the window width, else percent
  bool RequestDrawCircles = false;
  bool RequestToolDrawTrack = false;
  bool RequestToolDrawRoute = false;
  bool RequestToolDrawFix = false;
  bool RequestToolRegion = false;

  // --- The slot of RadarTargets that the radar target window shows; set from a target's label.
  int32_t SelectedRadarTarget = 0;

  // --- Scratch track file "$GPS.$$$": records 1..TrackPointCount are valid.
  TrackRecord TrackPoint;
  int32_t TrackPointCount = 0;
  std::shared_ptr<ScratchTrackFile> TrackFile;  // open while the chart window exists

  // --- Charts that failed to open, by key, with the file their row named then; the
  // --- automatic choices pass them over until the row names another file.
  std::map<int32_t, QString> FailedCharts;

  // --- Chart tools and overlays: shared state the chart window resets.
  bool MovingWaypoint = false;  // the next chart click moves the edited waypoint
  bool ProximityAlarm = true;   // the zone alarm is armed
  std::vector<float> ClickX, ClickY;
  std::vector<double> ClickLat, ClickLon;
  std::vector<float> ClickTag;  // nautical miles of the leg that starts at each point
  int16_t ClickCount = 1;       // 1 when no point is pending

  // --- The last chart click, for automation clients: the pointer in twips, its position,
  // --- the clicked waypoint (0 for the chart itself). Pending until the class raises it.
  float ChartClickX = 0, ChartClickY = 0, ChartClickLat = 0, ChartClickLon = 0;
  int32_t ChartClickWaypoint = 0;
  bool ChartClickPending = false;

  // --- Go-to line: the destination written by the go-to window; both 0 = no line.
  float GotoLineLat = 0, GotoLineLon = 0;

  // --- Automation line: its end point, set by the automation class before it raises
  // --- RequestOleLine; both 0 = no line.
  float OleLineLat = 0, OleLineLon = 0;
  // Its course from the vessel (degrees true) and distance (nautical miles), kept by the
  // automation class for its two drawing methods.
  float OleLineCourse = 0, OleLineDistance = 0;

  // --- Tiled (Marvessa) charts: the shown block's top-left corner in twips of the whole
  // --- chart at the zoom in force. While ChartIsMarvessa, a point LatLonToScreen gives
  // --- lies on the picture at that point minus this origin.
  int32_t TileOriginTwipsX = 0, TileOriginTwipsY = 0;
};

}  // namespace bw
