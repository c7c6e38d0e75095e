// The waypoint windows as a user meets them in the running main window: a waypoint moved
// from the chart's waypoint window while the waypoint list is open, and the groups and types
// windows handing over to the waypoint list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/navigationlog.h"
#include "fixclock.h"
#include "geodesy/lonrange.h"
#include "mainwithchart.h"
#include "modalaction.h"
#include "navobjects/gpsmark.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "platform/jet/recordset.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

constexpr int kType = 901, kGroup = 902;

using test::childWindow;
using ModalAction = test::OnModal<QDialog>;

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

// ---- Mark waypoint

// Ctrl+M as the user presses it in the main window, the chart having the keyboard.
void pressMarkCurrentPosition(test::MainWithChart& m) {
  // The menus as start-up leaves them: shown.
  m.f.w->findChild<QMenu*>(QStringLiteral("m_waypoints"))->menuAction()->setVisible(true);
  m.f.w->refreshFromShared();  // as the main window's tick does
  m.f.w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m.f.w.get()));
  m.chartWin->chart()->setFocus();
  QTest::qWait(20);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
}

// A receiver's fix, "ddmm.mmm" fields as they arrive.
void fix(const char* lat, const char* ns, const char* lon, const char* ew) {
  ASSERT_TRUE(ParseNmeaPosition(QLatin1String(lat), QLatin1String(ns), QLatin1String(lon), QLatin1String(ew)));
}

// Fixes 18 m either side of 180°, Ctrl+M, Average for three more fixes, Ok: the waypoint lies
// among the fixes on 180°, in the south and in the north alike, whichever side comes first.
TEST(MarkCurrentPosition, AverageOfFixesEitherSideOf180LiesOn180) {
  struct Case {
    const char *name, *lat, *ns;
    double latitude;
    const char *first, *second;
  } cases[] = {
      {"Fiji, east first", "1648.000", "S", -16.8, "E", "W"},
      {"Fiji, west first", "1648.000", "S", -16.8, "W", "E"},
      {"Bering Sea, east first", "6530.000", "N", 65.5, "E", "W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaypointChart m;
    fix(c.lat, c.ns, "17959.990", c.first);
    const QString description = QString::fromLatin1(c.name);
    ModalAction average(QStringLiteral("gpsmark"), [&](QDialog* d) {
      auto* w = qobject_cast<navobjects::gpsmark*>(d);
      ASSERT_NE(w, nullptr);
      w->findChild<QLineEdit*>(QStringLiteral("desc"))->setText(description);
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
      ASSERT_TRUE(w->Timer1()->isActive());
      w->Timer1()->stop();  // one tick per fix, whatever the machine's speed
      for (const char* side : {c.second, c.first, c.second}) {
        fix(c.lat, c.ns, "17959.990", side);
        w->Timer1_Timer();
      }
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("c_ok")), Qt::LeftButton);
    });
    pressMarkCurrentPosition(m);
    ASSERT_TRUE(average.done) << "Ctrl+M opened no mark window";
    const auto rows = m.db->QueryNative(
        QStringLiteral("SELECT latitude, longitude FROM Waypoints WHERE description = ?1"), {description});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NEAR(rows.first()[0].toDouble(), c.latitude, 1e-6);
    // 180 and -180 are one meridian; the fixes lie 0.00017° either side of it.
    EXPECT_NEAR(LongitudeDifference(180, rows.first()[1].toDouble()), 0, 1e-6) << rows.first()[1].toDouble();
    for (const auto& msg : m.f.sink.messages) ADD_FAILURE() << "said: " << msg.text.toStdString();
  }
}

// Ctrl+M marks where the vessel is now: a current fix, or, while no source runs, where it was
// last (the position kept from the last run, the last fix of a source that stopped: the berth
// where the input was stopped). Before any position, and once the fix of a source that still
// runs is no longer current (silent for an hour), it says there is none and stores nothing:
// the vessel has sailed on from the last fix.
TEST(MarkCurrentPosition, NeedsWhereTheVesselIsNow) {
  test::ScopedFixClock clock;
  struct Case {
    const char* name;
    std::function<void()> given;
    bool opens;
    double lat, lon;
  } cases[] = {
      {"never a fix", [] {}, false, 0, 0},
      {"the last run's position, no fix yet",
       [] {
         Measured(shared().nav).CurrentLat = 52.25f;
         Measured(shared().nav).CurrentLon = -4.5f;
       },
       true, 52.25, -4.5},
      {"a current fix", [] { fix("5215.000", "N", "00430.000", "E"); }, true, 52.25, 4.5},
      {"a fix an hour old, its source still running",
       [&clock] {
         StartFixSource(shared().nav, false, FixCurrencyNow());
         fix("5215.000", "N", "00430.000", "E");
         clock.advance(3600);
       },
       false, 0, 0},
      {"the last fix of a source that stopped",
       [] {
         StartFixSource(shared().nav, false, FixCurrencyNow());
         fix("5215.000", "N", "00430.000", "E");
         EndFixSource(shared().nav, FixCurrencyNow());
       },
       true, 52.25, 4.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaypointChart m;
    c.given();
    ModalAction ok(QStringLiteral("gpsmark"), [](QDialog* d) {
      d->findChild<QLineEdit*>(QStringLiteral("desc"))->setText(QStringLiteral("Marked"));
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("c_ok")), Qt::LeftButton);
    });
    pressMarkCurrentPosition(m);
    const auto rows = m.db->QueryNative(QStringLiteral("SELECT latitude, longitude FROM Waypoints"));
    if (!c.opens) {
      EXPECT_FALSE(ok.done) << "the mark window opened";
      EXPECT_EQ(m.f.sink.lastText(), "No position yet: wait for the first fix");
      EXPECT_TRUE(rows.isEmpty()) << "a waypoint at " << rows.first()[0].toDouble() << ", "
                                  << rows.first()[1].toDouble();
      EXPECT_TRUE(m.f.item(QStringLiteral("w_mark"))->isEnabled());
      continue;
    }
    EXPECT_TRUE(ok.done);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NEAR(rows.first()[0].toDouble(), c.lat, 1e-5);
    EXPECT_NEAR(rows.first()[1].toDouble(), c.lon, 1e-5);
    EXPECT_TRUE(m.f.sink.messages.empty()) << m.f.sink.lastText().toStdString();
  }
}

// Log > Log entry... in a new database, no input: a remark needs no position, so the window
// opens saying it has none, and the row is stored without one (never at 0° N 0° E); with the
// position kept from the last run the entry is made there.
TEST(LogEntryFromTheMenu, TakesAPositionOfAnyAgeAndNoneBeforeTheFirstFix) {
  for (const bool lastRun : {false, true}) {
    SCOPED_TRACE(lastRun ? "the last run's position" : "never a fix");
    WaypointChart m;
    m.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Remark')"));
    if (lastRun) {
      Measured(shared().nav).CurrentLat = 52.25f;
      Measured(shared().nav).CurrentLon = -4.5f;
    }
    QString shown;
    ModalAction ok(QStringLiteral("gpsltext"), [&](QDialog* d) {
      shown = d->findChild<QLabel*>(QStringLiteral("position"))->text();
      QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("ltext")), QStringLiteral("Engine started"));
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    m.f.click(QStringLiteral("l_text"));
    ASSERT_TRUE(ok.done) << "the log entry window did not open";
    EXPECT_TRUE(m.f.sink.messages.empty()) << m.f.sink.lastText().toStdString();
    auto& w = shared().mainwin;
    ASSERT_TRUE(w.LogQueue.pending());
    WritePendingLogEntry();  // as the main window's next tick does
    const auto rows = m.db->QueryNative(
        QStringLiteral("SELECT latitude, longitude, position, [position lat], [position lon], memo FROM Log"));
    ASSERT_EQ(rows.size(), 1);
    const auto& row = rows.first();
    EXPECT_EQ(row[5].toString(), QStringLiteral("Engine started"));
    if (!lastRun) {
      EXPECT_EQ(shown, QStringLiteral("No position yet: the entry is made without one"));
      for (int i = 0; i < 5; ++i) EXPECT_TRUE(row[i].isNull()) << i << ": " << row[i].toString().toStdString();
      continue;
    }
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(row[2].toString(), shown);
    for (const int i : {0, 3}) EXPECT_NEAR(row[i].toDouble(), 52.25, 1e-5) << i;
    for (const int i : {1, 4}) EXPECT_NEAR(row[i].toDouble(), -4.5, 1e-5) << i;
  }
}

// Edit > MOB... with the vessel at 52.5 N 4.5 E and a fix of now: the MOB window.
QMdiSubWindow* manOverboardAtSea(WaypointChart& m) {
  Measured(shared().nav).CurrentLat = 52.5f;
  Measured(shared().nav).CurrentLon = 4.5f;
  RecordFix(shared().nav, FixCurrencyNow());
  m.f.click(QStringLiteral("e_mob"));
  return childWindow(*m.f.w, QStringLiteral("gpsmob"));
}

// Edit > MOB... files a "MOB" row, which sorts before most of the user's types; Log > Log
// entry... afterwards starts on the user's own type, so the skipper's remark is stored as a
// remark and not as a second man overboard. Without a type of the user's nothing is chosen
// and Ok asks for one.
TEST(LogEntryFromTheMenu, AfterAManOverboardStartsOnTheUsersOwnType) {
  for (const bool userType : {true, false}) {
    SCOPED_TRACE(userType ? "a type of the user's" : "none of the user's");
    WaypointChart m;
    if (userType) m.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Remark')"));
    QMdiSubWindow* mob = manOverboardAtSea(m);
    ASSERT_NE(mob, nullptr);
    ASSERT_TRUE(shared().mainwin.LogQueue.pending());
    WritePendingLogEntry();  // as the main window's next tick does
    mob->close();

    QString chosen;
    int offered = 0;
    ModalAction entry(QStringLiteral("gpsltext"), [&](QDialog* d) {
      auto* combo = d->findChild<QComboBox*>(QStringLiteral("Combo1"));
      chosen = combo->currentText();
      offered = combo->count();
      QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("ltext")), QStringLiteral("Lifebuoy recovered"));
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
      if (d->isVisible()) QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    });
    m.f.click(QStringLiteral("l_text"));
    ASSERT_TRUE(entry.done);
    EXPECT_EQ(offered, userType ? 2 : 1) << "MOB stays in the list";
    WritePendingLogEntry();
    const auto rows = m.db->QueryNative(QStringLiteral(
        "SELECT t.description, l.memo FROM Log l JOIN [Log entry types] t ON t.[Entry type] = l.[Entry type] "
        "ORDER BY l.rowid"));
    if (!userType) {
      EXPECT_EQ(chosen, QString());
      EXPECT_EQ(m.f.sink.lastText(), "No log entry type selected");
      ASSERT_EQ(rows.size(), 1) << "only the MOB row";
      continue;
    }
    EXPECT_EQ(chosen, QStringLiteral("Remark"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("MOB"));
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("Remark"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("Lifebuoy recovered"));
  }
}

// Edit > MOB..., Log > Log entry... with its Ok, and the autopilot locking, all before the
// main window's next second: three rows, in that order, each with its own fields.
TEST(LogEntryFromTheMenu, AManOverboardAnEntryAndAnAutopilotLockInOneSecondAreAllStored) {
  WaypointChart m;
  m.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Remark')"));
  auto& nav = shared().nav;
  QMdiSubWindow* mob = manOverboardAtSea(m);
  ASSERT_NE(mob, nullptr);
  const QString mobShown = mob->widget()->findChild<QLabel*>(QStringLiteral("position"))->text();
  Measured(nav).CurrentLat = 52.51f;  // the boat sails on: the entry is made where it is now
  RecordFix(nav, FixCurrencyNow());
  QString entryShown;
  ModalAction entry(QStringLiteral("gpsltext"), [&](QDialog* d) {
    entryShown = d->findChild<QLabel*>(QStringLiteral("position"))->text();
    QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("ltext")), QStringLiteral("Lifebuoy thrown"));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
  });
  m.f.click(QStringLiteral("l_text"));
  ASSERT_TRUE(entry.done);
  auto& set = shared().settings;
  set.TalkerIn[0] = QStringLiteral("$AP");  // the autopilot's sentences are read
  for (auto& slot : set.NmeaInMatrix) slot[0] = 1;
  m.f.w->input()->HandleLine(QStringLiteral("$APHSC,,T,150.0,M"));
  m.f.w->Timer1_Timer();  // the main window's next second
  EXPECT_FALSE(shared().mainwin.LogQueue.pending());
  const auto rows =
      m.db->QueryNative(QStringLiteral("SELECT t.description, l.position, l.[position lat], l.memo FROM Log l "
                                       "JOIN [Log entry types] t ON t.[Entry type] = l.[Entry type] ORDER BY l.rowid"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][0].toString(), QStringLiteral("MOB"));
  EXPECT_EQ(rows[0][1].toString(), mobShown);
  EXPECT_FLOAT_EQ(float(rows[0][2].toDouble()), 52.5f);
  EXPECT_TRUE(rows[0][3].isNull());
  EXPECT_EQ(rows[1][0].toString(), QStringLiteral("Remark"));
  EXPECT_EQ(rows[1][1].toString(), entryShown);
  EXPECT_NE(entryShown, mobShown);
  EXPECT_FLOAT_EQ(float(rows[1][2].toDouble()), 52.51f);
  EXPECT_EQ(rows[1][3].toString(), QStringLiteral("Lifebuoy thrown"));
  EXPECT_EQ(rows[2][0].toString(), QStringLiteral("Autopilot"));
  EXPECT_TRUE(rows[2][1].isNull());
  EXPECT_FLOAT_EQ(float(rows[2][2].toDouble()), 52.51f);
  EXPECT_EQ(rows[2][3].toString(), QStringLiteral("Autopilot locked on 150.0"));
  mob->close();
}

// Right-click, "Mark mouse position", Ok in a database without waypoint types or groups: the
// window refuses as the waypoint editor does and stays open with what was typed; Cancel
// stores nothing.
TEST(MarkMousePosition, RefusesAWaypointThatNoListCouldShow) {
  struct Case {
    const char* name;
    bool type, group;
    const char* said;
  } cases[] = {
      {"no types, no groups", false, false, "No waypoint types entered"},
      {"a type, no groups", true, false, "No waypoint groups entered"},
      {"a group, no types", false, true, "No waypoint types entered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::MainWithChart m(true);
    if (c.type)
      m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint types] (description, Icon) VALUES ('Buoy', ' ')"));
    if (c.group) m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint groups] (description) VALUES ('Harbour')"));
    QWidget* chart = m.chartWin->chart();
    QMenu* popup = m.f.w->w_popup();
    QMetaObject::Connection chooser = QObject::connect(popup, &QMenu::aboutToShow, [&] {
      QTimer::singleShot(0, popup, [&] {
        QAction* mark = m.f.item(QStringLiteral("p_mark"));
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(mark).center());
      });
    });
    bool stayed = false;
    QString typed;
    ModalAction refuse(QStringLiteral("gpsmark"), [&](QDialog* d) {
      d->findChild<QLineEdit*>(QStringLiteral("desc"))->setText(QStringLiteral("Reef"));
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("c_ok")), Qt::LeftButton);
      stayed = d->isVisible() && d->result() == 0;
      typed = d->findChild<QLineEdit*>(QStringLiteral("desc"))->text();
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("c_cancel")), Qt::LeftButton);
    });
    QTest::mouseMove(chart, {250, 100});
    QTest::mouseClick(chart, Qt::RightButton, {}, {250, 100});
    QTest::qWait(50);
    QObject::disconnect(chooser);
    ASSERT_TRUE(refuse.done) << "the pop-up opened no mark window";
    EXPECT_TRUE(stayed) << "the window closed";
    EXPECT_EQ(typed, "Reef");
    EXPECT_EQ(m.f.sink.lastText(), QLatin1String(c.said));
    EXPECT_EQ(m.db->QueryNative(QStringLiteral("SELECT count(*) FROM Waypoints")).first().first().toLong(), 0);
    EXPECT_EQ(shared().mainwin.MarkLat, 0.f);
  }
}

}  // namespace
}  // namespace bw
