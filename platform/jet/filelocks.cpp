#include "platform/jet/filelocks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <map>
#include <mutex>

namespace bw::jet::filelocks {

namespace {

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

// File -> the descriptor of our own description of it, on which every lock is taken.
std::map<FileId, int>& Kept() {
  static std::map<FileId, int> k;
  return k;
}

// Open connections per database file.
std::map<FileId, int>& Connections() {
  static std::map<FileId, int> c;
  return c;
}

// False once the kernel has refused open-file-description locks (before Linux 3.15):
// SQLite's own locks are used then.
std::atomic<bool> ofdWorks{true};

FileId IdOf(const struct stat& st) { return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)}; }

// Lets go of descriptions of files no longer in any folder: no other program can reach
// them, and their inode numbers must not be mistaken for a new file's.
void DropUnlinked() {
  auto& kept = Kept();
  for (auto it = kept.begin(); it != kept.end();) {
    struct stat st {};
    if (::fstat(it->second, &st) == 0 && st.st_nlink > 0) {
      ++it;
      continue;
    }
    ::close(it->second);
    it = kept.erase(it);
  }
}

// Our description of the file open at `fd`. A description kept open also keeps its inode
// in use, so a kept inode number always means the same file.
int LockDescriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fd;
  const std::lock_guard<std::mutex> lock(Mutex());
  auto& kept = Kept();
  const auto it = kept.find(IdOf(st));
  if (it != kept.end()) return it->second;
  DropUnlinked();
  // Shares the open file description of SQLite's descriptor, so SQLite's later close of
  // its own descriptor leaves the description, and the locks on it, in place.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (own < 0) return fd;
  kept[IdOf(st)] = own;
  return own;
}

int LockCall(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  const int ofd = cmd == F_SETLK ? F_OFD_SETLK : cmd == F_SETLKW ? F_OFD_SETLKW : cmd == F_GETLK ? F_OFD_GETLK : 0;
  if (ofd == 0 || !ofdWorks.load() || arg == nullptr) return ::fcntl(fd, cmd, arg);
  auto* request = static_cast<struct flock*>(arg);
  struct flock l = *request;
  l.l_pid = 0;  // required of open-file-description locks
  const int rc = ::fcntl(LockDescriptor(fd), ofd, &l);
  if (rc != 0 && errno == EINVAL && l.l_pid == 0) {
    ofdWorks.store(false);
    return ::fcntl(fd, cmd, arg);
  }
  if (cmd == F_GETLK) *request = l;
  return rc;
}

bool StatPath(const QString& path, struct stat* st) {
  const QByteArray local = QFile::encodeName(path);
  return !local.isEmpty() && ::stat(local.constData(), st) == 0;
}

void LetGo(const QString& path) {
  struct stat st {};
  if (!StatPath(path, &st)) return;
  auto& kept = Kept();
  const auto it = kept.find(IdOf(st));
  if (it == kept.end()) return;
  ::close(it->second);
  kept.erase(it);
}

}  // namespace

void Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // Every unix VFS of SQLite shares one table of system calls.
    if (vfs && vfs->iVersion >= 3 && vfs->xSetSystemCall)
      vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&LockCall));
  });
}

FileId Retain(const QString& path) {
  struct stat st {};
  if (!StatPath(path, &st)) return {0, 0};
  const std::lock_guard<std::mutex> lock(Mutex());
  ++Connections()[IdOf(st)];
  return IdOf(st);
}

void Release(const FileId& id, const QString& path) {
  if (id == FileId{0, 0}) return;
  const std::lock_guard<std::mutex> lock(Mutex());
  auto& open = Connections();
  const auto it = open.find(id);
  if (it == open.end() || --it->second > 0) return;
  open.erase(it);
  // SQLite has unlocked and closed the file; only the -shm file's lock is left to the
  // close, as SQLite leaves it.
  auto& kept = Kept();
  if (const auto k = kept.find(id); k != kept.end()) {
    ::close(k->second);
    kept.erase(k);
  }
  LetGo(path + QStringLiteral("-shm"));
  DropUnlinked();
}

}  // namespace bw::jet::filelocks
