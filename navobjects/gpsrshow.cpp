/*
 * Turns the active route into table text. fill() reads the route's points, hands them to
 * BuildRouteLegs together with one speed and the unit factor, and copies the finished strings into
 * the grid. No course, distance or time is worked out here, so a change to a number or its format
 * belongs in that helper.
 */
#include "navobjects/gpsrshow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>

#include "chartview/fromvessel.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "navobjects/routelegs.h"
#include "navobjects/tablelist.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/error.h"
#include "store/layout/formlayout.h"
#include "store/state.h"

namespace bw::navobjects {

namespace {

// Sizes the base window's table and the header array alike. fill() addresses the columns by fixed
// index, 0 to 5, so a new column needs a header and a cell there as well.
constexpr int kColumns = 6;

}  // namespace

gpsrshow::gpsrshow(QWidget* parent)
    : SnapshotTableWindow(QStringLiteral("gpsrshow"), QStringLiteral("wp_rshow"), 1081, kColumns, parent) {
  SetTexts_gpsrshow(this);
  Load();
}

void gpsrshow::fill() {
  const auto& s = shared();
  const auto& t = s.texts;
  // Taken once: the table does not follow later changes.
  const double speed = SpeedForTimeToGo();
  // Without an active route the function returns early and the table keeps its headers and this
  // single row.
  grid_->setRowCount(1);
  const QString headers[kColumns] = {QString(), t.WordPosition, t.WordMagnetic, t.WordTrue, UnitWord(), t.WordTime};
  grid_->setHorizontalHeaderLabels(QStringList(std::begin(headers), std::end(headers)));
  // Columns 2 to 5 hold right-aligned values, and their headers follow them.
  for (int c = 2; c < kColumns; ++c)
    if (QTableWidgetItem* h = grid_->horizontalHeaderItem(c)) h->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (s.db.RouteSql.isEmpty()) return;

  std::vector<RouteLegPoint> points;
  try {
    points = ActiveRoutePoints();
  } catch (const jet::Error&) {
    // A route that cannot be read shows what was read so far.
  }
  const RouteLegsTable table = BuildRouteLegs(points, speed, s.settings.UnitFactor);
  // One row more than the legs, for the total: three leg rows give four rows, and r ends the loop
  // at 3, the index of the total row.
  grid_->setRowCount(static_cast<int>(table.rows.size()) + 1);
  int r = 0;
  for (const RouteLegRow& leg : table.rows) {
    grid_->setItem(r, 0, cell(leg.description, Qt::AlignLeft));
    grid_->setItem(r, 1, cell(positionText(leg.latitude, leg.longitude), Qt::AlignLeft));
    grid_->setItem(r, 2, cell(leg.magneticText, Qt::AlignRight));
    grid_->setItem(r, 3, cell(leg.trueText, Qt::AlignRight));
    grid_->setItem(r, 4, cell(leg.distanceText, Qt::AlignRight));
    grid_->setItem(r, 5, cell(leg.timeText, Qt::AlignRight));
    ++r;
  }
  // Columns 1 to 3 get no cell here, since positions and courses have no sum.
  grid_->setItem(r, 0, cell(TotalDistanceRowText(), Qt::AlignLeft));
  grid_->setItem(r, 4, cell(table.totalDistanceText, Qt::AlignRight));
  grid_->setItem(r, 5, cell(table.totalTimeText, Qt::AlignRight));
}

}  // namespace bw::navobjects
