#pragma once
// Enter and Esc of a window press exactly the buttons the window declares as its default
// and its cancel button, and nothing else: a window that declares no cancel button takes no
// Esc, one that declares no default button no Enter, whatever its buttons are called or
// captioned and whichever of them comes first in the focus order. This holds alike for a
// dialog and for a child window of the main window's area.
//
// A push button that has the keyboard still takes Enter itself, and a control that acts on
// Enter (a list that opens its item, a field whose Enter goes on to the next step) keeps it:
// such an Enter reaches no button. Where the keyboard goes as the window acts (a control
// greyed or hidden) is the keyboard's owner's (keyboardowner.h).
class QPushButton;
class QWidget;

namespace bw::ui {

// Declares the window's default and cancel buttons (null: the window has none). The
// default button is drawn as such; no other button becomes the default because it is the
// first in the focus order. May be called again to change them.
void SetWindowButtons(QWidget* window, QPushButton* defaultButton, QPushButton* cancelButton);

// The control (with whatever it holds) uses Enter itself: an Enter pressed in it presses no
// button of its window.
void KeepsEnter(QWidget* control);
bool KeepsEnterOf(const QWidget* control);

// What a window declared; false and null for a window that declared nothing.
bool HasWindowButtons(const QWidget* window);
QPushButton* DefaultButtonOf(const QWidget* window);
QPushButton* CancelButtonOf(const QWidget* window);

}  // namespace bw::ui
