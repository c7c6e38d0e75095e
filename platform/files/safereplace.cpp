#include "platform/files/safereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace bw::files {

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// fsync, where a file system that cannot sync (EINVAL, ENOTSUP) is no fault; a disk that
// turns out full only now (ENOSPC, EIO) is.
bool syncDescriptor(int fd, QString* error) {
  if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS) return true;
  if (error) *error = systemError(errno);
  return false;
}

// After a rename the folder's entry must reach the disk too; a folder that cannot be
// synced is no fault.
void syncFolderOf(const QString& path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A link is replaced where it points, as the user sees one file.
QString resolvedTarget(const QString& path) {
  const QFileInfo info(path);
  return info.isSymLink() ? info.symLinkTarget() : path;
}

// A scratch file in use carries a lock on its own open file description, which ends with
// the process that made it, however it ends.
bool lockScratch(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Scratch files of this target that a run killed half-way left behind (no live run holds
// their lock) are removed; only names this program makes are looked at.
void removeLeftovers(const QString& folder, const QString& fileName) {
  const QRegularExpression own(QStringLiteral("^\\.%1\\.[0-9a-f]{8}\\.part$")
                                   .arg(QRegularExpression::escape(fileName)));
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System)) {
    if (!own.match(name).hasMatch()) continue;
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (lockScratch(fd)) ::unlink(path.constData());
    ::close(fd);
  }
}

}  // namespace

bool ReplaceFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  // QSaveFile::commit() alone trusts a write that still sits in the buffer: its failing
  // flush on a full disk would go unseen and the target be replaced by a cut file.
  const bool written = write(f);
  QString why;
  bool ok = written && f.flush() && f.error() == QFileDevice::NoError;
  if (written && !ok) why = f.errorString();
  if (ok) ok = syncDescriptor(f.handle(), &why);
  if (!ok) {
    f.cancelWriting();
    if (error) *error = why.isEmpty() ? QStringLiteral("not written") : why;
    return false;
  }
  if (!f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  syncFolderOf(path);
  return true;
}

bool ReplaceFile(const QString& path, const QByteArray& contents, QString* error) {
  return ReplaceFile(
      path, [&contents](QIODevice& d) { return d.write(contents) == contents.size(); }, error);
}

Replacement::Replacement(const QString& target) : target_(resolvedTarget(target)) {}

Replacement::~Replacement() { cancel(); }

bool Replacement::open(QString* error) {
  cancel();
  const QFileInfo info(target_);
  const QString folder = info.absolutePath();
  removeLeftovers(folder, info.fileName());
  // Hidden, beside the target (a rename never crosses file systems), and made only here.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = QStringLiteral(".%1.%2.part")
                             .arg(info.fileName())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString path = QDir(folder).filePath(name);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (error) *error = systemError(errno);
      return false;
    }
    // The new file keeps the access rights of the one it replaces.
    struct stat old {};
    if (::stat(QFile::encodeName(target_).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    // Held open, locked, while the run lasts, so that another run's clean-up leaves it be.
    lockScratch(fd);
    lockFd_ = fd;
    scratch_ = path;
    return true;
  }
  if (error) *error = systemError(EEXIST);
  return false;
}

bool Replacement::commit(QString* error) {
  if (scratch_.isEmpty()) {
    if (error) *error = QStringLiteral("not written");
    return false;
  }
  const QByteArray from = QFile::encodeName(scratch_);
  const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0;
  if (!ok && error) *error = systemError(errno);
  if (ok) ok = syncDescriptor(fd, error);
  if (fd >= 0) ::close(fd);
  if (ok && ::rename(from.constData(), QFile::encodeName(target_).constData()) != 0) {
    if (error) *error = systemError(errno);
    ok = false;
  }
  if (!ok) {
    cancel();
    return false;
  }
  scratch_.clear();
  releaseLock();
  syncFolderOf(target_);
  return true;
}

void Replacement::cancel() {
  if (!scratch_.isEmpty()) ::unlink(QFile::encodeName(scratch_).constData());
  scratch_.clear();
  releaseLock();
}

void Replacement::releaseLock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

}  // namespace bw::files
