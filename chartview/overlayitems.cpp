/*
 * Keeps the overlay items in one vector whose order is the stacking order, and paints and
 * hit-tests them from there. add computes each item's bounds, and paint and hitTest rely on those
 * bounds to decide what is touched, so an item has to come in through add. The per-array counts
 * and the shade index are kept in step by add, unload and clear. Painting works in pixels while
 * the items stay in twips, and it reuses small pictures of marks and labels kept from earlier
 * paints.
 */
#include "chartview/overlayitems.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <functional>

#include "chartview/screenconvert.h"

namespace bw {

namespace {

constexpr double kTpp = kTwipsPerPixel;

QRectF ToPixels(const QRectF& twips) {
  return QRectF(twips.x() / kTpp, twips.y() / kTpp, twips.width() / kTpp, twips.height() / kTpp);
}

bool Finite(const QRectF& r) {
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

}  // namespace

namespace {
// The labels' small font, as the chart's tool tips show it.
QFont LabelFont() {
  QFont f(QStringLiteral("Small Fonts"));
  f.setPointSizeF(6);
  f.setStyleHint(QFont::SansSerif);
  return f;
}
}  // namespace

OverlayItemList::OverlayItemList() : labelFont_(LabelFont()), labelMetrics_(labelFont_) {}

QSizeF OverlayItemList::labelSize(const QString& text) const {
  // One pixel of border each side and one of space.
  return QSizeF((labelMetrics_.horizontalAdvance(text) + 4) * kTpp, (labelMetrics_.height() + 2) * kTpp);
}

int OverlayItemList::add(OverlayItem item) {
  // The pen's width in twips, so that the border drawn around the shape falls inside the bounds as
  // well. Bounds are computed only here: moving an item later through at() leaves them as they
  // were.
  const double pad = std::max(1, item.width) * kTpp;
  switch (item.kind) {
    case OverlayKind::Line:
      // Normalized because a line may run right to left or upwards, which would give a negative
      // size. The padding also gives a level or upright line an area, without which it would
      // intersect nothing.
      item.bounds = QRectF(item.line.p1(), item.line.p2()).normalized().adjusted(-pad, -pad, pad, pad);
      break;
    case OverlayKind::Polygon:
      item.bounds = item.polygon.boundingRect().adjusted(-pad, -pad, pad, pad);
      break;
    case OverlayKind::Label:
      // A caller may fix a label's size; an empty one is filled in from the caption.
      if (item.rect.size().isEmpty()) item.rect.setSize(labelSize(item.text));
      item.bounds = item.rect;
      break;
    default:
      item.bounds = item.rect.adjusted(-pad, -pad, pad, pad);
  }
  // A coordinate that is not a number is never painted or hit.
  if (!Finite(item.bounds)) item.bounds = QRectF();
  ++counts_[static_cast<int>(item.array)];
  items_.push_back(std::move(item));
  return size() - 1;
}

// Closes the gaps in place, so the remaining items keep their order but not their indexes. The
// shade moves down by the number of removed items that lay under it: with arrays A, B, A, B and
// the shade at 3, unloading A leaves B, B with the shade at 1.
void OverlayItemList::unload(OverlayArray array) {
  const int a = static_cast<int>(array);
  if (counts_[a] == 0) return;
  // The shade keeps its place among the items that stay.
  int shade = shade_;
  int kept = 0;
  for (int i = 0; i < size(); ++i) {
    if (items_[i].array == array) {
      // Compared with the old shade_, not the shrinking copy, because i counts positions in the
      // old list.
      if (i < shade_) --shade;
      continue;
    }
    if (kept != i) items_[kept] = std::move(items_[i]);
    ++kept;
  }
  items_.resize(kept);
  shade_ = std::clamp(shade, 0, size());
  counts_[a] = 0;
}

void OverlayItemList::clear() {
  items_.clear();
  counts_.fill(0);
  shade_ = 0;
}

// The pointers lead into items_, so they hold only until the next add, unload or clear.
std::vector<const OverlayItem*> OverlayItemList::of(OverlayArray array) const {
  std::vector<const OverlayItem*> out;
  out.reserve(count(array));
  for (const auto& i : items_)
    if (i.array == array) out.push_back(&i);
  return out;
}

int OverlayItemList::hitTest(const QPointF& twips) const {
  // Runs from the end because the last item lies on top. The test uses the bounding box, so a
  // symbol without a picture can still be hit.
  for (int i = size() - 1; i >= 0; --i) {
    const OverlayItem& it = items_[i];
    if (!it.visible || (it.kind != OverlayKind::Label && it.kind != OverlayKind::Symbol)) continue;
    if (it.bounds.contains(twips)) return i;
  }
  return -1;
}

void OverlayItemList::paint(QPainter& p, const QRect& exposed, int from, int to,
                            const std::function<QColor(const QColor&)>& colour) const {
  const auto shown = [&](const QColor& c) { return colour ? colour(c) : c; };
  // The range is cut to the list, so callers may pass 0, shadeIndex() or size() as they are to
  // paint what lies under and over the shade separately.
  from = std::max(0, from);
  to = std::min(to, size());
  if (from >= to) return;
  // Two pixels wider than asked, since marks and labels are placed on rounded pixels and can reach
  // slightly past their exact bounds.
  const QRectF clip = QRectF(exposed).adjusted(-2, -2, 2, 2);
  const QPalette pal = QGuiApplication::palette();
  const QColor tipBase = pal.color(QPalette::ToolTipBase), tipText = pal.color(QPalette::ToolTipText);
  p.save();
  p.setFont(labelFont_);
  // Marks and labels are small and square: painted without smoothing, which is several
  // times faster with thousands of them; lines keep it.
  bool smooth = true;
  const auto setSmooth = [&](bool on) {
    if (on != smooth) p.setRenderHint(QPainter::Antialiasing, smooth = on);
  };
  p.setRenderHint(QPainter::Antialiasing, true);
  QColor penColour;
  // No item asks for a width below 1, so -1 makes the first call of setPen set the pen.
  int penWidth = -1;
  Qt::PenStyle penStyle = Qt::NoPen;
  const auto setPen = [&](const QColor& c, int w, Qt::PenStyle st) {
    if (c == penColour && w == penWidth && st == penStyle) return;
    penColour = c, penWidth = w, penStyle = st;
    p.setPen(QPen(c, w, st));
  };
  p.setBrush(Qt::NoBrush);
  // Runs of lines with one pen (a track, a route) go to the painter in one call.
  std::vector<QLineF> run;
  const auto flush = [&] {
    if (run.empty()) return;
    p.drawLines(run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  for (int i = from; i < to; ++i) {
    const OverlayItem& it = items_[i];
    if (!it.visible || it.bounds.isNull()) continue;
    const QRectF px = ToPixels(it.bounds);
    if (!clip.intersects(px)) continue;
    if (it.kind != OverlayKind::Line) flush();
    switch (it.kind) {
      case OverlayKind::Line:
        setSmooth(false);
        setPen(shown(it.color), std::max(1, it.width), it.style);
        p.drawLine(QLineF(it.line.p1() / kTpp, it.line.p2() / kTpp));
        break;
      case OverlayKind::Polygon: {
        setSmooth(true);
        setPen(shown(it.color), std::max(1, it.width), it.style);
        QPolygonF poly;
        poly.reserve(it.polygon.size());
        for (const QPointF& c : it.polygon) poly << c / kTpp;
        p.drawPolygon(poly);
        break;
      }
      case OverlayKind::Circle: {
        const QRectF r = ToPixels(it.rect);
        if (r.width() <= 40 && r.height() <= 40 && r.width() >= 1 && r.height() >= 1) {
          // A mark: one small picture per size and pen, copied to every mark.
          const QSize size(qRound(r.width()) + 2 * it.width + 2, qRound(r.height()) + 2 * it.width + 2);
          // The key holds width, height, pen width and pen style in one byte each, then the colour
          // in the low 32 bits. It takes the colour as shown, so day and night marks get separate
          // pictures.
          const quint64 key = (quint64(size.width() & 0xff) << 56) | (quint64(size.height() & 0xff) << 48) |
                              (quint64(it.width & 0xff) << 40) | (quint64(int(it.style) & 0xff) << 32) |
                              quint64(shown(it.color).rgba());
          auto stamp = stamps_.constFind(key);
          if (stamp == stamps_.constEnd()) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter sp(&image);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.setPen(QPen(shown(it.color), std::max(1, it.width), it.style));
            const double m = it.width + 1;
            sp.drawEllipse(QRectF(m, m, r.width(), r.height()));
            sp.end();
            stamp = stamps_.insert(key, image);
          }
          const double m = it.width + 1;
          // Shifted back by the same margin, so the ellipse lands on the item's box; whole pixels
          // let the picture be copied without resampling.
          p.drawImage(QPointF(qRound(r.left() - m), qRound(r.top() - m)), *stamp);
          break;
        }
        setSmooth(true);
        setPen(shown(it.color), std::max(1, it.width), it.style);
        p.drawEllipse(r);
        break;
      }
      case OverlayKind::Label: {
        // Drawn once into a small picture and copied from then on: thousands of labels
        // cost little more than their copies.
        const QRectF r = ToPixels(it.rect);
        const QSize size(std::max(1, qRound(r.width())), std::max(1, qRound(r.height())));
        // A label not yet painted has a null picture, whose size differs from any wanted here, so
        // it is drawn now. Its colours are the palette's tool tip colours and do not go through
        // `colour`.
        if (it.rendered.size() != size) {
          it.rendered = QImage(size, QImage::Format_ARGB32_Premultiplied);
          it.rendered.fill(tipBase);
          QPainter lp(&it.rendered);
          lp.setPen(QPen(tipText, 1));
          lp.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
          lp.setFont(labelFont_);
          lp.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, it.text);
        }
        p.drawImage(QPointF(qRound(r.left()), qRound(r.top())), it.rendered);
        break;
      }
      case OverlayKind::Symbol:
        if (!it.picture.isNull()) p.drawImage(ToPixels(it.rect), it.picture);
        break;
    }
  }
  flush();
  p.restore();
}

void AddTablePoint(OverlayItemList& items, double x, double y, const QColor& colour, int width, const QString& text,
                   const QString& tag, OverlayTagKind tagKind, const QImage& icon, int maxIcons) {
  constexpr double kIconHeight = 348;  // the template icon's height, twips
  OverlayItem mark;
  mark.array = OverlayArray::marks;
  mark.kind = OverlayKind::Circle;
  // A box of 100 twips centred on the point. The mark gets no tag because hitTest passes over
  // circles; the label and the icon carry it instead.
  mark.rect = QRectF(x - 50, y - 50, 100, 100);
  mark.color = colour;
  mark.width = width;
  items.add(std::move(mark));

  OverlayItem label;
  label.array = OverlayArray::descr;
  label.kind = OverlayKind::Label;
  label.text = text;
  label.rect = QRectF(QPointF(x, y + 100), items.labelSize(label.text));
  label.tag = tag;
  label.tagKind = tagKind;
  items.add(std::move(label));

  // The count covers every item in Image1, not just those added here. With y at 348 the icon is
  // left out, at 349 it is added.
  if ((maxIcons == 0 || items.count(OverlayArray::Image1) < maxIcons) && y - kIconHeight > 0) {
    OverlayItem symbol;
    symbol.array = OverlayArray::Image1;
    symbol.kind = OverlayKind::Symbol;
    symbol.picture = icon;
    const QSizeF size(icon.width() * kTwipsPerPixel, icon.height() * kTwipsPerPixel);
    // The middle of the icon's lower edge sits on the point.
    symbol.rect = QRectF(QPointF(x - size.width() / 2, y - size.height()), size);
    symbol.tag = tag;
    symbol.tagKind = tagKind;
    items.add(std::move(symbol));
  }
}

}  // namespace bw
