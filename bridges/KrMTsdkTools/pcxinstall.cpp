// Installing a BSB-PCX chart: <root>/CHARTHDR/<N>.HDR with its tiles in <root>/<N>/ is
// copied to <dest>/<N>/CHARTHDR/<N>.HDR and <dest>/<N>/<N>/.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bridges/KrMTsdkTools/bridgehooks.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"

namespace bw::bridge {

namespace {

QString& lastInstallMessage() {
  static QString m;
  return m;
}

struct CopyFailure {
  QString message;
};

QByteArray native(const QString& p) { return QFile::encodeName(p); }

// Copies one file with the source's date and permissions; a failure leaves the target as
// it was. The copy is written under a temporary name beside the target and renamed over
// it at the end, so a target that is the source itself (installing a chart onto its own
// place, through any link) is never truncated: that case is found first and skipped.
void CopyFileBuffered(const QString& source, const QString& target, int bufferSize) {
  bufferSize = std::clamp(bufferSize, 1024, 65536);
  struct stat st;
  if (::stat(native(source).constData(), &st) != 0) throw CopyFailure{"Cannot get file attributes of " + source};
  struct stat tst;
  const bool targetExists = ::stat(native(target).constData(), &tst) == 0;
  if (targetExists && tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) return;  // the same file
  // Non-blocking, and only a plain file: a pipe would hold the copy for ever.
  int in = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (in < 0) throw CopyFailure{"Cannot read from " + source};
  struct stat ist;
  if (::fstat(in, &ist) != 0 || !S_ISREG(ist.st_mode)) {
    ::close(in);
    throw CopyFailure{"Cannot read from " + source};
  }
  ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
  const QString part = target + ".~part";
  const QByteArray partName = native(part);
  int out = ::open(partName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    throw CopyFailure{"Cannot write to " + target};
  }
  auto failAfterCreate = [&](const QString& m) {
    ::close(in);
    ::close(out);
    ::unlink(partName.constData());
    throw CopyFailure{m};
  };
  std::vector<char> buffer(static_cast<size_t>(bufferSize));
  QCoreApplication::processEvents();
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0) failAfterCreate("Cannot read from " + source);
    if (n == 0) break;
    ssize_t done = 0;
    while (done < n) {
      ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
      if (w <= 0) failAfterCreate("Cannot write to " + target);
      done += w;
    }
    QCoreApplication::processEvents();
  }
  ::close(in);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::futimens(out, times);
  if (::fchmod(out, st.st_mode & 07777) != 0 || ::close(out) != 0) {
    ::unlink(partName.constData());
    throw CopyFailure{"Cannot set file attributes of " + target};
  }
  // A read-only target is replaced like any other: the rename needs only the folder.
  if (::rename(partName.constData(), native(target).constData()) != 0) {
    ::unlink(partName.constData());
    throw CopyFailure{"Cannot write to " + target};
  }
}

// Creates every missing folder of the path.
bool ForceDirectoryPath(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  return QDir().mkpath(p) && QFileInfo(p).isDir();
}

// Files (not folders) of `folder` matching one of the ";"-separated masks.
void ListFilesByMask(const QString& folder, const QString& masks, bool recurse, QStringList* list,
                     bool letMessagesRun) {
  if (!list) return;
  list->clear();
  std::function<void(const QString&)> walk = [&](const QString& f) {
    if (letMessagesRun) QCoreApplication::processEvents();
    QDir dir(f);
    for (const QString& mask : masks.split(';', Qt::SkipEmptyParts)) {
      // "*.*" means every file, with or without an extension.
      QStringList filter{mask == "*.*" ? "*" : mask};
      for (const QFileInfo& fi : dir.entryInfoList(filter, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        list->append(fi.filePath());
    }
    if (recurse) {
      for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        walk(sub.filePath());
    }
  };
  QString f = folder;
  while (f.size() > 1 && f.endsWith('/')) f.chop(1);
  walk(f);
}

class FormInstallPCX : public QWidget {
 public:
  FormInstallPCX() {
    setObjectName("FormInstallPCX");
    setWindowTitle("Installing PCX chart");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(308, 26);
    bar = new QProgressBar(this);
    bar->setObjectName("ProgressBar");
    bar->setGeometry(8, 6, 293, 16);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
  }
  QProgressBar* bar = nullptr;
};

}  // namespace

QString installPcxMessage() { return lastInstallMessage(); }

}  // namespace bw::bridge

extern "C" int32_t KrInstallPCX(const char* headerPath, const char* destination) {
  using namespace bw::bridge;
  lastInstallMessage().clear();
  const QString header = QString::fromLocal8Bit(headerPath ? headerPath : "");
  QFileInfo hi(header);
  if (header.isEmpty() || !hi.isFile()) return 1;
  const QString f = hi.fileName();
  if (!f.toUpper().endsWith(".HDR") || f.size() <= 4) return 2;
  const QString n = f.left(f.size() - 4);
  QString dest = QString::fromLocal8Bit(destination ? destination : "");
  // An empty destination would install into the working folder; that is never meant.
  if (dest.isEmpty()) return 3;
  if (!dest.endsWith('/')) dest += '/';
  const QString headerDest = dest + n + "/CHARTHDR/";
  const QString tileDest = dest + n + "/" + n + "/";
  // The header's folder (CHARTHDR) stands beside the tile folder.
  const QString tileSource = hi.absoluteDir().absolutePath() + "/../" + n;

  if (!ForceDirectoryPath(tileDest)) return 3;
  if (!ForceDirectoryPath(headerDest)) return 4;
  QStringList files;
  ListFilesByMask(QDir::cleanPath(tileSource), "*.*", false, &files, false);
  if (files.isEmpty()) return 5;

  auto form = std::make_unique<FormInstallPCX>();
  form->bar->setRange(0, int(files.size()) + 1);
  form->bar->setValue(0);
  form->setWindowTitle("Importing " + n + " (BSB-PCX format)");
  form->show();
  try {
    CopyFileBuffered(header, headerDest + f, 1048576);
    form->bar->setValue(form->bar->value() + 1);
    QCoreApplication::processEvents();
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
      CopyFileBuffered(files[i], tileDest + QFileInfo(files[i]).fileName(), 65536);
      form->bar->setValue(form->bar->value() + 1);
      QCoreApplication::processEvents();
    }
  } catch (const CopyFailure& e) {
    lastInstallMessage() = e.message;
    return kInstallCopyFailed;
  }
  return 0;
}

extern "C" void KrRenameFile(const char* oldName, const char* newName) {
  if (!oldName || !newName) return;
  ::rename(oldName, newName);
}

extern "C" int32_t KrDirectoryExists(const char* path) {
  struct stat st;
  return path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}
