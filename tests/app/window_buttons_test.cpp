// Enter and Esc in every window the main window opens: Enter in its first field presses the
// default button its description names and no other, Esc its cancel button, and a window
// that names none takes no Esc (or no Enter). The table lists every opener the main window
// has, so a new window cannot come without its row. Run offscreen and under X11 (xcb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "appdb.h"
#include "appwindow.h"
#include "platform/ui/windowkeys.h"
#include "texts/mainwin_texts.h"
#include "windowbuttons_table.h"

namespace bw {
namespace {

QString nameOf(const QObject* o) { return o ? o->objectName() : QString(); }

// The field a user types in first, if the window has one that leaves Enter to the window.
QWidget* typingField(QWidget* window) {
  for (QLineEdit* f : window->findChildren<QLineEdit*>())
    if (f->window() == window->window() && f->isVisible() && f->isEnabled() && !f->isReadOnly() &&
        !ui::KeepsEnterOf(f))
      return f;
  return window;
}

// The buttons a key pressed in the window's first field clicked, by name.
QStringList pressedBy(QWidget* window, Qt::Key key) {
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
  for (QPushButton* b : buttons) spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
  QWidget* field = typingField(window);
  field->setFocus();
  QTest::keyClick(field, key);
  QStringList pressed;
  for (size_t i = 0; i < spies.size(); ++i)
    if (spies[i]->count() > 0) pressed << nameOf(buttons[int(i)]);
  return pressed;
}

// What the window declares and what Enter and Esc press, against its row. The buttons do
// nothing while this runs: a press is only counted.
void checkWindow(QWidget* window, const test::WindowButtonsRow& row) {
  SCOPED_TRACE(nameOf(window).toStdString());
  ASSERT_TRUE(ui::HasWindowButtons(window)) << "declares no default and cancel button";
  const bool escCloses = QLatin1String(row.cancelButton) == QLatin1String(test::kEscClosesWindow);
  EXPECT_EQ(nameOf(ui::DefaultButtonOf(window)), QLatin1String(row.defaultButton));
  EXPECT_EQ(nameOf(ui::CancelButtonOf(window)), escCloses ? QString() : QLatin1String(row.cancelButton));
  for (QPushButton* b : window->findChildren<QPushButton*>()) QObject::disconnect(b, nullptr, nullptr, nullptr);
  const QStringList byEnter = pressedBy(window, Qt::Key_Return);
  const QStringList byEsc = pressedBy(window, Qt::Key_Escape);
  QPushButton* def = ui::DefaultButtonOf(window);
  QPushButton* cancel = ui::CancelButtonOf(window);
  const auto expected = [](QPushButton* b) {
    return b && b->isVisible() && b->isEnabled() ? QStringList{b->objectName()} : QStringList{};
  };
  EXPECT_EQ(byEnter, expected(def)) << "Enter";
  EXPECT_EQ(byEsc, expected(cancel)) << "Esc";
  if (escCloses)
    EXPECT_FALSE(window->isVisible()) << "Esc left the window open";
  else
    EXPECT_TRUE(window->isVisible()) << "a key closed the window by itself";
}

struct MainWithDatabase {
  test::AppDatabase data;  // first: the window keeps this database
  test::AppWindow f;
  MainWithDatabase() {
    shared().db.MainDb = data.db;
    // One entry type, so that the log entry window has one to offer and stays open.
    data.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Watch')"));
    SetTexts_gps(f.w.get());
    f.w->resize(1100, 800);
    f.w->show();
    f.w->activateWindow();
  }
};

// Opens the window by its opener and checks it where it shows: a modal one from inside the
// loop that shows it, a child window or a window of its own once the opener has returned.
bool openAndCheck(gps& main, const test::WindowButtonsRow& row) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (!seen) {
      seen = true;
      checkWindow(modal, row);
    }
    // Whatever else it opens (a question, a file dialog) goes the same way.
    if (auto* d = qobject_cast<QDialog*>(modal))
      d->done(QDialog::Rejected);
    else
      modal->close();
  });
  poll.start();
  const QSet<QWidget*> before = [&] {
    QSet<QWidget*> s;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) s.insert(top);
    return s;
  }();
  main.showWindow(QLatin1String(row.opener));
  QTest::qWait(50);
  poll.stop();
  if (seen) return true;
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
    if (!sub->widget() || !sub->widget()->isVisible()) continue;
    main.mdiArea()->setActiveSubWindow(sub);
    checkWindow(sub->widget(), row);
    sub->close();
    QTest::qWait(20);
    return true;
  }
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (before.contains(top) || !top->isVisible() || top == &main) continue;
    top->activateWindow();
    checkWindow(top, row);
    top->close();
    QTest::qWait(20);
    return true;
  }
  return false;
}

// Go to's Start greys out once pressed: the next Enter must not fall on the Cancel the
// desktop would hand the keyboard to, which would end the guidance just started.
TEST(WindowButtons, AButtonDisabledAsItActsLeavesTheKeyboardOffTheNextButton) {
  QDialog d;
  auto* field = new QLineEdit(&d);
  auto* start = new QPushButton(QStringLiteral("Start"), &d);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &d);
  field->move(0, 0);
  start->move(0, 30);
  cancel->move(0, 60);
  ui::SetWindowButtons(&d, start, nullptr);
  QObject::connect(start, &QPushButton::clicked, [start] { start->setEnabled(false); });
  QSignalSpy started(start, &QAbstractButton::clicked), cancelled(cancel, &QAbstractButton::clicked);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  start->setFocus(Qt::TabFocusReason);
  QTest::keyClick(start, Qt::Key_Return);
  EXPECT_EQ(started.count(), 1);
  EXPECT_EQ(QApplication::focusWidget(), field);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(cancelled.count(), 0);
  EXPECT_EQ(started.count(), 1);
  // A button the user moves to himself still takes Enter.
  cancel->setFocus(Qt::TabFocusReason);
  QTest::keyClick(cancel, Qt::Key_Return);
  EXPECT_EQ(cancelled.count(), 1);
}

TEST(WindowButtons, EveryOpenerHasItsRow) {
  MainWithDatabase m;
  std::map<QString, int> rows;
  for (const auto& r : test::kWindowButtons) ++rows[QLatin1String(r.opener)];
  for (const QString& name : m.f.w->windowNames()) EXPECT_EQ(rows[name], 1) << name.toStdString();
  for (const auto& [name, count] : rows) EXPECT_TRUE(m.f.w->hasWindow(name)) << name.toStdString() << ": no opener";
}

TEST(WindowButtons, EnterAndEscPressOnlyTheButtonsEachWindowNames) {
  MainWithDatabase m;
  ASSERT_TRUE(QTest::qWaitForWindowActive(m.f.w.get()));
  for (const auto& row : test::kWindowButtons) {
    if (QLatin1String(row.defaultButton) == QLatin1String(test::kNoWindow)) continue;
    SCOPED_TRACE(row.opener);
    EXPECT_TRUE(openAndCheck(*m.f.w, row)) << "no window opened";
  }
}

}  // namespace
}  // namespace bw
