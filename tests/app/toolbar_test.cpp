// The toolbar: its buttons built from the configured list, their pictures, and the
// commands only the toolbar has.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSet>
#include <QToolBar>

#include "app/toolbarpictures.h"
#include "appwindow.h"
#include "store/settings/settingskeys.h"

namespace bw {
namespace {

using test::AppWindow;

// The toolbar as "charts", "|" (a separator) and button keys.
QStringList layout(QToolBar* bar) {
  // A separator shows as "|" in place of its object name, so one list comparison checks order,
  // grouping and names together.
  QStringList out;
  for (QAction* a : bar->actions()) out << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
  return out;
}

// Stores the ids with a trailing 0 that the count leaves out: {-1, 17} becomes {-1, 17, 0} with a
// count of 2. Nothing changes on the bar until RebuildToolbar() runs.
void configure(const QVector<int16_t>& ids) {
  shared().settings.ToolbarButtonIds = ids + QVector<int16_t>{0};
  shared().settings.ToolbarButtons = int16_t(ids.size());
}

TEST(Toolbar, DefaultListGivesItsButtonsTipsAndPlaces) {
  AppWindow f;
  f.w->show();
  shared().settings.ToolbarButtonIds = settings::defaultToolbarIds();
  // The last entry of the default list is not counted, as in configure().
  shared().settings.ToolbarButtons = int16_t(settings::defaultToolbarIds().size() - 1);
  f.w->RebuildToolbar();
  EXPECT_EQ(layout(f.w->Toolbar1()),
            (QStringList{"charts", "but29", "but2", "but15", "but16", "but17", "but18", "but27", "but13", "but28", "|",
                         "but12",  "but26", "|",    "but14", "but19", "but1",  "but5",  "|",     "but21", "but22"}));
  EXPECT_TRUE(f.w->chartslist()->isVisibleTo(f.w.get()));
  EXPECT_EQ(f.w->chartslist()->toolTip(), QStringLiteral("Select chart"));
  auto* zoom = f.w->Toolbar1()->findChild<QAction*>(QStringLiteral("but16"));
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->toolTip(), QStringLiteral("Zoom"));
  EXPECT_FALSE(zoom->icon().isNull());
  // Buttons whose window exists run.
  EXPECT_TRUE(zoom->isEnabled());
  EXPECT_TRUE(f.w->Toolbar1()->findChild<QAction*>(QStringLiteral("but13"))->isEnabled());  // track trace
}

TEST(Toolbar, EveryCommandHasItsTextAndAPictureOfItsOwn) {
  AppWindow f;
  const QStringList texts = ToolbarTexts();
  // Texts count from 0 and keys from 1, so texts[28] belongs to but29.
  ASSERT_EQ(texts.size(), 30);
  EXPECT_EQ(texts[0], QStringLiteral("Mark actual position"));
  EXPECT_EQ(texts[28], QStringLiteral("Automatic positioning"));
  EXPECT_EQ(texts[29], QStringLiteral("Find alternate chart"));
  QSet<QByteArray> pictures;
  for (int i = 1; i <= 30; ++i) {
    const QIcon icon = ToolbarPicture(QStringLiteral("but%1").arg(i));
    ASSERT_FALSE(icon.isNull()) << i;
    const QImage image = icon.pixmap(24, 24).toImage();
    // The bytes are copied, so they outlive the image. The set drops duplicates: two buttons with
    // the same picture would leave fewer than 30 entries.
    pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
  }
  EXPECT_EQ(pictures.size(), 30);
  EXPECT_TRUE(ToolbarPicture(QStringLiteral("but31")).isNull());
}

TEST(Toolbar, SkippedPlacesNoChartListAndAnEmptyList) {
  AppWindow f;
  f.w->show();
  // A button's key is its id plus one: 3 gives but4 and 17 gives but18. -2 gives the separator,
  // and both -3 entries leave no trace. Without a -1 the chart list stays hidden.
  configure({-3, 3, -3, -2, 17});
  f.w->RebuildToolbar();
  EXPECT_EQ(layout(f.w->Toolbar1()), (QStringList{"but4", "|", "but18"}));
  EXPECT_FALSE(f.w->chartslist()->isVisibleTo(f.w.get()));
  configure({-1, 17});
  f.w->RebuildToolbar();
  EXPECT_EQ(layout(f.w->Toolbar1()), (QStringList{"charts", "but18"}));
  // Only the trailing 0 is stored, with a count of 0. By the id-plus-one rule it would be but1, so
  // an empty bar shows that it is not built.
  configure({});
  f.w->RebuildToolbar();
  EXPECT_TRUE(layout(f.w->Toolbar1()).isEmpty());
  EXPECT_TRUE(f.w->Toolbar1()->isVisible());  // shown while the Tools item carries its mark
}

TEST(Toolbar, AutomaticPositioningButtonTwiceLeavesItAsItWas) {
  AppWindow f;
  // Both starting values are tried because the second click must bring back the exact number, -1
  // included, while after the first click only zero or non-zero matters.
  for (const int16_t start : {int16_t(0), int16_t(-1)}) {
    shared().settings.Positioning = start;
    configure({28});
    f.w->RebuildToolbar();
    QAction* b = f.w->Toolbar1()->findChild<QAction*>(QStringLiteral("but29"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isCheckable());
    // Before any click, the check mark comes from the setting as it stood at the rebuild.
    EXPECT_EQ(b->isChecked(), start != 0);
    b->trigger();
    EXPECT_EQ(shared().settings.Positioning != 0, start == 0);
    EXPECT_EQ(b->isChecked(), start == 0);
    b->trigger();
    EXPECT_EQ(shared().settings.Positioning, start);
    EXPECT_EQ(b->isChecked(), start != 0);
  }
}

TEST(Toolbar, CirclesButtonMovesTheMenuCheckMark) {
  AppWindow f;
  // The handler is called directly with the key, so no toolbar has to be built or shown first.
  f.w->Toolbar1_ButtonClick(QStringLiteral("but17"));
  EXPECT_NE(shared().settings.ShowCircles, 0);
  EXPECT_TRUE(f.item(QStringLiteral("ch_circles"))->isChecked());
  EXPECT_TRUE(shared().chart.RequestDrawCircles);
  f.w->Toolbar1_ButtonClick(QStringLiteral("but17"));
  EXPECT_EQ(shared().settings.ShowCircles, 0);
  EXPECT_FALSE(f.item(QStringLiteral("ch_circles"))->isChecked());
}

TEST(Toolbar, KeysMatchExactlyOrNotAtAll) {
  AppWindow f;
  // The flag is read once after all five keys, so a loose match of case or trailing space with
  // but18 would show.
  for (const char* key : {"BUT18", "but18 ", "but31", "charts", ""}) f.w->Toolbar1_ButtonClick(QLatin1String(key));
  EXPECT_FALSE(shared().chart.RequestRedraw);
  // The exact key does set the flag, which proves that the check above could have failed.
  f.w->Toolbar1_ButtonClick(QStringLiteral("but18"));
  EXPECT_TRUE(shared().chart.RequestRedraw);
}

}  // namespace
}  // namespace bw
