#pragma once
// A pseudo-terminal pair for serial tests: the test holds the master end, the program
// opens the slave end as its serial device.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <limits>

namespace bw::test {

class PtyPair {
 public:
  PtyPair() { open(); }
  ~PtyPair() { close(); }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool open() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return false;
    const char* name = ::grantpt(master_) == 0 && ::unlockpt(master_) == 0 ? ::ptsname(master_) : nullptr;
    // The program gets a name of this pair's own, as /dev/serial/by-id gives a receiver:
    // the kernel hands a closed pair's /dev/pts number to the next pair opened anywhere on
    // the machine at once, and a port still waiting for a receiver that went (a test's
    // receiver pulled out, a port left open by a test elsewhere) would take that pair, and
    // its lock file, from the test that opened it. This name goes with the pair.
    if (!name || !makeLink(QString::fromLocal8Bit(name))) {
      close();
      return false;
    }
    // Without a holder of the slave end, writes to the master fail with EIO until the
    // program opens it; keep one descriptor of our own so the line stays up.
    holder_ = ::open(name, O_RDWR | O_NOCTTY);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    return true;
  }
  // The name goes first, so that no port finds it again once the line is down.
  void close() {
    if (!slave_.isEmpty()) ::unlink(QFile::encodeName(slave_).constData());
    if (!linkDir_.isEmpty()) ::rmdir(QFile::encodeName(linkDir_).constData());
    slave_.clear();
    linkDir_.clear();
    if (holder_ >= 0) ::close(holder_);
    if (master_ >= 0) ::close(master_);
    holder_ = master_ = -1;
  }
  bool isOpen() const { return master_ >= 0; }
  // The device the program opens: this pair's own name for the slave end.
  QString slavePath() const { return slave_; }

  bool write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
      if (n < 0) {
        if (errno == EAGAIN) {
          QCoreApplication::processEvents();
          continue;
        }
        return false;
      }
      done += n;
    }
    return true;
  }
  // At least `bytes` bytes from the program: ends as soon as they are there, so its limit
  // can be generous enough for a loaded machine. Less only when the time is up.
  QByteArray readAtLeast(qsizetype bytes, int ms = 30000) {
    QByteArray out;
    QDeadlineTimer deadline(ms);
    while (out.size() < bytes && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      char buf[512];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0)
        out.append(buf, n);
      else
        ::usleep(2000);
    }
    return out;
  }
  // As many bytes as `expected` holds, to compare with it.
  QByteArray readAsLong(const QByteArray& expected, int ms = 30000) { return readAtLeast(expected.size(), ms); }
  // Everything that arrives from the program within the wait (to show that nothing does).
  QByteArray readFor(int ms) { return readAtLeast(std::numeric_limits<qsizetype>::max(), ms); }
  // What the program wrote that the line still holds, without waiting: after a transfer
  // has ended, all it sent (a read first takes what the kernel still passes on).
  QByteArray takeWaiting() {
    QByteArray out;
    char buf[512];
    ssize_t n;
    while (master_ >= 0 && (n = ::read(master_, buf, sizeof buf)) > 0) out.append(buf, n);
    return out;
  }

 private:
  // A link to the slave end in a folder of its own, on a short path as ShortTempDir
  // chooses: the program's lock file is named after the whole path.
  bool makeLink(const QString& target) {
    const QFileInfo tmp(QStringLiteral("/tmp"));
    const QString root = tmp.isDir() && tmp.isWritable() ? tmp.filePath() : QDir::tempPath();
    QByteArray dir = QFile::encodeName(root + QStringLiteral("/bw-pty-XXXXXX"));
    if (!::mkdtemp(dir.data())) return false;
    linkDir_ = QFile::decodeName(dir);
    const QString link = linkDir_ + QStringLiteral("/receiver");
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) != 0) return false;
    slave_ = link;
    return true;
  }

  int master_ = -1;
  int holder_ = -1;
  QString slave_;
  QString linkDir_;
};

// Runs the event loop until pred holds or the time is up. It ends as soon as pred holds,
// so the default limit is one a loaded machine under the sanitizers keeps.
inline bool waitUntil(const std::function<bool()>& pred, int ms = 30000) {
  QDeadlineTimer deadline(ms);
  while (!pred()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::usleep(2000);
  }
  return true;
}

}  // namespace bw::test
