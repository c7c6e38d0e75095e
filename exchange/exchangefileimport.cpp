#include "exchange/exchangefileimport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <exception>
#include <memory>
#include <optional>

#include "exchange/exchangefile.h"
#include "exchange/namedrows.h"
#include "navobjects/selections.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/value.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "store/files.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/magellan_texts.h"

namespace bw::exchange {

namespace {

ExchangeFilePicker& picker() {
  static ExchangeFilePicker p;
  return p;
}

// A file refused before anything of it is stored: why, in words.
struct Refused : std::exception {
  explicit Refused(QString why) : reason(std::move(why)) {}
  QString reason;
};

class Hourglass {
 public:
  Hourglass() {
    if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~Hourglass() {
    if (qApp) QApplication::restoreOverrideCursor();
  }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

std::shared_ptr<jet::Database> Db() {
  auto db = shared().db.MainDb;
  if (!db) throw jet::Error(jet::err::ObjectClosed, QStringLiteral("The database is not open"));
  return db;
}

// A file that is not there is told, before anything of the import is stored; it is not
// created. `trailing` receives the length of a last part too short to be a record.
QList<ExchangeRecord> ReadFile(const QString& path, int& trailing) {
  const QString local = paths::toLocalPath(path);
  if (const QFileInfo info(local); !info.exists() || info.isDir()) throw Refused(magellantexts::ExchangeFileMissing());
  QFile file(local);
  if (!file.open(QIODevice::ReadOnly)) throw Refused(magellantexts::ExchangeFileUnreadable(file.errorString()));
  const QByteArray contents = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw Refused(magellantexts::ExchangeFileUnreadable(file.errorString()));
  return ReadExchangeRecords(contents, &trailing);
}

// Every record of a waypoint file, checked before anything is stored: a file of another
// kind (a database, a text) is refused whole rather than half-way.
void CheckWaypointRecords(const QList<ExchangeRecord>& records) {
  bool waypoint = false;
  long n = 0;
  for (const ExchangeRecord& r : records) {
    ++n;
    const char16_t kind = r.kind.unicode();
    if (kind == u'A') {
      if (TrimmedText(r.text).isEmpty()) throw Refused(magellantexts::ExchangeWaypointWithoutName(n));
      if (!IsPosition(r)) throw Refused(magellantexts::ExchangeRecordOutOfRange(n));
      waypoint = true;
    } else if (kind == u'P' || (kind >= u'1' && kind <= u'5')) {
      // A proximity or memo line needs the waypoint it belongs to.
      if (!waypoint) throw Refused(magellantexts::ExchangeLineBeforeWaypoint(n));
      if (kind == u'P' && !IsProximity(r)) throw Refused(magellantexts::ExchangeRecordOutOfRange(n));
    }
  }
  if (!records.isEmpty() && !waypoint) throw Refused(magellantexts::ExchangeFileWithoutWaypoint());
}

// Every record of a route or track file is a position.
void CheckPositionRecords(const QList<ExchangeRecord>& records) {
  long n = 0;
  for (const ExchangeRecord& r : records)
    if (++n, !IsPosition(r)) throw Refused(magellantexts::ExchangeRecordOutOfRange(n));
}

// A file cut short (a copy broken off, a card pulled out) had more than its whole records:
// the import took those, and says what it could not take.
void TellCutTail(const QString& path, int records, int trailing) {
  if (trailing > 0) ui::ShowMessage(magellantexts::ExchangeFileCut(path, records, trailing), ui::Icon::Exclamation);
}

// The row of `table` whose description is `description`, added (created now, with an
// Icon of one blank for a waypoint type) when there is none; its key.
long long FindOrCreate(jet::Database& db, const QString& table, const QString& keyColumn, const QString& description,
                       bool withIcon) {
  if (const long long key = KeyOfName(db, table, keyColumn, description)) return key;
  db.ExecuteNative(withIcon ? QStringLiteral("INSERT INTO %1 (description, created, Icon) VALUES (?1, ?2, ' ')")
                                  .arg(jet::QuoteName(table))
                            : QStringLiteral("INSERT INTO %1 (description, created) VALUES (?1, ?2)")
                                  .arg(jet::QuoteName(table)),
                   {description, jet::Value::Now()});
  return LastInsertedKey(db);
}

// Column widths of the names the imports make.
constexpr int kDescriptionWidth = 50;  // Waypoint groups, Routes
constexpr int kTrackNameWidth = 255;   // Tracks

// A name made from a folder, fitted to its column: as it is when it fits, else "..." and
// the folder's end followed by a short digest of the whole folder, so that two long folders
// still give two names and the same folder always the same one.
QString FittedName(const QString& text, int width) {
  if (text.size() <= width) return text;
  const QString digest =
      QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(8).toUpper());
  const int tail = width - 3 - 1 - int(digest.size());
  return QStringLiteral("...") + text.right(tail) + QLatin1Char(' ') + digest;
}

// The names of what a route file gives: the route "<folder> <base>" and its waypoints
// "<base> <n>" for n = 2 .. count + 1, <base> being the file's name without its extension,
// cut so that every name fits its column. When the route or one of the waypoints has its
// name already, "<base>~2" is tried, then "~3" and so on, so every file can be imported.
struct RouteFileNames {
  QString route;
  QStringList waypoints;
};

RouteFileNames RouteFileNamesFor(jet::Database& db, const QString& path, long count) {
  QString base = RemoveExtension(GetFileNamePart(path)).trimmed();
  if (base.isEmpty()) base = GetFileNamePart(path).trimmed();
  const QString folder = GetDirectoryPart(path);
  const int digits = int(QString::number(count + 1).size());
  RouteFileNames names;
  const auto free = [&](const QString& prefix) {
    names.route = FittedName(folder, kDescriptionWidth - 1 - int(prefix.size())) + QLatin1Char(' ') + prefix;
    if (KeyOfName(db, QStringLiteral("Routes"), QStringLiteral("route"), names.route)) return false;
    names.waypoints.clear();
    for (long n = 1; n <= count; ++n) {
      names.waypoints << prefix + QLatin1Char(' ') + QString::number(n + 1);
      if (KeyOfName(db, QStringLiteral("Waypoints"), QStringLiteral("Waypoint"), names.waypoints.last())) return false;
    }
    return true;
  };
  if (!UniqueFittedName(base, navobjects::kDescriptionLength - 1 - digits, free))
    throw jet::Error(jet::err::DuplicateKey, QString());
  return names;
}

// The file and why nothing of it was stored.
void ShowFailure(const QString& path, const std::exception& e) {
  QString reason;
  if (const auto* refused = dynamic_cast<const Refused*>(&e))
    reason = refused->reason;
  else if (const auto* db = dynamic_cast<const jet::Error*>(&e))
    reason = FailureReason(*db);
  else
    reason = QString::fromUtf8(e.what());
  ui::ShowMessage(NothingImported(path, reason), ui::Icon::Exclamation);
}

// Reads and checks the file, then runs `store` on its records in one transaction: a file
// that is refused, or a failure while it is stored, leaves the database as it was, and
// the message names the file and why. A file cut short is imported in its whole records
// and the cut is told. True when the file was imported.
template <typename Store>
bool ImportFile(const QString& path, void (*check)(const QList<ExchangeRecord>&), Store store) {
  int trailing = 0;
  long count = 0;
  try {
    const std::shared_ptr<jet::Database> db = Db();
    const QList<ExchangeRecord> records = ReadFile(path, trailing);
    count = long(records.size());
    check(records);
    jet::InTransaction(*db, [&] { store(*db, records); });
  } catch (const std::exception& e) {
    ShowFailure(path, e);
    return false;
  }
  TellCutTail(path, int(count), trailing);
  return true;
}

}  // namespace

namespace {

// The waypoint of the last "A" record, written when the next one comes or the file ends: a
// new row, or the stored one of its name with its proximity and memo changed.
struct PendingWaypoint {
  long long key = 0;  // 0: a new row
  NewWaypoint row;
  bool changed = false;
};

void Write(jet::Database& db, const PendingWaypoint& w) {
  if (w.key == 0) {
    InsertWaypoint(db, w.row);
  } else if (w.changed) {
    db.ExecuteNative(
        QStringLiteral("UPDATE Waypoints SET proximity = ?1, approachable = ?2, memo = ?3 WHERE Waypoint = ?4"),
        {w.row.proximity, jet::Value(w.row.approachable), w.row.memo, jet::Value(w.key)});
  }
}

// The stored waypoint of this name opened for its proximity and memo lines.
PendingWaypoint Found(jet::Database& db, long long key) {
  PendingWaypoint w;
  w.key = key;
  const auto rows = db.QueryNative(
      QStringLiteral("SELECT proximity, approachable, memo FROM Waypoints WHERE Waypoint = ?1"), {jet::Value(key)});
  if (!rows.isEmpty()) {
    w.row.proximity = rows.first()[0].toDouble();
    w.row.approachable = rows.first()[1].toBool();
    w.row.memo = rows.first()[2].toString();
  }
  return w;
}

}  // namespace

bool ImportWaypointFile(const QString& path) {
  const bool done = ImportFile(path, &CheckWaypointRecords, [&](jet::Database& db, const QList<ExchangeRecord>& records) {
    const long long type =
        FindOrCreate(db, QStringLiteral("Waypoint types"), QStringLiteral("Type"), QStringLiteral("Imported"), true);
    const long long group = FindOrCreate(db, QStringLiteral("Waypoint groups"), QStringLiteral("Group"),
                                         FittedName(GetDirectoryPart(path), kDescriptionWidth), false);
    std::optional<PendingWaypoint> pending;
    for (const ExchangeRecord& r : records) {
      const char16_t kind = r.kind.unicode();
      if (kind == u'A') {
        if (pending) Write(db, *pending);
        const QString name = TrimmedText(r.text);
        if (const long long key = KeyOfName(db, QStringLiteral("Waypoints"), QStringLiteral("Waypoint"), name)) {
          pending = Found(db, key);
        } else {
          pending = PendingWaypoint{};
          pending->row = {.description = name,
                          .latitude = double(r.value1),
                          .longitude = double(r.value2),
                          .type = jet::Value(type),
                          .group = jet::Value(group),
                          .datum = jet::Value(long(shared().settings.ReceiverDatum)),
                          .memo = QStringLiteral(" ")};
        }
        continue;
      }
      // Checked: a proximity or memo line follows its waypoint.
      if (kind == u'P') {
        pending->row.proximity = double(r.value1);
        pending->row.approachable = false;
      } else if (kind >= u'1' && kind <= u'5') {
        if (kind != u'1') pending->row.memo += QStringLiteral("\r\n");
        pending->row.memo += TrimmedText(r.text);
      } else {
        continue;
      }
      pending->changed = true;
    }
    if (pending) Write(db, *pending);
  });
  if (!done) return false;
  // The chart and the lists show the imported waypoints.
  const QString sql = shared().db.WaypointSql;
  if (!sql.isEmpty()) {
    try {
      ApplyWaypointSelection(sql);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  return true;
}

bool ImportRouteFile(const QString& path) {
  return ImportFile(path, &CheckPositionRecords, [&](jet::Database& db, const QList<ExchangeRecord>& records) {
    const long long type =
        FindOrCreate(db, QStringLiteral("Waypoint types"), QStringLiteral("Type"), QStringLiteral("Route point"), true);
    const long long group = FindOrCreate(db, QStringLiteral("Waypoint groups"), QStringLiteral("Group"),
                                         QStringLiteral("Route points"), false);
    const RouteFileNames names = RouteFileNamesFor(db, path, long(records.size()));
    db.ExecuteNative(QStringLiteral("INSERT INTO Routes (description, created) VALUES (?1, ?2)"),
                     {names.route, jet::Value::Now()});
    const long long route = LastInsertedKey(db);
    const jet::Value datum(long(shared().settings.ReceiverDatum));
    long n = 0;
    for (const ExchangeRecord& r : records) {
      const long long waypoint = InsertWaypoint(db, {.description = names.waypoints[n++],
                                                     .latitude = double(r.value1),
                                                     .longitude = double(r.value2),
                                                     .type = jet::Value(type),
                                                     .group = jet::Value(group),
                                                     .datum = datum,
                                                     .memo = QStringLiteral(" ")});
      db.ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)"),
                       {jet::Value(route), jet::Value(waypoint)});
    }
  });
}

bool ImportTrackFile(const QString& path) {
  return ImportFile(path, &CheckPositionRecords, [&](jet::Database& db, const QList<ExchangeRecord>& records) {
    const QString description = FittedName(GetDirectoryPart(path), kTrackNameWidth);
    long long track = KeyOfName(db, QStringLiteral("Tracks"), QStringLiteral("track"), description);
    if (track == 0) {
      db.ExecuteNative(QStringLiteral("INSERT INTO Tracks (description, created) VALUES (?1, ?2)"),
                       {description, jet::Value::Now()});
      track = LastInsertedKey(db);
    }
    const jet::Value now = jet::Value::Now();
    for (const ExchangeRecord& r : records)
      db.ExecuteNative(
          QStringLiteral("INSERT INTO \"Track data\" (Track, date, latitude, longitude) VALUES (?1, ?2, ?3, ?4)"),
          {jet::Value(track), now, double(r.value1), double(r.value2)});
  });
}

namespace {

QString ChooseFile(QWidget* parent, const QString& filter, const QString& extension) {
  if (picker()) return picker()(filter, extension);
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Only a file that is there can be imported.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDirectory(QDir::currentPath());
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(extension);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

void RunImport(QWidget* parent, const QString& filter, const QString& extension, bool (*import)(const QString&)) {
  const QString path = ChooseFile(parent, filter, extension);
  if (path.isEmpty()) return;
  Hourglass hourglass;
  import(path);
}

}  // namespace

void w_imp_wp_Click(QWidget* parent) {
  RunImport(parent, magellantexts::WaypointFileFilter(), QStringLiteral("WP"), &ImportWaypointFile);
}

void w_imp_rt_Click(QWidget* parent) {
  RunImport(parent, magellantexts::RouteFileFilter(), QStringLiteral("RT"), &ImportRouteFile);
}

void w_imp_tr_Click(QWidget* parent) {
  RunImport(parent, magellantexts::TrackFileFilter(), QStringLiteral("TRC"), &ImportTrackFile);
}

void setExchangeFilePicker(ExchangeFilePicker p) { picker() = std::move(p); }

}  // namespace bw::exchange
