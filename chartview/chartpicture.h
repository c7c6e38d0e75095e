#pragma once
// The picture box `chart`: the chart picture (the window's `Image2`) with every overlay
// drawn over it. Overlays are a retained list in twips of the picture, so tests can read
// what is shown; painting scales by 15 twips to a pixel and draws only the exposed part.
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "chartview/overlayitems.h"

namespace bw {

struct OverlayLine {
  QLineF line;  // twips
  QColor color;
  int width = 1;  // pixels
  Qt::PenStyle style = Qt::SolidLine;
  bool visible = false;
};

// A circle (or ellipse) drawn within a rectangle of the picture, twips.
struct OverlayShape {
  QRectF rect;
  QColor color;
  int width = 1;  // pixels
  Qt::PenStyle style = Qt::SolidLine;
  bool visible = false;
};

struct OverlayCircle {
  QPointF centre;  // twips
  double radius = 0;
  QColor color;
  int width = 1;
};

class ChartPicture : public QWidget {
  Q_OBJECT
 public:
  explicit ChartPicture(QWidget* parent = nullptr);

  // Image2: the chart picture, drawn over the whole widget (stretched when the widget's
  // size differs). A null image shows the blank sheet.
  void setPicture(QImage image);
  const QImage& picture() const { return picture_; }
  // The picture handed over for painting in place (the box keeps its size and shows white
  // until the picture is set again).
  QImage takePicture() {
    night_ = QImage();
    return std::exchange(picture_, QImage());
  }
  void clearPicture() { setPicture(QImage()); }

  // Size in twips (the widget's own size is that divided by 15, rounded).
  void setSizeTwips(double width, double height);
  double widthTwips() const { return widthTwips_; }
  double heightTwips() const { return heightTwips_; }

  // Overlays.
  // The overlay pass's elements (marks, labels, icons, lines) and the radar layer's.
  OverlayItemList items;
  std::array<OverlayLine, 7> Line1;            // the vessel symbol
  OverlayLine c_line, m_line, w_line, t_line;  // course, heading, wind, other tack
  OverlayLine d_line;                          // the go-to line
  std::vector<OverlayCircle> circles;          // range circles
  bool SymbolShown = false;
  struct VesselPicture {
    QImage picture;
    QRectF rect;  // twips
    bool visible = false;
  } cur;                            // the vessel as a picture
  OverlayShape cursor, range;       // the radar's range circle and cursor range
  OverlayLine cursorline;           // the radar cursor's bearing
  OverlayLine ole_line;             // the automation client's line
  std::vector<OverlayLine> rlines;  // the drawing tool's legs and rubber lines; element 0 unused

  // The night shape: while shown the chart is painted in dim reds and the overlays above
  // it in bright amber, so they keep their contrast (a red vessel on a red chart would
  // vanish).
  struct DarkShape {
    QRectF rect;  // twips
    bool visible = false;
  } dark;

  // Repaints the part of the widget that a twips rectangle covers.
  void updateTwips(const QRectF& twips);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  const QImage& nightPicture();
  QColor shown(const QColor& c) const;

  QImage picture_;
  QImage night_;  // the picture in night colours, made when it is first painted at night
  double widthTwips_ = 0, heightTwips_ = 0;
};

// A crosshair line over the chart: drawn in its colour, or inverting whatever lies under
// it so that it shows on any chart.
class CrosshairLine : public QFrame {
  Q_OBJECT
 public:
  CrosshairLine(const QString& name, QWidget* parent);
  void setLook(const QColor& colour, bool inverse);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_ = Qt::black;
  bool inverse_ = false;
};

// Holds back the painting of a window while it is rebuilt (zoom, a new tile block, the
// layout's shrink and grow), so the screen is painted once, at the end, with what is
// visible then; nothing when the window's painting is already held back.
class PaintingHeldBack {
 public:
  explicit PaintingHeldBack(QWidget* w) : w_(w), held_(w && w->updatesEnabled()) {
    if (held_) w_->setUpdatesEnabled(false);
  }
  ~PaintingHeldBack() {
    if (held_) w_->setUpdatesEnabled(true);
  }
  PaintingHeldBack(const PaintingHeldBack&) = delete;
  PaintingHeldBack& operator=(const PaintingHeldBack&) = delete;

 private:
  QWidget* w_;
  bool held_;
};

}  // namespace bw
