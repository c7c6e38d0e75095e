/*
 * Creates information database files and adds, rewrites or deletes the points in them, working
 * only on the paths, values and recordsets it is given. Names and lengths have checks of their
 * own, which the creating and storing functions do not call, so a caller runs them first. Creation
 * collects its failure and returns it, while the point functions throw.
 */
#include "store/database/infodbfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/paths/winpath.h"
#include "store/database/schema.h"

namespace bw::infodb {

QString BlankIfEmpty(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

// " coast " becomes "coast.mdb", but "coast.v2" keeps its own ending and gets no ".mdb".
QString FileNameFor(const QString& name) {
  QString file = name.trimmed();
  if (!file.contains(QLatin1Char('.'))) file += QStringLiteral(".mdb");
  return file;
}

bool NameLeavesFolder(const QString& name) {
  const QString file = name.trimmed();
  if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))) return true;
  // Catches "." and "..", where the number of dots equals the length. An empty name is not
  // reported here.
  return !file.isEmpty() && file.count(QLatin1Char('.')) == file.size();
}

int FirstTooLong(const Description& d) {
  // The order of this array is the returned number: if only the area has 51 characters, the result
  // is 3.
  const QString texts[] = {d.name, d.version, d.copyright, d.area, d.icon};
  for (int i = 0; i < 5; ++i)
    if (texts[i].size() > kVersionTextLength) return i;
  return -1;
}

std::optional<jet::Error> CreateInfoDatabase(const QString& path, const Description& d) {
  std::optional<jet::Error> failure;
  std::shared_ptr<jet::Database> db;
  // Runs one step and keeps its jet::Error instead of passing it on; a later failure replaces an
  // earlier one.
  auto step = [&failure](auto&& run) {
    try {
      run();
    } catch (const jet::Error& e) {
      failure = e;
    }
  };
  step([&] { db = jet::Database::Create(path); });
  // Without a new file every later step would fail for that one reason: report it.
  if (!db) return failure;
  for (const jet::TableDef& t : database::InfoTables()) step([&] { db->CreateTable(t); });
  step([&] {
    auto rs = db->OpenRecordset(QStringLiteral("Version"));
    try {
      rs->AddNew();
      rs->SetField(QStringLiteral("Name"), d.name);
      rs->SetField(QStringLiteral("Version"), BlankIfEmpty(d.version));
      rs->SetField(QStringLiteral("Copyright"), BlankIfEmpty(d.copyright));
      rs->SetField(QStringLiteral("Area"), BlankIfEmpty(d.area));
      rs->SetField(QStringLiteral("Icon"), BlankIfEmpty(d.icon));
      rs->SetField(QStringLiteral("dbVersion"), database::kInfoVersion);
      rs->Update();
    } catch (...) {
      // AddNew itself may have failed, and then there is no pending edit to cancel.
      if (rs->editMode() != jet::Recordset::EditMode::None) rs->CancelUpdate();
      rs->Close();
      throw;
    }
    rs->Close();
  });
  step([&] { db->Close(); });
  // The last hold on the database is dropped before its files may be removed.
  db.reset();
  // The file is this call's own: one without its Version row goes again.
  if (failure) jet::Database::RemoveFiles(path);
  return failure;
}

void StorePoint(jet::Recordset& rs, long id, const Point& p) {
  if (id == 0) {
    rs.AddNew();
  } else {
    rs.FindFirst(QStringLiteral("Info = ") + QString::number(id));
    // Without a match there is no row to edit, so this stops before another point could be
    // overwritten.
    if (rs.NoMatch()) jet::Raise(jet::err::NoCurrentRecord);
    rs.Edit();
  }
  try {
    rs.SetField(QStringLiteral("Latitude"), p.latitude);
    rs.SetField(QStringLiteral("Longitude"), p.longitude);
    rs.SetField(QStringLiteral("Name"), p.name);
    rs.SetField(QStringLiteral("File"), p.file);
    rs.SetField(QStringLiteral("Icon"), BlankIfEmpty(p.icon));
    rs.SetField(QStringLiteral("Chart"), BlankIfEmpty(p.chart));
    rs.SetField(QStringLiteral("Created"), jet::Value::Date(QDateTime::currentDateTime()));
    rs.Update();
  } catch (...) {
    // The recordset outlives this call, so the unfinished edit is dropped before the error goes
    // on.
    rs.CancelUpdate();
    throw;
  }
}

void DeletePoint(jet::Recordset& rs, long id) {
  rs.FindFirst(QStringLiteral("Info = ") + QString::number(id));
  if (rs.NoMatch()) jet::Raise(jet::err::NoCurrentRecord);
  rs.Delete();
}

// With folder "C:/maps/", "a.bmp" gives "C:/maps/a.bmp", "D:\a.bmp" stays as it is, and a stored
// blank gives an empty path.
QString ResolveStoredPath(const QString& stored, const QString& folder) {
  const QString path = stored.trimmed();
  if (path.isEmpty() || path.contains(QLatin1Char(':')) || paths::isAbsolute(path)) return path;
  return folder + path;
}

}  // namespace bw::infodb
