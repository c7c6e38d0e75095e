// The tables of ships and telephones seen from the vessel when a position or a speed is not
// known: a ship that has not reported yet, the vessel before its first fix, and the speed
// over ground of a receiver that stopped.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <algorithm>
#include <functional>

#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "ships/gpstel.h"
#include "ships/shipsshow.h"
#include "store/state/navwriter.h"
#include "tests/navobjects/navdb.h"

namespace bw::ships {
namespace {

using test::Shown;

QString cell(QTableWidget* g, int row, int column) {
  const QTableWidgetItem* i = g->item(row, column);
  return i ? i->text() : QString();
}

// The cells of a row from `first` on that hold any text.
QList<int> filled(QTableWidget* g, int row, int first = 1) {
  QList<int> out;
  for (int c = first; c < g->columnCount(); ++c)
    if (!cell(g, row, c).isEmpty()) out << c;
  return out;
}

int rowOf(QTableWidget* g, const QString& name) {
  for (int r = 0; r < g->rowCount(); ++r)
    if (cell(g, r, 0) == name) return r;
  ADD_FAILURE() << "no row " << name.toStdString();
  return -1;
}

// A receiver's fix with its speed over ground, received now.
void FixWithSpeedNow(float sog) {
  auto& n = shared().nav;
  Measured(n).Sog = sog;
  RecordFix(n, FixCurrencyNow());
  RecordValue(n, n.MotionPace, FixCurrencyNow());
}

class Unknowns : public ::testing::Test {
 protected:
  Unknowns() {
    shared().settings.PlanSpeed = 0;
    shared().settings.Variation = 3;
  }
  test::NavDatabase d;
  test::ScopedFixClock clock;
};

// File > Edit > Ships > New stores a ship at 0, 0 with zeros for all it reports; until its
// first report it is listed by its name alone, after the ships that have a position. A ship
// on the equator or on the meridian of Greenwich has one.
TEST_F(Unknowns, AShipThatHasNotReportedIsListedByItsNameAlone) {
  auto& nav = shared().nav;
  Measured(nav).CurrentLat = 52;
  Measured(nav).CurrentLon = 4;
  FixWithSpeedNow(6);
  d.db->ExecuteNative(
      "INSERT INTO Ships (name, telephone, latitude, longitude, speed, course, [wind speed], [wind direction]) VALUES "
      "('Fresh', '0', 0, 0, 0, 0, 0, 0), ('Equator', '', 0, 4, 5, 180, 0, 0), "
      "('Ten', '', 52.1666666667, 4, 5, 90, 12, 45), ('Greenwich', '', 52, 0, 0, 0, 0, 0)");
  gpssshow w;
  QTableWidget* g = w.Grid1();
  ASSERT_EQ(g->rowCount(), 5);
  EXPECT_EQ(cell(g, 0, 0), "Current position");
  EXPECT_FALSE(cell(g, 0, 1).isEmpty());
  EXPECT_EQ(cell(g, 1, 0), "Ten");
  EXPECT_EQ(cell(g, 1, 4), Shown("10.0"));
  EXPECT_EQ(cell(g, 1, 5), "1:40");  // 10 miles at 6 knots
  EXPECT_EQ(cell(g, 1, 6), Shown("5.0"));
  for (const char* name : {"Equator", "Greenwich"}) {
    SCOPED_TRACE(name);
    const int r = rowOf(g, QString::fromUtf8(name));
    EXPECT_EQ(filled(g, r), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
  EXPECT_EQ(cell(g, 4, 0), "Fresh");
  EXPECT_EQ(filled(g, 4), QList<int>()) << "no position, bearing, distance, time or report";
}

// Before the first fix the vessel's row holds its name alone and no bearing, distance or time
// is reckoned from 0° N 0° E; what the ships reported is shown. The position kept from the
// last run is a position to reckon from.
TEST_F(Unknowns, BeforeTheFirstFixNothingIsReckonedFromTheVessel) {
  shared().settings.PlanSpeed = 5;
  d.db->ExecuteNative(
      "INSERT INTO Ships (name, latitude, longitude, speed, course, [wind speed], [wind direction]) VALUES "
      "('Near', 52.5, 4.5, 5, 270, 12, 45)");
  d.db->ExecuteNative(
      "INSERT INTO Telephone (Name, Telephone, Latitude, Longitude) VALUES ('Harbour', '2', 52.5, 4.5)");
  ReopenTelephoneRs();
  struct Window {
    const char* name;
    std::function<std::unique_ptr<navobjects::SnapshotTableWindow>()> open;
    QList<int> reported;  // what the entry's row shows of its own
  } windows[] = {
      {"ships", [] { return std::make_unique<gpssshow>(); }, {1, 6, 7, 8, 9}},
      {"telephones", [] { return std::make_unique<gpspshow>(); }, {1}},
  };
  for (const bool lastRun : {false, true}) {
    auto& nav = shared().nav;
    Measured(nav).CurrentLat = lastRun ? 52 : 0;
    Measured(nav).CurrentLon = lastRun ? 4 : 0;
    for (const Window& win : windows) {
      SCOPED_TRACE(std::string(win.name) + (lastRun ? ", the last run's position" : ", never a fix"));
      const auto w = win.open();
      QTableWidget* g = w->Grid1();
      ASSERT_EQ(g->rowCount(), 2);
      EXPECT_EQ(cell(g, 0, 0), "Current position");
      EXPECT_EQ(filled(g, 0), lastRun ? QList<int>({1}) : QList<int>());
      QList<int> expected = win.reported;
      if (lastRun) expected << 2 << 3 << 4 << 5;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(filled(g, 1), expected);
      if (lastRun) {
        EXPECT_EQ(cell(g, 1, 3), Shown("31.5") + QChar(0xB0));
      }
    }
  }
  shared().db.TelephoneRs->Close();
  shared().db.TelephoneRs.reset();
}

// The time column takes the planned speed, else the speed over ground only while the fix and
// its speed are current: the last speed of a receiver that stopped is no speed of now. The
// distance is from where the vessel is now: the fix of a receiver that went silent while its
// input runs is only where it was; once the input stopped, the vessel is where it was last.
TEST_F(Unknowns, TheTimeTakesTheSpeedOverGroundOnlyWhileItIsCurrent) {
  d.db->ExecuteNative("INSERT INTO Ships (name, latitude, longitude) VALUES ('Ten', 52.1666666667, 4)");
  struct Case {
    const char* name;
    float plan;
    std::function<void(test::ScopedFixClock&)> given;
    bool distance;
    const char* time;
  } cases[] = {
      {"fix and speed current", 0, [](test::ScopedFixClock&) { FixWithSpeedNow(6); }, true, "1:40"},
      {"the receiver silent for 30 s", 0,
       [](test::ScopedFixClock& c) {
         FixWithSpeedNow(6);
         c.advance(30);
       },
       false, ""},
      {"the input stopped", 0,
       [](test::ScopedFixClock&) {
         FixWithSpeedNow(6);
         EndFixSource(shared().nav, FixCurrencyNow());
       },
       true, ""},
      {"a fix without a speed (GGA alone)", 0,
       [](test::ScopedFixClock&) {
         Measured(shared().nav).Sog = 6;
         RecordFix(shared().nav, FixCurrencyNow());
       },
       true, ""},
      {"the planned speed, the receiver silent", 5,
       [](test::ScopedFixClock& c) {
         FixWithSpeedNow(6);
         c.advance(30);
       },
       false, ""},
      {"the planned speed, the input stopped", 5,
       [](test::ScopedFixClock&) {
         FixWithSpeedNow(6);
         EndFixSource(shared().nav, FixCurrencyNow());
       },
       true, "2:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shared().nav = NavigationState{};
    Measured(shared().nav).CurrentLat = 52;
    Measured(shared().nav).CurrentLon = 4;
    shared().settings.PlanSpeed = c.plan;
    test::ScopedFixClock caseClock;
    StartFixSource(shared().nav, false, FixCurrencyNow());  // a receiver runs
    c.given(caseClock);
    gpssshow w;
    ASSERT_EQ(w.Grid1()->rowCount(), 2);
    EXPECT_EQ(cell(w.Grid1(), 1, 4), c.distance ? Shown("10.0") : QString());
    EXPECT_EQ(cell(w.Grid1(), 1, 5), c.distance ? QString::fromUtf8(c.time) : QString());
  }
}

}  // namespace
}  // namespace bw::ships
