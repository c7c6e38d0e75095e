/*
 * Checks how stored Windows-style paths are told absolute and matched to files on disk, and how
 * the program folder is filled from a shared one. The tests that touch the disk first create a
 * ScopedHome, then lay out the files they need before asking for any path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/paths/programfolder.h"
#include "platform/paths/winpath.h"
#include "testsupport.h"

namespace bw {
namespace {

TEST(WinPath, AbsoluteForms) {
  EXPECT_TRUE(paths::isAbsolute(QStringLiteral("/x")));
  EXPECT_TRUE(paths::isAbsolute(QStringLiteral("\\x")));
  EXPECT_TRUE(paths::isAbsolute(QStringLiteral("C:\\x")));
  // A drive letter is enough: "c:x" counts as absolute even with no separator after the colon.
  EXPECT_TRUE(paths::isAbsolute(QStringLiteral("c:x")));
  EXPECT_FALSE(paths::isAbsolute(QStringLiteral("charts\\a.kap")));
  EXPECT_FALSE(paths::isAbsolute(QString()));
}

TEST(WinPath, ResolvesStoredPathsWhateverTheCase) {
  test::ScopedHome home;
  const QString pf = paths::programFolder();
  QDir().mkpath(pf + QStringLiteral("/Charts/NOAA"));
  QFile f(pf + QStringLiteral("/Charts/NOAA/14988_2.KAP"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString want = pf + QStringLiteral("/Charts/NOAA/14988_2.KAP");
  EXPECT_EQ(paths::resolveExisting(QStringLiteral("charts\\noaa\\14988_2.kap")), want);
  EXPECT_EQ(paths::resolveExisting(QStringLiteral("C:\\charts\\noaa\\14988_2.kap")), want);  // drive dropped
  // Lower-casing the whole path also changes the program folder's own part, so that part is put
  // back; only what follows, "/charts/noaa/14988_2.kap", differs in case.
  EXPECT_EQ(paths::resolveExisting(want.toLower().replace(pf.toLower(), pf)), want);
  EXPECT_TRUE(paths::resolveExisting(QStringLiteral("charts\\none.kap")).isEmpty());
  // The file need not exist: folders found on disk take their spelling there, while "new.kap"
  // stays as given.
  EXPECT_EQ(paths::toLocalPath(QStringLiteral("charts\\noaa\\new.kap")), pf + QStringLiteral("/Charts/NOAA/new.kap"));
}

TEST(ProgramFolder, FilledFromSharedFilesOnce) {
  test::ScopedHome home;
  const QString share = home.path() + QStringLiteral("/share");
  QDir().mkpath(share + QStringLiteral("/sounds"));
  QFile t(share + QStringLiteral("/GPS_INS.MDB"));
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write("template");
  t.close();
  QFile s(share + QStringLiteral("/sounds/alarm.wav"));
  ASSERT_TRUE(s.open(QIODevice::WriteOnly));
  s.close();
  const QByteArray old = qgetenv("BRIMWAVE_SHARE");
  // Must be set before the first ensureProgramFolder, which fills from the folder named here.
  qputenv("BRIMWAVE_SHARE", share.toLocal8Bit());
  EXPECT_TRUE(paths::ensureProgramFolder());
  EXPECT_TRUE(QFileInfo::exists(paths::inProgramFolder(QStringLiteral("sounds/alarm.wav"))));
  // A file the user changed is never overwritten.
  QFile mine(paths::inProgramFolder(QStringLiteral("GPS_INS.MDB")));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("mine");
  mine.close();
  EXPECT_FALSE(paths::ensureProgramFolder());
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), QByteArray("mine"));
  qputenv("BRIMWAVE_SHARE", old);
}

}  // namespace
}  // namespace bw
