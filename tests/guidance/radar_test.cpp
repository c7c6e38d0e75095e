// The radar target window: what it shows of targets reported by TTM and TLL through the
// sentence handlers, and a selected slot that the table no longer holds.
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "../nmea/nmeatestsupport.h"
#include "guidance/gpsradar.h"
#include "guidance/radartarget.h"
#include "guidancetestsupport.h"
#include "nmea/fixcurrency.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

class RadarRows : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetNmeaState(); }
  void TearDown() override { resetShared(); }
  const RadarTarget& target(int slot) { return shared().nav.RadarTargets[size_t(slot)]; }
};

TEST_F(RadarRows, TtmInStatuteUnits) {
  // Target 5, 2.0 statute miles at 90 relative, 12.5 mph on 180 true, CPA 0.5 in 4 minutes.
  test::Handle(QStringLiteral("$RATTM,05,2.0,90.0,R,12.5,180.0,T,0.5,4.0,S,TANKER,T,,094736,A"));
  ASSERT_EQ(shared().nav.RadarTargetCount, 2);
  const RadarTargetTexts r = FormatRadarTarget(target(1));
  EXPECT_EQ(r.rows[RadarNumber], "5");
  EXPECT_EQ(r.rows[RadarDistance], " 2 M");
  EXPECT_EQ(r.rows[RadarBearing], QStringLiteral(" 90° R"));
  EXPECT_EQ(r.rows[RadarSpeed], " 12.5 M/h");
  EXPECT_EQ(r.rows[RadarCourse], QStringLiteral(" 180° T"));
  EXPECT_EQ(r.rows[RadarCpa], " 0.5 M");
  EXPECT_EQ(r.rows[RadarTcpa], " 4 Minutes");
  EXPECT_EQ(r.rows[RadarName], "TANKER");
  EXPECT_EQ(r.status, std::optional<QString>("Tracking"));
}

// A TLL target's distance and bearing are measured from the vessel: from a current fix only.
// The position kept from the last run, or a receiver gone silent, gives neither.
TEST_F(RadarRows, TllShowsZerosInNauticalUnitsAndARangeFromACurrentFixOnly) {
  Measured(shared().nav).CurrentLat = -52;
  for (const bool fix : {false, true}) {
    SCOPED_TRACE(fix ? "a current fix" : "no fix");
    if (fix) RecordFix(shared().nav, FixCurrencyNow());
    test::Handle(QStringLiteral("$RATLL,07,5206.000,S,00000.000,E,BUOY,094736,Q,"));
    ASSERT_EQ(shared().nav.RadarTargetCount, 2);
    const RadarTargetTexts r = FormatRadarTarget(target(1));
    EXPECT_EQ(r.rows[RadarSpeed], " 0 Kts");
    EXPECT_EQ(r.rows[RadarCourse], QStringLiteral(" 0° 0"));
    EXPECT_EQ(r.rows[RadarCpa], " 0 Nm");
    EXPECT_EQ(r.rows[RadarTcpa], " 0 Minutes");
    EXPECT_EQ(r.status, std::optional<QString>("Querying"));
    EXPECT_EQ(r.rows[RadarDistance].endsWith(QStringLiteral(" Nm")), fix) << r.rows[RadarDistance].toStdString();
    EXPECT_EQ(r.rows[RadarBearing].endsWith(QStringLiteral("° T")), fix) << r.rows[RadarBearing].toStdString();
    if (!fix) {
      EXPECT_TRUE(r.rows[RadarDistance].isEmpty() && r.rows[RadarBearing].isEmpty());
    }
  }
}

TEST_F(RadarRows, UnknownLettersLeaveUnitsOffAndTheStatusAlone) {
  RadarTarget t;
  t.TargetDistance = 1.5f;
  t.TargetUnits = QStringLiteral("X");
  t.TargetCondition = QStringLiteral("Z");
  const RadarTargetTexts r = FormatRadarTarget(t);
  EXPECT_EQ(r.rows[RadarDistance], " 1.5");
  EXPECT_FALSE(r.status.has_value());
}

TEST_F(RadarRows, TheWindowRefreshesTheSelectedSlotAndSurvivesAShrunkTable) {
  // A current fix and heading place the target off the bow.
  NavigationState& nav = shared().nav;
  Measured(nav).CurrentLat = 50;
  Measured(nav).HeadingTrue = 0;
  RecordFix(nav, FixCurrencyNow());
  RecordValue(nav, nav.HeadingTruePace, FixCurrencyNow());
  test::Handle(QStringLiteral("$RATTM,05,2.0,90.0,R,12.5,180.0,T,0.5,4.0,N,TANKER,T,,094736,A"));
  shared().chart.SelectedRadarTarget = 1;
  gpsradar w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Tracked radar target");
  auto value = [&](int row) { return w.findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(row))->text(); };
  EXPECT_EQ(value(RadarNumber), "");  // empty until the first refresh
  w.Timer1_Timer();
  EXPECT_EQ(value(RadarNumber), "5");
  EXPECT_EQ(value(RadarStatus), "Tracking");
  EXPECT_FALSE(value(RadarPosition).isEmpty());
  EXPECT_EQ(w.findChild<QLabel*>("Label1(6)")->text(), "Distance to CPA");
  EXPECT_TRUE(test::SaveScreenshot(&w, QStringLiteral("gpsradar")));

  // Lost after ten seconds: the next refresh says so and keeps the values.
  shared().nav.RadarTargets[1].TargetCondition = QStringLiteral("L");
  w.Timer1_Timer();
  EXPECT_EQ(value(RadarStatus), "Lost");
  EXPECT_EQ(value(RadarSpeed), " 12.5 Kts");

  // Target 5 moves up a slot when the table is compacted: the window follows target 5 and
  // never shows the target that took its old slot.
  test::Handle(QStringLiteral("$RATTM,06,3.0,45.0,T,7.0,10.0,T,0,0,N,FERRY,T,,094736,A"));
  ASSERT_EQ(shared().nav.RadarTargetCount, 3);
  shared().nav.RadarTargets.erase(shared().nav.RadarTargets.begin());
  shared().nav.RadarTargetCount = 2;
  w.Timer1_Timer();
  EXPECT_EQ(value(RadarNumber), "5");
  EXPECT_EQ(value(RadarName), "TANKER");

  // The input restarted: the target is gone; the window reads nothing past the table and
  // shows the target's last values as lost.
  shared().nav.RadarTargets.assign(1, RadarTarget{});
  shared().nav.RadarTargetCount = 1;
  w.Timer1_Timer();
  EXPECT_EQ(value(RadarNumber), "5");
  EXPECT_EQ(value(RadarName), "TANKER");
  EXPECT_EQ(value(RadarStatus), "Lost");
  // A count larger than the table, or a negative slot, is no better.
  shared().nav.RadarTargetCount = 9;
  shared().chart.SelectedRadarTarget = 4;
  w.Timer1_Timer();
  shared().chart.SelectedRadarTarget = -1;
  w.Timer1_Timer();
  EXPECT_EQ(value(RadarNumber), "5");
}

}  // namespace
}  // namespace bw
