// The layout of a new main database (schema 13), its delivered rows and the behaviour the
// program relies on: keys known at once, unique names, relations, cascades.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

#include "database_layout.h"
#include "store/database/schema.h"
#include "store/numbers.h"

namespace bw::test {

// Checks a main database against the table list from Schema13() and then tries out its keys,
// unique names, datum relations and cascades with real inserts, updates and deletes.
// ExpectLayout13 is the common layout check; it stands outside the unnamed namespace because the
// upgrade tests call it too, with case ignored for column names. The fixture creates a new file in
// its own temporary folder for each test, so rows from one test do not reach the next and counters
// start afresh. The last test does without the fixture and examines a copy of the delivered
// template.
void ExpectLayout13(jet::Database& db, bool exactCase) {
  const auto cs = exactCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  QStringList expectedTables;
  for (const Tab& t : Schema13()) expectedTables << QString::fromUtf8(t.name);
  QStringList tables = db.TableNames();
  tables.sort(Qt::CaseInsensitive);
  expectedTables.sort(Qt::CaseInsensitive);
  // Sorting ignores case so that both lists come in the same order, but this comparison does not:
  // a table spelled in another case fails here even when exactCase is false.
  EXPECT_EQ(tables, expectedTables);

  for (const Tab& t : Schema13()) {
    SCOPED_TRACE(t.name);
    const jet::TableDef def = db.GetTableDef(QString::fromUtf8(t.name));
    // The loop below finds only missing or changed columns; an extra one shows up in this count.
    EXPECT_EQ(def.fields.size(), static_cast<int>(t.cols.size()));
    for (const Col& c : t.cols) {
      const jet::FieldDef* f = def.field(QString::fromUtf8(c.name));
      ASSERT_NE(f, nullptr) << c.name;
      EXPECT_EQ(f->name.compare(QString::fromUtf8(c.name), cs), 0) << c.name;
      EXPECT_EQ(f->type, c.type) << c.name;
      // A size of 0 in the expected column means that its size is not checked.
      if (c.size) EXPECT_EQ(f->size, c.size) << c.name;
      if (c.type == jet::FieldType::Counter) {
        // A counter has to be the primary key by itself. A primary key over the counter and a
        // second field does not count.
        bool primary = false;
        for (const jet::IndexDef& ix : def.indexes)
          primary |=
              ix.primary && ix.fields.size() == 1 && ix.fields.first().compare(f->name, Qt::CaseInsensitive) == 0;
        EXPECT_TRUE(primary) << c.name;
      }
    }
    // Each unique index becomes one lower-case string of its fields, such as "a,b", so the order
    // of the fields within an index matters but the order of the indexes does not. Primary keys
    // are left out here.
    QStringList unique, expectedUnique;
    for (const jet::IndexDef& ix : def.indexes)
      if (ix.unique && !ix.primary) unique << ix.fields.join(',').toLower();
    for (const char* u : t.unique) expectedUnique << QString::fromUtf8(u).toLower();
    unique.sort();
    expectedUnique.sort();
    EXPECT_EQ(unique, expectedUnique);
  }
  const jet::TableDef tel = db.GetTableDef(QStringLiteral("Telephone"));
  ASSERT_FALSE(tel.indexes.isEmpty());
  // Position matters as well as presence: PrimaryKey has to be the first index in the list.
  EXPECT_EQ(tel.indexes.first().name, "PrimaryKey");
  EXPECT_EQ(tel.indexes.first().fields, QStringList{"Nr"});

  const auto relations = db.Relations();
  ASSERT_EQ(relations.size(), 2);
  for (const jet::RelationDef& r : relations) {
    // The name of the relation decides which table is expected at the far end: "Datum" leads to
    // Waypoints, "Zone datum" to Zone points.
    const bool waypoints = r.name == QLatin1String("Datum");
    EXPECT_TRUE(waypoints || r.name == QLatin1String("Zone datum")) << r.name.toStdString();
    EXPECT_EQ(r.table.compare(QLatin1String("Datums"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(r.foreignTable.compare(waypoints ? QLatin1String("Waypoints") : QLatin1String("Zone points"),
                                     Qt::CaseInsensitive),
              0);
    ASSERT_EQ(r.fields.size(), 1);
    EXPECT_EQ(r.fields.first().first.compare(QLatin1String("Datum"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(r.fields.first().second.compare(QLatin1String("Datum"), Qt::CaseInsensitive), 0);
    // A changed datum number runs on to the rows that use it, while deleting a datum must not take
    // waypoints or zone points along.
    EXPECT_TRUE(r.cascadeUpdate);
    EXPECT_FALSE(r.cascadeDelete);
  }
}

namespace {

// Gives the number of the jet::Error that f throws, or 0 when it throws nothing, so a test
// expecting an error also fails when the call succeeds. Other exceptions pass through.
long ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const jet::Error& e) {
    return e.number;
  }
  return 0;
}

class NewMainDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = jet::Database::Create(dir_.filePath("new.mdb"));
    database::CreateMainSchema(*db_);
    database::InsertDeliveredRows(*db_);
  }
  // Declared before db_ and so destroyed after it: the fixture lets go of the database before the
  // folder is removed.
  QTemporaryDir dir_;
  std::shared_ptr<jet::Database> db_;
};

TEST_F(NewMainDatabase, HasTheLayoutOfSchema13) { ExpectLayout13(*db_, true); }

TEST_F(NewMainDatabase, DeliveredRows) {
  EXPECT_EQ(db_->QueryNative("SELECT Id, version FROM Version").size(), 1);
  EXPECT_EQ(db_->QueryNative("SELECT version FROM Version WHERE Id = 1").value(0).value(0).toLong(), 13);
  // Number 0 has to be a real row in Datums, because the relation refuses a waypoint whose datum
  // does not exist, and waypoints are stored with Datum 0 further down.
  for (const char* table : {"Datums", "Ellipsoids"}) {
    auto rs = db_->OpenRecordset(QString::fromLatin1(table));
    rs->FindFirst(QString::fromLatin1(table) == QLatin1String("Datums") ? "datum = 0" : "ellipse = 0");
    ASSERT_FALSE(rs->NoMatch()) << table;
    EXPECT_EQ(rs->Field("description").toString(), "Default");
  }
  // WGS-84 by its defining parameters: a = 6378137 m, 1/f = 298.257223563.
  auto ell = db_->OpenRecordset("Ellipsoids");
  ell->FindFirst("ellipse = 39");
  ASSERT_FALSE(ell->NoMatch());
  EXPECT_TRUE(ell->Field("description").toString().startsWith("WGS"));
  EXPECT_DOUBLE_EQ(ell->Field("majoraxis").toDouble(), 6378137.0);
  // The minor axis follows from the other two: 6378137 x (1 - 1/298.257223563) = 6356752.314 m,
  // compared to within a millimetre.
  EXPECT_NEAR(ell->Field("minoraxis").toDouble(), 6356752.314245, 0.001);
  auto datums = db_->OpenRecordset("SELECT * FROM Datums WHERE description Like \"WGS-84*\"");
  ASSERT_EQ(datums->RecordCount(), 1);
  // Ties the datum to the ellipsoid row checked just above.
  EXPECT_EQ(datums->Field("ellipse").toLong(), 39);
  EXPECT_EQ(datums->Field("x").toDouble(), 0.0);
  // European 1950 for Portugal and Spain: -84, -107, -120 on International 1924.
  auto ed50 = db_->OpenRecordset(
      "SELECT Datums.*, Ellipsoids.majoraxis FROM Datums, Ellipsoids WHERE "
      "Datums.ellipse = Ellipsoids.ellipse AND x = -84 AND y = -107 AND z = -120");
  ASSERT_EQ(ed50->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(ed50->Field("majoraxis").toDouble(), 6378388.0);
  // The chart importers select the 117th datum in description order by default.
  auto ordered = db_->OpenRecordset("Select Datum, Description from Datums order by description");
  // 116 moves from the first record end on the 117th. A new delivered datum whose description
  // sorts before WGS-84 would push it along and break this.
  for (int i = 0; i < 116; ++i) ordered->MoveNext();
  EXPECT_TRUE(ordered->Field("Description").toString().startsWith("WGS-84"));
  for (const char* empty : {"System", "Charts", "Waypoints", "Log", "Ships", "Telephone", "Routes"})
    EXPECT_EQ(db_->OpenRecordset(QString::fromLatin1(empty))->RecordCount(), 0) << empty;
}

TEST_F(NewMainDatabase, KeysOrderAndUniqueNames) {
  auto routes = db_->OpenRecordset("Routes");
  routes->AddNew();
  // The key is read between AddNew and Update, before the row is saved, so that child rows can
  // refer to it.
  const long long route = routes->Field("route").toLong();
  routes->SetField("description", "Home");
  routes->Update();
  auto wps = db_->OpenRecordset("Waypoints");
  QList<long long> keys;
  for (const char* name : {"A", "B", "C"}) {
    wps->AddNew();
    keys << wps->Field("Waypoint").toLong();
    wps->SetField("description", name);
    wps->SetField("Datum", 0);
    wps->Update();
  }
  EXPECT_EQ(db_->QueryNative("SELECT Waypoint FROM Waypoints WHERE description = 'C'").value(0).value(0).toLong(),
            keys[2]);
  // Replaces the points of the route. Sequence is not set here, so the order that read() finds
  // comes from the values the database fills in as the rows are added.
  auto addPoints = [&](const QList<int>& order) {
    db_->Execute("delete from [Route points] where Route = " + QString::number(route));
    auto rp = db_->OpenRecordset("Route points");
    for (int i : order) {
      rp->AddNew();
      rp->SetField("route", route);
      rp->SetField("Waypoint", keys[i]);
      rp->Update();
    }
  };
  auto read = [&] {
    QList<long long> got;
    auto rs = db_->OpenRecordset(
        "SELECT Waypoints.* FROM [Route points], Waypoints  WHERE [Route points].Waypoint = "
        "Waypoints.Waypoint AND [Route points].Route = " +
        QString::number(route) + " OrdER BY [Route points].Sequence");
    for (; !rs->Eof(); rs->MoveNext()) got << rs->Field("Waypoint").toLong();
    return got;
  };
  addPoints({0, 1, 2});
  EXPECT_EQ(read(), (QList<long long>{keys[0], keys[1], keys[2]}));
  // This order differs from that of the waypoint keys; a query that sorted by Waypoint would pass
  // the check above but fail this one.
  addPoints({2, 0, 1});
  EXPECT_EQ(read(), (QList<long long>{keys[2], keys[0], keys[1]}));

  struct Unique {
    const char* table;
    const char* column;
  };
  for (const Unique& u :
       {Unique{"Waypoints", "description"}, Unique{"Waypoint types", "description"},
        Unique{"Waypoint groups", "description"}, Unique{"Routes", "description"}, Unique{"Zones", "name"},
        Unique{"Folders", "description"}, Unique{"Log entry types", "description"}, Unique{"Ships", "name"}}) {
    auto rs = db_->OpenRecordset(QStringLiteral("[%1]").arg(QLatin1String(u.table)));
    for (int i = 0; i < 2; ++i) {
      rs->AddNew();
      // The second name differs only in case, so the unique index has to ignore case to refuse it.
      rs->SetField(QString::fromLatin1(u.column), i == 0 ? "Same" : "SAME");
      if (i == 0)
        rs->Update();
      else
        EXPECT_EQ(ErrorOf([&] { rs->Update(); }), jet::err::DuplicateKey) << u.table;
    }
  }
}

TEST_F(NewMainDatabase, DatumRelationsAndNames) {
  auto wps = db_->OpenRecordset("[WAYPOINTS]");
  wps->AddNew();
  wps->SetField("Description", "Nowhere");
  wps->SetField("datum", 9999);
  // No datum has number 9999, so the save is refused; CancelUpdate then drops the pending row.
  EXPECT_EQ(ErrorOf([&] { wps->Update(); }), jet::err::RelatedRecordRequired);
  wps->CancelUpdate();
  db_->Execute("INSERT INTO Waypoints (description, Datum) VALUES (\"W\", 116)");
  db_->Execute("INSERT INTO [Zone Points] (zone, Datum) VALUES (1, 116)");
  // Both rows above refer to 116 and have to follow it to 500. Each table holds a single row, so
  // the first record is the right one.
  db_->Execute("UPDATE Datums SET datum = 500 WHERE datum = 116", jet::Database::ExecMode::FailOnError);
  EXPECT_EQ(db_->OpenRecordset("SELECT Datum FROM Waypoints")->Field("datum").toLong(), 500);
  EXPECT_EQ(db_->OpenRecordset("SELECT * FROM [zone points]")->Field("DATUM").toLong(), 500);
}

// The keys 1 and 2 are written out because counters start at 1 in a new file. The parents here are
// not among the two relations that ExpectLayout13 allows, yet their rows have to go with them.
// Waypoint 7 and chart 3 do not exist, and the inserts still have to succeed.
TEST_F(NewMainDatabase, DeletingAParentTakesItsRowsAlong) {
  db_->Execute("INSERT INTO Routes (description) VALUES (\"R\")");
  db_->Execute("INSERT INTO [Route points] (route, Waypoint) VALUES (1, 7)");
  db_->Execute("INSERT INTO Tracks (description) VALUES (\"T\")");
  db_->Execute("INSERT INTO [Track data] (Track, latitude) VALUES (1, 52)");
  db_->Execute("INSERT INTO Folders (description) VALUES (\"F\")");
  db_->Execute("INSERT INTO [Folder charts] (folder, chart) VALUES (1, 3)");
  // Folder 2 has no row in Folders; this entry is here to survive the deletion of folder 1.
  db_->Execute("INSERT INTO [Folder charts] (folder, chart) VALUES (2, 3)");
  db_->Execute("INSERT INTO Zones (name) VALUES (\"Z1\")");
  db_->Execute("INSERT INTO Zones (name) VALUES (\"Z2\")");
  db_->Execute("INSERT INTO [Zone points] (zone, latitude, Datum) VALUES (1, 52, 116)");
  db_->Execute("INSERT INTO [Zone points] (zone, latitude, Datum) VALUES (2, 53, 116)");
  db_->Execute("DELETE FROM Routes");
  db_->Execute("DELETE FROM Tracks");
  db_->Execute("DELETE FROM Folders WHERE folder = 1");
  db_->Execute("DELETE FROM Zones WHERE zone = 1");
  EXPECT_EQ(db_->OpenRecordset("[Route points]")->RecordCount(), 0);
  EXPECT_EQ(db_->OpenRecordset("[Track data]")->RecordCount(), 0);
  EXPECT_EQ(db_->OpenRecordset("[Folder charts]")->RecordCount(), 1);
  // The point left over belongs to zone 2, which shows that the deletion went by key and did not
  // empty the table.
  EXPECT_EQ(db_->OpenRecordset("SELECT zone FROM [Zone points]")->Field("zone").toLong(), 2);
  EXPECT_EQ(db_->OpenRecordset("[Zone points]")->RecordCount(), 1);
}

TEST(TemplateDatabase, ShippedFileIsSchema13) {
  const QString path = QStringLiteral(BW_SHARE_DIR "/GPS_INS.MDB");
  ASSERT_TRUE(QFileInfo::exists(path)) << "the template database is not built";
  QTemporaryDir dir;
  const QString copy = dir.filePath("GPS_INS.MDB");
  ASSERT_TRUE(QFile::copy(path, copy));
  // QFile::copy takes the permissions along, so a template installed read-only would give a copy
  // that cannot be written.
  QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner);
  EXPECT_EQ(IntegrityReport(copy), "ok");
  auto db = jet::Database::Open(copy);
  ExpectLayout13(*db, true);
  EXPECT_EQ(db->QueryNative("SELECT version FROM Version WHERE Id = 1").value(0).value(0).toLong(), 13);
  EXPECT_EQ(db->QueryNative("SELECT description FROM Ellipsoids WHERE ellipse = 39").value(0).value(0).toString(),
            "WGS-84");
}

}  // namespace
}  // namespace bw::test
