// Replacing files as a whole: a write that fails on a full disk, in the buffer or at its
// end, replaces nothing and says so, and the next write with room works.
#include "platform/files/safereplace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "filesizelimit.h"
#include "platform/registry/registrystore.h"
#include "platform/settings/settingsstore.h"
#include "testsupport.h"

namespace bw {
namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Only the target itself is left in its folder: no scratch file survives a failure.
QStringList folderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(SafeReplace, AFullDiskReplacesNothingAndTheNextWriteWorks) {
  // Small writes stay in the device's buffer until its end, large ones fail on the way.
  struct Case {
    int size;
    rlim_t room;
  } cases[] = {{300, 0}, {3000, 1024}, {9000, 4096}, {100000, 65536}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    QTemporaryDir dir;
    const QString path = dir.filePath("GPS.ini");
    const QByteArray old = "[GPS]\nDecimals=3\n";
    put(path, old);
    const QByteArray next(c.size, 'x');
    QString error;
    {
      const test::FileSizeLimit full(c.room);
      EXPECT_FALSE(files::ReplaceFile(path, next, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), old);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"GPS.ini"});
    ASSERT_TRUE(files::ReplaceFile(path, next, &error)) << error.toStdString();
    EXPECT_EQ(contents(path), next);
  }
}

TEST(SafeReplace, AWriterThatFailsReplacesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.chi");
  put(path, "old");
  EXPECT_FALSE(files::ReplaceFile(path, [](QIODevice& d) {
    d.write("half");
    return false;
  }));
  EXPECT_EQ(contents(path), "old");
  // A folder that does not exist is refused with a reason.
  QString error;
  EXPECT_FALSE(files::ReplaceFile(dir.filePath("missing/a.chi"), QByteArray("x"), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(SafeReplace, AScratchFileReplacesItsTargetOnlyOnCommit) {
  QTemporaryDir dir;
  const QString path = dir.filePath("job.pdf");
  put(path, "old");
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
  {
    files::Replacement r(path);
    ASSERT_TRUE(r.open());
    put(r.scratchPath(), "new");
    EXPECT_EQ(QFileInfo(r.scratchPath()).absolutePath(), QFileInfo(path).absolutePath());
    r.cancel();
  }
  EXPECT_EQ(contents(path), "old");
  EXPECT_EQ(folderEntries(dir.path()), QStringList{"job.pdf"});
  {
    files::Replacement r(path);
    ASSERT_TRUE(r.open());
    put(r.scratchPath(), "left");
  }  // never committed
  EXPECT_EQ(contents(path), "old");
  EXPECT_EQ(folderEntries(dir.path()), QStringList{"job.pdf"});

  files::Replacement r(path);
  ASSERT_TRUE(r.open());
  put(r.scratchPath(), "new");
  ASSERT_TRUE(r.commit());
  EXPECT_EQ(contents(path), "new");
  EXPECT_EQ(folderEntries(dir.path()), QStringList{"job.pdf"});
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "rights kept";

  files::Replacement nowhere(dir.filePath("missing/job.pdf"));
  QString error;
  EXPECT_FALSE(nowhere.open(&error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(SafeReplace, ScratchFilesOfKilledRunsGoWhenTheTargetIsWrittenAgain) {
  QTemporaryDir dir;
  const QString path = dir.filePath("job.pdf");
  put(path, "old");
  // Two runs killed half-way, as a print ended by the system would leave them.
  for (int run = 0; run < 2; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      files::Replacement r(path);
      if (r.open()) {
        QFile f(r.scratchPath());
        if (f.open(QIODevice::WriteOnly)) f.write("%PDF-1.4 half");
        f.close();
      }
      ::raise(SIGKILL);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  // Names alike that this program does not make for this target stay.
  const QStringList others = {".job.pdf.notmine.part", ".other.pdf.0123abcd.part", "job.pdf.0123abcd.part"};
  for (const QString& name : others) put(dir.filePath(name), "keep");
  // The second run already took the first one's leftover away.
  ASSERT_EQ(folderEntries(dir.path()).size(), 1 + 1 + others.size());

  // A run still going holds its scratch file; the next run leaves it be.
  files::Replacement running(path);
  ASSERT_TRUE(running.open());
  files::Replacement next(path);
  ASSERT_TRUE(next.open());
  QStringList expected = others;
  expected << "job.pdf" << QFileInfo(running.scratchPath()).fileName() << QFileInfo(next.scratchPath()).fileName();
  expected.sort();
  QStringList found = folderEntries(dir.path());
  found.sort();
  EXPECT_EQ(found, expected);
  put(next.scratchPath(), "new");
  ASSERT_TRUE(next.commit());
  running.cancel();
  EXPECT_EQ(contents(path), "new");
  expected = others;
  expected << "job.pdf";
  expected.sort();
  found = folderEntries(dir.path());
  found.sort();
  EXPECT_EQ(found, expected);
}

TEST(SafeReplace, SettingsAndRegistryOnAFullDiskSayNotSavedAndKeepTheirFile) {
  test::ScopedHome home;
  settings::reloadAll();
  const QString app = QStringLiteral("GPS");
  ASSERT_TRUE(settings::SaveSetting(app, "GPS", "Decimals", "3"));
  const QByteArray settingsBefore = contents(settings::storeFile(app));
  registry::setStoreFile(QDir(home.path()).filePath("registry.ini"));
  const auto text = [](const char* v) { return registry::RawValue{"Path", registry::REG_SZ, QByteArray(v)}; };
  ASSERT_TRUE(registry::setValue(registry::HKEY_LOCAL_MACHINE, "Software\\Brimwave", text("/charts")));
  const QByteArray registryBefore = contents(registry::storeFile());
  {
    const test::FileSizeLimit full(8);
    EXPECT_FALSE(settings::SaveSetting(app, "GPS", "Zoom", "4"));
    EXPECT_FALSE(registry::setValue(registry::HKEY_LOCAL_MACHINE, "Software\\Brimwave", text("/other")));
  }
  EXPECT_EQ(contents(settings::storeFile(app)), settingsBefore);
  EXPECT_EQ(contents(registry::storeFile()), registryBefore);
  // With room again the next saves work and lose nothing.
  ASSERT_TRUE(settings::SaveSetting(app, "GPS", "Track", "1"));
  settings::reloadAll();
  for (const char* k : {"Decimals", "Zoom", "Track"}) EXPECT_TRUE(settings::HasKey(app, "GPS", k)) << k;
  ASSERT_TRUE(registry::setValue(registry::HKEY_LOCAL_MACHINE, "Software\\Brimwave", text("/other")));
  EXPECT_NE(contents(registry::storeFile()), registryBefore);
  registry::setStoreFile(QString());
  settings::reloadAll();
}

}  // namespace
}  // namespace bw
