// The Mercator calculator driven as a user drives it; its results against GeographicLib's
// RhumbSolve on the program's sphere (one nautical mile per minute of arc).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "geodesy/gpscalc.h"
#include "geodesy/position.h"
#include "geodesy/sailing.h"
#include "geowindows.h"
#include "outsidetool.h"

namespace bw {
namespace {

// Radius of the sphere on which a minute of arc is a nautical mile, in nautical miles.
const QString kSphere = QString::number(60 * 180 / M_PI, 'g', 17);

// Drives a real gpscalc window through its named child widgets. SetUp only pins the settings; each
// test calls open() itself, so it can change settings or data before the window is built.
class CalcWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = shared().settings;
    s.PositionGrid = 0;
    s.PositionDecimals = 6;
    s.Units = QStringLiteral("Nm");
    // Shown distance is nautical miles times this factor, so 1 shows them unchanged.
    s.UnitFactor = 1;
  }
  // p1 and p2 belong to the window: they dangle after w.reset() until the next open() finds them
  // again.
  void open() {
    w = std::make_unique<gpscalc>();
    w->show();
    p1 = w->findChild<position*>("Position1");
    p2 = w->findChild<position*>("Position2");
  }
  // The window goes first, while the database and the message sink it may use are still there.
  void TearDown() override { w.reset(); }
  // The name must be that of an existing child, because findChild gives null for any other and the
  // result is used directly.
  QString text(const char* name) { return w->findChild<QLineEdit*>(name)->text(); }
  void type(const char* name, const QString& v) { test::TypeInto(w->findChild<QLineEdit*>(name), v); }
  void click(const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }

  test::GeoDatabase db;
  ui::ScopedRecordingSink sink;
  std::unique_ptr<gpscalc> w;
  position *p1 = nullptr, *p2 = nullptr;
};

TEST_F(CalcWindow, TextsAndUnitsOnOpening) {
  shared().settings.Units = QStringLiteral("Km");
  open();
  EXPECT_EQ(w->windowTitle(), "Mercator calculations");
  EXPECT_EQ(w->findChild<QLabel*>("Label5")->text(), "Course");
  EXPECT_EQ(w->findChild<QLabel*>("Label7")->text(), "M");
  EXPECT_EQ(w->findChild<QLabel*>("Label8")->text(), "T");
  EXPECT_EQ(w->findChild<QLabel*>("measure")->text(), "Km");
  EXPECT_EQ(w->findChild<QPushButton*>("Command3")->text(), "Add &waypoint");
  EXPECT_EQ(w->findChild<QComboBox*>("wplist2")->toolTip(), "Select waypoint");
  EXPECT_EQ(p1->LatCaption(), "Latitude 1");
  EXPECT_EQ(p2->LatCaption(), "Latitude 2");
  // The menu entry is disabled while the window exists, and destroying the window enables it
  // again.
  EXPECT_FALSE(shared().mainwin.menuEnabled("w_calc"));
  w.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("w_calc"));
}

TEST_F(CalcWindow, CourseAndDistanceOfTheWorkedExamples) {
  open();
  test::TypePosition(p1, 0, 0);
  test::TypePosition(p2, 0, 0);
  click("Command1");
  // One place twice has no course between (the sailing's 90 for it is no direction).
  EXPECT_EQ(text("course"), "--");
  EXPECT_EQ(text("course_m"), "--");
  EXPECT_EQ(text("dist"), "0.0");
  // One degree of longitude on the equator is 60 minutes of arc, so 60 nautical miles due east.
  test::TypePosition(p2, 0, 1);
  click("Command1");
  EXPECT_EQ(text("course"), "90.0");
  EXPECT_EQ(text("dist"), "60.0");
  // The compass box follows the true course.
  EXPECT_EQ(text("course_m"), "90");
  // Changed while the window is open: the next calculation has to pick up the new factor, 60 x
  // 1.852 = 111.12, shown as 111.1.
  shared().settings.Units = QStringLiteral("Km");
  shared().settings.UnitFactor = 1.852f;
  click("Command1");
  EXPECT_EQ(text("dist"), "111.1");
}

TEST_F(CalcWindow, EndPositionFromCourseAndDistance) {
  shared().settings.Units = QStringLiteral("Km");
  shared().settings.UnitFactor = 1.852f;
  open();
  test::TypePosition(p1, 0, 0);
  // 360 is the upper end of the accepted range and means due north. 18.52 km / 1.852 is 10 miles,
  // which is 10 minutes or 10/60 degree of latitude.
  type("course", "360");
  type("dist", "18.52");  // 10 nautical miles
  click("Command2");
  EXPECT_NEAR(test::ShownLatitude(p2), 10.0 / 60, 1e-6);
  EXPECT_NEAR(test::ShownLongitude(p2), 0, 1e-9);
  EXPECT_TRUE(sink.messages.empty());

  type("course", "360.1");
  // Twice the earlier distance, so a calculation made in spite of the bad course would move
  // latitude 2 to about 20/60 and show up below.
  type("dist", "37.04");
  click("Command2");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, "Course must be a number from -360 to 360.");
  EXPECT_EQ(sink.messages[0].icon, ui::Icon::Exclamation);
  EXPECT_NEAR(test::ShownLatitude(p2), 10.0 / 60, 1e-6);  // nothing computed

  // A course that is no number is named and kept; nothing is computed from it.
  type("course", "north");
  click("Command2");
  EXPECT_EQ(text("course"), "north");
  EXPECT_EQ(sink.lastText(), "Course must be a number from -360 to 360.");
  EXPECT_NEAR(test::ShownLatitude(p2), 10.0 / 60, 1e-6);
}

// The separator has to work both ways. Half a degree is 30 miles, 55.56 km, shown as 55,6; typed
// back, 18,52 km must read as 10 miles and not as 18 or 1852.
TEST_F(CalcWindow, NumbersFollowTheUsersDecimalSeparator) {
  shared().settings.DecimalSeparator = QLatin1Char(',');
  shared().settings.Units = QStringLiteral("Km");
  shared().settings.UnitFactor = 1.852f;
  open();
  test::TypePosition(p1, 0, 0);
  test::TypePosition(p2, 0.5, 0);
  click("Command1");
  EXPECT_EQ(text("course"), "0,0");
  EXPECT_EQ(text("dist"), "55,6");
  type("course", "0");
  type("dist", "18,52");
  click("Command2");
  EXPECT_NEAR(test::ShownLatitude(p2), 10.0 / 60, 1e-6);
  EXPECT_TRUE(sink.messages.empty());
}

// With no deviation the compass course is the true course minus the variation: 100 + 2 = 102, and
// back 50 - 2 = 48.
TEST_F(CalcWindow, TypingTheCompassCourseRewritesOnlyTheTrueCourse) {
  shared().settings.Variation = -2;  // west
  open();
  type("course", "100");
  EXPECT_EQ(text("course_m"), "102");
  type("course_m", "50");
  EXPECT_EQ(text("course"), "48");
  // The rewritten true course must not feed back into the box being typed in, or the user's text
  // would change under the cursor.
  EXPECT_EQ(text("course_m"), "50");
  EXPECT_EQ(w->EditingField(), "course_m");
}

TEST_F(CalcWindow, WaypointListsFollowTheSelectionAndFillTheControls) {
  db.db->Execute("INSERT INTO Waypoints (description, latitude, longitude, Datum) VALUES (\"Buoy\", 53.5, -4.25, 0)");
  db.db->Execute("INSERT INTO Waypoints (description, latitude, longitude, Datum) VALUES (\"Anchor\", -33.9, 18.4, 0)");
  open();
  auto* l1 = w->findChild<QComboBox*>("wplist1");
  // Both waypoints are already in the table, but the lists are filled from the shared selection,
  // which is not open yet.
  EXPECT_EQ(l1->count(), 0);  // no selection
  click("Command3");          // no mark window here; the lists stay empty
  EXPECT_EQ(l1->count(), 0);
  EXPECT_FALSE(shared().mainwin.MarkCurrentPosition);
  // The window is built anew so that it starts with the selection opened below.
  w.reset();

  shared().db.WaypointSql = QStringLiteral("SELECT * FROM Waypoints");
  shared().db.WaypointRs = db.db->OpenRecordset(shared().db.WaypointSql);
  open();
  // The earlier pointer died with the first window.
  l1 = w->findChild<QComboBox*>("wplist1");
  auto* l2 = w->findChild<QComboBox*>("wplist2");
  ASSERT_EQ(l1->count(), 2);
  // Sorted by name: Anchor comes first although Buoy was inserted first.
  EXPECT_EQ(l1->itemText(0), "Anchor");
  EXPECT_EQ(l2->itemText(1), "Buoy");
  EXPECT_EQ(l1->currentIndex(), -1);
  l2->setCurrentIndex(1);
  // Qt sends activated only for a choice by the user, so setCurrentIndex alone would not stand for
  // a pick.
  emit l2->activated(1);
  EXPECT_NEAR(test::ShownLatitude(p2), 53.5, 1e-9);
  EXPECT_NEAR(test::ShownLongitude(p2), -4.25, 1e-9);
  type("course", "90");
  type("dist", "1");
  click("Command2");  // a new end position clears the pick
  EXPECT_EQ(l2->currentIndex(), -1);
}

// Two passes over the same legs. RhumbSolve first gives course and distance for each pair of
// positions, which Command1 must match; those values then go back in as input, and Command2 must
// reach the tool's end positions. Two legs cross the 180 degree meridian.
TEST_F(CalcWindow, AgreesWithRhumbSolve) {
  // On screen a tenth of a degree or mile and a millionth of a minute.
  const double course = 0.05 + 1e-6, distance = 0.05 + 1e-6;
  // A millionth of a minute is about 1.7e-8 degree, so this allows some six steps of the display.
  const double degrees = 1e-7;
  struct Leg {
    double lat1, lon1, lat2, lon2;
  } legs[] = {{52, 4, 53, 5},       {53, 5, 52, 4},      {50, 179, 50.5, -179}, {-33.9, 18.4, -35.5, 20.25},
              {10, -60, 12, -58.5}, {60, 5, 61.5, 1.25}, {0, 0, -1, 0},         {-10.25, 179.5, -8, -178}};
  QStringList inverse, direct;
  for (const Leg& l : legs) inverse << QStringLiteral("%1 %2 %3 %4").arg(l.lat1).arg(l.lon1).arg(l.lat2).arg(l.lon2);
  const auto back = test::RunTool("RhumbSolve", {"-i", "-e", kSphere, "0", "-p", "9"}, inverse);
  BW_REQUIRE_TOOL(back, "RhumbSolve");
  // Output is matched to legs by index, so a missing line has to stop the test here.
  ASSERT_EQ(back->size(), int(std::size(legs)));
  open();
  for (size_t i = 0; i < std::size(legs); ++i) {
    const Leg& l = legs[i];
    SCOPED_TRACE(inverse[int(i)].toStdString());
    test::TypePosition(p1, l.lat1, l.lon1);
    test::TypePosition(p2, l.lat2, l.lon2);
    click("Command1");
    const auto ref = test::Numbers(back->at(int(i)));
    // The tool gives azimuths from -180 to 180 and the window shows 0 to 360: -90 becomes 270.
    double azimuth = ref[0] < 0 ? ref[0] + 360 : ref[0];
    // Shown to a tenth: the tool's value rounds to the text on screen.
    EXPECT_NEAR(text("course").toDouble(), azimuth, course);
    EXPECT_NEAR(text("dist").toDouble(), ref[1], distance);
    direct << QStringLiteral("%1 %2 %3 %4").arg(l.lat1).arg(l.lon1).arg(azimuth, 0, 'f', 9).arg(ref[1], 0, 'f', 9);
  }
  // The end positions, from the course and distance typed with all their digits.
  const auto ends = test::RunTool("RhumbSolve", {"-e", kSphere, "0", "-p", "9"}, direct);
  BW_REQUIRE_TOOL(ends, "RhumbSolve");
  for (size_t i = 0; i < std::size(legs); ++i) {
    SCOPED_TRACE(direct[int(i)].toStdString());
    // Read back from the very text given to the tool, so window and tool start from the same
    // digits.
    const auto in = test::Numbers(direct[int(i)]);
    const auto ref = test::Numbers(ends->at(int(i)));
    test::TypePosition(p1, legs[i].lat1, legs[i].lon1);
    type("course", QString::number(in[2], 'f', 9));
    type("dist", QString::number(in[3], 'f', 9));
    click("Command2");
    EXPECT_NEAR(test::ShownLatitude(p2), ref[0], degrees);
    double dlon = test::ShownLongitude(p2) - ref[1];
    // Positions beside the 180 degree meridian may differ by a full turn: 180 against -180 gives
    // 360, which this brings to 0.
    dlon -= 360 * std::round(dlon / 360);
    EXPECT_NEAR(dlon, 0, degrees);
  }
}

}  // namespace
}  // namespace bw
