#include "app/navigationlog.h"

#include <QTimer>
#include <memory>

#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/startup_texts.h"

namespace bw {

namespace {

constexpr int kDescriptionWidth = 50;  // Log entry types.description

// The key of the entry type named `description`, made when missing.
jet::Value entryTypeKey(jet::Database& db, const QString& description, const QDateTime& now) {
  if (auto key = jet::FindByName(db, QStringLiteral("Log entry types"), QStringLiteral("description"), description,
                                 QStringLiteral("Entry type")))
    return *key;
  auto types = db.OpenRecordset(QStringLiteral("SELECT * FROM [Log entry types] WHERE 1 = 0"));
  types->AddNew();
  const jet::Value key = types->Field(QStringLiteral("Entry type"));
  types->SetField(QStringLiteral("description"), description);
  types->SetField(QStringLiteral("created"), jet::Value::Date(now));
  types->Update();
  return key;
}

}  // namespace

bool WriteLogRow(const QString& entryType, const PendingLogRow* raised, const QDateTime& now, QString* error) {
  const std::shared_ptr<jet::Database> db = shared().db.MainDb;
  if (!db || !db->IsOpen() || entryType.isEmpty()) return false;
  const QString type = entryType.left(kDescriptionWidth);
  const auto& n = shared().nav;
  std::unique_ptr<jet::Recordset> log;
  try {
    // Begun inside the handler: a database locked by another program only loses this row.
    db->BeginTrans();
    const jet::Value key = entryTypeKey(*db, type, now);
    log = db->OpenRecordset(QStringLiteral("SELECT * FROM [Log] WHERE 1 = 0"));
    log->AddNew();
    log->SetField(QStringLiteral("Entry type"), key);
    log->SetField(QStringLiteral("date"), jet::Value::Date(now));
    // Each value as its source sends it now: one never received, sent with its field empty,
    // or of a source that stopped or went silent is no reading of now (a fix without speed
    // and course, a boat without a speed log or a wind instrument), and the row leaves it
    // empty.
    const Readings r;
    const auto reading = [](const std::optional<float>& value) {
      return value ? jet::Value(*value) : jet::Value::Null();
    };
    log->SetField(QStringLiteral("SOG"), reading(r.Sog()));
    log->SetField(QStringLiteral("COG"), reading(r.Cog()));
    log->SetField(QStringLiteral("speed"), reading(r.SpeedWater()));
    log->SetField(QStringLiteral("course"), reading(r.HeadingMag()));
    log->SetField(QStringLiteral("distance"), n.LogDistance);
    log->SetField(QStringLiteral("temperature"), reading(r.WaterTemp()));
    log->SetField(QStringLiteral("depth"), reading(r.Depth()));
    log->SetField(QStringLiteral("pressure"), reading(r.Pressure()));
    // The wind's direction is reckoned from the heading, or without one from the course: with
    // neither current it is not known, though the wind's speed is.
    log->SetField(QStringLiteral("wind direction"), reading(r.WindDirection()));
    log->SetField(QStringLiteral("wind speed"), reading(r.WindSpeed()));
    if (raised) {
      if (!raised->position.isEmpty()) log->SetField(QStringLiteral("position"), raised->position);
      // 0, 0 is how a raise says it has no place of its own (the start of the log, an event
      // before any fix).
      const bool placed = raised->lat != 0 || raised->lon != 0;
      log->SetField(QStringLiteral("position lat"), placed ? jet::Value(raised->lat) : jet::Value::Null());
      log->SetField(QStringLiteral("position lon"), placed ? jet::Value(raised->lon) : jet::Value::Null());
    }
    // The vessel's position is where it is now, or the row has none: before any fix (a
    // receiver without one, a chart click's entry) it is not at 0, 0, and the last fix of a
    // source that went silent, or of the source before this one, is where it was. With no
    // source running (stopped at the berth) it is where it was last.
    const std::optional<VesselPoint> position = r.Position();
    log->SetField(QStringLiteral("latitude"), position ? jet::Value(position->lat) : jet::Value::Null());
    log->SetField(QStringLiteral("longitude"), position ? jet::Value(position->lon) : jet::Value::Null());
    if (raised && !raised->memo.isEmpty()) log->SetField(QStringLiteral("memo"), raised->memo);
    log->Update();
    log.reset();
    db->CommitTrans();
    return true;
  } catch (const jet::Error& e) {
    // A log writer runs from a timer: a failed row is left out, and nothing of it (not
    // even a new entry type) stays behind.
    if (error) *error = e.description;
    try {
      if (log && log->editMode() != jet::Recordset::EditMode::None) log->CancelUpdate();
      log.reset();
      if (db->IsOpen() && db->TransactionLevel() > 0) db->Rollback();
    } catch (const jet::Error&) {
    }
    return false;
  }
}

// While rows cannot be stored (disk full, database locked) the status bar says so, and
// the user is told once; the next stored row puts the panel back.
static void WriteAndReport(const QString& type, const PendingLogRow* raised, const QDateTime& now) {
  auto& w = shared().mainwin;
  QString error;
  if (WriteLogRow(type, raised, now, &error)) {
    if (w.LogWriteFailing) {
      w.LogWriteFailing = false;
      // A manual entry stored while the log is stopped does not start it.
      w.PanelLogFile = LogPanelText();
    }
    return;
  }
  if (w.LogWriteFailing || error.isEmpty()) return;  // empty: no database or no type, nothing failed
  w.LogWriteFailing = true;
  w.PanelLogFile = TextLogPanelFailing();
  // Shown from the message loop, not from inside this timer step: a message box open in
  // the step would hold the log timer (or the housekeeping's) until Ok, so the log could
  // not resume by itself once the database can be written again.
  QTimer::singleShot(0, [text = TextLogNotWritten(error)] { ui::ShowMessage(text, ui::Icon::Exclamation); });
}

void LogTimerTick(const QDateTime& now) {
  auto& w = shared().mainwin;
  w.LogTicks += 1;
  if (w.LogTicks < shared().settings.LogInterval) return;
  w.LogTicks = 0;
  const QString type = w.InputLabel.trimmed();
  if (type.isEmpty()) return;  // no input: no row
  WriteAndReport(type, nullptr, now);
}

void WritePendingLogEntry(const QDateTime& now) {
  auto& w = shared().mainwin;
  // Rows that found the queue full are lost: said, as any row not stored is.
  if (const std::size_t lost = w.LogQueue.takeRefused())
    QTimer::singleShot(0, [text = TextLogRowsNotKept(int(lost))] { ui::ShowMessage(text, ui::Icon::Exclamation); });
  w.LogQueue.drain([&](const PendingLogRow& row) {
    QString type = row.type;
    if (type.isEmpty() && row.takesInputLabel) {
      type = w.InputLabel.trimmed();
      if (type.isEmpty()) return false;  // waits for input; the rows behind it do not
    }
    // A row that fails is told (once) and not tried again: a database that stays locked
    // would otherwise hold every later row.
    if (!type.isEmpty()) WriteAndReport(type, &row, now);
    return true;
  });
}

QString LogPanelText() {
  const auto& w = shared().mainwin;
  if (w.LogWriteFailing) return TextLogPanelFailing();
  return w.LogRunning ? shared().texts.WordLogIsRunning : shared().texts.WordLogIsStopped;
}

void MarkLogStopped() {
  auto& w = shared().mainwin;
  w.LogRunning = false;
  w.PanelLogFile = LogPanelText();
}

void RaiseStartLoggingRow() {
  auto& w = shared().mainwin;
  w.LogRunning = true;
  w.PanelLogFile = LogPanelText();
  PendingLogRow start;
  start.memo = QStringLiteral("Start logging");
  start.takesInputLabel = true;
  w.LogQueue.raise(start);
}

}  // namespace bw
