// The navigation log: periodic rows while input runs, the raised rows, entry types made
// on first use, and rows written whole or not at all.
#include "app/navigationlog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "appdb.h"
#include "filesizelimit.h"
#include "fixclock.h"
#include "nmea/fixcurrency.h"
#include "store/state/navwriter.h"
#include "texts/startup_texts.h"

namespace bw {
namespace {

const QDateTime kNow(QDate(2024, 6, 1), QTime(12, 0, 0));

long logRows(test::AppDatabase& t) { return t.count(QStringLiteral("SELECT COUNT(*) FROM \"Log\"")); }
long typeRows(test::AppDatabase& t) { return t.count(QStringLiteral("SELECT COUNT(*) FROM \"Log entry types\"")); }

// The entry-type descriptions of the log rows, oldest first.
QStringList rowTypes(test::AppDatabase& t) {
  QStringList out;
  for (const auto& row : t.db->QueryNative(QStringLiteral(
           "SELECT t.description FROM \"Log\" l JOIN \"Log entry types\" t ON t.\"Entry type\" = l.\"Entry type\" "
           "ORDER BY l.rowid")))
    out << row.first().toString();
  return out;
}

void ticks(int n) {
  for (int i = 0; i < n; ++i) LogTimerTick(kNow);
}

TEST(NavigationLog, OnePeriodicRowPerIntervalWithTheInputType) {
  test::AppDatabase t;
  auto& nav = shared().nav;
  shared().settings.LogInterval = 60;
  shared().mainwin.InputLabel = QStringLiteral("Gps ");  // a fix word with its trailing blank
  Measured(nav).Sog = 6.5f;
  Measured(nav).Cog = 181.25f;
  Measured(nav).CurrentLat = 52.5f;
  Measured(nav).CurrentLon = -4.25f;
  RecordFix(nav, FixCurrencyNow());  // a current fix
  nav.MotionPace = nav.Fix;          // its speed and course too
  Measured(nav).Depth = 12.5f;
  Measured(nav).WindSpeed = 14;
  test::InstrumentsReceivedNow();
  ticks(59);
  EXPECT_EQ(logRows(t), 0);
  ticks(1);
  ASSERT_EQ(logRows(t), 1);
  const auto row = t.db->QueryNative(
      QStringLiteral("SELECT SOG, COG, latitude, longitude, depth, \"wind speed\", memo, position FROM \"Log\""));
  EXPECT_FLOAT_EQ(row[0][0].toDouble(), 6.5);
  EXPECT_FLOAT_EQ(row[0][1].toDouble(), 181.25);
  EXPECT_FLOAT_EQ(row[0][2].toDouble(), 52.5);
  EXPECT_FLOAT_EQ(row[0][3].toDouble(), -4.25);
  EXPECT_FLOAT_EQ(row[0][4].toDouble(), 12.5);
  EXPECT_FLOAT_EQ(row[0][5].toDouble(), 14);
  EXPECT_TRUE(row[0][6].isNull());
  EXPECT_TRUE(row[0][7].isNull());
  ticks(60);
  EXPECT_EQ(rowTypes(t), (QStringList{"Gps", "Gps"}));
  EXPECT_EQ(typeRows(t), 1);  // made on first use only
}

// Each instrument's value goes into a row only while it is current: one never received (a
// boat without a speed log or wind instrument), sent with its field empty, or of a source
// that stopped leaves its fields empty, and the others are written as they are.
TEST(NavigationLog, EachInstrumentValueIsWrittenOnlyWhileCurrent) {
  test::AppDatabase t;
  auto& nav = shared().nav;
  shared().settings.LogInterval = 1;
  shared().mainwin.InputLabel = QStringLiteral("Gps");
  Measured(nav).SpeedWater = 6.5f;
  Measured(nav).HeadingMag = 42;
  Measured(nav).WaterTemp = 17.5f;
  Measured(nav).Depth = 5.4f;
  Measured(nav).Pressure = 1013;
  Measured(nav).WindDirection = 100;
  Measured(nav).WindSpeed = 13;
  const QStringList fields{"speed", "course", "temperature", "depth", "pressure", "wind direction", "wind speed"};
  const struct {
    ValuePace NavigationState::*pace;
    QStringList empty;
  } cases[] = {
      {nullptr, {}},
      {&NavigationState::SpeedWaterPace, {"speed"}},
      {&NavigationState::HeadingMagPace, {"course"}},
      {&NavigationState::WaterTempPace, {"temperature"}},
      {&NavigationState::DepthPace, {"depth"}},
      {&NavigationState::PressurePace, {"pressure"}},
      {&NavigationState::WindPace, {"wind direction"}},
      {&NavigationState::WindSpeedPace, {"wind speed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.empty.join(QLatin1Char(' ')).toStdString());
    test::InstrumentsReceivedNow();
    if (c.pace) nav.*c.pace = ValuePace{};
    ticks(1);
    const auto row =
        t.db->QueryNative(QStringLiteral("SELECT speed, course, temperature, depth, pressure, "
                                         "\"wind direction\", \"wind speed\" FROM Log "
                                         "ORDER BY rowid DESC LIMIT 1"));
    ASSERT_EQ(row.size(), 1);
    for (int i = 0; i < fields.size(); ++i)
      EXPECT_EQ(row[0][i].isNull(), c.empty.contains(fields[i])) << fields[i].toStdString();
  }
  EXPECT_EQ(logRows(t), long(std::size(cases)));
}

TEST(NavigationLog, TypeIsTakenAfreshAndNoRowWithoutInput) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  shared().settings.LogInterval = 5;
  ticks(5);  // no input yet: nothing, and the count starts again
  EXPECT_EQ(logRows(t), 0);
  w.InputLabel = QStringLiteral("Simul");
  ticks(4);
  EXPECT_EQ(logRows(t), 0);
  ticks(1);
  w.InputLabel = QStringLiteral("Test");
  ticks(5);
  w.InputLabel.clear();  // input stopped: the last type is not reused
  ticks(15);
  EXPECT_EQ(rowTypes(t), (QStringList{"Simul", "Test"}));
  EXPECT_FALSE(w.LogQueue.pending());  // the periodic rows raise nothing
}

TEST(NavigationLog, PeriodicTickKeepsARowThatIsStillPending) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  shared().settings.LogInterval = 1;
  w.LogQueue.raise({QStringLiteral("Autopilot"), QString(), QStringLiteral("Course locked")});
  ticks(3);  // no input: no periodic row, and the raised row is untouched
  ASSERT_EQ(w.LogQueue.size(), 1u);
  EXPECT_EQ(w.LogQueue.rows().front().memo, QStringLiteral("Course locked"));
  WritePendingLogEntry(kNow);
  EXPECT_EQ(rowTypes(t), (QStringList{"Autopilot"}));
}

TEST(NavigationLog, PendingRowIsWrittenWithItsPositionAndMemoThenCleared) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  w.LogQueue.raise({QStringLiteral("MOB"), QStringLiteral("52 30.000 N 004 15.000 W"), QStringLiteral("Man overboard"),
                    52.5f, -4.25f});
  WritePendingLogEntry(kNow);
  const auto row =
      t.db->QueryNative(QStringLiteral("SELECT position, \"position lat\", \"position lon\", memo FROM \"Log\""));
  ASSERT_EQ(row.size(), 1);
  EXPECT_EQ(row[0][0].toString(), QStringLiteral("52 30.000 N 004 15.000 W"));
  EXPECT_FLOAT_EQ(row[0][1].toDouble(), 52.5);
  EXPECT_FLOAT_EQ(row[0][2].toDouble(), -4.25);
  EXPECT_EQ(row[0][3].toString(), QStringLiteral("Man overboard"));
  EXPECT_FALSE(w.LogQueue.pending());

  // A raise without a type is dropped.
  w.LogQueue.raise({QString(), QString(), QStringLiteral("no type")});
  WritePendingLogEntry(kNow);
  EXPECT_EQ(logRows(t), 1);
  EXPECT_FALSE(w.LogQueue.pending());
}

// A receiver without a fix yet, in a new database: its rows and an entry made at a chart
// click have no vessel position, and store none rather than 0° N 0° E. A position kept from
// the last run is the vessel's.
TEST(NavigationLog, ARowBeforeAnyFixHasNoVesselPosition) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  shared().settings.LogInterval = 1;
  w.InputLabel = QStringLiteral("Nofix ");
  ticks(1);
  w.LogQueue.raise({QStringLiteral("Remark"), QStringLiteral("52 30.000 N 004 15.000 W"), QString(), 52.5f, -4.25f});
  WritePendingLogEntry(kNow);
  Measured(shared().nav).CurrentLat = 52.25f;  // from table System
  Measured(shared().nav).CurrentLon = -4.5f;
  ticks(1);
  const auto rows =
      t.db->QueryNative(QStringLiteral("SELECT latitude, longitude, \"position lat\" FROM \"Log\" ORDER BY rowid"));
  ASSERT_EQ(rows.size(), 3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(rows[i][0].isNull()) << i;
    EXPECT_TRUE(rows[i][1].isNull()) << i;
  }
  EXPECT_FLOAT_EQ(rows[1][2].toDouble(), 52.5);  // the clicked place is the entry's own
  EXPECT_FLOAT_EQ(rows[2][0].toDouble(), 52.25);
  EXPECT_FLOAT_EQ(rows[2][1].toDouble(), -4.5);
}

TEST(NavigationLog, StartRowWaitsForInputAndTakesItsLabel) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  RaiseStartLoggingRow();
  EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log is running"));
  WritePendingLogEntry(kNow);
  EXPECT_EQ(logRows(t), 0);
  EXPECT_TRUE(w.LogQueue.pending());
  w.InputLabel = QStringLiteral("Dgps ");
  WritePendingLogEntry(kNow);
  EXPECT_EQ(rowTypes(t), (QStringList{"Dgps"}));
  const auto row =
      t.db->QueryNative(QStringLiteral("SELECT memo, \"position lat\", \"position lon\", latitude FROM \"Log\""));
  EXPECT_EQ(row[0][0].toString(), QStringLiteral("Start logging"));
  // The start of the log has no place of its own, and the vessel none before a fix.
  EXPECT_TRUE(row[0][1].isNull());
  EXPECT_TRUE(row[0][2].isNull());
  EXPECT_TRUE(row[0][3].isNull());
  EXPECT_FALSE(w.LogQueue.pending());
}

// Rows raised within one second (the start of the log still waiting for input, a man
// overboard, a manual entry, an autopilot lock) are each stored with their own fields, in
// the order raised; the start row waits for input without holding back those behind it.
TEST(NavigationLog, EveryRowRaisedInOneSecondIsStoredInItsOrder) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  RaiseStartLoggingRow();
  w.LogQueue.raise({QStringLiteral("MOB"), QStringLiteral("52 31.200 N 004 31.800 E"), QString(), 52.52f, 4.53f});
  w.LogQueue.raise(
      {QStringLiteral("Remark"), QStringLiteral("52 30.000 N 004 30.000 E"), QStringLiteral("Reefed"), 52.5f, 4.5f});
  w.LogQueue.raise(
      {QStringLiteral("Autopilot"), QString(), QStringLiteral("Autopilot locked on 150.0"), 52.51f, 4.51f});
  WritePendingLogEntry(kNow);
  ASSERT_EQ(w.LogQueue.size(), 1u);  // only the start row waits
  EXPECT_TRUE(w.LogQueue.rows().front().takesInputLabel);
  w.InputLabel = QStringLiteral("Gps");
  WritePendingLogEntry(kNow.addSecs(1));
  EXPECT_FALSE(w.LogQueue.pending());
  EXPECT_EQ(rowTypes(t), (QStringList{"MOB", "Remark", "Autopilot", "Gps"}));
  const auto rows = t.db->QueryNative(
      QStringLiteral("SELECT position, \"position lat\", \"position lon\", memo FROM \"Log\" ORDER BY rowid"));
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0][0].toString(), QStringLiteral("52 31.200 N 004 31.800 E"));
  EXPECT_FLOAT_EQ(float(rows[0][1].toDouble()), 52.52f);
  EXPECT_TRUE(rows[0][3].isNull());
  EXPECT_EQ(rows[1][0].toString(), QStringLiteral("52 30.000 N 004 30.000 E"));
  EXPECT_FLOAT_EQ(float(rows[1][2].toDouble()), 4.5f);
  EXPECT_EQ(rows[1][3].toString(), QStringLiteral("Reefed"));
  EXPECT_TRUE(rows[2][0].isNull());
  EXPECT_EQ(rows[2][3].toString(), QStringLiteral("Autopilot locked on 150.0"));
  EXPECT_TRUE(rows[3][1].isNull());
  EXPECT_EQ(rows[3][3].toString(), QStringLiteral("Start logging"));
}

// Nothing writes the rows (the writer stuck): the queue stops at its bound and keeps the
// earliest rows; once written it takes rows again.
TEST(NavigationLog, ARowQueueNobodyWritesStopsAtItsBoundKeepingTheEarliest) {
  LogRowQueue q;
  for (std::size_t i = 0; i < LogRowQueue::kLimit; ++i)
    ASSERT_TRUE(q.raise({QStringLiteral("Note"), QString(), QString::number(i)}));
  EXPECT_FALSE(q.raise({QStringLiteral("MOB")}));
  EXPECT_EQ(q.size(), LogRowQueue::kLimit);
  EXPECT_EQ(q.rows().front().memo, QStringLiteral("0"));
  EXPECT_EQ(q.rows().back().memo, QString::number(LogRowQueue::kLimit - 1));
  // A row the writer cannot take yet keeps its place; the others go.
  q.drain([](const PendingLogRow& row) { return row.memo != QStringLiteral("1"); });
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q.rows().front().memo, QStringLiteral("1"));
  EXPECT_TRUE(q.raise({QStringLiteral("MOB")}));
  EXPECT_EQ(q.rows().back().type, QStringLiteral("MOB"));
}

// Rows the full queue refused are not stored, and the writer says how many; the log started
// again while its start row still waits for input has one start row, so starts alone never
// fill the queue.
TEST(NavigationLog, RowsTheQueueRefusedAreToldAndARestartedLogHasOneStartRow) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  for (int i = 0; i < 3 * int(LogRowQueue::kLimit); ++i) RaiseStartLoggingRow();
  EXPECT_EQ(w.LogQueue.size(), 1u);
  for (std::size_t i = 1; i < LogRowQueue::kLimit; ++i) w.LogQueue.raise({QStringLiteral("Note")});
  EXPECT_FALSE(w.LogQueue.raise({QStringLiteral("MOB")}));
  EXPECT_FALSE(w.LogQueue.raise({QStringLiteral("MOB")}));
  WritePendingLogEntry(kNow);
  QCoreApplication::processEvents();
  ASSERT_EQ(t.sink.messages.size(), 1u);
  EXPECT_EQ(t.sink.messages[0].text, TextLogRowsNotKept(2));
  WritePendingLogEntry(kNow.addSecs(1));
  QCoreApplication::processEvents();
  EXPECT_EQ(t.sink.messages.size(), 1u) << "told again";
}

TEST(NavigationLog, DescriptionWithQuotesIsFoundAgain) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  for (int i = 0; i < 2; ++i) {
    w.LogQueue.raise({QStringLiteral("Anchor \"Bay\" 'West'")});
    WritePendingLogEntry(kNow);
  }
  EXPECT_EQ(logRows(t), 2);
  EXPECT_EQ(typeRows(t), 1);
}

TEST(NavigationLog, ARowThatCannotBeWrittenLeavesNothingBehind) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  // The position is longer than its column.
  w.LogQueue.raise({QStringLiteral("Note"), QString(400, QLatin1Char('x')), QStringLiteral("memo")});
  WritePendingLogEntry(kNow);
  EXPECT_EQ(logRows(t), 0);
  EXPECT_EQ(typeRows(t), 0);  // the new entry type went with the failed row
  EXPECT_FALSE(w.LogQueue.pending());
  EXPECT_EQ(t.db->TransactionLevel(), 0);
  QCoreApplication::processEvents();  // the user is told from the message loop
  EXPECT_EQ(t.sink.messages.size(), 1u);
}

TEST(NavigationLog, ALockedDatabaseIsToldOnceAndLoggingGoesOn) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  shared().settings.LogInterval = 1;
  w.InputLabel = QStringLiteral("Gps");
  RaiseStartLoggingRow();
  w.LogQueue.clear();
  {
    // Another program holds the database's write lock.
    auto other = jet::Database::Open(t.db->Name());
    other->BeginTrans();
    EXPECT_NO_THROW(ticks(2));
    QCoreApplication::processEvents();  // the message comes from the message loop
    EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log not written"));
    ASSERT_EQ(t.sink.messages.size(), 1u);  // once, not at every tick
    EXPECT_TRUE(t.sink.messages[0].text.contains(QStringLiteral("navigation log cannot be written")));
    EXPECT_EQ(t.db->TransactionLevel(), 0);
    other->Rollback();
  }
  ticks(1);
  EXPECT_EQ(logRows(t), 1);
  EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log is running"));
  EXPECT_EQ(t.sink.messages.size(), 1u);
}

// A message box that stays open, as a user away from the screen leaves it: the message
// loop runs on inside it.
struct OpenBox : ui::RecordingSink {
  std::function<void()> whileOpen;
  ui::Answer show(const ui::Message& m) override {
    RecordingSink::show(m);
    if (whileOpen) whileOpen();
    return ui::Answer::Ok;
  }
};

TEST(NavigationLog, TheLogResumesByItselfWhileTheFailureMessageIsStillOpen) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  shared().settings.LogInterval = 1;
  w.InputLabel = QStringLiteral("Gps");
  RaiseStartLoggingRow();
  w.LogQueue.clear();
  auto other = jet::Database::Open(t.db->Name());
  other->BeginTrans();  // another program holds the write lock
  long rowsWhileOpen = -1;
  OpenBox box;
  box.whileOpen = [&] {
    other->Rollback();  // the lock goes while the message is still on the screen
    (void)QTest::qWaitFor([&] { return logRows(t) >= 3; }, 20000);  // counted just below
    rowsWhileOpen = logRows(t);
  };
  ui::setMessageSink(&box);
  QTimer logtimer;  // the main window's log timer, every second in the program
  QObject::connect(&logtimer, &QTimer::timeout, [] { LogTimerTick(); });
  logtimer.start(20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return rowsWhileOpen >= 0; }, 60000));
  logtimer.stop();
  ui::setMessageSink(&t.sink);
  EXPECT_GE(rowsWhileOpen, 3);
  EXPECT_EQ(box.messages.size(), 1u);
  EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log is running"));
}

TEST(NavigationLog, AManualEntryOnAFullDiskIsToldAndTheNextIsStoredWhileTheLogStaysStopped) {
  test::AppDatabase t;
  auto& w = shared().mainwin;
  shared().settings.LogInterval = 1;
  w.InputLabel = QStringLiteral("Gps");
  RaiseStartLoggingRow();
  w.LogQueue.clear();
  MarkLogStopped();
  ASSERT_EQ(w.PanelLogFile, QStringLiteral("Log is stopped"));
  const auto manualEntry = [&](const QString& memo) {
    w.LogQueue.raise({QStringLiteral("Note"), QString(), memo});
    WritePendingLogEntry(kNow);
  };
  {
    const test::FileSizeLimit full(0);
    manualEntry(QStringLiteral("on a full disk"));
  }
  QCoreApplication::processEvents();  // the user is told from the message loop
  EXPECT_EQ(logRows(t), 0);
  EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log not written"));
  ASSERT_EQ(t.sink.messages.size(), 1u);
  EXPECT_TRUE(t.sink.messages[0].text.contains(QStringLiteral("navigation log cannot be written")));

  // Room again: the next entry is stored, and the panel tells the log is still stopped.
  manualEntry(QStringLiteral("room again"));
  QCoreApplication::processEvents();
  ASSERT_EQ(logRows(t), 1);
  EXPECT_EQ(t.db->QueryNative(QStringLiteral("SELECT memo FROM \"Log\"")).first().first().toString(),
            QStringLiteral("room again"));
  EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log is stopped"));
  EXPECT_FALSE(w.LogRunning);
  EXPECT_EQ(t.sink.messages.size(), 1u);

  // Started again after a failure while stopped: the panel follows the log once more.
  RaiseStartLoggingRow();
  EXPECT_EQ(w.PanelLogFile, QStringLiteral("Log is running"));
}

TEST(NavigationLog, NoDatabaseNoRowNoFailure) {
  resetShared();
  shared().settings.LogInterval = 1;
  shared().mainwin.InputLabel = QStringLiteral("Gps");
  EXPECT_NO_THROW(LogTimerTick(kNow));
  EXPECT_FALSE(WriteLogRow(QStringLiteral("Gps"), nullptr, kNow));
}

}  // namespace
}  // namespace bw
