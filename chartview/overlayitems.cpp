#include "chartview/overlayitems.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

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

OverlayItemList::OverlayItemList() {
  // The labels' small font, as the chart's tool tips show it.
  labelFont_ = QFont(QStringLiteral("Small Fonts"));
  labelFont_.setPointSizeF(6);
  labelFont_.setStyleHint(QFont::SansSerif);
}

QSizeF OverlayItemList::labelSize(const QString& text) const {
  const QFontMetricsF fm(labelFont_);
  // One pixel of border each side and one of space.
  return QSizeF((fm.horizontalAdvance(text) + 4) * kTpp, (fm.height() + 2) * kTpp);
}

int OverlayItemList::add(OverlayItem item) {
  const double pad = std::max(1, item.width) * kTpp;
  switch (item.kind) {
    case OverlayKind::Line:
      item.bounds = QRectF(item.line.p1(), item.line.p2()).normalized().adjusted(-pad, -pad, pad, pad);
      break;
    case OverlayKind::Polygon:
      item.bounds = item.polygon.boundingRect().adjusted(-pad, -pad, pad, pad);
      break;
    case OverlayKind::Label:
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

void OverlayItemList::unload(OverlayArray array) {
  const int a = static_cast<int>(array);
  if (counts_[a] == 0) return;
  // The shade keeps its place among the items that stay.
  int shade = shade_;
  int kept = 0;
  for (int i = 0; i < size(); ++i) {
    if (items_[i].array == array) {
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

std::vector<const OverlayItem*> OverlayItemList::of(OverlayArray array) const {
  std::vector<const OverlayItem*> out;
  out.reserve(count(array));
  for (const auto& i : items_)
    if (i.array == array) out.push_back(&i);
  return out;
}

int OverlayItemList::hitTest(const QPointF& twips) const {
  for (int i = size() - 1; i >= 0; --i) {
    const OverlayItem& it = items_[i];
    if (!it.visible || (it.kind != OverlayKind::Label && it.kind != OverlayKind::Symbol)) continue;
    if (it.bounds.contains(twips)) return i;
  }
  return -1;
}

void OverlayItemList::paint(QPainter& p, const QRect& exposed, int from, int to) const {
  from = std::max(0, from);
  to = std::min(to, size());
  if (from >= to) return;
  const QRectF clip = QRectF(exposed).adjusted(-2, -2, 2, 2);
  const QPalette pal = QGuiApplication::palette();
  const QColor tipBase = pal.color(QPalette::ToolTipBase), tipText = pal.color(QPalette::ToolTipText);
  p.save();
  p.setFont(labelFont_);
  for (int i = from; i < to; ++i) {
    const OverlayItem& it = items_[i];
    if (!it.visible || it.bounds.isNull()) continue;
    const QRectF px = ToPixels(it.bounds);
    if (!clip.intersects(px)) continue;
    switch (it.kind) {
      case OverlayKind::Line:
        p.setPen(QPen(it.color, std::max(1, it.width), it.style));
        p.drawLine(QLineF(it.line.p1() / kTpp, it.line.p2() / kTpp));
        break;
      case OverlayKind::Polygon: {
        p.setPen(QPen(it.color, std::max(1, it.width), it.style));
        p.setBrush(Qt::NoBrush);
        QPolygonF poly;
        poly.reserve(it.polygon.size());
        for (const QPointF& c : it.polygon) poly << c / kTpp;
        p.drawPolygon(poly);
        break;
      }
      case OverlayKind::Circle:
        p.setPen(QPen(it.color, std::max(1, it.width), it.style));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ToPixels(it.rect));
        break;
      case OverlayKind::Label: {
        const QRectF r = ToPixels(it.rect);
        p.setPen(QPen(tipText, 1));
        p.setBrush(tipBase);
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        p.drawText(r, Qt::AlignCenter, it.text);
        break;
      }
      case OverlayKind::Symbol:
        if (!it.picture.isNull()) p.drawImage(ToPixels(it.rect), it.picture);
        break;
    }
  }
  p.restore();
}

}  // namespace bw
