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
  const QString multi = QStringLiteral("C:\\Data") + nul + QStringLiteral("a.chi") + nul + QStringLiteral("b.chi");
  EXPECT_EQ(CountSelectedFiles(QStringLiteral("C:\\a.chi")), 1);
  EXPECT_EQ(CountSelectedFiles(multi), 2);
  EXPECT_EQ(CountSelectedFiles(QString()), 0);
  EXPECT_EQ(SelectedFilesDirectory(multi), QStringLiteral("C:\\Data\\"));
  EXPECT_EQ(SelectedFileName(multi, 1), QStringLiteral("a.chi"));
  EXPECT_EQ(SelectedFileName(multi, 2), QStringLiteral("b.chi"));
  EXPECT_EQ(SelectedFileName(multi, 3), QString());
  EXPECT_EQ(SelectedFileName(multi, 0), QString());
  const QString root = QStringLiteral("C:\\") + nul + QStringLiteral("a.chi") + nul + QStringLiteral("b.chi");
  EXPECT_EQ(SelectedFilesDirectory(root), QStringLiteral("C:\\"));
  const QString single = QStringLiteral("C:\\Data\\a.chi");
  EXPECT_EQ(SelectedFilesDirectory(single), QStringLiteral("C:\\Data\\"));
  EXPECT_EQ(SelectedFileName(single, 5), QStringLiteral("a.chi"));
}

class FilesOnDisk : public ::testing::Test {
 protected:
  test::ScopedHome home;
  QString base;
  void SetUp() override {
    base = home.path() + QStringLiteral("/files");
    QDir().mkpath(base + QStringLiteral("/Charts/North"));
    QFile f(base + QStringLiteral("/Charts/North/Sheet1.KAP"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
};

TEST_F(FilesOnDisk, FileExistsWithBothSeparatorsAnyCaseAndWildcards) {
  EXPECT_TRUE(FileExists(base + QStringLiteral("/Charts/North/Sheet1.KAP")));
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
  setDocumentOpenerForTests([&](const QUrl& u) {
    opened << u;
    return true;
  });
  ui::ScopedRecordingSink sink;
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
  QFile launcher(base + QStringLiteral("/Charts/x.desktop"));
  ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
  launcher.close();
  OpenDocument(QStringLiteral("x.desktop"));
  EXPECT_EQ(opened.size(), 1);  // neither program was handed to the desktop
  ASSERT_EQ(sink.messages.size(), 3u);
  EXPECT_EQ(sink.messages[1].text, QStringLiteral("Access denied"));

  OpenDocument(QStringLiteral("https://example.org/"));
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1].toString(), QStringLiteral("https://example.org/"));
  setDocumentOpenerForTests(nullptr);
  shared().db.InfoDbPath.clear();
}

}  // namespace
}  // namespace bw
