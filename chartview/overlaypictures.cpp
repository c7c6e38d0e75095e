/*
 * Paints the chart's small icons in code and hands them out by kind. Draw builds one picture on a
 * transparent square, and OverlayPicture keeps the finished pictures for the life of the program.
 * Callers get a reference to a shared image, so nothing is repainted per mark.
 */
#include "chartview/overlaypictures.h"

#include <QPainter>
#include <QPainterPath>

namespace bw {

namespace {

QImage Draw(OverlayPictureKind kind) {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels; without this fill they would show around the shapes.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  switch (kind) {
    case OverlayPictureKind::Log: {
      // An open log book.
      p.setPen(QPen(QColor(60, 40, 20), 1.5));
      p.setBrush(QColor(250, 240, 200));
      p.drawRect(QRectF(5, 6, 22, 22));
      p.setPen(QPen(QColor(90, 70, 50), 1));
      for (int y = 11; y <= 24; y += 4) p.drawLine(QPointF(9, y), QPointF(23, y));
      // The red spine comes last, so it covers the page's left edge from x 5 to 8.
      p.setBrush(QColor(160, 40, 30));
      p.setPen(Qt::NoPen);
      p.drawRect(QRectF(5, 6, 3, 22));
      break;
    }
    case OverlayPictureKind::Ship: {
      // A hull with a mast and sail.
      QPainterPath hull;
      hull.moveTo(3, 21);
      hull.lineTo(29, 21);
      hull.lineTo(24, 28);
      hull.lineTo(8, 28);
      hull.closeSubpath();
      p.setPen(QPen(QColor(20, 30, 80), 1.5));
      p.setBrush(QColor(40, 70, 160));
      p.drawPath(hull);
      // The mast uses the pen still set for the hull, and so does the sail's outline.
      p.drawLine(QPointF(16, 3), QPointF(16, 21));
      QPainterPath sail;
      sail.moveTo(17, 4);
      sail.lineTo(27, 19);
      sail.lineTo(17, 19);
      sail.closeSubpath();
      p.setBrush(QColor(245, 245, 235));
      p.drawPath(sail);
      break;
    }
    case OverlayPictureKind::Info: {
      p.setPen(QPen(QColor(20, 60, 130), 2));
      p.setBrush(QColor(235, 245, 255));
      p.drawEllipse(QRectF(3, 3, 26, 26));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(20, 60, 130));
      p.drawEllipse(QRectF(14, 8, 4, 4));
      p.drawRect(QRectF(14, 14, 4, 11));
      break;
    }
    case OverlayPictureKind::Vessel: {
      // A yacht seen from above, bow up.
      QPainterPath hull;
      hull.moveTo(16, 2);
      hull.cubicTo(25, 10, 24, 24, 21, 30);
      hull.lineTo(11, 30);
      // Mirrors the first curve about x = 16 (25 and 7, 24 and 8, 21 and 11 each add up to 32) and
      // ends at the bow, which closes the hull.
      hull.cubicTo(8, 24, 7, 10, 16, 2);
      p.setPen(QPen(QColor(120, 0, 0), 1.5));
      p.setBrush(QColor(230, 60, 40));
      p.drawPath(hull);
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(14, 14, 4, 4));
      break;
    }
  }
  return image;
}

}  // namespace

const QImage& OverlayPicture(OverlayPictureKind kind) {
  // The first call paints all four, whichever kind it asks for; the language makes this
  // initialisation run once, even with several threads.
  static const QImage log = Draw(OverlayPictureKind::Log), ship = Draw(OverlayPictureKind::Ship),
                      info = Draw(OverlayPictureKind::Info), vessel = Draw(OverlayPictureKind::Vessel);
  switch (kind) {
    case OverlayPictureKind::Log:
      return log;
    case OverlayPictureKind::Ship:
      return ship;
    case OverlayPictureKind::Info:
      return info;
    case OverlayPictureKind::Vessel:
      // Leaves the switch for the return below it, so a value outside the enumerators also gets a
      // valid picture.
      break;
  }
  return vessel;
}

}  // namespace bw
