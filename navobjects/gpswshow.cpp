/*
 * Lists the waypoints of the shared recordset with course, distance and time to go as reckoned
 * from the vessel. Rows are gathered in a vector, sorted by time to go and only then written to
 * the grid, so the grid is sized by what could be read. Without a vessel position the same path
 * runs and leaves the course, distance and time cells unset. Reading moves the current record of
 * the shared recordset.
 */
#include "navobjects/gpswshow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>

#include "chartview/fromvessel.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "navobjects/tablelist.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/recordset.h"
#include "store/layout/formlayout.h"
#include "store/state.h"

namespace bw::navobjects {

namespace {

constexpr int kColumns = 7;

}  // namespace

gpswshow::gpswshow(QWidget* parent)
    : SnapshotTableWindow(QStringLiteral("gpswshow"), QStringLiteral("wp_wshow"), 1078, kColumns, parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
  SetTexts_gpswshow(this);
  // Called here because a virtual call made while the base class is being built would not reach
  // this class's fill.
  Load();
}

void gpswshow::fill() {
  const auto& s = shared();
  const auto& t = s.texts;
  // Read once, so that all rows are timed with the same speed.
  const double speed = SpeedForTimeToGo();
  // The early returns below leave the headers and this one row, which has not been written to yet.
  grid_->setRowCount(1);
  const QString headers[kColumns] = {QString(),  t.WordPosition, t.WordMagnetic, t.WordTrue,
                                     UnitWord(), t.WordTime,     t.WordRange};
  grid_->setHorizontalHeaderLabels(QStringList(std::begin(headers), std::end(headers)));
  const auto& rs = s.db.WaypointRs;
  if (s.db.WaypointSql.isEmpty() || !rs || !rs->IsOpen()) return;

  const auto text = [this](double lat, double lon) { return positionText(lat, lon); };
  // Before the first fix there is nothing to reckon from: the waypoints are listed with
  // their positions alone.
  const auto vessel = VesselPositionForBearings();
  std::vector<WaypointBearing> rows;
  try {
    if (rs->RecordCount() == 0) return;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      const QString description = rs->Field(QStringLiteral("description")).toString();
      const double lat = rs->Field(QStringLiteral("latitude")).toDouble();
      const double lon = rs->Field(QStringLiteral("longitude")).toDouble();
      const double proximity = rs->Field(QStringLiteral("proximity")).toDouble();
      if (vessel) {
        rows.push_back(BearingFromVessel(vessel->latitude, vessel->longitude, description, lat, lon, proximity, speed));
      } else {
        // Courses, distance and hours keep their initial values; the test of vessel further down
        // keeps them off the table.
        WaypointBearing b;
        b.description = description;
        b.latitude = lat;
        b.longitude = lon;
        b.proximity = proximity;
        rows.push_back(b);
      }
    }
  } catch (const jet::Error&) {
    // A selection that cannot be read shows what was read so far.
  }
  SortByTimeToGo(rows);
  // The vessel's own row comes first, the rows without a time last.
  grid_->setRowCount(int(rows.size()) + 1);
  grid_->setItem(0, 0, cell(CurrentPositionRowText(), Qt::AlignLeft));
  if (vessel) grid_->setItem(0, 1, cell(text(vessel->latitude, vessel->longitude), Qt::AlignLeft));
  // Converts the distance only: with a factor of 1.5 a distance of 2 is shown as 3, while the
  // proximity is shown as stored.
  const float factor = s.settings.UnitFactor;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& b = rows[i];
    const int r = int(i) + 1;
    grid_->setItem(r, 0, cell(b.description, Qt::AlignLeft));
    grid_->setItem(r, 1, cell(text(b.latitude, b.longitude), Qt::AlignLeft));
    if (vessel) {
      grid_->setItem(r, 2, cell(BearingCellText(b.compassCourse, b.courseKnown), Qt::AlignRight));
      grid_->setItem(r, 3, cell(BearingCellText(b.trueCourse, b.courseKnown), Qt::AlignRight));
      grid_->setItem(r, 4, cell(FormatFixed(b.distance * factor, 1), Qt::AlignRight));
      grid_->setItem(r, 5, cell(TimeToGoText(b.hours), Qt::AlignRight));
    }
    grid_->setItem(r, 6, cell(FormatFixed(b.proximity, 1), Qt::AlignRight));
  }
}

}  // namespace bw::navobjects
