#include "ships/shipsshow.h"

#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <functional>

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

// Rows with a time to go first, by that time; the rest after them in their order.
template <typename Row>
void sortByTimeToGo(std::vector<Row>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    const bool at = a.bearing.hours >= 0, bt = b.bearing.hours >= 0;
    if (at != bt) return at;
    return at && a.bearing.hours < b.bearing.hours;
  });
}

struct ShipRow {
  WaypointBearing bearing;
  double speed = 0, course = 0, windSpeed = 0, windDirection = 0;
};

// The rows of `source` with a readable position, seen from the vessel at lat0, lon0, in
// time-to-go order; `extra` adds a row's further values. False when the table is empty. A
// query of its own: the shared recordsets stay where their users left them.
template <typename Extra>
bool readRows(const QString& source, const QString& nameField, const QString& latField, const QString& lonField,
              double lat0, double lon0, std::vector<ShipRow>& rows, Extra&& extra) {
  const auto& s = shared();
  const double speed = SpeedForTimeToGo();
  bool any = false;
  try {
    auto rs = s.db.MainDb->OpenRecordset(source);
    for (; !rs->Eof(); rs->MoveNext()) {
      any = true;
      const auto at = PositionOf(rs->Field(latField), rs->Field(lonField));
      if (!at) continue;
      const jet::Value name = rs->Field(nameField);
      ShipRow row{navobjects::BearingFromVessel(lat0, lon0, name.isNull() ? QString() : name.toString(), at->latitude,
                                                at->longitude, 0, speed)};
      extra(*rs, row);
      rows.push_back(row);
    }
  } catch (const jet::Error&) {
    // A table that cannot be read shows what was read so far.
  }
  sortByTimeToGo(rows);
  return any;
}

// The vessel's row first, then one row per entry; `ships` adds the reported speed, course
// and wind.
void writeRows(QTableWidget* grid, const std::function<QString(double, double)>& text, double lat0, double lon0,
               const std::vector<ShipRow>& rows, bool ships) {
  const auto cell = &navobjects::SnapshotTableWindow::cell;
  grid->setRowCount(int(rows.size()) + 1);
  grid->setItem(0, 0, cell(navobjects::CurrentPositionRowText(), Qt::AlignLeft));
  grid->setItem(0, 1, cell(text(lat0, lon0), Qt::AlignLeft));
  const double factor = shared().settings.UnitFactor;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ShipRow& row = rows[i];
    const WaypointBearing& b = row.bearing;
    const int r = int(i) + 1;
    grid->setItem(r, 0, cell(b.description, Qt::AlignLeft));
    grid->setItem(r, 1, cell(text(b.latitude, b.longitude), Qt::AlignLeft));
    grid->setItem(r, 2, cell(FormatFixed(b.compassCourse, 1) + kDegree, Qt::AlignRight));
    grid->setItem(r, 3, cell(FormatFixed(b.trueCourse, 1) + kDegree, Qt::AlignRight));
    grid->setItem(r, 4, cell(FormatFixed(b.distance * factor, 1), Qt::AlignRight));
    grid->setItem(r, 5, cell(TimeToGoText(b.hours), Qt::AlignRight));
    if (!ships) continue;
    grid->setItem(r, 6, cell(FormatFixed(row.speed * factor, 1), Qt::AlignRight));
    grid->setItem(r, 7, cell(FormatFixed(row.course, 1) + kDegree, Qt::AlignRight));
    grid->setItem(r, 8, cell(FormatFixed(row.windSpeed, 1), Qt::AlignRight));
    grid->setItem(r, 9, cell(FormatFixed(row.windDirection, 1) + kDegree, Qt::AlignRight));
  }
}

}  // namespace

std::optional<StoredPosition> PositionOf(const jet::Value& latitude, const jet::Value& longitude) {
  if (latitude.isNull() || longitude.isNull()) return std::nullopt;
  const double lat = latitude.toDouble(), lon = longitude.toDouble();
  if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) return std::nullopt;
  return StoredPosition{lat, lon};
}

double SpeedForTimeToGo() {
  const auto& s = shared();
  return s.settings.PlanSpeed != 0 ? double(s.settings.PlanSpeed) : double(s.nav.Sog);
}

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
  const double lat0 = s.nav.CurrentLat, lon0 = s.nav.CurrentLon;
  std::vector<ShipRow> rows;
  if (!readRows(QStringLiteral("SELECT * FROM Telephone OrdER BY Name"), QStringLiteral("Name"),
                QStringLiteral("Latitude"), QStringLiteral("Longitude"), lat0, lon0, rows,
                [](jet::Recordset&, ShipRow&) {}))
    return;
  writeRows(
      grid_, [this](double lat, double lon) { return positionText(lat, lon); }, lat0, lon0, rows, false);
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
  const double lat0 = s.nav.CurrentLat, lon0 = s.nav.CurrentLon;
  std::vector<ShipRow> rows;
  const bool any = readRows(QStringLiteral("Ships"), QStringLiteral("name"), QStringLiteral("latitude"),
                            QStringLiteral("longitude"), lat0, lon0, rows, [](jet::Recordset& rs, ShipRow& row) {
                              row.speed = number(rs.Field(QStringLiteral("speed")));
                              row.course = number(rs.Field(QStringLiteral("course")));
                              row.windSpeed = number(rs.Field(QStringLiteral("wind speed")));
                              row.windDirection = number(rs.Field(QStringLiteral("wind direction")));
                            });
  if (!any) return;
  writeRows(
      grid_, [this](double lat, double lon) { return positionText(lat, lon); }, lat0, lon0, rows, true);
}

}  // namespace bw::ships
