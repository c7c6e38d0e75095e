/*
 * Alternates a window's title between its own text and a marked form on a timer. The set of asking
 * alarms decides whether the timer runs, and the running timer is itself the flashing state. Each
 * tick compares the title with the two forms it knows, to notice a caption set from elsewhere.
 */
#include "platform/ui/captionflash.h"

#include <QApplication>
#include <QWidget>

namespace bw::ui {

CaptionFlasher* CaptionFlasher::of(QWidget* window) {
  if (!window) return nullptr;
  if (auto* f = window->findChild<CaptionFlasher*>(QStringLiteral("captionFlasher"), Qt::FindDirectChildrenOnly))
    return f;
  return new CaptionFlasher(window);
}

CaptionFlasher::CaptionFlasher(QWidget* window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("captionFlasher"));
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, [this] { toggle(); });
}

QString CaptionFlasher::Marked(const QString& caption) {
  return QStringLiteral("*** ") + caption + QStringLiteral(" ***");
}

void CaptionFlasher::setFlashing(const void* alarm, bool on) {
  if (on)
    alarms_.insert(alarm);
  else
    alarms_.remove(alarm);
  const bool wanted = !alarms_.isEmpty();
  if (wanted == flashing()) return;
  if (!wanted) {
    timer_.stop();
    restore();
    return;
  }
  if (!window_) return;
  // Read only when flashing starts, so a second alarm cannot store the marked form as the plain
  // caption.
  caption_ = window_->windowTitle();
  marked_ = false;
  timer_.start();
  // Marks the caption at once instead of after the first interval.
  toggle();
  // Where the desktop marks an inactive window (a task bar entry), that helps as well.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::alert(window_);
}

void CaptionFlasher::toggle() {
  if (!window_) {
    timer_.stop();
    return;
  }
  const QString now = window_->windowTitle();
  if (now != caption_ && now != Marked(caption_)) {
    // The program gave the window a new caption meanwhile: flash that one.
    caption_ = now;
    marked_ = false;
  }
  marked_ = !marked_;
  window_->setWindowTitle(marked_ ? Marked(caption_) : caption_);
}

void CaptionFlasher::restore() {
  // A caption set since the last tick matches neither form and is left alone.
  if (window_ && marked_ && window_->windowTitle() == Marked(caption_)) window_->setWindowTitle(caption_);
  marked_ = false;
}

}  // namespace bw::ui
