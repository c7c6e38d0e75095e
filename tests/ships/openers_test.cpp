// The main window's menu items open the ship, telephone and modem windows through their
// openers, once each, and each item follows its window.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "platform/comm/commcontrol.h"
#include "ships/gpscship.h"
#include "tests/app/appwindow.h"

namespace bw {
namespace {

QWidget* ChildWindow(gps* main, const QString& name) {
  for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) return sub->widget();
  return nullptr;
}

TEST(ShipOpeners, MenuItemsOpenTheirWindowsOnceAndFollowThem) {
  test::AppWindow f;
  f.w->show();
  struct Case {
    const char* item;
    const char* window;
    bool itemFollows;  // the item is off while the window is open
  } cases[] = {
      {"t_cships", "gpscship", true},   {"s_gsm", "gpsgsm", true},      {"ships", "gpsship", true},
      {"e_telephone", "gpstel", false}, {"t_sships", "gpssshow", true}, {"t_telephone", "gpspshow", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(f.item(QLatin1String(c.item))->isEnabled());
    f.click(QLatin1String(c.item));
    QWidget* w = ChildWindow(f.w.get(), QLatin1String(c.window));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(f.item(QLatin1String(c.item))->isEnabled(), !c.itemFollows);
    if (!c.itemFollows) {
      f.click(QLatin1String(c.item));  // a second time brings the open one forward
      int count = 0;
      for (QMdiSubWindow* sub : f.w->mdiArea()->subWindowList())
        count += sub->widget() && sub->widget()->objectName() == QLatin1String(c.window);
      EXPECT_EQ(count, 1);
    }
    qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
    QTest::qWait(10);
    EXPECT_EQ(ChildWindow(f.w.get(), QLatin1String(c.window)), nullptr);
    // The item follows at the latest on the main window's next one-second tick.
    EXPECT_TRUE(shared().mainwin.menuEnabled(QLatin1String(c.item)));
    f.w->refreshFromShared();
    EXPECT_TRUE(f.item(QLatin1String(c.item))->isEnabled());
  }
}

TEST(ShipOpeners, CallingUsesTheMainWindowsModemPort) {
  test::AppWindow f;
  f.w->showWindow(QStringLiteral("but24"));
  f.click(QStringLiteral("t_cships"));
  auto* w = qobject_cast<gpscship*>(ChildWindow(f.w.get(), QStringLiteral("gpscship")));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->modemPort);
  EXPECT_EQ(w->modemPort(), f.w->Comm2());
}

}  // namespace
}  // namespace bw
