/*
 * Builds a gps.mdb for one test, hooks it into the state behind shared() and unhooks it again when
 * the test ends. Since that state is shared, two of these objects must not be alive at once: the
 * second would replace the first one's recordsets. The query helpers go straight to db, not
 * through the recordsets.
 */
#pragma once
// A fresh main database of the current schema (with its delivered datums), open as
// shared().db.MainDb with the datum recordsets the conversion uses, and a recording
// message sink.
#include <QDir>
#include <memory>

#include "exchange/receivedstore.h"
#include "exchange/downloadlink.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {

// The delivered Datums rows the tests name.
constexpr int32_t kWgs84 = 116;
constexpr int32_t kEuropean1950 = 37;

struct ExchangeDatabase {
  // Declared before db and so destroyed after it.
  ScopedHome home;
  ui::ScopedRecordingSink sink;
  std::shared_ptr<jet::Database> db;

  ExchangeDatabase() {
    resetShared();
    exchange::resetDownloadLink();
    exchange::SetTransferProgress(nullptr);
    QDir().mkpath(home.programFolder());
    db = jet::Database::Create(QDir(home.programFolder()).filePath(QStringLiteral("gps.mdb")));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    auto& d = shared().db;
    d.MainDb = db;
    d.DatumRs = db->OpenRecordset(QStringLiteral("Datums"));
    // A second recordset on the same table, so source and target datum can stand on different
    // rows.
    d.TargetDatumRs = db->OpenRecordset(QStringLiteral("Datums"));
    d.EllipsoidRs = db->OpenRecordset(QStringLiteral("Ellipsoids"));
  }
  ~ExchangeDatabase() {
    auto& d = shared().db;
    // The recordsets are closed while their database is still open; a test may have reset one,
    // hence the null check.
    for (auto* rs : {&d.DatumRs, &d.TargetDatumRs, &d.EllipsoidRs})
      if (*rs) (*rs)->Close();
    d.DatumRs.reset();
    d.TargetDatumRs.reset();
    d.EllipsoidRs.reset();
    d.MainDb.reset();
    db->Close();
    exchange::SetTransferProgress(nullptr);
    exchange::resetDownloadLink();
    resetShared();
  }

  // First column of the first row; no rows also give 0.
  long long count(const QString& sql, const QList<jet::Value>& params = {}) {
    const auto rows = db->QueryNative(sql, params);
    return rows.isEmpty() ? 0 : rows.first().first().toLong();
  }
  QList<jet::Value> row(const QString& sql, const QList<jet::Value>& params = {}) {
    const auto rows = db->QueryNative(sql, params);
    return rows.isEmpty() ? QList<jet::Value>() : rows.first();
  }
  int32_t addType(const QString& d) {
    db->ExecuteNative(QStringLiteral("INSERT INTO \"Waypoint types\" (description, Icon) VALUES (?1, ' ')"), {d});
    // The key is read back as the highest Type, so this relies on new keys being larger than
    // existing ones.
    return int32_t(count(QStringLiteral("SELECT max(Type) FROM \"Waypoint types\"")));
  }
  int32_t addGroup(const QString& d) {
    db->ExecuteNative(QStringLiteral("INSERT INTO \"Waypoint groups\" (description) VALUES (?1)"), {d});
    return int32_t(count(QStringLiteral("SELECT max(\"Group\") FROM \"Waypoint groups\"")));
  }
};

}  // namespace bw::test
