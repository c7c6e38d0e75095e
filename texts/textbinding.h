#pragma once
// The one routine through which every window's text procedure (SetTexts_<window>) writes
// its English texts over the design texts of the window's layout.
//
// A text procedure is a table:
//
//   void SetTexts_gpszoom(QWidget* window) {
//     const auto& t = shared().texts;
//     texts::ApplyTexts(window, {
//         texts::Caption("Zoomfactor"),
//         texts::Text("Label2", "Factor"),
//         texts::Text("ok", t.WordOk),
//         texts::Text("cancel", t.WordCancel),
//     });
//   }
//
// Controls are found by objectName among the window's descendants (widgets and QActions,
// so menu items are addressed like controls); element i of a control array is the control
// named "Name(i)". A name, element, panel key, tab or column the window lacks is skipped,
// so a text procedure never fails a window's load; the skip is recorded when a
// MissingTextRecorder is installed, which is how the tests find layouts and text procedures
// that have drifted apart.
#include <QString>
#include <initializer_list>
#include <vector>

class QWidget;
class QObject;

namespace bw::texts {

enum class TextKind {
  Caption,       // the window's own caption (window title)
  Text,          // a control's caption: button, label, check box, option button, frame,
                 // menu item (QAction), line edit (its text), tab page, status-bar label
  ToolTip,       // a control's tool tip
  PanelText,     // a status-bar panel by key: its text
  PanelToolTip,  // a status-bar panel by key: its tool tip
  Tab,           // tab number `index` (counted from 1) of a tab strip (QTabWidget/QTabBar)
  Column,        // heading of column number `index` (counted from 1) of a list or grid
  Item,          // appends the text to a combo box's or list's items
  Property,      // a named Qt property of a control (a position control's LatCaption)
};

struct TextItem {
  TextKind kind = TextKind::Text;
  QString control;   // objectName; for panels the key; unused for Caption
  int index = 0;     // Tab and Column: number counted from 1
  QString property;  // Property: the property's name
  QString text;
};

// Entry builders, so a text procedure reads as its table.
inline TextItem Caption(const QString& text) { return {TextKind::Caption, {}, 0, {}, text}; }
inline TextItem Text(const QString& control, const QString& text) { return {TextKind::Text, control, 0, {}, text}; }
// Element `element` of a control array: the control named "control(element)".
TextItem Text(const QString& control, int element, const QString& text);
inline TextItem ToolTip(const QString& control, const QString& text) {
  return {TextKind::ToolTip, control, 0, {}, text};
}
TextItem ToolTip(const QString& control, int element, const QString& text);
inline TextItem PanelText(const QString& key, const QString& text) { return {TextKind::PanelText, key, 0, {}, text}; }
inline TextItem PanelToolTip(const QString& key, const QString& text) {
  return {TextKind::PanelToolTip, key, 0, {}, text};
}
inline TextItem Tab(const QString& control, int number, const QString& text) {
  return {TextKind::Tab, control, number, {}, text};
}
inline TextItem Column(const QString& control, int number, const QString& text) {
  return {TextKind::Column, control, number, {}, text};
}
inline TextItem Item(const QString& control, const QString& text) { return {TextKind::Item, control, 0, {}, text}; }
inline TextItem Property(const QString& control, const QString& property, const QString& text) {
  return {TextKind::Property, control, 0, property, text};
}

// "Name(i)", the objectName of element i of a control array.
QString ElementName(const QString& control, int element);

// Applies the entries in order. A null window does nothing.
void ApplyTexts(QWidget* window, std::initializer_list<TextItem> items);
void ApplyTexts(QWidget* window, const std::vector<TextItem>& items);
// One entry; returns false when its target is missing (and records it).
bool ApplyText(QWidget* window, const TextItem& item);

// The control named `name` on the window: a QWidget or QAction descendant, or the window
// itself when its own objectName is `name`. nullptr when absent.
QObject* FindControl(QWidget* window, const QString& name);

// Status-bar panels: a panel is a widget inside the window's status bar (the QStatusBar,
// or the widget named "StatusBar1") whose objectName is its key, or whose dynamic property
// "key" holds the key.
QWidget* FindPanel(QWidget* window, const QString& key);

// What a text procedure named that the window lacks.
struct MissingText {
  QString window;  // the window's objectName (its class name when unnamed)
  QString target;  // "Label1(3)", "StatusBar1 panel \"tijd\"", "TabStrip1 tab 6", ...
};

// Records skipped entries while installed (one at a time; nesting restores the previous).
class MissingTextRecorder {
 public:
  MissingTextRecorder();
  ~MissingTextRecorder();
  MissingTextRecorder(const MissingTextRecorder&) = delete;
  MissingTextRecorder& operator=(const MissingTextRecorder&) = delete;
  std::vector<MissingText> missing;

 private:
  MissingTextRecorder* previous_;
};

}  // namespace bw::texts
