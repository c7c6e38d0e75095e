#include "navobjects/tracktoroute.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <unordered_map>

#include "geodesy/lonrange.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "store/numbers.h"

namespace bw::navobjects {

namespace {

long long LastKey(jet::Database& db) {
  return db.QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong();
}

// Whole screen units from a projected coordinate; false when it is none.
bool ToWhole(float v, int32_t& out) {
  if (!std::isfinite(v) || std::fabs(double(v)) > double(std::numeric_limits<int32_t>::max())) return false;
  out = static_cast<int32_t>(RoundToWhole(double(v)));
  return true;
}

// The farthest point of each segment searched, kept for the whole conversion: the split
// passes and the settling sweeps ask for the same segments again and again, and a
// segment's answer never changes.
class FarthestPoints {
 public:
  explicit FarthestPoints(const std::vector<ScreenPoint>& p) : p_(p) {}
  int32_t of(int32_t s, int32_t e, double* distance = nullptr) {
    const uint64_t key = (uint64_t(uint32_t(s)) << 32) | uint32_t(e);
    auto it = memo_.find(key);
    if (it == memo_.end()) {
      double d = 0;
      const int32_t c = maxxtrackerror(p_, s, e, &d);
      it = memo_.emplace(key, std::pair{c, d}).first;
    }
    if (distance) *distance = it->second.second;
    return it->second.first;
  }

 private:
  const std::vector<ScreenPoint>& p_;
  std::unordered_map<uint64_t, std::pair<int32_t, double>> memo_;
};

// What each slot of the route last asked of FarthestPoints, so that the passes and sweeps,
// which walk every slot each time, look a segment up only where a route point moved.
struct SlotAnswer {
  int32_t s = -1, e = -1, point = -1;
  double distance = 0;
};

int32_t Ask(FarthestPoints& far, SlotAnswer& slot, int32_t s, int32_t e, double* distance = nullptr) {
  if (slot.s != s || slot.e != e) {
    slot.s = s;
    slot.e = e;
    slot.point = far.of(s, e, &slot.distance);
  }
  if (distance) *distance = slot.distance;
  return slot.point;
}

// One split pass over the route points: the candidate with the greatest distance, the
// earlier segment winning a tie. False when no segment offers one.
bool BestCandidate(FarthestPoints& far, const std::vector<int32_t>& route, std::vector<SlotAnswer>& segments,
                   int32_t& at, size_t& slot) {
  double best = 0;
  bool found = false;
  segments.resize(route.size());
  for (size_t j = 0; j + 1 < route.size(); ++j) {
    double d = 0;
    const int32_t c = Ask(far, segments[j], route[j], route[j + 1], &d);
    if (c >= 0 && d > best) {
      best = d;
      at = c;
      slot = j + 1;
      found = true;
    }
  }
  return found;
}

// Moves every inner route point to the farthest point between its settled neighbours,
// until a sweep moves none or the bound is reached. A point whose neighbours coincide has
// no farthest point and stays where it is.
void Settle(FarthestPoints& far, std::vector<int32_t>& route, std::vector<SlotAnswer>& spans) {
  spans.resize(route.size());
  for (int sweep = 0; sweep < kMaxSettlingSweeps; ++sweep) {
    int moves = 0;
    for (size_t j = 1; j + 1 < route.size(); ++j) {
      const int32_t r2 = Ask(far, spans[j], route[j - 1], route[j + 1]);
      if (r2 >= 0 && r2 != route[j]) {
        route[j] = r2;
        ++moves;
      }
    }
    if (moves == 0) return;
  }
}

std::vector<int32_t> SimplifyByCount(const std::vector<ScreenPoint>& p, double wanted) {
  const auto last = static_cast<int32_t>(p.size() - 1);
  std::vector<int32_t> route{0, last};
  FarthestPoints far(p);
  std::vector<SlotAnswer> segments, spans;
  int32_t c = 2;
  while (wanted > c) {
    int32_t at = -1;
    size_t slot = 0;
    if (!BestCandidate(far, route, segments, at, slot)) break;
    const auto where = static_cast<std::ptrdiff_t>(slot);
    route.insert(route.begin() + where, at);
    // The slots after the new point keep their answers, one place further on.
    segments.insert(segments.begin() + where, SlotAnswer());
    spans.resize(route.size() - 1);
    spans.insert(spans.begin() + where, SlotAnswer());
    ++c;
    Settle(far, route, spans);
  }
  return route;
}

// Splits until the pass's best distance is within the threshold. Segments not split keep
// their candidate, so each is searched once: a queue ordered as a pass chooses (greatest
// distance first, the lower segment on a tie) gives the same points as searching every
// segment on every pass.
std::vector<int32_t> SimplifyByDistance(const std::vector<ScreenPoint>& p, double threshold) {
  struct Candidate {
    double distance;
    int32_t start, end, point;
  };
  const auto before = [](const Candidate& a, const Candidate& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.start > b.start;
  };
  std::priority_queue<Candidate, std::vector<Candidate>, decltype(before)> queue(before);
  const auto offer = [&](int32_t s, int32_t e) {
    double d = 0;
    const int32_t c = maxxtrackerror(p, s, e, &d);
    if (c >= 0) queue.push({d, s, e, c});
  };
  const auto last = static_cast<int32_t>(p.size() - 1);
  std::vector<char> mark(p.size(), 0);
  mark[0] = mark[static_cast<size_t>(last)] = 1;
  offer(0, last);
  while (!queue.empty()) {
    const Candidate best = queue.top();
    queue.pop();
    mark[static_cast<size_t>(best.point)] = 1;
    if (!(best.distance > threshold)) break;
    offer(best.start, best.point);
    offer(best.point, best.end);
  }
  std::vector<int32_t> route;
  for (size_t i = 0; i < mark.size(); ++i)
    if (mark[i]) route.push_back(static_cast<int32_t>(i));
  return route;
}

}  // namespace

std::vector<TrackPosition> TrackPositions(jet::Database& db, int32_t track) {
  std::vector<TrackPosition> out;
  // Rows are added in time order and never updated, so their row ids keep that order.
  const auto rows = db.QueryNative(QStringLiteral("SELECT latitude, longitude FROM \"Track data\" WHERE Track = ?1 "
                                                  "AND latitude <> 0 AND longitude <> 0 ORDER BY rowid"),
                                   {jet::Value(static_cast<long long>(track))});
  out.reserve(static_cast<size_t>(rows.size()));
  for (const auto& row : rows) {
    const double lat = row[0].toDouble(), lon = row[1].toDouble();
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) continue;
    out.push_back({static_cast<float>(lat), static_cast<float>(lon)});
  }
  return out;
}

ProjectedTrack ProjectTrack(const std::vector<TrackPosition>& positions, const Projection& project) {
  ProjectedTrack out;
  float prevLat = 0, prevLon = 0;
  for (const TrackPosition& pos : positions) {
    if (pos.latitude == prevLat && pos.longitude == prevLon) continue;
    if (out.points.size() >= static_cast<size_t>(kMaxTrackPoints)) {
      out.tooLarge = true;
      break;
    }
    prevLat = pos.latitude;
    prevLon = pos.longitude;
    float x = 0, y = 0;
    project(pos.latitude, pos.longitude, x, y);
    ScreenPoint sp;
    if (!ToWhole(x, sp.x) || !ToWhole(y, sp.y)) {
      out.unplaceable = true;
      continue;
    }
    out.points.push_back(sp);
    out.positions.push_back(pos);
  }
  return out;
}

double xtrackerror(double x1, double y1, double x2, double y2, double x3, double y3) {
  const double a = y2 - y1;
  const double b = x1 - x2;
  const double length = std::sqrt(a * a + b * b);
  if (length == 0) return 0;
  // The same as |A x3 + B y3 + C| with C = y1 (x2 - x1) - x1 (y2 - y1), taken from the
  // segment's start so that large coordinates keep their digits.
  return std::fabs(a * (x3 - x1) + b * (y3 - y1)) / length + 0.00001;
}

int32_t maxxtrackerror(const std::vector<ScreenPoint>& points, int32_t s, int32_t e, double* distance) {
  int32_t found = -1;
  double best = 0;
  if (s < 0 || e > static_cast<int32_t>(points.size()) - 1) return -1;
  const ScreenPoint a = points[static_cast<size_t>(s)], b = points[static_cast<size_t>(e)];
  for (int32_t i = s + 1; i < e; ++i) {
    const ScreenPoint c = points[static_cast<size_t>(i)];
    const double d = xtrackerror(a.x, a.y, b.x, b.y, c.x, c.y);
    if (d > best) {
      best = d;
      found = i;
    }
  }
  if (distance) *distance = best;
  return found;
}

std::vector<int32_t> SimplifyTrack(const std::vector<ScreenPoint>& points, LimitKind kind, double limit) {
  if (points.empty()) return {};
  if (points.size() == 1) return {0};
  if (!std::isfinite(limit)) limit = 0;
  return kind == LimitKind::Waypoints ? SimplifyByCount(points, limit) : SimplifyByDistance(points, limit);
}

double ScreenUnitsPerMile(const std::vector<TrackPosition>& positions, const Projection& project) {
  if (positions.empty()) return 0;
  float lo = positions.front().latitude, hi = lo;
  for (const TrackPosition& p : positions) {
    lo = std::min(lo, p.latitude);
    hi = std::max(hi, p.latitude);
  }
  std::vector<double> latitudes{lo, hi};
  if (lo < 0 && hi > 0) latitudes.push_back(0);
  const double lon = positions.front().longitude;
  constexpr double kA = 6378137.0, kF = 1 / 298.257223563, kE2 = kF * (2 - kF), kMile = 1852.0;
  constexpr double kStep = 0.05;  // degrees, measured across the point
  constexpr double kRad = M_PI / 180;
  double scale = std::numeric_limits<double>::infinity();
  for (double lat : latitudes) {
    lat = std::clamp(lat, -89.0, 89.0);
    const double s2 = std::sin(lat * kRad) * std::sin(lat * kRad);
    const double meridian = kA * (1 - kE2) / std::pow(1 - kE2 * s2, 1.5);  // metres per radian north
    const double parallel = kA / std::sqrt(1 - kE2 * s2) * std::cos(lat * kRad);
    float xs = 0, ys = 0, xn = 0, yn = 0, xw = 0, yw = 0, xe = 0, ye = 0;
    project(static_cast<float>(lat - kStep / 2), static_cast<float>(lon), xs, ys);
    project(static_cast<float>(lat + kStep / 2), static_cast<float>(lon), xn, yn);
    project(static_cast<float>(lat), static_cast<float>(FoldLongitude(lon - kStep / 2)), xw, yw);
    project(static_cast<float>(lat), static_cast<float>(FoldLongitude(lon + kStep / 2)), xe, ye);
    const double north = std::hypot(double(xn) - xs, double(yn) - ys) / (meridian * kStep * kRad) * kMile;
    const double east = std::hypot(double(xe) - xw, double(ye) - yw) / (parallel * kStep * kRad) * kMile;
    if (!std::isfinite(north) || !std::isfinite(east)) return 0;
    scale = std::min({scale, north, east});
  }
  return std::isfinite(scale) && scale > 0 ? scale : 0;
}

double CrossTrackThreshold(double typedLimit, double unitFactor, double unitsPerMile) {
  if (!std::isfinite(typedLimit) || !std::isfinite(unitFactor) || unitFactor == 0) return 0;
  // One unit for rounding a position to the screen grid, and half a metre for the single
  // precision in which the chart's conversions work.
  return typedLimit / unitFactor * unitsPerMile - 1.0 - 0.5 * unitsPerMile / 1852.0;
}

std::vector<RouteWaypoint> RouteWaypointsOf(const ProjectedTrack& track, const std::vector<int32_t>& kept) {
  std::vector<RouteWaypoint> out;
  out.reserve(kept.size());
  for (const int32_t i : kept) {
    if (i < 0 || static_cast<size_t>(i) >= track.positions.size()) continue;
    const TrackPosition& p = track.positions[static_cast<size_t>(i)];
    out.push_back({double(p.latitude), double(p.longitude)});
  }
  return out;
}

bool RouteExists(jet::Database& db, const QString& name) {
  return jet::NameTaken(db, QStringLiteral("Routes"), QStringLiteral("description"), name);
}

QString RouteWaypointName(const QString& route, int32_t n) {
  const QString suffix = QLatin1Char(' ') + QString::number(n);
  return route.left(std::max<qsizetype>(0, kDescriptionLength - suffix.size())) + suffix;
}

int32_t StoreTrackRoute(jet::Database& db, const QString& route, const std::vector<RouteWaypoint>& waypoints,
                        int32_t datum) {
  int32_t routeKey = 0;
  jet::InTransaction(db, [&] {
    const jet::Value now = jet::Value::Date(QDateTime::currentDateTime());
    // The type and group of waypoints the program makes for routes, made on first use;
    // the row spelt so first, for a file written elsewhere may hold the name in another case too.
    const auto keyOf = [&](const QString& table, const QString& keyColumn, const QString& name,
                           const QString& insert) {
      if (const auto key = jet::FindByName(db, table, QStringLiteral("description"), name, keyColumn))
        return key->toLong();
      db.ExecuteNative(insert, {now});
      return LastKey(db);
    };
    const long long type = keyOf(
        QStringLiteral("Waypoint types"), QStringLiteral("Type"), QStringLiteral("Route point"),
        QStringLiteral("INSERT INTO \"Waypoint types\" (description, created, Icon) VALUES ('Route point', ?1, ' ')"));
    const long long group =
        keyOf(QStringLiteral("Waypoint groups"), QStringLiteral("Group"), QStringLiteral("Route points"),
              QStringLiteral("INSERT INTO \"Waypoint groups\" (description, created) VALUES ('Route points', ?1)"));
    db.ExecuteNative(QStringLiteral("INSERT INTO Routes (description, created) VALUES (?1, ?2)"), {route, now});
    routeKey = static_cast<int32_t>(LastKey(db));
    int32_t n = 0;
    for (const RouteWaypoint& w : waypoints) {
      QString name;
      do {
        if (n == std::numeric_limits<int32_t>::max())
          throw jet::Error(jet::err::InvalidArgument, QStringLiteral("No free waypoint name"));
        name = RouteWaypointName(route, ++n);
      } while (jet::NameTaken(db, QStringLiteral("Waypoints"), QStringLiteral("description"), name));
      db.ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, \"Group\", Type, memo, approachable, "
                                      "proximity, latitude, longitude, Datum, created) "
                                      "VALUES (?1, ?2, ?3, ' ', -1, 0, ?4, ?5, ?6, ?7)"),
                       {name, group, type, w.latitude, w.longitude, jet::Value(static_cast<long long>(datum)), now});
      const long long waypoint = LastKey(db);
      db.ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint, created) VALUES (?1, ?2, ?3)"),
                       {jet::Value(static_cast<long long>(routeKey)), waypoint, now});
    }
  });
  return routeKey;
}

}  // namespace bw::navobjects
