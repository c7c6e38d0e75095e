#pragma once
// The open main database and its long-lived recordsets. Owned by store/ (database).
#include <QString>
#include <memory>

namespace bw {

namespace jet {
class Database;
class Recordset;
}  // namespace jet

struct DatabaseState {
  std::shared_ptr<jet::Database> MainDb;
  std::shared_ptr<jet::Recordset> DatumRs, TargetDatumRs, EllipsoidRs;
  QString InfoDbPath;  // folder of the open information database, with its final separator
};

}  // namespace bw
