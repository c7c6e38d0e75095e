#pragma once
// Opens a window by the main window's opener and looks at it where it shows, as a user meets
// it: a modal one from inside the loop that shows it, once it is active (then it, and
// whatever else it opens, is dismissed); a child window or a window of its own once the
// opener has returned, made active (then it is closed).
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/gps.h"

namespace bw::test {

// False when no window opened.
inline bool OpenAndLook(gps& main, const QString& opener, const std::function<void(QWidget*)>& look) {
  bool seen = false;
  int polls = 0;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    // Looked at once the desktop has made it active, or after a while on one that does not.
    if (!seen && (QApplication::activeWindow() == modal || ++polls > 10)) {
      seen = true;
      look(modal);
    }
    if (!seen) return;
    // Whatever else it opens (a question, a file dialog) goes the same way.
    if (auto* d = qobject_cast<QDialog*>(modal))
      d->done(QDialog::Rejected);
    else
      modal->close();
  });
  poll.start();
  QSet<QWidget*> before;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible()) before.insert(top);
  main.showWindow(opener);
  QTest::qWait(50);
  poll.stop();
  if (seen) return true;
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
    if (!sub->widget() || !sub->widget()->isVisible()) continue;
    main.mdiArea()->setActiveSubWindow(sub);
    look(sub->widget());
    sub->close();
    QTest::qWait(20);
    return true;
  }
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (before.contains(top) || !top->isVisible() || top == &main) continue;
    top->activateWindow();
    // Looked at once active, or after the wait on a desktop that does not make it so.
    static_cast<void>(QTest::qWaitForWindowActive(top));
    look(top);
    top->close();
    QTest::qWait(20);
    return true;
  }
  return false;
}

}  // namespace bw::test
