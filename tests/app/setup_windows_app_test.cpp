// The setup windows reached through the main window's menu: the toolbar and status bar
// follow what they store, and a change survives a restart of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "app/gps.h"
#include "appwindow.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/setup/setuplink.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw {
namespace {

// Runs `act` on the window of type W as soon as it is shown (a modal window's own loop
// runs it), then lets the caller's command go on.
template <typename W>
void whenShown(std::function<void(W*)> act) {
  // The counter and the poll function live on the heap because whenShown returns long before the
  // polling ends, and each later call has to work on the same count.
  auto tries = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act, tries, poll] {
    // A window that exists but is still hidden does not count. Once `act` has run, the return ends
    // the polling, so `act` runs at most once.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* w = qobject_cast<W*>(top); w && w->isVisible()) {
        act(w);
        return;
      }
    // Up to 500 looks, 10 ms apart, give the window about five seconds. After that the polling
    // stops without running `act`, and the caller's own expectations have to notice it.
    if (++*tries < 500) QTimer::singleShot(10, *poll);
  };
  // A delay of 0 puts the first look into the next event loop that runs. So whenShown has to come
  // before the command that opens a modal window: that command returns only when the window is
  // closed.
  QTimer::singleShot(0, *poll);
}

// Finds a descendant by object name at any depth. The result is null for an unknown name or a
// wrong type, and the helpers below use it unchecked.
template <typename T = QWidget>
T* child(QWidget* w, const QString& name) {
  return w->findChild<T*>(name);
}
// Walks from the control up to `w` and brings forward each tab page on the way. Qt puts a page
// inside a stack inside the QTabWidget, so the tab widget is looked for two parents above the
// page; indexOf() gives -1 for an ancestor that is not a page.
void click(QWidget* w, const QString& name) {
  QWidget* c = child(w, name);
  // A control on a tab behind the others: its tab first.
  for (QWidget* a = c; a && a != w; a = a->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(a->parentWidget() ? a->parentWidget()->parentWidget() : nullptr))
      if (tabs->indexOf(a) >= 0) tabs->setCurrentWidget(a);
  // QTest presses and releases at the middle of the control.
  QTest::mouseClick(c, Qt::LeftButton);
}
// setText replaces the whole content and raises textChanged, but not textEdited as typing would.
void type(QWidget* w, const QString& name, const QString& text) { child<QLineEdit>(w, name)->setText(text); }

TEST(SetupMenus, TheSixItemsOpenTheirWindows) {
  test::AppWindow f;
  for (const char* item : {"s_navigation", "s_deflection", "s_colors", "s_toolbar", "s_statusbar", "s_graph"})
    EXPECT_TRUE(f.item(QLatin1String(item))->isEnabled()) << item;
  f.w->show();
  // A modeless window disables its item while it is open.
  f.click(QStringLiteral("s_colors"));
  auto* colours = f.w->findChild<gpscolor*>(QStringLiteral("gpscolor"));
  ASSERT_NE(colours, nullptr);
  EXPECT_FALSE(f.item(QStringLiteral("s_colors"))->isEnabled());
  click(colours, QStringLiteral("Command2"));
  // Objects given to deleteLater() go only when their DeferredDelete event is delivered. Sending
  // these now finishes the closing before the menu item is looked at.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.item(QStringLiteral("s_colors"))->isEnabled());
  // The deviation table is a child window of the frame.
  f.click(QStringLiteral("s_deflection"));
  EXPECT_NE(f.w->findChild<gpsdev*>(QStringLiteral("gpsdev")), nullptr);
}

// Panels count from 1 and the check boxes from 0, so box Check1(n) belongs to panel n + 1. The
// test starts with every panel on and a small toolbar, so that each later state must come from the
// setup windows.
TEST(SetupMenus, ToolbarAndStatusBarFollowTheStoredChoice) {
  test::AppWindow f;
  f.w->show();
  auto& s = shared().settings;
  for (int n = 1; n <= kStatusPanels; ++n) s.StatusbarShow[size_t(n)] = -1;
  f.w->ApplyStatusbar();
  s.ToolbarButtonIds = {17, 0};
  s.ToolbarButtons = 1;
  f.w->RebuildToolbar();

  // Armed before the menu click, because the click does not return until the modal window has
  // closed.
  whenShown<gpsstat>([](gpsstat* w) {
    // Leaves only box 1 checked, which is panel 2 in the expectations below.
    for (int i = 0; i < kStatusPanels; ++i)
      child<QCheckBox>(w, QStringLiteral("Check1(%1)").arg(i))->setChecked(i == 1);
    click(w, QStringLiteral("Command1"));
  });
  f.click(QStringLiteral("s_statusbar"));
  // isVisibleTo() asks whether the bar would show whenever the main window does, so the result
  // does not hang on the state of the main window itself.
  EXPECT_TRUE(f.w->StatusBar1()->isVisibleTo(f.w.get()));
  // A status tip shown over the panels hides them only while it is shown.
  f.w->StatusBar1()->clearMessage();
  for (int n = 1; n <= kStatusPanels; ++n) EXPECT_EQ(f.w->panel(n)->isVisibleTo(f.w.get()), n == 2) << n;

  // With no panel left the whole bar goes, not just its panels.
  whenShown<gpsstat>([](gpsstat* w) {
    for (int i = 0; i < kStatusPanels; ++i) child<QCheckBox>(w, QStringLiteral("Check1(%1)").arg(i))->setChecked(false);
    click(w, QStringLiteral("Command1"));
  });
  f.click(QStringLiteral("s_statusbar"));
  EXPECT_FALSE(f.w->StatusBar1()->isVisibleTo(f.w.get()));

  whenShown<gpsstool>([](gpsstool* w) {
    click(w, QStringLiteral("Command5"));
    click(w, QStringLiteral("Command3"));
  });
  f.click(QStringLiteral("s_toolbar"));
  const QList<QAction*> actions = f.w->Toolbar1()->actions();
  // An ASSERT, since the lines below index the first and the last of the 28 actions.
  ASSERT_EQ(actions.size(), 28);
  EXPECT_EQ(actions[0]->objectName(), QStringLiteral("charts"));
  EXPECT_EQ(actions[27]->objectName(), QStringLiteral("but30"));
  QApplication::processEvents();  // the toolbar lays its places out
  EXPECT_TRUE(f.w->chartslist()->isVisibleTo(f.w.get()));
}

// Six stored ids leave only two actions. Neither the repeated 3 nor the repeated -1 makes one
// action per entry.
TEST(SetupMenus, RepeatedButtonIdsAreSkippedByTheToolbar) {
  test::AppWindow f;
  shared().settings.ToolbarButtonIds = {3, 3, -1, -1, 45, 0};
  shared().settings.ToolbarButtons = 5;
  f.w->RebuildToolbar();
  QStringList names;
  for (QAction* a : f.w->Toolbar1()->actions()) names << a->objectName();
  EXPECT_EQ(names, (QStringList{"but4", "charts"}));
}

using test::StartProgram;

// Changes one or more values in each setup window in a first session, quits, and looks for them in
// a second session on the same program folder.
TEST(SetupRestart, ChangesOfEverySetupWindowSurviveARestart) {
  test::AppWindow window;  // message sink and a program folder of its own
  // Only the message sink and the folder of this helper are wanted; its main window makes way for
  // the one StartProgram() creates.
  window.w.reset();
  const QString folder = window.home.programFolder();
  // QFile::copy does not overwrite, so this also fails if the folder already holds a gps.mdb.
  ASSERT_TRUE(QFile::copy(QStringLiteral(BW_SHARE_DIR "/GPS_INS.MDB"), QDir(folder).filePath("gps.mdb")));

  {
    auto w = StartProgram();
    ASSERT_TRUE(w->Load());
    w->show();
    whenShown<gpssetup>([](gpssetup* d) {
      click(d, QStringLiteral("km"));
      type(d, QStringLiteral("vspeed"), QStringLiteral("10"));
      type(d, QStringLiteral("decimals"), QStringLiteral("4"));
      click(d, QStringLiteral("fs_scale"));
      click(d, QStringLiteral("Command1"));
    });
    w->menuItem(QStringLiteral("s_navigation"))->trigger();
    EXPECT_EQ(w->menuItem(QStringLiteral("ch_search"))->text(), QStringLiteral("Search chart (detail)"));

    // No whenShown here or for the colours: these windows are modeless, so trigger() returns while
    // they are open and they can be worked on directly.
    w->menuItem(QStringLiteral("s_deflection"))->trigger();
    auto* dev = w->findChild<gpsdev*>(QStringLiteral("gpsdev"));
    ASSERT_NE(dev, nullptr);
    type(dev, QStringLiteral("Text1(4)"), QStringLiteral("-3"));
    click(dev, QStringLiteral("Command1"));

    w->menuItem(QStringLiteral("s_colors"))->trigger();
    auto* colours = w->findChild<gpscolor*>(QStringLiteral("gpscolor"));
    ASSERT_NE(colours, nullptr);
    type(colours, QStringLiteral("width_rts"), QStringLiteral("7"));
    click(colours, QStringLiteral("Command1"));

    whenShown<gpsstool>([](gpsstool* d) {
      click(d, QStringLiteral("Command5"));
      click(d, QStringLiteral("Command3"));
    });
    w->menuItem(QStringLiteral("s_toolbar"))->trigger();

    whenShown<gpsstat>([](gpsstat* d) {
      // Box 4 stands for panel 5, which is the one looked for after the restart.
      child<QCheckBox>(d, QStringLiteral("Check1(4)"))->setChecked(false);
      click(d, QStringLiteral("Command1"));
    });
    w->menuItem(QStringLiteral("s_statusbar"))->trigger();

    whenShown<gpsgset>([](gpsgset* d) {
      type(d, QStringLiteral("interval(2)"), QStringLiteral("5"));
      type(d, QStringLiteral("period(2)"), QStringLiteral("24"));
      click(d, QStringLiteral("c_ok"));
    });
    w->menuItem(QStringLiteral("s_graph"))->trigger();
    // A point every 5 minutes over 24 hours, with one for the start: 24 * 60 / 5 + 1 = 289.
    EXPECT_EQ(shared().mainwin.GraphDepth.size(), 289u);

    // Quit through the menu, as the user does.
    w->menuItem(QStringLiteral("c_exit"))->trigger();
    EXPECT_TRUE(window.sink.messages.empty()) << window.sink.lastText().toStdString();
  }

  // The first main window is gone by now, since its scope has ended.
  auto w = StartProgram();
  ASSERT_TRUE(w->Load());
  w->show();
  const auto& s = shared().settings;
  EXPECT_EQ(s.Units, QStringLiteral("Km"));
  // The speed was typed in km per hour but is kept in knots: 10 / 1.852 is about 5.3996.
  EXPECT_NEAR(s.PlanSpeed, 10 / 1.852, 1e-4);
  EXPECT_EQ(s.PositionDecimals, 4);
  EXPECT_NE(s.SearchScale, 0);
  EXPECT_FLOAT_EQ(s.DeviationTable[4], -3);
  EXPECT_EQ(s.WidthRoutes, 7);
  EXPECT_EQ(s.ToolbarButtons, 28);
  EXPECT_EQ(s.StatusbarShow[5], 0);
  EXPECT_EQ(s.GraphInterval[2], 5);
  EXPECT_EQ(s.GraphLength[2], 24);
  // The graph has its 289 points again although no graph window was opened in this session:
  // start-up sized it from the stored interval and length.
  EXPECT_EQ(shared().mainwin.GraphDepth.size(), 289u);
  EXPECT_EQ(w->Toolbar1()->actions().size(), 28);
  EXPECT_FALSE(w->panel(5)->isVisibleTo(w.get()));
  // Panel 1 is the counter-check: panel 5 is hidden by its own flag and not because the whole bar
  // is off.
  EXPECT_TRUE(w->panel(1)->isVisibleTo(w.get()));
  EXPECT_EQ(w->menuItem(QStringLiteral("ch_search"))->text(), QStringLiteral("Search chart (detail)"));
  w->close();
  EXPECT_TRUE(window.sink.messages.empty()) << window.sink.lastText().toStdString();
}

}  // namespace
}  // namespace bw
