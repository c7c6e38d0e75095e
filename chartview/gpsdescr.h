#pragma once
// The description window `gpsdescr`: a borderless label that the chart window pops up
// over a waypoint to show its text. A click on it or ten seconds close it.
#include <QPoint>
#include <QWidget>

class QLabel;
class QTimer;

namespace bw {

class gpsdescr : public QWidget {
  Q_OBJECT
 public:
  explicit gpsdescr(QWidget* parent = nullptr);

  // The one description window: loaded when it is not (its ten seconds start then).
  static gpsdescr* instance();
  // Sets the text, resizes the window to it, moves it to a screen position and shows it.
  static gpsdescr* ShowDescription(const QString& text, const QPoint& screenPos);

  QLabel* descr() const { return descr_; }
  QTimer* Timer1() const { return timer1_; }
  void setText(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* descr_;
  QTimer* timer1_;
};

}  // namespace bw
