// Set-up of a position control from the settings, the shared words and table Ellipsoids.
#include <gtest/gtest.h>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/state.h"
#include "testsupport.h"
#include "texts/commontexts.h"

namespace bw {
namespace {

// Each test starts from reset shared state and a table of two ellipsoids whose axes differ, so an
// axis read back from the control tells which row was used.
class PositionSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    SetCommonTexts();
    db = jet::Database::Create(home.path() + "/setup.mdb");
    db->Execute(
        "CREATE TABLE Ellipsoids (Ellipse INTEGER PRIMARY KEY, description TEXT, majoraxis DOUBLE, "
        "minoraxis DOUBLE)");
    db->Execute("INSERT INTO Ellipsoids VALUES (7, \"Bessel 1841\", 6377397.155, 6356078.963)");
    db->Execute("INSERT INTO Ellipsoids VALUES (39, \"International 1924\", 6378388, 6356911.946)");
    shared().db.EllipsoidRs = std::shared_ptr<jet::Recordset>(db->OpenRecordset("Ellipsoids"));
  }
  void TearDown() override {
    // The shared state outlives the fixture, so its recordset is released before the database it
    // was opened on is closed.
    shared().db.EllipsoidRs.reset();
    db->Close();
  }
  // Declared before db and so destroyed after it, because the database file lies under this path.
  test::ScopedHome home;
  std::shared_ptr<jet::Database> db;
  position control;
};

TEST_F(PositionSetup, CaptionsGridDecimalsAndLettersFollowTheSettings) {
  shared().settings.PositionGrid = 0;
  shared().settings.PositionDecimals = 3;
  SetupPositionControl(control, 0);
  EXPECT_EQ(control.LatCaption(), "Latitude");
  EXPECT_EQ(control.LonCaption(), "Longitude");
  EXPECT_EQ(control.PosCaption(), "Position");
  EXPECT_EQ(control.grid(), 0);
  EXPECT_EQ(control.decimals(), 3);
  EXPECT_EQ(control.DecimalsFormat(), "00.000");
  EXPECT_EQ(control.North() + control.South() + control.East() + control.West(), "NSEW");
  // Index 0 leaves the captions bare; another index is appended after a space.
  SetupPositionControl(control, 1);
  EXPECT_EQ(control.LatCaption(), "Latitude 1");
  EXPECT_EQ(control.LonCaption(), "Longitude 1");
}

TEST_F(PositionSetup, UtmTakesTheGridEllipsoidAndOtherGridsTheCharts) {
  shared().settings.GridEllipse = 7;
  shared().chart.ChartEllipsoid = 39;
  // Grid 2 has to pick row 7 from GridEllipse; taking the chart's 39 would give 6378388.
  shared().settings.PositionGrid = 2;
  SetupPositionControl(control, 0);
  EXPECT_DOUBLE_EQ(control.majoraxis(), 6377397.155);
  EXPECT_DOUBLE_EQ(control.minoraxis(), 6356078.963);
  // The control is reused, so the major axis must change from 6377397.155 to row 39's value.
  shared().settings.PositionGrid = 3;
  SetupPositionControl(control, 0);
  EXPECT_DOUBLE_EQ(control.majoraxis(), 6378388);
  // A number without a row keeps the axes and still sets the rest.
  shared().chart.ChartEllipsoid = 99;
  // Grid and index both differ from the previous call, so the checks on them cannot pass on
  // leftover values.
  shared().settings.PositionGrid = 4;
  SetupPositionControl(control, 2);
  EXPECT_DOUBLE_EQ(control.majoraxis(), 6378388);
  EXPECT_EQ(control.grid(), 4);
  EXPECT_EQ(control.LatCaption(), "Latitude 2");
}

}  // namespace
}  // namespace bw
