/*
 * Describes the tables, indexes and relations of the main and the information database as data,
 * and turns the main description into real tables. Small builders make the columns and indexes,
 * MainTables and MainRelations assemble them, and CreateMainSchema creates what they list, cascade
 * triggers included. InsertDeliveredRows comes after CreateMainSchema, since it fills tables that
 * must exist by then. MainTextWidth answers from the same table list, so input widths follow the
 * layout without a second list to maintain. MainTables, MainRelations and InfoTables build their
 * lists anew on each call.
 */
#include "store/database/schema.h"

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

namespace bw::database {

namespace {

using jet::FieldDef;
using jet::FieldType;
using jet::IndexDef;
using jet::TableDef;

constexpr int kUnsizedText = 255;  // text columns whose length the layout leaves open

// Puts 255 in for a text column given no size: F("units", Text) becomes 255 wide, while F("Scale",
// Text, 15) stays at 15. Other types pass their size on unchanged, which is 0 unless one is given.
FieldDef F(const char* name, FieldType type, int size = 0) {
  return FieldDef(QString::fromUtf8(name), type, type == FieldType::Text && size == 0 ? kUnsizedText : size);
}

// Sets unique and required along with primary, so the key column can neither repeat nor stay
// empty.
IndexDef Primary(const char* field, const char* name = "PrimaryKey") {
  IndexDef ix;
  ix.name = QString::fromUtf8(name);
  ix.fields = {QString::fromUtf8(field)};
  ix.primary = ix.unique = ix.required = true;
  return ix;
}

// Names the index after its column and leaves primary and required at their defaults, so it asks
// only that values do not repeat.
IndexDef Unique(const char* field) {
  IndexDef ix;
  ix.name = QString::fromUtf8(field);
  ix.fields = {QString::fromUtf8(field)};
  ix.unique = true;
  return ix;
}

// Short names that keep the column lists readable. Int32 and Int16 show the real widths, as Jet's
// Long has 32 bits and its Integer 16.
constexpr FieldType Auto = FieldType::Counter;
constexpr FieldType Int32 = FieldType::Long;
constexpr FieldType Int16 = FieldType::Integer;
constexpr FieldType Single = FieldType::Single;
constexpr FieldType Number = FieldType::Double;
constexpr FieldType YesNo = FieldType::Boolean;
constexpr FieldType Date = FieldType::Date;
constexpr FieldType Text = FieldType::Text;
constexpr FieldType Memo = FieldType::Memo;

}  // namespace

// This is the layout a new file gets, while an older file reaches it through the conv steps. A
// changed column therefore needs a change here, a new step and a higher kSchemaVersion together,
// or new and upgraded files will differ.
QList<TableDef> MainTables() {
  QList<TableDef> t;
  // No index guards this table. Its row is found by Id 1, which InsertDeliveredRows writes and
  // ReadSchemaVersion looks for.
  t << TableDef{"Version", {F("Id", Int32), F("version", Int16), F("Date last used", Date)}, {}};
  // The flags utm, rd and ngr stay in the layout beside the number in grid, which conv5to6 derives
  // from them in older files.
  t << TableDef{"System",
                {F("ID", Int32),
                 F("grid", Int16),
                 F("utm", YesNo),
                 F("rd", YesNo),
                 F("ngr", YesNo),
                 F("ellipse", Int32),
                 F("Track interval", Int16),
                 F("Test interval", Int16),
                 F("units", Text),
                 F("speed", Single),
                 F("variation", Single),
                 F("Local time", Int16),
                 F("Grid distance", Single),
                 F("Start log", YesNo),
                 F("folder", Int32),
                 F("Folder name", Text),
                 F("GPS datum", Int32),
                 F("latitude", Single),
                 F("longitude", Single),
                 F("cursor", YesNo),
                 F("Icon", Text),
                 F("Positioning", YesNo),
                 F("Log interval", Int16)},
                {}};
  // The third calibration point is Single although the first two are Double, the same type
  // conv9to10 gives it in an upgraded file. Scale, Depth and Revised are 15 wide here and in
  // conv10to11.
  t << TableDef{
      "Charts",
      {F("chart", Auto),          F("description", Text, 50), F("bitmap", Text),       F("mercator", YesNo),
       F("datum", Int32),         F("latitude1", Number),     F("longitude1", Number), F("x1", Number),
       F("y1", Number),           F("latitude2", Number),     F("longitude2", Number), F("x2", Number),
       F("y2", Number),           F("latitude3", Single),     F("longitude3", Single), F("x3", Single),
       F("y3", Single),           F("latmin", Number),        F("latmax", Number),     F("lonmin", Number),
       F("lonmax", Number),       F("maxx", Number),          F("maxy", Number),       F("milelat", Number),
       F("milelon", Number),      F("Bottom_margin", Single), F("Top_margin", Single), F("Left_margin", Single),
       F("Right_margin", Single), F("Scale", Text, 15),       F("Depth", Text, 15),    F("Revised", Text, 15),
       F("BSB", YesNo),           F("created", Date)},
      {Primary("chart")}};
  t << TableDef{"Folders",
                {F("folder", Auto), F("description", Text, 50), F("created", Date)},
                {Primary("folder"), Unique("description")}};
  // Without a key or unique index, the layout itself does not stop the same chart from being
  // entered twice in one folder.
  t << TableDef{"Folder charts", {F("folder", Int32), F("chart", Int32), F("created", Date)}, {}};
  t << TableDef{"Ellipsoids",
                {F("ellipse", Auto), F("description", Text, 50), F("majoraxis", Number), F("minoraxis", Number)},
                {Primary("ellipse")}};
  t << TableDef{"Datums",
                {F("datum", Auto), F("ellipse", Int32), F("description", Text, 25), F("x", Number), F("y", Number),
                 F("z", Number)},
                {Primary("datum")}};
  t << TableDef{"Waypoints",
                {F("Waypoint", Auto), F("description", Text, 25), F("latitude", Number), F("longitude", Number),
                 F("Type", Int32), F("Group", Int32), F("approachable", YesNo), F("proximity", Number), F("memo", Memo),
                 F("Datum", Int32), F("created", Date)},
                {Primary("Waypoint"), Unique("description")}};
  t << TableDef{"Waypoint types",
                {F("Type", Auto), F("description", Text, 50), F("Icon", Text), F("created", Date)},
                {Primary("Type"), Unique("description")}};
  t << TableDef{"Waypoint groups",
                {F("Group", Auto), F("description", Text, 50), F("created", Date)},
                {Primary("Group"), Unique("description")}};
  t << TableDef{"Routes",
                {F("route", Auto), F("description", Text, 50), F("created", Date)},
                {Primary("route"), Unique("description")}};
  // Neither route nor Waypoint is unique, so a route can pass the same waypoint twice. The counter
  // Sequence is what tells such rows apart.
  t << TableDef{"Route points",
                {F("route", Int32), F("Waypoint", Int32), F("created", Date), F("Sequence", Auto)},
                {Primary("Sequence")}};
  t << TableDef{"Zones", {F("zone", Auto), F("name", Text, 50), F("created", Date)}, {Primary("zone"), Unique("name")}};
  t << TableDef{"Zone points",
                {F("zone", Int32), F("Point", Auto), F("latitude", Single), F("longitude", Single), F("Datum", Int32)},
                {Primary("Point")}};
  // Unlike routes, tracks have no unique index on the description, so two tracks may share one and
  // are told apart by number.
  t << TableDef{"Tracks", {F("track", Auto), F("description", Text), F("created", Date)}, {Primary("track")}};
  t << TableDef{"Track data", {F("Track", Int32), F("date", Date), F("latitude", Single), F("longitude", Single)}, {}};
  t << TableDef{
      "Log",
      {F("Entry type", Int32), F("date", Date), F("SOG", Single), F("COG", Single), F("speed", Single),
       F("course", Single), F("distance", Single), F("temperature", Single), F("depth", Single), F("pressure", Single),
       F("wind direction", Single), F("wind speed", Single), F("latitude", Single), F("longitude", Single),
       F("position", Text), F("position lat", Single), F("position lon", Single), F("memo", Memo)},
      {}};
  t << TableDef{"Log entry types",
                {F("Entry type", Auto), F("description", Text, 50), F("created", Date)},
                {Primary("Entry type"), Unique("description")}};
  t << TableDef{"Telephone",
                {F("Nr", Auto), F("Name", Text, 50), F("Telephone", Text, 50), F("Dial string", Text, 50),
                 F("Init string", Text, 50), F("Latitude", Single), F("Longitude", Single), F("Last updated", Date),
                 F("Created", Date)},
                {Primary("Nr")}};
  // A ship has no number of its own; the unique name is the only index that identifies a row.
  t << TableDef{"Ships",
                {F("name", Text, 50), F("telephone", Text), F("latitude", Single), F("longitude", Single),
                 F("course", Single), F("speed", Single), F("wind direction", Single), F("wind speed", Single),
                 F("Last updated", Date), F("created", Date)},
                {Unique("name")}};
  return t;
}

// conv7to8 creates these same relations in a version 7 file. A relation added here must therefore
// fit the tables as they are at that step, or that upgrade fails.
QList<jet::RelationDef> MainRelations() {
  QList<jet::RelationDef> r;
  for (const char* foreign : {"Waypoints", "Zone points"}) {
    jet::RelationDef rel;
    // Both relations join Datum to Datums, so each needs a name of its own: Waypoints gets "Datum"
    // and Zone points gets "Zone datum".
    rel.name = QString::fromUtf8(foreign) == QLatin1String("Waypoints") ? QStringLiteral("Datum")
                                                                        : QStringLiteral("Zone datum");
    rel.table = QStringLiteral("Datums");
    rel.foreignTable = QString::fromUtf8(foreign);
    rel.fields = {{QStringLiteral("Datum"), QStringLiteral("Datum")}};
    // When a key in Datums changes, the points that use it follow instead of being left with the
    // old number.
    rel.cascadeUpdate = true;
    r << rel;
  }
  return r;
}

// The table name matches in any case. "charts" with "Scale" gives 15, "System" with "units" gives
// 255 because F filled it in, and "Waypoints" with "latitude" gives 0 because it is not text.
int MainTextWidth(const QString& table, const QString& column) {
  for (const jet::TableDef& t : MainTables()) {
    if (t.name.compare(table, Qt::CaseInsensitive) != 0) continue;
    const jet::FieldDef* f = t.field(column);
    if (!f || (f->type != FieldType::Text)) return 0;
    return f->size > 0 ? f->size : kUnsizedText;
  }
  return 0;
}

// Everything happens in one transaction, so an error in any statement leaves the database as empty
// as it was, and the caller receives that error.
void CreateMainSchema(jet::Database& db) {
  db.BeginTrans();
  try {
    // Tables come first because a relation needs both of its tables, and the triggers skip tables
    // they do not find.
    for (const TableDef& t : MainTables()) db.CreateTable(t);
    for (const jet::RelationDef& r : MainRelations()) db.CreateRelation(r);
    EnsureCascadeDeletes(db);
    db.CommitTrans();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// Installs one SQLite trigger for each parent and child pair, zones with their points included. IF
// NOT EXISTS makes a repeated call harmless, but it also keeps a trigger already stored under that
// name, so editing a pair here does not alter files that have it.
void EnsureCascadeDeletes(jet::Database& db) {
  struct Cascade {
    const char* name;
    const char* parent;
    const char* key;
    const char* child;
    const char* column;
  };
  // Key is the parent's column and column the child's; they are listed apart because their
  // spelling may differ, as with "track" and "Track".
  static const Cascade cascades[] = {
      {"Routes delete route points", "Routes", "route", "Route points", "route"},
      {"Tracks delete track data", "Tracks", "track", "Track data", "Track"},
      {"Folders delete folder charts", "Folders", "folder", "Folder charts", "folder"},
      {"Zones delete zone points", "Zones", "zone", "Zone points", "zone"},
  };
  for (const Cascade& c : cascades) {
    // SQLite cannot create a trigger on a missing parent, and one whose child is missing would
    // make deletes from the parent fail.
    if (!db.TableExists(QString::fromUtf8(c.parent)) || !db.TableExists(QString::fromUtf8(c.child))) continue;
    // Deleting the route numbered 7 thus runs a delete on Route points where route = 7. The names
    // go through a single arg call, which replaces all markers at once, so a percent sign in a
    // name could not be taken for a marker.
    db.ExecuteNative(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE "
                                    "%4 = OLD.%5; END")
                         .arg(jet::QuoteName(QString::fromUtf8(c.name)), jet::QuoteName(QString::fromUtf8(c.parent)),
                              jet::QuoteName(QString::fromUtf8(c.child)), jet::QuoteName(QString::fromUtf8(c.column)),
                              jet::QuoteName(QString::fromUtf8(c.key))));
  }
}

// The version, ellipsoids and datums go in together or not at all. It expects the tables without
// these rows, as a repeated key makes the insert fail and rolls everything back.
void InsertDeliveredRows(jet::Database& db) {
  db.BeginTrans();
  try {
    db.ExecuteNative(QStringLiteral("INSERT INTO Version (Id, version) VALUES (1, ?1)"), {kSchemaVersion});
    // Keys are written outright instead of being left to the counter, because each datum names its
    // ellipsoid by that number.
    for (const EllipsoidRow& e : DeliveredEllipsoids())
      db.ExecuteNative(
          QStringLiteral("INSERT INTO Ellipsoids (ellipse, description, majoraxis, minoraxis) VALUES (?1, ?2, ?3, ?4)"),
          {e.key, QString::fromUtf8(e.description), e.majoraxis, e.minoraxis});
    // The statement takes ellipse before description, the reverse of the order in DatumRow, so the
    // values must follow the statement and not the struct.
    for (const DatumRow& d : DeliveredDatums())
      db.ExecuteNative(
          QStringLiteral("INSERT INTO Datums (datum, ellipse, description, x, y, z) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
          {d.key, d.ellipse, QString::fromUtf8(d.description), d.x, d.y, d.z});
    db.CommitTrans();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// The Version table here shares only its name with the one in the main database: its Version
// column is text, and the number is held in dbVersion.
QList<TableDef> InfoTables() {
  QList<TableDef> t;
  t << TableDef{"Version",
                {F("Name", Text, 50), F("Version", Text, 50), F("Copyright", Text, 50), F("Area", Text, 50),
                 F("Icon", Text, 50), F("dbVersion", Int32)},
                {}};
  t << TableDef{"Info points",
                {F("Info", Auto), F("Name", Text, 50), F("File", Text, 100), F("Latitude", Single),
                 F("Longitude", Single), F("Icon", Text, 50), F("Chart", Text, 50), F("Created", Date)},
                {Primary("Info")}};
  return t;
}

}  // namespace bw::database
