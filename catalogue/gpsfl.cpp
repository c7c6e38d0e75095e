/*
 * Lets the user create, rename and delete chart folders and pick their charts. The list window
 * works on rows whose keys sit in the items, and opens one of two modal dialogs. It talks to them
 * through two hidden line edits, filled before a dialog is built because the dialogs read them
 * while constructing. The name dialog answers through the same text field and the owner's cancel
 * flag, and the list window then does the write; the chart dialog writes by itself, one chart at a
 * time. After an add, rename or delete the list is read again.
 */
#include "catalogue/gpsfl.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/catalogue.h"
#include "catalogue/cataloguewidgets.h"
#include "catalogue/chartlist.h"
#include "catalogue/mainlink.h"
#include "platform/help/help.h"
#include "platform/jet/error.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/keypads/keypads.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/chartfolders_texts.h"
#include "texts/commontexts.h"

namespace bw {

using catalogue::SortedList;

namespace {

// A write that failed: the folder name taken, or the generic error box.
void reportFolderWrite(const jet::Error& e) {
  // Neither the name dialog nor the click handlers look for a taken name beforehand; a clash shows
  // up here, as the key error of the write.
  if (e.number == jet::err::DuplicateKey)
    ui::ShowMessage(shared().texts.MsgFolderAlreadyExists, ui::Icon::Exclamation);
  else
    ShowErrorMessage(e);
}

}  // namespace

// ---- gpsfl ----

gpsfl::gpsfl(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gpsfl"));
  List1 = new SortedList(this, QStringLiteral("List1"), true);
  auto* buttons = new QVBoxLayout;
  QPushButton* b[4];
  // The names count from 1 while the array counts from 0: b[0] is Command1 and is wired to
  // Command1_Click below.
  for (int i = 0; i < 4; ++i) {
    b[i] = catalogue::makeButton(this, QStringLiteral("Command%1").arg(i + 1), QString());
    buttons->addWidget(b[i]);
  }
  buttons->addStretch(1);
  // These two fields stay hidden and out of the layout. They hold the name and the key, as text,
  // of the folder a dialog is opened for.
  description_ = new QLineEdit(this);
  description_->setObjectName(QStringLiteral("description"));
  description_->hide();
  folder_ = new QLineEdit(this);
  folder_->setObjectName(QStringLiteral("folder"));
  folder_->hide();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(List1, 1);
  layout->addLayout(buttons);
  connect(b[0], &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(b[1], &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(b[2], &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(b[3], &QPushButton::clicked, this, [this] { Command4_Click(); });
  ui::SetWindowButtons(this, nullptr, nullptr);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Command2_Click(); });

  SetHelpContext(this, 1001);
  // The menu item stays disabled while this window is open; closeEvent enables it again.
  catalogue::SetMainMenuEnabled(QStringLiteral("fl_folder"), false);
  SetTexts_gpsfl(this);
  rebuild();
}

gpsfl::~gpsfl() = default;

void gpsfl::closeEvent(QCloseEvent* e) {
  // On close, not in the destructor: by then the main window may be taking its
  // children apart.
  catalogue::SetMainMenuEnabled(QStringLiteral("fl_folder"), true);
  QWidget::closeEvent(e);
}

// Clears before reading, so a failed read leaves an empty list and the count check below skips the
// row choice. The default puts the user on the first row, not on the folder just added or renamed.
void gpsfl::rebuild(Choice choice) {
  List1->clear();
  try {
    List1->fill(catalogue::Folders());
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  if (choice == Choice::None)
    ui::ChosenItemGone(List1);
  else if (List1->count() > 0)
    List1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

// Empties both fields first, since the dialog would otherwise start with the name left from an
// earlier edit. The new name comes back in description_.
void gpsfl::Command1_Click() {
  description_->clear();
  folder_->clear();
  gpsefl dialog(this, this);
  dialog.exec();
  // The dialog's constructor sets cancel and its OK handler clears it, so the flag describes this
  // run of the dialog and not an earlier one.
  if (cancel) return;
  try {
    catalogue::AddFolder(description_->text());
  } catch (const jet::Error& e) {
    reportFolderWrite(e);
  }
  rebuild();
}

void gpsfl::Command2_Click() {
  // QListWidget::item gives null for a row outside the list, so having no chosen row ends in the
  // message below.
  QListWidgetItem* current = List1->item(ui::ChosenRow(List1));
  if (!current) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  // The key is copied out before the dialog runs; the rename goes by this key, so the old name is
  // not needed to find the folder.
  const int id = current->data(Qt::UserRole).toInt();
  description_->setText(current->text());
  folder_->setText(QString::number(id));
  gpsefl dialog(this, this);
  dialog.exec();
  if (cancel) return;
  try {
    catalogue::RenameFolder(id, description_->text());
  } catch (const jet::Error& e) {
    reportFolderWrite(e);
  }
  rebuild();
}

// Asks once for all selected folders, then deletes them one by one. A folder that cannot be
// deleted is reported and the loop goes on with the next.
void gpsfl::Command3_Click() {
  const QList<int> rows = List1->selectedRows();
  if (rows.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  QStringList names;
  for (int r : rows) names << List1->item(r)->text();
  if (!catalogue::confirmDeletion(names)) return;
  bool currentGone = false;
  // The list itself is left alone until the rebuild at the end, so the row numbers collected above
  // stay valid throughout the loop.
  for (int r : rows) {
    const int folder = List1->idAt(r);
    try {
      catalogue::DeleteFolder(folder);
      // Reached only when the delete did not throw. With FolderId 7 and folders 3, 7 and 9
      // selected, the second pass sets the flag; had deleting 7 failed, it would stay false and
      // the folder would remain current. Key 0 stands for no current folder and must not match.
      currentGone = currentGone || (folder != 0 && folder == shared().settings.FolderId);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  if (currentGone) {
    // The current folder is gone: no folder is current, and the main list shows every
    // chart, as at a start with a folder that no longer exists.
    shared().settings.FolderId = 0;
    SelectSavedFolder(catalogue::MainChartList());
  }
  // Nothing takes the place of what went: the next Delete acts only on a folder chosen anew.
  rebuild(Choice::None);
}

void gpsfl::Command4_Click() {
  QListWidgetItem* current = List1->item(ui::ChosenRow(List1));
  if (!current) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  // Both fields must be filled before gpsfold is constructed: it takes its title from the one and
  // its folder key from the other. No rebuild follows, as changing memberships leaves the folder
  // names as they are.
  description_->setText(current->text());
  folder_->setText(QString::number(current->data(Qt::UserRole).toInt()));
  gpsfold charts(this, this);
  charts.exec();
}

// ---- gpsefl ----

gpsefl::gpsefl(gpsfl* owner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner) {
  setObjectName(QStringLiteral("gpsefl"));
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("Label1"));
  description_ = new QLineEdit(this);
  description_->setObjectName(QStringLiteral("description"));
  // QLineEdit applies this limit to text set by code as well as to typed text, so a longer name
  // handed in by the owner is cut to 50 characters.
  description_->setMaxLength(50);
  catalogue::refuseQuotes(description_);
  description_->installEventFilter(this);
  auto* ok = catalogue::makeButton(this, QStringLiteral("Command1"), QString());
  // This is the button; the flag that tells the owner how the dialog ended is owner_->cancel.
  auto* cancel = catalogue::makeButton(this, QStringLiteral("Command2"), QString());
  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(description_, 0, 1, 1, 2);
  layout->addWidget(ok, 1, 1);
  layout->addWidget(cancel, 1, 2);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ui::SetWindowButtons(this, ok, cancel);

  SetHelpContext(this, 1001);
  SetTexts_gpsefl(this);
  if (owner_) {
    description_->setText(owner_->descriptionField()->text());
    // Cancelled is assumed from the start, so the Cancel button and the window's close button need
    // no code of their own to report it.
    owner_->cancel = true;
  }
  description_->selectAll();
}

// An empty name keeps the dialog open with the focus back in the field. Otherwise the name and the
// flag go to the owner before the dialog ends, because the owner reads both as soon as exec
// returns.
void gpsefl::Command1_Click() {
  if (description_->text().isEmpty()) {
    ui::ShowMessage(shared().texts.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    description_->setFocus();
    return;
  }
  if (owner_) {
    owner_->descriptionField()->setText(description_->text());
    owner_->cancel = false;
  }
  accept();
}

bool gpsefl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == description_ && event->type() == QEvent::MouseButtonDblClick) {
    OpenKeyboard(description_);
    // Returning true keeps the double click from the line edit, which would otherwise select a
    // word.
    return true;
  }
  if (watched == description_) SelectAllOnEntry(description_, event);
  return QDialog::eventFilter(watched, event);
}

// ---- gpsfold ----

gpsfold::gpsfold(gpsfl* owner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner) {
  setObjectName(QStringLiteral("gpsfold"));
  auto* label1 = new QLabel(this);
  label1->setObjectName(QStringLiteral("Label1"));
  auto* label2 = new QLabel(this);
  label2->setObjectName(QStringLiteral("Label2"));
  chlist = new SortedList(this, QStringLiteral("chlist"), true);
  fllist = new SortedList(this, QStringLiteral("fllist"), true);
  auto* add = catalogue::makeButton(this, QStringLiteral("w_add"), QString());
  auto* remove = catalogue::makeButton(this, QStringLiteral("w_remove"), QString());
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(add);
  middle->addWidget(remove);
  middle->addStretch(1);
  auto* layout = new QGridLayout(this);
  layout->addWidget(label1, 0, 0);
  layout->addWidget(label2, 0, 2);
  layout->addWidget(chlist, 1, 0);
  layout->addLayout(middle, 1, 1);
  layout->addWidget(fllist, 1, 2);
  connect(add, &QPushButton::clicked, this, [this] { AddChartsToFolder(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveChartsFromFolder(); });
  ui::SetWindowButtons(this, nullptr, nullptr);
  connect(chlist, &QListWidget::itemDoubleClicked, this, [this] { AddChartsToFolder(); });
  connect(fllist, &QListWidget::itemDoubleClicked, this, [this] { RemoveChartsFromFolder(); });

  // Whatever closed the window: a main list narrowed to a folder shows the change.
  connect(this, &QDialog::finished, this, [] {
    if (!shared().mainwin.FolderChartSql.isEmpty()) catalogue::RefillMainChartList();
  });

  SetHelpContext(this, 1001);
  SetTexts_gpsfold(this);
  if (owner_) setWindowTitle(owner_->descriptionField()->text());
  // One try covers both lists: when reading all charts fails, the folder's own list is not read
  // either and stays empty.
  try {
    chlist->fill(catalogue::AllCharts());
    fllist->fill(catalogue::FolderCharts(folderId()));
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

gpsfold::~gpsfold() = default;

// Turns the key text written by the owner back into a number, "12" into 12; without an owner it
// gives 0, which AddChartsToFolder refuses.
int gpsfold::folderId() const { return owner_ ? int(Val(owner_->folderField()->text())) : 0; }

void gpsfold::AddChartsToFolder() {
  const int folder = folderId();
  if (folder <= 0) return;
  const QList<int> rows = chlist->selectedRows();
  if (rows.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoChartSelected, ui::Icon::Information);
    return;
  }
  for (int r : rows) {
    const int chart = chlist->idAt(r);
    bool listed = false;
    // Compares keys, not names. With charts 4 and 9 in the folder and 9 and 12 selected, 9 is
    // skipped and 12 is written and added.
    for (int i = 0; i < fllist->count() && !listed; ++i) listed = fllist->idAt(i) == chart;
    if (listed) continue;
    try {
      catalogue::AddChartToFolder(folder, chart);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
      continue;
    }
    // The entry is added after the write succeeded, so the right-hand list does not show a chart
    // that was refused.
    fllist->addEntry({chlist->item(r)->text(), chart});
  }
}

void gpsfold::RemoveChartsFromFolder() {
  const int folder = folderId();
  const QList<int> rows = fllist->selectedRows();
  if (rows.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoChartSelected, ui::Icon::Information);
    return;
  }
  // Goes from the last row to the first, since taking an item moves up those below it. With rows 2
  // and 5, taking 5 leaves 2 in place; taking 2 first would turn 5 into 4. This relies on
  // selectedRows giving ascending rows.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    try {
      catalogue::RemoveChartFromFolder(folder, fllist->idAt(*it));
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
      continue;
    }
    // takeItem hands the item's ownership to the caller, hence the delete.
    delete fllist->takeItem(*it);
  }
  // The list would go on to a chart next to those taken off: nothing is chosen in their place.
  ui::ChosenItemGone(fllist);
}

}  // namespace bw
