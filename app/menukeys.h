#pragma once
// The keys the main menu shows beside its items work whatever has the keyboard inside the
// main window: a child window's frame gives them up, and a control that would take one of
// them for itself lets the menu have it; only a text field keeps the desktop's editing keys
// (select all, undo, redo, cut, copy, paste: Ctrl+A and Ctrl+Z among them).
#include <QKeySequence>
#include <QList>
#include <QObject>

class QMdiArea;
class QMdiSubWindow;

namespace bw {

class gps;

// The shortcut keys of the menu tree.
const QList<QKeySequence>& MenuShortcutKeys();

// Takes the main menu's keys from the frame's own actions (its system menu's Close is
// Ctrl+W as well as Ctrl+F4): the same key on both would be ambiguous and do nothing.
void GiveMenuKeysWay(QMdiSubWindow* frame);

// Installed on the application for the main window: a key of an enabled menu item pressed
// in the window goes to the menu, unless a text field has the keyboard and the key is one
// of its editing keys.
class MenuKeysFirst : public QObject {
 public:
  explicit MenuKeysFirst(gps* main);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  gps* main_;
};

}  // namespace bw
