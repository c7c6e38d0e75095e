#pragma once
// Places a named control of a dialog laid out in fixed pixel positions.
#include <QString>
#include <QWidget>

namespace bw::navobjects {

template <typename W>
W* control(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* c = new W(parent);
  c->setObjectName(QLatin1String(name));
  c->setGeometry(x, y, w, h);
  return c;
}

}  // namespace bw::navobjects
