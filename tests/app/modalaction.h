#pragma once
// Driving the running main window's dialogs and child windows as a user meets them.
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <functional>

#include "app/gps.h"

namespace bw::test {

// Runs `act` on the first visible modal dialog of class D (and of the given object name, when
// one is given) from the event loop that shows it.
template <typename D = QDialog>
struct OnModal {
  QTimer poll;
  bool done = false;
  explicit OnModal(std::function<void(D*)> act) : OnModal(QString(), std::move(act)) {}
  OnModal(const QString& name, std::function<void(D*)> act) {
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [this, name, act] {
      auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
      if (done || !d || !d->isVisible() || (!name.isEmpty() && d->objectName() != name)) return;
      done = true;
      act(d);
    });
    poll.start();
  }
};

// The main window's child window showing the form called `name`, if open.
inline QMdiSubWindow* childWindow(gps& main, const QString& name) {
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) return sub;
  return nullptr;
}

}  // namespace bw::test
