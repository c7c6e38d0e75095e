#pragma once
// Table, column, index and relation definitions of the database layer.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace bw::jet {

enum class FieldType {
  Boolean,  // stored -1 / 0
  Byte,     // 0..255
  Integer,  // 16 bits
  Long,     // 32 bits
  Currency,
  Single,  // kept at single precision
  Double,
  Date,  // day number, see value.h
  Binary,
  Text,     // at most `size` characters
  Memo,     // text of any length
  Counter,  // 32-bit automatic number, the table's primary key
};

struct FieldDef {
  QString name;
  FieldType type = FieldType::Text;
  int size = 0;           // characters, for Text (0: 255)
  bool required = false;  // no Null
  QString defaultValue;   // an expression in the engine's dialect, e.g. "0" or "\" \""

  FieldDef() = default;
  FieldDef(QString n, FieldType t, int s = 0) : name(std::move(n)), type(t), size(s) {}
  bool isAutoNumber() const { return type == FieldType::Counter; }
};

struct IndexDef {
  QString name;
  QStringList fields;
  bool primary = false;
  bool unique = false;
  bool required = false;
};

// A relation from the primary table's key to the foreign table's column(s). Cascading
// update changes the foreign rows' values with the key; cascading delete deletes them.
struct RelationDef {
  QString name;
  QString table;                          // referenced (primary) table
  QString foreignTable;                   // referencing table
  QList<QPair<QString, QString>> fields;  // (field of table, field of foreign table)
  bool cascadeUpdate = false;
  bool cascadeDelete = false;
};

struct TableDef {
  QString name;
  QList<FieldDef> fields;
  QList<IndexDef> indexes;

  const FieldDef* field(const QString& fieldName) const;
};

}  // namespace bw::jet
