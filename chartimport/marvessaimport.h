#pragma once
// Importing one tiled Marvessa chart into the catalogue: the row of Charts worked out
// from the chart's header, the chart's files optionally copied into the chart folder, and
// the row written with its folder membership in one transaction. No widget in here.
// Everything that can refuse the chart (a tile missing or unreadable, an unknown tile
// type, a calibration that places nothing, a failed copy) is found before any row is
// written.
#include <QString>
#include <QStringList>

#include "chartview/wdfformat.h"

namespace bw::jet {
class Database;
}

namespace bw {

struct MarvessaImport {
  QString filename;      // the header file
  WdfHeader header;      // read from it
  QString description;   // trimmed, 1 to 50 characters
  long long datum = 0;   // Datums key, 0 for none
  long long folder = 0;  // Folders key, 0: no folder
  bool copy = true;      // into the chart folder
  QString chartDir;      // ending in a separator
};

// The values of the Charts row, in pixels where the Part of the format says so.
struct MarvessaRow {
  QString bitmap;
  double latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0, latitude3 = 0, longitude3 = 0;
  double x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  double maxx = 0, maxy = 0;
  double latmin = 0, latmax = 0, lonmin = 0, lonmax = 0;
  bool mercator = false;
  double milelat = 0, milelon = 0;
};

enum class MarvessaRowError { None, PositionOutOfRange, Calibration };

// Works out the row from the header. Positions come from the header's projection.
MarvessaRowError MarvessaChartRow(const MarvessaImport& in, MarvessaRow& row);

// The chart's files: the header and every tile, in row-then-column order. False for a
// tile type without a file extension.
bool MarvessaChartFiles(const QString& filename, const WdfHeader& header, QStringList& files);

// Checks, copies and writes the chart; shows every refusal to the user. Returns the
// chart's key, or 0 when nothing was written.
long long ImportMarvessaChart(jet::Database& db, const MarvessaImport& in);

}  // namespace bw
