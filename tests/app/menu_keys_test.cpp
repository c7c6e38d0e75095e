// The keys the main menu shows, pressed while a child window has the keyboard: each one
// reaches its menu item (a text field of the child does not keep Ctrl+A or Ctrl+Z for
// itself, the child's frame does not take Ctrl+W for closing), no two share a key, and a
// child window still closes by Ctrl+F4 and by its close box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <map>
#include <memory>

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

// Every key of the menu table, with the keyboard in a child's text field and in a child
// without one: the item's action fires once, and nothing else takes the key. The items'
// commands are held back (each would open its own window); an item disabled at the time is
// enabled for its key.
TEST(MenuKeys, EveryMenuKeyReachesItsItemWhicheverChildHasTheKeyboard) {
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

  struct Child {
    const char* window;
    bool textField;  // the keyboard in a text field of it, else on the window itself
  };
  for (const Child c : {Child{"gpscalc", true}, Child{"gpsinstr", false}}) {
    SCOPED_TRACE(c.window);
    QMdiSubWindow* frame = m.open(c.window);
    ASSERT_NE(frame, nullptr);
    for (const Keyed& k : items) {
      SCOPED_TRACE(k.name.toStdString());
      m.f.w->mdiArea()->setActiveSubWindow(frame);
      QWidget* target = frame->widget();
      if (c.textField) target = frame->widget()->findChild<QLineEdit*>();
      ASSERT_NE(target, nullptr);
      target->setFocus();
      ASSERT_TRUE(frame->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == frame);
      // Enabled for its key (the stop items are disabled at design, Show instruments while
      // its window is open).
      m.f.w->setMenuEnabled(k.name, true);
      k.action->setEnabled(true);
      QSignalSpy fired(k.action, &QAction::triggered);
      MainWindowOnScreen::press(k.key);
      EXPECT_EQ(fired.count(), 1) << k.key.toString().toStdString();
      EXPECT_EQ(m.f.frame(QLatin1String(c.window)), frame) << "the child stays open";
    }
  }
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

  QMdiSubWindow* instr = m.open("gpsinstr");
  ASSERT_NE(instr, nullptr);
  const QPoint box = test::TitleBarButton(*instr, QStyle::SC_TitleBarCloseButton);
  ASSERT_FALSE(box.isNull());
  test::ClickAfterMove(*instr, box);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m.f.frame(QStringLiteral("gpsinstr")), nullptr) << "the close box";
}

}  // namespace
}  // namespace bw
