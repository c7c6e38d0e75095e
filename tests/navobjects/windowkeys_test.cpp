// Enter and Esc in the waypoint, route and zone dialogs that the list windows and the chart
// open: each presses the button its window names as its default and its cancel button, and
// nothing where it names none.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "navdb.h"
#include "navobjects/gpsewp.h"
#include "navobjects/gpsrt.h"
#include "navobjects/gpstype.h"
#include "navobjects/gpswps.h"
#include "navobjects/gpszn.h"
#include "navobjects/tablelist.h"
#include "windowbuttons.h"

namespace bw::test {
namespace {

using navobjects::DescriptionResult;
using navobjects::RouteResult;
using navobjects::WaypointResult;
using navobjects::ZonePointResult;
using navobjects::ZoneResult;

TEST(DialogKeys, EnterAndEscPressTheButtonsEachDialogNames) {
  NavDatabase d;
  DescriptionResult group, type;
  RouteResult route;
  ZoneResult zone;
  ZonePointResult point;
  WaypointResult waypoint;
  const DialogKeyRow rows[] = {
      {"gpsegrp", [&] { return new navobjects::gpsegrp(group); }, "description", {"Command1"}, {"Command2"}},
      {"gpsert", [&] { return new navobjects::gpsert(route); }, "description", {"Command1"}, {"Command2"}},
      {"gpsezn", [&] { return new navobjects::gpsezn(zone); }, "zname", {"Command1"}, {"Command2"}},
      // Ok is no default button (nor is Browse): Enter presses nothing.
      {"gpsetype", [&] { return new navobjects::gpsetype(type); }, "description", {}, {"Command2"}},
      {"gpsetype", [&] { return new navobjects::gpsetype(type); }, "filenaam", {}, {"Command2"}},
      {"gpsewps", [&] { return new navobjects::gpsewps(waypoint); }, "desc", {}, {"c_cancel"}},
      {"gpsewp", [&] { return new navobjects::gpsewp(1); }, "desc", {"c_ok"}, {"c_cancel"}},
      {"gpseznw", [&] { return new navobjects::gpseznw(point); }, "datum", {}, {"c_cancel"}},
      // The list windows: New, Edit and Delete answer no key.
      {"gpsznw", [&] { return new navobjects::gpsznw(1); }, "List1", {}, {}},
      // The route editor names neither; Escape in the route's list is the list's own.
      {"gpsrout", [&] { return new navobjects::gpsrout("Route", 1); }, "wplist", {}, {}},
      {"gpsrout", [&] { return new navobjects::gpsrout("Route", 1); }, "rlist", {}, {}},
  };
  for (const DialogKeyRow& row : rows) CheckDialogKeys(row);
}

// Enter in the type's description, with the buttons' commands in place, opens no icon file
// dialog and keeps the dialog open with nothing confirmed; Esc then cancels it.
TEST(DialogKeys, EnterInTheTypesDescriptionOpensNoFileDialog) {
  NavDatabase d;
  int fileDialogs = 0;
  navobjects::SetIconFileChooser([&](const QString&) {
    ++fileDialogs;
    return QString();
  });
  DescriptionResult type;
  type.description = QStringLiteral("Buoy");
  navobjects::gpsetype w(type);
  ASSERT_TRUE(ShowActive(&w));
  auto* description = w.findChild<QLineEdit*>(QStringLiteral("description"));
  description->setFocus();
  QTest::keyClick(description, Qt::Key_Return);
  EXPECT_EQ(fileDialogs, 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(type.cancel);
  QTest::keyClick(description, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(type.cancel);
  EXPECT_EQ(fileDialogs, 0);
  navobjects::SetIconFileChooser({});
}

}  // namespace
}  // namespace bw::test
