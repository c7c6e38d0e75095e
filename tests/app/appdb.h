#pragma once
// A fresh main database of the current schema, open as shared().db.MainDb, for the tests
// of the main window's database work.
#include <QDir>
#include <memory>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {

struct AppDatabase {
  ScopedHome home;
  ui::ScopedRecordingSink sink;  // a message must never wait for a click in a test
  std::shared_ptr<jet::Database> db;

  AppDatabase() {
    resetShared();
    QDir().mkpath(home.programFolder());
    db = jet::Database::Create(QDir(home.programFolder()).filePath(QStringLiteral("gps.mdb")));
    database::CreateMainSchema(*db);
    shared().db.MainDb = db;
  }
  ~AppDatabase() {
    shared().mainwin.FolderChartRs.reset();
    shared().db.MainDb.reset();
    db->Close();
    resetShared();
  }

  long count(const QString& sql) {
    const auto rows = db->QueryNative(sql);
    return rows.isEmpty() ? 0 : static_cast<long>(rows.first().first().toLong());
  }
};

}  // namespace bw::test
