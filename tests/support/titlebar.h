#pragma once
// A child window's title-bar buttons where its style draws them, and a click on one by a
// pointer that rests there: a press and a release at the spot with no mouse move before,
// as when a window opens under a pointer the user did not move.
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

namespace bw::test {

// The middle of the button in the frame's coordinates; a null point when the style shows
// no such button.
inline QPoint TitleBarButton(const QMdiSubWindow& sub, QStyle::SubControl button) {
  QStyleOptionTitleBar opt;
  opt.initFrom(&sub);
  opt.subControls = QStyle::SC_All;
  opt.titleBarFlags = sub.windowFlags();
  opt.titleBarState = sub.windowState();
  opt.text = sub.windowTitle();
  const int height = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, &sub);
  opt.rect = QRect(0, 0, sub.width(), height);
  const QRect r = sub.style()->subControlRect(QStyle::CC_TitleBar, &opt, button, &sub);
  if (!r.isValid() || sub.style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, r.center(), &sub) != button)
    return {};
  return r.center();
}

// A click at `at` (frame coordinates) that no mouse move leads up to.
inline void ClickWithoutMove(QMdiSubWindow& sub, QPoint at) {
  QTest::mousePress(&sub, Qt::LeftButton, {}, at);
  QTest::mouseRelease(&sub, Qt::LeftButton, {}, at);
}

}  // namespace bw::test
