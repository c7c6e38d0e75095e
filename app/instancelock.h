#pragma once
// One running program per program folder: an advisory lock (flock) on a file in the
// folder, held until exit. The kernel drops the lock when its owner ends, however it
// ends, so a lock file left behind by a crash or a power cut (empty or damaged included)
// never keeps the program from starting. The first program also listens for later ones,
// so a second start can bring it forward, or hand it a client of the automation class.
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace bw {

class InstanceLock {
 public:
  enum class Result { Acquired, HeldByOther, Failed };

  explicit InstanceLock(const QString& folder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock; Failed when the folder or the lock file cannot be made or written
  // (error() then says why).
  Result acquire();
  bool held() const { return fd_ >= 0; }
  QString path() const { return path_; }
  QString folder() const { return folder_; }
  QString error() const { return error_; }

  // While the lock is held: calls raise when a later start of the program asks for it,
  // and serveAutomation (true: the class is served) when a later start by the session bus
  // hands its client over.
  void listenForLaterStarts(std::function<void()> raise, std::function<bool()> serveAutomation = {});
  // Asks the program that holds the folder's lock to come forward; false when it cannot
  // be reached.
  static bool askHolderToComeForward(const QString& folder);
  // Asks the holder to serve the automation class and waits for its answer, so that the
  // bus sees the name taken before this start ends; true when the holder serves it.
  static bool handAutomationToHolder(const QString& folder);

 private:
  QString folder_;
  QString path_;
  int fd_ = -1;
  QString error_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace bw
