// Which window is active and which control has the keyboard, as one order decides it: the
// window's own choice first (a field it refused), then the newest window the user opened,
// then the window he came from. Keys are pressed where the keyboard is, on the desktop the
// program ships for (X11; the app_keys_xcb run), and real message boxes are answered by keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/gps.h"
#include "app/menukeys.h"
#include "chartview/gpschart.h"
#include "modalaction.h"
#include "onthechart.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

using test::nameOf;
using test::OnTheChart;
using test::press;

// Types text where the keyboard is, character by character, as the user types.
void type(const QString& text) {
  for (QChar c : text) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(to, nullptr);
    QTest::keyClicks(to, QString(c));
  }
  QTest::qWait(20);
}

// The refusal's message box, answered by Enter where its keyboard is; counted.
struct AnswerRefusalByEnter {
  int answered = 0;
  QTimer poll;
  AnswerRefusalByEnter() {
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || QApplication::activeWindow() != box) return;
      ++answered;
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    });
    poll.start();
  }
};

// Whether `window` becomes the active window: the one the desktop's keys go to. (The test
// library's own wait takes a main window for active while a window of its own over it is.)
bool becomesActive(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 3000);
}

// The window of its own (a graph, the wind) that became the active one; null when none did.
QWidget* ownWindowActive(const OnTheChart& s) {
  QWidget* own = nullptr;
  QTest::qWaitFor(
      [&] {
        own = QApplication::activeWindow();
        return own && own != &s.main;
      },
      3000);
  return own && own != &s.main ? own : nullptr;
}

// ---- A refused field --------------------------------------------------------------------

// A child window refuses a typed number as its button is pressed: it names the range, and
// the field has the keyboard once the message is answered, its text selected, so that what
// the user types next replaces it, whether the button was pressed by its letter or by Enter
// after Tab.
TEST(KeyboardOrder, ARefusedFieldTakesWhatIsTypedNext) {
  struct Case {
    const char* what;
    const char* window;
    const char* field;
    std::function<void(QWidget*)> refuse;  // from the keyboard in the window
    QString typedNext;
  };
  const Case cases[] = {
      {"anchor watch, Ok by Alt+O", "gpswatch", "range",
       [](QWidget*) {
         press(QKeySequence(Qt::CTRL | Qt::Key_A));
         type(QStringLiteral("10000"));
         press(QKeySequence(Qt::ALT | Qt::Key_O));
       },
       QStringLiteral("0.5")},
      {"deviation table, Tab then Enter", "gpsdev", "Text1(0)",
       [](QWidget*) {
         type(QStringLiteral("400"));
         press(QKeySequence(Qt::Key_Tab));
         press(QKeySequence(Qt::Key_Return));
       },
       QStringLiteral("3")},
      {"Go to, a latitude of 95 started by Enter", "gpsgoto", "latd",
       [](QWidget*) {
         type(QStringLiteral("95"));
         press(QKeySequence(Qt::Key_Return));
       },
       QStringLiteral("3")},
      {"the simulator's speed, Ok by Alt+O", "gpssimul", "speed",
       [](QWidget* w) {
         w->findChild<QLineEdit*>(QStringLiteral("speed"))->setFocus(Qt::TabFocusReason);
         type(QStringLiteral("1000"));
         press(QKeySequence(Qt::ALT | Qt::Key_O));
       },
       QStringLiteral("12")},
      {"calibration, Save chart by Alt+S with no description (on a page not shown)", "gpscalib", "desc",
       [](QWidget*) { press(QKeySequence(Qt::ALT | Qt::Key_S)); }, QStringLiteral("Harbour")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnTheChart s;
    test::RealMessages real;
    s.main.showWindow(QLatin1String(c.window));
    QTest::qWait(50);
    QMdiSubWindow* frame = s.frame(c.window);
    ASSERT_NE(frame, nullptr);
    auto* field = frame->widget()->findChild<QLineEdit*>(QLatin1String(c.field));
    ASSERT_NE(field, nullptr);
    AnswerRefusalByEnter answer;
    c.refuse(frame->widget());
    QTest::qWait(100);
    ASSERT_EQ(answer.answered, 1) << "no refusal";
    EXPECT_TRUE(becomesActive(&s.main)) << "the main window is not active again";
    EXPECT_EQ(QApplication::focusWidget(), field)
        << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
    type(c.typedNext);
    EXPECT_EQ(field->text(), c.typedNext);
    frame->close();
    QTest::qWait(30);
  }
}

// The same in a modal dialog: the navigation set-up refuses its grid distance at Enter; once
// the message is answered the field has the keyboard and takes what is typed next.
TEST(KeyboardOrder, ARefusedFieldOfADialogTakesWhatIsTypedNext) {
  OnTheChart s;
  test::RealMessages real;
  QString typed;
  bool backInDialog = false;
  test::OnModal<QDialog> setup(QStringLiteral("gpssetup"), [&](QDialog* d) {
    QTest::qWait(30);
    auto* field = d->findChild<QLineEdit*>(QStringLiteral("griddist"));
    field->setFocus(Qt::TabFocusReason);
    type(QStringLiteral("99999"));
    AnswerRefusalByEnter answer;
    press(QKeySequence(Qt::Key_Return));
    QTest::qWait(50);
    EXPECT_EQ(answer.answered, 1) << "no refusal";
    backInDialog = becomesActive(d);
    EXPECT_EQ(QApplication::focusWidget(), field) << nameOf(QApplication::focusWidget()).toStdString();
    type(QStringLiteral("5"));
    typed = field->text();
    d->reject();
  });
  s.main.menuItem(QStringLiteral("s_navigation"))->trigger();
  ASSERT_TRUE(setup.done);
  EXPECT_TRUE(backInDialog);
  EXPECT_EQ(typed, QStringLiteral("5"));
}

// A question stands (the simulator asks before it stops): the main window's command keys wait,
// man overboard alone runs at the key; answered No, the simulator stays and MOB is in front
// with the keyboard.
TEST(KeyboardOrder, AQuestionLetsOnlyManOverboardThrough) {
  OnTheChart s;
  auto real = std::make_unique<test::RealMessages>();
  s.main.menuItem(QStringLiteral("t_simulate"))->trigger();
  QTest::qWait(30);
  ASSERT_NE(s.frame("gpssimul"), nullptr);
  press(QKeySequence(Qt::ALT | Qt::Key_O));
  ASSERT_TRUE(shared().mainwin.CommOn);
  bool asked = false, gotoOpened = true, mobRan = false;
  test::OnModal<QMessageBox> question([&](QMessageBox* box) {
    QTest::qWait(30);
    asked = true;
    press(QKeySequence(QStringLiteral("Ctrl+G")));
    gotoOpened = s.frame("gpsgoto") != nullptr;
    press(QKeySequence(QStringLiteral("Ctrl+B")));
    mobRan = s.frame("gpsmob") != nullptr;
    EXPECT_TRUE(box->isVisible()) << "a key closed the question";
    box->button(QMessageBox::No)->click();
  });
  press(QKeySequence(QStringLiteral("Ctrl+F4")));
  ASSERT_TRUE(asked) << "no question";
  EXPECT_FALSE(gotoOpened) << "Ctrl+G ran while the question stood";
  EXPECT_TRUE(mobRan) << "MOB did not run at the key";
  EXPECT_NE(s.frame("gpssimul"), nullptr) << "No stopped the simulator";
  ASSERT_TRUE(becomesActive(&s.main));
  QMdiSubWindow* mob = s.frame("gpsmob");
  ASSERT_NE(mob, nullptr);
  EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), mob);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus && mob->isAncestorOf(focus)) << "the keyboard is on " << nameOf(focus).toStdString();
  mob->close();
  real.reset();  // the simulator's own question on closing is answered Yes
  s.frame("gpssimul")->close();
}

// A modal dialog is one unit of work: whatever command key of the main menu is pressed in it
// while it stands (Ctrl+M, Ctrl+G, Ctrl+N, F2, F5, ...), what it stores on Ok is what it
// stores without them, and nothing else has run: no other window opened, no input started.
TEST(KeyboardOrder, ADialogStoresTheSameWhateverCommandKeyIsPressedInIt) {
  struct Case {
    const char* what;
    const char* dialog;
    const char* openKey;
    std::function<void(QDialog*)> fill;  // what the user types, the keyboard left on a list
    const char* ok;
    QString rows;  // the rows it stores
  };
  const Case cases[] = {
      {"Log entry", "gpsltext", "Ctrl+E",
       [](QDialog* d) {
         d->findChild<QWidget*>(QStringLiteral("ltext"))->setFocus(Qt::TabFocusReason);
         type(QStringLiteral("second entry"));
         d->findChild<QWidget*>(QStringLiteral("Combo1"))->setFocus(Qt::TabFocusReason);
       },
       "ok",
       QStringLiteral("SELECT t.description, l.position, l.[position lat], l.[position lon], l.memo FROM Log l "
                      "JOIN [Log entry types] t ON t.[Entry type] = l.[Entry type] ORDER BY l.rowid")},
      {"Mark", "gpsmark", "Ctrl+M",
       [](QDialog* d) {
         d->findChild<QWidget*>(QStringLiteral("desc"))->setFocus(Qt::TabFocusReason);
         type(QStringLiteral("Pier head"));
         d->findChild<QWidget*>(QStringLiteral("types"))->setFocus(Qt::TabFocusReason);
       },
       "c_ok",
       QStringLiteral("SELECT description, latitude, longitude, Type, [Group], memo FROM Waypoints ORDER BY rowid")},
  };
  QList<QKeySequence> keys;
  for (const QKeySequence& k : MenuShortcutKeys())
    // Man overboard runs from a dialog by design; F4 opens the drop-down list that has the
    // keyboard.
    if (k != QKeySequence(QStringLiteral("Ctrl+B")) && k != QKeySequence(Qt::Key_F4)) keys << k;
  ASSERT_GT(keys.size(), 15);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList stored[2];
    for (const bool withKeys : {false, true}) {
      OnTheChart s;
      for (const char* sql : {"INSERT INTO [Log entry types] (description) VALUES ('Remark')",
                              "INSERT INTO [Waypoint types] (description) VALUES ('Buoy')",
                              "INSERT INTO [Waypoint groups] (description) VALUES ('Harbour')"})
        s.m.db->ExecuteNative(QLatin1String(sql));
      const int children = int(s.main.mdiArea()->subWindowList().size());
      QStringList ran;
      test::OnModal<QDialog> dialog(QLatin1String(c.dialog), [&](QDialog* d) {
        QTest::qWait(30);
        c.fill(d);
        if (withKeys)
          for (const QKeySequence& k : keys) {
            QTest::keyClick(QApplication::focusWidget(), k[0].key(), k[0].keyboardModifiers());
            if (QApplication::activeModalWidget() != d) {
              ran << k.toString();
              if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
            }
          }
        QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(c.ok)), Qt::LeftButton);
      });
      press(QKeySequence(QLatin1String(c.openKey)));
      ASSERT_TRUE(dialog.done);
      EXPECT_TRUE(ran.isEmpty()) << "ran in the dialog: " << ran.join(QStringLiteral(", ")).toStdString();
      EXPECT_EQ(int(s.main.mdiArea()->subWindowList().size()), children) << "a child window opened";
      EXPECT_FALSE(shared().mainwin.CommOn) << "input started";
      s.main.Timer1_Timer();  // the log writer's second
      for (const auto& row : s.m.db->QueryNative(c.rows)) {
        QStringList fields;
        for (const auto& v : row) fields << (v.isNull() ? QStringLiteral("(null)") : v.toString());
        stored[withKeys] << fields.join(QLatin1Char('|'));
      }
    }
    ASSERT_FALSE(stored[0].isEmpty()) << "nothing stored";
    EXPECT_EQ(stored[1].join(QLatin1Char('\n')).toStdString(), stored[0].join(QLatin1Char('\n')).toStdString());
  }
}

// ---- A window a command opens --------------------------------------------------------

// The window the user is in, and how he got there.
struct From {
  const char* what;
  std::function<QWidget*(OnTheChart&)> go;  // the window he is in: a frame, a window of its own, the main window
};

// The user in a child window, a graph, the wind or on the chart opens a child window by a
// command: by its key, from the menu, through a chooser whose Ok opens it. It is the active
// window with the keyboard; Ctrl+F4 closes exactly it; then the keyboard is back in the
// window he came from.
TEST(KeyboardOrder, AWindowACommandOpensIsInFrontWithTheKeyboard) {
  const auto openedOwn = [](OnTheChart& s) -> QWidget* {
    QWidget* own = ownWindowActive(s);
    EXPECT_NE(own, nullptr) << "no window of its own came up";
    return own;
  };
  const From froms[] = {
      {"Go to",
       [](OnTheChart& s) -> QWidget* {
         press(QKeySequence(QStringLiteral("Ctrl+G")));
         return s.frame("gpsgoto");
       }},
      {"the depth graph",
       [openedOwn](OnTheChart& s) -> QWidget* {
         s.main.menuItem(QStringLiteral("e_graph(2)"))->trigger();
         return openedOwn(s);
       }},
      {"the wind",
       [openedOwn](OnTheChart& s) -> QWidget* {
         press(QKeySequence(QStringLiteral("Ctrl+W")));
         return openedOwn(s);
       }},
      {"the chart", [](OnTheChart& s) -> QWidget* { return &s.main; }},
  };
  struct Command {
    const char* what;
    const char* opens;
    std::function<void(OnTheChart&)> run;
  };
  const Command commands[] = {
      {"Show log, a type chosen in its chooser, Enter", "gpslshow",
       [](OnTheChart& s) {
         test::OnModal<QDialog> choose(QStringLiteral("gpspllog"), [](QDialog* d) {
           QTest::qWait(30);
           auto* types = d->findChild<QListWidget*>(QStringLiteral("List1"));
           types->setFocus(Qt::TabFocusReason);
           press(QKeySequence(Qt::Key_Space));
           press(QKeySequence(Qt::Key_Return));
         });
         s.main.menuItem(QStringLiteral("l_show"))->trigger();
         EXPECT_TRUE(choose.done);
       }},
      {"MOB by Ctrl+B", "gpsmob", [](OnTheChart&) { press(QKeySequence(QStringLiteral("Ctrl+B"))); }},
      {"Satellite status from the menu", "gpsstatus",
       [](OnTheChart& s) { s.main.menuItem(QStringLiteral("w_status"))->trigger(); }},
      {"Instruments by Ctrl+I", "gpsinstr", [](OnTheChart&) { press(QKeySequence(QStringLiteral("Ctrl+I"))); }},
      {"Update waypoint types from the menu", "gpstype",
       [](OnTheChart& s) { s.main.menuItem(QStringLiteral("wp_types"))->trigger(); }},
      {"Setup Autopilot/Go to from the menu", "gpscauto",
       [](OnTheChart& s) { s.main.menuItem(QStringLiteral("s_goto"))->trigger(); }},
  };
  for (const From& from : froms) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::string(command.what) + " from " + from.what);
      OnTheChart s;
      s.m.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Remark')"));
      QWidget* in = from.go(s);
      ASSERT_NE(in, nullptr);
      QWidget* keyboardThere = QApplication::focusWidget();
      command.run(s);
      QMdiSubWindow* opened = s.frame(command.opens);
      ASSERT_NE(opened, nullptr) << "nothing opened";
      EXPECT_TRUE(becomesActive(&s.main)) << "the main window is not the active one";
      EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), opened) << "another child window looks active";
      QWidget* focus = QApplication::focusWidget();
      EXPECT_TRUE(focus && opened->isAncestorOf(focus)) << "the keyboard is on " << nameOf(focus).toStdString();
      press(QKeySequence(QStringLiteral("Ctrl+F4")));
      EXPECT_EQ(s.frame(command.opens), nullptr) << "Ctrl+F4 did not close it";
      if (auto* frame = qobject_cast<QMdiSubWindow*>(in)) {
        EXPECT_NE(s.frame(qPrintable(frame->widget()->objectName())), nullptr) << "Ctrl+F4 closed the other one";
        EXPECT_EQ(QApplication::focusWidget(), keyboardThere)
            << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), frame);
      } else if (in != &s.main) {
        EXPECT_TRUE(becomesActive(in)) << "not back in " << from.what;
        in->close();
      } else {
        EXPECT_EQ(QApplication::focusWidget(), s.chart)
            << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), nullptr);
      }
    }
  }
}

// Go to open already, named in the Window menu while a graph or the wind is the active window
// (its command is greyed while it is open): it is the active window with the keyboard, Ctrl+F4
// closes it, and the keyboard is back in the graph or the wind.
TEST(KeyboardOrder, AChildWindowNamedInTheWindowMenuFromAWindowOfItsOwnHasTheKeyboard) {
  for (const char* from : {"e_graph(2)", "ch_wind"}) {
    SCOPED_TRACE(from);
    OnTheChart s;
    press(QKeySequence(QStringLiteral("Ctrl+G")));
    QMdiSubWindow* go = s.frame("gpsgoto");
    ASSERT_NE(go, nullptr);
    s.main.menuItem(QLatin1String(from))->trigger();
    QWidget* own = ownWindowActive(s);
    ASSERT_NE(own, nullptr);
    auto* menu = s.main.findChild<QMenu*>(QStringLiteral("w_window"));
    emit menu->aboutToShow();  // the menu lists the child windows as it opens
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->property("childWindow").toBool() && a->text().contains(go->windowTitle())) item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(becomesActive(&s.main)) << "still in " << nameOf(QApplication::activeWindow()).toStdString();
    EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), go);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && go->isAncestorOf(focus)) << "the keyboard is on " << nameOf(focus).toStdString();
    press(QKeySequence(QStringLiteral("Ctrl+F4")));
    EXPECT_EQ(s.frame("gpsgoto"), nullptr) << "Ctrl+F4 did not close Go to";
    EXPECT_TRUE(becomesActive(own)) << "not back in " << from;
    own->close();
  }
}

// A window opened under a modal dialog waits for it: MOB pressed in Mark is stored at the
// key, and is the active window with the keyboard once Mark closes.
TEST(KeyboardOrder, AWindowOpenedUnderADialogComesInFrontWhenTheDialogCloses) {
  OnTheChart s;
  s.m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint types] (description) VALUES ('Buoy')"));
  s.m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint groups] (description) VALUES ('Harbour')"));
  bool underMark = false;
  test::OnModal<QDialog> mark(QStringLiteral("gpsmark"), [&](QDialog* d) {
    QTest::qWait(30);
    if (auto* list = d->findChild<QComboBox*>()) list->setFocus();
    press(QKeySequence(QStringLiteral("Ctrl+B")));
    underMark = s.frame("gpsmob") && QApplication::activeModalWidget() == d;
    press(QKeySequence(Qt::Key_Escape));
    if (d->isVisible()) d->reject();
  });
  press(QKeySequence(QStringLiteral("Ctrl+M")));
  ASSERT_TRUE(mark.done);
  EXPECT_TRUE(underMark) << "MOB did not open under Mark";
  QMdiSubWindow* mob = s.frame("gpsmob");
  ASSERT_NE(mob, nullptr);
  ASSERT_TRUE(becomesActive(&s.main));
  EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), mob);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus && mob->isAncestorOf(focus)) << "the keyboard is on " << nameOf(focus).toStdString();
  press(QKeySequence(QStringLiteral("Ctrl+F4")));
  EXPECT_EQ(s.frame("gpsmob"), nullptr) << "Ctrl+F4 did not close MOB";
  EXPECT_EQ(QApplication::focusWidget(), s.chart);
}

// The window the keyboard goes back to is the one the user came from, not one he has left
// since: MOB opened from the depth graph, then the chart clicked, then MOB closed: the chart
// has the keyboard, not the graph. And the chart with the keyboard leaves no child window
// looking active.
TEST(KeyboardOrder, AClosingWindowGivesTheKeyboardToTheWindowTheUserCameFrom) {
  OnTheChart s;
  s.main.menuItem(QStringLiteral("e_graph(2)"))->trigger();
  QWidget* graph = ownWindowActive(s);
  ASSERT_NE(graph, nullptr);
  press(QKeySequence(QStringLiteral("Ctrl+B")));
  QMdiSubWindow* mob = s.frame("gpsmob");
  ASSERT_NE(mob, nullptr);
  ASSERT_TRUE(becomesActive(&s.main));
  // The user clicks the chart: no child window is the active one any more.
  QTest::mouseClick(s.chart, Qt::LeftButton, {}, QPoint(30, 30));
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_EQ(QApplication::focusWidget(), s.chart);
  EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), nullptr) << "a child window still looks active";
  press(QKeySequence(QStringLiteral("Ctrl+F4")));
  EXPECT_NE(s.frame("gpsmob"), nullptr) << "Ctrl+F4 on the chart closed a child window";
  // He goes to MOB (its title bar) and closes it.
  s.main.mdiArea()->setActiveSubWindow(mob);
  QTest::qWait(30);
  press(QKeySequence(QStringLiteral("Ctrl+F4")));
  EXPECT_EQ(s.frame("gpsmob"), nullptr);
  QTest::qWait(100);
  EXPECT_EQ(QApplication::activeWindow(), &s.main) << "the graph took it back";
  EXPECT_EQ(QApplication::focusWidget(), s.chart);
  graph->close();

  // Go to open, a graph opened from it and closed: Go to has the keyboard again, and its
  // Ctrl+F4 closes it.
  s.chart->setFocus(Qt::MouseFocusReason);
  press(QKeySequence(QStringLiteral("Ctrl+G")));
  QMdiSubWindow* go = s.frame("gpsgoto");
  ASSERT_NE(go, nullptr);
  QWidget* inGo = QApplication::focusWidget();
  s.main.menuItem(QStringLiteral("e_graph(2)"))->trigger();
  graph = ownWindowActive(s);
  ASSERT_NE(graph, nullptr);
  graph->close();
  ASSERT_TRUE(becomesActive(&s.main));
  EXPECT_EQ(QApplication::focusWidget(), inGo) << nameOf(QApplication::focusWidget()).toStdString();
  EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), go);
  press(QKeySequence(QStringLiteral("Ctrl+F4")));
  EXPECT_EQ(s.frame("gpsgoto"), nullptr);
}

// Two child windows open, the user back in one of them (the first made or the second), then
// in the wind, where a command opens a third child window he closes: the wind has the keyboard
// again, and the child window the main window keeps as its active one is the one he used last,
// with the keyboard where he left it, once the wind closes too.
TEST(KeyboardOrder, TheMainWindowKeepsTheChildWindowTheUserUsedLast) {
  for (const bool backInFirst : {true, false}) {
    SCOPED_TRACE(backInFirst ? "back in the first child window" : "back in the second");
    OnTheChart s;
    s.main.showWindow(QStringLiteral("gpswatch"));
    QTest::qWait(50);
    press(QKeySequence(QStringLiteral("Ctrl+G")));
    QMdiSubWindow* watch = s.frame("gpswatch");
    QMdiSubWindow* go = s.frame("gpsgoto");
    ASSERT_TRUE(watch && go);
    QMdiSubWindow* used = backInFirst ? watch : go;
    s.main.mdiArea()->setActiveSubWindow(watch);
    QTest::qWait(30);
    s.main.mdiArea()->setActiveSubWindow(used);
    QTest::qWait(30);
    QWidget* left = QApplication::focusWidget();
    ASSERT_TRUE(left && used->isAncestorOf(left));
    press(QKeySequence(QStringLiteral("Ctrl+W")));
    QWidget* wind = ownWindowActive(s);
    ASSERT_NE(wind, nullptr);
    s.main.menuItem(QStringLiteral("s_goto"))->trigger();
    ASSERT_NE(s.frame("gpscauto"), nullptr);
    ASSERT_TRUE(becomesActive(&s.main));
    press(QKeySequence(QStringLiteral("Ctrl+F4")));
    ASSERT_EQ(s.frame("gpscauto"), nullptr);
    EXPECT_TRUE(becomesActive(wind)) << "not back in the wind";
    EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), used) << "another child window looks active";
    wind->close();
    ASSERT_TRUE(becomesActive(&s.main));
    EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), used);
    EXPECT_EQ(QApplication::focusWidget(), left) << nameOf(QApplication::focusWidget()).toStdString();
  }
}

// Go to maximised, the keyboard in its latitude; MOB opened over it and closed: Go to has the
// maximised place again, with the keyboard where the user left it.
TEST(KeyboardOrder, AMaximisedWindowGetsTheKeyboardBackWhereItWasLeft) {
  OnTheChart s;
  press(QKeySequence(QStringLiteral("Ctrl+G")));
  QMdiSubWindow* go = s.frame("gpsgoto");
  ASSERT_NE(go, nullptr);
  go->showMaximized();
  QTest::qWait(50);
  QWidget* left = QApplication::focusWidget();
  ASSERT_TRUE(left && go->isAncestorOf(left)) << nameOf(left).toStdString();
  press(QKeySequence(QStringLiteral("Ctrl+B")));
  ASSERT_NE(s.frame("gpsmob"), nullptr);
  press(QKeySequence(QStringLiteral("Ctrl+F4")));
  ASSERT_EQ(s.frame("gpsmob"), nullptr);
  EXPECT_EQ(s.main.mdiArea()->activeSubWindow(), go);
  EXPECT_TRUE(go->isMaximized());
  EXPECT_EQ(QApplication::focusWidget(), left) << nameOf(QApplication::focusWidget()).toStdString();
}

// ---- The keyboard coming back --------------------------------------------------------

// The user types into the anchor watch's range, opens the wind by its key and closes it:
// the range has the keyboard again with his cursor where he left it, nothing selected, so
// what he types next goes on from there.
TEST(KeyboardOrder, AFieldTheKeyboardComesBackToKeepsTheCursor) {
  OnTheChart s;
  s.main.showWindow(QStringLiteral("gpswatch"));
  QTest::qWait(50);
  QMdiSubWindow* frame = s.frame("gpswatch");
  ASSERT_NE(frame, nullptr);
  auto* range = frame->widget()->findChild<QLineEdit*>(QStringLiteral("range"));
  ASSERT_EQ(QApplication::focusWidget(), range);
  EXPECT_TRUE(range->hasSelectedText()) << "the field the window opens on is selected";
  type(QStringLiteral("0.2"));
  press(QKeySequence(QStringLiteral("Ctrl+W")));
  QWidget* wind = ownWindowActive(s);
  ASSERT_NE(wind, nullptr);
  wind->close();
  ASSERT_TRUE(becomesActive(&s.main));
  ASSERT_EQ(QApplication::focusWidget(), range) << nameOf(QApplication::focusWidget()).toStdString();
  QTest::qWait(30);
  EXPECT_FALSE(range->hasSelectedText());
  type(QStringLiteral("5"));
  EXPECT_EQ(range->text(), QStringLiteral("0.25"));
  // Gone to by the user (Tab away and back), the field is selected again.
  press(QKeySequence(Qt::Key_Tab));
  press(QKeySequence(Qt::SHIFT | Qt::Key_Tab));
  ASSERT_EQ(QApplication::focusWidget(), range);
  EXPECT_EQ(range->selectedText(), QStringLiteral("0.25"));

  // Left selected whole, it is selected whole when the keyboard comes back: after a graph
  // opened from the menu by keys (Alt+I, D) and closed, and after another child window.
  press(QKeySequence(Qt::ALT | Qt::Key_I));
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_D);
  QWidget* graph = ownWindowActive(s);
  ASSERT_NE(graph, nullptr);
  graph->close();
  ASSERT_TRUE(becomesActive(&s.main));
  ASSERT_EQ(QApplication::focusWidget(), range) << nameOf(QApplication::focusWidget()).toStdString();
  EXPECT_EQ(range->selectedText(), QStringLiteral("0.25"));
  type(QStringLiteral("3"));
  EXPECT_EQ(range->text(), QStringLiteral("3"));
  press(QKeySequence(Qt::Key_Tab));
  press(QKeySequence(Qt::SHIFT | Qt::Key_Tab));
  press(QKeySequence(QStringLiteral("Ctrl+G")));
  ASSERT_NE(s.frame("gpsgoto"), nullptr);
  s.main.mdiArea()->setActiveSubWindow(frame);
  QTest::qWait(30);
  ASSERT_EQ(QApplication::focusWidget(), range) << nameOf(QApplication::focusWidget()).toStdString();
  EXPECT_EQ(range->selectedText(), QStringLiteral("3"));
  frame->close();
}

}  // namespace
}  // namespace bw
