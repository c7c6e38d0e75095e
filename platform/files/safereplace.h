#pragma once
// Replacing a file as a whole. Every file the program writes anew (settings, registry,
// exported chart information, imported chart copies, printed PDF files) is written beside
// its target, flushed and synced, and put in the target's place only when every byte
// reached the disk. On any failure the old file stays as it was and the caller is told.
//
// Part of the print library, so that the chart bridge's screen print replaces its PDF
// files the same way the program does.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace bw::files {

// Writes `path` anew: `write` fills the device and returns false on a fault of its own
// (nothing is replaced then). True only when the new contents are on disk in the
// target's place; else false, `error` (when given) says why, and the old file is kept.
bool ReplaceFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error = nullptr);
bool ReplaceFile(const QString& path, const QByteArray& contents, QString* error = nullptr);

// For a writer that must be given a file name of its own (a printer): a scratch file
// beside the target, empty and private to this run, that replaces the target on commit.
// Not committed, it is removed when the object ends. Scratch files of the same target
// that a killed run left behind are removed when the next one opens.
class Replacement {
 public:
  explicit Replacement(const QString& target);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Makes the scratch file; false (with the reason) when the target's folder refuses it.
  bool open(QString* error = nullptr);
  QString scratchPath() const { return scratch_; }
  QString target() const { return target_; }
  // Syncs the scratch file and renames it over the target; false (with the reason) when
  // that failed, and then the scratch file is gone and the target unchanged.
  bool commit(QString* error = nullptr);
  // Removes the scratch file; the target stays as it was.
  void cancel();

 private:
  void releaseLock();

  QString target_;
  QString scratch_;
  int lockFd_ = -1;
};

}  // namespace bw::files
