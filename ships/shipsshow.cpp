#include "ships/shipsshow.h"

#include <QTableWidget>
#include <algorithm>
#include <cmath>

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

double number(const jet::Value& v) {
  const double d = v.isNull() ? 0.0 : v.toDouble();
  return std::isfinite(d) ? d : 0.0;
}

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
  const double speed = SpeedForTimeToGo();
  grid_->setRowCount(1);
  grid_->setHorizontalHeaderLabels(
      {QString(), t.WordPosition, t.WordMagnetic, t.WordTrue, navobjects::UnitWord(), t.WordTime});
  if (!s.db.MainDb) return;

  const double lat0 = s.nav.CurrentLat, lon0 = s.nav.CurrentLon;
  std::vector<ShipRow> rows;
  bool any = false;
  try {
    // A query of its own: the shared telephone recordset stays where its users left it.
    auto rs = s.db.MainDb->OpenRecordset(QStringLiteral("SELECT * FROM Telephone OrdER BY Name"));
    for (; !rs->Eof(); rs->MoveNext()) {
      any = true;
      const auto at = PositionOf(rs->Field(QStringLiteral("Latitude")), rs->Field(QStringLiteral("Longitude")));
      if (!at) continue;
      const jet::Value name = rs->Field(QStringLiteral("Name"));
      rows.push_back({navobjects::BearingFromVessel(lat0, lon0, name.isNull() ? QString() : name.toString(),
                                                    at->latitude, at->longitude, 0, speed)});
    }
  } catch (const jet::Error&) {
    // A table that cannot be read shows what was read so far.
  }
  if (!any) return;
  sortByTimeToGo(rows);
  const auto text = [this](double lat, double lon) {
    position_->setLatitude(lat);
    position_->setLongitude(lon);
    position_->InitGrid();
    return position_->positionText();
  };
  grid_->setRowCount(int(rows.size()) + 1);
  grid_->setItem(0, 0, cell(navobjects::CurrentPositionRowText(), Qt::AlignLeft));
  grid_->setItem(0, 1, cell(text(lat0, lon0), Qt::AlignLeft));
  const double factor = s.settings.UnitFactor;
  for (size_t i = 0; i < rows.size(); ++i) {
    const WaypointBearing& b = rows[i].bearing;
    const int r = int(i) + 1;
    grid_->setItem(r, 0, cell(b.description, Qt::AlignLeft));
    grid_->setItem(r, 1, cell(text(b.latitude, b.longitude), Qt::AlignLeft));
    grid_->setItem(r, 2, cell(FormatFixed(b.compassCourse, 1) + kDegree, Qt::AlignRight));
    grid_->setItem(r, 3, cell(FormatFixed(b.trueCourse, 1) + kDegree, Qt::AlignRight));
    grid_->setItem(r, 4, cell(FormatFixed(b.distance * factor, 1), Qt::AlignRight));
    grid_->setItem(r, 5, cell(TimeToGoText(b.hours), Qt::AlignRight));
  }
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
  const double speed = SpeedForTimeToGo();
  grid_->setRowCount(1);
  grid_->setHorizontalHeaderLabels({QString(), t.WordPosition, t.WordMagnetic, t.WordTrue, navobjects::UnitWord(),
                                    t.WordTime, t.WordSpeed, t.WordCourse, t.WordWindSpeed, t.WordWindDirection});
  if (!s.db.MainDb) return;

  const double lat0 = s.nav.CurrentLat, lon0 = s.nav.CurrentLon;
  std::vector<ShipRow> rows;
  bool any = false;
  try {
    auto rs = s.db.MainDb->OpenRecordset(QStringLiteral("Ships"));
    for (; !rs->Eof(); rs->MoveNext()) {
      any = true;
      const auto at = PositionOf(rs->Field(QStringLiteral("latitude")), rs->Field(QStringLiteral("longitude")));
      if (!at) continue;
      const jet::Value name = rs->Field(QStringLiteral("name"));
      ShipRow row{navobjects::BearingFromVessel(lat0, lon0, name.isNull() ? QString() : name.toString(), at->latitude,
                                                at->longitude, 0, speed)};
      row.speed = number(rs->Field(QStringLiteral("speed")));
      row.course = number(rs->Field(QStringLiteral("course")));
      row.windSpeed = number(rs->Field(QStringLiteral("wind speed")));
      row.windDirection = number(rs->Field(QStringLiteral("wind direction")));
      rows.push_back(row);
    }
  } catch (const jet::Error&) {
    // A table that cannot be read shows what was read so far.
  }
  if (!any) return;
  sortByTimeToGo(rows);
  const auto text = [this](double lat, double lon) {
    position_->setLatitude(lat);
    position_->setLongitude(lon);
    position_->InitGrid();
    return position_->positionText();
  };
  grid_->setRowCount(int(rows.size()) + 1);
  grid_->setItem(0, 0, cell(navobjects::CurrentPositionRowText(), Qt::AlignLeft));
  grid_->setItem(0, 1, cell(text(lat0, lon0), Qt::AlignLeft));
  const double factor = s.settings.UnitFactor;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ShipRow& row = rows[i];
    const WaypointBearing& b = row.bearing;
    const int r = int(i) + 1;
    grid_->setItem(r, 0, cell(b.description, Qt::AlignLeft));
    grid_->setItem(r, 1, cell(text(b.latitude, b.longitude), Qt::AlignLeft));
    grid_->setItem(r, 2, cell(FormatFixed(b.compassCourse, 1) + kDegree, Qt::AlignRight));
    grid_->setItem(r, 3, cell(FormatFixed(b.trueCourse, 1) + kDegree, Qt::AlignRight));
    grid_->setItem(r, 4, cell(FormatFixed(b.distance * factor, 1), Qt::AlignRight));
    grid_->setItem(r, 5, cell(TimeToGoText(b.hours), Qt::AlignRight));
    grid_->setItem(r, 6, cell(FormatFixed(row.speed * factor, 1), Qt::AlignRight));
    grid_->setItem(r, 7, cell(FormatFixed(row.course, 1) + kDegree, Qt::AlignRight));
    grid_->setItem(r, 8, cell(FormatFixed(row.windSpeed, 1), Qt::AlignRight));
    grid_->setItem(r, 9, cell(FormatFixed(row.windDirection, 1) + kDegree, Qt::AlignRight));
  }
}

}  // namespace bw::ships
