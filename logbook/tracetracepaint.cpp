/*
 * Replays a list of drawing operations on a painter in list order, so later ones cover earlier
 * ones; positions and radii are scaled from twips to device pixels, pen widths and font sizes are
 * not.
 */
#include "logbook/tracetracepaint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace bw::tracetrace {

void PaintOps(QPainter& painter, const std::vector<Op>& ops, double k, const QImage& chartPicture) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  // With k = 1/15, a point at 350, 750 twips lands at 23.3, 50 pixels; fractions are kept.
  auto at = [k](QPointF p) { return QPointF(p.x() * k, p.y() * k); };
  for (const Op& o : ops) {
    QPen pen(o.color);
    pen.setWidth(std::max(1, o.penWidth));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (o.kind) {
      case OpKind::Line:
        painter.drawLine(at(o.a), at(o.b));
        break;
      case OpKind::Circle:
        painter.drawEllipse(at(o.a), o.radius * k, o.radius * k);
        break;
      case OpKind::Picture:
        if (!chartPicture.isNull()) {
          const QRectF r(at(o.rect.topLeft()), at(o.rect.bottomRight()));
          painter.drawImage(r.normalized(), chartPicture);
        }
        break;
      case OpKind::Text:
      case OpKind::TextAbove:
      case OpKind::TextUp: {
        if (o.text.isEmpty()) break;
        font.setPointSizeF(o.fontSize);
        font.setBold(o.bold);
        painter.setFont(font);
        // Labels are black whatever colour the operation carries.
        painter.setPen(QPen(Qt::black));
        // Measured for the target device, because the same point size takes more pixels at a
        // higher resolution.
        const QFontMetricsF fm(font, painter.device());
        const double width = fm.horizontalAdvance(o.text);
        const QPointF p = at(o.a);
        if (o.kind == OpKind::Text) {
          // drawText takes the baseline, so the ascent is added to put the text's top at a.
          painter.drawText(QPointF(p.x(), p.y() + fm.ascent()), o.text);
        } else if (o.kind == OpKind::TextAbove) {
          painter.drawText(QPointF(p.x() - width / 2, p.y() + fm.ascent()), o.text);
        } else {
          // Reads upwards: starts below the mark by half its width, its top at the left edge.
          painter.save();
          // A label 20 pixels wide centred on y = 100 runs from 110 up to 90.
          painter.translate(p.x(), p.y() + width / 2);
          painter.rotate(-90);
          painter.drawText(QPointF(0, fm.ascent()), o.text);
          painter.restore();
        }
        break;
      }
    }
  }
  painter.restore();
}

}  // namespace bw::tracetrace
