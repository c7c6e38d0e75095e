// The go-to window driven by a real yacht's log: guidance along a three-point route with
// automatic advance and the arrival alarm, the sentences read back through pseudo-terminals
// and checked field by field, by GPSBabel's NMEA reader and against RhumbSolve.
#include "guidance/gpsgoto.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "app/chart_automation.h"
#include "app/commands.h"
#include "app/housekeeping.h"
#include "app/navigationlog.h"
#include "fixclock.h"
#include "geodesy/position.h"
#include "guidancefixture.h"
#include "guidancetestsupport.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "nmea/simulator.h"
#include "nmeacheck.h"
#include "store/numbers.h"
#include "store/state/navwriter.h"
#include "support/commalocale.h"
#include "tests/app/appwindow.h"
#include "tests/geodesy/outsidetool.h"
#include "testsupport.h"
#include "texts/guidance_goto_texts.h"

namespace bw {
namespace {

struct Fix {
  double lat, lon;
};

// The RMC positions of a log, read here from the standard's layout.
std::vector<Fix> RmcFixes(const QStringList& lines) {
  std::vector<Fix> out;
  for (const QString& l : lines) {
    const auto p = test::ParseNmea(l + QStringLiteral("\r\n"));
    if (!p.ok || p.name != QLatin1String("RMC") || p.field(2) != QLatin1String("A")) continue;
    out.push_back({test::NmeaDegrees(p.field(3), p.field(4), 2), test::NmeaDegrees(p.field(5), p.field(6), 3)});
  }
  return out;
}

struct GotoWindow : test::GuidanceFixture {
  template <typename T>
  T* child(QWidget& w, const char* name) {
    return w.findChild<T*>(QLatin1String(name));
  }
  // A plotter on channel 1 and an autopilot on channel 2 that is sent every sentence.
  void plotterAndAutopilot() {
    SettingsMirrors& s = shared().settings;
    s.NmeaOutputPort = 1;
    s.AutopilotPort = 2;
    s.GotoAutoPilot = true;
    s.GotoSendAAM = s.GotoSendBWC = s.GotoSendAPA = s.GotoSendBOD = s.GotoSendVTG = true;
    openChannel(0);
    openChannel(1);
  }
  // A receiver on channel 1 whose input runs, and an autopilot on channel 2 that is sent every
  // sentence; no plotter.
  void receiverAndAutopilot(nmea::NmeaInput& input) {
    SettingsMirrors& s = shared().settings;
    s.NmeaOutputPort = 0;
    s.GotoAutoPilot = true;
    s.AutopilotPort = 2;
    s.GotoSendAAM = s.GotoSendBWC = s.GotoSendAPA = s.GotoSendBOD = s.GotoSendVTG = true;
    openChannel(1);
    ASSERT_TRUE(input.StartCommunication());
  }
  // The sentences of one go-to tick on the autopilot's channel, by name, fields checked.
  std::map<QString, test::NmeaLine> autopilotTick(gpsgoto& w) {
    drain(1, 20);
    w.Timer1_Timer();
    std::map<QString, test::NmeaLine> heard;
    for (const QString& l : test::SplitLines(drain(1, 300))) {
      const auto p = test::ParseNmea(l.trimmed());
      EXPECT_TRUE(p.ok) << l.toStdString();
      heard[p.name] = p;
    }
    return heard;
  }
  // The active route A, B on the meridian, `a` and `b` minutes north of 50° N, with the
  // arrival alarm on at 0.1 nautical mile.
  void routeOnTheMeridianWithAlarm(double a, double b) {
    const long long pa = waypoint(QStringLiteral("A"), 50 + a / 60, 0);
    const long long pb = waypoint(QStringLiteral("B"), 50 + b / 60, 0);
    ActivateRoute(int32_t(route(QStringLiteral("R"), {pa, pb})), RouteDirection::Forwards);
    shared().settings.GotoAlarmEnabled = true;
    shared().settings.GotoAlarmDistance = 0.1f;
  }
};

TEST_F(GotoWindow, FollowsAThreePointRouteThroughARealLog) {
  const QString log = test::realData(QStringLiteral("nmea/gpsd/bundg_zeus_9.log"));
  BW_REQUIRE_REALDATA(log);
  const QStringList lines = test::LogLines(log);
  const std::vector<Fix> fixes = RmcFixes(lines);
  ASSERT_GT(fixes.size(), 120u);

  // Points on the yacht's track at its 30th and 90th fix, and one 0.3 nm beyond its end.
  const Fix last = fixes.back();
  const long long a = waypoint(QStringLiteral("Harbour"), fixes[30].lat, fixes[30].lon);
  const long long b = waypoint(QStringLiteral("Buoy 7"), fixes[90].lat, fixes[90].lon);
  const long long c = waypoint(QStringLiteral("Anchorage"), last.lat - 0.0031, last.lon - 0.0063);
  ActivateRoute(int32_t(route(QStringLiteral("Tour"), {a, b, c})), RouteDirection::Forwards);
  // Another window's place in the route's shared recordset stays where it was.
  shared().db.RoutePointRs->MoveLast();
  const int mark = shared().db.RoutePointRs->Bookmark();

  SettingsMirrors& s = shared().settings;
  s.GotoAutomatic = true;
  s.GotoTurnDistance = 0.02f;
  s.GotoAlarmEnabled = true;
  s.SoundEnabled = -1;
  plotterAndAutopilot();
  openChannel(2);

  nmea::NmeaInput input;
  gpsgoto w;
  auto* list = child<QComboBox>(w, "wplist");
  auto* ok = child<QPushButton>(w, "ok");
  auto* next = child<QPushButton>(w, "cnext");
  ASSERT_EQ(list->count(), 3);
  // Guidance along the route starts at its first point at once.
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(ok->text(), QStringLiteral("&Previous"));
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_TRUE(next->isEnabled());
  EXPECT_FLOAT_EQ(shared().guidance.GotoTargetLat, float(fixes[30].lat));
  ASSERT_TRUE(shared().mainwin.LogQueue.pending());
  EXPECT_EQ(shared().mainwin.LogQueue.rows().back().type, QStringLiteral("Go To"));
  EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("w_goto")));
  shared().mainwin.LogQueue.clear();

  struct Tick {
    float vlat, vlon, tlat, tlon;  // vessel, and the target the tick steered for
    float bearing, distance;       // what it published
    bool advanced;
  };
  std::vector<Tick> ticks;
  QStringList nmeaOut, autopilotOut;
  QByteArray raw0, raw1;
  bool crlf = true;
  bool alarmSeen = false, alarmEndedByAdvance = false;
  int lastIndex = 0;
  QString lastRmc;
  const GuidanceState& g = shared().guidance;
  for (const QString& line : lines) {
    input.HandleLine(line);
    if (line.mid(3, 3) != QLatin1String("RMC")) continue;
    lastRmc = line;
    const float tlat = g.GotoTargetLat, tlon = g.GotoTargetLon;
    const bool newLeg = !ticks.empty() && ticks.back().advanced;
    w.Timer1_Timer();
    // The test drives the ticks itself, one per fix; the window's own timer stays quiet.
    child<QTimer>(w, "Timer1")->stop();
    // The first tick of a leg takes the leg start where the vessel is.
    if (newLeg) {
      EXPECT_FLOAT_EQ(g.GotoLegStartLat, Measured(shared().nav).CurrentLat);
    }
    const bool advanced = list->currentIndex() != lastIndex;
    ticks.push_back({Measured(shared().nav).CurrentLat, Measured(shared().nav).CurrentLon, tlat, tlon,
                     g.GotoResultBearingT, g.GotoResultDistance, advanced});
    if (advanced) {
      // A new leg: the memo names the new target, and the alarm of the old one ends.
      ASSERT_TRUE(shared().mainwin.LogQueue.pending());
      EXPECT_EQ(shared().mainwin.LogQueue.rows().back().type, QStringLiteral("Go To"));
      EXPECT_FALSE(shared().mainwin.LogQueue.rows().back().memo.isEmpty());
      if (alarmSeen) alarmEndedByAdvance = w.windowTitle() == QLatin1String("Go to");
      shared().mainwin.LogQueue.clear();
      lastIndex = list->currentIndex();
    }
    if (w.windowTitle() == QLatin1String("Approaching < 0.1M")) {
      alarmSeen = true;
      EXPECT_TRUE(child<QTimer>(w, "Timer2")->isActive());
      EXPECT_EQ(child<QTimer>(w, "Timer2")->interval(), 200);
      EXPECT_TRUE(child<QTimer>(w, "Timer3")->isActive());
    }
    raw0 += drain(0, 15);
    raw1 += drain(1, 25);
  }
  raw0 += drain(0, 300);
  raw1 += drain(1, 300);
  {
    bool a = true, b = true;
    nmeaOut = test::SplitLines(raw0, &a);
    autopilotOut = test::SplitLines(raw1, &b);
    crlf = a && b;
  }
  // Never past the last point.
  EXPECT_EQ(list->currentIndex(), 2);
  EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.advanced; }), 2);
  EXPECT_TRUE(alarmSeen);
  EXPECT_TRUE(alarmEndedByAdvance);
  w.Timer3_Timer();
  ASSERT_FALSE(sounds.played.empty());
  EXPECT_EQ(sounds.played.back(), QStringLiteral("APPROACH.WAV"));
  // The shared cursor was not moved by the window.
  EXPECT_EQ(shared().db.RoutePointRs->Bookmark(), mark);

  // Every tick's bearing and distance against RhumbSolve, and the advance exactly at the
  // first fix within the turn distance by RhumbSolve's reckoning.
  QStringList in;
  for (const Tick& k : ticks)
    in << QStringLiteral("%1 %2 %3 %4")
              .arg(double(k.vlat), 0, 'g', 9)
              .arg(double(k.vlon), 0, 'g', 9)
              .arg(double(k.tlat), 0, 'g', 9)
              .arg(double(k.tlon), 0, 'g', 9);
  const auto out = test::RunTool(QStringLiteral("RhumbSolve"), {"-i", "-e", test::kSphereRadius, "0", "-p", "9"}, in);
  BW_REQUIRE_TOOL(out, "RhumbSolve");
  ASSERT_EQ(out->size(), int(ticks.size()));
  for (size_t i = 0; i < ticks.size(); ++i) {
    const auto v = test::Numbers((*out)[int(i)]);
    const double nm = v[1] / 1852;
    const double azi = v[0] < 0 ? v[0] + 360 : v[0];
    EXPECT_NEAR(ticks[i].distance, nm, 1e-5) << i;
    if (v[1] > 5) EXPECT_NEAR(std::remainder(ticks[i].bearing - azi, 360.0), 0, 0.01) << i;
    const bool lastLeg = ticks[i].tlat == float(last.lat - 0.0031);
    if (!lastLeg) EXPECT_EQ(ticks[i].advanced, nm <= 0.02) << i << " " << nm;
  }

  // What the plotter and the autopilot heard: whole lines, right checksums, and on the
  // autopilot's channel RMB and the seven sentences at every tick that did not advance.
  EXPECT_TRUE(crlf);
  EXPECT_EQ(nmeaOut.size(), int(ticks.size()) - 2);
  EXPECT_EQ(autopilotOut.size(), nmeaOut.size() * 8);
  std::map<QString, int> count;
  // The standard's field counts, every sentence every time (no origin leaves its field empty).
  const std::map<QString, int> fieldCount{{"RMB", 14}, {"XTE", 6}, {"AAM", 5}, {"BWC", 13},
                                          {"APA", 10}, {"BOD", 6}, {"VTG", 9}, {"APB", 15}};
  for (const QString& l : nmeaOut + autopilotOut) {
    const auto p = test::ParseNmea(l.trimmed());
    ASSERT_TRUE(p.ok) << l.toStdString();
    EXPECT_EQ(p.talker, QStringLiteral("GP"));
    ++count[p.name];
    EXPECT_EQ(p.fields.size(), fieldCount.at(p.name)) << l.toStdString();
    if (p.name == QLatin1String("XTE") || p.name == QLatin1String("APA") || p.name == QLatin1String("APB"))
      EXPECT_EQ(p.field(5), QStringLiteral("N"));
    if (p.name == QLatin1String("RMB")) {
      EXPECT_TRUE(QStringList({"HARBOU", "BUOY-7", "ANCHOR"}).contains(p.field(5))) << l.toStdString();
      EXPECT_EQ(p.field(4).isEmpty(), p.field(5) == QLatin1String("HARBOU"));
    }
    if (p.name == QLatin1String("BWC")) {
      const QTime t = QTime::fromString(p.field(1), QStringLiteral("HHmmss"));
      ASSERT_TRUE(t.isValid());
      EXPECT_LT(std::abs(t.secsTo(QDateTime::currentDateTimeUtc().time())), 120);
    }
  }
  EXPECT_EQ(count["RMB"], 2 * count["XTE"]);
  EXPECT_EQ(count["XTE"], count["APB"]);
  EXPECT_EQ(count["VTG"], count["BWC"]);

  // The last RMB's target, range and bearing to the printed precision.
  const auto rmb = test::ParseNmea(nmeaOut.back().trimmed());
  const Tick& t = ticks.back();
  EXPECT_NEAR(test::NmeaDegrees(rmb.field(6), rmb.field(7), 2), t.tlat, 0.6e-3 / 60);
  EXPECT_NEAR(test::NmeaDegrees(rmb.field(8), rmb.field(9), 3), t.tlon, 0.6e-3 / 60);
  const auto lastFix = test::Numbers(out->back());
  EXPECT_NEAR(rmb.field(10).toDouble(), lastFix[1] / 1852, 0.005);
  EXPECT_NEAR(rmb.field(11).toDouble(), lastFix[0] < 0 ? lastFix[0] + 360 : lastFix[0], 0.05);

  // GPSBabel's NMEA reader takes the autopilot stream after the log's own RMC: every
  // checksum passes and the VTG's track and speed are the vessel's.
  const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
  ASSERT_FALSE(gpsbabel.isEmpty()) << "gpsbabel is not installed (scripts/setup installs it)";
  QTemporaryFile stream;
  ASSERT_TRUE(stream.open());
  stream.write((lastRmc + QStringLiteral("\r\n")).toLatin1());
  for (const QString& l : autopilotOut.mid(autopilotOut.size() - 8)) stream.write(l.toLatin1());
  stream.flush();
  QProcess p;
  p.start(gpsbabel, {"-i", "nmea", "-f", stream.fileName(), "-o", "gpx,gpxver=1.0", "-F", "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  const QString gpx = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_FALSE(err.contains(QLatin1String("checksum"), Qt::CaseInsensitive)) << err.toStdString();
  const QRegularExpressionMatch course = QRegularExpression(QStringLiteral("<course>([0-9.]+)</course>")).match(gpx);
  const QRegularExpressionMatch speed = QRegularExpression(QStringLiteral("<speed>([0-9.]+)</speed>")).match(gpx);
  ASSERT_TRUE(course.hasMatch()) << gpx.toStdString();
  ASSERT_TRUE(speed.hasMatch()) << gpx.toStdString();
  EXPECT_NEAR(course.captured(1).toDouble(), Measured(shared().nav).Cog, 0.05);
  EXPECT_NEAR(speed.captured(1).toDouble(), Measured(shared().nav).Sog * 1852.0 / 3600.0, 0.03);
}

TEST_F(GotoWindow, AChartPositionIsGuidedToAsChartAndClosingClearsEverything) {
  const long long a = waypoint(QStringLiteral("Harbour"), 52.5, 4.5);
  waypoint(QStringLiteral("Rock"), 52.6, 4.6, false);
  ASSERT_TRUE(ApplyWaypointSelection(QStringLiteral("SELECT * FROM Waypoints ORDER BY description")));
  shared().db.WaypointRs->MoveLast();
  const int mark = shared().db.WaypointRs->Bookmark();
  SettingsMirrors& s = shared().settings;
  s.NmeaOutputPort = 1;
  openChannel(0);
  Measured(shared().nav).CurrentLat = 52.4f;
  Measured(shared().nav).CurrentLon = 4.4f;
  shared().mainwin.GotoLat = 52.45f;
  shared().mainwin.GotoLon = 4.55f;
  {
    gpsgoto w;
    auto* list = child<QComboBox>(w, "wplist");
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentIndex(), -1);  // a chart position is no entry of the list
    EXPECT_EQ(shared().mainwin.GotoLat, 0);
    EXPECT_FLOAT_EQ(shared().guidance.GotoTargetLat, 52.45f);
    EXPECT_FLOAT_EQ(shared().chart.GotoLineLon, 4.55f);
    EXPECT_FALSE(child<QPushButton>(w, "ok")->isEnabled());
    w.Timer1_Timer();
    EXPECT_EQ(shared().guidance.GotoResultWp, 0);
    EXPECT_TRUE(shared().chart.RequestDrawGoto);
    const auto rmb = test::ParseNmea(QString::fromLatin1(drain(0)).trimmed());
    ASSERT_TRUE(rmb.ok);
    EXPECT_EQ(rmb.field(5), QStringLiteral("CHART"));
    EXPECT_EQ(rmb.field(4), QString());
    EXPECT_NEAR(test::NmeaDegrees(rmb.field(6), rmb.field(7), 2), 52.45, 1e-5);
    // A Next request of the automation class for a single target is dropped.
    shared().guidance.GotoNextRequest = true;
    w.Timer1_Timer();
    EXPECT_FALSE(shared().guidance.GotoNextRequest);
    EXPECT_FLOAT_EQ(shared().guidance.GotoTargetLat, 52.45f);
    // A close during the guidance ends it: nothing more is sent.
    w.close();
    EXPECT_FALSE(child<QTimer>(w, "Timer1")->isActive());
    drain(0);
  }
  const GuidanceState& g = shared().guidance;
  EXPECT_EQ(g.GotoTargetLat, 0);
  EXPECT_EQ(g.GotoResultDistance, 0);
  EXPECT_EQ(g.GotoResultSteer, QStringLiteral(" "));
  EXPECT_EQ(shared().chart.GotoLineLat, 0);
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("w_goto")));
  EXPECT_EQ(shared().db.WaypointRs->Bookmark(), mark);

  // Chosen in the window: the selection names the waypoint; a waypoint that cannot be
  // approached is told after the choice, and can still be started.
  gpsgoto w;
  auto* list = child<QComboBox>(w, "wplist");
  EXPECT_FALSE(child<QPushButton>(w, "cnext")->isVisibleTo(&w));
  list->setCurrentIndex(1);
  w.wplist_Click();
  EXPECT_TRUE(d->sink.messages.empty());  // not inside the handler
  QCoreApplication::processEvents();
  ASSERT_EQ(d->sink.messages.size(), 1u);
  EXPECT_EQ(d->sink.messages[0].text, QStringLiteral("Waypoint not approachable"));
  list->setCurrentIndex(0);
  w.wplist_Click();
  child<QPushButton>(w, "ok")->click();
  ASSERT_TRUE(shared().mainwin.LogQueue.pending());
  EXPECT_FALSE(shared().mainwin.LogQueue.rows().back().position.isEmpty());
  w.Timer1_Timer();
  EXPECT_EQ(shared().guidance.GotoResultWp, a);
  const auto rmb = test::ParseNmea(QString::fromLatin1(drain(0)).trimmed());
  EXPECT_EQ(rmb.field(5), QStringLiteral("HARBOU"));
}

// A route through waypoints named in Greek: the plotter and the autopilot hear each by its
// own number, so origin and destination differ, and the same number in every sentence, on
// every leg and in the next session; a Latin name stays as its six characters make it.
TEST_F(GotoWindow, GreekNamesGoByTheirWaypointsNumbersInEverySentence) {
  plotterAndAutopilot();
  const long long a = waypoint(QString::fromUtf8("Λιμάνι"), 50.0, 0);
  const long long b = waypoint(QString::fromUtf8("Σημαδούρα 1"), 50.05, 0);
  const long long c = waypoint(QString::fromUtf8("Σημαδούρα 2"), 50.1, 0);
  const long long e = waypoint(QStringLiteral("Buoy 7"), 50.15, 0);
  ActivateRoute(int32_t(route(QString::fromUtf8("Διαδρομή"), {a, b, c, e})), RouteDirection::Forwards);
  Measured(shared().nav).CurrentLat = 49.9f;
  Measured(shared().nav).CurrentLon = 0.01f;
  const auto number = [](long long key) { return QStringLiteral("W%1").arg(key).leftJustified(6, u'-'); };
  const QStringList expected = {number(a), number(b), number(c), QStringLiteral("BUOY-7")};

  // The destination and origin fields of every sentence of one tick, leg by leg.
  const auto session = [&] {
    QList<QStringList> legs;
    gpsgoto w;
    child<QTimer>(w, "Timer1")->stop();  // the test ticks it
    for (int leg = 0; leg < 4; ++leg) {
      drain(0, 20);
      drain(1, 20);
      w.Timer1_Timer();
      QStringList heard;
      for (const QString& l : test::SplitLines(drain(0, 200) + drain(1, 300))) {
        const auto p = test::ParseNmea(l.trimmed());
        EXPECT_TRUE(p.ok) << l.toStdString();
        const std::map<QString, std::pair<int, int>> fields{{"RMB", {5, 4}},  {"AAM", {5, 0}}, {"BWC", {12, 0}},
                                                            {"APA", {10, 0}}, {"BOD", {5, 6}}, {"APB", {10, 0}}};
        const auto f = fields.find(p.name);
        if (f == fields.end()) continue;
        heard << p.name + QLatin1Char(' ') + p.field(f->second.first) +
                     (f->second.second ? QLatin1Char(' ') + p.field(f->second.second) : QString());
      }
      heard.removeDuplicates();  // RMB goes to both channels
      legs << heard;
      w.cnext_Click();
    }
    w.close();
    return legs;
  };
  const QList<QStringList> first = session();
  ASSERT_EQ(first.size(), 4);
  for (int leg = 0; leg < 4; ++leg) {
    SCOPED_TRACE(leg);
    const QString dest = expected[leg], origin = leg > 0 ? expected[leg - 1] : QString();
    EXPECT_EQ(first[leg], QStringList({"RMB " + dest + " " + origin, "AAM " + dest, "BWC " + dest, "APA " + dest,
                                       "BOD " + dest + " " + origin, "APB " + dest}));
  }
  EXPECT_EQ(session(), first) << "the same numbers in the next session";
}

// While the vessel is nowhere known nothing is steered: no figures, no arrival alarm, no
// sentence to a plotter or an autopilot, no leg start and no "Go To" row at 0, 0, whether the
// vessel's position is a new program's 0, 0, or, while a receiver runs without its fix, the
// one kept from the last run or a fix gone stale.
// The first fix starts the leg and logs it from there.
TEST_F(GotoWindow, NothingIsSteeredSentOrLoggedBeforeAFix) {
  const test::BeforeFix cases[] = {
      {"a new program folder, no input", 0, 0, -1},
      {"the position stored at the last shutdown, the receiver still searching", 52.45f, 4.5f, -1},
      {"a fix a minute old, the receiver gone silent", 52.3f, 4.55f, 60},
  };
  SettingsMirrors& s = shared().settings;
  s.NmeaOutputPort = 1;
  s.GotoAlarmEnabled = true;
  s.GotoAutoPilot = true;
  s.AutopilotPort = 1;
  openChannel(0);
  auto& nav = shared().nav;
  const MainWindowState& m = shared().mainwin;
  const GuidanceState& g = shared().guidance;
  for (const test::BeforeFix& c : cases) {
    SCOPED_TRACE(c.what);
    test::SetBeforeFix(c);
    shared().mainwin.LogQueue.clear();
    shared().chart.RequestDrawGoto = false;
    shared().mainwin.GotoLat = 52.45f;
    shared().mainwin.GotoLon = 4.55f;
    gpsgoto w;
    EXPECT_FLOAT_EQ(g.GotoTargetLat, 52.45f);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Go to - Waiting for a fix"));
    for (int tick = 0; tick < 2; ++tick) w.Timer1_Timer();
    EXPECT_TRUE(drain(0).isEmpty());
    EXPECT_FALSE(m.LogQueue.pending());
    EXPECT_FALSE(shared().chart.RequestDrawGoto);
    EXPECT_EQ(child<QLabel>(w, "bearing_t")->text(), QString());
    EXPECT_EQ(g.GotoResultDistance, 0);
    EXPECT_EQ(g.GotoLegStartLat, 0);
    EXPECT_EQ(w.legCourse(), -1);
    EXPECT_FALSE(child<QTimer>(w, "Timer2")->isActive());

    // The fix: 3 nautical miles due south of the target.
    Measured(nav).CurrentLat = 52.4f;
    Measured(nav).CurrentLon = 4.55f;
    RecordFix(nav, FixCurrencyNow());
    w.Timer1_Timer();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Go to"));
    EXPECT_EQ(child<QLabel>(w, "distance")->text(), QStringLiteral("3.0 Nm"));
    EXPECT_NEAR(w.legCourse(), 0, 1e-3);
    EXPECT_FLOAT_EQ(g.GotoLegStartLat, 52.4f);
    ASSERT_TRUE(m.LogQueue.pending());
    EXPECT_FLOAT_EQ(m.LogQueue.rows().back().lat, 52.4f);
    EXPECT_FLOAT_EQ(m.LogQueue.rows().back().lon, 4.55f);
    const QStringList lines = test::SplitLines(drain(0));
    ASSERT_FALSE(lines.isEmpty());
    const auto rmb = test::ParseNmea(lines.first().trimmed());
    ASSERT_TRUE(rmb.ok) << lines.first().toStdString();
    EXPECT_EQ(rmb.name, QStringLiteral("RMB"));
    EXPECT_NEAR(rmb.field(10).toDouble(), 3.0, 0.05);
    w.close();
  }
}

// With no source running (stopped at the berth, restarted with the position kept from the
// last run) or with the vessel placed by hand while a receiver's port stays silent, the
// vessel is where that one rule puts it: Go to steers from there at once and logs its leg
// there, rather than wait for a fix that may never come. The autopilot is told the data are
// not valid, as no fix of now stands behind them.
TEST_F(GotoWindow, SteersFromWhereTheVesselIsWithoutAFixOfNow) {
  struct Case {
    const char* what;
    std::function<void()> given;
  };
  auto& nav = shared().nav;
  const auto at = [&](float lat) {
    Measured(nav).CurrentLat = lat;
    Measured(nav).CurrentLon = 4.55f;
  };
  const Case cases[] = {
      {"restarted with the position kept from the last run", [&] { at(52.4f); }},
      {"Communication > Stop after a fix",
       [&] {
         StartFixSource(nav, false, FixCurrencyNow());
         BeginSourceLine(nav);
         at(52.4f);
         RecordFix(nav, FixCurrencyNow());
         EndFixSource(nav, FixCurrencyNow());
       }},
      {"placed by hand while the receiver is silent",
       [&] {
         StartFixSource(nav, false, FixCurrencyNow());
         BeginSourceLine(nav);
         at(51.0f);
         RecordFix(nav, FixCurrencyNow().addSecs(-120));  // long gone
         PlaceVesselByHand(nav, 52.4f, 4.55f);
       }},
  };
  SettingsMirrors& s = shared().settings;
  s.NmeaOutputPort = 1;
  openChannel(0);
  const MainWindowState& m = shared().mainwin;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nav = NavigationState{};
    c.given();
    ASSERT_FALSE(FixIsCurrent());
    shared().mainwin.LogQueue.clear();
    shared().mainwin.GotoLat = 52.45f;
    shared().mainwin.GotoLon = 4.55f;
    gpsgoto w;
    child<QTimer>(w, "Timer1")->stop();
    drain(0, 20);
    w.Timer1_Timer();
    EXPECT_EQ(child<QLabel>(w, "distance")->text(), QStringLiteral("3.0 Nm"));
    ASSERT_TRUE(m.LogQueue.pending());
    EXPECT_EQ(m.LogQueue.rows().back().type, QStringLiteral("Go To"));
    EXPECT_FLOAT_EQ(m.LogQueue.rows().back().lat, 52.4f);
    EXPECT_FLOAT_EQ(shared().guidance.GotoLegStartLat, 52.4f);
    const QStringList lines = test::SplitLines(drain(0));
    ASSERT_FALSE(lines.isEmpty());
    const auto rmb = test::ParseNmea(lines.first().trimmed());
    ASSERT_TRUE(rmb.ok) << lines.first().toStdString();
    EXPECT_EQ(rmb.name, QStringLiteral("RMB"));
    EXPECT_EQ(rmb.field(1), QStringLiteral("V"));
    w.close();
  }
}

// A receiver that goes silent (a cut cable) or loses its fix while the log runs and Go to
// steers: the last speed runs no distance and is not logged as now's, and the autopilot is
// told the data are not valid, until a fix comes again. The receiver and the autopilot are
// pseudo-terminals; the one-second housekeeping is ticked by the test.
TEST_F(GotoWindow, ASilentReceiverIsNotTakenForAFix) {
  test::ScopedFixClock clock;
  nmea::NmeaInput input;
  ASSERT_NO_FATAL_FAILURE(receiverAndAutopilot(input));
  Housekeeping hk({});
  auto& nav = shared().nav;
  auto& m = shared().mainwin;
  // Sentences in one write, as a receiver sends its second's worth (the port reports text
  // from 100 characters on); waits until the last one is handled.
  auto send = [&](const QStringList& sentences) {
    QByteArray bytes;
    for (QString sentence : sentences) bytes += (AppendNmeaChecksum(sentence) + QStringLiteral("\r\n")).toLatin1();
    const int before = nav.SentenceCount[SlotGSV];
    ASSERT_TRUE(pty[0]->write(bytes));
    ASSERT_TRUE(test::waitUntil([&] { return nav.SentenceCount[SlotGSV] > before; }));
  };
  const QString gsv = QStringLiteral("$GPGSV,1,1,03,07,10,333,39,08,12,279,35,10,16,158,33");
  // 52°24' N 4°33' E, due north at 6 knots: 3 nautical miles south of the target.
  auto fix = [&] {
    send({QStringLiteral("$GPRMC,120000,A,5224.000,N,00433.000,E,6.0,0.0,010624,,,A"), gsv});
    ASSERT_TRUE(FixIsCurrent());
  };
  auto lastLogRow = [&] { return d->row(QStringLiteral("SELECT SOG, COG FROM Log ORDER BY rowid DESC LIMIT 1")); };
  auto tick = [&](gpsgoto& w) { return autopilotTick(w); };

  fix();
  m.GotoLat = 52.45f;
  m.GotoLon = 4.55f;
  gpsgoto w;
  child<QTimer>(w, "Timer1")->stop();  // the test ticks it
  auto heard = tick(w);
  ASSERT_EQ(heard.size(), 8u);
  EXPECT_EQ(heard["RMB"].field(1), QStringLiteral("A"));
  EXPECT_EQ(heard["RMB"].field(12), QStringLiteral("6.0"));  // closing velocity
  EXPECT_EQ(heard["XTE"].field(1) + heard["XTE"].field(2), QStringLiteral("AA"));
  EXPECT_EQ(heard["APB"].field(1) + heard["APB"].field(2), QStringLiteral("AA"));
  EXPECT_EQ(child<QLabel>(w, "vmg")->text(), QStringLiteral("6.0 Kts"));
  // The leg's row, from a current fix, has the speed and course.
  WritePendingLogEntry();
  EXPECT_NEAR(lastLogRow().value(0).toDouble(), 6.0, 1e-6);
  hk.tick(QDateTime::currentDateTime());  // the trip starts at this fix
  const float start = nav.LogDistance;
  hk.tick(QDateTime::currentDateTime());
  EXPECT_NEAR(nav.LogDistance - start, 6.0 / 3600, 1e-6);

  struct Silence {
    const char* what;
    bool voidFixes;
  };
  const Silence cases[] = {
      {"the cable cut: nothing arrives", false},
      {"no fix: void RMC, satellites still in view", true},
  };
  for (const Silence& c : cases) {
    SCOPED_TRACE(c.what);
    fix();
    // A minute of silence: longer than any receiver's pace (the fixes of the two cases are
    // that far apart too, so they teach it none).
    clock.advance(61);
    if (c.voidFixes) send({QStringLiteral("$GPRMC,120011,V,,,,,,,010624,,,N"), gsv, gsv});
    ASSERT_FALSE(FixIsCurrent());
    const float run = nav.LogDistance;
    // Twenty quiet seconds: the watchdog has looked twice.
    for (int i = 0; i < 20; ++i) hk.tick(QDateTime::currentDateTime());
    EXPECT_FLOAT_EQ(nav.LogDistance, run);
    EXPECT_TRUE(m.InputLabel.isEmpty());
    m.LogQueue.raise({QStringLiteral("Remark")});
    WritePendingLogEntry();
    const QList<jet::Value> row = lastLogRow();
    ASSERT_EQ(row.size(), 2);
    EXPECT_TRUE(row[0].isNull());
    EXPECT_TRUE(row[1].isNull());

    // What still goes to the autopilot says the data are not valid; the rest stays away.
    heard = tick(w);
    QStringList names;
    for (const auto& [name, line] : heard) names << name;
    EXPECT_EQ(names, QStringList({"APA", "APB", "RMB", "XTE"}));
    EXPECT_EQ(heard["RMB"].field(1), QStringLiteral("V"));
    EXPECT_EQ(heard["RMB"].field(14), QStringLiteral("N"));
    // No closing velocity is known without a current fix: the field stays empty.
    EXPECT_EQ(heard["RMB"].field(12), QString());
    for (const char* name : {"XTE", "APA", "APB"})
      EXPECT_EQ(heard[name].field(1) + heard[name].field(2), QStringLiteral("VV")) << name;
    EXPECT_EQ(heard["XTE"].field(6), QStringLiteral("N"));
    EXPECT_EQ(heard["APB"].field(15), QStringLiteral("N"));
    EXPECT_EQ(child<QLabel>(w, "vmg")->text(), QStringLiteral("--"));
    EXPECT_EQ(child<QLabel>(w, "ete")->text(), QStringLiteral("--:--"));
    // The window keeps showing where the vessel was last.
    EXPECT_EQ(child<QLabel>(w, "distance")->text(), QStringLiteral("3.0 Nm"));
  }

  // A fix again: everything is valid once more.
  fix();
  heard = tick(w);
  EXPECT_EQ(heard.size(), 8u);
  EXPECT_EQ(heard["RMB"].field(1), QStringLiteral("A"));
  EXPECT_EQ(child<QLabel>(w, "vmg")->text(), QStringLiteral("6.0 Kts"));
  w.close();
  input.StopCommunication();
}

// A GPS that sends GGA and GLL only, and a compass giving the true heading: the fix is current
// but no speed or course over ground is. Go to makes no velocity made good and no steer hint;
// the autopilot is told to steer the bearing itself, as no heading-to-track difference can be
// reckoned from a course never received, and no VTG goes out.
TEST_F(GotoWindow, APositionOnlyGpsSteersTheBearingAndSendsNoTrack) {
  test::ScopedFixClock clock;
  shared().settings.TalkerIn[4] = QStringLiteral("$HE");  // the compass
  nmea::NmeaInput input;
  ASSERT_NO_FATAL_FAILURE(receiverAndAutopilot(input));
  auto& nav = shared().nav;
  QByteArray bytes;
  for (QString sentence : {QStringLiteral("$GPGGA,120000,5224.000,N,00433.000,E,1,08,0.9,3.0,M,46.8,M,,"),
                           QStringLiteral("$GPGLL,5224.000,N,00433.000,E,120000,A,A"),
                           QStringLiteral("$HEHDT,100.0,T")})
    bytes += (AppendNmeaChecksum(sentence) + QStringLiteral("\r\n")).toLatin1();
  ASSERT_TRUE(pty[0]->write(bytes));
  ASSERT_TRUE(test::waitUntil([&] { return nav.SentenceCount[SlotHDT] > 0; }));
  ASSERT_TRUE(FixIsCurrent());
  ASSERT_FALSE(MotionIsCurrent());
  ASSERT_TRUE(Readings().HeadingTrue());

  shared().mainwin.GotoLat = 52.45f;
  shared().mainwin.GotoLon = 4.55f;
  gpsgoto w;
  child<QTimer>(w, "Timer1")->stop();  // the test ticks it
  auto heard = autopilotTick(w);
  ASSERT_EQ(heard.count("APB"), 1u);
  EXPECT_EQ(heard.count("VTG"), 0u);
  const test::NmeaLine& apb = heard["APB"];
  EXPECT_EQ(apb.field(1) + apb.field(2), QStringLiteral("AA"));
  EXPECT_EQ(apb.field(4), QString());         // no side to steer
  EXPECT_EQ(apb.field(13), apb.field(11));    // heading to steer: the bearing
  EXPECT_FALSE(apb.field(11).isEmpty());
  EXPECT_EQ(child<QLabel>(w, "vmg")->text(), QStringLiteral("--"));
  EXPECT_EQ(child<QLabel>(w, "ete")->text(), QStringLiteral("--:--"));
  w.close();
  input.StopCommunication();
}

// The receiver falls silent at the first route point: its last position says neither that
// the vessel arrived nor where it lies off the leg, so no arrival alarm, no advance to the next
// point, no cross-track error or steer hint, for the window and for an automation client
// alike; the caption says it waits. The first fix again does all of them.
TEST_F(GotoWindow, ArrivalAdvanceAndCrossTrackWaitForACurrentFix) {
  test::ScopedFixClock clock;
  routeOnTheMeridianWithAlarm(0.05, 2);
  SettingsMirrors& s = shared().settings;
  auto& nav = shared().nav;
  Measured(nav).CurrentLat = 50 - 0.5f / 60;
  Measured(nav).CurrentLon = 0.01f / 60;
  Measured(nav).Sog = 5;
  Measured(nav).Cog = 10;
  RecordFix(nav, clock.now);
  RecordValue(nav, nav.MotionPace, clock.now);
  gpsgoto w;
  child<QTimer>(w, "Timer1")->stop();
  w.Timer1_Timer();  // the leg starts half a mile south of A
  EXPECT_EQ(child<QLabel>(w, "xte")->text(), QLocale().toString(0.0, 'f', 1) + QStringLiteral(" Nm"));
  EXPECT_EQ(shared().guidance.GotoResultSteer, QStringLiteral("L"));
  const QString caption = w.windowTitle();

  for (const bool automation : {false, true}) {
    SCOPED_TRACE(automation ? "serving an automation client" : "the window");
    shared().mainwin.StartedByAutomation = automation;
    s.GotoAutomatic = automation;
    // Within the alarm radius of A and the turn distance, by the last position only.
    Measured(nav).CurrentLat = 50 + 0.02f / 60;
    Measured(nav).CurrentLon = 0.05f / 60;
    // A minute of silence: beyond any pace the fixes before it taught.
    clock.advance(61);
    w.Timer1_Timer();
    EXPECT_FALSE(child<QTimer>(w, "Timer2")->isActive());
    EXPECT_FALSE(shared().guidance.GotoResultAlarm);
    EXPECT_EQ(child<QComboBox>(w, "wplist")->currentIndex(), 0);
    EXPECT_EQ(child<QLabel>(w, "xte")->text(), QStringLiteral("--"));
    EXPECT_EQ(shared().guidance.GotoResultSteer, QStringLiteral(" "));
    for (int i = 0; i < 10; ++i)
      EXPECT_FALSE(child<QLabel>(w, QStringLiteral("Label2(%1)").arg(i).toLatin1().constData())->isVisibleTo(&w));
    EXPECT_EQ(w.windowTitle(), GotoWaitingForFixCaption(caption));

    RecordFix(nav, clock.now);
    w.Timer1_Timer();
    if (automation) {
      // Advanced to B (the alarm of A raised and ended by the advance).
      EXPECT_EQ(child<QComboBox>(w, "wplist")->currentIndex(), 1);
    } else {
      EXPECT_TRUE(child<QTimer>(w, "Timer2")->isActive());
      EXPECT_EQ(w.windowTitle(), QStringLiteral("Approaching < 0.1M"));
      EXPECT_NE(child<QLabel>(w, "xte")->text(), QStringLiteral("--"));
      w.ok_Click();  // Start/Previous at the first point: the alarm ends, the leg stays
      EXPECT_EQ(w.windowTitle(), caption);
    }
  }
  shared().mainwin.StartedByAutomation = false;
}

// Receivers that send one fix every 15 or 30 seconds and nothing between, as RMC alone or as
// RMC, GGA (and GLL) of one time in one burst, with Go to steering, the log running and the
// housekeeping's watchdog looking: from its second fix on each is current at its own pace, so
// the plotter hears valid RMB, VMG is shown, the log keeps speed and course and the input
// stays; 10 s beyond its pace it has stopped.
TEST_F(GotoWindow, ReceiversWithAFixEveryFifteenOrThirtySecondsStayCurrentAtTheirPace) {
  test::ScopedFixClock clock;
  SettingsMirrors& s = shared().settings;
  s.NmeaOutputPort = 2;
  s.LogInterval = 1;
  s.TalkerIn[0] = QStringLiteral("$GP");
  s.NmeaInMatrix[size_t(SlotGGA)][0] = 1;
  s.NmeaInMatrix[size_t(SlotGLL)][0] = 1;
  openChannel(1);
  auto& nav = shared().nav;
  auto& m = shared().mainwin;
  const auto lastLogRow = [&] {
    return d->row(QStringLiteral("SELECT SOG, COG FROM Log ORDER BY rowid DESC LIMIT 1"));
  };
  const struct { int pace, sentences; } cases[] = {{15, 1}, {15, 2}, {15, 3}, {30, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("a fix every %1 s in %2 sentences").arg(c.pace).arg(c.sentences).toStdString());
    nmea::NmeaInput input;
    ASSERT_TRUE(input.StartCommunication());
    Housekeeping hk({});
    int sent = 0;
    const auto fix = [&] {
      const auto before = nav.SentenceCount;
      ASSERT_TRUE(pty[0]->write(test::FixBurst(QTime(12, 0).addSecs(c.pace * sent++), 52.4, 4.55, c.sentences, 6.0)));
      ASSERT_TRUE(test::waitUntil([&] {
        return nav.SentenceCount[SlotRMC] > before[SlotRMC] &&
               (c.sentences < 2 || nav.SentenceCount[SlotGGA] > before[SlotGGA]) &&
               (c.sentences < 3 || nav.SentenceCount[SlotGLL] > before[SlotGLL]);
      }));
    };

    fix();
    m.GotoLat = 52.45f;
    m.GotoLon = 4.55f;
    gpsgoto w;
    child<QTimer>(w, "Timer1")->stop();  // the test ticks it
    const int last = 4 * c.pace;         // the last fix
    for (int t = 1; t <= last + c.pace + 22; ++t) {
      SCOPED_TRACE(t);
      clock.advance(1);
      if (t % c.pace == 0 && t <= last) fix();
      hk.tick(QDateTime::currentDateTime());
      LogTimerTick(QDateTime::currentDateTime());
      if (t % 2 != 0) continue;
      drain(1, 20);
      w.Timer1_Timer();
      const QStringList lines = test::SplitLines(drain(1, 100));
      ASSERT_EQ(lines.size(), 1);
      const QString status = test::ParseNmea(lines.first().trimmed()).field(1);
      const QString vmg = child<QLabel>(w, "vmg")->text();
      const QList<jet::Value> row = lastLogRow();
      ASSERT_EQ(row.size(), 2);
      if (t >= c.pace && t <= last + c.pace + 9) {
        // Between two fixes and up to 10 s beyond the last one's pace.
        EXPECT_EQ(status, QStringLiteral("A"));
        EXPECT_EQ(vmg, QLocale().toString(6.0, 'f', 1) + QStringLiteral(" Kts"));
        EXPECT_FALSE(m.InputLabel.isEmpty());
        EXPECT_FALSE(row[0].isNull());
        EXPECT_FALSE(row[1].isNull());
      } else if (t >= last + c.pace + 11) {
        EXPECT_EQ(status, QStringLiteral("V"));
        EXPECT_EQ(vmg, QStringLiteral("--"));
      }
    }
    // The watchdog has noticed that the receiver stopped.
    EXPECT_TRUE(m.InputLabel.isEmpty());
    w.close();
    input.StopCommunication();
  }
}

// A row still waiting for the log writer (here a man-overboard row) is not overwritten by
// the leg's: the leg's row is raised at once, behind it.
TEST_F(GotoWindow, TheLegsRowQueuesBehindARowStillPending) {
  MainWindowState& m = shared().mainwin;
  m.LogQueue.raise({QStringLiteral("MOB"), QStringLiteral("50 30.000 N / 001 15.000 W"), QString(), 50.5f, -1.25f});
  Measured(shared().nav).CurrentLat = 52.4f;
  Measured(shared().nav).CurrentLon = 4.55f;
  m.GotoLat = 52.45f;
  m.GotoLon = 4.55f;
  gpsgoto w;
  EXPECT_FLOAT_EQ(shared().guidance.GotoTargetLat, 52.45f);
  ASSERT_EQ(m.LogQueue.size(), 2u);
  const PendingLogRow& mob = m.LogQueue.rows()[0];
  const PendingLogRow& leg = m.LogQueue.rows()[1];
  EXPECT_EQ(mob.type, QStringLiteral("MOB"));
  EXPECT_FLOAT_EQ(mob.lat, 50.5f);
  EXPECT_EQ(leg.type, QStringLiteral("Go To"));
  EXPECT_FLOAT_EQ(leg.lat, 52.4f);
  EXPECT_NE(leg.position, QStringLiteral("50 30.000 N / 001 15.000 W"));
}

TEST_F(GotoWindow, AlarmFiguresAndPreviousAtTheFirstPoint) {
  // Just inside the radius (the target is kept in single precision).
  routeOnTheMeridianWithAlarm(0.099, 1.1);
  SettingsMirrors& s = shared().settings;
  s.SoundEnabled = 0;
  Measured(shared().nav).CurrentLat = 50;
  Measured(shared().nav).CurrentLon = 0;
  Measured(shared().nav).Sog = 5;
  Measured(shared().nav).Cog = 0;
  RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());
  gpsgoto w;
  w.Timer1_Timer();
  // Within the radius: the alarm runs, without sound when sounds are off.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Approaching < 0.1M"));
  EXPECT_TRUE(child<QTimer>(w, "Timer2")->isActive());
  EXPECT_FALSE(child<QTimer>(w, "Timer3")->isActive());
  EXPECT_EQ(child<QLabel>(w, "bearing_t")->text(), QStringLiteral("0.0\u00b0 T"));
  EXPECT_EQ(child<QLabel>(w, "distance")->text(), QStringLiteral("0.1 Nm"));
  EXPECT_EQ(child<QLabel>(w, "vmg")->text(), QStringLiteral("5.0 Kts"));
  EXPECT_EQ(child<QLabel>(w, "ete")->text(), QStringLiteral("0:01 h"));
  EXPECT_EQ(w.steerPicture(), QStringLiteral("none"));
  EXPECT_TRUE(child<QLabel>(w, "Label2(5)")->isVisibleTo(&w));
  EXPECT_FALSE(child<QLabel>(w, "Label2(4)")->isVisibleTo(&w));
  // Switching the alarm setting off ends it.
  s.GotoAlarmEnabled = false;
  w.Timer1_Timer();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Go to"));
  EXPECT_FALSE(child<QTimer>(w, "Timer2")->isActive());
  // Serving an automation client: the flag follows the distance both ways, and the window
  // neither flashes nor sounds.
  s.GotoAlarmEnabled = true;
  shared().mainwin.StartedByAutomation = true;
  w.Timer1_Timer();
  EXPECT_TRUE(shared().guidance.GotoResultAlarm);
  EXPECT_FALSE(child<QTimer>(w, "Timer2")->isActive());
  Measured(shared().nav).CurrentLat = 50 - 0.05f / 60;
  w.Timer1_Timer();
  EXPECT_FALSE(shared().guidance.GotoResultAlarm);
  Measured(shared().nav).CurrentLat = 50;
  w.Timer1_Timer();
  EXPECT_TRUE(shared().guidance.GotoResultAlarm);
  shared().mainwin.StartedByAutomation = false;
  // Previous at the first point stops the alarm and nothing else.
  auto* ok = child<QPushButton>(w, "ok");
  ok->setEnabled(true);
  w.ok_Click();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Go to"));
  EXPECT_EQ(child<QComboBox>(w, "wplist")->currentIndex(), 0);
  // Next, then the automation's Previous request steps back.
  w.cnext_Click();
  EXPECT_EQ(child<QComboBox>(w, "wplist")->currentIndex(), 1);
  shared().guidance.GotoPreviousRequest = true;
  w.Timer1_Timer();
  EXPECT_EQ(child<QComboBox>(w, "wplist")->currentIndex(), 0);
  EXPECT_EQ(w.legCourse(), -1);
}

// A target that is no point of the route the window follows goes on to nowhere: a position
// from the chart's pop-up, a waypoint handed over by an automation client, a position typed
// over a waypoint of the selection, and a waypoint of the selection itself, the last two with
// a route chosen while they are guided to. Arriving within the turn distance with Turn
// automatically on, Next, Previous and the automation client's Next and Previous leave the
// target, the destination the plotter hears and the buttons as they were, and start no leg;
// the arrival alarm comes as set. From a point of the route the same steps go along it.
TEST_F(GotoWindow, ATargetThatIsNoRoutePointAdvancesNowhere) {
  chart client;  // before the fixes: an automation instance starts the input afresh
  SettingsMirrors& s = shared().settings;
  s.NmeaOutputPort = 1;
  openChannel(0);
  s.GotoAutomatic = true;
  s.GotoTurnDistance = 0.1f;
  s.GotoAlarmEnabled = true;
  s.SoundEnabled = 0;
  s.PositionGrid = 0;
  const long long buoy = waypoint(QStringLiteral("Buoy"), 50.3, 0.2);
  const long long a = waypoint(QStringLiteral("Alpha"), 50.0, 0);
  const long long b = waypoint(QStringLiteral("Bravo"), 50.1, 0);
  const long long c = waypoint(QStringLiteral("Charlie"), 50.2, 0);
  const int32_t tour = int32_t(route(QStringLiteral("Tour"), {a, b, c}));

  struct Target {
    double lat, lon;
    QString dest;  // in RMB
    long long wp;  // GotoWP
    int entry;     // selected in the list
  };
  const Target alpha{50.0, 0, QStringLiteral("ALPHA-"), a, 0}, charlie{50.2, 0, QStringLiteral("CHARLI"), c, 2};
  enum Step { Arrive, Next, Previous, ClientNext, ClientPrevious };
  const char* const stepNames[] = {"arriving within the turn distance", "Next", "Previous",
                                   "the automation client's Next", "the automation client's Previous"};

  const auto place = [](double lat, double lon) {
    Measured(shared().nav).CurrentLat = float(lat);
    Measured(shared().nav).CurrentLon = float(lon);
    RecordFix(shared().nav, FixCurrencyNow());
  };
  const auto handedOver = [&](const std::function<void()>& hand) {
    return [&, hand] {
      ActivateRoute(tour, RouteDirection::Forwards);
      hand();
      return std::make_unique<gpsgoto>();  // as the housekeeping reopens it
    };
  };
  // The waypoints northmost first, Buoy chosen; a route is chosen once its guidance runs.
  const auto fromTheSelection = [&](QString typedMinutes) {
    return [&, typedMinutes] {
      ClearActiveRoute();
      EXPECT_TRUE(ApplyWaypointSelection(QStringLiteral("SELECT * FROM Waypoints ORDER BY latitude DESC")));
      auto w = std::make_unique<gpsgoto>();
      w->show();
      if (!typedMinutes.isEmpty()) {
        auto* field =
            w->findChild<position*>(QStringLiteral("Position1"))->findChild<QLineEdit*>(QStringLiteral("latm"));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, typedMinutes);
      }
      QTest::mouseClick(child<QPushButton>(*w, "ok"), Qt::LeftButton);
      ActivateRoute(tour, RouteDirection::Forwards);
      return w;
    };
  };
  struct Kind {
    const char* name;
    std::function<std::unique_ptr<gpsgoto>()> open;
    Target target;
    bool routePoint;
  };
  const Kind kinds[] = {
      {"a position from the chart",
       handedOver([] {
         shared().mainwin.MarkLat = 50.15f;
         shared().mainwin.MarkLon = 0.05f;
         GotoMarkedPosition();
       }),
       {50.15, 0.05, QStringLiteral("CHART"), 0, -1},
       false},
      {"a waypoint from an automation client",
       handedOver([&] { client.GotoWaypoint(int32_t(buoy)); }),
       {50.3, 0.2, QStringLiteral("CHART"), 0, -1},
       false},
      {"a position typed over a waypoint",
       fromTheSelection(QStringLiteral("15")),
       {50.25, 0.2, QStringLiteral("CHART"), 0, -1},
       false},
      {"a waypoint of the selection",
       fromTheSelection(QString()),
       {50.3, 0.2, QStringLiteral("BUOY--"), buoy, 0},
       false},
      {"the route's second point",
       [&] {
         ActivateRoute(tour, RouteDirection::Forwards);
         auto w = std::make_unique<gpsgoto>();
         child<QPushButton>(*w, "cnext")->click();
         return w;
       },
       {50.1, 0, QStringLiteral("BRAVO-"), b, 1},
       true},
  };

  for (const Kind& k : kinds) {
    for (const Step step : {Arrive, Next, Previous, ClientNext, ClientPrevious}) {
      SCOPED_TRACE(std::string(k.name) + ", " + stepNames[step]);
      place(k.target.lat - 1.0 / 60, k.target.lon);  // a mile south of it
      const std::unique_ptr<gpsgoto> w = k.open();
      auto* ok = child<QPushButton>(*w, "ok");
      auto* next = child<QPushButton>(*w, "cnext");
      w->Timer1_Timer();
      const GuidanceState& g = shared().guidance;
      ASSERT_FLOAT_EQ(g.GotoTargetLat, float(k.target.lat));
      ASSERT_FLOAT_EQ(g.GotoTargetLon, float(k.target.lon));
      shared().mainwin.LogQueue.clear();
      drain(0, 20);

      switch (step) {
        case Arrive:
          place(k.target.lat + 0.05 / 60, k.target.lon);
          break;
        case Next:
          next->click();
          break;
        case Previous:
          ok->click();
          break;
        case ClientNext:
          client.GotoNext();
          break;
        case ClientPrevious:
          client.GotoPrevious();
          break;
      }
      w->Timer1_Timer();  // takes the request or the arrival
      w->Timer1_Timer();  // and steers for the target it then has
      EXPECT_FALSE(g.GotoNextRequest || g.GotoPreviousRequest);

      const Target& now = !k.routePoint ? k.target : step == Previous || step == ClientPrevious ? alpha : charlie;
      EXPECT_FLOAT_EQ(g.GotoTargetLat, float(now.lat));
      EXPECT_FLOAT_EQ(g.GotoTargetLon, float(now.lon));
      EXPECT_EQ(child<QComboBox>(*w, "wplist")->currentIndex(), now.entry);
      EXPECT_EQ(g.GotoResultWp, now.wp);
      const QStringList heard = test::SplitLines(drain(0));
      ASSERT_FALSE(heard.isEmpty());
      const auto rmb = test::ParseNmea(heard.last().trimmed());
      ASSERT_TRUE(rmb.ok) << heard.last().toStdString();
      EXPECT_EQ(rmb.field(5), now.dest);
      EXPECT_NEAR(test::NmeaDegrees(rmb.field(6), rmb.field(7), 2), now.lat, 1e-5);
      // A new leg is logged; the same target is not.
      EXPECT_EQ(shared().mainwin.LogQueue.pending(), k.routePoint);
      if (!k.routePoint) {
        // Guiding to one target: nothing to start, and no step to offer.
        EXPECT_EQ(ok->text(), QStringLiteral("&Start"));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(next->isEnabled());
        if (step == Arrive) EXPECT_EQ(w->windowTitle(), QStringLiteral("Approaching < 0.1M"));
      } else {
        EXPECT_EQ(ok->text(), QStringLiteral("&Previous"));
      }
      w->close();
    }
  }
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST_F(GotoWindow, TheSimulatorSailsToAWaypointAndPastIt) {
  // A waypoint one nautical mile due north of the simulated vessel, which sails north at
  // 6 knots: 10 minutes to go, all of the speed made good, on the line.
  waypoint(QStringLiteral("Mark"), 50 + 1.0 / 60, 0);
  ASSERT_TRUE(ApplyWaypointSelection(QStringLiteral("SELECT * FROM Waypoints")));
  SettingsMirrors& s = shared().settings;
  s.GotoAlarmEnabled = true;
  s.SoundEnabled = 0;
  s.NmeaOutputPort = 1;
  openChannel(0);
  nmea::NmeaInput input;
  nmea::SimulatedVessel v;
  v.latitude = 50;
  v.longitude = 0;
  v.trueCourse = 0;
  v.speed = 6;
  nmea::SimulatorClock clock;
  clock.localNow = QDateTime::currentDateTime();
  for (const QString& line : nmea::SimulatorSentences(v, clock)) input.HandleLine(line);

  gpsgoto w;
  child<QPushButton>(w, "ok")->click();
  child<QTimer>(w, "Timer1")->stop();
  w.Timer1_Timer();
  EXPECT_EQ(child<QLabel>(w, "distance")->text(), QLocale().toString(1.0, 'f', 1) + QStringLiteral(" Nm"));
  EXPECT_EQ(child<QLabel>(w, "vmg")->text(), QLocale().toString(6.0, 'f', 1) + QStringLiteral(" Kts"));
  EXPECT_EQ(child<QLabel>(w, "ete")->text(), QStringLiteral("0:10 h"));
  EXPECT_EQ(child<QLabel>(w, "xte")->text(), QLocale().toString(0.0, 'f', 1) + QStringLiteral(" Nm"));
  EXPECT_EQ(w.steerPicture(), QStringLiteral("none"));

  QByteArray raw;
  bool alarmFromInside = false;
  for (int second = 1; second <= 720; ++second) {
    nmea::AdvanceOneSecond(v);
    clock.localNow = clock.localNow.addSecs(1);
    for (const QString& line : nmea::SimulatorSentences(v, clock)) input.HandleLine(line);
    if (second % 2 != 0) continue;  // the guidance tick comes every 2 seconds
    w.Timer1_Timer();
    const double d = shared().guidance.GotoResultDistance;
    if (d <= 0.1 && w.windowTitle() == QLatin1String("Approaching < 0.1M")) alarmFromInside = true;
    if (second == 300) {
      // Half way: 5 minutes to go.
      EXPECT_NEAR(d, 0.5, 0.01);
      EXPECT_EQ(child<QLabel>(w, "ete")->text(), QStringLiteral("0:05 h"));
    }
    raw += drain(0, 5);
  }
  raw += drain(0, 200);
  // Past the mark and moving away: the alarm stays until the user acts.
  EXPECT_TRUE(alarmFromInside);
  EXPECT_GT(shared().guidance.GotoResultDistance, 0.1);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Approaching < 0.1M"));
  EXPECT_EQ(child<QLabel>(w, "ete")->text(), QStringLiteral("--:--"));  // VMG negative
  EXPECT_EQ(w.steerPicture(), QStringLiteral("both"));
  // The plotter heard "arrived" only inside the radius.
  int arrived = 0, rmbs = 0;
  for (const QString& l : test::SplitLines(raw)) {
    const auto p = test::ParseNmea(l.trimmed());
    ASSERT_TRUE(p.ok) << l.toStdString();
    ++rmbs;
    const double range = p.field(10).toDouble();
    if (p.field(13) == QLatin1String("A")) {
      ++arrived;
      EXPECT_LT(range, 0.105);
    } else {
      EXPECT_GE(range, 0.095);
    }
  }
  EXPECT_EQ(rmbs, 361);  // the first tick and one every 2 seconds
  EXPECT_GT(arrived, 0);
}

// A target typed into the window and started: the "Go To" log row names that target, in the
// format the user chose, and guidance steers to it. Before any fix the leg waits for one.
TEST(GotoTypedTarget, TheLogRowNamesThePositionTypedAndTheLegWaitsForAFix) {
  // Written with "."; typed and shown with the decimal separator of the user's locale.
  struct Case {
    int grid;
    std::vector<std::pair<const char*, QString>> keys;  // field, text typed
    QString logged;
  };
  const Case cases[] = {
      {0,
       {{"latd", "52"}, {"latm", "30.5"}, {"latns", "N"}, {"lond", "4"}, {"lonm", "15.25"}, {"lonew", "W"}},
       QStringLiteral("52\u00b0 30.500' N / 04\u00b0 15.250' W")},
      {1,
       {{"latd", "52"},
        {"latm", "30"},
        {"lats", "30"},
        {"latns", "N"},
        {"lond", "4"},
        {"lonm", "15"},
        {"lons", "15"},
        {"lonew", "W"}},
       QStringLiteral("52\u00b0 30' 30.000'' N / 04\u00b0 15' 15.000'' W")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    test::AppWindow f;
    GetLocaleSeparators();  // as the program does at start-up
    const QChar dp = shared().settings.DecimalSeparator;
    f.w->show();
    shared().settings.PositionGrid = int16_t(c.grid);
    shared().settings.PositionDecimals = 3;
    shared().settings.UnitFactor = 1;
    f.click(QStringLiteral("w_goto"));
    gpsgoto* w = f.w->findChild<gpsgoto*>();
    ASSERT_NE(w, nullptr);
    auto* control = w->findChild<position*>(QStringLiteral("Position1"));
    for (const auto& [name, text] : c.keys) {
      auto* field = control->findChild<QLineEdit*>(QLatin1String(name));
      ASSERT_NE(field, nullptr) << name;
      field->setFocus();
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, QString(text).replace(QLatin1Char('.'), dp));
    }
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    const MainWindowState& m = shared().mainwin;
    const QString logged = QString(c.logged).replace(QLatin1Char('.'), dp);
    EXPECT_EQ(control->positionText(), logged);
    const GuidanceState& g = shared().guidance;
    EXPECT_NEAR(g.GotoTargetLat, 52.508333, 1e-5);
    EXPECT_NEAR(g.GotoTargetLon, -4.254167, 1e-5);

    // No position yet: the window says so; the leg neither starts at 0° 0' nor takes the
    // course from there, and its log row waits for the vessel's position.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Go to - Waiting for a fix"));
    EXPECT_FALSE(m.LogQueue.pending());
    w->Timer1_Timer();
    EXPECT_EQ(w->legCourse(), -1);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("distance"))->text(), QString());
    EXPECT_FALSE(m.LogQueue.pending());
    // The first fix, due south of the target: the leg runs north from here.
    Measured(shared().nav).CurrentLat = 52.4f;
    Measured(shared().nav).CurrentLon = float(g.GotoTargetLon);
    RecordFix(shared().nav, FixCurrencyNow());
    w->Timer1_Timer();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Go to"));
    ASSERT_TRUE(m.LogQueue.pending());
    EXPECT_EQ(m.LogQueue.rows().back().type, QStringLiteral("Go To"));
    EXPECT_EQ(m.LogQueue.rows().back().position, logged);
    EXPECT_FLOAT_EQ(m.LogQueue.rows().back().lat, 52.4f);
    EXPECT_NEAR(w->legCourse(), 0, 1e-3);
    EXPECT_FLOAT_EQ(g.GotoLegStartLat, 52.4f);
    Measured(shared().nav).CurrentLat = 52.45f;
    w->Timer1_Timer();
    EXPECT_NEAR(g.GotoResultXte, 0, 1e-6);
  }
}

}  // namespace
}  // namespace bw
