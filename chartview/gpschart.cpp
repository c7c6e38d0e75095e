#include "chartview/gpschart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "chartview/chartlayout.h"
#include "chartview/chartpicture.h"
#include "chartview/keepinview.h"
#include "chartview/overlaypictures.h"
#include "chartview/rulers.h"
#include "chartview/screenconvert.h"
#include "chartview/trackfile.h"
#include "chartview/zoomsteps.h"
#include "guidance/alarmsound.h"
#include "nmea/readings.h"
#include "platform/paths/winpath.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowcaption.h"
#include "platform/ui/yield.h"
#include "store/numbers.h"
#include "store/setup/setuplink.h"
#include "store/state.h"

namespace bw {

namespace {
constexpr int kTpp = kTwipsPerPixel;

int ReadInt(const QString& section, const QString& key, const QString& def) {
  return WholeVal(settings::GetSetting(QStringLiteral("GPS"), section, key, def), WholeVal(def));
}
}  // namespace

gpschart::gpschart(QWidget* frameArea, QWidget* parent) : QWidget(parent), frameArea_(frameArea) {
  setObjectName(QStringLiteral("gpschart"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

  hruler_ = new RulerStrip(QStringLiteral("hruler"), false, this);
  vruler_ = new RulerStrip(QStringLiteral("vruler"), true, this);
  hruler_->hide();
  vruler_->hide();
  connect(vruler_, &RulerStrip::clicked, this, &gpschart::vruler_Click);
  if (QScreen* screen = QGuiApplication::primaryScreen()) PaletteMode = screen->depth() <= 8;

  bg_ = new QWidget(this);
  bg_->setObjectName(QStringLiteral("bg"));
  chart_ = new ChartPicture(bg_);
  position_ = new QLabel(chart_);
  position_->setObjectName(QStringLiteral("position"));
  direction_ = new QLabel(chart_);
  direction_->setObjectName(QStringLiteral("direction"));
  direction_->hide();
  // The pointer's markers on the rulers: a line across each strip.
  hline_ = new QFrame(hruler_);
  hline_->setObjectName(QStringLiteral("hline"));
  hline_->setFrameShape(QFrame::VLine);
  vline_ = new QFrame(vruler_);
  vline_->setObjectName(QStringLiteral("vline"));
  vline_->setFrameShape(QFrame::HLine);
  hline_->setGeometry(0, 0, 1, kRulerThickness / kTpp);
  vline_->setGeometry(0, 0, kRulerThickness / kTpp, 1);
  hc_ = new CrosshairLine(QStringLiteral("hc"), chart_);
  vc_ = new CrosshairLine(QStringLiteral("vc"), chart_);
  hc_->hide();
  vc_->hide();

  hscroll_ = new QScrollBar(Qt::Horizontal, bg_);
  hscroll_->setObjectName(QStringLiteral("HScroll1"));
  vscroll_ = new QScrollBar(Qt::Vertical, bg_);
  vscroll_->setObjectName(QStringLiteral("VScroll1"));
  // The scroll bars never act on keys themselves: the window's keyboard does.
  hscroll_->setFocusPolicy(Qt::NoFocus);
  vscroll_->setFocusPolicy(Qt::NoFocus);
  blok_ = new QLineEdit(bg_);
  blok_->setObjectName(QStringLiteral("blok"));
  blok_->setReadOnly(true);
  blok_->setFrame(false);
  blok_->setFocusPolicy(Qt::NoFocus);
  connect(hscroll_, &QScrollBar::valueChanged, this, &gpschart::onHScroll);
  connect(vscroll_, &QScrollBar::valueChanged, this, &gpschart::onVScroll);
  // A drag, a click or the wheel on a bar that moves it (never a value the program sets).
  for (QScrollBar* bar : {hscroll_, vscroll_}) {
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int) {
      if (bar->sliderPosition() != bar->value()) viewMovedByUser_ = true;
    });
  }

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  timer2_ = new QTimer(this);
  timer2_->setObjectName(QStringLiteral("Timer2"));
  timer2_->setInterval(100);
  timer4_ = new QTimer(this);
  timer4_->setObjectName(QStringLiteral("Timer4"));
  timer4_->setInterval(5000);
  timer5_ = new QTimer(this);
  timer5_->setObjectName(QStringLiteral("Timer5"));
  timer5_->setInterval(10000);
  connect(timer1_, &QTimer::timeout, this, &gpschart::Timer1_Timer);
  connect(timer2_, &QTimer::timeout, this, &gpschart::Timer2_Timer);
  connect(timer4_, &QTimer::timeout, this, &gpschart::Timer4_Timer);
  connect(timer5_, &QTimer::timeout, this, &gpschart::Timer5_Timer);

  setFocusPolicy(Qt::StrongFocus);
  chart_->setFocusPolicy(Qt::ClickFocus);
  chart_->installEventFilter(this);
  chart_->setMouseTracking(true);
  // The read-out labels lie over the chart: the pointer acts through them on the chart.
  for (QLabel* l : {position_, direction_}) {
    l->installEventFilter(this);
    l->setMouseTracking(true);
  }
}

gpschart::~gpschart() {
  if (loaded_ && !unloaded_) {
    // Destroyed without closing (a test, or the program ending abruptly): the timers stop
    // and the scratch file is closed; it stays on disk.
    timer1_->stop();
    timer2_->stop();
    if (shared().chart.TrackFile) shared().chart.TrackFile->close();
  }
}

QWidget* gpschart::frame() const {
  if (frameArea_) return frameArea_;
  QWidget* o = outer();
  return o->parentWidget() ? o->parentWidget() : const_cast<gpschart*>(this);
}

QWidget* gpschart::outer() const {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  return sub ? static_cast<QWidget*>(sub) : const_cast<gpschart*>(this);
}

bool gpschart::minimized() const {
  QWidget* f = frame();
  return (f->window() && f->window()->isMinimized()) || outer()->isMinimized();
}

void gpschart::showBusy(bool on) {
  if (on) {
    if (busy_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busy_ > 0 && --busy_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}

// ---------------------------------------------------------------------------------------
// Load, closing

void gpschart::Load() {
  auto& c = shared().chart;
  const auto& s = shared().settings;
  HoldChart = false;

  // Crosshairs out of sight until the mouse moves them.
  setCrosshair(ColorFromSetting(s.CrosshairColor), s.CrosshairInverse);
  for (QFrame* f : {hc_, vc_}) f->move(-1, -1);
  // The vessel picture the user chose; one that cannot be read leaves the program's own.
  if (const QString icon = s.VesselIcon.trimmed(); !icon.isEmpty())
    setVesselPicture(QImageReader(paths::resolveExisting(icon)).read());

  // Placement.
  const int state = ReadInt(QStringLiteral("Chart"), QStringLiteral("WindowState"), QStringLiteral("0"));
  if (state == 0) {
    const QSize inner = frame()->size() * kTpp;
    const int top = ReadInt(QStringLiteral("Chart"), QStringLiteral("Top"), QStringLiteral("0"));
    const int left = ReadInt(QStringLiteral("Chart"), QStringLiteral("Left"), QStringLiteral("0"));
    const int width = ReadInt(QStringLiteral("Chart"), QStringLiteral("Width"), QString::number(inner.width() - 384));
    const int height =
        ReadInt(QStringLiteral("Chart"), QStringLiteral("Height"), QString::number(inner.height() - 384));
    outer()->setGeometry(left / kTpp, top / kTpp, std::max(1, width / kTpp), std::max(1, height / kTpp));
  }

  if (shared().mainwin.menuChecked(QStringLiteral("e_night"))) c.RequestNightScreen = true;
  SetTexts_gpschart(this);

  // The scratch track file: an existing one is reused from record 1.
  if (!c.TrackFile) c.TrackFile = std::make_shared<ScratchTrackFile>();
  if (!c.TrackFile->open(ScratchTrackFilePath())) {
    ui::ShowMessage(shared().texts.MsgCannotOpenFile + QStringLiteral(" : ") + ScratchTrackFilePath(),
                    ui::Icon::Exclamation);
  }

  hruler_->resize(width(), kRulerThickness / kTpp);
  vruler_->resize(kRulerThickness / kTpp, height());
  LayoutChartWindow();
  outer()->show();
  show();

  PlayProgramSound(ProgramSound::Welcome);
  shared().nav.LastSentences = QStringList{QString()};
  c.RequestRedraw = false;
  c.RequestCenter = false;
  c.RequestDrawCircles = false;
  VesselInZone = false;
  TrackPenUp = true;

  if (s.ShowCrosshairs) {
    hc_->show();
    vc_->show();
  }
  c.ZoomFactor = 1.0f;
  c.TrackPointCount = 0;
  c.ClickX.assign(2, 0);
  c.ClickY.assign(2, 0);
  c.ClickLat.assign(2, 0);
  c.ClickLon.assign(2, 0);
  c.ClickTag.assign(2, 0);
  c.ClickCount = 1;
  DrawFixMode = false;
  tickCounter_ = 0;
  loaded_ = true;
  unloaded_ = false;

  OpenCurrentChart();
  currentposition(true);
}

bool gpschart::QueryUnload(bool mayAsk) {
  auto& c = shared().chart;
  if (mayAsk && c.TrackPointCount > 0 && !automationServer_) {
    if (ui::ShowMessage(shared().texts.MsgCancelTracking, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::No) {
      return false;
    }
  }
  if (c.TrackFile) c.TrackFile->remove();
  return true;
}

void gpschart::Unload() {
  auto& c = shared().chart;
  chart_->items.clear();
  zoneRegions_.clear();
  chart_->circles.clear();
  timer1_->stop();
  timer2_->stop();
  timer5_->stop();
  timer4_->stop();
  if (flashWindow_) ui::WindowCaption::of(flashWindow_)->setFlashing(this, false);
  unloaded_ = true;
  ui::YieldFor(this);
  if (!outer()->isMinimized()) {
    const QRect g = outer()->geometry();
    const QString app = QStringLiteral("GPS"), sec = QStringLiteral("Chart");
    settings::SaveSetting(app, sec, QStringLiteral("WindowState"), QString::number(outer()->isMaximized() ? 2 : 0));
    settings::SaveSetting(app, sec, QStringLiteral("Top"), QString::number(g.top() * kTpp));
    settings::SaveSetting(app, sec, QStringLiteral("Left"), QString::number(g.left() * kTpp));
    settings::SaveSetting(app, sec, QStringLiteral("Width"), QString::number(g.width() * kTpp));
    settings::SaveSetting(app, sec, QStringLiteral("Height"), QString::number(g.height() * kTpp));
  }
  (void)c;
}

void gpschart::closeEvent(QCloseEvent* e) {
  if (!loaded_ || unloaded_) {
    e->accept();
    return;
  }
  if (!QueryUnload()) {
    e->ignore();
    return;
  }
  Unload();
  e->accept();
}

void gpschart::changeEvent(QEvent* e) {
  // Activation sends the chart behind the other child windows.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) outer()->lower();
  QWidget::changeEvent(e);
}

// ---------------------------------------------------------------------------------------
// Keyboard

bool gpschart::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == position_ || watched == direction_) &&
      (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress ||
       e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick)) {
    auto* me = static_cast<QMouseEvent*>(e);
    // The bearing read-out takes no clicks of its own; its moves and right releases (the
    // pop-up) act on the chart beneath it, as everything does on the position read-out.
    if (watched == direction_ && e->type() != QEvent::MouseMove && me->button() == Qt::LeftButton) return true;
    QMouseEvent onChart(me->type(), static_cast<QWidget*>(watched)->mapTo(chart_, me->position()), me->globalPosition(),
                        me->button(), me->buttons(), me->modifiers());
    QCoreApplication::sendEvent(chart_, &onChart);
    return true;
  }
  if (watched == chart_ && e->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  if (watched == chart_ && e->type() == QEvent::KeyRelease) {
    keyReleaseEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  if (watched == chart_ && e->type() == QEvent::MouseMove) {
    chartMouseMove(static_cast<QMouseEvent*>(e)->position());
  }
  if (watched == chart_ && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    chartLeftRelease(static_cast<QMouseEvent*>(e)->position());
  }
  if (watched == chart_ && e->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    chartDoubleClick();
  }
  return QWidget::eventFilter(watched, e);
}

void gpschart::keyPressEvent(QKeyEvent* e) {
  auto& c = shared().chart;
  const auto mods = e->modifiers();
  const bool shift = mods & Qt::ShiftModifier;
  const bool ctrl = mods & Qt::ControlModifier;
  DrawFixMode = shift;
  DrawRouteMode = mods & Qt::AltModifier;
  DrawRegionMode = ctrl;
  const int step = ctrl ? 100 : 10;
  const QPoint mouse = QCursor::pos();
  const bool keypad = mods & Qt::KeypadModifier;

  // At the end of the bar a library chart's block moves on, or the neighbouring chart is
  // named; the view then starts at the other end of the bar. At the chart's own end nothing
  // moves and the bar keeps its value: jumping it would show the far side of the picture.
  auto edge = [&](QScrollBar* bar, bool low, const char* pan, const char* search) {
    const int otherEnd = low ? bar->maximum() : bar->minimum();
    if (c.ChartBySdk) {
      if (movebsb(QString::fromLatin1(pan))) bar->setValue(otherEnd);
    } else {
      const auto shown = std::make_pair(c.ChartId, c.ChartName);
      SearchDirection = QString::fromLatin1(search);
      serveStep("search", [this] { searchnext(); });
      if (c.RequestLoadChart && std::make_pair(c.ChartId, c.ChartName) != shown) bar->setValue(otherEnd);
    }
  };
  // Within the bar the view moves by the step: the user's own view from now on.
  auto scroll = [&](QScrollBar* bar, int value) {
    if (value != bar->value()) viewMovedByUser_ = true;
    bar->setValue(value);
  };

  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // As a double click on the chart: switches the drawing tool.
      chartDoubleClick();
      break;
    case Qt::Key_Escape:
      CancelChartTool();
      c.ProximityAlarm = false;
      break;
    case Qt::Key_Left:
      if (shift) {
        QCursor::setPos(mouse - QPoint(step, 0));
      } else if (hscroll_->value() < 1) {
        edge(hscroll_, true, "L", "W");
      } else {
        scroll(hscroll_, std::max(0, hscroll_->value() - step));
      }
      break;
    case Qt::Key_Up:
      if (shift) {
        QCursor::setPos(mouse - QPoint(0, step));
      } else if (vscroll_->value() < 1) {
        edge(vscroll_, true, "U", "N");
      } else {
        scroll(vscroll_, std::max(0, vscroll_->value() - step));
      }
      break;
    case Qt::Key_Right:
      if (shift) {
        QCursor::setPos(mouse + QPoint(step, 0));
      } else if (hscroll_->value() < hscroll_->maximum()) {
        scroll(hscroll_, std::min(hscroll_->maximum(), hscroll_->value() + step));
      } else {
        edge(hscroll_, false, "R", "E");
      }
      break;
    case Qt::Key_Down:
      if (shift) {
        QCursor::setPos(mouse + QPoint(0, step));
      } else if (vscroll_->value() < vscroll_->maximum()) {
        scroll(vscroll_, std::min(vscroll_->maximum(), vscroll_->value() + step));
      } else {
        edge(vscroll_, false, "D", "S");
      }
      break;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      if (ctrl && !keypad) c.ZoomRequest = ZoomPercentStep(c.ZoomFactor, +25);
      break;
    case Qt::Key_Minus:
      if (ctrl && !keypad) c.ZoomRequest = ZoomPercentStep(c.ZoomFactor, -25);
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  e->accept();
}

void gpschart::keyReleaseEvent(QKeyEvent* e) {
  DrawFixMode = false;
  DrawRouteMode = false;
  DrawRegionMode = false;
  QWidget::keyReleaseEvent(e);
}

// ---------------------------------------------------------------------------------------
// Scrolling and layout

void gpschart::placeChart(int h, int v) { chart_->move(-h, -v); }

void gpschart::movePositionLabel() {
  if (shared().chart.MovingWaypoint) return;
  // 10 twips inside the visible top-left corner.
  position_->move(hscroll_->value() + 1, vscroll_->value() + 1);
}

void gpschart::onHScroll(int value) {
  placeChart(value, vscroll_->value());
  // The strips move with the picture; a chart point lies on them 348 twips further on.
  hruler_->move(-value, hruler_->y());
  movePositionLabel();
}

void gpschart::onVScroll(int value) {
  placeChart(hscroll_->value(), value);
  vruler_->move(vruler_->x(), -value);
  movePositionLabel();
}

void gpschart::setArrangedArea(const QRect& area) {
  arranged_ = area;
  arrangedFrame_ = frame() == this ? QSize() : frame()->size();
}

void gpschart::LayoutChartWindow() {
  QWidget* f = frame();
  if (f->window() && f->window()->isMinimized()) return;
  // A tiled or cascaded place lasts until the main window is resized.
  if (arranged_ && f != this && f->size() != arrangedFrame_) arranged_.reset();
  const QPoint origin = arranged_ ? arranged_->topLeft() : QPoint();
  const PaintingHeldBack held(outer());
  // Shrink first so the window is resized even when the main window's size did not change.
  const QSize inner = arranged_ ? arranged_->size() : f == this ? size() : f->size();
  outer()->resize(std::max(1, inner.width() - 500 / kTpp), std::max(1, inner.height() - 500 / kTpp));
  ui::YieldFor(this, QEventLoop::ExcludeUserInputEvents);
  hscroll_->hide();
  vscroll_->hide();
  const auto& s = shared().settings;
  const ChartLayout l = ComputeChartLayout(inner.width() * kTpp, inner.height() * kTpp, s.ShowRulers,
                                           chart_->widthTwips(), chart_->heightTwips());
  if (!l.placed) return;
  outer()->setGeometry(origin.x(), origin.y(), l.width / kTpp, l.height / kTpp);
  resize(l.width / kTpp, l.height / kTpp);
  bg_->setGeometry(l.bgLeft / kTpp, l.bgTop / kTpp, l.bgWidth / kTpp, l.bgHeight / kTpp);
  hc_->setVisible(s.ShowCrosshairs);
  vc_->setVisible(s.ShowCrosshairs);

  const auto apply = [](QScrollBar* bar, const ScrollBarLayout& b, bool vertical) {
    const int thick = kScrollBarThickness / kTpp;
    if (vertical) {
      bar->setGeometry(b.left / kTpp, b.top / kTpp, thick, std::max(1, b.length / kTpp));
    } else {
      bar->setGeometry(b.left / kTpp, b.top / kTpp, std::max(1, b.length / kTpp), thick);
    }
    bar->setMinimum(0);
    bar->setSingleStep(10);
    bar->setPageStep(std::max(1, b.largeChange));
    bar->setMaximum(b.max);  // a value above the new maximum becomes the maximum
    bar->setEnabled(b.enabled);
    bar->show();
    bar->raise();
  };
  apply(vscroll_, l.vscroll, true);
  apply(hscroll_, l.hscroll, false);
  blok_->setGeometry(l.blokLeft / kTpp, l.blokTop / kTpp, kScrollBarThickness / kTpp, kScrollBarThickness / kTpp);
  blok_->show();
  blok_->raise();
  if (s.ShowRulers) {
    hruler_->setGeometry(-hscroll_->value(), 0, hruler_->width(), kRulerThickness / kTpp);
    vruler_->setGeometry(0, -vscroll_->value(), kRulerThickness / kTpp, vruler_->height());
    hruler_->show();
    vruler_->show();
  } else {
    hruler_->hide();
    vruler_->hide();
  }
  placeChart(hscroll_->value(), vscroll_->value());
  movePositionLabel();
}

// ---------------------------------------------------------------------------------------
// Keeping the vessel in view

void gpschart::currentposition(bool ForceCenter) {
  auto& c = shared().chart;
  const VesselPoint vessel = VesselShown();
  const auto& s = shared().settings;
  if (outer()->height() == 0 || outer()->width() == 0 || minimized()) return;

  if (!ForceCenter && !c.RequestCenter && keepsUsersView()) {
    // The view stays where the user put it (the track sheet too stays put): only the
    // vessel is drawn, in view or not.
    drawVessel();
    return;
  }
  // From here the view goes to the vessel: it follows the vessel again.
  viewMovedByUser_ = false;

  if (c.TracksheetShown) {
    // The sheet follows the vessel: its position is the sheet's centre, and the area the
    // sheet covers goes with it.
    PlaceTracksheet(c.ChartCal, vessel.lat, vessel.lon, c.ChartBaseWidth, c.ChartBaseHeight);
    RedrawOverlays();
    drawrulers();
  }
  if (vessel.lat == 0 && vessel.lon == 0) {
    drawVessel();
    c.RequestCenter = false;
    return;
  }
  LatLonToPicture(vessel.lat, vessel.lon, ScreenPointX, ScreenPointY);
  if (c.ChartBySdk) {
    c.RequestCenter = false;
    movebsb(QStringLiteral("C"));
    LatLonToScreen(vessel.lat, vessel.lon, ScreenPointX, ScreenPointY);
  }
  const auto keepInView = [&](bool centre) {
    const double X = ScreenPointX, Y = ScreenPointY;
    if (!(X > 0 && X < chart_->widthTwips() && Y > 0 && Y < chart_->heightTwips())) return false;
    ViewState view = viewState();
    KeepVesselInView(view, X, Y, centre, s.ViewMargin, c.ChartCal.Angle, Readings().Cog().value_or(0.0f));
    vscroll_->setValue(view.v.value);
    hscroll_->setValue(view.h.value);
    return true;
  };
  const bool onPicture = keepInView(ForceCenter || s.CenterChart);
  // A tiled chart paints only a block of itself: a new block around the vessel when the
  // view reached the block's edge while the chart goes on beyond it, or when the vessel
  // sailed off the block but not off the chart.
  if (c.ChartIsMarvessa && !c.RequestCenter &&
      (onPicture
           ? marvessa_.NeedsRetiling(hscroll_->value(), hscroll_->maximum(), vscroll_->value(), vscroll_->maximum())
           : onWholeChart(ScreenPointX, ScreenPointY))) {
    if (marvessa_.Redraw(*chart_, paths::resolveExisting(chartPath_), vessel.lat, vessel.lon)) {
      afterMarvessaDrawing();
      LatLonToPicture(vessel.lat, vessel.lon, ScreenPointX, ScreenPointY);
      keepInView(true);
    }
  }
  drawVessel();
  c.RequestCenter = false;
}

ViewState gpschart::viewState() const {
  ViewState view;
  view.bgWidth = bg_->width() * kTpp;
  view.bgHeight = bg_->height() * kTpp;
  view.hscrollHeight = kScrollBarThickness;
  view.vscrollWidth = kScrollBarThickness;
  view.h = {hscroll_->value(), hscroll_->maximum(), hscroll_->isEnabled(), hscroll_->isVisible()};
  view.v = {vscroll_->value(), vscroll_->maximum(), vscroll_->isEnabled(), vscroll_->isVisible()};
  return view;
}

bool gpschart::onWholeChart(float x, float y) const {
  const auto& c = shared().chart;
  if (c.TracksheetShown) return true;
  if (!(std::isfinite(x) && std::isfinite(y))) return false;
  if (c.ChartBySdk) {
    // Only a block of tiles is painted; the chart goes on around it.
    const double px = SdkTwipsToPixel(x, c.SdkOriginX, c.ZoomFactor);
    const double py = SdkTwipsToPixel(y, c.SdkOriginY, c.ZoomFactor);
    return px > 0 && px < block_.chartWidth && py > 0 && py < block_.chartHeight;
  }
  if (c.ChartIsMarvessa) {
    const double wx = static_cast<double>(x) + c.TileOriginTwipsX, wy = static_cast<double>(y) + c.TileOriginTwipsY;
    const double zoom = c.ZoomFactor;
    return wx > 0 && wx < marvessa_.header().ImageWidth * kTpp * zoom && wy > 0 &&
           wy < marvessa_.header().ImageHeight * kTpp * zoom;
  }
  return x > 0 && x < chart_->widthTwips() && y > 0 && y < chart_->heightTwips();
}

bool gpschart::keepsUsersView() const { return viewMovedByUser_ && shared().settings.Positioning == 0; }

bool gpschart::vesselLeavesView() {
  const auto& c = shared().chart;
  const VesselPoint vessel = VesselShown();
  if ((vessel.lat == 0 && vessel.lon == 0) || minimized() || keepsUsersView()) return false;
  float x = 0, y = 0;
  LatLonToPicture(vessel.lat, vessel.lon, x, y);
  if (!onWholeChart(x, y)) return false;  // the automatic chart choice takes over
  if (!(x > 0 && x < chart_->widthTwips() && y > 0 && y < chart_->heightTwips())) return true;
  const double margin = shared().settings.ViewMargin;
  const ViewState now = viewState();
  if (VesselInsideBand(now, x, y, margin)) return false;
  if (c.TracksheetShown) return true;
  // Outside the band: worth the work only when the view or the painted block would move
  // (at the chart's own edge neither can).
  ViewState after = now;
  KeepVesselInView(after, x, y, false, margin, c.ChartCal.Angle, Readings().Cog().value_or(0.0f));
  if (after.h.value != now.h.value || after.v.value != now.v.value) return true;
  if (c.ChartBySdk) {
    SdkTileBlock moved = block_;
    PanTileBlock(moved, QStringLiteral("C"), x, y, c.ZoomFactor);
    return moved.firstCol != block_.firstCol || moved.firstRow != block_.firstRow;
  }
  return c.ChartIsMarvessa && marvessa_.NeedsRetiling(now.h.value, now.h.max, now.v.value, now.v.max);
}

void gpschart::setCrosshair(const QColor& colour, bool inverse) {
  hc_->setLook(colour, inverse);
  vc_->setLook(colour, inverse);
}

void gpschart::setVesselPicture(const QImage& picture) {
  // A null picture gives the program's own vessel back.
  chart_->cur.picture = picture.isNull() ? OverlayPicture(OverlayPictureKind::Vessel) : picture;
}

void gpschart::Timer5_Timer() {
  showBusy(true);
  try {
    currentposition(false);
  } catch (...) {
  }
  showBusy(false);
}

}  // namespace bw
