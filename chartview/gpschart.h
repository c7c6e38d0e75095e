#pragma once
// The chart window `gpschart`: a borderless child of the main window that fills its
// client area behind every other child. It shows the current chart (or the blank track
// sheet), keeps the vessel in view, records and draws the track, and serves the requests
// other windows raise in shared().chart every 100 ms, in a fixed order.
//
// It needs nothing of the main window's start-up: give it the widget whose inner area it
// fills (the MDI area's viewport, or any widget in a test) and call Load().
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "chartview/chartrow.h"
#include "chartview/charttools.h"
#include "chartview/marvessachart.h"
#include "chartview/sdktiles.h"
#include "chartview/wholechart.h"
#include "chartview/zoneregions.h"
#include "texts/chartwin_texts.h"

class QLabel;
class QFrame;
class QPainter;
class QLineEdit;
class QScrollBar;
class QTimer;

namespace bw {

class Readings;

// Which of the vessel's vector lines the values of now give: the course, the heading, and
// the wind with its tack; and whether there is a vessel position to draw them (and the
// symbol) from.
struct VectorLines {
  bool course = false, heading = false, wind = false, vessel = false;
  bool operator==(const VectorLines&) const = default;
};
VectorLines VectorLinesOf(const Readings& now);

class ChartPicture;
class CrosshairLine;
class OverlayItemList;
class RulerStrip;
struct ViewState;
class position;

class gpschart : public QWidget {
  Q_OBJECT
 public:
  // frameArea: the widget whose inner area the window fills; null: its parent, else itself.
  explicit gpschart(QWidget* frameArea = nullptr, QWidget* parent = nullptr);
  ~gpschart() override;

  // ---- life cycle ----
  void Load();
  // Asks "Cancel tracking?" when track points were recorded (not for an automation
  // client); false when the user keeps the window. Otherwise closes and deletes the
  // scratch file. With mayAsk false (the program ends whatever the answer) it only ends the
  // track.
  bool QueryUnload(bool mayAsk = true);
  void Unload();
  // The program was started by an automation client: closing asks nothing.
  void setAutomationServer(bool on) { automationServer_ = on; }

  // ---- public procedures ----
  void OpenCurrentChart();
  void LayoutChartWindow();
  // Window ▸ Tile and Cascade: the window keeps this part of its frame (pixels) instead
  // of filling it, until the frame changes its size.
  void setArrangedArea(const QRect& area);
  void currentposition(bool ForceCenter);
  // The user moved the view (arrow keys, scroll bars, edge clicks) since the view last
  // went to the vessel. Under manual positioning such a view stays where the user put it
  // until the user asks for the vessel: Center on position, a zoom, a chart opened.
  bool viewMovedByUser() const { return viewMovedByUser_; }
  void ZoomChart();
  void RedrawOverlays();
  void DrawTracks(const QColor& color, int width, bool visible);
  void DrawVesselSymbol(float x, float y);
  void DrawVesselVectors(float x, float y);
  void drawgoto();

  // Procedures served by the request timer; each clears its request.
  void drawoleline();
  void plotradar();
  void SetChartTool();
  void CheckVesselInZones();

  // ---- overlay layers (overlaypass.cpp and the layer files) ----
  // Whether a zone is drawn: a point strictly inside the chart's box, or its bounding box
  // over the chart.
  bool checkzone(int32_t z);
  void DrawLogEntries();
  void plotships();
  void plotinfo();
  OverlayItemList& overlays() const;
  const ZoneRegions& zoneRegions() const { return zoneRegions_; }
  // The pass is running (a request during it only marks a rerun).
  bool overlayPassRunning() const { return passRunning_; }

  // ---- automatic chart choice ----
  // The chart was chosen by "Find alternate chart" and stays while it holds the vessel.
  bool HoldChart = false;
  void SearchChartInDatabase();
  void SearchChartInFolder();
  void SearchDetailChartInFolder();
  void SearchOverviewChartInFolder();
  void FindAlternateChart();
  // The neighbouring chart in SearchDirection from (PointerLat, PointerLon).
  void searchnext();
  void SearchChartAhead();

  // ---- tiled charts ----
  const MarvessaChart& marvessa() const { return marvessa_; }
  // Pans a tiled chart to the point under the pointer, or at the chart's own edge opens
  // the neighbouring chart.
  void MoveMarvessa();
  // The position under the mouse pointer, kept by the mouse-move handler.
  double PointerLat = 0, PointerLon = 0;

  // ---- chart mouse tools (charttoolsmouse.cpp) ----
  ChartToolState tools;
  // Escape: ends a waypoint move, and a drawing once the pointer has moved in it.
  void CancelChartTool();
  // Clicks wait this long before they act (a double-click's own click acts first).
  static constexpr int kClickPauseMs = 100;
  // The end of a route (false) or zone (true) drawing hands its points (the drawn-point
  // arrays) to the window that stores them; it returns when that window has closed.
  std::function<void(bool zone)> drawingHandOver;
  // A click on a waypoint's symbol or label opens that waypoint's window (set by the main
  // window, which knows the waypoint windows).
  std::function<void(int32_t waypoint)> waypointChosen;

  // ---- night palette and printing ----
  static long GetIntensity(int aR, int aG, int ab);
  void CreateNightPalette();
  void SetNightPalette();
  void SetOriginalPalette();
  void NightScreen();
  // Prints the window's chart area; false when the printing library could not be called.
  bool DumpChartToPrinter();
  // The display works with palettes (8 bits a pixel or fewer): the night screen rewrites
  // the chart's palette instead of laying the dark shape over it.
  bool PaletteMode = false;
  bool UseNightPalette = false;
  QList<QRgb> DayPaletteEntries, NightPaletteEntries;
  int PaletteEntryCount = 0;

  // ---- rulers, radar cursor ----
  void drawrulers();
  void vruler_Click();
  void drawradarcursor();
  // The crosshair's colour, or inverting what lies under it.
  void setCrosshair(const QColor& colour, bool inverse);
  // The vessel's picture in the image style (null: the program's own).
  void setVesselPicture(const QImage& picture);
  // The chart's scale at the vessel, twips per nautical mile.
  double TwipsPerMile() const;

  // ---- library charts ----
  void loadbsbchart(const QString& filename);
  void KrZoomBSB();
  void KrPanBSB(const QString& d);
  // True when the block moved. "U", "D", "L" and "R" are the user's pans (keys, edge clicks).
  bool movebsb(const QString& d);
  void KrUpdateBSB(bool ReloadTiles);
  void KrDrawBSB();
  void KrDrawPCX();
  const void* FHdrPtr() const;
  // The whole chart shown, for drawings of their own; nothing on the track sheet or where
  // the chart places nothing.
  std::optional<WholeChart> wholeChart();
  const SdkTileBlock& tileBlock() const { return block_; }

  // ---- timers (public so tests drive them without waiting) ----
  void Timer1_Timer();  // track, 1 s
  void Timer2_Timer();  // requests, 100 ms
  void Timer4_Timer();  // zone-alarm sound, 5 s
  void Timer5_Timer();  // re-centring, 10 s

  // ---- controls ----
  ChartPicture* chart() const { return chart_; }
  QScrollBar* HScroll1() const { return hscroll_; }
  QScrollBar* VScroll1() const { return vscroll_; }
  QWidget* bg() const { return bg_; }
  RulerStrip* hruler() const { return hruler_; }
  RulerStrip* vruler() const { return vruler_; }
  QTimer* Timer1() const { return timer1_; }
  QTimer* Timer2() const { return timer2_; }
  QTimer* Timer5() const { return timer5_; }

  // ---- form state read by tests and neighbours ----
  float ScreenPointX = 0, ScreenPointY = 0;
  bool TrackPenUp = true;
  float TrackLastX = 0, TrackLastY = 0;
  double TrackLat = 0, TrackLon = 0;
  bool VesselInZone = false;
  bool DrawFixMode = false, DrawRouteMode = false, DrawRegionMode = false;
  QString SearchDirection;
  float VesselAnchorX = 0, VesselAnchorY = 0;
  const QString& chartPath() const { return chartPath_; }
  // The lines drawn last, and the course the vessel symbol points along: the course of now,
  // else the last one the window saw.
  VectorLines VectorLinesShown;
  float SymbolCourse = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  QWidget* frame() const;
  QWidget* outer() const;  // the widget that is placed: the MDI sub-window, or this
  bool minimized() const;
  void placeChart(int h, int v);
  void onHScroll(int value);
  void onVScroll(int value);
  void movePositionLabel();
  void showBusy(bool on);
  void showTracksheet();
  void scaleCalibrationByZoom();
  void loadCalibration();
  void computeSdkAngle();
  void paintTileBlock();
  void paintShownBlock(bool pcxFiles);
  // Paints tiles of the library chart (from the SDK, or PCX files of a tile set), `stepX`
  // and `stepY` pixels apart from the painter's origin; false when a PCX tile cannot be
  // read, which stops the painting.
  bool paintTiles(QPainter& painter, bool pcxFiles, int firstCol, int firstRow, int cols, int rows, double stepX,
                  double stepY) const;
  // The painted block's picture size, pixels (the block up to the chart's own edges).
  QSize shownBlockSize() const;
  void holdTilePainting(bool hold);
  void serveStep(const char* step, const std::function<void()>& fn);
  // The zone alarm's caption flash, pop-up item and sound follow VesselInZone.
  void indicateZoneAlarm();
  // The vessel's lines and symbol, both from where the chart shows the vessel
  // (VesselShown), and the go-to line from the symbol; none of them without a position.
  void drawVessel();
  void stopTracking(int errorNumber);
  void sizeRulers();
  void afterMarvessaDrawing();
  void scrollToCentre(double lat, double lon);
  // The picture hidden while it is drawn again, and shown; the keyboard stays with the
  // chart window meanwhile and goes back to the picture if it had it.
  void hidePicture();
  void showPicture();
  // The view as the keep-in-view arithmetic sees it.
  ViewState viewState() const;
  // A picture point (twips) lies on the chart itself, also beyond the painted block of a
  // library or tiled chart; the track sheet has no edge.
  bool onWholeChart(float x, float y) const;
  // The vessel, still on the chart, left the view's margin band (or the painted block)
  // and scrolling or a new block would bring it back; never while the user's own view is
  // kept.
  bool vesselLeavesView();
  // The view the user moved is kept: it was moved and positioning is manual.
  bool keepsUsersView() const;
  void chartMouseMove(const QPointF& pixel);
  void chartLeftRelease(const QPointF& pixel);
  void chartClick(float pointerX, float pointerY, double pointerLat, double pointerLon, float rubberX, float rubberY);
  void chartDoubleClick();
  void overlayRelease(int item);
  void addDrawnPoint(float x, float y, double lat, double lon);
  void endDrawingLines();
  void resetDrawnPoints();
  // The drawing under way drawn again from its positions after a zoom, pan or new chart.
  void redrawDrawing();
  // SetChartTool for a drawing item of the pop-up menu.
  void menuToolSwitch();
  void setChartCursor(const char* name);
  bool mainMenuShown() const;
  // The overlay pass and its layers.
  void overlayPass();
  void runLayer(const char* name, const std::function<void()>& layer);
  void overlayYield();
  void zoneLayer();
  void waypointLayer();
  void routeLayer();
  void trackLayer();
  void toChartDatum(double& lat, double& lon, int32_t datum) const;

  QWidget* frameArea_ = nullptr;
  QWidget* bg_ = nullptr;
  ChartPicture* chart_ = nullptr;
  RulerStrip* hruler_ = nullptr;
  RulerStrip* vruler_ = nullptr;
  QScrollBar* hscroll_ = nullptr;
  QScrollBar* vscroll_ = nullptr;
  QLineEdit* blok_ = nullptr;
  QLabel* position_ = nullptr;
  QLabel* direction_ = nullptr;
  position* position1_ = nullptr;  // formats the pointer's position, never shown
  QFrame* hline_ = nullptr;        // the pointer marker on the top ruler
  QFrame* vline_ = nullptr;        // and on the left ruler
  CrosshairLine* hc_ = nullptr;
  CrosshairLine* vc_ = nullptr;
  QTimer* timer1_ = nullptr;
  QTimer* timer2_ = nullptr;
  QTimer* timer4_ = nullptr;
  QTimer* timer5_ = nullptr;
  QPointer<QWidget> flashWindow_;  // whose caption flashes during a zone alarm

  bool loaded_ = false;
  bool unloaded_ = false;
  bool automationServer_ = false;
  bool serving_ = false;  // the request tick is running
  bool acting_ = false;   // the track tick is running
  int tickCounter_ = 0;
  std::optional<QString> lastInputSource_;  // the source of the last acting tick with input
  std::optional<QRect> arranged_;           // the window's place after Tile or Cascade
  QSize arrangedFrame_;                     // the frame's size it was given for
  int busy_ = 0;
  QString chartPath_;
  std::optional<ChartRow> row_;

  // The open library chart.
  int32_t SdkChartHandle = 0;
  int32_t SdkChartPalette = 0;
  int32_t SdkChartKind = 0;
  const void* fhdr_ = nullptr;
  QString SdkChartPath;
  SdkTileBlock block_;
  int tilePaintHeld_ = 0;      // a zoom or opening is moving the block: paint it at the end
  bool tilesPending_ = false;  // the block moved while painting was held
  bool pictureHadFocus_ = false;  // the picture had the keyboard when it was hidden to be drawn
  bool viewMovedByUser_ = false;  // see viewMovedByUser()

  MarvessaChart marvessa_;
  ZoneRegions zoneRegions_;
  bool endingFromMenu_ = false;  // a pop-up item switches the drawing tool
  bool passRunning_ = false;
  bool passRerun_ = false;
  // The plots asked for in the request tick now served: every pass of that tick draws
  // them (the re-centring of a library chart and the zoom run passes of their own after
  // the plot cleared its request).
  bool heldPlotShips_ = false, heldPlotLog_ = false;
  QString passFailure_;      // the first failure of the running pass
  QString reportedFailure_;  // the last failure told, until a pass runs clean
  qint64 lastYield_ = 0;
};

}  // namespace bw
