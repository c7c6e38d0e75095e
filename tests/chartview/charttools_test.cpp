// The chart's mouse tools: the edge zones, the bearing read-out, overlay tags, and the
// chart window driven with the mouse (click record, read-outs, drawing, waypoint move).
#include "chartview/charttools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "chartview/chartpicture.h"
#include "chartwindow_support.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/files.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// Both margins are checked on each axis, and the vertical one wins: (100, 100) lies in the west
// and the north zone and gives "N". A point exactly on the margin, such as (150, 150), is outside
// the zone. In the last check the right margin is 150 + 255 = 405, so the zone begins beyond 6000
// - 405 = 5595 and 5700 falls inside; with a margin of 150 it would begin beyond 5850.
TEST(ChartTools, EdgeDirectionGivesNorthOrSouthAtCorners) {
  struct Case {
    float x, y;
    const char* d;
  } cases[] = {
      {100, 3000, "W"}, {5900, 3000, "E"}, {3000, 100, "N"}, {3000, 4400, "S"},
      {100, 100, "N"},  {5900, 4400, "S"}, {3000, 3000, ""}, {150, 150, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EdgeDirectionAt(c.x, c.y, 6000, 4500, 150, 150), QString::fromLatin1(c.d)) << c.x << "," << c.y;
  }
  // A visible scroll bar widens the right margin.
  EXPECT_EQ(EdgeDirectionAt(5700, 3000, 6000, 4500, 150 + 255, 150), QStringLiteral("E"));
}

// Rounding has to come before the split into hours and minutes: 59.7 minutes becomes 60 and then
// 1:00, where splitting first would give 0:60. An infinite time, as a distance divided by zero
// speed gives, yields an empty string.
TEST(ChartTools, TimesAreRoundedToWholeMinutesBeforeTheSplit) {
  EXPECT_EQ(HoursMinutes(0.2), QStringLiteral("0:12"));
  EXPECT_EQ(HoursMinutes(59.7 / 60), QStringLiteral("1:00"));
  EXPECT_EQ(HoursMinutes(2 + 5.0 / 60), QStringLiteral("2:05"));
  EXPECT_EQ(HoursMinutes(std::numeric_limits<double>::infinity()), QString());
}

// The times are distance over speed: 1.2 / 6 = 0.2 h is 0:12, and the legs 2.3 + 1.2 = 3.5 at 6
// knots give 0:35. The bracketed total needs a second leg, so the cases with a count of 1 have
// none.
TEST(ChartTools, ReadoutOfATrackAFixAndOtherUnits) {
  ReadoutWords nm;
  nm.unit = QStringLiteral("Nm");
  // Two points at 6 knots: the live leg and the total of all legs.
  EXPECT_EQ(DirectionReadout(271.5, 268.0, 1.2, 6, false, {2.3f, 1.2f}, 2, 1, nm),
            QStringLiteral(" 271.5°M / 268.0°T / 1.2Nm / 0:12h (3.5Nm / 0:35h)"));
  // No speed: no times.
  EXPECT_EQ(DirectionReadout(10, 12, 1, 0, false, {1}, 1, 1, nm), QStringLiteral(" 10.0°M / 12.0°T / 1.0Nm"));
  // A fix: never times, never a total.
  EXPECT_EQ(DirectionReadout(10, 12, 1, 6, true, {4, 1}, 2, 1, nm), QStringLiteral(" 10.0°M / 12.0°T / 1.0Nm"));
  // Statute miles: distances scaled, times still from nautical miles and knots.
  ReadoutWords miles;
  miles.unit = QStringLiteral("M");
  // 6 x 1.15078 = 6.90, shown as 6.9, while the time is 6 / 6 = 1:00. Had the time been taken from
  // the scaled distance, it would read 1:09.
  EXPECT_EQ(DirectionReadout(0, 0, 6, 6, false, {6}, 1, 1.15078, miles),
            QStringLiteral(" 0.0°M / 0.0°T / 6.9M / 1:00h"));
}

// A tag that gives no waypoint yields 0. Fractions are rounded rather than cut off, so 12.6 gives
// 13, and a number too large for 32 bits gives 0 instead of a wrapped key that could match some
// other waypoint.
TEST(ChartTools, TagsGiveAWaypointOnlyWhenTheyStartWithANumber) {
  EXPECT_EQ(TagWaypoint(QStringLiteral("42")), 42);
  EXPECT_EQ(TagWaypoint(QStringLiteral("12.6")), 13);
  EXPECT_EQ(TagWaypoint(QStringLiteral("/I000000012")), 0);
  EXPECT_EQ(TagWaypoint(QStringLiteral("Harbour zone")), 0);
  EXPECT_EQ(TagWaypoint(QStringLiteral("")), 0);
  EXPECT_EQ(TagWaypoint(QStringLiteral("99999999999999")), 0);
}

TEST(ChartTools, OnlyAWaypointsItemReportsAWaypointAndOnlyAnInformationPointsItemAnInfo) {
  // The item's kind decides first and its text second. "No waypoint" is 0, whereas "no information
  // point" is an empty optional. An information tag is "/I" followed by nine digits, so
  // "/I000000012" gives 12 and "/Iabcdefghi" gives nothing.
  struct Case {
    OverlayTagKind kind;
    const char* tag;
    int32_t waypoint;
    std::optional<int32_t> info;
  } cases[] = {
      {OverlayTagKind::Waypoint, "42", 42, std::nullopt},
      {OverlayTagKind::LogEntry, "42", 0, std::nullopt},  // a memo that reads as a number
      {OverlayTagKind::Zone, "7 Reef", 0, std::nullopt},
      {OverlayTagKind::Ship, "12 kn", 0, std::nullopt},
      {OverlayTagKind::RadarTarget, "3", 0, std::nullopt},
      {OverlayTagKind::InfoPoint, "/I000000012", 0, 12},
      {OverlayTagKind::LogEntry, "/I000000012", 0, std::nullopt},  // a memo that reads as an info tag
      {OverlayTagKind::Waypoint, "/I000000012", 0, std::nullopt},
      {OverlayTagKind::InfoPoint, "/Iabcdefghi", 0, std::nullopt},
      {OverlayTagKind::None, "42", 0, std::nullopt},
  };
  // Both functions run on every row, so a kind that is right for one of them but leaks into the
  // other is caught as well.
  for (const Case& c : cases) {
    EXPECT_EQ(ClickedWaypoint(c.kind, QLatin1String(c.tag)), c.waypoint) << c.tag << " " << int(c.kind);
    EXPECT_EQ(ClickedInfoPoint(c.kind, QLatin1String(c.tag)), c.info) << c.tag << " " << int(c.kind);
  }
}

// A picture chart of 400 x 300 pixels, north-up, 1 minute = 100 pixels, reference point
// (52°30' N, 4°30' E) at pixel (200, 150).
class ChartMouse : public ::testing::Test {
 protected:
  // The order matters: shared state is reset first, then settings, vessel position, database and
  // chart name are put in place, and the window is loaded last because Load works from them.
  ChartMouse() {
    resetShared();
    test::ChartSettings();
    Measured(shared().nav).CurrentLat = 52.5f;
    Measured(shared().nav).CurrentLon = 4.5f;
    db = test::ChartDatabase(home.programFolder());
    shared().db.MainDb = db;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 255));
    const QString path = home.programFolder() + QStringLiteral("/harbour.png");
    // EXPECT is used because gtest's ASSERT macros return from the function, which does not
    // compile in a constructor.
    EXPECT_TRUE(image.save(path));
    // The second point is one minute east and 100 pixels to the right; the third is one minute
    // north and 100 pixels up, at y = 50, since pixel rows count downwards. Lat() and Lon() below
    // repeat this calibration.
    const test::RefPoint p[3] = {
        {52.5, 4.5, 200, 150}, {52.5, 4.5 + 1 / 60.0, 300, 150}, {52.5 + 1 / 60.0, 4.5, 200, 50}};
    test::AddChart(*db, 7, QStringLiteral("Harbour"), path, false, 0, p, 100, 100);
    shared().chart.ChartName = QStringLiteral("Harbour");
    w = std::make_unique<test::ChartWindow>();
    win()->Load();
    // Requests such as ZoomRequest are acted on and cleared in Timer2_Timer. With both timers
    // stopped, no tick comes in during the waits of a test, and request flags stay set until the
    // test has read them.
    win()->Timer2()->stop();
    win()->Timer1()->stop();
  }
  // The window is unloaded while the shared state it works with still exists; resetting first
  // would take the database and chart data away from under it.
  ~ChartMouse() override {
    win()->Unload();
    resetShared();
  }
  gpschart* win() const { return w->window; }
  QWidget* chart() const { return win()->chart(); }
  // Latitude and longitude at a pixel of the picture.
  static double Lat(double y) { return 52.5 + (150 - y) / 100 / 60; }
  // Lon(250) is 4.5 plus half a minute, Lat(100) is 52.5 plus half a minute. The tolerance of 1e-5
  // degree used with them equals 0.06 of a pixel.
  static double Lon(double x) { return 4.5 + (x - 200) / 100 / 60; }
  // The pointer is moved first because the tools work from the last pointer position. The wait
  // lasts a little longer than kClickPauseMs, so that work the chart puts off until the pause is
  // over has been done when the helper returns.
  void click(QPoint p, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseMove(chart(), p);
    QTest::mouseClick(chart(), Qt::LeftButton, mods, p);
    QTest::qWait(gpschart::kClickPauseMs + 50);
  }
  // On the open chart a double click starts a drawing with its first point at p. Tests use it
  // where they need a track in progress.
  void doubleClick(QPoint p) {
    QTest::mouseMove(chart(), p);
    QTest::mouseDClick(chart(), Qt::LeftButton, {}, p);
    QTest::qWait(gpschart::kClickPauseMs + 80);
  }

  // Members are destroyed in reverse order: the window goes first, then the database handle, the
  // message sink and finally the folder that holds their files.
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  std::shared_ptr<jet::Database> db;
  std::unique_ptr<test::ChartWindow> w;
};

TEST_F(ChartMouse, AClickIsRecordedForAutomationClientsWithItsFiveValues) {
  auto& c = shared().chart;
  click({250, 100});
  ASSERT_TRUE(c.ChartClickPending);
  // Positions are kept in twips, 15 to a pixel, so pixel (250, 100) is recorded as (3750, 1500).
  EXPECT_FLOAT_EQ(c.ChartClickX, 250 * 15);
  EXPECT_FLOAT_EQ(c.ChartClickY, 100 * 15);
  EXPECT_NEAR(c.ChartClickLat, Lat(100), 1e-5);
  EXPECT_NEAR(c.ChartClickLon, Lon(250), 1e-5);
  EXPECT_EQ(c.ChartClickWaypoint, 0);

  // A later click overwrites the record; a click in the edge zone is not published.
  c.ChartClickPending = false;
  click({5, 100});
  EXPECT_FALSE(c.ChartClickPending);
  EXPECT_EQ(win()->tools.EdgeDirection, QStringLiteral("W"));
}

TEST_F(ChartMouse, ClicksOnLabelsReportTheirWaypointAndInformationPointsReportNone) {
  auto& c = shared().chart;
  OverlayItem label;
  label.array = OverlayArray::descr;
  label.kind = OverlayKind::Label;
  // Item rectangles are in twips too. The label covers pixels 150 to 190 by 90 to 102, so (160,
  // 95) hits it; the icon below covers 250 to 270 by 200 to 220, so (255, 205) hits that.
  label.rect = QRectF(150 * 15, 90 * 15, 40 * 15, 12 * 15);
  label.text = QStringLiteral("Buoy");
  label.tag = QStringLiteral("17");
  label.tagKind = OverlayTagKind::Waypoint;
  win()->chart()->items.add(label);
  OverlayItem icon;
  icon.array = OverlayArray::Image1;
  icon.kind = OverlayKind::Symbol;
  icon.rect = QRectF(250 * 15, 200 * 15, 20 * 15, 20 * 15);
  icon.tag = QStringLiteral("/I000000012");
  icon.tagKind = OverlayTagKind::InfoPoint;
  win()->chart()->items.add(icon);

  // The label's click is reported at once with the waypoint (no such waypoint stored: no
  // window opens).
  QTest::mouseMove(chart(), {160, 95});
  // Sent without the wait in click(), so the next assertion sees the record before the pause has
  // run out.
  QTest::mouseClick(chart(), Qt::LeftButton, {}, {160, 95});
  ASSERT_TRUE(c.ChartClickPending);
  EXPECT_EQ(c.ChartClickWaypoint, 17);
  EXPECT_NEAR(c.ChartClickLat, Lat(95), 1e-5);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  EXPECT_EQ(c.ChartClickWaypoint, 17) << "no drawing: the chart does not report it again";

  click({255, 205});
  // The record still held 17 from the label, so a 0 here shows that the icon's click was really
  // reported.
  EXPECT_EQ(c.ChartClickWaypoint, 0);

  // During a drawing the chart's own click reports it again with waypoint 0.
  doubleClick({100, 100});
  ASSERT_TRUE(win()->tools.ToolActive);
  click({160, 95});
  EXPECT_EQ(c.ChartClickWaypoint, 0);
  EXPECT_EQ(c.ClickCount, 2) << "the starting point and the label's point";
}

TEST_F(ChartMouse, PositionAndBearingReadoutsFollowThePointer) {
  auto* position = chart()->findChild<QLabel*>(QStringLiteral("position"));
  auto* direction = chart()->findChild<QLabel*>(QStringLiteral("direction"));
  ASSERT_TRUE(position && direction);
  QTest::mouseMove(chart(), {200, 150});
  EXPECT_TRUE(position->text().contains(QStringLiteral("52")));
  EXPECT_TRUE(position->text().contains(QStringLiteral("30")));
  EXPECT_FALSE(direction->isVisible());
  const auto& c = shared().chart;
  // Slot 0 of the click arrays follows the pointer even with no drawing in progress, which is why
  // ClickCount rests at 1 and not at 0 after a drawing ends.
  EXPECT_FLOAT_EQ(c.ClickX[0], 200 * 15) << "point 0 follows the pointer";

  // A track from the reference point; one minute of latitude north is one mile at 000°T.
  doubleClick({200, 150});
  ASSERT_TRUE(win()->tools.ToolActive);
  EXPECT_TRUE(direction->isVisible());
  QTest::mouseMove(chart(), {200, 50});
  EXPECT_TRUE(direction->text().contains(QStringLiteral(" / 0.0°T / 1.0Nm"))) << direction->text().toStdString();
  // ClickTag[0] holds the length of the live leg in nautical miles: 100 pixels up is one minute of
  // latitude, thus 1.0.
  EXPECT_NEAR(c.ClickTag[0], 1.0, 0.01);
  // The index is checked before the line is fetched, as reading past the end of rlines would be
  // undefined behaviour.
  ASSERT_GT(static_cast<int>(win()->chart()->rlines.size()), win()->tools.LastRubberLine);
  const auto& rubber = win()->chart()->rlines[static_cast<size_t>(win()->tools.LastRubberLine)];
  EXPECT_TRUE(rubber.visible);
  EXPECT_EQ(rubber.line.p2(), QPointF(200 * 15, 50 * 15));
}

TEST_F(ChartMouse, ARouteDrawnByClicksIsHandedOverAndItsLinesRemoved) {
  const auto& c = shared().chart;
  std::vector<std::pair<float, float>> handed;
  bool zone = true;
  // The points are copied inside the callback because the drawing is wound back to a single point
  // once it has ended. The flag starts as true, so finding it false proves that the callback ran
  // and was told this is no zone.
  win()->drawingHandOver = [&](bool z) {
    zone = z;
    for (int i = 0; i < c.ClickCount; ++i) handed.emplace_back(c.ClickLat[i], c.ClickLon[i]);
  };
  QTest::mouseMove(chart(), {100, 100});
  QTest::keyPress(chart(), Qt::Key_Alt, Qt::AltModifier);
  // Return with Alt starts a route at the pointer, with Ctrl a zone and with Shift a fix. Return
  // without a modifier ends the drawing in progress.
  QTest::keyClick(chart(), Qt::Key_Return, Qt::AltModifier);
  QTest::keyRelease(chart(), Qt::Key_Alt);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_TRUE(win()->tools.ToolActive);
  ASSERT_TRUE(win()->tools.ToolRoute);
  click({200, 100});
  click({200, 100});  // the same place again adds nothing
  click({300, 200});
  EXPECT_EQ(c.ClickCount, 3);
  // Ending with the pointer away from the last point keeps the pointer as the last point.
  QTest::mouseMove(chart(), {350, 250});
  QTest::keyClick(chart(), Qt::Key_Return);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  EXPECT_FALSE(win()->tools.ToolActive);
  EXPECT_FALSE(zone);
  // The four points are the start (100, 100), the clicks at (200, 100) and (300, 200), and the
  // pointer at (350, 250), which was never clicked.
  ASSERT_EQ(handed.size(), 4u);
  EXPECT_NEAR(handed[0].first, Lat(100), 1e-5);
  EXPECT_NEAR(handed[0].second, Lon(100), 1e-5);
  EXPECT_NEAR(handed[2].second, Lon(300), 1e-5);
  EXPECT_NEAR(handed[3].first, Lat(250), 1e-5);
  EXPECT_EQ(c.ClickCount, 1);
  // Lines from index FirstRubberLine onwards belong to the drawing in progress, so ending it cuts
  // the list back to that length and leaves earlier lines alone.
  EXPECT_EQ(static_cast<int>(win()->chart()->rlines.size()), win()->tools.FirstRubberLine);
}

TEST_F(ChartMouse, EscapeCancelsAZoneOnlyAfterThePointerMoved) {
  const auto& c = shared().chart;
  bool handed = false;
  win()->drawingHandOver = [&](bool) { handed = true; };
  QTest::mouseMove(chart(), {100, 100});
  QTest::keyClick(chart(), Qt::Key_Return, Qt::ControlModifier);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_TRUE(win()->tools.ToolZone);
  QTest::keyClick(chart(), Qt::Key_Escape);
  EXPECT_TRUE(win()->tools.ToolActive) << "no move yet: nothing to cancel";
  click({200, 100});
  click({200, 200});
  // The closing line runs from point 0 to the pointer.
  QTest::mouseMove(chart(), {150, 250});
  const auto& closing = win()->chart()->rlines[static_cast<size_t>(win()->tools.ZoneClosingLine)];
  // The line is checked before Escape is pressed, because cancelling removes it from rlines and
  // the reference would then dangle.
  EXPECT_EQ(closing.line, QLineF(100 * 15, 100 * 15, 150 * 15, 250 * 15));
  QTest::keyClick(chart(), Qt::Key_Escape);
  EXPECT_FALSE(win()->tools.ToolActive);
  EXPECT_FALSE(handed);
  EXPECT_EQ(c.ClickCount, 1);
  EXPECT_EQ(static_cast<int>(win()->chart()->rlines.size()), win()->tools.FirstRubberLine);
}

TEST_F(ChartMouse, AFixEndsWithALogEntryAndKeepsItsLine) {
  auto& m = shared().mainwin;
  shared().texts.WordFix = QStringLiteral("Fix");
  QTest::mouseMove(chart(), {200, 150});
  QTest::keyClick(chart(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_TRUE(win()->tools.ToolFix);
  // This pixel is one minute south of the start. A track would read 180° from start to pointer; a
  // fix is read the other way, from the pointer back to the object.
  click({200, 250});
  EXPECT_EQ(shared().chart.ClickCount, 1) << "clicks during a fix add nothing";
  auto* direction = chart()->findChild<QLabel*>(QStringLiteral("direction"));
  // Seen from a mile south the object bears 000°T.
  EXPECT_TRUE(direction->text().contains(QStringLiteral("0.0°T / 1.0Nm"))) << direction->text().toStdString();
  EXPECT_FALSE(direction->text().contains(QLatin1Char('('))) << "a fix shows no total";
  QTest::keyClick(chart(), Qt::Key_Return);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_EQ(m.LogQueue.size(), 1u);
  const PendingLogRow& fix = m.LogQueue.rows().front();
  EXPECT_EQ(fix.type, QStringLiteral("Fix"));
  EXPECT_EQ(fix.memo, direction->text());
  // The logged latitude is not the pointer's, which is one minute further south at Lat(250).
  EXPECT_FLOAT_EQ(fix.lat, 52.5f);
  // Ending a drawing cuts rlines back to FirstRubberLine. Moving that index past the fix's line is
  // what keeps the line when a later drawing is cleaned up.
  EXPECT_EQ(win()->tools.FirstRubberLine, win()->tools.LastRubberLine + 1) << "the fix's line stays";
}

TEST_F(ChartMouse, DraggingAWaypointMovesTheRowChosenWhenTheMoveBegan) {
  db->ExecuteNative(
      QStringLiteral("CREATE TABLE Waypoints (Waypoint INTEGER PRIMARY KEY, Name TEXT, latitude REAL, longitude REAL, "
                     "datum INTEGER)"));
  db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints VALUES (1, 'A', 52.5, 4.5, 0), (2, 'B', 52.51, 4.51, 0)"));
  std::shared_ptr<jet::Recordset> rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Waypoints ORDER BY Waypoint"));
  shared().db.WaypointRs = rs;
  rs->FindFirst(QStringLiteral("Waypoint = 2"));
  auto& c = shared().chart;
  win()->tools.MovingWaypointKey = 2;  // as the waypoint window's Move leaves it
  c.MovingWaypoint = true;
  QTest::mouseMove(chart(), {150, 150});
  EXPECT_EQ(chart()->property("cursorName").toString(), QStringLiteral("moveicon"));
  // The shared recordset now stands on waypoint 1. A move written to the current row would change
  // the wrong waypoint; MovingWaypointKey still names 2, and the check on waypoint 1 below guards
  // this.
  rs->MoveFirst();  // the selection moves on meanwhile
  click({300, 50});
  EXPECT_FALSE(c.MovingWaypoint);
  EXPECT_TRUE(c.RequestRedraw);
  EXPECT_FALSE(c.ChartClickPending) << "the moving click is not published";
  // Read through a new recordset, so the values come from the table and not from a row the shared
  // recordset may hold. Lat(50) and Lon(300) are one minute north and east of the reference point.
  auto row = db->OpenRecordset(QStringLiteral("SELECT latitude, longitude FROM Waypoints WHERE Waypoint = 2"));
  EXPECT_NEAR(row->Field(QStringLiteral("latitude")).toDouble(), Lat(50), 1e-5);
  EXPECT_NEAR(row->Field(QStringLiteral("longitude")).toDouble(), Lon(300), 1e-5);
  auto other = db->OpenRecordset(QStringLiteral("SELECT latitude FROM Waypoints WHERE Waypoint = 1"));
  EXPECT_DOUBLE_EQ(other->Field(QStringLiteral("latitude")).toDouble(), 52.5);

  // A waypoint deleted while it is moved: the move is reported and ends.
  win()->tools.MovingWaypointKey = 1;
  c.MovingWaypoint = true;
  QTest::mouseMove(chart(), {150, 150});
  // The row goes away after the move has begun, so the key no longer finds anything when the click
  // comes. The move must still end, or the next click would try it again.
  db->ExecuteNative(QStringLiteral("DELETE FROM Waypoints WHERE Waypoint = 1"));
  messages.clear();
  click({310, 60});
  EXPECT_FALSE(c.MovingWaypoint);
  EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(ChartMouse, ALogEntryWhoseMemoReadsAsANumberIsNoWaypoint) {
  auto& c = shared().chart;
  OverlayItem memo;
  memo.array = OverlayArray::descr;
  memo.kind = OverlayKind::Label;
  memo.rect = QRectF(150 * 15, 90 * 15, 40 * 15, 12 * 15);
  memo.text = QStringLiteral("Fuel");
  memo.tag = QStringLiteral("42");
  memo.tagKind = OverlayTagKind::LogEntry;
  win()->chart()->items.add(memo);
  QTest::mouseMove(chart(), {160, 95});
  QTest::mouseClick(chart(), Qt::LeftButton, {}, {160, 95});
  ASSERT_TRUE(c.ChartClickPending);
  EXPECT_EQ(c.ChartClickWaypoint, 0);
  // Its release shows the memo as a description, not a waypoint's window.
  QWidget* shown = nullptr;
  // The description is a window of its own and not a child of the chart, so it is looked for by
  // object name among the top-level widgets.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("gpsdescr") && top->isVisible()) shown = top;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->findChild<QLabel*>(QStringLiteral("descr"))->text().contains(QStringLiteral("42")));
  shown->close();
  QTest::qWait(gpschart::kClickPauseMs + 50);
}

TEST_F(ChartMouse, AnInformationPointOpensItsDocumentFromTheInformationFolder) {
  QList<QUrl> opened;
  // The replacement opener records the address and returns true for "opened", so no viewer is
  // started on the machine running the test.
  setDocumentOpenerForTests([&](const QUrl& u) {
    opened << u;
    return true;
  });
  const QString folder = home.programFolder() + QStringLiteral("/info/");
  ASSERT_TRUE(QDir().mkpath(folder));
  // The space in the name has to survive the way through QUrl; toLocalFile turns the address back
  // into a path for the comparison.
  QFile doc(folder + QStringLiteral("harbour guide.pdf"));
  ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
  doc.write("%PDF-1.4\n");
  doc.close();
  db->ExecuteNative(QStringLiteral("CREATE TABLE Info (Info INTEGER PRIMARY KEY, File TEXT)"));
  // Key 12 is the number that ClickedInfoPoint reads from the tag "/I000000012".
  db->ExecuteNative(QStringLiteral("INSERT INTO Info VALUES (12, 'harbour guide.pdf')"));
  auto& d = shared().db;
  d.InfoRs = db->OpenRecordset(QStringLiteral("SELECT * FROM Info"));
  d.InfoDbPath = folder;
  OverlayItem icon;
  icon.array = OverlayArray::Image1;
  icon.kind = OverlayKind::Symbol;
  icon.rect = QRectF(250 * 15, 200 * 15, 20 * 15, 20 * 15);
  icon.tag = QStringLiteral("/I000000012");
  icon.tagKind = OverlayTagKind::InfoPoint;
  win()->chart()->items.add(icon);
  // The same tag on a log entry's icon is only its memo: nothing opens.
  icon.rect = QRectF(100 * 15, 200 * 15, 20 * 15, 20 * 15);
  icon.tagKind = OverlayTagKind::LogEntry;
  win()->chart()->items.add(icon);

  click({260, 210});
  ASSERT_EQ(opened.size(), 1) << (messages.messages.empty() ? std::string() : messages.lastText().toStdString());
  EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).canonicalFilePath(), QFileInfo(doc).canonicalFilePath());
  click({110, 210});
  EXPECT_EQ(opened.size(), 1);
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("gpsdescr")) top->close();
  // The opener holds a reference to the local list, so it is taken out before that list is
  // destroyed.
  setDocumentOpenerForTests({});
  d.InfoRs.reset();
}

TEST_F(ChartMouse, ADrawingFullToItsCapRefusesTheNextPointWithAMessage) {
  auto& c = shared().chart;
  doubleClick({100, 100});
  ASSERT_TRUE(win()->tools.ToolActive);
  // As if the user had clicked 32,766 points already.
  const size_t n = kMaxDrawnPoints + 1;
  // The arrays are filled by hand and kept equally long, since one index serves them all. The
  // filler lies at 1500 twips, pixel (100, 100), so the click at (300, 250) is a new place and
  // cannot be dropped as a repeat of the last point.
  c.ClickX.resize(n, 1500);
  c.ClickY.resize(n, 1500);
  c.ClickLat.resize(n, 52.5f);
  c.ClickLon.resize(n, 4.5f);
  c.ClickTag.resize(n, 0);
  c.ClickCount = kMaxDrawnPoints;
  messages.clear();
  click({300, 250});
  EXPECT_EQ(c.ClickCount, kMaxDrawnPoints) << "the count never wraps";
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].icon, ui::Icon::Exclamation);
  QTest::keyClick(chart(), Qt::Key_Escape);
  // Escape works here because click() has moved the pointer since the drawing began.
  EXPECT_EQ(c.ClickCount, 1);
}

TEST_F(ChartMouse, TheReadoutLabelsPassThePointerToTheChart) {
  auto& c = shared().chart;
  auto* position = chart()->findChild<QLabel*>(QStringLiteral("position"));
  auto* direction = chart()->findChild<QLabel*>(QStringLiteral("direction"));
  // The position read-out lies in the chart's top-left corner: the pointer over it is in
  // the corner's edge zone of the chart beneath.
  QTest::mouseMove(chart(), {100, 100});
  const QPoint onPosition(3, 3);
  const QPoint under = position->mapTo(chart(), onPosition);
  // The event goes to the label in the label's own coordinates. The chart must end up with the
  // mapped position, times 15 for twips, as if the label were not there.
  QTest::mouseMove(position, onPosition);
  EXPECT_FLOAT_EQ(win()->tools.PointerX, under.x() * 15);
  EXPECT_EQ(win()->tools.EdgeDirection, QStringLiteral("N"));

  // During a drawing the bearing read-out follows the pointer over itself, but a click on
  // it adds no point.
  doubleClick({200, 150});
  ASSERT_TRUE(win()->tools.ToolActive);
  QTest::mouseMove(chart(), {300, 200});
  ASSERT_TRUE(direction->isVisible());
  const QPoint onDirection(4, 4);
  const QPoint beneath = direction->mapTo(chart(), onDirection);
  QTest::mouseMove(direction, onDirection);
  EXPECT_FLOAT_EQ(win()->tools.PointerX, beneath.x() * 15);
  c.ChartClickPending = false;
  QTest::mouseClick(direction, Qt::LeftButton, {}, onDirection);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  // The one point is the start set by the double click.
  EXPECT_EQ(c.ClickCount, 1);
  EXPECT_FALSE(c.ChartClickPending);
}

TEST_F(ChartMouse, AClickAtTheEastEdgeOpensTheChartBeyondIt) {
  // A chart east of this one, covering its latitude.
  const test::RefPoint p[3] = {{52.5, 4.6, 0, 150}, {52.5, 4.6 + 1 / 60.0, 100, 150}, {52.6, 4.6, 0, 50}};
  test::AddChart(*db, 8, QStringLiteral("East"), home.programFolder() + QStringLiteral("/east.png"), false, 0, p);
  // The bounds decide the choice: the click is at latitude 52.5, inside 52.4 to 52.6, and
  // longitude 4.55 lies beyond this picture's east edge, Lon(400) = 4.533.
  db->ExecuteNative(
      QStringLiteral("UPDATE Charts SET latmin = 52.4, latmax = 52.6, lonmin = 4.55, lonmax = 4.7 "
                     "WHERE chart = 8"));
  auto& c = shared().chart;
  c.RequestLoadChart = false;
  c.ChartClickPending = false;
  const int x = chart()->width() - 3;
  click({x, 150});
  EXPECT_EQ(win()->tools.EdgeDirection, QStringLiteral("E"));
  EXPECT_EQ(c.ChartName, QStringLiteral("East"));
  EXPECT_EQ(c.ChartId, 8);
  // The click only selects the chart and asks for it to be loaded; with Timer2 stopped the request
  // stays set and can be checked.
  EXPECT_TRUE(c.RequestLoadChart);
  EXPECT_FALSE(c.ChartClickPending) << "an edge click is not published";
  EXPECT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
}

TEST_F(ChartMouse, RulerMarkersFollowThePointer) {
  shared().settings.ShowRulers = true;
  // ShowRulers was switched on after the window had loaded, so a change of size is needed before
  // the rulers take their places.
  win()->resize(win()->size() + QSize(1, 1));  // lays the rulers out
  QApplication::processEvents();
  auto* hline = win()->findChild<QFrame*>(QStringLiteral("hline"));
  auto* vline = win()->findChild<QFrame*>(QStringLiteral("vline"));
  ASSERT_TRUE(hline && vline);
  // The markers are children of the rulers, so the positions checked below are in ruler
  // coordinates, not the chart's.
  EXPECT_EQ(hline->parentWidget()->objectName(), QStringLiteral("hruler"));
  EXPECT_EQ(vline->parentWidget()->objectName(), QStringLiteral("vruler"));
  QTest::mouseMove(chart(), {120, 80});
  // 348 twips of ruler before the picture, less one pixel: x + 348 - 15 twips.
  EXPECT_EQ(hline->x(), qRound((120 * 15 + 348 - 15) / 15.0));
  EXPECT_EQ(vline->y(), qRound((80 * 15 + 348 - 15) / 15.0));
  QTest::mouseMove(chart(), {200, 150});
  // Worked out: (3000 + 333) / 15 = 222.2, so 222, against 142 for x = 120 before. The second move
  // shows that the marker follows the pointer and was not just placed once.
  EXPECT_EQ(hline->x(), qRound((200 * 15 + 348 - 15) / 15.0));
}

}  // namespace
}  // namespace bw
