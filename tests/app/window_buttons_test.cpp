// Enter and Esc in every window the main window opens: Enter in its first field presses the
// default button its description names and no other, Esc its cancel button, and a window
// that names none takes no Esc (or no Enter). The table lists every opener the main window
// has, so a new window cannot come without its row. Run offscreen and under X11 (xcb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "appdb.h"
#include "appwindow.h"
#include "openeachwindow.h"
#include "platform/ui/windowfront.h"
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
  // The control with the keyboard greyed out as the window acts: the keyboard stays in the
  // window, on no button.
  if (QWidget* first = ui::FirstControl(window)) {
    first->setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() == first) {
      first->setEnabled(false);
      QWidget* focus = QApplication::focusWidget();
      EXPECT_TRUE(focus && (focus == window || window->isAncestorOf(focus)))
          << "greying " << nameOf(first).toStdString() << " sent the keyboard to " << nameOf(focus).toStdString();
      EXPECT_FALSE(qobject_cast<QPushButton*>(focus))
          << "greying " << nameOf(first).toStdString() << " sent the keyboard to " << nameOf(focus).toStdString();
      first->setEnabled(true);
    }
  }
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

// A window acts as Go to does: the control with the keyboard is greyed out or hidden (a
// field, a list, a box of fields, the button pressed), and the desktop would hand the
// keyboard to the next control in its order, here Cancel, or out of the window. Greyed, the
// keyboard stays on the window itself, where no key changes what was started (not on the
// drop-down list, where one arrow would); hidden (a page turned), it goes to the window's
// first control that is no button. The next Enter and Esc press nothing the window does not
// name. A button the user moves to himself keeps the keyboard and takes Enter.
TEST(WindowButtons, AControlGreyedOrHiddenAsTheWindowActsLeavesTheKeyboardOffItsButtons) {
  struct Case {
    const char* what;
    const char* hasKeyboard;          // the control with the keyboard as the window acts
    std::vector<const char*> greyed;  // greyed out by the action, in this order
    std::vector<const char*> hidden;  // hidden by it
    const char* expected;             // the control that has the keyboard then ("" the window)
  };
  const Case cases[] = {
      {"the button pressed greys", "start", {"start"}, {}, ""},
      {"the field greys, the list stays", "field", {"field"}, {}, ""},
      {"field and list grey, the button too", "field", {"start", "field", "list"}, {}, ""},
      {"a box of fields greys", "inner", {"box"}, {}, ""},
      {"the box, the field and the list grey", "inner", {"start", "box", "field", "list"}, {}, ""},
      {"the field is hidden", "field", {}, {"field"}, "list"},
      {"a box of fields is hidden", "inner", {}, {"box"}, "field"},
      {"the button pressed is hidden", "start", {}, {"start"}, "field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog d;
    auto* field = new QLineEdit(&d);
    field->setObjectName(QStringLiteral("field"));
    auto* list = new QComboBox(&d);
    list->setObjectName(QStringLiteral("list"));
    list->addItems({QStringLiteral("Pier"), QStringLiteral("Light")});
    auto* box = new QWidget(&d);
    box->setObjectName(QStringLiteral("box"));
    auto* inner = new QLineEdit(box);
    inner->setObjectName(QStringLiteral("inner"));
    auto* start = new QPushButton(QStringLiteral("Start"), &d);
    start->setObjectName(QStringLiteral("start"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &d);
    cancel->setObjectName(QStringLiteral("cancel"));
    int y = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{field, list, box, start, cancel}) {
      w->move(0, y);
      y += 30;
    }
    ui::SetWindowButtons(&d, start, nullptr);
    QSignalSpy started(start, &QAbstractButton::clicked), cancelled(cancel, &QAbstractButton::clicked);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.findChild<QWidget*>(QLatin1String(c.hasKeyboard))->setFocus(Qt::TabFocusReason);
    for (const char* name : c.greyed) d.findChild<QWidget*>(QLatin1String(name))->setEnabled(false);
    for (const char* name : c.hidden) d.findChild<QWidget*>(QLatin1String(name))->hide();
    QWidget* focus = QApplication::focusWidget();
    QWidget* expected = *c.expected ? d.findChild<QWidget*>(QLatin1String(c.expected)) : &d;
    EXPECT_EQ(focus, expected) << "the keyboard is on " << (focus ? focus->metaObject()->className() : "nothing") << " "
                               << nameOf(focus).toStdString();
    const int before = int(started.count());
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape})
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, k);
    EXPECT_EQ(cancelled.count(), 0) << "Cancel was pressed";
    if (!start->isEnabled() || !start->isVisible()) {
      EXPECT_EQ(started.count(), before) << "a greyed or hidden Start was pressed";
    }
    EXPECT_TRUE(d.isVisible());
  }
  // Not when the user moved to a button himself: something else greying out leaves him there.
  QDialog d;
  auto* field = new QLineEdit(&d);
  auto* other = new QLineEdit(&d);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &d);
  other->move(0, 30);
  cancel->move(0, 60);
  ui::SetWindowButtons(&d, nullptr, nullptr);
  QSignalSpy cancelled(cancel, &QAbstractButton::clicked);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  field->setFocus(Qt::TabFocusReason);
  cancel->setFocus(Qt::TabFocusReason);
  field->setEnabled(false);
  other->setEnabled(false);
  EXPECT_EQ(QApplication::focusWidget(), cancel);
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
    EXPECT_TRUE(test::OpenAndLook(*m.f.w, QLatin1String(row.opener), [&row](QWidget* w) { checkWindow(w, row); }))
        << "no window opened";
  }
}

}  // namespace
}  // namespace bw
