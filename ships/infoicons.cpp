#include "ships/infoicons.h"

#include <QDir>
#include <QFileInfo>

namespace bw::infodb {

QString StoredIconPath(const QString& chosen, const QString& dbFolder) {
  if (chosen.trimmed().isEmpty() || dbFolder.isEmpty()) return chosen;
  const QString file = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
  const QString folder = QDir::cleanPath(QFileInfo(dbFolder).absoluteFilePath());
  const QString relative = QDir(folder).relativeFilePath(file);
  // Outside the folder, or a name a reader would take for an absolute path.
  if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1String("../")) ||
      relative == QLatin1String("..") || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char(':')) ||
      relative.contains(QLatin1Char('\\')))
    return chosen;
  return relative;
}

}  // namespace bw::infodb
