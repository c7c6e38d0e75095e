// Where the vessel is, as every window that reads it tells a user of the running main window:
// while a source runs, only its current fix; while none runs (never started, Communication >
// Stop, the end of a test file, the receiver unplugged) where it was last, the same after a
// stop as after a restart with the position kept from the last run or one placed by hand. A
// skipper who stops the input at the berth marks it and logs the arrival there. What acts on a
// fix of now (the MOB) still waits for one.
//
// The main window's timers are stopped and their steps taken here; the input's values are
// aged on the test's clock.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "fixclock.h"
#include "guidance/gpsinstr.h"
#include "mainwithchart.h"
#include "modalaction.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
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

// The main window as start-up leaves it, with a receiver on a pseudo-terminal.
struct Boat {
  test::MainWithChart m{true};
  test::PtyPair pty;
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

  // What each reader says, after the main window's second.
  struct Seen {
    QString statusBar, gpsTab, logEntry, markRefusal, mob;
    double logEntryLat = 0, markLat = 0;
    bool markOpened = false;
    QString vesselRow[3];  // the vessel's own row in each list
    QString distance[3];   // the entry's distance in each list
  };
  Seen look() {
    Seen s;
    m.f.w->Timer1_Timer();
    s.statusBar = m.f.w->panel(2)->text();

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
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
      });
      m.f.click(QStringLiteral("l_text"));
      EXPECT_TRUE(entry.done) << "Log > Log entry... opened nothing";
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

    m.f.click(QStringLiteral("e_mob"));
    if (QMdiSubWindow* sub = childWindow(*m.f.w, QStringLiteral("gpsmob"))) {
      s.mob = sub->widget()->findChild<QLabel*>(QStringLiteral("position"))->text();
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
    Place place;    // where every reader of the vessel's position puts it
    bool fixOfNow;  // the MOB takes it
  };
  const Case cases[] = {
      {"restarted with the position kept from the last run", [](Boat&) {}, kKept, false},
      {"a receiver sending its fix",
       [](Boat& t) {
         t.start();
         t.fixes();
       },
       kFix, true},
      {"a receiver still searching among the instruments",
       [](Boat& t) {
         t.start();
         for (int s = 0; s < 3; ++s) {
           t.clock.advance(1);
           t.send({QLatin1String(kSounder)}, SlotDBT);
         }
       },
       kNone, false},
      {"Communication > Stop after its fixes",
       [](Boat& t) {
         t.start();
         t.fixes();
         t.m.f.click(QStringLiteral("c_stop"));
         t.clock.advance(600);  // an hour or a day at the berth alike
       },
       kFix, false},
      {"the receiver unplugged after its fixes",
       [](Boat& t) {
         t.start();
         t.fixes();
         t.pty.close();
         ASSERT_TRUE(test::waitUntil([] { return !shared().nav.Source.Running; }));
         t.clock.advance(60);
       },
       kFix, false},
      {"the end of a test file", [](Boat& t) { t.playToTheEnd(); }, kFileEnd, false},
      {"placed by hand after a stop",
       [](Boat& t) {
         t.start();
         t.fixes();
         t.m.f.click(QStringLiteral("c_stop"));
         shared().mainwin.MarkLat = float(latitudeOf(kPlaced));  // the chart's pop-up point
         shared().mainwin.MarkLon = float(kLon);
         t.m.f.click(QStringLiteral("p_setpos"));
       },
       kPlaced, false},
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
      EXPECT_FALSE(s.markOpened);
      EXPECT_EQ(s.markRefusal, navobjects::NoPositionYetText());
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.vesselRow[i], QString()) << i;
        EXPECT_EQ(s.distance[i], QString()) << i;
      }
    } else {
      const QString miles = QString::number(double(c.place), 'f', 1);
      EXPECT_FALSE(s.statusBar.isEmpty());
      EXPECT_EQ(s.gpsTab, s.statusBar);
      EXPECT_EQ(s.logEntry, s.statusBar);
      EXPECT_NEAR(s.logEntryLat, latitudeOf(c.place), 1e-5);
      EXPECT_TRUE(s.markOpened) << "said: " << s.markRefusal.toStdString();
      EXPECT_NEAR(s.markLat, latitudeOf(c.place), 1e-5);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.vesselRow[i], s.statusBar) << i;
        EXPECT_EQ(s.distance[i], miles) << i;
      }
    }
    // The man went over where a fix of now puts the vessel, never where it was last.
    EXPECT_EQ(s.mob == WaitingForFixText(), !c.fixOfNow) << s.mob.toStdString();
  }
}

}  // namespace
}  // namespace bw
