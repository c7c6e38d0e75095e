// Storing a route or zone drawn on the chart: the rows written, the names of the new
// waypoints, the single transaction, the two save dialogs, and the chart driven with the
// mouse through to the redraw that shows what was stored.
#include "navobjects/drawnsave.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../chartview/overlay_support.h"
#include "navdb.h"
#include "navobjects/drawnwindows.h"
#include "navobjects/selections.h"
#include "navobjects/waypointrows.h"
#include "navobjects/zonepoints.h"

namespace bw::test {
namespace {

using navobjects::DrawnPoints;
using navobjects::DrawnRouteWaypointName;
using navobjects::DrawnSaveStatus;
using navobjects::SaveDrawnRoute;
using navobjects::SaveDrawnZone;

// Fills the two vectors in step, so one index means the same point in both: {{52.3, 4.1}, {52.1,
// 4.2}} gives latitude 52.3, 52.1, longitude 4.1, 4.2 and count 2. The pairs are latitude first.
DrawnPoints points(std::initializer_list<std::pair<double, double>> latLon) {
  DrawnPoints p;
  for (auto [lat, lon] : latLon) {
    p.latitude.push_back(lat);
    p.longitude.push_back(lon);
  }
  p.count = static_cast<int>(latLon.size());
  return p;
}

// Puts a drawing into the shared chart state, from which the save dialogs take their points. The
// arrays end up one longer than ClickCount, with 0, 0 in the extra place, so a save that went by
// the array size and not by the count would store a point too many.
void setClicks(const DrawnPoints& p) {
  auto& c = shared().chart;
  c.ClickLat = p.latitude;
  c.ClickLon = p.longitude;
  c.ClickLat.push_back(0);
  c.ClickLon.push_back(0);
  c.ClickCount = static_cast<int16_t>(p.count);
}

// Reads the names through the route's own points in Sequence order, so a comparison with the
// result checks the order of the points as well as their names.
QStringList routeWaypointNames(NavDatabase& d, long route) {
  QStringList out;
  for (const auto& r : d.db->QueryNative(QStringLiteral("SELECT w.description FROM \"Route points\" p JOIN Waypoints w "
                                                        "ON w.Waypoint = p.Waypoint WHERE p.route = ?1 ORDER BY "
                                                        "p.Sequence"),
                                         {jet::Value(route)}))
    out << r.first().toString();
  return out;
}

// The description column holds 25 characters, and the blank and the number come out of that room.
// Number 1 leaves 23 characters of the route's name ("Round the northern isla"), number 100 leaves
// 21 ("Round the northern is"). In the last case the 23rd character is a blank, which is dropped,
// so the name ends at 24.
TEST(DrawnRoute, WaypointNamesFitTheColumnAndStayUnique) {
  struct Case {
    const char* route;
    int n;
    const char* name;
  } cases[] = {
      {"Leg", 1, "Leg 1"},
      {"Leg", 12, "Leg 12"},
      // 45 characters: cut so that the blank and the number still fit 25.
      {"Round the northern islands and back by night", 1, "Round the northern isla 1"},
      {"Round the northern islands and back by night", 100, "Round the northern is 100"},
      // A cut that ends in a blank does not double it.
      {"Around the headland to the bay", 7, "Around the headland to 7"},
  };
  for (const Case& c : cases) {
    const QString name = DrawnRouteWaypointName(QString::fromUtf8(c.route), c.n);
    EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.route << " " << c.n;
    EXPECT_LE(name.size(), navobjects::kDescriptionLength);
  }
}

// The number moves on past a name in use and does not start again for the next point: 1 is taken,
// so the first point gets 2, then 3 is taken and the others get 4 and 5.
TEST(DrawnRoute, NumbersSkipNamesInUseAndTheTypeAndGroupAreMadeOnce) {
  NavDatabase d;
  d.addWaypoint("Leg 1", 10, 10);
  d.addWaypoint("LEG 3", 10, 11);  // taken whatever the letter case
  const auto saved = SaveDrawnRoute(*d.db, "Leg", points({{52.1, 4.1}, {52.2, 4.2}, {52.3, 4.3}}), 7);
  ASSERT_EQ(saved.status, DrawnSaveStatus::Saved);
  EXPECT_EQ(routeWaypointNames(d, saved.route), QStringList({"Leg 2", "Leg 4", "Leg 5"}));
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint types\" WHERE description = 'Route point' AND Icon = ' '"), 1);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint groups\" WHERE description = 'Route points'"), 1);
  const auto row = d.row(
      "SELECT approachable, proximity, memo, Datum, latitude, Type, \"Group\", created FROM Waypoints WHERE "
      "description = 'Leg 4'");
  ASSERT_EQ(row.size(), 8);
  // Jet's yes/no columns hold true as -1. It goes with the proximity of 0 below, since the
  // waypoint dialog refuses a waypoint that has a proximity and is approachable as well.
  EXPECT_EQ(row[0].toLong(), -1);
  EXPECT_EQ(row[1].toDouble(), 0);
  EXPECT_EQ(row[2].toString(), " ");
  // The datum given as the last argument of the save, stored with the waypoint.
  EXPECT_EQ(row[3].toLong(), 7);
  EXPECT_NEAR(row[4].toDouble(), 52.2, 1e-5);
  // Type and group are compared with keys looked up by description, so the test does not depend on
  // which numbers the database handed out.
  EXPECT_EQ(row[5].toLong(), d.count("SELECT Type FROM \"Waypoint types\" WHERE description = 'Route point'"));
  EXPECT_EQ(row[6].toLong(), d.count("SELECT \"Group\" FROM \"Waypoint groups\" WHERE description = 'Route points'"));
  EXPECT_FALSE(row[7].isNull());

  // A second save reuses them; a long name still gives unique names of 25 characters.
  const QString longName = "Round the northern islands and back by night";
  const QString longName2 = "Round the northern islands the other way";
  // Both names share their first 23 characters and so give the same stem, "Round the northern
  // isla". The first save takes the numbers 1 and 2, and the second has to go on with 3 and 4,
  // which makes the four rows counted below.
  for (const QString& n : {longName, longName2})
    ASSERT_EQ(SaveDrawnRoute(*d.db, n, points({{1, 1}, {2, 2}}), 0).status, DrawnSaveStatus::Saved);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint types\""), 1);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint groups\""), 1);
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints WHERE description LIKE 'Round the northern isla %'"), 4);
  EXPECT_EQ(d.count("SELECT max(length(description)) FROM Waypoints"), 25);
}

TEST(DrawnRoute, ATakenNameOrAFailureLeavesTheDatabaseAsItWas) {
  NavDatabase d;
  d.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description) VALUES ('Harbour')"));
  // Takes the row counts of the five tables that saving a route writes to, so that one comparison
  // shows whether anything was left behind.
  const auto before = [&] {
    return QList<long>{d.count("SELECT count(*) FROM Routes"), d.count("SELECT count(*) FROM Waypoints"),
                       d.count("SELECT count(*) FROM \"Route points\""),
                       d.count("SELECT count(*) FROM \"Waypoint types\""),
                       d.count("SELECT count(*) FROM \"Waypoint groups\"")};
  };
  const auto start = before();
  // The stored name is "Harbour"; route names clash whatever the letter case. The refusal comes
  // back as a status, whereas a database error further down comes as an exception.
  EXPECT_EQ(SaveDrawnRoute(*d.db, "HARBOUR", points({{1, 1}}), 0).status, DrawnSaveStatus::NameTaken);
  EXPECT_EQ(before(), start);
  // A transaction left open by the early return would take in whatever is written next, which
  // would then hang on a commit that does not come.
  EXPECT_EQ(d.db->TransactionLevel(), 0);

  // A refusal half-way (the second route point) undoes the route, its waypoints and the
  // type and group made for it.
  d.db->ExecuteNative(QStringLiteral(
      "CREATE TRIGGER refuse BEFORE INSERT ON \"Route points\" WHEN (SELECT count(*) FROM \"Route points\") >= 1 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // The trigger lets the first route point in, as the table is still empty, and refuses the
  // second. RAISE(ABORT) undoes the failing statement alone and leaves the transaction open, so
  // the rows written before it go away only because the save itself rolls back.
  EXPECT_THROW(SaveDrawnRoute(*d.db, "Bay", points({{1, 1}, {2, 2}}), 0), jet::Error);
  EXPECT_EQ(before(), start);
  EXPECT_EQ(d.db->TransactionLevel(), 0);
}

// The first corner lies north of the second, so corners that came back sorted by latitude would
// fail here. They are read with LoadZonePoints, the same way other code gets at a stored zone.
TEST(DrawnZone, CornersInDrawingOrderInTheChartDatumAndNamesTakenInAnyCase) {
  NavDatabase d;
  const auto saved = SaveDrawnZone(*d.db, "Reef", points({{52.3, 4.1}, {52.1, 4.2}}), 5);
  ASSERT_EQ(saved.status, DrawnSaveStatus::Saved);
  const auto corners = navobjects::LoadZonePoints(*d.db, saved.zone);
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_NEAR(corners[0].latitude, 52.3, 1e-5);
  EXPECT_NEAR(corners[1].latitude, 52.1, 1e-5);
  EXPECT_EQ(corners[1].datum, 5);
  EXPECT_EQ(SaveDrawnZone(*d.db, "REEF", points({{1, 1}}), 0).status, DrawnSaveStatus::NameTaken);
  // Still the two corners of "Reef": the refused save added none of its own.
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Zone points\""), 2);
  // Blanks only is a name; a position beyond the globe is refused and stores nothing.
  EXPECT_EQ(SaveDrawnZone(*d.db, "  ", points({{1, 1}}), 0).status, DrawnSaveStatus::Saved);
  // The bad corner, at latitude 91, comes after a valid one, so this also shows that a good start
  // does not leave a zone with part of its corners.
  EXPECT_THROW(SaveDrawnZone(*d.db, "Bad", points({{1, 1}, {91, 0}}), 0), jet::Error);
  EXPECT_EQ(d.count("SELECT count(*) FROM Zones WHERE name = 'Bad'"), 0);
}

// ---- the dialogs

void click(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(QLatin1String(name));
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

// One dialog is taken through two refusals and then a save, which shows that a refusal leaves it
// usable. The chart's datum 3 is set before the dialog opens and must turn up in the stored
// waypoints.
TEST(SaveRouteDialog, EmptyNameThenTakenNameThenSavedAndActive) {
  NavDatabase d;
  d.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description) VALUES ('Harbour')"));
  shared().chart.ChartDatum = 3;
  setClicks(points({{52.1, 4.1}, {52.2, 4.2}}));
  gpscroute w;
  EXPECT_EQ(w.windowTitle(), "Save route in database");
  // Opening the dialog has beeped once, before any button was pressed.
  EXPECT_EQ(d.sink.beeps, 1);
  EXPECT_EQ(w.Text1()->maxLength(), 45);
  EXPECT_TRUE(w.findChild<QPushButton*>("Command1")->isDefault());
  // The apostrophe and the double quote are not typed.
  QTest::keyClicks(w.Text1(), "Bob's \"bay\"");
  EXPECT_EQ(w.Text1()->text(), "Bobs bay");
  w.Text1()->clear();
  click(&w, "Command1");
  EXPECT_EQ(d.sink.lastText(), "Description must have a value");
  w.Text1()->setText("harbour");
  click(&w, "Command1");
  EXPECT_EQ(d.sink.lastText(), "Name already exists, please enter a different name");
  EXPECT_EQ(w.result(), 0) << "stays open";
  EXPECT_TRUE(w.findChild<QPushButton*>("Command2")->isEnabled());
  // The refused names did not get as far as making the waypoint type, which a save adds when it is
  // missing.
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint types\""), 0);

  // Cleared so that the true found after the save can come from nothing but the save.
  shared().chart.RequestRedraw = false;
  w.Text1()->setText("Bay");
  click(&w, "Command1");
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const long route = d.count("SELECT route FROM Routes WHERE description = 'Bay'");
  EXPECT_EQ(shared().db.RouteSql, ActiveRouteSql(static_cast<int32_t>(route), RouteDirection::None));
  EXPECT_TRUE(shared().chart.RequestRedraw);
  // Two waypoints, although the click arrays hold three entries: the place after ClickCount is not
  // stored.
  EXPECT_EQ(d.count("SELECT count(*) FROM Waypoints WHERE Datum = 3"), 2);
}

TEST(SaveRouteDialog, AFailureToActivateAfterTheCommitKeepsTheStoredRoute) {
  NavDatabase d;
  setClicks(points({{52.1, 4.1}, {52.2, 4.2}}));
  // Once the save has committed, the database refuses every further read, so making the
  // route active fails.
  static bool committed;
  // The flag is static because SQLite takes plain function pointers, and a lambda that captures
  // cannot become one. It is reset here since it outlives the test and would still be true if the
  // test ran again in the same process.
  committed = false;
  sqlite3_commit_hook(
      d.db->handle(), [](void*) { return (committed = true, 0); }, nullptr);
  sqlite3_set_authorizer(
      d.db->handle(),
      [](void*, int action, const char*, const char*, const char*, const char*) {
        // SQLite asks the authorizer while it prepares a statement, so a denied read makes the
        // preparing fail. The commit hook sets the flag and returns 0, which lets the commit go
        // through; another value would turn it into a rollback.
        return committed && action == SQLITE_READ ? SQLITE_DENY : SQLITE_OK;
      },
      nullptr);
  gpscroute w;
  w.Text1()->setText("Bay");
  click(&w, "Command1");
  // Both hooks have to go before the checks, because the counts below are reads on the same
  // connection and would be denied too.
  sqlite3_set_authorizer(d.db->handle(), nullptr, nullptr);
  sqlite3_commit_hook(d.db->handle(), nullptr, nullptr);
  EXPECT_TRUE(d.sink.lastText().startsWith("Error: ")) << d.sink.lastText().toStdString();
  // The dialog closes as accepted in spite of the error, for the route is in the database. Had it
  // stayed open, a second try with "Bay" would have met its own stored name.
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(shared().db.RouteSql.isEmpty());
  EXPECT_EQ(d.count("SELECT count(*) FROM Routes WHERE description = 'Bay'"), 1);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Route points\""), 2);
}

// The first half saves a zone of three corners, the second makes the database refuse its corners.
// The zone's own row must then go as well, or a zone without corners would remain.
TEST(SaveZoneDialog, SavedWithARedrawOrClosedOnAFailureWithNothingStored) {
  NavDatabase d;
  shared().chart.ChartDatum = 2;
  setClicks(points({{52.1, 4.1}, {52.2, 4.2}, {52.2, 4.1}}));
  {
    // The inner block destroys this dialog before the second one is made.
    gpszone w;
    EXPECT_EQ(w.windowTitle(), "Save zone in database");
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Enter a name for zone");
    EXPECT_EQ(w.Text1()->maxLength(), 50);
    w.Text1()->setText("Reef");
    click(&w, "Command1");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(shared().chart.RequestRedraw);
    EXPECT_EQ(d.count("SELECT count(*) FROM \"Zone points\" WHERE Datum = 2"), 3);
  }
  shared().chart.RequestRedraw = false;
  d.db->ExecuteNative(QStringLiteral(
      "CREATE TRIGGER refuse BEFORE INSERT ON \"Zone points\" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  gpszone w;
  w.Text1()->setText("Wreck");
  click(&w, "Command1");
  EXPECT_TRUE(d.sink.lastText().startsWith("Error: "));
  // A database error closes the dialog, unlike a name already taken, which leaves the route dialog
  // open for another try.
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_FALSE(shared().chart.RequestRedraw);
  EXPECT_EQ(d.count("SELECT count(*) FROM Zones WHERE name = 'Wreck'"), 0);
}

// ---- from the chart's mouse to the next redraw

class DrawOnChart : public ::testing::Test {
 protected:
  // Declared before the window, so it is destroyed after it and the window does not outlive the
  // chart data it was opened on.
  OverlayChart chart;
  std::unique_ptr<ChartWindow> w;
  // Both timers are stopped because the waits below run the event loop: a running timer could
  // redraw and clear RequestRedraw before a test has looked at it.
  void SetUp() override {
    w = std::make_unique<ChartWindow>();
    win()->Load();
    win()->Timer2()->stop();
    win()->Timer1()->stop();
  }
  void TearDown() override { win()->Unload(); }
  gpschart* win() const { return w->window; }
  QWidget* view() const { return win()->chart(); }
  // Moves the pointer first, as a real mouse would, then clicks and waits 50 ms longer than the
  // chart's click pause, so that the next input does not fall within it. Inside the fixture this
  // hides the button helper of the same name.
  void click(QPoint p) {
    QTest::mouseMove(view(), p);
    QTest::mouseClick(view(), Qt::LeftButton, {}, p);
    QTest::qWait(gpschart::kClickPauseMs + 50);
  }
  // Starts a drawing at the pointer: Alt+Enter a route, Ctrl+Enter a zone.
  void start(QPoint p, bool zone) {
    // The place of the pointer becomes the first point of the drawing: a start and two clicks give
    // three points.
    QTest::mouseMove(view(), p);
    if (zone) {
      QTest::keyClick(view(), Qt::Key_Return, Qt::ControlModifier);
    } else {
      // Alt goes down and up as a key of its own around the Enter, so the chart sees the presses a
      // keyboard would send and is not left with Alt held.
      QTest::keyPress(view(), Qt::Key_Alt, Qt::AltModifier);
      QTest::keyClick(view(), Qt::Key_Return, Qt::AltModifier);
      QTest::keyRelease(view(), Qt::Key_Alt);
    }
    QTest::qWait(gpschart::kClickPauseMs + 50);
  }
  // Enter without a modifier ends the drawing. The hand-over has run when this returns, so saveAs
  // must have been called before it.
  void finish() {
    QTest::keyClick(view(), Qt::Key_Return);
    QTest::qWait(gpschart::kClickPauseMs + 50);
  }
  // The chart's hand-over shows the save dialog; here the user types a name and saves.
  void saveAs(const QString& name) {
    // The name is captured by value, because the hand-over runs long after saveAs has returned and
    // the string passed in may be gone by then.
    win()->drawingHandOver = [name](bool zone) {
      std::unique_ptr<navobjects::DrawnSaveDialog> dlg;
      if (zone)
        dlg.reset(new gpszone);
      else
        dlg.reset(new gpscroute);
      // Shown and not executed: exec() would block here, and the keys below could not be sent.
      dlg->show();
      QTest::keyClicks(dlg->Text1(), name);
      QTest::keyClick(dlg->Text1(), Qt::Key_Return);  // the default button
    };
  }
};

TEST_F(DrawOnChart, ADrawnRouteIsStoredActiveAndDrawnAtTheNextRedraw) {
  saveAs("Approach");
  start({100, 100}, false);
  ASSERT_TRUE(win()->tools.ToolRoute);
  click({300, 100});
  click({300, 300});
  finish();
  ASSERT_FALSE(win()->tools.ToolActive);
  auto& db = *chart.db;
  const auto route = db.QueryNative(QStringLiteral("SELECT route FROM Routes WHERE description = 'Approach'"));
  ASSERT_EQ(route.size(), 1);
  // The query does not filter by route, so the three rows are also the whole content of the table.
  const auto rows =
      db.QueryNative(QStringLiteral("SELECT w.description, w.latitude, w.longitude FROM \"Route "
                                    "points\" p JOIN Waypoints w ON w.Waypoint = p.Waypoint ORDER BY "
                                    "p.Sequence"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][0].toString(), "Approach 1");
  EXPECT_EQ(rows[2][0].toString(), "Approach 3");
  // 20 pixels a minute from 52°20' N 4°10' E at the picture's corner.
  EXPECT_NEAR(rows[1][1].toDouble(), kLat0 - 100 / 20.0 / 60, 1e-4);
  // The second point was clicked at 300, 100: 300 pixels are 15 minutes east, giving 4°25' E, and
  // 100 pixels are 5 minutes south, giving 52°15' N. Latitude is subtracted because y grows
  // downwards. The tolerance of 1e-4 degree is about an eighth of a pixel.
  EXPECT_NEAR(rows[1][2].toDouble(), kLon0 + 300 / 20.0 / 60, 1e-4);
  EXPECT_EQ(shared().chart.ClickCount, 1) << "the chart discards the drawing after the save";

  ASSERT_TRUE(shared().chart.RequestRedraw);
  // Called by hand since SetUp stopped the timer. This is the tick that sees the request, redraws
  // and clears it.
  win()->Timer2_Timer();
  EXPECT_FALSE(shared().chart.RequestRedraw);
  // Two legs, and the route's points numbered 1 to 3.
  EXPECT_EQ(win()->overlays().count(OverlayArray::tracks), 2);
  for (const char* n : {"1", "2", "3"}) {
    bool found = false;
    for (const OverlayItem* i : win()->overlays().of(OverlayArray::descr)) found = found || i->text == n;
    EXPECT_TRUE(found) << n;
  }
}

TEST_F(DrawOnChart, ADrawnZoneIsStoredAndDrawnAtTheNextRedraw) {
  saveAs("Mussel beds");
  start({100, 100}, true);
  ASSERT_TRUE(win()->tools.ToolZone);
  click({300, 100});
  click({300, 300});
  finish();
  const auto zone = chart.db->QueryNative(QStringLiteral("SELECT zone FROM Zones WHERE name = 'Mussel beds'"));
  ASSERT_EQ(zone.size(), 1);
  const auto corners = navobjects::LoadZonePoints(*chart.db, static_cast<int32_t>(zone[0][0].toLong()));
  ASSERT_EQ(corners.size(), 3u);
  EXPECT_NEAR(corners[0].longitude, kLon0 + 100 / 20.0 / 60, 1e-4);
  // The third corner, at y = 300, lies 15 minutes south of the picture's top: 52°05' N.
  EXPECT_NEAR(corners[2].latitude, kLat0 - 300 / 20.0 / 60, 1e-4);

  ASSERT_TRUE(shared().chart.RequestRedraw);
  win()->Timer2_Timer();
  bool labelled = false;
  for (const OverlayItem* i : win()->overlays().of(OverlayArray::descr))
    labelled = labelled || i->text == "Mussel beds";
  EXPECT_TRUE(labelled);
  EXPECT_EQ(win()->zoneRegions().count(), 1);
  // A zone is closed back to its first corner, so three points make three sides, where the route
  // through the same points has two legs.
  EXPECT_EQ(win()->overlays().count(OverlayArray::tracks), 3) << "three sides";
}

}  // namespace
}  // namespace bw::test
