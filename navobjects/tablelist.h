#pragma once
// The list windows over one table (groups, types, waypoints, and later routes and zones):
// a sorted list of the rows' descriptions with New, Edit and Delete and sometimes a fourth
// button, and a small modal dialog that carries one row through a result record. The
// pattern lives here once; each window gives only its query, its dialog and its messages.
//
// The list is a view over a model that fetches rows as they are shown, so a table of
// 100 000 rows opens at once. Every command finds its row again by the entry text (the
// description is unique) through a query of its own and acts on that row only.
#include <QAbstractListModel>
#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "texts/waypoint_texts.h"

class QLineEdit;
class QListView;
class QPushButton;

namespace bw::jet {
class Database;
class Recordset;
class Value;
}  // namespace bw::jet

namespace bw::navobjects {

// One column of a query's rows, fetched in batches as the view asks for them.
class TableListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  static constexpr int kBatch = 256;
  explicit TableListModel(QObject* parent = nullptr);
  // Runs `engineSql` (the program's dialect) and shows its column `column`. A query that
  // fails gives an empty list and its error (0 when none).
  void setQuery(std::shared_ptr<jet::Database> db, const QString& engineSql, const QString& column);
  long lastError() const { return lastError_; }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QString entry(int row) const { return row >= 0 && row < rows_.size() ? rows_[row] : QString(); }

 private:
  QStringList fetch(int offset) const;
  std::shared_ptr<jet::Database> db_;
  QString sql_;
  QStringList rows_;
  bool atEnd_ = true;
  long lastError_ = 0;
};

struct DescriptionResult;

// Rows of another table that point at a row of this one, by one of its columns. A row
// that such rows still point at is not deleted: they would be left holding a key that
// names nothing, and every selection that joins the two would lose them.
struct RowReference {
  QString countSql;   // native SQL counting the rows that point at the key ?1
  QString keyColumn;  // the column of this table's row whose value they hold
  // Why the row stays: its entry text and how many rows use it.
  std::function<QString(const QString& entry, long long rows)> text;
};

// Runs a reference's count for one key on the main database; 0 when nothing answers.
long long CountReferencingRows(const QString& countSql, const jet::Value& key);
// The references of a waypoint: the routes that hold it.
RowReference WaypointRouteReference();

// The common list window.
class TableListWindow : public QWidget {
  Q_OBJECT
 public:
  struct Setup {
    QString name;         // objectName, the window's name
    QString table;        // the table the rows live in
    QString entryColumn;  // the column shown and looked up ("description")
    int helpTopic = 0;
    QString fourthButton;                       // empty: no Command4
    QStringList menus;                          // main-window menu items disabled while the window is open
    QString duplicateMessage;                   // shown for error 3022 on New and Edit
    std::vector<RowReference> references = {};  // what keeps a row from being deleted
  };
  ~TableListWindow() override;

  // Commands, public so that tests and the menus drive them as a user does.
  virtual void Command1_Click() = 0;  // New
  virtual void Command2_Click() = 0;  // Edit
  virtual void Command3_Click();      // Delete
  virtual void Command4_Click() {}

  // The list query, run again by every refill.
  virtual QString listQuery() const = 0;
  // Rebuilds the list from the table: the first entry becomes current and selected alone,
  // or, when the entry acted on is gone, none does and the keyboard rests in the list.
  enum class RefillChoice { First, None };
  void Refill(RefillChoice choice = RefillChoice::First);
  // The entry a command acted on is gone (deleted here or elsewhere): refilled, nothing chosen.
  void entryGone();
  // The current entry's text (what Edit and the fourth button act on); empty when none.
  QString currentEntry() const;
  // The selected entries' texts, top down (what Delete acts on).
  QStringList selectedEntries() const;

  QListView* List1() const { return list_; }
  TableListModel* model() const { return model_; }
  const Setup& setup() const { return setup_; }

 protected:
  TableListWindow(Setup setup, QWidget* parent);
  // Call at the end of the subclass's constructor: texts set, list filled.
  void Load();
  // The one row of the table whose entry column names `entry` (jet::NameCriterion), the
  // one spelt exactly so first, or null when none matches; a failing query is reported and gives null.
  std::unique_ptr<jet::Recordset> findRow(const QString& entry) const;
  // An updatable recordset without rows, for adding a row.
  std::unique_ptr<jet::Recordset> openForAdding() const;
  // Whether Delete may remove this row: not while rows of the setup's references point at
  // it, which is said with the number of rows; a window may add its own conditions.
  virtual bool mayDelete(const QString& entry, jet::Recordset& row);
  // What a Delete does after its rows are gone (re-opening the shared selections).
  virtual void afterDelete() {}
  // Unload: the window's own last steps, before the menus are enabled again.
  virtual void unloadSteps() {}
  // Sets the texts (the window's text procedure).
  virtual void setTexts() = 0;
  // "No record selected" and false when the list has no current entry.
  bool requireCurrent() const;
  // Whether a row already carries `text`, compared without regard to the case of any
  // letter (jet::NameTaken). `current` is the edited row's text (empty for a new row);
  // keeping it is never a clash. Says so with the duplicate message.
  bool entryTaken(const QString& text, const QString& current) const;
  // Saves the added or edited row unless its entry is taken (`current` as for entryTaken);
  // reports 3022 with the duplicate message and other errors with the error box. False
  // when nothing was stored.
  bool saveRow(jet::Recordset& rs, const QString& current = QString()) const;
  // Adds a row: `fill` sets its fields, the creation time is stamped and the row saved.
  // Edits `rs` the same way. A field that cannot be stored cancels the row; every failure
  // is reported as saveRow reports it.
  void addRow(const std::function<void(jet::Recordset&)>& fill);
  void editRow(jet::Recordset& rs, const std::function<void(jet::Recordset&)>& fill);
  // New and Edit of a list over one description: `dialog` asks on `result`; an edited
  // description goes into the row through `store` (empty: editRow with its duplicate check).
  void newDescription(DescriptionResult& result, const std::function<void(DescriptionResult&)>& dialog);
  void editDescription(DescriptionResult& result, const std::function<void(DescriptionResult&)>& dialog,
                       const std::function<void(jet::Recordset&)>& store = {});
  void closeEvent(QCloseEvent* e) override;
  // The last steps, once, whether the window is closed or destroyed; every subclass's
  // destructor calls it so that its own unloadSteps run.
  void Unload();

  Setup setup_;
  QListView* list_ = nullptr;
  TableListModel* model_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QPushButton* Command2_ = nullptr;
  QPushButton* Command3_ = nullptr;
  QPushButton* Command4_ = nullptr;
  bool unloaded_ = false;
};

// Field behaviour shared by the edit dialogs: the whole text selected on focus, the
// apostrophe and the double quote refused in a description, the on-screen keyboard (or
// number pad) on a double-click.
enum class FieldKind { Description, Number, Text };
void InstallFieldBehaviour(QLineEdit* field, FieldKind kind);

// How a window of this folder shows another window of the program by name (set by the
// main window; without it nothing is shown).
void SetWindowShower(std::function<void(const QString&)> show);
void ShowProgramWindow(const QString& name);

// Help: gives the window its topic.
void SetWindowHelp(QWidget* window, int topic);

// ---- The waypoint groups: list window and its dialog ----
struct DescriptionResult {
  QString description;
  QString filenaam;  // the types window's icon file
  bool cancel = false;
};

// The small modal edit dialog of a list over one description: a field of 50 characters
// with Ok and Cancel. Ok refuses an empty description; the answer goes to `description`
// and `cancel`, which the list window owns.
class DescriptionDialog : public QDialog {
  Q_OBJECT
 public:
  DescriptionDialog(const QString& name, int widthTwips, int helpTopic, void (*setTexts)(QWidget*),
                    QString& description, bool& cancel, QWidget* parent);
  void Command1_Click();
  QLineEdit* description() const { return description_; }

 private:
  QString& result_;
  bool& cancel_;
  QLineEdit* description_ = nullptr;
};

class gpsegrp : public DescriptionDialog {
  Q_OBJECT
 public:
  gpsegrp(DescriptionResult& result, QWidget* parent = nullptr);
};

class gpsgrp : public TableListWindow {
  Q_OBJECT
 public:
  explicit gpsgrp(QWidget* parent = nullptr);
  ~gpsgrp() override;
  void Command1_Click() override;
  void Command2_Click() override;
  void Command4_Click() override;
  QString listQuery() const override;
  DescriptionResult result;
  // Shows the dialog on the result record; tests replace it to answer without a dialog.
  std::function<void(DescriptionResult&)> showDialog;

 protected:
  void afterDelete() override;
  void setTexts() override;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpsegrp;
using navobjects::gpsgrp;
using navobjects::SetTexts_gpsegrp;
using navobjects::SetTexts_gpsgrp;
}  // namespace bw
