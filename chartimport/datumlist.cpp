/*
 * Loads the datum table into a list and finds positions in it by name or key; a position counts
 * from 0 and holds only for lists in the same order.
 */
#include "chartimport/datumlist.h"

#include "platform/jet/database.h"

namespace bw::bsbimport {

std::vector<DatumEntry> ReadDatumList(jet::Database* db) {
  std::vector<DatumEntry> list;
  if (!db || !db->IsOpen()) return list;
  // The query gives the key first and DatumEntry takes it second, hence value(1) before value(0).
  for (const auto& row : db->QueryNative(QStringLiteral("SELECT datum, description FROM Datums ORDER BY description")))
    list.push_back({row.value(1).toString(), int(row.value(0).toLong())});
  return list;
}

int DefaultDatumIndex(const std::vector<DatumEntry>& list) {
  if (list.empty()) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Description.compare(QLatin1String("WGS-84"), Qt::CaseInsensitive) == 0) return int(i);
  return 0;
}

int DatumIndexOf(const std::vector<DatumEntry>& list, int datum) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].DatumId == datum) return int(i);
  return -1;
}

}  // namespace bw::bsbimport
