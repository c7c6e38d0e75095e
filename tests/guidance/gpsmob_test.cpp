// The man-overboard window: the position kept, the log row, the figures back to it; and the
// commands of the main window that open the guidance windows.
#include "guidance/gpsmob.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <cmath>

#include "app/gps.h"
#include "fixclock.h"
#include "guidance/gpsauto.h"
#include "guidance/gpsgoto.h"
#include "guidance/instrumentvalues.h"
#include "guidancetestsupport.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeainput.h"
#include "nmea/simulator.h"
#include "platform/jet/database.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "tests/app/appwindow.h"
#include "texts/commontexts.h"
#include "titlebar.h"

namespace bw {
namespace {

struct MobWindow : ::testing::Test {
  void SetUp() override {
    resetShared();
    SetCommonTexts();
    SetMessageTexts();
    shared().settings.Units = QStringLiteral("Nm");
    shared().settings.UnitFactor = 1;
    shared().settings.PositionDecimals = 3;
    Measured(shared().nav).CurrentLat = 50;
    Measured(shared().nav).CurrentLon = 0;
    RecordFix(shared().nav, FixCurrencyNow());
    shared().mainwin.MobLat = 50 + 1.0f / 60;
    shared().mainwin.MobLon = 0;
  }
  void TearDown() override { resetShared(); }
  static QString text(QWidget& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); }
};

TEST_F(MobWindow, GuidesBackToTheKeptPositionAndLogsIt) {
  Measured(shared().nav).Cog = 0;
  Measured(shared().nav).Sog = 5;
  RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());
  {
    gpsmob w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("MOB"));
    const MainWindowState& m = shared().mainwin;
    ASSERT_TRUE(m.LogQueue.pending());
    EXPECT_EQ(m.LogQueue.rows().back().type, QStringLiteral("MOB"));
    EXPECT_EQ(m.LogQueue.rows().back().position, text(w, "position"));
    EXPECT_FALSE(m.LogQueue.rows().back().position.isEmpty());
    EXPECT_FALSE(m.menuEnabled(QStringLiteral("e_mob")));
    w.Timer1_Timer();
    EXPECT_EQ(text(w, "bearing_t"), QStringLiteral("0.0\u00b0 T"));
    EXPECT_EQ(text(w, "distance"), QStringLiteral("1.0 Nm"));
    EXPECT_EQ(text(w, "vmg"), QStringLiteral("5.0 Kts"));
    EXPECT_EQ(text(w, "ete"), QStringLiteral("0:12 h"));
    EXPECT_EQ(text(w, "xte"), QStringLiteral("0.0 Nm"));
    EXPECT_EQ(w.steerPicture(), QStringLiteral("none"));
    // Drifted 0.3 nm to the east of the line of the first tick.
    Measured(shared().nav).CurrentLon = float(0.3 / 60 / std::cos(50 * M_PI / 180));
    w.Timer1_Timer();
    EXPECT_EQ(text(w, "xte"), QStringLiteral("0.3 Nm"));
    EXPECT_EQ(w.steerPicture(), QStringLiteral("pt"));
    Measured(shared().nav).CurrentLon = -Measured(shared().nav).CurrentLon;
    w.Timer1_Timer();
    EXPECT_EQ(text(w, "xte"), QStringLiteral("0.3 Nm"));
    EXPECT_EQ(w.steerPicture(), QStringLiteral("sb"));
    Measured(shared().nav).CurrentLon = 0;
    Measured(shared().nav).Cog = 180;
    w.Timer1_Timer();
    EXPECT_EQ(w.steerPicture(), QStringLiteral("both"));
    EXPECT_EQ(text(w, "ete"), QStringLiteral("--:--"));
  }
  EXPECT_EQ(shared().mainwin.MobLat, 0);
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("e_mob")));
}

TEST_F(MobWindow, KilometresAndAFirstTickOnThePosition) {
  shared().settings.Units = QStringLiteral("Km");
  shared().settings.UnitFactor = 1.852f;
  Measured(shared().nav).Sog = 5;
  RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());
  gpsmob w;
  w.Timer1_Timer();
  EXPECT_EQ(text(w, "distance"), QStringLiteral("1.9 Km"));
  EXPECT_EQ(text(w, "vmg"), QStringLiteral("9.3 Km/h"));
  shared().mainwin.MobLat = 50;
  gpsmob still;
  still.Timer1_Timer();
  EXPECT_EQ(text(still, "distance"), QStringLiteral("0.0 Km"));
  EXPECT_EQ(text(still, "xte"), QStringLiteral("0.0 Km"));
  // On the MOB position itself there is no way back to steer: no bearing (that of a line of
  // no length is 90), no velocity made good towards it and no side to steer.
  for (const char* name : {"bearing_t", "bearing_m", "vmg"}) EXPECT_EQ(text(still, name), QStringLiteral("--")) << name;
  EXPECT_EQ(still.steerPicture(), QStringLiteral("none"));
}

// The receiver loses its fix while the depth sounder goes on: from where the vessel was, a
// bearing and distance would read as now while the boat sails on, so the window shows none
// and says the position is lost; the instruments still read. The next fix shows them again.
TEST_F(MobWindow, ShowsNoWayBackOnceTheFixIsLostWhileTheInstrumentsGoOn) {
  test::ScopedFixClock clock;
  NavigationState& nav = shared().nav;
  StartFixSource(nav, false, FixCurrencyNow());
  RecordFix(nav, FixCurrencyNow());
  Measured(nav).Depth = 5.4f;
  test::InstrumentsReceivedNow();
  gpsmob w;
  w.Timer1_Timer();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("MOB"));
  EXPECT_EQ(text(w, "distance"), QStringLiteral("1.0 Nm"));
  // A minute without a fix, the sounder sending every second.
  for (int second = 0; second < 60; ++second) {
    clock.advance(1);
    test::InstrumentsReceivedNow();
  }
  ASSERT_FALSE(FixIsCurrent());
  w.Timer1_Timer();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("MOB - Position lost"));
  for (const char* name : {"bearing_t", "bearing_m", "distance", "vmg", "ete", "xte"})
    EXPECT_EQ(text(w, name), QStringLiteral("--")) << name;
  EXPECT_EQ(w.steerPicture(), QStringLiteral("none"));
  EXPECT_EQ(InstrumentPanelTexts()[kDepthMetres], QStringLiteral("5.4 M"));
  RecordFix(nav, FixCurrencyNow());
  w.Timer1_Timer();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("MOB"));
  EXPECT_EQ(text(w, "distance"), QStringLiteral("1.0 Nm"));
}

// ---- The main window's commands -------------------------------------------------------------

int openCount(gps& main, const char* name) {
  int n = 0;
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QLatin1String(name)) ++n;
  return n;
}

template <typename W>
W* openWindow(gps& main) {
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (auto* w = qobject_cast<W*>(sub->widget())) return w;
  return nullptr;
}

TEST(GuidanceCommands, MenuAndToolbarOpenTheWindowsAndASecondMobKeepsTheFirst) {
  test::AppWindow f;
  auto& nav = shared().nav;
  auto& m = shared().mainwin;
  Measured(nav).CurrentLat = 53.5f;
  Measured(nav).CurrentLon = -4.25f;
  RecordFix(nav, FixCurrencyNow());
  f.click(QStringLiteral("e_mob"));
  gpsmob* mob = openWindow<gpsmob>(*f.w);
  ASSERT_NE(mob, nullptr);
  EXPECT_EQ(mob->mobLat(), 53.5f);
  ASSERT_EQ(m.LogQueue.size(), 1u);
  const QString first = m.LogQueue.rows().front().position;
  Measured(nav).CurrentLat = 53.6f;
  f.w->Toolbar1_ButtonClick(QStringLiteral("but12"));
  EXPECT_EQ(openCount(*f.w, "gpsmob"), 1);
  EXPECT_EQ(m.MobLat, 53.5f);
  EXPECT_EQ(mob->mobLat(), 53.5f);
  // Both presses are logged, each where it was given, even before the writer's next second.
  ASSERT_EQ(m.LogQueue.size(), 2u);
  EXPECT_EQ(m.LogQueue.rows()[0].position, first);
  EXPECT_EQ(m.LogQueue.rows()[1].type, QStringLiteral("MOB"));
  EXPECT_NE(m.LogQueue.rows()[1].position, first);

  f.click(QStringLiteral("w_goto"));
  EXPECT_EQ(openCount(*f.w, "gpsgoto"), 1);
  EXPECT_FALSE(m.menuEnabled(QStringLiteral("w_goto")));
  f.w->Toolbar1_ButtonClick(QStringLiteral("but19"));
  EXPECT_EQ(openCount(*f.w, "gpsgoto"), 1);
  // A position handed over from the chart: a new window guides to it at once.
  m.GotoLat = 53.7f;
  m.GotoLon = -4.2f;
  f.w->services().reopenGoto();
  EXPECT_EQ(openCount(*f.w, "gpsgoto"), 1);
  EXPECT_EQ(m.GotoLat, 0);
  EXPECT_FLOAT_EQ(shared().guidance.GotoTargetLat, 53.7f);

  f.click(QStringLiteral("e_autopilot"));
  EXPECT_EQ(openCount(*f.w, "gpsauto"), 1);
}

// A receiver sending RMC every 2 seconds: the window's first tick comes before the next fix,
// with the vessel still on the MOB position. Sailing straight away from it and then straight
// back keeps the vessel on the line to the MOB, where the cross-track error is 0.
TEST(MobCrossTrack, ZeroOnTheLineToTheMobWhenTheFirstTickHasNoDistance) {
  for (float course : {180.0f, 225.0f, 330.0f}) {
    SCOPED_TRACE(course);
    test::AppWindow f;
    f.w->show();
    nmea::NmeaInput& input = *f.w->input();
    test::ListenForRmc();
    nmea::SimulatedVessel v;
    v.latitude = 50.25;
    v.longitude = -4.5;
    v.trueCourse = course;
    v.speed = 6;
    nmea::SimulatorClock clock;
    clock.localNow = QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0));
    auto receive = [&] { test::ReceiveRmc(input, v, clock); };
    receive();
    ASSERT_NEAR(Measured(shared().nav).CurrentLat, 50.25, 1e-5);
    f.click(QStringLiteral("e_mob"));
    gpsmob* mob = openWindow<gpsmob>(*f.w);
    ASSERT_NE(mob, nullptr);
    auto sail = [&](int seconds) {
      for (int t = 1; t <= seconds; ++t) {
        mob->Timer1_Timer();
        EXPECT_EQ(mob->findChild<QLabel*>(QStringLiteral("xte"))->text(), QStringLiteral("0.0 Nm")) << t;
        nmea::AdvanceOneSecond(v);
        clock.localNow = clock.localNow.addSecs(1);
        if (t % 2 == 0) receive();
      }
    };
    sail(240);  // 0.4 nautical miles away
    EXPECT_EQ(mob->findChild<QLabel*>(QStringLiteral("distance"))->text(), QStringLiteral("0.4 Nm"));
    v.trueCourse = std::fmod(course + 180.0f, 360.0f);
    sail(120);
    EXPECT_EQ(mob->findChild<QLabel*>(QStringLiteral("distance"))->text(), QStringLiteral("0.2 Nm"));
  }
}

// The man-overboard command given while the vessel is nowhere known: neither the 0, 0 of a
// new program folder, nor the position kept from the last run while a receiver searches, nor
// the fix of a receiver gone silent is where the man went over. The window says it waits, logs nothing, and takes the first fix
// that comes as the MOB position, with its one log row.
TEST(MobBeforeAFix, WaitsAndTakesTheFirstFixAsTheMobPosition) {
  const test::BeforeFix cases[] = {
      {"a new program folder, no input", 0, 0, -1},
      {"the position stored at the last shutdown, the receiver still searching", 53.5f, -4.25f, -1},
      {"a fix a minute old, the receiver gone silent", 50.2f, -4.4f, 60},
  };
  for (const test::BeforeFix& c : cases) {
    SCOPED_TRACE(c.what);
    test::AppWindow f;
    f.w->show();
    nmea::NmeaInput& input = *f.w->input();
    test::ListenForRmc();
    const MainWindowState& m = shared().mainwin;
    test::SetBeforeFix(c);
    f.click(QStringLiteral("e_mob"));
    gpsmob* mob = openWindow<gpsmob>(*f.w);
    ASSERT_NE(mob, nullptr);
    auto text = [&](const char* name) { return mob->findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_FALSE(mob->mobKnown());
    EXPECT_EQ(text("position"), QStringLiteral("Waiting for a fix"));
    EXPECT_FALSE(m.LogQueue.pending());
    mob->Timer1_Timer();
    EXPECT_EQ(text("bearing_t"), QString());
    EXPECT_EQ(text("distance"), QString());
    // Pressed again while waiting: still the first fix to come, and still no row.
    f.w->Toolbar1_ButtonClick(QStringLiteral("but12"));
    EXPECT_EQ(openCount(*f.w, "gpsmob"), 1);
    EXPECT_FALSE(mob->mobKnown());
    EXPECT_FALSE(m.LogQueue.pending());

    nmea::SimulatedVessel v;
    v.latitude = 50.25;
    v.longitude = -4.5;
    v.trueCourse = 180;
    v.speed = 6;
    nmea::SimulatorClock clock;
    clock.localNow = QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0));
    test::ReceiveRmc(input, v, clock);
    mob->Timer1_Timer();
    ASSERT_TRUE(mob->mobKnown());
    EXPECT_FLOAT_EQ(mob->mobLat(), 50.25f);
    EXPECT_FLOAT_EQ(mob->mobLon(), -4.5f);
    EXPECT_NE(text("position"), QStringLiteral("Waiting for a fix"));
    ASSERT_TRUE(m.LogQueue.pending());
    EXPECT_EQ(m.LogQueue.rows().back().type, QStringLiteral("MOB"));
    EXPECT_EQ(m.LogQueue.rows().back().position, text("position"));
    EXPECT_FLOAT_EQ(m.LogQueue.rows().back().lat, 50.25f);
    EXPECT_FLOAT_EQ(m.LogQueue.rows().back().lon, -4.5f);
    EXPECT_EQ(text("distance"), QStringLiteral("0.0 Nm"));
    // A minute later at 6 knots southwards: the way back is 0.1 nautical miles north.
    for (int t = 0; t < 60; ++t) nmea::AdvanceOneSecond(v);
    clock.localNow = clock.localNow.addSecs(60);
    test::ReceiveRmc(input, v, clock);
    mob->Timer1_Timer();
    EXPECT_EQ(text("bearing_t"), QStringLiteral("0.0\u00b0 T"));
    EXPECT_EQ(text("distance"), QStringLiteral("0.1 Nm"));
  }
}

// Man overboard four times, each window closed by one click on its close box from a pointer
// that stays where it is: every new window opens where the last one was, under the resting
// pointer, and that one click closes it. Each alarm takes the vessel's position at the press
// and writes one "MOB" row there.
TEST(MobAfterAClose, EveryPressTakesTheVesselsPositionAndLogsOneRowThere) {
  test::AppWindow f;
  auto db = jet::Database::Create(f.home.programFolder() + QStringLiteral("/gps.mdb"));
  database::CreateMainSchema(*db);
  shared().db.MainDb = db;
  shared().settings.PositionDecimals = 3;
  f.w->resize(1000, 800);
  f.w->findChild<QMenu*>(QStringLiteral("m_extra"))->menuAction()->setVisible(true);  // as start-up ends
  f.w->show();
  f.w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
  QWidget* area = f.w->mdiArea()->viewport();
  auto mobFrame = [&]() -> QMdiSubWindow* {
    for (QMdiSubWindow* sub : f.w->mdiArea()->subWindowList())
      if (qobject_cast<gpsmob*>(sub->widget())) return sub;
    return nullptr;
  };
  struct Fix {
    float lat, lon;
  };
  const Fix vessel[] = {{50.25f, -4.5f}, {50.2f, -4.45f}, {-16.8f, 179.9f}, {-16.85f, -179.95f}};
  QPoint pointer;  // in the area: where the first window's close box was
  for (int press = 0; press < 4; ++press) {
    SCOPED_TRACE(press + 1);
    Measured(shared().nav).CurrentLat = vessel[press].lat;
    Measured(shared().nav).CurrentLon = vessel[press].lon;
    RecordFix(shared().nav, FixCurrencyNow());
    ASSERT_TRUE(f.item(QStringLiteral("e_mob"))->isEnabled());
    QTest::keyClick(f.w.get(), Qt::Key_B, Qt::ControlModifier);
    QCoreApplication::processEvents();  // the frame is made topmost
    QMdiSubWindow* sub = mobFrame();
    ASSERT_NE(sub, nullptr);
    auto* mob = qobject_cast<gpsmob*>(sub->widget());
    EXPECT_FLOAT_EQ(mob->mobLat(), vessel[press].lat);
    EXPECT_FLOAT_EQ(mob->mobLon(), vessel[press].lon);
    EXPECT_FALSE(f.item(QStringLiteral("e_mob"))->isEnabled());
    const QString shown = mob->findChild<QLabel*>(QStringLiteral("position"))->text();

    f.w->housekeeping().tick(QDateTime::currentDateTime());  // the main window's second
    const auto rows = db->QueryNative(
        QStringLiteral("SELECT t.description, l.latitude, l.longitude, l.position FROM \"Log\" l "
                       "JOIN \"Log entry types\" t ON t.\"Entry type\" = l.\"Entry type\" ORDER BY l.rowid"));
    ASSERT_EQ(rows.size(), press + 1);
    const auto& row = rows.last();
    EXPECT_EQ(row[0].toString(), QStringLiteral("MOB"));
    EXPECT_FLOAT_EQ(float(row[1].toDouble()), vessel[press].lat);
    EXPECT_FLOAT_EQ(float(row[2].toDouble()), vessel[press].lon);
    EXPECT_EQ(row[3].toString(), shown);

    const QPoint box = test::TitleBarButton(*sub, QStyle::SC_TitleBarCloseButton);
    ASSERT_FALSE(box.isNull());
    if (press == 0) pointer = sub->mapTo(area, box);
    const QPoint under = sub->mapFrom(area, pointer);
    ASSERT_EQ(test::TitleBarButton(*sub, QStyle::SC_TitleBarCloseButton), under) << "opened elsewhere";
    test::ClickWithoutMove(*sub, under);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mobFrame(), nullptr) << "the close box took no click";
    EXPECT_EQ(shared().mainwin.MobLat, 0);
  }
  shared().db.MainDb.reset();
  db->Close();
}

}  // namespace
}  // namespace bw
