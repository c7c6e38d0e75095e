#pragma once
// Every window of its own that comes up while the main window is there (a dialog, a graph,
// the wind, a question) opens where it hides nothing of the main window's menu bar and
// toolbar, inside a screen, with the keyboard on a control of its own: the one it chose, or
// its first (ui::GiveKeyboard). One rule for every way a window opens: a menu, a key, a
// button, another window, an automation client.
//
// And when a window that has the keyboard closes, the keyboard goes back where it was
// before that window opened: a window of its own the user was in (a graph), or the control
// of the main window (the chart, when it was there), else the chart; never the toolbar's
// chart list unless the user goes there himself.
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QWidget;

namespace bw {

class gps;

// A window of the program's own: a top-level window (a dialog, a question, a graph, the
// wind), not a pop-up menu or a tool tip. None has a menu bar of its own.
bool IsWindowOfItsOwn(const QWidget* w);

// Where a window of its own stands so that it hides nothing of the main window's menu bar
// and its toolbar along the top: its frame's top left corner, moved as little as that and
// the screen ask.
QPoint ClearOfMainMenus(const QWidget* window, const QWidget* main);

class WindowsOpenClear : public QObject {
 public:
  explicit WindowsOpenClear(gps* main);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  gps* main_;
};

class KeyboardReturn : public QObject {
 public:
  explicit KeyboardReturn(gps* main);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A child window's frame in the main window's area, or a window of the program's own.
  bool isTracked(const QWidget* w) const;
  void opened(QWidget* window);
  void closed(QWidget* window);
  void giveBack(quint64 openedAs, const QPointer<QWidget>& to, const QPointer<QWidget>& own);
  // The order in which the window holding w opened, 0 for none.
  quint64 openedAs(const QWidget* w) const;
  QWidget* chartPicture() const;

  gps* main_;
  QWidget* window_;               // the main window, as every event sees it
  QPointer<QMdiArea> area_;       // its area of child windows
  QPointer<QWidget> lastInMain_;  // the last control of the main window that had the keyboard
  QPointer<QWidget> activeWindow_;  // the last window made active
  bool activationFocus_ = false;  // that control took it as the main window became active
  // A window of its own given the keyboard back as a dialog closed, until the desktop has
  // done with the activation.
  QPointer<QWidget> ownBack_;
  QDeadlineTimer ownBackUntil_;
  quint64 opened_ = 0;
};

}  // namespace bw
