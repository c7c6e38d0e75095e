/*
 * Locates the user's data folder and the folder of supplied files, and copies missing files from
 * the second into the first. Environment variables take precedence for both locations. Files
 * already present are kept, so repeated calls do not overwrite the user's data.
 */
#include "platform/paths/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace bw::paths {

QString programFolder() {
  const QByteArray home = qgetenv("BRIMWAVE_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(home));
  QByteArray data = qgetenv("XDG_DATA_HOME");
  QString base = data.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : QString::fromLocal8Bit(data);
  return QDir::cleanPath(base + QStringLiteral("/brimwave"));
}

QString shareFolder() {
  const QByteArray share = qgetenv("BRIMWAVE_SHARE");
  if (!share.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(share));
  // applicationDirPath needs an application object; without one the current folder stands in.
  QString bin = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  return QDir::cleanPath(bin + QStringLiteral("/../share/brimwave"));
}

QString inProgramFolder(const QString& name) { return programFolder() + QLatin1Char('/') + name; }

bool ensureProgramFolder() {
  const QString folder = programFolder();
  // Must be determined before the copying, which could itself create either file.
  const bool fresh = !QFileInfo::exists(folder + QStringLiteral("/GPS_INS.MDB")) &&
                     !QFileInfo::exists(folder + QStringLiteral("/gps.mdb"));
  QDir().mkpath(folder);
  const QString share = shareFolder();
  QDirIterator it(share, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString rel = QDir(share).relativeFilePath(src);
    const QString dst = folder + QLatin1Char('/') + rel;
    if (QFileInfo::exists(dst)) continue;
    QDir().mkpath(QFileInfo(dst).absolutePath());
    // The copy takes over the source's permissions, so a read-only supplied file needs the owner's
    // write permission added.
    if (QFile::copy(src, dst)) QFile::setPermissions(dst, QFile::permissions(dst) | QFile::WriteOwner);
  }
  return fresh;
}

}  // namespace bw::paths
