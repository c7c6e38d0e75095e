// The chart's radar target labels: releasing the left button on one opens the radar target
// window on that target's slot, modally; during a drawing it is a click on the chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "../chartview/chartwindow_support.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "guidance/gpsradar.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

class RadarLabel : public ::testing::Test {
 protected:
  RadarLabel() {
    resetShared();
    test::ChartSettings();
    Measured(shared().nav).CurrentLat = 52.5f;
    Measured(shared().nav).CurrentLon = 4.5f;
    db = test::ChartDatabase(home.programFolder());
    shared().db.MainDb = db;
    w = std::make_unique<test::ChartWindow>();
    win()->Load();
    win()->Timer2()->stop();
    win()->Timer1()->stop();
    auto& nav = shared().nav;
    nav.RadarTargets.assign(3, RadarTarget{});
    nav.RadarTargetCount = 3;
    nav.RadarTargets[2].TargetNumber = 44;
    nav.RadarTargets[2].TargetCondition = QStringLiteral("T");
    OverlayItem label;
    label.array = OverlayArray::rdescr;
    label.kind = OverlayKind::Label;
    label.rect = QRectF(150 * 15, 90 * 15, 40 * 15, 12 * 15);
    label.text = QStringLiteral("44 ");
    label.tag = QStringLiteral("2");
    win()->chart()->items.add(label);
  }
  ~RadarLabel() override {
    win()->Unload();
    resetShared();
  }
  gpschart* win() const { return w->window; }

  // Clicks the label; whatever modal window opens is read after its first refresh and closed.
  QString clickLabel() {
    QString shown;
    QTimer::singleShot(1300, [&] {
      if (auto* radar = qobject_cast<gpsradar*>(QApplication::activeModalWidget())) {
        shown = radar->findChild<QLabel*>(QStringLiteral("Label2(0)"))->text();
        radar->close();
      }
    });
    QTest::mouseMove(win()->chart(), {160, 95});
    QTest::mouseClick(win()->chart(), Qt::LeftButton, {}, {160, 95});
    QTest::qWait(1400);
    return shown;
  }

  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  std::shared_ptr<jet::Database> db;
  std::unique_ptr<test::ChartWindow> w;
};

TEST_F(RadarLabel, OpensTheRadarTargetWindowOnTheLabelsSlot) {
  EXPECT_EQ(clickLabel(), "44");
  EXPECT_EQ(shared().chart.SelectedRadarTarget, 2);
  // While a waypoint is being moved the label does nothing.
  shared().chart.SelectedRadarTarget = 0;
  shared().chart.MovingWaypoint = true;
  EXPECT_EQ(clickLabel(), "");
  EXPECT_EQ(shared().chart.SelectedRadarTarget, 0);
}

}  // namespace
}  // namespace bw
