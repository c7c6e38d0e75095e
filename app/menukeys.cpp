#include "app/menukeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <vector>

#include "app/gps.h"
#include "app/menutree.h"
#include "platform/ui/windowfront.h"
#include "store/state.h"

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

// Whether w is a text field, and whether it can be edited.
bool IsTextField(const QWidget* w, bool* editable) {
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
  *editable = !readOnly;
  return true;
}

// The keys that read a text field: select, copy and the cursor's moves.
constexpr QKeySequence::StandardKey kReadingKeys[] = {
    QKeySequence::SelectAll,          QKeySequence::Copy,
    QKeySequence::Deselect,           QKeySequence::MoveToNextChar,
    QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord, QKeySequence::MoveToNextLine,
    QKeySequence::MoveToPreviousLine, QKeySequence::MoveToNextPage,
    QKeySequence::MoveToPreviousPage, QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine,    QKeySequence::MoveToStartOfBlock,
    QKeySequence::MoveToEndOfBlock,   QKeySequence::MoveToStartOfDocument,
    QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextChar,
    QKeySequence::SelectPreviousChar, QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord, QKeySequence::SelectNextLine,
    QKeySequence::SelectPreviousLine, QKeySequence::SelectNextPage,
    QKeySequence::SelectPreviousPage, QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,   QKeySequence::SelectStartOfDocument,
    QKeySequence::SelectEndOfDocument,
};

// The keys that change it.
constexpr QKeySequence::StandardKey kEditingKeys[] = {
    QKeySequence::Undo,          QKeySequence::Redo,
    QKeySequence::Cut,           QKeySequence::Paste,
    QKeySequence::Delete,        QKeySequence::Backspace,
    QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
};

// Ctrl+Y: redo on Windows and in most programs of other desktops; Qt binds it on Windows
// alone, so elsewhere the program does the redo itself.
bool IsCtrlY(const QKeyEvent& e) {
  return e.key() == Qt::Key_Y && (e.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void RedoIn(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w))
    line->redo();
  else if (auto* text = qobject_cast<QTextEdit*>(w))
    text->redo();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
    plain->redo();
  else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->lineEdit()) combo->lineEdit()->redo();
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
    if (auto* line = spin->findChild<QLineEdit*>()) line->redo();
  }
}

// The child window of the main window's area that w belongs to, or null.
QMdiSubWindow* ChildFrameOf(const gps& main, QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) return frame->mdiArea() == main.mdiArea() ? frame : nullptr;
  return nullptr;
}

bool Usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

// The window of the program's own that w lies in, while the main window is up; null for
// the main window and its child windows.
QWidget* OwnWindowOf(const QWidget& main, QWidget* w) {
  QWidget* top = w->window();
  return top != &main && main.isVisible() && ui::IsWindowOfItsOwn(top) ? top : nullptr;
}

// A control an underlined letter stands for; tab is the tab of a tab bar.
struct MnemonicTarget {
  QWidget* widget;
  int tab = -1;
};

std::vector<MnemonicTarget> MnemonicTargets(QMdiSubWindow* frame, const QKeyEvent& e) {
  std::vector<MnemonicTarget> found;
  QWidget* window = frame->widget();
  if (!window || (e.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return found;
  const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(e.key())));
  const auto stands = [&](const QString& text) { return QKeySequence::mnemonic(text) == pressed; };
  for (QWidget* c : window->findChildren<QWidget*>()) {
    if (!Usable(c)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(c)) {
      if (stands(button->text())) found.push_back({button});
    } else if (auto* label = qobject_cast<QLabel*>(c)) {
      if (Usable(label->buddy()) && stands(label->text())) found.push_back({label->buddy()});
    } else if (auto* group = qobject_cast<QGroupBox*>(c)) {
      if (stands(group->title())) found.push_back({group});
    } else if (auto* tabs = qobject_cast<QTabBar*>(c)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabEnabled(i) && tabs->isTabVisible(i) && stands(tabs->tabText(i))) found.push_back({tabs, i});
    }
  }
  return found;
}

// What the control's underlined letter does: a button is pressed, a tab is shown, a group
// box is ticked or gives the keyboard to its first control, a label's buddy takes it.
void Activate(const MnemonicTarget& t) {
  if (auto* tabs = qobject_cast<QTabBar*>(t.widget)) {
    tabs->setCurrentIndex(t.tab);
  } else if (auto* group = qobject_cast<QGroupBox*>(t.widget)) {
    if (group->isCheckable()) {
      group->setChecked(!group->isChecked());
      return;
    }
    for (QWidget* c : group->findChildren<QWidget*>())
      if (Usable(c) && (c->focusPolicy() & Qt::TabFocus)) {
        c->setFocus(Qt::ShortcutFocusReason);
        break;
      }
  } else {
    if (t.widget->focusPolicy() != Qt::NoFocus) t.widget->setFocus(Qt::ShortcutFocusReason);
    if (auto* button = qobject_cast<QAbstractButton*>(t.widget)) button->click();
  }
}

// Opens the main menu whose underlined letter e is, if any.
void OpenMenuOfLetter(gps& main, const QKeyEvent& e) {
  const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(e.key())));
  QMenuBar* bar = main.menuBar();
  for (QAction* menu : bar->actions())
    if (menu->isVisible() && menu->isEnabled() && QKeySequence::mnemonic(menu->text()) == pressed) {
      bar->setActiveAction(menu);
      return;
    }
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
  QAction* close = nullptr;
  if (QMenu* system = frame->systemMenu()) {
    own += system->actions();
    // The system menu ends with its Close.
    if (!system->actions().isEmpty()) close = system->actions().constLast();
  }
  for (QAction* a : own) {
    QList<QKeySequence> keep;
    for (const QKeySequence& k : a->shortcuts())
      if (!MenuShortcutKeys().contains(k)) keep << k;
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    if (a == close && !keep.contains(ctrlF4)) keep.prepend(ctrlF4);
    if (keep != a->shortcuts()) a->setShortcuts(keep);
  }
}

bool TextFieldKeeps(const QWidget* w, const QKeyEvent& e) {
  bool editable = false;
  if (!IsTextField(w, &editable)) return false;
  for (QKeySequence::StandardKey k : kReadingKeys)
    if (e.matches(k)) return true;
  if (!editable) return false;
  for (QKeySequence::StandardKey k : kEditingKeys)
    if (e.matches(k)) return true;
  return IsCtrlY(e);
}

bool ControlKeeps(const QWidget* w, const QKeyEvent& e) {
  if (TextFieldKeeps(w, e)) return true;
  // A drop-down list opens by F4.
  if (qobject_cast<const QComboBox*>(w)) return e.key() == Qt::Key_F4 && e.modifiers() == Qt::NoModifier;
  const auto* view = qobject_cast<const QAbstractItemView*>(w);
  if (!view) return false;
  // A list that chooses several selects them all, and one whose items are edited starts by F2.
  const QAbstractItemView::SelectionMode mode = view->selectionMode();
  if (e.matches(QKeySequence::SelectAll))
    return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection;
  return e.key() == Qt::Key_F2 && e.modifiers() == Qt::NoModifier &&
         view->editTriggers().testFlag(QAbstractItemView::EditKeyPressed);
}

bool ChildWindowKey(QMdiSubWindow* frame, const QKeyEvent& e) {
  QWidget* window = frame->widget();
  if (!window || (e.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
    // As in a dialog: the focused button, else the default one.
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focused && window->isAncestorOf(focused) && Usable(focused)) {
      focused->click();
      return true;
    }
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
      if (!b->isDefault() || !b->isVisible()) continue;
      if (b->isEnabled()) b->click();
      return true;
    }
    return false;
  }
  return false;
}

MenuKeysFirst::MenuKeysFirst(gps* main) : QObject(main), main_(main) { qApp->installEventFilter(this); }

bool MenuKeysFirst::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  const auto& key = *static_cast<QKeyEvent*>(event);

  if (type == QEvent::KeyPress) {
    // The key press of a command key claimed in a window of the program's own.
    if (commandItem_ && key.keyCombination() == commandKey_) {
      const QPointer<QAction> item = commandItem_;
      commandItem_ = nullptr;
      if (!item || !item->isEnabled()) return true;
      // The window it opens or brings forward is in front with the keyboard (the keyboard's
      // owner sees to it), as from the main window.
      item->trigger();
      return true;
    }
    // The key press of an underlined letter claimed for a child window.
    if (mnemonicKey_ && key.key() == mnemonicKey_) {
      QMdiSubWindow* frame = mnemonicFrame_;
      mnemonicFrame_ = nullptr;
      mnemonicKey_ = 0;
      if (!frame) {
        OpenMenuOfLetter(*main_, key);
        return true;
      }
      const auto found = MnemonicTargets(frame, key);
      if (found.size() == 1) {
        Activate(found.front());
      } else if (!found.empty()) {
        // Several controls share the letter: each press gives the keyboard to the next.
        size_t next = 0;
        for (size_t i = 0; i < found.size(); ++i)
          if (found[i].widget == QApplication::focusWidget()) next = (i + 1) % found.size();
        found[next].widget->setFocus(Qt::ShortcutFocusReason);
      }
      return true;
    }
    // Redo by Ctrl+Y where the desktop does not bind it.
    if (IsCtrlY(key) && !key.matches(QKeySequence::Redo) && TextFieldKeeps(w, key)) {
      RedoIn(w);
      return true;
    }
    return false;
  }

  // A key claimed earlier whose press never came is no claim on this one.
  commandItem_ = nullptr;
  // A window of the program's own has no menu bar: the main window's command keys pressed
  // there reach their commands as in the main window, whatever window is in front (a man
  // overboard is not lost to a graph that has the keyboard); only a control that uses the
  // key itself keeps it, as it did before. Its key press runs the command.
  //
  // A modal dialog is one unit of work: while one stands, the main window's command keys
  // wait, as the desktop's modal rule has it (the key goes to the dialog's control like any
  // other), so that nothing run meanwhile changes what the dialog shows or stores. Man
  // overboard alone runs from there: its position and its row are stored at the key, and its
  // window comes in front once the dialog closes.
  if (OwnWindowOf(*main_, w)) {
    QAction* item = menuItemOfKey(*main_, key);
    if (!item || !item->isEnabled()) return false;
    if (QApplication::activeModalWidget() && item != main_->menuItem(QStringLiteral("e_mob"))) return false;
    // Either way the key press goes to the window: to the control that keeps it, or here.
    event->accept();
    if (ControlKeeps(w, key)) return true;
    commandItem_ = item;
    commandKey_ = key.keyCombination();
    return true;
  }
  // The main window's own controls and its child windows; not a menu of its own.
  if (w != main_ && !main_->isAncestorOf(w)) return false;
  mnemonicFrame_ = nullptr;
  mnemonicKey_ = 0;
  QMdiSubWindow* frame = ChildFrameOf(*main_, w);
  if (frame && !MnemonicTargets(frame, key).empty()) {
    // The child's underlined letter comes before the menu bar's: its key press acts on it.
    mnemonicFrame_ = frame;
    mnemonicKey_ = key.key();
    event->accept();
    return true;
  }
  for (QMdiSubWindow* other : main_->mdiArea()->subWindowList()) {
    if (other == frame || MnemonicTargets(other, key).empty()) continue;
    // Another child window's letter: its button is no key of the window the user is in (and
    // would make the menu bar's letter ambiguous). The menu with the letter opens, if any.
    mnemonicKey_ = key.key();
    event->accept();
    return true;
  }
  const QAction* item = menuItemOfKey(*main_, key);
  if (!item || !item->isEnabled()) return false;
  if (TextFieldKeeps(w, key)) {
    // Taken by the field: the key press goes to it and the menu item does not fire.
    event->accept();
    return true;
  }
  // Not taken by the control: the key goes on to the menu's shortcut.
  event->ignore();
  return true;
}

}  // namespace bw
