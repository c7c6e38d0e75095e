/*
 * Draws tracks, waypoints, routes, charts, ships and zones as one picture, scaled to fit the
 * window, the zoomed size or a printed page. Screen and printer share drawOn(), which collects the
 * checked layers, derives the scale from what was placed, builds a list of drawing operations and
 * paints it. The screen result is kept as an image that repainting and saving both use. Layers,
 * operations and scale are members rebuilt by each run, so two runs must not overlap; printing_
 * keeps a screen redraw out while a page is drawn.
 */
#include "logbook/gpstshow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

#include "logbook/printspool.h"
#include "logbook/tracetracepaint.h"
#include "logbook/tracetracesources.h"
#include "platform/files/safereplace.h"
#include "platform/help/help.h"
#include "platform/jet/error.h"
#include "platform/paths/winpath.h"
#include "platform/print/printers.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/database/databaseui.h"
#include "store/setup/setuplink.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/tracetrace_texts.h"

namespace bw {

namespace {

// At 1440 twips to the inch this is a screen of 96 pixels to the inch.
constexpr int kTwips = 15;       // twips to a screen pixel
// Whole-number division by kTwips makes the bars 264 / 15 = 17 pixels wide.
constexpr int kScrollBar = 264;  // twips

// Shared by all windows of this kind and empty until setChartPictureSource() is called; filchart()
// tests for that before calling it.
std::function<std::optional<WholeChart>()>& pictureSource() {
  static std::function<std::optional<WholeChart>()> source;
  return source;
}

// The hourglass for the length of a scope.
struct Busy {
  // Override cursors stack, so a Busy may sit inside another, as when zoom() calls drawtrace().
  // The destructor also restores the cursor on an early return or an exception.
  Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Busy() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// With this attribute Qt does not clear the background first, so paintEvent() has to cover the
// whole widget itself.
TraceSurface::TraceSurface(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TraceSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!image.isNull()) p.drawImage(0, 0, image);
}

void TraceSurface::mouseReleaseEvent(QMouseEvent* e) {
  // Passed in screen coordinates, which is what the pop-up menu needs.
  if (mouseUp) mouseUp(e->button(), e->globalPosition().toPoint());
}

void gpstshow::setChartPictureSource(std::function<std::optional<WholeChart>()> source) {
  pictureSource() = std::move(source);
}

gpstshow::gpstshow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpstshow"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Show track trace"));

  menu_ = new QMenuBar(this);
  menu_->setObjectName(QStringLiteral("menubar"));
  auto* show = menu_->addMenu(QStringLiteral("&Show"));
  show->setObjectName(QStringLiteral("m_show"));
  auto add = [this](QMenu* m, const char* name, const char* text, bool checkable) {
    QAction* a = m->addAction(QString::fromUtf8(text));
    a->setObjectName(QLatin1String(name));
    a->setCheckable(checkable);
    return a;
  };
  static const char* const layers[][2] = {
      {"s_current", "&Tracks"}, {"s_waypoints", "&Waypoints"}, {"s_routes", "&Routes"}, {"s_folders", "&Folders"},
      {"s_charts", "&Charts"},  {"s_ships", "&Ships"},         {"s_zones", "&Zones"},   {"s_rulers", "R&ulers"},
  };
  for (const auto& l : layers) {
    QAction* a = add(show, l[0], l[1], true);
    const QString name = QLatin1String(l[0]);
    // triggered comes from the user's choice and not from setChecked(), so when exclusive() clears
    // the other layer there is still just one redraw.
    connect(a, &QAction::triggered, this, [this, name] {
      if (name == QLatin1String("s_charts"))
        exclusive("s_charts", "s_folders");
      else if (name == QLatin1String("s_folders"))
        exclusive("s_folders", "s_charts");
      drawtrace();
    });
  }
  show->addSeparator();
  connect(add(show, "m_print", "&Print", false), &QAction::triggered, this, [this] { m_print_Click(); });
  connect(add(show, "m_save", "&Save", false), &QAction::triggered, this, [this] { m_save_Click(); });
  show->addSeparator();
  connect(add(show, "s_exit", "E&xit", false), &QAction::triggered, this, [this] { close(); });

  // The zoom menu is only a pop-up over the picture.
  m_zoom_ = new QMenu(QStringLiteral("&Zoom"), this);
  m_zoom_->setObjectName(QStringLiteral("m_zoom"));
  connect(add(m_zoom_, "z_100", "&100%", false), &QAction::triggered, this, [this] { zoom(1); });
  connect(add(m_zoom_, "z_200", "&200%", false), &QAction::triggered, this, [this] { zoom(2); });
  connect(add(m_zoom_, "z_400", "&400%", false), &QAction::triggered, this, [this] { zoom(4); });

  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  chart_ = new TraceSurface(client_);
  chart_->setObjectName(QStringLiteral("chart"));
  chart_->mouseUp = [this](Qt::MouseButton b, QPoint at) { chart_MouseUp(b, at); };
  pic_ = new QLabel(client_);
  pic_->setObjectName(QStringLiteral("Pic"));
  pic_->hide();
  hscroll_ = new QScrollBar(Qt::Horizontal, client_);
  hscroll_->setObjectName(QStringLiteral("HScroll1"));
  vscroll_ = new QScrollBar(Qt::Vertical, client_);
  vscroll_->setObjectName(QStringLiteral("VScroll1"));
  // Values run from 0 down to a negative maximum, 0 at the left and top.
  hscroll_->setInvertedAppearance(true);
  vscroll_->setInvertedAppearance(true);
  // Turns the keys and the wheel round as well, to match the inverted look of the bars.
  hscroll_->setInvertedControls(true);
  vscroll_->setInvertedControls(true);
  connect(hscroll_, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
  connect(vscroll_, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  blok_ = new QLineEdit(client_);
  blok_->setObjectName(QStringLiteral("blok"));
  blok_->setReadOnly(true);
  blok_->setFocusPolicy(Qt::NoFocus);
  blok_->setFrame(false);
  QPalette p = blok_->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  blok_->setPalette(p);
  hscroll_->hide();
  vscroll_->hide();
  blok_->hide();

  // 401 by 331 pixels. Qt holds back the resize event of a hidden window until it is shown, so
  // Form_Load() has set baseCaption_ before Form_Resize() uses it.
  resize(6015 / kTwips, 4965 / kTwips);
  Form_Load();
}

gpstshow::~gpstshow() { layers_.clear(); }

void gpstshow::Form_Load() {
  SetHelpContext(this, 1061);
  SetTexts_gpstshow(this);
  ui::SetWindowButtons(this, nullptr, nullptr);
  if (!shared().mainwin.PrinterOk) item("m_print")->setVisible(false);
  printing_ = false;
  item("s_current")->setChecked(true);
  move(0, 0);
  // Taken after the texts are set. zoom() adds its percentage to this copy, so repeated zooming
  // does not pile up suffixes.
  baseCaption_ = windowTitle();
}

// Finds an action by the object name given in the constructor, null if there is none. Form_Load()
// and exclusive() use the result without a test, so a renamed action must be renamed there too.
QAction* gpstshow::item(const char* name) const { return findChild<QAction*>(QLatin1String(name)); }

bool gpstshow::checked(const char* name) const {
  const QAction* a = item(name);
  return a && a->isChecked();
}

void gpstshow::exclusive(const char* clicked, const char* other) {
  // The action has already turned its own mark over; checking one clears the other.
  if (checked(clicked)) item(other)->setChecked(false);
}

void gpstshow::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // The menu bar is in no layout, so it is placed by hand and client_ gets the height that is
  // left, never below 0.
  const int top = menu_->sizeHint().height();
  menu_->setGeometry(0, 0, width(), top);
  client_->setGeometry(0, top, width(), std::max(0, height() - top));
  Form_Resize();
}

// Resizing the window ends any zoom: the picture fills the client area again, that size becomes
// the new 100%, and the caption loses its percentage.
void gpstshow::Form_Resize() {
  chart_->setGeometry(0, 0, client_->width(), client_->height());
  fullWidth_ = chart_->width();
  fullHeight_ = chart_->height();
  initscreen();
  setWindowTitle(baseCaption_);
  Busy busy;
  drawtrace();
}

// Fits the scroll bars to the current picture size, so it must run after each change of chart_'s
// size. Lengths are compared in twips, and a bar appears only in a direction where the picture is
// larger than the client area.
void gpstshow::initscreen() {
  const int w = client_->width() * kTwips, h = client_->height() * kTwips;
  const int bar = kScrollBar / kTwips;
  vscroll_->setGeometry(client_->width() - bar, 0, bar, std::max(0, client_->height() - bar));
  hscroll_->setGeometry(0, client_->height() - bar, std::max(0, client_->width() - 270 / kTwips), bar);
  blok_->setGeometry(client_->width() - bar, client_->height() - bar, bar, bar);
  const int ch = chart_->height() * kTwips, cw = chart_->width() * kTwips;
  bool any = false;
  if (ch > h) {
    // The range is the overhang in units of 100 twips. A client area 300 pixels high with a
    // picture of 600 gives (4500 - 9000) / 100 = -45, so the values run from -45 to 0.
    vscroll_->setRange(static_cast<int>(std::lround((h - ch) / 100.0)), 0);
    vscroll_->show();
    // The bars lie over the picture, their sibling in client_, and would be hidden behind it
    // unless raised.
    vscroll_->raise();
    any = true;
  } else {
    // An empty range forces the value to 0; if that changes it, the change handler moves the
    // picture back to the top.
    vscroll_->setRange(0, 0);
    vscroll_->hide();
  }
  if (cw > w) {
    hscroll_->setRange(static_cast<int>(std::lround((w - cw) / 100.0)), 0);
    hscroll_->show();
    hscroll_->raise();
    any = true;
  } else {
    hscroll_->setRange(0, 0);
    hscroll_->hide();
  }
  blok_->setVisible(any);
  if (any) blok_->raise();
  for (QScrollBar* s : {hscroll_, vscroll_}) {
    // One step is 100 twips, about 6 pixels, and a page is ten times that.
    s->setSingleStep(1);
    s->setPageStep(10);
  }
}

// Values are 0 or negative, so the picture moves left as the bar advances: -3 gives -300 / 15 =
// -20 pixels. Multiplying before dividing keeps the whole-number result close.
void gpstshow::HScroll1_Change() { chart_->move(hscroll_->value() * 100 / kTwips, chart_->y()); }

void gpstshow::VScroll1_Change() { chart_->move(chart_->x(), vscroll_->value() * 100 / kTwips); }

void gpstshow::chart_MouseUp(Qt::MouseButton button, QPoint at) {
  if (button == Qt::RightButton) m_zoom_->popup(at);
}

void gpstshow::zoom(int factor) {
  Busy busy;
  // Factors apply to the 100% size and not to the present one, so 200% followed by 400% gives four
  // times the size, not eight.
  chart_->resize(fullWidth_ * factor, fullHeight_ * factor);
  initscreen();
  setWindowTitle(baseCaption_ + QStringLiteral(" %1%").arg(100 * factor));
  // The layers are drawn anew at the larger size; the old image is not stretched.
  drawtrace();
}

// ---- Collectors: each reads its source and places what it finds.

void gpstshow::filtracks() {
  // Reading is finished before anything is placed, so a read that throws leaves nothing of this
  // layer behind. The error goes up to drawOn(), and the other collectors work the same way.
  const auto track = tracetrace::ReadTrack();
  tracetrace::CollectTrack(placer_, track, layers_.tracks);
}

void gpstshow::filwaypoints() {
  const auto points = tracetrace::ReadWaypoints();
  tracetrace::CollectPoints(placer_, points, layers_.waypoints);
}

void gpstshow::filroutes() {
  const auto points = tracetrace::ReadRoute();
  tracetrace::CollectRoute(placer_, points, layers_.routes);
}

void gpstshow::filfolders() {
  const auto rects = tracetrace::ReadFolderCharts();
  tracetrace::CollectRects(placer_, rects, layers_.folders);
}

void gpstshow::filships() {
  const auto points = tracetrace::ReadShips();
  tracetrace::CollectPoints(placer_, points, layers_.ships);
}

void gpstshow::filzones() {
  const auto zones = tracetrace::ReadZones();
  tracetrace::CollectZones(placer_, zones, layers_.zones);
}

void gpstshow::filchart() {
  const auto rects = tracetrace::ReadCurrentChart();
  if (rects.empty()) return;
  // The whole chart, placed through the corners of its own picture. A chart that cannot
  // be placed so (rotated, or not Mercator) gets no picture: the part the chart window
  // shows, stretched over the whole, would put every place somewhere else. Its
  // catalogue corners still widen the drawing.
  wholeChart_ = pictureSource() ? pictureSource()() : std::nullopt;
  const auto placed =
      wholeChart_ ? tracetrace::PlaceChartPicture(wholeChart_->position, wholeChart_->width, wholeChart_->height)
                  : std::nullopt;
  if (!placed) {
    // Dropping the chart here also keeps drawOn() from asking it for a picture.
    wholeChart_.reset();
    tracetrace::CollectRects(placer_, rects, layers_.chart);
    return;
  }
  tracetrace::CollectRects(placer_, std::span(&*placed, 1), layers_.chart);
  layers_.chartPicture = true;
}

// Needs the scale and the target size that drawOn() has just set, and adds its operations after
// those of the layers.
void gpstshow::drawrulers() {
  tracetrace::Style style;
  // Naming the inactive group keeps the grid colour the same whether or not the window has the
  // focus.
  style.grid = palette().color(QPalette::Inactive, QPalette::Mid);
  const auto rulers = tracetrace::ComputeRulers(placer_, scale_, w_, h_);
  tracetrace::DrawRulers(rulers, w_, h_, style, ops_);
}

void gpstshow::drawtrace() {
  Busy busy;
  // The print run uses the same layers_, ops_ and sizes, which a redraw in between would
  // overwrite.
  if (printing_) return;  // the print runs its own redraw on the printer
  if (chart_->width() <= 0 || chart_->height() <= 0) return;
  // Drawn off screen at the full zoomed size, so scrolling only moves the widget and needs no new
  // drawing.
  QImage image(chart_->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // A picture 400 pixels wide is passed as 6000 twips, with 1/15 pixel to a twip.
  drawOn(painter, chart_->width() * double(kTwips), chart_->height() * double(kTwips), 1.0 / kTwips);
  // The painter has to let go of the image before it is moved into chart_.
  painter.end();
  chart_->image = std::move(image);
  chart_->update();
}

// w and h are the target's size in twips and k is the number of target pixels to a twip.
// Everything up to PaintOps works in twips, which is why the same code serves screen and paper.
void gpstshow::drawOn(QPainter& painter, double w, double h, double k) {
  const auto& st = shared();
  w_ = w;
  h_ = h;
  // Each run starts from nothing, because the collectors add to what they find.
  layers_.clear();
  ops_.clear();
  pic_->clear();
  wholeChart_.reset();
  // Around where the vessel was last; before any position, around what there is to show
  // (0° N 0° E would shrink a harbour's waypoints to a corner).
  const std::optional<VesselPoint> vessel = st.nav.LastPosition();
  if (vessel)
    placer_.start(vessel->lat, vessel->lon);
  else
    placer_.startEmpty();
  layers_.vessel = vessel.has_value();
  failed_ = false;
  // The order matters: it is the order of placing.
  const std::pair<const char*, void (gpstshow::*)()> collectors[] = {
      {"s_current", &gpstshow::filtracks}, {"s_waypoints", &gpstshow::filwaypoints},
      {"s_routes", &gpstshow::filroutes},  {"s_folders", &gpstshow::filfolders},
      {"s_ships", &gpstshow::filships},    {"s_zones", &gpstshow::filzones},
      {"s_charts", &gpstshow::filchart},
  };
  for (const auto& [name, collect] : collectors) {
    // An unchecked layer is not placed either, so it has no influence on the area shown.
    if (!checked(name)) continue;
    // A layer that cannot be read is reported once and left out; the others are drawn.
    try {
      (this->*collect)();
    } catch (const jet::Error& e) {
      if (!failed_) ShowErrorMessage(e);
      failed_ = true;
    }
  }
  // Has to wait for all collectors, since each may widen the area that must fit into w by h.
  scale_ = tracetrace::ComputeScale(placer_, w, h);
  tracetrace::Style style;
  const auto& s = st.settings;
  style.track = ColorFromSetting(s.ColorCurrentTrack);
  style.routes = ColorFromSetting(s.ColorRoutes);
  style.waypoints = ColorFromSetting(s.ColorWaypoints);
  style.zones = ColorFromSetting(s.ColorProximity);
  style.trackWidth = s.WidthCurrentTrack;
  style.routesWidth = s.WidthRoutes;
  style.waypointsWidth = s.WidthWaypoints;
  style.zonesWidth = s.WidthProximity;
  tracetrace::DrawLayers(layers_, scale_, style, ops_, pen_);
  if (checked("s_rulers")) drawrulers();
  // The chart's picture, painted at the size its place takes on this target.
  QImage picture;
  if (wholeChart_ && wholeChart_->picture) {
    // The operation list tells how large the chart came out, so the picture can be requested only
    // now. A place 6000 twips wide takes 400 pixels on screen, but 2500 on a printer with 600 dots
    // to the inch.
    for (const tracetrace::Op& o : ops_) {
      if (o.kind != tracetrace::OpKind::Picture) continue;
      picture = wholeChart_->picture(
          tracetrace::ChartPictureSize(o.rect.size() * k, wholeChart_->width, wholeChart_->height));
      break;
    }
  }
  // The picture has been fetched by now, and nothing below needs the chart data.
  wholeChart_.reset();
  tracetrace::PaintOps(painter, ops_, k, picture);
}

void gpstshow::m_print_Click() {
  QPrinter& setUp = printing::JobPrinter();
  setUp.setDocName(windowTitle());
  print::PrintRun run(setUp);
  QPainter painter;
  // Leaves before printing_ is set, so a print that does not start has no effect on later redraws.
  if (!printing::StartPrint(painter, run, windowTitle(), this)) return;
  QPrinter& printer = run.printer();
  // From here until it is cleared, drawtrace() returns without drawing, for instance when the
  // window is resized.
  printing_ = true;
  {
    Busy busy;
    // The page gets its own scale, fitted to the printable area.
    const double dpi = printer.resolution();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Pixels become twips: at 600 dots to the inch, 4800 pixels are 11520 twips, or 8 inches. The
    // last argument, 600 / 1440, turns them back when painting.
    drawOn(painter, page.width() * 1440.0 / dpi, page.height() * 1440.0 / dpi, dpi / 1440.0);
  }
  // The members now describe the page, but the screen image was not touched, and the next
  // drawtrace() rebuilds them.
  printing_ = false;
  if (!run.end(painter)) printing::ReportPrintFailure();
}

void gpstshow::m_save_Click() {
  FileChoice c;
  c.save = true;
  c.initialDir = paths::toLocalPath(shared().settings.ChartDir);
  c.filter = QStringLiteral("Bitmaps (*.BMP)|*.BMP");
  c.defaultExt = QStringLiteral("BMP");
  QString file;
  try {
    // If the file dialog throws, the name stays empty and the save ends as if the user had
    // cancelled.
    file = databaseUi().chooseFile(c);
  } catch (...) {
  }
  if (file.isEmpty()) return;
  // Done before the test for an existing file, so that the question concerns the final name:
  // "trace" is looked up as "trace.BMP".
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".BMP");
  // Asked whenever something stands at that name, readable or not: the save replaces it.
  if (QFileInfo(file).exists() || QFileInfo(file).isSymLink()) {
    // exists() follows links and is false for one whose target is gone, hence the separate test
    // for a link.
    if (ui::ShowMessage(shared().texts.MsgBitmapfileExistsOverwrite, ui::Icon::Question, ui::Buttons::YesNo) ==
        ui::Answer::No)
      return;
  }
  // Set only after the question, so the hourglass does not show while the user is answering.
  Busy busy;
  // A copy of the picture as it stands; what is on screen stays as it was. Written beside
  // the old file and put in its place only whole, so a failed save keeps the old one.
  const QImage& image = chart_->image;
  if (!files::ReplaceFile(file, [&image](QIODevice& d) { return image.save(&d, "BMP"); }))
    ui::ShowMessage(tracetracetexts::BitmapNotWritten(file), ui::Icon::Exclamation);
}

}  // namespace bw
