#pragma once
// Shared set-up of the calibration tests: a main database of the current schema with the
// delivered datums, a picture written to the program folder, the file dialog answered by
// the test, and the outside GDAL tools.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/database/databaseui.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {

struct CalibDatabase {
  ScopedHome home;
  std::shared_ptr<jet::Database> db;

  CalibDatabase() {
    resetShared();
    QDir().mkpath(home.programFolder());
    db = jet::Database::Create(QDir(home.programFolder()).filePath(QStringLiteral("gps.mdb")));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    shared().db.MainDb = db;
  }
  ~CalibDatabase() {
    resetDatabaseUi();
    shared().db.WaypointRs.reset();
    shared().db.ChartRs.reset();
    shared().mainwin.FolderChartRs.reset();
    shared().db.MainDb.reset();
    db->Close();
    resetShared();
  }

  QString file(const QString& name) const { return QDir(home.programFolder()).filePath(name); }

  // A plain picture of the given size in the program folder.
  QString picture(const QString& name, int w, int h) const {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(230, 240, 250));
    const QString path = file(name);
    image.save(path, "PNG");
    return path;
  }

  // The next file dialog answers `path` (empty: Cancel) and keeps what it was asked.
  void answerDialog(const QString& path) {
    databaseUi().chooseFile = [this, path](const FileChoice& c) {
      asked = c;
      return path;
    };
  }
  FileChoice asked;

  long count(const QString& sql) const {
    const auto rows = db->QueryNative(sql);
    return rows.isEmpty() ? 0 : static_cast<long>(rows.first().first().toLong());
  }
  QList<jet::Value> row(const QString& sql) const {
    const auto rows = db->QueryNative(sql);
    return rows.isEmpty() ? QList<jet::Value>() : rows.first();
  }
};

inline bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty(); }

inline QByteArray RunTool(const QString& tool, const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForStarted(10000)) return {};
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(60000);
  return p.readAllStandardOutput();
}

}  // namespace bw::test
