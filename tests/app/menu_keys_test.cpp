// The keys the main menu shows, pressed while a child window or the main window has the
// keyboard: each one reaches its menu item (the child's frame does not take Ctrl+W for
// closing) except the editing keys in a text field, which the field keeps as the desktop in
// use binds them; no two share a key, and a child window still closes by Ctrl+F4 and by its
// close box. A child window's own keys (its underlined letters, Enter, Escape) come before
// the main menu's. Run on the offscreen platform and again under X11 (xcb), whose bindings
// differ (Ctrl+W alone closes there, Ctrl+E moves to the end of a line, Ctrl+Y is no redo).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "app/menukeys.h"
#include "app/menutree.h"
#include "appwindow.h"
#include "texts/mainwin_texts.h"
#include "titlebar.h"

namespace bw {
namespace {

// The main window as the user has it after start-up: menus shown, on the screen, active.
struct MainWindowOnScreen {
  test::AppWindow f;
  MainWindowOnScreen() {
    SetTexts_gps(f.w.get());
    for (QAction* menu : f.w->menuBar()->actions()) menu->setVisible(true);
    f.w->resize(1100, 800);
    f.w->show();
    f.w->activateWindow();
  }
  bool active() { return QTest::qWaitForWindowActive(f.w.get()); }
  // Opens a child window by its opener, as its menu command does; its frame.
  QMdiSubWindow* open(const char* name) {
    f.w->showWindow(QLatin1String(name));
    QCoreApplication::processEvents();
    return f.frame(QLatin1String(name));
  }
  static void press(const QKeySequence& key) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const QKeyCombination k = key[0];
    QTest::keyClick(focused, k.key(), k.keyboardModifiers());
  }
};

// Ctrl+W with the calculator's text field focused shows the wind, as the Instruments menu
// says; the calculator stays open and keeps its text.
TEST(MenuKeys, ShowWindOpensTheWindWindowOverAChild) {
  MainWindowOnScreen m;
  ASSERT_TRUE(m.active());
  QMdiSubWindow* calc = m.open("gpscalc");
  ASSERT_NE(calc, nullptr);
  auto* field = calc->widget()->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  field->setFocus();
  field->setText(QStringLiteral("12"));
  ASSERT_EQ(QApplication::focusWidget(), field);
  MainWindowOnScreen::press(QKeySequence(QStringLiteral("Ctrl+W")));
  QCoreApplication::processEvents();
  auto* wind = m.f.w->findChild<QWidget*>(QStringLiteral("gpsswind"), Qt::FindDirectChildrenOnly);
  EXPECT_TRUE(wind && wind->isVisible()) << "Show wind";
  EXPECT_EQ(m.f.frame(QStringLiteral("gpscalc")), calc) << "the child stays open";
  EXPECT_EQ(field->text(), QStringLiteral("12"));
}

// The editing keys a text field keeps for itself, as the desktop in use binds them; one that
// cannot be edited keeps only those that read it (select, copy, the cursor's moves). Ctrl+Y
// is redo in an editable field on every desktop.
bool FieldKeeps(const QKeySequence& key, bool editable) {
  QList<QKeySequence::StandardKey> kept = {
      QKeySequence::SelectAll,          QKeySequence::Copy,           QKeySequence::MoveToStartOfLine,
      QKeySequence::MoveToEndOfLine,    QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
      QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock, QKeySequence::Deselect};
  if (editable)
    kept += {QKeySequence::Undo,   QKeySequence::Redo,           QKeySequence::Cut,
             QKeySequence::Paste,  QKeySequence::Delete,         QKeySequence::DeleteEndOfLine,
             QKeySequence::DeleteCompleteLine, QKeySequence::DeleteStartOfWord};
  for (QKeySequence::StandardKey k : kept)
    if (QKeySequence::keyBindings(k).contains(key)) return true;
  return editable && key == QKeySequence(Qt::CTRL | Qt::Key_Y);
}

// A child window of text fields of every kind, framed as the program frames its children.
QMdiSubWindow* OpenFieldsChild(gps& main) {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("fields"));
  auto* box = new QVBoxLayout(w);
  auto* plain = new QPlainTextEdit(QStringLiteral("memo"));
  plain->setObjectName(QStringLiteral("plain"));
  auto* rich = new QTextEdit(QStringLiteral("text"));
  rich->setObjectName(QStringLiteral("rich"));
  auto* spin = new QSpinBox;
  spin->setObjectName(QStringLiteral("spin"));
  spin->setValue(12);
  auto* combo = new QComboBox;
  combo->setObjectName(QStringLiteral("combo"));
  combo->setEditable(true);
  combo->addItems({QStringLiteral("Buoy"), QStringLiteral("Light")});
  auto* shown = new QLineEdit(QStringLiteral("shown"));
  shown->setObjectName(QStringLiteral("readonly"));
  shown->setReadOnly(true);
  auto* fixed = new QComboBox;
  fixed->setObjectName(QStringLiteral("fixed"));
  fixed->addItems({QStringLiteral("Nm"), QStringLiteral("Km")});
  for (QWidget* c : std::initializer_list<QWidget*>{plain, rich, spin, combo, shown, fixed}) box->addWidget(c);
  auto* sub = new QMdiSubWindow;
  GiveMenuKeysWay(sub);
  sub->setWidget(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  main.mdiArea()->addSubWindow(sub);
  sub->show();
  return sub;
}

// Every key of the menu table, with the keyboard in a text field of each kind (of the
// program's child windows and of a child of every kind of field), in a control that is no
// text field and on the main window itself: a text field keeps the desktop's editing keys and
// the item sharing one does not fire; every other key fires its item once. The items'
// commands are held back (each would open its own window); an item disabled at the time is
// enabled for its key.
TEST(MenuKeys, ATextFieldKeepsItsEditingKeysAndEveryOtherMenuKeyReachesItsItem) {
  MainWindowOnScreen m;
  ASSERT_TRUE(m.active());
  struct Keyed {
    QString name;
    QKeySequence key;
    QAction* action;
  };
  std::vector<Keyed> items;
  for (const MenuNode& n : MenuTree()) {
    if (!*n.shortcut) continue;
    QAction* a = m.f.item(QLatin1String(n.name));
    ASSERT_NE(a, nullptr) << n.name;
    QObject::disconnect(a, &QAction::triggered, m.f.w.get(), nullptr);
    items.push_back({QLatin1String(n.name), QKeySequence(QLatin1String(n.shortcut)), a});
  }
  ASSERT_GE(items.size(), 20u);
  // Select all and undo are menu keys too (zoom in, zoom factor): the rule is seen at work.
  ASSERT_TRUE(FieldKeeps(QKeySequence(QStringLiteral("Ctrl+A")), false));
  ASSERT_TRUE(FieldKeeps(QKeySequence(QStringLiteral("Ctrl+Z")), true));

  OpenFieldsChild(*m.f.w);
  struct Place {
    const char* window;  // a child window, or null for the main window
    const char* control;  // its control that has the keyboard; null: the window itself
    bool textField, editable;
  };
  const Place places[] = {
      {"gpscalc", "course", true, true},       {"gpsgrts", "EditRouteNr", true, true},
      {"gpssimul", "speed", true, true},       {"fields", "plain", true, true},
      {"fields", "rich", true, true},          {"fields", "spin", true, true},
      {"fields", "combo", true, true},         {"fields", "readonly", true, false},
      {"fields", "fixed", false, false},       {"gpsinstr", nullptr, false, false},
      {nullptr, nullptr, false, false},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.window ? p.window : "the main window");
    SCOPED_TRACE(p.control ? p.control : "");
    QWidget* target = m.f.w.get();
    QMdiSubWindow* frame = nullptr;
    if (p.window) {
      frame = m.f.frame(QLatin1String(p.window));
      if (!frame) frame = m.open(p.window);
      ASSERT_NE(frame, nullptr);
      target = p.control ? frame->widget()->findChild<QWidget*>(QLatin1String(p.control)) : frame->widget();
      ASSERT_NE(target, nullptr);
    }
    for (const Keyed& k : items) {
      SCOPED_TRACE(k.name.toStdString());
      if (frame) m.f.w->mdiArea()->setActiveSubWindow(frame);
      target->setFocus();
      if (frame) {
        ASSERT_TRUE(frame->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == frame);
      } else {
        m.f.w->mdiArea()->setActiveSubWindow(nullptr);
        m.f.w->setFocus();
        ASSERT_FALSE(m.f.w->mdiArea()->isAncestorOf(QApplication::focusWidget()));
      }
      // Enabled for its key (the stop items are disabled at design, Show instruments while
      // its window is open).
      m.f.w->setMenuEnabled(k.name, true);
      k.action->setEnabled(true);
      QSignalSpy fired(k.action, &QAction::triggered);
      if (QApplication::focusWidget())
        MainWindowOnScreen::press(k.key);
      else
        QTest::keyClick(m.f.w.get(), k.key[0].key(), k.key[0].keyboardModifiers());
      const bool kept = p.textField && FieldKeeps(k.key, p.editable);
      EXPECT_EQ(fired.count(), kept ? 0 : 1) << k.key.toString().toStdString();
      if (frame) {
        EXPECT_EQ(m.f.frame(QLatin1String(p.window)), frame) << "the child stays open";
      }
    }
  }
}

// As a user meets it: in Mercator calculations' Course, 123, Ctrl+A, 4 reads 4 and Ctrl+Z
// brings 123 back without the zoom factor window; Ctrl+A then 2 in the Magellan route
// upload's route number makes it 2; Ctrl+A in the simulator's speed leaves the chart's
// zoom alone. With a button of the calculator focused, Ctrl+Z asks for the zoom factor.
TEST(MenuKeys, SelectAllAndUndoWorkInTheFieldsOfChildWindows) {
  MainWindowOnScreen m;
  ASSERT_TRUE(m.active());
  m.f.provide({QStringLiteral("gpszoom")});
  QMdiSubWindow* calc = m.open("gpscalc");
  ASSERT_NE(calc, nullptr);
  auto* course = calc->widget()->findChild<QLineEdit*>(QStringLiteral("course"));
  ASSERT_NE(course, nullptr);
  course->setFocus();
  course->clear();
  QTest::keyClicks(course, QStringLiteral("123"));
  QTest::keyClick(course, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(course->selectedText(), QStringLiteral("123"));
  QTest::keyClicks(course, QStringLiteral("4"));
  EXPECT_EQ(course->text(), QStringLiteral("4"));
  QTest::keyClick(course, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(course->text(), QStringLiteral("123")) << "undone";
  EXPECT_TRUE(m.f.opened.isEmpty()) << m.f.opened.join(QLatin1Char(',')).toStdString();
  EXPECT_NE(shared().chart.ZoomRequest, 100);
  auto* button = calc->widget()->findChild<QPushButton*>(QStringLiteral("Command1"));
  ASSERT_NE(button, nullptr);
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(m.f.opened, QStringList{QStringLiteral("gpszoom modal")});

  QMdiSubWindow* upload = m.open("gpsgrts");
  ASSERT_NE(upload, nullptr);
  auto* route = upload->widget()->findChild<QLineEdit*>(QStringLiteral("EditRouteNr"));
  ASSERT_NE(route, nullptr);
  route->setFocus();
  route->setText(QStringLiteral("1"));
  QTest::keyClick(route, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(route, QStringLiteral("2"));
  EXPECT_EQ(route->text(), QStringLiteral("2"));

  QMdiSubWindow* simul = m.open("gpssimul");
  ASSERT_NE(simul, nullptr);
  auto* speed = simul->widget()->findChild<QLineEdit*>(QStringLiteral("speed"));
  ASSERT_NE(speed, nullptr);
  shared().chart.ZoomRequest = 0;
  speed->setFocus();
  speed->setText(QStringLiteral("6"));
  QTest::keyClick(speed, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(speed->selectedText(), QStringLiteral("6"));
  EXPECT_EQ(shared().chart.ZoomRequest, 0) << "the chart's zoom is left alone";
}

// No two menu items share a key, and no child window's frame or control holds one of
// them (a shared key is ambiguous and does nothing).
TEST(MenuKeys, NoKeyIsSharedByTwoItemsOrByAChildWindow) {
  MainWindowOnScreen m;
  std::map<QKeySequence, QString> owner;
  for (const MenuNode& n : MenuTree()) {
    if (!*n.shortcut) continue;
    const QKeySequence key(QLatin1String(n.shortcut));
    ASSERT_FALSE(key.isEmpty()) << n.name;
    const auto [at, added] = owner.emplace(key, QLatin1String(n.name));
    EXPECT_TRUE(added) << n.name << " and " << at->second.toStdString() << " share " << n.shortcut;
  }
  for (const char* window : {"gpscalc", "gpsinstr", "gpswind", "gpsgcalc", "gpsconv", "gpsstatus", "gpscauto"}) {
    SCOPED_TRACE(window);
    QMdiSubWindow* frame = m.open(window);
    ASSERT_NE(frame, nullptr);
    QList<QAction*> actions = frame->actions();
    actions += frame->findChildren<QAction*>();
    for (QAction* a : actions)
      for (const QKeySequence& k : a->shortcuts())
        EXPECT_EQ(owner.count(k), 0u) << a->text().toStdString() << " holds " << k.toString().toStdString();
    for (QShortcut* s : frame->findChildren<QShortcut*>())
      for (const QKeySequence& k : s->keys())
        EXPECT_EQ(owner.count(k), 0u) << s->objectName().toStdString() << " holds " << k.toString().toStdString();
  }
}

// A child window still closes: by Ctrl+F4 with its text field focused, and by a click on
// its close box.
TEST(MenuKeys, AChildStillClosesByCtrlF4AndItsCloseBox) {
  MainWindowOnScreen m;
  ASSERT_TRUE(m.active());
  QMdiSubWindow* calc = m.open("gpscalc");
  ASSERT_NE(calc, nullptr);
  calc->widget()->findChild<QLineEdit*>()->setFocus();
  MainWindowOnScreen::press(QKeySequence(QStringLiteral("Ctrl+F4")));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m.f.frame(QStringLiteral("gpscalc")), nullptr) << "Ctrl+F4";

  QMdiSubWindow* simul = m.open("gpssimul");
  ASSERT_NE(simul, nullptr);
  auto* ok = simul->widget()->findChild<QPushButton*>(QStringLiteral("ok"));
  ASSERT_NE(ok, nullptr);
  QObject::disconnect(ok, &QAbstractButton::clicked, nullptr, nullptr);
  QSignalSpy okPressed(ok, &QAbstractButton::clicked);
  QMdiSubWindow* instr = m.open("gpsinstr");
  ASSERT_NE(instr, nullptr);
  const QPoint box = test::TitleBarButton(*instr, QStyle::SC_TitleBarCloseButton);
  ASSERT_FALSE(box.isNull());
  test::ClickAfterMove(*instr, box);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m.f.frame(QStringLiteral("gpsinstr")), nullptr) << "the close box";
}

// The run tries the desktop it names: under X11 the bindings are X11's, as users of that
// desktop have them.
TEST(DesktopKeys, TheRunHasTheBindingsOfItsPlatform) {
  const QByteArray wanted = qgetenv("BW_EXPECT_PLATFORM");
  if (wanted.isEmpty()) GTEST_SKIP() << "runs only in the rerun on a named platform";
  ASSERT_EQ(QGuiApplication::platformName(), QString::fromLatin1(wanted));
  if (wanted == "xcb") {
    EXPECT_EQ(QKeySequence::keyBindings(QKeySequence::Close), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_W)});
    EXPECT_TRUE(QKeySequence::keyBindings(QKeySequence::MoveToEndOfLine).contains(QKeySequence(Qt::CTRL | Qt::Key_E)));
    EXPECT_FALSE(QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
  }
}

// In Mercator calculations' Course: Ctrl+Z undoes the typing and Ctrl+Y brings it back,
// on every desktop, without Show waypoints; Ctrl+E moves to the end of the line where the
// desktop binds it so (X11), and elsewhere asks for a log entry as the Log menu says.
TEST(MenuKeys, CtrlYRedoesAndTheDesktopsLineKeysStayInTheField) {
  MainWindowOnScreen m;
  ASSERT_TRUE(m.active());
  m.f.provide({QStringLiteral("gpswshow"), QStringLiteral("gpsltext")});
  QMdiSubWindow* calc = m.open("gpscalc");
  ASSERT_NE(calc, nullptr);
  auto* course = calc->widget()->findChild<QLineEdit*>(QStringLiteral("course"));
  ASSERT_NE(course, nullptr);
  course->setFocus();
  course->clear();
  QTest::keyClicks(course, QStringLiteral("123"));
  const QString typed = course->text();
  ASSERT_EQ(typed, QStringLiteral("123"));
  QTest::keyClick(course, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(course->text(), typed) << "undone";
  QTest::keyClick(course, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(course->text(), typed) << "redone";
  EXPECT_TRUE(m.f.opened.isEmpty()) << m.f.opened.join(QLatin1Char(',')).toStdString();

  course->setCursorPosition(0);
  QTest::keyClick(course, Qt::Key_E, Qt::ControlModifier);
  if (QKeySequence::keyBindings(QKeySequence::MoveToEndOfLine).contains(QKeySequence(Qt::CTRL | Qt::Key_E))) {
    EXPECT_EQ(course->cursorPosition(), int(typed.size()));
    EXPECT_TRUE(m.f.opened.isEmpty()) << m.f.opened.join(QLatin1Char(',')).toStdString();
  } else {
    EXPECT_EQ(m.f.opened, QStringList{QStringLiteral("gpsltext modal")});
  }
  EXPECT_EQ(course->text(), typed);
}

// The child windows with Ok and Cancel (Go to, the sound set-up, the info database, the
// deviation table) as a user drives them from a text field: Enter presses the default button,
// Escape the cancel button (Go to has none: a stray Escape must not end the guidance), and the
// window's own underlined letters come before the main menu's (Alt+O is the deviation table's
// "&Ok", not "F&olders"; Alt+C its "&Cancel", not "&Charts"). With a button focused, Enter
// presses that button. The buttons' commands are held back; only the keys' way to them is
// tried. (The simulator names neither of its buttons default or cancel: the window table has
// it.)
TEST(ChildWindowKeys, EnterEscapeAndUnderlinedLettersReachTheChildsButtons) {
  MainWindowOnScreen m;
  ASSERT_TRUE(m.active());
  struct Row {
    const char* window;
    const char* ok;
    const char* cancel;
    bool escapeCancels;
  };
  const Row rows[] = {{"gpsgoto", "ok", "cancel", false},
                      {"gpssound", "Command1", "Command2", true},
                      {"gpscinfo", "Command1", "Command2", true},
                      {"gpsdev", "Command1", "Command2", true}};
  bool someLetterIsAlsoTheMenus = false;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.window);
    QMdiSubWindow* frame = m.open(r.window);
    ASSERT_NE(frame, nullptr);
    auto* ok = frame->widget()->findChild<QPushButton*>(QLatin1String(r.ok));
    auto* cancel = frame->widget()->findChild<QPushButton*>(QLatin1String(r.cancel));
    ASSERT_TRUE(ok && cancel);
    for (QPushButton* b : {ok, cancel}) {
      QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
      b->setEnabled(true);
    }
    QSignalSpy okPressed(ok, &QAbstractButton::clicked), cancelPressed(cancel, &QAbstractButton::clicked);
    QLineEdit* field = nullptr;
    for (QLineEdit* f : frame->widget()->findChildren<QLineEdit*>())
      if (f->isVisible() && f->isEnabled() && !f->isReadOnly()) {
        field = f;
        break;
      }
    ASSERT_NE(field, nullptr);
    const auto fromField = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
      m.f.w->mdiArea()->setActiveSubWindow(frame);
      field->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), field);
      QTest::keyClick(field, key, mods);
    };
    fromField(Qt::Key_Return);
    EXPECT_EQ(okPressed.count(), 1) << "Enter";
    fromField(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(okPressed.count(), 2) << "Enter of the keypad";
    fromField(Qt::Key_Escape);
    const int byEscape = r.escapeCancels ? 1 : 0;
    EXPECT_EQ(cancelPressed.count(), byEscape) << "Escape";
    EXPECT_EQ(okPressed.count(), 2);

    for (QPushButton* b : {ok, cancel}) {
      const QKeySequence letter = QKeySequence::mnemonic(b->text());
      ASSERT_FALSE(letter.isEmpty()) << b->text().toStdString();
      for (QAction* menu : m.f.w->menuBar()->actions())
        if (QKeySequence::mnemonic(menu->text()) == letter) someLetterIsAlsoTheMenus = true;
      QSignalSpy pressed(b, &QAbstractButton::clicked);
      fromField(Qt::Key(letter[0].key()), letter[0].keyboardModifiers());
      EXPECT_EQ(pressed.count(), 1) << letter.toString().toStdString();
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no main menu opens";
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(cancelPressed.count(), byEscape + 2) << "Enter on the focused Cancel";
    EXPECT_EQ(m.f.frame(QLatin1String(r.window)), frame) << "the child stays open";
  }
  EXPECT_TRUE(someLetterIsAlsoTheMenus);
}

// An update list: Alt+W is its "&Waypoints" button, not the Window menu, and Alt+N its
// "&New". A child without the letter leaves it to the main menu: Alt+O over the instruments
// opens "F&olders", and does not press the "&Ok" of the simulator open behind them.
TEST(ChildWindowKeys, AListsLettersComeBeforeTheMenuBarsAndOthersReachIt) {
  MainWindowOnScreen m;
  ASSERT_TRUE(m.active());
  QMdiSubWindow* groups = m.open("gpsgrp");
  ASSERT_NE(groups, nullptr);
  for (const char* name : {"Command1", "Command4"}) {
    SCOPED_TRACE(name);
    auto* b = groups->widget()->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(b, nullptr);
    QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
    b->setEnabled(true);
    QSignalSpy pressed(b, &QAbstractButton::clicked);
    const QKeySequence letter = QKeySequence::mnemonic(b->text());
    ASSERT_FALSE(letter.isEmpty());
    m.f.w->mdiArea()->setActiveSubWindow(groups);
    groups->widget()->findChild<QWidget*>(QStringLiteral("List1"))->setFocus();
    MainWindowOnScreen::press(letter);
    EXPECT_EQ(pressed.count(), 1) << letter.toString().toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  QMdiSubWindow* simul = m.open("gpssimul");
  ASSERT_NE(simul, nullptr);
  auto* ok = simul->widget()->findChild<QPushButton*>(QStringLiteral("ok"));
  ASSERT_NE(ok, nullptr);
  QObject::disconnect(ok, &QAbstractButton::clicked, nullptr, nullptr);
  QSignalSpy okPressed(ok, &QAbstractButton::clicked);
  QMdiSubWindow* instr = m.open("gpsinstr");
  ASSERT_NE(instr, nullptr);
  m.f.w->mdiArea()->setActiveSubWindow(instr);
  instr->widget()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr) << "the Folders menu";
  EXPECT_EQ(popup->title(), m.f.w->menuBar()->findChild<QMenu*>(QStringLiteral("m_folders"))->title());
  popup->close();
  EXPECT_EQ(okPressed.count(), 0) << "the simulator behind";
}

}  // namespace
}  // namespace bw
