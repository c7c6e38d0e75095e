#pragma once
// Choosing the chart to show from the catalogue (table Charts) by a position: the most
// detailed or the widest chart that contains the vessel, the next alternate chart, the
// neighbouring chart in a compass direction, and the chart with most room ahead.
//
// Each choice only names the new chart (ChartName, ChartId) and raises RequestLoadChart;
// the chart window opens it at its next request tick. The bounds of the catalogue's
// charts are read once and kept, with a grid of cells, until the database is written to,
// so the choice at every track tick tests only the charts near the vessel, however large
// the catalogue.
#include <QString>
#include <optional>
#include <vector>

namespace bw::jet {
class Database;
}

namespace bw {

// The fields of a Charts row a choice reads; a field that is empty (null) is absent.
struct CatalogueRow {
  int32_t chart = 0;
  QString description;
  std::optional<double> latmin, latmax, lonmin, lonmax;
  std::optional<double> maxx, maxy;        // size of the chart picture, twips
  std::optional<double> milelat, milelon;  // twips per minute of latitude, of longitude
  QString bitmap;                          // the chart's file
};

// A chart that could not be opened (file missing or unreadable) is remembered with the
// file it named, and no automatic choice names it again until its catalogue row names
// another file: otherwise the choice at every track tick would open it again and again.
// Opening it successfully (the user picks it once the file is back) forgets the failure.
void RememberChartFailed(int32_t chart, const QString& bitmap);
void ForgetChartFailed(int32_t chart);
bool ChartKnownToFail(const CatalogueRow& row);

// Strictly inside the row's bounds, its longitudes running eastwards from lonmin (so across
// 180° when lonmax is below lonmin); a row with an empty bound contains nothing.
bool RowContains(const CatalogueRow& row, double lat, double lon);

// Pixels of the chart picture per minute of meridional parts and per minute of longitude.
struct MileScales {
  double milelat = 0, milelon = 0;
};

// The row's own scales when both are positive. A row without them (a linear or turned
// chart) gets those a Mercator chart of its picture over its bounds would have, so every
// chart is measured in the same units. Nothing when neither can be had.
std::optional<MileScales> RowScales(const CatalogueRow& row);

// Smaller means more detailed: (maxx / milelon) x (maxy / milelat) by RowScales, the area
// the chart covers in square minutes (of longitude by meridional parts) times the square
// of the twips per pixel, whatever the chart's kind. Nothing for a row whose extent is
// missing or comes out as zero, negative or not finite: such a row cannot be compared and
// is left out of every choice.
std::optional<double> DetailMeasure(const CatalogueRow& row);

struct ChartCandidate {
  QString description;
  int32_t chart = 0;
  double measure = 0;
};

// The candidate list: ascending by measure, a candidate of equal measure after the ones
// before it; at most kMaxCandidates, keeping the smallest measures.
inline constexpr int kMaxCandidates = 100;
std::vector<ChartCandidate> CandidateList(const std::vector<CatalogueRow>& rows);

// Compass direction of a course for the chart ahead: "N", "E", "S" or "W".
QString DirectionOfCourse(double cog);

// How far the row's near edge lies from (lat, lon) in `direction` ("N", "S", "E", "W"),
// when the row lies across the point's meridian (N, S) or parallel (E, W) and reaches
// beyond the point that way; 0 when it does not qualify. East and west are measured round
// the earth: a row that does not cover the point lies east of it when its west edge is
// less than half a turn east, else west.
double NeighbourDistance(const CatalogueRow& row, const QString& direction, double lat, double lon);

// Room on the chart picture from (lat, lon) to the row's edge in `direction`, degrees by
// RowScales; nothing when the row has no scales to be had.
std::optional<double> RoomAhead(const CatalogueRow& row, const QString& direction, double lat, double lon);

// ---- reading the catalogue ----

// The rows of the current folder (folderSql: the folder's SQL text; empty: all charts)
// that contain (lat, lon), in key order. Served from the kept bounds; a write to the
// database since the last call makes it read the source again.
std::vector<CatalogueRow> ContainingCharts(jet::Database& db, const QString& folderSql, double lat, double lon);
// The rows that can qualify as the neighbour in `direction` of (lat, lon), in key order.
std::vector<CatalogueRow> NeighbourCandidates(jet::Database& db, const QString& folderSql, const QString& direction,
                                              double lat, double lon);
// Whether the folder (or the whole catalogue) holds any chart.
bool CatalogueHasCharts(jet::Database& db, const QString& folderSql);

// ---- the choices, on shared().chart, the vessel position and the settings ----
// `HoldChart`: the chart window's hold of "Find alternate chart".

// The best chart over all rows of Charts; "No chart found in database" when none holds
// the vessel.
void SearchChartInDatabase();
// The most detailed (detail) or the widest chart of the current folder that holds the
// vessel. The held chart stays while it holds the vessel; when no chart of the folder
// holds it, the chart on screen stays.
void SearchChartInFolder(bool& HoldChart);
void SearchDetailChartInFolder(bool& HoldChart);
void SearchOverviewChartInFolder(bool& HoldChart);
// The next wider (detail setting) or next more detailed (overview setting) chart that
// holds the vessel, cycling; holds it.
void FindAlternateChart(bool& HoldChart);
// The neighbouring chart in SearchDirection from the point under the pointer.
void SearchNextChart(const QString& SearchDirection, double PointerLat, double PointerLon);
// The chart holding the vessel with the most room ahead along the course.
void SearchChartAhead();

}  // namespace bw
