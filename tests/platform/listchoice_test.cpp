// What a list shows as chosen is what ui::ChosenRow and ui::ChosenRows give, whatever made it
// so: a list taking the keyboard, the arrow keys and End, Ctrl+Space, rows taken away.
#include "platform/ui/listchoice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace bw::ui {
namespace {

struct Window {
  QWidget w;
  QPushButton* before = new QPushButton(QStringLiteral("before"), &w);
  QListWidget* list = new QListWidget(&w);
  explicit Window(bool single) {
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(before);
    layout->addWidget(list);
    if (single)
      MakeSingleChoice(list);
    else
      list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    before->setFocus();
  }
  void tabIn() {
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
  }
};

TEST(ListChoice, ASingleChoiceIsWhatTheListShows) {
  Window s(true);
  int announced = -2;
  OnChoiceChanged(s.list, &s.w, [&](int row) { announced = row; });
  // Taking the keyboard chooses nothing: a field filled from the list keeps what was typed.
  s.tabIn();
  EXPECT_EQ(ChosenRow(s.list), -1);
  EXPECT_EQ(announced, -2);
  QTest::keyClick(s.list, Qt::Key_Down);
  EXPECT_EQ(ChosenRow(s.list), 0);
  EXPECT_EQ(announced, 0);
  EXPECT_TRUE(s.list->item(0)->isSelected());
  QTest::keyClick(s.list, Qt::Key_End);
  EXPECT_EQ(ChosenRows(s.list), QList<int>{2});
  // Deselected, the item is no longer the choice, though the view would keep it current.
  QTest::keyClick(s.list, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(ChosenRow(s.list), -1);
  EXPECT_TRUE(ChosenRows(s.list).isEmpty());
  EXPECT_EQ(announced, -1);
  // Selected by the program, an item is the one choice, current too; made current, selected.
  s.list->item(2)->setSelected(true);
  s.list->item(0)->setSelected(true);
  EXPECT_EQ(ChosenRows(s.list), QList<int>{0});
  EXPECT_EQ(s.list->selectedItems().size(), 1);
  s.list->selectionModel()->setCurrentIndex(s.list->model()->index(1, 0), QItemSelectionModel::NoUpdate);
  EXPECT_TRUE(s.list->item(1)->isSelected());
  EXPECT_EQ(s.list->selectedItems().size(), 1);
  // Its item taken away, the list would choose the next one: the window says it is gone.
  delete s.list->takeItem(1);
  ChosenItemGone(s.list);
  EXPECT_EQ(ChosenRow(s.list), -1);
  EXPECT_TRUE(s.list->hasFocus());
  EXPECT_TRUE(s.list->selectedItems().isEmpty());
}

TEST(ListChoice, AMultipleChoiceActsOnItsSelection) {
  Window m(false);
  m.list->item(2)->setSelected(true);
  m.list->item(0)->setSelected(true);
  EXPECT_EQ(ChosenRows(m.list), (QList<int>{0, 2}));
  m.list->clearSelection();
  // Taking the keyboard makes the first item current (Edit acts on it), selected it is not.
  m.tabIn();
  EXPECT_EQ(ChosenRow(m.list), 0);
  EXPECT_TRUE(ChosenRows(m.list).isEmpty());
  // Once nothing is chosen on purpose, the list taking the keyboard again leaves it so.
  ClearChoice(m.list);
  m.before->setFocus();
  m.tabIn();
  EXPECT_EQ(ChosenRow(m.list), -1);
  // From nothing, End goes to the last item (the view would go to the first).
  QTest::keyClick(m.list, Qt::Key_End);
  EXPECT_EQ(ChosenRow(m.list), 2);
  EXPECT_EQ(ChosenRows(m.list), QList<int>{2});
}

}  // namespace
}  // namespace bw::ui
