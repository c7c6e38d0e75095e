#pragma once
// The track trace's geometry, without any window: the Mercator placing of positions
// relative to the vessel, the extent and scale that fit the drawing surface, the layers'
// drawing as a list of operations, and the latitude/longitude rulers.
//
// Drawing coordinates: x is the eastward distance from the vessel in minutes of
// longitude, y the southward distance in meridional parts; both in minutes, so the drawing
// is a Mercator chart of equal scale both ways. Screen coordinates are twips from the
// top-left corner of the drawing target.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace bw::tracetrace {

inline constexpr double kMargin = 350;      // twips kept free on every side
inline constexpr double kRulerInset = 250;  // the rulers' frame lies this far inside each edge
inline constexpr double kMarkRadius = 50;   // circles of waypoints, route points and the vessel

// The placing state: each position is placed relative to the one placed before it, so
// the drawing stays continuous across the 180-degree meridian.
struct Placer {
  float prevLat = 0, prevLon = 0;
  float curX = 0, curY = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  float leftLon = 0, topLat = 0;
  bool placedAny = false;  // the extent holds a position

  // The vessel at x = 0, y = 0; the extent holds only it.
  void start(float lat, float lon);
  // Without a vessel position: the first position placed is at x = 0, y = 0.
  void startEmpty();
  // Places a position: its drawing coordinates, the extent grown to hold it.
  QPointF place(float lat, float lon);
  // Places a position that lies `eastDegrees` east of the one placed before it, however
  // far round that is (a chart's east side from its west side).
  QPointF placeEast(float lat, float lon, double eastDegrees);
  // Only along x or only along y (the rulers' marks); the extent is left alone.
  float placeX(float lon);
  float placeY(float lat);
};

struct Scale {
  float scale = 10;  // twips per minute
  float offsetX = 0, offsetY = 0;
  // The surface is too small to hold the margins: nothing can be drawn on it.
  bool usable() const;
  QPointF toScreen(double x, double y) const;
  QPointF toScreen(QPointF p) const { return toScreen(p.x(), p.y()); }
};

// The scale that fits the extent between the margins of a w x h twips surface; the
// direction that limits it fills the surface, the other keeps to the top-left corner.
Scale ComputeScale(const Placer& p, double w, double h);

// What the layers are made of: positions read from their sources, in order.
struct SourcePoint {
  float lat = 0, lon = 0;
  QString label;
  bool penUp = false;  // tracks: lifts the pen; zones: ends a zone
};
struct SourceRect {
  // lonmax below lonmin: the chart runs across 180°.
  float latmax = 0, lonmin = 0, latmin = 0, lonmax = 0;
  QString label;
};

// A chart's own conversion from a pixel of its whole picture (from the top-left corner,
// fractions allowed) to a position; false where it gives none.
using ChartPixelPosition = std::function<bool(double x, double y, double& lat, double& lon)>;

// How far, in pixels of the chart, a point of the picture may lie from where the chart's
// own conversion puts it for the picture to be painted at all.
inline constexpr double kPicturePlacementPixels = 2.0;

// The whole picture of a chart of width x height pixels, placed on the Mercator drawing
// through its own corners: the positions of its top-left and bottom-right corners (lonmax
// below lonmin across 180°). Nothing where the picture cannot be placed so: a rotated
// chart, one not in Mercator projection, or one whose conversion fails somewhere, so that
// a point of it would be painted more than kPicturePlacementPixels from its position.
std::optional<SourceRect> PlaceChartPicture(const ChartPixelPosition& position, double width, double height);

// The size to paint the whole picture of a chart of chartWidth x chartHeight pixels at,
// for a place of `place` pixels on the target: the place's size, but never larger than
// the chart itself nor than `maxSide` along a side; the painter stretches it the rest.
QSize ChartPictureSize(QSizeF place, double chartWidth, double chartHeight, int maxSide = 4096);

// The placed layers.
struct PlacedPoint {
  QPointF p;
  QString label;
};
// A point of the tracks or the zones, or a mark that lifts the pen (tracks) or ends a zone
// (zones). A position that is placed at 0, 0 (the vessel's own) is a point like any other.
struct TracePoint {
  QPointF p;
  bool penUp = false;
};
struct PlacedRect {
  QPointF nw, se;
  QString label;
};
struct Layers {
  std::vector<TracePoint> tracks;
  std::vector<PlacedPoint> waypoints;
  std::vector<QPointF> routes;
  std::vector<PlacedRect> folders;
  std::vector<PlacedPoint> ships;
  std::vector<TracePoint> zones;
  std::vector<PlacedRect> chart;
  bool chartPicture = false;  // the chart's picture can be painted into its corners
  // The vessel has a position, placed at 0, 0 and marked there; without one 0, 0 is only
  // the first thing placed.
  bool vessel = true;
  void clear();
};

// Collectors, in the order of placing: tracks, waypoints, routes, folder charts, ships,
// zones, chart picture.
void CollectTrack(Placer& p, std::span<const SourcePoint> track, std::vector<TracePoint>& out);
void CollectPoints(Placer& p, std::span<const SourcePoint> points, std::vector<PlacedPoint>& out);
void CollectRoute(Placer& p, std::span<const SourcePoint> points, std::vector<QPointF>& out);
// Charts: the north-west corner, then the south-east corner the chart's width further east.
void CollectRects(Placer& p, std::span<const SourceRect> rects, std::vector<PlacedRect>& out);
// Zones: each zone's points, then an end mark (a zone without points adds only that).
void CollectZones(Placer& p, std::span<const std::vector<SourcePoint>> zones, std::vector<TracePoint>& out);

// ---- Drawing as operations, so what is drawn can be read without a surface.
enum class OpKind {
  Line,       // a to b
  Circle,     // centre a, radius
  Text,       // top-left corner at a
  TextAbove,  // centred across a.x(), top at a.y()
  TextUp,     // reading upwards, left edge at a.x(), centred on a.y()
  Picture,    // the chart picture stretched into rect
};
enum class Layer { Chart, Folders, Tracks, Routes, Waypoints, Ships, Zones, Position, Rulers, Grid };

struct Op {
  OpKind kind = OpKind::Line;
  Layer layer = Layer::Tracks;
  QPointF a, b;  // twips on the target
  double radius = 0;
  QRectF rect;
  QColor color = Qt::black;
  int penWidth = 1;  // pixels of the target
  QString text;
  double fontSize = 6;  // points
  bool bold = false;
};

struct Style {
  QColor track, routes, waypoints, zones;
  int trackWidth = 1, routesWidth = 1, waypointsWidth = 1, zonesWidth = 1;
  QColor grid = QColor(0xb4, 0xb4, 0xb4);  // light lines at the labelled ruler marks
};

// The layers drawn in order (chart picture, folder charts, tracks, routes, waypoints,
// ships, zones) and the red vessel mark (only with a vessel position). `penWidth` carries the pen width from one layer
// to the next, as the target keeps it.
void DrawLayers(const Layers& layers, const Scale& s, const Style& style, std::vector<Op>& ops, int& penWidth);

// One mark of a ruler.
struct RulerMark {
  double at = 0;  // X on the top scale, Y on the left scale, twips
  int length = 25;
  QString label;  // "52°", "35'", or empty
  bool grid = false;
  // The mark's position, for tests: degrees and minutes with the hemisphere letter.
  QChar hemisphere;
  int degrees = 0, minutes = 0;
};
struct Rulers {
  std::vector<RulerMark> top, left;
};

// The marks of both scales, walked one minute at a time from the extent's left longitude
// and top latitude until the far frame line, placed by continuing the placing state.
Rulers ComputeRulers(Placer& p, const Scale& s, double w, double h);
// The frame, marks, labels and grid lines of the rulers.
void DrawRulers(const Rulers& r, double w, double h, const Style& style, std::vector<Op>& ops);

}  // namespace bw::tracetrace
