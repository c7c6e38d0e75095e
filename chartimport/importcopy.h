#pragma once
// Copying a chart's files into the chart folder. A copy first goes to a temporary name
// beside the target and only then takes the target's name, so an existing file of that
// name is replaced only by a whole copy; a file is never copied onto itself, however its
// path is written (another case, "..", a link).
#include <QString>

namespace bw {

// The file `source` as `target` (paths in stored or local form; names found whatever
// their case). True when the target now holds the source's bytes, also when both name
// the same file; false with the reason otherwise, the target untouched.
bool CopyChartFile(const QString& source, const QString& target, QString* error = nullptr);

// Makes the folder that charts are copied into when it is missing (a fresh program
// folder has no chart folder yet), with its parents. True when the folder is there; false
// with the reason otherwise.
bool MakeChartFolder(const QString& folder, QString* error = nullptr);

// Whether two paths name the same existing file.
bool SameFile(const QString& a, const QString& b);

}  // namespace bw
