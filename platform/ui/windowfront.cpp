#include "platform/ui/windowfront.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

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

bool IsCommandButton(const QWidget* control) {
  return qobject_cast<const QPushButton*>(control) || qobject_cast<const QToolButton*>(control);
}

QWidget* FirstControl(const QWidget* window) {
  if (!window) return nullptr;
  for (QWidget* c = window->nextInFocusChain(); c && c != window; c = c->nextInFocusChain())
    if (takesKeyboard(c, window) && !IsCommandButton(c)) return c;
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

namespace {

// In front as the desktop brings a child window; the keyboard to `chosen` when it can take
// it, else to the window's first control.
void frontWithKeyboard(QMdiSubWindow* frame, QWidget* chosen) {
  QWidget* window = frame->widget();
  if (frame->isMinimized()) frame->showNormal();
  if (frame->isHidden()) frame->show();
  // The area shows a window it activates maximised when another was maximised, as a
  // desktop's child windows do, so no maximised sibling hides it.
  if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
  frame->raise();
  GiveKeyboard(window ? window : frame, chosen);
  // Chosen from a menu, the program is in use but the menu took the activation with it as
  // it closed: the main window takes it back, so the keys typed reach the control.
  if (!QApplication::activeWindow() && !QApplication::activePopupWidget() &&
      QGuiApplication::applicationState() == Qt::ApplicationActive)
    frame->window()->activateWindow();
}

}  // namespace

void BringChildForward(QMdiSubWindow* frame, QWidget* chosen) {
  if (!frame) return;
  // A window brought forward again keeps the control the user left it on: read before the
  // frame's activation moves the keyboard to a control of its own choice.
  if (!chosen && frame->widget()) chosen = ChosenControl(frame->widget());
  frontWithKeyboard(frame, chosen);
}

void ShowNewChild(QMdiSubWindow* frame, QWidget* chosen) {
  // The frame's own choice (its first control, a button as well) is not the window's.
  if (frame) frontWithKeyboard(frame, chosen);
}

}  // namespace bw::ui
