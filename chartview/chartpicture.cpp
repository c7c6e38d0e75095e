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
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
}

void ChartPicture::setPicture(QImage image) {
  picture_ = std::move(image);
  update();
}

void ChartPicture::setSizeTwips(double width, double height) {
  widthTwips_ = width;
  heightTwips_ = height;
  resize(std::max(1, static_cast<int>(std::lround(width / kTwipsPerPixel))),
         std::max(1, static_cast<int>(std::lround(height / kTwipsPerPixel))));
}

void ChartPicture::updateTwips(const QRectF& twips) {
  const QRectF px(twips.x() / kTwipsPerPixel, twips.y() / kTwipsPerPixel, twips.width() / kTwipsPerPixel,
                  twips.height() / kTwipsPerPixel);
  update(px.toAlignedRect().adjusted(-4, -4, 4, 4));
}

namespace {

void DrawLine(QPainter& p, const OverlayLine& l) {
  if (!l.visible) return;
  QPen pen(l.color, std::max(1, l.width), l.style);
  p.setPen(pen);
  const double s = 1.0 / kTwipsPerPixel;
  p.drawLine(QLineF(l.line.p1() * s, l.line.p2() * s));
}

void DrawShape(QPainter& p, const OverlayShape& c) {
  if (!c.visible) return;
  p.setPen(QPen(c.color, std::max(1, c.width), c.style));
  p.setBrush(Qt::NoBrush);
  const double s = 1.0 / kTwipsPerPixel;
  p.drawEllipse(QRectF(c.rect.topLeft() * s, c.rect.size() * s));
}

}  // namespace

void ChartPicture::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect exposed = event->rect();
  if (picture_.isNull()) {
    p.fillRect(exposed, Qt::white);
  } else if (picture_.size() == size()) {
    p.drawImage(exposed.topLeft(), picture_, exposed);
  } else {
    // Stretched: only the source part under the exposed rectangle is scaled.
    const double sx = static_cast<double>(picture_.width()) / width();
    const double sy = static_cast<double>(picture_.height()) / height();
    const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx, exposed.height() * sy);
    p.setRenderHint(QPainter::SmoothPixmapTransform, sx < 1 || sy < 1 ? false : true);
    p.drawImage(QRectF(exposed), picture_, source);
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  const double s = 1.0 / kTwipsPerPixel;
  // The overlay pass draws under the night shade up to the shade's place, over it after.
  items.paint(p, exposed, 0, items.shadeIndex());
  for (const auto& c : circles) {
    p.setPen(QPen(c.color, std::max(1, c.width)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c.centre * s, c.radius * s, c.radius * s);
  }
  DrawLine(p, c_line);
  DrawLine(p, m_line);
  DrawLine(p, t_line);
  DrawLine(p, w_line);
  DrawLine(p, d_line);
  for (const auto& l : Line1) DrawLine(p, l);
  if (cur.visible && !cur.picture.isNull())
    p.drawImage(QRectF(cur.rect.topLeft() * s, cur.rect.size() * s), cur.picture);
  DrawShape(p, cursor);
  DrawShape(p, range);
  DrawLine(p, cursorline);
  DrawLine(p, ole_line);
  if (dark.visible) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
    const QRectF r(dark.rect.topLeft() * s, dark.rect.size() * s);
    p.fillRect(r.intersected(QRectF(exposed)), QColor::fromRgb(kDarkFill));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, true);
  }
  items.paint(p, exposed, items.shadeIndex(), items.size());
}

bool ChartPicture::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int hit = items.hitTest(QPointF(help->pos()) * kTwipsPerPixel);
    const QString tip = hit >= 0 ? items.at(hit).toolTip : QString();
    if (tip.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
  }
  return QWidget::event(e);
}

}  // namespace bw
