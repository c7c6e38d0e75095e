#pragma once
// A dynaset: the rows of a table or an SQL text, fixed when it is opened (or requeried),
// whose values follow later edits of those rows by anyone, and through which the rows of
// its table can be found, added, edited and deleted.
//
// Navigation as the engine did it: after opening, the first row is current (Bof and Eof
// both true when there is none); MoveNext past the last row gives Eof; moving further,
// or MoveFirst/MoveLast on an empty recordset, or reading a field without a current row
// throws 3021. AddNew fills the automatic number at once, so the new key can be read
// before Update; after Update the row that was current before AddNew stays current and
// the new row is added to the recordset (LastModified positions on it). Moving away
// during AddNew or Edit drops the unsaved changes.
//
// Recordsets over one table, and over joins whose columns all come from one table, can
// be updated; other SQL texts give read-only recordsets (3027 on AddNew/Edit/Delete).
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

namespace bw::jet {

class Recordset {
 public:
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  bool Bof() const;
  bool Eof() const;
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();

  // Criteria are SQL expressions in the engine's dialect over this recordset's fields,
  // such as "description = " + SqlQuote(text). FindFirst/FindLast search the whole
  // recordset, FindNext/FindPrevious from the current row on. Without a match the current
  // row stays where it was and NoMatch() is true.
  void FindFirst(const QString& criterion);
  void FindNext(const QString& criterion);
  void FindLast(const QString& criterion);
  void FindPrevious(const QString& criterion);
  bool NoMatch() const { return noMatch_; }

  void AddNew();
  void Edit();
  void Update();  // 3020 without AddNew or Edit
  void CancelUpdate();
  void Delete();  // the current row; it stays current (as deleted) until a move
  enum class EditMode { None, Edit, Add };
  EditMode editMode() const { return editMode_; }

  long RecordCount() const;
  bool Updatable() const { return !tables_.isEmpty(); }

  // Fields by name without regard to case ("Table.column" picks one of two equal names
  // of a join). 3265 for an unknown name.
  Value Field(const QString& name);
  Value Field(int index);
  void SetField(const QString& name, const Value& value);
  int FieldCount() const { return columns_.size(); }
  QString FieldName(int index) const;
  int FieldIndex(const QString& name) const;  // -1 when none

  // A bookmark is the position of a row; the one of the last row added or changed.
  int Bookmark();
  void SetBookmark(int bookmark);
  int LastModified() const { return lastModified_; }

  void Requery();
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

 private:
  friend class Database;
  Recordset(std::shared_ptr<Database> db, QString sourceText, QString sqliteSql);

  struct Column {
    QString name;
    QString table;   // origin table, empty for an expression
    QString origin;  // origin column
    FieldType type = FieldType::Memo;
    bool typed = false;  // type known from the declaration
    int size = 0;
    int tableIndex = -1;  // into tables_
  };
  struct Table {
    QString name;
    QString rowidColumn;    // the column that is the table's rowid, empty when none
    QString counterColumn;  // the automatic number, empty when none
    int ridField = -1;      // field holding the rowid when none is selected in front
  };
  struct Row {
    int id = 0;
    QVector<Value> values;
    QVector<qint64> rowids;  // one per entry of tables_
  };

  void CheckOpen() const;
  void Prepare();
  void Load(std::vector<Row>* rows);
  void EnsureFresh();
  void LeaveEdit();
  Row& CurrentRow();
  void Find(const QString& criterion, int start, int step);
  int ResolveField(const QString& name) const;
  Value Coerce(const Column& col, const Value& value) const;
  bool RefetchRow(Row& row);

  std::shared_ptr<Database> db_;
  QString source_;
  QString sql_;       // translated, as given
  QString loadSql_;   // with the rowid columns in front
  int ridCount_ = 0;  // number of rowid columns in front of the fields
  QVector<Column> columns_;
  QHash<QString, int> byName_;
  QList<Table> tables_;
  std::vector<Row> rows_;
  int pos_ = -1;  // -1 before the first row; rows_.size() after the last
  bool currentDeleted_ = false;
  bool noMatch_ = false;
  int lastModified_ = -1;
  int nextId_ = 1;
  QVector<Value> defaults_;
  quint64 seen_ = 0;
  EditMode editMode_ = EditMode::None;
  Row buffer_;
  QVector<bool> changed_;
  // Statement texts built once per column set: a row added or refetched per call must not
  // rebuild and re-quote its SQL.
  mutable QHash<QString, int> resolved_;
  QString refetchSql_;
  QVector<bool> insertMask_;
  QString insertSql_;
  QList<int> insertColumns_;
};

}  // namespace bw::jet
