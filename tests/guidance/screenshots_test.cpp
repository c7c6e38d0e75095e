// Pictures of the anchor watch and the sound set-up as a user sees them, saved under
// screenshots/ of the test's working folder for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "guidance/gpssound.h"
#include "guidance/gpswatch.h"
#include "guidancetestsupport.h"
#include "nmea/fixcurrency.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

TEST(Screenshots, AnchorWatchDuringAnAlarmAndSoundSetup) {
  test::FreshGuidanceState();
  test::ScopedFlashCount quiet;
  Measured(shared().nav).CurrentLat = 52.1f;
  Measured(shared().nav).CurrentLon = 4.3f;
  RecordFix(shared().nav, FixCurrencyNow());
  {
    gpswatch w;
    w.show();
    auto* range = w.findChild<QLineEdit*>("range");
    range->setFocus();
    QApplication::processEvents();
    range->selectAll();
    QTest::keyClicks(range, "0.05");
    QTest::mouseClick(w.findChild<QPushButton*>("ok"), Qt::LeftButton);
    Measured(shared().nav).CurrentLat = 52.1f - 0.04f / 60;
    Measured(shared().nav).CurrentLon = 4.3f + 0.06f / 60;
    w.Timer1_Timer();
    EXPECT_TRUE(test::SaveScreenshot(&w, QStringLiteral("gpswatch")));
  }
  {
    gpssound w;
    w.show();
    EXPECT_TRUE(test::SaveScreenshot(&w, QStringLiteral("gpssound")));
  }
  resetShared();
}

}  // namespace
}  // namespace bw
