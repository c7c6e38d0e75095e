// The database layer over SQLite: files, recordsets, errors, transactions and definitions.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/workspace.h"
#include "store/numbers.h"

namespace bw::jet {
namespace {

// Runs the database layer against real SQLite files in a temporary folder. Each test starts from
// the tables the JetDb fixture creates and writes through recordsets, through Execute in the
// engine's dialect, or through ExecuteNative in SQLite's own SQL. Stored results are often read
// back with QueryNative, so that a check does not rest on the recordset being tested. Failures are
// compared through ErrorOf, which runs a callable and turns a thrown Error into its number, with 0
// for no error; an exception of another type passes through to the test framework.
long ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number;
  }
  return 0;
}

// gtest builds a new fixture for each test, so rows and counters start afresh. That is why a test
// may expect the second waypoint it adds to have key 2.
class JetDb : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so db_ is not used unset when the
  // folder could not be made.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = Database::Create(path());
    TableDef datums{
        "Datums", {{"datum", FieldType::Counter}, {"description", FieldType::Text, 25}, {"x", FieldType::Double}}, {}};
    db_->CreateTable(datums);
    TableDef wps;
    wps.name = "Waypoints";
    // Group is a reserved word in SQL, so statements that name this column also exercise the
    // translator's quoting.
    wps.fields = {{"Waypoint", FieldType::Counter}, {"description", FieldType::Text, 25},
                  {"latitude", FieldType::Double},  {"Type", FieldType::Long},
                  {"Group", FieldType::Long},       {"approachable", FieldType::Boolean},
                  {"proximity", FieldType::Single}, {"memo", FieldType::Memo},
                  {"Datum", FieldType::Long},       {"created", FieldType::Date}};
    // Only the description index is declared here. The Counter column brings a primary index of
    // its own, which DefinitionsChangeInPlace finds in front of this one.
    IndexDef unique;
    unique.name = "description";
    unique.fields = {"description"};
    unique.unique = true;
    wps.indexes = {unique};
    db_->CreateTable(wps);
    TableDef types{"Waypoint types", {{"Type", FieldType::Counter}, {"description", FieldType::Text, 50}}, {}};
    db_->CreateTable(types);
  }
  QString path() const { return dir_.filePath("main.db"); }
  // Returns the key read between AddNew and Update, which works because the counter gets its value
  // at AddNew. Descriptions must differ by more than case within a test; otherwise Update throws,
  // and the error reaches the caller, which the duplicate tests rely on. Without a lat argument
  // the row stores 0, not Null.
  long long AddWaypoint(const QString& description, double lat = 0) {
    auto rs = db_->OpenRecordset("Waypoints");
    rs->AddNew();
    const long long key = rs->Field("Waypoint").toLong();
    rs->SetField("description", description);
    rs->SetField("latitude", lat);
    rs->Update();
    return key;
  }

  // Declared before db_ and so destroyed after it: the fixture gives up its connection before the
  // folder is removed.
  QTemporaryDir dir_;
  std::shared_ptr<Database> db_;
};

TEST_F(JetDb, FilesOpenWithCrashSafeSettings) {
  EXPECT_EQ(ErrorOf([&] { Database::Open(dir_.filePath("missing.db")); }), err::FileNotFound);
  // SetUp has already created this file, and Create must refuse it rather than empty it.
  EXPECT_EQ(ErrorOf([&] { Database::Create(path()); }), err::DatabaseExists);
  QFile junk(dir_.filePath("junk.db"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // These bytes lack the header every SQLite database begins with, so the file exists and can be
  // read but is no database.
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  EXPECT_EQ(ErrorOf([&] { Database::Open(junk.fileName()); }), err::NotADatabase);

  // The synchronous and foreign_keys settings belong to a connection, not to the file, so a second
  // connection made by Open is asked, not the one from Create. Only the WAL mode is kept in the
  // file itself.
  auto again = Database::Open(path());
  EXPECT_EQ(again->QueryNative("PRAGMA journal_mode").value(0).value(0).toString().toLower(), "wal");
  EXPECT_EQ(again->QueryNative("PRAGMA synchronous").value(0).value(0).toLong(), 2);  // FULL
  EXPECT_EQ(again->QueryNative("PRAGMA foreign_keys").value(0).value(0).toLong(), 1);
}

// SQLite falls back to reading a file it may not write; the database layer refuses that
// instead, so no edit is lost later on a connection that silently cannot write.
TEST_F(JetDb, AFileThatCannotBeWrittenIsNotOpenedForWriting) {
  db_->Close();
  const bool root = ::geteuid() == 0;
  // Root writes any file by its mode; the immutable flag stops root too.
  const bool locked =
      root ? QProcess::execute("chattr", {"+i", path()}) == 0 : QFile::setPermissions(path(), QFile::ReadOwner);
  if (!locked) GTEST_SKIP() << "this file system cannot make a file unwritable for root (chattr +i)";
  EXPECT_EQ(ErrorOf([&] { Database::Open(path()); }), err::ReadOnly);
  EXPECT_EQ(ErrorOf([&] { Database::Open(path(), true); }), 0);  // looking at it is fine
  // The lock is undone so that the temporary folder can be removed: an immutable file cannot be
  // deleted even by root. The checks above use EXPECT, which lets the test go on to this step when
  // they fail.
  if (root)
    QProcess::execute("chattr", {"-i", path()});
  else
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(JetDb, NavigationFollowsTheEngine) {
  auto empty = db_->OpenRecordset("SELECT * FROM Waypoints");
  EXPECT_TRUE(empty->Bof());
  EXPECT_TRUE(empty->Eof());
  EXPECT_EQ(ErrorOf([&] { empty->MoveFirst(); }), err::NoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { empty->Field("description"); }), err::NoCurrentRecord);

  // Added as B, a, C. A bytewise order would give B, C, a, because capitals sort before small
  // letters, so the expected a, B, C differs from both.
  AddWaypoint("B", 2);
  AddWaypoint("a", 1);
  AddWaypoint("C", 3);
  auto rs = db_->OpenRecordset("SELECT * FROM Waypoints ORDER BY description");
  EXPECT_EQ(rs->RecordCount(), 3);
  QStringList seen;
  for (; !rs->Eof(); rs->MoveNext()) seen << rs->Field("DESCRIPTION").toString();
  EXPECT_EQ(seen, QStringList({"a", "B", "C"}));  // text orders without regard to case
  // The loop left the position past the last record. One more MoveNext is an error and must not
  // shift the position, so that MovePrevious then lands on C.
  EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), err::NoCurrentRecord);
  rs->MovePrevious();
  EXPECT_EQ(rs->Field("description").toString(), "C");
  rs->MoveFirst();
  // Stepping back from the first record is no error; it only sets Bof. Moving on when already past
  // an end is what fails.
  rs->MovePrevious();
  EXPECT_TRUE(rs->Bof());
  rs->MoveLast();
  EXPECT_EQ(rs->Field("latitude").toDouble(), 3.0);
  EXPECT_EQ(ErrorOf([&] { rs->Field("nosuch"); }), err::ItemNotFound);
}

TEST_F(JetDb, NewKeyIsKnownBeforeUpdateAndNeverReused) {
  auto rs = db_->OpenRecordset("Waypoints");
  rs->AddNew();
  const long long first = rs->Field("Waypoint").toLong();
  rs->SetField("description", "One");
  rs->Update();
  rs->AddNew();
  const long long second = rs->Field("Waypoint").toLong();
  rs->SetField("description", "Two");
  rs->Update();
  EXPECT_EQ(second, first + 1);

  // The stored rows carry the keys read before Update; the new row joins the recordset.
  EXPECT_EQ(rs->RecordCount(), 2);
  // LastModified marks the row stored by the latest Update, so going to that bookmark reaches
  // "Two" without a search.
  rs->SetBookmark(rs->LastModified());
  EXPECT_EQ(rs->Field("Waypoint").toLong(), second);
  EXPECT_EQ(rs->Field("description").toString(), "Two");
  // Delete leaves the position on the removed row, so reading a field there fails until the
  // recordset moves.
  rs->Delete();
  EXPECT_EQ(ErrorOf([&] { rs->Field("description"); }), err::RecordDeleted);
  // With keys 1 and 2 given and 2 deleted, taking the highest stored key plus one would give 2
  // again. The counter must go on to 3.
  rs->AddNew();
  EXPECT_EQ(rs->Field("Waypoint").toLong(), second + 1);  // a deleted key is not given again
  rs->CancelUpdate();
}

// Inside a transaction the next key is worked out without asking the file; a row another
// statement of the same connection adds, or a second connection's row, must still never be
// given its key again.
TEST_F(JetDb, KeysInATransactionSkipRowsAddedByOtherStatementsAndConnections) {
  // In a fresh table first is 1. The plain INSERT takes 2, so the next AddNew gives 3; the second
  // connection then takes 4, and the last two rows get 5 and 6.
  auto rs = db_->OpenRecordset("Waypoints");
  db_->BeginTrans();
  rs->AddNew();
  const long long first = rs->Field("Waypoint").toLong();
  rs->SetField("description", "One");
  rs->Update();
  db_->Execute(QStringLiteral("INSERT INTO Waypoints (Waypoint, description) VALUES (%1, 'Other')").arg(first + 1));
  rs->AddNew();
  EXPECT_EQ(rs->Field("Waypoint").toLong(), first + 2);
  rs->SetField("description", "Two");
  rs->Update();
  db_->CommitTrans();

  // The other connection writes between the two transactions because SQLite allows one writer at a
  // time: while the first connection holds uncommitted writes, this INSERT could not go through.
  auto other = Database::Open(path());
  other->Execute(QStringLiteral("INSERT INTO Waypoints (Waypoint, description) VALUES (%1, 'Far')").arg(first + 3));
  db_->BeginTrans();
  rs->AddNew();
  EXPECT_EQ(rs->Field("Waypoint").toLong(), first + 4);
  rs->SetField("description", "Three");
  rs->Update();
  // A second AddNew in the same transaction shows that the counting goes on from the corrected key
  // and does not fall back to the one known before the other connection wrote.
  rs->AddNew();
  EXPECT_EQ(rs->Field("Waypoint").toLong(), first + 5);
  rs->SetField("description", "Four");
  rs->Update();
  db_->CommitTrans();
}

TEST_F(JetDb, FindFirstNextAndNoMatch) {
  AddWaypoint("Harbour", 1);
  AddWaypoint("Buoy", 2);
  AddWaypoint("harbour mouth", 3);
  auto rs = db_->OpenRecordset("Waypoints");
  // Starting from the last record proves that FindFirst searches from the beginning: the match,
  // "Harbour", is the first row added.
  rs->MoveLast();
  rs->FindFirst("description = \"HARBOUR\"");
  ASSERT_FALSE(rs->NoMatch());
  EXPECT_EQ(rs->Field("latitude").toDouble(), 1.0);
  // The pattern also fits "Harbour", the current record, so FindNext has to start after it to
  // reach "harbour mouth" with latitude 3.
  rs->FindNext("description Like \"harb*\"");
  ASSERT_FALSE(rs->NoMatch());
  EXPECT_EQ(rs->Field("latitude").toDouble(), 3.0);
  rs->FindNext("description Like \"harb*\"");
  EXPECT_TRUE(rs->NoMatch());
  EXPECT_EQ(rs->Field("latitude").toDouble(), 3.0);  // stays where it was
  rs->FindFirst("Waypoint = 2");
  EXPECT_EQ(rs->Field("description").toString(), "Buoy");
  rs->FindFirst("latitude > 1.5 AND latitude < 2.5");
  EXPECT_EQ(rs->Field("description").toString(), "Buoy");
  // An unknown field name is an error of its own and must not pass for a search that found
  // nothing.
  EXPECT_EQ(ErrorOf([&] { rs->FindFirst("nosuch = 1"); }), err::UnknownName);
}

TEST_F(JetDb, NullIsAValueOfItsOwn) {
  auto rs = db_->OpenRecordset("Waypoints");
  rs->AddNew();
  rs->SetField("description", "N");
  // An empty string is stored as a value; the memo must not come back as Null, unlike latitude and
  // Type, which were not set.
  rs->SetField("memo", QString(""));
  rs->Update();
  rs->MoveFirst();
  EXPECT_TRUE(rs->Field("latitude").isNull());
  EXPECT_TRUE(rs->Field("Type").isNull());
  EXPECT_FALSE(rs->Field("memo").isNull());
  EXPECT_EQ(rs->Field("approachable").kind(), Value::Kind::Bool);  // yes/no starts as no
  EXPECT_FALSE(rs->Field("approachable").toBool());
  rs->FindFirst("latitude Is Null");
  EXPECT_FALSE(rs->NoMatch());
  // The only row has a Null latitude. In SQL a comparison with Null is not true, so searching for
  // 0 must not find it.
  rs->FindFirst("latitude = 0");
  EXPECT_TRUE(rs->NoMatch());
}

TEST_F(JetDb, TypesAreKeptAsTheEngineKeptThem) {
  auto rs = db_->OpenRecordset("Waypoints");
  rs->AddNew();
  rs->SetField("description", "T");
  rs->SetField("proximity", 0.1);
  rs->SetField("approachable", true);
  rs->SetField("created", Value::Date(QDateTime(QDate(2002, 12, 31), QTime(12, 0))));
  // The column holds 25 characters and 26 are offered: the text is refused, not cut short. The
  // Update below still succeeds, so a refused SetField does not spoil the pending record.
  EXPECT_EQ(ErrorOf([&] { rs->SetField("description", QString(26, 'x')); }), err::FieldTooSmall);
  EXPECT_EQ(ErrorOf([&] { rs->SetField("Type", "abc"); }), err::ConversionError);
  rs->Update();
  rs->MoveFirst();
  // A Single column rounds to float precision. Read back, 0.1 is the double nearest to 0.1f, about
  // 0.10000000149, and would not equal 0.1.
  EXPECT_EQ(rs->Field("proximity").toDouble(), static_cast<double>(0.1f));
  // Read past the recordset, a yes/no field shows its stored form: true is -1, the value the
  // translator also writes for True.
  EXPECT_EQ(db_->QueryNative("SELECT approachable, created FROM Waypoints").value(0).value(0).toLong(), -1);
  EXPECT_DOUBLE_EQ(rs->Field("created").toDate(), 37621.5);
  // A date literal without a time means midnight, day 37621, so the stored noon value 37621.5
  // satisfies the comparison.
  rs->FindFirst("created >= #12/31/2002# AND approachable = True");
  EXPECT_FALSE(rs->NoMatch());
}

TEST_F(JetDb, NaNOrInfinityInANumberColumnIsAnError) {
  // SQLite would keep a NaN as Null and report success: the write is refused instead, and
  // nothing is stored.
  const double nan = std::nan(""), inf = HUGE_VAL;
  auto rs = db_->OpenRecordset("Waypoints");
  rs->AddNew();
  rs->SetField("description", "F");
  // The three fields cover the Double, Single and Date types. Each value is tried both as a plain
  // number and as a date, since either could carry a non-finite number into the column.
  for (const char* field : {"latitude", "proximity", "created"}) {
    for (double v : {nan, inf, -inf}) {
      SCOPED_TRACE(std::string(field) + " " + std::to_string(v));
      EXPECT_EQ(ErrorOf([&] { rs->SetField(field, v); }), err::NumericOverflow);
      EXPECT_EQ(ErrorOf([&] { rs->SetField(field, Value::Date(v)); }), err::NumericOverflow);
    }
  }
  // For text only the presence of some error is checked, not which one.
  EXPECT_EQ(ErrorOf([&] { rs->SetField("latitude", "nan"); }) != 0, true);
  EXPECT_EQ(ErrorOf([&] { rs->SetField("latitude", "inf"); }) != 0, true);
  EXPECT_EQ(ErrorOf([&] { rs->SetField("Type", nan); }), err::NumericOverflow);
  rs->SetField("latitude", 52.5);
  rs->Update();
  rs->MoveFirst();
  EXPECT_EQ(rs->Field("latitude").toDouble(), 52.5);

  for (double v : {nan, inf}) {
    // Values bound to a native statement do not pass through SetField, so this path has to refuse
    // them by itself.
    EXPECT_EQ(ErrorOf([&] { db_->ExecuteNative("UPDATE Waypoints SET latitude = ?", {Value(v)}); }),
              err::NumericOverflow);
    EXPECT_EQ(ErrorOf([&] {
                db_->ExecuteNative("INSERT INTO Waypoints (description, latitude) VALUES ('G', ?)", {Value(v)});
              }),
              err::NumericOverflow);
  }
  // A NaN that slipped through would show up here as a Null latitude, either in the updated row or
  // in a new row "G".
  EXPECT_EQ(db_->QueryNative("SELECT count(*) FROM Waypoints WHERE latitude Is Null").value(0).value(0).toLong(), 0);
  EXPECT_EQ(db_->QueryNative("SELECT latitude FROM Waypoints").value(0).value(0).toDouble(), 52.5);
  // The statement is still good for the next write.
  db_->ExecuteNative("UPDATE Waypoints SET latitude = ?", {Value(53.0)});
  EXPECT_EQ(db_->QueryNative("SELECT latitude FROM Waypoints").value(0).value(0).toDouble(), 53.0);
}

TEST_F(JetDb, DuplicateKeyIs3022) {
  AddWaypoint("Same");
  EXPECT_EQ(ErrorOf([&] { AddWaypoint("SAME"); }), err::DuplicateKey);  // unique without regard to case
  EXPECT_EQ(ErrorOf([&] {
              db_->Execute("INSERT INTO Waypoints (description) VALUES (\"same\")", Database::ExecMode::FailOnError);
            }),
            err::DuplicateKey);
  // The default mode skips the rows it cannot store, as the engine did.
  db_->Execute("INSERT INTO Waypoints (description) VALUES (\"same\")");
  EXPECT_EQ(db_->RecordsAffected(), 0);
  AddWaypoint("Other");
  // Both rows are to become "Same". The first already has that value, while the second would clash
  // with it and is skipped, so "Other" keeps its name.
  db_->Execute("UPDATE Waypoints SET description = \"Same\"");
  EXPECT_EQ(db_->QueryNative("SELECT count(*) FROM Waypoints WHERE description = 'Other'").value(0).value(0).toLong(),
            1);
}

TEST_F(JetDb, TransactionsNestAndRollBack) {
  db_->BeginTrans();
  AddWaypoint("Kept");
  // The inner Rollback takes back only "Dropped". "Kept" belongs to the outer level and is stored
  // by the CommitTrans that follows.
  db_->BeginTrans();
  AddWaypoint("Dropped");
  db_->Rollback();
  db_->CommitTrans();
  db_->BeginTrans();
  AddWaypoint("Gone");
  db_->Rollback();
  auto rs = db_->OpenRecordset("Waypoints");
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Field("description").toString(), "Kept");
  // Each level above was closed once, so nothing is left to commit and the extra call must fail.
  EXPECT_EQ(ErrorOf([&] { db_->CommitTrans(); }), err::NoTransaction);
}

// A full disk, made real with SQLite's page limit: SQLite rolls the whole transaction back
// by itself. What the caller hears is why ("Not enough space on disk."), never the
// "no transaction is active" of a second rollback; nothing of the transaction stays, the
// levels unwind, and once there is room again the same work goes through.
TEST_F(JetDb, AFullDiskIsToldAsSuchAndTheNextTransactionWorks) {
  // Fifty rows carry about 100,000 characters of memo text, far more than two extra pages of the
  // usual 4096 bytes can take. The numbered descriptions keep clear of the unique index.
  const auto fill = [&](int rows) {
    for (int i = 0; i < rows; ++i)
      db_->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, memo) VALUES (?1, ?2)"),
                         {QStringLiteral("W%1").arg(i), QString(2000, QLatin1Char('x'))});
  };
  // SQLite applies max_page_count to a connection, not to the file, so the limit is set through
  // db_, the connection that does the writing.
  const long long pages = db_->QueryNative(QStringLiteral("PRAGMA page_count")).first().first().toLong();
  db_->QueryNative(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2));

  // One level, as the storing routines write.
  Error caught(0, QString());
  // ErrorOf would keep only the number. Here the whole Error is kept, so that its description can
  // be printed when the check fails.
  try {
    InTransaction(*db_, [&] { fill(50); });
  } catch (const Error& e) {
    caught = e;
  }
  EXPECT_EQ(caught.number, err::DiskFull) << caught.description.toStdString();
  EXPECT_EQ(db_->TransactionLevel(), 0);

  // Nested levels: the inner failure ends them all; a write, a commit or a new level in the
  // ended transaction tells the same reason, and the rollbacks unwind without a word.
  db_->BeginTrans();
  db_->BeginTrans();
  EXPECT_EQ(ErrorOf([&] { fill(50); }), err::DiskFull);
  // After its own rollback SQLite is back in autocommit mode. A write let through here would be
  // stored at once, outside any transaction, and the count of 0 below would no longer hold.
  EXPECT_EQ(ErrorOf([&] { AddWaypoint("After"); }), err::DiskFull);
  EXPECT_EQ(ErrorOf([&] { db_->BeginTrans(); }), err::DiskFull);
  // A refused commit must leave its level open, because the caller still answers it with a
  // Rollback. Two levels were begun and the third was refused, so two rollbacks bring the level
  // from 2 to 0.
  EXPECT_EQ(ErrorOf([&] { db_->CommitTrans(); }), err::DiskFull);
  EXPECT_EQ(ErrorOf([&] { db_->Rollback(); }), 0);
  EXPECT_EQ(ErrorOf([&] { db_->CommitTrans(); }), err::DiskFull);
  EXPECT_EQ(ErrorOf([&] { db_->Rollback(); }), 0);
  EXPECT_EQ(db_->TransactionLevel(), 0);
  EXPECT_EQ(db_->QueryNative(QStringLiteral("SELECT count(*) FROM Waypoints")).first().first().toLong(), 0);

  // Room again: the same work is stored whole.
  db_->QueryNative(QStringLiteral("PRAGMA max_page_count = 1000000"));
  // The descriptions W0 to W49 are the same as in the failed attempts, so a row left over from
  // them would collide with the unique index.
  InTransaction(*db_, [&] { fill(50); });
  EXPECT_EQ(db_->QueryNative(QStringLiteral("SELECT count(*) FROM Waypoints")).first().first().toLong(), 50);
}

// An inner unit that failed after undoing its own level neither undoes the outer level
// nor has its failure replaced.
TEST_F(JetDb, InTransactionUndoesOnlyItsOwnLevel) {
  db_->BeginTrans();
  AddWaypoint("Outer");
  try {
    // The callable itself rolls back the level InTransaction opened and then throws. InTransaction
    // must notice that its level is gone: one more Rollback would take "Outer" with it.
    InTransaction(*db_, [&] {
      AddWaypoint("Inner");
      db_->Rollback();
      throw Error(err::FieldTooSmall, QStringLiteral("first"));
    });
  } catch (const Error& e) {
    EXPECT_EQ(e.number, err::FieldTooSmall);
  }
  EXPECT_EQ(db_->TransactionLevel(), 1);
  db_->CommitTrans();
  // Joining all descriptions into one string lets a single comparison catch both a lost "Outer"
  // and a surviving "Inner".
  EXPECT_EQ(
      db_->QueryNative(QStringLiteral("SELECT group_concat(description) FROM Waypoints")).first().first().toString(),
      QStringLiteral("Outer"));
}

TEST_F(JetDb, RelationCascadesKeyChanges) {
  auto datums = db_->OpenRecordset("Datums");
  datums->AddNew();
  // Setting the counter field replaces the key that AddNew gave. Zero has to be kept as a real
  // key, and the next row then gets 1.
  datums->SetField("datum", 0);  // the key-0 row is stored with its key given
  datums->SetField("description", "Default");
  datums->Update();
  datums->AddNew();
  const long long wgs = datums->Field("datum").toLong();
  datums->SetField("description", "WGS-84");
  datums->Update();
  EXPECT_EQ(wgs, 1);

  RelationDef rel;
  rel.name = "Datum";
  rel.table = "Datums";
  rel.foreignTable = "Waypoints";
  rel.fields = {{"Datum", "Datum"}};
  rel.cascadeUpdate = true;
  AddWaypoint("Before");  // rows and indexes survive the table's rebuild
  // "Before" has a Null Datum at this point. A foreign key accepts Null, so the relation can be
  // laid over the existing row.
  db_->CreateRelation(rel);
  EXPECT_EQ(ErrorOf([&] { db_->CreateRelation(rel); }), err::RelationExists);
  ASSERT_EQ(db_->Relations().size(), 1);
  EXPECT_EQ(db_->Relations().first().name, "Datum");
  EXPECT_TRUE(db_->Relations().first().cascadeUpdate);
  EXPECT_FALSE(db_->Relations().first().cascadeDelete);
  // Differs from "Before" only in case, so the refusal shows that the unique index came through
  // the rebuild together with its case rule.
  EXPECT_EQ(ErrorOf([&] { AddWaypoint("before"); }), err::DuplicateKey);

  db_->Execute("UPDATE Waypoints SET Datum = 1");
  auto wps = db_->OpenRecordset("Waypoints");
  wps->AddNew();
  wps->SetField("description", "Orphan");
  wps->SetField("Datum", 77);
  EXPECT_EQ(ErrorOf([&] { wps->Update(); }), err::RelatedRecordRequired);
  // The failed Update leaves the new record pending; it is dropped before the recordset is used
  // for moving again.
  wps->CancelUpdate();

  db_->Execute("UPDATE Datums SET datum = 39 WHERE datum = 1", Database::ExecMode::FailOnError);
  wps->MoveFirst();
  EXPECT_EQ(wps->Field("Datum").toLong(), 39);  // the open recordset sees the cascaded change
  // Waypoints refer to datum 39 and the relation does not cascade deletes. Unlike a duplicate key,
  // this is reported even in Execute's default mode.
  EXPECT_EQ(ErrorOf([&] { db_->Execute("DELETE FROM Datums WHERE datum = 39"); }), err::CannotDeleteRelated);
}

TEST_F(JetDb, QuotedTextStaysALiteral) {
  const QStringList texts = {"description",
                             "Say \"hi\"",
                             "it's",
                             "x\"; DROP TABLE Waypoints; --",
                             "a'); DELETE FROM Waypoints; --",
                             "50% off_",
                             "[Type]",
                             "#1/1/2000#",
                             "True"};
  // Every text goes through the translator inside a quoted literal, where brackets, date marks,
  // wildcards, True and semicolons must lose their special meaning.
  for (const QString& t : texts)
    db_->Execute("INSERT INTO Waypoints (description, latitude) VALUES (" + SqlQuote(t) + ", 1)",
                 Database::ExecMode::FailOnError);
  AddWaypoint("plain", 2);
  auto rs = db_->OpenRecordset("Waypoints");
  ASSERT_EQ(rs->RecordCount(), texts.size() + 1);
  for (const QString& t : texts) {
    rs->FindFirst("description = " + SqlQuote(t));
    ASSERT_FALSE(rs->NoMatch()) << t.toStdString();
    EXPECT_EQ(rs->Field("description").toString(), t);
    // The text "description" is the telling case: taken for a column name, it would make the
    // condition true for all ten rows instead of one.
    auto only = db_->OpenRecordset("SELECT * FROM Waypoints WHERE description = " + SqlQuote(t));
    EXPECT_EQ(only->RecordCount(), 1) << t.toStdString();
  }
  for (const QString& t : texts) {
    db_->Execute("DELETE FROM Waypoints WHERE description = " + SqlQuote(t), Database::ExecMode::FailOnError);
    EXPECT_EQ(db_->RecordsAffected(), 1) << t.toStdString();
  }
  auto rest = db_->OpenRecordset("Waypoints");
  ASSERT_EQ(rest->RecordCount(), 1);
  EXPECT_EQ(rest->Field("description").toString(), "plain");
  // A second statement after the semicolon is refused with an error; it is neither run nor quietly
  // ignored.
  EXPECT_EQ(ErrorOf([&] { db_->Execute("DELETE FROM Waypoints; DELETE FROM Datums"); }), err::CharactersAfterEnd);
}

TEST_F(JetDb, DynasetFollowsOtherWriters) {
  AddWaypoint("A", 1);
  AddWaypoint("B", 2);
  auto rs = db_->OpenRecordset("Waypoints");
  // The recordset holds on to its rows but reads their values afresh, so the open record shows 5
  // and no longer 1.
  db_->Execute("UPDATE Waypoints SET latitude = 5 WHERE description = \"A\"");
  EXPECT_EQ(rs->Field("latitude").toDouble(), 5.0);
  db_->Execute("DELETE FROM Waypoints WHERE description = \"A\"");
  EXPECT_EQ(ErrorOf([&] { rs->Field("latitude"); }), err::RecordDeleted);
  rs->MoveNext();
  EXPECT_EQ(rs->Field("description").toString(), "B");
  AddWaypoint("C", 3);
  // Of the A and B it was opened with, only B is left, and C came from another recordset. Rows
  // added through the recordset itself join at once, as the key test shows.
  EXPECT_EQ(rs->RecordCount(), 1);  // new rows show after Requery
  rs->Requery();
  EXPECT_EQ(rs->RecordCount(), 2);
}

TEST_F(JetDb, JoinOverOneTableCanBeEdited) {
  // The first row of the types table gets key 1, which is the Type given to the waypoint below.
  db_->Execute("INSERT INTO [Waypoint types] (description) VALUES (\"Buoy\")");
  const long long key = AddWaypoint("W1");
  db_->Execute("UPDATE Waypoints SET Type = 1, [Group] = 7");
  // Two tables are joined but only the columns of Waypoints are selected, so each result row can
  // be traced to one stored row and edited. The unbracketed Group and the mixed-case OrdER have to
  // get through the translator.
  auto rs = db_->OpenRecordset(
      "SELECT Waypoints.* FROM Waypoints, [Waypoint types] WHERE Waypoints.Type = [Waypoint types].Type AND "
      "Waypoints.Group IN ( 7) OrdER BY Waypoints.description");
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Field("Waypoint").toLong(), key);
  rs->Edit();
  rs->SetField("latitude", 52.5);
  rs->Update();
  EXPECT_EQ(db_->QueryNative("SELECT latitude FROM Waypoints").value(0).value(0).toDouble(), 52.5);

  auto joined =
      db_->OpenRecordset("SELECT * FROM Waypoints, [Waypoint types] WHERE Waypoints.Type = [Waypoint types].Type");
  // Both tables have a description column. The bare name gives that of the first table, and the
  // other is reached by putting its table name in front.
  EXPECT_EQ(joined->Field("Waypoint types.description").toString(), "Buoy");
  EXPECT_EQ(joined->Field("description").toString(), "W1");
  auto counted = db_->OpenRecordset("SELECT count(*) AS n FROM Waypoints");
  EXPECT_EQ(counted->Field("n").toLong(), 1);
  // A count belongs to no stored row, so there is nothing an edit could write to.
  EXPECT_EQ(ErrorOf([&] { counted->Edit(); }), err::ReadOnly);
}

TEST_F(JetDb, DefinitionsChangeInPlace) {
  EXPECT_EQ(ErrorOf([&] { db_->OpenRecordset("[No such table]"); }), err::TableNotFound);
  EXPECT_EQ(ErrorOf([&] { db_->GetTableDef("No such table"); }), err::ItemNotFound);
  EXPECT_TRUE(db_->TableExists("WAYPOINT TYPES"));
  AddWaypoint("Keep", 4);

  // The steps change a column's type from Long to Single while keeping its data: add a second
  // column, copy the values, delete the old column and rename the new one. The value 7 must still
  // be there at the end.
  db_->AppendField("waypoints", {"Grid Distance", FieldType::Long});
  db_->Execute("UPDATE Waypoints SET [Grid Distance] = 7");
  db_->AppendField("Waypoints", {"Dist", FieldType::Single});
  db_->Execute("UPDATE Waypoints SET Dist = [Grid Distance]");
  db_->DeleteField("Waypoints", "grid distance");
  db_->RenameField("Waypoints", "Dist", "Grid Distance");
  EXPECT_EQ(ErrorOf([&] { db_->AppendField("Waypoints", {"MEMO", FieldType::Memo}); }), err::FieldExists);
  // A field used by an index cannot be deleted, or the unique rule on description would go with
  // it.
  EXPECT_EQ(ErrorOf([&] { db_->DeleteField("Waypoints", "description"); }), err::FieldInIndex);

  const TableDef def = db_->GetTableDef("Waypoints");
  EXPECT_EQ(def.fields.last().name, "Grid Distance");
  EXPECT_EQ(def.fields.last().type, FieldType::Single);
  EXPECT_EQ(def.field("Waypoint")->type, FieldType::Counter);
  EXPECT_EQ(def.field("description")->size, 25);
  ASSERT_EQ(def.indexes.size(), 2);
  EXPECT_TRUE(def.indexes[0].primary);
  EXPECT_EQ(def.indexes[0].fields, QStringList{"Waypoint"});
  EXPECT_EQ(def.indexes[1].name, "description");
  EXPECT_TRUE(def.indexes[1].unique);
  auto rs = db_->OpenRecordset("Waypoints");
  EXPECT_EQ(rs->Field("grid distance").toDouble(), 7.0);

  TableDef tel{"Telephone", {{"Nr", FieldType::Counter}, {"Name", FieldType::Text, 50}}, {}};
  db_->CreateTable(tel);
  IndexDef pk;
  pk.name = "PrimaryKey";
  pk.fields = {"Nr"};
  pk.primary = true;
  // Nr is already a counter. Naming a primary index on it must leave one index in the definition,
  // called PrimaryKey, and not add a second.
  db_->CreateIndex("Telephone", pk);
  const TableDef t = db_->GetTableDef("telephone");
  ASSERT_EQ(t.indexes.size(), 1);
  EXPECT_EQ(t.indexes[0].name, "PrimaryKey");
  EXPECT_TRUE(t.indexes[0].primary);
}

TEST_F(JetDb, ClosedObjectsRefuseWork) {
  auto rs = db_->OpenRecordset("Waypoints");
  rs->Close();
  EXPECT_EQ(ErrorOf([&] { rs->MoveFirst(); }), err::ObjectClosed);
  auto other = db_->OpenRecordset("Waypoints");
  db_->Close();
  // Closing the database also closes the recordsets opened from it, so even Eof, which reads no
  // field, is refused.
  EXPECT_EQ(ErrorOf([&] { other->Eof(); }), err::ObjectClosed);
  EXPECT_EQ(ErrorOf([&] { db_->Execute("DELETE FROM Waypoints"); }), err::ObjectClosed);
}

TEST_F(JetDb, WorkspaceSpansItsDatabases) {
  Workspace ws("skipper");
  auto main = ws.OpenDatabase(path());
  // The transaction is begun on the workspace, not on the database, yet it must cover what main
  // executes; the count of 0 shows that the rollback reached it.
  ws.BeginTrans();
  main->Execute("INSERT INTO Datums (description) VALUES (\"X\")");
  ws.Rollback();
  EXPECT_EQ(main->QueryNative("SELECT count(*) FROM Datums").value(0).value(0).toLong(), 0);
  EXPECT_EQ(ws.UserName(), "skipper");
}

}  // namespace
}  // namespace bw::jet
