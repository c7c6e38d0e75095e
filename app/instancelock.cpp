#include "app/instancelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>

namespace bw {

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// One name per user and program folder. It lives in the abstract socket namespace, so that
// no folder (a long TMPDIR, a temporary folder that is full or shared) can make its path too
// long for a socket or leave a file behind. Such a name carries no file permissions: both
// ends check that the other runs as this user.
QString serverName(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath().isEmpty()
                                ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath())
                                : QFileInfo(folder).canonicalFilePath();
  const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("brimwave-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool peerIsThisUser(qintptr descriptor) {
  struct ucred peer = {};
  socklen_t size = sizeof peer;
  return descriptor >= 0 && ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof peer && peer.uid == ::getuid();
}

// Connects to the program that holds the folder; false when none answers as this user.
bool connectToHolder(QLocalSocket& s, const QString& folder) {
  s.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  s.connectToServer(serverName(folder));
  if (!s.waitForConnected(1000)) return false;
  if (peerIsThisUser(s.socketDescriptor())) return true;
  s.abort();
  return false;
}

const QByteArray kComeForward = "forward\n";
const QByteArray kServeAutomation = "automation\n";
const QByteArray kServed = "served\n";
const QByteArray kNotServed = "refused\n";
constexpr int kWaitMs = 5000;

}  // namespace

InstanceLock::InstanceLock(const QString& folder)
    : folder_(folder), path_(QDir(folder).filePath(QStringLiteral("brimwave.lock"))) {}

InstanceLock::~InstanceLock() {
  server_.reset();
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

InstanceLock::Result InstanceLock::acquire() {
  if (fd_ >= 0) return Result::Acquired;
  error_.clear();
  if (!QDir().mkpath(folder_)) {
    const QFileInfo info(folder_);
    error_ = info.exists() && !info.isDir() ? systemError(ENOTDIR) : QStringLiteral("the folder cannot be made");
    return Result::Failed;
  }
  const QByteArray file = QFile::encodeName(path_);
  const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error_ = systemError(errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) return Result::HeldByOther;
    error_ = systemError(code);
    return Result::Failed;
  }
  // The process id is only for the curious; what it says is never trusted. Writing it
  // also proves that the folder has room.
  const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
  if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.constData(), pid.size()) != pid.size()) {
    error_ = systemError(errno ? errno : ENOSPC);
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Acquired;
}

void InstanceLock::listenForLaterStarts(std::function<void()> raise, std::function<bool()> serveAutomation) {
  if (fd_ < 0 || server_) return;
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
  if (!server_->listen(serverName(folder_))) {
    server_.reset();  // bringing forward is a courtesy; the program runs without it
    return;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, raise, serveAutomation] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      if (!peerIsThisUser(s->socketDescriptor())) {
        s->abort();
        s->deleteLater();
        continue;
      }
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      QObject::connect(s, &QLocalSocket::readyRead, s, [s, raise, serveAutomation] {
        // One short request a connection; anything longer or else is not ours.
        if (!s->canReadLine() && s->bytesAvailable() < 64) return;
        const QByteArray request = s->readLine(64);
        if (request == kComeForward) {
          raise();
        } else if (request == kServeAutomation) {
          s->write(serveAutomation && serveAutomation() ? kServed : kNotServed);
          s->flush();
        }
        s->disconnectFromServer();
      });
    }
  });
}

bool InstanceLock::askHolderToComeForward(const QString& folder) {
  QLocalSocket s;
  if (!connectToHolder(s, folder)) return false;
  s.write(kComeForward);
  const bool sent = s.waitForBytesWritten(1000);
  s.disconnectFromServer();
  return sent;
}

bool InstanceLock::handAutomationToHolder(const QString& folder) {
  QLocalSocket s;
  if (!connectToHolder(s, folder)) return false;
  s.write(kServeAutomation);
  if (!s.waitForBytesWritten(1000)) return false;
  while (!s.canReadLine())
    if (!s.waitForReadyRead(kWaitMs)) return false;
  return s.readLine(64) == kServed;
}

}  // namespace bw
