// The logbook windows driven as a user drives them, over log rows written by the
// program's own log writers: the log window, the manual entry, the entry types, and the
// selection and deletion of a period.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "app/navigationlog.h"
#include "fixclock.h"
#include "logbook/gpscal.h"
#include "logbook/gpseentr.h"
#include "logbook/gpsentr.h"
#include "logbook/gpsldel.h"
#include "logbook/gpslshow.h"
#include "logbook/gpsltext.h"
#include "logbook/gpspllog.h"
#include "logbook/logselection.h"
#include "nmea/fixcurrency.h"
#include "printfixture.h"
#include "store/logentrytypes.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

template <typename T = QWidget>
T* control(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QLatin1String(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

void click(QWidget* w, const char* name) {
  auto* b = control<QPushButton>(w, name);
  ASSERT_NE(b, nullptr);
  b->click();
}

QStringList items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

void select(QListWidget* list, const QStringList& texts) {
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(texts.contains(list->item(i)->text()));
}

class LogWindows : public test::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto& n = shared().nav;
    Measured(n).CurrentLat = 51.5f;
    Measured(n).CurrentLon = 3.25f;
    Measured(n).Sog = 10;
    Measured(n).Cog = 245;
    n.LogDistance = 12.3f;
    Measured(n).Depth = 3.4f;
    Measured(n).WindDirection = 270;
    Measured(n).WindSpeed = 15;
  }
  void TearDown() override {
    auto& d = shared().db;
    if (d.LogEntryTypeRs) d.LogEntryTypeRs->Close();
    d.LogEntryTypeRs.reset();
    logbook::CalendarShower() = nullptr;
    QLocale::setDefault(QLocale::system());
    PrintFixture::TearDown();
  }
  // A row of the periodic log.
  void logRow(const QString& type, const QDateTime& when) {
    RecordFix(shared().nav, FixCurrencyNow());   // speed and course from a current fix
    shared().nav.MotionPace = shared().nav.Fix;  // its speed and course too
    test::InstrumentsReceivedNow();              // and the instruments' values
    ASSERT_TRUE(WriteLogRow(type, nullptr, when));
  }
  long count(const QString& sql) { return long(db_->QueryNative(sql).first().first().toLong()); }
  int typeKey(const QString& d) {
    return int(
        db_->QueryNative(QStringLiteral("SELECT \"Entry type\" FROM \"Log entry types\" WHERE description = ?1"), {d})
            .first()
            .first()
            .toLong());
  }
  void addType(const QString& d) {
    exec(QStringLiteral("INSERT INTO \"Log entry types\" (description) VALUES (?1)"), {d});
  }
  // LogSql of today's rows of the types.
  void selectToday(const QStringList& types) {
    QList<int> keys;
    for (const QString& t : types) keys << typeKey(t);
    const QDate today = QDate::currentDate();
    shared().mainwin.LogSql = logbook::LogSelectionSql(
        logbook::TypesText(keys),
        {logbook::PeriodBoundText(today, QTime(0, 0)), logbook::PeriodBoundText(today, QTime(23, 59))});
  }
};

QStringList rowTexts(QTableWidget* g, int row) {
  QStringList out;
  for (int c = 0; c < g->columnCount(); ++c) out << (g->item(row, c) ? g->item(row, c)->text() : QString());
  return out;
}

// ---- the log window ----

TEST_F(LogWindows, LogWindowShowsHeadingsAnEmptyRowAndTheRows) {
  const QDate today = QDate::currentDate();
  logRow("GPS", QDateTime(today, QTime(10, 0)));
  RecordFix(shared().nav, FixCurrencyNow());   // speed and course from a current fix
  shared().nav.MotionPace = shared().nav.Fix;  // its speed and course too
  test::InstrumentsReceivedNow();              // and the instruments' values
  const PendingLogRow anchored{"Anchored", QStringLiteral("Off the pier"), QStringLiteral("Anchored\nin 4 m")};
  ASSERT_TRUE(WriteLogRow(anchored.type, &anchored, QDateTime(today, QTime(9, 0))));
  exec(QStringLiteral("UPDATE Log SET SOG = NULL, COG = NULL WHERE date = (SELECT min(date) FROM Log)"));
  shared().settings.Units = QStringLiteral("M");
  shared().settings.UnitFactor = 1.15078f;
  selectToday({"GPS", "Anchored"});

  gpslshow w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Show log"));
  EXPECT_FALSE(shared().mainwin.menuEnabled("l_show"));
  QTableWidget* g = control<QTableWidget>(&w, "Grid1");
  ASSERT_EQ(g->columnCount(), 12);
  QStringList headings;
  for (int c = 0; c < 12; ++c) headings << g->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headings, (QStringList{"", "Date", "Time", "Position", "Speed", "Course", "M", "Depth", "Wind direction",
                                   "Wind speed", "Position", "Remarks"}));
  ASSERT_EQ(g->rowCount(), 3);
  EXPECT_EQ(rowTexts(g, 0).join(""), QString());
  // Date order: the manual entry at 09:00 first.
  const QStringList manual = rowTexts(g, 1), periodic = rowTexts(g, 2);
  EXPECT_EQ(manual[0], "Anchored");
  EXPECT_EQ(manual[1], QLocale().toString(today, QLocale::LongFormat));
  EXPECT_TRUE(manual[2].startsWith("9:00:00")) << manual[2].toStdString();
  EXPECT_TRUE(manual[3].startsWith("51")) << manual[3].toStdString();
  EXPECT_EQ(manual[4], "");
  EXPECT_EQ(manual[5], "");
  EXPECT_EQ(manual[10], "Off the pier");
  EXPECT_EQ(manual[11], "Anchored\nin 4 m");
  EXPECT_EQ(periodic[0], "GPS");
  EXPECT_EQ(periodic[4], "11.5 M/h");
  EXPECT_EQ(periodic[5], QStringLiteral("245.0\u00B0"));
  EXPECT_EQ(periodic[6], "14.2 M");
  EXPECT_EQ(periodic[7], "3.4 m");
  EXPECT_EQ(periodic[8], QStringLiteral("270.0\u00B0"));
  EXPECT_EQ(periodic[9], "15.0 Kts");
  EXPECT_EQ(periodic[10], "");
  EXPECT_EQ(periodic[11], "");
  EXPECT_TRUE(g->item(2, 4)->textAlignment() & Qt::AlignRight);
  // With no widths stored, every heading and cell has room: "Wind direction" read
  // "ind directio" in the default width.
  for (int c = 0; c < 12; ++c) {
    EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << c;
    EXPECT_GE(g->columnWidth(c), std::min(g->fontMetrics().horizontalAdvance(periodic[c]), 300)) << c;
  }

  // A double-click copies the headings, the empty row and the rows.
  emit g->cellDoubleClicked(2, 1);
  const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5);  // headings, three grid rows and what follows the last CR LF
  EXPECT_EQ(lines[0], QStringLiteral("\tDate\tTime\tPosition\tSpeed\tCourse\tM\tDepth\tWind direction\tWind "
                                     "speed\tPosition\tRemarks\t"));
  EXPECT_EQ(lines[1], QString(12, QLatin1Char('\t')));
  EXPECT_TRUE(lines[3].startsWith("GPS\t"));
  EXPECT_TRUE(lines[4].isEmpty());
  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled("l_show"));
}

// A boat with a GPS and a depth sounder only (no speed log, no wind instrument): what it
// never received is shown as nothing, not as 0.0 Kts from 0.0°.
TEST_F(LogWindows, LogWindowShowsNothingForAnInstrumentTheBoatHasNot) {
  auto& n = shared().nav;
  RecordFix(n, FixCurrencyNow());
  n.MotionPace = n.Fix;  // its speed and course too
  RecordValue(n, n.DepthPace, FixCurrencyNow());
  Measured(n).WindDirection = Measured(n).WindSpeed = 0;
  const QDate today = QDate::currentDate();
  ASSERT_TRUE(WriteLogRow("GPS", nullptr, QDateTime(today, QTime(10, 0))));
  selectToday({"GPS"});
  gpslshow w;
  QTableWidget* g = control<QTableWidget>(&w, "Grid1");
  ASSERT_EQ(g->rowCount(), 2);
  const QStringList row = rowTexts(g, 1);
  EXPECT_EQ(row[4], "10.0 Kts");
  EXPECT_EQ(row[7], "3.4 m");
  EXPECT_EQ(row[8], "");
  EXPECT_EQ(row[9], "");
  w.close();
}

TEST_F(LogWindows, LogWindowShowsTheNewest1988RowsAndSaysSo) {
  addType("GPS");
  // 2000 rows of today, 30 seconds apart, inserted newest first.
  const double today = jet::DayNumberFromDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
  exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                      "INSERT INTO Log (\"Entry type\", date, SOG, latitude, longitude) "
                      "SELECT ?1, ?2 + (1999 - i) / 2880.0, 1, 52, 4 FROM n"),
       {typeKey("GPS"), today});
  selectToday({"GPS"});
  gpslshow w;
  w.show();
  QTableWidget* g = control<QTableWidget>(&w, "Grid1");
  ASSERT_EQ(g->rowCount(), 1 + 1988);
  // The 12 oldest are left out: the first row shown is 12 x 30 s after midnight, the last
  // the newest of all, 1999 x 30 s.
  EXPECT_TRUE(g->item(1, 2)->text().startsWith("12:06:00 AM")) << g->item(1, 2)->text().toStdString();
  EXPECT_TRUE(g->item(1988, 2)->text().startsWith("4:39:30 PM")) << g->item(1988, 2)->text().toStdString();
  EXPECT_EQ(w.windowTitle(), "Show log (newest 1988 of 2000)");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.messages.empty(); }, 30000));
  EXPECT_EQ(messages_.lastText(),
            "The selection holds 2000 log entries; Show log shows the newest 1988. The 12 oldest are left out: "
            "choose a shorter period to see them.");
}

// ---- the manual entry ----

TEST_F(LogWindows, ManualEntryOffersTheUsersTypesSortedAndHandsInARow) {
  for (const char* d : {"Fix", "gps", "Reefed", "DGPS", "Mark", "Anchored", "Go To", "OLE"}) addType(QLatin1String(d));
  gpsltext w;
  EXPECT_EQ(w.windowTitle(), "Log entry");
  EXPECT_EQ(control<QLabel>(&w, "Label1")->text(), "Entry type");
  auto* combo = control<QComboBox>(&w, "Combo1");
  QStringList offered;
  for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
  EXPECT_EQ(offered, (QStringList{"Anchored", "gps", "Reefed"}));
  EXPECT_EQ(combo->currentText(), "Anchored");
  EXPECT_EQ(combo->currentData().toInt(), typeKey("Anchored"));
  // Opened without a position: the vessel's.
  EXPECT_FLOAT_EQ(shared().mainwin.MarkLat, 51.5f);
  const QString shown = control<QLabel>(&w, "position")->text();
  EXPECT_TRUE(shown.startsWith("51")) << shown.toStdString();

  combo->setCurrentIndex(2);
  auto* remark = control<QPlainTextEdit>(&w, "ltext");
  QTest::keyClicks(remark, "Reefed twice");
  QTest::keyClick(remark, Qt::Key_Return);
  QTest::keyClicks(remark, "wind rising");
  click(&w, "ok");
  auto& m = shared().mainwin;
  ASSERT_EQ(m.LogQueue.size(), 1u);
  EXPECT_EQ(m.MarkLat, 0);
  EXPECT_EQ(m.LogQueue.rows().front().type, "Reefed");

  WritePendingLogEntry(QDateTime(QDate::currentDate(), QTime(8, 0)));
  EXPECT_FALSE(m.LogQueue.pending());
  const auto row =
      db_->QueryNative(QStringLiteral("SELECT \"Entry type\", memo, position, \"position lat\", latitude FROM Log"));
  ASSERT_EQ(row.size(), 1);
  EXPECT_EQ(row[0][0].toLong(), typeKey("Reefed"));
  EXPECT_EQ(row[0][1].toString(), "Reefed twice\nwind rising");
  EXPECT_EQ(row[0][2].toString(), shown);
  EXPECT_FLOAT_EQ(float(row[0][3].toDouble()), 51.5f);
}

// After the log ran with a receiver, its "Gps" type (and a "Dgps" or "Nofix" one, and the
// current source's) sorts before the user's own types, and so do the types of the commands
// that file rows by themselves ("Autopilot", "MOB"; a call's entry "Albatros"). The entry
// starts on the user's first type, never on a type the program files its own rows under,
// so that the remark is neither filed as a man overboard nor left out of Plot log; the
// program's types stay in the list for a user who wants one.
TEST_F(LogWindows, ManualEntryStartsOnAUsersTypeNeverOnTheProgramsOwn) {
  auto& m = shared().mainwin;
  shared().settings.LogInterval = 1;
  const QDateTime now = QDateTime::currentDateTime();
  exec(QStringLiteral("INSERT INTO Telephone (Name) VALUES ('Albatros')"));
  for (const char* label : {"Nofix ", "Dgps Nordwind", "Gps ", "Albatros", "ttyUSB0"}) {
    m.InputLabel = QLatin1String(label);
    LogTimerTick(now.addSecs(-60));  // the periodic log files a row under the input's label
  }
  // The commands' own rows, each handed in as its command does.
  for (const QString& type : {shared().texts.WordMOB, AutopilotEntryType(), shared().texts.WordFix}) {
    m.LogQueue.raise({type});
    WritePendingLogEntry(now.addSecs(-30));
  }
  addType("Reefed");
  addType("Watch change");
  {
    gpsltext w;
    auto* combo = control<QComboBox>(&w, "Combo1");
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Albatros", "Autopilot", "Dgps Nordwind", "Gps", "MOB", "Nofix", "Reefed",
                                    "ttyUSB0", "Watch change"}))
        << "Fix is one of the types never offered";
    EXPECT_EQ(combo->currentText(), "Reefed");
    QTest::keyClicks(control<QPlainTextEdit>(&w, "ltext"), "Second reef");
    click(&w, "ok");
  }
  ASSERT_EQ(m.LogQueue.size(), 1u);
  EXPECT_EQ(m.LogQueue.rows().front().type, "Reefed");
  WritePendingLogEntry(now);
  m.LogSelectMode = QStringLiteral("Plot");
  {
    gpspllog plot;
    EXPECT_TRUE(items(plot.List1()).contains("Reefed"));
    select(plot.List1(), {"Reefed"});
    click(&plot, "Command1");
  }
  // What the plot draws: the entry, at its position.
  auto plotted = db_->OpenRecordset(m.LogSql);
  ASSERT_FALSE(plotted->Eof());
  EXPECT_EQ(plotted->Field(QStringLiteral("memo")).toString(), "Second reef");
  EXPECT_NE(plotted->Field(QStringLiteral("position lat")).toDouble(), 0);
  plotted->MoveNext();
  EXPECT_TRUE(plotted->Eof());
  plotted.reset();

  // With none of the user's own types, nothing is chosen for the user: Ok asks for one,
  // and a type of the program's may still be picked by hand.
  exec(QStringLiteral("DELETE FROM \"Log entry types\" WHERE description IN ('Reefed', 'Watch change')"));
  gpsltext w;
  w.show();
  auto* combo = control<QComboBox>(&w, "Combo1");
  EXPECT_EQ(combo->currentIndex(), -1);
  messages_.clear();
  click(&w, "ok");
  EXPECT_EQ(messages_.lastText(), "No log entry type selected");
  combo->setCurrentIndex(combo->findText("Gps"));
  click(&w, "ok");
  ASSERT_EQ(m.LogQueue.size(), 1u);
  EXPECT_EQ(m.LogQueue.rows().front().type, "Gps");
}

TEST_F(LogWindows, ManualEntryAtTheClickedPointKeepsTheVesselPositionApart) {
  addType("Buoy");
  auto& m = shared().mainwin;
  m.MarkLat = 52.25f;
  m.MarkLon = 4.5f;
  gpsltext w;
  EXPECT_TRUE(control<QLabel>(&w, "position")->text().startsWith("52"));
  click(&w, "ok");
  ASSERT_EQ(m.LogQueue.size(), 1u);
  EXPECT_TRUE(m.LogQueue.rows().front().memo.isEmpty());
  WritePendingLogEntry(QDateTime::currentDateTime());
  const auto row =
      db_->QueryNative(QStringLiteral("SELECT \"position lat\", \"position lon\", latitude, longitude, memo FROM Log"));
  ASSERT_EQ(row.size(), 1);
  EXPECT_FLOAT_EQ(float(row[0][0].toDouble()), 52.25f);
  EXPECT_FLOAT_EQ(float(row[0][1].toDouble()), 4.5f);
  EXPECT_FLOAT_EQ(float(row[0][2].toDouble()), 51.5f);
  EXPECT_FLOAT_EQ(float(row[0][3].toDouble()), 3.25f);
  EXPECT_TRUE(row[0][4].isNull());  // an empty remark writes no memo
}

// The entry keeps the point it opened with: a window that closes while it stands clears the
// shared marked point as it goes, and the entry's Ok still hands in the clicked point.
TEST_F(LogWindows, ManualEntryKeepsItsPointWhenTheSharedOneIsClearedMeanwhile) {
  addType("Buoy");
  auto& m = shared().mainwin;
  m.MarkLat = 52.25f;
  m.MarkLon = 4.5f;
  gpsltext w;
  const QString shown = control<QLabel>(&w, "position")->text();
  EXPECT_TRUE(shown.startsWith("52")) << shown.toStdString();
  m.MarkLat = 0;
  m.MarkLon = 0;
  click(&w, "ok");
  ASSERT_EQ(m.LogQueue.size(), 1u);
  const PendingLogRow& entry = m.LogQueue.rows().front();
  EXPECT_EQ(entry.position, shown);
  EXPECT_FLOAT_EQ(entry.lat, 52.25f);
  EXPECT_FLOAT_EQ(entry.lon, 4.5f);
}

TEST_F(LogWindows, ManualEntryCancelWritesNothingAndAnEmptyTypeListAsksForATypeFirst) {
  auto& m = shared().mainwin;
  {
    gpsltext w;
    EXPECT_EQ(control<QComboBox>(&w, "Combo1")->count(), 0);
    click(&w, "cancel");
  }
  // Nothing was pending, and opening and Cancel raise nothing.
  EXPECT_FALSE(m.LogQueue.pending());

  // A fresh database has no entry type of the user's: an entry without one could never be
  // listed again, so the window asks for a type instead of handing the entry in.
  {
    gpsltext w;
    w.show();
    click(&w, "ok");
    EXPECT_TRUE(w.isVisible()) << "the remark stays for the user to keep";
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.lastText(), "No log entry type selected");
    EXPECT_EQ(messages_.messages[0].icon, ui::Icon::Information);
  }
  EXPECT_FALSE(m.LogQueue.pending());
  // Going to the remark, by a click, by Tab or by typing into it where the window opened:
  // told before anything is typed, and the window closes. The remark taking the keyboard as
  // the window opens says nothing.
  for (const char* how : {"click", "tab", "type"}) {
    SCOPED_TRACE(how);
    const size_t before = messages_.messages.size();
    gpsltext w;
    w.show();
    auto* remark = control<QPlainTextEdit>(&w, "ltext");
    QFocusEvent opening(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(remark, &opening);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(messages_.messages.size(), before);
    if (QLatin1String(how) == QLatin1String("type")) {
      QTest::keyClick(remark, Qt::Key_W);
    } else {
      QFocusEvent goes(QEvent::FocusIn,
                       QLatin1String(how) == QLatin1String("tab") ? Qt::TabFocusReason : Qt::MouseFocusReason);
      QCoreApplication::sendEvent(remark, &goes);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 30000));
    EXPECT_EQ(messages_.messages.size(), before + 1);
    EXPECT_EQ(remark->toPlainText(), QString()) << "nothing typed was taken";
  }
  EXPECT_FALSE(m.LogQueue.pending());
  WritePendingLogEntry(QDateTime::currentDateTime());
  EXPECT_EQ(count("SELECT count(*) FROM Log"), 0);
}

// A row another part handed in (here a man-overboard row) may still wait for the log writer
// while the window opens and closes: it is written where it was raised, whichever way the
// window is left without Ok.
TEST_F(LogWindows, ManualEntryLeftWithoutOkLeavesAPendingRowAsItWas) {
  addType("Reefed");
  auto& m = shared().mainwin;
  const std::function<void(logbook::gpsltext&)> leaves[] = {
      [](logbook::gpsltext& w) { click(&w, "cancel"); },
      [](logbook::gpsltext& w) { QTest::keyClick(&w, Qt::Key_Escape); },
      [](logbook::gpsltext& w) { w.close(); },
  };
  int n = 0;
  for (const auto& leave : leaves) {
    SCOPED_TRACE(n);
    m.LogQueue.raise({"MOB", "50 30.000 N / 001 15.000 W", QString(), 50.5f, -1.25f});
    {
      gpsltext w;
      w.show();
      leave(w);
    }
    ASSERT_EQ(m.LogQueue.size(), 1u);
    EXPECT_FLOAT_EQ(m.LogQueue.rows().front().lat, 50.5f);
    EXPECT_FLOAT_EQ(m.LogQueue.rows().front().lon, -1.25f);
    WritePendingLogEntry(QDateTime::currentDateTime());
    const auto row = db_->QueryNative(
        QStringLiteral("SELECT \"position lat\", \"position lon\", latitude FROM Log ORDER BY rowid DESC LIMIT 1"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_FLOAT_EQ(float(row[0][0].toDouble()), 50.5f);
    EXPECT_FLOAT_EQ(float(row[0][1].toDouble()), -1.25f);
    EXPECT_FLOAT_EQ(float(row[0][2].toDouble()), 51.5f);  // where the vessel is
    EXPECT_EQ(count("SELECT count(*) FROM Log"), ++n);
  }
}

// ---- the entry types ----

TEST_F(LogWindows, EntryTypesListOnlyTheUsersTypes) {
  for (const char* d : {"GPS", "Simul", "Fix", "Mark", "Go To", "DGPS", "Reefed", "Anchored"})
    addType(QLatin1String(d));
  gpsentr w;
  EXPECT_EQ(w.windowTitle(), "Update log entry types");
  EXPECT_FALSE(shared().mainwin.menuEnabled("f_logentries"));
  QStringList listed;
  for (int i = 0; i < w.model()->rowCount(); ++i) listed << w.model()->entry(i);
  EXPECT_EQ(listed, (QStringList{"Anchored", "DGPS", "Reefed"}));

  QString answer;
  bool confirmed = true;
  w.showDialog = [&](navobjects::DescriptionResult& r) {
    r.description = answer;
    r.cancel = !confirmed;
  };
  // A type that exists, in other letters' case, whichever letters: refused with the message.
  addType(QStringLiteral("übergabe"));
  for (const char* other : {"reefed", "Übergabe", "ÜBERGABE"}) {
    messages_.clear();
    answer = QString::fromUtf8(other);
    click(&w, "Command1");
    EXPECT_EQ(messages_.lastText(), "Log entry already exists") << other;
    EXPECT_EQ(count("SELECT count(*) FROM \"Log entry types\""), 9) << other;
  }
  answer = QStringLiteral("Moored");
  click(&w, "Command1");
  EXPECT_EQ(count("SELECT count(*) FROM \"Log entry types\" WHERE description = 'Moored'"), 1);

  // Edit keeps the key, so the type's log rows follow the new name.
  const int key = typeKey("Anchored");
  logRow("Anchored", QDateTime::currentDateTime());
  w.List1()->setCurrentIndex(w.model()->index(0));
  answer = QStringLiteral("At anchor");
  click(&w, "Command2");
  EXPECT_EQ(typeKey("At anchor"), key);
  // A rename into a name another type has, whatever the case of its letters, is refused
  // as New refuses it; nothing changes.
  for (const char* other : {"DGPS", "ÜBERGABE", "Übergabe", "MOORED"}) {
    messages_.clear();
    w.List1()->setCurrentIndex(w.model()->index(0));
    ASSERT_EQ(w.currentEntry(), "At anchor");
    answer = QString::fromUtf8(other);
    click(&w, "Command2");
    ASSERT_EQ(messages_.messages.size(), 1u) << other;
    EXPECT_EQ(messages_.lastText(), "Log entry already exists") << other;
    EXPECT_EQ(messages_.messages[0].icon, ui::Icon::Exclamation);
    EXPECT_EQ(typeKey("At anchor"), key) << other;
    EXPECT_EQ(count("SELECT count(*) FROM \"Log entry types\""), 10) << other;
  }
  // The type may take its own name in other letters' case.
  messages_.clear();
  w.List1()->setCurrentIndex(w.model()->index(0));
  answer = QStringLiteral("AT ANCHOR");
  click(&w, "Command2");
  EXPECT_TRUE(messages_.messages.empty()) << messages_.lastText().toStdString();
  EXPECT_EQ(typeKey("AT ANCHOR"), key);
  EXPECT_EQ(count("SELECT count(*) FROM \"Log entry types\" WHERE description = 'AT ANCHOR' COLLATE BINARY"), 1);

  // Two selected: one question, both deleted.
  messages_.clear();
  w.List1()->clearSelection();
  for (int i = 0; i < w.model()->rowCount(); ++i)
    if (w.model()->entry(i) == "DGPS" || w.model()->entry(i) == "Moored")
      w.List1()->selectionModel()->select(w.model()->index(i), QItemSelectionModel::Select);
  messages_.answers.push_back(ui::Answer::Yes);
  click(&w, "Command3");
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.lastText(), "Are you sure you want to delete this selection?");
  EXPECT_EQ(count("SELECT count(*) FROM \"Log entry types\" WHERE description IN ('DGPS', 'Moored')"), 0);

  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled("f_logentries"));
  ASSERT_NE(shared().db.LogEntryTypeRs, nullptr);  // renewed for the log writers
}

TEST_F(LogWindows, AnEntryTypeThatLogRowsCarryIsNotDeleted) {
  addType("MOB");
  addType("Reefed");
  const QDateTime now = QDateTime::currentDateTime();
  logRow("MOB", now.addSecs(-60));
  logRow("MOB", now);
  gpsentr w;
  w.show();
  w.List1()->clearSelection();
  for (int i = 0; i < w.model()->rowCount(); ++i)
    if (w.model()->entry(i) == "MOB" || w.model()->entry(i) == "Reefed")
      w.List1()->selectionModel()->select(w.model()->index(i), QItemSelectionModel::Select);
  messages_.answers.push_back(ui::Answer::Yes);
  QTest::mouseClick(control<QPushButton>(&w, "Command3"), Qt::LeftButton);
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_EQ(messages_.lastText(),
            "The log entry type \"MOB\" is used by 2 log entries, so it is not deleted. Delete those entries first "
            "(File, Delete, Log).");
  // The unused type went; MOB and its rows stay, and the rows still show in the log.
  EXPECT_EQ(count("SELECT count(*) FROM \"Log entry types\" WHERE description = 'MOB'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM \"Log entry types\" WHERE description = 'Reefed'"), 0);
  selectToday({"MOB"});
  gpslshow shown;
  EXPECT_EQ(control<QTableWidget>(&shown, "Grid1")->rowCount(), 1 + 2);
}

TEST_F(LogWindows, EntryTypeDialogRefusesQuotesAndAnEmptyDescription) {
  navobjects::DescriptionResult r;
  r.description = QStringLiteral("Reefed");
  gpseentr d(r);
  EXPECT_EQ(d.windowTitle(), "Enter log entry type");
  EXPECT_TRUE(r.cancel);
  auto* field = control<QLineEdit>(&d, "description");
  EXPECT_EQ(field->text(), "Reefed");
  field->clear();
  click(&d, "Command1");
  EXPECT_EQ(messages_.lastText(), "Description must have a value");
  EXPECT_TRUE(r.cancel);
  QTest::keyClicks(field, "Captain's \"watch\"");
  EXPECT_EQ(field->text(), "Captains watch");
  click(&d, "Command1");
  EXPECT_FALSE(r.cancel);
  EXPECT_EQ(r.description, "Captains watch");
}

// ---- selection and deletion ----

TEST_F(LogWindows, SelectionOffersTypesByModeAndStartsWithToday) {
  for (const char* d : {"gps", "Mark", "DGPS", "Anchored", "Reefed"}) addType(QLatin1String(d));
  shared().mainwin.LogSelectMode = QStringLiteral("Show");
  {
    gpspllog w;
    EXPECT_EQ(w.windowTitle(), "Select log");
    EXPECT_EQ(items(w.List1()), (QStringList{"gps", "Mark", "DGPS", "Anchored", "Reefed"}));
    EXPECT_EQ(control<QLabel>(&w, "Label2")->text(), "Until date");
    EXPECT_EQ(control<QLabel>(&w, "Label3")->text(), "Until time");
    EXPECT_EQ(control<QLabel>(&w, "Label4")->text(), "From time");
    EXPECT_EQ(w.from()->toolTip(), "mm-dd-yyyy");
    EXPECT_EQ(logbook::ReadUserDate(w.from()->text()), QDate::currentDate());
    EXPECT_EQ(logbook::ReadUserDate(w.tod()->text()), QDate::currentDate());
    EXPECT_EQ(w.fromh()->text(), "00:00");
    EXPECT_EQ(w.toh()->text(), "23:59");
  }
  shared().mainwin.LogSelectMode = QStringLiteral("Plot");
  gpspllog plot;
  EXPECT_EQ(items(plot.List1()), (QStringList{"Anchored", "Reefed"}));
}

TEST_F(LogWindows, SelectionLeavesTheQueryCancelEmptiesItAndTheCloseBoxKeepsIt) {
  const QDate today = QDate::currentDate();
  logRow("Anchored", QDateTime(today, QTime(0, 0)));
  logRow("Anchored", QDateTime(today, QTime(23, 59, 30)));  // after 23:59:00
  logRow("Reefed", QDateTime(today, QTime(12, 0)));
  auto& m = shared().mainwin;
  m.LogSelectMode = QStringLiteral("Show");
  m.LogSql = QStringLiteral("earlier");
  {
    gpspllog w;
    click(&w, "Command1");
    EXPECT_EQ(messages_.lastText(), "No log entry type selected");
    EXPECT_EQ(m.LogSql, "earlier");
    select(w.List1(), {"Anchored"});
    w.tod()->setText(QStringLiteral("12/32/2002"));
    click(&w, "Command1");
    EXPECT_EQ(messages_.lastText(), "Date/time not correct");
    EXPECT_EQ(m.LogSql, "earlier");
    EXPECT_EQ(w.result(), 0);
    w.reject();  // the close box
  }
  EXPECT_EQ(m.LogSql, "earlier");
  {
    gpspllog w;
    select(w.List1(), {"Anchored"});
    click(&w, "Command1");
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(m.LogSql.contains(QStringLiteral("IN ( %1)").arg(typeKey("Anchored"))));
  {
    gpslshow shown;
    EXPECT_EQ(control<QTableWidget>(&shown, "Grid1")->rowCount(), 2);  // the empty row and 00:00
  }
  {
    gpspllog w;
    w.show();  // keys reach a window the user sees
    QTest::keyClick(&w, Qt::Key_Escape);
  }
  EXPECT_TRUE(m.LogSql.isEmpty());
}

TEST_F(LogWindows, CalendarButtonsNameTheirField) {
  QLineEdit* seen = nullptr;
  logbook::CalendarShower() = [&](QWidget*) { seen = logbook::CalendarTarget(); };
  gpsldel w;
  click(&w, "Command3");
  EXPECT_EQ(seen, w.from());
  click(&w, "Command4");
  EXPECT_EQ(seen, w.tod());
  EXPECT_EQ(control<QPushButton>(&w, "Command4")->text(), "?");
}

TEST_F(LogWindows, DeletionRemovesTwoTypesInThePeriodOnly) {
  const QDate day(2024, 2, 29);
  for (const char* type : {"Anchored", "Reefed", "Moored"}) {
    logRow(QLatin1String(type), QDateTime(day, QTime(6, 0)));
    logRow(QLatin1String(type), QDateTime(day.addDays(1), QTime(6, 0)));
  }
  gpsldel w;
  EXPECT_EQ(w.windowTitle(), "Delete log");
  EXPECT_EQ(items(w.List1()), (QStringList{"Anchored", "Reefed", "Moored"}));
  select(w.List1(), {"Anchored", "Moored"});
  w.from()->setText(QStringLiteral("2/29/2024"));
  w.tod()->setText(QStringLiteral("29-02-2024"));  // the other order still reads
  click(&w, "Command1");
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_EQ(count("SELECT count(*) FROM Log"), 4);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Log WHERE \"Entry type\" = %1").arg(typeKey("Reefed"))), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Log WHERE date >= %1")
                      .arg(jet::DayNumberFromDateTime(QDateTime(day.addDays(1), QTime(0, 0))))),
            3);
}

}  // namespace
}  // namespace bw
