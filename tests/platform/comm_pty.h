#pragma once
// A pseudo-terminal pair for serial tests: the test holds the master end, the program
// opens the slave end as its serial device.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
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
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      close();
      return false;
    }
    const char* name = ::ptsname(master_);
    slave_ = name ? QString::fromLocal8Bit(name) : QString();
    // Without a holder of the slave end, writes to the master fail with EIO until the
    // program opens it; keep one descriptor of our own so the line stays up.
    holder_ = ::open(name, O_RDWR | O_NOCTTY);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    return true;
  }
  void close() {
    if (holder_ >= 0) ::close(holder_);
    if (master_ >= 0) ::close(master_);
    holder_ = master_ = -1;
  }
  bool isOpen() const { return master_ >= 0; }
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

 private:
  int master_ = -1;
  int holder_ = -1;
  QString slave_;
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
