// The main window's commands open the anchor watch, the sound set-up and the graphs
// through their openers, once each, and their menu items follow the windows.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "../app/appwindow.h"
#include "guidance/gpsgraph.h"
#include "guidance/gpssound.h"
#include "guidance/gpswatch.h"
#include "guidancetestsupport.h"

namespace bw {
namespace {

// Drives the main window through its menu items and checks which windows exist afterwards.
// ChildWindow looks among the MDI subwindows by object name and gives null when none matches, so
// it serves both to reach an open window and to show that one is gone. One main window lives
// through the whole test: opening greys the menu items, and closing the graph or the anchor watch
// brings theirs back.
QWidget* ChildWindow(gps* main, const QString& name) {
  for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) return sub->widget();
  return nullptr;
}

TEST(WindowOpeners, MenuItemsOpenTheAlarmAndGraphWindowsOnce) {
  test::AppWindow f;
  f.w->show();
  f.click(QStringLiteral("c_anchor"));
  auto* watch = qobject_cast<gpswatch*>(ChildWindow(f.w.get(), QStringLiteral("gpswatch")));
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(f.item(QStringLiteral("c_anchor"))->isEnabled());
  EXPECT_TRUE(test::SaveScreenshot(f.w.get(), QStringLiteral("main_with_gpswatch")));

  f.click(QStringLiteral("f_sound"));
  ASSERT_NE(qobject_cast<gpssound*>(ChildWindow(f.w.get(), QStringLiteral("gpssound"))), nullptr);
  EXPECT_FALSE(f.item(QStringLiteral("f_sound"))->isEnabled());

  f.click(QStringLiteral("e_graph(2)"));
  f.w->showWindow(QStringLiteral("gpsgrapd"));  // the toolbar button: the same window again
  // The graph is a top-level window, not an MDI subwindow, so ChildWindow would miss it. Counting
  // the main window's children shows that two requests made one window.
  const auto graphs = f.w->findChildren<gpsgrapd*>(QStringLiteral("gpsgrapd"));
  ASSERT_EQ(graphs.size(), 1);
  EXPECT_TRUE(graphs.front()->isWindow());
  EXPECT_FALSE(f.item(QStringLiteral("e_graph(2)"))->isEnabled());
  EXPECT_FALSE(f.item(QStringLiteral("s_graph"))->isEnabled());

  graphs.front()->close();
  // Lets the event loop run, so that work queued by the close is done before the item is read.
  QTest::qWait(10);
  EXPECT_TRUE(f.item(QStringLiteral("s_graph"))->isEnabled());
  watch->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  QTest::qWait(10);
  EXPECT_EQ(ChildWindow(f.w.get(), QStringLiteral("gpswatch")), nullptr);
  EXPECT_TRUE(f.item(QStringLiteral("c_anchor"))->isEnabled());
}

}  // namespace
}  // namespace bw
