#include "logbook/tracetrace.h"

#include <algorithm>
#include <cmath>

#include "geodesy/lonrange.h"
#include "geodesy/sailing.h"

namespace bw::tracetrace {

void Placer::start(float lat, float lon) {
  prevLat = lat;
  prevLon = lon;
  curX = curY = 0;
  minX = maxX = minY = maxY = 0;
  leftLon = lon;
  topLat = lat;
  placedAny = true;
}

void Placer::startEmpty() {
  start(0, 0);
  placedAny = false;
}

QPointF Placer::place(float lat, float lon) { return placeEast(lat, lon, BearingDifference(prevLon, lon)); }

QPointF Placer::placeEast(float lat, float lon, double eastDegrees) {
  // The first position of all frames what follows, as the vessel's would.
  if (!placedAny) {
    start(lat, lon);
    return {0, 0};
  }
  const float y = curY - (MeridionalParts(lat) - MeridionalParts(prevLat));
  const float x = curX + static_cast<float>(60 * eastDegrees);
  curX = x;
  curY = y;
  // Strict comparisons: of equal values the first placed one stays.
  if (x < minX) {
    minX = x;
    leftLon = lon;
  }
  if (x > maxX) maxX = x;
  if (y < minY) {
    minY = y;
    topLat = lat;
  }
  if (y > maxY) maxY = y;
  prevLat = lat;
  prevLon = lon;
  return {x, y};
}

float Placer::placeX(float lon) {
  curX = curX + 60 * BearingDifference(prevLon, lon);
  prevLon = lon;
  return curX;
}

float Placer::placeY(float lat) {
  curY = curY - (MeridionalParts(lat) - MeridionalParts(prevLat));
  prevLat = lat;
  return curY;
}

bool Scale::usable() const { return std::isfinite(scale) && scale > 0; }

QPointF Scale::toScreen(double x, double y) const {
  return {(x + offsetX) * scale + kMargin, (y + offsetY) * scale + kMargin};
}

Scale ComputeScale(const Placer& p, double w, double h) {
  Scale s;
  s.offsetX = -p.minX;
  s.offsetY = -p.minY;
  float sx = 10, sy = 10;
  if (p.maxX != p.minX) sx = static_cast<float>((w - 2 * kMargin) / (p.maxX - p.minX));
  if (p.maxY != p.minY) sy = static_cast<float>((h - 2 * kMargin) / (p.maxY - p.minY));
  s.scale = sx < sy ? sx : sy;
  return s;
}

std::optional<SourceRect> PlaceChartPicture(const ChartPixelPosition& position, double width, double height) {
  if (!position || !(width >= 1) || !(height >= 1)) return std::nullopt;
  double latN = 0, lonW = 0, latS = 0, lonE = 0;
  if (!position(0, 0, latN, lonW) || !position(width, height, latS, lonE)) return std::nullopt;
  // North up and west on the left, within the latitudes a Mercator drawing holds.
  const double span = LongitudeRangeWidth(lonW, lonE);
  if (!(latN > latS) || !(span > 0) || !(span < 360) || !(latN < 89) || !(latS > -89)) return std::nullopt;
  const double mpN = MeridionalPartsPrecise(latN), mpS = MeridionalPartsPrecise(latS);
  // Every point of a grid over the picture, edges included, must lie where the picture
  // placed through its corners shows it: linear in longitude across, in meridional parts
  // down.
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const double x = width * i / kSteps, y = height * j / kSteps;
      double lat = 0, lon = 0;
      if (!position(x, y, lat, lon) || !std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) >= 89)
        return std::nullopt;
      const double px = width * OffsetInLongitudeRange(lon, lonW, lonE) / span;
      const double py = height * (mpN - MeridionalPartsPrecise(lat)) / (mpN - mpS);
      if (!(std::hypot(px - x, py - y) <= kPicturePlacementPixels)) return std::nullopt;
    }
  }
  SourceRect r;
  r.latmax = static_cast<float>(latN);
  r.lonmin = static_cast<float>(FoldLongitude(lonW));
  r.latmin = static_cast<float>(latS);
  r.lonmax = static_cast<float>(FoldLongitude(lonE));
  return r;
}

QSize ChartPictureSize(QSizeF place, double chartWidth, double chartHeight, int maxSide) {
  double w = std::min(std::fabs(place.width()), chartWidth), h = std::min(std::fabs(place.height()), chartHeight);
  if (!std::isfinite(w) || !std::isfinite(h)) return {};
  const double longer = std::max(w, h);
  if (longer > maxSide) {
    w *= maxSide / longer;
    h *= maxSide / longer;
  }
  return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

void Layers::clear() {
  tracks.clear();
  waypoints.clear();
  routes.clear();
  folders.clear();
  ships.clear();
  zones.clear();
  chart.clear();
  chartPicture = false;
  vessel = true;
}

void CollectTrack(Placer& p, std::span<const SourcePoint> track, std::vector<TracePoint>& out) {
  for (const SourcePoint& s : track) {
    // A pen-up is kept without placing: neither the extent nor the previous position
    // changes.
    if (s.penUp)
      out.push_back({{}, true});
    else
      out.push_back({p.place(s.lat, s.lon), false});
  }
}

void CollectPoints(Placer& p, std::span<const SourcePoint> points, std::vector<PlacedPoint>& out) {
  for (const SourcePoint& s : points) out.push_back({p.place(s.lat, s.lon), s.label});
}

void CollectRoute(Placer& p, std::span<const SourcePoint> points, std::vector<QPointF>& out) {
  for (const SourcePoint& s : points) out.push_back(p.place(s.lat, s.lon));
}

void CollectRects(Placer& p, std::span<const SourceRect> rects, std::vector<PlacedRect>& out) {
  for (const SourceRect& r : rects) {
    const QPointF nw = p.place(r.latmax, r.lonmin);
    const QPointF se = p.placeEast(r.latmin, r.lonmax, LongitudeRangeWidth(r.lonmin, r.lonmax));
    out.push_back({nw, se, r.label});
  }
}

void CollectZones(Placer& p, std::span<const std::vector<SourcePoint>> zones, std::vector<TracePoint>& out) {
  for (const auto& zone : zones) {
    for (const SourcePoint& s : zone) out.push_back({p.place(s.lat, s.lon), false});
    out.push_back({{}, true});
  }
}

namespace {

Op Line(Layer layer, QPointF a, QPointF b, QColor c, int width) {
  Op o;
  o.kind = OpKind::Line;
  o.layer = layer;
  o.a = a;
  o.b = b;
  o.color = c;
  o.penWidth = width;
  return o;
}

Op Circle(Layer layer, QPointF centre, QColor c, int width) {
  Op o;
  o.kind = OpKind::Circle;
  o.layer = layer;
  o.a = centre;
  o.radius = kMarkRadius;
  o.color = c;
  o.penWidth = width;
  return o;
}

Op Text(Layer layer, OpKind kind, QPointF at, const QString& text, double size, bool bold) {
  Op o;
  o.kind = kind;
  o.layer = layer;
  o.a = at;
  o.text = text;
  o.fontSize = size;
  o.bold = bold;
  return o;
}

// Waypoints and ships: a circle and the label at each point; a lone one is drawn too.
void DrawLabelledPoints(Layer layer, const std::vector<PlacedPoint>& points, const Scale& s, QColor colour, int width,
                        std::vector<Op>& ops, int& pen) {
  for (const PlacedPoint& p : points) {
    pen = width;
    const QPointF at = s.toScreen(p.p);
    ops.push_back(Circle(layer, at, colour, pen));
    ops.push_back(Text(layer, OpKind::Text, at, p.label, 6, false));
  }
}

}  // namespace

void DrawLayers(const Layers& l, const Scale& s, const Style& st, std::vector<Op>& ops, int& pen) {
  if (!s.usable()) return;
  // The whole chart's picture, painted into its own corners.
  if (!l.chart.empty() && l.chartPicture) {
    const QPointF nw = s.toScreen(l.chart.front().nw), se = s.toScreen(l.chart.front().se);
    Op o;
    o.kind = OpKind::Picture;
    o.layer = Layer::Chart;
    o.rect = QRectF(nw, se);
    ops.push_back(o);
  }
  // Folder charts: black outlines with the description 200 twips above the top edge.
  for (const PlacedRect& r : l.folders) {
    const QPointF a = s.toScreen(r.nw), c = s.toScreen(r.se);
    const QPointF b(c.x(), a.y()), d(a.x(), c.y());
    ops.push_back(Line(Layer::Folders, a, b, Qt::black, pen));
    ops.push_back(Line(Layer::Folders, b, c, Qt::black, pen));
    ops.push_back(Line(Layer::Folders, c, d, Qt::black, pen));
    ops.push_back(Line(Layer::Folders, d, a, Qt::black, pen));
    ops.push_back(Text(Layer::Folders, OpKind::Text, QPointF(a.x(), a.y() - 200), r.label, 6, false));
  }
  // Tracks: pen-ups break the line; a lone point between two draws nothing.
  if (l.tracks.size() > 1) {
    bool up = true;
    QPointF last;
    for (const TracePoint& e : l.tracks) {
      if (e.penUp) {
        up = true;
      } else if (up) {
        up = false;
        last = e.p;
      } else {
        pen = st.trackWidth;
        ops.push_back(Line(Layer::Tracks, s.toScreen(last), s.toScreen(e.p), st.track, pen));
        last = e.p;
      }
    }
  }
  // Routes: numbered points joined in sequence; a route of one point is its numbered mark.
  if (!l.routes.empty()) {
    // The first circle keeps the pen width of the layer before.
    ops.push_back(Circle(Layer::Routes, s.toScreen(l.routes[0]), st.routes, pen));
    ops.push_back(Text(Layer::Routes, OpKind::Text, s.toScreen(l.routes[0]), QStringLiteral("1"), 8, true));
    for (size_t i = 1; i < l.routes.size(); ++i) {
      pen = st.routesWidth;
      const QPointF at = s.toScreen(l.routes[i]);
      ops.push_back(Line(Layer::Routes, s.toScreen(l.routes[i - 1]), at, st.routes, pen));
      ops.push_back(Circle(Layer::Routes, at, st.routes, pen));
      ops.push_back(Text(Layer::Routes, OpKind::Text, at, QString::number(i + 1), 8, true));
    }
  }
  DrawLabelledPoints(Layer::Waypoints, l.waypoints, s, st.waypoints, st.waypointsWidth, ops, pen);
  DrawLabelledPoints(Layer::Ships, l.ships, s, st.waypoints, st.waypointsWidth, ops, pen);
  // Zones: each a closed outline in the order of its points.
  if (!l.zones.empty()) {
    pen = st.zonesWidth;
    bool open = false;
    QPointF first, last;
    for (const TracePoint& e : l.zones) {
      if (!e.penUp) {
        if (open)
          ops.push_back(Line(Layer::Zones, s.toScreen(last), s.toScreen(e.p), st.zones, pen));
        else {
          open = true;
          first = e.p;
        }
        last = e.p;
      } else if (open) {
        ops.push_back(Line(Layer::Zones, s.toScreen(last), s.toScreen(first), st.zones, pen));
        open = false;
      }
    }
  }
  // The vessel, with whatever pen width the last layer left.
  if (l.vessel) ops.push_back(Circle(Layer::Position, s.toScreen(0, 0), QColor(255, 0, 0), pen));
}

namespace {

// The kind of mark a minute gets for a spacing d from the previous mark.
void Classify(RulerMark& m, double d) {
  if (m.minutes == 0) {
    m.length = 75;
    m.label = QString::number(m.degrees) + QChar(0x00B0);
    m.grid = true;
  } else if (m.minutes % 5 == 0) {
    if (d > 50) {
      m.length = 50;
      m.label = QString::number(m.minutes) + QLatin1Char('\'');
      m.grid = true;
    } else {
      m.length = 0;
    }
  } else {
    m.length = d > 100 ? 25 : 0;
  }
}

// Whole degrees and minutes of an absolute value in degrees, truncated toward zero.
void Split(double value, int& degrees, int& minutes) {
  degrees = static_cast<int>(std::trunc(value));
  minutes = static_cast<int>(std::trunc((value - degrees) * 60));
}

}  // namespace

Rulers ComputeRulers(Placer& p, const Scale& s, double w, double h) {
  Rulers r;
  if (!s.usable()) return r;

  // Longitude: east of the left edge by truncation in the west, west of it in the east.
  const double lon = FoldLongitude(p.leftLon);
  bool west = lon < 0;
  int deg = 0, min = 0;
  Split(std::fabs(lon), deg, min);
  double previous = s.offsetX * s.scale + kMargin;
  // One minute per step; a surface of any size ends within a full turn.
  for (int step = 0; step <= 360 * 60 + 1; ++step) {
    const float markLon = static_cast<float>((deg + min / 60.0) * (west ? -1 : 1));
    const float x = p.placeX(markLon);
    const double X = (x + s.offsetX) * s.scale + kMargin;
    if (!(X <= w - kRulerInset)) break;
    RulerMark m;
    m.at = X;
    m.hemisphere = west ? QLatin1Char('W') : QLatin1Char('E');
    m.degrees = deg;
    m.minutes = min;
    Classify(m, X - previous);
    r.top.push_back(m);
    if (!west) {
      if (++min >= 60) {
        ++deg;
        if (deg >= 180) west = true;  // 180 stays 180, now counted westwards
        min = 0;
      }
    } else if (--min < 0) {
      --deg;
      if (deg < 0) {
        west = false;
        deg = 0;
        min = 1;
      } else {
        min = 59;
      }
    }
    previous = X;
  }

  // Latitude: from the top edge southwards.
  const double lat = p.topLat;
  bool south = lat < 0;
  Split(std::fabs(lat), deg, min);
  previous = s.offsetY * s.scale + kMargin;
  for (int step = 0; step <= 181 * 60 + 1; ++step) {
    if (!south) {
      if (min < 0) {
        --deg;
        if (deg < 0) {
          south = true;
          deg = 0;
          min = 1;
        } else {
          min = 59;
        }
      }
    } else if (min >= 60) {
      min = 0;
      ++deg;
    }
    if (south && deg > 90) break;  // past the pole nothing more can lie on the drawing
    const float markLat = static_cast<float>((deg + min / 60.0) * (south ? -1 : 1));
    const float y = p.placeY(markLat);
    const double Y = (y + s.offsetY) * s.scale + kMargin;
    if (!(Y <= h - kRulerInset)) break;
    RulerMark m;
    m.at = Y;
    m.hemisphere = south ? QLatin1Char('S') : QLatin1Char('N');
    m.degrees = deg;
    m.minutes = min;
    Classify(m, Y - previous);
    r.left.push_back(m);
    previous = Y;
    if (south)
      ++min;
    else
      --min;
  }
  return r;
}

void DrawRulers(const Rulers& r, double w, double h, const Style& st, std::vector<Op>& ops) {
  const double in = kRulerInset;
  ops.push_back(Line(Layer::Rulers, {in, in}, {w - in, in}, Qt::black, 1));
  ops.push_back(Line(Layer::Rulers, {in, h - in}, {w - in, h - in}, Qt::black, 1));
  for (const RulerMark& m : r.top) {
    if (m.length == 0) continue;
    ops.push_back(Line(Layer::Rulers, {m.at, in - m.length}, {m.at, in}, Qt::black, 1));
    if (!m.label.isEmpty()) ops.push_back(Text(Layer::Rulers, OpKind::TextAbove, {m.at, 0}, m.label, 6, false));
    if (m.grid) ops.push_back(Line(Layer::Grid, {m.at, in}, {m.at, h - in}, st.grid, 1));
  }
  ops.push_back(Line(Layer::Rulers, {in, in}, {in, h - in}, Qt::black, 1));
  ops.push_back(Line(Layer::Rulers, {w - in, in}, {w - in, h - in}, Qt::black, 1));
  for (const RulerMark& m : r.left) {
    if (m.length == 0) continue;
    ops.push_back(Line(Layer::Rulers, {in - m.length, m.at}, {in, m.at}, Qt::black, 1));
    if (!m.label.isEmpty()) ops.push_back(Text(Layer::Rulers, OpKind::TextUp, {0, m.at}, m.label, 6, false));
    if (m.grid) ops.push_back(Line(Layer::Grid, {in, m.at}, {w - in, m.at}, st.grid, 1));
  }
}

}  // namespace bw::tracetrace
