// The toolbar set-up `gpsstool`.
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/setup/setuplink.h"
#include "store/setup/setupwidgets.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"
#include "texts/setup_texts.h"

namespace bw {

using namespace setup;

namespace {

// One constant serves both the disabling in the constructor and the enabling on close, so the two
// calls name the same menu item.
const QString kMenuItem = QStringLiteral("s_toolbar");

// Rows are added in the order of the entries, so row i of the list is entries[i]. The click
// handlers pass a row number straight to the vectors as an index, and a sorted or filtered list
// would break that. The list owns the items made here, and clear() deletes the old ones.
void Show(QListWidget* list, const std::vector<ListEntry>& entries) {
  list->clear();
  for (const ListEntry& e : entries) {
    auto* item = new QListWidgetItem(e.text, list);
    item->setData(Qt::UserRole, e.data);
  }
}

}  // namespace

gpsstool::gpsstool(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpsstool"));
  setWindowTitle(QStringLiteral("Setup toolbar"));
  list1_ = new QListWidget(this);
  list1_->setObjectName(QStringLiteral("List1"));
  ui::MakeSingleChoice(list1_);
  list2_ = new QListWidget(this);
  list2_->setObjectName(QStringLiteral("List2"));
  ui::MakeSingleChoice(list2_);
  // The filter sees key presses before the list does, which lets eventFilter take Escape before it
  // can close the window.
  list2_->installEventFilter(this);
  auto* add = MakeButton(this, QStringLiteral("Command1"), QStringLiteral(">>"));
  auto* takeOff = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("<<"));
  auto* ok = MakeButton(this, QStringLiteral("Command3"), QStringLiteral("&Ok"));
  auto* cancel = MakeButton(this, QStringLiteral("Command4"), QStringLiteral("&Cancel"));
  auto* defaults = MakeButton(this, QStringLiteral("Command5"), QStringLiteral("Default"));
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(add);
  middle->addWidget(takeOff);
  middle->addStretch(1);
  auto* lists = new QHBoxLayout;
  lists->addWidget(list1_);
  lists->addLayout(middle);
  lists->addWidget(list2_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(defaults);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(lists);
  main->addLayout(buttons);
  ui::SetWindowButtons(this, ok, cancel);
  connect(add, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // The handler ignores the item that the signal carries and asks the list for its chosen row, so
  // a double-click and the button take the same path.
  connect(list1_, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });
  connect(takeOff, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(list2_, &QListWidget::itemDoubleClicked, this, [this] { Command2_Click(); });
  connect(ok, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(defaults, &QPushButton::clicked, this, [this] { Command5_Click(); });

  SetWindowHelp(this, 1048);
  if (setupLink().setMenuEnabled) setupLink().setMenuEnabled(kMenuItem, false);
  // Enabled again as the window closes, not in its destructor, when the main window may
  // already be taking its children apart.
  connect(this, &QDialog::finished, this, [] {
    // finished is sent after accept() as well as reject(), so one connection covers both ways out.
    if (setupLink().setMenuEnabled) setupLink().setMenuEnabled(kMenuItem, true);
  });
  SetTexts_gpsstool(this);
  // The table has to exist before the lists are filled, and it is kept as a member because
  // Command5_Click fills them from it again.
  choices_ = ChoiceTable(shared().texts.WordSelectChart, ToolbarTexts());
  const auto& s = shared().settings;
  // The count goes along separately because the id list may be longer than the toolbar:
  // Command3_Click stores one closing 0 more than there are buttons.
  FillToolbarLists(choices_, s.ToolbarButtonIds, s.ToolbarButtons, available_, toolbar_);
  showLists();
}

gpsstool::~gpsstool() = default;

void gpsstool::showLists() {
  Show(list1_, available_);
  Show(list2_, toolbar_);
}

// Moves the chosen entry of the left list to the toolbar, in front of the row chosen there. With
// no row chosen on the right, `before` is negative and AddToToolbar appends. Both rows are read
// before showLists, which clears the choices.
void gpsstool::Command1_Click() {
  const int from = ui::ChosenRow(list1_);
  if (from < 0) {
    ui::ShowMessage(NoToolbarEntrySelectedText(), ui::Icon::Information);
    return;
  }
  const int before = ui::ChosenRow(list2_);
  AddToToolbar(available_, toolbar_, from, before);
  // Both lists are filled anew: nothing is chosen in either, so the next addition goes to
  // the end unless the user picks a place again.
  showLists();
}

// The reverse of Command1_Click: the row indexes toolbar_, and AddToToolbar's special case for the
// separator has its counterpart in TakeOffToolbar.
void gpsstool::Command2_Click() {
  const int row = ui::ChosenRow(list2_);
  if (row < 0) {
    ui::ShowMessage(NoToolbarEntrySelectedText(), ui::Icon::Information);
    return;
  }
  TakeOffToolbar(available_, toolbar_, row);
  showLists();
}

// Puts the edited toolbar into the shared settings, then has it rebuilt; the order matters because
// rebuildToolbar is given no arguments. Three entries give four ids, the last a 0, and
// ToolbarButtons = 3, so the count must come from toolbar_ and not from the id list.
void gpsstool::Command3_Click() {
  auto& s = shared().settings;
  s.ToolbarButtonIds = ToolbarIds(toolbar_);
  s.ToolbarButtons = int16_t(toolbar_.size());
  if (setupLink().rebuildToolbar) setupLink().rebuildToolbar();
  accept();
}

// The edits live only in available_ and toolbar_, so closing is enough to drop them.
void gpsstool::Command4_Click() { reject(); }

void gpsstool::Command5_Click() {
  // Only the lists change; the configured toolbar waits for OK.
  const QVector<int16_t> ids = DefaultButtonList();
  // The last value of the default list is a closing 0 and not a button. Leaving it out of the
  // count (28 of 29) keeps it from being read as command id 0.
  FillToolbarLists(choices_, ids, int(ids.size()) - 1, available_, toolbar_);
  showLists();
}

// Escape in the toolbar list drops the chosen place, so that the next addition goes to the end.
// Returning true ends the handling there and the window stays open, even if no row was chosen.
// Escape elsewhere takes the dialog's usual course.
bool gpsstool::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list2_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    ui::ClearChoice(list2_);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace bw
