/*
 * Stored Windows-style paths are turned into local ones by walking them a step at a time and
 * comparing each step with the folder's entries without regard to case. Both public lookups go
 * through resolve, which picks the starting folder and leaves the walk to matchSteps. toLocalPath
 * lets the last step be missing and, when the walk still fails, builds its answer from the text
 * alone.
 */
#include "platform/paths/winpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "platform/paths/programfolder.h"

namespace bw::paths {

QString toSlashes(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

static bool hasDrive(const QString& p) { return p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter(); }

bool isAbsolute(const QString& path) {
  if (path.isEmpty()) return false;
  if (path.at(0) == QLatin1Char('/') || path.at(0) == QLatin1Char('\\')) return true;
  return hasDrive(path);
}

// Walks the steps of rel below root, matching each step without regard to case.
// With requireAll false the last step may be missing (a file about to be written).
static QString matchSteps(const QString& root, const QString& rel, bool requireAll) {
  const QStringList steps = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString cur = root.isEmpty() ? QStringLiteral("/") : root;
  for (int i = 0; i < steps.size(); ++i) {
    const QString& step = steps.at(i);
    if (step == QLatin1String(".")) continue;
    if (step == QLatin1String("..")) {
      cur = QFileInfo(cur).absolutePath();
      continue;
    }
    const QString direct = cur + (cur.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + step;
    // The exact spelling wins, which avoids listing the folder and settles the choice when both
    // "A.kap" and "a.kap" exist.
    if (QFileInfo::exists(direct)) {
      cur = direct;
      continue;
    }
    QString found;
    const QStringList entries =
        QDir(cur).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& e : entries) {
      if (e.compare(step, Qt::CaseInsensitive) == 0) {
        found = e;
        break;
      }
    }
    if (found.isEmpty()) {
      // Only the last step is excused: for "new/a.kap" without a folder "new" the walk fails at
      // the first step.
      if (!requireAll && i == steps.size() - 1) return direct;
      return QString();
    }
    cur = cur + (cur.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + found;
  }
  return QDir::cleanPath(cur);
}

static QString resolve(const QString& path, const QString& base, bool requireAll) {
  if (path.isEmpty()) return QString();
  QString p = toSlashes(path);
  const QString root = base.isEmpty() ? programFolder() : toSlashes(base);
  if (hasDrive(p)) {
    // A Windows drive: try the rest as an absolute path here, then below the program folder.
    QString rest = p.mid(2);
    if (rest.startsWith(QLatin1Char('/'))) {
      // All steps are required here even for a file about to be written; otherwise a missing name
      // would end the search before the program folder is tried. "C:\Charts\a.kap" is looked up as
      // "/Charts/a.kap", then as "Charts/a.kap" below root.
      QString r = matchSteps(QStringLiteral("/"), rest, true);
      if (!r.isEmpty()) return r;
    }
    return matchSteps(root, rest, requireAll);
  }
  if (p.startsWith(QLatin1Char('/'))) return matchSteps(QStringLiteral("/"), p, requireAll);
  return matchSteps(root, p, requireAll);
}

QString resolveExisting(const QString& path, const QString& base) { return resolve(path, base, true); }

QString toLocalPath(const QString& path, const QString& base) {
  QString r = resolve(path, base, false);
  if (!r.isEmpty()) return r;
  QString p = toSlashes(path);
  if (hasDrive(p)) p = p.mid(2);
  if (p.startsWith(QLatin1Char('/'))) return QDir::cleanPath(p);
  return QDir::cleanPath((base.isEmpty() ? programFolder() : toSlashes(base)) + QLatin1Char('/') + p);
}

}  // namespace bw::paths
