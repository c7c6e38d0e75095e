/*
 * Lets the user list, add, edit and delete the named rows of a database table, with a list window
 * that each subclass sets up for its own table. The list holds only entry texts, read in pages, so
 * every edit or delete first finds the row again by its text. Changes pass through one save path
 * that refuses duplicate names and cancels the pending row on failure, after which the list is
 * read anew. Load belongs at the end of a subclass's constructor and Unload in its destructor. The
 * description dialog and the input field behaviour used with these windows are here too.
 */
#include "navobjects/tablelist.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "geodesy/windowfields.h"
#include "navobjects/waypointrows.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/dialect.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/keypads/keypads.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/inuse_texts.h"

namespace bw::navobjects {

namespace {

// Twips per pixel. The divisions are whole-number ones and drop the remainder: a button 1188 twips
// wide becomes 79 pixels.
constexpr int kTwip = 15;
// The list windows loaded now, so that closing one leaves a menu item disabled while
// another open window still holds it (a list window opened from another one's button).
std::vector<const TableListWindow*>& loadedWindows() {
  // The pointers are not owned. Load adds a window and Unload takes it out, so Unload must have
  // run before the window is destroyed, or a dead pointer would stay here.
  static std::vector<const TableListWindow*> w;
  return w;
}

// Holds the function that opens a program window by name. While it is empty, ShowProgramWindow
// does nothing.
std::function<void(const QString&)>& shower() {
  static std::function<void(const QString&)> s;
  return s;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(left / kTwip, top / kTwip, 1188 / kTwip, 348 / kTwip);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- model

TableListModel::TableListModel(QObject* parent) : QAbstractListModel(parent) {}

// Replaces the query and reads its first page. A jet::Error is caught here and leaves an empty
// list with its number in lastError_, so the reset that was begun is also ended.
void TableListModel::setQuery(std::shared_ptr<jet::Database> db, const QString& engineSql, const QString& column) {
  beginResetModel();
  db_ = std::move(db);
  rows_.clear();
  lastError_ = 0;
  atEnd_ = true;
  sql_.clear();
  try {
    // The window's query, in the dialect, wrapped so that rows come in pages.
    sql_ = QStringLiteral("SELECT %1 FROM (%2) LIMIT ?1 OFFSET ?2")
               .arg(jet::QuoteName(column), jet::TranslateSql(engineSql));
    atEnd_ = false;
    rows_ = fetch(0);
    // A short page proves the end, a full one does not. If the query has exactly kBatch rows,
    // atEnd_ stays false and the next fetchMore gets an empty page and sets it.
    atEnd_ = rows_.size() < kBatch;
  } catch (const jet::Error& e) {
    lastError_ = e.number;
    rows_.clear();
    atEnd_ = true;
  }
  endResetModel();
}

// Binds the page size to ?1 and the number of rows to pass over to ?2. A row without columns still
// adds an empty text, so that the size of rows_ stays the right offset for the next page.
QStringList TableListModel::fetch(int offset) const {
  QStringList out;
  if (!db_ || sql_.isEmpty()) return out;
  for (const auto& row : db_->QueryNative(sql_, {jet::Value(kBatch), jet::Value(offset)}))
    out << (row.isEmpty() ? QString() : row.first().toString());
  return out;
}

// Counts the rows fetched so far, not all that the query would give. The list is flat, so a valid
// parent has no children.
int TableListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant TableListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return rows_[index.row()];
  return {};
}

bool TableListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !atEnd_; }

void TableListModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || atEnd_) return;
  QStringList more;
  try {
    // On a failure `more` stays empty, so atEnd_ becomes true below: the rows already shown remain
    // and the view stops asking for further ones.
    more = fetch(int(rows_.size()));
  } catch (const jet::Error& e) {
    lastError_ = e.number;
  }
  atEnd_ = more.size() < kBatch;
  if (more.isEmpty()) return;
  // The last row number is inclusive: with 100 rows held and 40 fetched, rows 100 to 139 are
  // announced. This must come before rows_ grows.
  beginInsertRows({}, int(rows_.size()), int(rows_.size() + more.size() - 1));
  rows_ += more;
  endInsertRows();
}

// ---------------------------------------------------------------- list window

TableListWindow::TableListWindow(Setup setup, QWidget* parent) : QWidget(parent), setup_(std::move(setup)) {
  setObjectName(setup_.name);
  setFixedSize(3840 / kTwip, 3120 / kTwip);
  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("List1"));
  list_->setGeometry(84 / kTwip, 84 / kTwip, 2448 / kTwip, 2790 / kTwip);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setUniformItemSizes(true);
  model_ = new TableListModel(this);
  list_->setModel(model_);
  const auto& t = shared().texts;
  Command1_ = button(this, "Command1", t.WordNew, 2604, 84);
  Command2_ = button(this, "Command2", t.WordEdit, 2604, 504);
  Command3_ = button(this, "Command3", t.WordDelete, 2604, 924);
  if (!setup_.fourthButton.isEmpty()) Command4_ = button(this, "Command4", setup_.fourthButton, 2604, 1680);
  connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
  if (Command4_) connect(Command4_, &QPushButton::clicked, this, [this] { Command4_Click(); });
  // A double-click on an entry does the same as the Edit button.
  connect(list_, &QListView::doubleClicked, this, [this] { Command2_Click(); });
  // New, Edit and Delete: none of them is pressed by Enter or Esc.
  ui::SetWindowButtons(this, nullptr, nullptr);
}

TableListWindow::~TableListWindow() = default;

// Not called from this class's constructor, because setTexts and listQuery are the subclass's:
// during the base constructor a virtual call would not reach them.
void TableListWindow::Load() {
  loadedWindows().push_back(this);
  SetWindowHelp(this, setup_.helpTopic);
  for (const QString& m : setup_.menus) shared().mainwin.menu(m).enabled = false;
  setTexts();
  Refill();
}

// Runs the query again from its first page, so entry texts and row numbers taken before may no
// longer fit. With None nothing is chosen afterwards; otherwise the first entry is, if there is
// one.
void TableListWindow::Refill(RefillChoice choice) {
  model_->setQuery(shared().db.MainDb, listQuery(), setup_.entryColumn);
  list_->selectionModel()->clearSelection();
  if (choice == RefillChoice::None)
    ui::ChosenItemGone(list_);
  else if (model_->rowCount() > 0)
    list_->selectionModel()->setCurrentIndex(model_->index(0), QItemSelectionModel::ClearAndSelect);
  else
    list_->selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
}

// For an entry whose row could not be fetched: the list is read anew with nothing chosen, so that
// the next click cannot fall on a different entry.
void TableListWindow::entryGone() { Refill(RefillChoice::None); }

// An empty text means that nothing is chosen, so the callers run requireCurrent first.
QString TableListWindow::currentEntry() const {
  const int row = ui::ChosenRow(list_);
  return row >= 0 ? model_->entry(row) : QString();
}

QStringList TableListWindow::selectedEntries() const {
  QStringList out;
  for (int row : ui::ChosenRows(list_)) out << model_->entry(row);
  return out;
}

bool TableListWindow::requireCurrent() const {
  if (ui::ChosenRow(list_) >= 0) return true;
  ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
  return false;
}

// Null stands for no database, no such row or a failed query, and only the last has shown a
// message. Otherwise the caller owns the recordset and can edit or delete its current row.
std::unique_ptr<jet::Recordset> TableListWindow::findRow(const QString& entry) const {
  const auto& db = shared().db.MainDb;
  if (!db) return nullptr;
  try {
    // The row spelt as the entry first: another program may have left two rows whose
    // names differ only in the case of a letter, and each entry must act on its own row.
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE %2").arg(setup_.table, jet::NameCriterion(setup_.entryColumn, entry)));
    if (rs->Eof()) return nullptr;
    jet::FindFirstByName(*rs, setup_.entryColumn, entry);
    return rs;
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return nullptr;
  }
}

std::unique_ptr<jet::Recordset> TableListWindow::openForAdding() const {
  const auto& db = shared().db.MainDb;
  if (!db) return nullptr;
  // The condition is never true, so the recordset has the table's columns but no rows, which is
  // enough for AddNew. A failing open is passed on to addRow, which reports it.
  return db->OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(setup_.table));
}

// True means "do not save", and the user has then already seen a message. A failed check counts as
// taken too, so that no name is stored unchecked. `current` is the stored name of an edited row,
// empty for a new one.
bool TableListWindow::entryTaken(const QString& text, const QString& current) const {
  // An edit that keeps the name (its case aside) makes no clash that was not there.
  if (!current.isEmpty() && jet::SameName(current, text)) return false;
  const auto& db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return false;
  try {
    if (!jet::NameTaken(*db, setup_.table, setup_.entryColumn, text)) return false;
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return true;
  }
  ui::ShowMessage(setup_.duplicateMessage, ui::Icon::Exclamation);
  return true;
}

// Expects a row begun with AddNew or Edit and already filled, because the name to check is read
// from its field. Each failure cancels the pending row and returns false; true means that the row
// was stored.
bool TableListWindow::saveRow(jet::Recordset& rs, const QString& current) const {
  try {
    // The index folds A-Z only: a name that differs from a stored one in the case of
    // another letter is refused here, as the index refuses the others.
    if (entryTaken(rs.Field(setup_.entryColumn).toString(), current)) {
      rs.CancelUpdate();
      return false;
    }
    rs.Update();
    return true;
  } catch (const jet::Error& e) {
    rs.CancelUpdate();
    ReportSaveError(e, setup_.duplicateMessage);
    return false;
  }
}

namespace {

// A row half filled is never saved: a field that cannot be stored cancels it.
void fillOrCancel(jet::Recordset& rs, const std::function<void()>& fill) {
  try {
    fill();
  } catch (...) {
    rs.CancelUpdate();
    // Passed on so that addRow or editRow, which called this, can report a jet::Error.
    throw;
  }
}

}  // namespace

void TableListWindow::addRow(const std::function<void(jet::Recordset&)>& fill) {
  try {
    auto rs = openForAdding();
    if (!rs) return;
    rs->AddNew();
    fillOrCancel(*rs, [&] {
      fill(*rs);
      // Set after the caller's fields, so the creation time is the one that counts even if `fill`
      // wrote that field.
      rs->SetField(QStringLiteral("created"), jet::Value::Now());
    });
    saveRow(*rs);
  } catch (const jet::Error& e) {
    ReportSaveError(e, setup_.duplicateMessage);
  }
}

void TableListWindow::editRow(jet::Recordset& rs, const std::function<void(jet::Recordset&)>& fill) {
  try {
    // Read before Edit and `fill` change the field: saveRow needs the stored name to tell a kept
    // name from a new one.
    const QString current = rs.Field(setup_.entryColumn).toString();
    rs.Edit();
    fillOrCancel(rs, [&] { fill(rs); });
    saveRow(rs, current);
  } catch (const jet::Error& e) {
    ReportSaveError(e, setup_.duplicateMessage);
  }
}

// The statement takes the key as ?1 and gives the count in its first column. Without an open
// database the result is 0, which looks the same as "not referenced", so mayDelete tests the
// database itself. Query errors go to the caller.
long long CountReferencingRows(const QString& countSql, const jet::Value& key) {
  const auto& db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return 0;
  const auto counted = db->QueryNative(countSql, {key});
  return counted.isEmpty() || counted.first().isEmpty() ? 0 : counted.first().first().toLong();
}

// Counts routes, not points: a waypoint used twice in one route and once in another gives 2.
RowReference WaypointRouteReference() {
  // Points left over from a route that is gone hold nothing back.
  return {QStringLiteral("SELECT COUNT(DISTINCT p.route) FROM \"Route points\" p JOIN Routes r ON r.route = p.route "
                         "WHERE p.Waypoint = ?1"),
          QStringLiteral("Waypoint"), &WaypointInRoutesText};
}

// `row` must stand on the row of `entry`, as its key field is read for each reference. The first
// reference that finds rows shows its text and refuses; later ones are not looked at.
bool TableListWindow::mayDelete(const QString& entry, jet::Recordset& row) {
  if (setup_.references.empty()) return true;
  const auto& db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return false;
  for (const RowReference& ref : setup_.references) {
    const long long rows = CountReferencingRows(ref.countSql, row.Field(ref.keyColumn));
    if (rows == 0) continue;
    ui::ShowMessage(ref.text(entry, rows), ui::Icon::Exclamation);
    return false;
  }
  return true;
}

void TableListWindow::Command3_Click() {
  // The texts are copied before the question and before any row goes, so the loop does not depend
  // on the selection.
  const QStringList entries = selectedEntries();
  const auto& t = shared().texts;
  if (entries.isEmpty()) {
    ui::ShowMessage(t.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  const QString question = entries.size() == 1 ? t.MsgAreYouSureYouWant + entries.first() : t.MsgAreYouSureYouWant2;
  if (ui::ShowMessage(question, ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
  for (const QString& entry : entries) {
    // An entry whose row is gone meanwhile is passed over: nothing else may be deleted.
    auto rs = findRow(entry);
    if (!rs) continue;
    // Caught per entry: one that is in use or fails to delete shows its message, and the loop goes
    // on with the rest.
    try {
      if (!mayDelete(entry, *rs)) continue;
      rs->Delete();
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  // Runs after the whole loop, even if every entry was refused.
  afterDelete();
  // Nothing takes the place of what went: the next Delete acts only on an entry chosen anew.
  Refill(RefillChoice::None);
}

void TableListWindow::Unload() {
  // Closing the window and destroying it both lead here, and the steps must run only once.
  if (unloaded_) return;
  unloaded_ = true;
  unloadSteps();
  auto& loaded = loadedWindows();
  // The window takes itself out before the menus are checked, or it would count as still holding
  // its own items. If two open windows name the same item, it is enabled only when the second one
  // unloads.
  loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
  for (const QString& m : setup_.menus) {
    const bool held = std::any_of(loaded.begin(), loaded.end(),
                                  [&m](const TableListWindow* w) { return w->setup().menus.contains(m); });
    if (!held) shared().mainwin.menu(m).enabled = true;
  }
}

void TableListWindow::closeEvent(QCloseEvent* e) {
  Unload();
  QWidget::closeEvent(e);
}

// ---------------------------------------------------------------- field behaviour

namespace {

// The field is this object's parent, so the filter is deleted together with the field it points
// to.
class FieldFilter : public QObject {
 public:
  FieldFilter(QLineEdit* field, FieldKind kind) : QObject(field), field_(field), kind_(kind) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_) return false;
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        SelectAllOnEntry(field_, event);
        break;
      case QEvent::KeyPress: {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Returning true swallows the key, so neither quote character can be typed into a
        // description. Number fields let it through to their own handling.
        if (kind_ == FieldKind::Description && (typed == QLatin1String("'") || typed == QLatin1String("\"")))
          return true;
        break;
      }
      case QEvent::MouseButtonDblClick:
        if (kind_ == FieldKind::Number)
          OpenNumberPad(field_);
        else
          OpenKeyboard(field_);
        // Swallowed, so the field does not also act on the double-click itself. The focus events
        // above are passed on, since the field still needs them.
        return true;
      default:
        break;
    }
    return false;
  }

 private:
  QLineEdit* field_;
  FieldKind kind_;
};

}  // namespace

void InstallFieldBehaviour(QLineEdit* field, FieldKind kind) {
  if (field) field->installEventFilter(new FieldFilter(field, kind));
}

void SetWindowShower(std::function<void(const QString&)> show) { shower() = std::move(show); }
void ShowProgramWindow(const QString& name) {
  if (shower()) shower()(name);
}

void SetWindowHelp(QWidget* window, int topic) { SetHelpContext(window, topic); }

// ---------------------------------------------------------------- groups

DescriptionDialog::DescriptionDialog(const QString& name, int widthTwips, int helpTopic, void (*setTexts)(QWidget*),
                                     QString& description, bool& cancel, QWidget* parent)
    : QDialog(parent), result_(description), cancel_(cancel) {
  // result_ and cancel_ refer to the caller's variables, so these must outlive the dialog.
  setObjectName(name);
  setFixedSize(widthTwips / kTwip, 1095 / kTwip + 30);
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("Label1"));
  label->setGeometry(8, 8, 90, 22);
  description_ = new QLineEdit(this);
  description_->setObjectName(QStringLiteral("description"));
  description_->setMaxLength(50);
  // A width of 4995 twips gives a dialog of 333 pixels and a field of 220, which starts at 100 and
  // leaves 13 free on the right.
  description_->setGeometry(100, 8, widthTwips / kTwip - 113, 22);
  InstallFieldBehaviour(description_, FieldKind::Description);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setGeometry(8, 40, 80, 24);
  auto* cancelButton = new QPushButton(this);
  cancelButton->setObjectName(QStringLiteral("Command2"));
  cancelButton->setGeometry(96, 40, 80, 24);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  SetWindowHelp(this, helpTopic);
  setTexts(this);
  ui::SetWindowButtons(this, ok, cancelButton);
  description_->setText(result_);
  // Cancelled until proven otherwise: only an accepted Command1_Click clears it, so closing the
  // dialog in another way changes nothing.
  cancel_ = true;
}

void DescriptionDialog::Command1_Click() {
  if (description_->text().isEmpty()) {
    ui::ShowMessage(shared().texts.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    description_->setFocus();
    return;
  }
  result_ = description_->text();
  cancel_ = false;
  accept();
}

// `result` is reset before the dialog, so text from an earlier call cannot return and a dialog
// that sets nothing adds no row. The list is refilled even when addRow refused the row.
void TableListWindow::newDescription(DescriptionResult& result, const std::function<void(DescriptionResult&)>& dialog) {
  result.description.clear();
  result.cancel = true;
  dialog(result);
  if (result.cancel) return;
  addRow([&](jet::Recordset& rs) { rs.SetField(QStringLiteral("description"), result.description); });
  Refill();
}

// The row is found before the dialog opens, to supply its text, and the same recordset is held
// until the save.
void TableListWindow::editDescription(DescriptionResult& result, const std::function<void(DescriptionResult&)>& dialog,
                                      const std::function<void(jet::Recordset&)>& store) {
  if (!requireCurrent()) return;
  auto rs = findRow(currentEntry());
  if (!rs) {
    entryGone();
    return;
  }
  result.description = rs->Field(QStringLiteral("description")).toString();
  result.cancel = true;
  dialog(result);
  if (result.cancel) return;
  // A given `store` takes the place of editRow, so it has to begin, save and report the edit
  // itself.
  if (store)
    store(*rs);
  else
    editRow(*rs, [&](jet::Recordset& r) { r.SetField(QStringLiteral("description"), result.description); });
  Refill();
}

gpsegrp::gpsegrp(DescriptionResult& result, QWidget* parent)
    : DescriptionDialog(QStringLiteral("gpsegrp"), 4995, 1003, &SetTexts_gpsegrp, result.description, result.cancel,
                        parent) {}

// Sets up the list for waypoint groups. The one reference counts the waypoints that carry the
// group's number, so a group is not deleted while it has any. Load comes last because it calls
// this class's overrides.
gpsgrp::gpsgrp(QWidget* parent)
    : TableListWindow({QStringLiteral("gpsgrp"),
                       QStringLiteral("Waypoint groups"),
                       QStringLiteral("description"),
                       1003,
                       QStringLiteral("&Waypoints"),
                       {QStringLiteral("wp_groups")},
                       shared().texts.MsgGroupAlreadyExists,
                       {{QStringLiteral("SELECT COUNT(*) FROM Waypoints WHERE \"Group\" = ?1"), QStringLiteral("Group"),
                         &WaypointGroupInUseText}}},
                      parent) {
  showDialog = [this](DescriptionResult& r) {
    gpsegrp d(r, this);
    // Blocks until the dialog closes, so `r` is final when the function returns to newDescription
    // or editDescription.
    d.exec();
  };
  Load();
}

// Unload is called here, while this class's part of the object still exists. After a normal close
// it does nothing more.
gpsgrp::~gpsgrp() { Unload(); }

QString gpsgrp::listQuery() const { return QStringLiteral("SELECT * FROM [Waypoint groups] OrdER BY description"); }

void gpsgrp::setTexts() { SetTexts_gpsgrp(this); }

void gpsgrp::Command1_Click() { newDescription(result, showDialog); }

void gpsgrp::Command2_Click() { editDescription(result, showDialog); }

void gpsgrp::afterDelete() {
  ReopenWaypointSelection();
  ReopenRouteSelection();
}

void gpsgrp::Command4_Click() {
  if (!requireCurrent()) return;
  auto rs = findRow(currentEntry());
  if (!rs) {
    entryGone();
    return;
  }
  // Set before the window is asked for, so that the group number is already in place when it
  // opens.
  shared().waypointlists.WaypointListGroup = int32_t(rs->Field(QStringLiteral("Group")).toLong());
  ShowProgramWindow(QStringLiteral("gpswps"));
  // With its frame, as its close box closes it.
  CloseChildWindow(this);
}

}  // namespace bw::navobjects
