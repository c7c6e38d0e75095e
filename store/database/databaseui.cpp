/*
 * Holds one process-wide set of replaceable callbacks through which the database routines reach
 * dialogs and the wait cursor. The set is filled with the real dialogs on first use. Callers go
 * through databaseUi(), so a callback assigned there serves every later call until
 * resetDatabaseUi().
 */
#include "store/database/databaseui.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "store/database/gpsinf.h"
#include "store/database/gpspassw.h"

namespace bw {

namespace {

// "Database (*.mdb)|*.mdb" -> "Database (*.mdb *.MDB)": names match whatever their case.
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Parts come in pairs of label and patterns; a last label without patterns is left out.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i];
    const int open = label.indexOf(QLatin1Char('('));
    if (open >= 0) label = label.left(open).trimmed();
    QStringList patterns;
    // A pattern without letters, such as *.*, gives the same text twice, hence the removal of
    // duplicates.
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'))) patterns << p.toLower() << p.toUpper();
    patterns.removeDuplicates();
    out << QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
  }
  return out.join(QLatin1String(";;"));
}

QString ChooseWithDialog(const FileChoice& c) {
  QFileDialog dialog(QApplication::activeWindow(), QString(), c.initialDir, QtFilter(c.filter));
  dialog.setAcceptMode(c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // mustExist counts only when opening; saving must accept a new name.
  dialog.setFileMode(c.save ? QFileDialog::AnyFile : (c.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
  dialog.setDefaultSuffix(c.defaultExt);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the caller asks its own question
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

DatabaseUi Defaults() {
  DatabaseUi ui;
  ui.chooseFile = ChooseWithDialog;
  ui.logon = [] {
    gpspassw dialog(QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
  };
  ui.showInfoWindow = [](gpsinf& window) { window.exec(); };
  ui.setInfoMenusVisible = [](bool) {};
  ui.busy = [](bool on) {
    // Override cursors need an application object. They also stack, so each busy(true) needs its
    // own busy(false).
    if (!QApplication::instance()) return;
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  return ui;
}

}  // namespace

DatabaseUi& databaseUi() {
  static DatabaseUi ui = Defaults();
  return ui;
}

// Assigns into the same object, so references taken earlier stay valid.
void resetDatabaseUi() { databaseUi() = Defaults(); }

}  // namespace bw
