// Builds the delivered template database GPS_INS.MDB: schema 13 and its reference rows.
// Run by the build; the program folder receives the file on a new installation.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "platform/jet/database.h"
#include "store/database/schema.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bw_makedb <output file>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString temp = out + QStringLiteral(".building");
  bw::jet::Database::RemoveFiles(temp);
  try {
    {
      auto db = bw::jet::Database::Create(temp);
      bw::database::CreateMainSchema(*db);
      bw::database::InsertDeliveredRows(*db);
      db->ExecuteNative(QStringLiteral("PRAGMA journal_mode=DELETE"));  // one file to ship
      db->Close();
    }
    QFile::remove(out);
    if (!QFile::rename(temp, out)) {
      std::fprintf(stderr, "bw_makedb: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const bw::jet::Error& e) {
    std::fprintf(stderr, "bw_makedb: %s\n", e.what());
    bw::jet::Database::RemoveFiles(temp);
    return 1;
  }
  return 0;
}
