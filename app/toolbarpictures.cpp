/*
 * Draws the toolbar's button pictures with painter calls instead of loading image files. A key
 * such as "but5" is checked and reduced to its number, a transparent pixmap is made, and the
 * number picks one case of a switch that paints on it; the finished pixmap becomes the icon. The
 * small shape helpers share the one painter, and the pen and brush they leave behind carry over
 * into the strokes that follow, so the order of calls within a picture matters.
 */
#include "app/toolbarpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace bw {

namespace {

// Width and height of a picture in pixels. The coordinates below are absolute within this 24 by 24
// square, so changing the size alone would crop the pictures or leave a margin, not scale them.
constexpr int kSize = 24;

const QColor kInk(30, 30, 30);
const QColor kSea(40, 110, 190);
const QColor kRed(200, 30, 30);
const QColor kGreen(30, 140, 60);
const QColor kPaper(250, 250, 235);
const QColor kYellow(235, 190, 40);

// An upright triangle outlined with the caller's pen. The tip is r above c and the base 0.8 r
// below it: c (9, 11) with r 7 gives the tip (9, 4) and a base at y 16.6 from x 2 to 16.
void waypoint(QPainter& p, QPointF c, double r, const QColor& fill) {
  QPolygonF t;
  t << QPointF(c.x(), c.y() - r) << QPointF(c.x() + r, c.y() + r * 0.8) << QPointF(c.x() - r, c.y() + r * 0.8);
  p.setBrush(fill);
  p.drawPolygon(t);
}

// The handle starts 0.7 r right of and below the centre, which is just about on the rim, and ends
// at 1.7 r. Whatever pen the caller had, the ink pen of width 1.5 is set on return; the pale blue
// brush stays set too.
void magnifier(QPainter& p, QPointF c, double r) {
  p.setBrush(QColor(210, 230, 250));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.7, r * 1.7));
  p.setPen(QPen(kInk, 1.5));
}

// Leaves its fill as the current brush, so a caller that goes on to draw an open path must clear
// the brush first.
void sheet(QPainter& p, QRectF r, const QColor& fill) {
  p.setBrush(fill);
  p.drawRect(r);
}

// The angle is in degrees, clockwise from pointing right, because y grows downwards: 90 points
// down, -80 almost straight up. The two back corners lie len behind the tip, 0.45 radians (about
// 26 degrees) to either side. Tip (12, 21), angle 90 and len 6 put them near (9.4, 15.6) and
// (14.6, 15.6). The fill is the pen's colour, so set the pen before the call.
void arrowHead(QPainter& p, QPointF tip, double angleDeg, double len) {
  const double a = angleDeg * M_PI / 180.0;
  QPolygonF h;
  h << tip << tip - QPointF(len * std::cos(a - 0.45), len * std::sin(a - 0.45))
    << tip - QPointF(len * std::cos(a + 0.45), len * std::sin(a + 0.45));
  p.setBrush(p.pen().color());
  p.drawPolygon(h);
}

// Expects a fresh painter, whose brush is empty; the pen set here is the default for each case.
// Cases need not restore what they change, since the painter serves one picture only.
void draw(QPainter& p, int n) {
  p.setPen(QPen(kInk, 1.5));
  switch (n) {
    case 1:  // mark actual position: a flag over a position dot
      p.drawLine(QPointF(8, 20), QPointF(8, 4));
      p.setBrush(kRed);
      p.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(19, 7.5), QPointF(8, 11)}));
      p.setBrush(kInk);
      p.drawEllipse(QPointF(8, 20), 2.5, 2.5);
      break;
    case 2:  // select folder
      p.setBrush(kYellow);
      p.drawPolygon(
          QPolygonF({QPointF(2, 7), QPointF(9, 7), QPointF(11, 9), QPointF(22, 9), QPointF(22, 20), QPointF(2, 20)}));
      break;
    case 3:  // calculations: a calculator
      sheet(p, QRectF(5, 2, 14, 20), QColor(200, 200, 200));
      sheet(p, QRectF(7, 4, 10, 4), QColor(190, 220, 190));
      p.setBrush(kInk);
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.drawRect(QRectF(7.5 + c * 3.5, 10.5 + r * 3.7, 1.8, 1.8));
      break;
    case 4:  // show wind: a windsock
      p.drawLine(QPointF(4, 21), QPointF(4, 4));
      p.setBrush(QColor(240, 120, 30));
      p.drawPolygon(QPolygonF({QPointF(4, 4), QPointF(21, 7), QPointF(21, 11), QPointF(4, 13)}));
      break;
    case 5:  // show waypoints: a list of waypoints
      for (int i = 0; i < 3; ++i) {
        waypoint(p, QPointF(5, 5.5 + i * 6.5), 3, kGreen);
        p.drawLine(QPointF(10, 6 + i * 6.5), QPointF(21, 6 + i * 6.5));
      }
      break;
    case 6:  // log entry: a pencil on a page
      sheet(p, QRectF(3, 2, 14, 19), kPaper);
      for (int i = 0; i < 3; ++i) p.drawLine(QPointF(5, 7 + i * 4), QPointF(13, 7 + i * 4));
      p.setPen(QPen(kYellow.darker(130), 3.5, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(21, 6), QPointF(12, 19));
      break;
    case 7:  // show log: a closed book
      p.setBrush(QColor(130, 60, 30));
      p.drawRect(QRectF(5, 2, 14, 20));
      p.setBrush(kPaper);
      p.drawRect(QRectF(8, 6, 8, 4));
      break;
    case 8:  // instruments: a dial
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      p.setPen(QPen(kRed, 2));
      p.drawLine(QPointF(12, 12), QPointF(18, 7));
      break;
    case 9:  // water temperature graph: a thermometer
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(10, 2, 5, 15), 2.5, 2.5);
      p.setBrush(kRed);
      p.drawEllipse(QPointF(12.5, 18.5), 4, 4);
      p.drawRect(QRectF(11.5, 8, 2, 9));
      break;
    case 10:  // depth graph: a sounding line below the surface
      p.setPen(QPen(kSea, 1.5));
      p.drawLine(QPointF(2, 5), QPointF(22, 5));
      p.setPen(QPen(kInk, 2));
      p.drawLine(QPointF(12, 5), QPointF(12, 19));
      arrowHead(p, QPointF(12, 21), 90, 6);
      break;
    case 11:  // barograph: a pressure curve on paper
      sheet(p, QRectF(2, 4, 20, 16), kPaper);
      p.setPen(QPen(kSea, 1.8));
      // Without this the sheet's paper brush would also fill the area between the curve and its
      // chord.
      p.setBrush(Qt::NoBrush);
      {
        // The inner block ends the life of `curve` before the next case label; C++ does not let a
        // switch jump past an initialised variable that is still in scope.
        QPainterPath curve(QPointF(3, 15));
        curve.cubicTo(QPointF(8, 6), QPointF(13, 18), QPointF(21, 9));
        p.drawPath(curve);
      }
      break;
    case 12:  // MOB: a lifebuoy
      p.setPen(Qt::NoPen);
      for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? Qt::white : kRed);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Quarter 1 starts at 90 * 16 = 1440, the top, and is white; quarters 0 and 2 are red.
        p.drawPie(QRectF(2, 2, 20, 20), i * 90 * 16, 90 * 16);
      }
      p.setBrush(QColor(240, 240, 240));
      p.setPen(QPen(kInk, 1));
      p.drawEllipse(QPointF(12, 12), 5, 5);
      // The outer rim needs an empty brush, or it would paint over the coloured quarters.
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(12, 12), 10, 10);
      break;
    case 13:  // show overview: a track on a sheet
      sheet(p, QRectF(2, 2, 20, 20), kPaper);
      p.setPen(QPen(kRed, 1.8));
      p.drawPolyline(QPolygonF({QPointF(4, 19), QPointF(9, 12), QPointF(13, 15), QPointF(20, 5)}));
      break;
    case 14:  // select waypoints: a waypoint with a tick
      waypoint(p, QPointF(9, 11), 7, kGreen);
      p.setPen(QPen(kInk, 2.2));
      p.drawPolyline(QPolygonF({QPointF(13, 17), QPointF(16, 21), QPointF(22, 12)}));
      break;
    case 15:  // center chart: cross hairs
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(12, 12), 7, 7);
      p.drawLine(QPointF(12, 2), QPointF(12, 22));
      p.drawLine(QPointF(2, 12), QPointF(22, 12));
      break;
    case 16:  // zoom: a magnifier
      magnifier(p, QPointF(10, 10), 6.5);
      // The plus sign relies on the thin ink pen that the magnifier leaves set.
      p.drawLine(QPointF(7, 10), QPointF(13, 10));
      p.drawLine(QPointF(10, 7), QPointF(10, 13));
      break;
    case 17:  // show circles: range circles around the vessel
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(kSea, 1.5));
      for (double r : {3.0, 6.5, 10.0}) p.drawEllipse(QPointF(12, 12), r, r);
      break;
    case 18:  // refresh chart: a circular arrow
      p.setPen(QPen(kGreen.darker(120), 2.5));
      p.setBrush(Qt::NoBrush);
      // From 30 degrees the arc runs 280 degrees counter-clockwise to 310, leaving a gap on the
      // right. It starts near (18.9, 8), where the arrow head is put.
      p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
      p.setPen(QPen(kGreen.darker(120), 1));
      arrowHead(p, QPointF(19.5, 8), -80, 6);
      break;
    case 19:  // go to waypoint: an arrow to a waypoint
      waypoint(p, QPointF(17, 7), 5, kGreen);
      p.setPen(QPen(kRed, 2));
      p.drawLine(QPointF(3, 21), QPointF(13, 12));
      // The shaft rises 9 over 10 pixels, about 42 degrees, hence -42. It stops short of the tip
      // so that its thick end does not blunt the point.
      arrowHead(p, QPointF(14, 11), -42, 6);
      break;
    case 20:  // set PC time: a clock
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      p.drawLine(QPointF(12, 12), QPointF(12, 6));
      p.drawLine(QPointF(12, 12), QPointF(16, 14));
      break;
    case 21:  // select route: legs between waypoints
      p.setPen(QPen(kRed, 1.8));
      p.drawPolyline(QPolygonF({QPointF(3, 20), QPointF(9, 8), QPointF(15, 16), QPointF(21, 4)}));
      p.setPen(QPen(kInk, 1));
      // Same four points as the legs, drawn afterwards so that the triangles cover the corners;
      // move both lists together.
      for (QPointF c : {QPointF(3, 20), QPointF(9, 8), QPointF(15, 16), QPointF(21, 4)}) waypoint(p, c, 2.5, kGreen);
      break;
    case 22:  // show route: a route beside a list
      sheet(p, QRectF(11, 3, 11, 18), kPaper);
      for (int i = 0; i < 4; ++i) p.drawLine(QPointF(13, 6.5 + i * 4), QPointF(20, 6.5 + i * 4));
      p.setPen(QPen(kRed, 1.8));
      p.drawPolyline(QPolygonF({QPointF(2, 20), QPointF(5, 10), QPointF(9, 14), QPointF(8, 3)}));
      break;
    case 23: {  // anchor watch: an anchor
      p.setPen(QPen(kInk, 2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(12, 4.5), 2.5, 2.5);
      p.drawLine(QPointF(12, 7), QPointF(12, 21));
      p.drawLine(QPointF(7, 10), QPointF(17, 10));
      // From 180 degrees through another 180 is the lower half of the ellipse; its lowest point, y
      // 21, meets the end of the shank.
      p.drawArc(QRectF(4, 8, 16, 13), 180 * 16, 180 * 16);
      break;
    }
    case 24: {  // call ships: a telephone handset
      p.setBrush(kInk);
      QPainterPath h;
      h.moveTo(4, 8);
      h.cubicTo(4, 4, 7, 3, 9, 5);
      h.lineTo(10, 8);
      h.lineTo(8, 10);
      h.cubicTo(10, 14, 11, 15, 14, 16);
      h.lineTo(16, 14);
      h.lineTo(20, 15);
      h.cubicTo(21, 18, 20, 20, 16, 20);
      h.cubicTo(9, 19, 5, 15, 4, 8);
      p.drawPath(h);
      break;
    }
    case 25:  // plot ships: a hull on the water
      p.setPen(QPen(kSea, 1.5));
      p.drawLine(QPointF(1, 19), QPointF(23, 19));
      p.setPen(QPen(kInk, 1.2));
      p.setBrush(QColor(120, 120, 130));
      p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(22, 13), QPointF(18, 18), QPointF(5, 18)}));
      p.drawRect(QRectF(8, 8, 7, 5));
      break;
    case 26:  // communication: an antenna with its waves
      p.setPen(QPen(kInk, 2));
      p.drawLine(QPointF(12, 10), QPointF(12, 22));
      p.drawLine(QPointF(8, 22), QPointF(16, 22));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(kSea, 1.5));
      // Both arcs are centred on (12, 10), the top of the mast, and spread evenly about the
      // vertical: 30 to 150 degrees here, 35 to 145 for the larger one.
      p.drawArc(QRectF(7, 5, 10, 10), 30 * 16, 120 * 16);
      p.drawArc(QRectF(3, 1, 18, 18), 35 * 16, 110 * 16);
      break;
    case 27:  // search chart: a magnifier over a chart
      sheet(p, QRectF(2, 2, 16, 16), QColor(200, 225, 245));
      magnifier(p, QPointF(13, 13), 5);
      break;
    case 28: {  // night screen: a crescent moon
      p.setPen(Qt::NoPen);
      QPainterPath moon;
      moon.addEllipse(QPointF(12, 12), 9, 9);
      QPainterPath bite;
      bite.addEllipse(QPointF(16, 9), 8, 8);
      p.setBrush(QColor(60, 60, 120));
      // Taking away a circle shifted 4 right and 3 up leaves the crescent at the lower left, with
      // the background still transparent inside the bite.
      p.drawPath(moon.subtracted(bite));
      break;
    }
    case 29:  // automatic positioning: a vessel keeping itself in a frame
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(kInk, 1.2, Qt::DashLine));
      p.drawRect(QRectF(2.5, 2.5, 19, 19));
      p.setPen(QPen(kRed, 1.5));
      p.setBrush(kRed);
      p.drawPolygon(QPolygonF({QPointF(12, 5), QPointF(16, 18), QPointF(12, 15), QPointF(8, 18)}));
      break;
    case 30:  // find alternate chart: two charts, one behind the other
      sheet(p, QRectF(2, 2, 14, 14), QColor(200, 225, 245));
      sheet(p, QRectF(8, 8, 14, 14), QColor(245, 235, 190));
      p.setPen(QPen(kInk, 1.5));
      break;
    default:
      break;
  }
}

}  // namespace

// Numbers in keys count from 1, while the toolbar's ids count from 0: id 28 asks for "but29". A
// key without the prefix, without a number after it, or outside 1 to 30 gets a null icon before
// anything is painted.
QIcon ToolbarPicture(const QString& key) {
  if (!key.startsWith(QLatin1String("but"))) return {};
  bool ok = false;
  const int n = key.mid(3).toInt(&ok);
  if (!ok || n < 1 || n > 30) return {};
  QPixmap pm(kSize, kSize);
  // A new pixmap's content is undefined until filled, so this has to come before painting.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p, n);
  // Ends painting before the pixmap is handed to the icon, as a pixmap should not be copied while
  // a painter is active on it.
  p.end();
  return QIcon(pm);
}

}  // namespace bw
