#include "chartview/chartchoice.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "chartview/chartdescription.h"
#include "chartview/screenconvert.h"
#include "geodesy/lonrange.h"
#include "geodesy/sailing.h"
#include "nmea/readings.h"
#include "platform/jet/database.h"
#include "platform/jet/dialect.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr char kColumns[] = "chart, description, latmin, latmax, lonmin, lonmax, maxx, maxy, milelat, milelon, bitmap";

std::optional<double> Opt(const jet::Value& v) {
  if (v.isNull()) return std::nullopt;
  return v.toDouble();
}

// The rows to choose from: the whole table, or the folder's query as a sub-query so that
// SQLite filters it with the table's bounds index.
QString Source(const QString& folderSql) {
  if (folderSql.isEmpty()) return QStringLiteral("Charts");
  return QStringLiteral("(") + jet::TranslateSql(folderSql) + QStringLiteral(")");
}

std::vector<CatalogueRow> Query(jet::Database& db, const QString& folderSql, const QString& where,
                                const QList<jet::Value>& params) {
  const QString sql = QStringLiteral("SELECT ") + QLatin1String(kColumns) + QStringLiteral(" FROM ") +
                      Source(folderSql) + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY chart");
  const auto rows = db.QueryNative(sql, params);
  std::vector<CatalogueRow> out;
  out.reserve(static_cast<size_t>(rows.size()));
  for (const auto& v : rows) {
    CatalogueRow r;
    r.chart = static_cast<int32_t>(v[0].toLong());
    r.description = v[1].toString();
    r.latmin = Opt(v[2]);
    r.latmax = Opt(v[3]);
    r.lonmin = Opt(v[4]);
    r.lonmax = Opt(v[5]);
    r.maxx = Opt(v[6]);
    r.maxy = Opt(v[7]);
    r.milelat = Opt(v[8]);
    r.milelon = Opt(v[9]);
    r.bitmap = v[10].toString();
    out.push_back(std::move(r));
  }
  return out;
}

std::shared_ptr<jet::Database> MainDb() {
  const auto& db = shared().db.MainDb;
  return db && db->IsOpen() ? db : nullptr;
}

// Names the chosen chart and asks the chart window to open it.
void NameChart(const QString& description, int32_t chart) {
  auto& c = shared().chart;
  c.ChartName = description.trimmed().left(50);
  c.ChartId = chart;
  c.RequestLoadChart = true;
}

bool DetailSetting() { return shared().settings.SearchScale != 0; }

// Whether the row is the chart shown or asked for: by its key once one is known, else by
// its description spelt as ChartName. Two charts that differ only in the case of a letter
// are two charts: the one not shown is a choice like any other.
bool IsCurrentChart(const CatalogueRow& row) {
  const auto& c = shared().chart;
  if (c.ChartId != -1) return row.chart == c.ChartId;
  return ChartDescriptionKey(row.description) == ChartDescriptionKey(c.ChartName);
}

}  // namespace

void RememberChartFailed(int32_t chart, const QString& bitmap) { shared().chart.FailedCharts[chart] = bitmap; }

void ForgetChartFailed(int32_t chart) { shared().chart.FailedCharts.erase(chart); }

bool ChartKnownToFail(const CatalogueRow& row) {
  const auto& failed = shared().chart.FailedCharts;
  const auto it = failed.find(row.chart);
  return it != failed.end() && it->second == row.bitmap;
}

bool RowContains(const CatalogueRow& row, double lat, double lon) {
  if (!row.latmin || !row.latmax || !row.lonmin || !row.lonmax) return false;
  return *row.latmin < lat && lat < *row.latmax && LongitudeInside(lon, *row.lonmin, *row.lonmax);
}

std::optional<MileScales> RowScales(const CatalogueRow& row) {
  if (row.milelat && row.milelon && *row.milelat > 0 && *row.milelon > 0 && std::isfinite(*row.milelat) &&
      std::isfinite(*row.milelon))
    return MileScales{*row.milelat, *row.milelon};
  if (!row.maxx || !row.maxy || !row.latmin || !row.latmax || !row.lonmin || !row.lonmax) return std::nullopt;
  if (!(std::abs(*row.latmin) <= 90) || !(std::abs(*row.latmax) <= 90)) return std::nullopt;
  const double parts = std::abs(double(MeridionalParts(static_cast<float>(*row.latmax))) -
                                double(MeridionalParts(static_cast<float>(*row.latmin))));
  const double minutes = 60 * LongitudeRangeWidth(*row.lonmin, *row.lonmax);
  const MileScales s{*row.maxy / kTwipsPerPixel / parts, *row.maxx / kTwipsPerPixel / minutes};
  if (!(s.milelat > 0) || !(s.milelon > 0) || !std::isfinite(s.milelat) || !std::isfinite(s.milelon))
    return std::nullopt;
  return s;
}

std::optional<double> DetailMeasure(const CatalogueRow& row) {
  if (!row.maxx || !row.maxy) return std::nullopt;
  const auto s = RowScales(row);
  if (!s) return std::nullopt;
  const double m = (*row.maxx / s->milelon) * (*row.maxy / s->milelat);
  if (!(m > 0) || !std::isfinite(m)) return std::nullopt;
  return m;
}

std::vector<ChartCandidate> CandidateList(const std::vector<CatalogueRow>& rows) {
  std::vector<ChartCandidate> list;
  for (const auto& r : rows) {
    if (const auto m = DetailMeasure(r)) list.push_back({r.description, r.chart, *m});
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const ChartCandidate& a, const ChartCandidate& b) { return a.measure < b.measure; });
  if (list.size() > static_cast<size_t>(kMaxCandidates)) list.resize(kMaxCandidates);
  return list;
}

QString DirectionOfCourse(double cog) {
  if (cog > 315 || cog <= 45) return QStringLiteral("N");
  if (cog <= 135) return QStringLiteral("E");
  if (cog <= 225) return QStringLiteral("S");
  return QStringLiteral("W");
}

double NeighbourDistance(const CatalogueRow& row, const QString& direction, double lat, double lon) {
  if (!row.latmin || !row.latmax || !row.lonmin || !row.lonmax) return 0;
  const bool acrossMeridian = LongitudeInside(lon, *row.lonmin, *row.lonmax);
  const bool acrossParallel = *row.latmin < lat && lat < *row.latmax;
  if (direction == QLatin1String("N")) return acrossMeridian && *row.latmax > lat ? *row.latmin - lat : 0;
  if (direction == QLatin1String("S")) return acrossMeridian && *row.latmin < lat ? lat - *row.latmax : 0;
  // East and west: the chart's edges are placed from the point as its own range runs. A
  // chart that covers the point has its west edge behind it and its east edge ahead; any
  // other lies the nearer way round from its west edge, so a chart just across 180° is a
  // few minutes away and one on the far side of the earth lies the other way.
  const double width = LongitudeRangeWidth(*row.lonmin, *row.lonmax);
  if (!(width > 0)) return 0;
  const double inside = EastwardOffset(*row.lonmin, lon);
  double west = 0;  // the west edge, degrees east of the point
  if (inside > 0 && inside < width) {
    west = -inside;
  } else {
    west = EastwardOffset(lon, *row.lonmin);
    if (west > 180) west -= 360;
  }
  const double east = west + width;
  if (direction == QLatin1String("E")) return acrossParallel && east > 0 ? west : 0;
  if (direction == QLatin1String("W")) return acrossParallel && west < 0 ? -east : 0;
  return 0;
}

std::optional<double> RoomAhead(const CatalogueRow& row, const QString& direction, double lat, double lon) {
  if (!RowContains(row, lat, lon)) return std::nullopt;
  const auto s = RowScales(row);
  if (!s) return std::nullopt;
  if (direction == QLatin1String("N") || direction == QLatin1String("S"))
    return (direction == QLatin1String("N") ? *row.latmax - lat : lat - *row.latmin) * s->milelat;
  const double fromWest = EastwardOffset(*row.lonmin, lon);
  const double toEast = LongitudeRangeWidth(*row.lonmin, *row.lonmax) - fromWest;
  return (direction == QLatin1String("E") ? toEast : fromWest) * s->milelon;
}

namespace {

// The bounds of every chart of a source (the whole table or one folder), read once and
// kept until the database is written to, with a grid of one-degree cells so that a
// position is tested only against the charts of its cell. A write anywhere in the
// database (rare beside the track tick) makes the next choice read the source again.
class BoundsIndex {
 public:
  std::vector<CatalogueRow> containing(jet::Database& db, const QString& folderSql, double lat, double lon) {
    refresh(db, folderSql);
    std::vector<size_t> hits;
    const auto test = [&](size_t i) {
      if (RowContains(rows_[i], lat, lon)) hits.push_back(i);
    };
    for (size_t i : wide_) test(i);
    if (const auto it = cells_.find(Cell(lat, lon)); it != cells_.end())
      for (size_t i : it->second) test(i);
    // Rows are kept in key order: the choices see them as the table gives them.
    std::sort(hits.begin(), hits.end());
    std::vector<CatalogueRow> out;
    out.reserve(hits.size());
    for (size_t i : hits) out.push_back(rows_[i]);
    return out;
  }

 private:
  static constexpr double kCell = 1.0;   // degrees
  static constexpr int kMostCells = 64;  // a chart over more cells is tested at every position

  // Cells of longitude are counted round the earth, so the cells east of 180° are those
  // from -180° on.
  static long long Cell(double lat, double lon) {
    const long long turn = static_cast<long long>(std::llround(360 / kCell));
    long long column = static_cast<long long>(std::floor(lon / kCell)) + turn / 2;
    column = ((column % turn) + turn) % turn;
    return static_cast<long long>(std::floor(lat / kCell)) * 100000 + column;
  }

  void refresh(jet::Database& db, const QString& folderSql) {
    if (&db == db_ && db.Name() == name_ && db.changeCount() == version_ && folderSql == source_ && loaded_) return;
    rows_ = Query(db, folderSql, QStringLiteral("1"), {});
    cells_.clear();
    wide_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
      const auto& r = rows_[i];
      if (!r.latmin || !r.latmax || !r.lonmin || !r.lonmax) continue;  // contains nothing
      // A range across 180° runs on eastwards from lonmin past 180.
      const double width = LongitudeRangeWidth(*r.lonmin, *r.lonmax);
      if (!(*r.latmin < *r.latmax) || !(width > 0)) continue;
      const double la0 = std::floor(*r.latmin / kCell), la1 = std::floor(*r.latmax / kCell);
      const double lo0 = std::floor(*r.lonmin / kCell), lo1 = std::floor((*r.lonmin + width) / kCell);
      if (!std::isfinite(la0 + la1 + lo0 + lo1) || (la1 - la0 + 1) * (lo1 - lo0 + 1) > kMostCells) {
        wide_.push_back(i);
        continue;
      }
      for (double a = la0; a <= la1; ++a)
        for (double o = lo0; o <= lo1; ++o) cells_[Cell(a * kCell, o * kCell)].push_back(i);
    }
    db_ = &db;
    name_ = db.Name();
    version_ = db.changeCount();
    source_ = folderSql;
    loaded_ = true;
  }

  const jet::Database* db_ = nullptr;
  QString name_, source_;
  quint64 version_ = 0;
  bool loaded_ = false;
  std::vector<CatalogueRow> rows_;
  std::unordered_map<long long, std::vector<size_t>> cells_;
  std::vector<size_t> wide_;
};

BoundsIndex& IndexFor(const QString& folderSql) {
  // One for the whole catalogue, one for the current folder.
  static BoundsIndex all, folder;
  return folderSql.isEmpty() ? all : folder;
}

}  // namespace

std::vector<CatalogueRow> ContainingCharts(jet::Database& db, const QString& folderSql, double lat, double lon) {
  return IndexFor(folderSql).containing(db, folderSql, lat, lon);
}

std::vector<CatalogueRow> NeighbourCandidates(jet::Database& db, const QString& folderSql, const QString& direction,
                                              double lat, double lon) {
  // The latitudes narrow the rows down here; whether a row lies east or west of the point,
  // which depends on its range running across 180° or not, is NeighbourDistance's.
  QString where;
  if (direction == QLatin1String("N")) {
    where = QStringLiteral("latmax > ?1 AND latmin IS NOT NULL");
  } else if (direction == QLatin1String("S")) {
    where = QStringLiteral("latmin < ?1 AND latmax IS NOT NULL");
  } else if (direction == QLatin1String("E") || direction == QLatin1String("W")) {
    where = QStringLiteral("latmin < ?1 AND latmax > ?1");
  } else {
    return {};
  }
  where += QStringLiteral(" AND lonmin IS NOT NULL AND lonmax IS NOT NULL");
  std::vector<CatalogueRow> rows = Query(db, folderSql, where, {jet::Value(lat)});
  std::erase_if(rows, [&](const CatalogueRow& r) { return NeighbourDistance(r, direction, lat, lon) == 0; });
  return rows;
}

bool CatalogueHasCharts(jet::Database& db, const QString& folderSql) {
  return !db.QueryNative(QStringLiteral("SELECT 1 FROM ") + Source(folderSql) + QStringLiteral(" LIMIT 1")).isEmpty();
}

// ---------------------------------------------------------------------------------------

void SearchChartInDatabase() {
  const auto db = MainDb();
  if (!db || !CatalogueHasCharts(*db, {})) return;
  const VesselPoint vessel = VesselShown();
  const bool detail = DetailSetting();
  // No upper bound on the measure: a chart of any size can be the most detailed one.
  std::optional<CatalogueRow> chosen;
  double best = 0;
  for (const auto& row : ContainingCharts(*db, {}, vessel.lat, vessel.lon)) {
    if (ChartKnownToFail(row)) continue;
    const auto m = DetailMeasure(row);
    if (!m) continue;
    if (!chosen || (detail ? *m < best : *m > best)) {
      chosen = row;
      best = *m;
    }
  }
  if (!chosen) {
    ui::ShowMessage(shared().texts.MsgNoChartFoundInDatabase, ui::Icon::Exclamation);
    return;
  }
  if (!IsCurrentChart(*chosen)) NameChart(chosen->description, chosen->chart);
}

void SearchChartInFolder(bool& HoldChart) {
  if (DetailSetting()) {
    SearchDetailChartInFolder(HoldChart);
  } else {
    SearchOverviewChartInFolder(HoldChart);
  }
}

namespace {

void SearchFolder(bool& HoldChart, bool detail) {
  const auto db = MainDb();
  const QString& sql = shared().mainwin.FolderChartSql;
  if (!db || sql.isEmpty()) return;
  const VesselPoint vessel = VesselShown();
  auto& c = shared().chart;
  const auto rows = ContainingCharts(*db, sql, vessel.lat, vessel.lon);
  if (HoldChart) {
    // The held chart still holds the vessel: it stays.
    for (const auto& r : rows)
      if (r.chart == c.ChartId) return;
  }
  HoldChart = false;
  // The widest chart is looked for among all candidates, not only the smallest kept.
  std::optional<ChartCandidate> target;
  for (const auto& r : rows) {
    if (ChartKnownToFail(r)) continue;
    const auto m = DetailMeasure(r);
    if (!m) continue;
    // Equal measures: the earlier row for the detail choice, the later for the overview.
    if (!target || (detail ? *m < target->measure : *m >= target->measure))
      target = ChartCandidate{r.description, r.chart, *m};
  }
  // No chart of the folder holds the vessel: the chart on screen stays.
  if (!target || target->chart == c.ChartId) return;
  NameChart(target->description, target->chart);
}

}  // namespace

void SearchDetailChartInFolder(bool& HoldChart) { SearchFolder(HoldChart, true); }
void SearchOverviewChartInFolder(bool& HoldChart) { SearchFolder(HoldChart, false); }

void FindAlternateChart(bool& HoldChart) {
  const auto db = MainDb();
  if (!db) return;
  const VesselPoint vessel = VesselShown();
  auto& c = shared().chart;
  auto rows = ContainingCharts(*db, shared().mainwin.FolderChartSql, vessel.lat, vessel.lon);
  // The chart on screen stays in the list so the walk knows where it stands.
  std::erase_if(rows, [&](const CatalogueRow& r) { return r.chart != c.ChartId && ChartKnownToFail(r); });
  const auto list = CandidateList(rows);
  const auto it = std::find_if(list.begin(), list.end(), [&](const ChartCandidate& e) { return e.chart == c.ChartId; });
  if (it == list.end()) {
    HoldChart = false;
    return;
  }
  const size_t n = list.size();
  size_t i = static_cast<size_t>(it - list.begin());
  i = DetailSetting() ? (i + 1) % n : (i + n - 1) % n;
  NameChart(list[i].description, list[i].chart);
  HoldChart = true;
}

void SearchNextChart(const QString& SearchDirection, double PointerLat, double PointerLon) {
  const auto db = MainDb();
  if (!db) return;
  const QString& sql = shared().mainwin.FolderChartSql;
  std::optional<CatalogueRow> chosen;
  double best = 1000000000;
  for (const auto& row : NeighbourCandidates(*db, sql, SearchDirection, PointerLat, PointerLon)) {
    if (IsCurrentChart(row) || ChartKnownToFail(row)) continue;
    const double d = NeighbourDistance(row, SearchDirection, PointerLat, PointerLon);
    if (d != 0 && d < best) {
      chosen = row;
      best = d;
    }
  }
  if (chosen) {
    NameChart(chosen->description, chosen->chart);
    return;
  }
  const auto& t = shared().texts;
  ui::ShowMessage(sql.isEmpty() ? t.MsgNoChartFoundInDatabase : t.MsgNoChartFoundInFolder, ui::Icon::Information);
}

void SearchChartAhead() {
  auto& c = shared().chart;
  c.RequestChartChoice = false;
  const auto db = MainDb();
  if (!db) return;
  const VesselPoint vessel = VesselShown();
  const QString direction = DirectionOfCourse(Readings().Cog().value_or(0.0f));
  std::optional<CatalogueRow> chosen;
  double best = 0;
  for (const auto& row : ContainingCharts(*db, {}, vessel.lat, vessel.lon)) {
    if (ChartKnownToFail(row)) continue;
    const auto r = RoomAhead(row, direction, vessel.lat, vessel.lon);
    if (r && *r > best) {
      chosen = row;
      best = *r;
    }
  }
  if (chosen && !IsCurrentChart(*chosen)) NameChart(chosen->description, chosen->chart);
}

}  // namespace bw
