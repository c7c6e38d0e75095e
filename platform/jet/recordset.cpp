/*
 * Runs a translated query, keeps its rows in memory and writes changes back to the tables by
 * rowid. The constructor first works out the columns, the tables that can be written to and the
 * load statement, and then reads the rows. Reads, moves and searches first compare the database's
 * change counter with the one last seen, and merge in newer values when they differ. AddNew and
 * Edit fill a separate buffer, which SetField alters and Update turns into SQL; moving or
 * searching throws the buffer away. The current row is an index into the list plus a flag for a
 * deleted row, and the two must be read together.
 */
#include "platform/jet/recordset.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>
#include <map>

#include "platform/jet/dialect.h"

namespace bw::jet {

namespace {

bool IsTextType(FieldType t) { return t == FieldType::Text || t == FieldType::Memo; }

QString RidAlias(int k) { return QStringLiteral("bw_rid%1").arg(k); }

}  // namespace

Recordset::Recordset(std::shared_ptr<Database> db, QString sourceText, QString sqliteSql)
    : db_(std::move(db)), source_(std::move(sourceText)), sql_(std::move(sqliteSql)) {
  // Load depends on the columns, tables and load statement that Prepare sets up, so the order is
  // fixed.
  Prepare();
  Load(&rows_);
  // Position 0 also serves an empty result: Bof and Eof test for an empty list first, so both are
  // true then.
  pos_ = 0;
}

Recordset::~Recordset() = default;

// Covers both a recordset that was closed itself, where the pointer is empty, and one whose
// database was closed underneath it.
void Recordset::CheckOpen() const {
  if (!db_ || !db_->IsOpen()) Raise(err::ObjectClosed);
}

// Compiles the query once just to read its column metadata, decides which tables can be written
// to, and builds the statement that Load will run. Each statement goes back through Release
// together with the cached flag it was obtained with, also before an error is raised.
void Recordset::Prepare() {
  bool cached = false;
  sqlite3_stmt* stmt = db_->Prepare(sql_, &cached);
  const int n = sqlite3_column_count(stmt);
  // A statement without result columns is not a query and cannot give rows.
  if (n == 0) {
    db_->Release(stmt, cached);
    Raise(err::InvalidArgument, source_);
  }
  columns_.clear();
  for (int i = 0; i < n; ++i) {
    Column c;
    c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
    // SQLite gives no table, origin or declared type for an expression such as a sum. Such a
    // column stays untyped, belongs to no table and can be read but not set.
    if (const char* t = sqlite3_column_table_name(stmt, i)) c.table = QString::fromUtf8(t);
    if (const char* o = sqlite3_column_origin_name(stmt, i)) c.origin = QString::fromUtf8(o);
    if (const char* d = sqlite3_column_decltype(stmt, i)) {
      c.typed = true;
      c.type = FieldTypeFromDecl(QString::fromUtf8(d), &c.size);
    }
    columns_.append(c);
  }
  db_->Release(stmt, cached);

  // Which tables the rows can be written back to.
  static const QRegularExpression readOnly(QStringLiteral("\\b(DISTINCT|UNION|INTERSECT|EXCEPT|GROUP\\s+BY)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
  tables_.clear();
  // Rows of a DISTINCT, UNION or grouped query do not stand for single table rows, so no table is
  // collected and Updatable() stays false.
  if (!readOnly.match(sql_).hasMatch()) {
    for (Column& c : columns_) {
      if (c.table.isEmpty()) continue;
      int k = -1;
      for (int j = 0; j < tables_.size(); ++j)
        if (tables_[j].name == c.table) k = j;
      if (k < 0) {
        Table t;
        t.name = c.table;
        const TableDef def = db_->CachedTableDef(c.table);
        for (const IndexDef& ix : def.indexes)
          if (ix.primary && ix.fields.size() == 1) {
            const FieldDef* f = def.field(ix.fields.first());
            if (f && (f->type == FieldType::Long || f->type == FieldType::Counter)) t.rowidColumn = f->name;
            if (f && f->type == FieldType::Counter) t.counterColumn = f->name;
          }
        tables_.append(t);
        k = tables_.size() - 1;
      }
      c.tableIndex = k;
      if (!tables_[k].counterColumn.isEmpty() && c.origin.compare(tables_[k].counterColumn, Qt::CaseInsensitive) == 0)
        c.type = FieldType::Counter;
    }
  }

  // The rowid of every table goes in front of the fields; where SQLite cannot name the
  // table (an alias), the table's own key column serves.
  ridCount_ = 0;
  loadSql_ = sql_;
  if (!tables_.isEmpty()) {
    static const QRegularExpression selectRe(QStringLiteral("^\\s*SELECT\\s"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = selectRe.match(sql_);
    bool injected = false;
    // For example, SELECT a FROM T becomes SELECT T.rowid AS bw_rid0, a FROM T, apart from
    // quoting. The fields then start at statement column ridCount_, here 1, which Load adds to
    // each field index.
    if (m.hasMatch()) {
      QStringList rids;
      for (int k = 0; k < tables_.size(); ++k)
        rids << QuoteName(tables_[k].name) + QStringLiteral(".rowid AS ") + RidAlias(k);
      const QString candidate =
          QStringLiteral("SELECT ") + rids.join(QLatin1String(", ")) + QStringLiteral(", ") + sql_.mid(m.capturedEnd());
      // Compiling the candidate is the test whether SQLite accepts these table names. On an error
      // loadSql_ remains the plain query and ridCount_ remains 0.
      try {
        bool c2 = false;
        sqlite3_stmt* s2 = db_->Prepare(candidate, &c2);
        db_->Release(s2, c2);
        loadSql_ = candidate;
        ridCount_ = tables_.size();
        injected = true;
      } catch (const Error&) {
      }
    }
    if (!injected) {
      // Without injected rowids a table stays writable only if its key column is among the
      // selected fields. With tables A and B and only B's key selected, A's columns end at -1 and
      // B's move from index 1 to 0.
      QList<Table> keep;
      for (int k = 0; k < tables_.size(); ++k) {
        Table t = tables_[k];
        for (int i = 0; i < columns_.size() && !t.rowidColumn.isEmpty(); ++i)
          if (columns_[i].tableIndex == k && columns_[i].origin.compare(t.rowidColumn, Qt::CaseInsensitive) == 0) {
            t.ridField = i;
            break;
          }
        if (t.ridField >= 0)
          keep.append(t);
        else
          for (Column& c : columns_)
            if (c.tableIndex == k) c.tableIndex = -2;  // marked: not writable
      }
      // Renumber the table indexes of the columns.
      for (Column& c : columns_) {
        if (c.tableIndex < 0) {
          c.tableIndex = -1;
          continue;
        }
        // The name must be looked up in the old list, so tables_ is replaced only after all
        // columns have been renumbered.
        const QString name = tables_[c.tableIndex].name;
        c.tableIndex = -1;
        for (int j = 0; j < keep.size(); ++j)
          if (keep[j].name == name) c.tableIndex = j;
      }
      tables_ = keep;
    }
  }

  // All these caches hold column positions or SQL text for the present columns, so they are
  // dropped whenever the columns are worked out again.
  byName_.clear();
  resolved_.clear();
  refetchSql_.clear();
  insertSql_.clear();
  insertMask_.clear();
  for (int i = 0; i < columns_.size(); ++i) {
    const QString lower = columns_[i].name.toLower();
    // When two columns share a name, the first one owns the plain name. The others remain
    // reachable as table.column, built from the origin names and not from an alias.
    if (!byName_.contains(lower)) byName_.insert(lower, i);
    if (!columns_[i].table.isEmpty()) {
      const QString qualified = (columns_[i].table + QLatin1Char('.') + columns_[i].origin).toLower();
      if (!byName_.contains(qualified)) byName_.insert(qualified, i);
    }
  }

  // Values a new row starts with.
  defaults_ = QVector<Value>(columns_.size());
  // Only the first table gets defaults, because AddNew inserts into that table alone. Each default
  // is an SQL expression evaluated here once; one that fails to evaluate or convert leaves the
  // field Null.
  if (!tables_.isEmpty()) {
    const TableDef def = db_->CachedTableDef(tables_.first().name);
    for (int i = 0; i < columns_.size(); ++i) {
      if (columns_[i].tableIndex != 0) continue;
      const FieldDef* f = def.field(columns_[i].origin);
      if (!f || f->defaultValue.isEmpty()) continue;
      try {
        const auto r = db_->QueryNative(QStringLiteral("SELECT ") + f->defaultValue);
        defaults_[i] = Coerce(columns_[i], r.value(0).value(0));
      } catch (const Error&) {
      }
    }
  }
}

// Reads all rows into a local list and hands it over only at the end, so a failing query leaves
// the caller's rows untouched. Ids keep counting upwards across loads, so a bookmark taken before
// a Requery cannot match a different row after it.
void Recordset::Load(std::vector<Row>* rows) {
  bool cached = false;
  sqlite3_stmt* stmt = db_->Prepare(loadSql_, &cached);
  std::vector<Row> result;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    Row r;
    r.id = nextId_++;
    r.values.resize(columns_.size());
    for (int i = 0; i < columns_.size(); ++i)
      r.values[i] = db_->Column(stmt, ridCount_ + i, columns_[i].type, columns_[i].typed);
    r.rowids.resize(tables_.size());
    // The rowid comes from the columns added in front or, when ridCount_ is 0, from the selected
    // key field found by Prepare.
    for (int k = 0; k < tables_.size(); ++k)
      r.rowids[k] = ridCount_ ? sqlite3_column_int64(stmt, k) : r.values[tables_[k].ridField].toLong();
    result.push_back(std::move(r));
  }
  if (rc != SQLITE_DONE) {
    // The statement must be released on the error path too, hence the catch and rethrow.
    try {
      db_->Fail(rc, loadSql_);
    } catch (...) {
      db_->Release(stmt, cached);
      throw;
    }
  }
  db_->Release(stmt, cached);
  *rows = std::move(result);
  seen_ = db_->changeCount();
}

// Reads one row again by its rowid and returns false when it is no longer there. With several
// tables, or none, it answers true without a query, so the row stays with the values it has.
// Expression columns are left as they were, since only the table's own columns are selected.
bool Recordset::RefetchRow(Row& row) {
  if (tables_.size() != 1) return true;
  if (refetchSql_.isEmpty()) {
    QStringList cols;
    for (int i = 0; i < columns_.size(); ++i)
      if (columns_[i].tableIndex == 0) cols << QuoteName(columns_[i].origin);
    if (cols.isEmpty()) return true;
    refetchSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                      .arg(cols.join(QLatin1String(", ")), QuoteName(tables_[0].name));
  }
  bool cached = false;
  sqlite3_stmt* stmt = db_->Prepare(refetchSql_, &cached);
  sqlite3_bind_int64(stmt, 1, row.rowids[0]);
  const bool found = sqlite3_step(stmt) == SQLITE_ROW;
  if (found)
    for (int i = 0, j = 0; i < columns_.size(); ++i)
      if (columns_[i].tableIndex == 0) row.values[i] = db_->Column(stmt, j++, columns_[i].type, columns_[i].typed);
  db_->Release(stmt, cached);
  return found;
}

// Rows keep their place in the recordset; their values follow what others wrote, and
// rows deleted meanwhile drop out.
void Recordset::EnsureFresh() {
  CheckOpen();
  // The usual case: nothing was written since the last look, so a read costs one comparison.
  if (seen_ == db_->changeCount()) return;
  // Without writable tables there are no rowids to match rows by, so such a recordset keeps the
  // rows it loaded until Requery.
  if (tables_.isEmpty()) {
    seen_ = db_->changeCount();
    return;
  }
  std::vector<Row> fresh;
  Load(&fresh);
  // Rows are matched by their full set of rowids. Fresh rows with no counterpart in rows_ are
  // ignored, because membership is fixed at opening. A row missing from the fresh result may
  // merely have stopped meeting the query's condition, so RefetchRow decides whether it still
  // exists.
  std::map<QVector<qint64>, int> where;
  for (int i = 0; i < static_cast<int>(fresh.size()); ++i) where.emplace(fresh[i].rowids, i);
  std::vector<Row> kept;
  kept.reserve(rows_.size());
  int newPos = -1;
  bool currentGone = false;
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    Row& r = rows_[i];
    bool alive = true;
    auto it = where.find(r.rowids);
    if (it != where.end())
      r.values = fresh[it->second].values;
    else
      alive = RefetchRow(r);
    // A deleted current row leaves the position on its successor. With rows A, B, C and B current,
    // losing B keeps A and C with position 1, which is C, and currentDeleted_ records that C has
    // not been moved to yet.
    if (i == pos_) {
      if (alive)
        newPos = static_cast<int>(kept.size());
      else
        currentGone = true, newPos = static_cast<int>(kept.size());
    }
    if (alive) kept.push_back(std::move(r));
  }
  // A position past the last row has to stay past the end of the list, even if the list became
  // shorter.
  if (pos_ >= static_cast<int>(rows_.size())) newPos = static_cast<int>(kept.size());
  if (pos_ < 0) newPos = -1;
  rows_ = std::move(kept);
  pos_ = newPos;
  if (currentGone) currentDeleted_ = true;
  seen_ = db_->changeCount();
}

void Recordset::LeaveEdit() {
  editMode_ = EditMode::None;
  buffer_ = Row();
  changed_.clear();
}

Recordset::Row& Recordset::CurrentRow() {
  EnsureFresh();
  // This test comes before the range check because the position of a deleted row already points at
  // the next one, whose values would otherwise be returned. The reference returned is good only
  // until rows_ changes.
  if (currentDeleted_) Raise(err::RecordDeleted);
  if (pos_ < 0 || pos_ >= static_cast<int>(rows_.size())) Raise(err::NoCurrentRecord);
  return rows_[pos_];
}

bool Recordset::Bof() const {
  const_cast<Recordset*>(this)->EnsureFresh();
  return rows_.empty() || pos_ < 0;
}

bool Recordset::Eof() const {
  const_cast<Recordset*>(this)->EnsureFresh();
  return rows_.empty() || pos_ >= static_cast<int>(rows_.size());
}

void Recordset::MoveFirst() {
  EnsureFresh();
  LeaveEdit();
  if (rows_.empty()) Raise(err::NoCurrentRecord);
  pos_ = 0;
  currentDeleted_ = false;
}

void Recordset::MoveLast() {
  EnsureFresh();
  LeaveEdit();
  if (rows_.empty()) Raise(err::NoCurrentRecord);
  pos_ = static_cast<int>(rows_.size()) - 1;
  currentDeleted_ = false;
}

void Recordset::MoveNext() {
  EnsureFresh();
  LeaveEdit();
  // After deleting B from A, B, C the position 1 is already C, so only the flag is cleared; one
  // more step would skip C.
  if (currentDeleted_) {  // the row after the deleted one is already in its place
    currentDeleted_ = false;
    pos_ = std::min(pos_, static_cast<int>(rows_.size()));
    return;
  }
  if (pos_ >= static_cast<int>(rows_.size()) || rows_.empty()) Raise(err::NoCurrentRecord);
  ++pos_;
}

void Recordset::MovePrevious() {
  EnsureFresh();
  LeaveEdit();
  if (currentDeleted_) {
    currentDeleted_ = false;
    // The position names the row after the deleted one, so one step back is the row before it. If
    // the first row was deleted, this gives -1, which is Bof.
    pos_ = std::max(-1, pos_ - 1);
    return;
  }
  if (pos_ < 0 || rows_.empty()) Raise(err::NoCurrentRecord);
  --pos_;
}

long Recordset::RecordCount() const {
  const_cast<Recordset*>(this)->EnsureFresh();
  return static_cast<long>(rows_.size());
}

// Maps a spelling to a column index, ignoring case, outer blanks and square brackets: "[Entry
// type]" is looked up as "entry type". Misses are remembered as -1 too, and the cache stops
// growing at 256 spellings.
int Recordset::ResolveField(const QString& name) const {
  if (auto hit = resolved_.constFind(name); hit != resolved_.constEnd()) return hit.value();
  QString key = name.trimmed().toLower();
  key.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  auto it = byName_.constFind(key);
  const int index = it == byName_.constEnd() ? -1 : it.value();
  if (resolved_.size() < 256) resolved_.insert(name, index);
  return index;
}

int Recordset::FieldIndex(const QString& name) const { return ResolveField(name); }

QString Recordset::FieldName(int index) const {
  if (index < 0 || index >= columns_.size()) Raise(err::ItemNotFound, QString::number(index));
  return columns_[index].name;
}

Value Recordset::Field(int index) {
  CheckOpen();
  if (index < 0 || index >= columns_.size()) Raise(err::ItemNotFound, QString::number(index));
  // While a row is added or edited, reads come from the buffer, so unsaved values and the reserved
  // key are visible before Update.
  if (editMode_ != EditMode::None) return buffer_.values[index];
  return CurrentRow().values[index];
}

Value Recordset::Field(const QString& name) {
  CheckOpen();
  const int i = ResolveField(name);
  if (i < 0) Raise(err::ItemNotFound, name);
  return Field(i);
}

// Converts a value to what the column may hold, or raises an error. Untyped columns take the value
// as it is, and Null becomes false in a Boolean column.
Value Recordset::Coerce(const Column& col, const Value& v) const {
  if (!col.typed) return v;
  if (v.isNull()) return col.type == FieldType::Boolean ? Value(false) : Value();
  auto number = [&]() -> double {
    if (v.kind() == Value::Kind::Text) {
      bool ok = false;
      // The conversion follows the C locale whatever the user's settings are: "3.5" is accepted,
      // "3,5" is a conversion error.
      const double d = v.toString().trimmed().toDouble(&ok);
      if (!ok) Raise(err::ConversionError);
      return d;
    }
    if (v.kind() == Value::Kind::Blob) Raise(err::ConversionError);
    return v.toDouble();
  };
  // A number column holds figures only: NaN or an infinity is refused, not stored as Null.
  auto finite = [&](double d) {
    if (!std::isfinite(d)) Raise(err::NumericOverflow);
    return d;
  };
  auto whole = [&](double lo, double hi) -> Value {
    // The range is tested after rounding, and halves go to the even neighbour in the default
    // rounding mode. For a Byte, 2.5 gives 2 and 255.4 gives 255, but 255.5 rounds to 256 and
    // overflows. The negated test refuses NaN as well.
    const double d = std::nearbyint(number());
    if (!(d >= lo && d <= hi)) Raise(err::NumericOverflow);
    return Value(static_cast<long long>(d));
  };
  switch (col.type) {
    case FieldType::Text: {
      const QString s = v.toString();
      if (col.size > 0 && s.size() > col.size) Raise(err::FieldTooSmall);
      return Value(s);
    }
    case FieldType::Memo:
      return Value(v.toString());
    case FieldType::Boolean:
      return Value(v.toBool());
    case FieldType::Byte:
      return whole(0, 255);
    case FieldType::Integer:
      return whole(-32768, 32767);
    case FieldType::Long:
    case FieldType::Counter:
      return whole(-2147483648.0, 2147483647.0);
    case FieldType::Single: {
      const double d = finite(number());
      // The check must precede the cast, because converting a double beyond the range of float is
      // undefined.
      if (std::fabs(d) > std::numeric_limits<float>::max()) Raise(err::NumericOverflow);
      return Value(static_cast<double>(static_cast<float>(d)));
    }
    case FieldType::Currency:
      // Currency keeps four decimals: 1.23456 becomes 12345.6, rounds to 12346 and is stored as
      // 1.2346.
      return Value(std::nearbyint(finite(number()) * 10000.0) / 10000.0);
    case FieldType::Double:
      return Value(finite(number()));
    case FieldType::Date:
      if (v.kind() == Value::Kind::Text) {
        double day = 0;
        if (ParseDateLiteral(v.toString(), &day)) return Value::Date(day);
        Raise(err::ConversionError);
      }
      return Value::Date(finite(v.toDouble()));
    case FieldType::Binary:
      return Value(v.toBlob());
  }
  return v;
}

// Changes only the buffer and marks the column as changed; the database sees nothing until Update.
// An automatic number can be set while adding but not while editing.
void Recordset::SetField(const QString& name, const Value& value) {
  CheckOpen();
  const int i = ResolveField(name);
  if (i < 0) Raise(err::ItemNotFound, name);
  if (editMode_ == EditMode::None) Raise(err::UpdateWithoutAddNew);
  const Column& col = columns_[i];
  if (col.tableIndex < 0) Raise(err::FieldNotUpdatable);
  if (col.type == FieldType::Counter && editMode_ == EditMode::Edit) Raise(err::FieldNotUpdatable);
  const Value coerced = Coerce(col, value);
  if (col.type == FieldType::Counter && !(coerced == buffer_.values[i]))
    db_->UnreserveKey(tables_[col.tableIndex].name, buffer_.values[i].toLong());  // a key given explicitly
  buffer_.values[i] = coerced;
  changed_[i] = true;
}

// Starts a new row in the buffer without moving the current position. The defaults are there to be
// read but are not marked as changed, so the INSERT leaves them out and the database fills in its
// own.
void Recordset::AddNew() {
  CheckOpen();
  EnsureFresh();
  if (!Updatable()) Raise(err::ReadOnly);
  LeaveEdit();
  buffer_ = Row();
  buffer_.values = defaults_;
  buffer_.rowids.resize(tables_.size());
  changed_ = QVector<bool>(columns_.size(), false);
  const Table& t = tables_.first();
  if (!t.counterColumn.isEmpty()) {
    const long long key = db_->ReserveKey(t.name);
    // The key counts as changed, so Update writes the very number the caller could already read.
    for (int i = 0; i < columns_.size(); ++i)
      if (columns_[i].tableIndex == 0 && columns_[i].origin.compare(t.counterColumn, Qt::CaseInsensitive) == 0) {
        buffer_.values[i] = Value(key);
        changed_[i] = true;
      }
  }
  editMode_ = EditMode::Add;
}

void Recordset::Edit() {
  CheckOpen();
  if (!Updatable()) Raise(err::ReadOnly);
  // CurrentRow raises when there is no usable row, and does so before LeaveEdit discards a pending
  // edit. The buffer is a copy, so the list keeps the old values until Update.
  const Row& current = CurrentRow();
  LeaveEdit();
  buffer_ = current;
  changed_ = QVector<bool>(columns_.size(), false);
  editMode_ = EditMode::Edit;
}

void Recordset::CancelUpdate() {
  CheckOpen();
  if (editMode_ == EditMode::None) Raise(err::UpdateWithoutAddNew);
  LeaveEdit();
}

// Writes the buffer to the database and brings the row in the list up to date. The edit mode ends
// only on the last line, so if a statement throws, the buffer is still there to correct or cancel.
void Recordset::Update() {
  CheckOpen();
  if (editMode_ == EditMode::None) Raise(err::UpdateWithoutAddNew);
  // Our own write moves the change counter as well. If nothing else was pending before it, the
  // counter is taken over at the end, which spares a full reload on the next read.
  const bool wasFresh = seen_ == db_->changeCount();
  if (editMode_ == EditMode::Add) {
    // The INSERT text is reused as long as the same columns are set. With fields 1 and 3 changed,
    // insertColumns_ is {1, 3}, and their values go to ?1 and ?2.
    if (insertSql_.isEmpty() || insertMask_ != changed_) {
      QStringList cols, marks;
      QSet<QString> done;
      insertColumns_.clear();
      for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].tableIndex != 0 || !changed_[i]) continue;
        if (done.contains(columns_[i].origin.toLower())) continue;
        done.insert(columns_[i].origin.toLower());
        cols << QuoteName(columns_[i].origin);
        insertColumns_ << i;
        marks << QStringLiteral("?%1").arg(insertColumns_.size());
      }
      const QString table = QuoteName(tables_.first().name);
      insertSql_ = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
      insertMask_ = changed_;
    }
    QList<Value> params;
    params.reserve(insertColumns_.size());
    for (int i : std::as_const(insertColumns_)) params << buffer_.values[i];
    const QString& sql = insertSql_;
    db_->Run(sql, params);
    Row row;
    row.id = nextId_++;
    row.values = QVector<Value>(columns_.size());
    row.rowids = QVector<qint64>(tables_.size(), 0);
    // SQLite keeps this number per connection, so it must be read before anything else is
    // inserted.
    row.rowids[0] = sqlite3_last_insert_rowid(db_->handle());
    db_->KeyUsed(tables_.first().name, row.rowids[0]);
    for (int i = 0; i < columns_.size(); ++i)
      if (columns_[i].tableIndex != 0) row.values[i] = buffer_.values[i];
    // Reading the stored row back picks up the defaults the database filled in for columns that
    // were not set.
    if (tables_.size() == 1)
      RefetchRow(row);
    else {
      for (int i = 0; i < columns_.size(); ++i) row.values[i] = buffer_.values[i];
    }
    // The new row goes to the end, so the positions of the existing rows do not shift.
    rows_.push_back(row);
    lastModified_ = row.id;
  } else {
    Row& current = CurrentRow();
    // One UPDATE per table, naming only the changed columns; what others wrote to the remaining
    // columns since Edit is preserved.
    for (int k = 0; k < tables_.size(); ++k) {
      QStringList sets;
      QList<Value> params;
      QSet<QString> done;
      qint64 newRowid = current.rowids[k];
      for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].tableIndex != k || !changed_[i]) continue;
        if (done.contains(columns_[i].origin.toLower())) continue;
        done.insert(columns_[i].origin.toLower());
        params << buffer_.values[i];
        sets << QStringLiteral("%1 = ?%2").arg(QuoteName(columns_[i].origin)).arg(params.size());
        // Setting the key column changes the rowid itself. Changing key 5 to 9 runs with WHERE
        // rowid = 5, and afterwards the row must be remembered as 9 or the refetch below would not
        // find it.
        if (columns_[i].origin.compare(tables_[k].rowidColumn, Qt::CaseInsensitive) == 0)
          newRowid = buffer_.values[i].toLong();
      }
      if (sets.isEmpty()) continue;
      params << Value(static_cast<long long>(current.rowids[k]));
      db_->Run(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                   .arg(QuoteName(tables_[k].name), sets.join(QLatin1String(", ")))
                   .arg(params.size()),
               params);
      current.rowids[k] = newRowid;
    }
    if (tables_.size() == 1)
      RefetchRow(current);
    else
      current.values = buffer_.values;
    lastModified_ = current.id;
  }
  if (wasFresh) seen_ = db_->changeCount();
  LeaveEdit();
}

// Deletes from the first table only, so in a join the rows of the other tables remain.
void Recordset::Delete() {
  CheckOpen();
  if (!Updatable()) Raise(err::ReadOnly);
  LeaveEdit();
  Row& current = CurrentRow();
  const bool wasFresh = seen_ == db_->changeCount();
  db_->Run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuoteName(tables_.first().name)),
           {Value(static_cast<long long>(current.rowids[0]))}, true);
  // This must be done before the erase, which invalidates the reference. Ids start at 1, so -1
  // matches no row in SetBookmark.
  if (current.id == lastModified_) lastModified_ = -1;
  rows_.erase(rows_.begin() + pos_);
  currentDeleted_ = true;
  if (wasFresh) seen_ = db_->changeCount();
}

// The bookmark is the row's id and not its index, so it stays right when rows before it drop out.
int Recordset::Bookmark() { return CurrentRow().id; }

void Recordset::SetBookmark(int bookmark) {
  EnsureFresh();
  LeaveEdit();
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (rows_[i].id == bookmark) {
      pos_ = i;
      currentDeleted_ = false;
      return;
    }
  Raise(err::InvalidBookmark);
}

// Looks from index start in the direction of step for the first row that meets the criterion.
// Without a match only noMatch_ changes, and the position stays.
void Recordset::Find(const QString& criterion, int start, int step) {
  EnsureFresh();
  LeaveEdit();
  const QString translated = TranslateSql(criterion);
  const int count = static_cast<int>(rows_.size());
  auto found = [&](int i) {
    pos_ = i;
    currentDeleted_ = false;
    noMatch_ = false;
  };

  // The common search for a key: "Datum = 5".
  static const QRegularExpression keyRe(
      QStringLiteral("^\\s*\"?([A-Za-z_][A-Za-z0-9_ ]*?)\"?\\s*=\\s*(-?[0-9]+(\\.[0-9]+)?)\\s*$"));
  const auto km = keyRe.match(translated);
  if (km.hasMatch()) {
    const int col = ResolveField(km.captured(1));
    // Text and untyped columns are left to SQLite, whose comparison rules for them differ from a
    // plain comparison of numbers. An unknown name also goes on to the SQL below, which reports
    // it.
    if (col >= 0 && columns_[col].typed && !IsTextType(columns_[col].type)) {
      const double want = km.captured(2).toDouble();
      for (int i = start; i >= 0 && i < count; i += step) {
        const Value& v = rows_[i].values[col];
        if (!v.isNull() && v.toDouble() == want) return found(i);
      }
      noMatch_ = true;
      return;
    }
  }

  // Anything else: SQLite evaluates the criterion over each row's values, text fields
  // without regard to case as in their table.
  QStringList cols;
  QList<int> bound;
  QSet<QString> seen;
  for (int i = 0; i < columns_.size(); ++i) {
    const QString lower = columns_[i].name.toLower();
    if (seen.contains(lower)) continue;
    seen.insert(lower);
    bound << i;
    // A bound parameter has no collation of its own, so text would compare case-sensitively
    // without this clause.
    const bool text = columns_[i].typed ? IsTextType(columns_[i].type) : false;
    cols << QStringLiteral("?%1%2 AS %3")
                .arg(bound.size())
                .arg(text ? QStringLiteral(" COLLATE NOCASE") : QString(), QuoteName(columns_[i].name));
  }
  // For a criterion on type and description this gives SELECT (criterion) FROM (SELECT ?1 AS type,
  // ?2 COLLATE NOCASE AS description), apart from quoting. Parameter b + 1 takes its value from
  // column bound[b].
  const QString sql = QStringLiteral("SELECT (%1) FROM (SELECT %2)").arg(translated, cols.join(QLatin1String(", ")));
  bool cached = false;
  sqlite3_stmt* stmt = nullptr;
  try {
    stmt = db_->Prepare(sql, &cached);
  } catch (const Error& e) {
    // Each field is supplied by name here, so a parameter reported as missing is in fact a name
    // the recordset does not have.
    if (e.number == err::TooFewParameters) Raise(err::UnknownName, e.description);
    if (e.number == err::SyntaxError) Raise(err::SyntaxErrorInExpression, criterion);
    throw;
  }
  int match = -1;
  for (int i = start; i >= 0 && i < count; i += step) {
    for (int b = 0; b < bound.size(); ++b) db_->Bind(stmt, b + 1, rows_[i].values[bound[b]]);
    const int rc = sqlite3_step(stmt);
    // A criterion that evaluates to Null, such as a comparison with an empty field, counts as no
    // match.
    const bool hit =
        rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL && sqlite3_column_double(stmt, 0) != 0;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      try {
        db_->Fail(rc, criterion);
      } catch (...) {
        db_->Release(stmt, cached);
        throw;
      }
    }
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    sqlite3_reset(stmt);
    if (hit) {
      match = i;
      break;
    }
  }
  db_->Release(stmt, cached);
  if (match >= 0) return found(match);
  noMatch_ = true;
}

void Recordset::FindFirst(const QString& criterion) { Find(criterion, 0, 1); }

void Recordset::FindLast(const QString& criterion) {
  // The refresh must come before the size is read. If rows dropped out only inside Find, the start
  // index would lie past the end and the loop would stop at once.
  EnsureFresh();
  Find(criterion, static_cast<int>(rows_.size()) - 1, -1);
}

void Recordset::FindNext(const QString& criterion) {
  EnsureFresh();
  // After a deletion the position already names the next row, which must be searched too.
  Find(criterion, currentDeleted_ ? pos_ : pos_ + 1, 1);
}

void Recordset::FindPrevious(const QString& criterion) {
  EnsureFresh();
  Find(criterion, pos_ - 1, -1);
}

void Recordset::Requery() {
  CheckOpen();
  LeaveEdit();
  // Runs the same load statement again and is the point where rows added by others can enter. The
  // position and flags are reset only after it succeeds.
  Load(&rows_);
  pos_ = 0;
  currentDeleted_ = false;
  lastModified_ = -1;
}

void Recordset::Close() {
  LeaveEdit();
  rows_.clear();
  // Gives up this recordset's share of the database; from then on CheckOpen raises ObjectClosed. A
  // second Close does no harm.
  db_.reset();
}

}  // namespace bw::jet
