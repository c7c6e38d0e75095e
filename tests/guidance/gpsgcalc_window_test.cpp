// The great-circle calculator driven as a user drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "app/appwindow.h"
#include "geodesy/geowindows.h"
#include "guidance/gpsgcalc.h"
#include "guidance/greatcircle.h"
#include "texts/guidancetools_texts.h"

namespace bw {
namespace {

// The window is not built in SetUp but by open(), so a test can first change the settings or fill
// the database that the window starts from. Input goes through the real line edits and buttons,
// and messages land in the recording sink instead of stopping the test.
class GreatCircleWindow : public ::testing::Test {
 protected:
  // The Km test changes these shared settings, so each test starts by putting them back to
  // nautical miles with factor 1.
  void SetUp() override {
    auto& s = shared().settings;
    s.PositionGrid = 0;
    s.PositionDecimals = 6;
    s.Units = QStringLiteral("Nm");
    s.UnitFactor = 1;
  }
  // p1 and p2 belong to the window: after w.reset() they dangle until open() runs again. Reset w
  // before reopening, because the assignment builds the new window before it destroys the old one.
  void open() {
    w = std::make_unique<gpsgcalc>();
    w->show();
    p1 = w->findChild<position*>("Position1");
    p2 = w->findChild<position*>("Position2");
  }
  // The window goes first, while the sink and the database it may use still exist.
  void TearDown() override { w.reset(); }
  QString text(const char* name) { return w->findChild<QLineEdit*>(name)->text(); }
  void type(const char* name, const QString& v) { test::TypeInto(w->findChild<QLineEdit*>(name), v); }
  void click(const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }
  QListWidget* list() { return w->findChild<QListWidget*>("List1"); }

  test::GeoDatabase db;
  ui::ScopedRecordingSink sink;
  std::unique_ptr<gpsgcalc> w;
  position *p1 = nullptr, *p2 = nullptr;
};

TEST_F(GreatCircleWindow, TextsUnitsAndTheMenuItem) {
  // Units are set before open(), so that the window is built with them.
  shared().settings.Units = QStringLiteral("Km");
  shared().settings.UnitFactor = 1.852f;
  open();
  EXPECT_EQ(w->windowTitle(), "Great circle calculations");
  EXPECT_EQ(w->findChild<QLabel*>("Label13")->text(), "Route point every");
  EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "&Calculate");
  EXPECT_EQ(w->findChild<QPushButton*>("Command3")->text(), "Create &route");
  EXPECT_EQ(w->findChild<QGroupBox*>("Frame1")->title(), "Result");
  EXPECT_EQ(w->findChild<QLabel*>("Label7")->text(), "M");
  EXPECT_EQ(w->findChild<QLabel*>("Label8")->text(), "T");
  EXPECT_EQ(w->findChild<QLabel*>("Label14")->text(), "Km");
  EXPECT_EQ(w->findChild<QLabel*>("measure")->text(), "Km");
  EXPECT_EQ(w->findChild<QComboBox*>("wplist1")->toolTip(), "Select waypoint");
  EXPECT_NEAR(test::ShownLatitude(p1), 50, 1e-9);
  EXPECT_NEAR(test::ShownLatitude(p2), 50, 1e-9);
  EXPECT_TRUE(w->findChild<QLineEdit*>("dist")->isReadOnly());
  EXPECT_FALSE(shared().mainwin.menuEnabled("w_gcalc"));
  // Destroying the window is enough to enable the menu item again; no close event is needed.
  w.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("w_gcalc"));
}

TEST_F(GreatCircleWindow, CalculatesTheResultAndThePoints) {
  open();
  test::TypePosition(p1, 0, 0);
  // On the equator one minute of longitude is one nautical mile, so 250 / 60 degrees due east
  // gives distance 250.0 and course 90.0.
  test::TypePosition(p2, 0, 250.0 / 60);
  type("dr", QStringLiteral("100"));
  click("Command1");
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(text("course"), "90.0");
  EXPECT_EQ(text("dist"), "250.0");
  // Points fall at 0, 100 and 200, and the destination at 250 closes the list although the last
  // leg is only 50. Four lines give a last index of 3.
  ASSERT_EQ(list()->count(), 4);
  EXPECT_EQ(w->GreatCircleLastPoint(), 3);
  EXPECT_NEAR(w->GreatCirclePointLon()[1] * 60, 100, 1e-3);
  // Each line is the point as the display-only position control writes it.
  auto* p3 = w->findChild<position*>("Position3");
  p3->setLatitude(0);
  p3->setLongitude(w->GreatCirclePointLon()[2]);
  p3->InitGrid();
  EXPECT_EQ(list()->item(2)->text(), p3->positionText());

  // A new calculation replaces the list: start equal to destination.
  test::TypePosition(p2, 0, 0);
  click("Command1");
  EXPECT_EQ(text("course"), "--");  // from a place to itself there is none
  EXPECT_EQ(text("course_m"), "--");
  EXPECT_EQ(text("dist"), "0.0");
  // A distance of zero still yields a start and a destination, two lines with the same text.
  ASSERT_EQ(list()->count(), 2);
  EXPECT_EQ(list()->item(0)->text(), list()->item(1)->text());
}

TEST_F(GreatCircleWindow, RefusesIntervalsOfZeroOrLessAndTooManyPoints) {
  open();
  test::TypePosition(p2, 40, -30);
  // Zero has the window's own words; anything else it cannot take is named with the range,
  // which leaves 0 out.
  const char* const range = "Route point every must be a number greater than 0 and at most 9999.";
  // "-0" equals zero and gets the zero message, while "-0.001" is a real negative and gets the
  // range. The last case lies just above the upper limit.
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {{"0", "Interval cannot be zero"}, {"-0", "Interval cannot be zero"}, {"-50", range}, {"abc", range},
               {"", range}, {"-1", range}, {"-0.001", range}, {"9999.001", range}};
  for (const Case& c : cases) {
    sink.messages.clear();
    type("dr", QLatin1String(c.typed));
    click("Command1");
    ASSERT_EQ(sink.messages.size(), 1u) << c.typed;
    EXPECT_EQ(sink.lastText(), c.message) << c.typed;
    EXPECT_EQ(sink.messages.back().icon, ui::Icon::Exclamation);
    EXPECT_EQ(text("dr"), QLatin1String(c.typed));
    EXPECT_EQ(list()->count(), 0);
    // -1 means no points are held, since index 0 would already be the start.
    EXPECT_EQ(w->GreatCircleLastPoint(), -1);
  }
  sink.messages.clear();
  // This interval is within the range, but ten degrees of latitude is at least 600 Nm, so it would
  // take over 600,000 points. The limit on points is therefore a separate check after the range.
  type("dr", QStringLiteral("0.001"));
  click("Command1");
  EXPECT_EQ(sink.lastText(), TextTooManyRoutePoints(kMaxGreatCirclePoints));
  EXPECT_EQ(list()->count(), 0);
}

TEST_F(GreatCircleWindow, CreateRouteLendsThePointsAndKeepsTheUsersClicks) {
  open();
  int saverCalls = 0;
  std::vector<double> lent;
  int lentCount = 0;
  // The points are on the chart only during this call, so the callback must copy them to be
  // compared later.
  w->showRouteSaver = [&] {
    ++saverCalls;
    const auto& c = shared().chart;
    lentCount = c.ClickCount;
    lent.assign(c.ClickLat.begin(), c.ClickLat.end());
  };
  click("Command3");
  EXPECT_EQ(sink.lastText(), "No waypoints");
  EXPECT_EQ(saverCalls, 0);

  // The user has two points of a route drawn on the chart.
  auto& c = shared().chart;
  // While drawing, ClickCount is one more than the number of points: 3 for these two, and 1
  // further down for none.
  c.ClickLat = {51, 52, 0};
  c.ClickLon = {3, 4, 0};
  c.ClickX = {10, 20, 0};
  c.ClickY = {30, 40, 0};
  c.ClickTag = {1.5f, 0, 0};
  c.ClickCount = 3;
  test::TypePosition(p1, 10, 0);
  test::TypePosition(p2, 12, 0);
  type("dr", QStringLiteral("50"));
  click("Command1");
  ASSERT_EQ(list()->count(), 4);  // 120 Nm: 50, 50 and 20
  click("Command3");
  EXPECT_EQ(saverCalls, 1);
  // For the lent route the count is the number of points itself, with no extra entry.
  EXPECT_EQ(lentCount, 4);
  ASSERT_EQ(lent.size(), 4u);
  // Along a meridian 50 Nm is 50 minutes of latitude.
  EXPECT_NEAR(lent[1], 10 + 50.0 / 60, 1e-4);
  EXPECT_NEAR(lent[3], 12, 1e-6);
  // Afterwards the drawing goes on where the user left it.
  EXPECT_EQ(c.ClickCount, 3);
  EXPECT_EQ(c.ClickLat, (std::vector<double>{51, 52, 0}));
  EXPECT_EQ(c.ClickTag[0], 1.5f);

  // With nothing drawn, the chart is back in its state with no points.
  c.ClickLat.assign(2, 0);
  c.ClickLon.assign(2, 0);
  c.ClickX.assign(2, 0);
  c.ClickY.assign(2, 0);
  c.ClickTag.assign(2, 0);
  c.ClickCount = 1;
  click("Command3");
  // Count and array size are both checked, as a lent route left behind would show 4 in each.
  EXPECT_EQ(c.ClickCount, 1);
  EXPECT_EQ(c.ClickLat.size(), 2u);

  // Reopened, nothing is computed.
  w.reset();
  open();
  // The same message was recorded at the start of this test, so without clearing, the check below
  // could pass on the old one.
  sink.messages.clear();
  click("Command3");
  EXPECT_EQ(sink.lastText(), "No waypoints");
}

TEST_F(GreatCircleWindow, WaypointListsReadTheirOwnQuery) {
  // Buoy goes in before Anchor, so finding Anchor first in the list shows that the window sorts by
  // description and not in the order of the shared query.
  db.db->Execute("INSERT INTO Waypoints (description, latitude, longitude, Datum) VALUES (\"Buoy\", 53.5, -4.25, 0)");
  db.db->Execute("INSERT INTO Waypoints (description, latitude, longitude, Datum) VALUES (\"Anchor\", -33.9, 18.4, 0)");
  shared().db.WaypointSql = QStringLiteral("SELECT * FROM Waypoints ORDER BY Waypoint");
  shared().db.WaypointRs = db.db->OpenRecordset(shared().db.WaypointSql);
  shared().db.WaypointRs->MoveLast();
  const QString before = shared().db.WaypointRs->Field(QStringLiteral("description")).toString();
  open();
  auto* l1 = w->findChild<QComboBox*>("wplist1");
  auto* l2 = w->findChild<QComboBox*>("wplist2");
  ASSERT_EQ(l1->count(), 2);
  EXPECT_EQ(l1->itemText(0), "Anchor");
  EXPECT_EQ(l1->currentIndex(), -1);
  l1->setCurrentIndex(1);
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
  // itself.
  emit l1->activated(1);
  l2->setCurrentIndex(0);
  emit l2->activated(0);
  EXPECT_NEAR(test::ShownLatitude(p1), 53.5, 1e-9);
  EXPECT_NEAR(test::ShownLongitude(p1), -4.25, 1e-9);
  EXPECT_NEAR(test::ShownLatitude(p2), -33.9, 1e-9);
  EXPECT_EQ(shared().db.WaypointRs->Field(QStringLiteral("description")).toString(), before)
      << "the shared selection cursor stays where it was";
}

TEST(GreatCircleMenu, TheMenuItemOpensTheWindowOnceAndIsDisabledWhileItIsOpen) {
  test::AppWindow f;
  f.w->show();
  QMdiArea* area = f.w->mdiArea();
  ASSERT_TRUE(f.item(QStringLiteral("w_gcalc"))->isEnabled());
  f.click(QStringLiteral("w_gcalc"));
  ASSERT_NE(area->activeSubWindow(), nullptr);
  EXPECT_EQ(area->activeSubWindow()->widget()->objectName(), "gpsgcalc");
  EXPECT_FALSE(f.item(QStringLiteral("w_gcalc"))->isEnabled());
  area->closeAllSubWindows();
  // A deferred delete needs explicit delivery here because no event loop is running, and the menu
  // item comes back once the window is destroyed.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_TRUE(f.item(QStringLiteral("w_gcalc"))->isEnabled());
  EXPECT_TRUE(f.sink.messages.empty()) << f.sink.lastText().toStdString();
}

}  // namespace
}  // namespace bw
