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

}  // namespace
}  // namespace bw
