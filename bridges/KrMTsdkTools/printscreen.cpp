// Printing what a window shows, scaled to one page and centred.
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include "bridges/KrMTsdkTools/bridgehooks.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"
#include "platform/print/printers.h"

namespace bw::bridge {

namespace {

int roundEven(double v) { return int(std::nearbyint(v)); }

bool& printFailed() {
  static bool failed = false;
  return failed;
}

}  // namespace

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

  // The default printer with its paper; the dialog offers every printer, the PDF file too.
  std::unique_ptr<QPrinter> made = bw::print::MakePrinter();
  QPrinter& printer = *made;
  printer.setPageLayout(bw::print::ProgramPrinter().pageLayout());
  printer.setPageOrientation(height < width ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!bw::print::PrintDialog(printer, nullptr)) return;
  // A cancelled save dialog of the PDF printer prints nothing, like a cancelled print dialog.
  if (!bw::print::ChooseOutputFile(printer, w->windowTitle())) return;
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
  bw::print::PrintRun run(printer);
  QPainter painter;
  if (!run.begin(painter)) {
    printFailed() = true;
    return;
  }
  QPrinter& out = run.printer();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // A printer that makes no copies itself (the PDF file) gets each copy as a page of its own.
  const int copies = out.supportsMultipleCopies() ? 1 : std::clamp(out.copyCount(), 1, 999);
  for (int copy = 0; copy < copies; ++copy) {
    if (copy > 0 && !out.newPage()) {
      printFailed() = true;
      break;
    }
    painter.drawImage(QRect(place.x, place.y, place.width, place.height), picture);
  }
  if (printFailed())
    run.abandon(painter);
  else if (!run.end(painter))
    printFailed() = true;
}

extern "C" int32_t KrPrintScreenFailed() { return bw::bridge::printFailed() ? 1 : 0; }
