/*
 * Copies chart files and makes the folder they go into. Paths are first matched to what is on disk
 * through Local or resolveExisting. CopyChartFile then refuses a missing source, leaves a file
 * alone that is its own target, and streams the rest through files::ReplaceFile.
 */
#include "chartimport/importcopy.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/files/safereplace.h"
#include "platform/paths/winpath.h"

namespace bw {

namespace {

QString Local(const QString& path) {
  const QString found = paths::resolveExisting(path);
  return found.isEmpty() ? paths::toLocalPath(path) : found;
}

}  // namespace

bool MakeChartFolder(const QString& folder, QString* error) {
  const QString local = Local(folder);
  if (QFileInfo(local).isDir()) return true;
  std::error_code ec;
  std::filesystem::create_directories(QFile::encodeName(local).toStdString(), ec);
  if (!ec && QFileInfo(local).isDir()) return true;
  if (error)
    *error = QStringLiteral("the folder %1 cannot be made: %2")
                 .arg(folder, ec ? QString::fromLocal8Bit(ec.message()) : QStringLiteral("not a folder"));
  return false;
}

bool SameFile(const QString& a, const QString& b) {
  // canonicalFilePath() is empty for a missing file, so without the exists() tests two missing
  // files would count as the same.
  const QFileInfo fa(Local(a)), fb(Local(b));
  return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

bool CopyChartFile(const QString& source, const QString& target, QString* error) {
  const QString from = paths::resolveExisting(source);
  if (from.isEmpty() || !QFileInfo(from).isFile()) {
    if (error) *error = QStringLiteral("not found");
    return false;
  }
  const QString to = Local(target);
  if (SameFile(from, to)) return true;
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) {
    if (error) *error = in.errorString();
    return false;
  }
  // The copy replaces the target only when every byte of it reached the disk.
  QString readError;
  const bool copied = files::ReplaceFile(
      to,
      [&in, &readError](QIODevice& out) {
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty())
          if (out.write(chunk) != chunk.size()) return false;
        // An empty chunk means the end of the file or a failed read; only error() tells them
        // apart.
        if (in.error() == QFile::NoError) return true;
        readError = in.errorString();
        return false;
      },
      error);
  // A failed read replaces whatever reason ReplaceFile gave, as the callback can only hand it true
  // or false.
  if (!copied && error && !readError.isEmpty()) *error = readError;
  return copied;
}

}  // namespace bw
