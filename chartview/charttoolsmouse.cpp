// The chart window's mouse tools: the read-outs that follow the pointer, the edge zones,
// the clicks that publish a point, add a drawing point or move a waypoint, the clicks on
// the labels and icons over the chart, and the drawing tool's start, end and cancel.
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <limits>

#include "chartview/chartlayout.h"
#include "chartview/chartpicture.h"
#include "chartview/fromvessel.h"
#include "chartview/gpschart.h"
#include "chartview/gpsdescr.h"
#include "chartview/rulers.h"
#include "chartview/screenconvert.h"
#include "geodesy/compass.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "geodesy/sailing.h"
#include "guidance/gpsradar.h"
#include "nmea/readings.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/files.h"
#include "store/numbers.h"
#include "store/setup/setuplink.h"
#include "store/state.h"
#include "texts/charttools_texts.h"

namespace bw {
namespace {

constexpr float kTpp = 15.0f;

bool SameAsFloat(double a, float b) { return static_cast<float>(a) == b; }

}  // namespace

bool gpschart::mainMenuShown() const {
  // An automation client can hide the main window's menu; without a main window (a chart
  // on its own) the menu counts as shown.
  const QMenu* file = window()->findChild<QMenu*>(QStringLiteral("m_file"));
  return !file || file->menuAction()->isVisible();
}

void gpschart::setChartCursor(const char* name) {
  const QByteArray n(name);
  Qt::CursorShape shape = Qt::CrossCursor;
  if (n == "moveicon")
    shape = Qt::SizeAllCursor;
  else if (n == "nexticon")
    shape = Qt::PointingHandCursor;
  else if (n.endsWith("pen"))
    shape = Qt::UpArrowCursor;
  chart_->setCursor(shape);
  chart_->setProperty("cursorName", QString::fromLatin1(name));
}

void gpschart::chartMouseMove(const QPointF& pixel) {
  auto& c = shared().chart;
  const auto& s = shared().settings;
  const auto& cal = c.ChartCal;
  // A library chart places points by its own geo-reference, whatever its catalogue row
  // holds; any other chart needs its first reference point.
  const bool placed =
      c.ChartBySdk ? c.FHdrPtr != nullptr : !(cal.x1 == 0 && cal.y1 == 0 && cal.latitude1 == 0 && cal.longitude1 == 0);
  if (!placed) return;

  const float x = static_cast<float>(pixel.x() * kTpp), y = static_cast<float>(pixel.y() * kTpp);
  tools.PointerX = x;
  tools.PointerY = y;
  PictureToLatLon(x, y, PointerLat, PointerLon);
  tools.RubberEndX = x;
  tools.RubberEndY = y;

  if (s.ShowRulers) {
    // The strips begin a ruler's thickness before the picture, less one pixel.
    const int atX = qRound((x + kRulerThickness - kTpp) / kTpp), atY = qRound((y + kRulerThickness - kTpp) / kTpp);
    hline_->setGeometry(atX, 0, 1, hruler_->height());
    vline_->setGeometry(0, atY, vruler_->width(), 1);
    hline_->raise();
    vline_->raise();
  }

  if (s.ShowCrosshairs) {
    hc_->setGeometry(0, qRound(y / kTpp), chart_->width(), 1);
    vc_->setGeometry(qRound(x / kTpp), 0, 1, chart_->height());
  }

  const float left = hscroll_->value() * kTpp, top = vscroll_->value() * kTpp;
  if (!tools.ToolActive) {
    if (c.MovingWaypoint) {
      setChartCursor("moveicon");
    } else {
      // The picture box is the visible part of the chart: its edges are those of the view.
      const float viewW = std::min(static_cast<float>(width()) * kTpp, static_cast<float>(chart_->widthTwips()) - left);
      const float viewH =
          std::min(static_cast<float>(height()) * kTpp, static_cast<float>(chart_->heightTwips()) - top);
      const float right = 150 + (vscroll_->isVisible() ? vscroll_->width() * kTpp : 0);
      const float bottom = 150 + (hscroll_->isVisible() ? hscroll_->height() * kTpp : 0);
      tools.EdgeDirection = EdgeDirectionAt(x - left, y - top, viewW, viewH, right, bottom);
      tools.AtChartEdge = !tools.EdgeDirection.isEmpty();
      SearchDirection = tools.EdgeDirection;
      setChartCursor(tools.AtChartEdge ? "nexticon" : "cross");
    }
  }

  // The position read-out.
  if (!position1_) {
    position1_ = new position(this);
    position1_->hide();
  }
  if (position1_->grid() != s.PositionGrid || position1_->decimals() != s.PositionDecimals) {
    SetupPositionControl(*position1_, 0);
  }
  position1_->setLatitude(PointerLat);
  position1_->setLongitude(PointerLon);
  position1_->InitGrid();
  position_->setText(position1_->positionText().trimmed());
  position_->adjustSize();
  position_->move(qRound((left + 10) / kTpp), qRound((top + 10) / kTpp));

  const int last = c.ClickCount - 1;
  if (!tools.ToolActive) {
    c.ClickX[last] = x;
    c.ClickY[last] = y;
    c.ClickLat[last] = static_cast<float>(PointerLat);
    c.ClickLon[last] = static_cast<float>(PointerLon);
    return;
  }

  // Scrolling while drawing near the view's edges: vertical first.
  const auto autoScroll = [&](QScrollBar* bar, float start, float pos, float other) {
    if (!bar->isEnabled() || !s.AutoScroll) return;
    int v = bar->value();
    if (start + 300 > pos) v = std::max(0, bar->value() - s.AutoScrollSpeed);
    if ((bar->value() + bar->pageStep()) * kTpp - 300 - other < pos) v = bar->value() + s.AutoScrollSpeed;
    v = std::min(v, bar->maximum());
    if (v != bar->value()) viewMovedByUser_ = true;  // the user draws there: the view stays
    bar->setValue(v);
  };
  autoScroll(vscroll_, top, y, hscroll_->isVisible() ? hscroll_->height() * kTpp : 0);
  autoScroll(hscroll_, left, x, vscroll_->isVisible() ? vscroll_->width() * kTpp : 0);

  // Bearing and distance: a fix is the bearing of the fixed object seen from the pointer.
  NavCalcRecord nc;
  if (tools.ToolFix) {
    nc.FromLat = PointerLat, nc.FromLon = PointerLon;
    nc.ToLat = c.ClickLat[last], nc.ToLon = c.ClickLon[last];
  } else {
    nc.FromLat = c.ClickLat[last], nc.FromLon = c.ClickLon[last];
    nc.ToLat = PointerLat, nc.ToLon = PointerLon;
  }
  RhumbLineCourseDistance(nc);
  c.ClickTag[last] = static_cast<float>(nc.Distance);
  const float compass = TrueToCompass(static_cast<float>(nc.Course));
  const auto& t = shared().texts;
  ReadoutWords words;
  words.magnetic = t.WordM2;
  words.trueNorth = t.WordT;
  words.hour = t.WordH;
  if (s.Units == QLatin1String("Nm"))
    words.unit = t.WordNm;
  else if (s.Units == QLatin1String("M"))
    words.unit = t.WordM;
  else if (s.Units == QLatin1String("Km"))
    words.unit = t.WordKm;
  const double speed = SpeedForTimeToGo();
  direction_->setText(DirectionReadout(compass, nc.Course, nc.Distance, speed, tools.ToolFix, c.ClickTag, c.ClickCount,
                                       s.UnitFactor, words));
  direction_->adjustSize();
  direction_->move(position_->width() + qRound((left + 50) / kTpp), qRound((top + 10) / kTpp));

  // The rubber line from the last point to the pointer.
  auto& lines = chart_->rlines;
  if (static_cast<int>(lines.size()) <= tools.LastRubberLine) lines.resize(tools.LastRubberLine + 1);
  int32_t colour = s.ColorDrawTrack, width = s.WidthDrawTrack;
  if (tools.ToolFix)
    colour = s.ColorDrawFix, width = s.WidthDrawFix;
  else if (tools.ToolZone)
    colour = s.ColorProximity, width = s.WidthProximity;
  else if (tools.ToolRoute)
    colour = s.ColorRoutes, width = s.WidthRoutes;
  auto& rubber = lines[static_cast<size_t>(tools.LastRubberLine)];
  rubber.line = QLineF(c.ClickX[last], c.ClickY[last], x, y);
  rubber.color = ColorFromSetting(colour);
  rubber.width = std::max(1, width);
  rubber.visible = true;
  if (tools.ToolZone && tools.ZoneClosingLine > 0 && tools.ZoneClosingLine < static_cast<int>(lines.size())) {
    lines[static_cast<size_t>(tools.ZoneClosingLine)].line = QLineF(c.ClickX[0], c.ClickY[0], x, y);
  }
  chart_->update();
}

void gpschart::chartLeftRelease(const QPointF& pixel) {
  chartMouseMove(pixel);
  const float px = tools.PointerX, py = tools.PointerY, rx = tools.RubberEndX, ry = tools.RubberEndY;
  const double lat = PointerLat, lon = PointerLon;
  // The click acts after a short pause so that a double-click's own click acts first;
  // the pause does not hold up the rest of the program.
  const auto chartClickLater = [=, this] {
    QTimer::singleShot(kClickPauseMs, this,
                       [=, this] { serveStep("chart click", [=, this] { chartClick(px, py, lat, lon, rx, ry); }); });
  };
  const int hit = chart_->items.hitTest(QPointF(px, py));
  if (hit >= 0) {
    const OverlayItem& item = chart_->items.at(hit);
    if (item.array == OverlayArray::descr || item.array == OverlayArray::Image1) {
      PublishChartClick(px, py, lat, lon, ClickedWaypoint(item.tagKind, item.tag));
      if (tools.ToolActive) chartClickLater();
      overlayRelease(hit);
      return;
    }
    if (item.array == OverlayArray::rdescr) {
      if (tools.ToolActive) {
        chartClickLater();
        return;
      }
      // The label's tag is the target's slot in the radar table.
      const QString tag = item.tag.trimmed();
      bool numeric = false;
      const double slot = tag.toDouble(&numeric);
      if (numeric && std::isfinite(slot) && std::abs(slot) < 2e9 && !shared().chart.MovingWaypoint && mainMenuShown())
        ShowRadarTargetWindow(this, static_cast<int32_t>(RoundToWhole(slot)));
      return;
    }
  }
  chartClickLater();
}

void gpschart::overlayRelease(int index) {
  auto& c = shared().chart;
  if (c.MovingWaypoint || tools.ToolActive) return;
  const OverlayItem item = chart_->items.at(index);
  const QString tag = item.tag;
  if (tag.isEmpty()) return;
  if (item.tagKind == OverlayTagKind::InfoPoint) {
    if (item.array != OverlayArray::Image1) return;
    auto& rs = shared().db.InfoRs;
    if (!rs || !rs->IsOpen()) return;
    const std::optional<int32_t> id = ClickedInfoPoint(item.tagKind, tag);
    if (!id) return;
    rs->FindFirst(QStringLiteral("Info = %1").arg(*id));
    if (rs->NoMatch()) return;
    const QString file = rs->Field(QStringLiteral("File")).toString().trimmed();
    if (file.isEmpty()) return;
    // The opener itself takes a relative name from the information database's folder.
    OpenDocument(file);
    return;
  }
  if (item.tagKind == OverlayTagKind::Waypoint) {
    if (mainMenuShown() && waypointChosen) waypointChosen(TagWaypoint(tag));
    return;
  }
  // Radar labels open their own window (not here); the rest show their text.
  if (item.tagKind == OverlayTagKind::RadarTarget) return;
  const QPointF topLeft = item.rect.topLeft() / kTpp;
  gpsdescr::ShowDescription(tag, chart_->mapToGlobal(topLeft.toPoint()));
}

void gpschart::chartClick(float pointerX, float pointerY, double pointerLat, double pointerLon, float rubberX,
                          float rubberY) {
  auto& c = shared().chart;
  if (c.MovingWaypoint) {
    c.MovingWaypoint = false;
    // The waypoint the user chose to move, whatever row the selection holds by now.
    const int32_t key = tools.MovingWaypointKey;
    tools.MovingWaypointKey = 0;
    auto& rs = shared().db.WaypointRs;
    try {
      if (!rs || !rs->IsOpen() || key == 0) throw std::runtime_error("no waypoint chosen");
      rs->FindFirst(QStringLiteral("Waypoint = %1").arg(key));
      if (rs->NoMatch()) throw std::runtime_error("the waypoint is no longer stored");
      rs->Edit();
      rs->SetField(QStringLiteral("latitude"), static_cast<double>(pointerLat));
      rs->SetField(QStringLiteral("longitude"), static_cast<double>(pointerLon));
      rs->SetField(QStringLiteral("datum"), static_cast<int>(c.ChartDatum));
      rs->Update();
    } catch (const std::exception& e) {
      if (rs && rs->IsOpen()) {
        try {
          rs->CancelUpdate();
        } catch (...) {
        }
      }
      ui::ShowMessage(TextWaypointNotMoved(QString::fromUtf8(e.what())), ui::Icon::Exclamation, ui::Buttons::Ok);
      return;
    }
    c.RequestRedraw = true;
    setChartCursor("cross");
    return;
  }
  if (tools.ToolActive && !tools.ToolFix) {
    const int last = c.ClickCount - 1;
    if (!SameAsFloat(pointerLat, c.ClickLat[last]) || !SameAsFloat(pointerLon, c.ClickLon[last])) {
      if (c.ClickCount >= kMaxDrawnPoints) {
        ui::ShowMessage(TextDrawingFull(kMaxDrawnPoints), ui::Icon::Exclamation, ui::Buttons::Ok);
      } else {
        addDrawnPoint(rubberX, rubberY, pointerLat, pointerLon);
        ++tools.LastRubberLine;
        chart_->rlines.resize(tools.LastRubberLine + 1);
      }
    }
  }
  if (tools.AtChartEdge) {
    if (c.ChartBySdk) {
      const QString& d = tools.EdgeDirection;
      movebsb(d == QLatin1String("N")   ? QStringLiteral("U")
              : d == QLatin1String("S") ? QStringLiteral("D")
              : d == QLatin1String("E") ? QStringLiteral("R")
                                        : QStringLiteral("L"));
    } else if (c.ChartIsMarvessa) {
      MoveMarvessa();
    } else {
      searchnext();
    }
    return;
  }
  PublishChartClick(pointerX, pointerY, pointerLat, pointerLon, 0);
}

void gpschart::addDrawnPoint(float x, float y, double lat, double lon) {
  auto& c = shared().chart;
  ++c.ClickCount;
  const auto n = static_cast<size_t>(c.ClickCount) + 1;
  c.ClickX.resize(n, 0);
  c.ClickY.resize(n, 0);
  c.ClickLat.resize(n, 0);
  c.ClickLon.resize(n, 0);
  c.ClickTag.resize(n, 0);
  const auto i = static_cast<size_t>(c.ClickCount - 1);
  c.ClickX[i] = x;
  c.ClickY[i] = y;
  c.ClickLat[i] = static_cast<float>(lat);
  c.ClickLon[i] = static_cast<float>(lon);
  c.ClickTag[i] = 0;
}

void gpschart::resetDrawnPoints() {
  auto& c = shared().chart;
  c.ClickX.assign(2, 0);
  c.ClickY.assign(2, 0);
  c.ClickLat.assign(2, 0);
  c.ClickLon.assign(2, 0);
  c.ClickTag.assign(2, 0);
  c.ClickCount = 1;
}

void gpschart::endDrawingLines() {
  auto& lines = chart_->rlines;
  if (static_cast<int>(lines.size()) > tools.FirstRubberLine) lines.resize(static_cast<size_t>(tools.FirstRubberLine));
  tools.LastRubberLine = tools.FirstRubberLine - 1;
  chart_->update();
}

void gpschart::chartDoubleClick() {
  if (!mainMenuShown() || shared().chart.MovingWaypoint) return;
  // After the click's own pause, so the double-clicked point is added first; the kind is
  // the one chosen by the keys held now.
  const bool fix = DrawFixMode, route = DrawRouteMode, zone = DrawRegionMode;
  QTimer::singleShot(kClickPauseMs, this, [=, this] {
    DrawFixMode = fix, DrawRouteMode = route, DrawRegionMode = zone;
    serveStep("tool", [this] { SetChartTool(); });
  });
}

void gpschart::SetChartTool() {
  auto& c = shared().chart;
  auto& lines = chart_->rlines;
  const auto loadLine = [&] {
    ++tools.LastRubberLine;
    if (static_cast<int>(lines.size()) <= tools.LastRubberLine) lines.resize(tools.LastRubberLine + 1);
    lines[static_cast<size_t>(tools.LastRubberLine)] = OverlayLine{};
  };
  if (!tools.ToolActive) {
    const auto& s = shared().settings;
    const char* cursor = "trackpen";
    if (DrawFixMode) {
      tools.ToolZone = false, tools.ToolFix = true;
      tools.FixPositionText = position_->text();
      cursor = "fixpen";
    } else if (DrawRegionMode) {
      loadLine();
      tools.ToolZone = true, tools.ToolFix = false;
      tools.ZoneClosingLine = tools.LastRubberLine;
      auto& closing = lines[static_cast<size_t>(tools.ZoneClosingLine)];
      closing.color = ColorFromSetting(s.ColorProximity);
      closing.width = std::max(1, static_cast<int>(s.WidthProximity));
      closing.line = QLineF();
      closing.visible = true;
      cursor = "zonepen";
    } else if (DrawRouteMode) {
      tools.ToolRoute = true, tools.ToolFix = false;
      cursor = "routepen";
    } else {
      tools.ToolZone = false, tools.ToolFix = false;
    }
    tools.RubberEndX = -1, tools.RubberEndY = -1;
    tools.ToolActive = true;
    auto& w = shared().mainwin;
    if (w.MarkLat != 0) {
      const auto i = static_cast<size_t>(c.ClickCount - 1);
      c.ClickX[i] = tools.MarkX, c.ClickY[i] = tools.MarkY;
      c.ClickLat[i] = w.MarkLat, c.ClickLon[i] = w.MarkLon;
      w.MarkLat = 0, w.MarkLon = 0, tools.MarkX = 0, tools.MarkY = 0;
    }
    direction_->show();
    loadLine();
    setChartCursor(cursor);
  } else {
    const bool moved = tools.RubberEndX != -1 || tools.RubberEndY != -1;
    if (tools.ToolFix) {
      PendingLogRow fix;
      fix.position = tools.FixPositionText;
      fix.type = shared().texts.WordFix;
      fix.memo = direction_->text();
      // The vessel's place of now beside the fix taken; none (0, 0) without one.
      const VesselPoint vessel = Readings().Position().value_or(VesselPoint{});
      fix.lat = vessel.lat;
      fix.lon = vessel.lon;
      shared().mainwin.LogQueue.raise(fix);
      // The fix's line stays on the chart; the next drawing's lines come after it.
      tools.FirstRubberLine = tools.LastRubberLine + 1;
    } else if (moved) {
      if (tools.ToolZone || tools.ToolRoute) {
        const int last = c.ClickCount - 1;
        // Ended from the pop-up, the pointer rests where the right-click opened it: that
        // is no point of the drawing, and the mark it left starts no later drawing.
        if (endingFromMenu_) {
          auto& w = shared().mainwin;
          w.MarkLat = 0, w.MarkLon = 0, tools.MarkX = 0, tools.MarkY = 0;
        } else if ((!SameAsFloat(PointerLat, c.ClickLat[last]) || !SameAsFloat(PointerLon, c.ClickLon[last])) &&
                   c.ClickCount < kMaxDrawnPoints) {
          addDrawnPoint(tools.RubberEndX, tools.RubberEndY, PointerLat, PointerLon);
        }
        if (drawingHandOver) drawingHandOver(tools.ToolZone);
      }
      endDrawingLines();
      resetDrawnPoints();
    }
    direction_->hide();
    tools.ToolFix = tools.ToolActive = tools.ToolZone = tools.ToolRoute = false;
    setChartCursor("cross");
  }
  DrawRouteMode = DrawFixMode = DrawRegionMode = false;
}

void gpschart::menuToolSwitch() {
  endingFromMenu_ = true;
  try {
    SetChartTool();
  } catch (...) {
    endingFromMenu_ = false;
    throw;
  }
  endingFromMenu_ = false;
}

void gpschart::redrawDrawing() {
  auto& c = shared().chart;
  auto& lines = chart_->rlines;
  const int count = std::min<int>(c.ClickCount, static_cast<int>(c.ClickLat.size()));
  // The leg to point i is this element plus i (a zone's closing line comes first).
  const int base = tools.ToolZone ? tools.FirstRubberLine : tools.FirstRubberLine - 1;
  const auto setLine = [&](int element, float x1, float y1, float x2, float y2) {
    if (element > 0 && element < static_cast<int>(lines.size()))
      lines[static_cast<size_t>(element)].line = QLineF(x1, y1, x2, y2);
  };
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<size_t>(i);
    LatLonToPicture(c.ClickLat[k], c.ClickLon[k], c.ClickX[k], c.ClickY[k]);
    if (i > 0) setLine(base + i, c.ClickX[k - 1], c.ClickY[k - 1], c.ClickX[k], c.ClickY[k]);
  }
  // The live rubber line (and a zone's closing line) run from the points' new places to
  // the pointer's position, until the pointer moves again.
  if (count > 0 && (tools.RubberEndX != -1 || tools.RubberEndY != -1)) {
    float x = 0, y = 0;
    LatLonToPicture(static_cast<float>(PointerLat), static_cast<float>(PointerLon), x, y);
    tools.RubberEndX = tools.PointerX = x;
    tools.RubberEndY = tools.PointerY = y;
    const auto last = static_cast<size_t>(count - 1);
    setLine(base + count, c.ClickX[last], c.ClickY[last], x, y);
    if (tools.ToolZone) setLine(tools.ZoneClosingLine, c.ClickX[0], c.ClickY[0], x, y);
  }
}

void gpschart::CancelChartTool() {
  shared().chart.MovingWaypoint = false;
  tools.MovingWaypointKey = 0;
  if (!tools.ToolActive || (tools.RubberEndX == -1 && tools.RubberEndY == -1)) return;
  endDrawingLines();
  resetDrawnPoints();
  direction_->hide();
  tools.ToolFix = tools.ToolActive = tools.ToolZone = tools.ToolRoute = false;
  setChartCursor("cross");
}

}  // namespace bw
