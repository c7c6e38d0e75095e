#pragma once
// A child window's title-bar buttons where its style draws them, and a click on one by a
// pointer that rests there: a press and a release at the spot with no mouse move before,
// as when a window opens under a pointer the user did not move.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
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

// A click at `at` by a pointer that moved there, as the user moves it to a button.
inline void ClickAfterMove(QMdiSubWindow& sub, QPoint at) {
  for (const QPoint p : {at + QPoint(1, 1), at}) {
    QMouseEvent move(QEvent::MouseMove, p, sub.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&sub, &move);
  }
  ClickWithoutMove(sub, at);
}

// A double-click at `at` as the user gives it: a click, then a second press that is the
// double-click, and its release.
inline void DoubleClickWithoutMove(QMdiSubWindow& sub, QPoint at) {
  ClickWithoutMove(sub, at);
  QTest::mouseDClick(&sub, Qt::LeftButton, {}, at);
  QTest::mouseRelease(&sub, Qt::LeftButton, {}, at);
}

// The middle of the caption, where a double-click maximises or restores.
inline QPoint TitleBarCaption(const QMdiSubWindow& sub) {
  const QPoint at = TitleBarButton(sub, QStyle::SC_TitleBarLabel);
  return at.isNull() ? QPoint(sub.width() / 2, 8) : at;
}

// Opens the system menu from the icon at the left of the title bar and clicks the item
// whose text is `item` ("&Restore"); false when there is no such enabled item.
inline bool ClickSystemMenuItem(QMdiSubWindow& sub, const QString& item) {
  const QPoint icon = TitleBarButton(sub, QStyle::SC_TitleBarSysMenu);
  if (icon.isNull()) return false;
  ClickAfterMove(sub, icon);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return false;
  for (QAction* a : menu->actions()) {
    if (a->text() != item || !a->isEnabled()) continue;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    return true;
  }
  menu->close();
  return false;
}

}  // namespace bw::test
