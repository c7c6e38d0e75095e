// The chart window's timers: the 100 ms request service, the one-second track timer and
// the alarm sound; and the overlays they draw (current track, vessel, vectors, go-to line).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <exception>

#include "chartview/chartchoice.h"
#include "chartview/chartlayout.h"
#include "chartview/chartlibs.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/nightpalette.h"
#include "chartview/overlaylogic.h"
#include "chartview/overlaypictures.h"
#include "chartview/radarcursor.h"
#include "chartview/rulers.h"
#include "chartview/screenconvert.h"
#include "chartview/trackfile.h"
#include "geodesy/compass.h"
#include "geodesy/sailing.h"
#include "nmea/fixcurrency.h"
#include "nmea/readings.h"
#include "nmea/vesselheading.h"
#include "platform/jet/error.h"
#include "platform/sound/sound.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowcaption.h"
#include "platform/ui/yield.h"
#include "store/numbers.h"
#include "store/setup/setuplink.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

constexpr int kTpp = kTwipsPerPixel;
constexpr double kPi = 3.14159265358979323846;
// A picture point far outside any picture: what is drawn there is not shown.
constexpr float kNowhere = -1.0e7f;

// The point at `length` twips from (x, y) towards a bearing on the picture.
QPointF Towards(double x, double y, double bearing, double length) {
  const double a = bearing * kPi / 180.0;
  return {x + length * std::sin(a), y - length * std::cos(a)};
}

double Normalise(double degrees) { return NormaliseDegrees(degrees); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Automatic chart choice

void gpschart::SearchChartInDatabase() { bw::SearchChartInDatabase(); }
void gpschart::SearchChartInFolder() { bw::SearchChartInFolder(HoldChart); }
void gpschart::SearchDetailChartInFolder() { bw::SearchDetailChartInFolder(HoldChart); }
void gpschart::SearchOverviewChartInFolder() { bw::SearchOverviewChartInFolder(HoldChart); }
void gpschart::FindAlternateChart() { bw::FindAlternateChart(HoldChart); }
void gpschart::searchnext() { SearchNextChart(SearchDirection, PointerLat, PointerLon); }
void gpschart::SearchChartAhead() { bw::SearchChartAhead(); }

// ---------------------------------------------------------------------------------------
// Night palette and printing

long gpschart::GetIntensity(int aR, int aG, int ab) { return bw::GetIntensity(aR, aG, ab); }

void gpschart::CreateNightPalette() {
  const QImage& picture = chart_->picture();
  if (!UseNightPalette || picture.isNull()) return;
  DayPaletteEntries = picture.colorTable().mid(0, 256);
  NightPaletteEntries = NightPaletteOf(DayPaletteEntries);
  PaletteEntryCount = static_cast<int>(DayPaletteEntries.size());
}

namespace {

void WritePalette(ChartPicture& chart, const QList<QRgb>& entries, int count) {
  QImage picture = chart.picture();
  if (picture.isNull() || count <= 0 || picture.colorCount() == 0) return;
  QList<QRgb> table = picture.colorTable();
  for (int i = 0; i < count && i < table.size() && i < entries.size(); ++i) table[i] = entries[i];
  picture.setColorTable(table);
  chart.setPicture(std::move(picture));
}

}  // namespace

void gpschart::SetNightPalette() {
  if (!UseNightPalette || chart_->picture().isNull()) return;
  WritePalette(*chart_, NightPaletteEntries, PaletteEntryCount);
}

void gpschart::SetOriginalPalette() {
  if (!UseNightPalette || chart_->picture().isNull()) return;
  WritePalette(*chart_, DayPaletteEntries, PaletteEntryCount);
}

void gpschart::NightScreen() {
  shared().chart.RequestNightScreen = false;
  if (UseNightPalette) return;  // the palette methods serve palette displays
  auto& dark = chart_->dark;
  if (!dark.visible) {
    // Taken when shown: a chart resized meanwhile keeps the old size until shown again.
    dark.rect = QRectF(0, 0, chart_->widthTwips() + 15, chart_->heightTwips() + 15);
    dark.visible = true;
  } else {
    dark.visible = false;
  }
  chart_->update();
}

bool gpschart::DumpChartToPrinter() {
  const int width = static_cast<int>(RoundToWhole((outer()->width() * kTpp - kScrollBarThickness) / double(kTpp)));
  const int height = static_cast<int>(RoundToWhole((outer()->height() * kTpp - kScrollBarThickness) / double(kTpp)));
  if (!chartlibs::callVoid(chartlibs::Library::Bridge, "KrPrintScreen", reinterpret_cast<intptr_t>(outer()),
                           int32_t{width}, int32_t{height}))
    return false;
  // A printer that was chosen but could not print is a failure the user must hear of.
  return chartlibs::call<int32_t>(chartlibs::Library::Bridge, "KrPrintScreenFailed").value_or(0) == 0;
}

// ---------------------------------------------------------------------------------------
// Rulers

void gpschart::drawrulers() {
  const auto& c = shared().chart;
  const ChartCalibration cal =
      c.CalibrationOk || c.ChartBySdk
          ? RulerCalibration(c.ChartCal, c.ChartBySdk, chart_->widthTwips(), chart_->heightTwips(), &ScreenToLatLon)
          : ChartCalibration{};
  const Rulers r =
      ComputeRulers(cal, c.ChartIsMarvessa, &ScreenToLatLon, hruler_->width() * kTpp, vruler_->height() * kTpp, kTpp);
  // Labels are measured with the window's own font, as the layout of the ticks assumes.
  const QFontMetricsF fm(font());
  const auto measure = [&fm](const QString& text) { return fm.horizontalAdvance(text) * kTpp; };
  hruler_->draw(r.longitudes, measure);
  vruler_->draw(r.latitudes, measure);
}

void gpschart::vruler_Click() { vruler_->clear(); }

// ---------------------------------------------------------------------------------------
// Radar cursor and automation line

double gpschart::TwipsPerMile() const {
  const auto& c = shared().chart;
  // The scale where the vessel was last shown: it need not be where it is now.
  const VesselPoint vessel = shared().nav.LastPosition().value_or(VesselPoint{});
  if (c.ChartCal.mercator != 0 && !c.ChartBySdk) {
    if (vessel.lat == 0) return c.ChartCal.milelat;
    return (MeridionalParts(vessel.lat + 1) - MeridionalParts(vessel.lat)) / 60.0 * c.ChartCal.milelat;
  }
  // One mile north of reference point 1, measured on the whole chart. A library chart
  // is measured through its own geo-reference where the vessel is (or in the middle of
  // the picture): its row need not hold reference points.
  if (c.ChartBySdk) {
    double lat = vessel.lat, lon = vessel.lon;
    if (lat == 0 && lon == 0) ScreenToLatLon(chart_->widthTwips() / 2, chart_->heightTwips() / 2, lat, lon);
    NavCalcRecord nc;
    nc.FromLat = lat;
    nc.FromLon = lon;
    nc.Course = 0;
    nc.Distance = 1;
    // No mile north of a pole: the scale is unknown there.
    if (!RhumbLineDestination(nc)) return 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    LatLonToScreen(static_cast<float>(lat), static_cast<float>(lon), x0, y0);
    LatLonToScreen(static_cast<float>(nc.ToLat), static_cast<float>(nc.ToLon), x1, y1);
    const double d = std::hypot(x1 - x0, y1 - y0);
    return std::isfinite(d) ? d : 0;
  }
  NavCalcRecord nc;
  nc.FromLat = c.ChartCal.latitude1;
  nc.FromLon = c.ChartCal.longitude1;
  nc.Course = 0;
  nc.Distance = 1;
  if (!RhumbLineDestination(nc)) return 0;
  float X = 0, Y = 0;
  LatLonToScreen(static_cast<float>(nc.ToLat), static_cast<float>(nc.ToLon), X, Y);
  return std::hypot(c.ChartCal.x1 - X, c.ChartCal.y1 - Y);
}

void gpschart::drawradarcursor() {
  const auto& nav = shared().nav;
  const auto& s = shared().settings;
  const bool wasShown = chart_->cursor.visible || chart_->range.visible || chart_->cursorline.visible;
  chart_->cursor.visible = chart_->range.visible = chart_->cursorline.visible = false;
  // A course-up or head-up picture's bearings are the course's: with no current course
  // (a GPS that stopped) its cursor points nowhere known.
  const std::optional<float> cog = Readings().Cog();
  if (nav.SentenceCount[SlotRSD] == 0 || (nav.RsdDisplayRotation != QLatin1String("N") && !cog)) {
    if (wasShown) chart_->update();
    return;
  }
  RadarCursorInput in;
  in.rangeScale = nav.RsdRangeScale;
  in.cursorRange = nav.RsdCursorRange;
  in.cursorBearing = nav.RsdCursorBearing;
  in.rangeUnits = nav.RsdRangeUnits;
  in.displayRotation = nav.RsdDisplayRotation;
  in.cog = cog.value_or(0.0f);
  in.chartAngle = shared().chart.ChartCal.Angle;
  in.twipsPerMile = TwipsPerMile();
  float cx = 0, cy = 0;
  LatLonToPicture(nav.RsdLat, nav.RsdLon, cx, cy);
  in.centre = QPointF(cx, cy);
  const RadarCursorShapes r = ComputeRadarCursor(in);
  // A radar picture that lies off this chart (another chart opened meanwhile) is not
  // shown on it.
  const double W = chart_->widthTwips(), H = chart_->heightTwips();
  if (!(std::isfinite(r.R) && r.R < kLargestOverlayTwips && cx + r.R >= 0 && cx - r.R <= W && cy + r.R >= 0 &&
        cy - r.R <= H)) {
    if (wasShown) chart_->update();
    return;
  }
  const QColor colour = ColorFromSetting(s.ColorRadar);
  const int width = std::max<int32_t>(1, s.WidthRadar);
  chart_->cursor = OverlayShape{QRectF(cx - r.R, cy - r.R, 2 * r.R, 2 * r.R), colour, width, Qt::SolidLine, true};
  chart_->cursorline = OverlayLine{QLineF(in.centre, r.lineEnd), colour, width, Qt::SolidLine, true};
  if (r.r > 0)
    chart_->range = OverlayShape{QRectF(cx - r.r, cy - r.r, 2 * r.r, 2 * r.r), colour, width, Qt::DotLine, true};
  chart_->update();
}

void gpschart::drawoleline() {
  auto& c = shared().chart;
  const auto& s = shared().settings;
  c.RequestOleLine = false;
  auto& line = chart_->ole_line;
  // From where the vessel is shown, as the client's line was reckoned.
  const std::optional<VesselPoint> vessel = shared().nav.LastPosition();
  if (!vessel || (c.OleLineLat == 0 && c.OleLineLon == 0)) {
    line.visible = false;
    chart_->update();
    return;
  }
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  LatLonToPicture(vessel->lat, vessel->lon, x1, y1);
  LatLonToPicture(c.OleLineLat, c.OleLineLon, x2, y2);
  line = OverlayLine{QLineF(x1, y1, x2, y2), ColorFromSetting(s.ColorDrawTrack), std::max<int32_t>(1, s.WidthDrawTrack),
                     Qt::DotLine, true};
  chart_->update();
}

// ---------------------------------------------------------------------------------------
// Request service

void gpschart::serveStep(const char* step, const std::function<void()>& fn) {
  // The window closed during an earlier step's yield: the rest of the tick has no
  // database, file or chart left to work on.
  if (unloaded_) return;
  const int busy = busy_;
  try {
    fn();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  } catch (const std::exception& e) {
    ShowErrorMessage(5, QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorMessage(5, QString::fromLatin1(step));
  }
  // A failed step leaves no hourglass behind.
  while (busy_ > busy) showBusy(false);
}

void gpschart::Timer2_Timer() {
  if (unloaded_) return;
  // A served routine may yield to the message loop; the tick never runs inside itself. A
  // window opened in such a yield holds that tick until it closes: the zone alarm is still
  // raised and ended meanwhile.
  if (serving_) {
    indicateZoneAlarm();
    return;
  }
  serving_ = true;
  auto& c = shared().chart;
  // A plot asked for stays on the chart through every pass this tick runs after it.
  struct HeldPlots {
    gpschart* w;
    ~HeldPlots() { w->heldPlotShips_ = w->heldPlotLog_ = false; }
  } held{this};
  heldPlotShips_ = c.RequestPlotShips;
  heldPlotLog_ = c.RequestPlotLog;

  if (c.RequestLayout) {
    c.RequestLayout = false;
    serveStep("layout", [this] { LayoutChartWindow(); });
  }
  if (c.RequestNightScreen) serveStep("night screen", [this] { NightScreen(); });
  if (c.RequestChartChoice) {
    serveStep("chart choice", [this] {
      if (shared().mainwin.FolderChartSql.isEmpty()) {
        SearchChartInDatabase();
      } else {
        SearchChartInFolder();
      }
    });
    c.RequestChartChoice = false;
  }
  if (c.RequestOleLine) serveStep("automation line", [this] { drawoleline(); });
  if (c.RequestDrawGoto) serveStep("go-to line", [this] { drawgoto(); });
  if (c.RequestLoadChart) {
    const float zoom = c.ZoomFactor;
    serveStep("open chart", [this] { OpenCurrentChart(); });
    c.RequestLoadChart = false;
    if (zoom != 1.0f) {
      // The new chart keeps the previous zoom.
      c.ZoomRequest = static_cast<int16_t>(RoundToWhole(static_cast<double>(zoom) * 100.0));
      serveStep("zoom", [this] { ZoomChart(); });
    }
  }
  if (c.RequestDrawTrack) {
    showBusy(true);
    serveStep("track", [this] { RedrawOverlays(); });
    showBusy(false);
    c.RequestDrawTrack = false;
  }
  if (c.RequestRedraw || c.RequestPlotShips || c.RequestPlotLog) {
    heldPlotShips_ = heldPlotShips_ || c.RequestPlotShips;
    heldPlotLog_ = heldPlotLog_ || c.RequestPlotLog;
    showBusy(true);
    serveStep("redraw", [this, &c] {
      if (!c.TracksheetShown) {
        if (c.ZoomFactor > 1.0f) {
          // The zoom of this same tick rebuilds the picture and redraws the overlays.
          c.ZoomRequest = static_cast<int16_t>(RoundToWhole(static_cast<double>(c.ZoomFactor) * 100.0));
        } else {
          RedrawOverlays();
        }
      }
      currentposition(false);
    });
    // Served, also when a step failed, so a failure does not repeat every tick.
    c.RequestRedraw = c.RequestPlotShips = c.RequestPlotLog = false;
    showBusy(false);
  }
  if (c.RequestCenter) {
    showBusy(true);
    serveStep("centre", [this] { currentposition(false); });
    showBusy(false);
    c.RequestCenter = false;
  }
  if (c.RequestPlotRadar) {
    showBusy(true);
    serveStep("radar", [this] { plotradar(); });
    showBusy(false);
  }
  // The radar's picture goes as soon as the radar is silent, also while no other input
  // arrives and the track tick that redraws it does not act.
  if (shared().nav.SentenceCount[SlotRSD] == 0 &&
      (chart_->cursor.visible || chart_->range.visible || chart_->cursorline.visible))
    serveStep("radar cursor", [this] { drawradarcursor(); });
  if (c.ZoomRequest != 0) serveStep("zoom", [this] { ZoomChart(); });
  // A line whose value stops being current goes, and comes back with the next one, at once,
  // not at the next track tick: also while no input arrives and that tick does not act.
  const Readings now;
  if (const std::optional<float> cog = now.Cog()) SymbolCourse = *cog;
  if (VectorLinesOf(now) != VectorLinesShown) c.RequestDrawCircles = true;
  if (c.RequestDrawCircles) {
    // The symbol with its lines: drawn apart, the lines would start where the vessel is
    // and the symbol stay where the last track tick put it.
    serveStep("vectors", [this] { drawVessel(); });
    c.RequestDrawCircles = false;
  }
  if (c.RequestToolDrawTrack) {
    c.RequestToolDrawTrack = false;
    serveStep("tool", [this] { menuToolSwitch(); });
  }
  if (c.RequestToolDrawRoute) {
    c.RequestToolDrawRoute = false;
    DrawFixMode = false, DrawRouteMode = true, DrawRegionMode = false;
    serveStep("tool", [this] { menuToolSwitch(); });
  }
  if (c.RequestToolDrawFix) {
    c.RequestToolDrawFix = false;
    DrawFixMode = true, DrawRouteMode = false, DrawRegionMode = false;
    serveStep("tool", [this] { menuToolSwitch(); });
  }
  if (c.RequestToolRegion) {
    c.RequestToolRegion = false;
    DrawRegionMode = true, DrawFixMode = false, DrawRouteMode = false;
    serveStep("tool", [this] { menuToolSwitch(); });
  }
  if (unloaded_) {
    serving_ = false;
    return;
  }
  indicateZoneAlarm();
  serving_ = false;
}

void gpschart::indicateZoneAlarm() {
  if (!shared().chart.ProximityAlarm) VesselInZone = false;

  // Zone-alarm indication on the main window's pop-up menu.
  QWidget* main = window();
  for (const char* name : {"Line6", "p_alarm"}) {
    if (auto* a = main->findChild<QAction*>(QString::fromLatin1(name))) a->setVisible(VesselInZone);
  }
  // The caption flashes while the alarm lasts, on every desktop.
  if (flashWindow_ && flashWindow_ != main) ui::WindowCaption::of(flashWindow_)->setFlashing(this, false);
  flashWindow_ = main;
  ui::WindowCaption::of(main)->setFlashing(this, VesselInZone);
  if (VesselInZone) {
    if (shared().settings.SoundEnabled == 0) {
      ui::Beep();
    } else if (!timer4_->isActive()) {
      timer4_->start();
    }
  } else if (timer4_->isActive()) {
    timer4_->stop();
    sound::Stop();
  }
}

void gpschart::Timer4_Timer() {
  // A missing sound file or device is silent.
  sound::Play(shared().settings.SoundProximity);
}

// ---------------------------------------------------------------------------------------
// Track timer

void gpschart::stopTracking(int errorNumber) {
  // The record that failed is gone; the menus offer starting again once there is room.
  shared().settings.Tracking = 0;
  auto& w = shared().mainwin;
  w.menu(QStringLiteral("t_start")).enabled = true;
  w.menu(QStringLiteral("t_stop")).enabled = false;
  // Told from the message loop: a message box open inside the track tick would hold the
  // zone watch and the vessel on the chart until Ok.
  QTimer::singleShot(0, this, [errorNumber] { ShowErrorMessage(errorNumber); });
}

void gpschart::Timer1_Timer() {
  if (acting_ || unloaded_) return;
  // The zone watch, the track and the vessel in view: a redraw this tick asks for does not
  // yield, and a message it raises is told once the tick has returned.
  const ui::VesselWork work;
  auto& c = shared().chart;
  const auto& s = shared().settings;
  const auto& nav = shared().nav;
  const int H = hscroll_->value(), V = vscroll_->value();

  ++tickCounter_;
  if (tickCounter_ < s.TrackInterval) {
    // The zones and proximity circles are watched every second, not at the track's pace: at
    // 20 kn a minute's run is a third of a mile, past a small circle unseen.
    if (!shared().mainwin.InputLabel.isEmpty()) CheckVesselInZones();
    return;
  }
  tickCounter_ = 0;
  acting_ = true;
  try {
    if (!c.MovingWaypoint) position_->move(H + 1, V + 1);
    direction_->move(position_->width() + H + 50 / kTpp, V + 1);

    const auto write = [&](double date, float lat, float lon) {
      if (!AppendTrackPoint(date, lat, lon) && s.Tracking != 0) {
        stopTracking(c.TrackFile ? c.TrackFile->lastErrorNumber() : 52);
      }
    };

    if (shared().mainwin.InputLabel.isEmpty()) {
      // No input: one pen-up record however long the gap lasts.
      if (!TrackPenUp) {
        write(TrackDateNow(), 0, 0);
        TrackPenUp = true;
      }
      lastInputSource_.reset();
      if (timer5_->isActive()) timer5_->stop();
      acting_ = false;
      return;
    }
    // Another source took over between two ticks: its positions do not continue the
    // line of the one before.
    const QString source = InputSourceOf(shared().mainwin.InputLabel);
    if (lastInputSource_ && *lastInputSource_ != source && !TrackPenUp) {
      write(TrackDateNow(), 0, 0);
      TrackPenUp = true;
    }
    lastInputSource_ = source;
    if (s.Positioning != 0 && !timer5_->isActive()) timer5_->start();
    if (s.Positioning == 0 && timer5_->isActive()) timer5_->stop();

    // A track loaded behind the one recorded ends with a pen-up: the line goes on from
    // the vessel, never from the loaded track's end.
    if (!TrackPenUp) {
      const auto recorded = RecordedTrack();
      if (!recorded.empty() && recorded.back().latitude == 0 && recorded.back().longitude == 0) TrackPenUp = true;
    }
    // The vessel is drawn where it was last; the track goes only where it is now, as it is
    // recorded: a point only from a current fix of the running source, never from the last
    // position of one that stopped (a piece drawn to it would be a stub at the symbol that
    // the track file has not).
    const std::optional<VesselPoint> now = Readings().Fix();
    if (now) {
      if (TrackPenUp) {
        LatLonToPicture(now->lat, now->lon, TrackLastX, TrackLastY);
        TrackPenUp = false;
      }
      TrackLat = now->lat;
      TrackLon = now->lon;
    }

    QString unit;
    if (s.Units == QLatin1String("Nm")) {
      unit = shared().texts.WordNm;
    } else if (s.Units == QLatin1String("M")) {
      unit = shared().texts.WordM;
    } else if (s.Units == QLatin1String("Km")) {
      unit = shared().texts.WordKm;
    }
    setWindowTitle(c.ChartName.leftJustified(50, QLatin1Char(' '), true) + QStringLiteral(" (") +
                   QString::number(RoundToWhole(c.ZoomFactor * 100.0)) + QStringLiteral("%)  ") +
                   FixedNumberText(s.UnitFactor * nav.LogDistance, 2) + unit);

    if (now)
      DrawTracks(ColorFromSetting(s.ColorCurrentTrack), s.WidthCurrentTrack, s.Tracking == -1 && s.ShowTrack == -1);

    if (vesselLeavesView()) {
      // The vessel stays in view at every update, not only at the re-centring tick: the
      // view scrolls, a library chart's block or a tiled chart's block moves, the sheet
      // follows. The redraw walks the recorded track; the point of this tick is still
      // the vessel's.
      const double lat = TrackLat, lon = TrackLon;
      currentposition(false);
      TrackLat = lat;
      TrackLon = lon;
      LatLonToPicture(static_cast<float>(TrackLat), static_cast<float>(TrackLon), TrackLastX, TrackLastY);
    }
    drawVessel();
    drawradarcursor();
    // A GPS that stopped while the port goes on leaves no position of now to record: the
    // track takes up again from its next fix.
    if (s.Tracking != 0 && now) write(TrackDateNow(), now->lat, now->lon);
    CheckVesselInZones();
    // The chart follows the vessel through the current folder.
    if (!shared().mainwin.FolderChartSql.isEmpty() && s.Positioning != 0) SearchChartInFolder();
    shared().mainwin.menu(QStringLiteral("t_save")).enabled = true;
  } catch (const std::exception& e) {
    QTimer::singleShot(0, this, [text = QString::fromUtf8(e.what())] { ShowErrorMessage(5, text); });
  }
  acting_ = false;
}

// ---------------------------------------------------------------------------------------
// Overlays

void gpschart::drawVessel() {
  const VesselPoint vessel = VesselShown();
  if (vessel.lat == 0 && vessel.lon == 0) {
    // No position: no symbol, and no line from a point that is not the vessel's.
    ScreenPointX = ScreenPointY = kNowhere;
  } else {
    LatLonToPicture(vessel.lat, vessel.lon, ScreenPointX, ScreenPointY);
  }
  DrawVesselVectors(ScreenPointX, ScreenPointY);
  DrawVesselSymbol(ScreenPointX, ScreenPointY);
  // The go-to line starts at the symbol: it goes with it.
  if (shared().chart.RequestDrawGoto || chart_->d_line.visible) drawgoto();
}

void gpschart::DrawVesselSymbol(float x, float y) {
  const auto& s = shared().settings;
  const auto& c = shared().chart;
  QRectF dirty;
  for (auto& l : chart_->Line1) {
    if (l.visible) dirty |= QRectF(l.line.p1(), l.line.p2()).normalized();
    l.visible = false;
  }
  if (chart_->cur.visible) dirty |= chart_->cur.rect;
  chart_->cur.visible = false;
  chart_->SymbolShown = false;
  if (s.CursorSetting != 0) {
    // The vessel as a picture, centred on its position, only where it fits the chart.
    if (chart_->cur.picture.isNull()) chart_->cur.picture = OverlayPicture(OverlayPictureKind::Vessel);
    const double side = chart_->cur.picture.width() * kTpp;
    const double left = x - side / 2, top = y - side / 2;
    if (left > 0 && left < chart_->widthTwips() && top > 0 && top < chart_->heightTwips()) {
      chart_->cur.rect = QRectF(left, top, side, side);
      chart_->cur.visible = true;
      chart_->SymbolShown = true;
      VesselAnchorX = x;
      VesselAnchorY = y;
      dirty |= chart_->cur.rect;
    }
  } else if (x > 0 && x < chart_->widthTwips() && y > 0 && y < chart_->heightTwips()) {
    chart_->SymbolShown = true;
    VesselAnchorX = x;
    VesselAnchorY = y;
    // Pointing along the course while one is current, else along the last one the window
    // saw (the request tick notes it): after a cut, Stop or the simulator's end as before.
    if (const std::optional<float> cog = Readings().Cog()) SymbolCourse = *cog;
    const double theta = Normalise(SymbolCourse + c.ChartCal.Angle) * kPi / 180.0;
    const double u = kTpp * std::sqrt(2.0 * std::max<int32_t>(1, s.WidthPosition));
    // Corners: distance behind the tip and offset to port, in units u.
    static const double corners[7][2] = {{0, 0}, {10, 10}, {10, 2}, {20, 2}, {20, -2}, {10, -2}, {10, -10}};
    QPointF p[7];
    for (int i = 0; i < 7; ++i) {
      const double a = corners[i][0], b = corners[i][1];
      if (i == 0) {
        p[i] = QPointF(static_cast<double>(RoundToWhole(x)), static_cast<double>(RoundToWhole(y)));
        continue;
      }
      const double R = u * std::sqrt(a * a + b * b);
      const double phi = std::atan(b / a);
      p[i] = QPointF(static_cast<double>(RoundToWhole(x - R * std::sin(theta + phi))),
                     static_cast<double>(RoundToWhole(y + R * std::cos(theta + phi))));
    }
    const QColor colour = ColorFromSetting(s.ColorPosition);
    for (int i = 0; i < 7; ++i) {
      auto& l = chart_->Line1[i];
      l = OverlayLine{QLineF(p[i], p[(i + 1) % 7]), colour, std::max<int32_t>(1, s.WidthPosition), Qt::SolidLine, true};
      dirty |= QRectF(l.line.p1(), l.line.p2()).normalized();
    }
  }
  if (!dirty.isNull()) chart_->updateTwips(dirty);
}

VectorLines VectorLinesOf(const Readings& now) {
  VectorLines v;
  v.course = now.Cog().has_value();
  v.heading = now.HeadingTrue().has_value();
  v.wind = now.WindDirection().has_value() && HeadingForWind().has_value();
  v.vessel = now.LastPosition().has_value();
  return v;
}

void gpschart::DrawVesselVectors(float x, float y) {
  auto& c = shared().chart;
  const auto& s = shared().settings;
  const Readings now;
  VectorLinesShown = VectorLinesOf(now);
  c.RequestDrawCircles = false;
  const bool hadAny = !chart_->circles.empty() || chart_->c_line.visible || chart_->m_line.visible;
  chart_->circles.clear();
  chart_->c_line.visible = chart_->m_line.visible = chart_->w_line.visible = chart_->t_line.visible = false;
  if (s.ShowCircles == 0) {
    if (hadAny) chart_->update();
    return;
  }
  // Twips per nautical mile at the vessel.
  const double U = TwipsPerMile();
  const double unit = s.UnitFactor != 0 ? s.UnitFactor : 1;
  const double r = s.GridDistance / unit * U;
  const QColor colour = ColorFromSetting(s.ColorCircles);
  const int width = std::max<int32_t>(1, s.WidthCircles);
  double rho = static_cast<double>(RoundToWhole(r));
  const double W = chart_->widthTwips(), Hh = chart_->heightTwips();
  // A spacing that is not a number or beyond any picture draws nothing; the loop below
  // stops after 101 circles whatever the spacing.
  if (!(std::abs(x) < W && std::abs(y) < Hh) || !(r > 0) || r >= 1.0e7) {
    chart_->update();
    return;
  }
  for (int n = 1; W > rho && Hh > rho && n <= 101; ++n) {
    chart_->circles.push_back({QPointF(x, y), n * r, colour, width});
    rho = static_cast<double>(RoundToWhole(rho + r));
  }
  const double L = rho;
  const double angle = c.ChartCal.Angle;
  // Each line only from a value of now: a course over ground of a GPS that stopped, or a
  // heading that stopped, points nowhere now.
  if (const std::optional<float> cog = now.Cog())
    chart_->c_line = {QLineF(QPointF(x, y), Towards(x, y, *cog + angle, L)), colour, width, Qt::SolidLine, true};
  if (const std::optional<float> heading = now.HeadingTrue())
    chart_->m_line = {QLineF(QPointF(x, y), Towards(x, y, *heading + angle, L)), colour, width, Qt::DotLine, true};
  // The wind's direction is reckoned from the heading, or without one from the course: with
  // neither current it is not known, nor is the other tack.
  const std::optional<WindHeading> windHeading = HeadingForWind();
  const std::optional<float> windDirection = now.WindDirection();
  if (windDirection && windHeading) {
    const double windTrue = CompassToTrue(*windDirection);
    const QColor blue(0, 0, 255);
    // The tack line is the heading mirrored about the wind: the heading on the other tack.
    // It mirrors the heading the wind was reckoned from, both true, so that neither a
    // heading sensor of another kind nor the variation turns it.
    const double tack = windTrue - (windHeading->trueHeading - windTrue);
    chart_->t_line = {QLineF(QPointF(x, y), Towards(x, y, tack + angle, L)), blue, 1, Qt::DashLine, true};
    chart_->w_line = {QLineF(QPointF(x, y), Towards(x, y, windTrue + angle, L)), blue, 1, Qt::SolidLine, true};
  }
  chart_->update();
}

void gpschart::drawgoto() {
  auto& c = shared().chart;
  c.RequestDrawGoto = false;
  auto& d = chart_->d_line;
  if (c.GotoLineLat == 0 && c.GotoLineLon == 0) {
    if (d.visible) chart_->update();
    d.visible = false;
    return;
  }
  float X = 0, Y = 0;
  LatLonToPicture(c.GotoLineLat, c.GotoLineLon, X, Y);
  d = OverlayLine{QLineF(VesselAnchorX, VesselAnchorY, X, Y), palette().color(QPalette::WindowText), 1, Qt::DotLine,
                  true};
  chart_->update();
}

}  // namespace bw
