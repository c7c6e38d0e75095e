/*
 * Writes table entries onto a window's controls. ApplyTexts hands each entry to ApplyText, which
 * finds the target by name or panel key and passes it to the setter for the entry's kind. The
 * setters try Qt classes in turn with qobject_cast and return false when the control cannot take
 * the text. A failed lookup or setter goes through missing(), which adds to the innermost
 * installed recorder, the one piece of shared state. The window's controls, tabs and columns must
 * exist before the call, because nothing is retried later.
 */
#include "texts/textbinding.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

#include "platform/ui/windowcaption.h"

namespace bw::texts {

namespace {

// Returns a reference to the pointer, so the recorder's constructor and destructor can assign
// through it. It is null while no recorder is installed.
MissingTextRecorder*& currentRecorder() {
  static MissingTextRecorder* recorder = nullptr;
  return recorder;
}

QString windowName(const QWidget* window) {
  const QString n = window->objectName();
  return n.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : n;
}

// Returns false whether or not a recorder is installed, so that ApplyText can report and fail in
// one return statement.
bool missing(QWidget* window, const QString& target) {
  if (MissingTextRecorder* r = currentRecorder()) r->missing.push_back({windowName(window), target});
  return false;
}

// A control's caption, whatever kind of widget stands for it.
bool setCaption(QObject* control, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(control)) {
    a->setText(text);
    return true;
  }
  // A menu is also a QWidget, so it has to be caught here; further down the text would go to a
  // window caption and not to the menu's title.
  if (auto* m = qobject_cast<QMenu*>(control)) {
    m->setTitle(text);
    return true;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(control)) {
    b->setText(text);
    return true;
  }
  if (auto* l = qobject_cast<QLabel*>(control)) {
    l->setText(text);
    return true;
  }
  if (auto* g = qobject_cast<QGroupBox*>(control)) {
    g->setTitle(text);
    return true;
  }
  if (auto* e = qobject_cast<QLineEdit*>(control)) {
    e->setText(text);
    return true;
  }
  if (auto* e = qobject_cast<QPlainTextEdit*>(control)) {
    e->setPlainText(text);
    return true;
  }
  if (auto* e = qobject_cast<QTextEdit*>(control)) {
    e->setPlainText(text);
    return true;
  }
  // A combo box that is not editable has no free text to set and falls through to the general
  // cases below.
  if (auto* c = qobject_cast<QComboBox*>(control); c && c->isEditable()) {
    c->setEditText(text);
    return true;
  }
  // A page of a tab widget carries its caption on the tab that shows it.
  if (auto* w = qobject_cast<QWidget*>(control)) {
    // QTabWidget keeps its pages inside an inner stacked widget, so the page's direct parent is
    // not the tab widget and the loop has to climb. It stops at the nearest tab widget: a control
    // deeper inside a page gets index -1 there and goes on to the general cases.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
      if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
        const int i = tabs->indexOf(w);
        if (i >= 0) {
          tabs->setTabText(i, text);
          return true;
        }
        break;
      }
    }
  }
  // Anything else with a text property (our own painted controls).
  const int prop = control->metaObject()->indexOfProperty("text");
  // Comes before the window caption below, since a painted control with its own text property is a
  // QWidget too and would otherwise get a caption in place of its text.
  if (prop >= 0 && control->metaObject()->property(prop).isWritable()) return control->setProperty("text", text);
  if (auto* w = qobject_cast<QWidget*>(control)) {
    ui::SetCaption(w, text);
    return true;
  }
  return false;
}

bool setToolTip(QObject* control, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(control)) {
    a->setToolTip(text);
    return true;
  }
  if (auto* w = qobject_cast<QWidget*>(control)) {
    w->setToolTip(text);
    return true;
  }
  return false;
}

bool setTab(QObject* control, int number, const QString& text) {
  // Entries count from 1 and Qt from 0. With five tabs, tab 6 becomes index 5 and is refused, and
  // tab 0 becomes -1 and is refused as well.
  const int i = number - 1;
  if (auto* tw = qobject_cast<QTabWidget*>(control)) {
    if (i < 0 || i >= tw->count()) return false;
    tw->setTabText(i, text);
    return true;
  }
  if (auto* tb = qobject_cast<QTabBar*>(control)) {
    if (i < 0 || i >= tb->count()) return false;
    tb->setTabText(i, text);
    return true;
  }
  return false;
}

bool setColumn(QObject* control, int number, const QString& text) {
  const int i = number - 1;
  if (i < 0) return false;
  if (auto* t = qobject_cast<QTableWidget*>(control)) {
    if (i >= t->columnCount()) return false;
    // A table widget has no header item for a column until one is set, so a missing one is
    // created; the table then owns it.
    if (QTableWidgetItem* h = t->horizontalHeaderItem(i))
      h->setText(text);
    else
      t->setHorizontalHeaderItem(i, new QTableWidgetItem(text));
    return true;
  }
  if (auto* t = qobject_cast<QTreeWidget*>(control)) {
    if (i >= t->columnCount()) return false;
    t->headerItem()->setText(i, text);
    return true;
  }
  QAbstractItemModel* model = nullptr;
  // Other item views are reached through their model, which must be set and have its columns
  // before the texts are applied. A model that does not accept header data returns false, and the
  // entry is recorded as missing.
  if (auto* v = qobject_cast<QAbstractItemView*>(control)) model = v->model();
  if (!model || i >= model->columnCount()) return false;
  return model->setHeaderData(i, Qt::Horizontal, text);
}

bool addItem(QObject* control, const QString& text) {
  if (auto* c = qobject_cast<QComboBox*>(control)) {
    // Appends without looking for duplicates, so applying the same table twice to a window doubles
    // the list.
    c->addItem(text);
    return true;
  }
  if (auto* l = qobject_cast<QListWidget*>(control)) {
    l->addItem(text);
    return true;
  }
  return false;
}

bool setNamedProperty(QObject* control, const QString& property, const QString& text) {
  const QByteArray name = property.toLatin1();
  // Only a property the control declares: setProperty would otherwise quietly make a
  // dynamic one that nothing reads.
  const int i = control->metaObject()->indexOfProperty(name.constData());
  if (i < 0 || !control->metaObject()->property(i).isWritable()) return false;
  return control->setProperty(name.constData(), text);
}

}  // namespace

// Remembers the recorder installed before and takes its place. Recorders must therefore end in the
// reverse order of their creation, as nested local objects do, or the pointer is set back to the
// wrong one.
MissingTextRecorder::MissingTextRecorder() : previous_(currentRecorder()) { currentRecorder() = this; }
MissingTextRecorder::~MissingTextRecorder() { currentRecorder() = previous_; }

QString ElementName(const QString& control, int element) {
  // ElementName("Label1", 3) gives "Label1(3)", with no blank; the layout's objectName must match
  // it exactly.
  return control + QLatin1Char('(') + QString::number(element) + QLatin1Char(')');
}

TextItem Text(const QString& control, int element, const QString& text) {
  return {TextKind::Text, ElementName(control, element), 0, {}, text};
}

TextItem ToolTip(const QString& control, int element, const QString& text) {
  return {TextKind::ToolTip, ElementName(control, element), 0, {}, text};
}

QObject* FindControl(QWidget* window, const QString& name) {
  if (!window || name.isEmpty()) return nullptr;
  if (window->objectName() == name) return window;
  // Widgets first: a control and a menu action rarely share a name, and where they do the
  // control is what the layout means.
  if (auto* w = window->findChild<QWidget*>(name)) return w;
  if (auto* a = window->findChild<QAction*>(name)) return a;
  return nullptr;
}

QWidget* FindPanel(QWidget* window, const QString& key) {
  if (!window) return nullptr;
  QWidget* bar = window->findChild<QStatusBar*>();
  if (!bar) bar = window->findChild<QWidget*>(QStringLiteral("StatusBar1"));
  if (!bar) return nullptr;
  if (auto* p = bar->findChild<QWidget*>(key)) return p;
  // A second pass, so a panel whose objectName is the key wins over one that carries it in its
  // "key" property. A widget without that property yields an empty string.
  const auto children = bar->findChildren<QWidget*>();
  for (QWidget* p : children)
    if (p->property("key").toString() == key) return p;
  return nullptr;
}

bool ApplyText(QWidget* window, const TextItem& item) {
  // Returns before anything is recorded, because missing() reads the window's name and needs a
  // real window.
  if (!window) return false;
  // This first switch takes the kinds that name no ordinary control: the window itself and the
  // status-bar panels. The others break out to the lookup by objectName.
  switch (item.kind) {
    case TextKind::Caption:
      ui::SetCaption(window, item.text);
      return true;
    case TextKind::PanelText:
    case TextKind::PanelToolTip: {
      QWidget* panel = FindPanel(window, item.control);
      if (!panel) return missing(window, QStringLiteral("StatusBar1 panel \"%1\"").arg(item.control));
      return item.kind == TextKind::PanelText ? setCaption(panel, item.text) : setToolTip(panel, item.text);
    }
    default:
      break;
  }
  QObject* control = FindControl(window, item.control);
  if (!control) return missing(window, item.control);
  bool done = false;
  // Grows with the kind so that the record tells which part failed: for tab 6 of "TabStrip1" it
  // reads "TabStrip1 tab 6".
  QString what = item.control;
  switch (item.kind) {
    case TextKind::Text:
      done = setCaption(control, item.text);
      break;
    case TextKind::ToolTip:
      done = setToolTip(control, item.text);
      what += QStringLiteral(" tool tip");
      break;
    case TextKind::Tab:
      done = setTab(control, item.index, item.text);
      what += QStringLiteral(" tab %1").arg(item.index);
      break;
    case TextKind::Column:
      done = setColumn(control, item.index, item.text);
      what += QStringLiteral(" column %1").arg(item.index);
      break;
    case TextKind::Item:
      done = addItem(control, item.text);
      what += QStringLiteral(" list");
      break;
    case TextKind::Property:
      done = setNamedProperty(control, item.property, item.text);
      what += QLatin1Char('.') + item.property;
      break;
    default:
      break;
  }
  return done ? true : missing(window, what);
}

void ApplyTexts(QWidget* window, std::initializer_list<TextItem> items) {
  // The result is ignored on purpose of the table: one missing control does not stop the entries
  // after it.
  for (const TextItem& item : items) ApplyText(window, item);
}

void ApplyTexts(QWidget* window, const std::vector<TextItem>& items) {
  for (const TextItem& item : items) ApplyText(window, item);
}

}  // namespace bw::texts
