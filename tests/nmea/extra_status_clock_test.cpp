// The NMEA status counters and the PC clock window. The clock is never really set here:
// every test gives the window a command runner that records instead.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "nmea/fixcurrency.h"
#include "nmea/gpsnmea.h"
#include "nmea/gpstime.h"
#include "nmeatestsupport.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

TEST(NmeaStatus, CountersShowWhatTheDispatcherCounted) {
  test::FreshNmeaState fresh;
  test::SetTalker(5, "$ZZ");  // no "$II": instruments count only under their own entries
  nmea::NmeaInput input;
  gpsnmea w;
  EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("c_show")));
  EXPECT_TRUE(w.Timer1()->isActive());
  for (int k = 0; k < gpsnmea::kRows; ++k) {
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(k))->text(), QStringLiteral("0"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(k))->text(), QStringLiteral("0"));
  }
  test::Feed(input,
             "$WIVWR,75,R,5.1,N,2.6,M,9.4,K*76\r\n"
             "$GPZDA,094737,20,08,2018,-01,00*6B\r\n"
             "$SDDBK,30.5,f,9.3,M,5.0,F*20\r\n"
             "$GPZDA,094738,20,08,2018,-01,00*FF\r\n");  // damaged on the way
  test::SetTalker(1, "$WI");
  test::SetTalker(2, "$SD");
  test::Feed(input, "$WIVWR,75,R,5.1,N,2.6,M,9.4,K*76\r\n$SDDBK,30.5,f,9.3,M,5.0,F*20\r\n");
  w.Timer1_Timer();
  const auto cell = [&](int column, int row) {
    return w.findChild<QLabel*>(QStringLiteral("Label%1(%2)").arg(column).arg(row))->text();
  };
  EXPECT_EQ(cell(1, 20), QStringLiteral("VWR"));
  EXPECT_EQ(cell(2, 20), QStringLiteral("1"));
  EXPECT_EQ(cell(1, 21), QStringLiteral("ZDA"));
  EXPECT_EQ(cell(2, 21), QStringLiteral("2"));
  EXPECT_EQ(cell(3, 21), QStringLiteral("1"));
  // DBK is counted in the DBS row.
  EXPECT_EQ(cell(1, 0), QStringLiteral("DBS"));
  EXPECT_EQ(cell(2, 0), QStringLiteral("1"));
  EXPECT_EQ(cell(2, 2), QStringLiteral("0"));
  w.close();
  EXPECT_FALSE(w.Timer1()->isActive());
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("c_show")));
}

class ClockWindow : public ::testing::Test {
 protected:
  ClockWindow() { shared().mainwin.CommOn = false; }
  test::FreshNmeaState fresh_;
  ui::ScopedRecordingSink messages;
  QStringList ran;  // program and arguments of each command the window ran
  bool allow = true;
  bool hold = false;       // the service has not answered yet
  nmea::CommandDone held;  // its answer, given by the test
  QDateTime pcNow{QDate(2018, 8, 20), QTime(11, 40, 0), Qt::UTC};

  std::unique_ptr<gpstime> open() {
    auto w = std::make_unique<gpstime>(nullptr, [this] { return pcNow; });
    w->setCommandRunner([this](const QString& program, const QStringList& args, nmea::CommandDone done) {
      ran << (QStringList{program} + args).join(QLatin1Char(' '));
      if (hold)
        held = std::move(done);
      else
        done(allow, QString());
    });
    return w;
  }
  static QString label(gpstime& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); }
};

TEST_F(ClockWindow, WithoutInputItShowsThePcClockAndSetsNothing) {
  auto w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Set Pc time & date"));
  EXPECT_EQ(label(*w, "Label2"), QStringLiteral("08-20-2018"));
  EXPECT_FALSE(label(*w, "Label4").isEmpty());
  w->Command1_Click();
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(ClockWindow, SetsTheClockToTheInstantTheReceiverDelivered) {
  shared().settings.LocalTime = 2;
  test::Handle(QStringLiteral("$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1F"));
  auto w = open();
  // The panels show the receiver's time shifted by the two hours.
  EXPECT_EQ(label(*w, "Label2"), QStringLiteral("08-20-2018"));
  // A later sentence counts: the clock is set from what is stored when Ok is pressed.
  test::Handle(QStringLiteral("$GPZDA,235959,31,12,2018,-01,00*6F"));
  w->Command1_Click();
  ASSERT_EQ(ran.size(), 1);
  EXPECT_EQ(ran[0], QStringLiteral("timedatectl set-time 2018-12-31 23:59:59 UTC"));
  EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(ClockWindow, ARefusalOrABadDateIsReportedAndTheWindowStays) {
  test::Handle(QStringLiteral("$GPZDA,094737,20,08,2018,-01,00*6B"));
  allow = false;
  auto w = open();
  w->Command1_Click();
  EXPECT_EQ(messages.lastText(), QStringLiteral("Wrong date or time"));
  EXPECT_EQ(messages.messages.back().icon, ui::Icon::Information);
  EXPECT_EQ(w->result(), 0);

  // A date the receiver sent that is no date: the time is still set, then the message.
  messages.clear();
  ran.clear();
  allow = true;
  Measured(shared().nav).ReceiverDate = QStringLiteral("200818");
  w->Command1_Click();
  ASSERT_EQ(ran.size(), 1);
  EXPECT_EQ(ran[0], QStringLiteral("timedatectl set-time 2018-08-20 09:47:37 UTC"));
  EXPECT_EQ(messages.lastText(), QStringLiteral("Wrong date or time"));
}

TEST_F(ClockWindow, WaitingForAuthorisationLeavesTheWindowResponsive) {
  test::Handle(QStringLiteral("$GPZDA,094737,20,08,2018,-01,00*6B"));
  hold = true;
  auto w = open();
  w->Command1_Click();
  ASSERT_EQ(ran.size(), 1);
  EXPECT_TRUE(w->Waiting());
  EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
  EXPECT_EQ(w->result(), 0);
  held(true, QString());
  EXPECT_FALSE(w->Waiting());
  EXPECT_EQ(w->result(), QDialog::Accepted);

  // Closed before the answer comes: the answer changes nothing.
  ran.clear();
  auto w2 = open();
  w2->Command1_Click();
  w2.reset();
  held(false, QString());
  EXPECT_TRUE(messages.messages.empty());
}

TEST(PcClockRunner, ReturnsAtOnceAndAnswersWhenTheProgramEnds) {
  const nmea::CommandRunner run = nmea::SystemCommandRunner();
  int answers = 0;
  bool ok = true;
  QElapsedTimer t;
  t.start();
  // The program takes longer than any start on a loaded machine: the call must not wait
  // for it.
  run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 2; echo refused; exit 1")},
      [&](bool good, const QString& error) {
        ++answers;
        ok = good;
        EXPECT_EQ(error, QStringLiteral("refused"));
      });
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return answers >= 1; }, 30000));
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(ok);
  run(QStringLiteral("/nonexistent/timedatectl"), {}, [&](bool good, const QString&) {
    ++answers;
    ok = good;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return answers >= 2; }, 30000));
  EXPECT_EQ(answers, 2);
  EXPECT_FALSE(ok);
  QTest::qWait(100);
  EXPECT_EQ(answers, 2);  // once, though a failed start may also report finished
}

TEST(PcClockPlan, TimeWithoutADateTakesTheNearestDay) {
  NavigationState n;
  n.UsePcTime = false;
  Measured(n).ReceiverTime = QTime(0, 0, 30);  // local, LocalTime 1: 23:00:30 UTC
  RecordValue(n, n.ReceiverTimePace, FixCurrencyNow());
  struct Case {
    QDateTime pcUtc;
    const char* stamp;
  } cases[] = {
      {QDateTime(QDate(2020, 5, 2), QTime(0, 1, 0), Qt::UTC), "2020-05-01 23:00:30 UTC"},
      {QDateTime(QDate(2020, 5, 1), QTime(22, 59, 0), Qt::UTC), "2020-05-01 23:00:30 UTC"},
      {QDateTime(QDate(2020, 5, 1), QTime(12, 0, 0), Qt::UTC), "2020-05-01 23:00:30 UTC"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nmea::PlanPcClock(n, 1, c.pcUtc).timestamp, QLatin1String(c.stamp)) << c.pcUtc.toString().toStdString();
  n.UsePcTime = true;
  EXPECT_TRUE(nmea::PlanPcClock(n, 1, cases[0].pcUtc).timestamp.isEmpty());
}

}  // namespace
}  // namespace bw
