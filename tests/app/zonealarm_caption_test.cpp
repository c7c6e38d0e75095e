// The zone alarm as the user sees it: while the vessel is in a zone the main window's
// caption flashes, whatever the desktop does with its own alert, and stops when the alarm
// is acknowledged.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "mainwithchart.h"
#include "platform/sound/sound.h"
#include "platform/ui/windowcaption.h"

namespace bw {
namespace {

TEST(ZoneAlarmInTheMainWindow, TheCaptionFlashesWhileTheAlarmLasts) {
  sound::ScopedRecordingSound sounds;
  test::MainWithChart m;
  ASSERT_NE(m.chartWin, nullptr);
  QWidget* main = m.f.w.get();
  ui::SetCaption(main, QStringLiteral("Brimwave - Harbour"));
  QStringList seen;
  QObject::connect(main, &QWidget::windowTitleChanged, main, [&](const QString& t) { seen << t; });

  // The zone test found the vessel inside; the request timer runs as in the program.
  shared().settings.SoundEnabled = -1;
  shared().chart.ProximityAlarm = true;
  m.chartWin->VesselInZone = true;
  m.chartWin->Timer2()->start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 3; }, 30000));
  const QString marked = ui::WindowCaption::Marked(QStringLiteral("Brimwave - Harbour"));
  ASSERT_GE(seen.size(), 3) << "the caption alternates";
  for (int i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], i % 2 == 0 ? marked : QStringLiteral("Brimwave - Harbour")) << i;
  EXPECT_TRUE(m.f.item(QStringLiteral("p_alarm"))->isVisible());
  EXPECT_TRUE(m.chartWin->findChild<QTimer*>(QStringLiteral("Timer4"))->isActive()) << "its sound every 5 s";

  // A caption the program sets meanwhile flashes in its turn.
  ui::SetCaption(main, QStringLiteral("Brimwave - Approach"));
  seen.clear();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return seen.contains(ui::WindowCaption::Marked(QStringLiteral("Brimwave - Approach"))); }, 30000));

  // Acknowledged from the pop-up: the next tick puts the caption back, and it stays.
  m.f.click(QStringLiteral("p_alarm"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return main->windowTitle() == QStringLiteral("Brimwave - Approach"); }, 30000));
  EXPECT_FALSE(m.f.item(QStringLiteral("p_alarm"))->isVisible());
  seen.clear();
  QTest::qWait(2 * ui::WindowCaption::kIntervalMs + 100);
  EXPECT_TRUE(seen.isEmpty());
  m.chartWin->Timer2()->stop();
}

}  // namespace
}  // namespace bw
