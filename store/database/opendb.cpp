#include "store/database/opendb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/workspace.h"
#include "platform/paths/programfolder.h"
#include "platform/paths/winpath.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/database/chartrowfix.h"
#include "store/database/databaseui.h"
#include "store/database/gpslogo.h"
#include "store/database/marvessarowfix.h"
#include "store/database/schema.h"
#include "store/database/upgrades.h"
#include "store/registry.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/startup_texts.h"

namespace bw {

namespace {

const QString kApp = QStringLiteral("GPS");
const QString kMainFile = QStringLiteral("gps.mdb");
const QString kTemplateFile = QStringLiteral("GPS_INS.MDB");

Registry FirstRunRegistry() {
  Registry r;
  r.setKeyRoot(static_cast<int32_t>(0x80000002u));  // HKEY_LOCAL_MACHINE
  r.setKeyCompanyName(QStringLiteral("Korrel"));
  r.setKeyProductName(QStringLiteral("Brimwave Pro"));
  r.setKeySection(QStringLiteral("3.0"));
  return r;
}

// A file of the folder whatever the case of its name; empty when there is none.
QString FindInFolder(const QString& folder, const QString& name) {
  const QDir dir(folder);
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return QString();
}

// The database file a stored path names here; the path unchanged when nothing matches
// (opening it then fails and the user is asked).
QString LocalDatabasePath(const QString& stored) {
  const QString found = paths::resolveExisting(stored);
  return found.isEmpty() ? paths::toLocalPath(stored) : found;
}

// The database has no accounts. Under user-level security ("SystemDB" set) a user name
// is still asked for and must not be empty; the password is never kept.
std::shared_ptr<jet::Workspace> LogOn(bool secured) {
  auto& win = shared().mainwin;
  if (secured && win.LogonUser.trimmed().isEmpty()) jet::Raise(jet::err::LogonRefused);
  return std::make_shared<jet::Workspace>(secured ? win.LogonUser : QString());
}

// Why a database file that reads cannot be used as the program's database; empty when it
// can. The program writes its database all the time, and SQLite also writes beside it.
QString WriteProblem(const QString& file) {
  const QFileInfo info(file);
  if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
    return TextDatabaseReadOnly(QDir::toNativeSeparators(file));
  return QString();
}

QString OpenProblem(const QString& file, const jet::Error& e) {
  const QString shown = QDir::toNativeSeparators(file);
  const QFileInfo info(file);
  if (info.isDir()) return TextDatabaseUnusable(shown, QStringLiteral("it is a folder, not a database file."));
  if (!info.exists()) return TextDatabaseMissing(shown);
  if (e.number == jet::err::ReadOnly) return TextDatabaseReadOnly(shown);
  return TextDatabaseUnusable(shown, e.description);
}

}  // namespace

bool FirstRunSwap() {
  bool first = false;
  try {
    Registry r = FirstRunRegistry();
    QString section = QStringLiteral("3.0"), value = QStringLiteral("First");
    first = r.GetSetting(section, value).toString().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    if (!first) return false;
    const QString folder = paths::programFolder();
    if (!FindInFolder(folder, kMainFile).isEmpty()) return true;  // the user's database stays
    QString source = FindInFolder(folder, kTemplateFile);
    if (source.isEmpty()) source = FindInFolder(paths::shareFolder(), kTemplateFile);
    if (source.isEmpty()) return true;
    const QString target = QDir(folder).filePath(kMainFile);
    if (QFile::copy(source, target)) QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
  } catch (...) {
  }
  return first;
}

bool OpenMainDatabase(bool firstRun) {
  auto& st = shared();
  DatabaseUi& ui = databaseUi();

  // 1. Security: "None" means no log-on; otherwise a user name is asked for when none was
  // given on the command line.
  QString systemDb;
  try {
    systemDb =
        settings::GetSetting(kApp, QStringLiteral("Engines"), QStringLiteral("SystemDB"), QStringLiteral("None"));
  } catch (...) {
    systemDb = QStringLiteral("None");
  }
  const bool secured =
      systemDb.trimmed().compare(QLatin1String("None"), Qt::CaseInsensitive) != 0 && !systemDb.trimmed().isEmpty();
  if (secured && st.mainwin.LogonUser.isEmpty() && !ui.logon()) return false;

  // 2. Log on and open, asking for another file while the file cannot be opened. The file
  // is first only read: nothing is written to it before its version has been accepted.
  std::shared_ptr<jet::Workspace> workspace;
  int version = -1;
  for (;;) {
    try {
      workspace = LogOn(secured);
    } catch (const jet::Error& e) {
      if (e.number != jet::err::LogonRefused) throw;
      if (!ui.logon()) return false;
      continue;
    }
    const QString file = LocalDatabasePath(st.settings.DatabasePath);
    QString problem;
    try {
      auto look = jet::Database::Open(file, true);
      version = database::ReadSchemaVersion(*look);
      look->Close();
      problem = WriteProblem(file);
      if (problem.isEmpty()) break;
    } catch (const jet::Error& e) {
      problem = OpenProblem(file, e);
    }
    // Say what is wrong with which file before another is asked for.
    ui::ShowMessage(problem, ui::Icon::Exclamation);
    FileChoice c;
    c.mustExist = true;
    c.initialDir = paths::programFolder();
    c.filter = QStringLiteral("Database (*.mdb)|*.mdb");
    c.defaultExt = QStringLiteral("mdb");
    const QString chosen = ui.chooseFile(c);
    if (chosen.isEmpty()) {
      ui::ShowMessage(TextNoDatabaseChosen(), ui::Icon::Stop);
      return false;
    }
    st.settings.DatabasePath = chosen;
  }
  st.mainwin.LogonPassword.clear();  // it has done its work

  // 3. Version check; a refused file is left as it was.
  if (version < database::kOldestSchemaVersion || version > database::kSchemaVersion) {
    ui::ShowMessage(st.texts.MsgDatabaseHasWrongVersion, ui::Icon::Stop);
    return false;
  }
  std::shared_ptr<jet::Database> db;
  try {
    db = workspace->OpenDatabase(LocalDatabasePath(st.settings.DatabasePath));
  } catch (const jet::Error& e) {
    ui::ShowMessage(OpenProblem(LocalDatabasePath(st.settings.DatabasePath), e), ui::Icon::Stop);
    return false;
  }

  // 4. Upgrades, each step in its own transaction.
  try {
    database::UpgradeMainDatabase(*db, version);
  } catch (const jet::Error& e) {
    db->Close();
    ShowErrorMessage(e);
    return false;
  }
  try {
    database::EnsureCascadeDeletes(*db);
  } catch (const jet::Error&) {
    // An older program's file works without them; rows are only left behind.
  }
  try {
    database::CorrectImportedChartRows(*db);
  } catch (const jet::Error& e) {
    // The catalogue stays as it was; the program works on, choosing charts less well.
    ShowErrorMessage(e);
  }
  try {
    database::CorrectLinearMarvessaRows(*db);
  } catch (const jet::Error& e) {
    // Those charts stay without a vessel until they are imported again.
    ShowErrorMessage(e);
  }

  st.db.MainWorkspace = workspace;
  st.db.MainDb = db;

  // 5. The path that opened becomes the default of the next start.
  settings::SaveSetting(kApp, kApp, QStringLiteral("Database"), st.settings.DatabasePath);

  // 6. First run.
  if (firstRun) {
    FixInstallPaths();
    try {
      Registry r = FirstRunRegistry();
      QString section = QStringLiteral("3.0"), value = QStringLiteral("First");
      r.SaveSetting(section, value, QStringLiteral("No"));
    } catch (...) {
    }
  }

  // 7. The long-lived recordsets.
  try {
    OpenLongLivedRecordsets();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    CloseMainDatabase();
    return false;
  }
  return true;
}

void FixInstallPaths() {
  auto& st = shared();
  if (!st.db.MainDb || !st.db.MainWorkspace) return;
  QString folder = settings::GetSetting(kApp, kApp, QStringLiteral("InstDir")).trimmed();
  if (folder.isEmpty()) folder = paths::programFolder();
  if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('\\');

  auto rebase = [&](const QString& table, const QString& field, const QString& sub) {
    auto rs = st.db.MainDb->OpenRecordset(table);
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString old = rs->Field(field).toString();
      // Blank values mean "none"; absolute paths (a drive, or a root) are left as they are.
      if (old.trimmed().isEmpty() || old.contains(QLatin1Char(':')) || paths::isAbsolute(old)) continue;
      rs->Edit();
      rs->SetField(field, folder + sub + old);
      rs->Update();
    }
    rs->Close();
  };
  jet::Workspace& ws = *st.db.MainWorkspace;
  try {
    ws.BeginTrans();
  } catch (const jet::Error&) {
    return;
  }
  try {
    rebase(QStringLiteral("Charts"), QStringLiteral("bitmap"), QStringLiteral("charts\\"));
    rebase(QStringLiteral("Waypoint types"), QStringLiteral("Icon"), QStringLiteral("icons\\"));
    ws.CommitTrans();
  } catch (const jet::Error&) {
    try {
      ws.Rollback();
    } catch (const jet::Error&) {
    }
  }
}

void OpenLongLivedRecordsets() {
  auto& d = shared().db;
  jet::Database& db = *d.MainDb;
  d.ChartRs = db.OpenRecordset(QStringLiteral("Charts"));
  d.DatumRs = db.OpenRecordset(QStringLiteral("Datums"));
  d.TargetDatumRs = db.OpenRecordset(QStringLiteral("Datums"));
  d.EllipsoidRs = db.OpenRecordset(QStringLiteral("Ellipsoids"));
  d.LogRs = db.OpenRecordset(QStringLiteral("Log"));
  d.LogEntryTypeRs = db.OpenRecordset(QStringLiteral("Log entry types"));
  d.ShipRs = db.OpenRecordset(QStringLiteral("Ships"));
  d.TelephoneRs = db.OpenRecordset(QStringLiteral("SELECT * FROM Telephone OrdER BY NAME"));
}

void CloseMainDatabase() {
  auto& d = shared().db;
  for (auto* rs : {&d.ChartRs, &d.DatumRs, &d.TargetDatumRs, &d.EllipsoidRs, &d.LogRs, &d.LogEntryTypeRs, &d.ShipRs,
                   &d.TelephoneRs, &d.InfoRs}) {
    if (*rs) (*rs)->Close();
    rs->reset();
  }
  if (d.InfoDb) d.InfoDb->Close();
  d.InfoDb.reset();
  d.InfoDbOpen = false;
  if (d.MainDb) d.MainDb->Close();
  d.MainDb.reset();
  d.MainWorkspace.reset();
}

bool ShowStartWindow() {
  shared().db.SplashMode = true;
  gpslogo window;
  window.Load();
  window.exec();
  return !window.canceled();
}

void ShowAboutWindow() {
  shared().db.SplashMode = false;
  gpslogo window;
  window.Load();
  window.exec();
}

}  // namespace bw
