#pragma once
// The keys the main menu shows beside its items work whatever has the keyboard inside the
// main window: a child window's frame gives them up, and a control of a child window that
// would take one of them for itself (Ctrl+A, Ctrl+Z in a text field) lets the menu have it.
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
// in the window's area goes to the menu.
class MenuKeysFirst : public QObject {
 public:
  explicit MenuKeysFirst(gps* main);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  gps* main_;
};

}  // namespace bw
