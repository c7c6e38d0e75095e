#pragma once
// The datums as the import windows list them: every row of Datums in description order.
#include <QString>
#include <vector>

namespace bw::jet {
class Database;
}

namespace bw::bsbimport {

struct DatumEntry {
  QString Description;
  int DatumId = 0;
};

// "Select Datum, Description from Datums order by description"; empty without a database.
std::vector<DatumEntry> ReadDatumList(jet::Database* db);
// The position the lists start on: the "WGS-84" row, else the first (0; -1 when empty).
int DefaultDatumIndex(const std::vector<DatumEntry>& list);
// The position of a datum key; -1 when absent.
int DatumIndexOf(const std::vector<DatumEntry>& list, int datum);

}  // namespace bw::bsbimport
