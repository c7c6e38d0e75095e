// The anchor watch: the range it accepts, the check that raises the alarm, the picture,
// and the window driven as a user drives it, with the sounds and beeps it makes recorded.
#include "guidance/anchorwatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/gps.h"
#include "fixclock.h"
#include "guidance/alarmsound.h"
#include "guidance/gpswatch.h"
#include "guidancetestsupport.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "platform/comm/commcontrol.h"
#include "platform/sound/sound.h"
#include "platform/ui/messagebox.h"
#include "store/settings/loadsettings.h"
#include "store/state/navwriter.h"
#include "tests/app/appwindow.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"
#include "texts/alarm_texts.h"

namespace bw {
namespace {

// One minute of latitude is one nautical mile on the sailing's sphere.
constexpr double kMinute = 1.0 / 60.0;

TEST(AnchorRange, RefusesWhatIsNoRangeAndConvertsToNauticalMiles) {
  struct Case {
    const char* text;
    double factor;
    std::optional<double> nm;
  } cases[] = {
      {"0.07", 1, 0.07},        {"1.852", 1.852, 1.0},      {"1.15078", 1.15078, 1.0},
      {"0", 1, std::nullopt},   {"0.000", 1, std::nullopt}, {"-0.5", 1, std::nullopt},
      {"abc", 1, std::nullopt}, {"", 1, std::nullopt},      {"1e999", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = AnchorRangeFromText(QLatin1String(c.text), c.factor);
    ASSERT_EQ(got.has_value(), c.nm.has_value());
    if (got) EXPECT_NEAR(*got, *c.nm, 1e-12);
  }
}

TEST(AnchorCheck, AlarmOnlyBeyondTheRangeAndWithTheBoxTicked) {
  const float anchorLat = 52.0f, anchorLon = 4.0f;
  // The vessel due south of the anchor by the given minutes of latitude.
  const auto at = [&](double minutes, double range, bool ticked) {
    return CheckAnchor(anchorLat, anchorLon, float(anchorLat - minutes * kMinute), anchorLon, range, ticked);
  };
  EXPECT_FALSE(at(0.06, 0.07, true).alarm);
  EXPECT_TRUE(at(0.08, 0.07, true).alarm);
  EXPECT_FALSE(at(0.08, 0.07, false).alarm);
  const AnchorCheck away = at(0.08, 0.07, true);
  EXPECT_NEAR(away.distance, 0.08, 2e-4);   // single-precision positions
  EXPECT_NEAR(away.courseTrue, 0.0, 1e-6);  // the anchor lies north
  // Exactly at the range: no alarm; the distance has to be greater.
  EXPECT_FALSE(at(0.08, away.distance, true).alarm);
  EXPECT_TRUE(at(0.08, std::nextafter(away.distance, 0.0), true).alarm);
  // At the anchor itself.
  const AnchorCheck here = at(0, 0.07, true);
  EXPECT_EQ(here.distance, 0.0);
  EXPECT_FALSE(here.alarm);
}

TEST(AnchorCheck, VesselMarkLiesOppositeTheBearingOnTheCircleAtTheRange) {
  struct Case {
    double course, distance, range;
    double x, y;
  } cases[] = {
      {0, 0.07, 0.07, 0, 50},      // anchor north: the vessel below the centre, on the edge
      {90, 0.07, 0.07, -50, 0},    // anchor east: the vessel to the left
      {180, 0.035, 0.07, 0, -25},  // half the range to the south anchor: half way up
      {270, 0.14, 0.07, 100, 0},   // twice the range: outside the circle, not clipped
      {45, 0, 0.07, 0, 0},         // at the anchor: the centre
  };
  for (const Case& c : cases) {
    const QPointF p = VesselMarkOffset(c.course, c.distance, c.range, 50, 50);
    EXPECT_NEAR(p.x(), c.x, 1e-9) << c.course;
    EXPECT_NEAR(p.y(), c.y, 1e-9) << c.course;
  }
}

class AnchorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshGuidanceState();
    Measured(shared().nav).CurrentLat = 52.0f;
    Measured(shared().nav).CurrentLon = 4.0f;
    RecordFix(shared().nav, FixCurrencyNow());
    w = std::make_unique<gpswatch>();
    w->show();
  }
  void TearDown() override {
    w.reset();
    resetShared();
  }
  template <typename T = QWidget>
  T* c(const char* name) {
    auto* x = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(x, nullptr) << name;
    return x;
  }
  QString text(const char* name) { return c<QLabel>(name)->text(); }
  QTimer* timer(const char* name) { return w->findChild<QTimer*>(QLatin1String(name)); }
  void typeRange(const QString& v) {
    auto* f = c<QLineEdit>("range");
    f->setFocus();
    QApplication::processEvents();  // the field selects its text once the focus is in
    f->selectAll();
    QTest::keyClicks(f, v);
  }
  // On the box itself: the check box takes only clicks on its box and caption.
  void clickAlarmBox() {
    auto* box = c<QCheckBox>("alarm");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  }
  void clickOk() { QTest::mouseClick(c<QPushButton>("ok"), Qt::LeftButton); }
  void vesselSouth(double minutes) { Measured(shared().nav).CurrentLat = float(52.0 - minutes * kMinute); }
  QPointF markOffset() {
    const QPointF centre = QRectF(c("Shape1")->geometry()).center();
    return QRectF(c("Shape2")->geometry()).center() - centre;
  }

  std::unique_ptr<gpswatch> w;
};

TEST_F(AnchorWindow, OpensOnTheVesselsPositionWithTheStoredRange) {
  EXPECT_EQ(w->windowTitle(), "Anchor watch");
  EXPECT_EQ(c<QLineEdit>("range")->text(), "0.070");
  EXPECT_EQ(text("measure"), "Nm");
  EXPECT_TRUE(c<QCheckBox>("alarm")->isChecked());
  EXPECT_FALSE(text("position").isEmpty());
  EXPECT_TRUE(text("distance").isEmpty());
  EXPECT_FALSE(timer("Timer1")->isActive());
  EXPECT_FALSE(shared().mainwin.menuEnabled("c_anchor"));
  w->close();
  w.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("c_anchor"));
}

TEST_F(AnchorWindow, NoRangeForZeroAndTheRangeNamedForNegativeOrText) {
  ui::ScopedRecordingSink messages;
  // The range named leaves 0 out, which has the window's own words; a range kept as 0.000
  // would be refused at the next start, and is refused now.
  const char* const range = "Range must be a number from 0.001 to 9999.";
  const std::pair<const char*, const char*> cases[] = {{"0", "No range"},  {"0.000", "No range"}, {"0.0001", range},
                                                       {"0.00049", range}, {"-0.5", range},       {"-1", range},
                                                       {"abc", range},     {"", range},           {"9999.01", range}};
  for (const auto& [typed, message] : cases) {
    SCOPED_TRACE(typed);
    messages.clear();
    typeRange(QLatin1String(typed));
    clickOk();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.lastText(), message);
    EXPECT_FALSE(timer("Timer1")->isActive());
    EXPECT_TRUE(c<QPushButton>("ok")->isEnabled());
  }
  EXPECT_FLOAT_EQ(shared().settings.AnchorWatch, 0.07f);
}

TEST_F(AnchorWindow, AlarmWhenTheVesselDriftsBeyondTheRangeAndSoundsUntilAcknowledged) {
  sound::ScopedRecordingSound sounds;
  ui::ScopedRecordingSink messages;
  test::ScopedFlashCount flashes;
  typeRange(QStringLiteral("0.1"));
  clickOk();
  EXPECT_TRUE(timer("Timer1")->isActive());
  EXPECT_FALSE(c<QPushButton>("ok")->isEnabled());
  EXPECT_FALSE(c<QLineEdit>("range")->isEnabled());
  EXPECT_FLOAT_EQ(shared().settings.AnchorWatch, 0.1f);

  // Drifting towards the range: no alarm yet.
  for (double minutes : {0.0, 0.05, 0.099}) {
    vesselSouth(minutes);
    w->Timer1_Timer();
    EXPECT_FALSE(timer("Timer2")->isActive()) << minutes;
    EXPECT_FALSE(timer("Timer3")->isActive()) << minutes;
  }
  EXPECT_EQ(text("bearing_t"), QStringLiteral("0.0° T"));
  EXPECT_EQ(text("distance"), QStringLiteral("0.10 Nm"));

  // Beyond it: flasher and the 5-second sound, no beeps while sounds are on.
  vesselSouth(0.12);
  w->Timer1_Timer();
  ASSERT_TRUE(timer("Timer2")->isActive());
  ASSERT_TRUE(timer("Timer3")->isActive());
  EXPECT_EQ(timer("Timer2")->interval(), 200);
  EXPECT_EQ(timer("Timer3")->interval(), 5000);
  EXPECT_TRUE(sounds.played.empty());  // the first sound comes 5 s after the alarm starts
  QTest::qWait(450);
  EXPECT_GE(flashes.flashes, 1);
  EXPECT_EQ(messages.beeps, 0);
  w->alarmSignal()->soundTick();
  w->alarmSignal()->soundTick();
  EXPECT_EQ(sounds.played, (std::vector<QString>{"ANCHOR.WAV", "ANCHOR.WAV"}));

  // Acknowledged by clearing the box: quiet at the next check, though still out of range.
  clickAlarmBox();
  EXPECT_FALSE(c<QCheckBox>("alarm")->isChecked());
  w->Timer1_Timer();
  EXPECT_FALSE(timer("Timer2")->isActive());
  EXPECT_FALSE(timer("Timer3")->isActive());
  const int flashed = flashes.flashes;
  QTest::qWait(450);
  EXPECT_EQ(flashes.flashes, flashed);
  EXPECT_EQ(sounds.played.size(), 2u);

  // Ticked again while still outside: the alarm comes back; back inside it ends by itself.
  clickAlarmBox();
  w->Timer1_Timer();
  EXPECT_TRUE(timer("Timer2")->isActive());
  vesselSouth(0.02);
  w->Timer1_Timer();
  EXPECT_FALSE(timer("Timer2")->isActive());
  EXPECT_FALSE(timer("Timer3")->isActive());
}

TEST_F(AnchorWindow, WithSoundsOffItBeepsAndPlaysNothing) {
  sound::ScopedRecordingSound sounds;
  ui::ScopedRecordingSink messages;
  test::ScopedFlashCount flashes;
  shared().settings.SoundEnabled = 0;
  typeRange(QStringLiteral("0.05"));
  clickOk();
  vesselSouth(0.2);
  w->Timer1_Timer();
  EXPECT_TRUE(timer("Timer2")->isActive());
  EXPECT_FALSE(timer("Timer3")->isActive());
  w->alarmSignal()->flasherTick();
  w->alarmSignal()->flasherTick();
  EXPECT_EQ(messages.beeps, 2);
  EXPECT_EQ(flashes.flashes, 2);
  EXPECT_TRUE(sounds.played.empty());
}

TEST_F(AnchorWindow, AnEmptyAnchorSoundFlashesWithoutSoundOrBeep) {
  sound::ScopedRecordingSound sounds;
  ui::ScopedRecordingSink messages;
  shared().settings.SoundAnchor.clear();
  typeRange(QStringLiteral("0.05"));
  clickOk();
  vesselSouth(0.2);
  w->Timer1_Timer();
  w->alarmSignal()->flasherTick();
  w->alarmSignal()->soundTick();
  EXPECT_EQ(messages.beeps, 0);
  EXPECT_TRUE(sounds.played.empty());
}

TEST_F(AnchorWindow, AUnitChangeMovesNeitherTheCircleNorTheAlarm) {
  typeRange(QStringLiteral("0.1"));
  clickOk();
  vesselSouth(0.099);  // just inside the circle's edge
  w->Timer1_Timer();
  const QPointF before = markOffset();
  EXPECT_NEAR(before.x(), 0, 1);
  EXPECT_NEAR(before.y(), 0.99 * c("Shape1")->height() / 2.0, 1.5);
  EXPECT_FALSE(timer("Timer2")->isActive());

  auto& s = shared().settings;
  s.Units = QStringLiteral("Km");
  s.UnitFactor = 1.852f;
  w->Timer1_Timer();
  EXPECT_EQ(text("measure"), "Km");
  EXPECT_EQ(text("distance"), QStringLiteral("0.18 Km"));
  EXPECT_EQ(c<QLineEdit>("range")->text(), "0.185");
  EXPECT_FLOAT_EQ(s.AnchorWatch, 0.1f);
  EXPECT_FALSE(timer("Timer2")->isActive());
  EXPECT_NEAR((markOffset() - before).manhattanLength(), 0, 1);
}

TEST_F(AnchorWindow, AMinimisedWindowIsRestoredByTheAlarm) {
  typeRange(QStringLiteral("0.05"));
  clickOk();
  w->showMinimized();
  vesselSouth(0.2);
  w->Timer1_Timer();
  EXPECT_FALSE(w->isMinimized());
}

// The anchor watch that the menu item opened in the main window's area.
gpswatch* OpenAnchorWatch(test::AppWindow& f) {
  f.click(QStringLiteral("c_anchor"));
  for (QMdiSubWindow* sub : f.w->mdiArea()->subWindowList())
    if (auto* x = qobject_cast<gpswatch*>(sub->widget())) return x;
  return nullptr;
}

// A range typed over the field's text and Ok, as the user starts the watch.
void StartWatch(gpswatch& w, const QString& range) {
  auto* field = w.findChild<QLineEdit*>(QStringLiteral("range"));
  field->setFocus();
  QApplication::processEvents();
  field->selectAll();
  QTest::keyClicks(field, range);
  QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
}

// A range the field takes is kept in the settings so that the next start reads it back and
// the window takes it again as it shows it; one too small to be kept is refused at once with
// the range named. In each unit.
TEST(AnchorWindowRange, WhatIsTakenIsTakenAgainAfterARestart) {
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  const std::pair<const char*, double> units[] = {{"Nm", 1.0}, {"M", 1.15078}, {"Km", 1.852}};
  for (const auto& [unit, factor] : units)
    for (const char* typed : {"0.0001", "0.0004", "0.0006", "0.001", "0.0014"}) {
      SCOPED_TRACE(testing::Message() << unit << " " << typed);
      test::FreshGuidanceState();
      shared().settings.Units = QLatin1String(unit);
      shared().settings.UnitFactor = float(factor);
      Measured(shared().nav).CurrentLat = 52.0f;
      Measured(shared().nav).CurrentLon = 4.0f;
      RecordFix(shared().nav, FixCurrencyNow());
      messages.clear();
      {
        gpswatch w;
        w.show();
        StartWatch(w, QLatin1String(typed));
        if (!messages.messages.empty()) {
          EXPECT_EQ(messages.lastText(), "Range must be a number from 0.001 to 9999.");
          EXPECT_FALSE(w.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
          EXPECT_LT(QString::fromLatin1(typed).toDouble(), 0.001) << "the least range is taken";
          continue;
        }
        ASSERT_TRUE(w.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
      }
      ASSERT_TRUE(settings::SaveSettings());
      shared().settings.AnchorWatch = 0;
      settings::LoadSettings();
      ASSERT_GT(shared().settings.AnchorWatch, 0.f) << "kept as no range";
      shared().settings.Units = QLatin1String(unit);
      shared().settings.UnitFactor = float(factor);
      gpswatch again;
      again.show();
      const QString shown = again.findChild<QLineEdit*>(QStringLiteral("range"))->text();
      StartWatch(again, shown);
      EXPECT_TRUE(messages.messages.empty()) << shown.toStdString() << ": " << messages.lastText().toStdString();
      EXPECT_TRUE(again.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    }
}

// Opened from the menu before the receiver has a fix, or with one left from a source that
// stopped: the anchor is the first fix that comes, and only drifting from it raises the alarm.
TEST(AnchorWatchFromTheMenu, TakesTheAnchorAtTheFirstFixAfterOpening) {
  const struct {
    const char* name;
    float lat, lon;
    int fixAgeSeconds;  // < 0: no fix since start-up
    bool okBeforeFix;
  } cases[] = {
      {"no fix yet", 0, 0, -1, true},
      {"a stale fix far away", 10.5f, -20.25f, 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::AppWindow f;
    f.w->show();
    nmea::NmeaInput& input = *f.w->input();
    test::ListenForRmc();
    auto& nav = shared().nav;
    Measured(nav).CurrentLat = c.lat;
    Measured(nav).CurrentLon = c.lon;
    if (c.fixAgeSeconds >= 0) nav.Fix.Stamp = FixCurrencyNow().addSecs(-c.fixAgeSeconds);

    nmea::SimulatedVessel v;
    v.latitude = 50.25;
    v.longitude = -4.5;
    v.speed = 0;
    nmea::SimulatorClock clock;
    clock.localNow = QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0));
    auto receive = [&] {
      test::ReceiveRmc(input, v, clock);
      clock.localNow = clock.localNow.addSecs(1);
    };

    gpswatch* w = OpenAnchorWatch(f);
    ASSERT_NE(w, nullptr);
    auto* position = w->findChild<QLabel*>(QStringLiteral("position"));
    auto* distance = w->findChild<QLabel*>(QStringLiteral("distance"));
    auto* flasher = w->findChild<QTimer*>(QStringLiteral("Timer2"));
    auto* vesselMark = w->findChild<QWidget*>(QStringLiteral("Shape2"));
    EXPECT_FALSE(w->anchorKnown());
    EXPECT_EQ(position->text(), AnchorWaitingForFixText());
    EXPECT_FALSE(vesselMark->isVisible()) << "no vessel in the circle before its first fix";
    auto startWatch = [&] {
      StartWatch(*w, QStringLiteral("0.05"));
      ASSERT_TRUE(w->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    };

    if (c.okBeforeFix) {
      startWatch();
      w->Timer1_Timer();
      EXPECT_FALSE(w->anchorKnown());
      EXPECT_FALSE(flasher->isActive());
      EXPECT_TRUE(distance->text().isEmpty());
      receive();
      w->Timer1_Timer();
    } else {
      receive();
      // The window looks for the fix on its own, before the watch is started.
      for (int i = 0; i < 50 && !w->anchorKnown(); ++i) QTest::qWait(100);
      startWatch();
    }
    ASSERT_TRUE(w->anchorKnown());
    EXPECT_TRUE(vesselMark->isVisible());
    EXPECT_NEAR(w->AnchorLat, 50.25, 1e-5);
    EXPECT_NEAR(w->AnchorLon, -4.5, 1e-5);
    EXPECT_NE(position->text(), AnchorWaitingForFixText());
    EXPECT_FALSE(position->text().isEmpty());

    // Swinging round the anchor within the range: quiet.
    for (double north : {0.02, -0.03, 0.04}) {
      v.latitude = 50.25 + north * kMinute;
      receive();
      w->Timer1_Timer();
      EXPECT_FALSE(flasher->isActive()) << north;
    }
    EXPECT_EQ(distance->text(), QStringLiteral("0.04 Nm"));
    EXPECT_NEAR(w->AnchorLat, 50.25, 1e-5);  // the anchor stays where it was taken

    // Dragging beyond it: the alarm.
    v.latitude = 50.25 - 0.08 * kMinute;
    receive();
    w->Timer1_Timer();
    EXPECT_TRUE(flasher->isActive());
    EXPECT_EQ(distance->text(), QStringLiteral("0.08 Nm"));
    w->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  }
}

// A receiver at 1 Hz on a serial port whose cable is cut while the skipper sleeps at anchor:
// the port stays open and nothing arrives. Once the fix is no longer current the watch
// wakes him as for a drag and says the position is lost; fixes coming back end it.
TEST(AnchorWatchFromTheMenu, ASilentReceiverRaisesTheAlarmUntilItsFixesComeBack) {
  test::AppWindow f;
  f.w->show();
  test::ScopedFixClock clock;
  sound::ScopedRecordingSound sounds;
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  test::ListenForRmc();
  auto& st = shared().settings;
  st.SoundEnabled = -1;
  st.SoundAnchor = QStringLiteral("ANCHOR.WAV");
  test::ReceiverOnPort(st, 41, pty);
  nmea::NmeaInput& input = *f.w->input();
  ASSERT_TRUE(input.StartCommunication()) << f.sink.lastText().toStdString();
  auto& nav = shared().nav;

  // One receiver's second a second; `north` in nautical miles from the anchor at 50°15' N
  // 4°30' W.
  int second = 0;
  const auto fix = [&](double north) {
    const QString minutes = QString::number(15.0 + north, 'f', 4).rightJustified(7, QLatin1Char('0'));
    QString rmc = QStringLiteral("$GPRMC,%1,A,50%2,N,00430.0000,W,0.1,0.0,010624,,,A")
                      .arg(QTime(3, 0).addSecs(second++).toString(QStringLiteral("hhmmss")), minutes);
    const int before = nav.SentenceCount[SlotRMC];
    ASSERT_TRUE(pty.write(test::RmcSecond(rmc)));
    ASSERT_TRUE(test::waitUntil([&] { return nav.SentenceCount[SlotRMC] > before; }));
    clock.advance(1);
  };
  for (int i = 0; i < 3; ++i) fix(0);
  ASSERT_TRUE(FixIsCurrent());

  gpswatch* w = OpenAnchorWatch(f);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->anchorKnown());
  const auto child = [&](const char* name) { return w->findChild<QWidget*>(QLatin1String(name)); };
  auto* distance = w->findChild<QLabel*>(QStringLiteral("distance"));
  auto* bearing = w->findChild<QLabel*>(QStringLiteral("bearing_t"));
  auto* flasher = w->findChild<QTimer*>(QStringLiteral("Timer2"));
  StartWatch(*w, QStringLiteral("0.05"));
  const QString caption = w->windowTitle();

  fix(0.01);
  w->Timer1_Timer();
  EXPECT_EQ(distance->text(), QStringLiteral("0.01 Nm"));
  EXPECT_FALSE(flasher->isActive());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "the cable cut" : "cut again after the fixes came back");
    // Silent: the last fix stays current for its pace of a second and ten more.
    clock.advance(9);
    w->Timer1_Timer();
    EXPECT_FALSE(flasher->isActive());
    EXPECT_EQ(distance->text(), QStringLiteral("0.01 Nm"));
    clock.advance(3);
    w->Timer1_Timer();
    EXPECT_TRUE(flasher->isActive());
    EXPECT_TRUE(w->findChild<QTimer*>(QStringLiteral("Timer3"))->isActive());  // the anchor sound
    EXPECT_EQ(distance->text(), AnchorPositionLostText());
    EXPECT_TRUE(bearing->text().isEmpty());
    EXPECT_EQ(w->windowTitle(), AnchorPositionLostCaption(caption));
    EXPECT_FALSE(child("Shape2")->isVisible());  // no vessel in the circle: its place is not known
    // Forty seconds of silence change nothing.
    clock.advance(28);
    w->Timer1_Timer();
    EXPECT_TRUE(flasher->isActive());

    // Fixes again, inside the range: the watch goes on as before.
    fix(0.02);
    w->Timer1_Timer();
    EXPECT_FALSE(flasher->isActive());
    EXPECT_EQ(distance->text(), QStringLiteral("0.02 Nm"));
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_TRUE(child("Shape2")->isVisible());
    fix(0.01);
    w->Timer1_Timer();
  }

  // With the alarm box cleared the loss is shown but not sounded; a drag after the fixes
  // came back is an alarm again once the box is ticked.
  auto* box = w->findChild<QCheckBox*>(QStringLiteral("alarm"));
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  clock.advance(12);
  w->Timer1_Timer();
  EXPECT_EQ(distance->text(), AnchorPositionLostText());
  EXPECT_FALSE(flasher->isActive());
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  fix(0.24);
  w->Timer1_Timer();
  EXPECT_TRUE(flasher->isActive());
  EXPECT_EQ(distance->text(), QStringLiteral("0.24 Nm"));
  w->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  input.StopCommunication();
}

// Receivers on a serial port at their own pace, a fix a second or one every 15 or 30 s, each
// fix sent as RMC alone or as RMC, GGA (and GLL) of one time in one burst. From the second fix
// on (before it no pace is known, and a fix is current for 10 s) the watch never says the
// position is lost; once the receiver falls silent it says so 10 s beyond the receiver's pace.
TEST(AnchorWatchFromTheMenu, ReceiversAtTheirOwnPaceAreLostOnlyOnceTheyStop) {
  test::AppWindow f;
  f.w->show();
  test::ScopedFixClock clock;
  sound::ScopedRecordingSound sounds;
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  test::ListenForRmc();
  auto& st = shared().settings;
  st.SoundEnabled = 0;
  st.NmeaInMatrix[size_t(SlotGGA)][0] = 1;
  st.NmeaInMatrix[size_t(SlotGLL)][0] = 1;
  test::ReceiverOnPort(st, 41, pty);
  nmea::NmeaInput& input = *f.w->input();
  auto& nav = shared().nav;

  const struct {
    int pace;       // seconds between fixes
    int sentences;  // RMC; RMC and GGA; RMC, GGA and GLL
  } cases[] = {{1, 1}, {1, 3}, {15, 1}, {15, 2}, {15, 3}, {30, 1}, {30, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("a fix every %1 s in %2 sentences").arg(c.pace).arg(c.sentences).toStdString());
    ASSERT_TRUE(input.StartCommunication()) << f.sink.lastText().toStdString();
    QTime utc(3, 0);
    const auto fix = [&] {
      const auto before = nav.SentenceCount;
      ASSERT_TRUE(pty.write(test::FixBurst(utc, 50.25, -4.5, c.sentences)));
      ASSERT_TRUE(test::waitUntil([&] {
        return nav.SentenceCount[SlotRMC] > before[SlotRMC] &&
               (c.sentences < 2 || nav.SentenceCount[SlotGGA] > before[SlotGGA]) &&
               (c.sentences < 3 || nav.SentenceCount[SlotGLL] > before[SlotGLL]);
      }));
    };
    fix();
    gpswatch* w = OpenAnchorWatch(f);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->anchorKnown());
    StartWatch(*w, QStringLiteral("0.05"));
    auto* distance = w->findChild<QLabel*>(QStringLiteral("distance"));

    for (int t = 1; t <= 4 * c.pace; ++t) {
      clock.advance(1);
      utc = utc.addSecs(1);
      if (t % c.pace == 0) fix();
      w->Timer1_Timer();
      if (t >= c.pace) EXPECT_EQ(distance->text(), QStringLiteral("0.00 Nm")) << "at " << t << " s";
    }
    // Silent with the port open.
    clock.advance(c.pace + 9.5);
    w->Timer1_Timer();
    EXPECT_EQ(distance->text(), QStringLiteral("0.00 Nm"));
    clock.advance(1);
    w->Timer1_Timer();
    EXPECT_EQ(distance->text(), AnchorPositionLostText());
    w->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    input.StopCommunication();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace bw
