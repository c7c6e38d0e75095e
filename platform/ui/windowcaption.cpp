#include "platform/ui/windowcaption.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QWidget>

namespace bw::ui {

namespace {

// The child window whose buttons the area put in the window's menu bar: the one the area
// maximises into the window and names in its caption. A child that keeps its own title bar
// when maximised shows its name there and is none.
QMdiSubWindow* maximisedInto(QWidget* window, const QList<QPointer<QMdiArea>>& areas) {
  auto* main = qobject_cast<QMainWindow*>(window);
  auto* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
  QWidget* corner = bar ? bar->cornerWidget(Qt::TopRightCorner) : nullptr;
  if (!corner) return nullptr;
  for (const QPointer<QMdiArea>& area : areas)
    if (area)
      for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->maximizedButtonsWidget() == corner) return sub;
  return nullptr;
}

}  // namespace

QString ComposeCaption(const CaptionParts& parts) {
  QString text = parts.own;
  if (!parts.maximisedChild.isEmpty())
    text = text.isEmpty() ? parts.maximisedChild : QStringLiteral("%1 - [%2]").arg(text, parts.maximisedChild);
  return parts.marked ? WindowCaption::Marked(text) : text;
}

QString WindowCaption::Marked(const QString& caption) {
  return QStringLiteral("*** ") + caption + QStringLiteral(" ***");
}

WindowCaption* WindowCaption::of(QWidget* window) {
  if (!window) return nullptr;
  if (auto* c = window->findChild<WindowCaption*>(QStringLiteral("windowCaption"), Qt::FindDirectChildrenOnly))
    return c;
  return new WindowCaption(window);
}

WindowCaption::WindowCaption(QWidget* window) : QObject(window), window_(window), own_(window->windowTitle()) {
  setObjectName(QStringLiteral("windowCaption"));
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, [this] { toggle(); });
  window->installEventFilter(this);
  // The area writes the caption itself on some of the changes that decide which child is
  // maximised into the window, and not at all when what it writes is already there: the
  // caption is built again after each of them.
  for (QMdiArea* area : window->findChildren<QMdiArea*>()) {
    areas_.append(area);
    connect(area, &QMdiArea::subWindowActivated, this, [this] { refreshLater(); });
    area->viewport()->installEventFilter(this);
    for (QMdiSubWindow* sub : area->subWindowList()) follow(sub);
  }
}

void WindowCaption::follow(QMdiSubWindow* child) {
  connect(child, &QMdiSubWindow::windowStateChanged, this, &WindowCaption::refreshLater, Qt::UniqueConnection);
  connect(child, &QWidget::windowTitleChanged, this, &WindowCaption::refreshLater, Qt::UniqueConnection);
}

void WindowCaption::setOwn(const QString& caption) {
  own_ = caption;
  refresh();
}

CaptionParts WindowCaption::parts() const {
  CaptionParts p;
  p.own = own_;
  p.marked = marked_ && flashing();
  if (window_)
    if (QMdiSubWindow* child = maximisedInto(window_, areas_)) p.maximisedChild = child->windowTitle();
  return p;
}

void WindowCaption::refresh() {
  if (!window_) return;
  const QString text = caption();
  if (window_->windowTitle() == text) return;
  writing_ = true;
  window_->setWindowTitle(text);
  writing_ = false;
}

// Once the area has finished what it is doing (a closing child leaves the menu bar only after
// the caption was written), the caption is built again.
void WindowCaption::refreshLater() {
  if (refreshQueued_) return;
  refreshQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        refreshQueued_ = false;
        refresh();
      },
      Qt::QueuedConnection);
}

bool WindowCaption::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) {
    // A child window comes into the area (whole once polished) or leaves it.
    const QEvent::Type t = event->type();
    if (t == QEvent::ChildAdded || t == QEvent::ChildPolished)
      if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child())) follow(sub);
    if (t == QEvent::ChildAdded || t == QEvent::ChildRemoved) refreshLater();
    return false;
  }
  if (event->type() == QEvent::WindowTitleChange && !writing_) {
    // Someone else wrote the caption (the area does, also while it deletes a child): it is
    // built again once the writer is done.
    refreshLater();
  }
  return false;
}

void WindowCaption::setFlashing(const void* alarm, bool on) {
  if (on)
    alarms_.insert(alarm);
  else
    alarms_.remove(alarm);
  const bool wanted = !alarms_.isEmpty();
  if (wanted == flashing()) return;
  if (!wanted) {
    timer_.stop();
    marked_ = false;
    refresh();
    return;
  }
  if (!window_) return;
  marked_ = false;
  timer_.start();
  toggle();
  // Where the desktop marks an inactive window (a task bar entry), that helps as well.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::alert(window_);
}

void WindowCaption::toggle() {
  if (!window_) {
    timer_.stop();
    return;
  }
  marked_ = !marked_;
  refresh();
}

void SetCaption(QWidget* window, const QString& caption) {
  if (!window) return;
  if (auto* c = window->findChild<WindowCaption*>(QStringLiteral("windowCaption"), Qt::FindDirectChildrenOnly))
    c->setOwn(caption);
  else
    window->setWindowTitle(caption);
}

}  // namespace bw::ui
