// The main window's menu items and toolbar button open the geodesy windows; each window
// disables its item while it is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/appwindow.h"

namespace bw {
namespace {

TEST(GeodesyMenus, EachItemOpensItsWindowOnceAndIsDisabledWhileItIsOpen) {
  test::AppWindow f;
  const std::pair<const char*, const char*> items[] = {{"w_calc", "gpscalc"},       {"w_wind", "gpswind"},
                                                       {"w_conversion", "gpsconv"}, {"w_datum", "gpsdconv"},
                                                       {"dt_datums", "gpsdatum"},   {"el_elipse", "gpselips"}};
  f.w->show();
  QMdiArea* area = f.w->mdiArea();
  for (const auto& [item, window] : items) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(f.item(QLatin1String(item))->isEnabled());
    f.click(QLatin1String(item));
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget()->objectName(), QLatin1String(window));
    EXPECT_FALSE(f.item(QLatin1String(item))->isEnabled());
  }
  EXPECT_EQ(area->subWindowList().size(), int(std::size(items)));
  // The converters keep a fixed dialog frame, without minimise or maximise buttons.
  QApplication::processEvents();
  for (QMdiSubWindow* sub : area->subWindowList()) {
    EXPECT_TRUE(sub->isVisible()) << sub->widget()->objectName().toStdString();
    const QString name = sub->widget()->objectName();
    if (name == "gpsconv" || name == "gpsdconv")
      EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
          << name.toStdString();
  }
  // The toolbar button brings the open calculator forward instead of a second one.
  f.w->Toolbar1_ButtonClick(QStringLiteral("but3"));
  EXPECT_EQ(area->activeSubWindow()->widget()->objectName(), "gpscalc");
  EXPECT_EQ(area->subWindowList().size(), int(std::size(items)));
  area->closeAllSubWindows();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  for (const auto& [item, window] : items) EXPECT_TRUE(f.item(QLatin1String(item))->isEnabled()) << item;
  EXPECT_TRUE(f.sink.messages.empty()) << f.sink.lastText().toStdString();
}

}  // namespace
}  // namespace bw
