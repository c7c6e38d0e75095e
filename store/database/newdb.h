#pragma once
// Creating an empty main database in a file of the user's choice.
#include <QString>

namespace bw::jet {
class Database;
}

namespace bw {

// Menu item m_cdb: asks for a file, then builds it from the open main database.
void newdb();

// The file itself: every table, index, relation and cascade of `source` and the rows of
// Version, Ellipsoids and Datums. Built under a temporary name beside `path` and renamed
// at the end, so a failure leaves neither a partial file nor a lost old one; throws the
// failure. `path` must not be the file of `source`.
void CreateDatabaseFrom(jet::Database& source, const QString& path);

}  // namespace bw
