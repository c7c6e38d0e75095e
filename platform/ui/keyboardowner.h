#pragma once
// One owner for which window is active and which control has the keyboard. Every way a window
// comes, acts, refuses, closes or is brought forward passes through it, and where they meet
// one order of precedence decides, first to last:
//
//  1. The window's own choice, made in answer to what the user did: the control it gave the
//     keyboard itself (a field it refused, the control it chose before it showed). The desktop
//     keeps that as the window's focus widget and nothing here moves it: a message or question
//     closing gives nothing back of its own, it only makes the window it stood over active
//     again.
//  2. The newest window the user opened: the one a command opens or brings forward (by the
//     menu, a key, the toolbar, a chooser's Ok, the Window menu; from the main window, a child
//     window, a window of its own or a dialog) is the active one, with the keyboard, as soon
//     as no modal dialog stands. One that opens while a modal dialog stands waits under it.
//  3. The window he came from: when the window with the keyboard closes (or is minimised), the
//     window he used last before it takes the keyboard back, on the control he left it on
//     (the chart, in the main window, when he left nothing else). A window he has left for
//     another since is no longer the one he came from.
//
// One window is active at a time: the one in front with its title bar lit, which has the
// keyboard and which Ctrl+F4 (a child window) or Alt+F4 (a window of its own) closes. In the
// main window that is one child window, or none while a control of the main window itself
// (the chart) has the keyboard.
//
// As a window acts, a control with the keyboard that is greyed leaves it to the window itself,
// never to the next control in the desktop's order: a button, check box or option there would
// end or change with one more key what was just started. One that is hidden (a page turned)
// leaves it to the window's first control that is no command button.
//
// Everything here happens as the desktop tells of it (a window shown, activated, hidden, a
// control greyed), in that event: no rule waits for another on a timer.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace bw::ui {

class KeyboardOwner : public QObject {
 public:
  // The one owner of the application, made at its first use. Until a main window is given
  // it keeps only the rules of a window that acts.
  static KeyboardOwner& get();
  // The owner, when one was made; else null.
  static KeyboardOwner* instance();
  ~KeyboardOwner() override;

  // The main window `main`, whose child windows live in `area`; `home` gives the control of
  // the main window that takes the keyboard when the user left none of its own there (the
  // chart). Replaces any main window given before.
  void setMainWindow(QWidget* main, QMdiArea* area, std::function<QWidget*()> home);

  // A child window of the area opened, or brought forward, by a command: in front and active
  // (or first under the modal dialog that stands), the keyboard on `chosen` when it can take
  // it, else on the control the window had, else on its first control.
  void bringForward(QMdiSubWindow* frame, QWidget* chosen);
  // A child window that goes as the desktop closes or minimises its frame: `step` is the
  // desktop's own step (true when the frame went). The keyboard goes where the order says once
  // it is gone, whatever the desktop did with it meanwhile.
  void leaving(QMdiSubWindow* frame, const std::function<bool()>& step);

  // The window the user is in: a window of its own, a child window's frame, or the main window
  // itself for its own controls. Null when none is known.
  QWidget* front() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  KeyboardOwner();

  struct Entry {
    QPointer<QWidget> window;
    // Shown but never active yet, with the control it chose before it showed (a window that
    // declared its buttons; the desktop would otherwise give a dialog its default button).
    bool fresh = false;
    bool declared = false;
    QPointer<QWidget> chosen;
    // The control of a child window the user left the keyboard on. The desktop walks the
    // keyboard through a child window's hidden controls as the area takes its maximised place
    // for another, and the window forgets it.
    QPointer<QWidget> left;
  };

  bool isOwnWindow(const QWidget* w) const;
  bool isChildFrame(const QWidget* w) const;
  // The entry a control belongs to: its window of its own, its child window's frame, or the
  // main window; null for none of the program's.
  QWidget* entryOf(QWidget* w) const;
  Entry* find(const QWidget* window);
  // Puts the window first, or first under the modal dialogs that stand unless it is one.
  void place(QWidget* window);
  void remove(const QWidget* window);
  bool usable(const QWidget* window) const;

  void shown(QWidget* window);
  void activated(QWidget* window);
  void focusMoved(QWidget* now);
  // A window of its own hidden: closed, or gone another way.
  void gone(QWidget* window, bool wasFront = false);
  // Makes the first usable window of the order the active one.
  void giveToFront();
  void activate(QWidget* window);
  // The keyboard inside the main window: to the frame's control, or to the main window's own.
  void focusInMain(QWidget* entry);
  // The control the user left in the child window `frame`, when it can take the keyboard.
  QWidget* leftIn(QWidget* frame);
  QWidget* mainControl() const;

  // A control greyed or hidden while it has the keyboard.
  void controlGreyed(QWidget* widget);
  void controlHidden(QWidget* widget);

  QPointer<QWidget> main_;
  QPointer<QMdiArea> area_;
  std::function<QWidget*()> home_;
  std::vector<Entry> order_;  // the front first
  // The last control of the main window's own (not of a child window) that had the keyboard.
  QPointer<QWidget> mainControl_;
  // The control the desktop took the keyboard from as it was greyed or hidden, and the one it
  // gave it to (null: none yet, or nothing took it).
  QPointer<QWidget> forcedFrom_;
  QPointer<QWidget> forcedTo_;
  // While the desktop takes a child window away, its moves of the keyboard are no choice of
  // the user's.
  bool holding_ = false;
};

}  // namespace bw::ui
