/*
 * Builds the labels, fields, buttons and colour swatches of the setup windows and gives their
 * fields shared behaviour. The builders set the object name and leave placing the widget to the
 * caller; the parent owns it. A window passed as filter owner receives the widget's events in its
 * eventFilter, from where it can hand those of number fields to NumberFieldEvent.
 */
#include "store/setup/setupwidgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "platform/help/help.h"
#include "platform/ui/messagebox.h"
#include "store/keypads/keypads.h"
#include "store/numbers.h"
#include "store/setup/setuplink.h"

namespace bw::setup {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QLineEdit* MakeField(QWidget* parent, const QString& name, QWidget* filterOwner) {
  auto* f = new QLineEdit(parent);
  f->setObjectName(name);
  f->setMaximumWidth(90);
  if (filterOwner) f->installEventFilter(filterOwner);
  return f;
}

QRadioButton* MakeOption(QWidget* parent, const QString& name, const QString& text) {
  auto* o = new QRadioButton(text, parent);
  o->setObjectName(name);
  return o;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  return c;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Qt makes buttons in a dialog auto-default, so Enter typed in a field could otherwise press
  // one.
  b->setAutoDefault(false);
  return b;
}

QLabel* MakeSwatch(QWidget* parent, const QString& name, QWidget* filterOwner) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFrameShape(QFrame::Box);
  // Without this the label would not paint the palette's Window colour, which is where the swatch
  // keeps its colour.
  l->setAutoFillBackground(true);
  l->setMinimumSize(40, 18);
  l->setCursor(Qt::PointingHandCursor);
  if (filterOwner) l->installEventFilter(filterOwner);
  return l;
}

void SetSwatchColour(QLabel* swatch, const QColor& colour) {
  QPalette p = swatch->palette();
  p.setColor(QPalette::Window, colour);
  swatch->setPalette(p);
}

QColor SwatchColour(const QLabel* swatch) { return swatch->palette().color(QPalette::Window); }

void SetWindowHelp(QWidget* window, int topic) { SetHelpContext(window, topic); }

bool NumberFieldEvent(QLineEdit* field, QEvent* event) {
  SelectAllOnEntry(field, event);
  if (event->type() == QEvent::MouseButtonDblClick) {
    OpenNumberPad(field);
    // Used up here, so the field does not also select the word under the pointer; focus events
    // return false and still reach it.
    return true;
  }
  return false;
}

void RefuseField(QLineEdit* field, const QString& message) {
  // A tab page's parent is the tab widget's inner stack, so the tab widget is the page's
  // grandparent. The climb goes on to the top, so nested tabs are all switched, before the message
  // appears.
  for (QWidget* page = field; page; page = page->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
      if (tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
  ui::ShowMessage(message, ui::Icon::Exclamation);
  if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}

}  // namespace bw::setup
