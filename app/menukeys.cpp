#include "app/menukeys.h"

#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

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

// A text field takes the desktop's editing keys for itself (select all, undo, redo, cut, copy,
// paste): a user who selects a typed course and types over it must not zoom the chart. A
// field that cannot be edited keeps only those that read it.
bool TextFieldTakes(const QWidget* w, const QKeyEvent& e) {
  bool readOnly = false;
  if (const auto* line = qobject_cast<const QLineEdit*>(w))
    readOnly = line->isReadOnly();
  else if (const auto* text = qobject_cast<const QTextEdit*>(w))
    readOnly = text->isReadOnly();
  else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
    readOnly = plain->isReadOnly();
  else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
    readOnly = spin->isReadOnly();
  else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
    if (!combo->isEditable()) return false;
  } else {
    return false;
  }
  if (e.matches(QKeySequence::SelectAll) || e.matches(QKeySequence::Copy)) return true;
  return !readOnly && (e.matches(QKeySequence::Undo) || e.matches(QKeySequence::Redo) ||
                       e.matches(QKeySequence::Cut) || e.matches(QKeySequence::Paste));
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
  // The main window's own controls and its child windows; not a dialog or a menu of its own.
  if (w != main_ && !main_->isAncestorOf(w)) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  const QAction* item = menuItemOfKey(*main_, key);
  if (!item || !item->isEnabled()) return false;
  if (TextFieldTakes(w, key)) {
    // Taken by the field: the key press goes to it and the menu item does not fire.
    event->accept();
    return true;
  }
  // Not taken by the control: the key goes on to the menu's shortcut.
  event->ignore();
  return true;
}

}  // namespace bw
