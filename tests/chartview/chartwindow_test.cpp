// The chart window as a whole: opening by the Charts row, the track sheet, the track
// timer and its scratch file, the request service and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include "chartview/chartpicture.h"
#include "chartview/screenconvert.h"
#include "chartview/trackfile.h"
#include "chartwindow_support.h"
#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

class ChartWindowTest : public ::testing::Test {
 protected:
  ChartWindowTest() {
    resetShared();
    test::ChartSettings();
    Measured(shared().nav).CurrentLat = 52.5f;
    Measured(shared().nav).CurrentLon = 4.5f;
  }
  ~ChartWindowTest() override { resetShared(); }

  // A picture chart of 400 x 300 pixels, north-up, 1 minute = 100 pixels.
  QString WritePicture(const QString& name) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 255));
    const QString path = home.programFolder() + QLatin1Char('/') + name;
    EXPECT_TRUE(image.save(path));
    return path;
  }

  // A receiver sends: its label is up and the vessel's position is its current fix (a track
  // point is recorded only from one).
  void receiverSending() {
    shared().mainwin.InputLabel = QStringLiteral("Gps ");
    test::ReceiverFixNow();
  }

  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  test::ScopedFixClock clock;
};

std::vector<TrackRecord> Records() {
  std::vector<TrackRecord> out;
  auto& c = shared().chart;
  for (int n = 1; n <= c.TrackPointCount; ++n) {
    TrackRecord r;
    EXPECT_TRUE(c.TrackFile->read(n, r));
    out.push_back(r);
  }
  return out;
}

TEST_F(ChartWindowTest, NoChartShowsTheTracksheetWithTheVesselInTheMiddle) {
  test::ChartWindow w;
  w.window->Load();
  const auto& c = shared().chart;
  EXPECT_TRUE(c.TracksheetShown);
  EXPECT_EQ(c.ChartName, QStringLiteral("Tracksheet"));
  EXPECT_EQ(c.ChartId, -1);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_TRUE(w.window->Timer1()->isActive());
  EXPECT_TRUE(w.window->Timer2()->isActive());
  EXPECT_TRUE(QFile::exists(ScratchTrackFilePath()));
  float x = 0, y = 0;
  LatLonToScreen(52.5f, 4.5f, x, y);
  EXPECT_NEAR(x, c.ChartBaseWidth / 2, 1);
  EXPECT_NEAR(y, c.ChartBaseHeight / 2, 1);
  EXPECT_TRUE(w.window->chart()->SymbolShown);
  EXPECT_NEAR(w.window->VesselAnchorX, x, 1);
}

TEST_F(ChartWindowTest, PictureChartIsPlacedByItsRow) {
  auto db = test::ChartDatabase(home.programFolder());
  shared().db.MainDb = db;
  const QString path = WritePicture("harbour.png");
  const test::RefPoint points[3] = {
      {52.5, 4.5, 200, 150}, {52.5, 4.5 + 1 / 60.0, 300, 150}, {52.5 + 1 / 60.0, 4.5, 200, 50}};
  test::AddChart(*db, 7, "Harbour", path, false, 0, points);
  auto& c = shared().chart;
  c.ChartName = QStringLiteral("  Harbour ");
  c.ChartId = 7;
  test::ChartWindow w;
  w.window->Load();
  EXPECT_FALSE(c.TracksheetShown);
  EXPECT_EQ(c.ChartName, QStringLiteral("Harbour"));
  EXPECT_EQ(w.window->chart()->widthTwips(), 400 * 15);
  EXPECT_EQ(c.ChartCal.x2, 300 * 15) << "row pixels become twips";
  float x = 0, y = 0;
  LatLonToScreen(52.5f + 1 / 60.0f, 4.5f, x, y);
  EXPECT_NEAR(x, 200 * 15, 2);
  EXPECT_NEAR(y, 50 * 15, 2);
  EXPECT_EQ(c.ChartCal.Angle, 0.0f);
  EXPECT_NEAR(w.window->VesselAnchorX, 200 * 15, 2) << "the vessel sits on reference point 1";

  // The key is the one of the row that opens, whatever key the chooser left behind: the
  // start-up's last chart is named only, and a name typed in another case names its row.
  test::AddChart(*db, 9, "Approach", WritePicture("approach.png"), false, 0, points);
  const struct {
    const char* name;
    int left, opened;
  } picks[] = {{"approach", 7, 9}, {"HARBOUR", -1, 7}, {"Approach", 7, 9}};
  for (const auto& p : picks) {
    c.ChartName = QLatin1String(p.name);
    c.ChartId = p.left;
    c.RequestLoadChart = true;
    w.window->Timer2_Timer();
    EXPECT_FALSE(c.TracksheetShown) << p.name;
    EXPECT_EQ(c.ChartId, p.opened) << p.name;
  }
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ChartWindowTest, ChartsThatCannotBeShownOrPlaced) {
  auto db = test::ChartDatabase(home.programFolder());
  shared().db.MainDb = db;
  const QString path = WritePicture("line.png");
  const test::RefPoint line[3] = {{52.5, 4.5, 100, 100}, {52.6, 4.6, 200, 200}, {52.7, 4.7, 300, 300}};
  test::AddChart(*db, 1, "Line", path, false, 0, line);
  const test::RefPoint ok[3] = {{52.5, 4.5, 100, 100}, {52.5, 4.6, 200, 100}, {52.6, 4.5, 100, 0}};
  test::AddChart(*db, 2, "Floppy", R"(E:\charts\gone.bmp)", false, 0, ok);
  auto& c = shared().chart;

  // Reference points on one line: shown, but nothing is placed on it.
  c.ChartName = QStringLiteral("Line");
  test::ChartWindow w;
  w.window->Load();
  EXPECT_FALSE(c.TracksheetShown);
  EXPECT_FALSE(c.CalibrationOk);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.lastText(), QStringLiteral("Error: Bad calibration info : Line"));
  EXPECT_FALSE(w.window->chart()->SymbolShown);

  // A file on a removable drive that is not there: the sheet.
  messages.clear();
  c.ChartName = QStringLiteral("Floppy");
  c.ChartId = 2;
  c.RequestLoadChart = true;
  w.window->Timer2_Timer();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Loading bitmap failed : E:\\charts\\gone.bmp\r")));
  EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral(" E:")));
  EXPECT_TRUE(c.TracksheetShown);
  EXPECT_EQ(c.ChartName, QStringLiteral("Tracksheet"));
  EXPECT_EQ(c.ChartId, -1);

  // A name the catalogue does not hold: the sheet.
  messages.clear();
  c.ChartName = QStringLiteral("Deleted");
  c.RequestLoadChart = true;
  w.window->Timer2_Timer();
  EXPECT_TRUE(c.TracksheetShown);
  EXPECT_EQ(c.ChartName, QStringLiteral("Tracksheet"));
}

TEST_F(ChartWindowTest, TrackTimerRecordsActingTicksAndLiftsThePenOnce) {
  auto& s = shared().settings;
  auto& nav = shared().nav;
  s.TrackInterval = 3;
  test::ChartWindow w;
  w.window->Load();
  receiverSending();
  auto tick = [&] { w.window->Timer1_Timer(); };

  tick();
  tick();
  EXPECT_EQ(shared().chart.TrackPointCount, 0) << "acts on the third tick";
  tick();
  ASSERT_EQ(shared().chart.TrackPointCount, 1);
  s.TrackInterval = 1;
  Measured(nav).CurrentLat = 52.51f;
  tick();
  shared().mainwin.InputLabel.clear();
  tick();
  tick();  // still no input: no second pen-up
  shared().mainwin.InputLabel = QStringLiteral("Gps ");
  Measured(nav).CurrentLat = 52.52f;
  tick();

  const auto r = Records();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].latitude, 52.5f);
  EXPECT_EQ(r[1].latitude, 52.51f);
  EXPECT_EQ(r[2].latitude, 0.0f);
  EXPECT_EQ(r[2].longitude, 0.0f);
  EXPECT_EQ(r[3].latitude, 52.52f);
  EXPECT_NEAR(r[3].date, TrackDateNow(), 1.0 / 24 / 60);
  EXPECT_EQ(QFile(ScratchTrackFilePath()).size(), 4 * 16);

  // The line breaks at the gap: the piece after it starts at the vessel.
  ASSERT_GT(w.window->overlays().count(OverlayArray::tracks), 0);
  float x = 0, y = 0;
  LatLonToScreen(52.52f, 4.5f, x, y);
  EXPECT_NEAR(w.window->TrackLastX, x, 1);
  EXPECT_NEAR(w.window->TrackLastY, y, 1);
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("t_save")));
}

TEST_F(ChartWindowTest, CaptionShowsChartZoomAndLog) {
  test::ChartWindow w;
  w.window->Load();
  shared().mainwin.InputLabel = QStringLiteral("Gps ");
  shared().chart.ZoomFactor = 1.5f;
  shared().nav.LogDistance = 12.5f;
  w.window->Timer1_Timer();
  EXPECT_EQ(w.window->windowTitle(), QStringLiteral("Tracksheet").leftJustified(50) + " (150%)  12.50Nm");
}

TEST_F(ChartWindowTest, FailingScratchWriteStopsTrackingWithOneMessage) {
  test::ChartWindow w;
  w.window->Load();
  receiverSending();
  ASSERT_TRUE(shared().chart.TrackFile->open(QStringLiteral("/dev/full")));
  w.window->Timer1_Timer();
  w.window->Timer1_Timer();
  w.window->Timer1_Timer();
  // Told from the message loop, not inside the track tick.
  EXPECT_TRUE(messages.messages.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Error: "))) << messages.lastText().toStdString();
  EXPECT_EQ(shared().settings.Tracking, 0);
  EXPECT_EQ(shared().chart.TrackPointCount, 0);
  // The menus say tracking is off.
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("t_start")));
  EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("t_stop")));
}

TEST_F(ChartWindowTest, AChangeOfInputSourceLiftsThePen) {
  test::ChartWindow w;
  w.window->Load();
  auto& nav = shared().nav;
  receiverSending();
  w.window->Timer1_Timer();
  Measured(nav).CurrentLat = 52.51f;
  shared().mainwin.InputLabel = QStringLiteral("Dgps ");  // the same receiver, a better fix
  w.window->Timer1_Timer();
  // The simulator takes over far away within one tick.
  Measured(nav).CurrentLat = 55.0f;
  Measured(nav).CurrentLon = 2.0f;
  shared().mainwin.InputLabel = QStringLiteral("Simul");
  w.window->Timer1_Timer();
  const auto r = Records();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1].latitude, 52.51f);
  EXPECT_EQ(r[2].latitude, 0.0f) << "pen up between the sources";
  EXPECT_EQ(r[2].longitude, 0.0f);
  EXPECT_EQ(r[3].latitude, 55.0f);
  float x = 0, y = 0;
  LatLonToPicture(55.0f, 2.0f, x, y);
  const auto& items = w.window->chart()->items;
  for (int i = 0; i < items.size(); ++i)
    if (items.at(i).array == OverlayArray::tracks)
      EXPECT_FALSE(items.at(i).line.p2() == QPointF(x, y)) << "no line joins the two sources";
}

TEST_F(ChartWindowTest, RequestsAreServedInOrderInOneTick) {
  test::ChartWindow w;
  w.window->Load();
  auto& c = shared().chart;

  // A reopened chart keeps the previous zoom, in the same tick.
  c.ZoomFactor = 0.5f;
  c.RequestLoadChart = true;
  w.window->Timer2_Timer();
  EXPECT_FALSE(c.RequestLoadChart);
  EXPECT_EQ(c.ZoomRequest, 0);
  EXPECT_FLOAT_EQ(c.ZoomFactor, 0.5f);

  // A redraw above 100 % goes through the zoom of the same tick.
  c.ZoomFactor = 1.5f;
  c.RequestRedraw = true;
  w.window->Timer2_Timer();
  EXPECT_FALSE(c.RequestRedraw);
  EXPECT_EQ(c.ZoomRequest, 0);
  EXPECT_FLOAT_EQ(c.ZoomFactor, 1.5f);

  // A zoom below the least is clamped; the tool requests clear their flags.
  c.ZoomRequest = -30;
  c.RequestToolDrawRoute = true;
  w.window->Timer2_Timer();
  EXPECT_FLOAT_EQ(c.ZoomFactor, 0.1f);
  EXPECT_FALSE(c.RequestToolDrawRoute);
  EXPECT_FALSE(w.window->DrawRouteMode);
}

TEST_F(ChartWindowTest, TickNeverRunsInsideItself) {
  test::ChartWindow w;
  w.window->Load();
  auto& c = shared().chart;
  bool centreWaiting = false;
  // The track redraw yields to the message loop; a tick due then must not serve anything.
  QTimer::singleShot(0, [&] {
    w.window->Timer2_Timer();
    centreWaiting = c.RequestCenter;
  });
  c.RequestDrawTrack = true;
  c.RequestCenter = true;
  w.window->Timer2_Timer();
  EXPECT_TRUE(centreWaiting) << "the inner tick served the centre request";
  EXPECT_FALSE(c.RequestCenter);
  EXPECT_FALSE(c.RequestDrawTrack);
}

TEST_F(ChartWindowTest, ZoomKeys) {
  test::ChartWindow w;
  w.window->Load();
  auto& c = shared().chart;
  auto press = [&](int key, Qt::KeyboardModifiers mods) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w.window, &e);
    const int16_t r = c.ZoomRequest;
    c.ZoomRequest = 0;
    return r;
  };
  EXPECT_EQ(press(Qt::Key_Equal, Qt::ControlModifier), 125);
  EXPECT_EQ(press(Qt::Key_Minus, Qt::ControlModifier), 75);
  EXPECT_EQ(press(Qt::Key_Equal, Qt::NoModifier), 0);
  EXPECT_EQ(press(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier), 0);
}

TEST_F(ChartWindowTest, ClosingAsksOnlyWhenTrackWasRecorded) {
  {
    test::ChartWindow w;
    w.window->Load();
    EXPECT_TRUE(w.window->QueryUnload());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_FALSE(QFile::exists(ScratchTrackFilePath()));
    w.window->Unload();
  }
  {
    test::ChartWindow w;
    w.window->Load();
    receiverSending();
    w.window->Timer1_Timer();
    ASSERT_EQ(shared().chart.TrackPointCount, 1);
    messages.answers.push_back(ui::Answer::No);
    EXPECT_FALSE(w.window->QueryUnload());
    EXPECT_EQ(messages.lastText(), QStringLiteral("Cancel tracking?"));
    EXPECT_TRUE(QFile::exists(ScratchTrackFilePath())) << "No keeps the window and the file";
    messages.clear();
    w.window->setAutomationServer(true);
    EXPECT_TRUE(w.window->QueryUnload());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_FALSE(QFile::exists(ScratchTrackFilePath()));
  }
}

}  // namespace
}  // namespace bw
