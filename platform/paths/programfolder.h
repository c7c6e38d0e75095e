#pragma once
// The program folder: database, charts, icons, sounds and the scratch track file.
// $BRIMWAVE_HOME when set, else $XDG_DATA_HOME/brimwave (~/.local/share/brimwave).
#include <QString>

namespace bw::paths {

QString programFolder();

// The installed share/brimwave with the shipped files: $BRIMWAVE_SHARE when set, else
// share/brimwave beside the program's bin/ folder.
QString shareFolder();

// Creates the program folder when missing and copies in every shipped file it lacks.
// Returns true when the folder was new or lacked the template database (a fresh
// installation), so the caller can set the first-run mark.
bool ensureProgramFolder();

// A file name inside the program folder.
QString inProgramFolder(const QString& name);

}  // namespace bw::paths
