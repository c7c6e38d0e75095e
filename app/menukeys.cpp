#include "app/menukeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "app/gps.h"
#include "app/menutree.h"

namespace bw {

namespace {

// The menu item whose key the event is, or null.
QAction* menuItemOfKey(const gps& main, const QKeyEvent& e) {
  const QKeySequence pressed(e.keyCombination());
  for (const MenuNode& n : MenuTree()) {
    if (*n.shortcut && QKeySequence(QLatin1String(n.shortcut)) == pressed)
      return main.menuItem(QLatin1String(n.name));
  }
  return nullptr;
}

}  // namespace

const QList<QKeySequence>& MenuShortcutKeys() {
  static const QList<QKeySequence> keys = [] {
    QList<QKeySequence> all;
    for (const MenuNode& n : MenuTree())
      if (*n.shortcut) all << QKeySequence(QLatin1String(n.shortcut));
    return all;
  }();
  return keys;
}

void GiveMenuKeysWay(QMdiSubWindow* frame) {
  QList<QAction*> own = frame->actions();
  if (QMenu* system = frame->systemMenu()) own += system->actions();
  for (QAction* a : own) {
    QList<QKeySequence> keep;
    for (const QKeySequence& k : a->shortcuts())
      if (!MenuShortcutKeys().contains(k)) keep << k;
    if (keep.size() != a->shortcuts().size()) a->setShortcuts(keep);
  }
}

MenuKeysFirst::MenuKeysFirst(gps* main) : QObject(main), main_(main) { qApp->installEventFilter(this); }

bool MenuKeysFirst::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (!main_->mdiArea()->isAncestorOf(w)) return false;
  const QAction* item = menuItemOfKey(*main_, *static_cast<QKeyEvent*>(event));
  if (!item || !item->isEnabled()) return false;
  // Not taken by the control: the key goes on to the menu's shortcut.
  event->ignore();
  return true;
}

}  // namespace bw
