#include "platform/ui/windowkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "platform/ui/keyboardowner.h"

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

// A key that no control took reaches the window that declared its buttons (keys travel
// from the control with the keyboard up through its parents): Enter and Esc end there.
class WindowKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType() || event->type() != QEvent::KeyPress) return false;
    return keyPress(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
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
};

void installFilter() {
  static QPointer<WindowKeyFilter> filter;
  if (filter || !qApp) return;
  filter = new WindowKeyFilter(qApp);
  qApp->installEventFilter(filter);
  // Where the keyboard goes as a window acts.
  KeyboardOwner::get();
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
