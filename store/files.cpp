#include "store/files.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"

namespace bw {

namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

int lastSeparator(const QString& p) {
  for (int i = p.size() - 1; i >= 0; --i)
    if (isSeparator(p.at(i))) return i;
  return -1;
}

// Opens a URL through the desktop; replaced by tests.
std::function<bool(const QUrl&)>& opener() {
  static std::function<bool(const QUrl&)> f = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
  return f;
}

}  // namespace

void setDocumentOpenerForTests(std::function<bool(const QUrl&)> f) {
  opener() = f ? std::move(f) : [](const QUrl& u) { return QDesktopServices::openUrl(u); };
}

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  QString p = paths::toSlashes(path);
  const int cut = lastSeparator(p);
  const QString last = p.mid(cut + 1);
  const bool wild = last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?'));
  if (!wild) return !paths::resolveExisting(p, QDir::currentPath()).isEmpty();
  QString folder = cut < 0 ? QDir::currentPath() : paths::resolveExisting(p.left(cut + 1), QDir::currentPath());
  if (cut >= 0 && p.left(cut + 1) == QLatin1String("/")) folder = QStringLiteral("/");
  if (folder.isEmpty()) return false;
  QDir dir(folder);
  dir.setNameFilters({last});
  dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::CaseSensitive);
  if (!dir.entryList().isEmpty()) return true;
  dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  return !dir.entryList().isEmpty();
}

void SplitPath(QString& path, QString& drive, QString& folder, QString& file) {
  drive.clear();
  if (path.size() >= 2 && path.at(1) == QLatin1Char(':')) {
    drive = path.left(2);
    path = path.mid(2);
  }
  const int k = lastSeparator(path) + 1;  // characters up to and including the separator
  file = path.mid(k);
  folder = path.left(k);
}

QString PathDrive(const QString& path) {
  QString copy = path, drive, folder, file;
  SplitPath(copy, drive, folder, file);
  return drive;
}

int CountSelectedFiles(const QString& dialogResult) {
  if (dialogResult.isEmpty()) return 0;
  const int nuls = int(dialogResult.count(QChar(0)));
  return nuls == 0 ? 1 : nuls;
}

QString GetDirectoryPart(const QString& path) {
  int k = -1;
  for (int i = path.size() - 1; i >= 0; --i)
    if (isSeparator(path.at(i)) || path.at(i) == QLatin1Char(':')) {
      k = i;
      break;
    }
  return k < 0 ? QString() : path.left(k + 1);
}

QString GetFileNamePart(const QString& path) {
  for (int i = path.size() - 1; i >= 0; --i)
    if (isSeparator(path.at(i)) || path.at(i) == QLatin1Char(':')) return path.mid(i + 1);
  return path;
}

QString SelectedFilesDirectory(const QString& dialogResult) {
  if (CountSelectedFiles(dialogResult) == 1) return GetDirectoryPart(dialogResult);
  QString folder = dialogResult.left(dialogResult.indexOf(QChar(0)));
  if (folder.isEmpty() || !isSeparator(folder.back())) {
    // Keep the separator style of the folder itself.
    folder +=
        folder.contains(QLatin1Char('/')) && !folder.contains(QLatin1Char('\\')) ? QLatin1Char('/') : QLatin1Char('\\');
  }
  return folder;
}

QString SelectedFileName(const QString& dialogResult, int n) {
  if (CountSelectedFiles(dialogResult) == 1) return GetFileNamePart(dialogResult);
  if (n < 1) return QString();
  int pos = -1;
  for (int i = 0; i < n; ++i) {
    pos = dialogResult.indexOf(QChar(0), pos + 1);
    if (pos < 0) return QString();
  }
  const int end = dialogResult.indexOf(QChar(0), pos + 1);
  return end < 0 ? dialogResult.mid(pos + 1) : dialogResult.mid(pos + 1, end - pos - 1);
}

void OpenDocument(const QString& name) {
  const auto fail = [](const QString& text) { ui::ShowMessage(text, ui::Icon::Exclamation); };
  const bool hasColon = name.contains(QLatin1Char(':'));
  const bool isDrivePath = name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter();
  if (hasColon && !isDrivePath) {
    // A web address or mail link: the desktop decides which program shows it.
    const QUrl url(name);
    if (!url.isValid() || url.scheme().isEmpty() || url.scheme() == QLatin1String("file")) {
      fail(QStringLiteral("File not found"));
      return;
    }
    if (!opener()(url)) fail(QStringLiteral("No association for file extension"));
    return;
  }
  const QString full = hasColon ? name : shared().db.InfoDbPath + name;
  const QString local = paths::resolveExisting(full, QDir::currentPath());
  if (local.isEmpty()) {
    const QString folder = GetDirectoryPart(full);
    fail(folder.isEmpty() || !paths::resolveExisting(folder, QDir::currentPath()).isEmpty()
             ? QStringLiteral("File not found")
             : QStringLiteral("Path not found"));
    return;
  }
  const QFileInfo info(local);
  // Data never starts a program: executables and desktop launchers are refused.
  if (info.isFile() &&
      (info.isExecutable() || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)) {
    fail(QStringLiteral("Access denied"));
    return;
  }
  if (!opener()(QUrl::fromLocalFile(local))) fail(QStringLiteral("No association for file extension"));
}

}  // namespace bw
