// Opening the current chart by its kind, library charts (tile blocks), and the zoom.
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "chartview/calibration.h"
#include "chartview/chartchoice.h"
#include "chartview/chartkind.h"
#include "chartview/chartlayout.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/pcxpicture.h"
#include "chartview/rulers.h"
#include "chartview/screenconvert.h"
#include "chartview/sdkbridge.h"
#include "chartview/zoomsteps.h"
#include "nmea/readings.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/yield.h"
#include "store/files.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

constexpr int kTpp = kTwipsPerPixel;

// A failure while a chart loads, with the program's error number for the error box.
struct LoadError : std::runtime_error {
  long number;
  LoadError(long n, const QString& what) : std::runtime_error(what.toStdString()), number(n) {}
};

bool IsRegularFile(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QImage ReadPicture(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) throw LoadError(481, reader.errorString());  // invalid picture
  return image;
}

}  // namespace

const void* gpschart::FHdrPtr() const { return fhdr_; }

void gpschart::showTracksheet() {
  auto& c = shared().chart;
  c.TracksheetShown = true;
  if (auto* list = window()->findChild<QComboBox*>(QStringLiteral("chartslist"))) {
    const QSignalBlocker block(list);
    list->setCurrentIndex(-1);
  }
  chart_->clearPicture();
  // Twice the window's size, so the vessel can move before the sheet follows it.
  chart_->setSizeTwips(2.0 * outer()->width() * kTpp, 2.0 * outer()->height() * kTpp);
}

void gpschart::scaleCalibrationByZoom() {
  auto& cal = shared().chart.ChartCal;
  const float z = shared().chart.ZoomFactor;
  cal.x1 *= z, cal.y1 *= z, cal.x2 *= z, cal.y2 *= z, cal.x3 *= z, cal.y3 *= z;
  cal.milelat *= z;
  cal.milelon *= z;
}

// A library chart's north as its geo-reference draws it: the row's reference points are
// not needed (and may be absent), so the angle is taken from the chart itself at its
// middle, from the picture point one minute north of it.
void gpschart::computeSdkAngle() {
  auto& c = shared().chart;
  c.ChartCal.Angle = 0;
  if (!c.ChartBySdk || !fhdr_) return;
  if (const auto a = sdk::NorthAngle(fhdr_, block_.chartWidth / 2.0, block_.chartHeight / 2.0)) c.ChartCal.Angle = *a;
}

void gpschart::loadCalibration() {
  auto& c = shared().chart;
  const bool ok = LoadChartCalibration(c.TracksheetShown || !row_ ? nullptr : &*row_);
  if (c.ChartBySdk) computeSdkAngle();
  if (!ok && !c.TracksheetShown) {
    // The picture is shown, but nothing can be placed on it.
    ui::ShowMessage(shared().texts.MsgErrorBadCalibrationInfo + QStringLiteral(" : ") + c.ChartName,
                    ui::Icon::Exclamation);
  }
}

void gpschart::OpenCurrentChart() {
  auto& c = shared().chart;
  const auto& t = shared().texts;
  c.RequestLoadChart = false;
  // A chart opened shows the vessel again, whatever view the user had on the last one.
  viewMovedByUser_ = false;
  showBusy(true);
  timer1_->stop();
  timer2_->stop();
  ui::YieldFor(this, QEventLoop::ExcludeUserInputEvents);
  hidePicture();

  c.ChartBySdk = false;
  c.ChartIsMarvessa = false;
  c.SdkOriginX = 0;
  c.SdkOriginY = 0;
  c.FHdrPtr = nullptr;
  c.ZoomFactor = 1.0f;
  c.CalibrationOk = true;

  holdTilePainting(true);
  c.ChartName = c.ChartName.trimmed().left(50);
  const QString name = c.ChartName;
  bool sheet = name.isEmpty() || name == t.WordTracksheet;
  QString path;
  row_.reset();

  if (!sheet) {
    // Among charts spelt alike the one asked for by its key, where the chooser knew it.
    row_ = FindChartRow(name, c.ChartId);
    if (row_) {
      // The key is the row's that opens: one a chooser left behind with a new name (the
      // settings' last chart) would be taken by the automatic choice for the chart shown.
      c.ChartId = row_->chart;
    } else {
      // A name the catalogue does not hold (deleted, or a damaged row): the sheet.
      ui::ShowMessage(t.MsgChartDoesNotExist + QStringLiteral(" : ") + name, ui::Icon::Exclamation);
      c.ChartName.clear();
      c.ChartId = -1;
      sheet = true;
    }
  }
  if (!sheet) {
    const auto& s = shared().settings;
    if (row_->scale == QLatin1String("TidoraChart")) {
      path = TidoraChartPath(s.TidoraPath, s.TidoraParameter, row_->bitmap, s.TidoraWindSpeed, s.TidoraWindDir);
    } else {
      path = row_->bitmap;
    }
    QString local = paths::resolveExisting(path);
    QFile probe(local);
    // Only a plain file is opened: a pipe or device of the chart's name would block the
    // opening (and the program) until something writes to it.
    if (local.isEmpty() || !IsRegularFile(local) || !probe.open(QIODevice::ReadOnly)) {
      ui::ShowMessage(MissingChartFileMessage(path), ui::Icon::Exclamation);
      RememberChartFailed(row_->chart, row_->bitmap);
      c.ChartName.clear();
      c.ChartId = -1;
      sheet = true;
    } else {
      probe.close();
      c.TracksheetShown = false;
      chartPath_ = path;
      if (auto* list = window()->findChild<QComboBox*>(QStringLiteral("chartslist"))) {
        const QSignalBlocker block(list);
        // By key: the name asked for may differ from the row's in blanks or case.
        const int at = list->findData(row_->chart);
        if (at >= 0) list->setCurrentIndex(at);
      }
      c.RequestLoadChart = false;
      const ChartKind kind = DecideChartKind(path, row_->bsb);
      c.ChartBySdk = kind == ChartKind::Sdk;
      c.ChartIsMarvessa = kind == ChartKind::Marvessa;
      try {
        switch (kind) {
          case ChartKind::Sdk:
            loadbsbchart(local);
            if (!fhdr_) throw LoadError(0, QString());  // the bridge said why
            KrZoomBSB();
            KrPanBSB(QStringLiteral("C"));
            KrUpdateBSB(true);
            break;
          case ChartKind::Picture:
          case ChartKind::ImageBox: {
            QImage image = ReadPicture(local);
            chart_->setSizeTwips(image.width() * kTpp, image.height() * kTpp);
            chart_->setPicture(std::move(image));
            break;
          }
          case ChartKind::Marvessa:
            if (const auto f = marvessa_.Draw(*chart_, local, VesselShown().lat, VesselShown().lon))
              throw LoadError(f->number, f->description);  // number 0: the user has been told
            break;
        }
        ForgetChartFailed(row_->chart);
      } catch (const LoadError& e) {
        if (e.number != 0) ShowErrorMessage(e.number, QString::fromStdString(e.what()));
        RememberChartFailed(row_->chart, row_->bitmap);
        showBusy(false);
        showBusy(true);
        c.ChartBySdk = false;
        c.ChartIsMarvessa = false;
        c.FHdrPtr = nullptr;
        sheet = true;
      }
    }
  }
  if (sheet) showTracksheet();

  c.ChartBaseWidth = chart_->widthTwips() / c.ZoomFactor;
  c.ChartBaseHeight = chart_->heightTwips() / c.ZoomFactor;
  loadCalibration();
  if (c.ClickCount > 1) {
    for (int i = 0; i < c.ClickCount && i < static_cast<int>(c.ClickLat.size()); ++i) {
      LatLonToPicture(static_cast<float>(c.ClickLat[i]), static_cast<float>(c.ClickLon[i]), c.ClickX[i], c.ClickY[i]);
    }
  }
  sizeRulers();
  LayoutChartWindow();
  drawrulers();
  showBusy(false);
  if (!c.TracksheetShown) RedrawOverlays();
  currentposition(false);
  holdTilePainting(false);
  showPicture();
  timer2_->start();
  timer1_->start();

  // Palette displays show metafiles in their own colours; every other chart can take the
  // night palette.
  UseNightPalette = ExtensionPart(path).toUpper() == QLatin1String(".WMF") ? false : PaletteMode;
  CreateNightPalette();
  if (shared().mainwin.menuChecked(QStringLiteral("e_night"))) SetNightPalette();
}

void gpschart::sizeRulers() {
  // The strips reach 384 twips beyond the picture.
  hruler_->resize(static_cast<int>((chart_->widthTwips() + 384) / kTpp), kRulerThickness / kTpp);
  vruler_->resize(kRulerThickness / kTpp, static_cast<int>((chart_->heightTwips() + 384) / kTpp));
}

// After a tiled chart's block was painted at the zoom in force: the calibration at that
// zoom and the layout for the new picture.
void gpschart::afterMarvessaDrawing() {
  loadCalibration();
  scaleCalibrationByZoom();
  sizeRulers();
  LayoutChartWindow();
  RedrawOverlays();
}

void gpschart::MoveMarvessa() {
  if (marvessa_.AtChartEdge(SearchDirection)) {
    searchnext();
    return;
  }
  showBusy(true);
  const bool ok = marvessa_.Redraw(*chart_, paths::resolveExisting(chartPath_), PointerLat, PointerLon);
  showBusy(false);
  if (!ok) return;
  viewMovedByUser_ = true;
  afterMarvessaDrawing();
  // The block moved under the vessel: its lines move with the symbol.
  drawVessel();
}

// ---------------------------------------------------------------------------------------
// Library charts

void gpschart::loadbsbchart(const QString& filename) {
  auto& c = shared().chart;
  if (SdkChartHandle != 0) {
    sdk::Close(SdkChartHandle);
    SdkChartHandle = 0;
    fhdr_ = nullptr;
    c.FHdrPtr = nullptr;
  }
  sdk::ChartInfo info;
  int32_t handle = 0;
  const void* header = nullptr;
  const int32_t result = sdk::Open(filename, handle, header, info);
  if (result < 0 || header == nullptr || info.tileWidth <= 0 || info.tileHeight <= 0) {
    if (result >= 0 && handle != 0) sdk::Close(handle);
    SdkChartHandle = 0;
    fhdr_ = nullptr;
    c.FHdrPtr = nullptr;
    QString text = shared().texts.MsgCannotLoadBSBChart;
    const QString why = sdk::LastError();
    if (!why.isEmpty()) text += QStringLiteral(" : ") + why;
    ui::ShowMessage(text, ui::Icon::Exclamation);
    return;
  }
  SdkChartHandle = handle;
  fhdr_ = header;
  c.FHdrPtr = header;
  SdkChartPath = filename;
  SdkChartKind = info.kind;
  SdkChartPalette = sdk::Palette(handle);
  block_ = SdkTileBlock{};
  block_.tileWidth = info.tileWidth;
  block_.tileHeight = info.tileHeight;
  block_.tilesAcross = info.tilesAcross;
  block_.tilesDown = info.tilesDown;
  block_.chartWidth = info.width;
  block_.chartHeight = info.height;
  c.SdkOriginX = 0;
  c.SdkOriginY = 0;
}

void gpschart::KrZoomBSB() {
  ZoomTileBlock(block_, outer()->width() * kTpp, outer()->height() * kTpp, shared().chart.ZoomFactor);
}

void gpschart::KrPanBSB(const QString& d) {
  auto& c = shared().chart;
  PanTileBlock(block_, d, ScreenPointX, ScreenPointY, c.ZoomFactor);
  c.SdkOriginX = block_.originX;
  c.SdkOriginY = block_.originY;
}

bool gpschart::movebsb(const QString& d) {
  const SdkTileBlock before = block_;
  KrPanBSB(d);
  const bool moved = before.firstCol != block_.firstCol || before.firstRow != block_.firstRow ||
                     before.shownCols != block_.shownCols || before.shownRows != block_.shownRows;
  if (moved && (d == QLatin1String("U") || d == QLatin1String("D") || d == QLatin1String("L") ||
                d == QLatin1String("R")))
    viewMovedByUser_ = true;
  KrUpdateBSB(d == QLatin1String("Z") || moved);
  return moved;
}

void gpschart::KrUpdateBSB(bool ReloadTiles) {
  auto& c = shared().chart;
  const PaintingHeldBack held(outer());
  if (ReloadTiles) {
    hidePicture();
    const QSize shown = shownBlockSize();
    chart_->setSizeTwips(static_cast<double>(shown.width()) * kTpp, static_cast<double>(shown.height()) * kTpp);
    sizeRulers();
    LayoutChartWindow();
    // While a zoom or an opening still moves the block, its tiles are painted once at
    // the end, for the block that is finally shown.
    if (tilePaintHeld_ > 0) {
      tilesPending_ = true;
    } else {
      paintTileBlock();
    }
    showPicture();
    // The block shows other chart pixels now: the graduation moves with them.
    drawrulers();
  }
  RedrawOverlays();
  drawVessel();
  (void)c;
}

QSize gpschart::shownBlockSize() const {
  const double zoom = shared().chart.ZoomFactor;
  return {std::max(1, ShownBlockWidth(block_, zoom)), std::max(1, ShownBlockHeight(block_, zoom))};
}

void gpschart::paintTileBlock() {
  tilesPending_ = false;
  showBusy(true);
  // The picture of the last block is painted over when it has the same size: no new
  // screen-sized buffer for every zoom step or pan.
  QImage mosaic = chart_->takePicture();
  const QSize size = shownBlockSize();
  if (mosaic.size() != size || mosaic.format() != QImage::Format_RGB32) mosaic = QImage(size, QImage::Format_RGB32);
  mosaic.fill(Qt::white);
  chart_->setPicture(std::move(mosaic));
  if (SdkChartKind == 5) {
    KrDrawPCX();
  } else {
    KrDrawBSB();
  }
  showBusy(false);
}

void gpschart::holdTilePainting(bool hold) {
  if (hold) {
    ++tilePaintHeld_;
    return;
  }
  if (tilePaintHeld_ > 0 && --tilePaintHeld_ == 0 && tilesPending_) {
    if (shared().chart.ChartBySdk && SdkChartHandle != 0) {
      paintTileBlock();
    } else {
      tilesPending_ = false;
    }
  }
}

bool gpschart::paintTiles(QPainter& painter, bool pcxFiles, int firstCol, int firstRow, int cols, int rows,
                          double stepX, double stepY) const {
  if (!pcxFiles) {
    for (int i = 0; i < rows; ++i) {
      const TileSpan y = TileSpanAt(i, stepY);
      for (int k = 0; k < cols; ++k) {
        const TileSpan x = TileSpanAt(k, stepX);
        sdk::DrawTile(SdkChartHandle, firstCol + k, firstRow + i, SdkChartPalette, painter, block_.tileWidth,
                      block_.tileHeight, x.start, y.start, x.length, y.length);
      }
    }
    return true;
  }
  // The tiles lie in a folder beside "CHARTHDR" named after the header file.
  const QString dir = GetDirectoryPart(SdkChartPath);
  QString base = GetFileNamePart(SdkChartPath);
  const int dot = base.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) base = base.left(dot);
  const QString folder = dir.left(std::max<qsizetype>(0, dir.size() - 9)) + base + QLatin1Char('/');
  for (int i = 0; i < rows; ++i) {
    const TileSpan y = TileSpanAt(i, stepY);
    for (int k = 0; k < cols; ++k) {
      // Each tile is read where it lies, under its own name.
      const QString tile = paths::resolveExisting(folder + sdk::PcxTileName(firstCol + k, firstRow + i, fhdr_));
      const QImage picture = tile.isEmpty() ? QImage() : ReadChartPicture(tile);
      if (picture.isNull()) return false;  // a tile that cannot be read stops the painting
      const TileSpan x = TileSpanAt(k, stepX);
      painter.drawImage(QRect(x.start, y.start, x.length, y.length), picture);
    }
  }
  return true;
}

void gpschart::KrDrawBSB() { paintShownBlock(false); }

void gpschart::KrDrawPCX() { paintShownBlock(true); }

void gpschart::paintShownBlock(bool pcxFiles) {
  const double zoom = shared().chart.ZoomFactor;
  // Painted in place: the picture is taken from the window and given back, never copied.
  QImage image = chart_->takePicture();
  {
    QPainter painter(&image);
    paintTiles(painter, pcxFiles, block_.firstCol, block_.firstRow, block_.shownCols, block_.shownRows,
               zoom * block_.tileWidth, zoom * block_.tileHeight);
  }
  chart_->setPicture(std::move(image));
}

// ---------------------------------------------------------------------------------------
// Zoom

void gpschart::hidePicture() {
  // A hidden widget hands the keyboard on along the focus chain, out of the chart window
  // (to the toolbar's chart list): the window itself keeps it while the picture is away.
  if (window()->focusWidget() == chart_) {
    pictureHadFocus_ = true;
    setFocus(Qt::OtherFocusReason);
  }
  chart_->hide();
}

void gpschart::showPicture() {
  chart_->show();
  chart_->lower();
  // Not taken back when the user has put the keyboard elsewhere meanwhile.
  if (pictureHadFocus_ && window()->focusWidget() == this) chart_->setFocus(Qt::OtherFocusReason);
  pictureHadFocus_ = false;
}

void gpschart::scrollToCentre(double lat, double lon) {
  float px = 0, py = 0;
  LatLonToPicture(static_cast<float>(lat), static_cast<float>(lon), px, py);
  const auto place = [](QScrollBar* bar, double twips) {
    const double v = std::clamp(twips / kTpp - bar->pageStep() / 2.0, 0.0, static_cast<double>(bar->maximum()));
    bar->setValue(static_cast<int>(RoundToWhole(v)));
  };
  place(hscroll_, px);
  place(vscroll_, py);
}

void gpschart::ZoomChart() {
  auto& c = shared().chart;
  const VesselPoint vessel = VesselShown();
  const int request = c.ZoomRequest;
  c.ZoomRequest = 0;
  if (request == 0) return;
  const float previous = c.ZoomFactor;
  const bool fit = request == -1;
  // The picture drawn again at the scale it has (a redraw of a zoomed chart): a view the
  // user moved stays where it is, centred where it was.
  const bool keepView = !fit && keepsUsersView() && ZoomFactorOfRequest(request) == previous;
  const PaintingHeldBack held(outer());
  holdTilePainting(true);
  double centreLat = 0, centreLon = 0;
  switch (keepView ? 1 : shared().settings.ZoomMode) {
    case 0:
      centreLat = vessel.lat, centreLon = vessel.lon;
      break;
    case 1: {
      // The middle of the view (on a tiled chart counted from the whole chart's corner).
      const float x = static_cast<float>((hscroll_->pageStep() / 2.0 + hscroll_->value()) * kTpp);
      const float y = static_cast<float>((vscroll_->pageStep() / 2.0 + vscroll_->value()) * kTpp);
      PictureToLatLon(x, y, centreLat, centreLon);
      break;
    }
    case 2:
      centreLat = PointerLat, centreLon = PointerLon;
      break;
    default:
      break;
  }
  showBusy(true);
  try {
    float factor = fit ? 0.0f : ZoomFactorOfRequest(request);
    if (fit) {
      // The whole chart's width: a library or tiled chart's picture holds only a block.
      double base = c.ChartBaseWidth;
      if (c.ChartBySdk) {
        base = static_cast<double>(block_.chartWidth) * kTpp;
      } else if (c.ChartIsMarvessa && marvessa_.header().ImageWidth > 0) {
        base = static_cast<double>(marvessa_.header().ImageWidth) * kTpp;
      }
      if (!(base > 0)) throw LoadError(11, QStringLiteral("Division by zero"));
      // The width the viewport shows beside its scroll bar, so that both edges are in view.
      const int visible =
          std::max(kTpp, VisiblePictureWidth(outer()->width() * kTpp, shared().settings.ShowRulers));
      factor = FitZoomFactor(visible / base);
    }
    c.ZoomFactor = factor;
    if (c.ChartBySdk) {
      if (!fhdr_) throw LoadError(91, QStringLiteral("Object variable not set"));
      double x = 0, y = 0;
      sdk::LatLonToXY(centreLat, centreLon, fhdr_, x, y);
      KrZoomBSB();
      if (!keepView) {
        block_.firstCol = static_cast<int>(x / block_.tileWidth) + 1 - block_.shownCols / 2;
        block_.firstRow = static_cast<int>(y / block_.tileHeight) + 1 - block_.shownRows / 2;
      }
      PanTileBlock(block_, QString(), 0, 0, c.ZoomFactor);  // clamps and sets the origin
      c.SdkOriginX = block_.originX;
      c.SdkOriginY = block_.originY;
      KrUpdateBSB(true);
    } else if (c.ChartIsMarvessa) {
      hidePicture();
      // A new block around the centre at the new scale.
      if (const auto f = marvessa_.Draw(*chart_, paths::resolveExisting(chartPath_), centreLat, centreLon))
        throw LoadError(f->number, f->description);
      loadCalibration();
      scaleCalibrationByZoom();
      sizeRulers();
      LayoutChartWindow();
      scrollToCentre(centreLat, centreLon);
    } else {
      hidePicture();
      if (!c.TracksheetShown) {
        chart_->setSizeTwips(c.ZoomFactor * c.ChartBaseWidth, c.ZoomFactor * c.ChartBaseHeight);
        sizeRulers();
        LayoutChartWindow();
      }
      loadCalibration();
      scaleCalibrationByZoom();
    }
    TrackPenUp = true;
    drawrulers();
    if (!c.TracksheetShown) RedrawOverlays();
    currentposition(!keepView);
  } catch (const LoadError& e) {
    if (e.number != 0) ShowErrorMessage(e.number, QString::fromStdString(e.what()));
    // The picture on screen stays, with the zoom and calibration it was drawn at.
    c.ZoomFactor = previous;
    if (c.ChartIsMarvessa) {
      if (marvessa_.MarvessaZoomDivisor() > 0) c.ZoomFactor = static_cast<float>(1.0 / marvessa_.MarvessaZoomDivisor());
      loadCalibration();
      scaleCalibrationByZoom();
    } else if (!c.ChartBySdk) {
      chart_->setSizeTwips(c.ZoomFactor * c.ChartBaseWidth, c.ZoomFactor * c.ChartBaseHeight);
      loadCalibration();
      scaleCalibrationByZoom();
    }
  }
  holdTilePainting(false);
  showPicture();
  showBusy(false);
}

}  // namespace bw
