/*
 * Builds the start-up and log messages as QString values from fixed English templates, putting the
 * caller's path, reason or count in the numbered places. The functions keep no state and show
 * nothing themselves, so they can be called in any order and the caller decides where a text
 * appears.
 */
#include "texts/startup_texts.h"

namespace bw {

QString TextAlreadyRunning(const QString& folder) {
  return QStringLiteral("Brimwave is already running on the program folder %1.").arg(folder);
}

QString TextProgramFolderUnusable(const QString& folder, const QString& reason) {
  // Both values go into one arg call, which fills %1 and %2 in a single pass, so a folder name
  // that itself contains "%2" stays as it is.
  return QStringLiteral("Brimwave cannot start: it cannot write in its program folder %1 (%2).").arg(folder, reason);
}

QString TextDatabaseMissing(const QString& file) {
  return QStringLiteral("The database %1 does not exist. Choose the database to use.").arg(file);
}

QString TextDatabaseUnusable(const QString& file, const QString& reason) {
  // The template puts no full stop after %2, so the reason has to bring its own, or it runs into
  // "Choose another database."
  return QStringLiteral("The database %1 cannot be used: %2 Choose another database.").arg(file, reason);
}

QString TextDatabaseReadOnly(const QString& file) {
  return QStringLiteral(
             "The database %1 cannot be written (the file or its folder is read-only). "
             "Choose a database you can write to.")
      .arg(file);
}

QString TextNoDatabaseChosen() { return QStringLiteral("No database was chosen: Brimwave ends."); }

QString TextSettingsNotSaved(const QString& file) {
  return QStringLiteral("The settings could not be saved in %1.").arg(file);
}

QString TextLogNotWritten(const QString& reason) {
  return QStringLiteral("The navigation log cannot be written: %1 No log rows are stored until this is resolved.")
      .arg(reason);
}

QString TextLogPanelFailing() { return QStringLiteral("Log not written"); }

QString TextLogRowsNotKept(int rows) {
  return QStringLiteral("%1 navigation log rows were not stored: too many rows were waiting to be written.").arg(rows);
}

}  // namespace bw
