/*
 * Shows the rows of one table in a list and lets the user add, edit and delete them through a
 * dialog that a derived class supplies. Load fills the list through Reload, which opens the
 * window's own cursor rs_ and stores the row's key in its list item. Edit and Delete take that key
 * from the item and seek the row again, so they don't rely on where the cursor stands. A confirmed
 * action ends in another Reload, which replaces both the cursor and the items. Unload closes rs_
 * and reopens the program's shared cursors.
 */
#include "geodesy/referencelist.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

// setup is moved into setup_, so the body must read setup_ only. The list stays empty until Load
// runs.
ReferenceListWindow::ReferenceListWindow(QWidget* parent, Setup setup)
    : QWidget(parent), setup_(std::move(setup)), list_(new QListWidget(this)) {
  setObjectName(setup_.windowName);
  list_->setObjectName(QStringLiteral("List1"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  // The connects below look the buttons up by these object names, so a name changed here must
  // change there too.
  for (const char* name : {"Command1", "Command2", "Command3"}) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this,
          &ReferenceListWindow::Command1_Click);
  connect(findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, this,
          &ReferenceListWindow::Command2_Click);
  connect(findChild<QPushButton*>(QStringLiteral("Command3")), &QPushButton::clicked, this,
          &ReferenceListWindow::Command3_Click);
  // The double-clicked item isn't passed on: Command2_Click works on the chosen row, just as the
  // button does.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Command2_Click(); });
  ui::SetWindowButtons(this, nullptr, nullptr);
}

// Covers a window destroyed without a close event. After a normal close unloaded_ is already set,
// so the shared cursors aren't reopened a second time.
ReferenceListWindow::~ReferenceListWindow() {
  if (!unloaded_) Unload();
}

void ReferenceListWindow::Load(void (*setTexts)(QWidget*)) {
  SetHelpContext(this, setup_.helpTopic);
  // Stays disabled until Unload enables it again.
  SetMainMenuEnabled(setup_.menuItem, false);
  setTexts(this);
  Reload(setup_.listSql, Choice::First);
}

void ReferenceListWindow::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

// A shared cursor that fails to reopen stays null after its reset, and the loop goes on with the
// next one. With no database they are all left null.
void ReferenceListWindow::Unload() {
  unloaded_ = true;
  if (rs_) rs_->Close();
  rs_.reset();
  auto db = shared().db.MainDb;
  for (std::shared_ptr<jet::Recordset>* cursor : setup_.sharedCursors) {
    if (*cursor) (*cursor)->Close();
    cursor->reset();
    if (!db) continue;
    try {
      *cursor = db->OpenRecordset(setup_.table);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  SetMainMenuEnabled(setup_.menuItem, true);
}

// Without a database the list stays empty and rs_ null, which the button handlers test for. An
// error halfway is reported and leaves the items read so far in the list.
void ReferenceListWindow::Reload(const QString& sql, Choice choice) {
  list_->clear();
  if (rs_) rs_->Close();
  rs_.reset();
  auto db = shared().db.MainDb;
  if (!db) return;
  try {
    rs_ = db->OpenRecordset(sql);
    for (; !rs_->Eof(); rs_->MoveNext()) {
      auto* item = new QListWidgetItem(rs_->Field(QStringLiteral("description")).toString(), list_);
      item->setData(Qt::UserRole, rs_->Field(setup_.keyColumn).toLong());
    }
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  if (choice == Choice::None)
    ui::ChosenItemGone(list_);
  else if (list_->count() > 0)
    list_->setCurrentRow(0);
}

// With key column "datum" and key 7 the criterion reads "datum = 7". On true the cursor stands on
// the row, ready for Edit or Delete.
bool ReferenceListWindow::FindRow(jet::Recordset& rs, long long key) {
  rs.FindFirst(QStringLiteral("%1 = %2").arg(setup_.keyColumn).arg(key));
  return !rs.NoMatch();
}

// The caller must have called AddNew or Edit on rs first. A column missing from values is written
// as empty text, and a number column whose text gives no number as 0.
bool ReferenceListWindow::WriteRow(jet::Recordset& rs, const ReferenceValues& values) {
  // Every value is set before the row is saved; a value the table refuses drops the whole
  // change, so no row is left half written.
  try {
    for (const QString& column : setup_.columns) {
      const QString text = values.value(column);
      if (setup_.numberColumns.contains(column))
        rs.SetField(column, FieldNumber(text).value_or(0));
      else
        rs.SetField(column, text);
    }
    rs.Update();
    return true;
  } catch (const jet::Error& e) {
    // The error may come when no change is pending any more, and then there is nothing to cancel.
    if (rs.editMode() != jet::Recordset::EditMode::None) rs.CancelUpdate();
    ShowErrorMessage(e);
    return false;
  }
}

// Cancelling the dialog leaves the list and its selection untouched. After a confirmed dialog the
// list is refilled even when the write failed.
void ReferenceListWindow::Command1_Click() {
  ReferenceValues values = NewValues();
  if (!RunDialog(values)) return;
  if (rs_) {
    try {
      rs_->AddNew();
      WriteRow(*rs_, values);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  Reload(setup_.listSql, Choice::First);
}

void ReferenceListWindow::Command2_Click() {
  QListWidgetItem* current = list_->item(ui::ChosenRow(list_));
  if (!current) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  if (!rs_) return;
  // The key is kept apart from the item because it must find the row twice, before and after the
  // dialog.
  const long long key = current->data(Qt::UserRole).toLongLong();
  ReferenceValues values;
  try {
    if (!FindRow(*rs_, key)) {
      // Gone meanwhile: nothing else is edited in its place.
      Reload(setup_.listSql, Choice::None);
      return;
    }
    for (const QString& column : setup_.columns) {
      const jet::Value v = rs_->Field(column);
      // A row field without a value is offered empty (a number as 0).
      if (setup_.numberColumns.contains(column))
        values[column] = NumberToFieldText(v.isNull() ? 0.0 : v.toDouble());
      else
        values[column] = v.toString();
    }
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  if (!RunDialog(values)) return;
  try {
    // The dialog ran modally: find the row again, someone may have moved the cursor.
    if (FindRow(*rs_, key)) {
      rs_->Edit();
      WriteRow(*rs_, values);
    }
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  // Also reached when the row vanished during the dialog: the entered values are then dropped and
  // the refilled list shows the current rows.
  Reload(setup_.listSql, Choice::First);
}

void ReferenceListWindow::Command3_Click() {
  QList<QListWidgetItem*> selected;
  for (int row : ui::ChosenRows(list_)) selected << list_->item(row);
  if (selected.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  const auto& t = shared().texts;
  QString question = t.MsgAreYouSureYouWant2;
  // The question names the row that goes, which need not be the current one.
  if (selected.size() == 1) question = t.MsgAreYouSureYouWant + selected.first()->text();
  if (ui::ShowMessage(question, ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
  // In list order, each row on its own: one that cannot go leaves the others.
  std::vector<long long> keys;
  QMap<long long, QString> descriptions;
  for (const QListWidgetItem* item : selected) {
    // Keys and descriptions are copied out first, so the deleting loop no longer needs the list
    // items.
    keys.push_back(item->data(Qt::UserRole).toLongLong());
    descriptions.insert(keys.back(), item->text());
  }
  if (rs_) {
    for (long long key : keys) {
      try {
        // The order matters: mayDelete explains a refusal before the cursor moves, and FindRow
        // must put the cursor on the row that Delete removes.
        if (mayDelete(key, descriptions.value(key)) && FindRow(*rs_, key)) rs_->Delete();
      } catch (const jet::Error& e) {
        ShowErrorMessage(e);
      }
    }
  }
  // Nothing takes the place of what went: the next Delete acts only on a datum chosen anew.
  Reload(setup_.listSql, Choice::None);
}

// Stops at the first reference that holds the row, so the user sees one reason even if several
// apply. Without an open database it refuses silently.
bool ReferenceListWindow::mayDelete(long long key, const QString& description) {
  const auto& db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return false;
  for (const Setup::Reference& ref : setup_.references) {
    const auto counted = db->QueryNative(ref.countSql, {jet::Value(key)});
    long long rows = counted.isEmpty() || counted.first().isEmpty() ? 0 : counted.first().first().toLong();
    // The setting is asked only when the query counted nothing; a match then counts as one row, so
    // the message text receives 1.
    if (rows <= 0 && ref.setting && ref.setting(key)) rows = 1;
    if (rows <= 0) continue;
    ui::ShowMessage(ref.text(description, rows), ui::Icon::Exclamation);
    return false;
  }
  return true;
}

}  // namespace bw
