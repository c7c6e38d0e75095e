// The database's locks last as long as the program has the database open: a file dialog
// listing the program folder, or any other open and close of the database files in the
// process, leaves them in place, and a second program on the database sees them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/jet/database.h"

namespace bw::jet {
namespace {

// The lock ranges SQLite uses: the shared-memory file's "still in use" byte, and the
// database file's range of shared locks.
constexpr long long kShmInUse = 128;
constexpr long long kSharedFirst = 0x40000002;

struct HeldLock {
  QString access;  // READ or WRITE
  long long start = 0, end = 0;
};

// The locks of this process (or of an open file description, pid -1) on `path`, from
// /proc/locks.
std::vector<HeldLock> LocksOn(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  QFile f(QStringLiteral("/proc/locks"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  std::vector<HeldLock> held;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> w = line.simplified().split(' ');
    if (w.size() < 8 || w[1] == "->") continue;  // a waiting request
    const long long pid = w[4].toLongLong();
    if (pid != ::getpid() && pid != -1) continue;
    if (w[5].split(':').value(2).toULongLong() != quint64(st.st_ino)) continue;
    held.push_back({QString::fromLatin1(w[3]), w[6].toLongLong(), w[7] == "EOF" ? -1 : w[7].toLongLong()});
  }
  return held;
}

bool Holds(const QString& path, long long byte) {
  for (const HeldLock& l : LocksOn(path))
    if (l.access == QLatin1String("READ") && l.start <= byte && (l.end < 0 || l.end >= byte)) return true;
  return false;
}

// Whether another program could lock `byte` of `path` for writing: asked as a second
// program asks, with a record lock of its own.
bool OthersCanWrite(const QString& path, long long byte) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = byte;
  l.l_len = 1;
  const bool free = ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type == F_UNLCK;
  ::close(fd);  // drops nothing of the database's: that is the point
  return free;
}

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
