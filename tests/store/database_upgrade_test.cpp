// Upgrades of older main databases, built from the descriptions of the upgrade steps.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "database_layout.h"
#include "platform/ui/messagebox.h"
#include "store/database/opendb.h"
#include "store/database/schema.h"
#include "store/database/upgrades.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {
namespace {

// Builds main databases of versions 4, 5 and 9, fills them with rows that the steps have to
// convert, and checks what UpgradeMainDatabase makes of them. The caller passes the version to
// start from, and the file records how far it has come, which lets an interrupted upgrade go on
// from there. The last test goes through OpenMainDatabase instead, with versions that are turned
// away, and compares hashes of the file from before and after.
QByteArray FileHash(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(DatabaseUpgrade, Version4RunsEveryStep) {
  QTemporaryDir dir;
  const QString path = dir.filePath("v4.mdb");
  {
    auto db = BuildOldMainDatabase(path, 4);
    db->ExecuteNative("INSERT INTO System (ID, utm, ngr, \"Grid distance\") VALUES (1, -1, -1, 2.5)");
    // A non-Mercator chart, a Mercator chart, and one never given a scale.
    db->ExecuteNative(
        "INSERT INTO Charts (description, mercator, x1, y1, x2, y2, latitude1, longitude1, milelat, "
        "milelon) VALUES ('Plan', 0, 100, 200, 300, 400, 52, 4, 10, 20)");
    db->ExecuteNative("INSERT INTO Charts (description, mercator, x1, y1, x2, y2) VALUES ('Merc', -1, 1, 2, 3, 4)");
    db->ExecuteNative(
        "INSERT INTO Charts (description, mercator, x1, y1, x2, y2, milelat, milelon) VALUES "
        "('Unscaled', 0, 1, 2, 3, 4, 0, 0)");
    db->ExecuteNative("INSERT INTO Waypoints (description, latitude) VALUES ('W', 52)");
    db->ExecuteNative("INSERT INTO [Zone points] (zone, latitude) VALUES (1, 52)");
    ASSERT_EQ(database::ReadSchemaVersion(*db), 4);
    // The two seconds leave room for a stored time that has lost its fraction of a second.
    const double before = QDateTime::currentDateTime().addSecs(-2).toMSecsSinceEpoch();
    database::UpgradeMainDatabase(*db, 4);

    ExpectLayout13(*db, false);
    EXPECT_EQ(database::ReadSchemaVersion(*db), 13);
    const auto lastUsed = db->OpenRecordset("Version")->Field("Date last used");
    ASSERT_FALSE(lastUsed.isNull());
    EXPECT_GE(lastUsed.toDateTime().toMSecsSinceEpoch(), before);

    auto sys = db->OpenRecordset("System");
    EXPECT_EQ(sys->Field("grid").toLong(), 4);  // utm and ngr: the later flag wins
    EXPECT_EQ(sys->Field("Grid Distance").toDouble(), 2.5);
    // The column has to end up as a Single under its new spelling, with the old value of 2.5 kept.
    EXPECT_EQ(db->GetTableDef("System").field("Grid Distance")->type, jet::FieldType::Single);

    auto charts = db->OpenRecordset("Charts");
    charts->FindFirst("description = \"Plan\"");
    // The third point is expected at the sums of the other two: 100 + 300 = 400 and 200 + 400 =
    // 600.
    EXPECT_EQ(charts->Field("x3").toDouble(), 400);
    EXPECT_EQ(charts->Field("y3").toDouble(), 600);
    // latitude1 + ((y1*15 - y3*15) / milelat) / 60 and longitude1 + ((x3*15 - x1*15) / milelon) / 60.
    EXPECT_NEAR(charts->Field("latitude3").toDouble(), 52 + ((200 * 15 - 600 * 15) / 10.0) / 60, 1e-4);
    // In numbers, latitude3 is 52 + (-6000 / 10) / 60 = 42 and longitude3 is 4 + (4500 / 20) / 60
    // = 7.75.
    EXPECT_NEAR(charts->Field("longitude3").toDouble(), 4 + ((400 * 15 - 100 * 15) / 20.0) / 60, 1e-4);
    // A Mercator chart gets no third point, so its four columns stay 0.
    charts->FindFirst("description = \"Merc\"");
    for (const char* c : {"x3", "y3", "latitude3", "longitude3"}) EXPECT_EQ(charts->Field(c).toDouble(), 0) << c;
    // x3 is still 1 + 3 = 4, but with a scale of 0 there is nothing to divide by, so the position
    // stays 0.
    charts->FindFirst("description = \"Unscaled\"");
    EXPECT_EQ(charts->Field("x3").toDouble(), 4);
    EXPECT_EQ(charts->Field("latitude3").toDouble(), 0);
    EXPECT_EQ(charts->Field("longitude3").toDouble(), 0);
    for (charts->MoveFirst(); !charts->Eof(); charts->MoveNext()) {
      EXPECT_FALSE(charts->Field("BSB").toBool());
      // Text columns new to an old row hold one space, neither null nor empty.
      EXPECT_EQ(charts->Field("Scale").toString(), " ");
      EXPECT_EQ(charts->Field("Revised").toString(), " ");
      EXPECT_EQ(charts->Field("Top_margin").toDouble(), 0);
    }
    // Rows from before datums existed get number 0, so the "Default" row checked below has to be
    // there for them to refer to.
    EXPECT_EQ(db->OpenRecordset("Waypoints")->Field("Datum").toLong(), 0);
    EXPECT_EQ(db->OpenRecordset("[Zone points]")->Field("Datum").toLong(), 0);
    EXPECT_EQ(db->QueryNative("SELECT description FROM Datums WHERE datum = 0").value(0).value(0).toString(),
              "Default");
    EXPECT_EQ(db->QueryNative("SELECT description FROM Ellipsoids WHERE ellipse = 0").value(0).value(0).toString(),
              "Default");
    db->Close();
  }
  EXPECT_EQ(IntegrityReport(path), "ok");
}

TEST(DatabaseUpgrade, GridFromTheOldFlags) {
  struct Case {
    const char* flags;  // utm, ngr in version 4 (rd comes with version 5, empty)
    int grid;
  };
  // The flags turn into one number: 2 for utm, 3 for rd, 4 for ngr and 0 for none. NULL counts as
  // not set.
  for (const Case& c : {Case{"0, 0", 0}, Case{"-1, 0", 2}, Case{"NULL, NULL", 0}, Case{"0, -1", 4}}) {
    QTemporaryDir dir;
    auto db = BuildOldMainDatabase(dir.filePath("v4.mdb"), 4);
    db->ExecuteNative(QStringLiteral("INSERT INTO System (ID, utm, ngr) VALUES (1, %1)").arg(QLatin1String(c.flags)));
    database::UpgradeMainDatabase(*db, 4);
    EXPECT_EQ(db->OpenRecordset("System")->Field("grid").toLong(), c.grid) << c.flags;
  }
  QTemporaryDir dir;
  auto db = BuildOldMainDatabase(dir.filePath("v5.mdb"), 5);
  db->ExecuteNative("INSERT INTO System (ID, utm, rd, ngr) VALUES (1, -1, -1, 0)");
  database::UpgradeMainDatabase(*db, 5);
  // With utm and rd both set, rd wins because it is looked at later.
  EXPECT_EQ(db->OpenRecordset("System")->Field("grid").toLong(), 3);
  // Without a System row there is nothing to convert, and the upgrade must neither fail nor add
  // one.
  auto empty = BuildOldMainDatabase(dir.filePath("empty.mdb"), 5);
  database::UpgradeMainDatabase(*empty, 5);
  EXPECT_EQ(empty->OpenRecordset("System")->RecordCount(), 0);
}

TEST(DatabaseUpgrade, Version9RunsTheLastFourStepsOnly) {
  QTemporaryDir dir;
  const QString path = dir.filePath("v9.mdb");
  auto db = BuildOldMainDatabase(path, 9);
  // A version-9 file already has Telephone, the Datum columns and the relations: any
  // earlier step would fail on them.
  db->ExecuteNative("INSERT INTO Telephone (Name) VALUES ('Harbour master')");
  db->ExecuteNative(
      "INSERT INTO Charts (description, mercator, x1, y1, x2, y2, milelat, milelon) VALUES "
      "('Plan', 0, 100, 200, 300, 400, 1, 1)");
  database::UpgradeMainDatabase(*db, 9);
  ExpectLayout13(*db, false);
  EXPECT_EQ(database::ReadSchemaVersion(*db), 13);
  EXPECT_EQ(db->OpenRecordset("Telephone")->RecordCount(), 1);
  // The third point belongs to the last four steps, so a version-9 chart gets it too: 200 + 400 =
  // 600.
  EXPECT_EQ(db->OpenRecordset("Charts")->Field("y3").toDouble(), 600);
  db->Close();
  EXPECT_EQ(IntegrityReport(path), "ok");
}

TEST(DatabaseUpgrade, AFailedStepResumesAtTheNextStart) {
  QTemporaryDir dir;
  auto db = BuildOldMainDatabase(dir.filePath("v9.mdb"), 9);
  // A stray column that the step to 12 wants to add makes that step fail.
  db->AppendField("Charts", jet::FieldDef("Zoom", jet::FieldType::Long));
  try {
    database::UpgradeMainDatabase(*db, 9);
    ADD_FAILURE() << "the upgrade went through";
  } catch (const jet::Error& e) {
    EXPECT_EQ(e.number, jet::err::FieldExists);
  }
  EXPECT_EQ(database::ReadSchemaVersion(*db), 11);  // steps to 10 and 11 are kept
  EXPECT_NE(db->GetTableDef("Charts").field("Scale"), nullptr);
  db->DeleteField("Charts", "Zoom");
  // Starts from the version read back, 11, and not from 9, which would run the steps already kept
  // a second time.
  database::UpgradeMainDatabase(*db, database::ReadSchemaVersion(*db));
  EXPECT_EQ(database::ReadSchemaVersion(*db), 13);
  ExpectLayout13(*db, false);
}

// The parameter is the version written into the file; a negative one leaves the Version table out.
// 3 lies below the oldest version upgraded in these tests and 14 above the current schema.
class RefusedVersion : public ::testing::TestWithParam<int> {};

TEST_P(RefusedVersion, IsRefusedAndLeftUntouched) {
  ScopedHome home;
  resetShared();
  // Catches the message box so that its text and icon can be checked; it has to exist before the
  // database is opened.
  ui::ScopedRecordingSink sink;
  const QString path = home.programFolder() + "/old.mdb";
  {
    auto db = jet::Database::Create(path);
    if (GetParam() >= 0) {
      db->CreateTable({"Version", {{"Id", jet::FieldType::Long}, {"version", jet::FieldType::Integer}}, {}});
      db->ExecuteNative("INSERT INTO Version VALUES (1, ?1)", {GetParam()});
    }
    // Leaves write-ahead logging, so that the rows are in the file itself and not in a log beside
    // it, and the hash covers them.
    db->ExecuteNative("PRAGMA journal_mode=DELETE");
    db->Close();
  }
  const QByteArray before = FileHash(path);
  shared().settings.DatabasePath = path;
  EXPECT_FALSE(OpenMainDatabase(false));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, "Database has wrong version");
  EXPECT_EQ(sink.messages[0].icon, ui::Icon::Stop);
  EXPECT_EQ(FileHash(path), before);
  // A refused file must not stay behind as the open main database.
  EXPECT_FALSE(shared().db.MainDb);
}

// -1: no Version table at all.
INSTANTIATE_TEST_SUITE_P(Versions, RefusedVersion, ::testing::Values(3, 14, -1));

}  // namespace
}  // namespace bw::test
