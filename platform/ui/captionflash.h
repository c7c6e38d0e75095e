#pragma once
// Flashing a window's caption while an alarm lasts. The desktop's "alert" marks only an
// inactive window on many desktops (and nothing at all on some), so the caption itself
// alternates between its own text and a marked form on a timer of its own; stopping puts
// the caption back. A caption that the program changes meanwhile is taken as the new one.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace bw::ui {

class CaptionFlasher : public QObject {
 public:
  static constexpr int kIntervalMs = 500;

  // `window` is the top-level window whose caption flashes; it may go away first.
  explicit CaptionFlasher(QWidget* window, QObject* parent = nullptr);
  ~CaptionFlasher() override;

  // On: the caption starts alternating at once (and the desktop is asked to mark the
  // window); off: it stops and the caption is put back. Repeating a state changes nothing.
  void setFlashing(bool on);
  bool flashing() const { return timer_.isActive(); }
  QWidget* window() const { return window_; }

  // The marked form of a caption.
  static QString Marked(const QString& caption);

 private:
  void toggle();
  void restore();

  QPointer<QWidget> window_;
  QTimer timer_;
  QString caption_;
  bool marked_ = false;
};

}  // namespace bw::ui
