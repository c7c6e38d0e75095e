#pragma once
// What Enter and Esc press in a window of its own, as a user meets them: the window shown
// and active, the key pressed in one of its controls. The buttons' own commands are cut off
// first, so that a press is only counted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/windowkeys.h"

namespace bw::test {

// Shows the window (modeless) and waits until it is the active one.
inline bool ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  return QTest::qWaitForWindowActive(window);
}

// The object names of the buttons of `window` that `key`, pressed in `control`, clicked.
inline QStringList ButtonsPressedBy(QWidget* window, QWidget* control, Qt::Key key) {
  const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (QPushButton* b : buttons) {
    QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
    spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
  }
  control->setFocus();
  QTest::keyClick(control, key);
  QStringList pressed;
  for (size_t i = 0; i < spies.size(); ++i)
    if (!spies[i]->isEmpty()) pressed << buttons[int(i)]->objectName();
  return pressed;
}

// A dialog that another window opens, made afresh, and what Enter and Esc pressed in one of
// its controls press.
struct DialogKeyRow {
  const char* window;
  std::function<QWidget*()> make;
  const char* control;  // object name; null: wherever the dialog puts the keyboard itself
  QStringList byEnter, byEsc;
};

inline void CheckDialogKeys(const DialogKeyRow& row) {
  SCOPED_TRACE(std::string(row.window) + " " + (row.control ? row.control : "(its own focus)"));
  std::unique_ptr<QWidget> w(row.make());
  ASSERT_TRUE(ui::HasWindowButtons(w.get())) << "declares no default and cancel button";
  ASSERT_TRUE(ShowActive(w.get()));
  const auto control = [&]() -> QWidget* {
    if (row.control) return w->findChild<QWidget*>(QLatin1String(row.control));
    QWidget* focus = QApplication::focusWidget();
    return focus && w->isAncestorOf(focus) ? focus : w.get();
  };
  ASSERT_NE(control(), nullptr);
  EXPECT_EQ(ButtonsPressedBy(w.get(), control(), Qt::Key_Return), row.byEnter) << "Enter";
  EXPECT_EQ(ButtonsPressedBy(w.get(), control(), Qt::Key_Enter), row.byEnter) << "Enter of the keypad";
  EXPECT_EQ(ButtonsPressedBy(w.get(), control(), Qt::Key_Escape), row.byEsc) << "Esc";
  EXPECT_TRUE(w->isVisible()) << "a key closed the dialog by itself";
}

}  // namespace bw::test
