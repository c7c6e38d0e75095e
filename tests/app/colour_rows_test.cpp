// The colour and width window as the user meets it from the Setup menu of the main window:
// each row's caption stands beside its own pen, and what is typed on a row goes to the pen
// the caption names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "appwindow.h"
#include "store/setup/setupwindows.h"

namespace bw {
namespace {

struct Row {
  const char* caption;
  const char* colourBox;
  const char* widthBox;
  int32_t SettingsMirrors::*width;
};
// Top to bottom, as the window shows them.
const Row kRows[9] = {
    {"Waypoints", "col_wps", "width_wps", &SettingsMirrors::WidthWaypoints},
    {"Routes", "col_rts", "width_rts", &SettingsMirrors::WidthRoutes},
    {"Tracks", "col_ctr", "width_ctr", &SettingsMirrors::WidthCurrentTrack},
    {"Drawn track", "col_dtr", "width_dtr", &SettingsMirrors::WidthDrawTrack},
    {"Drawn fix", "col_dfx", "width_dfx", &SettingsMirrors::WidthDrawFix},
    {"Proximity/Zones", "col_wpp", "width_wpp", &SettingsMirrors::WidthProximity},
    {"Position", "col_pos", "width_pos", &SettingsMirrors::WidthPosition},
    {"Circles/Heading", "col_cir", "width_cir", &SettingsMirrors::WidthCircles},
    {"Radar", "col_rdr", "width_rdr", &SettingsMirrors::WidthRadar},
};

// The control of kind T whose row (vertical middle) is the caption's, right of it.
template <typename T>
T* besideCaption(QWidget* window, const QLabel* caption) {
  const int middle = caption->mapTo(window, caption->rect().center()).y();
  T* found = nullptr;
  for (T* c : window->findChildren<T*>()) {
    if (static_cast<const QWidget*>(c) == caption || !c->isVisible()) continue;
    const QRect g(c->mapTo(window, QPoint(0, 0)), c->size());
    if (g.top() <= middle && middle <= g.bottom() && g.left() > caption->mapTo(window, QPoint(0, 0)).x()) {
      if (found) return nullptr;  // two on one row: no clear row
      found = c;
    }
  }
  return found;
}

QLabel* captionReading(QWidget* window, const QString& text) {
  for (QLabel* l : window->findChildren<QLabel*>())
    if (l->isVisible() && l->objectName().startsWith(QLatin1String("Label1(")) && l->text() == text) return l;
  return nullptr;
}

TEST(ColourRows, EachCaptionStandsBesideItsOwnPenAndEditsIt) {
  test::AppWindow f;
  f.w->show();
  f.click(QStringLiteral("s_colors"));
  auto* window = f.w->findChild<gpscolor*>(QStringLiteral("gpscolor"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  int lastMiddle = -1;
  for (int i = 0; i < 9; ++i) {
    const Row& row = kRows[i];
    SCOPED_TRACE(row.caption);
    QLabel* caption = captionReading(window, QLatin1String(row.caption));
    ASSERT_NE(caption, nullptr);
    const int middle = caption->mapTo(window, caption->rect().center()).y();
    EXPECT_GT(middle, lastMiddle) << "rows out of order";
    lastMiddle = middle;
    auto* box = besideCaption<QLabel>(window, caption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName().toStdString(), row.colourBox);
    auto* width = besideCaption<QLineEdit>(window, caption);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->objectName().toStdString(), row.widthBox);
    // What the user types beside the caption.
    width->selectAll();
    QTest::keyClicks(width, QString::number(11 + i));
  }
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const SettingsMirrors& s = shared().settings;
  for (int i = 0; i < 9; ++i) EXPECT_EQ(s.*kRows[i].width, 11 + i) << kRows[i].caption;
}

}  // namespace
}  // namespace bw
