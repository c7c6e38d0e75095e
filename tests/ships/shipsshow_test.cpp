// The tables of telephones and ships seen from the vessel, checked against RhumbSolve.
#include "ships/shipsshow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTableWidget>

#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "ships/gpstel.h"
#include "store/state/navwriter.h"
#include "tests/navobjects/navdb.h"

namespace bw::ships {
namespace {

QString cell(QTableWidget* g, int row, int column) {
  const QTableWidgetItem* i = g->item(row, column);
  return i ? i->text() : QString();
}

QString heading(QTableWidget* g, int column) {
  const QTableWidgetItem* i = g->horizontalHeaderItem(column);
  return i ? i->text() : QString();
}

// RhumbSolve -i -e 6366707.019493707 0 -p 9 (the sphere on which a minute of arc is a
// nautical mile, the earth of the program's sailing) from 52N 4E:
//   to 52.5N 4.5E:    azimuth 31.47533732523094,   65145.129075441 m (35.1755 NM)
//   to 51.75N 3.625E: azimuth -137.19828813972526, 37862.393185555 m (20.4441 NM)
struct Expected {
  const char* name;
  const char* magnetic;  // true less 3 degrees of variation
  const char* trueCourse;
  double metres;
  const char* time;  // at 5 knots
};
constexpr Expected kShips[] = {
    {"Same place", nullptr, nullptr, 0, "0:00"},
    {"South", "219.8\u00b0", "222.8\u00b0", 37862.393185555, "4:05"},
    {"Near", "28.5\u00b0", "31.5\u00b0", 65145.129075441, "7:02"},
};

class FromVessel : public ::testing::Test {
 protected:
  FromVessel() {
    auto& s = shared();
    Measured(s.nav).CurrentLat = 52;
    Measured(s.nav).CurrentLon = 4;
    s.settings.PlanSpeed = 5;
    s.settings.Variation = 3;
  }
  test::NavDatabase d;
};

TEST_F(FromVessel, ShipsAreListedWithBearingDistanceAndTimeByTimeToGo) {
  d.db->ExecuteNative(
      "INSERT INTO Ships (name, latitude, longitude, speed, course, [wind speed], [wind direction]) VALUES "
      "('Near', 52.5, 4.5, 5, 270, 12, 45), ('Nowhere', NULL, 4, 1, 1, 1, 1), ('South', 51.75, 3.625, 0, 0, 0, 0), "
      "('Same place', 52, 4, 0, 0, 0, 0)");
  gpssshow w;
  QTableWidget* g = w.Grid1();
  EXPECT_EQ(w.windowTitle(), "Ships from current position");
  EXPECT_FALSE(shared().mainwin.menuEnabled("t_sships"));
  const QStringList headings{"",     "Position", "Magnetic", "True",       "Nm",
                             "Time", "Speed",    "Course",   "Wind speed", "Wind direction"};
  ASSERT_EQ(g->columnCount(), 10);
  for (int c = 0; c < 10; ++c) EXPECT_EQ(heading(g, c), headings[c]) << c;
  ASSERT_EQ(g->rowCount(), 4);  // the vessel and three ships; the one without a position is left out
  EXPECT_EQ(cell(g, 0, 0), "Current position");
  EXPECT_FALSE(cell(g, 0, 1).isEmpty());
  for (int i = 0; i < 3; ++i) {
    const Expected& e = kShips[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(cell(g, i + 1, 0), e.name);
    EXPECT_FALSE(cell(g, i + 1, 1).isEmpty());
    if (e.trueCourse) {
      EXPECT_EQ(cell(g, i + 1, 2), QString::fromUtf8(e.magnetic));
      EXPECT_EQ(cell(g, i + 1, 3), QString::fromUtf8(e.trueCourse));
    }
    EXPECT_EQ(cell(g, i + 1, 4), QString::number(e.metres / 1852, 'f', 1));
    EXPECT_EQ(cell(g, i + 1, 5), e.time);
  }
  EXPECT_EQ(cell(g, 3, 6), "5.0");
  EXPECT_EQ(cell(g, 3, 7), QString::fromUtf8("270.0\u00b0"));
  EXPECT_EQ(cell(g, 3, 8), "12.0");
  EXPECT_EQ(cell(g, 3, 9), QString::fromUtf8("45.0\u00b0"));
  // A copy of the whole table: each cell followed by a tab.
  const QString copied = w.Grid1_DblClick();
  EXPECT_TRUE(copied.contains("Near\t")) << copied.toStdString();
  // A report arriving later does not change the open table.
  d.db->ExecuteNative("UPDATE Ships SET latitude = 10");
  EXPECT_EQ(cell(g, 3, 4), QString::number(65145.129075441 / 1852, 'f', 1));
  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled("t_sships"));
}

TEST_F(FromVessel, KilometresConvertDistanceAndSpeedButNotTheWind) {
  auto& s = shared().settings;
  s.Units = QStringLiteral("Km");
  s.UnitFactor = 1.852f;
  s.PlanSpeed = 0;
  // No planned speed: the speed over ground of a current fix.
  test::ScopedFixClock clock;
  auto& nav = shared().nav;
  Measured(nav).Sog = 6;
  RecordFix(nav, clock.now);
  RecordValue(nav, nav.MotionPace, clock.now);
  // 10 nautical miles north: 10 minutes of latitude.
  d.db->ExecuteNative(
      "INSERT INTO Ships (name, latitude, longitude, speed, course, [wind speed], [wind direction]) VALUES "
      "('Ten', 52.1666666667, 4, 5, 0, 12, 90)");
  gpssshow w;
  QTableWidget* g = w.Grid1();
  EXPECT_EQ(heading(g, 4), "Km");
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(cell(g, 1, 4), "18.5");
  EXPECT_EQ(cell(g, 1, 5), "1:40");  // 10 miles at 6 knots
  EXPECT_EQ(cell(g, 1, 6), "9.3");
  EXPECT_EQ(cell(g, 1, 8), "12.0");
}

TEST_F(FromVessel, WithoutSpeedOrShipsTheTimeAndRowsStayEmpty) {
  shared().settings.PlanSpeed = 0;
  {
    gpssshow w;
    EXPECT_EQ(w.Grid1()->rowCount(), 1);
    EXPECT_EQ(cell(w.Grid1(), 0, 0), QString());
  }
  d.db->ExecuteNative("INSERT INTO Ships (name, latitude, longitude) VALUES ('Near', 52.5, 4.5)");
  gpssshow w;
  ASSERT_EQ(w.Grid1()->rowCount(), 2);
  EXPECT_EQ(cell(w.Grid1(), 1, 5), QString());
}

TEST_F(FromVessel, TelephonesWithAPositionAreListedByTimeToGo) {
  // 7.5 miles north at 5 knots is 1:30.
  d.db->ExecuteNative(
      "INSERT INTO Telephone (Name, Telephone, Latitude, Longitude) VALUES ('Near', '1', 52.5, 4.5), "
      "('Harbour', '2', 52.125, 4), ('Office', '3', NULL, 4), ('Boat', '4', 52, NULL), ('South', '5', 51.75, 3.625)");
  ReopenTelephoneRs();
  gpspshow w;
  QTableWidget* g = w.Grid1();
  EXPECT_EQ(w.windowTitle(), "Telephones from current position");
  EXPECT_FALSE(shared().mainwin.menuEnabled("t_telephone"));
  ASSERT_EQ(g->columnCount(), 6);
  EXPECT_EQ(heading(g, 1), "Position");
  EXPECT_EQ(heading(g, 4), "Nm");
  EXPECT_EQ(heading(g, 5), "Time");
  ASSERT_EQ(g->rowCount(), 4);
  EXPECT_EQ(cell(g, 0, 0), "Current position");
  EXPECT_EQ(cell(g, 1, 0), "Harbour");
  EXPECT_EQ(cell(g, 1, 3), QString::fromUtf8("0.0\u00b0"));
  EXPECT_EQ(cell(g, 1, 4), "7.5");
  EXPECT_EQ(cell(g, 1, 5), "1:30");
  EXPECT_EQ(cell(g, 2, 0), "South");
  EXPECT_EQ(cell(g, 2, 3), QString::fromUtf8("222.8\u00b0"));
  EXPECT_EQ(cell(g, 2, 4), QString::number(37862.393185555 / 1852, 'f', 1));
  EXPECT_EQ(cell(g, 3, 0), "Near");
  EXPECT_EQ(cell(g, 3, 2), QString::fromUtf8("28.5\u00b0"));
  EXPECT_EQ(cell(g, 3, 5), "7:02");
  // The shared telephone recordset is where its users left it.
  ASSERT_TRUE(shared().db.TelephoneRs);
  EXPECT_EQ(shared().db.TelephoneRs->RecordCount(), 5);
  shared().db.TelephoneRs->Close();
  shared().db.TelephoneRs.reset();
}

TEST_F(FromVessel, AnEmptyTelephoneBookGivesOneEmptyRow) {
  gpspshow w;
  EXPECT_EQ(w.Grid1()->rowCount(), 1);
  EXPECT_EQ(cell(w.Grid1(), 0, 0), QString());
}

}  // namespace
}  // namespace bw::ships
