// The simulation window driven as a user would: opening, Start and Adjust, the tick that
// feeds the dispatcher, sliders, the waypoint list, closing, the repeater port, and a
// recorded minute of its output read back by GPSBabel and by gpsd's decoder.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <cmath>
#include <map>

#include "geodesy/position.h"
#include "nmea/fixcurrency.h"
#include "nmea/gpssimul.h"
#include "nmeatestsupport.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "testsupport.h"

namespace bw {
namespace {

// Drives the simulation window through its own fields and click handlers, and checks what reaches
// the vessel, the dispatcher and outside readers. Once ok_Click() has started a run,
// Timer1_Timer() leaves a second's sentences in shared().nav.PortBuffer[0], and
// input.DispatcherPass() must follow to turn them into measured values and counts. The window, the
// dispatcher and the tests meet in shared(), so settings and leftovers are planted there before
// the step under test. Time comes from the fixture's own clock, which has to be moved on before
// the timer handler runs.
class SimulatorWindow : public ::testing::Test {
 protected:
  // With LocalTime 0 the UTC in the sentences equals the digits of the test clock, which the time
  // checks below rely on. The PlanSpeed of 6 is what the speed field shows as "6.0" on opening.
  SimulatorWindow() {
    shared().mainwin.CommOn = false;
    shared().settings.PlanSpeed = 6;
    shared().settings.PositionDecimals = 3;
    shared().settings.LocalTime = 0;
  }
  test::ScopedHome home;
  test::FreshNmeaState fresh_;
  ui::ScopedRecordingSink messages;
  // The windows hold a pointer to this input. They are locals of the test bodies, so they are gone
  // before the fixture destroys it.
  nmea::NmeaInput input;
  QDateTime now{QDate(2018, 8, 20), QTime(9, 47, 37)};

  // The clock is a lambda that reads now at each call, so moving now in a test reaches a window
  // that is already open.
  std::unique_ptr<gpssimul> open() {
    auto w = std::make_unique<gpssimul>(nullptr, &input);
    w->setClock([this] { return now; });
    return w;
  }
  // The lookup goes by object name and type together. A miss is recorded with the name before the
  // caller uses the pointer, so a wrong name can be told from a wrong value.
  template <typename T>
  static T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static void setText(QWidget* w, const char* field, const QString& text) { child<QLineEdit>(w, field)->setText(text); }
  // One tick whose sentences the dispatcher then takes, as the two timers would.
  void tick(gpssimul& w) {
    // The clock moves first, so the sentences carry the new second: from 09:47:37 the first tick
    // writes 094738. The dispatcher comes last because it takes what the timer handler has just
    // put in the buffer.
    now = now.addSecs(1);
    w.Timer1_Timer();
    input.DispatcherPass();
  }
};

TEST_F(SimulatorWindow, OpensAtTheDesignedPositionWithTheCourseItKnows) {
  // A course over ground of now: the receiver's last one would not be.
  Measured(shared().nav).Cog = 123.5f;
  // Only the course over ground gets a time stamp here. The heading of 200 set next has none, so
  // it does not count as current and the window must show 123.5.
  RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());
  Measured(shared().nav).HeadingTrue = 200;
  auto w = open();
  auto* pos = child<position>(w.get(), "Position1");
  EXPECT_DOUBLE_EQ(pos->latitude(), 50);
  EXPECT_DOUBLE_EQ(pos->longitude(), 0);
  EXPECT_EQ(child<QLineEdit>(w.get(), "course")->text(), QStringLiteral("123.5"));
  EXPECT_EQ(child<QLineEdit>(w.get(), "speed")->text(), QStringLiteral("6.0"));
  EXPECT_EQ(child<QLabel>(w.get(), "measure")->text(), QStringLiteral("Kts"));
  EXPECT_EQ(child<QPushButton>(w.get(), "ok")->text(), QStringLiteral("&Ok"));
  // These inputs would compete with the simulator, so they are barred while the window is open;
  // the closing test checks that the same five come back.
  for (const char* item : {"t_simulate", "c_start", "c_telephone", "t_input", "t_output"})
    EXPECT_FALSE(shared().mainwin.menuEnabled(QLatin1String(item))) << item;
  EXPECT_FALSE(w->Timer1()->isActive());
  // Destroyed explicitly, because w = open() alone would build the second window while the first
  // still lived.
  w.reset();
  // With a current heading, it is the better course; a known position is the start. The
  // heading comes from a receiver started after the simulator closed.
  const QDateTime received = FixCurrencyNow();
  // One instant serves as both the start of the source and the stamp of the heading, so the
  // heading does not date from before its receiver.
  StartFixSource(shared().nav, false, received);
  RecordValue(shared().nav, shared().nav.HeadingTruePace, received);
  Measured(shared().nav).CurrentLat = 52.25f;
  Measured(shared().nav).CurrentLon = -4.5f;
  w = open();
  EXPECT_EQ(child<QLineEdit>(w.get(), "course")->text(), QStringLiteral("200"));
  EXPECT_NEAR(child<position>(w.get(), "Position1")->latitude(), 52.25, 1e-4);
  EXPECT_NEAR(child<position>(w.get(), "Position1")->longitude(), -4.5, 1e-4);
}

TEST_F(SimulatorWindow, StartFeedsTheDispatcherLikeAReceiver) {
  // With kilometres as the display unit, the 18.52 typed below is divided by 1.852 and sails as 10
  // knots; the sentences and Sog are in knots, the field and the label stay in km/h.
  shared().settings.Units = QStringLiteral("Km");
  shared().settings.UnitFactor = 1.852f;
  // Leftovers of an earlier input: a count and an unread sentence. Start must drop both, or the
  // old heading would be handled together with the first simulated sentences.
  shared().nav.SentenceCount[SlotGGA] = 9;
  shared().nav.PortBuffer[0] = QStringLiteral("$GPHDT,1.0,T\r\n");
  auto w = open();
  setText(w.get(), "course", QStringLiteral("0"));
  setText(w.get(), "speed", QStringLiteral("18.52"));
  // Against the magnetic heading of 0, seen as 0.0,M in the VHW sentence below, 350 to starboard
  // folds to 360 - 350 = 10 degrees to port.
  setText(w.get(), "wind_h", QStringLiteral("350"));
  w->ok_Click();
  ASSERT_TRUE(w->running()) << messages.lastText().toStdString();
  EXPECT_TRUE(shared().mainwin.CommOn);
  EXPECT_TRUE(input.rectimer()->isActive());
  EXPECT_EQ(shared().nav.SentenceCount[SlotGGA], 0);
  EXPECT_FALSE(shared().nav.PortBuffer[0].contains(QLatin1String("HDT")));
  EXPECT_EQ(child<QPushButton>(w.get(), "ok")->text(), QStringLiteral("&Adjust"));
  EXPECT_FALSE(child<QPushButton>(w.get(), "ok")->isEnabled());
  EXPECT_EQ(child<QPushButton>(w.get(), "cancel")->text(), QStringLiteral("&Stop"));
  EXPECT_TRUE(child<position>(w.get(), "Position1")->Locked());
  EXPECT_FALSE(child<QComboBox>(w.get(), "wplist")->isEnabled());
  EXPECT_EQ(child<QLabel>(w.get(), "Label15")->text(), QStringLiteral("18.5Km/h"));
  // An hour's interval and a stopped dispatcher timer keep either from firing during the test, so
  // the counts come from the calls made by hand.
  w->Timer1()->setInterval(3600 * 1000);
  input.rectimer()->stop();

  // Emptied so that the label checked after the tick can only have been set by the tick.
  shared().mainwin.InputLabel.clear();
  tick(*w);
  const NavigationState& n = shared().nav;
  EXPECT_EQ(shared().mainwin.InputLabel, QStringLiteral("Simul"));
  // Exactly one of each and no errors: the sentences were made once, taken once, and passed the
  // reader's checks.
  for (SentenceSlot slot : {SlotRMC, SlotMTW, SlotVHW, SlotVWR, SlotMMB, SlotDBT}) {
    EXPECT_EQ(n.SentenceCount[slot], 1) << slot;
    EXPECT_EQ(n.SentenceErrors[slot], 0) << slot;
  }
  // 18.52 km/h is 10 knots.
  EXPECT_FLOAT_EQ(Measured(n).Sog, 10.0f);
  EXPECT_FLOAT_EQ(Measured(n).Pressure, 1013.0f);  // the designed 1013 mbar comes back as such
  // One second at 10 knots is 10 / 3600 of a minute of latitude, about 4.6e-5 degree. The
  // tolerance is under half of that, so a vessel that stood still would fail, while the rounding
  // to three decimals of a minute, at most 8.3e-6 degree, passes.
  EXPECT_NEAR(Measured(n).CurrentLat, 50 + 10.0 / 3600 / 60, 2e-5);
  EXPECT_NEAR(Measured(n).WindAngle, 10, 1e-4);
  EXPECT_EQ(Measured(n).WindSide, QStringLiteral("L"));
  // value(0) gives an empty string when no VHW was kept, so the check below fails with a message
  // instead of indexing an empty list. The comparison stops at the "*" and leaves the checksum to
  // the dispatcher's error count.
  const QString last = n.LastSentences.filter(QStringLiteral("$GPVHW")).value(0);
  EXPECT_TRUE(last.startsWith(QLatin1String("$GPVHW,0.0,T,0.0,M,10.0,N,18.5,K*"))) << last.toStdString();
  // The speed field is rewritten with the running speed, in the display unit.
  EXPECT_EQ(child<QLineEdit>(w.get(), "speed")->text(), QStringLiteral("18.52"));
}

// The upper end belongs to the range: 360.1 is refused and 360 starts the simulation.
TEST_F(SimulatorWindow, CourseAboveThreeSixtyIsRefusedAndStartsNothing) {
  auto w = open();
  setText(w.get(), "course", QStringLiteral("360.1"));
  w->ok_Click();
  EXPECT_EQ(messages.lastText(), QStringLiteral("Course must be a number from 0 to 360."));
  EXPECT_FALSE(w->running());
  EXPECT_FALSE(input.rectimer()->isActive());
  messages.clear();
  setText(w.get(), "course", QStringLiteral("360"));
  w->ok_Click();
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_TRUE(w->running());
  // On a running simulation the same button is Adjust: the new course replaces the old one without
  // stopping the run.
  setText(w.get(), "course", QStringLiteral("90"));
  w->ok_Click();
  EXPECT_TRUE(w->running());
  EXPECT_EQ(w->vessel().trueCourse, 90);
}

// Sailing at 20 knots, an Adjust with any one field refused names it and changes nothing:
// the simulation sails on at the values it had, and closing still asks first.
TEST_F(SimulatorWindow, ARefusedAdjustLeavesTheSimulationSailingAsItWas) {
  struct Case {
    const char* field;
    const char* typed;
    const char* message;
  };
  // Most rows lie just outside one end of a range, such as 999.01 or -50.1; "abc" and the empty
  // text are no numbers at all. An empty field is refused rather than read as zero.
  const Case cases[] = {
      {"course", "360.1", "Course must be a number from 0 to 360."},
      {"course", "abc", "Course must be a number from 0 to 360."},
      {"course_m", "-1", "Course M must be a number from 0 to 360."},
      {"speed", "abc", "Speed must be a number from 0 to 999."},
      {"speed", "999.01", "Speed must be a number from 0 to 999."},
      {"wind_h", "361", "Apparent wind must be a number from 0 to 360."},
      {"wind_s", "", "Wind speed must be a number from 0 to 999."},
      {"temp", "-50.1", "Temperature must be a number from -50 to 100."},
      {"press", "2000.5", "Pressure must be a number from 0 to 2000."},
      {"depth", "-0.01", "Depth must be a number from 0 to 10000."},
  };
  // In nautical miles with factor 1 the typed 20 is also the speed in knots, so the vessel and Sog
  // can be compared with it directly.
  shared().settings.Units = QStringLiteral("Nm");
  shared().settings.UnitFactor = 1;
  // Each row gets a window of its own, since the refused text stays in its field and would spoil
  // the next Adjust.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
    auto w = open();
    setText(w.get(), "course", QStringLiteral("90"));
    setText(w.get(), "speed", QStringLiteral("20"));
    w->ok_Click();
    ASSERT_TRUE(w->running());
    // A copy, so that it still holds the values from before the refused Adjust when the two are
    // compared.
    const nmea::SimulatedVessel before = w->vessel();
    messages.clear();
    setText(w.get(), c.field, QLatin1String(c.typed));
    w->ok_Click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.lastText(), QLatin1String(c.message));
    EXPECT_EQ(child<QLineEdit>(w.get(), c.field)->text(), QLatin1String(c.typed)) << "kept for correcting";
    EXPECT_TRUE(w->running()) << "the tick goes on";
    EXPECT_TRUE(input.rectimer()->isActive());
    const nmea::SimulatedVessel after = w->vessel();
    EXPECT_EQ(after.trueCourse, 90);
    EXPECT_EQ(after.speed, 20);
    // Course and speed are checked against the typed numbers above; the other six fields must
    // equal what they were, whichever field was refused.
    EXPECT_EQ(std::tie(after.magCourse, after.windDirection, after.windSpeed, after.waterTemp, after.pressure,
                       after.depth),
              std::tie(before.magCourse, before.windDirection, before.windSpeed, before.waterTemp, before.pressure,
                       before.depth));
    // The next tick sails on, due east at 20 knots.
    tick(*w);
    // Due east moves the longitude only. A second at 20 knots to the north would be 9.3e-5 degree,
    // far beyond this tolerance, so a changed course would show.
    EXPECT_NEAR(w->vessel().latitude, before.latitude, 1e-9);
    EXPECT_GT(w->vessel().longitude, before.longitude);
    EXPECT_FLOAT_EQ(Measured(shared().nav).Sog, 20.0f);
    messages.clear();
    // The answer has to be queued before close(), which puts the question while it runs. No keeps
    // the window open; the Yes that follows ends the run, so the next row starts from a closed
    // simulation.
    messages.answers.push_back(ui::Answer::No);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages.lastText(), QStringLiteral("Cancel simulation?"));
    messages.answers.push_back(ui::Answer::Yes);
    EXPECT_TRUE(w->close());
  }
}

TEST_F(SimulatorWindow, NegativeCourseOrSpeedIsRefused) {
  auto w = open();
  // One of the two values is bad in each row, so the message shows which check refused it. -1e-3
  // must be refused although it would round to 0.0, and "9x" although it begins with a digit.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"-10", "5", "Course must be a number from 0 to 360."},
      {"10", "-5", "Speed must be a number from 0 to 999."},
      {"-1e-3", "0", "Course must be a number from 0 to 360."},
      {"10", "9x", "Speed must be a number from 0 to 999."},
      {"10", "", "Speed must be a number from 0 to 999."}};
  for (const auto& [course, speed, message] : cases) {
    messages.clear();
    setText(w.get(), "course", QLatin1String(course));
    setText(w.get(), "speed", QLatin1String(speed));
    w->ok_Click();
    EXPECT_EQ(messages.lastText(), QLatin1String(message)) << course << " " << speed;
    EXPECT_FALSE(w->running());
    EXPECT_EQ(child<QLineEdit>(w.get(), "speed")->text(), QLatin1String(speed));
  }
  // A speed beyond what RMC carries is named with its range and kept for correcting;
  // nothing sails at it.
  setText(w.get(), "course", QStringLiteral("10"));
  // This parses as a number but is far past what a float can hold, so the range has to stop it
  // before it reaches the vessel, whose speed is still 0 at the end.
  setText(w.get(), "speed", QStringLiteral("1e300"));
  messages.clear();
  w->ok_Click();
  EXPECT_EQ(messages.lastText(), QStringLiteral("Speed must be a number from 0 to 999."));
  EXPECT_FALSE(w->running());
  EXPECT_EQ(child<QLineEdit>(w.get(), "speed")->text(), QStringLiteral("1e300"));
  EXPECT_EQ(w->vessel().speed, 0.0f);
}

// The largest values the fields take still make sentences that fit the 82 characters of
// NMEA 0183 and that the program's own input takes back, with the most position decimals.
TEST_F(SimulatorWindow, TheLargestValuesStillMakeSentencesTheInputTakes) {
  // Eight decimals give the longest position fields the tests use. At this precision 89.99999999
  // degrees is 89 degrees and 59.99999940 minutes, which keeps all its digits; with three decimals
  // it would carry to 90 degrees.
  shared().settings.PositionDecimals = 8;
  auto w = open();
  auto* pos = child<position>(w.get(), "Position1");
  pos->setLatitude(-89.99999999);
  pos->setLongitude(-179.99999999);
  pos->InitGrid();
  for (const auto& [field, text] :
       {std::pair{"course", "359.9"}, std::pair{"course_m", "360"}, std::pair{"speed", "999"},
        std::pair{"wind_h", "360"}, std::pair{"wind_s", "999"}, std::pair{"temp", "-50"},
        std::pair{"press", "2000"}, std::pair{"depth", "10000"}})
    setText(w.get(), field, QLatin1String(text));
  // A variation of this size fills both variation fields of the RMC, which stay empty without one,
  // and so lengthens that sentence further.
  shared().nav.NmeaVariation = -179.9f;
  w->ok_Click();
  ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  // Both timers are stopped and the tick is spelled out instead of calling tick(), because the
  // lines must be measured between the timer handler and the dispatcher pass that takes them from
  // the buffer.
  w->Timer1()->stop();
  input.rectimer()->stop();
  now = now.addSecs(1);
  w->Timer1_Timer();
  const QStringList lines = shared().nav.PortBuffer[0].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 6);
  for (const QString& line : lines) EXPECT_LE(line.size(), 82) << line.toStdString();
  input.DispatcherPass();
  const NavigationState& n = shared().nav;
  for (SentenceSlot slot : {SlotRMC, SlotMTW, SlotVHW, SlotVWR, SlotMMB, SlotDBT}) {
    EXPECT_EQ(n.SentenceCount[slot], 1) << slot;
    EXPECT_EQ(n.SentenceErrors[slot], 0) << slot;
  }
  // The values come back whole: neither the sentence's field widths nor the reader cuts 999 or
  // 10000 short.
  EXPECT_FLOAT_EQ(Measured(n).Sog, 999.0f);
  EXPECT_FLOAT_EQ(Measured(n).Depth, 10000.0f);
}

// Start clears the counters but Adjust must not: three ticks count 3 RMC sentences, and the count
// is still 3 after the speed changes to 12.
TEST_F(SimulatorWindow, AdjustKeepsCountersAndSpeedZeroKeepsTheVesselInPlace) {
  auto w = open();
  setText(w.get(), "speed", QStringLiteral("0"));
  w->ok_Click();
  w->Timer1()->setInterval(3600 * 1000);
  input.rectimer()->stop();
  const double lat = w->vessel().latitude, lon = w->vessel().longitude;
  for (int i = 0; i < 3; ++i) tick(*w);
  // Compared exactly, without a tolerance: at speed 0 the position must not drift at all, even by
  // rounding.
  EXPECT_EQ(w->vessel().latitude, lat);
  EXPECT_EQ(w->vessel().longitude, lon);
  EXPECT_EQ(shared().nav.SentenceCount[SlotRMC], 3);
  setText(w.get(), "speed", QStringLiteral("12"));
  // Start disables the button; editing a field is what makes Adjust available again.
  EXPECT_TRUE(child<QPushButton>(w.get(), "ok")->isEnabled());
  w->ok_Click();
  EXPECT_EQ(shared().nav.SentenceCount[SlotRMC], 3);
  EXPECT_FLOAT_EQ(w->vessel().speed, 12);
}

TEST_F(SimulatorWindow, AdjustTabRoundsToTheSlidersAndTheyActAtOnce) {
  auto w = open();
  setText(w.get(), "course_m", QStringLiteral("99.6"));
  setText(w.get(), "speed", QStringLiteral("7.4"));
  w->ok_Click();
  auto* tabs = child<QTabBar>(w.get(), "TabStrip1");
  // The tab is selected before the handler is called, since the handler gets no index of its own.
  tabs->setCurrentIndex(2);
  w->TabStrip1_Click();
  // isVisibleTo() tells whether the frame would show if the window did, so the test does not need
  // the window on screen.
  EXPECT_TRUE(child<QWidget>(w.get(), "Frame3")->isVisibleTo(w.get()));
  EXPECT_FALSE(child<QWidget>(w.get(), "Frame2")->isVisibleTo(w.get()));
  // The sliders hold whole numbers: 99.6 becomes 100 and 7.4 becomes 7. The vessel takes the
  // rounded values too, so it agrees with what the sliders show.
  EXPECT_EQ(child<QSlider>(w.get(), "Slider1")->value(), 100);
  EXPECT_EQ(child<QSlider>(w.get(), "Slider2")->value(), 7);
  EXPECT_FLOAT_EQ(w->vessel().magCourse, 100);
  EXPECT_FLOAT_EQ(w->vessel().speed, 7);
  // Moving the slider sets the vessel, the label and the field in one go, with no ok_Click()
  // between.
  child<QSlider>(w.get(), "Slider2")->setValue(20);
  EXPECT_FLOAT_EQ(w->vessel().speed, 20);
  EXPECT_EQ(child<QLabel>(w.get(), "Label15")->text(), QStringLiteral("20.0 Kts"));
  EXPECT_EQ(child<QLineEdit>(w.get(), "speed")->text(), QStringLiteral("20"));
  // The sliders need no Adjust.
  EXPECT_FALSE(child<QPushButton>(w.get(), "ok")->isEnabled());
  child<QSlider>(w.get(), "Slider1")->setValue(270);
  EXPECT_FLOAT_EQ(w->vessel().magCourse, 270);
  EXPECT_EQ(child<QLabel>(w.get(), "Label7")->text(), QStringLiteral("270.0 °"));
  // Out-of-range fields are held to the sliders' ends.
  tabs->setCurrentIndex(0);
  w->TabStrip1_Click();
  // Adjust would refuse -5, but switching to the slider tab holds it to 0. The speed of 400 is
  // within the field's own range and still ends at 150, where the slider stops. Leaving the tab
  // and coming back is what makes the fields be read again.
  setText(w.get(), "course_m", QStringLiteral("-5"));
  setText(w.get(), "speed", QStringLiteral("400"));
  tabs->setCurrentIndex(2);
  w->TabStrip1_Click();
  EXPECT_EQ(child<QSlider>(w.get(), "Slider1")->value(), 0);
  EXPECT_EQ(child<QSlider>(w.get(), "Slider2")->value(), 150);
}

TEST_F(SimulatorWindow, ClosingAsksWhileRunningAndGivesTheInputBack) {
  auto w = open();
  w->close();  // not running: no question
  EXPECT_TRUE(messages.messages.empty());
  for (const char* item : {"t_simulate", "c_start", "c_telephone", "t_input", "t_output"})
    EXPECT_TRUE(shared().mainwin.menuEnabled(QLatin1String(item))) << item;

  w = open();
  w->ok_Click();
  tick(*w);
  messages.answers.push_back(ui::Answer::No);
  EXPECT_FALSE(w->close());
  EXPECT_EQ(messages.lastText(), QStringLiteral("Cancel simulation?"));
  EXPECT_TRUE(w->running());
  EXPECT_TRUE(input.rectimer()->isActive());

  // Planted so that closing has something to act on: the count must return to 0, while the panel
  // text must survive.
  shared().nav.SentenceCount[SlotVHW] = 5;
  shared().mainwin.PanelPosition = QStringLiteral("N 50");
  messages.answers.push_back(ui::Answer::Yes);
  EXPECT_TRUE(w->close());
  EXPECT_FALSE(w->running());
  EXPECT_FALSE(input.rectimer()->isActive());
  EXPECT_FALSE(shared().mainwin.CommOn);
  // Its label goes with it: the next input (a receiver, a test file) labels itself at once.
  EXPECT_TRUE(shared().mainwin.InputLabel.isEmpty());
  // The position panel stays: with no input it shows where the vessel was last.
  EXPECT_EQ(shared().mainwin.PanelPosition, QStringLiteral("N 50"));
  EXPECT_EQ(shared().nav.SentenceCount[SlotVHW], 0);
  EXPECT_EQ(Measured(shared().nav).Sog, 0);
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("c_start")));
}

TEST_F(SimulatorWindow, WaypointListChoosesTheStartPosition) {
  QTemporaryDir dir;
  auto db = jet::Database::Create(dir.filePath(QStringLiteral("w.mdb")));
  db->ExecuteNative(QStringLiteral(
      "CREATE TABLE Waypoints (Waypoint INTEGER PRIMARY KEY, description TEXT, latitude REAL, longitude REAL)"));
  // The rows are deliberately not in alphabetical order, so the list checked below can only be
  // sorted by its own work.
  db->ExecuteNative(
      QStringLiteral("INSERT INTO Waypoints VALUES (1, 'Texel', 53.0, 4.75), (2, 'Ameland', 53.45, "
                     "5.7), (3, 'Den Helder', 52.96, 4.78)"));
  shared().db.WaypointSql = QStringLiteral("SELECT * FROM Waypoints");
  // The recordset has to be in the shared state before open(), because the list is expected to be
  // filled as soon as the window exists.
  shared().db.WaypointRs = std::shared_ptr<jet::Recordset>(db->OpenRecordset(shared().db.WaypointSql));
  auto w = open();
  auto* list = child<QComboBox>(w.get(), "wplist");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(0), QStringLiteral("Ameland"));
  EXPECT_EQ(list->itemText(2), QStringLiteral("Texel"));
  // Den Helder is at index 1 of the sorted list, but the second row of the table is Ameland at
  // 53.45. The choice must therefore lead to the waypoint itself, not to the record at the same
  // index.
  w->wplist_Click(list->findText(QStringLiteral("Den Helder")));
  EXPECT_NEAR(child<position>(w.get(), "Position1")->latitude(), 52.96, 1e-4);
  EXPECT_NEAR(child<position>(w.get(), "Position1")->longitude(), 4.78, 1e-4);
  w->ok_Click();
  EXPECT_NEAR(w->vessel().latitude, 52.96, 1e-4);
  w.reset();
  // The shared state outlives this test's database, so the recordset is let go here, after the
  // window and before the database and its directory.
  shared().db.WaypointRs.reset();
}

TEST_F(SimulatorWindow, SentencesAreRepeatedOnTheOutputChannel) {
  test::PtyPair pty;
  // Port 2 is pointed at one end of a pseudo-terminal, and the test reads the other end as a
  // connected instrument would.
  comm::SetDevicePathForPort(2, pty.slavePath());
  shared().settings.NmeaOutputPort = 2;
  auto w = open();
  w->ok_Click();
  ASSERT_TRUE(input.Comm1(1)->PortOpen()) << messages.lastText().toStdString();
  w->Timer1()->setInterval(3600 * 1000);
  input.rectimer()->stop();
  tick(*w);
  // The bytes may arrive in pieces, so they are gathered until both RMC, the first sentence, and
  // DBT, the last, are there. The checks after the wait repeat the condition and print what did
  // arrive.
  QByteArray out;
  test::waitUntil([&] {
    out += pty.readFor(10);
    return out.contains("$GPRMC,094738,A,") && out.contains("$GPDBT,");
  });
  EXPECT_TRUE(out.contains("$GPRMC,094738,A,")) << out.constData();
  EXPECT_TRUE(out.contains("$GPDBT,")) << out.constData();
  messages.answers.push_back(ui::Answer::Yes);
  w->close();
  // The output port belongs to the run, so it must be closed with it and left free for other use.
  EXPECT_FALSE(input.Comm1(1)->PortOpen());
}

// A repeater that cannot be opened costs one message and no more; the simulation does not depend
// on it.
TEST_F(SimulatorWindow, AMissingOutputPortIsReportedAndTheSimulationRuns) {
  comm::SetDevicePathForPort(2, QStringLiteral("/dev/no-such-repeater"));
  shared().settings.NmeaOutputPort = 2;
  auto w = open();
  w->ok_Click();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("COM2: Comm settings not correct, please run setup")));
  EXPECT_TRUE(w->running());
}

// A minute of simulated output, written as a receiver log and read by GPSBabel's NMEA
// reader: every fix must come back where the simulator put the vessel.
TEST_F(SimulatorWindow, GpsBabelReadsAMinuteOfOutput) {
  const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
  ASSERT_FALSE(gpsbabel.isEmpty()) << "gpsbabel is missing: scripts/setup installs it";
  // Rounding at the fourth decimal of a minute is at most 0.00005 / 60, about 8.3e-7 degree, which
  // leaves room within the 2e-6 allowed below.
  shared().settings.PositionDecimals = 4;
  auto w = open();
  child<position>(w.get(), "Position1")->setLatitude(52.97);
  child<position>(w.get(), "Position1")->setLongitude(4.76);
  child<position>(w.get(), "Position1")->InitGrid();
  setText(w.get(), "course", QStringLiteral("45"));
  setText(w.get(), "speed", QStringLiteral("10"));
  w->ok_Click();
  w->Timer1()->setInterval(3600 * 1000);
  input.rectimer()->stop();

  QTemporaryDir dir;
  QFile log(dir.filePath(QStringLiteral("minute.nmea")));
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  struct Fix {
    double lat, lon;
    QDateTime utc;
  };
  std::vector<Fix> fixes;
  for (int i = 0; i < 60; ++i) {
    // Spelled out rather than through tick(), because the buffer has to be logged after the timer
    // handler fills it and before the dispatcher takes it. Skipping the pass would leave old
    // sentences to be logged again.
    now = now.addSecs(1);
    w->Timer1_Timer();
    log.write(shared().nav.PortBuffer[0].toLatin1());
    // With LocalTime 0 the clock's digits are already UTC, so they are only relabelled, not
    // converted.
    fixes.push_back({w->vessel().latitude, w->vessel().longitude, QDateTime(now.date(), now.time(), Qt::UTC)});
    input.DispatcherPass();
  }
  log.close();
  EXPECT_EQ(shared().nav.SentenceCount[SlotRMC], 60);
  EXPECT_EQ(shared().nav.SentenceErrors[SlotRMC], 0);
  EXPECT_NEAR(Measured(shared().nav).CurrentLat, fixes.back().lat, 2e-5);

  const QString gpx = dir.filePath(QStringLiteral("minute.gpx"));
  QProcess p;
  p.start(gpsbabel, {QStringLiteral("-i"), QStringLiteral("nmea"), QStringLiteral("-f"), log.fileName(),
                     QStringLiteral("-o"), QStringLiteral("gpx"), QStringLiteral("-F"), gpx});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  QFile in(gpx);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&in);
  std::vector<Fix> read;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("trkpt")) {
      Fix f{xml.attributes().value(QLatin1String("lat")).toDouble(),
            xml.attributes().value(QLatin1String("lon")).toDouble(),
            {}};
      // Reads on to the end tag of the same track point and picks out its time. The atEnd() test
      // stops the loop on a file that is cut off, and a point without a time keeps an invalid one,
      // which fails the comparison below.
      while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("trkpt")) && !xml.atEnd())
        if (xml.isStartElement() && xml.name() == QLatin1String("time"))
          f.utc = QDateTime::fromString(xml.readElementText(), Qt::ISODate);
      read.push_back(f);
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // Fatal on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(read.size(), fixes.size());
  for (size_t i = 0; i < read.size(); ++i) {
    // Four decimals of a minute: within 1e-6 degree.
    EXPECT_NEAR(read[i].lat, fixes[i].lat, 2e-6) << i;
    EXPECT_NEAR(read[i].lon, fixes[i].lon, 2e-6) << i;
    EXPECT_EQ(read[i].utc, fixes[i].utc) << i;
  }
  // Ten knots on 045 for a minute: 1/6 mile, 0.118 minutes of latitude north.
  EXPECT_NEAR((read.back().lat - 52.97) * 60, 10.0 / 60 * std::cos(M_PI / 4), 0.002);
}

// Ten seconds of output with a westerly variation, read by gpsd's decoder: position, time,
// course, speed, variation and depth all come back as the window has them.
TEST_F(SimulatorWindow, GpsdReadsWhatTheWindowShows) {
  const QString gpsdecode = QStandardPaths::findExecutable(QStringLiteral("gpsdecode"));
  ASSERT_FALSE(gpsdecode.isEmpty()) << "gpsdecode is missing: scripts/setup installs gpsd-clients";
  shared().nav.NmeaVariation = -2.5f;
  auto w = open();
  setText(w.get(), "course", QStringLiteral("45"));
  setText(w.get(), "speed", QStringLiteral("10"));
  setText(w.get(), "depth", QStringLiteral("12.5"));
  w->ok_Click();
  w->Timer1()->setInterval(3600 * 1000);
  input.rectimer()->stop();
  QByteArray log;
  std::map<QString, std::pair<double, double>> fixes;  // by UTC time
  for (int i = 0; i < 10; ++i) {
    now = now.addSecs(1);
    w->Timer1_Timer();
    log += shared().nav.PortBuffer[0].toLatin1();
    // The key is written the way gpsd writes its times, so a decoded report finds its fix by plain
    // string comparison.
    fixes[now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000Z"))] = {w->vessel().latitude, w->vessel().longitude};
    input.DispatcherPass();
  }
  QProcess p;
  p.start(gpsdecode, {QStringLiteral("-d"), QStringLiteral("-j")});
  ASSERT_TRUE(p.waitForStarted(10000));
  p.write(log);
  // Closing the channel is the end of input for gpsdecode; without it the program would go on
  // waiting and the wait below would time out.
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  int reports = 0;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    // Only the position reports matter here. The empty piece after the last newline parses to an
    // empty object and is passed over as well.
    if (o.value(QLatin1String("class")).toString() != QLatin1String("TPV")) continue;
    const QString time = o.value(QLatin1String("time")).toString();
    // Besides catching a wrong time, this keeps fixes[time] below from adding a zero position for
    // a key that is not there.
    ASSERT_EQ(fixes.count(time), 1u) << line.constData();
    ++reports;
    EXPECT_NEAR(o.value(QLatin1String("lat")).toDouble(), fixes[time].first, 1e-5) << time.toStdString();
    EXPECT_NEAR(o.value(QLatin1String("lon")).toDouble(), fixes[time].second, 1e-5) << time.toStdString();
    EXPECT_DOUBLE_EQ(o.value(QLatin1String("track")).toDouble(), 45.0);
    // 10 knots is about 5.144 m/s; times 3600 and divided by 1852 it is 10 again.
    EXPECT_NEAR(o.value(QLatin1String("speed")).toDouble() * 3600 / 1852, 10.0, 1e-3);  // m/s
    EXPECT_DOUBLE_EQ(o.value(QLatin1String("magvar")).toDouble(), -2.5);
    // Checked only where a report has it, as a position report need not carry a depth.
    if (o.contains(QLatin1String("depth"))) EXPECT_DOUBLE_EQ(o.value(QLatin1String("depth")).toDouble(), 12.5);
  }
  // gpsd reports a fix when the next cycle begins: all but the last.
  EXPECT_GE(reports, 9);
  messages.answers.push_back(ui::Answer::Yes);
  w->close();
}

}  // namespace
}  // namespace bw
