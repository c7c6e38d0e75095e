#pragma once
// Paths stored in data come in Windows form ("C:\Charts\a.kap", "charts\A.KAP"). These
// routines bring them to the file system here: both "\" and "/" separate, a path with a
// drive letter and ":" or a leading "/" is absolute, and a file is found whatever the
// case of its name.
#include <QString>

namespace bw::paths {

// "\" becomes "/".
QString toSlashes(const QString& path);

// True for "/x", "\x", "C:\x", "C:x" and "C:".
bool isAbsolute(const QString& path);

// Resolves a stored path to an existing file or folder here. A relative path is taken
// from base (the program folder when empty); a drive letter is dropped and the rest is
// looked up from the program folder when not found as it stands. Each step of the path
// is matched without regard to case. Returns an empty text when nothing matches.
QString resolveExisting(const QString& path, const QString& base = QString());

// The path as the file system should see it: slashes, relative paths from base; the file
// itself need not exist, but existing folders and the name are matched without case.
QString toLocalPath(const QString& path, const QString& base = QString());

}  // namespace bw::paths
