#pragma once
// SQLite's locks on a database as the kernel lists them in /proc/locks, and as a second
// program would meet them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <vector>

namespace bw::test {

// The lock ranges SQLite uses: the shared-memory file's "still in use" byte, and the
// database file's range of shared locks.
constexpr long long kShmInUse = 128;
constexpr long long kSharedFirst = 0x40000002;

struct HeldLock {
  QString access;  // READ or WRITE
  long long start = 0, end = 0;
};

// The locks of this process (or of an open file description, pid -1) on `path`, from
// /proc/locks.
inline std::vector<HeldLock> LocksOn(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  QFile f(QStringLiteral("/proc/locks"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  std::vector<HeldLock> held;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> w = line.simplified().split(' ');
    if (w.size() < 8 || w[1] == "->") continue;  // a waiting request
    const long long pid = w[4].toLongLong();
    if (pid != ::getpid() && pid != -1) continue;
    if (w[5].split(':').value(2).toULongLong() != quint64(st.st_ino)) continue;
    held.push_back({QString::fromLatin1(w[3]), w[6].toLongLong(), w[7] == "EOF" ? -1 : w[7].toLongLong()});
  }
  return held;
}

inline bool Holds(const QString& path, long long byte) {
  for (const HeldLock& l : LocksOn(path))
    if (l.access == QLatin1String("READ") && l.start <= byte && (l.end < 0 || l.end >= byte)) return true;
  return false;
}

// Whether another program could lock `byte` of `path` for writing: asked as a second
// program asks, with a record lock of its own.
inline bool OthersCanWrite(const QString& path, long long byte) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = byte;
  l.l_len = 1;
  const bool free = ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type == F_UNLCK;
  ::close(fd);  // drops nothing of the database's: that is the point
  return free;
}

}  // namespace bw::test
