#pragma once
// The retained list of everything the overlay layers put over the chart picture: marks
// and range circles, labels, icons (symbols), lines and polygons, each with its tool tip
// and tag. Positions are twips of the picture. Items lie in the order they were added,
// the last one on top; each belongs to one of the window's element arrays, whose counts
// (IconCount, TrackLineCount, MarkCount, LabelCount, ...) are the numbers of its items.
//
// The night shade is a marker in the same order: what was added before the shade was
// last brought to the front lies under it, what came after lies over it.
//
// The list knows nothing of windows; the chart picture paints it and asks it what lies
// under the mouse.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QPainter;

namespace bw {

// The element arrays of the chart window. The overlay pass unloads the first four; the
// radar layer owns the three radar arrays.
enum class OverlayArray { Image1, tracks, marks, descr, rmarks, rline, rdescr, Count };

enum class OverlayKind { Symbol, Label, Line, Polygon, Circle };

// What an item's tag names. A click acts on the kind, never on the tag's form, so a log
// memo "42" is not taken for waypoint 42.
enum class OverlayTagKind {
  None,
  Waypoint,     // tag: the waypoint's key
  Zone,         // tag: the zone's name
  LogEntry,     // tag: the entry's memo
  Ship,         // tag: the ship's details
  InfoPoint,    // tag: "/I" and the information point's key in nine digits
  RadarTarget,  // tag: the target's slot
};

struct OverlayItem {
  OverlayArray array = OverlayArray::marks;
  OverlayKind kind = OverlayKind::Circle;
  QRectF rect;        // twips: the box of a circle, label or symbol
  QLineF line;        // twips: a line
  QPolygonF polygon;  // twips: a polygon's corners
  QColor color;       // border or line colour
  int width = 1;      // pen width, pixels
  Qt::PenStyle style = Qt::SolidLine;
  QString text;     // a label's caption
  QString toolTip;  // shown when the pointer rests on the item
  QString tag;      // what a click on the item acts on
  OverlayTagKind tagKind = OverlayTagKind::None;
  QImage picture;  // a symbol's picture; null: the symbol shows nothing but is there
  bool visible = true;
  QRectF bounds;            // twips, filled by add(): what painting and hit testing look at
  mutable QImage rendered;  // a label as painted, drawn once at its first paint
};

class OverlayItemList {
 public:
  OverlayItemList();

  // Adds an item on top of all others; returns its index in the list.
  int add(OverlayItem item);
  // Unloads every item of one array and sets its count to 0.
  void unload(OverlayArray array);
  void clear();
  int count(OverlayArray array) const { return counts_[static_cast<int>(array)]; }
  int size() const { return static_cast<int>(items_.size()); }
  const OverlayItem& at(int index) const { return items_[index]; }
  OverlayItem& at(int index) { return items_[index]; }
  const std::vector<OverlayItem>& all() const { return items_; }
  // The items of one array in the order they were added.
  std::vector<const OverlayItem*> of(OverlayArray array) const;

  // The night shade comes to the front: everything added afterwards lies over it.
  void bringShadeToFront() { shade_ = size(); }
  int shadeIndex() const { return shade_; }

  // The label font (small, as the tool tips) and the size a caption gives a label, twips.
  const QFont& labelFont() const { return labelFont_; }
  QSizeF labelSize(const QString& text) const;

  // The topmost visible label or symbol that contains the point (twips); -1 for none.
  // Marks, circles and lines take no clicks.
  int hitTest(const QPointF& twips) const;

  // Paints items [from, to) that meet the exposed rectangle (pixels of the picture).
  // `colour` maps each item's colour as shown (the night colours); none keeps them.
  void paint(QPainter& painter, const QRect& exposed, int from, int to,
             const std::function<QColor(const QColor&)>& colour = {}) const;

 private:
  std::vector<OverlayItem> items_;
  std::array<int, static_cast<int>(OverlayArray::Count)> counts_{};
  int shade_ = 0;
  QFont labelFont_;
  QFontMetricsF labelMetrics_;
  mutable QHash<quint64, QImage> stamps_;  // small marks as painted, by size and pen
};

// A point of a table shown on the chart (a ship, a log entry): a small circle, its label
// below it with `tag` as its details, and its icon above it while icons may still be added
// (`maxIcons` 0: no limit) and the icon fits below the chart's top edge.
void AddTablePoint(OverlayItemList& items, double x, double y, const QColor& colour, int width, const QString& text,
                   const QString& tag, OverlayTagKind tagKind, const QImage& icon, int maxIcons);

}  // namespace bw
