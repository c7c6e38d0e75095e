// A window comes up in front, where the user sees it, with the keyboard on its control: a
// child window opened again or named in the Window menu comes to the front un-minimised and
// above the chart window and a maximised sibling; a window of its own (the wind, a graph)
// opens below the main window's menu bar and toolbar. Run on the offscreen platform and
// again under X11 (xcb), where activation goes through the X server.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "app/gps.h"
#include "mainwithchart.h"
#include "store/state.h"
#include "texts/mainwin_texts.h"

namespace bw {
namespace {

// The main window with its chart window, its menus shown and texts set, active.
struct MainOnScreen {
  test::MainWithChart m;
  gps& main = *m.f.w;
  MainOnScreen() {
    SetTexts_gps(&main);
    for (QAction* menu : main.menuBar()->actions()) menu->setVisible(true);
    main.activateWindow();
  }
  bool active() { return QTest::qWaitForWindowActive(&main); }
  QMdiSubWindow* frame(const char* name) const { return m.f.frame(QLatin1String(name)); }
  // A key as the user presses it: to whatever has the keyboard.
  static void press(const QKeySequence& key) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key[0].key(), key[0].keyboardModifiers());
    QTest::qWait(20);
  }
  // The Window menu's item for the child window whose title is `title`.
  QAction* windowMenuItem(const QString& title) const {
    QMenu* menu = main.findChild<QMenu*>(QStringLiteral("w_window"));
    Q_EMIT menu->aboutToShow();
    for (QAction* a : menu->actions())
      if (a->property("childWindow").toBool() && a->text().endsWith(title)) return a;
    return nullptr;
  }
  // The child window the user sees in front: the last of the area's children in stacking
  // order that is shown (the chart window is one of them).
  QWidget* inFront() const {
    QWidget* front = nullptr;
    for (QObject* o : main.mdiArea()->viewport()->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible()) front = w;
    return front;
  }
};

// The keyboard is in the window `frame` frames, on `control` when one is named.
void ExpectKeyboardIn(QMdiSubWindow* frame, const char* control) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr) << "no control has the keyboard";
  EXPECT_TRUE(focused == frame->widget() || frame->widget()->isAncestorOf(focused))
      << focused->objectName().toStdString();
  if (control) {
    QWidget* named = frame->widget()->findChild<QWidget*>(QLatin1String(control));
    ASSERT_NE(named, nullptr) << control;
    EXPECT_TRUE(focused == named || named->isAncestorOf(focused))
        << "the keyboard is on " << focused->objectName().toStdString() << ", not " << control;
  }
}

// Ctrl+I with the keyboard on the chart: the instruments come up in front of the chart
// window; with them hidden behind the anchor watch, the Window menu's item and Ctrl+I again
// each bring them forward with the keyboard in them.
TEST(WindowFront, AChildComesInFrontOfTheChartAndBackByItsKeyAndTheWindowMenu) {
  MainOnScreen s;
  ASSERT_TRUE(s.active());
  QWidget* chart = s.m.chartWin->chart();
  chart->setFocus();
  QTest::qWait(20);
  ASSERT_EQ(QApplication::focusWidget(), chart);
  MainOnScreen::press(QKeySequence(QStringLiteral("Ctrl+I")));
  QMdiSubWindow* instr = s.frame("gpsinstr");
  ASSERT_NE(instr, nullptr);
  EXPECT_EQ(s.inFront(), instr);
  EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), instr);
  ExpectKeyboardIn(instr, nullptr);

  s.main.showWindow(QStringLiteral("gpswatch"));
  QMdiSubWindow* watch = s.frame("gpswatch");
  ASSERT_NE(watch, nullptr);
  ASSERT_EQ(s.inFront(), watch);
  QAction* item = s.windowMenuItem(instr->windowTitle());
  ASSERT_NE(item, nullptr);
  item->trigger();
  QTest::qWait(20);
  EXPECT_EQ(s.inFront(), instr) << "Window menu";
  ExpectKeyboardIn(instr, nullptr);

  // Minimised, and then the anchor watch chosen again by its menu: it comes back whole.
  watch->showMinimized();
  QTest::qWait(20);
  s.main.menuItem(QStringLiteral("c_anchor"))->setEnabled(true);
  s.main.menu_Click(QStringLiteral("c_anchor"));
  QTest::qWait(20);
  EXPECT_FALSE(watch->isMinimized());
  EXPECT_EQ(s.inFront(), watch) << "the command again";
  ExpectKeyboardIn(watch, "range");

  // The Window menu brings back a minimised one too.
  instr->showMinimized();
  QTest::qWait(20);
  s.windowMenuItem(instr->windowTitle())->trigger();
  QTest::qWait(20);
  EXPECT_FALSE(instr->isMinimized());
  EXPECT_EQ(s.inFront(), instr);
}

// Tools > Anchor watch by the keyboard (Alt+T, H), "0.5" typed and Ok (Alt+O): the watch
// runs at the range typed, 0.5 Nm, not at the 0.070 offered.
TEST(WindowFront, TheRangeTypedIntoTheAnchorWatchIsTheOneItWatches) {
  MainOnScreen s;
  ASSERT_TRUE(s.active());
  auto& set = shared().settings;
  set.Units = QStringLiteral("Nm");
  set.UnitFactor = 1.0f;
  set.AnchorWatch = 0.07f;
  s.m.chartWin->chart()->setFocus();
  QTest::qWait(20);
  QMenu* tools = s.main.findChild<QMenu*>(QStringLiteral("m_extra"));
  QAction* anchor = s.main.menuItem(QStringLiteral("c_anchor"));
  ASSERT_TRUE(tools && anchor);
  ASSERT_EQ(QKeySequence::mnemonic(tools->title()), QKeySequence(Qt::ALT | Qt::Key_T));
  ASSERT_EQ(QKeySequence::mnemonic(anchor->text()), QKeySequence(Qt::ALT | Qt::Key_H));
  MainOnScreen::press(QKeySequence(Qt::ALT | Qt::Key_T));
  ASSERT_EQ(QApplication::activePopupWidget(), tools);
  QTest::keyClick(tools, Qt::Key_H);
  QTest::qWait(50);
  QMdiSubWindow* watch = s.frame("gpswatch");
  ASSERT_NE(watch, nullptr);
  auto* range = watch->widget()->findChild<QLineEdit*>(QStringLiteral("range"));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->text(), QLocale().toString(0.07, 'f', 3));
  ASSERT_EQ(QApplication::focusWidget(), range) << "the range drawn selected has the keyboard";
  EXPECT_EQ(range->selectedText(), range->text());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("5"));
  // The window has no default button: Enter starts nothing; its Ok by its letter does.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::qWait(20);
  EXPECT_TRUE(range->isEnabled()) << "Enter started the watch";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
  QTest::qWait(20);
  EXPECT_FLOAT_EQ(set.AnchorWatch, 0.5f);
  EXPECT_FALSE(range->isEnabled()) << "the watch runs";
}

// With a child window maximised over the area, the window the Window menu names or its
// command opens again shows in the maximised place, as the desktop's child windows do; the
// one maximised before steps back to its normal size.
TEST(WindowFront, AWindowBroughtForwardTakesTheMaximisedPlace) {
  MainOnScreen s;
  ASSERT_TRUE(s.active());
  s.main.showWindow(QStringLiteral("gpswatch"));
  s.main.showWindow(QStringLiteral("gpscalc"));
  QMdiSubWindow* watch = s.frame("gpswatch");
  QMdiSubWindow* calc = s.frame("gpscalc");
  ASSERT_TRUE(watch && calc);
  calc->showMaximized();
  QTest::qWait(20);
  ASSERT_EQ(s.inFront(), calc);

  s.windowMenuItem(watch->windowTitle())->trigger();
  QTest::qWait(20);
  EXPECT_EQ(s.inFront(), watch);
  EXPECT_TRUE(watch->isMaximized());
  EXPECT_FALSE(calc->isMaximized());
  ExpectKeyboardIn(watch, "range");

  s.main.showWindow(QStringLiteral("gpscalc"));
  QTest::qWait(20);
  EXPECT_EQ(s.inFront(), calc) << "its command again";
  ExpectKeyboardIn(calc, nullptr);
}

// The wind and the graphs, stored at the screen's top left corner (a fresh program folder),
// open below the main window's menu bar and toolbar, in front, active; opened again while
// open they come back to the front.
TEST(WindowFront, WindowsOfTheirOwnOpenClearOfTheMainWindowsMenus) {
  MainOnScreen s;
  auto& set = shared().settings;
  set.ToolbarButtonIds = {3, 8};
  set.ToolbarButtons = 2;
  s.main.RebuildToolbar();
  s.main.setMenuChecked(QStringLiteral("e_toolbar"), true);
  s.main.Toolbar1()->show();
  set.Windleft = set.Windtop = 0;
  for (int k = 0; k < 3; ++k) set.GraphLeft[size_t(k)] = set.GraphTop[size_t(k)] = 0;
  s.main.move(0, 0);
  ASSERT_TRUE(s.active());
  QTest::qWait(50);
  const QRect bar(s.main.menuBar()->mapToGlobal(QPoint(0, 0)), s.main.menuBar()->size());
  const QRect tools(s.main.Toolbar1()->mapToGlobal(QPoint(0, 0)), s.main.Toolbar1()->size());
  ASSERT_TRUE(s.main.menuBar()->isVisible() && s.main.Toolbar1()->isVisible());

  for (const char* item : {"ch_wind", "e_graph(2)", "e_graph(0)"}) {
    SCOPED_TRACE(item);
    s.main.menuItem(QLatin1String(item))->trigger();
    QTest::qWait(100);
    QWidget* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &s.main && top->isVisible() && top->parentWidget() == &s.main) w = top;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    const QRect frame = w->frameGeometry();
    EXPECT_FALSE(frame.intersects(bar)) << "over the menu bar at " << frame.y();
    EXPECT_FALSE(frame.intersects(tools)) << "over the toolbar at " << frame.y();
    // The main window active again; the command again brings the window back in front.
    s.main.activateWindow();
    ASSERT_TRUE(s.active());
    s.main.showWindow(w->objectName());
    EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "opened again";
    w->close();
    QTest::qWait(20);
    s.main.activateWindow();
    ASSERT_TRUE(s.active());
  }
}

}  // namespace
}  // namespace bw
