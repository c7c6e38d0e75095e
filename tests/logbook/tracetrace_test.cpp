// The track trace's geometry without a window: placing, extent and scale, what each layer
// draws, and the rulers' marks. Expected figures come from the Mercator formula computed
// here in double precision, not from the code under test.
#include "logbook/tracetrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "chartview/librarychart_support.h"
#include "testsupport.h"

namespace bw::tracetrace {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Meridional parts in minutes, 7915.7 x log10(tan(45° + lat/2)).
double Mp(double lat) { return 7915.7 * std::log10(std::tan((45 + lat / 2) * kPi / 180)); }

std::vector<const Op*> OpsOf(const std::vector<Op>& ops, Layer layer, OpKind kind) {
  std::vector<const Op*> out;
  for (const Op& o : ops)
    if (o.layer == layer && o.kind == kind) out.push_back(&o);
  return out;
}

SourcePoint P(double lat, double lon, const char* label = "") {
  SourcePoint p;
  p.lat = float(lat);
  p.lon = float(lon);
  p.label = QString::fromLatin1(label);
  return p;
}

SourcePoint PenUp() {
  SourcePoint p;
  p.penUp = true;
  return p;
}

Style Colours() {
  Style s;
  s.track = Qt::blue;
  s.routes = Qt::darkGreen;
  s.waypoints = Qt::magenta;
  s.zones = Qt::darkYellow;
  s.trackWidth = 3;
  s.routesWidth = 2;
  s.waypointsWidth = 4;
  s.zonesWidth = 5;
  return s;
}

TEST(TraceGeometry, NothingPlacedGivesTenTwipsPerMinuteAndTheMarkAtTheMargin) {
  Placer p;
  p.start(52.5f, 5.1f);
  const Scale s = ComputeScale(p, 6000, 4000);
  EXPECT_FLOAT_EQ(s.scale, 10);
  std::vector<Op> ops;
  int pen = 1;
  DrawLayers(Layers{}, s, Colours(), ops, pen);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].kind, OpKind::Circle);
  EXPECT_EQ(ops[0].color, QColor(255, 0, 0));
  EXPECT_EQ(ops[0].radius, 50);
  EXPECT_EQ(ops[0].a, QPointF(350, 350));
}

TEST(TraceGeometry, TheLimitingDirectionFillsTheSurfaceFromTheTopLeftCorner) {
  struct Case {
    double lat, lon;  // of a second position; the vessel at 50° N 0°
    double w, h;
    bool widthLimits;
  };
  for (const Case c : {Case{50.1, 1.0, 6700, 6700, true}, Case{51.0, 0.1, 6700, 6700, false}}) {
    Placer p;
    p.start(50, 0);
    std::vector<PlacedPoint> out;
    const SourcePoint pts[] = {P(c.lat, c.lon)};
    CollectPoints(p, pts, out);
    const Scale s = ComputeScale(p, c.w, c.h);
    const double dx = c.lon * 60, dy = Mp(c.lat) - Mp(50);
    const double expected = std::min((c.w - 700) / dx, (c.h - 700) / dy);
    EXPECT_NEAR(s.scale, expected, expected * 1e-4);
    const QPointF far = s.toScreen(out[0].p);
    // The far corner lies on the margin of the limiting direction only.
    if (c.widthLimits) {
      EXPECT_NEAR(far.x(), c.w - 350, 0.5);
      EXPECT_NEAR(far.y(), 350, 0.5);  // the northernmost position at the top margin
      EXPECT_NEAR(s.toScreen(0, 0).y(), 350 + dy * expected, 0.5);
      EXPECT_LT(s.toScreen(0, 0).y(), c.h - 350 - 100);  // empty space below
    } else {
      EXPECT_NEAR(s.toScreen(0, 0).y(), c.h - 350, 0.5);
      EXPECT_NEAR(far.y(), 350, 0.5);
      EXPECT_LT(far.x(), c.w - 350 - 100);  // empty space on the right
    }
  }
}

TEST(TraceGeometry, ASurfaceSmallerThanTheMarginsDrawsNothing) {
  Placer p;
  p.start(0, 0);
  std::vector<PlacedPoint> out;
  const SourcePoint pts[] = {P(1, 1)};
  CollectPoints(p, pts, out);
  const Scale s = ComputeScale(p, 600, 600);
  EXPECT_FALSE(s.usable());
  std::vector<Op> ops;
  int pen = 1;
  DrawLayers(Layers{}, s, Colours(), ops, pen);
  EXPECT_TRUE(ops.empty());
  EXPECT_TRUE(ComputeRulers(p, s, 600, 600).top.empty());
}

TEST(TraceLayers, TrackPenUpsBreakTheLineAndAFixAtTheVesselIsAPoint) {
  Placer p;
  p.start(53, 5);
  Layers l;
  // A, pen-up, B, C: only B to C is drawn, but A widens the extent westwards.
  const SourcePoint track[] = {P(53.1, 4.5), PenUp(), P(53.05, 5.1), P(53.02, 5.2)};
  CollectTrack(p, track, l.tracks);
  EXPECT_NEAR(p.minX, -30, 1e-3);
  EXPECT_FLOAT_EQ(p.leftLon, 4.5f);
  const Scale s = ComputeScale(p, 9000, 6000);
  std::vector<Op> ops;
  int pen = 1;
  DrawLayers(l, s, Colours(), ops, pen);
  auto lines = OpsOf(ops, Layer::Tracks, OpKind::Line);
  ASSERT_EQ(lines.size(), 1u);
  const double y0 = 350 + (Mp(53.1) - Mp(53.05)) * s.scale;
  EXPECT_NEAR(lines[0]->a.x(), 350 + (5.1 - 4.5) * 60 * s.scale, 0.5);
  EXPECT_NEAR(lines[0]->a.y(), y0, 0.5);
  EXPECT_NEAR(lines[0]->b.x(), 350 + (5.2 - 4.5) * 60 * s.scale, 0.5);
  EXPECT_EQ(lines[0]->color, QColor(Qt::blue));
  EXPECT_EQ(lines[0]->penWidth, 3);

  // Tracks that start at or pass through the vessel's own position, placed at 0, 0: only
  // the pen-up records break them.
  struct Case {
    const char* name;
    std::vector<SourcePoint> track;
    size_t lines;
  };
  const Case cases[] = {
      {"through the vessel", {P(53.05, 5.1), P(53, 5), P(53.02, 5.2), P(53.03, 5.3)}, 3},
      {"from the vessel", {P(53, 5), P(53.02, 5.2), P(53.03, 5.3)}, 2},
      {"from the vessel, then a pen-up", {P(53, 5), P(53.02, 5.2), PenUp(), P(53.03, 5.3), P(53, 5)}, 2},
  };
  for (const Case& c : cases) {
    Placer q;
    q.start(53, 5);
    Layers m;
    CollectTrack(q, c.track, m.tracks);
    ops.clear();
    DrawLayers(m, ComputeScale(q, 9000, 6000), Colours(), ops, pen);
    EXPECT_EQ(OpsOf(ops, Layer::Tracks, OpKind::Line).size(), c.lines) << c.name;
  }
}

TEST(TraceLayers, TrackAcrossTheDateLineIsOneContinuousLine) {
  Placer p;
  p.start(-17, 179.8f);
  Layers l;
  const SourcePoint track[] = {P(-17, 179.9), P(-17, -179.9), P(-17, -179.8)};
  CollectTrack(p, track, l.tracks);
  EXPECT_NEAR(l.tracks[1].p.x(), 18, 1e-2);  // 0.3° east of the vessel, not 359.7° west
  EXPECT_NEAR(l.tracks[2].p.x(), 24, 1e-2);
  const Scale s = ComputeScale(p, 6700, 6700);
  std::vector<Op> ops;
  int pen = 1;
  DrawLayers(l, s, Colours(), ops, pen);
  const auto lines = OpsOf(ops, Layer::Tracks, OpKind::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->b, lines[1]->a);
  EXPECT_FLOAT_EQ(s.scale, 10);  // all on one parallel
  EXPECT_NEAR(lines[1]->b.x(), 350 + 24 * 10, 0.5);
}

// A chart's outline runs east from its west side by the chart's own width: across 180° a
// few minutes wide, and a chart of the whole world the whole way round.
TEST(TraceLayers, ChartOutlinesAcrossTheDateLineKeepTheirWidth) {
  const struct {
    SourceRect rect;
    double minutesWide;
  } cases[] = {
      {{-16.5f, 179.5f, -17.0f, -179.5f, QStringLiteral("Across")}, 60},
      {{-16.5f, 179.9f, -17.0f, -179.85f, QStringLiteral("Narrow")}, 15},
      {{80.0f, -180.0f, -80.0f, 180.0f, QStringLiteral("World")}, 360 * 60},
      {{52.5f, 4.0f, 52.0f, 5.0f, QStringLiteral("Plain")}, 60},
  };
  for (const auto& c : cases) {
    Placer p;
    p.start(-16.8f, 179.95f);
    std::vector<PlacedRect> out;
    const SourceRect rects[] = {c.rect};
    CollectRects(p, rects, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].se.x() - out[0].nw.x(), c.minutesWide, 1e-2) << c.rect.label.toStdString();
    EXPECT_NEAR(out[0].nw.y() - out[0].se.y(), -(Mp(c.rect.latmax) - Mp(c.rect.latmin)), 0.05)
        << c.rect.label.toStdString();
  }
}

TEST(TraceLayers, WaypointsShipsRoutesZonesAndFolders) {
  Placer p;
  p.start(52, 4);
  Layers l;
  const SourcePoint one[] = {P(52.5, 4.5, "Alone")};
  CollectPoints(p, one, l.waypoints);
  const SourcePoint ships[] = {P(52.1, 4.1, "Zeus"), P(52.2, 4.2, "Hera")};
  CollectPoints(p, ships, l.ships);
  const SourcePoint route[] = {P(52.1, 4), P(52.2, 4.1), P(52.3, 4.1)};
  CollectRoute(p, route, l.routes);
  const std::vector<SourcePoint> zones[] = {
      {P(52.01, 4.01), P(52.02, 4.01), P(52.02, 4.02)}, {}, {P(52.3, 4.3), P(52.31, 4.3)}};
  CollectZones(p, zones, l.zones);
  const SourceRect folder[] = {{52.4f, 3.9f, 52.0f, 4.4f, QStringLiteral("Approach")}};
  CollectRects(p, folder, l.folders);
  // The lone waypoint still set the extent's north-east corner.
  EXPECT_NEAR(p.maxX, 30, 1e-3);
  EXPECT_FLOAT_EQ(p.topLat, 52.5f);

  const Scale s = ComputeScale(p, 9000, 9000);
  std::vector<Op> ops;
  int pen = 1;
  DrawLayers(l, s, Colours(), ops, pen);
  // A lone waypoint is drawn as one mark with its label.
  const auto lone = OpsOf(ops, Layer::Waypoints, OpKind::Circle);
  const auto loneLabel = OpsOf(ops, Layer::Waypoints, OpKind::Text);
  ASSERT_EQ(lone.size(), 1u);
  ASSERT_EQ(loneLabel.size(), 1u);
  EXPECT_EQ(loneLabel[0]->text, QStringLiteral("Alone"));
  EXPECT_EQ(loneLabel[0]->a, lone[0]->a);

  const auto shipMarks = OpsOf(ops, Layer::Ships, OpKind::Circle);
  const auto shipLabels = OpsOf(ops, Layer::Ships, OpKind::Text);
  ASSERT_EQ(shipMarks.size(), 2u);
  ASSERT_EQ(shipLabels.size(), 2u);
  EXPECT_EQ(shipLabels[1]->text, QStringLiteral("Hera"));
  EXPECT_EQ(shipLabels[1]->a, shipMarks[1]->a);  // the label's top-left on the point
  EXPECT_EQ(shipMarks[0]->color, QColor(Qt::magenta));

  const auto numbers = OpsOf(ops, Layer::Routes, OpKind::Text);
  ASSERT_EQ(numbers.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(numbers[size_t(i)]->text, QString::number(i + 1));
    EXPECT_TRUE(numbers[size_t(i)]->bold);
    EXPECT_EQ(numbers[size_t(i)]->fontSize, 8);
  }
  EXPECT_EQ(OpsOf(ops, Layer::Routes, OpKind::Line).size(), 2u);
  EXPECT_EQ(OpsOf(ops, Layer::Routes, OpKind::Circle).size(), 3u);

  // A closed triangle, nothing for the empty zone, and two lines for the two-point zone.
  const auto edges = OpsOf(ops, Layer::Zones, OpKind::Line);
  ASSERT_EQ(edges.size(), 5u);
  EXPECT_EQ(edges[2]->b, edges[0]->a);
  EXPECT_NE(edges[3]->a, edges[2]->b);
  EXPECT_EQ(edges[0]->penWidth, 5);

  const auto outline = OpsOf(ops, Layer::Folders, OpKind::Line);
  ASSERT_EQ(outline.size(), 4u);
  EXPECT_EQ(outline[0]->color, QColor(Qt::black));
  const auto label = OpsOf(ops, Layer::Folders, OpKind::Text);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0]->a, QPointF(outline[0]->a.x(), outline[0]->a.y() - 200));
  EXPECT_NEAR(outline[0]->a.x(), 350 + (3.9 - 3.9) * 60 * s.scale, 0.5);

  // The vessel mark keeps the pen width the last layer left.
  EXPECT_EQ(OpsOf(ops, Layer::Position, OpKind::Circle).back()->penWidth, 5);
}

// One ship, one waypoint and a route of one point are each drawn as one mark.
TEST(TraceLayers, ALoneItemIsDrawnAsOneItem) {
  Placer p;
  p.start(52, 4);
  Layers l;
  const SourcePoint ship[] = {P(52.1, 4.1, "Zeus")};
  CollectPoints(p, ship, l.ships);
  const SourcePoint route[] = {P(52.2, 4.2)};
  CollectRoute(p, route, l.routes);
  const Scale s = ComputeScale(p, 9000, 9000);
  std::vector<Op> ops;
  int pen = 1;
  DrawLayers(l, s, Colours(), ops, pen);
  const auto mark = OpsOf(ops, Layer::Ships, OpKind::Circle);
  const auto name = OpsOf(ops, Layer::Ships, OpKind::Text);
  ASSERT_EQ(mark.size(), 1u);
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0]->text, QStringLiteral("Zeus"));
  EXPECT_EQ(mark[0]->a, s.toScreen(l.ships[0].p));
  ASSERT_EQ(OpsOf(ops, Layer::Routes, OpKind::Circle).size(), 1u);
  EXPECT_EQ(OpsOf(ops, Layer::Routes, OpKind::Text).at(0)->text, QStringLiteral("1"));
  EXPECT_TRUE(OpsOf(ops, Layer::Routes, OpKind::Line).empty());
}

// Marks of a scale with a length, as (hemisphere, degrees, minutes).
std::vector<std::tuple<char, int, int>> Drawn(const std::vector<RulerMark>& marks, size_t n) {
  std::vector<std::tuple<char, int, int>> out;
  for (const RulerMark& m : marks)
    if (m.length > 0 && out.size() < n) out.emplace_back(m.hemisphere.toLatin1(), m.degrees, m.minutes);
  return out;
}

const RulerMark* Find(const std::vector<RulerMark>& marks, char h, int d, int m) {
  for (const RulerMark& r : marks)
    if (r.hemisphere == QLatin1Char(h) && r.degrees == d && r.minutes == m) return &r;
  return nullptr;
}

TEST(TraceRulers, AtTenTwipsPerMinuteOnlyWholeDegreesSixHundredTwipsApart) {
  Placer p;
  p.start(52.5f, 5.1f);
  const Scale s = ComputeScale(p, 6000, 4000);
  const Rulers r = ComputeRulers(p, s, 6000, 4000);
  std::vector<double> at;
  for (const RulerMark& m : r.top) {
    if (m.length == 0) continue;
    EXPECT_EQ(m.length, 75);
    EXPECT_EQ(m.label, QString::number(m.degrees) + QChar(0x00B0));
    EXPECT_TRUE(m.grid);
    at.push_back(m.at);
  }
  ASSERT_EQ(at.size(), 9u);  // 6° to 14° E within the frame
  EXPECT_NEAR(at[0], 350 + 54 * 10, 0.5);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 600, 0.5);
  // Southwards the degrees lie where the Mercator formula puts them.
  const RulerMark* d52 = Find(r.left, 'N', 52, 0);
  ASSERT_NE(d52, nullptr);
  EXPECT_NEAR(d52->at, 350 + (Mp(52.5) - Mp(52)) * 10, 0.5);
  EXPECT_EQ(d52->label, QStringLiteral("52°"));
  for (const RulerMark& m : r.left) EXPECT_TRUE(m.length == 0 || m.minutes == 0);
}

TEST(TraceRulers, SpacingDecidesWhichMinutesAreMarked) {
  struct Case {
    double w;  // the surface; six minutes of longitude and a little latitude
    int minor, five;
  };
  // 1000 twips per minute: every minute; about 80: every fifth; about 40: degrees only.
  for (const Case c : {Case{6700, 25, 50}, Case{1180, 0, 50}, Case{940, 0, 0}}) {
    Placer p;
    p.start(50.01f, 0.01f);
    std::vector<PlacedPoint> out;
    const SourcePoint pts[] = {P(50, 0.11)};
    CollectPoints(p, pts, out);
    const Scale s = ComputeScale(p, c.w, 100000);
    const Rulers r = ComputeRulers(p, s, c.w, 100000);
    const RulerMark* m3 = Find(r.top, 'E', 0, 3);
    const RulerMark* m5 = Find(r.top, 'E', 0, 5);
    ASSERT_TRUE(m3 && m5);
    EXPECT_EQ(m3->length, c.minor) << c.w;
    EXPECT_TRUE(m3->label.isEmpty());
    EXPECT_EQ(m5->length, c.five) << c.w;
    EXPECT_EQ(m5->label, c.five ? QStringLiteral("5'") : QString());
    EXPECT_EQ(m5->grid, c.five != 0);
  }
}

TEST(TraceRulers, GreenwichEquatorAndDateLineAreWalkedAcross) {
  {  // eastwards over Greenwich from W 0°03' (on the vessel, so unmarked)
    Placer p;
    p.start(50.1f, -0.05f);
    std::vector<PlacedPoint> out;
    const SourcePoint pts[] = {P(50, 0.05)};
    CollectPoints(p, pts, out);
    const Scale s = ComputeScale(p, 6700, 6700);
    const Rulers r = ComputeRulers(p, s, 6700, 6700);
    using M = std::tuple<char, int, int>;
    EXPECT_EQ(Drawn(r.top, 6),
              (std::vector<M>{{'W', 0, 2}, {'W', 0, 1}, {'W', 0, 0}, {'E', 0, 1}, {'E', 0, 2}, {'E', 0, 3}}));
    EXPECT_EQ(Find(r.top, 'W', 0, 0)->label, QStringLiteral("0°"));
    // Each mark lies where a position of its longitude is drawn.
    EXPECT_NEAR(Find(r.top, 'E', 0, 2)->at, 350 + (2 / 60.0 + 0.05) * 60 * s.scale, 0.5);
  }
  {  // southwards over the equator: 0° then S 0°01', counting up again
    Placer p;
    p.start(0.1f, 10);
    std::vector<PlacedPoint> out;
    const SourcePoint pts[] = {P(-0.1, 10.2)};
    CollectPoints(p, pts, out);
    const Scale s = ComputeScale(p, 6700, 6700);
    const Rulers r = ComputeRulers(p, s, 6700, 6700);
    using M = std::tuple<char, int, int>;
    // From N 0°05' (the vessel's N 0°06' lies on it, unmarked).
    const auto drawn = Drawn(r.left, 13);
    ASSERT_GE(drawn.size(), 7u);
    EXPECT_EQ(drawn[0], (M{'N', 0, 5}));
    EXPECT_EQ(drawn[5], (M{'N', 0, 0}));
    EXPECT_EQ(drawn[6], (M{'S', 0, 1}));
    EXPECT_EQ(Find(r.left, 'N', 0, 0)->label, QStringLiteral("0°"));
    EXPECT_EQ(Find(r.left, 'S', 0, 5)->label, QStringLiteral("5'"));
    EXPECT_EQ(Find(r.left, 'N', 0, 5)->label, QStringLiteral("5'"));
    EXPECT_NEAR(Find(r.left, 'S', 0, 5)->at, 350 + (Mp(0.1) - Mp(-5 / 60.0)) * s.scale, 0.5);
  }
  {  // eastwards over the date line: E 179°59', 180°, W 179°59'
    Placer p;
    p.start(-17.1f, 179.95f);
    std::vector<PlacedPoint> out;
    const SourcePoint pts[] = {P(-17.2, -179.95)};
    CollectPoints(p, pts, out);
    const Scale s = ComputeScale(p, 6700, 6700);
    const Rulers r = ComputeRulers(p, s, 6700, 6700);
    using M = std::tuple<char, int, int>;
    EXPECT_EQ(Drawn(r.top, 5),
              (std::vector<M>{{'E', 179, 57}, {'E', 179, 58}, {'E', 179, 59}, {'W', 180, 0}, {'W', 179, 59}}));
    EXPECT_EQ(Find(r.top, 'W', 180, 0)->label, QStringLiteral("180°"));
    EXPECT_NEAR(Find(r.top, 'W', 179, 59)->at, 350 + 4 * s.scale, 0.5);
  }
  {  // western hemisphere: minutes decrease eastwards, the first mark at the vessel
    Placer p;
    p.start(41.3f, -70.5f);
    std::vector<PlacedPoint> out;
    const SourcePoint pts[] = {P(41.2, -70.4)};
    CollectPoints(p, pts, out);
    const Scale s = ComputeScale(p, 6700, 6700);
    const Rulers r = ComputeRulers(p, s, 6700, 6700);
    ASSERT_FALSE(r.top.empty());
    EXPECT_EQ(r.top[0].minutes, 30);
    EXPECT_NEAR(r.top[0].at, 350, 0.5);
    EXPECT_NEAR(Find(r.top, 'W', 70, 25)->at, 350 + 5 * s.scale, 0.5);
  }
}

TEST(TraceRulers, TheFirstMarkIsMeasuredFromTheVessel) {
  // The first mark sits on the vessel (spacing 0): a minute mark gets nothing, a whole
  // degree its mark and label regardless.
  for (const float lon : {5.25f, 5.0f}) {
    Placer p;
    p.start(50.05f, lon);
    std::vector<PlacedPoint> out;
    const SourcePoint pts[] = {P(50, lon + 0.1)};
    CollectPoints(p, pts, out);
    const Scale s = ComputeScale(p, 6700, 6700);
    const Rulers r = ComputeRulers(p, s, 6700, 6700);
    ASSERT_FALSE(r.top.empty());
    if (lon == 5.0f) {
      EXPECT_EQ(r.top[0].length, 75);
      EXPECT_EQ(r.top[0].label, QStringLiteral("5°"));
    } else {
      EXPECT_EQ(r.top[0].length, 0);
      EXPECT_EQ(r.top[1].length, 25);
    }
  }
}

TEST(TraceRulers, FrameMarksAndGridLinesAreDrawn) {
  Placer p;
  p.start(50.05f, 0.95f);
  std::vector<PlacedPoint> out;
  const SourcePoint pts[] = {P(50, 1.05)};
  CollectPoints(p, pts, out);
  const Scale s = ComputeScale(p, 6700, 5000);
  Rulers r = ComputeRulers(p, s, 6700, 5000);
  std::vector<Op> ops;
  DrawRulers(r, 6700, 5000, Colours(), ops);
  // Four frame lines 250 twips inside the edges.
  int frame = 0;
  for (const Op& o : ops)
    if (o.layer == Layer::Rulers && o.kind == OpKind::Line && std::abs(o.a.x() - o.b.x()) > 1000) ++frame;
  EXPECT_EQ(frame, 2);
  const RulerMark* degree = Find(r.top, 'E', 1, 0);
  ASSERT_NE(degree, nullptr);
  bool mark = false, grid = false, label = false;
  for (const Op& o : ops) {
    if (o.kind == OpKind::Line && o.a == QPointF(degree->at, 175) && o.b == QPointF(degree->at, 250)) mark = true;
    if (o.layer == Layer::Grid && o.a == QPointF(degree->at, 250) && o.b == QPointF(degree->at, 5000 - 250))
      grid = true;
    if (o.kind == OpKind::TextAbove && o.a == QPointF(degree->at, 0) && o.text == QStringLiteral("1°")) label = true;
  }
  EXPECT_TRUE(mark && grid && label);
  bool upwards = false;
  for (const Op& o : ops)
    if (o.kind == OpKind::TextUp && o.a.x() == 0) upwards = true;
  EXPECT_TRUE(upwards);
}

// A chart of 1000 x 800 pixels between (latN, lonW) and (latS, lonE), by a projection:
// Mercator, latitude linear down the picture, or Mercator turned by a few degrees.
enum class Made { Mercator, LinearLatitude, Turned, UpsideDown, FailsInside };
ChartPixelPosition MadeChart(double latN, double lonW, double latS, double lonE, Made how) {
  return [=](double x, double y, double& lat, double& lon) {
    if (how == Made::FailsInside && std::hypot(x - 500, y - 400) < 50) return false;
    double u = x / 1000, v = y / 800;
    if (how == Made::Turned) {
      const double a = 3 * kPi / 180, dx = x - 500, dy = y - 400;
      u = (500 + dx * std::cos(a) - dy * std::sin(a)) / 1000;
      v = (400 + dx * std::sin(a) + dy * std::cos(a)) / 800;
    }
    if (how == Made::UpsideDown) u = 1 - u, v = 1 - v;
    lon = lonW + (lonE - lonW) * u;
    if (lon > 180) lon -= 360;
    if (how == Made::LinearLatitude) {
      lat = latN + (latS - latN) * v;
    } else {
      const double mp = Mp(latN) + (Mp(latS) - Mp(latN)) * v;
      lat = (std::atan(std::pow(10.0, mp / 7915.7)) * 180 / kPi - 45) * 2;
    }
    return true;
  };
}

TEST(TraceChartPicture, PlacedThroughItsOwnCornersOnlyWhereEveryPointLiesThere) {
  struct Case {
    const char* name;
    ChartPixelPosition position;
    bool placed;
  };
  const std::vector<Case> cases{
      {"north-up Mercator", MadeChart(50.5, 1.0, 49.5, 2.5, Made::Mercator), true},
      {"across 180 degrees", MadeChart(-40.5, 179.5, -41.5, 181.0, Made::Mercator), true},
      {"latitude linear over a degree", MadeChart(50.5, 1.0, 49.5, 2.5, Made::LinearLatitude), false},
      // Over a minute the difference stays within a pixel: that chart can be placed.
      {"latitude linear over a minute", MadeChart(50.0, 1.0, 50.0 - 1 / 60.0, 1.02, Made::LinearLatitude), true},
      {"turned by three degrees", MadeChart(50.5, 1.0, 49.5, 2.5, Made::Turned), false},
      {"upside down", MadeChart(50.5, 1.0, 49.5, 2.5, Made::UpsideDown), false},
      {"no position in the middle", MadeChart(50.5, 1.0, 49.5, 2.5, Made::FailsInside), false},
      {"reaching a pole", MadeChart(89.5, 1.0, 88.0, 2.5, Made::Mercator), false},
  };
  for (const Case& c : cases) {
    const auto r = PlaceChartPicture(c.position, 1000, 800);
    EXPECT_EQ(r.has_value(), c.placed) << c.name;
  }
  const auto r = PlaceChartPicture(MadeChart(-40.5, 179.5, -41.5, 181.0, Made::Mercator), 1000, 800);
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->lonmin, 179.5f);
  EXPECT_FLOAT_EQ(r->lonmax, -179.0f) << "kept as the catalogue keeps a chart across 180";
  EXPECT_NEAR(r->latmax, -40.5, 1e-5);
  EXPECT_NEAR(r->latmin, -41.5, 1e-5);
  EXPECT_FALSE(PlaceChartPicture({}, 1000, 800));
  EXPECT_FALSE(PlaceChartPicture(MadeChart(50.5, 1.0, 49.5, 2.5, Made::Mercator), 0, 800));
}

TEST(TraceChartPicture, RealChartsArePlacedOnlyWhereTheirOwnConversionAgrees) {
  const QString folder = test::realData(QStringLiteral("charts"));
  BW_REQUIRE_REALDATA(folder);
  test::UseBuiltLibraries();
  const struct {
    const char* chart;
    bool placed;
  } cases[] = {
      {"noaa/SanDiego_2.KAP", true},   // Mercator, north up
      {"linz/NZ61401.KAP", true},      // Mercator on WGS84, north up
      {"noaa/11361_3.KAP", true},      // an inset, Mercator
      {"noaa/14771_1.KAP", false},     // polyconic, rotated
      {"noaa/12205_12.KAP", false},    // Mercator, rotated (SK=343.47)
      {"noaa/11370_2.KAP", false},     // Mercator, rotated
      // Lambert conformal conic, but small: every point lies within a pixel of where the
      // Mercator placement puts it, so it is painted where its positions lie.
      {"noaa/14988_2.KAP", true},
  };
  for (const auto& c : cases) {
    int32_t handle = 0;
    const void* header = nullptr;
    sdk::ChartInfo info;
    ASSERT_GE(sdk::Open(test::realData(QStringLiteral("charts/") + QLatin1String(c.chart)), handle, header, info), 0)
        << c.chart;
    const ChartPixelPosition position = [header](double x, double y, double& lat, double& lon) {
      return sdk::XYToLatLon(x, y, header, lat, lon) >= 0;
    };
    EXPECT_EQ(PlaceChartPicture(position, info.width, info.height).has_value(), c.placed) << c.chart;
    sdk::Close(handle);
  }
  chartlibs::reset();
}

TEST(TraceChartPicture, PaintedAtThePlacesSizeButNeverLargerThanTheChart) {
  EXPECT_EQ(ChartPictureSize(QSizeF(400.4, 300.6), 5000, 6000), QSize(400, 301));
  EXPECT_EQ(ChartPictureSize(QSizeF(8000, 6000), 5000, 6000), QSize(3413, 4096)) << "the longer side at most 4096";
  EXPECT_EQ(ChartPictureSize(QSizeF(800, 600), 400, 300), QSize(400, 300)) << "no larger than the chart";
  EXPECT_EQ(ChartPictureSize(QSizeF(0.2, 0.3), 400, 300), QSize(1, 1));
}

}  // namespace
}  // namespace bw::tracetrace
