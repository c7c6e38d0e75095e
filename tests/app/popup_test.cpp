// The chart pop-up's commands on the right-clicked point.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>

#include "appdb.h"
#include "appwindow.h"
#include "platform/jet/database.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

using test::AppWindow;

// Zone 1 has three points and zone 2 has two, so the counts tell a deletion of one zone from a
// deletion of both or of the wrong one.
struct PopupWithDatabase {
  test::AppDatabase data;  // first: the window's fixture keeps this database
  AppWindow f;
  PopupWithDatabase() {
    // The constructor body runs after both members are built, so this pointer is the last one set
    // and the database used is the one the counts below read.
    shared().db.MainDb = data.db;
    data.db->ExecuteNative(QStringLiteral("INSERT INTO Zones (zone, name) VALUES (1, 'Harbour'), (2, 'Reef')"));
    data.db->ExecuteNative(
        QStringLiteral("INSERT INTO [Zone points] (zone, latitude, longitude) VALUES (1, 52.1, 4.1), (1, 52.2, 4.2), "
                       "(1, 52.3, 4.1), (2, 53.0, 5.0), (2, 53.1, 5.1)"));
  }
  // Counted apart from the zone rows, so points left behind by a deleted zone would still show.
  long points(int zone) {
    return data.count(QStringLiteral("SELECT COUNT(*) FROM [Zone points] WHERE zone = %1").arg(zone));
  }
  long zones() { return data.count(QStringLiteral("SELECT COUNT(*) FROM Zones")); }
};

TEST(ChartPopup, DeleteZoneRemovesTheZoneAndItsPointsOnly) {
  PopupWithDatabase p;
  shared().mainwin.PopupZoneId = 1;
  p.f.click(QStringLiteral("p_delregion"));
  EXPECT_EQ(p.zones(), 1);
  EXPECT_EQ(p.points(1), 0);
  EXPECT_EQ(p.points(2), 2);
  EXPECT_TRUE(shared().chart.RequestRedraw);
  EXPECT_TRUE(p.f.sink.messages.empty());  // nothing is asked
  // Zero and negative numbers stand for no zone here: the one zone left, Reef, has to survive both
  // clicks.
  for (const int none : {0, -4}) {
    shared().mainwin.PopupZoneId = none;
    p.f.click(QStringLiteral("p_delregion"));
    EXPECT_EQ(p.zones(), 1);
  }
}

TEST(ChartPopup, ZoneThatCannotBeDeletedKeepsItsPoints) {
  PopupWithDatabase p;
  // The trigger blocks only the delete on Zones. Deleting the points alone would still succeed, so
  // three points afterwards show that a failed command loses none of them.
  p.data.db->ExecuteNative(
      QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Zones BEGIN SELECT RAISE(ABORT, 'zone in use'); END"));
  shared().mainwin.PopupZoneId = 1;
  p.f.click(QStringLiteral("p_delregion"));
  ASSERT_EQ(p.f.sink.messages.size(), 1u);
  EXPECT_TRUE(p.f.sink.messages[0].text.startsWith(QStringLiteral("Error: ")));
  EXPECT_EQ(p.zones(), 2);
  EXPECT_EQ(p.points(1), 3);
  // A failed delete must leave no transaction open behind it.
  EXPECT_EQ(p.data.db->TransactionLevel(), 0);
}

TEST(ChartPopup, GoToMousePositionHandsThePointOnAndUsesTheMarkUp) {
  AppWindow f;
  auto& w = shared().mainwin;
  w.MarkLat = 51.25f;
  w.MarkLon = -1.5f;
  f.click(QStringLiteral("p_goto"));
  EXPECT_EQ(w.GotoLat, 51.25f);
  EXPECT_EQ(w.GotoLon, -1.5f);
  EXPECT_EQ(w.MarkLat, 0.f);
  EXPECT_EQ(w.MarkLon, 0.f);
}

TEST(ChartPopup, SetActualPositionMovesTheVesselAndCentres) {
  AppWindow f;
  shared().mainwin.MarkLat = 60.5f;
  shared().mainwin.MarkLon = 5.25f;
  f.click(QStringLiteral("p_setpos"));
  EXPECT_EQ(Measured(shared().nav).CurrentLat, 60.5f);
  EXPECT_EQ(Measured(shared().nav).CurrentLon, 5.25f);
  EXPECT_TRUE(shared().chart.RequestCenter);
  // The alarm has to be on before the click, or the false below would not show that the command
  // switched it.
  ASSERT_TRUE(shared().chart.ProximityAlarm);
  f.click(QStringLiteral("p_alarm"));
  EXPECT_FALSE(shared().chart.ProximityAlarm);
}

TEST(ChartPopup, OpensOnlyWhileTheMenusShow) {
  AppWindow f;
  f.w->show();
  bool shown = false;
  QObject::connect(f.w->w_popup(), &QMenu::aboutToShow, [&] {
    shown = true;
    // aboutToShow comes before the menu is up, so the close is left to the event loop; otherwise
    // an open menu could hold the test.
    QTimer::singleShot(0, f.w->w_popup(), &QMenu::close);
  });
  f.w->ShowChartPopup(QPoint(50, 50));  // menus hidden, as an automation client keeps them
  EXPECT_FALSE(shown);
  f.w->findChild<QMenu*>(QStringLiteral("m_file"))->menuAction()->setVisible(true);
  // Made visible first, so that finding it hidden below is the work of opening the pop-up.
  f.item(QStringLiteral("p_editinfo"))->setVisible(true);
  f.w->ShowChartPopup(QPoint(50, 50));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(f.item(QStringLiteral("p_editinfo"))->isVisible());
}

}  // namespace
}  // namespace bw
