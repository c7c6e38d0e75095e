// The waypoint and route selection windows open from their menu items and toolbar buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "appwindow.h"

namespace bw {
namespace {

// Closes the modal window that a command opens, noting its name and modality.
struct ModalCloser {
  QString name;
  bool modal = false;
  void arm() {
    QTimer::singleShot(0, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      name = d->objectName();
      modal = d->isModal();
      d->reject();
    });
  }
};

TEST(SelectionWindows, MenuItemsAndButtonsOpenThem) {
  test::AppWindow f;
  for (const char* n : {"wp_select", "wp_search", "rt_select"}) EXPECT_TRUE(f.item(QLatin1String(n))->isEnabled()) << n;
  ModalCloser closer;
  closer.arm();
  f.click(QStringLiteral("wp_select"));
  EXPECT_EQ(closer.name, QStringLiteral("gpsswps"));
  EXPECT_FALSE(shared().mainwin.WaypointSearchArea);
  closer = {};
  closer.arm();
  f.click(QStringLiteral("wp_search"));
  EXPECT_EQ(closer.name, QStringLiteral("gpsswps"));
  EXPECT_TRUE(shared().mainwin.WaypointSearchArea);
  closer = {};
  closer.arm();
  f.w->Toolbar1_ButtonClick(QStringLiteral("but14"));
  EXPECT_EQ(closer.name, QStringLiteral("gpsswps"));
  EXPECT_TRUE(shared().mainwin.WaypointSearchArea) << "the button keeps the last mode";
  closer = {};
  closer.arm();
  f.w->Toolbar1_ButtonClick(QStringLiteral("but21"));
  EXPECT_EQ(closer.name, QStringLiteral("gpsselrt"));
  EXPECT_TRUE(closer.modal);
  // The menu item shows the route window modeless.
  f.click(QStringLiteral("rt_select"));
  auto* route = f.w->findChild<QDialog*>(QStringLiteral("gpsselrt"));
  ASSERT_NE(route, nullptr);
  EXPECT_TRUE(route->isVisible());
  EXPECT_FALSE(route->isModal());
  route->close();
}

}  // namespace
}  // namespace bw
