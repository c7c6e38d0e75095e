// The per-user settings store: letter case of sections and keys, texts kept exactly,
// numbers in either decimal form, and writes that fail without losing anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/settings/settingsstore.h"
#include "testsupport.h"

namespace bw::settings {
namespace {

// These tests drive the settings functions against a throw-away home folder and check them on two
// levels: through the getters, and through the text of the store's file on disk. Each test that
// saves makes a ScopedHome first, so no test sees another's settings. A reloadAll between saving
// and reading stands for a new start of the program, so what is read after it has to have reached
// the file. The write failures are made with the file system itself: a plain file in the place of
// the settings folder, or a folder in the place of the store's file.
const QString kApp = QStringLiteral("GPS");

// A file that cannot be opened gives empty text, so a missing file shows up as a failed contains()
// in the caller.
QString fileText() {
  QFile f(storeFile(kApp));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Makes the settings folder impossible to create: a plain file stands in its place.
void blockFolder() {
  const QString folder = QFileInfo(storeFile(kApp)).absolutePath();
  // The store's file goes with the folder, so anything saved earlier is gone from the disk as
  // well.
  QDir(folder).removeRecursively();
  QDir().mkpath(QFileInfo(folder).absolutePath());
  QFile block(folder);
  ASSERT_TRUE(block.open(QIODevice::WriteOnly));
}
// Only the blocking file is removed; the folder is not made again here, so the next save has to
// create it.
void unblockFolder() { QFile::remove(QFileInfo(storeFile(kApp)).absolutePath()); }

TEST(SettingsStore, SectionsAndKeysMatchInAnyCaseAndKeepTheirFirstSpelling) {
  test::ScopedHome home;
  ASSERT_TRUE(SaveSetting(kApp, "StatusBar", "7", "-1"));
  ASSERT_TRUE(SaveSetting(kApp, "GoTo", "Autopilot", "True"));
  EXPECT_EQ(GetSetting(kApp, "Statusbar", "7"), "-1");
  EXPECT_EQ(GetSetting(kApp, "GOTO", "AutoPilot"), "True");

  ASSERT_TRUE(SaveSetting(kApp, "GOTO", "AUTOPILOT", "False"));
  reloadAll();
  EXPECT_EQ(GetSetting(kApp, "goto", "autopilot"), "False");
  const QString text = fileText();
  EXPECT_TRUE(text.contains("[GoTo]"));
  EXPECT_TRUE(text.contains("Autopilot=False"));
  // Counted without regard to case, a second section spelled [GOTO] would make this 2.
  EXPECT_EQ(text.count("[goto]", Qt::CaseInsensitive), 1);
}

TEST(SettingsStore, MissingKeyGivesTheDefaultAndAnEmptyKeyItsEmptyText) {
  test::ScopedHome home;
  EXPECT_EQ(GetSetting(kApp, "GPS", "Decimals", "3"), "3");
  ASSERT_TRUE(SaveSetting(kApp, "GPS", "Decimals", ""));
  reloadAll();
  EXPECT_EQ(GetSetting(kApp, "GPS", "Decimals", "3"), "");
  EXPECT_TRUE(HasKey(kApp, "gps", "DECIMALS"));
}

TEST(SettingsStore, TextsComeBackExactly) {
  test::ScopedHome home;
  // Each text holds something a plain key=value file could lose: outer blanks, a backslash at the
  // end, an equals sign, a line break, letters outside ASCII, or the opening sign of a section or
  // comment.
  const QString values[] = {" 5",
                            "Harbour" + QString(43, ' '),
                            "C:\\Charts\\",
                            "\\",
                            "a=b",
                            "two\nlines",
                            "ÅÖ ñ",
                            "[not a section]",
                            ";not a comment"};
  int i = 0;
  for (const QString& v : values) ASSERT_TRUE(SaveSetting(kApp, "Texts", QString::number(i++), v));
  reloadAll();
  i = 0;
  for (const QString& v : values) EXPECT_EQ(GetSetting(kApp, "Texts", QString::number(i++)), v);
}

TEST(SettingsStore, SectionsAreListedAndDeleted) {
  test::ScopedHome home;
  ASSERT_TRUE(SaveSetting(kApp, "AutoImport", "1", "a.chi"));
  ASSERT_TRUE(SaveSetting(kApp, "AutoImport", "2", "b.chi"));
  ASSERT_TRUE(SaveSetting(kApp, "GPS", "Decimals", "3"));
  const auto all = GetAllSettings(kApp, "autoimport");
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[0], qMakePair(QString("1"), QString("a.chi")));
  EXPECT_EQ(all[1], qMakePair(QString("2"), QString("b.chi")));

  ASSERT_TRUE(DeleteSetting(kApp, "AUTOIMPORT"));
  reloadAll();
  EXPECT_TRUE(GetAllSettings(kApp, "AutoImport").isEmpty());
  EXPECT_EQ(GetSetting(kApp, "GPS", "Decimals"), "3");
}

TEST(SettingsStore, NumbersWrittenWithAPointAndReadInEitherForm) {
  EXPECT_EQ(formatNumber(0.25), "0.25");
  EXPECT_EQ(formatNumber(-1.5), "-1.5");
  EXPECT_EQ(formatNumber(0.1), "0.1");
  struct Case {
    const char* text;
    double value;
    bool ok;
  };
  const Case cases[] = {{"12.5", 12.5, true},  {"12,5", 12.5, true}, {" 4 ", 4, true}, {"-0,5", -0.5, true},
                        {"1,234.5", 0, false}, {"abc", 0, false},    {"", 0, false}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected result, so a readNumber that leaves ok untouched
    // fails the check.
    bool ok = !c.ok;
    EXPECT_EQ(readNumber(c.text, &ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

TEST(SettingsStore, BatchWritesOnceAndReportsAFailedWrite) {
  test::ScopedHome home;
  {
    Batch batch;
    ASSERT_TRUE(SaveSetting(kApp, "GPS", "A", "1"));
    EXPECT_FALSE(QFile::exists(storeFile(kApp)));  // held until the batch commits
    {
      Batch inner;
      ASSERT_TRUE(SaveSetting(kApp, "GPS", "B", "2"));
      EXPECT_TRUE(inner.commit());  // only the outermost batch writes
      EXPECT_FALSE(QFile::exists(storeFile(kApp)));
    }
    EXPECT_TRUE(batch.commit());
    EXPECT_TRUE(batch.ok());
  }
  EXPECT_TRUE(fileText().contains("B=2"));

  blockFolder();
  {
    Batch batch;
    // Inside a batch the save succeeds even with the folder blocked, because nothing is written
    // yet; the failure first shows in commit().
    ASSERT_TRUE(SaveSetting(kApp, "GPS", "C", "3"));
    EXPECT_FALSE(batch.commit());
    EXPECT_FALSE(batch.ok());
  }
  // Outside a batch the failure is the write's own result.
  EXPECT_FALSE(SaveSetting(kApp, "GPS", "D", "4"));

  // Nothing written meanwhile was lost: the next write that can reach the file carries it.
  unblockFolder();
  // This one save must bring back A and B, whose file blockFolder deleted, and C and D, whose
  // writes failed.
  ASSERT_TRUE(SaveSetting(kApp, "GPS", "E", "5"));
  reloadAll();
  for (const char* k : {"A", "B", "C", "D", "E"}) EXPECT_TRUE(HasKey(kApp, "GPS", k)) << k;
}

TEST(SettingsStore, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
  test::ScopedHome home;
  ASSERT_TRUE(SaveSetting(kApp, "GPS", "Decimals", "3"));
  const QDir dir = QFileInfo(storeFile(kApp)).absoluteDir();
  const QString leftover = dir.filePath(QFileInfo(storeFile(kApp)).fileName() + ".Ab12Cd");
  const QString other = dir.filePath("notes.txt");  // not the store's: stays
  for (const QString& name : {leftover, other}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[GPS]\nDecim");
  }
  reloadAll();  // the next start
  EXPECT_EQ(GetSetting(kApp, "GPS", "Decimals"), "3");
  EXPECT_FALSE(QFile::exists(leftover));
  EXPECT_TRUE(QFile::exists(other));
}

TEST(SettingsStore, AFileThatCannotBeReadIsNeverOverwritten) {
  test::ScopedHome home;
  // A folder where the file should be stands for a file that exists but cannot be read.
  QDir().mkpath(storeFile(kApp));
  EXPECT_EQ(GetSetting(kApp, "GPS", "Decimals", "3"), "3");
  EXPECT_FALSE(SaveSetting(kApp, "GPS", "Decimals", "4"));
  Batch batch;
  // The result is left unchecked here: within a batch it is commit() that reports the failed
  // write.
  SaveSetting(kApp, "GPS", "Decimals", "4");
  EXPECT_FALSE(batch.commit());
  EXPECT_TRUE(QFileInfo(storeFile(kApp)).isDir());
}

}  // namespace
}  // namespace bw::settings
