#pragma once
// Where the keyboard goes when a window comes up: to the control the window gave it itself
// before it showed (the one its description names), else to its first control in tab order
// that can take it now (shown, enabled, inside the window, a drop-down list only with
// something to choose) and is no button that acts: a window never opens on a button that
// closes, cancels or starts something unless it chose that button itself. A window with no
// such control keeps the keyboard itself (Enter and Esc still press its declared buttons).
// What the user types then lands in a control, and a field drawn with its text selected is
// the field that has the keyboard.
#include <functional>

class QMdiSubWindow;
class QWidget;

namespace bw::ui {

// A window of the program's own: a top-level window (a dialog, a question, a graph, the
// wind), not a pop-up menu or a tool tip. None has a menu bar of its own.
bool IsWindowOfItsOwn(const QWidget* w);

// A button that acts when pressed (a push button, a tool button); a check box or a radio
// button holds a choice and is no such button.
bool IsCommandButton(const QWidget* control);

// The first control of the window in tab order that can take the keyboard now and is no
// command button (of a group of options, the one chosen); null for a window without one.
QWidget* FirstControl(const QWidget* window);

// The control the window has chosen for the keyboard, when it is one that can take it now
// (not the window itself); else null. Read it before a window is put into a frame or shown,
// which takes the choice away.
QWidget* ChosenControl(const QWidget* window);

// Gives the keyboard to `chosen` when it can take it, else to the window's first control.
// A window without one keeps it itself.
void GiveKeyboard(QWidget* window, QWidget* chosen = nullptr);

// A child window of the main window's area brought to the front as the desktop brings a window:
// shown, un-minimised, active and above its siblings (with a sibling maximised, it takes the
// maximised place); under a modal dialog that stands, it waits for the dialog to close. The
// keyboard goes to `chosen`, else to the control the window had (its own choice, or where the
// user left it), else to its first control. The keyboard's owner (KeyboardOwner) decides.
void BringChildForward(QMdiSubWindow* frame, QWidget* chosen = nullptr);

// A child window just put into its frame, brought to the front the same way; the keyboard
// goes to `chosen` (the control it chose before it was put into the frame) when it can take
// it, else to its first control: never to one the frame chose for it.
void ShowNewChild(QMdiSubWindow* frame, QWidget* chosen);

// A child window that stays above the other child windows of its area (MOB): asked before it
// is put into its frame, which then stays on top from the start (a frame changed later hides
// and shows again, and the keyboard would leave it).
void KeepChildOnTop(QWidget* window);
bool KeepsChildOnTop(const QWidget* window);

// A child window's frame goes (closed, minimised) by the desktop's `step`, which says whether
// it went; the keyboard's owner then gives the keyboard where the user came from.
void LeaveChildWindow(QMdiSubWindow* frame, const std::function<bool()>& step);

}  // namespace bw::ui
