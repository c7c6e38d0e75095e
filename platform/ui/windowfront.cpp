#include "platform/ui/windowfront.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include "platform/ui/keyboardowner.h"

namespace bw::ui {

namespace {

// A control of the window that can take the keyboard now: one that takes it by Tab (a label
// or a picture does not), shown and enabled, not standing in for another (a field's own
// editor), not parked outside the window where nobody sees it, and not a drop-down list with
// nothing to choose (typing there would be lost).
bool takesKeyboard(const QWidget* c, const QWidget* window) {
  if (!c || c == window || !window->isAncestorOf(c)) return false;
  if ((c->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || c->focusProxy()) return false;
  if (!c->isVisibleTo(window) || !c->isEnabled() || !c->isEnabledTo(window)) return false;
  if (auto* list = qobject_cast<const QComboBox*>(c); list && !list->isEditable() && list->count() == 0) return false;
  const QRect inWindow(c->mapTo(window, QPoint(0, 0)), c->size());
  return inWindow.intersects(window->rect());
}

}  // namespace

bool IsWindowOfItsOwn(const QWidget* w) {
  if (!w || !w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

bool IsCommandButton(const QWidget* control) {
  return qobject_cast<const QPushButton*>(control) || qobject_cast<const QToolButton*>(control);
}

QWidget* FirstControl(const QWidget* window) {
  if (!window) return nullptr;
  for (QWidget* c = window->nextInFocusChain(); c && c != window; c = c->nextInFocusChain()) {
    if (!takesKeyboard(c, window) || IsCommandButton(c)) continue;
    // Into a group of options the keyboard comes on the one chosen: on another, one Space
    // would change the choice. (The desktop gives Tab to whichever option had the keyboard
    // last, so the chosen one may not take Tab.)
    if (auto* option = qobject_cast<QRadioButton*>(c); option && option->autoExclusive() && !option->isChecked())
      for (auto* other : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (other->isChecked() && other->autoExclusive() && other->isVisibleTo(window) && other->isEnabled())
          return other;
    return c;
  }
  return nullptr;
}

QWidget* ChosenControl(const QWidget* window) {
  if (!window) return nullptr;
  QWidget* chosen = window->focusWidget();
  return takesKeyboard(chosen, window) ? chosen : nullptr;
}

void GiveKeyboard(QWidget* window, QWidget* chosen) {
  if (!window) return;
  QWidget* to = takesKeyboard(chosen, window) ? chosen : FirstControl(window);
  if (!to) to = window;
  // The reason the desktop gives a window's control as the window comes up.
  if (!to->hasFocus()) to->setFocus(Qt::ActiveWindowFocusReason);
}

void BringChildForward(QMdiSubWindow* frame, QWidget* chosen) {
  if (!frame) return;
  // A window brought forward again keeps the control the user left it on: read before the
  // frame's activation moves the keyboard to a control of its own choice.
  if (!chosen && frame->widget()) chosen = ChosenControl(frame->widget());
  ShowNewChild(frame, chosen);
}

void ShowNewChild(QMdiSubWindow* frame, QWidget* chosen) {
  if (!frame) return;
  if (KeyboardOwner* owner = KeyboardOwner::instance()) {
    owner->bringForward(frame, chosen);
    return;
  }
  // No main window owns the keyboard (a window tried on its own): in front, keyboard given.
  if (frame->isMinimized()) frame->showNormal();
  if (frame->isHidden()) frame->show();
  if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
  frame->raise();
  GiveKeyboard(frame->widget() ? frame->widget() : frame, chosen);
}

namespace {
const char kOnTopProperty[] = "bwKeepsChildOnTop";
}  // namespace

void KeepChildOnTop(QWidget* window) {
  if (window) window->setProperty(kOnTopProperty, true);
}

bool KeepsChildOnTop(const QWidget* window) { return window && window->property(kOnTopProperty).toBool(); }

void LeaveChildWindow(QMdiSubWindow* frame, const std::function<bool()>& step) {
  if (KeyboardOwner* owner = KeyboardOwner::instance())
    owner->leaving(frame, step);
  else
    step();
}

}  // namespace bw::ui
