/*
 * Builds a new main database with the structure of the open one but only its reference rows. newdb
 * asks for the file, turns down the open database itself and confirms replacing an existing file;
 * CreateDatabaseFrom then does the work. The new database is filled under a temporary name,
 * closed, and only then moved to the chosen path.
 */
#include "store/database/newdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/database/databaseui.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/database_texts.h"

namespace bw {

namespace {

// Canonical paths see through links but are empty for a missing file, so two missing files would
// look equal. Unless both exist, the cleaned absolute paths are compared instead.
bool SameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}  // namespace

void CreateDatabaseFrom(jet::Database& source, const QString& path) {
  // For "/data/new.mdb" this is "/data/.new.mdb.", 32 hex digits and ".new". Staying in the same
  // folder keeps the rename within one file system.
  const QString temp = QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName() +
                       QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".new");
  try {
    {
      auto target = jet::Database::Create(temp);
      target->BeginTrans();
      const QStringList tables = source.TableNames();
      for (const QString& t : tables) target->CreateTable(source.GetTableDef(t));
      // Relations come after the loop over all tables, since each one refers to tables that must
      // already exist.
      for (const jet::RelationDef& r : source.Relations()) target->CreateRelation(r);
      database::EnsureCascadeDeletes(*target);
      // The reference rows, value by value: nothing of a path reaches SQL text.
      for (const char* table : {"Version", "Ellipsoids", "Datums"}) {
        const QString name = QString::fromLatin1(table);
        if (!source.TableExists(name)) continue;
        const jet::TableDef def = source.GetTableDef(name);
        QStringList cols, marks;
        for (const jet::FieldDef& f : def.fields) {
          cols << jet::QuoteName(f.name);
          // Numbered from 1: three fields give "?1, ?2, ?3". The same column list serves the
          // SELECT and the INSERT, so each value lands in its own column.
          marks << QStringLiteral("?%1").arg(marks.size() + 1);
        }
        const QString select =
            QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QLatin1String(", ")), jet::QuoteName(def.name));
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(jet::QuoteName(def.name), cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        for (const QList<jet::Value>& row : source.QueryNative(select)) target->ExecuteNative(insert, row);
      }
      target->CommitTrans();
      // Comes after the commit because SQLite cannot change the journal mode inside a transaction.
      target->ExecuteNative(QStringLiteral("PRAGMA journal_mode=DELETE"));  // one file to rename
      target->Close();
    }
    // QFile::rename does not overwrite, so an existing file has to go first. This is reached only
    // once the new database is complete and closed.
    if (QFileInfo::exists(path)) jet::Database::RemoveFiles(path);
    if (!QFile::rename(temp, path)) jet::Raise(jet::err::CannotOpenFile, path);
  } catch (...) {
    jet::Database::RemoveFiles(temp);
    throw;
  }
}

void newdb() {
  auto& st = shared();
  DatabaseUi& ui = databaseUi();
  FileChoice c;
  c.save = true;
  c.initialDir = QDir::currentPath();
  c.filter = QStringLiteral("Access database(*.MDB)|*.MDB");
  c.defaultExt = QStringLiteral("MDB");
  const QString path = ui.chooseFile(c);
  if (path.isEmpty()) return;

  if (st.db.MainDb && SameFile(path, st.db.MainDb->Name())) {
    ui::ShowMessage(OpenDatabaseCannotBeReplacedText(), ui::Icon::Exclamation);
    return;
  }
  if (QFileInfo::exists(path) && ui::ShowMessage(st.texts.MsgDatabaseAlreadyExistsDoYou, ui::Icon::Exclamation,
                                                 ui::Buttons::YesNo) != ui::Answer::Yes)
    return;
  // The open database is the pattern for the new one; without it nothing is made and no message
  // appears.
  if (!st.db.MainDb) return;

  ui.busy(true);
  try {
    CreateDatabaseFrom(*st.db.MainDb, path);
    ui.busy(false);
  } catch (const jet::Error& e) {
    // The busy state ends before the message, which waits for the user.
    ui.busy(false);
    ShowErrorMessage(e);
  }
}

}  // namespace bw
