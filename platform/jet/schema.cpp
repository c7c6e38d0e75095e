/*
 * Finds a table's column by name, ignoring case; the pointer returned points into the table's own
 * list.
 */
#include "platform/jet/schema.h"

namespace bw::jet {

const FieldDef* TableDef::field(const QString& fieldName) const {
  for (const FieldDef& f : fields)
    if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

}  // namespace bw::jet
