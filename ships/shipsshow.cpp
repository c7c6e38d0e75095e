#include "ships/shipsshow.h"

#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <functional>

#include "chartview/fromvessel.h"
#include "chartview/shipdetails.h"
#include "geodesy/position.h"
#include "navobjects/gpswshow.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"
#include "store/state.h"
#include "texts/ships_texts.h"

namespace bw::ships {

namespace {

using navobjects::FormatFixed;
using navobjects::TimeToGoText;
using navobjects::WaypointBearing;

constexpr int kTelephoneColumns = 6;
constexpr int kShipColumns = 10;
const QChar kDegree(0xB0);

double number(const jet::Value& v) { return v.toFiniteDouble().value_or(0.0); }

struct ShipRow {
  // The name always; the position when `reported`; course, distance and time when the
  // vessel's position is known too (hours < 0: no time).
  WaypointBearing bearing;
  bool reported = false, fromVessel = false;
  double speed = 0, course = 0, windSpeed = 0, windDirection = 0;
};

// Rows with a time to go first, by that time; then the rest with a position, then those
// that have reported none, each in table order.
void sortByTimeToGo(std::vector<ShipRow>& rows) {
  const auto rank = [](const ShipRow& r) { return r.bearing.hours >= 0 ? 0 : r.reported ? 1 : 2; };
  std::stable_sort(rows.begin(), rows.end(), [&](const ShipRow& a, const ShipRow& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    return ra == 0 && a.bearing.hours < b.bearing.hours;
  });
}

// The rows of `source` whose position fields are not Null, seen from the vessel, in
// time-to-go order; those that have reported no position only when `keepUnreported`.
// `extra` adds a reporting row's further values. False when the table is empty. A query of
// its own: the shared recordsets stay where their users left them.
template <typename Extra>
bool readRows(const QString& source, const QString& nameField, const QString& latField, const QString& lonField,
              const std::optional<GlobePlace>& vessel, bool keepUnreported, std::vector<ShipRow>& rows, Extra&& extra) {
  const auto& s = shared();
  const double speed = SpeedForTimeToGo();
  bool any = false;
  try {
    auto rs = s.db.MainDb->OpenRecordset(source);
    for (; !rs->Eof(); rs->MoveNext()) {
      any = true;
      const jet::Value lat = rs->Field(latField), lon = rs->Field(lonField);
      if (lat.isNull() || lon.isNull()) continue;
      const jet::Value name = rs->Field(nameField);
      const QString description = name.isNull() ? QString() : name.toString();
      ShipRow row;
      row.bearing.description = description;
      if (const auto at = ReportedShipPosition(lat, lon)) {
        row.reported = true;
        if (vessel) {
          row.fromVessel = true;
          row.bearing = navobjects::BearingFromVessel(vessel->latitude, vessel->longitude, description, at->latitude,
                                                      at->longitude, 0, speed);
        } else {
          row.bearing.latitude = at->latitude;
          row.bearing.longitude = at->longitude;
        }
        extra(*rs, row);
      } else if (!keepUnreported) {
        continue;
      }
      rows.push_back(row);
    }
  } catch (const jet::Error&) {
    // A table that cannot be read shows what was read so far.
  }
  sortByTimeToGo(rows);
  return any;
}

// The vessel's row first, then one row per entry; `ships` adds the reported speed, course
// and wind. A cell without a value stays empty.
void writeRows(QTableWidget* grid, const std::function<QString(double, double)>& text,
               const std::optional<GlobePlace>& vessel, const std::vector<ShipRow>& rows, bool ships) {
  const auto cell = &navobjects::SnapshotTableWindow::cell;
  grid->setRowCount(int(rows.size()) + 1);
  grid->setItem(0, 0, cell(navobjects::CurrentPositionRowText(), Qt::AlignLeft));
  if (vessel) grid->setItem(0, 1, cell(text(vessel->latitude, vessel->longitude), Qt::AlignLeft));
  const double factor = shared().settings.UnitFactor;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ShipRow& row = rows[i];
    const WaypointBearing& b = row.bearing;
    const int r = int(i) + 1;
    grid->setItem(r, 0, cell(b.description, Qt::AlignLeft));
    if (!row.reported) continue;
    grid->setItem(r, 1, cell(text(b.latitude, b.longitude), Qt::AlignLeft));
    if (row.fromVessel) {
      grid->setItem(r, 2, cell(navobjects::BearingCellText(b.compassCourse, b.courseKnown), Qt::AlignRight));
      grid->setItem(r, 3, cell(navobjects::BearingCellText(b.trueCourse, b.courseKnown), Qt::AlignRight));
      grid->setItem(r, 4, cell(FormatFixed(b.distance * factor, 1), Qt::AlignRight));
      grid->setItem(r, 5, cell(TimeToGoText(b.hours), Qt::AlignRight));
    }
    if (!ships) continue;
    grid->setItem(r, 6, cell(FormatFixed(row.speed * factor, 1), Qt::AlignRight));
    grid->setItem(r, 7, cell(FormatFixed(row.course, 1) + kDegree, Qt::AlignRight));
    grid->setItem(r, 8, cell(FormatFixed(row.windSpeed, 1), Qt::AlignRight));
    grid->setItem(r, 9, cell(FormatFixed(row.windDirection, 1) + kDegree, Qt::AlignRight));
  }
}

}  // namespace

// ---------------------------------------------------------------- telephones

gpspshow::gpspshow(QWidget* parent)
    : SnapshotTableWindow(QStringLiteral("gpspshow"), QStringLiteral("t_telephone"), 1103, kTelephoneColumns, parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
  SetTexts_gpspshow(this);
  Load();
}

void gpspshow::fill() {
  const auto& s = shared();
  const auto& t = s.texts;
  grid_->setRowCount(1);
  grid_->setHorizontalHeaderLabels(
      {QString(), t.WordPosition, t.WordMagnetic, t.WordTrue, navobjects::UnitWord(), t.WordTime});
  if (!s.db.MainDb) return;
  const auto vessel = VesselPositionForBearings();
  std::vector<ShipRow> rows;
  if (!readRows(QStringLiteral("SELECT * FROM Telephone OrdER BY Name"), QStringLiteral("Name"),
                QStringLiteral("Latitude"), QStringLiteral("Longitude"), vessel, false, rows,
                [](jet::Recordset&, ShipRow&) {}))
    return;
  writeRows(
      grid_, [this](double lat, double lon) { return positionText(lat, lon); }, vessel, rows, false);
}

// ---------------------------------------------------------------- ships

gpssshow::gpssshow(QWidget* parent)
    : SnapshotTableWindow(QStringLiteral("gpssshow"), QStringLiteral("t_sships"), 1007, kShipColumns, parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
  SetTexts_gpssshow(this);
  Load();
}

void gpssshow::fill() {
  const auto& s = shared();
  const auto& t = s.texts;
  grid_->setRowCount(1);
  grid_->setHorizontalHeaderLabels({QString(), t.WordPosition, t.WordMagnetic, t.WordTrue, navobjects::UnitWord(),
                                    t.WordTime, t.WordSpeed, t.WordCourse, t.WordWindSpeed, t.WordWindDirection});
  if (!s.db.MainDb) return;
  const auto vessel = VesselPositionForBearings();
  std::vector<ShipRow> rows;
  const bool any = readRows(QStringLiteral("Ships"), QStringLiteral("name"), QStringLiteral("latitude"),
                            QStringLiteral("longitude"), vessel, true, rows, [](jet::Recordset& rs, ShipRow& row) {
                              row.speed = number(rs.Field(QStringLiteral("speed")));
                              row.course = number(rs.Field(QStringLiteral("course")));
                              row.windSpeed = number(rs.Field(QStringLiteral("wind speed")));
                              row.windDirection = number(rs.Field(QStringLiteral("wind direction")));
                            });
  if (!any) return;
  writeRows(
      grid_, [this](double lat, double lon) { return positionText(lat, lon); }, vessel, rows, true);
}

}  // namespace bw::ships
