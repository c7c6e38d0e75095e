#pragma once
// Typing into a number field as a user does: the page that holds it brought to the front by
// its tab, the field clicked into, its text selected and typed over; an empty text clears it.
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace bw::test {

inline void clickTab(QTabBar* bar, int index) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  QCoreApplication::processEvents();
}

inline void TypeIntoField(QLineEdit* e, const QString& text) {
  // Pages of a tab widget: each page holding the field, outermost last.
  for (QWidget* p = e; p && p->parentWidget(); p = p->parentWidget()) {
    auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget());
    const int page = tabs ? tabs->indexOf(p) : -1;
    if (page >= 0 && tabs->currentIndex() != page) clickTab(tabs->tabBar(), page);
  }
  // A window whose own tab strip shows its pages.
  if (auto* bar = e->window()->findChild<QTabBar*>(QStringLiteral("TabStrip1")))
    for (int i = 0; i < bar->count() && !e->isVisible(); ++i) clickTab(bar, i);
  e->setFocus(Qt::MouseFocusReason);
  e->selectAll();
  if (text.isEmpty())
    QTest::keyClick(e, Qt::Key_Delete);
  else
    QTest::keyClicks(e, text);
}

}  // namespace bw::test
