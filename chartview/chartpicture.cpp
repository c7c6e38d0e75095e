/*
 * Shows a chart image in a widget and draws over it overlays held in twips, which are divided down
 * to pixels while painting. The overlay members are public and plain, so whoever changes one must
 * also ask for update() or updateTwips(). paintEvent() works from back to front: chart, first part
 * of the items, circles, lines and radar shapes, then the remaining items. While dark.visible is
 * set it takes the night copy of the image and passes overlay colours through shown().
 */
#include "chartview/chartpicture.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "chartview/nightpalette.h"
#include "chartview/screenconvert.h"

namespace bw {

ChartPicture::ChartPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chart"));
  // Qt no longer clears the background first, so paintEvent() has to cover the whole exposed
  // rectangle itself, even with no picture set.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
}

void ChartPicture::setPicture(QImage image) {
  picture_ = std::move(image);
  // nightPicture() rebuilds only a null copy, so without this reset the night view would go on
  // showing the former chart.
  night_ = QImage();
  update();
}

const QImage& ChartPicture::nightPicture() {
  if (night_.isNull() && !picture_.isNull()) night_ = NightPictureOf(picture_);
  return night_;
}

QColor ChartPicture::shown(const QColor& c) const { return dark.visible ? NightOverlayColour(c) : c; }

void ChartPicture::setSizeTwips(double width, double height) {
  widthTwips_ = width;
  heightTwips_ = height;
  // 1510 twips give 100.67 and so 101 pixels. The floor of one pixel keeps width() and height()
  // usable as divisors in paintEvent().
  resize(std::max(1, static_cast<int>(std::lround(width / kTwipsPerPixel))),
         std::max(1, static_cast<int>(std::lround(height / kTwipsPerPixel))));
}

void ChartPicture::updateTwips(const QRectF& twips) {
  const QRectF px(twips.x() / kTwipsPerPixel, twips.y() / kTwipsPerPixel, twips.width() / kTwipsPerPixel,
                  twips.height() / kTwipsPerPixel);
  // The margin leaves room for pens and smoothed edges, which reach past the bare geometry: 100 to
  // 400 twips is 6.67 to 26.67 pixels, widened to 6 to 27 and then to 2 to 31.
  update(px.toAlignedRect().adjusted(-4, -4, 4, 4));
}

namespace {

void DrawLine(QPainter& p, const OverlayLine& l, const QColor& colour) {
  if (!l.visible) return;
  QPen pen(colour, std::max(1, l.width), l.style);
  p.setPen(pen);
  const double s = 1.0 / kTwipsPerPixel;
  // The end points are scaled, not the painter, so the pen width stays in pixels.
  p.drawLine(QLineF(l.line.p1() * s, l.line.p2() * s));
}

void DrawShape(QPainter& p, const OverlayShape& c, const QColor& colour) {
  if (!c.visible) return;
  p.setPen(QPen(colour, std::max(1, c.width), c.style));
  p.setBrush(Qt::NoBrush);
  const double s = 1.0 / kTwipsPerPixel;
  p.drawEllipse(QRectF(c.rect.topLeft() * s, c.rect.size() * s));
}

}  // namespace

CrosshairLine::CrosshairLine(const QString& name, QWidget* parent) : QFrame(parent) {
  setObjectName(name);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CrosshairLine::setLook(const QColor& colour, bool inverse) {
  colour_ = colour;
  inverse_ = inverse;
  update();
}

void CrosshairLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (inverse_) {
    // Drawn over the chart already painted beneath: every pixel turns to its inverse.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    // This mode ignores the source, so the black has no effect on the result.
    p.fillRect(rect(), Qt::black);
  } else {
    p.fillRect(rect(), colour_);
  }
}

void ChartPicture::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect exposed = event->rect();
  const QImage& picture = dark.visible ? nightPicture() : picture_;
  if (picture.isNull()) {
    p.fillRect(exposed, dark.visible ? QColor::fromRgb(NightChartPixel(qRgb(255, 255, 255))) : QColor(Qt::white));
  } else if (picture.size() == size()) {
    p.drawImage(exposed.topLeft(), picture, exposed);
  } else {
    // Stretched: only the source part under the exposed rectangle is scaled.
    const double sx = static_cast<double>(picture.width()) / width();
    const double sy = static_cast<double>(picture.height()) / height();
    const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx, exposed.height() * sy);
    // Smoothing is left off once either direction enlarges: an 800 pixel picture on a 1600 pixel
    // widget gives sx 0.5 and keeps hard pixel edges.
    p.setRenderHint(QPainter::SmoothPixmapTransform, sx < 1 || sy < 1 ? false : true);
    p.drawImage(QRectF(exposed), picture, source);
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  const double s = 1.0 / kTwipsPerPixel;
  // At night the overlays take their night colours over the dimmed chart. Items placed
  // after the night mark lie over the vessel's lines.
  const auto colour = [this](const QColor& c) { return shown(c); };
  items.paint(p, exposed, 0, items.shadeIndex(), colour);
  for (const auto& c : circles) {
    p.setPen(QPen(shown(c.color), std::max(1, c.width)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c.centre * s, c.radius * s, c.radius * s);
  }
  for (const OverlayLine* l : {&c_line, &m_line, &t_line, &w_line, &d_line}) DrawLine(p, *l, shown(l->color));
  for (const auto& l : Line1) DrawLine(p, l, shown(l.color));
  if (cur.visible && !cur.picture.isNull())
    p.drawImage(QRectF(cur.rect.topLeft() * s, cur.rect.size() * s), cur.picture);
  DrawShape(p, cursor, shown(cursor.color));
  DrawShape(p, range, shown(range.color));
  DrawLine(p, cursorline, shown(cursorline.color));
  DrawLine(p, ole_line, shown(ole_line.color));
  for (const auto& l : rlines) DrawLine(p, l, shown(l.color));
  items.paint(p, exposed, items.shadeIndex(), items.size(), colour);
}

bool ChartPicture::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int hit = items.hitTest(QPointF(help->pos()) * kTwipsPerPixel);
    const QString tip = hit >= 0 ? items.at(hit).toolTip : QString();
    if (tip.isEmpty()) {
      QToolTip::hideText();
      // An ignored tooltip event is offered to the parent widget, which may have a tip of its own.
      e->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
  }
  return QWidget::event(e);
}

}  // namespace bw
