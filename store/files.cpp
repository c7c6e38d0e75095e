/*
 * Takes paths apart as text, unpacks the result of a multi-selection file dialog and opens
 * documents through the desktop. The splitting routines look only at separators, colons and dots;
 * FileExists, IsProgramFile and OpenDocument ask the file system. OpenDocument turns a name into a
 * URL or a local path, resolves the path, has IsProgramFile judge the resolved file and only then
 * hands it to the opener. That opener is shared, changeable state: setDocumentOpenerForTests
 * replaces it for later calls.
 */
#include "store/files.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QUrl>

#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"

namespace bw {

namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// The index counts from 0 and is -1 without a separator, so adding 1 gives the length of the
// folder part.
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
  // An empty function is never stored: OpenDocument calls the opener without testing it, and
  // calling an empty std::function throws.
  opener() = f ? std::move(f) : [](const QUrl& u) { return QDesktopServices::openUrl(u); };
}

// Without wildcards the path is resolved as a whole. With them only the last part is a pattern,
// matched against the entries of the folder before it.
bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  QString p = paths::toSlashes(path);
  const int cut = lastSeparator(p);
  const QString last = p.mid(cut + 1);
  const bool wild = last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?'));
  if (!wild) return !paths::resolveExisting(p, QDir::currentPath()).isEmpty();
  QString folder = cut < 0 ? QDir::currentPath() : paths::resolveExisting(p.left(cut + 1), QDir::currentPath());
  if (cut >= 0 && p.left(cut + 1) == QLatin1String("/")) folder = QStringLiteral("/");
  // QDir takes an empty path as the current folder, so without this return a pattern in a missing
  // folder would be searched for there.
  if (folder.isEmpty()) return false;
  QDir dir(folder);
  dir.setNameFilters({last});
  dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::CaseSensitive);
  if (!dir.entryList().isEmpty()) return true;
  // A pattern that matches nothing as written is tried again ignoring case, so "*.TXT" finds
  // "log.txt".
  dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  return !dir.entryList().isEmpty();
}

// Changes path as well: a drive is cut from it, and folder + file then equals what is left.
// "C:\charts\a.txt" gives drive "C:", path "\charts\a.txt", folder "\charts\" and file "a.txt".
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
  // SplitPath cuts the drive from its argument, so it works on a copy.
  QString copy = path, drive, folder, file;
  SplitPath(copy, drive, folder, file);
  return drive;
}

// A result without a NUL is one full path. With several files the folder comes first and a NUL
// stands before each name: folder, NUL, "a.txt", NUL, "b.txt" counts 2.
int CountSelectedFiles(const QString& dialogResult) {
  if (dialogResult.isEmpty()) return 0;
  const int nuls = int(dialogResult.count(QChar(0)));
  return nuls == 0 ? 1 : nuls;
}

// A colon ends the directory part too, so "C:a.txt" gives "C:". GetFileNamePart stops at the same
// character, so the two results joined give the path again.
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

// The added 1 turns lastIndexOf's -1 into 0. The result also serves as a length: left(result) ends
// with the character found. A ch that is not exactly one character counts as absent.
int FindLastChar(const QString& text, const QString& ch) {
  if (ch.size() != 1) return 0;
  const int i = int(text.lastIndexOf(ch.at(0)));
  return i + 1;
}

QString GetDrivePart(const QString& path) { return path.left(FindLastChar(path, QStringLiteral(":"))); }

// Both positions count from 1, and a dot before the last separator belongs to a folder:
// "v1.2/readme" has dot 3 and sep 5, so no extension. "chart.tar.gz" has dot 10 and gives ".gz".
QString GetExtensionPart(const QString& path) {
  const int dot = FindLastChar(path, QStringLiteral("."));
  const int sep = lastSeparator(path) + 1;
  if (dot == 0 || dot < sep) return QString();
  return path.mid(dot - 1);
}

QString RemoveExtension(const QString& path) { return path.left(path.size() - GetExtensionPart(path).size()); }

// For several files the folder is the text before the first NUL; a separator is added where it
// lacks one, so that a name can be appended directly.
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

// n counts from 1 and is ignored for a single file. The loop stops at the n-th NUL, just before
// the n-th name: with folder, NUL, "a.txt", NUL, "b.txt", n = 2 gives "b.txt". When n exceeds the
// number of NULs the result is empty.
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

namespace {

// Programs, scripts, installers, archives of code and launchers: handed to the desktop
// opener they would run. Names and every type they derive from are compared.
const QSet<QString>& programMimeTypes() {
  static const QSet<QString> types = {
      QStringLiteral("application/x-executable"),
      QStringLiteral("application/x-pie-executable"),
      QStringLiteral("application/x-sharedlib"),
      QStringLiteral("application/x-object"),
      QStringLiteral("application/x-shellscript"),
      QStringLiteral("application/x-desktop"),
      QStringLiteral("application/x-ms-dos-executable"),
      QStringLiteral("application/x-msdownload"),
      QStringLiteral("application/vnd.microsoft.portable-executable"),
      QStringLiteral("application/x-ms-ne-executable"),
      QStringLiteral("application/x-msi"),
      QStringLiteral("application/x-ms-shortcut"),
      QStringLiteral("application/x-bat"),
      QStringLiteral("application/x-ms-wim"),
      QStringLiteral("application/java-archive"),
      QStringLiteral("application/x-java-archive"),
      QStringLiteral("application/x-java-jnlp-file"),
      QStringLiteral("application/x-java"),
      QStringLiteral("application/vnd.debian.binary-package"),
      QStringLiteral("application/x-deb"),
      QStringLiteral("application/x-rpm"),
      QStringLiteral("application/vnd.android.package-archive"),
      QStringLiteral("application/vnd.appimage"),
      QStringLiteral("application/x-iso9660-appimage"),
      QStringLiteral("application/vnd.flatpak"),
      QStringLiteral("application/vnd.flatpak.ref"),
      QStringLiteral("application/vnd.flatpak.repo"),
      QStringLiteral("application/vnd.snap"),
      QStringLiteral("application/x-python"),
      QStringLiteral("text/x-python"),
      QStringLiteral("text/x-python3"),
      QStringLiteral("application/x-perl"),
      QStringLiteral("application/x-ruby"),
      QStringLiteral("application/x-php"),
      QStringLiteral("application/javascript"),
      QStringLiteral("text/javascript"),
      QStringLiteral("text/vbscript"),
      QStringLiteral("text/vbscript.encode"),
      QStringLiteral("application/x-csh"),
      QStringLiteral("text/x-tcl"),
      QStringLiteral("application/x-ms-regedit"),
      QStringLiteral("text/x-ms-regedit"),
      QStringLiteral("application/hta"),
      QStringLiteral("application/x-ms-application"),
  };
  return types;
}

// Windows programs and shortcuts that the type database may not know by name.
const QSet<QString>& programSuffixes() {
  // Entries need lower case and no dot, because IsProgramFile looks up the lower-cased suffix.
  static const QSet<QString> suffixes = {
      QStringLiteral("exe"),         QStringLiteral("com"),       QStringLiteral("bat"),
      QStringLiteral("cmd"),         QStringLiteral("msi"),       QStringLiteral("msp"),
      QStringLiteral("lnk"),         QStringLiteral("pif"),       QStringLiteral("scr"),
      QStringLiteral("cpl"),         QStringLiteral("jar"),       QStringLiteral("ps1"),
      QStringLiteral("psm1"),        QStringLiteral("vbs"),       QStringLiteral("vbe"),
      QStringLiteral("js"),          QStringLiteral("jse"),       QStringLiteral("wsf"),
      QStringLiteral("wsh"),         QStringLiteral("hta"),       QStringLiteral("reg"),
      QStringLiteral("inf"),         QStringLiteral("url"),       QStringLiteral("scf"),
      QStringLiteral("application"), QStringLiteral("appref-ms"), QStringLiteral("gadget"),
      QStringLiteral("dll"),         QStringLiteral("desktop"),   QStringLiteral("sh"),
      QStringLiteral("run"),         QStringLiteral("appimage"),  QStringLiteral("deb"),
      QStringLiteral("rpm"),         QStringLiteral("apk"),       QStringLiteral("flatpakref"),
      QStringLiteral("snap"),        QStringLiteral("so"),
  };
  return suffixes;
}

// Ancestors catch an unlisted type that derives from a listed one; aliases catch a type that the
// installed database keeps under another main name. An invalid type counts as no program, which
// leaves the decision to the caller's other tests.
bool isProgramType(const QMimeType& type) {
  if (!type.isValid()) return false;
  const QSet<QString>& bad = programMimeTypes();
  if (bad.contains(type.name())) return true;
  for (const QString& t : type.allAncestors())
    if (bad.contains(t)) return true;
  for (const QString& t : type.aliases())
    if (bad.contains(t)) return true;
  return false;
}

}  // namespace

bool IsProgramFile(const QString& path) {
  const QFileInfo info(path);
  // Only the part after the last dot counts: "harbour.pdf.EXE" is looked up as "exe".
  if (programSuffixes().contains(info.suffix().toLower())) return true;
  // The name and the content are both asked: a script renamed "harbour.pdf" is still one.
  const QMimeDatabase db;
  if (isProgramType(db.mimeTypeForFile(info, QMimeDatabase::MatchExtension))) return true;
  const QMimeType content = db.mimeTypeForFile(info, QMimeDatabase::MatchContent);
  if (isProgramType(content)) return true;
  // An executable file of unknown binary content could be a program of any kind. Files
  // copied from a Windows stick carry the executable flag too: recognised documents and
  // plain texts among them still open.
  if (info.isFile() && info.isExecutable() && content.name() == QLatin1String("application/octet-stream") &&
      db.mimeTypeForFile(info, QMimeDatabase::MatchExtension).isDefault())
    return true;
  return false;
}

// Each call ends either with the opener accepting the target or with one message. A relative name
// is joined to InfoDbPath without adding a separator, so that folder must already end with one.
void OpenDocument(const QString& name) {
  const auto fail = [](const QString& text) { ui::ShowMessage(text, ui::Icon::Exclamation); };
  const bool hasColon = name.contains(QLatin1Char(':'));
  // A drive letter would otherwise pass for a one-letter URL scheme, so "C:\charts\a.pdf" is told
  // apart before QUrl is used.
  const bool isDrivePath = name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter();
  QString full = name;
  if (hasColon && !isDrivePath) {
    const QUrl url(name);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme.isEmpty()) {
      fail(QStringLiteral("File not found"));
      return;
    }
    // Web pages and mail go to the desktop; any other scheme (apt:, smb:, a program's own
    // handler) could install or run something, and data never does.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
      if (!opener()(url)) fail(QStringLiteral("No association for file extension"));
      return;
    }
    // A file link that names a host is refused like an unlisted scheme; only one without a host
    // goes on as a local path.
    if (scheme != QLatin1String("file") || !url.isLocalFile() || !url.host().isEmpty()) {
      fail(QStringLiteral("Access denied"));
      return;
    }
    // A file link is checked as the file itself.
    full = url.toLocalFile();
  } else if (!hasColon && !name.startsWith(QLatin1Char('/'))) {
    // A link from the root of the file system names that file; any other is relative to
    // the information database's folder.
    full = shared().db.InfoDbPath + name;
  }
  // The program check and the opener both get this resolved path, so they concern the same name.
  const QString local = paths::resolveExisting(full, QDir::currentPath());
  if (local.isEmpty()) {
    // The message tells a missing file from a missing folder; a name without a folder part counts
    // as a missing file.
    const QString folder = GetDirectoryPart(full);
    fail(folder.isEmpty() || !paths::resolveExisting(folder, QDir::currentPath()).isEmpty()
             ? QStringLiteral("File not found")
             : QStringLiteral("Path not found"));
    return;
  }
  // Data never starts a program.
  if (IsProgramFile(local)) {
    fail(QStringLiteral("Access denied"));
    return;
  }
  // fromLocalFile keeps a "#" or "%" in a file name as part of the name instead of reading it as
  // URL syntax.
  if (!opener()(QUrl::fromLocalFile(local))) fail(QStringLiteral("No association for file extension"));
}

}  // namespace bw
