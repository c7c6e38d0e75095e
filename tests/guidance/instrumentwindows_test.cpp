// The instrument windows offscreen: controls found by name, driven as a user would.
#include <gtest/gtest.h>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include "../app/appwindow.h"
#include "fixclock.h"
#include "guidance/gpsinstr.h"
#include "guidance/gpsmess.h"
#include "guidance/gpsstatus.h"
#include "guidance/gpsswind.h"
#include "guidance/winddial.h"
#include "instrumenttestsupport.h"
#include "store/state/navwriter.h"
#include "texts/textbinding.h"

namespace bw {
namespace {

// Drives the panel, wind, satellite and message windows as a user would, with clicks, resizes and
// closes, and reads the results back from child controls found by object name. Most tests follow
// one path: write readings into the shared navigation state, mark them as received, call
// Timer1_Timer by hand, then compare label texts or dial geometry. The tick has to come after the
// readings, because the windows pick up new state there. A label that cannot be found yields a
// "<missing ...>" text, so a wrong name fails the comparison with the name in the message instead
// of crashing. The last test opens the windows through the main window's commands instead.
QString text(QWidget* w, const QString& name) {
  auto* l = w->findChild<QLabel*>(name);
  return l ? l->text() : QStringLiteral("<missing %1>").arg(name);
}

// The windows read the same shared() state that the tests write through n and m, so no test passes
// data to a window directly.
class InstrumentWindows : public ::testing::Test {
 protected:
  // Declared first so that it is constructed before n and m bind to the shared state.
  test::FreshInstrumentState fresh_;
  NavigationState& n = shared().nav;
  MainWindowState& m = shared().mainwin;
};

TEST_F(InstrumentWindows, PanelShowsItsTextsTabsAndValues) {
  gpsinstr w;
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Instruments"));
  EXPECT_FALSE(m.menuEnabled(QStringLiteral("c_instr")));
  EXPECT_EQ(text(&w, QStringLiteral("Label1(0)")), QStringLiteral("Depth"));
  EXPECT_EQ(text(&w, QStringLiteral("Label1(8)")), QStringLiteral("Depth"));
  EXPECT_EQ(text(&w, QStringLiteral("Label1(6)")), QStringLiteral("Wind beaufort"));
  EXPECT_EQ(text(&w, QStringLiteral("Label1(20)")), QStringLiteral("HDOP"));
  auto* tabs = w.findChild<QTabBar*>(QStringLiteral("TabStrip1"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("&Trip"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("&Wind"));

  // Only the trip frame at first; the wind tab shows Frame1.
  auto frame = [&](int k) { return w.findChild<QFrame*>(QStringLiteral("Frame%1").arg(k)); };
  EXPECT_TRUE(frame(2)->isVisible());
  EXPECT_FALSE(frame(1)->isVisible());
  // Changing the tab index is enough to swap the frames; no timer tick is needed.
  tabs->setCurrentIndex(2);
  EXPECT_TRUE(frame(1)->isVisible());
  EXPECT_FALSE(frame(2)->isVisible());

  // Wind from dead ahead: 10 knots measured minus 4 knots of boat speed leaves the 6 knots
  // expected in Label2(12), and the direction stays at 0°.
  Measured(n).WindDirection = 0;
  Measured(n).WindSpeed = 10;
  Measured(n).HeadingMag = 0;
  Measured(n).SpeedWater = 4;
  test::InstrumentsReceivedNow();
  w.Timer1_Timer();
  EXPECT_EQ(text(&w, QStringLiteral("Label2(12)")), QStringLiteral("6 Kts"));
  EXPECT_EQ(text(&w, QStringLiteral("Label2(10)")), QStringLiteral("0°"));
  // No trip yet: the trip fields stay empty.
  EXPECT_EQ(text(&w, QStringLiteral("Label2(13)")), QString());

  // Opening the panel disabled its menu item; closing has to enable it again, or the user could
  // not reopen it from the menu.
  w.close();
  EXPECT_TRUE(m.menuEnabled(QStringLiteral("c_instr")));
}

TEST_F(InstrumentWindows, PanelResetEndsTheTripAndKeepsTheFields) {
  gpsinstr w;
  w.show();
  // The trip start is set relative to this clock, so the elapsed time is exact: 3725 s is 1 h
  // (3600) + 2 min (120) + 5 s, shown as 1:02:05.
  test::ScopedFixClock clock;
  m.TripStartTime = clock.now.addSecs(-3725);
  n.LogDistance = 7.5f;
  w.Timer1_Timer();
  EXPECT_EQ(text(&w, QStringLiteral("Label2(13)")), QStringLiteral("7.50 Nm"));
  EXPECT_EQ(text(&w, QStringLiteral("Label2(20)")), QStringLiteral("1:02:05"));
  QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Command1")), Qt::LeftButton);
  EXPECT_FALSE(m.TripStartTime.isValid());
  // The state is cleared at once, but the next tick finds no valid trip start and leaves the trip
  // labels alone, so 7.50 Nm remains on screen.
  EXPECT_EQ(n.LogDistance, 0);
  w.Timer1_Timer();
  EXPECT_EQ(text(&w, QStringLiteral("Label2(13)")), QStringLiteral("7.50 Nm"));  // kept until a new trip
}

TEST_F(InstrumentWindows, PanelDialArrowFollowsTheOption) {
  gpsinstr w;
  w.show();
  w.TabStrip1_Click(4);
  auto* dial = w.findChild<WindDial*>(QStringLiteral("Picture1"));
  ASSERT_NE(dial, nullptr);
  // An arrow end of -1 means that no arrow is drawn.
  EXPECT_EQ(dial->arrowEndX(), -1);
  Measured(n).WindDirection = 90;
  Measured(n).HeadingMag = 90;
  test::InstrumentsReceivedNow();
  w.Timer1_Timer();
  // Absolute: the arrow points east of the centre.
  EXPECT_GT(dial->arrowEndX(), dial->width() * 15 / 2.0 + 100);
  QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("rel")), Qt::LeftButton);
  EXPECT_TRUE(dial->relative());
  // Switching the option removes the old arrow; it returns at the next tick, computed the new way.
  // With wind and heading both 90, the relative angle is 90 - 90 = 0, straight up.
  EXPECT_EQ(dial->arrowEndX(), -1);
  w.Timer1_Timer();
  // Relative: wind on the bow, the arrow points up.
  EXPECT_NEAR(dial->arrowEndX(), dial->width() * 15 / 2.0, 1);
  EXPECT_LT(dial->arrowEndY(), dial->height() * 15 / 2.0 - 100);
  // A wind instrument that stopped points nowhere.
  n.WindPace = n.WindSpeedPace = ValuePace{};
  w.Timer1_Timer();
  EXPECT_EQ(dial->arrowEndX(), -1);
}

TEST_F(InstrumentWindows, PanelScalesWithItsHeight) {
  gpsinstr w;
  w.show();
  auto* value = w.findChild<QLabel*>(QStringLiteral("Label2(13)"));
  const int before = value->y();
  // The width stays the same, so the height alone moves the label down. The tolerance of 2 pixels
  // absorbs rounding.
  w.resize(w.width(), w.height() * 2);
  EXPECT_NEAR(value->y(), 2 * before, 2);
}

TEST_F(InstrumentWindows, WindWindowKeepsItsPlaceOnAScreen) {
  // Stored places use 15 units to the pixel: left 3000 and top 1500 become the point (200, 100).
  // On closing, (300, 150) is stored as 4500 and 2250.
  shared().settings.Windtop = 1500;
  shared().settings.Windleft = 3000;
  {
    gpsswind w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Wind"));
    EXPECT_EQ(w.pos(), QPoint(200, 100));
    w.show();
    w.move(300, 150);
    w.close();
  }
  EXPECT_EQ(shared().settings.Windleft, 4500);
  EXPECT_EQ(shared().settings.Windtop, 2250);
  // A place far off every screen comes back onto one.
  shared().settings.Windtop = 32000;
  shared().settings.Windleft = -32000;
  // Built after the first window has closed, since that close overwrites both settings. It is
  // never shown, so the constructor itself must bring the place back onto a screen.
  gpsswind w;
  bool onScreen = false;
  for (QScreen* s : QGuiApplication::screens())
    if (s->availableGeometry().contains(QRect(w.pos(), w.sizeHint()))) onScreen = true;
  EXPECT_TRUE(onScreen) << w.pos().x() << "," << w.pos().y();
}

TEST_F(InstrumentWindows, WindWindowSwitchesBetweenApparentAndTrue) {
  gpsswind w;
  w.show();
  EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("wa"))->isChecked());
  Measured(n).HeadingMag = 250;
  Measured(n).SpeedWater = 2;
  // The wind is 25.13° off the bow. Ahead that gives 11.77 * cos 25.13° - 2 = 8.66, and abeam
  // 11.77 * sin 25.13° = 5.00, so the true wind is 10 knots at 30° off the bow, from 280°.
  Measured(n).WindDirection = 275.13f;
  Measured(n).WindSpeed = 11.77f;
  test::InstrumentsReceivedNow();
  w.Timer1_Timer();
  EXPECT_EQ(text(&w, QStringLiteral("w(1)")), QStringLiteral("12 Kts"));
  // Kept before the switch, to prove below that the true wind moves the arrow.
  const double appX = w.dial()->arrowEndX();
  QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("wt")), Qt::LeftButton);
  w.Timer1_Timer();
  EXPECT_EQ(text(&w, QStringLiteral("w(1)")), QStringLiteral("10 Kts"));
  EXPECT_EQ(text(&w, QStringLiteral("w(0)")), QStringLiteral("3 Bf"));
  // 1.7 is the boat speed along the true wind, 2 * cos 30°. The 310° below lies as far past the
  // wind's 280° as the heading of 250° lies before it.
  EXPECT_EQ(text(&w, QStringLiteral("w(2)")), QStringLiteral("1.7 Kts"));
  EXPECT_EQ(text(&w, QStringLiteral("w(3)")), QStringLiteral("310°"));
  EXPECT_NE(w.dial()->arrowEndX(), appX);
  EXPECT_EQ(text(&w, QStringLiteral("Label1(2)")), QStringLiteral("Force"));
  // The wind instrument stops: no arrow and no values, not its last reading.
  n.WindPace = n.WindSpeedPace = ValuePace{};
  w.Timer1_Timer();
  EXPECT_EQ(w.dial()->arrowEndX(), -1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(text(&w, QStringLiteral("w(%1)").arg(i)), QStringLiteral("--")) << i;
}

TEST_F(InstrumentWindows, SatelliteStatusBarsAndNumbers) {
  gpsstatus w;
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Satellite status"));
  EXPECT_FALSE(m.menuEnabled(QStringLiteral("w_status")));
  w.Timer1_Timer();
  // No report from the receiver yet: the window shows no sky rather than an empty one as now.
  EXPECT_EQ(text(&w, QStringLiteral("fixstatus")), QString());
  EXPECT_EQ(text(&w, QStringLiteral("hdop")), QString());

  Measured(n).FixMode = QStringLiteral("A");
  Measured(n).FixType = 3;
  Measured(n).Hdop = 1.2f;
  Measured(n).SatellitesInView = 3;
  // Each entry holds PRN, elevation, azimuth and SNR. Three are in view, but the third has PRN 0,
  // so it gets neither a bar nor a marker.
  Measured(n).Satellites = {{7, 10, 333, 39}, {8, 90, 0, 0}, {0, 0, 0, 0}, {}};
  // The fix and the sky have separate paces, so each is recorded on its own.
  RecordValue(n, n.SatelliteFixPace, FixCurrencyNow());  // as GSA and GSV leave it
  RecordValue(n, n.SkyPace, FixCurrencyNow());
  w.Timer1_Timer();
  EXPECT_EQ(text(&w, QStringLiteral("fixstatus")), QStringLiteral("Automatic 3D"));
  EXPECT_EQ(text(&w, QStringLiteral("hdop")), QStringLiteral(" 1.2"));
  auto bar = [&](int i) { return w.findChild<QFrame*>(QStringLiteral("svbar(%1)").arg(i)); };
  EXPECT_TRUE(bar(0)->isVisible());
  // A bar is 6 units high per SNR step: 39 * 6 = 234 units, or 15.6 pixels. The tolerance of 15
  // units is one pixel.
  EXPECT_NEAR(bar(0)->height() * 15, 39 * 6, 15);
  // Bars grow upwards from a common base line, so top plus height is constant.
  EXPECT_EQ(bar(0)->y() + bar(0)->height(), gpsstatus::kBarBase / 15);
  EXPECT_TRUE(bar(1)->isVisible());
  EXPECT_EQ(bar(1)->height(), 0);     // SNR 0
  EXPECT_FALSE(bar(2)->isVisible());  // PRN 0
  const auto& markers = w.skyPlot()->markers();
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_TRUE(markers[0].tracked);
  EXPECT_FALSE(markers[1].tracked);       // an open circle
  EXPECT_NEAR(markers[1].x, 1520, 1e-6);  // the zenith at the centre

  // Fewer in view: the bar goes, its number stays.
  Measured(n).SatellitesInView = 1;
  w.Timer1_Timer();
  EXPECT_FALSE(bar(1)->isVisible());
  EXPECT_EQ(text(&w, QStringLiteral("svnr(1)")), QStringLiteral("8"));
  w.close();
  EXPECT_TRUE(m.menuEnabled(QStringLiteral("w_status")));
}

TEST_F(InstrumentWindows, MessageWindowShowsOneLinePerKind) {
  gpsmess w;
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("NMEA messages"));
  w.Timer1_Timer();
  auto* box = w.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->toPlainText(), QStringLiteral("\n"));  // one empty line
  n.LastSentences = {QStringLiteral("$GPRMC,a"), QStringLiteral("$IIRMC,b")};
  w.Timer1_Timer();
  // Compares the first two lines and ignores what follows them, such as a closing line break.
  EXPECT_EQ(box->toPlainText().split(QLatin1Char('\n')).mid(0, 2),
            QStringList({QStringLiteral("$GPRMC,a"), QStringLiteral("$IIRMC,b")}));
  w.resize(400, 300);
  EXPECT_EQ(box->geometry(), QRect(0, 0, 400, 300));
}

TEST_F(InstrumentWindows, EveryTextHasItsControl) {
  // Must exist before the windows are built, as it collects the texts that find no control.
  // Building them is enough; none is shown.
  texts::MissingTextRecorder recorder;
  { gpsinstr a; }
  { gpsswind b; }
  { gpsstatus c; }
  { gpsmess d; }
  // This m is the loop's own and hides the fixture's main window state.
  for (const texts::MissingText& m : recorder.missing)
    ADD_FAILURE() << m.window.toStdString() << ": " << m.target.toStdString();
}

TEST(InstrumentCommands, MenuAndToolbarOpenEachWindowOnce) {
  test::AppWindow app;
  app.w->show();
  auto subWindowsNamed = [&](const QString& name) {
    int count = 0;
    for (QMdiSubWindow* sub : app.w->mdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == name) ++count;
    return count;
  };
  // The panel appears twice, by menu and by toolbar button; the second command must find the open
  // window, so the count stays at 1.
  const std::pair<const char*, const char*> children[] = {
      {"c_instr", "gpsinstr"}, {"but8", "gpsinstr"}, {"w_status", "gpsstatus"}, {"c_disp", "gpsmess"}};
  for (auto [command, window] : children) {
    if (QLatin1String(command).startsWith(QLatin1String("but")))
      app.w->Toolbar1_ButtonClick(QLatin1String(command));
    else
      app.w->menu_Click(QLatin1String(command));
    EXPECT_EQ(subWindowsNamed(QLatin1String(window)), 1) << command;
  }
  // Laid out by hand, they still open at their full size.
  for (const char* name : {"gpsinstr", "gpsstatus", "gpsmess"}) {
    auto* w = app.w->findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_GE(w->height(), 250) << name;
    EXPECT_GE(w->width(), 300) << name;
  }
  // The panel and the satellite window keep their menu items disabled while open.
  EXPECT_FALSE(app.item(QStringLiteral("c_instr"))->isEnabled());
  EXPECT_FALSE(app.item(QStringLiteral("w_status"))->isEnabled());
  // The parent is the MDI frame around the panel, so this closes it as its title bar would.
  app.w->findChild<gpsinstr*>(QStringLiteral("gpsinstr"))->parentWidget()->close();
  EXPECT_TRUE(app.item(QStringLiteral("c_instr"))->isEnabled());

  // The wind window stands on its own, once, whether from the menu or the button.
  app.click(QStringLiteral("ch_wind"));
  app.w->Toolbar1_ButtonClick(QStringLiteral("but4"));
  const auto winds = app.w->findChildren<gpsswind*>(QStringLiteral("gpsswind"));
  // Stops here unless there is exactly one, since winds[0] is used below.
  ASSERT_EQ(winds.size(), 1);
  // It belongs to the main window as a child object, yet is a top-level window and has no frame in
  // the MDI area.
  EXPECT_TRUE(winds[0]->isWindow());
  EXPECT_TRUE(winds[0]->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(subWindowsNamed(QStringLiteral("gpsswind")), 0);
}

}  // namespace
}  // namespace bw
