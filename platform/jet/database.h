#pragma once
// One database file over SQLite, offering what the program used of its database engine:
// SQL execution in the engine's dialect, recordsets, transactions, and table, column,
// index and relation definitions.
//
// Failures are thrown as bw::jet::Error (see error.h). The file runs in WAL mode with
// synchronous=FULL and foreign keys enforced, so a crash or power cut loses no
// committed edit. Text columns compare without regard to case; dates are day numbers;
// truth values are -1 and 0. Statements are prepared once and reused.
//
// Everything runs on one thread; a Database is shared through std::shared_ptr and its
// recordsets keep it alive until they are closed.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/jet/error.h"
#include "platform/jet/filelocks.h"
#include "platform/jet/schema.h"
#include "platform/jet/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bw::jet {

class Recordset;

class Database : public std::enable_shared_from_this<Database> {
 public:
  // Opens an existing file: 3024 when it does not exist, 3343 when it is no database,
  // 3051 when it cannot be opened, 3027 when it is opened for writing but cannot be
  // written. Read-only, nothing in the file changes (not even its
  // journal mode), so a file can be looked at before it is accepted.
  static std::shared_ptr<Database> Open(const QString& path, bool readOnly = false);
  // Creates a new, empty file: 3204 when the file already exists.
  static std::shared_ptr<Database> Create(const QString& path);
  // Removes a file this program made and the companions SQLite keeps beside it
  // (-wal, -shm, -journal), so a failed creation leaves nothing behind.
  static void RemoveFiles(const QString& path);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Closes the file; open recordsets become invalid (3420). An open transaction is rolled back.
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  QString Name() const { return path_; }

  // Runs one statement in the engine's dialect. In the default mode, rows that an UPDATE or
  // INSERT cannot change (a duplicate key, a Null in a required column) are skipped without
  // an error, as the engine did; FailOnError makes any such row fail the whole statement.
  // A SELECT is refused (3065); a second statement in the text is refused (3142).
  enum class ExecMode { Default, FailOnError };
  void Execute(const QString& engineSql, ExecMode mode = ExecMode::Default);
  long long RecordsAffected() const { return recordsAffected_; }

  // A dynaset over a table name (with or without brackets) or an SQL text in the dialect.
  std::unique_ptr<Recordset> OpenRecordset(const QString& tableOrSql);

  // Transactions nest: an inner level commits into the outer one and rolls back alone.
  // On some failures (a full disk, an I/O error, no memory) SQLite ends the whole
  // transaction itself. Its levels then roll back without a word, while a write, a commit
  // or a new level inside it fails with the error that ended it ("Not enough space on
  // disk."), never with one of its own that would hide that reason.
  void BeginTrans();
  void CommitTrans();  // 3034 without a transaction
  void Rollback();     // 3034 without a transaction
  int TransactionLevel() const { return transactionLevel_; }

  // ---- definitions (names compared without regard to case) ----
  bool TableExists(const QString& name) const;
  QStringList TableNames() const;                   // user tables, in creation order
  TableDef GetTableDef(const QString& name) const;  // 3265 when there is no such table
  QList<RelationDef> Relations() const;
  void CreateTable(const TableDef& def);  // with its fields and indexes; 3010 when it exists
  void DeleteTable(const QString& name);
  void RenameTable(const QString& from, const QString& to);
  void AppendField(const QString& table, const FieldDef& field);  // appended after the last column
  void DeleteField(const QString& table, const QString& field);
  void RenameField(const QString& table, const QString& from, const QString& to);
  void CreateIndex(const QString& table, const IndexDef& index);
  void DeleteIndex(const QString& table, const QString& name);
  void CreateRelation(const RelationDef& relation);
  void DeleteRelation(const QString& name);

  // ---- SQLite text, not translated: the store's own statements and tests ----
  void ExecuteNative(const QString& sqliteSql, const QList<Value>& params = {});
  QList<QList<Value>> QueryNative(const QString& sqliteSql, const QList<Value>& params = {});
  sqlite3* handle() const { return db_; }

  // Bumped by every write; recordsets refresh their rows when it moved.
  quint64 changeCount() const { return changeCount_; }

 private:
  friend class Recordset;
  struct Stmt;  // a prepared statement borrowed from the cache, reset when released

  explicit Database(QString path);
  void OpenConnection(bool create, bool readOnly = false);
  void CheckOpen() const;
  [[noreturn]] void Fail(int rc, const QString& context, bool deleting = false) const;
  [[noreturn]] void FailWith(int rc, const QString& context, bool deleting) const;
  // SQLite has ended the open transaction by itself; and the failure that ended it.
  bool TransactionLost() const;
  [[noreturn]] void RaiseLost() const;

  sqlite3_stmt* Prepare(const QString& sqliteSql, bool* cached);
  void Release(sqlite3_stmt* stmt, bool cached);
  long long Run(const QString& sqliteSql, const QList<Value>& params, bool deleting = false);
  void Bind(sqlite3_stmt* stmt, int index, const Value& v) const;
  Value Column(sqlite3_stmt* stmt, int index, FieldType type, bool typed) const;
  void Touched() { ++changeCount_; }
  void SchemaChanged();  // drops prepared statements and cached definitions
  void UnreserveKey(const QString& table, long long key);

  QString ResolveTable(const QString& name) const;  // stored spelling, empty when none
  long long ReserveKey(const QString& table);       // next automatic number
  // A row was added with this key by the statement just run: inside a transaction, where no
  // other connection can write, the next key then follows without asking the file.
  void KeyUsed(const QString& table, long long key);
  void Rebuild(const QString& table, const TableDef& def, const QList<RelationDef>& foreign,
               const QHash<QString, QString>& renamed);
  QString CreateTableSql(const QString& name, const TableDef& def, const QList<RelationDef>& foreign) const;
  QList<RelationDef> RelationsOf(const QString& table, bool asForeign) const;
  const TableDef& CachedTableDef(const QString& table);  // valid until the schema changes

  QString path_;
  filelocks::FileId lockedFile_{0, 0};  // the file whose locks this connection holds
  sqlite3* db_ = nullptr;
  QHash<QString, sqlite3_stmt*> cache_;
  QSet<sqlite3_stmt*> orphans_;  // dropped from the cache while in use
  QHash<QString, long long> reservedKeys_;
  QHash<QString, quint64> keyStamp_;  // changeCount_ when a table's reserved key was last known right
  int hasSequenceTable_ = -1;         // sqlite_sequence exists: -1 not yet known; reset with the schema
  QHash<QString, TableDef> defCache_;
  long long defCacheVersion_ = -1;
  int transactionLevel_ = 0;
  mutable std::optional<Error> lostBy_;  // the failure with which SQLite ended the transaction
  long long recordsAffected_ = 0;
  quint64 changeCount_ = 1;
};

// The column type of a declared SQLite type as this layer writes it ("VARCHAR(50)" ->
// Text, 50), and back.
FieldType FieldTypeFromDecl(const QString& decl, int* size = nullptr);
QString DeclFromField(const FieldDef& field);

// "name" with inner double quotes doubled: an SQLite identifier.
QString QuoteName(const QString& name);

// Runs `body` as one transaction: on any failure everything it wrote is undone and the
// failure goes on to the caller.
// A failure of the rollback itself does not replace the failure that caused it.
template <typename F>
void InTransaction(Database& db, F&& body) {
  db.BeginTrans();
  const int level = db.TransactionLevel();
  try {
    body();
    db.CommitTrans();
  } catch (...) {
    try {
      if (db.TransactionLevel() >= level) db.Rollback();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace bw::jet
