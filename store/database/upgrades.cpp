/*
 * Brings an older main database to the current layout by running single-version steps in a row.
 * ReadSchemaVersion finds the stored version, and UpgradeMainDatabase picks the steps above it
 * from a table ordered by target version. The steps share nothing but the database, and some build
 * on an earlier one: conv5to6 reads the rd column that conv4to5 adds, and conv12to13 renames the
 * Zoom column of conv11to12. They must therefore run in order, with none left out.
 */
#include "store/database/upgrades.h"

#include <QDateTime>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/database/schema.h"

namespace bw {

namespace {

using jet::FieldDef;
using jet::FieldType;

// Screen twips per pixel across and down, as the calibration of charts counted them.
constexpr double kTwipsX = 15;
constexpr double kTwipsY = 15;

}  // namespace

// The Telephone table is spelled out here and not taken from MainTables, so a later change to the
// current layout does not alter what this step does.
void conv4to5(jet::Database& db) {
  db.AppendField(QStringLiteral("System"), FieldDef(QStringLiteral("rd"), FieldType::Boolean));
  jet::TableDef tel;
  tel.name = QStringLiteral("Telephone");
  tel.fields = {FieldDef(QStringLiteral("Nr"), FieldType::Counter),
                FieldDef(QStringLiteral("Name"), FieldType::Text, 50),
                FieldDef(QStringLiteral("Telephone"), FieldType::Text, 50),
                FieldDef(QStringLiteral("Dial string"), FieldType::Text, 50),
                FieldDef(QStringLiteral("Init string"), FieldType::Text, 50),
                FieldDef(QStringLiteral("Latitude"), FieldType::Single),
                FieldDef(QStringLiteral("Longitude"), FieldType::Single),
                FieldDef(QStringLiteral("Last updated"), FieldType::Date),
                FieldDef(QStringLiteral("Created"), FieldType::Date)};
  jet::IndexDef key;
  key.name = QStringLiteral("PrimaryKey");
  key.fields = {QStringLiteral("Nr")};
  key.primary = true;
  tel.indexes = {key};
  db.CreateTable(tel);
}

// Turns three yes/no flags into one number in the first System row. An empty System table just
// gains the column.
void conv5to6(jet::Database& db) {
  db.AppendField(QStringLiteral("System"), FieldDef(QStringLiteral("Grid"), FieldType::Integer));
  auto rs = db.OpenRecordset(QStringLiteral("System"));
  if (rs->Eof()) return;
  rs->Edit();
  int grid = 0;  // the last flag that holds wins; an empty flag counts as no
  // With utm and rd set and ngr empty, grid goes to 2, then 3, and stays 3. With no flag set it is
  // 0.
  if (rs->Field(QStringLiteral("utm")).toBool()) grid = 2;
  if (rs->Field(QStringLiteral("rd")).toBool()) grid = 3;
  if (rs->Field(QStringLiteral("ngr")).toBool()) grid = 4;
  rs->SetField(QStringLiteral("grid"), grid);
  rs->Update();
  rs->Close();
}

// Turns the column into a Single by way of a spare one. The values must be copied before the old
// column is deleted, and the rename must wait until the old name is free.
void conv6to7(jet::Database& db) {
  db.AppendField(QStringLiteral("System"), FieldDef(QStringLiteral("Dist"), FieldType::Single));
  db.Execute(QStringLiteral("UPDATE System SET Dist = [Grid Distance]"));
  db.DeleteField(QStringLiteral("System"), QStringLiteral("Grid Distance"));
  db.RenameField(QStringLiteral("System"), QStringLiteral("Dist"), QStringLiteral("Grid Distance"));
}

// Gives each waypoint and zone point a datum. The relations are in force before the points are
// filled, so datum 0 has to exist before the updates at the end.
void conv7to8(jet::Database& db) {
  db.AppendField(QStringLiteral("Waypoints"), FieldDef(QStringLiteral("Datum"), FieldType::Long));
  db.AppendField(QStringLiteral("Zone points"), FieldDef(QStringLiteral("Datum"), FieldType::Long));
  for (const jet::RelationDef& r : database::MainRelations()) db.CreateRelation(r);

  // Ellipsoid 0 comes first because the default datum below refers to it. The key is set outright,
  // since the counter would hand out a number of its own.
  auto ellipsoids = db.OpenRecordset(QStringLiteral("Ellipsoids"));
  ellipsoids->AddNew();
  ellipsoids->SetField(QStringLiteral("ellipse"), 0);
  ellipsoids->SetField(QStringLiteral("description"), QStringLiteral("Default"));
  ellipsoids->SetField(QStringLiteral("minoraxis"), 0);
  ellipsoids->SetField(QStringLiteral("majoraxis"), 0);
  ellipsoids->Update();
  ellipsoids->Close();

  // The zeros in x, y and z mean no shift, so points from before this version keep their positions
  // under the default datum.
  auto datums = db.OpenRecordset(QStringLiteral("Datums"));
  datums->AddNew();
  datums->SetField(QStringLiteral("datum"), 0);
  datums->SetField(QStringLiteral("ellipse"), 0);
  datums->SetField(QStringLiteral("description"), QStringLiteral("Default"));
  datums->SetField(QStringLiteral("x"), 0);
  datums->SetField(QStringLiteral("y"), 0);
  datums->SetField(QStringLiteral("z"), 0);
  datums->Update();
  datums->Close();

  db.Execute(QStringLiteral("Update Waypoints Set Datum = 0"));
  db.Execute(QStringLiteral("Update [Zone points] Set Datum = 0"));
}

void conv8to9(jet::Database& db) {
  for (const char* name : {"Bottom_margin", "Top_margin", "Left_margin", "Right_margin"})
    db.AppendField(QStringLiteral("Charts"), FieldDef(QString::fromUtf8(name), FieldType::Single));
  // FailOnError turns a failed update into an error, so UpgradeMainDatabase rolls back the new
  // columns too and no chart is left without margins.
  db.Execute(QStringLiteral("Update Charts set Bottom_margin = 0, Top_margin = 0, Left_margin = 0, Right_margin = 0"),
             jet::Database::ExecMode::FailOnError);
}

// Works out a third calibration point for charts that are not mercator, from their first two
// points and their scale.
void conv9to10(jet::Database& db) {
  for (const char* name : {"Latitude3", "Longitude3", "X3", "Y3"})
    db.AppendField(QStringLiteral("Charts"), FieldDef(QString::fromUtf8(name), FieldType::Single));
  auto rs = db.OpenRecordset(QStringLiteral("Charts"));
  for (; !rs->Eof(); rs->MoveNext()) {
    rs->Edit();
    const jet::Value mercator = rs->Field(QStringLiteral("mercator"));
    // Only a flag that plainly says no leads to the computation. Mercator charts and those with an
    // empty flag get zeros in the else branch.
    if (!mercator.isNull() && !mercator.toBool()) {
      const double x1 = rs->Field(QStringLiteral("x1")).toDouble(), y1 = rs->Field(QStringLiteral("y1")).toDouble();
      const double x2 = rs->Field(QStringLiteral("x2")).toDouble(), y2 = rs->Field(QStringLiteral("y2")).toDouble();
      rs->SetField(QStringLiteral("x3"), x1 + x2);
      rs->SetField(QStringLiteral("y3"), y1 + y2);
      const double x3 = rs->Field(QStringLiteral("x3")).toDouble(), y3 = rs->Field(QStringLiteral("y3")).toDouble();
      const double milelat = rs->Field(QStringLiteral("milelat")).toDouble();
      const double milelon = rs->Field(QStringLiteral("milelon")).toDouble();
      // A chart that was never given a scale has nothing to compute the third point from.
      double lat3 = 0, lon3 = 0;
      // Both scales are divisors, so if either is 0 the two coordinates stay 0, while x3 and y3
      // keep their sums.
      if (milelat != 0 && milelon != 0) {
        // Pixels become twips, the scale turns twips into minutes, and 60 turns minutes into
        // degrees. With latitude1 = 52, y1 = 100, y2 = 300 and milelat = 75, y3 is 400 and (1500 -
        // 6000) / 75 = -60 minutes, so lat3 is 51. The latitude falls as y grows because y counts
        // downwards.
        lat3 = rs->Field(QStringLiteral("latitude1")).toDouble() + ((y1 * kTwipsY - y3 * kTwipsY) / milelat) / 60;
        lon3 = rs->Field(QStringLiteral("longitude1")).toDouble() + ((x3 * kTwipsX - x1 * kTwipsX) / milelon) / 60;
      }
      rs->SetField(QStringLiteral("latitude3"), lat3);
      rs->SetField(QStringLiteral("longitude3"), lon3);
    } else {
      for (const char* name : {"x3", "y3", "latitude3", "longitude3"}) rs->SetField(QString::fromUtf8(name), 0);
    }
    rs->Update();
  }
  rs->Close();
}

// Existing charts get a single space in the new columns, so their text is not null.
void conv10to11(jet::Database& db) {
  for (const char* name : {"Scale", "Depth", "Revised"})
    db.AppendField(QStringLiteral("Charts"), FieldDef(QString::fromUtf8(name), FieldType::Text, 15));
  db.Execute(QStringLiteral("UPDATE Charts SET Scale = ' '"));
  db.Execute(QStringLiteral("UPDATE Charts SET Depth = ' '"));
  db.Execute(QStringLiteral("UPDATE Charts SET Revised = ' '"));
}

void conv11to12(jet::Database& db) {
  db.AppendField(QStringLiteral("Charts"), FieldDef(QStringLiteral("Zoom"), FieldType::Boolean));
}

// The renamed column keeps its old values, so they are all set to 0 before it serves under its new
// name.
void conv12to13(jet::Database& db) {
  db.RenameField(QStringLiteral("Charts"), QStringLiteral("Zoom"), QStringLiteral("BSB"));
  db.Execute(QStringLiteral("UPDATE Charts SET BSB = 0"));
}

namespace database {

// A missing Version table raises an error that ends as -1, the same answer as for a missing row or
// an empty number. Errors other than jet::Error pass straight through.
int ReadSchemaVersion(jet::Database& db) {
  try {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Version"));
    rs->FindFirst(QStringLiteral("Id = 1"));
    if (rs->NoMatch()) return -1;
    const jet::Value v = rs->Field(QStringLiteral("version"));
    return v.isNull() ? -1 : static_cast<int>(v.toLong());
  } catch (const jet::Error& e) {
    // A damaged file is not a database of another version: the caller says what it is.
    if (e.number == jet::err::CorruptDatabase || e.number == jet::err::NotADatabase) throw;
    return -1;
  }
}

// Does not check fromVersion: -1 or 3 would start at conv4to5, so the caller must refuse anything
// below kOldestSchemaVersion first. A version of 13 or more runs no step.
void UpgradeMainDatabase(jet::Database& db, int fromVersion) {
  using Step = void (*)(jet::Database&);
  // The position in the list decides the version, so a new step goes at the end and kSchemaVersion
  // rises with it; otherwise the index below runs past the list.
  static const Step steps[] = {conv4to5,  conv5to6,   conv6to7,   conv7to8,  conv8to9,
                               conv9to10, conv10to11, conv11to12, conv12to13};
  for (int target = kOldestSchemaVersion + 1; target <= kSchemaVersion; ++target) {
    if (fromVersion >= target) continue;
    db.BeginTrans();
    try {
      // Target 5 takes entry 5 - 4 - 1 = 0, conv4to5, and target 13 takes entry 8, conv12to13.
      // From version 11, only entries 7 and 8 run.
      steps[target - kOldestSchemaVersion - 1](db);
      db.ExecuteNative(QStringLiteral("UPDATE Version SET version = ?1 WHERE Id = 1"), {target});
      if (target == kSchemaVersion)
        db.ExecuteNative(QStringLiteral("UPDATE Version SET \"Date last used\" = ?1 WHERE Id = 1"),
                         {jet::Value::Now()});
      db.CommitTrans();
    } catch (...) {
      db.Rollback();
      throw;
    }
  }
  // Runs once the last step has committed and the tables have their final layout. A file that came
  // in at 13 is not touched here.
  if (fromVersion < kSchemaVersion) EnsureCascadeDeletes(db);
}

}  // namespace database
}  // namespace bw
