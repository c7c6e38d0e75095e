/*
 * Opens an information database picked by the user, upgrades an older layout, shows its
 * description in a window and then keeps it open for the rest of the program. The state lives in
 * shared().db: the database, its recordset, its path and the InfoDbOpen flag. One database is open
 * at a time, so the previous one is closed before the new one is tried. A jet::Error from any
 * later step, a bad picture included, ends in one handler that closes everything and hides the
 * menu items.
 */
#include "store/database/infodb.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/paths/programfolder.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "store/database/databaseui.h"
#include "store/database/gpsinf.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "texts/database_texts.h"

namespace bw {

namespace {

// The recordset goes before the database it reads from. Null pointers are skipped, so this also
// serves a half-finished opening; InfoDbOpen is left to the caller.
void CloseInfo() {
  auto& d = shared().db;
  if (d.InfoRs) d.InfoRs->Close();
  d.InfoRs.reset();
  if (d.InfoDb) d.InfoDb->Close();
  d.InfoDb.reset();
}

// A label name the window does not have is passed over silently.
void SetLabel(gpsinf& w, const char* name, const QString& text) {
  if (auto* l = w.findChild<QLabel*>(QString::fromLatin1(name))) l->setText(text);
}

// The collection's picture, only ever read as an image. A bare name is looked up in the
// information database's own folder; a name that climbs out of it is not followed.
QPixmap LoadIcon(const QString& iconPath, bool relative) {
  QString file;
  if (relative) {
    const QString folder = QFileInfo(shared().db.InfoDbFile).absolutePath();
    // The caller has put InfoDbPath in front, so it is cut off again: with "C:/maps/",
    // "C:/maps/pics/a.bmp" gives "pics/a.bmp". The check compares whole path parts, so "a..b.bmp"
    // is still accepted.
    const QString name = paths::toSlashes(iconPath.mid(shared().db.InfoDbPath.size()));
    if (name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) jet::Raise(jet::err::FileNotFound, iconPath);
    file = paths::resolveExisting(name, folder);
  } else {
    file = paths::resolveExisting(iconPath);
  }
  if (file.isEmpty()) jet::Raise(jet::err::FileNotFound, iconPath);
  QImageReader reader(file);
  const QImage image = reader.read();
  if (image.isNull()) jet::Raise(jet::err::FileNotFound, iconPath);
  return QPixmap::fromImage(image);
}

}  // namespace

// Existing rows get a single blank, which this format uses for "no icon". The caller supplies the
// transaction and writes dbVersion.
void convertto2(jet::Database& db) {
  db.AppendField(QStringLiteral("Version"), jet::FieldDef(QStringLiteral("Icon"), jet::FieldType::Text, 50));
  db.AppendField(QStringLiteral("Info points"), jet::FieldDef(QStringLiteral("Icon"), jet::FieldType::Text, 50));
  db.Execute(QStringLiteral("UPDATE Version SET Icon = ' '"));
  db.Execute(QStringLiteral("UPDATE [Info points] SET Icon = ' '"));
}

void convertto3(jet::Database& db) {
  db.AppendField(QStringLiteral("Info points"), jet::FieldDef(QStringLiteral("Chart"), jet::FieldType::Text, 50));
  db.Execute(QStringLiteral("UPDATE [Info points] SET Chart = ' '"));
}

void OpenInfoDatabase() {
  auto& d = shared().db;
  DatabaseUi& ui = databaseUi();
  FileChoice c;
  c.initialDir = paths::programFolder();
  c.filter = QStringLiteral("Database (*.MDB)|*.MDB");
  c.defaultExt = QStringLiteral("MDB");
  QString chosen;
  // A dialog that throws counts as one that was cancelled; the database already open stays open.
  try {
    chosen = ui.chooseFile(c);
  } catch (...) {
  }
  if (chosen.isEmpty()) return;

  try {
    if (d.InfoDbOpen) CloseInfo();
    d.InfoDbOpen = false;
    d.InfoDb = jet::Database::Open(chosen);
    d.InfoDbFile = chosen;
    // The closing slash matters: icon names are appended to this path directly, and its length is
    // used to cut it off again.
    d.InfoDbPath = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    d.InfoDbOpen = true;

    gpsinf window;
    window.Load();
    jet::Database& db = *d.InfoDb;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Version"));
    if (rs->Eof()) {
      SetLabel(window, "naam", NoInformationAvailableText());
      d.InfoIconPath.clear();
      rs->Close();
    } else {
      const int v = static_cast<int>(rs->Field(QStringLiteral("dbVersion")).toLong());
      if (v < database::kInfoVersion) {
        // Closed before the table it reads is altered.
        rs->Close();
        db.BeginTrans();
        try {
          // Version 1 takes both steps, version 2 only the second. The new number is written in
          // the same transaction, so a failure leaves the old layout with its old number.
          if (v < 2) convertto2(db);
          convertto3(db);
          db.ExecuteNative(QStringLiteral("UPDATE Version SET dbVersion = ?1"), {database::kInfoVersion});
          db.CommitTrans();
        } catch (...) {
          db.Rollback();
          throw;
        }
        // Read afresh, because the first recordset was opened before the upgrade and may lack the
        // Icon field used below.
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Version"));
      }
      SetLabel(window, "naam", rs->Field(QStringLiteral("Name")).toString());
      SetLabel(window, "version", rs->Field(QStringLiteral("Version")).toString());
      SetLabel(window, "copyright", rs->Field(QStringLiteral("Copyright")).toString());
      SetLabel(window, "area", rs->Field(QStringLiteral("Area")).toString());
      // Trimming turns the stored single blank into an empty text, which means no picture.
      QString icon = rs->Field(QStringLiteral("Icon")).toString().trimmed();
      rs->Close();
      auto* image = window.findChild<QLabel*>(QStringLiteral("Image1"));
      if (!icon.isEmpty()) {
        const bool relative = !icon.contains(QLatin1Char(':')) && !paths::isAbsolute(icon);
        if (relative) icon = d.InfoDbPath + icon;
        d.InfoIconPath = icon;
        const QPixmap picture = LoadIcon(icon, relative);
        if (image) image->setPixmap(picture);
      } else {
        d.InfoIconPath.clear();
      }
    }

    ui.showInfoWindow(window);
    // Set to true above, so it can only be false if it was changed since, for instance while the
    // window was up.
    if (d.InfoDbOpen) {
      d.InfoRs = d.InfoDb->OpenRecordset(QStringLiteral("Info points"));
      ui.setInfoMenusVisible(true);
    } else {
      ui.setInfoMenusVisible(false);
    }
  } catch (const jet::Error&) {
    // The database that was open before has been closed as well.
    CloseInfo();
    d.InfoDbOpen = false;
    ui.setInfoMenusVisible(false);
    ui::ShowMessage(shared().texts.MsgDatabaseNotFoundOrWrong, ui::Icon::Exclamation);
  }
}

}  // namespace bw
