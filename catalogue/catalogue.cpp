/*
 * Reads and changes the folders, memberships and charts of the main database, which it takes from
 * the shared state on each call. Reads treat a closed database as empty, while the writes go
 * through openDb and raise an error. Deletions and other grouped writes run inside inTransaction;
 * edits of a single row go through a recordset whose pending edit is cancelled on failure.
 * Renaming a chart can also touch the information database, a separate file with its own
 * transaction, so that method orders its steps and undoes them by hand.
 */
#include "catalogue/catalogue.h"

#include <QDateTime>

#include "chartview/chartdescription.h"
#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "store/files.h"
#include "store/state.h"

namespace bw::catalogue {

namespace {

// The query must select the text first and the key second, since the columns are taken by
// position.
std::vector<Entry> read(const QString& sql, const QList<jet::Value>& params = {}) {
  std::vector<Entry> entries;
  auto db = MainDb();
  if (!db) return entries;
  for (const QList<jet::Value>& row : db->QueryNative(sql, params))
    entries.push_back({row.value(0).toString(), int(row.value(1).toLong())});
  return entries;
}

// Runs the writes as one transaction: all of them or none.
template <typename F>
void inTransaction(jet::Database& db, F&& writes) {
  // BeginTrans stays outside the try: if it fails there is nothing to roll back. CommitTrans is
  // inside, so a failed commit is rolled back too.
  db.BeginTrans();
  try {
    writes();
    db.CommitTrans();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// The reference does not own the database; it holds only while the shared state keeps the same
// object, so don't store it.
jet::Database& openDb() {
  auto db = MainDb();
  if (!db) jet::Raise(jet::err::ObjectClosed);
  return *db;
}

}  // namespace

std::shared_ptr<jet::Database> MainDb() {
  auto db = shared().db.MainDb;
  // A database object that exists but has been closed counts as none.
  return db && db->IsOpen() ? db : nullptr;
}

std::vector<Entry> Folders() {
  return read(QStringLiteral("SELECT description, folder FROM Folders ORDER BY description"));
}

std::vector<Entry> AllCharts() { return read(QStringLiteral("SELECT description, chart FROM Charts ORDER BY rowid")); }

std::vector<Entry> FolderCharts(int folder) {
  // The join drops memberships of charts deleted before memberships went with them.
  return read(QStringLiteral("SELECT c.description, c.chart FROM \"Folder charts\" m JOIN Charts c ON c.chart = "
                             "m.chart WHERE m.folder = ?1 ORDER BY m.rowid"),
              {folder});
}

int AddFolder(const QString& name) {
  jet::Database& db = openDb();
  // The index folds A-Z only: a name taken in another case of other letters is taken too.
  if (jet::NameTaken(db, QStringLiteral("Folders"), QStringLiteral("description"), name))
    jet::Raise(jet::err::DuplicateKey);
  auto rs = db.OpenRecordset(QStringLiteral("Folders"));
  rs->AddNew();
  // The key is read while the new row is still pending, before Update, so no search for the stored
  // row is needed afterwards.
  const int key = int(rs->Field(QStringLiteral("folder")).toLong());
  rs->SetField(QStringLiteral("description"), name);
  rs->SetField(QStringLiteral("created"), jet::Value::Now());
  try {
    rs->Update();
  } catch (...) {
    // Drops the pending row, so the recordset is not left in the middle of an edit when the error
    // travels on.
    rs->CancelUpdate();
    throw;
  }
  return key;
}

void RenameFolder(int folder, const QString& name) {
  jet::Database& db = openDb();
  auto rs = db.OpenRecordset(QStringLiteral("Folders"));
  rs->FindFirst(QStringLiteral("folder = ") + QString::number(folder));
  // Without this check the edit would go ahead with no row found for the key.
  if (rs->NoMatch()) jet::Raise(jet::err::RecordDeleted);
  if (jet::NameTaken(db, QStringLiteral("Folders"), QStringLiteral("description"), name, QStringLiteral("folder"),
                     folder))
    jet::Raise(jet::err::DuplicateKey);
  rs->Edit();
  rs->SetField(QStringLiteral("description"), name);
  try {
    rs->Update();
  } catch (...) {
    rs->CancelUpdate();
    throw;
  }
}

void DeleteFolder(int folder) {
  jet::Database& db = openDb();
  inTransaction(db, [&] {
    // Memberships go before the folder they point to, and the transaction keeps a failure between
    // the two from leaving half the work.
    db.ExecuteNative(QStringLiteral("DELETE FROM \"Folder charts\" WHERE folder = ?1"), {folder});
    db.ExecuteNative(QStringLiteral("DELETE FROM Folders WHERE folder = ?1"), {folder});
  });
}

void AddChartToFolder(int folder, int chart) {
  jet::Database& db = openDb();
  inTransaction(db, [&] {
    // The look-up and the insert share one transaction. Returning here leaves only the lambda, so
    // the transaction is still committed, with nothing written.
    if (!db.QueryNative(QStringLiteral("SELECT 1 FROM \"Folder charts\" WHERE folder = ?1 AND chart = ?2"),
                        {folder, chart})
             .isEmpty())
      return;
    db.ExecuteNative(QStringLiteral("INSERT INTO \"Folder charts\" (folder, chart, created) VALUES (?1, ?2, ?3)"),
                     {folder, chart, jet::Value::Now()});
  });
}

void RemoveChartFromFolder(int folder, int chart) {
  openDb().ExecuteNative(QStringLiteral("DELETE FROM \"Folder charts\" WHERE folder = ?1 AND chart = ?2"),
                         {folder, chart});
}

void DeleteChart(int chart) {
  jet::Database& db = openDb();
  inTransaction(db, [&] {
    db.ExecuteNative(QStringLiteral("DELETE FROM \"Folder charts\" WHERE chart = ?1"), {chart});
    db.ExecuteNative(QStringLiteral("DELETE FROM Charts WHERE chart = ?1"), {chart});
  });
}

int ChartWithDescription(const QString& description, int except) {
  auto db = MainDb();
  return db ? FindChartByDescription(*db, description, except) : 0;
}

namespace {

void updateChartRow(jet::Database& db, int chart, const QString& description, const QString& bitmap) {
  // Charts are found by their description: two of one name would open as one.
  if (FindChartByDescription(db, description, chart) != 0) jet::Raise(jet::err::DuplicateKey);
  auto rs = db.OpenRecordset(QStringLiteral("Charts"));
  rs->FindFirst(QStringLiteral("Chart = ") + QString::number(chart));
  if (rs->NoMatch()) jet::Raise(jet::err::RecordDeleted);
  rs->Edit();
  // The description is stored in the same key form that the information points are matched and
  // written with below.
  rs->SetField(QStringLiteral("description"), ChartDescriptionKey(description));
  rs->SetField(QStringLiteral("bitmap"), bitmap);
  try {
    rs->Update();
  } catch (...) {
    rs->CancelUpdate();
    throw;
  }
}

std::shared_ptr<jet::Database> openInfoDb() {
  const auto& d = shared().db;
  // The flag, the pointer and the database's own state must all agree before it is used.
  return d.InfoDbOpen && d.InfoDb && d.InfoDb->IsOpen() ? d.InfoDb : nullptr;
}

}  // namespace

void UpdateChart(int chart, const QString& description, const QString& bitmap) {
  updateChartRow(openDb(), chart, description, bitmap);
}

int InfoPointsOnChart(const QString& description) {
  auto info = openInfoDb();
  // A blank description names no chart, so it is answered without a query.
  if (!info || ChartDescriptionKey(description).isEmpty()) return 0;
  const auto rows = info->QueryNative(QStringLiteral("SELECT COUNT(*) FROM \"Info points\" WHERE ") +
                                          InfoPointChartCondition(QStringLiteral("Chart"), 1),
                                      {ChartDescriptionKey(description)});
  return rows.isEmpty() ? 0 : int(rows.first().value(0).toLong());
}

void RenameChartWithInfoPoints(int chart, const QString& description, const QString& bitmap) {
  jet::Database& db = openDb();
  auto info = openInfoDb();
  QString from, oldBitmap;
  // ChartFile also fetches the old description and bitmap, needed to find the points and to put
  // the row back. If the row is gone, updateChartRow raises the error.
  if (!info || !ChartFile(chart, &from, &oldBitmap, nullptr)) {
    updateChartRow(db, chart, description, bitmap);
    return;
  }
  // Two files share no transaction: the points' move is committed only once the chart's row
  // is stored, and a move that cannot be committed puts the row back, so the points never
  // end up under a name their chart does not carry.
  info->BeginTrans();
  // The level tells undo whether this transaction is still open: a failed commit may already have
  // ended it, and a further Rollback would then hit an outer one.
  const int level = info->TransactionLevel();
  auto undo = [&] {
    try {
      if (info->TransactionLevel() >= level) info->Rollback();
    } catch (const jet::Error&) {
      // The failure that led here is the one told.
    }
  };
  try {
    info->ExecuteNative(QStringLiteral("UPDATE \"Info points\" SET Chart = ?2 WHERE ") +
                            InfoPointChartCondition(QStringLiteral("Chart"), 1),
                        {ChartDescriptionKey(from), ChartDescriptionKey(description)});
    // A refused row, such as a duplicate description, throws here while the points' move is still
    // uncommitted, so undo can take it back.
    updateChartRow(db, chart, description, bitmap);
  } catch (...) {
    undo();
    throw;
  }
  try {
    info->CommitTrans();
  } catch (...) {
    undo();
    try {
      // The chart's row is already stored by now, so it can't be rolled back; it is written again
      // with its old values.
      updateChartRow(db, chart, from, oldBitmap);
    } catch (const jet::Error&) {
      // The first error is the one told.
    }
    throw;
  }
}

void MoveCharts(const QList<int>& charts, const QString& directory) {
  jet::Database& db = openDb();
  inTransaction(db, [&] {
    for (int chart : charts) {
      const auto rows = db.QueryNative(QStringLiteral("SELECT bitmap FROM Charts WHERE chart = ?1"), {chart});
      if (rows.isEmpty()) continue;
      // Only the catalogue row changes; no file is moved on disk. The directory is joined as it
      // stands: "D:\Charts\" and "a.bmp" give "D:\Charts\a.bmp".
      db.ExecuteNative(QStringLiteral("UPDATE Charts SET bitmap = ?1 WHERE chart = ?2"),
                       {directory + GetFileNamePart(rows.first().value(0).toString()), chart});
    }
  });
}

bool ChartFile(int chart, QString* description, QString* bitmap, bool* bsb) {
  auto db = MainDb();
  if (!db) return false;
  const auto rows =
      db->QueryNative(QStringLiteral("SELECT description, bitmap, bsb FROM Charts WHERE chart = ?1"), {chart});
  if (rows.isEmpty()) return false;
  // A caller passes null for what it does not need. When the result is false, none of the outputs
  // has been touched.
  if (description) *description = rows.first().value(0).toString();
  if (bitmap) *bitmap = rows.first().value(1).toString();
  if (bsb) *bsb = rows.first().value(2).toLong() != 0;
  return true;
}

void ReopenChartRs() {
  auto db = MainDb();
  if (!db) return;
  // A reference to the shared pointer, so the assignment below gives the new recordset to whoever
  // reads ChartRs from the shared state.
  auto& rs = shared().db.ChartRs;
  if (rs) rs->Close();
  rs = db->OpenRecordset(QStringLiteral("Charts"));
}

}  // namespace bw::catalogue
