#pragma once
// One running program per program folder: a lock file in the folder, held until exit.
// A lock left by a program that crashed is taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace bw {

class InstanceLock {
 public:
  explicit InstanceLock(const QString& folder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this program holds the lock; false when another instance runs.
  bool acquire();
  bool held() const { return held_; }
  QString path() const { return path_; }

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
  bool held_ = false;
};

}  // namespace bw
