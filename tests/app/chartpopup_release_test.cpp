// The chart pop-up as the user opens it: a right-button release on the chart of the main
// window marks the point and offers "Edit info" only on an information point's icon.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QTimer>

#include "app/gps.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "mainwithchart.h"

namespace bw {
namespace {

TEST(ChartPopupOnRelease, MarksThePointAndOffersEditInfoOnlyOnInformationPoints) {
  test::MainWithChart m;
  ASSERT_NE(m.chartWin, nullptr);
  QWidget* chart = m.chartWin->chart();
  m.addIcon({100, 100}, OverlayTagKind::InfoPoint, "/I000000012");
  m.addIcon({300, 100}, OverlayTagKind::Waypoint, "12");
  m.addIcon({300, 200}, OverlayTagKind::LogEntry, "/I000000033");  // a memo that reads as an info tag

  QMenu* popup = m.f.w->w_popup();
  int shown = 0;
  bool editInfo = false;
  QObject::connect(popup, &QMenu::aboutToShow, [&] {
    ++shown;
    editInfo = m.f.item(QStringLiteral("p_editinfo"))->isVisible();
    QTimer::singleShot(0, popup, &QMenu::close);
  });
  auto& w = shared().mainwin;
  struct Case {
    QPoint at;
    bool offersEditInfo;
    int32_t info;
  } cases[] = {{{100, 100}, true, 12}, {{300, 100}, false, 0}, {{300, 200}, false, 0}, {{200, 250}, false, 0}};
  for (const Case& c : cases) {
    w.InfoPointId = 0;
    const int before = shown;
    QTest::mouseMove(chart, c.at);
    QTest::mouseClick(chart, Qt::RightButton, {}, c.at);
    ASSERT_EQ(shown, before + 1) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(editInfo, c.offersEditInfo) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(w.InfoPointId, c.info);
    EXPECT_FALSE(m.f.item(QStringLiteral("p_editinfo"))->isVisible()) << "hidden again when the menu closes";
    // The mark is the released point.
    EXPECT_NEAR(w.MarkLat, 52.5 + (150 - c.at.y()) / 100.0 / 60, 1e-5);
    EXPECT_NEAR(w.MarkLon, 4.5 + (c.at.x() - 200) / 100.0 / 60, 1e-5);
    EXPECT_FLOAT_EQ(m.chartWin->tools.MarkX, c.at.x() * 15);
  }

  // With the menus hidden by an automation client the mark is still set, without a menu.
  m.f.w->findChild<QMenu*>(QStringLiteral("m_file"))->menuAction()->setVisible(false);
  const int before = shown;
  QTest::mouseClick(chart, Qt::RightButton, {}, {250, 150});
  EXPECT_EQ(shown, before);
  EXPECT_NEAR(w.MarkLon, 4.5 + 50 / 100.0 / 60, 1e-5);
}

// A zone drawn by clicks and ended from the pop-up: the right-click that opened the pop-up
// is no corner of the zone, and its mark starts no later drawing.
TEST(ChartPopupOnRelease, EndingADrawingFromThePopupAddsNoPoint) {
  test::MainWithChart m;
  ASSERT_NE(m.chartWin, nullptr);
  QWidget* chart = m.chartWin->chart();
  const auto& c = shared().chart;
  std::vector<std::pair<float, float>> handed;
  bool zone = false;
  m.chartWin->drawingHandOver = [&](bool z) {
    zone = z;
    for (int i = 0; i < c.ClickCount; ++i) handed.emplace_back(c.ClickLat[i], c.ClickLon[i]);
  };
  const auto click = [&](QPoint p) {
    QTest::mouseMove(chart, p);
    QTest::mouseClick(chart, Qt::LeftButton, {}, p);
    QTest::qWait(gpschart::kClickPauseMs + 50);
  };
  QTest::mouseMove(chart, {100, 100});
  QTest::keyPress(chart, Qt::Key_Control, Qt::ControlModifier);
  QTest::keyClick(chart, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyRelease(chart, Qt::Key_Control);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_TRUE(m.chartWin->tools.ToolZone);
  click({300, 100});
  click({300, 250});

  // The pop-up opened elsewhere, and its "Draw Zone" ends the drawing.
  QMenu* popup = m.f.w->w_popup();
  QObject::connect(popup, &QMenu::aboutToShow, [&] {
    QTimer::singleShot(0, popup, [&] {
      m.f.item(QStringLiteral("p_region"))->trigger();
      popup->close();
    });
  });
  QTest::mouseMove(chart, {120, 260});
  QTest::mouseClick(chart, Qt::RightButton, {}, {120, 260});
  m.chartWin->Timer2_Timer();
  EXPECT_FALSE(m.chartWin->tools.ToolActive);
  EXPECT_TRUE(zone);
  ASSERT_EQ(handed.size(), 3u) << "the three corners clicked, not the pop-up's place";
  EXPECT_NEAR(handed[2].first, 52.5 + (150 - 250) / 100.0 / 60, 1e-5);
  EXPECT_NEAR(handed[2].second, 4.5 + (300 - 200) / 100.0 / 60, 1e-5);
  EXPECT_EQ(shared().mainwin.MarkLat, 0.0f);
}

}  // namespace
}  // namespace bw
