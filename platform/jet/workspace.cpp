/*
 * Opens databases and spreads transaction calls over those still open. The list holds weak
 * pointers, so callers own the databases; Live drops closed or released ones before each
 * transaction call.
 */
#include "platform/jet/workspace.h"

namespace bw::jet {

QList<std::shared_ptr<Database>> Workspace::Live() {
  QList<std::shared_ptr<Database>> live;
  QList<std::weak_ptr<Database>> keep;
  for (const auto& w : databases_)
    if (auto db = w.lock(); db && db->IsOpen()) live << db, keep << w;
  databases_ = keep;
  return live;
}

std::shared_ptr<Database> Workspace::OpenDatabase(const QString& path) {
  auto db = Database::Open(path);
  databases_ << db;
  return db;
}

std::shared_ptr<Database> Workspace::CreateDatabase(const QString& path) {
  auto db = Database::Create(path);
  databases_ << db;
  return db;
}

void Workspace::BeginTrans() {
  // With no open database this does nothing, whereas CommitTrans and Rollback raise NoTransaction.
  for (const auto& db : Live()) db->BeginTrans();
}

void Workspace::CommitTrans() {
  const auto live = Live();
  if (live.isEmpty()) Raise(err::NoTransaction);
  for (const auto& db : live) db->CommitTrans();
}

void Workspace::Rollback() {
  const auto live = Live();
  if (live.isEmpty()) Raise(err::NoTransaction);
  for (const auto& db : live) db->Rollback();
}

}  // namespace bw::jet
