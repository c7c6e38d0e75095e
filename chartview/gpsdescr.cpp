/*
 * Shows one pop-up label and reuses it for new text. ShowDescription fetches the live window or
 * builds one, then sizes, places and shows it. Timer and click both end in close(), which also
 * deletes the window, so callers must not keep the returned pointer.
 */
#include "chartview/gpsdescr.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace bw {

namespace {
// Turns null once the window is destroyed, so instance() then builds another.
QPointer<gpsdescr> g_descr;
}

gpsdescr::gpsdescr(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      descr_(new QLabel(this)),
      timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsdescr"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setBackgroundRole(QPalette::Window);
  descr_->setObjectName(QStringLiteral("descr"));
  descr_->setFrameShape(QFrame::Box);
  descr_->setLineWidth(1);
  descr_->setAutoFillBackground(true);
  QPalette p = descr_->palette();
  p.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
  p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
  descr_->setPalette(p);
  QFont f = descr_->font();
  f.setFamilies({QStringLiteral("Small Fonts"), f.family()});
  f.setPointSize(6);
  descr_->setFont(f);
  descr_->installEventFilter(this);
  descr_->adjustSize();
  resize(descr_->size());

  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setSingleShot(true);
  timer1_->setInterval(10000);
  connect(timer1_, &QTimer::timeout, this, &QWidget::close);
  // Later calls of ShowDescription on a live window do not restart this, so new text gets only the
  // time left.
  timer1_->start();
}

gpsdescr* gpsdescr::instance() {
  if (!g_descr) g_descr = new gpsdescr;
  return g_descr;
}

gpsdescr* gpsdescr::ShowDescription(const QString& text, const QPoint& screenPos) {
  gpsdescr* w = instance();
  w->setText(text);
  w->move(screenPos);
  w->show();
  return w;
}

void gpsdescr::setText(const QString& text) {
  if (descr_->text() == text) return;
  descr_->setText(text);
  descr_->adjustSize();
  resize(descr_->size());
}

bool gpsdescr::eventFilter(QObject* watched, QEvent* event) {
  // The label fills the window and gets the mouse events, hence the filter on it.
  if (watched == descr_ && event->type() == QEvent::MouseButtonRelease) {
    close();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace bw
