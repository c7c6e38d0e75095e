#include "app/windowfront.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFocusEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <utility>
#include <vector>

#include "app/gps.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "guidance/instrumentvalues.h"
#include "platform/ui/windowfront.h"
#include "platform/ui/windowkeys.h"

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

bool IsWindowOfItsOwn(const QWidget* w) {
  if (!w || !w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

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
  if (!w->isWindow() || w == main_ || !IsWindowOfItsOwn(w)) return false;
  // The control a window that declared its buttons chose itself, read before the desktop
  // gives the keyboard to whatever comes first (a dialog to its first or default button).
  const bool declared = ui::HasWindowButtons(w);
  QPointer<QWidget> chosen = declared ? ui::ChosenControl(w) : nullptr;
  // After the window has placed itself (a dialog centres itself as it shows) and the
  // desktop has given its first focus.
  QTimer::singleShot(0, w, [w, declared, chosen, main = QPointer<gps>(main_)] {
    if (!w->isVisible()) return;
    if (main && !w->isMaximized() && !w->isFullScreen()) {
      const QPoint at = ClearOfMainMenus(w, main);
      if (at != w->frameGeometry().topLeft()) w->move(at);
    }
    QWidget* now = ui::ChosenControl(w);
    if (!declared) {
      if (!now) ui::GiveKeyboard(w);
      return;
    }
    // A button that has the keyboard now and was not chosen before the window showed is the
    // desktop's choice (a dialog's first or default button), not the window's.
    if (now && (!ui::IsCommandButton(now) || now == chosen)) return;
    ui::GiveKeyboard(w, chosen);
  });
  return false;
}

namespace {

// What a window that opened keeps of where the keyboard was: the control, and the window's
// place in the order of openings (a window opened later has a higher one).
class KeyboardBefore : public QObject {
 public:
  KeyboardBefore(QWidget* window, QWidget* control, QWidget* ownWindow, quint64 order)
      : QObject(window), control(control), ownWindow(ownWindow), order(order) {}
  QPointer<QWidget> control;    // in the main window
  QPointer<QWidget> ownWindow;  // the window of its own that was in use, if one was (a graph)
  quint64 order;
};

KeyboardBefore* keyboardBefore(const QWidget* window) {
  for (QObject* child : window->children())
    if (auto* kept = dynamic_cast<KeyboardBefore*>(child)) return kept;
  return nullptr;
}

bool within(const QWidget* outer, const QWidget* w) { return w && (w == outer || outer->isAncestorOf(w)); }

}  // namespace

KeyboardReturn::KeyboardReturn(gps* main) : QObject(main), main_(main), window_(main), area_(main->mdiArea()) {
  qApp->installEventFilter(this);
  // The menu bar takes the keyboard while its menus are walked by keys, and gives it back.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && within(window_, now) && !qobject_cast<QMenuBar*>(now)) lastInMain_ = now;
  });
}

bool KeyboardReturn::isTracked(const QWidget* w) const {
  if (auto* frame = qobject_cast<const QMdiSubWindow*>(w)) return area_ && frame->mdiArea() == area_;
  return w->isWindow() && w != window_ && IsWindowOfItsOwn(w);
}

bool KeyboardReturn::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::Show:
      if (isTracked(w)) opened(w);
      break;
    case QEvent::Hide:
      // A child window closes with its frame, and is minimised by hiding what it holds.
      if (isTracked(w))
        closed(w);
      else if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
               frame && frame->widget() == w && isTracked(frame))
        closed(frame);
      break;
    case QEvent::FocusIn:
      if (within(window_, w))
        activationFocus_ = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
      break;
    case QEvent::WindowActivate: {
      if (w->isWindow()) activeWindow_ = w;
      if (w != window_) break;
      // The desktop hands the activation to the main window, the owner of a dialog that just
      // closed, after the window of its own the dialog gave it back to: that one takes it.
      if (ownBack_ && !ownBackUntil_.hasExpired()) {
        const QPointer<QWidget> own = std::exchange(ownBack_, nullptr);
        QTimer::singleShot(0, this, [own] {
          if (own && own->isVisible()) own->activateWindow();
        });
        break;
      }
      // The main window made active with no control of its own holding the keyboard, or with
      // the desktop's pick of a first control (the toolbar's chart list) because the one that
      // had it went with a window: the chart takes it, as after start-up. A control the user
      // clicked keeps it.
      QTimer::singleShot(0, this, [this, before = lastInMain_] {
        QWidget* focus = QApplication::focusWidget();
        if (QApplication::activeWindow() != window_) return;
        const bool gone = !before || !before->isVisible() || !before->isEnabled();
        if (!focus || focus == window_ || (gone && activationFocus_))
          if (QWidget* chart = chartPicture(); chart && chart != focus) chart->setFocus(Qt::OtherFocusReason);
      });
      break;
    }
    default:
      break;
  }
  return false;
}

void KeyboardReturn::opened(QWidget* window) {
  if (!window_->isVisible()) return;
  KeyboardBefore* kept = keyboardBefore(window);
  QWidget* before = within(window, lastInMain_) ? nullptr : lastInMain_.data();
  QWidget* active = QApplication::activeWindow();
  QWidget* own = active && active != window_ && active != window && IsWindowOfItsOwn(active) ? active : nullptr;
  if (!kept) kept = new KeyboardBefore(window, nullptr, nullptr, 0);
  kept->control = before;
  kept->ownWindow = own;
  kept->order = ++opened_;
}

void KeyboardReturn::closed(QWidget* window) {
  KeyboardBefore* kept = keyboardBefore(window);
  if (!kept || !window_->isVisible()) return;
  // Only a window the user was in gives the keyboard back; one closed from elsewhere (a
  // client, a command of another window) leaves it where the user is. The desktop may have
  // taken the activation from a window of its own before it is hidden: the last one made
  // active counts.
  const bool hadKeyboard = window->isWindow() ? QApplication::activeWindow() == window ||
                                                    (!QApplication::activeWindow() && activeWindow_ == window)
                                              : within(window, QApplication::focusWidget());
  if (!hadKeyboard) return;
  // Once the desktop is done closing it (a dialog's end, the area's choice of a window).
  QTimer::singleShot(
      0, this, [this, order = kept->order, to = kept->control, own = kept->ownWindow] { giveBack(order, to, own); });
}

quint64 KeyboardReturn::openedAs(const QWidget* w) const {
  for (; w; w = w->parentWidget())
    if (isTracked(w))
      if (KeyboardBefore* kept = keyboardBefore(w)) return kept->order;
  return 0;
}

QWidget* KeyboardReturn::chartPicture() const {
  gpschart* chart = main_->chartWindow();
  QWidget* picture = chart ? chart->chart() : nullptr;
  return picture && picture->isVisible() ? picture : nullptr;
}

void KeyboardReturn::giveBack(quint64 order, const QPointer<QWidget>& to, const QPointer<QWidget>& own) {
  if (!window_->isVisible() || window_->isMinimized()) return;
  // Another window is in front: it keeps the keyboard (a dialog that opened this one takes
  // its own back). One just closed may still count as active until the desktop says.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
  if (QWidget* active = QApplication::activeWindow(); active && active != window_ && active->isVisible()) return;
  // The window of its own the user was in (a graph) takes it back.
  if (own && own->isVisible() && !own->isMinimized()) {
    own->activateWindow();
    ownBack_ = own;
    ownBackUntil_.setRemainingTime(400);
    return;
  }
  // A window that opened since has it.
  QWidget* focus = QApplication::focusWidget();
  if (focus && openedAs(focus) > order) return;
  QWidget* target = to && to->isVisible() && to->isEnabled() && within(window_, to) ? to.data() : chartPicture();
  if (target && target != focus) target->setFocus(Qt::OtherFocusReason);
}

}  // namespace bw
