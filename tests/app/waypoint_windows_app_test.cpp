// The waypoint windows as a user meets them in the running main window: a waypoint moved
// from the chart's waypoint window while the waypoint list is open, and the groups and types
// windows handing over to the waypoint list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "mainwithchart.h"
#include "platform/jet/recordset.h"

namespace bw {
namespace {

constexpr int kType = 901, kGroup = 902;

// Runs `act` on the first visible modal dialog called `name` from the event loop that shows it.
struct ModalAction {
  QTimer poll;
  bool done = false;
  ModalAction(const QString& name, std::function<void(QDialog*)> act) {
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [this, name, act] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (done || !d || !d->isVisible() || d->objectName() != name) return;
      done = true;
      act(d);
    });
    poll.start();
  }
};

QMdiSubWindow* childWindow(gps& main, const QString& name) {
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) return sub;
  return nullptr;
}

struct WaypointChart : test::MainWithChart {
  WaypointChart() : test::MainWithChart(true) {
    db->ExecuteNative(
        QStringLiteral("INSERT INTO [Waypoint types] (Type, description, Icon) VALUES (%1, 'Buoy', ' ')").arg(kType));
    db->ExecuteNative(
        QStringLiteral("INSERT INTO [Waypoint groups] ([Group], description) VALUES (%1, 'Harbour')").arg(kGroup));
  }
  int32_t waypoint(const QString& description, double lat, double lon) {
    db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, datum, Type, [Group], "
                                     "proximity, approachable) VALUES (?1, ?2, ?3, 0, %1, %2, 0, 0)")
                          .arg(kType)
                          .arg(kGroup),
                      {description, lat, lon});
    return int32_t(
        db->QueryNative(QStringLiteral("SELECT Waypoint FROM Waypoints WHERE description = ?1"), {description})
            .first()
            .first()
            .toLong());
  }
  QPointF position(int32_t key) {
    const auto rows =
        db->QueryNative(QStringLiteral("SELECT latitude, longitude FROM Waypoints WHERE Waypoint = %1").arg(key));
    return {rows.first()[0].toDouble(), rows.first()[1].toDouble()};
  }
  // The centre of the waypoint's label on the chart, in pixels of the chart picture.
  QPoint label(int32_t key) {
    for (const OverlayItem& item : chartWin->chart()->items.all())
      if (item.array == OverlayArray::descr && item.tag == QString::number(key))
        return (item.rect.center() / 15).toPoint();
    ADD_FAILURE() << "no label for waypoint " << key;
    return {};
  }
};

TEST(ChartWaypointMove, MovesTheWaypointWhoseWindowWasOpenWhateverTheSelectionHoldsAtTheClick) {
  WaypointChart m;
  // "41" sorts before "42": closing the waypoint list reopens the selection on "41".
  const int32_t other = m.waypoint(QStringLiteral("41"), 52.5 + 0.5 / 60, 4.5 - 1 / 60.0);
  const int32_t moved = m.waypoint(QStringLiteral("42"), 52.5, 4.5 + 1 / 60.0);
  {
    // F4: the waypoints of every group.
    ModalAction choose(QStringLiteral("gpsswps"), [](QDialog* d) {
      d->findChild<QListWidget*>(QStringLiteral("List1"))->selectAll();
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    m.f.click(QStringLiteral("wp_select"));  // F4
    ASSERT_TRUE(choose.done);
  }
  m.chartWin->RedrawOverlays();
  m.f.click(QStringLiteral("wp_waypoints"));
  QMdiSubWindow* list = childWindow(*m.f.w, QStringLiteral("gpswps"));
  ASSERT_NE(list, nullptr);

  QWidget* chart = m.chartWin->chart();
  const QPoint at42 = m.label(moved);
  {
    ModalAction move(QStringLiteral("gpsewp"), [](QDialog* d) {
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("c_move")), Qt::LeftButton);
    });
    QTest::mouseMove(chart, at42);
    QTest::mouseClick(chart, Qt::LeftButton, {}, at42);
    QTest::qWait(gpschart::kClickPauseMs + 100);
    ASSERT_TRUE(move.done) << "the waypoint's window did not open";
  }
  ASSERT_TRUE(shared().chart.MovingWaypoint);
  QTest::mouseMove(list->widget(), {20, 20});  // the pointer rests on the list window
  list->close();
  QTest::qWait(30);
  ASSERT_EQ(childWindow(*m.f.w, QStringLiteral("gpswps")), nullptr);

  const QPoint target(200, 250);  // 52°29' N, 4°30' E
  QTest::mouseMove(chart, target);
  QTest::mouseClick(chart, Qt::LeftButton, {}, target);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  EXPECT_FALSE(shared().chart.MovingWaypoint);
  EXPECT_NEAR(m.position(moved).x(), 52.5 - 1 / 60.0, 1e-4);
  EXPECT_NEAR(m.position(moved).y(), 4.5, 1e-4);
  EXPECT_DOUBLE_EQ(m.position(other).x(), 52.5 + 0.5 / 60);
  EXPECT_DOUBLE_EQ(m.position(other).y(), 4.5 - 1 / 60.0);
  for (const auto& msg : m.f.sink.messages) ADD_FAILURE() << "said: " << msg.text.toStdString();
}

// The "Waypoints" button of the groups and of the types window closes that window as its close
// box does: no empty frame stays behind, its menu item stays disabled while the waypoint list
// is open and comes back once that has closed, and the menu then opens a working window again.
TEST(WaypointListHandOver, GroupsAndTypesCloseWholeAndOpenAgain) {
  WaypointChart m;
  m.waypoint(QStringLiteral("Pier"), 52.5, 4.5);
  struct Case {
    const char *item, *window, *choice;
  };
  for (const Case& c : {Case{"wp_groups", "gpsgrp", "Harbour"}, Case{"wp_types", "gpstype", "Buoy"}}) {
    SCOPED_TRACE(c.item);
    const QString item = QLatin1String(c.item), window = QLatin1String(c.window), choice = QString::fromUtf8(c.choice);
    m.f.click(item);
    QMdiSubWindow* sub = childWindow(*m.f.w, window);
    ASSERT_NE(sub, nullptr);
    auto* list = sub->widget()->findChild<QListView*>(QStringLiteral("List1"));
    ASSERT_NE(list, nullptr);
    const QModelIndexList chosen =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, choice, 1, Qt::MatchExactly);
    ASSERT_EQ(chosen.size(), 1);
    list->setCurrentIndex(chosen.first());
    QTest::mouseClick(sub->widget()->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    QTest::qWait(30);
    for (QMdiSubWindow* s : m.f.w->mdiArea()->subWindowList())
      EXPECT_TRUE(s->widget() && s->widget()->isVisible())
          << "an empty frame stays: " << (s->widget() ? s->widget()->objectName().toStdString() : "");
    EXPECT_EQ(childWindow(*m.f.w, window), nullptr);
    QMdiSubWindow* wps = childWindow(*m.f.w, QStringLiteral("gpswps"));
    ASSERT_NE(wps, nullptr);
    auto* shown = wps->widget()->findChild<QListView*>(QStringLiteral("List1"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->model()->rowCount(), 1) << "the list is filtered to the chosen one";
    m.f.w->refreshFromShared();
    for (const char* held : {"wp_groups", "wp_types", "wp_waypoints"})
      EXPECT_FALSE(m.f.item(QLatin1String(held))->isEnabled()) << held << " while the waypoint list is open";
    wps->close();  // the waypoint list holds the menu item while it is open
    QTest::qWait(30);
    m.f.w->refreshFromShared();  // as the main window's next tick does
    EXPECT_TRUE(m.f.item(item)->isEnabled());

    m.f.click(item);
    QMdiSubWindow* again = childWindow(*m.f.w, window);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->widget()->isVisible());
    EXPECT_GT(again->widget()->findChild<QListView*>(QStringLiteral("List1"))->model()->rowCount(), 0);
    again->close();
    QTest::qWait(30);
  }
}

// File, Edit, Waypoint groups: a group that waypoints use is not deleted, so the waypoint
// selections, uploads and prints that join waypoints with their group still reach them.
TEST(WaypointGroupsInUse, DeleteFromTheMenuWindowKeepsTheGroupAndSaysWhy) {
  WaypointChart m;
  m.waypoint(QStringLiteral("Pier"), 52.5, 4.5);
  m.waypoint(QStringLiteral("Quay"), 52.5, 4.6);
  m.f.click(QStringLiteral("wp_groups"));
  QMdiSubWindow* sub = childWindow(*m.f.w, QStringLiteral("gpsgrp"));
  ASSERT_NE(sub, nullptr);
  m.f.sink.clear();
  m.f.sink.answers = {ui::Answer::Yes};
  QTest::mouseClick(sub->widget()->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
  ASSERT_EQ(m.f.sink.messages.size(), 2u);
  EXPECT_EQ(m.f.sink.messages.front().text, "Are you sure you want to delete? Harbour");
  EXPECT_EQ(m.f.sink.lastText(),
            "The waypoint group \"Harbour\" is used by 2 waypoints, so it is not deleted. Give those waypoints "
            "another group or delete them first (File, Edit, Waypoints).");
  EXPECT_EQ(m.db->QueryNative(QStringLiteral("SELECT count(*) FROM Waypoints w JOIN [Waypoint groups] g ON "
                                             "g.[Group] = w.[Group]"))
                .first()
                .first()
                .toLong(),
            2);
  sub->close();
  QTest::qWait(30);
}

}  // namespace
}  // namespace bw
