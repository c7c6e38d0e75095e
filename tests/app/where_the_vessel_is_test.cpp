// Where the vessel is, as every window that reads it tells a user of the running main window:
// a position placed by hand until the next fix, whatever runs; while a source runs, only its
// current fix; while none runs (never started, Communication > Stop, the end of a test file,
// the receiver unplugged) where it was last, the same after a stop as after a restart with the
// position kept from the last run. A skipper who stops the input at the berth marks it, logs
// the arrival there, and answers a calling ship; a MOB there is where the vessel lies. A
// skipper whose GPS died places the vessel from a visual fix and logs and marks it.
//
// The main window's timers are stopped and their steps taken here; the input's values are
// aged on the test's clock.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "fixclock.h"
#include "guidance/gpsinstr.h"
#include "guidance/gpsmob.h"
#include "mainwithchart.h"
#include "modalaction.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/database.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"
#include "texts/guidance_goto_texts.h"
#include "texts/logbook_texts.h"
#include "texts/waypoint_texts.h"

namespace bw {
namespace {

using test::childWindow;
using ModalAction = test::OnModal<QDialog>;

// A pier, a ship and a harbour office, all at 52°30' N 4°30' E; the vessel's places lie due
// south of them, so the distance in each list tells which place it was reckoned from.
constexpr double kTargetLat = 52.5, kLon = 4.5;
enum Place { kNone = 0, kFix = 1, kKept = 2, kPlaced = 3, kFileEnd = 4 };  // miles south
double latitudeOf(Place p) { return kTargetLat - double(p) / 60.0; }

QByteArray Lines(const QStringList& lines) {
  QByteArray out;
  for (QString l : lines) out += AppendNmeaChecksum(l).toLatin1() + "\r\n";
  return out;
}

// A receiver's fix, `minutes` of latitude past 52° N, at 4°30' E, 5 knots north.
QString Rmc(int second, double minutes) {
  return QStringLiteral("$GPRMC,%1,A,52%2,N,00430.000,E,5.0,0.0,150724,,,A")
      .arg(QTime(10, 0).addSecs(second).toString(QStringLiteral("hhmmss")))
      .arg(minutes, 6, 'f', 3, QLatin1Char('0'));
}

const char* kSounder = "$SDDBT,18.0,f,5.4,M,3.0,F";

// The six scaled fields of a ship's reply: "052500" for 52.5 degrees.
QString scaled(double value) { return QString::number(std::llround(value * 1000)).rightJustified(6, QLatin1Char('0')); }

// The main window as start-up leaves it, with a receiver and a modem on pseudo-terminals.
struct Boat {
  test::MainWithChart m{true};
  test::PtyPair pty;
  test::PtyPair modem;  // a calling ship at the other end
  test::ScopedFixClock clock;
  nmea::NmeaInput& input = *m.f.w->input();

  Boat() {
    auto& st = shared().settings;
    test::AcceptEverySentence(st);
    st.PortCount = 1;
    st.Units = QStringLiteral("Nm");
    st.UnitFactor = 1;
    st.LocalTime = 0;
    st.PlanSpeed = 5;
    st.NmeaOutputPort = 0;
    test::ReceiverOnPort(st, 73, pty);
    // Answering ship calls on.
    comm::SetDevicePathForPort(74, modem.slavePath());
    st.ShipsPort = QStringLiteral("74");
    st.ShipsBaudrate = QStringLiteral("9600");
    st.ShipsParity = QStringLiteral("N");
    st.ShipsBits = QStringLiteral("8");
    st.ShipsParitybits = QStringLiteral("1");
    st.ShipsHandshake = 0;
    st.ShipsCommunication = -1;
    m.f.w->Timer1()->stop();
    m.db->ExecuteNative(
        QStringLiteral("INSERT INTO Ships (name, latitude, longitude, speed, course) "
                       "VALUES ('Zeus', 52.5, 4.5, 5, 90)"));
    m.db->ExecuteNative(QStringLiteral(
        "INSERT INTO Telephone (Name, Telephone, Latitude, Longitude) VALUES ('Harbour', '2', 52.5, 4.5)"));
    m.db->ExecuteNative(
        QStringLiteral("INSERT INTO [Waypoint types] (Type, description, Icon) VALUES (901, 'Buoy', ' ')"));
    m.db->ExecuteNative(QStringLiteral("INSERT INTO [Waypoint groups] ([Group], description) VALUES (902, 'Harbour')"));
    m.db->ExecuteNative(
        QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, datum, Type, [Group], "
                       "proximity, approachable) VALUES ('Pier', 52.5, 4.5, 0, 901, 902, 0.2, 0)"));
    m.db->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Remark')"));
    ModalAction choose(QStringLiteral("gpsswps"), [](QDialog* d) {
      d->findChild<QListWidget*>(QStringLiteral("List1"))->selectAll();
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    m.f.click(QStringLiteral("wp_select"));
    EXPECT_TRUE(choose.done);
    // As start-up reads it from the last run.
    Measured(shared().nav).CurrentLat = float(latitudeOf(kKept));
    Measured(shared().nav).CurrentLon = float(kLon);
  }

  // A second of the receiver: `lines` arrive and are handled.
  void send(const QStringList& lines, int slot) {
    const int before = shared().nav.SentenceCount[size_t(slot)];
    ASSERT_TRUE(pty.write(Lines(lines)));
    ASSERT_TRUE(test::waitUntil([&] { return shared().nav.SentenceCount[size_t(slot)] > before; }));
  }
  void start() {
    m.f.click(QStringLiteral("c_start"));
    ASSERT_TRUE(shared().mainwin.CommOn) << m.f.sink.lastText().toStdString();
  }
  void fixes() {
    for (int s = 0; s < 3; ++s) {
      clock.advance(1);
      send({Rmc(s, 30 - kFix)}, SlotRMC);
    }
  }
  // The receiver loses power, its port stays open: the main window's seconds go by until the
  // input label is empty and the chart's pop-up offers "Set actual position".
  void silence() {
    for (int s = 0; s < 25 && !shared().mainwin.InputLabel.isEmpty(); ++s) {
      clock.advance(1);
      m.f.w->Timer1_Timer();
    }
    ASSERT_TRUE(shared().mainwin.InputLabel.isEmpty());
    ASSERT_TRUE(shared().nav.Source.Running);
  }
  // The chart's pop-up "Set actual position" at a point.
  void place(Place p) {
    shared().mainwin.MarkLat = float(latitudeOf(p));
    shared().mainwin.MarkLon = float(kLon);
    m.f.click(QStringLiteral("p_setpos"));
  }
  // Communication > Input from testfile... played to its end, a line each step.
  void playToTheEnd() {
    QStringList lines;
    for (int s = 0; s < 5; ++s) {
      QString line = Rmc(s, 30 - kFileEnd - 1 + s * 0.25);
      lines << AppendNmeaChecksum(line);
    }
    const QString path = m.f.home.path() + QStringLiteral("/berth.TST");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& l : lines) file.write(l.toLatin1() + "\r\n");
    file.close();
    input.setFileChooser([path](bool) { return path; });
    m.f.click(QStringLiteral("t_input"));
    ASSERT_TRUE(input.TestInputRunning());
    input.testtimer()->stop();
    input.rectimer()->stop();
    const auto replaying = [] { return shared().mainwin.menu(QStringLiteral("t_input")).checked; };
    for (int step = 0; step < 20 && replaying(); ++step) {
      clock.advance(1);
      input.TestTimerTick();
      input.DispatcherPass();
    }
    ASSERT_FALSE(replaying());
    EXPECT_EQ(m.f.sink.lastText(), shared().texts.MsgEndOfTestfile);
  }

  // The last row of the log: its position text, the place it names and where the vessel was.
  struct Row {
    QString position;
    jet::Value positionLat, latitude;
  };
  Row lastLogRow() {
    const auto rows = m.db->QueryNative(
        QStringLiteral("SELECT position, \"position lat\", latitude FROM Log ORDER BY rowid DESC LIMIT 1"));
    if (rows.isEmpty()) return {};
    return {rows.first()[0].isNull() ? QString() : rows.first()[0].toString(), rows.first()[1], rows.first()[2]};
  }
  long logRows() { return m.db->QueryNative(QStringLiteral("SELECT COUNT(*) FROM Log")).first().first().toLong(); }

  // A ship calls: what the modem sends back within a few of the main window's seconds.
  QByteArray callAnswer() {
    modem.readFor(50);  // the modem's set-up, sent when answering opened the port
    if (!modem.write("BRIMWAVE\r")) return QByteArray("not written");
    QByteArray answer;
    const auto replied = [&] { return answer.contains("OUTPUT") && answer.endsWith('\r'); };
    for (int tick = 0; tick < 4 && !replied(); ++tick) {
      test::waitUntil([&] { return m.f.w->Comm2()->InBufferCount() > 0; }, 300);
      m.f.w->Timer1_Timer();
      answer += modem.readFor(100);
    }
    const qsizetype at = answer.indexOf("OUTPUT");
    return at >= 0 ? answer.mid(at) : answer;
  }

  // What each reader says, after the main window's second.
  struct Seen {
    QString statusBar, gpsTab, logEntry, markRefusal, mob, mobDistance;
    double logEntryLat = 0, markLat = 0;
    bool markOpened = false;
    Row logEntryRow, mobRow;
    long mobRows = 0;      // rows the MOB wrote
    QByteArray answer;     // to a calling ship
    QString vesselRow[3];  // the vessel's own row in each list
    QString distance[3];   // the entry's distance in each list
  };
  Seen look() {
    Seen s;
    m.f.w->Timer1_Timer();
    s.statusBar = m.f.w->panel(2)->text();
    s.answer = callAnswer();

    m.f.click(QStringLiteral("c_instr"));
    if (QMdiSubWindow* sub = childWindow(*m.f.w, QStringLiteral("gpsinstr"))) {
      auto* instr = qobject_cast<gpsinstr*>(sub->widget());
      instr->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
      instr->Timer1_Timer();
      s.gpsTab = instr->findChild<QLabel*>(QStringLiteral("Label2(23)"))->text();
      close("gpsinstr");
    }

    {
      ModalAction entry(QStringLiteral("gpsltext"), [&](QDialog* d) {
        s.logEntry = d->findChild<QLabel*>(QStringLiteral("position"))->text();
        s.logEntryLat = shared().mainwin.MarkLat;
        d->findChild<QPlainTextEdit*>(QStringLiteral("ltext"))->setPlainText(QStringLiteral("Here"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
      });
      m.f.click(QStringLiteral("l_text"));
      EXPECT_TRUE(entry.done) << "Log > Log entry... opened nothing";
      m.f.w->Timer1_Timer();  // the main window's second stores it
      s.logEntryRow = lastLogRow();
    }
    {
      m.f.sink.messages.clear();
      ModalAction mark(QStringLiteral("gpsmark"), [&](QDialog* d) {
        s.markOpened = true;
        s.markLat = shared().mainwin.MarkLat;
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("c_cancel")), Qt::LeftButton);
      });
      m.f.click(QStringLiteral("w_mark"));
      if (!s.markOpened) s.markRefusal = m.f.sink.lastText();
    }

    const char* lists[3][2] = {{"wp_wshow", "gpswshow"}, {"t_sships", "gpssshow"}, {"t_telephone", "gpspshow"}};
    for (int i = 0; i < 3; ++i) {
      m.f.click(QLatin1String(lists[i][0]));
      QMdiSubWindow* sub = childWindow(*m.f.w, QLatin1String(lists[i][1]));
      auto* grid = sub ? sub->widget()->findChild<QTableWidget*>(QStringLiteral("Grid1")) : nullptr;
      if (!grid || grid->rowCount() != 2) {
        ADD_FAILURE() << lists[i][1] << " shows no vessel row and entry";
        continue;
      }
      const auto cell = [&](int row, int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
      };
      EXPECT_EQ(cell(0, 0), QStringLiteral("Current position"));
      s.vesselRow[i] = cell(0, 1);
      s.distance[i] = cell(1, 4);
      close(lists[i][1]);
    }

    const long rowsBefore = logRows();
    m.f.click(QStringLiteral("e_mob"));  // Tools > MOB (Ctrl+B)
    if (QMdiSubWindow* sub = childWindow(*m.f.w, QStringLiteral("gpsmob"))) {
      auto* mob = qobject_cast<gpsmob*>(sub->widget());
      mob->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
      mob->Timer1_Timer();
      s.mob = mob->findChild<QLabel*>(QStringLiteral("position"))->text();
      s.mobDistance = mob->findChild<QLabel*>(QStringLiteral("distance"))->text();
      m.f.w->Timer1_Timer();  // the main window's second stores its row
      s.mobRows = logRows() - rowsBefore;
      s.mobRow = lastLogRow();
      close("gpsmob");
    }
    return s;
  }
  void close(const char* window) {
    if (QMdiSubWindow* sub = childWindow(*m.f.w, QLatin1String(window))) sub->close();
    QApplication::processEvents();
  }
};

TEST(Vessel, IsWhereItsSourceSaysWhileOneRunsAndWhereItWasLastWhileNoneRuns) {
  struct Case {
    const char* what;
    std::function<void(Boat&)> given;
    Place place;  // where every reader of the vessel's position puts it
  };
  const Case cases[] = {
      {"restarted with the position kept from the last run", [](Boat&) {}, kKept},
      {"a receiver sending its fix",
       [](Boat& t) {
         t.start();
         t.fixes();
       },
       kFix},
      {"a receiver still searching among the instruments",
       [](Boat& t) {
         t.start();
         for (int s = 0; s < 3; ++s) {
           t.clock.advance(1);
           t.send({QLatin1String(kSounder)}, SlotDBT);
         }
       },
       kNone},
      {"Communication > Stop after its fixes",
       [](Boat& t) {
         t.start();
         t.fixes();
         t.m.f.click(QStringLiteral("c_stop"));
         t.clock.advance(600);  // an hour or a day at the berth alike
       },
       kFix},
      {"the receiver unplugged after its fixes",
       [](Boat& t) {
         t.start();
         t.fixes();
         t.pty.close();
         ASSERT_TRUE(test::waitUntil([] { return !shared().nav.Source.Running; }));
         t.clock.advance(60);
       },
       kFix},
      {"the end of a test file", [](Boat& t) { t.playToTheEnd(); }, kFileEnd},
      {"the GPS's fix lost among the instruments",
       [](Boat& t) {
         t.start();
         t.fixes();
         for (int s = 0; s < 15; ++s) {
           t.clock.advance(1);
           t.send({QLatin1String(kSounder)}, SlotDBT);
         }
       },
       kNone},
      {"placed by hand after a stop",
       [](Boat& t) {
         t.start();
         t.fixes();
         t.m.f.click(QStringLiteral("c_stop"));
         t.place(kPlaced);
       },
       kPlaced},
      {"placed by hand while the receiver's port stays open but silent",
       [](Boat& t) {
         t.start();
         t.fixes();
         t.silence();
         t.place(kPlaced);
         t.clock.advance(120);  // however long the GPS stays dead
       },
       kPlaced},
      {"placed by hand during the silence, then the receiver's next fix",
       [](Boat& t) {
         t.start();
         t.fixes();
         t.silence();
         t.place(kPlaced);
         t.clock.advance(1);
         t.send({Rmc(60, 30 - kFix)}, SlotRMC);
       },
       kFix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boat t;
    c.given(t);
    if (::testing::Test::HasFatalFailure()) return;
    const Boat::Seen s = t.look();

    if (c.place == kNone) {
      EXPECT_EQ(s.statusBar, QString());
      EXPECT_EQ(s.gpsTab, QStringLiteral("--"));
      EXPECT_EQ(s.logEntry, LogEntryWithoutPositionText());
      EXPECT_TRUE(s.logEntryRow.positionLat.isNull());
      EXPECT_TRUE(s.logEntryRow.latitude.isNull());
      EXPECT_FALSE(s.markOpened);
      EXPECT_EQ(s.markRefusal, navobjects::NoPositionYetText());
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.vesselRow[i], QString()) << i;
        EXPECT_EQ(s.distance[i], QString()) << i;
      }
      // The vessel may be anywhere: the MOB waits for the first fix, and logs nothing yet;
      // a calling ship gets no answer until a fix comes.
      EXPECT_EQ(s.mob, WaitingForFixText());
      EXPECT_EQ(s.mobDistance, QString());
      EXPECT_EQ(s.mobRows, 0);
      EXPECT_FALSE(s.answer.contains("OUTPUT")) << s.answer.toStdString();
    } else {
      const QString miles = QString::number(double(c.place), 'f', 1);
      EXPECT_FALSE(s.statusBar.isEmpty());
      EXPECT_EQ(s.gpsTab, s.statusBar);
      EXPECT_EQ(s.logEntry, s.statusBar);
      EXPECT_NEAR(s.logEntryLat, latitudeOf(c.place), 1e-5);
      EXPECT_EQ(s.logEntryRow.position, s.statusBar);
      EXPECT_NEAR(s.logEntryRow.positionLat.toDouble(), latitudeOf(c.place), 1e-5);
      EXPECT_NEAR(s.logEntryRow.latitude.toDouble(), latitudeOf(c.place), 1e-5);
      EXPECT_TRUE(s.markOpened) << "said: " << s.markRefusal.toStdString();
      EXPECT_NEAR(s.markLat, latitudeOf(c.place), 1e-5);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.vesselRow[i], s.statusBar) << i;
        EXPECT_EQ(s.distance[i], miles) << i;
      }
      // The man went over where the vessel is: shown, steered back to, and logged once.
      EXPECT_EQ(s.mob, s.statusBar);
      EXPECT_EQ(s.mobDistance, QStringLiteral("0.0 Nm"));
      EXPECT_EQ(s.mobRows, 1);
      EXPECT_EQ(s.mobRow.position, s.statusBar);
      EXPECT_NEAR(s.mobRow.positionLat.toDouble(), latitudeOf(c.place), 1e-5);
      EXPECT_NEAR(s.mobRow.latitude.toDouble(), latitudeOf(c.place), 1e-5);
      // A calling ship is told where the vessel is; course, speed and wind only while
      // current (a receiver's fix of now sails 5 knots north).
      const bool moving = c.place == kFix && shared().nav.Source.Running;
      const QByteArray reply = QStringLiteral("OUTPUT,%1,%2,000000,%3,000000,000000\r")
                                   .arg(scaled(latitudeOf(c.place)), scaled(kLon), moving ? scaled(5) : scaled(0))
                                   .toLatin1();
      EXPECT_EQ(s.answer, reply);
    }
  }
}

}  // namespace
}  // namespace bw
