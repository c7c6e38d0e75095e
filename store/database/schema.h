#pragma once
// The layout of the main database (schema version 13) and of the information database
// (version 3), with the rows a new main database is delivered with.
#include <QList>
#include <QString>

#include "platform/jet/schema.h"

namespace bw::jet {
class Database;
}

namespace bw::database {

inline constexpr int kSchemaVersion = 13;
inline constexpr int kOldestSchemaVersion = 4;
inline constexpr int kInfoVersion = 3;
inline constexpr int kWgs84Ellipsoid = 39;

// The twenty tables of schema 13, in creation order, with their keys and unique indexes.
QList<jet::TableDef> MainTables();
// The relations "Datum" and "Zone datum".
QList<jet::RelationDef> MainRelations();

// The width in characters of a text column of schema 13 (255 for one the layout leaves
// open), so that a field the user types into holds what the column holds; 0 when the
// table or column is not one of them.
int MainTextWidth(const QString& table, const QString& column);

// Creates every table, index and relation of schema 13 in an empty database, and the
// cascade deletes.
void CreateMainSchema(jet::Database& db);
// Deleting a route, a track or a folder takes its route points, track points or folder
// memberships with it. Safe to run on any main database of version 13.
void EnsureCascadeDeletes(jet::Database& db);
// Version 13 (row Id 1), the ellipsoids and the datums, keys as delivered.
void InsertDeliveredRows(jet::Database& db);

// The two tables of an information database, columns in their order, the primary index
// "PrimaryKey" on Info.
QList<jet::TableDef> InfoTables();

// The delivered reference rows: NIMA TR8350.2 three-parameter shifts to WGS-84 (as
// tabulated by GPSBabel) and the reference ellipsoids of those datums and of PROJ's list.
struct EllipsoidRow {
  int key;
  const char* description;
  double majoraxis;
  double minoraxis;
};
struct DatumRow {
  int key;
  const char* description;
  int ellipse;
  double x, y, z;
};
const QList<EllipsoidRow>& DeliveredEllipsoids();
const QList<DatumRow>& DeliveredDatums();

}  // namespace bw::database
