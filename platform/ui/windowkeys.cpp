#include "platform/ui/windowkeys.h"

#include "platform/ui/windowfront.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace bw::ui {

namespace {

const char kButtonsProperty[] = "bwWindowButtons";
const char kKeepsEnterProperty[] = "bwKeepsEnter";

// The declared buttons, kept by the window itself so that they go with it.
class WindowButtons : public QObject {
 public:
  explicit WindowButtons(QWidget* window) : QObject(window) {}
  QPointer<QPushButton> defaultButton;
  QPointer<QPushButton> cancelButton;
};

WindowButtons* buttonsOf(const QWidget* window) {
  if (!window || !window->property(kButtonsProperty).toBool()) return nullptr;
  // By its own type: the class has no meta-object of its own, so a search by QObject type
  // would take any child (a layout) for it.
  for (QObject* child : window->children())
    if (auto* declared = dynamic_cast<WindowButtons*>(child)) return declared;
  return nullptr;
}

bool usable(const QPushButton* b) { return b && b->isVisible() && b->isEnabled(); }

// A field that completes as the user types (an editable combo box does) would take the
// first Enter only to accept the completion, or the whole text selected as the field got the
// keyboard, so that a second Enter were needed to reach the default button. Its text is
// taken as it stands before the Enter arrives; the Enter then goes on as in any field.
void settleCompletion(QWidget* control) {
  auto* line = qobject_cast<QLineEdit*>(control);
  if (auto* combo = qobject_cast<QComboBox*>(control)) line = combo->lineEdit();
  if (!line || !line->hasSelectedText() || KeepsEnterOf(control)) return;
  const QCompleter* completer = line->completer();
  if (!completer || completer->completionMode() != QCompleter::InlineCompletion) return;
  for (QWidget* w = control; w; w = w->parentWidget())
    if (buttonsOf(w)) {
      line->end(false);
      return;
    }
}

// The window whose buttons the control's keys press: the nearest one around it that declared
// them, the control itself not counted.
QWidget* declaringWindowAround(QWidget* control) {
  for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
    if (buttonsOf(w)) return w;
  return nullptr;
}

bool within(const QWidget* outer, const QWidget* w) { return w && (w == outer || outer->isAncestorOf(w)); }

// A key that no control took reaches the window that declared its buttons (keys travel
// from the control with the keyboard up through its parents): Enter and Esc end there.
//
// The filter also keeps the keyboard in the window as the window acts: a control that is
// disabled or hidden while it has the keyboard would hand it to the next control in the
// desktop's order, often a button (Cancel, Stop, Close), where the next Enter ends what the
// first one started, or out of the window altogether. The keyboard goes to the window's first
// control that can take it and is no such button instead, else to the window itself.
class WindowKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::FocusOut:
        // The desktop takes the keyboard from a control only after the control was disabled
        // or hidden; the user takes it from one that still stands.
        forcedFrom_ = widget->isEnabled() && widget->isVisible() ? nullptr : widget;
        forcedTo_ = nullptr;
        return false;
      case QEvent::FocusIn:
        if (forcedFrom_ && !forcedTo_) forcedTo_ = widget;
        return false;
      case QEvent::EnabledChange:
        // Sent once the desktop has moved the keyboard on, to forcedTo_ (or to nothing).
        if (!widget->isEnabled() && forcedFrom_ && within(widget, forcedFrom_) &&
            QApplication::focusWidget() == forcedTo_.data()) {
          forcedFrom_ = nullptr;
          if (QWidget* window = declaringWindowAround(widget); window && window->isVisible()) settleIn(window);
        }
        return false;
      case QEvent::Hide:
        // Sent before the desktop moves the keyboard on: it is moved here first.
        if (!widget->isWindow() && within(widget, QApplication::focusWidget()))
          if (QWidget* window = declaringWindowAround(widget); window && window->isVisible()) settleIn(window, widget);
        return false;
      case QEvent::KeyPress:
        return keyPress(widget, static_cast<QKeyEvent*>(event));
      default:
        return false;
    }
  }

 private:
  static bool keyPress(QWidget* window, QKeyEvent* key) {
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    WindowButtons* declared = buttonsOf(window);
    if (!declared) {
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) settleCompletion(window);
      return false;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      QWidget* focus = QApplication::focusWidget();
      if (focus && window->isAncestorOf(focus)) {
        // The button with the keyboard, as in any dialog.
        if (auto* focused = qobject_cast<QPushButton*>(focus); usable(focused)) {
          focused->click();
          return true;
        }
        for (QWidget* w = focus; w && w != window; w = w->parentWidget())
          if (KeepsEnterOf(w)) return true;
      }
      if (usable(declared->defaultButton)) declared->defaultButton->click();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      if (usable(declared->cancelButton)) declared->cancelButton->click();
      return true;
    }
    return false;
  }

  // The keyboard stays in `window` on a control that is no command button: where the
  // desktop put it when that is such a control (not inside `leaving`, which is going), else
  // on the window's first, else on the window.
  static void settleIn(QWidget* window, const QWidget* leaving = nullptr) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && within(window, focus) && !(leaving && within(leaving, focus)) && focus->isVisible() &&
        focus->isEnabled() && !IsCommandButton(focus))
      return;
    QWidget* to = FirstControl(window);
    (to ? to : window)->setFocus(Qt::OtherFocusReason);
  }

  // The control the desktop took the keyboard from as it was disabled or hidden, and the
  // one it gave it to (null: none yet, or nothing took it).
  QPointer<QWidget> forcedFrom_;
  QPointer<QWidget> forcedTo_;
};

void installFilter() {
  static QPointer<WindowKeyFilter> filter;
  if (filter || !qApp) return;
  filter = new WindowKeyFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace

void SetWindowButtons(QWidget* window, QPushButton* defaultButton, QPushButton* cancelButton) {
  if (!window) return;
  installFilter();
  WindowButtons* declared = buttonsOf(window);
  if (!declared) {
    declared = new WindowButtons(window);
    window->setProperty(kButtonsProperty, true);
  }
  declared->defaultButton = defaultButton;
  declared->cancelButton = cancelButton;
  // Only the declared button is the default; none becomes one by its place in the focus
  // order (a dialog would otherwise make its first button the default when it shows).
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    if (b->window() != window->window()) continue;
    b->setAutoDefault(false);
    b->setDefault(b == defaultButton);
  }
}

void KeepsEnter(QWidget* control) {
  if (control) control->setProperty(kKeepsEnterProperty, true);
}

bool KeepsEnterOf(const QWidget* control) { return control && control->property(kKeepsEnterProperty).toBool(); }

bool HasWindowButtons(const QWidget* window) { return buttonsOf(window) != nullptr; }

QPushButton* DefaultButtonOf(const QWidget* window) {
  WindowButtons* declared = buttonsOf(window);
  return declared ? declared->defaultButton.data() : nullptr;
}

QPushButton* CancelButtonOf(const QWidget* window) {
  WindowButtons* declared = buttonsOf(window);
  return declared ? declared->cancelButton.data() : nullptr;
}

}  // namespace bw::ui
