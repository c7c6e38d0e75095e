#include "platform/ui/keyboardowner.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

#include "platform/ui/windowfront.h"
#include "platform/ui/windowkeys.h"

namespace bw::ui {

namespace {

QPointer<KeyboardOwner> g_owner;

bool within(const QWidget* outer, const QWidget* w) { return outer && w && (w == outer || outer->isAncestorOf(w)); }

bool standsAsModal(const QWidget* w) { return w && w->isWindow() && w->isModal() && w->isVisible(); }

// The window around `control` that declared its buttons, the control itself not counted.
QWidget* declaringWindowAround(QWidget* control) {
  for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
    if (HasWindowButtons(w)) return w;
  return nullptr;
}

bool canHoldKeyboard(const QWidget* c) { return c && c->isVisible() && c->isEnabled(); }

}  // namespace

KeyboardOwner::KeyboardOwner() : QObject(qApp) {
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

KeyboardOwner::~KeyboardOwner() {
  if (g_owner == this) g_owner = nullptr;
}

KeyboardOwner& KeyboardOwner::get() {
  if (!g_owner) g_owner = new KeyboardOwner;
  return *g_owner;
}

KeyboardOwner* KeyboardOwner::instance() { return g_owner; }

void KeyboardOwner::setMainWindow(QWidget* main, QMdiArea* area, std::function<QWidget*()> home) {
  main_ = main;
  area_ = area;
  home_ = std::move(home);
  order_.clear();
  mainControl_ = nullptr;
}

QWidget* KeyboardOwner::front() const {
  for (const Entry& e : order_)
    if (e.window) return e.window;
  return nullptr;
}

bool KeyboardOwner::isOwnWindow(const QWidget* w) const { return w && main_ && w != main_ && IsWindowOfItsOwn(w); }

bool KeyboardOwner::isChildFrame(const QWidget* w) const {
  const auto* frame = qobject_cast<const QMdiSubWindow*>(w);
  return frame && area_ && frame->mdiArea() == area_;
}

QWidget* KeyboardOwner::entryOf(QWidget* w) const {
  if (!w || !main_) return nullptr;
  QWidget* top = w->window();
  if (top != main_) return isOwnWindow(top) ? top : nullptr;
  for (QWidget* p = w; p && p != main_; p = p->parentWidget())
    if (isChildFrame(p)) return p;
  return main_;
}

KeyboardOwner::Entry* KeyboardOwner::find(const QWidget* window) {
  for (Entry& e : order_)
    if (e.window == window) return &e;
  return nullptr;
}

void KeyboardOwner::remove(const QWidget* window) {
  order_.erase(std::remove_if(order_.begin(), order_.end(),
                              [window](const Entry& e) { return !e.window || e.window == window; }),
               order_.end());
}

void KeyboardOwner::place(QWidget* window) {
  Entry kept;
  if (Entry* e = find(window)) kept = *e;
  kept.window = window;
  remove(window);
  size_t at = 0;
  // A window that comes while a modal dialog stands waits under it; the dialog comes first.
  if (!standsAsModal(window))
    while (at < order_.size() && standsAsModal(order_[at].window)) ++at;
  order_.insert(order_.begin() + std::ptrdiff_t(at), kept);
}

bool KeyboardOwner::usable(const QWidget* window) const {
  if (!window || !window->isVisible() || window->isMinimized()) return false;
  if (const auto* frame = qobject_cast<const QMdiSubWindow*>(window))
    return !frame->widget() || frame->widget()->isVisible();
  return true;
}

bool KeyboardOwner::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::Show:
      if (main_ && isOwnWindow(w)) shown(w);
      break;
    case QEvent::Hide:
      if (main_ && isOwnWindow(w))
        gone(w, false);
      else if (!w->isWindow())
        controlHidden(w);
      break;
    case QEvent::WindowActivate:
      if (main_ && (w == main_ || isOwnWindow(w))) activated(w);
      break;
    case QEvent::FocusOut:
      // The desktop takes the keyboard from a control only after the control was greyed or
      // hidden; the user takes it from one that still stands.
      forcedFrom_ = w->isEnabled() && w->isVisible() ? nullptr : w;
      forcedTo_ = nullptr;
      break;
    case QEvent::FocusIn:
      if (forcedFrom_ && !forcedTo_) forcedTo_ = w;
      break;
    case QEvent::EnabledChange:
      if (!w->isEnabled()) controlGreyed(w);
      break;
    default:
      break;
  }
  return false;
}

void KeyboardOwner::shown(QWidget* window) {
  Entry* e = find(window);
  if (!e) {
    order_.push_back({window});
    e = &order_.back();
  }
  // Read before the desktop gives the keyboard to whatever comes first (a dialog to its first
  // or default button).
  e->fresh = true;
  e->declared = HasWindowButtons(window);
  e->chosen = e->declared ? ChosenControl(window) : nullptr;
  if (!window->testAttribute(Qt::WA_ShowWithoutActivating)) place(window);
}

void KeyboardOwner::activated(QWidget* window) {
  if (window == main_) {
    // The main window made active with no control of its own that can take the keyboard (the
    // one it had went with a window): the chart takes it, before the desktop gives it to the
    // first control in the main window's order (the toolbar's chart list).
    QWidget* focus = main_->focusWidget();
    // One in a child window that cannot take it (on a page not shown): that window keeps it.
    if (QWidget* child = entryOf(focus); !canHoldKeyboard(focus) && child && child != main_ && usable(child))
      focusInMain(child);
    else if (!canHoldKeyboard(focus) || focus == main_)
      if (QWidget* control = mainControl()) control->setFocus(Qt::ActiveWindowFocusReason);
    QWidget* entry = entryOf(main_->focusWidget());
    if (!entry) entry = main_;
    if (entry == main_ && area_ && area_->activeSubWindow()) area_->setActiveSubWindow(nullptr);
    place(entry);
    return;
  }
  Entry* e = find(window);
  if (e && e->fresh) {
    e->fresh = false;
    // In the activation, before the desktop gives the keyboard to the window's focus widget.
    QWidget* now = ChosenControl(window);
    if (!e->declared) {
      if (!now) GiveKeyboard(window);
    } else if (!now || (IsCommandButton(now) && now != e->chosen)) {
      // A button that has the keyboard now and was not chosen before the window showed is the
      // desktop's choice (a dialog's first or default button), not the window's.
      GiveKeyboard(window, e->chosen);
    }
  }
  place(window);
}

void KeyboardOwner::focusMoved(QWidget* now) {
  if (!now || !main_ || holding_ || qobject_cast<QMenuBar*>(now)) return;
  QWidget* entry = entryOf(now);
  if (!entry) return;
  if (entry == main_) {
    mainControl_ = now;
    // The chart has the keyboard: no child window looks active.
    if (area_ && area_->activeSubWindow()) area_->setActiveSubWindow(nullptr);
  }
  place(entry);
  if (isChildFrame(entry) && canHoldKeyboard(now) && now != entry)
    if (Entry* e = find(entry)) e->left = now;
}

QWidget* KeyboardOwner::leftIn(QWidget* frame) {
  const Entry* e = find(frame);
  return e && canHoldKeyboard(e->left) && within(frame, e->left) ? e->left.data() : nullptr;
}

void KeyboardOwner::gone(QWidget* window, bool wasFront) {
  if (!wasFront) wasFront = front() == window;
  remove(window);
  if (!main_ || !main_->isVisible() || !wasFront) return;
  // The user was in it: unless he is in another program by now.
  QWidget* active = QApplication::activeWindow();
  if (active && active != window && entryOf(active) != nullptr && active != main_) return;
  giveToFront();
}

void KeyboardOwner::leaving(QMdiSubWindow* frame, const std::function<bool()>& step) {
  // It had the keyboard when the user was in it last and the main window is in use.
  const bool wasFront = front() == frame && QApplication::activeWindow() == main_;
  // The desktop's own steps move the keyboard on (a closing frame gives it to the next child
  // window by the area's order); the order is not the user's doing meanwhile.
  const bool wasMaximised = frame->isMaximized();
  QWidget* before = QApplication::focusWidget();
  holding_ = true;
  const bool went = step();
  // The area's pick in the child window it activates, where the user left another control
  // the window forgot: his control takes it.
  if (QWidget* picked = QApplication::focusWidget(); went && picked && picked != before)
    if (QWidget* entry = entryOf(picked); entry && isChildFrame(entry))
      if (QWidget* left = leftIn(entry); left && left != picked) left->setFocus(Qt::ActiveWindowFocusReason);
  holding_ = false;
  if (!went) return;
  remove(frame);
  if (wasFront) {
    // Back to a window of its own: the main window keeps the child window (or the control)
    // he used last before it as its own, for when he comes back to it; not the area's pick.
    if (QWidget* back = front(); back && isOwnWindow(back))
      for (const Entry& e : order_)
        if (e.window && e.window != back && usable(e.window) && (e.window == main_ || isChildFrame(e.window))) {
          holding_ = true;
          focusInMain(e.window);
          holding_ = false;
          break;
        }
    giveToFront();
    // The child window he goes back to takes the maximised place, as the area gives it to
    // the child it activates; the area's own pick stands back.
    auto* back = qobject_cast<QMdiSubWindow*>(front());
    if (wasMaximised && back && isChildFrame(back) && !back->isMaximized()) {
      holding_ = true;
      for (QMdiSubWindow* other : area_->subWindowList())
        if (other != back && other->isMaximized()) other->showNormal();
      back->showMaximized();
      if (QWidget* left = leftIn(back)) left->setFocus(Qt::ActiveWindowFocusReason);
      holding_ = false;
      focusInMain(back);
    }
    return;
  }
  // Not the user's window: the main window's own keyboard stays out of it all the same.
  if (QWidget* focus = main_ ? main_->focusWidget() : nullptr; focus && within(frame, focus))
    for (const Entry& e : order_)
      if (e.window && usable(e.window) && (e.window == main_ || isChildFrame(e.window))) {
        focusInMain(e.window);
        return;
      }
}

void KeyboardOwner::giveToFront() {
  if (!main_ || !main_->isVisible() || main_->isMinimized()) return;
  for (const Entry& e : order_)
    if (e.window && usable(e.window)) {
      activate(e.window);
      return;
    }
  activate(main_);
}

void KeyboardOwner::activate(QWidget* window) {
  if (isOwnWindow(window)) {
    window->raise();
    if (QApplication::activeWindow() != window) window->activateWindow();
    return;
  }
  focusInMain(window);
  // A modal dialog that stands keeps it; the main window is active again once it closes.
  if (QApplication::activeModalWidget()) return;
  if (QApplication::activeWindow() != main_) main_->activateWindow();
}

QWidget* KeyboardOwner::mainControl() const {
  if (canHoldKeyboard(mainControl_) && within(main_, mainControl_) && entryOf(mainControl_) == main_)
    return mainControl_;
  return home_ ? home_() : nullptr;
}

void KeyboardOwner::focusInMain(QWidget* entry) {
  QWidget* focus = main_->focusWidget();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(entry); frame && isChildFrame(frame)) {
    if (area_->activeSubWindow() != frame) area_->setActiveSubWindow(frame);
    // The control the window has (its own choice, or where the user left it) keeps it.
    if (canHoldKeyboard(focus) && within(frame, focus)) return;
    QWidget* window = frame->widget() ? frame->widget() : frame;
    QWidget* control = ChosenControl(window);
    if (!control) control = FirstControl(window);
    if (!control) control = window;
    control->setFocus(Qt::ActiveWindowFocusReason);
    return;
  }
  if (area_ && area_->activeSubWindow()) area_->setActiveSubWindow(nullptr);
  if (canHoldKeyboard(focus) && entryOf(focus) == main_ && focus != main_ && !qobject_cast<QMenuBar*>(focus)) return;
  if (QWidget* control = mainControl(); control && control != focus) control->setFocus(Qt::ActiveWindowFocusReason);
}

void KeyboardOwner::bringForward(QMdiSubWindow* frame, QWidget* chosen) {
  if (!frame || !main_) return;
  QWidget* window = frame->widget();
  if (frame->isMinimized()) frame->showNormal();
  if (frame->isHidden()) frame->show();
  place(frame);
  // The area shows a window it activates maximised when another was maximised, as a desktop's
  // child windows do, so no maximised sibling hides it.
  if (area_) area_->setActiveSubWindow(frame);
  frame->raise();
  GiveKeyboard(window ? window : frame, chosen);
  // Under a modal dialog it waits; it is in front once the dialog closes.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
  // Opened for the user (the program is in use), not for a client while he is elsewhere.
  if (QApplication::activeWindow() != main_ &&
      (QApplication::activeWindow() || QGuiApplication::applicationState() == Qt::ApplicationActive))
    main_->activateWindow();
}

void KeyboardOwner::controlGreyed(QWidget* widget) {
  // Sent once the desktop has moved the keyboard on, to forcedTo_ (or to nothing).
  if (!forcedFrom_ || !within(widget, forcedFrom_) || QApplication::focusWidget() != forcedTo_.data()) return;
  forcedFrom_ = nullptr;
  QWidget* window = declaringWindowAround(widget);
  // The window has started its work: it keeps the keyboard itself.
  if (window && window->isVisible() && QApplication::focusWidget() != window) window->setFocus(Qt::OtherFocusReason);
}

void KeyboardOwner::controlHidden(QWidget* widget) {
  // Sent before the desktop moves the keyboard on: it is moved here first, to the window's
  // first control that is no command button (the page turned to), else to the window.
  QWidget* focus = QApplication::focusWidget();
  if (!within(widget, focus)) return;
  QWidget* window = declaringWindowAround(widget);
  if (!window || !window->isVisible()) return;
  QWidget* to = FirstControl(window);
  if (to && within(widget, to)) to = nullptr;
  (to ? to : window)->setFocus(Qt::OtherFocusReason);
}

}  // namespace bw::ui
