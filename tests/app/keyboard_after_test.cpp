// Where the keyboard goes once a window has acted and once it has closed, the main window's
// command keys in the windows of the program's own, and how the log entry opens, as a user
// meets them on the desktop the program ships for (X11; the app_keys_xcb run): keys are
// pressed where the keyboard is, windows are closed by their keys, buttons and close boxes.
//  - A window that greys or hides the control with the keyboard as it acts keeps the keyboard
//    on a field or list of its own, never on the next button: a second Enter ends nothing.
//  - When a window closes, the chart has the keyboard again: its arrow and zoom keys act.
//  - Ctrl+B, Ctrl+E, Ctrl+G, the F-keys, ... pressed in a graph, the wind, a dialog or a
//    question reach their commands.
//  - The log entry opens the same way by every path, and speaks only at the remark.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/gps.h"
#include "app/menukeys.h"
#include "app/menutree.h"
#include "appdb.h"
#include "chartview/chartpicture.h"
#include "guidance/gpsauto.h"
#include "guidance/gpsgoto.h"
#include "guidance/nmeacheck.h"
#include "mainwithchart.h"
#include "modalaction.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "onthechart.h"
#include "openeachwindow.h"
#include "platform/comm/commcontrol.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"
#include "texts/mainwin_texts.h"
#include "windowbuttons_table.h"

namespace bw {
namespace {

using test::isCommandButton;
using test::nameOf;
using test::OnTheChart;
using test::press;

// ---- After a window closes -------------------------------------------------------------

// Each window opened by its key or menu and closed as a user closes it: by Ctrl+F4, by its
// Cancel, by Esc, by its close box. The chart's keys act at once afterwards.
TEST(KeyboardAfter, TheChartsKeysActAfterEachWindowCloses) {
  OnTheChart s;
  s.m.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Remark')"));
  const auto child = [&s](const char* name) { return s.frame(name); };
  const auto escInModal = [] {
    return std::make_unique<test::OnModal<QDialog>>([](QDialog* d) {
      QTest::qWait(30);
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
    });
  };
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"Go to by Ctrl+G, closed by Ctrl+F4",
       [&] {
         press(QKeySequence(QStringLiteral("Ctrl+G")));
         ASSERT_NE(child("gpsgoto"), nullptr);
         press(QKeySequence(QStringLiteral("Ctrl+F4")));
         EXPECT_EQ(child("gpsgoto"), nullptr);
       }},
      {"Go to by Ctrl+G, closed by its Cancel",
       [&] {
         press(QKeySequence(QStringLiteral("Ctrl+G")));
         QTest::mouseClick(s.button(child("gpsgoto"), "cancel"), Qt::LeftButton);
         QTest::qWait(30);
         EXPECT_EQ(child("gpsgoto"), nullptr);
       }},
      {"Go to handed a target by the chart, closed by Ctrl+F4",
       [&] {
         shared().mainwin.GotoLat = 52.51f;
         shared().mainwin.GotoLon = 4.51f;
         s.main.services().reopenGoto();
         QTest::qWait(30);
         ASSERT_NE(child("gpsgoto"), nullptr);
         press(QKeySequence(QStringLiteral("Ctrl+F4")));
         EXPECT_EQ(child("gpsgoto"), nullptr);
       }},
      {"anchor watch by Alt+T, H, closed by Ctrl+F4",
       [&] {
         press(QKeySequence(Qt::ALT | Qt::Key_T));
         QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_H);
         QTest::qWait(30);
         ASSERT_NE(child("gpswatch"), nullptr);
         press(QKeySequence(QStringLiteral("Ctrl+F4")));
         EXPECT_EQ(child("gpswatch"), nullptr);
       }},
      {"anchor watch closed by its Cancel",
       [&] {
         s.main.menuItem(QStringLiteral("c_anchor"))->trigger();
         QTest::qWait(30);
         QTest::mouseClick(s.button(child("gpswatch"), "cancel"), Qt::LeftButton);
         QTest::qWait(30);
         EXPECT_EQ(child("gpswatch"), nullptr);
       }},
      {"MOB by Ctrl+B, closed by Ctrl+F4",
       [&] {
         press(QKeySequence(QStringLiteral("Ctrl+B")));
         ASSERT_NE(child("gpsmob"), nullptr);
         press(QKeySequence(QStringLiteral("Ctrl+F4")));
         EXPECT_EQ(child("gpsmob"), nullptr);
       }},
      {"instruments by Ctrl+I, closed by Ctrl+F4",
       [&] {
         press(QKeySequence(QStringLiteral("Ctrl+I")));
         ASSERT_NE(child("gpsinstr"), nullptr);
         press(QKeySequence(QStringLiteral("Ctrl+F4")));
         EXPECT_EQ(child("gpsinstr"), nullptr);
       }},
      {"the folder importer, closed by its close box",
       [&] {
         s.main.showWindow(QStringLiteral("gpsimbsb"));
         QTest::qWait(30);
         ASSERT_NE(child("gpsimbsb"), nullptr);
         child("gpsimbsb")->close();
         QTest::qWait(30);
       }},
      {"Select chart by F2, closed by Esc",
       [&] {
         auto esc = escInModal();
         press(QKeySequence(Qt::Key_F2));
         EXPECT_TRUE(esc->done);
       }},
      {"Zoom by Ctrl+Z, closed by Esc",
       [&] {
         auto esc = escInModal();
         press(QKeySequence(QStringLiteral("Ctrl+Z")));
         EXPECT_TRUE(esc->done);
       }},
      {"Log entry by Ctrl+E, closed by Esc",
       [&] {
         auto esc = escInModal();
         press(QKeySequence(QStringLiteral("Ctrl+E")));
         EXPECT_TRUE(esc->done);
       }},
      {"the simulator, started and stopped by Yes to its own question",
       [&] {
         // A real question: its window closes before the simulator's.
         test::RealMessages real;
         s.main.menuItem(QStringLiteral("t_simulate"))->trigger();
         QTest::qWait(30);
         ASSERT_NE(child("gpssimul"), nullptr);
         press(QKeySequence(Qt::ALT | Qt::Key_O));
         test::OnModal<QMessageBox> yes([](QMessageBox* box) {
           QTest::qWait(30);
           box->button(QMessageBox::Yes)->click();
         });
         press(QKeySequence(Qt::ALT | Qt::Key_S));
         EXPECT_TRUE(yes.done) << "no question";
         QTest::qWait(30);
         EXPECT_EQ(child("gpssimul"), nullptr);
       }},
      {"the depth graph, closed by its close box",
       [&] {
         s.main.menuItem(QStringLiteral("e_graph(2)"))->trigger();
         QWidget* graph = nullptr;
         ASSERT_TRUE(QTest::qWaitFor([&] {
           graph = QApplication::activeWindow();
           return graph && graph != &s.main;
         }));
         graph->close();
         QTest::qWait(30);
       }},
      {"the wind by Ctrl+W, closed by its close box",
       [&] {
         press(QKeySequence(QStringLiteral("Ctrl+W")));
         QWidget* wind = nullptr;
         ASSERT_TRUE(QTest::qWaitFor([&] {
           wind = QApplication::activeWindow();
           return wind && wind != &s.main;
         }));
         wind->close();
         QTest::qWait(30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.mainActive();
    s.chart->setFocus(Qt::MouseFocusReason);
    c.run();
    s.chartKeysAct();
  }
}

// ---- After a window acts -----------------------------------------------------------------

// Go to started by Enter, typed into its position fields or handed a target by the chart's
// pop-up (it opens already guiding): the fields and the list lock, Start greys, and the
// keyboard stays in the window on no button. Enter and Esc pressed again end nothing: the
// window stays, and the plotter and autopilot still hear RMB and APB at the next tick.
TEST(KeyboardAfter, GoToKeepsGuidingThroughTheNextEnterAndEsc) {
  for (const bool handedOver : {false, true}) {
    SCOPED_TRACE(handedOver ? "handed over by the chart" : "typed and started by Enter");
    OnTheChart s;
    auto& st = shared().settings;
    test::AcceptEverySentence(st);
    for (auto& row : st.NmeaOutMatrix) row.fill(0);
    st.AllNmeaFlags.fill(0);
    // The receiver on channel 1; the plotter and the autopilot on channel 2.
    test::PtyPair receiver, out;
    ASSERT_TRUE(receiver.isOpen() && out.isOpen());
    test::ReceiverOnPort(st, 73, receiver);
    test::ChannelOnPort(st, 1, 74, out);
    st.PortCount = 2;
    st.NmeaOutputPort = 2;
    st.GotoAutoPilot = true;
    st.AutopilotPort = 2;
    st.GotoTalkerID = QStringLiteral("GP");
    st.GotoSendAPB = true;
    st.GotoAlarmEnabled = false;
    s.main.menuItem(QStringLiteral("c_start"))->trigger();
    ASSERT_TRUE(shared().mainwin.CommOn) << s.m.f.sink.lastText().toStdString();
    QString fix = QStringLiteral("$GPRMC,120000,A,5230.000,N,00430.000,E,6.0,45.0,150724,,,A");
    ASSERT_TRUE(receiver.write((AppendNmeaChecksum(fix) + QStringLiteral("\r\n")).toLatin1()));
    ASSERT_TRUE(test::waitUntil([] { return shared().nav.SentenceCount[size_t(SlotRMC)] > 0; }));

    if (handedOver) {
      shared().mainwin.GotoLat = 52.51f;
      shared().mainwin.GotoLon = 4.51f;
      s.main.services().reopenGoto();
      QTest::qWait(30);
    } else {
      press(QKeySequence(QStringLiteral("Ctrl+G")));
      QWidget* field = QApplication::focusWidget();
      ASSERT_TRUE(qobject_cast<QLineEdit*>(field)) << nameOf(field).toStdString();
      press(QKeySequence(Qt::Key_Return));
    }
    QMdiSubWindow* frame = s.frame("gpsgoto");
    ASSERT_NE(frame, nullptr);
    auto* go = qobject_cast<gpsgoto*>(frame->widget());
    QTimer* tick = go->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_TRUE(tick->isActive()) << "guidance started";
    ASSERT_NE(shared().guidance.GotoTargetLat, 0.f);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && (focus == go || go->isAncestorOf(focus)))
        << "the keyboard left the window: " << nameOf(focus).toStdString();
    EXPECT_FALSE(isCommandButton(focus)) << "the keyboard is on " << nameOf(focus).toStdString();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape}) press(QKeySequence(k));
    ASSERT_EQ(s.frame("gpsgoto"), frame) << "the window closed";
    EXPECT_TRUE(tick->isActive());
    EXPECT_NE(shared().guidance.GotoTargetLat, 0.f);
    out.readFor(20);
    go->Timer1_Timer();
    QByteArray wire;
    EXPECT_TRUE(test::waitUntil([&] {
      wire += out.readFor(5);
      return wire.contains("$GPRMB") && wire.contains("$GPAPB");
    })) << wire.toStdString();
    frame->close();
    s.main.menuItem(QStringLiteral("c_stop"))->trigger();
  }
}

// Windows that grey the button or the field with the keyboard as they start their work: the
// anchor watch (Ok), the simulator (Ok), the autopilot (Lock course): pressed from the
// keyboard on that button, the keyboard stays on the window itself, never on Cancel or Stop
// nor on a check box or option (the anchor watch's Alarm): Space and Enter pressed again
// change and stop nothing.
TEST(KeyboardAfter, AWindowThatStartsByItsButtonKeepsTheKeyboardOffTheNextOne) {
  struct Case {
    const char* opener;
    const char* start;
    std::function<bool(QWidget*)> running;
  };
  const Case cases[] = {
      {"gpswatch", "ok", [](QWidget* w) { return w->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive(); }},
      {"gpssimul", "ok", [](QWidget*) { return shared().mainwin.CommOn; }},
      {"gpsauto", "Command1", [](QWidget* w) { return qobject_cast<gpsauto*>(w)->CourseLocked(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    OnTheChart s;
    auto& st = shared().settings;
    st.Units = QStringLiteral("Nm");
    st.UnitFactor = 1;
    st.AnchorWatch = 0.07f;
    test::AcceptEverySentence(st);
    // A compass on the instruments' talker: the autopilot offers its course lock.
    QString heading = QStringLiteral("$HCHDM,90.0,M");
    s.main.input()->HandleLine(AppendNmeaChecksum(heading));
    s.main.showWindow(QLatin1String(c.opener));
    QTest::qWait(30);
    QMdiSubWindow* frame = s.frame(c.opener);
    ASSERT_NE(frame, nullptr);
    auto* start = s.button(frame, c.start);
    ASSERT_TRUE(start && start->isEnabled()) << nameOf(start).toStdString();
    start->setFocus(Qt::TabFocusReason);
    press(QKeySequence(Qt::Key_Space));
    ASSERT_TRUE(c.running(frame->widget())) << "the window did not start: " << s.m.f.sink.lastText().toStdString()
                                            << " keyboard on " << nameOf(QApplication::focusWidget()).toStdString();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, frame->widget()) << "the keyboard is on " << nameOf(focus).toStdString();
    std::map<QAbstractButton*, bool> ticked;
    for (auto* b : frame->widget()->findChildren<QAbstractButton*>())
      if (b->isCheckable()) ticked[b] = b->isChecked();
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Return}) press(QKeySequence(k));
    EXPECT_EQ(s.frame(c.opener), frame) << "the window closed";
    EXPECT_TRUE(c.running(frame->widget())) << "a second Enter stopped it";
    for (const auto& [b, was] : ticked) EXPECT_EQ(b->isChecked(), was) << nameOf(b).toStdString() << " changed";
    frame->close();
    QTest::qWait(30);
    if (shared().mainwin.CommOn) s.main.menuItem(QStringLiteral("c_stop"))->trigger();
  }
}

// A route chosen in a list by the keyboard is the one the window goes on with, as one chosen
// by a click: the route upload's description (what Export sends), Select route's name.
TEST(KeyboardAfter, ARouteChosenByTheKeyboardIsTheOneUsed) {
  OnTheChart s;
  for (const char* sql : {"INSERT INTO Routes (description) VALUES ('Bay tour')",
                          "INSERT INTO Routes (description) VALUES ('Harbour run')"})
    s.m.db->ExecuteNative(QLatin1String(sql));
  s.main.showWindow(QStringLiteral("gpsgrts"));
  QTest::qWait(30);
  QMdiSubWindow* upload = s.frame("gpsgrts");
  ASSERT_NE(upload, nullptr);
  auto* routes = upload->widget()->findChild<QListWidget*>(QStringLiteral("List1"));
  auto* description = upload->widget()->findChild<QLineEdit*>(QStringLiteral("EditRouteDescription"));
  ASSERT_EQ(QApplication::focusWidget(), routes);
  ASSERT_EQ(description->text(), QStringLiteral("Bay tour"));
  press(QKeySequence(Qt::Key_Down));
  EXPECT_EQ(routes->currentItem()->text(), QStringLiteral("Harbour run"));
  EXPECT_EQ(description->text(), QStringLiteral("Harbour run"));
  upload->close();

  s.mainActive();
  press(QKeySequence(Qt::Key_F5));
  QWidget* select = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    select = QApplication::activeWindow();
    return select && select->objectName() == u"gpsselrt";
  }));
  auto* list = select->findChild<QListWidget*>(QStringLiteral("List1"));
  list->setFocus(Qt::TabFocusReason);
  press(QKeySequence(Qt::Key_End));
  EXPECT_EQ(select->findChild<QLineEdit*>(QStringLiteral("route"))->text(), QStringLiteral("Harbour run"));
  select->close();
}

// ---- The log entry on a database with no entry type of the user's -----------------------

// Log > Log entry by Ctrl+E, the toolbar's button and the chart's pop-up open the same
// window, as drawn, with the keyboard in the remark (the empty type list has nothing to
// choose) and no message; the user is told only as he goes to the remark and types, before
// anything typed is lost, and nothing is handed to the log.
TEST(LogEntryOpening, EveryWayOpensTheSameWindowAndTellsOnlyAtTheRemark) {
  OnTheChart s;
  auto& set = shared().settings;
  set.ToolbarButtonIds = {5};
  set.ToolbarButtons = 1;
  s.main.RebuildToolbar();
  s.main.Toolbar1()->show();
  QAction* button = nullptr;
  for (QAction* a : s.main.Toolbar1()->actions())
    if (a->objectName() == QLatin1String("but6")) button = a;
  ASSERT_NE(button, nullptr);
  struct Way {
    const char* what;
    std::function<void()> open;
  };
  const Way ways[] = {
      {"Ctrl+E", [] { press(QKeySequence(QStringLiteral("Ctrl+E"))); }},
      {"the toolbar's button", [button] { button->trigger(); }},
      {"the chart's pop-up", [&s] { s.main.menuItem(QStringLiteral("p_entry"))->trigger(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    s.mainActive();
    s.chart->setFocus(Qt::MouseFocusReason);
    s.m.f.sink.clear();
    bool shown = false, told = false, closed = false;
    QString keyboard;
    test::OnModal<QDialog> entry(QStringLiteral("gpsltext"), [&](QDialog* d) {
      QTest::qWait(100);
      shown = d->isVisible() && s.m.f.sink.messages.empty();
      keyboard = nameOf(QApplication::focusWidget());
      auto* remark = d->findChild<QPlainTextEdit*>(QStringLiteral("ltext"));
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_A);
      told = QTest::qWaitFor([&] { return !s.m.f.sink.messages.empty(); }, 2000);
      closed = QTest::qWaitFor([&] { return !d->isVisible(); }, 2000);
      EXPECT_EQ(remark->toPlainText(), QString());
      if (d->isVisible()) d->reject();
    });
    way.open();
    ASSERT_TRUE(entry.done) << "no log entry window";
    EXPECT_TRUE(shown) << "it closed, or spoke, as it opened";
    EXPECT_EQ(keyboard, QStringLiteral("ltext"));
    EXPECT_TRUE(told);
    EXPECT_EQ(s.m.f.sink.lastText(), QStringLiteral("No log entry type selected"));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(shared().mainwin.LogQueue.pending());
  }
}

// ---- The main window's command keys in the windows of the program's own ----------------

// The depth graph opened by Alt+I, D has the keyboard: Ctrl+B stores the man-overboard
// position there and then, opens MOB and hands its log row in; Ctrl+E opens the log entry
// from the graph, which has the keyboard again once it closes; Ctrl+G opens Go to from the
// wind window.
TEST(CommandKeys, ManOverboardFromAGraphIsStoredAtOnce) {
  OnTheChart s;
  s.m.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Remark')"));
  press(QKeySequence(Qt::ALT | Qt::Key_I));
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_D);
  QWidget* graph = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    graph = QApplication::activeWindow();
    return graph && graph != &s.main;
  }));
  ASSERT_EQ(graph->objectName(), QStringLiteral("gpsgrapd"));
  Measured(shared().nav).CurrentLat = 52.52f;
  Measured(shared().nav).CurrentLon = 4.53f;
  press(QKeySequence(QStringLiteral("Ctrl+B")));
  ASSERT_NE(s.frame("gpsmob"), nullptr) << "MOB did not open";
  EXPECT_TRUE(QTest::qWaitForWindowActive(&s.main)) << "MOB opened without the keyboard";
  EXPECT_FLOAT_EQ(shared().mainwin.MobLat, 52.52f);
  EXPECT_FLOAT_EQ(shared().mainwin.MobLon, 4.53f);
  ASSERT_EQ(shared().mainwin.LogQueue.size(), 1u);
  EXPECT_EQ(shared().mainwin.LogQueue.rows().front().type, QStringLiteral("MOB"));

  graph->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(graph));
  test::OnModal<QDialog> entry(QStringLiteral("gpsltext"), [](QDialog* d) { d->reject(); });
  press(QKeySequence(QStringLiteral("Ctrl+E")));
  EXPECT_TRUE(entry.done) << "Ctrl+E opened no log entry";
  EXPECT_TRUE(QTest::qWaitForWindowActive(graph)) << "the log entry did not give the keyboard back to the graph";
  graph->close();

  s.mainActive();
  press(QKeySequence(QStringLiteral("Ctrl+W")));
  QWidget* wind = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    wind = QApplication::activeWindow();
    return wind && wind != &s.main;
  }));
  press(QKeySequence(QStringLiteral("Ctrl+G")));
  QMdiSubWindow* go = s.frame("gpsgoto");
  ASSERT_NE(go, nullptr) << "Ctrl+G opened no Go to";
  // What the user types next lands in Go to.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&s.main));
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus && go->isAncestorOf(focus)) << "the keyboard is on " << nameOf(focus).toStdString();
  wind->close();
}

// A man overboard while a set-up dialog is open: the position is stored at the key, MOB
// opens behind the dialog and is there once it closes.
TEST(CommandKeys, ManOverboardFromADialogIsStoredAtOnce) {
  OnTheChart s;
  Measured(shared().nav).CurrentLat = 52.52f;
  Measured(shared().nav).CurrentLon = 4.53f;
  bool inDialog = false;
  test::OnModal<QDialog> setup(QStringLiteral("gpssetup"), [&](QDialog* d) {
    QTest::qWait(30);
    inDialog = QApplication::activeWindow() == d;
    press(QKeySequence(QStringLiteral("Ctrl+B")));
    EXPECT_NE(s.frame("gpsmob"), nullptr) << "MOB did not open";
    EXPECT_FLOAT_EQ(shared().mainwin.MobLat, 52.52f);
    EXPECT_TRUE(d->isVisible()) << "the dialog closed";
    d->reject();
  });
  s.main.menuItem(QStringLiteral("s_navigation"))->trigger();
  ASSERT_TRUE(setup.done);
  EXPECT_TRUE(inDialog);
  EXPECT_NE(s.frame("gpsmob"), nullptr);
}

// The log entry open at the chart's clicked point: Ctrl+B pressed in it opens MOB and logs
// it at the key, and the entry's Ok comes within the same second. Both rows are stored, MOB
// first, the entry at its clicked point. Ctrl+B then Ctrl+L on the chart: MOB and the start
// of the log, both stored.
TEST(CommandKeys, ManOverboardInsideTheLogEntryAndThenAStartedLogAreAllStored) {
  OnTheChart s;
  s.m.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Remark')"));
  auto& w = shared().mainwin;
  const auto logRows = [&s] {
    return s.m.db->QueryNative(
        QStringLiteral("SELECT t.description, l.position, l.[position lat], l.[position lon], l.memo FROM Log l "
                       "JOIN [Log entry types] t ON t.[Entry type] = l.[Entry type] ORDER BY l.rowid"));
  };
  Measured(shared().nav).CurrentLat = 52.52f;
  Measured(shared().nav).CurrentLon = 4.53f;
  QString shown;
  test::OnModal<QDialog> entry(QStringLiteral("gpsltext"), [&](QDialog* d) {
    QTest::qWait(30);
    shown = d->findChild<QLabel*>(QStringLiteral("position"))->text();
    press(QKeySequence(QStringLiteral("Ctrl+B")));
    EXPECT_NE(s.frame("gpsmob"), nullptr) << "MOB did not open";
    if (QApplication::activeWindow() != d) d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("ltext")), QStringLiteral("Lifebuoy thrown"));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
  });
  w.MarkLat = 52.49f;  // the right-click's point
  w.MarkLon = 4.49f;
  s.main.menuItem(QStringLiteral("p_entry"))->trigger();
  ASSERT_TRUE(entry.done);
  s.main.Timer1_Timer();  // the main window's next second
  auto rows = logRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][0].toString(), QStringLiteral("MOB"));
  EXPECT_FLOAT_EQ(float(rows[0][2].toDouble()), 52.52f);
  EXPECT_EQ(rows[1][0].toString(), QStringLiteral("Remark"));
  EXPECT_EQ(rows[1][1].toString(), shown);
  EXPECT_FLOAT_EQ(float(rows[1][2].toDouble()), 52.49f);
  EXPECT_FLOAT_EQ(float(rows[1][3].toDouble()), 4.49f);
  EXPECT_EQ(rows[1][4].toString(), QStringLiteral("Lifebuoy thrown"));

  if (QMdiSubWindow* mob = s.frame("gpsmob")) mob->close();
  s.mainActive();
  s.chart->setFocus(Qt::MouseFocusReason);
  w.InputLabel = QStringLiteral("Gps");
  press(QKeySequence(QStringLiteral("Ctrl+B")));
  ASSERT_NE(s.frame("gpsmob"), nullptr) << "MOB did not open";
  s.mainActive();
  press(QKeySequence(QStringLiteral("Ctrl+L")));
  ASSERT_TRUE(w.LogRunning) << "Ctrl+L started no log";
  s.main.Timer1_Timer();
  rows = logRows();
  ASSERT_GE(rows.size(), 4);
  EXPECT_EQ(rows[2][0].toString(), QStringLiteral("MOB"));
  EXPECT_EQ(rows[3][0].toString(), QStringLiteral("Gps"));
  EXPECT_EQ(rows[3][4].toString(), QStringLiteral("Start logging"));
}

// The key of a command whose window is open as a dialog, pressed in it, brings that dialog
// forward and sets nothing: the mark opened at the chart's clicked point keeps that point.
TEST(CommandKeys, TheKeyOfAnOpenDialogsCommandChangesNothingInIt) {
  OnTheChart s;
  s.m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint types] (description) VALUES ('Buoy')"));
  s.m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint groups] (description) VALUES ('Harbour')"));
  // A second mark window, should one open over the first, is counted and dismissed.
  QPointer<QDialog> first;
  int seconds = 0;
  QTimer others;
  others.setInterval(20);
  QObject::connect(&others, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!first || !d || d == first || d->objectName() != u"gpsmark") return;
    ++seconds;
    d->reject();
  });
  others.start();
  float markLat = 0;
  test::OnModal<QDialog> mark(QStringLiteral("gpsmark"), [&](QDialog* d) {
    first = d;
    QTest::qWait(30);
    // Not in its text field, which keeps its own keys.
    if (auto* list = d->findChild<QComboBox*>()) list->setFocus();
    press(QKeySequence(QStringLiteral("Ctrl+M")));
    QTest::qWait(100);
    markLat = shared().mainwin.MarkLat;
    d->reject();
  });
  shared().mainwin.MarkLat = 52.49f;
  shared().mainwin.MarkLon = 4.49f;
  s.main.menuItem(QStringLiteral("p_mark"))->trigger();
  ASSERT_TRUE(mark.done);
  EXPECT_EQ(seconds, 0) << "a second mark window opened";
  EXPECT_FLOAT_EQ(markLat, 52.49f) << "the clicked point was replaced";
}

// A list or a drop-down of a dialog keeps the keys it uses, as before the main window's keys
// reached dialogs: Ctrl+A selects every group of Select waypoints (F4) and leaves the chart's
// zoom alone; F4 opens the type list of Mark (Ctrl+M) and opens no Select waypoints.
TEST(CommandKeys, AListOrADropDownOfADialogKeepsTheKeysItUses) {
  OnTheChart s;
  for (const char* sql : {"INSERT INTO [Waypoint groups] (description) VALUES ('Harbour')",
                          "INSERT INTO [Waypoint groups] (description) VALUES ('Reef')",
                          "INSERT INTO [Waypoint types] (description) VALUES ('Buoy')"})
    s.m.db->ExecuteNative(QLatin1String(sql));
  auto& c = shared().chart;
  c.ZoomRequest = 0;
  int selected = 0;
  test::OnModal<QDialog> choose(QStringLiteral("gpsswps"), [&](QDialog* d) {
    QTest::qWait(30);
    auto* groups = d->findChild<QListWidget*>(QStringLiteral("List1"));
    groups->setFocus(Qt::TabFocusReason);
    groups->clearSelection();
    press(QKeySequence(Qt::CTRL | Qt::Key_A));
    selected = int(groups->selectedItems().size());
    d->reject();
  });
  press(QKeySequence(Qt::Key_F4));
  ASSERT_TRUE(choose.done);
  EXPECT_EQ(selected, 2) << "Ctrl+A selected not every group";
  EXPECT_EQ(c.ZoomRequest, 0) << "Ctrl+A reached Actual size";

  s.mainActive();
  bool dropped = false, chose = false;
  test::OnModal<QDialog> mark(QStringLiteral("gpsmark"), [&](QDialog* d) {
    QTest::qWait(30);
    auto* types = d->findChild<QComboBox*>(QStringLiteral("types"));
    types->setFocus(Qt::TabFocusReason);
    press(QKeySequence(Qt::Key_F4));
    dropped = types->view()->isVisible();
    chose = QApplication::activeModalWidget() && QApplication::activeModalWidget()->objectName() == u"gpsswps";
    if (dropped) types->hidePopup();
    d->reject();
  });
  press(QKeySequence(QStringLiteral("Ctrl+M")));
  ASSERT_TRUE(mark.done);
  EXPECT_TRUE(dropped) << "F4 did not open the drop-down";
  EXPECT_FALSE(chose) << "F4 opened Select waypoints";
}

// Every window the main window opens, modal or not, in its area or on its own: with it
// active and the keyboard where it opened, each key of the main menu reaches its command,
// unless the control with the keyboard uses the key (a text field its editing keys; in a
// window of its own also a list its Ctrl+A or F2, a drop-down its F4). In a modal dialog
// only man overboard does: the other command keys wait while it stands. The commands are
// only counted here, not run.
TEST(CommandKeys, EveryCommandKeyReachesItsCommandFromEveryWindow) {
  test::AppDatabase data;
  test::AppWindow f;
  shared().db.MainDb = data.db;
  data.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Watch')"));
  gps& main = *f.w;
  SetTexts_gps(&main);
  for (QAction* menu : main.menuBar()->actions()) menu->setVisible(true);
  main.resize(1100, 800);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  struct Key {
    QPointer<QAction> item;
    QKeySequence key;
    std::unique_ptr<QSignalSpy> reached;
  };
  std::vector<Key> keys;
  for (const MenuNode& n : MenuTree()) {
    if (!*n.shortcut) continue;
    QAction* a = main.menuItem(QLatin1String(n.name));
    ASSERT_NE(a, nullptr) << n.name;
    QObject::disconnect(a, &QAction::triggered, &main, nullptr);
    keys.push_back({a, QKeySequence(QLatin1String(n.shortcut)), std::make_unique<QSignalSpy>(a, &QAction::triggered)});
  }
  QStringList faults;
  int windows = 0;
  const auto pressEveryKey = [&](QWidget* window, const QString& name) {
    ++windows;
    for (Key& k : keys) {
      main.refreshFromShared();
      if (!k.item || !k.item->isEnabled()) continue;
      QWidget* at = QApplication::focusWidget();
      if (!at || !(at == window || window->isAncestorOf(at))) at = window;
      const QKeyEvent asKey(QEvent::KeyPress, k.key[0].key(), k.key[0].keyboardModifiers());
      // A window of its own leaves a key to the control that uses it; a child window only to
      // a text field's editing keys.
      const bool kept = window->isWindow() ? ControlKeeps(at, asKey) : TextFieldKeeps(at, asKey);
      const bool waits = QApplication::activeModalWidget() && k.item != main.menuItem(QStringLiteral("e_mob"));
      const int before = int(k.reached->count());
      QTest::keyClick(at, k.key[0].key(), k.key[0].keyboardModifiers());
      const bool reached = k.reached->count() > before;
      if (reached != (!kept && !waits))
        faults << QStringLiteral("%1 (keyboard on %2): %3 %4")
                      .arg(name, nameOf(at), k.key.toString(),
                           kept    ? QStringLiteral("left the control that uses it")
                           : waits ? QStringLiteral("ran while a modal dialog stands")
                                   : QStringLiteral("reached nothing"));
    }
  };
  for (const auto& row : test::kWindowButtons) {
    if (QLatin1String(row.defaultButton) == QLatin1String(test::kNoWindow)) continue;
    SCOPED_TRACE(row.opener);
    EXPECT_TRUE(test::OpenAndLook(main, QLatin1String(row.opener), [&](QWidget* w) {
      pressEveryKey(w, w->objectName());
    })) << "no window opened";
  }
  EXPECT_GT(windows, 60);
  for (const QString& fault : faults) ADD_FAILURE() << fault.toStdString();
}

}  // namespace
}  // namespace bw
