#pragma once
// Every window of its own that comes up while the main window is there (a dialog, a graph,
// the wind, a question) opens where it hides nothing of the main window's menu bar and
// toolbar, inside a screen. One rule for every way a window opens: a menu, a key, a button,
// another window, an automation client. Where the keyboard goes is the keyboard's owner's
// (platform/ui/keyboardowner.h).
#include <QObject>

class QWidget;

namespace bw {

class gps;

// Where a window of its own stands so that it hides nothing of the main window's menu bar and
// its toolbar along the top: its frame's top left corner, moved as little as that and the
// screen ask.
QPoint ClearOfMainMenus(const QWidget* window, const QWidget* main);

class WindowsOpenClear : public QObject {
 public:
  explicit WindowsOpenClear(gps* main);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  gps* main_;
};

}  // namespace bw
