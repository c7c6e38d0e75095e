#pragma once
// Named controls of the program's dialogs, made one way everywhere: tests find them by
// their object names.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace bw::ui {

// A control at a fixed pixel position of a dialog laid out by hand.
template <typename W>
W* control(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* c = new W(parent);
  c->setObjectName(QLatin1String(name));
  c->setGeometry(x, y, w, h);
  return c;
}

// A number field of a calculator form.
inline QLineEdit* makeField(QWidget* parent, const char* name, bool readOnly = false) {
  auto* f = new QLineEdit(parent);
  f->setObjectName(QLatin1String(name));
  f->setMaximumWidth(90);
  f->setReadOnly(readOnly);
  return f;
}

// A button that Enter in a field does not press.
inline QPushButton* makeButton(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

// A drop-down list the user picks from and cannot type into.
inline QComboBox* makeList(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setEditable(false);
  c->setMinimumWidth(180);
  return c;
}

}  // namespace bw::ui
