#pragma once
// Where the keyboard goes when a window comes up: to the control the window gave it itself
// before it showed (the one its description names), else to its first control in tab order
// that can take it now (shown, enabled, inside the window, a drop-down list only with
// something to choose). What the user types then lands in a control, and a field drawn with
// its text selected is the field that has the keyboard.
class QMdiSubWindow;
class QWidget;

namespace bw::ui {

// The first control of the window in tab order that can take the keyboard now; null for a
// window without one.
QWidget* FirstControl(const QWidget* window);

// The control the window has chosen for the keyboard, when it is one that can take it now
// (not the window itself); else null. Read it before a window is put into a frame, which
// takes the choice away.
QWidget* ChosenControl(const QWidget* window);

// Gives the keyboard to `chosen` when it can take it, else to the window's first control.
// A window without controls keeps it itself.
void GiveKeyboard(QWidget* window, QWidget* chosen = nullptr);

// A child window of an area brought to the front as the desktop brings a window: shown,
// un-minimised, active and above its siblings (with a sibling maximised, it takes the
// maximised place). The keyboard goes to `chosen`, else to the control the window had (its
// own choice, or where the user left it), else to its first control.
void BringChildForward(QMdiSubWindow* frame, QWidget* chosen = nullptr);

}  // namespace bw::ui
