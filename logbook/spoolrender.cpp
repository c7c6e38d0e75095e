/*
 * Draws one spooled page on a painter, replaying its line records in order through a pen that
 * carries position and font from one to the next. DrawSpoolPage loads each record into the shared
 * job's SpoolLine and hands it to a SpoolSurface, which scales millimetres to device pixels. Line
 * heights come from a fixed measuring image, not from the target device.
 */
#include "logbook/spoolrender.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace bw::printing {

QFont PageFont() {
  QFont f(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(8);
  return f;
}

namespace {

// Measured at a printer's resolution, where hinting hardly changes a size.
constexpr double kDpi = 1200;
// Built once, and only its resolution matters: 1200 / 0.0254 is about 47244 dots per metre.
const QImage& measuringDevice() {
  static const QImage device = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
    i.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
    return i;
  }();
  return device;
}

double lineHeightOf(const QFont& font) { return QFontMetricsF(font, &measuringDevice()).height() * 25.4 / kDpi; }

}  // namespace

double TextWidthMm(const QString& text, double pointSize, bool bold) {
  QFont f = PageFont();
  f.setPointSizeF(pointSize);
  f.setBold(bold);
  return QFontMetricsF(f, &measuringDevice()).horizontalAdvance(text) * 25.4 / kDpi;
}

// An empty family keeps PageFont's Arial, and a size outside 1 to 200 keeps its 8 points.
double LineHeightMm(double pointSize, bool bold, const QString& family) {
  QFont f = PageFont();
  if (!family.isEmpty()) f.setFamily(family);
  if (std::isfinite(pointSize) && pointSize >= 1 && pointSize <= 200) f.setPointSizeF(pointSize);
  f.setBold(bold);
  return lineHeightOf(f);
}

SpoolSurface::SpoolSurface(QPainter& painter) : painter_(painter), font_(PageFont()) {
  const QPaintDevice* d = painter.device();
  pxPerMmX_ = (d && d->logicalDpiX() > 0 ? d->logicalDpiX() : 96) / 25.4;
  pxPerMmY_ = (d && d->logicalDpiY() > 0 ? d->logicalDpiY() : 96) / 25.4;
}

void SpoolSurface::draw(const SpoolLineRecord& r) {
  if (r.CurrentY < 0) return;
  if (r.CurrentY != 0) y_ = r.CurrentY;
  if (r.CurrentX != 0) x_ = r.CurrentX;
  const QString name = r.FontName.trimmed();
  if (!name.isEmpty()) font_.setFamily(name);
  // A size from the file is used only when it is a size a printer can set.
  if (std::isfinite(r.FontSize) && r.FontSize >= 1 && r.FontSize <= 200) font_.setPointSizeF(r.FontSize);
  // Unlike name and size, these styles are set afresh from each record and don't carry over.
  font_.setBold(r.Bold);
  font_.setUnderline(r.Underline);
  font_.setItalic(r.Italic);
  const QFontMetricsF fm(font_, painter_.device());
  QString text = r.Text;
  int end = int(text.size());
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  text.truncate(end);
  if (!text.isEmpty()) {
    painter_.setFont(font_);
    // y_ is the top of the line while drawText takes the baseline, hence the added ascent.
    painter_.drawText(QPointF(x_ * pxPerMmX_, y_ * pxPerMmY_ + fm.ascent()), text);
    // Leaves the pen after the text, so a next record with CurrentX 0 continues on the same line.
    x_ += fm.horizontalAdvance(text) / pxPerMmX_;
  }
  if (r.EndOfLine) {
    x_ = 0;
    // The same on screen and paper, and what the spool counted when it broke the pages.
    y_ += lineHeightOf(font_);
  }
}

int DrawSpoolPage(QPainter& painter, int page, const std::function<void(int)>& afterRecord) {
  SpoolJob& s = Spool();
  const SpoolPageTable& t = s.SpoolPages;
  if (page < 1 || page > t.PageCount()) return 0;
  // A new surface for each page, so no position or font carries over from the page before.
  SpoolSurface surface(painter);
  painter.setPen(Qt::black);
  int unreadable = 0, drawn = 0;
  const SpoolPage& p = t.Pages[size_t(page - 1)];
  for (int n = p.FirstRecord; n <= p.LastRecord; ++n) {
    // Each read overwrites SpoolLine, so a page must not be drawn while a record is being composed
    // there.
    if (!SpoolReadLine(n)) {
      ++unreadable;
      continue;
    }
    surface.draw(s.SpoolLine);
    ++drawn;
    if (afterRecord) afterRecord(drawn);
  }
  return unreadable;
}

}  // namespace bw::printing
