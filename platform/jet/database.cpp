/*
 * Wraps one SQLite connection as a database with typed fields, table, index and relation
 * definitions, nested transactions and its own error codes. SQL passes through Prepare, Bind,
 * sqlite3_step and Release, and a failing result code goes to Fail, which throws an Error.
 * Definitions are read back from SQLite's catalogue, and changes that SQLite cannot make in place
 * go through Rebuild, which copies the table into a new one. The statement cache, the cached
 * definitions and the reserved keys all depend on the current schema or transaction, so Run,
 * SchemaChanged and Rollback drop or mark them as things change.
 */
#include "platform/jet/database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

#include "platform/jet/dialect.h"
#include "platform/jet/recordset.h"

namespace bw::jet {

namespace {

// At this size Prepare finalizes every idle statement, not just the oldest. Busy ones stay, so the
// cache can grow past the limit.
constexpr int kCacheLimit = 256;

QByteArray Utf8(const QString& s) { return s.toUtf8(); }

// The statement's verb: blanks, opening parentheses and blanks, then letters.
QString FirstWord(const QString& sql) {
  // "  (SELECT 1)" gives "SELECT". A text that starts with "[" gives an empty word, which is how
  // OpenRecordset comes to treat a bracketed name as a table.
  qsizetype i = 0;
  const qsizetype n = sql.size();
  while (i < n && sql.at(i).isSpace()) ++i;
  while (i < n && sql.at(i) == QLatin1Char('(')) ++i;
  while (i < n && sql.at(i).isSpace()) ++i;
  const qsizetype start = i;
  while (i < n && sql.at(i).unicode() < 128 && QChar::isLetter(sql.at(i).unicode())) ++i;
  return sql.mid(start, i - start).toUpper();
}

// "no such table: Orders" gives "Orders"; a message without a colon and blank gives an empty
// string.
QString AfterColon(const QString& msg) {
  const int i = msg.indexOf(QLatin1String(": "));
  return i < 0 ? QString() : msg.mid(i + 2);
}

// Accepts a number, a quoted text or NULL, such as -1.5e3 or 'it''s'. ColumnSql uses the answer to
// decide whether a default needs translating and whether it needs parentheses.
bool IsLiteralDefault(const QString& sql) {
  static const QRegularExpression re(QStringLiteral("^\\s*(-?[0-9.]+([eE][-+]?[0-9]+)?|'([^']|'')*'|NULL)\\s*$"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(sql).hasMatch();
}

}  // namespace

// Inner quotes are doubled so that they cannot end the identifier early: a"b becomes "a""b".
QString QuoteName(const QString& name) {
  QString out = name;
  out.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

QString DeclFromField(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Boolean:
      return QStringLiteral("BOOLEAN");
    case FieldType::Byte:
      return QStringLiteral("TINYINT");
    case FieldType::Integer:
      return QStringLiteral("SMALLINT");
    case FieldType::Long:
      return QStringLiteral("INTEGER");
    case FieldType::Counter:
      // It must be exactly INTEGER: SQLite allows AUTOINCREMENT on no other declared type. The
      // column therefore looks like a Long when read back, and GetTableDef has to tell the two
      // apart.
      return QStringLiteral("INTEGER");
    case FieldType::Currency:
      return QStringLiteral("CURRENCY");
    case FieldType::Single:
      return QStringLiteral("FLOAT");
    case FieldType::Double:
      return QStringLiteral("DOUBLE");
    case FieldType::Date:
      return QStringLiteral("DATETIME");
    case FieldType::Binary:
      return QStringLiteral("BLOB");
    case FieldType::Text:
      // A size of 0 or less means the default of 255, the same length FieldTypeFromDecl assumes
      // for a VARCHAR without one.
      return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::Memo:
      return QStringLiteral("LONGTEXT");
  }
  return QStringLiteral("LONGTEXT");
}

// The reverse of DeclFromField, except that a Counter comes back as Long. The size is 0 for
// everything but VARCHAR, and size may be null when the caller does not need it.
FieldType FieldTypeFromDecl(const QString& declRaw, int* size) {
  const QString decl = declRaw.trimmed().toUpper();
  if (size) *size = 0;
  if (decl.startsWith(QLatin1String("VARCHAR"))) {
    static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)"));
    const auto m = re.match(decl);
    // VARCHAR(40) gives 40, a bare VARCHAR gives 255.
    if (size) *size = m.hasMatch() ? m.captured(1).toInt() : 255;
    return FieldType::Text;
  }
  if (decl == QLatin1String("LONGTEXT")) return FieldType::Memo;
  if (decl == QLatin1String("BOOLEAN")) return FieldType::Boolean;
  if (decl == QLatin1String("TINYINT")) return FieldType::Byte;
  if (decl == QLatin1String("SMALLINT")) return FieldType::Integer;
  if (decl == QLatin1String("INTEGER")) return FieldType::Long;
  if (decl == QLatin1String("CURRENCY")) return FieldType::Currency;
  if (decl == QLatin1String("FLOAT")) return FieldType::Single;
  if (decl == QLatin1String("DOUBLE")) return FieldType::Double;
  if (decl == QLatin1String("DATETIME")) return FieldType::Date;
  if (decl == QLatin1String("BLOB")) return FieldType::Binary;
  // Declarations written by someone else: by SQLite's affinity rules.
  if (decl.contains(QLatin1String("INT"))) return FieldType::Long;
  // The order of these tests decides mixed names, since INT has already been looked for: BIGINT is
  // a Long, while NCHAR(10) ends here as Memo.
  if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("CLOB")) ||
      decl.contains(QLatin1String("TEXT")))
    return FieldType::Memo;
  if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) ||
      decl.contains(QLatin1String("DOUB")))
    return FieldType::Double;
  if (decl.contains(QLatin1String("DATE")) || decl.contains(QLatin1String("TIME"))) return FieldType::Date;
  if (decl.contains(QLatin1String("BOOL"))) return FieldType::Boolean;
  // What matches nothing, such as NUMERIC or a column declared without a type, is read as Double.
  return FieldType::Double;
}

// ---- opening and closing -------------------------------------------------------------

Database::Database(QString path) : path_(std::move(path)) {}

Database::~Database() {
  // An exception must not leave a destructor. Close rolls back, so a transaction still open when
  // the last owner goes is undone.
  try {
    Close();
  } catch (...) {
  }
}

// The file must exist already, because the connection is opened without the create flag. The
// checks here let a missing file be told from one that SQLite cannot open.
std::shared_ptr<Database> Database::Open(const QString& path, bool readOnly) {
  if (path.trimmed().isEmpty()) Raise(err::InvalidPath, path);
  const QFileInfo info(path);
  if (!info.exists() || info.isDir()) Raise(err::FileNotFound, path);
  std::shared_ptr<Database> db(new Database(path));
  db->OpenConnection(false, readOnly);
  return db;
}

// The three suffixes are the companion files SQLite may leave beside a database. One left behind
// could be taken as belonging to a new database of the same name. Files that do not exist are
// passed over.
void Database::RemoveFiles(const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QString::fromLatin1(suffix));
}

std::shared_ptr<Database> Database::Create(const QString& path) {
  if (path.trimmed().isEmpty()) Raise(err::InvalidPath, path);
  if (QFileInfo::exists(path)) Raise(err::DatabaseExists, path);
  // The parent folder has to exist; SQLite creates the file but not the folders leading to it.
  if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) Raise(err::InvalidPath, path);
  std::shared_ptr<Database> db(new Database(path));
  try {
    db->OpenConnection(true);
  } catch (...) {
    // The file is this call's own (none stood there): one that could not be made whole,
    // on a full disk say, goes with its companions.
    db.reset();
    // The connection is dropped before the files are deleted, since some platforms refuse to
    // delete a file that is still open.
    RemoveFiles(path);
    throw;
  }
  return db;
}

void Database::OpenConnection(bool create, bool readOnly) {
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  filelocks::Install();
  const int rc = sqlite3_open_v2(Utf8(path_).constData(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it must be closed all the
    // same. Each failing branch also sets db_ to null, so that a later Close returns at once.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    Raise(rc == SQLITE_NOMEM ? err::OutOfMemory : err::CannotOpenFile, path_);
  }
  // SQLite quietly opens a file it may not write for reading only; a database opened for
  // writing must be writable, or every edit would fail later.
  if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    Raise(err::ReadOnly, path_);
  }
  // From here on results carry the detailed code, which is why comparisons with the basic codes
  // mask with 0xff first.
  sqlite3_extended_result_codes(db_, 1);
  // A lock held elsewhere is waited for up to 5 seconds before SQLite gives up with SQLITE_BUSY,
  // which FailWith reports as RecordLocked.
  sqlite3_busy_timeout(db_, 5000);
  RegisterEngineFunctions(db_);
  // The first read tells a database from any other file.
  char* msg = nullptr;
  // sqlite3_open_v2 does not read the file, so a text file opens without complaint and fails only
  // here. An empty file passes as a database without tables.
  int erc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &msg);
  // foreign_keys belongs to the connection and not to the file, so it is set at each opening. A
  // read-only connection cannot change the journal mode and gets a shorter list.
  if (erc == SQLITE_OK)
    erc = sqlite3_exec(db_,
                       readOnly ? "PRAGMA foreign_keys=ON; PRAGMA query_only=ON;"
                                : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; "
                                  "PRAGMA cache_size=-16384;",  // 16 MB: big inserts stay in memory until commit
                       nullptr, nullptr, &msg);
  sqlite3_free(msg);
  if (erc != SQLITE_OK) {
    // The low byte is the basic code: 267, a detailed form of SQLITE_CORRUPT, gives 11, which is
    // SQLITE_CORRUPT itself.
    const int primary = erc & 0xff;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (primary == SQLITE_NOTADB) Raise(err::NotADatabase, path_);
    if (primary == SQLITE_CORRUPT) Raise(err::CorruptDatabase, path_);
    Raise(err::CannotOpenFile, path_);
  }
  lockedFile_ = filelocks::Retain(path_);
}

// Calling it again does nothing. The statements are finalized before the connection is closed,
// because sqlite3_close_v2 would otherwise keep the connection, and the file, open until the last
// of them is gone.
void Database::Close() {
  if (!db_) return;
  if (transactionLevel_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  transactionLevel_ = 0;
  lostBy_.reset();
  for (sqlite3_stmt* s : std::as_const(cache_)) sqlite3_finalize(s);
  cache_.clear();
  for (sqlite3_stmt* s : std::as_const(orphans_)) sqlite3_finalize(s);
  orphans_.clear();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  filelocks::Release(lockedFile_, path_);
  lockedFile_ = {0, 0};
  ++changeCount_;
}

void Database::CheckOpen() const {
  if (!db_) Raise(err::ObjectClosed);
}

// ---- errors ------------------------------------------------------------------------

bool Database::TransactionLost() const { return db_ && transactionLevel_ > 0 && sqlite3_get_autocommit(db_) != 0; }

// Throws a copy of the stored cause, so each later call in the same lost transaction can report it
// again.
void Database::RaiseLost() const {
  if (lostBy_) throw *lostBy_;
  // Ended by a failure this layer did not see: it can only have been the file.
  Raise(err::DiskError);
}

// Some failures, a full disk for one, make SQLite roll back the whole transaction by itself.
// TransactionLost sees that as autocommit being on again while transactionLevel_ is still above 0.
// Only the first such error is kept, as later ones merely follow from it.
void Database::Fail(int rc, const QString& context, bool deleting) const {
  try {
    FailWith(rc, context, deleting);
  } catch (const Error& e) {
    // The failure that made SQLite end the transaction is the reason for whatever fails
    // in it afterwards.
    if (!lostBy_ && TransactionLost()) lostBy_ = e;
    throw;
  }
}

// The detailed code is tried first because it names the constraint that broke; the basic code
// decides the rest. The message belongs to the connection and another SQLite call may replace it,
// so callers come here before they release the statement. The cases have no break and rely on
// Raise not returning.
void Database::FailWith(int rc, const QString& context, bool deleting) const {
  const int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
  const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
  switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
      Raise(err::DuplicateKey);
    case SQLITE_CONSTRAINT_NOTNULL: {
      QString col = AfterColon(msg);
      // "NOT NULL constraint failed: Orders.City" is cut down to City.
      if (col.contains(QLatin1Char('.'))) col = col.mid(col.lastIndexOf(QLatin1Char('.')) + 1);
      Raise(err::FieldRequired, col);
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      // SQLite gives the same code for a parent that still has children and for a child without a
      // parent. Only the caller knows whether rows were being deleted, and the flag picks between
      // the two errors.
      Raise(deleting ? err::CannotDeleteRelated : err::RelatedRecordRequired, QString());
    case SQLITE_CONSTRAINT_CHECK:
      Raise(err::ValidationRule, AfterColon(msg));
    default:
      break;
  }
  switch (rc & 0xff) {
    case SQLITE_ERROR: {
      // SQLITE_ERROR stands for many different faults, so the start or end of SQLite's English
      // message has to tell them apart. A text that matches none is passed on unchanged under
      // err::Reserved.
      if (msg.startsWith(QLatin1String("no such table"))) Raise(err::TableNotFound, AfterColon(msg));
      if (msg.startsWith(QLatin1String("no such column"))) Raise(err::TooFewParameters, AfterColon(msg));
      if (msg.startsWith(QLatin1String("no such function"))) Raise(err::UndefinedFunction, AfterColon(msg));
      if (msg.startsWith(QLatin1String("ambiguous column"))) Raise(err::AmbiguousField, AfterColon(msg));
      if (msg.startsWith(QLatin1String("duplicate column"))) Raise(err::FieldExists);
      if (msg.startsWith(QLatin1String("table ")) && msg.endsWith(QLatin1String("already exists")))
        Raise(err::TableExists, context);
      if (msg.startsWith(QLatin1String("index ")) && msg.endsWith(QLatin1String("already exists")))
        Raise(err::IndexExists, context);
      if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("near ")) ||
          msg.startsWith(QLatin1String("unrecognized token")) || msg.startsWith(QLatin1String("incomplete input")))
        Raise(err::SyntaxError, context);
      throw Error(err::Reserved, msg);
    }
    case SQLITE_CONSTRAINT:
      // A RAISE(ABORT, ...) in a trigger ends here, and its own text becomes the message.
      throw Error(err::Reserved, msg);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      Raise(err::RecordLocked);
    case SQLITE_READONLY:
    case SQLITE_PERM:
      Raise(err::ReadOnly);
    case SQLITE_FULL:
      Raise(err::DiskFull);
    case SQLITE_IOERR:
      Raise(err::DiskError);
    case SQLITE_CORRUPT:
      Raise(err::CorruptDatabase, path_);
    case SQLITE_NOTADB:
      Raise(err::NotADatabase, path_);
    case SQLITE_CANTOPEN:
      Raise(err::CannotOpenFile, path_);
    case SQLITE_NOMEM:
      Raise(err::OutOfMemory);
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
      Raise(err::ConversionError);
    default:
      throw Error(err::Reserved, msg.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : msg);
  }
}

// ---- statements --------------------------------------------------------------------

sqlite3_stmt* Database::Prepare(const QString& sql, bool* cached) {
  CheckOpen();
  // The exact text is the key, so two spellings of one query are prepared separately. A statement
  // still being stepped is not handed out again, because a second user would disturb the first
  // one's rows.
  auto it = cache_.constFind(sql);
  if (it != cache_.constEnd() && !sqlite3_stmt_busy(it.value())) {
    *cached = true;
    return it.value();
  }
  const QByteArray utf8 = Utf8(sql);
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(db_, utf8.constData(), utf8.size(), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
  if (rc != SQLITE_OK) Fail(rc, sql);
  if (!stmt) Raise(err::SyntaxError, sql);  // nothing but blanks
  // SQLite compiles only the first statement and leaves the rest in tail. "DELETE FROM a; DELETE
  // FROM b" is refused here instead of silently running half; a closing semicolon followed by
  // blanks passes.
  if (tail && !QString::fromUtf8(tail).trimmed().isEmpty()) {
    sqlite3_finalize(stmt);
    Raise(err::CharactersAfterEnd);
  }
  if (it != cache_.constEnd()) {  // the cached one is in use: this one lives for one use
    *cached = false;
    return stmt;
  }
  // Runs before the new statement is inserted, so the one about to be returned cannot be dropped.
  if (cache_.size() >= kCacheLimit) {
    for (auto c = cache_.begin(); c != cache_.end();) {
      if (!sqlite3_stmt_busy(c.value())) {
        sqlite3_finalize(c.value());
        c = cache_.erase(c);
      } else {
        ++c;
      }
    }
  }
  cache_.insert(sql, stmt);
  *cached = true;
  return stmt;
}

// Must be called once for each Prepare, with the flag Prepare set. A cached statement is kept for
// reuse, unless SchemaChanged dropped it from the cache while it was busy; such an orphan is
// finalized here, its last use being over. The remove call both asks and forgets, so no dead
// pointer stays in orphans_.
void Database::Release(sqlite3_stmt* stmt, bool cached) {
  if (!stmt) return;
  if (cached && !orphans_.remove(stmt)) {
    // Without the reset a half-read SELECT would keep its read transaction open and count as busy.
    // Clearing the bindings keeps one call's values out of the next.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  } else {
    sqlite3_finalize(stmt);
  }
}

// The index counts from 1, as SQLite's parameters do, so callers pass i + 1.
void Database::Bind(sqlite3_stmt* stmt, int index, const Value& v) const {
  switch (v.kind()) {
    case Value::Kind::Null:
      sqlite3_bind_null(stmt, index);
      break;
    case Value::Kind::Long:
    case Value::Kind::Bool:
      sqlite3_bind_int64(stmt, index, v.toLong());
      break;
    case Value::Kind::Double:
    case Value::Kind::Date:
      sqlite3_bind_double(stmt, index, v.toDouble());
      break;
    case Value::Kind::Text: {
      const QByteArray utf8 = v.toString().toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local buffer is gone at the end
      // of this case, before the statement is stepped. The blob below needs the same.
      sqlite3_bind_text(stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
      break;
    }
    case Value::Kind::Blob: {
      const QByteArray b = v.toBlob();
      sqlite3_bind_blob(stmt, index, b.constData(), b.size(), SQLITE_TRANSIENT);
      break;
    }
  }
}

// SQLite columns may hold any storage class whatever their declaration. Untyped reads follow what
// is stored; typed reads follow the field's type and fall back on the stored form where the two
// disagree. Null is Null either way.
Value Database::Column(sqlite3_stmt* stmt, int i, FieldType type, bool typed) const {
  // Taken before any value is read, because reading a column as another type may convert it and
  // make the answer meaningless.
  const int storage = sqlite3_column_type(stmt, i);
  if (storage == SQLITE_NULL) return Value();
  auto text = [&] {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                             sqlite3_column_bytes(stmt, i));
  };
  if (!typed) {
    switch (storage) {
      case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_column_int64(stmt, i)));
      case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt, i));
      case SQLITE_BLOB:
        return Value(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
      default:
        return Value(text());
    }
  }
  switch (type) {
    case FieldType::Boolean:
      // Any number other than 0 is true, so 1 and -1 read alike.
      return Value(sqlite3_column_double(stmt, i) != 0);
    case FieldType::Date:
      return Value::Date(storage == SQLITE_TEXT ? Value(text()).toDate() : sqlite3_column_double(stmt, i));
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Counter:
      if (storage == SQLITE_INTEGER) return Value(static_cast<long long>(sqlite3_column_int64(stmt, i)));
      // A fraction stored in a whole-number field comes back as it is: 2.5 stays 2.5 and is not
      // cut to 2.
      if (storage == SQLITE_FLOAT) return Value(sqlite3_column_double(stmt, i));
      return Value(text());
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
      if (storage == SQLITE_TEXT) return Value(text());
      return Value(sqlite3_column_double(stmt, i));
    case FieldType::Text:
    case FieldType::Memo:
      return Value(text());
    case FieldType::Binary:
      return Value(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
  }
  return Value(text());
}

// Runs a single statement to its end, drops any rows it yields and returns SQLite's count of
// changed rows. Parameters are matched by position, the first to ?1. The deleting flag only
// affects which error a broken relation gives.
long long Database::Run(const QString& sql, const QList<Value>& params, bool deleting) {
  // SQLite would store a NaN as Null and report success; an infinity is no figure either.
  for (const Value& v : params) {
    if ((v.kind() == Value::Kind::Double || v.kind() == Value::Kind::Date) && !std::isfinite(v.toDouble()))
      Raise(err::NumericOverflow);
  }
  bool cached = false;
  sqlite3_stmt* stmt = Prepare(sql, &cached);
  for (int i = 0; i < params.size(); ++i) Bind(stmt, i + 1, params[i]);
  const bool writes = !sqlite3_stmt_readonly(stmt);
  // Outside the transaction SQLite ended, the write would stand alone, committed at once.
  if (writes && TransactionLost()) {
    // The statement has to be given back before the throw, or it would never be released.
    Release(stmt, cached);
    RaiseLost();
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  // Done before the result is looked at, so a failed write is marked as well.
  if (writes) Touched();
  if (rc != SQLITE_DONE) {
    try {
      // Fail reads the connection's message first; the statement is released only afterwards, in
      // the handler.
      Fail(rc, sql, deleting);
    } catch (...) {
      Release(stmt, cached);
      throw;
    }
  }
  const long long changes = sqlite3_changes64(db_);
  Release(stmt, cached);
  static const QSet<QString> ddl = {"CREATE", "ALTER", "DROP"};
  // The order matters: the statement has been released already, and SchemaChanged finalizes every
  // idle one in the cache, this one included. Releasing it later would touch freed memory.
  if (ddl.contains(FirstWord(sql))) SchemaChanged();
  return changes;
}

// Forgets everything derived from the old schema. Busy statements cannot be finalized under their
// users, so they move to orphans_ and Release ends them.
void Database::SchemaChanged() {
  for (auto c = cache_.begin(); c != cache_.end(); c = cache_.erase(c)) {
    if (sqlite3_stmt_busy(c.value()))
      orphans_.insert(c.value());
    else
      sqlite3_finalize(c.value());
  }
  defCache_.clear();
  // Here and in hasSequenceTable_, -1 means not known: the next use asks the database again.
  defCacheVersion_ = -1;
  hasSequenceTable_ = -1;
}

// Takes a key back only if it was the last one given out. With 8 reserved last, returning 8 stores
// 7 and the next key is 8 again; once 9 has been given out, returning 8 changes nothing and leaves
// a gap.
void Database::UnreserveKey(const QString& table, long long key) {
  const QString k = table.toLower();
  if (reservedKeys_.value(k, -1) == key) reservedKeys_.insert(k, key - 1);
}

void Database::ExecuteNative(const QString& sql, const QList<Value>& params) { recordsAffected_ = Run(sql, params); }

// Reads the whole result into memory, each value in the form it is stored in. Unlike Run it does
// not call SchemaChanged, so CREATE, ALTER and DROP have to go through Run.
QList<QList<Value>> Database::QueryNative(const QString& sql, const QList<Value>& params) {
  bool cached = false;
  sqlite3_stmt* stmt = Prepare(sql, &cached);
  if (!sqlite3_stmt_readonly(stmt) && TransactionLost()) {
    Release(stmt, cached);
    RaiseLost();
  }
  for (int i = 0; i < params.size(); ++i) Bind(stmt, i + 1, params[i]);
  QList<QList<Value>> rows;
  int rc;
  const int n = sqlite3_column_count(stmt);
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    QList<Value> row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row.append(Column(stmt, i, FieldType::Memo, false));
    rows.append(row);
  }
  // A statement can write and return rows at once, as INSERT ... RETURNING does.
  if (!sqlite3_stmt_readonly(stmt)) Touched();
  if (rc != SQLITE_DONE) {
    try {
      Fail(rc, sql);
    } catch (...) {
      Release(stmt, cached);
      throw;
    }
  }
  Release(stmt, cached);
  return rows;
}

void Database::Execute(const QString& engineSql, ExecMode mode) {
  CheckOpen();
  QString sql = TranslateSql(engineSql).trimmed();
  const QString verb = FirstWord(sql);
  // Checked after translation and past opening parentheses, so "(SELECT ...)" is refused too.
  if (verb == QLatin1String("SELECT")) Raise(err::CannotExecuteSelect);
  if (mode == ExecMode::Default) {
    // In default mode a row that breaks a unique, NOT NULL or CHECK rule is skipped and the others
    // go through; OR IGNORE does not cover foreign keys, which still fail. "UPDATE Orders SET"
    // becomes "UPDATE OR IGNORE Orders SET", while a statement that already names its own OR
    // clause is left alone.
    static const QRegularExpression update(QStringLiteral("^\\s*UPDATE\\s+(?!OR\\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+(?=INTO\\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    sql.replace(update, QStringLiteral("UPDATE OR IGNORE "));
    sql.replace(insert, QStringLiteral("INSERT OR IGNORE "));
  }
  recordsAffected_ = Run(sql, {}, verb == QLatin1String("DELETE"));
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& tableOrSql) {
  CheckOpen();
  const QString verb = FirstWord(tableOrSql);
  QString sqliteSql;
  // Anything that does not begin with one of these words is taken as a table name. A table called
  // Values can still be opened as [Values], because the bracket hides the word from FirstWord.
  if (verb == QLatin1String("SELECT") || verb == QLatin1String("WITH") || verb == QLatin1String("VALUES")) {
    sqliteSql = TranslateSql(tableOrSql);
  } else {
    QString name = tableOrSql.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) name = name.mid(1, name.size() - 2);
    // Gives the name as stored, whatever case the caller used; the brackets had to come off first,
    // since they are no part of it.
    const QString table = ResolveTable(name);
    if (table.isEmpty()) Raise(err::TableNotFound, name);
    sqliteSql = QStringLiteral("SELECT * FROM ") + QuoteName(table);
  }
  // shared_from_this needs the database to be held by a shared_ptr, which Open and Create see to.
  return std::unique_ptr<Recordset>(new Recordset(shared_from_this(), tableOrSql, sqliteSql));
}

// ---- transactions ------------------------------------------------------------------

void Database::BeginTrans() {
  CheckOpen();
  // A level inside a transaction SQLite ended would begin a transaction of its own.
  if (TransactionLost()) RaiseLost();
  if (transactionLevel_ == 0) lostBy_.reset();
  // The first level is a real transaction, deeper ones are savepoints named after the level they
  // open: bw_t2, then bw_t3. IMMEDIATE takes the write lock now, so a conflict with another writer
  // shows here and not halfway through the edits.
  const QString sql = transactionLevel_ == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                             : QStringLiteral("SAVEPOINT bw_t%1").arg(transactionLevel_ + 1);
  // Other connections may have written since the last transaction: keys are asked again.
  if (transactionLevel_ == 0) keyStamp_.clear();
  const int rc = sqlite3_exec(db_, Utf8(sql).constData(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail(rc, sql);
  // Raised only after SQLite has agreed; a failed begin leaves the level as it was.
  ++transactionLevel_;
}

void Database::CommitTrans() {
  CheckOpen();
  if (transactionLevel_ == 0) Raise(err::NoTransaction);
  // What the transaction wrote is gone: the commit fails for the reason it went.
  if (TransactionLost()) RaiseLost();
  // At level 2 this releases bw_t2, the savepoint BeginTrans made on the way from 1 to 2. Its
  // changes become part of the outer level and reach the file only with the COMMIT at level 1.
  const QString sql =
      transactionLevel_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE bw_t%1").arg(transactionLevel_);
  const int rc = sqlite3_exec(db_, Utf8(sql).constData(), nullptr, nullptr, nullptr);
  // A commit that fails leaves the level unchanged, so the caller can still roll back.
  if (rc != SQLITE_OK) Fail(rc, sql);
  --transactionLevel_;
}

void Database::Rollback() {
  CheckOpen();
  if (transactionLevel_ == 0) Raise(err::NoTransaction);
  // SQLite has already rolled back the whole transaction: this level is undone, and a
  // ROLLBACK would only fail with "no transaction is active".
  const bool lost = TransactionLost();
  // ROLLBACK TO undoes the work but keeps the savepoint; the RELEASE removes it, so that its name
  // is free for the next level.
  const QString sql = transactionLevel_ == 1
                          ? QStringLiteral("ROLLBACK")
                          : QStringLiteral("ROLLBACK TO bw_t%1; RELEASE bw_t%1").arg(transactionLevel_);
  const int rc = lost ? SQLITE_OK : sqlite3_exec(db_, Utf8(sql).constData(), nullptr, nullptr, nullptr);
  // The error is taken before the statements below are dropped.
  std::optional<Error> failure;
  if (rc != SQLITE_OK) {
    try {
      Fail(rc, sql);
    } catch (const Error& e) {
      failure = e;
    }
  }
  // The level drops even when SQLite reported a failure; that error is thrown at the end, once the
  // state below is in order.
  --transactionLevel_;
  // On an inner level the cause is kept, so the outer levels can still report why their work is
  // gone.
  if (transactionLevel_ == 0) lostBy_.reset();
  Touched();
  // Keys reserved inside the transaction may belong to rows that no longer exist, so the next
  // ReserveKey asks the table again.
  reservedKeys_.clear();
  keyStamp_.clear();
  // The rollback may have undone a CREATE or ALTER, so cached statements and definitions can no
  // longer be relied on.
  SchemaChanged();
  if (failure) throw *failure;
}

// ---- definitions -------------------------------------------------------------------

QString Database::ResolveTable(const QString& name) const {
  CheckOpen();
  // QueryNative is not const because it goes through the statement cache; the cast lets a lookup
  // use it without changing any data.
  auto* self = const_cast<Database*>(this);
  // Finds the table whatever the case of its ASCII letters and returns the stored spelling, or an
  // empty string when there is none.
  const auto rows = self->QueryNative(
      QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"), {name});
  return rows.isEmpty() ? QString() : rows.first().first().toString();
}

bool Database::TableExists(const QString& name) const { return !ResolveTable(name).isEmpty(); }

QStringList Database::TableNames() const {
  CheckOpen();
  QStringList names;
  // An underscore is a wildcard in LIKE, so it is escaped: sqlite_sequence is left out, but a
  // table called sqliteNotes is listed.
  const auto rows = const_cast<Database*>(this)->QueryNative(QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
  for (const auto& r : rows) names << r.first().toString();
  return names;
}

TableDef Database::GetTableDef(const QString& name) const {
  const QString table = ResolveTable(name);
  if (table.isEmpty()) Raise(err::ItemNotFound, name);
  auto* self = const_cast<Database*>(this);
  TableDef def;
  def.name = table;
  const QString createSql =
      self->QueryNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"), {table})
          .first()
          .first()
          .toString();
  const bool autoIncrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
  const auto cols = self->QueryNative(
      QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1) ORDER BY cid"),
      {table});
  QStringList pk;
  // The pk column is 0 outside the key and otherwise the place within it. Sorting by that place
  // keeps a key over (B, A) in that order even when A is the earlier column.
  QMap<int, QString> pkOrder;
  for (const auto& c : cols) {
    FieldDef f;
    f.name = c[0].toString();
    f.type = FieldTypeFromDecl(c[1].toString(), &f.size);
    f.required = c[2].toLong() != 0;
    f.defaultValue = c[3].toString();
    if (c[4].toLong() > 0) pkOrder.insert(static_cast<int>(c[4].toLong()), f.name);
    def.fields.append(f);
  }
  pk = pkOrder.values();
  // SQLite allows AUTOINCREMENT only on a single INTEGER key column, so that column is the
  // Counter. It is not marked required, since it gets its number by itself.
  if (pk.size() == 1 && autoIncrement) {
    for (FieldDef& f : def.fields)
      if (f.name == pk.first() && f.type == FieldType::Long) f.type = FieldType::Counter, f.required = false;
  }
  // The key is a clause of the table here and not a named index, so it is listed under a fixed
  // name.
  if (!pk.isEmpty()) {
    IndexDef primary;
    primary.name = QStringLiteral("PrimaryKey");
    primary.fields = pk;
    primary.primary = primary.unique = primary.required = true;
    def.indexes.append(primary);
  }
  // Indexes SQLite creates by itself for a key or a UNIQUE clause have no SQL text and are left
  // out; the primary key has just been added above.
  const auto indexes = self->QueryNative(
      QStringLiteral("SELECT m.name, l.\"unique\" FROM sqlite_master m JOIN pragma_index_list(?1) l ON l.name = m.name "
                     "WHERE m.type = 'index' AND m.sql IS NOT NULL ORDER BY m.rowid"),
      {table});
  for (const auto& ix : indexes) {
    IndexDef index;
    const QString stored = ix[0].toString();
    // IndexSql stores "Orders|ByDate"; the part after the first bar is the index's own name. A
    // name without a bar is used whole.
    const int bar = stored.indexOf(QLatin1Char('|'));
    index.name = bar < 0 ? stored : stored.mid(bar + 1);
    index.unique = ix[1].toLong() != 0;
    const auto fields =
        self->QueryNative(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"), {stored});
    // SQLite has no required index, so one counts as required only when all its fields are NOT
    // NULL.
    index.required = !fields.isEmpty();
    for (const auto& f : fields) {
      index.fields << f.first().toString();
      const FieldDef* fd = def.field(f.first().toString());
      if (!fd || !fd->required) index.required = false;
    }
    def.indexes.append(index);
  }
  return def;
}

// With asForeign the result is the relations whose foreign key lies in this table. Without it, all
// tables are searched for keys that point at this one; the inner calls pass true, so the recursion
// goes one step deep.
QList<RelationDef> Database::RelationsOf(const QString& table, bool asForeign) const {
  auto* self = const_cast<Database*>(this);
  QList<RelationDef> result;
  if (!asForeign) {
    for (const QString& t : TableNames())
      for (const RelationDef& r : RelationsOf(t, true))
        if (r.table.compare(table, Qt::CaseInsensitive) == 0) result.append(r);
    return result;
  }
  const QString createSql =
      self->QueryNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"), {table})
          .value(0)
          .value(0)
          .toString();
  QHash<QString, QString> names;  // first referencing column -> relation name
  static const QRegularExpression nameRe(
      QStringLiteral("CONSTRAINT\\s+\"((?:[^\"]|\"\")*)\"\\s+FOREIGN\\s+KEY\\s*\\(\\s*\"((?:[^\"]|\"\")*)\""),
      QRegularExpression::CaseInsensitiveOption);
  for (auto it = nameRe.globalMatch(createSql); it.hasNext();) {
    const auto m = it.next();
    names.insert(m.captured(2).replace(QLatin1String("\"\""), QLatin1String("\"")).toLower(),
                 m.captured(1).replace(QLatin1String("\"\""), QLatin1String("\"")));
  }
  const auto rows = self->QueryNative(
      QStringLiteral("SELECT id, \"table\", \"from\", \"to\", on_update, on_delete FROM pragma_foreign_key_list(?1) "
                     "ORDER BY id, seq"),
      {table});
  // There is one row per pair of fields, and rows of one relation share an id. A relation over two
  // fields gives two rows but a single RelationDef holding two pairs.
  long long current = -1;
  for (const auto& r : rows) {
    if (r[0].toLong() != current) {
      current = r[0].toLong();
      RelationDef rel;
      rel.table = ResolveTable(r[1].toString());
      // SQLite accepts a reference to a table that does not exist; the name is then kept as
      // written.
      if (rel.table.isEmpty()) rel.table = r[1].toString();
      rel.foreignTable = table;
      rel.name = names.value(r[2].toString().toLower());
      rel.cascadeUpdate = r[4].toString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0;
      rel.cascadeDelete = r[5].toString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0;
      result.append(rel);
    }
    // In each pair the first field is the referenced one and the second the referencing one.
    result.last().fields.append({r[3].toString(), r[2].toString()});
  }
  return result;
}

QList<RelationDef> Database::Relations() const {
  CheckOpen();
  QList<RelationDef> all;
  // Only the foreign side is asked, so each relation appears once.
  for (const QString& t : TableNames()) all += RelationsOf(t, true);
  return all;
}

namespace {

QString ColumnSql(const FieldDef& f, bool counterKey) {
  QString sql = QuoteName(f.name) + QLatin1Char(' ') + DeclFromField(f);
  if (f.type == FieldType::Counter && counterKey) sql += QLatin1String(" PRIMARY KEY AUTOINCREMENT");
  // Makes comparisons, sorting and unique indexes ignore the case of ASCII letters: 'abc' and
  // 'ABC' collide in a unique index.
  if (f.type == FieldType::Text || f.type == FieldType::Memo) sql += QLatin1String(" COLLATE NOCASE");
  if (f.required && f.type != FieldType::Counter) sql += QLatin1String(" NOT NULL");
  QString dflt = f.defaultValue.trimmed();
  if (!dflt.isEmpty()) {
    // Defaults read back from SQLite are already in its dialect; a "..." text is ours.
    if (!IsLiteralDefault(dflt)) dflt = TranslateSql(dflt);
    // SQLite takes an expression as a default only in parentheses. The test is repeated because
    // translation may have produced a plain literal.
    sql += IsLiteralDefault(dflt) ? QLatin1String(" DEFAULT ") + dflt : QLatin1String(" DEFAULT (") + dflt + ')';
  } else if (f.type == FieldType::Boolean) {
    // A new row then reads as false and not as Null when no value is given.
    sql += QLatin1String(" DEFAULT 0");
  }
  return sql;
}

// SQLite keeps index names unique across the whole database. The table name in front lets Orders
// and Items each have an index called ByDate.
QString IndexSql(const QString& table, const IndexDef& index) {
  QStringList cols;
  for (const QString& f : index.fields) cols << QuoteName(f);
  return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), QuoteName(table + QLatin1Char('|') + index.name),
           QuoteName(table), cols.join(QLatin1String(", ")));
}

// The pointer leads into def.indexes and is valid only while that list is left alone.
const IndexDef* PrimaryOf(const TableDef& def) {
  for (const IndexDef& ix : def.indexes)
    if (ix.primary) return &ix;
  return nullptr;
}

}  // namespace

QString Database::CreateTableSql(const QString& name, const TableDef& def, const QList<RelationDef>& foreign) const {
  QStringList parts;
  bool counterSeen = false;
  const IndexDef* primary = PrimaryOf(def);
  for (const FieldDef& f : def.fields) {
    const bool key = f.type == FieldType::Counter && !counterSeen;
    if (f.type == FieldType::Counter) {
      // SQLite can number only one column per table, and it has to be the primary key.
      if (counterSeen) Raise(err::InvalidArgument, f.name);
      counterSeen = true;
    }
    parts << ColumnSql(f, key);
  }
  if (primary) {
    const FieldDef* only = primary->fields.size() == 1 ? def.field(primary->fields.first()) : nullptr;
    // A key made of the Counter alone already stands in the column's own text, so no clause is
    // added. With a Counter Id, a key on Id passes here and a key on Code is refused, as a table
    // has one primary key.
    if (!(only && only->type == FieldType::Counter)) {
      if (counterSeen) Raise(err::PrimaryKeyExists);
      QStringList cols;
      for (const QString& f : primary->fields) cols << QuoteName(f);
      parts << QStringLiteral("PRIMARY KEY (%1)").arg(cols.join(QLatin1String(", ")));
    }
  }
  for (const RelationDef& r : foreign) {
    QStringList from, to;
    for (const auto& p : r.fields) to << QuoteName(p.first), from << QuoteName(p.second);
    QString c =
        QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
            .arg(QuoteName(r.name), from.join(QLatin1String(", ")), QuoteName(r.table), to.join(QLatin1String(", ")));
    if (r.cascadeUpdate) c += QLatin1String(" ON UPDATE CASCADE");
    if (r.cascadeDelete) c += QLatin1String(" ON DELETE CASCADE");
    parts << c;
  }
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(name), parts.join(QLatin1String(", ")));
}

namespace {

// Runs a group of definition changes as one unit, inside or outside a transaction.
class Savepoint {
 public:
  // Outside a transaction SAVEPOINT begins one, and its RELEASE commits it. Names may repeat: when
  // CreateIndex calls Rebuild, each command means the innermost bw_ddl.
  explicit Savepoint(sqlite3* db) : db_(db) { sqlite3_exec(db_, "SAVEPOINT bw_ddl", nullptr, nullptr, nullptr); }
  ~Savepoint() {
    // Reached without Commit when an exception passes through, so the whole group is undone.
    if (!done_) sqlite3_exec(db_, "ROLLBACK TO bw_ddl; RELEASE bw_ddl", nullptr, nullptr, nullptr);
  }
  void Commit() {
    sqlite3_exec(db_, "RELEASE bw_ddl", nullptr, nullptr, nullptr);
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

}  // namespace

void Database::CreateTable(const TableDef& def) {
  CheckOpen();
  if (def.name.trimmed().isEmpty() || def.fields.isEmpty()) Raise(err::InvalidArgument, def.name);
  if (TableExists(def.name)) Raise(err::TableExists, def.name);
  QSet<QString> seen;
  for (const FieldDef& f : def.fields) {
    // SQLite ignores case in column names, so Name and NAME are the same field.
    if (seen.contains(f.name.toLower())) Raise(err::FieldExists);
    seen.insert(f.name.toLower());
  }
  if (TransactionLost()) RaiseLost();  // the savepoint would begin a transaction of its own
  Savepoint sp(db_);
  Run(CreateTableSql(def.name, def, {}), {});
  // The primary key is already part of the CREATE TABLE text. Relations come later, through
  // CreateRelation.
  for (const IndexDef& ix : def.indexes)
    if (!ix.primary) Run(IndexSql(def.name, ix), {});
  sp.Commit();
}

void Database::DeleteTable(const QString& name) {
  const QString table = ResolveTable(name);
  if (table.isEmpty()) Raise(err::ItemNotFound, name);
  // Both directions count: a table that refers to another or is referred to must lose its
  // relations first.
  if (!RelationsOf(table, true).isEmpty() || !RelationsOf(table, false).isEmpty()) Raise(err::FieldInRelation);
  Run(QStringLiteral("DROP TABLE ") + QuoteName(table), {});
}

void Database::RenameTable(const QString& from, const QString& to) {
  const QString table = ResolveTable(from);
  if (table.isEmpty()) Raise(err::ItemNotFound, from);
  // Changing only the case finds the table itself, which is no conflict.
  if (TableExists(to) && table.compare(to, Qt::CaseInsensitive) != 0) Raise(err::TableExists, to);
  Run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteName(table), QuoteName(to)), {});
}

void Database::AppendField(const QString& tableName, const FieldDef& field) {
  TableDef def = GetTableDef(tableName);
  if (def.field(field.name)) Raise(err::FieldExists);
  // ALTER TABLE cannot add a primary key column, so a Counter needs a rebuild. The old table has
  // no such column to copy, so SQLite numbers the existing rows as they are inserted.
  if (field.type == FieldType::Counter) {
    if (PrimaryOf(def)) Raise(err::PrimaryKeyExists);
    def.fields.append(field);
    Rebuild(def.name, def, RelationsOf(def.name, true), {});
    return;
  }
  Run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuoteName(def.name), ColumnSql(field, false)), {});
}

void Database::DeleteField(const QString& tableName, const QString& field) {
  const TableDef def = GetTableDef(tableName);
  const FieldDef* f = def.field(field);
  if (!f) Raise(err::ItemNotFound, field);
  for (const IndexDef& ix : def.indexes)
    for (const QString& c : ix.fields)
      if (c.compare(field, Qt::CaseInsensitive) == 0) Raise(err::FieldInIndex);
  for (const RelationDef& r : RelationsOf(def.name, true) + RelationsOf(def.name, false))
    for (const auto& p : r.fields) {
      // Which half of the pair belongs to this table depends on which side of the relation it is.
      const QString& c = r.foreignTable.compare(def.name, Qt::CaseInsensitive) == 0 ? p.second : p.first;
      if (c.compare(field, Qt::CaseInsensitive) == 0) Raise(err::FieldInRelation);
    }
  Run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QuoteName(def.name), QuoteName(f->name)), {});
}

void Database::RenameField(const QString& tableName, const QString& from, const QString& to) {
  const TableDef def = GetTableDef(tableName);
  const FieldDef* f = def.field(from);
  if (!f) Raise(err::ItemNotFound, from);
  if (def.field(to) && from.compare(to, Qt::CaseInsensitive) != 0) Raise(err::FieldExists);
  Run(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
          .arg(QuoteName(def.name), QuoteName(f->name), QuoteName(to)),
      {});
}

void Database::CreateIndex(const QString& tableName, const IndexDef& index) {
  TableDef def = GetTableDef(tableName);
  if (index.fields.isEmpty()) Raise(err::InvalidArgument, index.name);
  for (const QString& c : index.fields)
    if (!def.field(c)) Raise(err::ItemNotFound, c);
  // Two primary keys with the same name are let through, so that the branch below can compare
  // their fields.
  for (const IndexDef& ix : def.indexes)
    if (ix.name.compare(index.name, Qt::CaseInsensitive) == 0 && !(index.primary && ix.primary))
      Raise(err::IndexExists, def.name);
  if (index.primary) {
    if (const IndexDef* pk = PrimaryOf(def)) {
      // The counter is the primary key from the start; naming it again changes nothing.
      if (pk->fields.size() == index.fields.size() &&
          pk->fields.join('|').compare(index.fields.join('|'), Qt::CaseInsensitive) == 0)
        return;
      Raise(err::PrimaryKeyExists);
    }
    // SQLite cannot add a primary key to an existing table, so the table is rebuilt with it.
    IndexDef primary = index;
    primary.unique = primary.required = true;
    def.indexes.append(primary);
    // SQLite by itself accepts Null in a primary key that is not a single INTEGER column, so NOT
    // NULL has to be set on each field.
    for (FieldDef& f : def.fields)
      if (index.fields.contains(f.name, Qt::CaseInsensitive)) f.required = true;
    Rebuild(def.name, def, RelationsOf(def.name, true), {});
    return;
  }
  bool needsRequired = false;
  if (index.required)
    for (FieldDef& f : def.fields)
      if (index.fields.contains(f.name, Qt::CaseInsensitive) && !f.required) f.required = needsRequired = true;
  if (TransactionLost()) RaiseLost();  // the savepoint would begin a transaction of its own
  Savepoint sp(db_);
  // def does not contain the new index yet, so the rebuild restores the old ones and the next line
  // adds this one.
  if (needsRequired) Rebuild(def.name, def, RelationsOf(def.name, true), {});
  Run(IndexSql(def.name, index), {});
  sp.Commit();
}

void Database::DeleteIndex(const QString& tableName, const QString& name) {
  TableDef def = GetTableDef(tableName);
  for (int i = 0; i < def.indexes.size(); ++i) {
    const IndexDef& ix = def.indexes[i];
    if (ix.name.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (ix.primary) {
      // ix points into this list and must not be read after the removal.
      def.indexes.removeAt(i);
      // A Counter would bring its PRIMARY KEY back in CreateTableSql, so it becomes a plain Long;
      // its values are copied unchanged.
      for (FieldDef& f : def.fields)
        if (f.type == FieldType::Counter) f.type = FieldType::Long;
      Rebuild(def.name, def, RelationsOf(def.name, true), {});
    } else {
      Run(QStringLiteral("DROP INDEX ") + QuoteName(def.name + QLatin1Char('|') + ix.name), {});
    }
    return;
  }
  Raise(err::ItemNotFound, name);
}

void Database::CreateRelation(const RelationDef& relationIn) {
  CheckOpen();
  RelationDef rel = relationIn;
  const TableDef primary = GetTableDef(rel.table);
  const TableDef foreign = GetTableDef(rel.foreignTable);
  // From here on the stored spellings are used, so the generated SQL does not depend on how the
  // caller wrote the names.
  rel.table = primary.name;
  rel.foreignTable = foreign.name;
  if (rel.fields.isEmpty()) Raise(err::InvalidArgument, rel.name);
  for (const RelationDef& r : Relations())
    if (r.name.compare(rel.name, Qt::CaseInsensitive) == 0) Raise(err::RelationExists, rel.name);
  QStringList keyFields;
  for (auto& p : rel.fields) {
    const FieldDef* a = primary.field(p.first);
    const FieldDef* b = foreign.field(p.second);
    if (!a) Raise(err::ItemNotFound, p.first);
    if (!b) Raise(err::ItemNotFound, p.second);
    p.first = a->name;
    p.second = b->name;
    keyFields << a->name.toLower();
  }
  bool keyed = false;
  for (const IndexDef& ix : primary.indexes) {
    QStringList cols;
    for (const QString& c : ix.fields) cols << c.toLower();
    // The index must have the same fields in the same order: one over (A, B) serves neither (B, A)
    // nor A alone.
    if ((ix.unique || ix.primary) && cols == keyFields) keyed = true;
  }
  if (!keyed) Raise(err::NoUniqueIndex);
  // A foreign key can only be written into CREATE TABLE, so the table that holds it is rebuilt
  // with its old relations and the new one.
  Rebuild(foreign.name, foreign, RelationsOf(foreign.name, true) << rel, {});
}

void Database::DeleteRelation(const QString& name) {
  for (const RelationDef& r : Relations()) {
    if (r.name.compare(name, Qt::CaseInsensitive) != 0) continue;
    QList<RelationDef> keep;
    // The rebuild writes just the relations it is given, so the others of this table have to be
    // collected first.
    for (const RelationDef& o : RelationsOf(r.foreignTable, true))
      if (o.name.compare(name, Qt::CaseInsensitive) != 0) keep << o;
    Rebuild(r.foreignTable, GetTableDef(r.foreignTable), keep, {});
    return;
  }
  Raise(err::ItemNotFound, name);
}

// Creates a table of the wanted shape under a temporary name, copies the rows, drops the old table
// and takes over its name. Indexes, triggers and the counter's position go with the old table and
// are restored afterwards. def and foreign describe the complete result; whatever they leave out
// is lost. renamed leads from a new field name in lower case to the old name.
void Database::Rebuild(const QString& table, const TableDef& def, const QList<RelationDef>& foreign,
                       const QHash<QString, QString>& renamed) {
  CheckOpen();
  // A table that others refer to can only be swapped with the references unchecked, and
  // SQLite lets that switch change only outside a transaction.
  const bool referenced = !RelationsOf(table, false).isEmpty();
  if (referenced && transactionLevel_ > 0) Raise(err::TableInUse, table);
  if (referenced) sqlite3_exec(db_, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
  // The new table takes the old one's name; with the legacy rule SQLite does not re-check
  // other tables' triggers against the moment the old table is gone.
  sqlite3_exec(db_, "PRAGMA legacy_alter_table=ON", nullptr, nullptr, nullptr);
  // Puts the switches back on every way out, exceptions included. It is declared before sp and so
  // destroyed after it: SQLite ignores the foreign_keys switch while a savepoint is open.
  struct Restore {
    sqlite3* db;
    bool fkOn;
    ~Restore() {
      sqlite3_exec(db, "PRAGMA legacy_alter_table=OFF", nullptr, nullptr, nullptr);
      if (fkOn) sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    }
  } restore{db_, referenced};

  const TableDef old = GetTableDef(table);
  // Dropping the table also deletes its row in sqlite_sequence, so the number is read now. That
  // table exists only once some AUTOINCREMENT table has been created, hence the check first.
  long long oldSeq = 0;
  if (!QueryNative(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty()) {
    const auto r = QueryNative(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), {table});
    if (!r.isEmpty()) oldSeq = r.first().first().toLong();
  }
  // DROP TABLE removes the triggers as well; their text is kept so they can be created again at
  // the end.
  QStringList triggers;
  for (const auto& r : QueryNative(
           QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE"),
           {table}))
    triggers << r.first().toString();

  if (TransactionLost()) RaiseLost();  // the savepoint would begin a transaction of its own
  Savepoint sp(db_);
  const QString temp = QStringLiteral("bw_rebuild_") + table;
  Run(CreateTableSql(temp, def, foreign), {});
  QStringList to, from;
  for (const FieldDef& f : def.fields) {
    const QString oldName = renamed.value(f.name.toLower(), f.name);
    // Only fields present in both tables are copied. A new field gets its default, and a field
    // missing from def is left behind.
    if (const FieldDef* of = old.field(oldName)) to << QuoteName(f.name), from << QuoteName(of->name);
  }
  if (!to.isEmpty())
    Run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
            .arg(QuoteName(temp), to.join(QLatin1String(", ")), from.join(QLatin1String(", ")), QuoteName(table)),
        {});
  Run(QStringLiteral("DROP TABLE ") + QuoteName(table), {});
  Run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteName(temp), QuoteName(table)), {});
  for (const IndexDef& ix : def.indexes)
    if (!ix.primary) Run(IndexSql(table, ix), {});
  for (const QString& t : triggers) Run(t, {});
  // The copy sets the sequence to the largest key still present. If 20 had been given out and 15
  // is the largest left, max lifts it from 15 to 20 and the next key is 21. A table copied without
  // rows has no sequence row, so one is inserted.
  if (oldSeq > 0) {
    Run(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"), {table, oldSeq});
    if (sqlite3_changes(db_) == 0 &&
        !QueryNative(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty())
      Run(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), {table, oldSeq});
  }
  sp.Commit();
}

// SQLite raises schema_version at every schema change, also one made by another connection, so a
// different number empties the cache. Copy the result to keep it: the reference lasts only until
// the cache changes.
const TableDef& Database::CachedTableDef(const QString& table) {
  const long long version = QueryNative(QStringLiteral("PRAGMA schema_version")).value(0).value(0).toLong();
  if (version != defCacheVersion_) {
    defCache_.clear();
    defCacheVersion_ = version;
  }
  const QString key = table.toLower();
  auto it = defCache_.find(key);
  if (it == defCache_.end()) it = defCache_.insert(key, GetTableDef(table));
  return it.value();
}

long long Database::ReserveKey(const QString& table) {
  const QString key = table.toLower();
  // Inside a transaction no other connection can write, so if the change count still equals the
  // stamp, the last reserved key plus one is free: after 41 comes 42, without a query.
  if (transactionLevel_ > 0 && reservedKeys_.contains(key) && keyStamp_.value(key) == changeCount_) {
    const long long next = reservedKeys_.value(key) + 1;
    reservedKeys_.insert(key, next);
    return next;
  }
  long long next = 1;
  if (hasSequenceTable_ < 0)
    hasSequenceTable_ =
        QueryNative(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty() ? 0 : 1;
  // A key handed out once never comes back, so both the sequence and the largest key count.
  const QString sql = hasSequenceTable_
                          ? QStringLiteral(
                                "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
                                "coalesce((SELECT max(rowid) FROM %1), 0))")
                                .arg(QuoteName(table))
                          : QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1").arg(QuoteName(table));
  bool cached = false;
  sqlite3_stmt* stmt = nullptr;
  try {
    stmt = Prepare(sql, &cached);
  } catch (const Error&) {
    // A rolled-back schema change may have taken the sequence table away; anything else stands.
    if (!hasSequenceTable_ ||
        !QueryNative(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty())
      throw;
    // The flag is now 0, so the second attempt reads only the table, and another failure there is
    // thrown instead of tried again.
    hasSequenceTable_ = 0;
    return ReserveKey(table);
  }
  if (hasSequenceTable_) Bind(stmt, 1, Value(table));
  const int rc = sqlite3_step(stmt);
  // An empty table yields 0 and therefore key 1.
  if (rc == SQLITE_ROW) next = std::max(next, static_cast<long long>(sqlite3_column_int64(stmt, 0)) + 1);
  Release(stmt, cached);
  if (rc != SQLITE_ROW) Fail(rc, sql);
  // Keys reserved but not yet stored do not show in the table. With 41 the largest stored and 43
  // the last reserved, the next is 44.
  if (reservedKeys_.contains(key)) next = std::max(next, reservedKeys_.value(key) + 1);
  reservedKeys_.insert(key, next);
  keyStamp_.insert(key, changeCount_);
  return next;
}

// To be called after the insert that used the key, so that a row of the caller's own does not
// force a new query for the next one.
void Database::KeyUsed(const QString& table, long long key) {
  const QString k = table.toLower();
  auto stamp = keyStamp_.find(k);
  if (stamp == keyStamp_.end()) return;
  // Only when that one statement wrote since the key was reserved; else the next reservation asks.
  if (stamp.value() + 1 != changeCount_) {
    keyStamp_.erase(stamp);
    return;
  }
  // With the stamp at 7 and the count at 8, the insert was the only change, so the stamp moves to
  // 8 and stays current.
  stamp.value() = changeCount_;
  // A larger key chosen by the caller moves the reservation up: with 12 reserved and 50 used, the
  // next is 51.
  if (reservedKeys_.value(k, 0) < key) reservedKeys_.insert(k, key);
}

}  // namespace bw::jet
