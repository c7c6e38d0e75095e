#include "navobjects/gpswshow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>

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
  Load();
}

void gpswshow::fill() {
  const auto& s = shared();
  const auto& t = s.texts;
  const double speed = s.settings.PlanSpeed != 0 ? s.settings.PlanSpeed : s.nav.Sog;
  grid_->setRowCount(1);
  const QString headers[kColumns] = {QString(),  t.WordPosition, t.WordMagnetic, t.WordTrue,
                                     UnitWord(), t.WordTime,     t.WordRange};
  grid_->setHorizontalHeaderLabels(QStringList(std::begin(headers), std::end(headers)));
  const auto& rs = s.db.WaypointRs;
  if (s.db.WaypointSql.isEmpty() || !rs || !rs->IsOpen()) return;

  const auto text = [this](double lat, double lon) { return positionText(lat, lon); };
  const double lat0 = s.nav.CurrentLat, lon0 = s.nav.CurrentLon;
  std::vector<WaypointBearing> rows;
  try {
    if (rs->RecordCount() == 0) return;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
      rows.push_back(BearingFromVessel(lat0, lon0, rs->Field(QStringLiteral("description")).toString(),
                                       rs->Field(QStringLiteral("latitude")).toDouble(),
                                       rs->Field(QStringLiteral("longitude")).toDouble(),
                                       rs->Field(QStringLiteral("proximity")).toDouble(), speed));
  } catch (const jet::Error&) {
    // A selection that cannot be read shows what was read so far.
  }
  SortByTimeToGo(rows);
  // The vessel's own row comes first, the rows without a time last.
  grid_->setRowCount(int(rows.size()) + 1);
  grid_->setItem(0, 0, cell(CurrentPositionRowText(), Qt::AlignLeft));
  grid_->setItem(0, 1, cell(text(lat0, lon0), Qt::AlignLeft));
  const float factor = s.settings.UnitFactor;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& b = rows[i];
    const int r = int(i) + 1;
    grid_->setItem(r, 0, cell(b.description, Qt::AlignLeft));
    grid_->setItem(r, 1, cell(text(b.latitude, b.longitude), Qt::AlignLeft));
    grid_->setItem(r, 2, cell(FormatFixed(b.compassCourse, 1) + QChar(0xB0), Qt::AlignRight));
    grid_->setItem(r, 3, cell(FormatFixed(b.trueCourse, 1) + QChar(0xB0), Qt::AlignRight));
    grid_->setItem(r, 4, cell(FormatFixed(b.distance * factor, 1), Qt::AlignRight));
    grid_->setItem(r, 5, cell(TimeToGoText(b.hours), Qt::AlignRight));
    grid_->setItem(r, 6, cell(FormatFixed(b.proximity, 1), Qt::AlignRight));
  }
}

}  // namespace bw::navobjects
