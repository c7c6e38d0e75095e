/*
 * Describes the version 13 main database as plain data and derives older files from the same data,
 * so that upgrade tests need no stored sample files. Schema13 gives tables, columns and unique
 * indexes, PresentAt filters out the columns a given version lacks, and BuildOldMainDatabase turns
 * what remains into a real file. ExpectLayout13 is the check for a finished version 13 database,
 * and IntegrityReport has the separate sqlite3 program examine the file. A change to a column name
 * in the list must be repeated in PresentAt, which finds columns by name.
 */
#pragma once
// The main database layout as the schema description lists it, and older files built from
// the descriptions of the upgrade steps, for the database tests.
#include <QProcess>
#include <QString>
#include <memory>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

namespace bw::test {

// One column of the description. Where size is 0, BuildOldMainDatabase creates a Text column with
// size 255 and passes 0 on for the other types.
struct Col {
  const char* name;
  jet::FieldType type;
  int size = 0;  // 0: not fixed by the description
};
// One table. Its primary key is not listed, because a Counter column implies it. Each entry of
// unique serves as the index name and as the one column it covers, so it must match a column name.
struct Tab {
  const char* name;
  std::vector<Col> cols;
  std::vector<const char*> unique;  // columns with a unique index
};

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
inline const std::vector<Tab>& Schema13() {
  using T = jet::FieldType;
  // BuildOldMainDatabase walks this list from top to bottom, so its order is also the order in
  // which tables and columns are created. A column added here counts as present in older versions
  // too, unless PresentAt gets a line for it.
  static const std::vector<Tab> tabs = {
      {"Version", {{"Id", T::Long}, {"version", T::Integer}, {"Date last used", T::Date}}, {}},
      {"System",
       {{"ID", T::Long},
        {"grid", T::Integer},
        {"utm", T::Boolean},
        {"rd", T::Boolean},
        {"ngr", T::Boolean},
        {"ellipse", T::Long},
        {"Track interval", T::Integer},
        {"Test interval", T::Integer},
        {"units", T::Text},
        {"speed", T::Single},
        {"variation", T::Single},
        {"Local time", T::Integer},
        {"Grid distance", T::Single},
        {"Start log", T::Boolean},
        {"folder", T::Long},
        {"Folder name", T::Text},
        {"GPS datum", T::Long},
        {"latitude", T::Single},
        {"longitude", T::Single},
        {"cursor", T::Boolean},
        {"Icon", T::Text},
        {"Positioning", T::Boolean},
        {"Log interval", T::Integer}},
       {}},
      {"Charts",
       {{"chart", T::Counter},       {"description", T::Text, 50},
        {"bitmap", T::Text},         {"mercator", T::Boolean},
        {"datum", T::Long},          {"latitude1", T::Double},
        {"longitude1", T::Double},   {"x1", T::Double},
        {"y1", T::Double},           {"latitude2", T::Double},
        {"longitude2", T::Double},   {"x2", T::Double},
        {"y2", T::Double},           {"latitude3", T::Single},
        {"longitude3", T::Single},   {"x3", T::Single},
        {"y3", T::Single},           {"latmin", T::Double},
        {"latmax", T::Double},       {"lonmin", T::Double},
        {"lonmax", T::Double},       {"maxx", T::Double},
        {"maxy", T::Double},         {"milelat", T::Double},
        {"milelon", T::Double},      {"Bottom_margin", T::Single},
        {"Top_margin", T::Single},   {"Left_margin", T::Single},
        {"Right_margin", T::Single}, {"Scale", T::Text, 15},
        {"Depth", T::Text, 15},      {"Revised", T::Text, 15},
        {"BSB", T::Boolean},         {"created", T::Date}},
       {}},
      {"Folders", {{"folder", T::Counter}, {"description", T::Text, 50}, {"created", T::Date}}, {"description"}},
      {"Folder charts", {{"folder", T::Long}, {"chart", T::Long}, {"created", T::Date}}, {}},
      {"Datums",
       {{"datum", T::Counter},
        {"ellipse", T::Long},
        {"description", T::Text, 25},
        {"x", T::Double},
        {"y", T::Double},
        {"z", T::Double}},
       {}},
      {"Ellipsoids",
       {{"ellipse", T::Counter}, {"description", T::Text, 50}, {"majoraxis", T::Double}, {"minoraxis", T::Double}},
       {}},
      {"Waypoints",
       {{"Waypoint", T::Counter},
        {"description", T::Text, 25},
        {"latitude", T::Double},
        {"longitude", T::Double},
        {"Type", T::Long},
        {"Group", T::Long},
        {"approachable", T::Boolean},
        {"proximity", T::Double},
        {"memo", T::Memo},
        {"Datum", T::Long},
        {"created", T::Date}},
       {"description"}},
      {"Waypoint types",
       {{"Type", T::Counter}, {"description", T::Text, 50}, {"Icon", T::Text}, {"created", T::Date}},
       {"description"}},
      {"Waypoint groups", {{"Group", T::Counter}, {"description", T::Text, 50}, {"created", T::Date}}, {"description"}},
      {"Routes", {{"route", T::Counter}, {"description", T::Text, 50}, {"created", T::Date}}, {"description"}},
      {"Route points", {{"route", T::Long}, {"Waypoint", T::Long}, {"created", T::Date}, {"Sequence", T::Counter}}, {}},
      {"Zones", {{"zone", T::Counter}, {"name", T::Text, 50}, {"created", T::Date}}, {"name"}},
      {"Zone points",
       {{"zone", T::Long},
        {"Point", T::Counter},
        {"latitude", T::Single},
        {"longitude", T::Single},
        {"Datum", T::Long}},
       {}},
      {"Tracks", {{"track", T::Counter}, {"description", T::Text}, {"created", T::Date}}, {}},
      {"Track data", {{"Track", T::Long}, {"date", T::Date}, {"latitude", T::Single}, {"longitude", T::Single}}, {}},
      {"Log",
       {{"Entry type", T::Long},
        {"date", T::Date},
        {"SOG", T::Single},
        {"COG", T::Single},
        {"speed", T::Single},
        {"course", T::Single},
        {"distance", T::Single},
        {"temperature", T::Single},
        {"depth", T::Single},
        {"pressure", T::Single},
        {"wind direction", T::Single},
        {"wind speed", T::Single},
        {"latitude", T::Single},
        {"longitude", T::Single},
        {"position", T::Text},
        {"position lat", T::Single},
        {"position lon", T::Single},
        {"memo", T::Memo}},
       {}},
      {"Log entry types",
       {{"Entry type", T::Counter}, {"description", T::Text, 50}, {"created", T::Date}},
       {"description"}},
      {"Telephone",
       {{"Nr", T::Counter},
        {"Name", T::Text, 50},
        {"Telephone", T::Text, 50},
        {"Dial string", T::Text, 50},
        {"Init string", T::Text, 50},
        {"Latitude", T::Single},
        {"Longitude", T::Single},
        {"Last updated", T::Date},
        {"Created", T::Date}},
       {}},
      {"Ships",
       {{"name", T::Text, 50},
        {"telephone", T::Text},
        {"latitude", T::Single},
        {"longitude", T::Single},
        {"course", T::Single},
        {"speed", T::Single},
        {"wind direction", T::Single},
        {"wind speed", T::Single},
        {"Last updated", T::Date},
        {"created", T::Date}},
       {"name"}},
  };
  return tabs;
}

// What a file of an older version lacks, by the steps that add it.
inline bool PresentAt(const QString& table, const QString& col, int version) {
  // Case is ignored because the list itself mixes spellings, such as "Datum" in Waypoints and
  // "datum" in Charts.
  auto is = [&](const char* t, const char* c) {
    return table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0 &&
           col.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
  };
  // The number compared with is the first version that has the column: rd is missing at 4 and
  // there from 5 on.
  if (version < 5 && is("System", "rd")) return false;
  if (version < 6 && is("System", "grid")) return false;
  // Version 8 is also where BuildOldMainDatabase starts to create the relations, which need these
  // two columns to exist.
  if (version < 8 && (is("Waypoints", "Datum") || is("Zone points", "Datum"))) return false;
  // A version 8 file lacks all four margins, a version 9 file has them.
  for (const char* c : {"Bottom_margin", "Top_margin", "Left_margin", "Right_margin"})
    if (version < 9 && is("Charts", c)) return false;
  for (const char* c : {"latitude3", "longitude3", "x3", "y3"})
    if (version < 10 && is("Charts", c)) return false;
  for (const char* c : {"Scale", "Depth", "Revised"})
    if (version < 11 && is("Charts", c)) return false;
  // At 12 the builder adds Zoom to Charts, so a version 12 file has that flag and not BSB.
  if (version < 13 && is("Charts", "BSB")) return false;
  // Whatever is not named above counts as present in each version. Telephone's columns do too, as
  // the builder leaves out that table as a whole.
  return true;
}

// A main database of `version` (4..12) as the upgrade descriptions imply it was: the
// columns each step adds are missing, "Grid distance" is a plain number before 7, the
// Charts flag is "Zoom" at 12, Telephone comes with 5, the relations and the key-0 rows
// with 8. Holds the Version row only.
inline std::shared_ptr<jet::Database> BuildOldMainDatabase(const QString& path, int version) {
  auto db = jet::Database::Create(path);
  for (const Tab& t : Schema13()) {
    // PresentAt judges single columns only, so a table that is missing altogether has to be
    // skipped here.
    if (version < 5 && QLatin1String(t.name) == QLatin1String("Telephone")) continue;
    jet::TableDef def;
    def.name = QString::fromUtf8(t.name);
    for (const Col& c : t.cols) {
      if (!PresentAt(def.name, QString::fromUtf8(c.name), version)) continue;
      // An open Text size becomes 255, while a fixed one is kept: Waypoints.description gets 25,
      // System.units gets 255.
      jet::FieldDef f(QString::fromUtf8(c.name), c.type, c.size ? c.size : (c.type == jet::FieldType::Text ? 255 : 0));
      // The list gives this column as Single, the type it has from 7 on. A version 6 file gets
      // Double, which leaves the upgrade a type to change and not just a column to add.
      if (version < 7 && def.name == QLatin1String("System") && f.name == QLatin1String("Grid distance"))
        f.type = jet::FieldType::Double;
      def.fields.append(f);
      // The automatic number is the table's primary key. Tables without a Counter column, such as
      // Version or Folder charts, get no primary key.
      if (c.type == jet::FieldType::Counter) {
        jet::IndexDef pk;
        pk.name = QStringLiteral("PrimaryKey");
        pk.fields = {f.name};
        pk.primary = true;
        def.indexes.append(pk);
      }
    }
    // Only a version 12 file has this column. It is appended after the listed ones, so it comes
    // last in Charts.
    if (version == 12 && def.name == QLatin1String("Charts"))
      def.fields.append(jet::FieldDef(QStringLiteral("Zoom"), jet::FieldType::Boolean));
    for (const char* u : t.unique) {
      jet::IndexDef ix;
      ix.name = QString::fromUtf8(u);
      ix.fields = {ix.name};
      ix.unique = true;
      def.indexes.append(ix);
    }
    db->CreateTable(def);
  }
  // This runs after the loop because a relation can only join tables that already exist.
  if (version >= 8) {
    for (const char* foreign : {"Waypoints", "Zone points"}) {
      jet::RelationDef r;
      // The relation from Waypoints is named "Datum" and the one from Zone points "Zone datum", so
      // the two names differ although both join on the Datum column.
      r.name =
          QLatin1String(foreign) == QLatin1String("Waypoints") ? QStringLiteral("Datum") : QStringLiteral("Zone datum");
      r.table = QStringLiteral("Datums");
      r.foreignTable = QString::fromUtf8(foreign);
      r.fields = {{QStringLiteral("Datum"), QStringLiteral("Datum")}};
      // With this set, a changed datum number in Datums is carried into the rows that refer to it.
      r.cascadeUpdate = true;
      db->CreateRelation(r);
    }
    // Ellipse 0 goes in before datum 0, which names it. Both keys are Counter columns and are
    // given an explicit 0 in place of the next automatic number, so that a waypoint or zone point
    // with datum 0 has a row to refer to.
    db->ExecuteNative(QStringLiteral(
        "INSERT INTO Ellipsoids (ellipse, description, majoraxis, minoraxis) VALUES (0, 'Default', 0, 0)"));
    db->ExecuteNative(
        QStringLiteral("INSERT INTO Datums (datum, ellipse, description, x, y, z) VALUES (0, 0, 'Default', 0, 0, 0)"));
  }
  // The number is stored as given, so the columns and the recorded version agree only because both
  // come from the same argument.
  db->ExecuteNative(QStringLiteral("INSERT INTO Version (Id, version) VALUES (1, ?1)"), {version});
  // The database is returned open. The caller has to release it before opening the file afresh if
  // the test depends on a closed file.
  return db;
}

// Checks the layout of schema 13: tables, columns (names without regard to case when
// `exactCase` is false, as upgrades may write them), kinds, fixed text sizes, primary keys
// on the automatic numbers, unique indexes, Telephone's "PrimaryKey" and the relations.
void ExpectLayout13(jet::Database& db, bool exactCase);

// `sqlite3 <file> "PRAGMA integrity_check" "PRAGMA foreign_key_check"`: "ok" and nothing else.
inline QString IntegrityReport(const QString& path) {
  // The sqlite3 program must be on the search path. The arguments go as a list without a shell, so
  // a path with spaces needs no quoting.
  QProcess p;
  p.start(QStringLiteral("sqlite3"),
          {path, QStringLiteral("PRAGMA integrity_check"), QStringLiteral("PRAGMA foreign_key_check")});
  // Waits at most 30 seconds. If sqlite3 cannot be started, both outputs are empty and the result
  // is an empty string, which does not equal "ok".
  p.waitForFinished(30000);
  // integrity_check prints "ok" for a sound file and foreign_key_check prints a row only for a
  // broken reference. Error output is joined on, so any complaint also makes the text differ from
  // "ok".
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

}  // namespace bw::test
