#pragma once
// The session in which databases are opened. The engine kept accounts per workspace; a
// SQLite file has none, so a workspace only remembers the user name it was opened for
// (never a password) and spans its open databases with its transactions.
#include <QList>
#include <QString>
#include <memory>

#include "platform/jet/database.h"

namespace bw::jet {

class Workspace {
 public:
  explicit Workspace(QString userName = QString()) : userName_(std::move(userName)) {}

  QString UserName() const { return userName_; }

  std::shared_ptr<Database> OpenDatabase(const QString& path);
  std::shared_ptr<Database> CreateDatabase(const QString& path);

  // On every database of this workspace that is still open.
  void BeginTrans();
  void CommitTrans();
  void Rollback();

 private:
  QList<std::shared_ptr<Database>> Live();

  QString userName_;
  QList<std::weak_ptr<Database>> databases_;
};

}  // namespace bw::jet
