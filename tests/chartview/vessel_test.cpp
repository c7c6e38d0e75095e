// The vessel on the chart under way at the default track interval: its symbol and its lines
// start at one point whatever draws them (the track tick, the request service when a line
// comes or goes, a chart opened), the track drawn is the track recorded, and the symbol
// points along the course of now, else the last course the window saw.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>

#include "chartview/chartpicture.h"
#include "chartview/screenconvert.h"
#include "chartview/trackfile.h"
#include "chartwindow_support.h"
#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeainput.h"
#include "nmea/readings.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Where the receiver's fixes begin, and the position kept from the last run, 0.5' west.
constexpr double kLat = 52.5, kLon = 4.5, kKeptLon = 4.5 - 0.5 / 60;

// The receiver's fix `run` seconds east of kLon at 6 knots.
double FixLon(int run) { return kLon + run * 6.0 / 3600 / 60 / std::cos(kLat * kPi / 180); }

// The bearing from a to b on a north-up picture, degrees true (y grows downwards).
double Bearing(QPointF a, QPointF b) {
  return std::fmod(std::atan2(b.x() - a.x(), a.y() - b.y()) * 180 / kPi + 360, 360);
}

class VesselOnChart : public ::testing::Test {
 public:
  VesselOnChart() {
    db = test::ChartDatabase(home.programFolder());
    Fresh();
    // 1600 x 1200 pixels, north-up, 300 pixels a minute both ways: at 6 knots a minute's run
    // east is some 50 pixels.
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 255));
    const QString path = home.programFolder() + QStringLiteral("/approach.png");
    EXPECT_TRUE(image.save(path));
    const test::RefPoint p[3] = {
        {kLat, kKeptLon, 100, 600}, {kLat, kKeptLon + 1 / 60.0, 400, 600}, {kLat + 1 / 60.0, kKeptLon, 100, 300}};
    test::AddChart(*db, 1, QStringLiteral("Approach"), path, false, 0, p, 300, 300);
  }
  ~VesselOnChart() override {
    if (w) w->window->Unload();
    w.reset();
    shared().db.MainDb.reset();
    resetShared();
  }
  // A fresh start of the program, with the chart database.
  void Fresh() {
    if (w) w->window->Unload();
    w.reset();
    resetShared();
    test::ChartSettings();
    auto& s = shared().settings;
    s.TrackInterval = 60;  // as delivered
    s.ShowCircles = -1;
    s.CenterChart = false;
    shared().db.MainDb = db;
  }

  // The chart window on `chart` with the vessel at the position kept from the last run
  // (none: 0, 0); its timers are the test's.
  void Open(const QString& chart, bool keptPosition = true) {
    shared().chart.ChartName = chart;
    Measured(shared().nav).CurrentLat = keptPosition ? float(kLat) : 0.0f;
    Measured(shared().nav).CurrentLon = keptPosition ? float(kKeptLon) : 0.0f;
    w = std::make_unique<test::ChartWindow>(800, 600);
    w->window->Load();
    w->window->Timer1()->stop();
    w->window->Timer2()->stop();
  }
  gpschart& g() { return *w->window; }
  ChartPicture& c() { return *w->window->chart(); }

  // A receiver starts on the port (`label` names the source on the status bar).
  void Start(const QString& label = QStringLiteral("Gps")) {
    StartFixSource(shared().nav, false, clock.now);
    shared().mainwin.InputLabel = label;
  }
  // One second of the port: the wind instrument's angle, and with `fix` the receiver's fix
  // `run` seconds east of the first at 6 knots on course `course`; then the chart window's
  // request service (ten times a second, once is enough here) and its one-second timer.
  void Second(bool fix, int run = 0, float course = 90) {
    clock.advance(1);
    auto& nav = shared().nav;
    if (fix) {
      Measured(nav).CurrentLat = float(kLat);
      Measured(nav).CurrentLon = float(FixLon(run));
      Measured(nav).Cog = course;
      Measured(nav).Sog = 6;
      RecordFix(nav, clock.now);
      RecordValue(nav, nav.MotionPace, clock.now);
    }
    Measured(nav).WindAngle = 45;
    Measured(nav).WindSide = QStringLiteral("R");
    Measured(nav).WindDirection = 135;
    RecordValue(nav, nav.WindPace, clock.now);
    g().Timer2_Timer();
    g().Timer1_Timer();
  }

  // The symbol's tip, and the course it points along.
  QPointF Tip() { return c().Line1[0].line.p1(); }
  double SymbolCourse() {
    // The shaft's end, 20 units behind the tip, lies half-way between corners 3 and 4.
    const QPointF tail = (c().Line1[3].line.p1() + c().Line1[3].line.p2()) / 2;
    return Bearing(tail, Tip());
  }
  QPointF Where(double lat, double lon) {
    float x = 0, y = 0;
    LatLonToPicture(float(lat), float(lon), x, y);
    return {x, y};
  }
  // Every line drawn starts at the symbol's tip (the tip is rounded to a whole twip).
  void ExpectLinesAtTheSymbol(int second) {
    for (const OverlayLine* l : {&c().c_line, &c().w_line, &c().t_line}) {
      if (!l->visible) continue;
      ASSERT_TRUE(c().SymbolShown) << second;
      EXPECT_LE(QLineF(l->line.p1(), Tip()).length(), 1.0) << "second " << second;
    }
  }
  // The track drawn is the track recorded: each piece runs between two recorded points.
  void ExpectTrackAsRecorded() {
    std::vector<QPointF> recorded;
    for (const TrackRecord& r : RecordedTrack())
      if (r.latitude != 0 || r.longitude != 0) recorded.push_back(Where(r.latitude, r.longitude));
    const auto isRecorded = [&](QPointF p) {
      for (const QPointF& q : recorded)
        if (QLineF(p, q).length() < 1) return true;
      return false;
    };
    int pieces = 0;
    for (int i = 0; i < c().items.size(); ++i) {
      const OverlayItem& it = c().items.at(i);
      if (it.array != OverlayArray::tracks) continue;
      ++pieces;
      EXPECT_TRUE(isRecorded(it.line.p1()) && isRecorded(it.line.p2()))
          << "a piece to " << it.line.p2().x() << ", " << it.line.p2().y() << " that the track file has not";
    }
    EXPECT_GT(pieces, 0);
  }

  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  test::ScopedFixClock clock;
  std::shared_ptr<jet::Database> db;
  std::unique_ptr<test::ChartWindow> w;
};

TEST_F(VesselOnChart, TheSymbolAndItsLinesStartAtOnePointAfterStartAfterACutAndAtStop) {
  Open(QStringLiteral("Approach"));
  ASSERT_TRUE(c().SymbolShown);
  ASSERT_LE(QLineF(Tip(), Where(kLat, kKeptLon)).length(), 1.0);

  Start();
  int run = 0, second = 0;
  // The first fix comes: the symbol leaves the kept position with the lines, long before
  // the first track tick.
  Second(true, run++);
  ++second;
  ASSERT_TRUE(c().c_line.visible && c().w_line.visible);
  EXPECT_LE(QLineF(Tip(), Where(kLat, kLon)).length(), 1.0);
  for (; second < 150; ++second) {
    Second(true, run++);
    ExpectLinesAtTheSymbol(second);
  }
  // The GPS is cut while the wind goes on: the course and the wind (reckoned from the
  // course) go; across a track tick (at 180 s) nothing is drawn to the last fix, which the
  // track does not record.
  for (; second < 195; ++second) {
    Second(false);
    ExpectLinesAtTheSymbol(second);
  }
  EXPECT_FALSE(c().c_line.visible || c().w_line.visible);
  ExpectTrackAsRecorded();
  // The GPS back, 45 s of sailing on: symbol and lines at the new fix at once.
  run += 45;
  Second(true, run++);
  ++second;
  ASSERT_TRUE(c().c_line.visible);
  EXPECT_LE(QLineF(Tip(), Where(kLat, FixLon(run - 1))).length(), 1.0);
  for (; second < 260; ++second) {
    Second(true, run++);
    ExpectLinesAtTheSymbol(second);
  }
  // Stop: the lines go, the symbol stays with nothing left of them at it.
  EndFixSource(shared().nav, clock.now);
  shared().mainwin.InputLabel.clear();
  for (int quiet = 0; quiet < 70; ++quiet) Second(false);
  EXPECT_FALSE(c().c_line.visible || c().w_line.visible || c().t_line.visible);
  EXPECT_TRUE(c().SymbolShown);
  ExpectTrackAsRecorded();
}

// The symbol points along the course of now, and without one along the last course the
// window saw, whatever ended it and whenever the symbol is drawn next.
TEST_F(VesselOnChart, TheSymbolPointsAlongTheCourseOfNowElseTheLastOne) {
  struct Case {
    const char* what;
    const char* source;                         // the input on the status bar
    std::function<void(VesselOnChart&)> event;  // after the course turned from 90 to 120
    bool courseOfNow;
  };
  const Case cases[] = {
      {"a course of now, the symbol drawn again", "Gps",
       [](VesselOnChart& t) {
         shared().chart.RequestCenter = true;
         t.Second(true, 5, 120);
       },
       true},
      {"a cut", "Gps",
       [](VesselOnChart& t) {
         for (int i = 0; i < 12; ++i) t.Second(false);
       },
       false},
      {"Stop", "Gps",
       [](VesselOnChart& t) {
         EndFixSource(shared().nav, t.clock.now);
         shared().mainwin.InputLabel.clear();
         t.Second(false);
       },
       false},
      {"Cancel simulation", "Simul",
       [](VesselOnChart& t) {
         nmea::EndLineSource(QStringLiteral("Simul"));
         t.Second(false);
       },
       false},
      {"a first draw after a cut, on the track sheet", "Gps",
       [](VesselOnChart& t) {
         for (int i = 0; i < 12; ++i) t.Second(false);
         shared().chart.ChartName.clear();
         shared().chart.RequestLoadChart = true;
         t.Second(false);
         ASSERT_TRUE(shared().chart.TracksheetShown);
       },
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Open(QStringLiteral("Approach"));
    ASSERT_TRUE(c().SymbolShown);
    Start(QLatin1String(k.source));
    // First drawn at the kept position with no course yet: the course's first fix turns
    // it at once.
    Second(true, 0, 90);
    EXPECT_NEAR(SymbolCourse(), 90, 1);
    // The helmsman bears away to 120 between two track ticks.
    for (int s = 1; s < 5; ++s) Second(true, s, 120);
    k.event(*this);
    ASSERT_TRUE(c().SymbolShown);
    EXPECT_EQ(c().c_line.visible, k.courseOfNow);
    EXPECT_NEAR(SymbolCourse(), 120, 1);
    ExpectLinesAtTheSymbol(0);
    Fresh();
  }
}

// Without any position there is no vessel to draw: no symbol on the track sheet's centre
// (0° N 0° E) and no line from it, while a course and a wind come in; after the first fix
// the sheet goes to the vessel at its track tick, and both are drawn.
TEST_F(VesselOnChart, NoSymbolAndNoLinesWithoutAPosition) {
  Open(QString(), false);
  ASSERT_TRUE(shared().chart.TracksheetShown);
  Start();
  auto& nav = shared().nav;
  Measured(nav).Cog = 90;
  for (int s = 0; s < 61; ++s) {
    RecordValue(nav, nav.MotionPace, clock.now);  // a course without a fix
    Second(false);
  }
  ASSERT_TRUE(Readings().Cog().has_value());
  EXPECT_FALSE(c().SymbolShown);
  for (const OverlayLine& l : c().Line1) EXPECT_FALSE(l.visible);
  EXPECT_FALSE(c().c_line.visible || c().w_line.visible || c().t_line.visible);
  EXPECT_TRUE(c().circles.empty());
  for (int s = 0; s < 60; ++s) Second(true, s);
  EXPECT_TRUE(c().SymbolShown);
  EXPECT_TRUE(c().c_line.visible);
  ExpectLinesAtTheSymbol(0);
}

}  // namespace
}  // namespace bw
