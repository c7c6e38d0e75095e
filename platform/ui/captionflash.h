#pragma once
// Flashing a window's caption while an alarm lasts. The desktop's "alert" marks only an
// inactive window on many desktops (and nothing at all on some), so the caption itself
// alternates between its own text and a marked form on a timer of its own; stopping puts
// the caption back. A caption that the program changes meanwhile is taken as the new one.
// Every alarm flashes the same flasher of a window, so two alarms at once never take each
// other's marked caption for the window's own; it flashes while any of them asks.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

class QWidget;

namespace bw::ui {

class CaptionFlasher : public QObject {
 public:
  static constexpr int kIntervalMs = 500;

  // The one flasher of a top-level window, made on first use; it lives as long as the
  // window. Null for no window.
  static CaptionFlasher* of(QWidget* window);

  // An alarm (any address that names it) asks for the flashing or withdraws; the caption
  // flashes while at least one alarm asks and is put back after the last withdraws. The
  // first request also asks the desktop to mark the window. Repeating changes nothing.
  void setFlashing(const void* alarm, bool on);
  bool flashing() const { return timer_.isActive(); }
  QWidget* window() const { return window_; }

  // The marked form of a caption.
  static QString Marked(const QString& caption);

 private:
  explicit CaptionFlasher(QWidget* window);
  void toggle();
  void restore();

  QPointer<QWidget> window_;
  QTimer timer_;
  QSet<const void*> alarms_;
  QString caption_;
  bool marked_ = false;
};

}  // namespace bw::ui
