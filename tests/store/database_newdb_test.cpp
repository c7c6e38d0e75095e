// A new main database made from the open one.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "database_layout.h"
#include "platform/jet/workspace.h"
#include "platform/ui/messagebox.h"
#include "store/database/databaseui.h"
#include "store/database/newdb.h"
#include "store/database/opendb.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {
namespace {

// Hashing the whole content lets a test show that a file was left as it was, byte for byte.
QByteArray FileHash(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Starts each test with a filled main database open in shared state, which is where newdb finds
// its source. The file dialog is replaced by a hook that records the request and returns chosen_,
// an empty string standing for Cancel.
class NewDb : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    resetDatabaseUi();
    databaseUi().chooseFile = [this](const FileChoice& c) {
      choices_.push_back(c);
      return chosen_;
    };
    databaseUi().busy = [](bool) {};
    main_ = jet::Database::Create(dir() + "/gps.mdb");
    database::CreateMainSchema(*main_);
    database::InsertDeliveredRows(*main_);
    // These two rows are the user's own data. They give the copy test something that must not turn
    // up in the new file.
    main_->Execute("INSERT INTO Waypoints (description, Datum) VALUES (\"Home\", 0)");
    main_->Execute("INSERT INTO Routes (description) VALUES (\"Out\")");
    // main_ shares ownership with the shared state, so a test can still query the source database
    // directly after newdb has run.
    shared().db.MainDb = main_;
  }
  void TearDown() override {
    CloseMainDatabase();
    resetDatabaseUi();
  }
  QString dir() const { return home_.programFolder(); }

  ScopedHome home_;
  ui::ScopedRecordingSink sink_;
  std::vector<FileChoice> choices_;
  QString chosen_;
  std::shared_ptr<jet::Database> main_;
};

TEST_F(NewDb, CopiesTheStructureAndTheReferenceRows) {
  chosen_ = dir() + "/fresh.MDB";
  newdb();
  ASSERT_EQ(choices_.size(), 1u);
  EXPECT_TRUE(choices_[0].save);
  EXPECT_EQ(choices_[0].filter, "Access database(*.MDB)|*.MDB");
  EXPECT_EQ(choices_[0].defaultExt, "MDB");
  EXPECT_TRUE(sink_.messages.empty());
  EXPECT_EQ(IntegrityReport(chosen_), "ok");
  // Nothing but the new file is left beside it.
  EXPECT_EQ(QDir(dir()).entryList({"*fresh*"}, QDir::Files | QDir::Hidden), QStringList{"fresh.MDB"});

  // The new file is opened separately, so the checks see what was really written to disk.
  auto made = jet::Database::Open(chosen_);
  ExpectLayout13(*made, true);
  for (const char* table : {"Version", "Ellipsoids", "Datums"}) {
    // Sorting by the first column makes the comparison independent of the order in which the rows
    // were copied.
    const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table);
    EXPECT_EQ(made->QueryNative(sql), main_->QueryNative(sql)) << table;
  }
  EXPECT_EQ(made->QueryNative("SELECT version FROM Version WHERE Id = 1").value(0).value(0).toLong(), 13);
  // Waypoints and Routes each hold a row in the source, so a count of 0 shows that only the
  // reference tables were copied with their content.
  for (const char* table : {"Waypoints", "Routes", "System", "Charts"})
    EXPECT_EQ(made->OpenRecordset(QString::fromLatin1(table))->RecordCount(), 0) << table;
  EXPECT_EQ(made->QueryNative("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'").value(0).value(0).toLong(),
            4);
  // The open database is untouched.
  EXPECT_EQ(main_->OpenRecordset("Waypoints")->RecordCount(), 1);
}

TEST_F(NewDb, AnExistingFileOnlyWithConsent) {
  chosen_ = dir() + "/old.MDB";
  QFile old(chosen_);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("keep me");
  old.close();
  const QByteArray before = FileHash(chosen_);

  // Answers are queued before the call, because newdb asks its question while it runs.
  sink_.answers.push_back(ui::Answer::No);
  newdb();
  ASSERT_EQ(sink_.messages.size(), 1u);
  EXPECT_EQ(sink_.messages[0].text, "Database already exists, do you want to overwrite it?");
  EXPECT_EQ(sink_.messages[0].icon, ui::Icon::Exclamation);
  EXPECT_EQ(sink_.messages[0].buttons, ui::Buttons::YesNo);
  EXPECT_EQ(FileHash(chosen_), before);

  sink_.answers.push_back(ui::Answer::Yes);
  newdb();
  // The total is now two: the question was asked again and no error message followed it.
  EXPECT_EQ(sink_.messages.size(), 2u);
  EXPECT_EQ(IntegrityReport(chosen_), "ok");
  EXPECT_EQ(jet::Database::Open(chosen_)->OpenRecordset("Datums")->RecordCount(),
            main_->OpenRecordset("Datums")->RecordCount());
}

TEST_F(NewDb, NeverOverTheOpenDatabaseAndSilentOnCancel) {
  chosen_.clear();
  newdb();
  EXPECT_TRUE(sink_.messages.empty());

  // The extra "/./" makes the text differ from the path the database was opened with, though it is
  // the same file. A plain comparison of strings would miss that.
  chosen_ = dir() + "/./gps.mdb";
  // Yes is queued so that, if the overwrite question were asked, the open database would really be
  // at risk and the test would notice.
  sink_.answers.push_back(ui::Answer::Yes);
  newdb();
  ASSERT_EQ(sink_.messages.size(), 1u);
  EXPECT_NE(sink_.messages[0].text, "Database already exists, do you want to overwrite it?");
  EXPECT_EQ(main_->OpenRecordset("Waypoints")->RecordCount(), 1);  // still the same file, still open
}

TEST_F(NewDb, AFailureLeavesNoPartialFile) {
  chosen_ = dir() + "/nofolder/x.MDB";  // cannot be created
  newdb();
  ASSERT_EQ(sink_.messages.size(), 1u);
  // Only the start of the text is checked, as the rest depends on the cause reported.
  EXPECT_TRUE(sink_.messages[0].text.startsWith("Error: "));
  // A missing parent folder must not be created on the way to the failure.
  EXPECT_FALSE(QDir(dir() + "/nofolder").exists());
}

}  // namespace
}  // namespace bw::test
