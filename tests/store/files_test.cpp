/*
 * Checks the path and document helpers in two ways: pure string splitting through tables of
 * expected parts, and lookups and opening against real files. The disk tests share a fixture that
 * builds a small chart folder below a scoped home. Opening is observed through a replaced opener
 * that collects the URLs and a sink that collects the messages, so nothing reaches the desktop.
 * Both that opener and the information folder are global state, which the tests set before calling
 * OpenDocument and put back at their end.
 */
#include "store/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw {
namespace {

TEST(SplitPath, Cases) {
  const struct {
    // `rest` is what remains in the path argument itself after the call. Here the folder excludes
    // the drive, and a network path has no drive, so its server and share count as folder.
    const char *in, *drive, *folder, *file, *rest;
  } cases[] = {
      {"C:\\Charts\\North\\sheet1.kap", "C:", "\\Charts\\North\\", "sheet1.kap", "\\Charts\\North\\sheet1.kap"},
      {"sheet1.kap", "", "", "sheet1.kap", "sheet1.kap"},
      {"C:", "C:", "", "", ""},
      {"\\\\server\\share\\x.kap", "", "\\\\server\\share\\", "x.kap", "\\\\server\\share\\x.kap"},
      {"C:\\Charts\\", "C:", "\\Charts\\", "", "\\Charts\\"},
      {"/home/u/charts/a.kap", "", "/home/u/charts/", "a.kap", "/home/u/charts/a.kap"},
  };
  for (const auto& c : cases) {
    QString path = QString::fromLatin1(c.in), drive, folder, file;
    // All four arguments are written. The path loses its drive, so "C:\Charts\" comes back as
    // "\Charts\", which is why it is compared after the call with `rest` and not with `in`.
    SplitPath(path, drive, folder, file);
    EXPECT_EQ(drive, QString::fromLatin1(c.drive)) << c.in;
    EXPECT_EQ(folder, QString::fromLatin1(c.folder)) << c.in;
    EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.in;
    EXPECT_EQ(path, QString::fromLatin1(c.rest)) << c.in;
  }
  EXPECT_EQ(PathDrive(QStringLiteral("D:\\x")), QStringLiteral("D:"));
  EXPECT_EQ(PathDrive(QStringLiteral("x\\y")), QString());
}

TEST(SelectedFiles, SingleAndMultiple) {
  const QChar nul(0);
  // A multiple selection is one string: the folder first, then each name, separated by NUL
  // characters. Three parts therefore count as two files, while a string without NUL is one full
  // path.
  const QString multi = QStringLiteral("C:\\Data") + nul + QStringLiteral("a.chi") + nul + QStringLiteral("b.chi");
  EXPECT_EQ(CountSelectedFiles(QStringLiteral("C:\\a.chi")), 1);
  EXPECT_EQ(CountSelectedFiles(multi), 2);
  EXPECT_EQ(CountSelectedFiles(QString()), 0);
  EXPECT_EQ(SelectedFilesDirectory(multi), QStringLiteral("C:\\Data\\"));
  EXPECT_EQ(SelectedFileName(multi, 1), QStringLiteral("a.chi"));
  EXPECT_EQ(SelectedFileName(multi, 2), QStringLiteral("b.chi"));
  // Names are numbered from 1, so 0 and anything past the last name give an empty string.
  EXPECT_EQ(SelectedFileName(multi, 3), QString());
  EXPECT_EQ(SelectedFileName(multi, 0), QString());
  // A root folder already ends in a backslash, and no second one may be added.
  const QString root = QStringLiteral("C:\\") + nul + QStringLiteral("a.chi") + nul + QStringLiteral("b.chi");
  EXPECT_EQ(SelectedFilesDirectory(root), QStringLiteral("C:\\"));
  const QString single = QStringLiteral("C:\\Data\\a.chi");
  EXPECT_EQ(SelectedFilesDirectory(single), QStringLiteral("C:\\Data\\"));
  // With a single full path the index is ignored and the name part comes back even for 5.
  EXPECT_EQ(SelectedFileName(single, 5), QStringLiteral("a.chi"));
}

class FilesOnDisk : public ::testing::Test {
 protected:
  test::ScopedHome home;
  QString base;
  void SetUp() override {
    base = home.path() + QStringLiteral("/files");
    QDir().mkpath(base + QStringLiteral("/Charts/North"));
    // The mixed case on disk matters: the tests ask for the same file in lower case and expect
    // this spelling back.
    QFile f(base + QStringLiteral("/Charts/North/Sheet1.KAP"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
};

TEST_F(FilesOnDisk, FileExistsWithBothSeparatorsAnyCaseAndWildcards) {
  EXPECT_TRUE(FileExists(base + QStringLiteral("/Charts/North/Sheet1.KAP")));
  // Backslashes and case both differ from the disk here, so on a case-sensitive file system the
  // lookup has to match each folder name as well as the file name.
  EXPECT_TRUE(FileExists(base + QStringLiteral("\\charts\\north\\sheet1.kap")));
  EXPECT_TRUE(FileExists(base + QStringLiteral("/Charts/North")));  // a folder without final separator
  EXPECT_TRUE(FileExists(base + QStringLiteral("\\Charts\\North\\*.kap")));
  EXPECT_FALSE(FileExists(base + QStringLiteral("/Charts/North/*.bsb")));
  EXPECT_FALSE(FileExists(base + QStringLiteral("/Charts/South/x.kap")));
  EXPECT_FALSE(FileExists(QString()));
  const QString deep = base + QLatin1Char('/') + QString(1100, QLatin1Char('a'));  // past the old 1024 limit
  EXPECT_FALSE(FileExists(deep));
}

TEST_F(FilesOnDisk, OpenDocumentResolvesFromInfoFolderAndRefusesPrograms) {
  QList<QUrl> opened;
  // Returning true reports success, so a message in the sink comes from OpenDocument's own checks
  // and not from a failed opener.
  setDocumentOpenerForTests([&](const QUrl& u) {
    opened << u;
    return true;
  });
  ui::ScopedRecordingSink sink;
  // The folder is stored with backslashes and the link below uses them too. The URL handed over
  // must still have forward slashes and the names as they are spelled on disk.
  shared().db.InfoDbPath = base + QStringLiteral("\\Charts\\");
  OpenDocument(QStringLiteral("north\\sheet1.kap"));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toLocalFile(), base + QStringLiteral("/Charts/North/Sheet1.KAP"));
  EXPECT_TRUE(sink.messages.empty());

  OpenDocument(QStringLiteral("missing.txt"));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, QStringLiteral("File not found"));
  EXPECT_EQ(sink.messages[0].icon, ui::Icon::Exclamation);

  QFile exe(base + QStringLiteral("/Charts/run.sh"));
  ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
  exe.write("#!/bin/sh\n");
  exe.close();
  exe.setPermissions(exe.permissions() | QFile::ExeOwner);
  OpenDocument(QStringLiteral("run.sh"));
  // This launcher is empty and has no execute permission, so its name alone must be enough to
  // refuse it.
  QFile launcher(base + QStringLiteral("/Charts/x.desktop"));
  ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
  launcher.close();
  OpenDocument(QStringLiteral("x.desktop"));
  EXPECT_EQ(opened.size(), 1);  // neither program was handed to the desktop
  // The sink is not cleared in this test: one "File not found" and two refusals make three.
  ASSERT_EQ(sink.messages.size(), 3u);
  EXPECT_EQ(sink.messages[1].text, QStringLiteral("Access denied"));

  OpenDocument(QStringLiteral("https://example.org/"));
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1].toString(), QStringLiteral("https://example.org/"));

  // An absolute link opens that file, not one below the information folder.
  OpenDocument(base + QStringLiteral("/charts/north/sheet1.kap"));
  ASSERT_EQ(opened.size(), 3);
  EXPECT_EQ(opened[2].toLocalFile(), base + QStringLiteral("/Charts/North/Sheet1.KAP"));
  EXPECT_EQ(sink.messages.size(), 3u);
  // The opener holds a reference to the local list, so it is removed before the list goes out of
  // scope.
  setDocumentOpenerForTests(nullptr);
  shared().db.InfoDbPath.clear();
}

// Each file is opened twice, once by its name relative to the information folder and once as a
// file URL, and both ways must reach the same decision.
TEST_F(FilesOnDisk, OpenDocumentPassesDocumentsAndRefusesProgramsByNameAndContent) {
  QList<QUrl> opened;
  setDocumentOpenerForTests([&](const QUrl& u) {
    opened << u;
    return true;
  });
  ui::ScopedRecordingSink sink;
  shared().db.InfoDbPath = base + QStringLiteral("/");
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x7f
  // escape. The length is given because the data contains zero bytes, at which a conversion from a
  // plain literal stops.
  const QByteArray elf(
      "\x7f"
      "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x3e\x00",
      20);
  const QByteArray ole("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00\x00\x00\x00", 12);
  const QByteArray lnk("L\x00\x00\x00\x01\x14\x02\x00\x00\x00\x00\x00\xc0\x00\x00\x00\x00\x00\x00\x46", 20);
  // The execute permission does not decide by itself: stick.txt has it and opens, photo.jpg lacks
  // it and is refused. Refusal follows from the name, in either case of letters as RUN.CMD shows,
  // or from the content.
  const struct {
    const char* name;
    QByteArray content;
    bool executable;
    bool opens;
  } cases[] = {
      {"notes.txt", "Harbour master on channel 12\n", false, true},
      {"plan.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", false, true},
      {"stick.txt", "copied from a FAT stick\n", true, true},  // every file there is executable
      {"setup.exe", "MZ\x90\x00\x03\x00\x00\x00", false, false},
      {"install.msi", ole, false, false},
      {"run.bat", "@echo off\r\ndel *.*\r\n", false, false},
      {"RUN.CMD", "@echo off\r\n", false, false},
      {"harbour.lnk", lnk, false, false},
      {"tool.jar", QByteArray("PK\x03\x04\x14\x00\x08\x00", 8), false, false},
      {"start.desktop", "[Desktop Entry]\nExec=sh\n", false, false},
      {"tide.sh", "echo\n", false, false},
      {"tide.py", "import os\n", false, false},
      {"pkg.deb", "!<arch>\ndebian-binary   ", false, false},
      {"harbour.pdf", "#!/bin/sh\nrm -rf ~\n", true, false},  // a script whatever its name
      {"photo.jpg", elf, false, false},                       // a program whatever its name
      {"noname", elf, true, false},
  };
  for (const auto& c : cases) {
    QFile f(base + QLatin1Char('/') + QLatin1String(c.name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    // Closing flushes the content, which OpenDocument must find on disk to judge harbour.pdf and
    // photo.jpg.
    f.close();
    if (c.executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
    opened.clear();
    sink.clear();
    OpenDocument(QLatin1String(c.name));
    EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.name;
    if (!c.opens) {
      ASSERT_EQ(sink.messages.size(), 1u) << c.name;
      EXPECT_EQ(sink.messages[0].text, QStringLiteral("Access denied"));
    }
    // A file link is the file itself.
    opened.clear();
    // Only the opener is checked here, since the sink still holds the message from the first call;
    // it is cleared at the start of the next case.
    OpenDocument(QUrl::fromLocalFile(base + QLatin1Char('/') + QLatin1String(c.name)).toString());
    EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << "file link " << c.name;
  }

  // Web and mail links pass whatever the case of their scheme. Other schemes are refused, and so
  // is a file link that names a host, although notes.txt would open locally.
  const struct {
    const char* link;
    bool opens;
  } links[] = {
      {"http://example.org/tides", true},
      {"HTTPS://example.org/", true},
      {"mailto:harbour@example.org", true},
      {"apt:sl", false},
      {"steam://run/1", false},
      {"smb://host/share/x.exe", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/x", false},
      {"file://host/share/notes.txt", false},
  };
  for (const auto& l : links) {
    opened.clear();
    sink.clear();
    OpenDocument(QLatin1String(l.link));
    EXPECT_EQ(opened.size(), l.opens ? 1 : 0) << l.link;
    // A link is either opened or answered with a message, never both and never neither.
    EXPECT_EQ(sink.messages.empty(), l.opens) << l.link;
  }
  setDocumentOpenerForTests(nullptr);
  shared().db.InfoDbPath.clear();
}

// Chart import joins these results into further paths, so each edge is fixed.
TEST(PathParts, SplitsWindowsAndLinuxPaths) {
  // Unlike SplitPath, the directory part here keeps the drive: "C:A.KAP" gives "C:". An extension
  // starts at the last dot of the file name, so the dot in the folder V1.2 does not count, while
  // ".HDR" is all extension and leaves nothing when it is removed.
  const struct {
    const char* path;
    const char* dir;
    const char* file;
    const char* drive;
    const char* ext;
    const char* noExt;
  } cases[] = {
      {"C:\\CHARTS\\A.KAP", "C:\\CHARTS\\", "A.KAP", "C:", ".KAP", "C:\\CHARTS\\A"},
      {"C:A.KAP", "C:", "A.KAP", "C:", ".KAP", "C:A"},
      {"A.KAP", "", "A.KAP", "", ".KAP", "A"},
      {"C:\\CHARTS\\", "C:\\CHARTS\\", "", "C:", "", "C:\\CHARTS\\"},
      {"C:", "C:", "", "C:", "", "C:"},
      {"", "", "", "", "", ""},
      {"\\\\SERVER\\SHARE\\A.KAP", "\\\\SERVER\\SHARE\\", "A.KAP", "", ".KAP", "\\\\SERVER\\SHARE\\A"},
      {"C:\\V1.2\\CHART", "C:\\V1.2\\", "CHART", "C:", "", "C:\\V1.2\\CHART"},
      {"NAME.", "", "NAME.", "", ".", "NAME"},
      {"A.B.C", "", "A.B.C", "", ".C", "A.B"},
      {".HDR", "", ".HDR", "", ".HDR", ""},
      {"/home/me/v1.2/12205_1.KAP", "/home/me/v1.2/", "12205_1.KAP", "", ".KAP", "/home/me/v1.2/12205_1"},
      {"/home/me/v1.2/README", "/home/me/v1.2/", "README", "", "", "/home/me/v1.2/README"},
  };
  for (const auto& c : cases) {
    const QString p = QString::fromUtf8(c.path);
    EXPECT_EQ(GetDirectoryPart(p), QString::fromUtf8(c.dir)) << c.path;
    EXPECT_EQ(GetFileNamePart(p), QString::fromUtf8(c.file)) << c.path;
    EXPECT_EQ(GetDrivePart(p), QString::fromUtf8(c.drive)) << c.path;
    EXPECT_EQ(GetExtensionPart(p), QString::fromUtf8(c.ext)) << c.path;
    EXPECT_EQ(RemoveExtension(p), QString::fromUtf8(c.noExt)) << c.path;
    // Directory and file name join to the original path without a separator being added or lost.
    EXPECT_EQ(GetDirectoryPart(p) + GetFileNamePart(p), p) << c.path;
  }
  // Positions count from 1, so the second dot of "A.B.C" is 4, and 0 means not found. The search
  // is for one character: "B." does occur in the text but still gives 0.
  EXPECT_EQ(FindLastChar(QStringLiteral("A.B.C"), QStringLiteral(".")), 4);
  EXPECT_EQ(FindLastChar(QStringLiteral("A.B.C"), QString()), 0);
  EXPECT_EQ(FindLastChar(QStringLiteral("A.B.C"), QStringLiteral("B.")), 0);
  EXPECT_EQ(FindLastChar(QString(), QStringLiteral(".")), 0);
}

}  // namespace
}  // namespace bw
