/*
 * Keeps the page sizes that print jobs are laid out by in the shared main window state: measuring
 * writes them in millimetres, and each getter range-checks its value on every read.
 */
#include "logbook/printmetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPrinter>
#include <cmath>

#include "store/state.h"

namespace bw::printing {

namespace {
// Both limits are accepted; a stored page height of 0, for instance, yields 280.
float checked(float v, float low, float high, float fallback) {
  return std::isfinite(v) && v >= low && v <= high ? v : fallback;
}
}  // namespace

float PrintPageHeightMm() { return checked(shared().mainwin.PrintPageHeight, 20, 5000, 280); }
float PrintPageWidthMm() { return checked(shared().mainwin.PrintPageWidth, 20, 5000, 190); }
float PrintLineHeightMm() { return checked(shared().mainwin.PrintLineHeight, 0.5f, 100, 4.5f); }

bool MeasurePrinterMetrics(QPrinter& printer) {
  const QRectF page = printer.pageRect(QPrinter::Millimeter);
  const double dpi = printer.resolution();
  // Tested before the first write, so a failure can't leave the three values half updated.
  if (!std::isfinite(page.width()) || !std::isfinite(page.height()) || page.width() < 1 || page.height() < 1 ||
      dpi <= 0)
    return false;
  const QFontMetricsF fm(QFont(QStringLiteral("Arial")), &printer);
  auto& w = shared().mainwin;
  w.PrintPageHeight = static_cast<float>(page.height());
  // Pixels to millimetres: 100 pixels at 600 dpi give 100 * 25.4 / 600, about 4.23.
  w.PrintLineHeight = static_cast<float>(fm.boundingRect(QString(QChar(0xC4))).height() * 25.4 / dpi);
  w.PrintPageWidth = static_cast<float>(page.width());
  return true;
}

}  // namespace bw::printing
