// The database's locks last as long as the program has the database open: a file dialog
// listing the program folder, or any other open and close of the database files in the
// process, leaves them in place, and a second program on the database sees them.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/jet/database.h"
#include "proclocks.h"

namespace bw::jet {
namespace {

using test::Holds;
using test::kSharedFirst;
using test::kShmInUse;
using test::LocksOn;
using test::OthersCanWrite;

class DatabaseLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    db_ = Database::Create(path());
    db_->ExecuteNative(QStringLiteral("CREATE TABLE t (v INTEGER)"));
    db_->ExecuteNative(QStringLiteral("INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(QFile::exists(path() + QStringLiteral("-shm")));
    expectLocked("after opening");
  }
  QString path() const { return home_.path() + QStringLiteral("/gps.mdb"); }
  void expectLocked(const char* when) {
    EXPECT_TRUE(Holds(path() + QStringLiteral("-shm"), kShmInUse)) << when;
    EXPECT_TRUE(Holds(path(), kSharedFirst)) << when;
    EXPECT_FALSE(OthersCanWrite(path() + QStringLiteral("-shm"), kShmInUse)) << when;
  }

  QTemporaryDir home_;
  std::shared_ptr<Database> db_;
};

TEST_F(DatabaseLocks, OpeningAndClosingTheFilesElsewhereInTheProgramKeepsThem) {
  for (const char* suffix : {"", "-shm", "-wal"}) {
    QFile f(path() + QLatin1String(suffix));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << suffix;
    f.read(16);
    f.close();
  }
  expectLocked("after the files were read and closed");
  db_->ExecuteNative(QStringLiteral("INSERT INTO t VALUES (2)"));
  expectLocked("after a write");

  // A second program reads the database and closes it: as the last one out it would
  // checkpoint and delete the write-ahead log, were this program's locks gone.
  const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (!cli.isEmpty()) {
    QProcess other;
    other.start(cli, {path(), QStringLiteral("SELECT count(*) FROM t;")});
    ASSERT_TRUE(other.waitForFinished(20000));
    EXPECT_EQ(other.readAllStandardOutput().trimmed(), QByteArray("2"));
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral("-wal")));
    db_->ExecuteNative(QStringLiteral("INSERT INTO t VALUES (3)"));
    EXPECT_EQ(db_->QueryNative(QStringLiteral("SELECT count(*) FROM t")).first().first().toLong(), 3);
    expectLocked("after a second program");
  }

  // Closed, the database leaves no lock behind.
  db_->Close();
  EXPECT_TRUE(LocksOn(path()).empty());
  EXPECT_TRUE(LocksOn(path() + QStringLiteral("-shm")).empty());
}

TEST_F(DatabaseLocks, AFileDialogListingTheProgramFolderKeepsThem) {
  // Open and save dialogs list a folder alike; each learns the type of every file in it.
  for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    QFileDialog dialog(nullptr, QString(), home_.path(), QStringLiteral("Chart information files (*.chi)"));
    dialog.setAcceptMode(mode);
    dialog.show();
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The type column is filled once the file has been looked into.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const QModelIndex db = model->index(path());
          const QModelIndex s = model->index(path() + QStringLiteral("-shm"));
          return !model->type(db).isEmpty() && !model->type(s).isEmpty() &&
                 !model->data(s, Qt::DecorationRole).isNull();
        },
        5000));
    QTest::qWait(200);
    dialog.reject();
    expectLocked(mode == QFileDialog::AcceptOpen ? "after an open dialog" : "after a save dialog");
  }
}

}  // namespace
}  // namespace bw::jet
