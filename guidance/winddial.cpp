#include "guidance/winddial.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

#include "guidance/instrumentvalues.h"
#include "store/nightcues.h"

namespace bw {

namespace {
constexpr double kTwips = 15;  // twips to a pixel
}

WindDial::WindDial(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Picture1"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

double WindDial::radiusTwips() const { return width() * kTwips / 2 - 350; }

void WindDial::setRelative(bool relative) {
  relative_ = relative;
  dial_ = QImage();
  clearArrow();
}

void WindDial::clearArrow() {
  arrowX_ = arrowY_ = -1;
  update();
}

void WindDial::setArrow(float angle) {
  const double cx = width() * kTwips / 2, cy = height() * kTwips / 2;
  const DialPoint end = DialPointAt(cx, cy, angle, radiusTwips() - 100);
  if (end.x == arrowX_ && end.y == arrowY_) return;
  arrowX_ = end.x;
  arrowY_ = end.y;
  update();
}

void WindDial::resizeEvent(QResizeEvent* event) {
  // A new size draws the dial afresh; the next refresh puts the arrow back.
  dial_ = QImage();
  arrowX_ = arrowY_ = -1;
  QWidget::resizeEvent(event);
}

void WindDial::changeEvent(QEvent* event) {
  // The night screen switched: the dial is drawn again in the colours of the moment.
  if (event->type() == QEvent::PaletteChange) {
    dial_ = QImage();
    update();
  }
  QWidget::changeEvent(event);
}

void WindDial::drawDial() {
  dial_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  dial_.fill(palette().color(QPalette::Window));
  QPainter p(&dial_);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(1 / kTwips, 1 / kTwips);
  const double cx = width() * kTwips / 2, cy = height() * kTwips / 2, r = radiusTwips();
  if (r <= 0) return;
  const QColor ink = palette().color(QPalette::WindowText);
  p.setPen(QPen(ink, kTwips));
  const QColor disc = ShownColour(Qt::white);
  p.setBrush(disc);
  p.drawEllipse(QPointF(cx, cy), r, r);
  auto line = [&](float angle, double from, double to) {
    const DialPoint a = DialPointAt(cx, cy, angle, from), b = DialPointAt(cx, cy, angle, to);
    p.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
  };
  if (relative_) {
    // Close-hauled sectors: starboard green, port red.
    p.setPen(QPen(CueColour(QColor(0, 255, 0), disc), kTwips));
    line(30, 0, r - 100);
    line(60, 0, r - 100);
    p.setPen(QPen(CueColour(QColor(255, 0, 0), disc), kTwips));
    line(300, 0, r - 100);
    line(330, 0, r - 100);
  }
  p.setPen(QPen(ink, kTwips));
  for (int a = 0; a < 360; a += 30) line(float(a), r, r - 100);
  for (int a = 0; a < 360; a += 5) line(float(a), r, r - 50);
  // Labels: the top left of each at (x - 100, y - 50) of its point 200 outside the circle.
  p.resetTransform();
  QFont f = font();
  f.setPixelSize(10);
  p.setFont(f);
  for (int a = 0; a < 360; a += 30) {
    const DialPoint at = DialPointAt(cx, cy, float(a), r + 200);
    const QPointF topLeft((at.x - 100) / kTwips, (at.y - 50) / kTwips);
    p.drawText(QRectF(topLeft, QSizeF(40, 14)), Qt::AlignLeft | Qt::AlignTop, DialLabel(a, relative_));
  }
}

void WindDial::paintEvent(QPaintEvent*) {
  if (dial_.size() != size()) drawDial();
  QImage shown = dial_;
  if (arrowX_ != -1 || arrowY_ != -1) {
    // White in exclusive-or: the inverse of whatever lies under the arrow; by night the
    // red of white, which inverts the red the dial is drawn in and adds no other colour.
    QPainter a(&shown);
    a.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    a.setPen(QPen(ShownColour(Qt::white), 2));
    a.drawLine(QPointF(width() / 2.0, height() / 2.0), QPointF(arrowX_ / kTwips, arrowY_ / kTwips));
  }
  QPainter p(this);
  p.drawImage(0, 0, shown);
}

}  // namespace bw
