#pragma once
// Messages of the program's start and of its own files: why it cannot start, which file
// it cannot use and why, and what it cannot store. Each names the file or folder.
#include <QString>

namespace bw {

QString TextAlreadyRunning(const QString& folder);
QString TextProgramFolderUnusable(const QString& folder, const QString& reason);
QString TextDatabaseMissing(const QString& file);
QString TextDatabaseUnusable(const QString& file, const QString& reason);
QString TextDatabaseReadOnly(const QString& file);
QString TextNoDatabaseChosen();
QString TextSettingsNotSaved(const QString& file);
QString TextLogNotWritten(const QString& reason);
// The status-bar panel of the log while rows cannot be stored.
QString TextLogPanelFailing();
// Rows raised for the log while too many waited to be written: they are not stored.
QString TextLogRowsNotKept(int rows);

}  // namespace bw
