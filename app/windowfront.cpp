#include "app/windowfront.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <vector>

#include "app/gps.h"
#include "guidance/instrumentvalues.h"
#include "platform/ui/windowfront.h"

namespace bw {

namespace {

// The strip of the main window, on the screen, that holds its menu bar and the toolbars
// above its area; empty while none is shown.
QRect menusStrip(const QMainWindow* main) {
  QRect strip;
  if (!main || !main->isVisible() || main->isMinimized()) return strip;
  if (QWidget* bar = main->menuWidget(); bar && bar->isVisible())
    strip |= QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
  for (QToolBar* t : main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    if (t->isVisible() && main->toolBarArea(t) == Qt::TopToolBarArea)
      strip |= QRect(t->mapToGlobal(QPoint(0, 0)), t->size());
  return strip;
}

}  // namespace

QPoint ClearOfMainMenus(const QWidget* window, const QWidget* main) {
  const QRect frame = window->frameGeometry();
  std::vector<QRect> screens;
  for (QScreen* s : QGuiApplication::screens()) screens.push_back(s->availableGeometry());
  return PlaceOnScreen(frame.topLeft(), frame.size(), screens, menusStrip(qobject_cast<const QMainWindow*>(main)));
}

WindowsOpenClear::WindowsOpenClear(gps* main) : QObject(main), main_(main) { qApp->installEventFilter(this); }

bool WindowsOpenClear::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (!w->isWindow() || w == main_ || !ui::IsWindowOfItsOwn(w)) return false;
  // After the window has placed itself: a dialog centres itself as it shows.
  QTimer::singleShot(0, w, [w, main = QPointer<gps>(main_)] {
    if (!main || !w->isVisible() || w->isMaximized() || w->isFullScreen()) return;
    const QPoint at = ClearOfMainMenus(w, main);
    if (at != w->frameGeometry().topLeft()) w->move(at);
  });
  return false;
}

}  // namespace bw
