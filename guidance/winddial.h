#pragma once
// The wind dial `Picture1` of the instrument panel and the wind window: a white circle
// with a label every 30 degrees and ticks every 5, on the relative dial with green and red
// sectors at 30-60 degrees either side of the bow, and one wind arrow from the centre.
// Geometry in twips (15 to a pixel) as the dial was designed: centre at half the size,
// radius the centre's x less 350. The dial is drawn once per size and kind; a new arrow
// only redraws the arrow, in exclusive-or, so it shows as the inverse of the dial. By night
// the dial is drawn again in the night colours.
#include <QImage>
#include <QWidget>

namespace bw {

class WindDial : public QWidget {
  Q_OBJECT
 public:
  explicit WindDial(QWidget* parent = nullptr);

  // Absolute (labels 0..330) or relative (labels 0..180 down either side) dial; clears
  // the arrow.
  void setRelative(bool relative);
  bool relative() const { return relative_; }
  // Puts the arrow at `angle` degrees clockwise from the top.
  void setArrow(float angle);
  // Removes the arrow (as after the dial is drawn again).
  void clearArrow();

  // The arrow's end in twips; (-1, -1) while no arrow stands on the dial.
  double arrowEndX() const { return arrowX_; }
  double arrowEndY() const { return arrowY_; }
  double radiusTwips() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void drawDial();

  bool relative_ = false;
  double arrowX_ = -1, arrowY_ = -1;
  QImage dial_;
};

}  // namespace bw
