#include "app/instancelock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace bw {

InstanceLock::InstanceLock(const QString& folder)
    : path_(QDir(folder).filePath(QStringLiteral("brimwave.lock"))), lock_(std::make_unique<QLockFile>(path_)) {
  lock_->setStaleLockTime(0);  // only a dead owner makes the lock stale
}

InstanceLock::~InstanceLock() {
  if (held_) lock_->unlock();
}

bool InstanceLock::acquire() {
  if (held_) return true;
  QDir().mkpath(QFileInfo(path_).absolutePath());
  held_ = lock_->tryLock(0);
  return held_;
}

}  // namespace bw
