#pragma once
// A fresh main database of the current schema, open as shared().db.MainDb, with a
// recording message sink, for the waypoint windows' tests.
#include <QDir>
#include <QLocale>
#include <memory>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/numbers.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {

struct NavDatabase {
  ScopedHome home;
  ui::ScopedRecordingSink sink;
  std::shared_ptr<jet::Database> db;

  NavDatabase() {
    resetShared();
    // As at start-up: the windows show and read numbers in the locale's form (the
    // comma-locale reruns of these tests run under nl_NL and de_DE).
    GetLocaleSeparators();
    shared().settings.Units = QStringLiteral("Nm");
    shared().settings.UnitFactor = 1;
    QDir().mkpath(home.programFolder());
    db = jet::Database::Create(QDir(home.programFolder()).filePath(QStringLiteral("gps.mdb")));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    shared().db.MainDb = db;
  }
  ~NavDatabase() {
    auto& d = shared().db;
    if (d.WaypointRs) d.WaypointRs->Close();
    if (d.RoutePointRs) d.RoutePointRs->Close();
    d.WaypointRs.reset();
    d.RoutePointRs.reset();
    d.MainDb.reset();
    db->Close();
    resetShared();
  }

  long count(const QString& sql) {
    const auto rows = db->QueryNative(sql);
    return rows.isEmpty() ? 0 : static_cast<long>(rows.first().first().toLong());
  }
  QList<jet::Value> row(const QString& sql) {
    const auto rows = db->QueryNative(sql);
    return rows.isEmpty() ? QList<jet::Value>() : rows.first();
  }
  long addType(const QString& d) {
    db->ExecuteNative(QStringLiteral("INSERT INTO \"Waypoint types\" (description, Icon) VALUES (?1, ' ')"), {d});
    return count(QStringLiteral("SELECT max(Type) FROM \"Waypoint types\""));
  }
  long addGroup(const QString& d) {
    db->ExecuteNative(QStringLiteral("INSERT INTO \"Waypoint groups\" (description) VALUES (?1)"), {d});
    return count(QStringLiteral("SELECT max(\"Group\") FROM \"Waypoint groups\""));
  }
  void addWaypoint(const QString& d, double lat, double lon, long type = 0, long group = 0, double prox = 0) {
    db->ExecuteNative(
        QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, Type, \"Group\", "
                       "approachable, proximity, Datum) VALUES (?1, ?2, ?3, ?4, ?5, -1, ?6, 0)"),
        {d, lat, lon, type ? jet::Value(type) : jet::Value(), group ? jet::Value(group) : jet::Value(), prox});
  }
};

// A number as the user sees it: the C-form text with the locale's own decimal point.
inline QString Shown(const char* cForm) {
  return QString::fromUtf8(cForm).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

}  // namespace bw::test
