#pragma once
// The keys the main menu shows beside its items work whatever has the keyboard inside the
// main window: a child window's frame gives them up, and a control that would take one of
// them for itself lets the menu have it; only a text field keeps its editing keys, as the
// desktop in use binds them (select all, undo, redo, cut, copy, paste, the cursor moves:
// Ctrl+A and Ctrl+Z everywhere, Ctrl+E on X11 among them). A child window's own keys come
// before the main menu's: its underlined letters (Alt+letter), Enter for its default button
// and Escape for its cancel button, as it declares them; and it closes by Ctrl+F4 on every desktop.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace bw {

class gps;

// The shortcut keys of the menu tree.
const QList<QKeySequence>& MenuShortcutKeys();

// Takes the main menu's keys from the frame's own actions (its system menu's Close is
// Ctrl+W on X11): the same key on both would be ambiguous and do nothing. Its Close is
// Ctrl+F4 whatever the desktop binds.
void GiveMenuKeysWay(QMdiSubWindow* frame);

// True when the text field w keeps the key for itself (false for a control that is no text
// field): the desktop's editing keys, and Ctrl+Y for redo in an editable field everywhere.
bool TextFieldKeeps(const QWidget* w, const QKeyEvent& e);

// True when the control w uses the key itself, in a window of the program's own: a text
// field's editing keys (TextFieldKeeps), F4 opening a drop-down list, Ctrl+A selecting all
// of a list that chooses several, F2 editing an item of a list whose items are edited.
bool ControlKeeps(const QWidget* w, const QKeyEvent& e);

// A key that no control of the child window took, reaching its frame, in a window that
// declared no buttons of its own (ui::SetWindowButtons, which decides Enter and Escape for
// the windows that did): Enter or Return presses the focused push button, or else the
// window's default button; Escape presses nothing. True when the key was used.
bool ChildWindowKey(QMdiSubWindow* frame, const QKeyEvent& e);

// Installed on the application for the main window: a key of an enabled menu item pressed
// in the window goes to the menu, unless a text field has the keyboard and keeps the key; so
// does one pressed in any window of the program's own without a modal dialog (a graph, the
// wind: none has a menu bar), unless the control with the keyboard uses it (ControlKeeps).
// While a modal dialog stands (a dialog, a question), the command keys wait as the desktop's
// modal rule has it, but for man overboard, which runs at once.
// Alt+letter goes to the control of the child window in use with that underlined letter (a
// button, a label's buddy, a group box, a tab), else to the menu bar: never to a control of
// another child window.
class MenuKeysFirst : public QObject {
 public:
  explicit MenuKeysFirst(gps* main);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  gps* main_;
  // An Alt+letter claimed for a child window's control: its key press acts on it.
  QPointer<QMdiSubWindow> mnemonicFrame_;
  int mnemonicKey_ = 0;
  // A command key claimed in a window of the program's own: its key press runs the command.
  QPointer<QAction> commandItem_;
  QKeyCombination commandKey_;
};

}  // namespace bw
