// Printing what a window shows, scaled to one page and centred.
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <functional>

#include "bridges/KrMTsdkTools/bridgehooks.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"

namespace bw::bridge {

namespace {

std::function<bool(QPrinter&)>& printHook() {
  static std::function<bool(QPrinter&)> hook;
  return hook;
}

int roundEven(double v) { return int(std::nearbyint(v)); }

bool& printFailed() {
  static bool failed = false;
  return failed;
}

}  // namespace

void setPrintDialogHook(std::function<bool(QPrinter&)> hook) { printHook() = std::move(hook); }

PrintPlacement printPlacement(int width, int height, int pageWidth, int pageHeight) {
  PrintPlacement p;
  if (width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0) return p;
  p.landscape = height < width;
  p.scale = float(pageHeight) / float(height);
  if (double(width) * p.scale > pageWidth) {
    p.scale = float(pageWidth) / float(width);
    p.y = roundEven(pageHeight / 2.0 - height * double(p.scale) / 2.0);
  } else {
    p.x = roundEven(pageWidth / 2.0 - width * double(p.scale) / 2.0);
  }
  p.width = roundEven(width * double(p.scale));
  p.height = roundEven(height * double(p.scale));
  return p;
}

}  // namespace bw::bridge

extern "C" void KrPrintScreen(intptr_t window, int32_t width, int32_t height) {
  using namespace bw::bridge;
  printFailed() = false;
  auto* w = reinterpret_cast<QWidget*>(window);
  // Nothing to print: no window or an empty area.
  if (!w || width <= 0 || height <= 0) return;
  QImage picture = w->grab(QRect(0, 0, width, height)).toImage().convertToFormat(QImage::Format_RGB32);

  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(height < width ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (auto& hook = printHook()) {
    if (!hook(printer)) return;
  } else {
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  printer.setPageOrientation(height < width ? QPageLayout::Landscape : QPageLayout::Portrait);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const PrintPlacement place = printPlacement(width, height, page.width(), page.height());

  QWidget waiting(nullptr, Qt::FramelessWindowHint | Qt::Dialog);
  waiting.setFixedSize(200, 100);
  auto* panel = new QFrame(&waiting);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setGeometry(0, 0, 200, 100);
  auto* label = new QLabel("Printing...", panel);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->move(70, 46);
  if (QScreen* s = QGuiApplication::primaryScreen()) waiting.move(s->geometry().center() - waiting.rect().center());
  waiting.show();
  QCoreApplication::processEvents();

  // One scaled pass: no seams between pieces and nothing beyond the picture's own area.
  QPainter painter;
  if (!painter.begin(&printer)) {
    printFailed() = true;
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRect(place.x, place.y, place.width, place.height), picture);
  if (!painter.end() || printer.printerState() == QPrinter::Error) printFailed() = true;
}

extern "C" int32_t KrPrintScreenFailed() { return bw::bridge::printFailed() ? 1 : 0; }
