// The dispatcher pass: line framing, talker and sentence filters, counters, the table
// of last lines, the repeater and the guards against garbage and re-entry.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "nmeatestsupport.h"
#include "platform/comm/commcontrol.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "testsupport.h"

namespace bw::nmea {
namespace {

using test::Bad;
using test::Count;
using test::Feed;

const QString kRmc = QStringLiteral("$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1F");

class Dispatcher : public ::testing::Test {
 protected:
  test::FreshNmeaState fresh_;
  NavigationState& n = shared().nav;
  SettingsMirrors& st = shared().settings;
  NmeaInput input;
};

TEST_F(Dispatcher, CrLfLineReachesItsHandlerWithAllFields) {
  Feed(input, kRmc + QStringLiteral("\r\n"));
  EXPECT_EQ(Count(SlotRMC), 1);
  EXPECT_EQ(Bad(SlotRMC), 0);
  EXPECT_EQ(n.SentenceFields.first(), QStringLiteral("$GPRMC"));
  EXPECT_EQ(n.SentenceFields.last(), QStringLiteral("1F"));
  EXPECT_NEAR(Measured(n).CurrentLat, 52 + 51.0093 / 60, 1e-5);
  EXPECT_TRUE(n.InputSeen);
  EXPECT_TRUE(n.PortBuffer[0].isEmpty());
  EXPECT_TRUE(n.CurrentLine.isEmpty());
}

TEST_F(Dispatcher, FramingOfLines) {
  // A line ending in LF alone keeps its last character, so its checksum still holds.
  Feed(input, kRmc + QStringLiteral("\n"));
  EXPECT_EQ(Count(SlotRMC), 1);
  EXPECT_EQ(Bad(SlotRMC), 0);
  // A line feed at position 3 or lower drops the text before it unhandled.
  Feed(input, QStringLiteral("$G\n") + kRmc + QStringLiteral("\r\n"));
  EXPECT_EQ(Count(SlotRMC), 2);
  // Several lines in one pass, a partial line waits for its end.
  Feed(input, kRmc + QStringLiteral("\r\n") + kRmc + QStringLiteral("\r\n$GPRMC,0947"));
  EXPECT_EQ(Count(SlotRMC), 4);
  EXPECT_EQ(n.PortBuffer[0], QStringLiteral("$GPRMC,0947"));
  Feed(input, kRmc.mid(11) + QStringLiteral("\r\n"));
  EXPECT_EQ(Count(SlotRMC), 5);
  // A stream without line feeds is dropped once the buffer passes its limit.
  Feed(input, QString(12000, QLatin1Char('x')));
  EXPECT_TRUE(n.PortBuffer[0].isEmpty());
}

TEST_F(Dispatcher, TalkerAndSentenceFilters) {
  // Lines of an unknown talker go nowhere; a slot switched off is not handled. Without
  // "$II" in the list no instrument's line finds a family to go with.
  test::SetTalker(5, "$ZZ");
  Feed(input, QStringLiteral("$SDDBT,18.0,f,5.4,M,3.0,F*3D\r\n"));
  EXPECT_EQ(Count(SlotDBT), 0);
  test::SetTalker(3, "$SD");
  Feed(input, QStringLiteral("$SDDBT,18.0,f,5.4,M,3.0,F*3D\r\n"));
  EXPECT_EQ(Count(SlotDBT), 1);
  EXPECT_FLOAT_EQ(Measured(n).Depth, 5.4f);
  st.NmeaInMatrix[SlotDBT][3] = 0;
  Feed(input, QStringLiteral("$SDDBT,18.0,f,5.4,M,3.0,F*3D\r\n"));
  EXPECT_EQ(Count(SlotDBT), 1);

  // Two equal prefixes: the later one's row applies.
  test::SetTalker(5, "$SD");
  st.NmeaInMatrix[SlotDBT][5] = 1;
  Feed(input, QStringLiteral("$SDDBT,18.0,f,5.4,M,3.0,F*3D\r\n"));
  EXPECT_EQ(Count(SlotDBT), 2);

  // Numeric talker ids are prefixes like any other.
  test::SetTalker(4, "$02");
  Feed(input, QStringLiteral("$02HDT,123.4,T\r\n"));
  EXPECT_FLOAT_EQ(Measured(n).HeadingTrue, 123.4f);
}

TEST_F(Dispatcher, ChecksumMismatchIsCountedBadAndDropped) {
  const QString broken = QStringLiteral("$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1E");
  Feed(input, broken + QStringLiteral("\r\n"));
  EXPECT_EQ(Count(SlotRMC), 1);
  EXPECT_EQ(Bad(SlotRMC), 1);
  EXPECT_EQ(Measured(n).CurrentLat, 0.0f);
  EXPECT_EQ(Measured(n).Sog, 0.0f);
  EXPECT_EQ(n.LastSentences, QStringList{QString()});
  // Without a checksum a line is taken as it is.
  Feed(input, QStringLiteral("$GPHDT,123.4,T\r\n"));
  EXPECT_FLOAT_EQ(Measured(n).HeadingTrue, 123.4f);
}

TEST_F(Dispatcher, LastSentencesKeepsOneLinePerHead) {
  Feed(input, QStringLiteral("$GPHDT,1.0,T\r\n$PGRME,15.0,M,45.0,M,25.0,M\r\n$GPHDT,2.0,T\r\n!AIVDM,x\r\n"));
  EXPECT_EQ(n.LastSentences, (QStringList{"$GPHDT,2.0,T", "$PGRME,15.0,M,45.0,M,25.0,M"}));
  // Endless garbage heads cannot grow it without bound.
  QString garbage;
  for (int i = 0; i < 500; ++i) garbage += QStringLiteral("$X%1,1\r\n").arg(i, 4, 10, QLatin1Char('0'));
  Feed(input, garbage);
  EXPECT_EQ(n.LastSentences.size(), NmeaInput::kLastSentencesLimit);
  EXPECT_EQ(n.LastSentences.last(), QStringLiteral("$X0499,1"));
}

TEST_F(Dispatcher, HscWatchdogCountsPassesWithoutHsc) {
  st.NmeaInMatrix[SlotHSC][1] = 0;
  n.HscHeading = 100;
  for (int i = 0; i < 9; ++i) input.DispatcherPass();
  EXPECT_EQ(n.HscHeading, 100.0f);
  // An HSC line whose input is switched off still resets the watchdog.
  Feed(input, QStringLiteral("$APHSC,,T,200,M\r\n"));
  EXPECT_EQ(n.HscHeading, 100.0f);
  for (int i = 0; i < 10; ++i) input.DispatcherPass();
  EXPECT_EQ(n.HscHeading, 100.0f);
  input.DispatcherPass();
  EXPECT_EQ(n.HscHeading, -1.0f);
}

TEST_F(Dispatcher, TodaysTalkersGoWithTheirFamilysLead) {
  // A new installation's list: "$GN" leads the satellite receivers, "$II" the instruments.
  st.TalkerIn = {QStringLiteral("$GP"), QStringLiteral("$AP"), QStringLiteral("$RA"),
                 QStringLiteral("$GN"), QStringLiteral("$SD"), QStringLiteral("$II")};
  const struct {
    const char* prefix;
    int talker;
  } cases[] = {{"$GP", 0}, {"$GN", 3}, {"$GL", 3}, {"$GA", 3},  {"$GB", 3}, {"$BD", 3},
               {"$SD", 4}, {"$II", 5}, {"$VW", 5}, {"$WI", 5},  {"$HC", 5}, {"$HE", 5},
               {"$IN", 5}, {"$EC", 5}, {"$AP", 1}, {"$ZZ", -1}, {"$P", -1}, {"!AI", -1}};
  for (const auto& c : cases) EXPECT_EQ(TalkerOfLine(QString::fromLatin1(c.prefix), st.TalkerIn), c.talker) << c.prefix;

  // A modern receiver moves the vessel; its filter row is that of "$GN".
  Feed(input, QStringLiteral("$GNRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A\r\n"));
  EXPECT_NEAR(Measured(n).CurrentLat, 52 + 51.0093 / 60, 1e-5);
  EXPECT_NEAR(Measured(n).Sog, 5.6, 1e-5);
  st.NmeaInMatrix[SlotDBT][5] = 0;
  Feed(input, QStringLiteral("$VWVHW,,T,,M,6.6,N,,K\r\n$WIDBT,18.0,f,5.4,M,3.0,F\r\n"));
  EXPECT_NEAR(Measured(n).SpeedWater, 6.6, 1e-5);
  EXPECT_EQ(Count(SlotDBT), 0);

  // A list without the leads keeps to its own entries, and an entry of its own wins.
  st.TalkerIn = {QStringLiteral("$GP"), QStringLiteral("$AP"), QStringLiteral("$RA"),
                 QStringLiteral("$DE"), QStringLiteral("$LC"), QStringLiteral("$VW")};
  EXPECT_EQ(TalkerOfLine(QStringLiteral("$GN"), st.TalkerIn), -1);
  EXPECT_EQ(TalkerOfLine(QStringLiteral("$VW"), st.TalkerIn), 5);
  EXPECT_EQ(TalkerOfLine(QStringLiteral("$SD"), st.TalkerIn), -1);
}

TEST_F(Dispatcher, ShipsLineBypassesFiltersAndCounters) {
  for (QString& t : st.TalkerIn) t = QStringLiteral("$ZZ");
  Feed(input, QStringLiteral("$SHIPS,ALBATROS,094736,200818,5251.0094,N,00518.8172,E,5.6,N,230.5,12.0,N,270\r\n"));
  EXPECT_EQ(n.SentenceFields.size(), 15);
  EXPECT_EQ(n.LastSentences, QStringList{QString()});
  for (int c : n.SentenceCount) EXPECT_EQ(c, 0);
}

TEST_F(Dispatcher, EventsWaitingWhenAPassStartsRunAfterIt) {
  // A key, a button or a timer waiting when the pass starts (here a command that stops the
  // input and another pass) runs after the pass has handled every line, in order: a window
  // it opened could not hold the pass.
  int handledWhenRun = -1;
  QTimer::singleShot(0, [this, &handledWhenRun] {
    handledWhenRun = Count(SlotHDT);
    input.DispatcherPass();
    shared().mainwin.CommOn = false;
  });
  Feed(input, QStringLiteral("$GPHDT,1.0,T\r\n$GPHDT,2.0,T\r\n$GPHDT,3.0,T\r\n"));
  EXPECT_EQ(Count(SlotHDT), 3);
  EXPECT_NEAR(Measured(n).HeadingTrue, 3.0, 1e-5);
  EXPECT_TRUE(n.PortBuffer[0].isEmpty());
  EXPECT_EQ(handledWhenRun, -1) << "ran inside the pass";
  QCoreApplication::processEvents();
  EXPECT_EQ(handledWhenRun, 3);
  EXPECT_EQ(Count(SlotHDT), 3) << "no line twice";

  // Stopped: the lines that come stay unhandled in the buffer.
  Feed(input, kRmc + QStringLiteral("\r\n"));
  EXPECT_EQ(Count(SlotRMC), 0);
  EXPECT_FALSE(n.PortBuffer[0].isEmpty());
}

class Repeater : public Dispatcher {
 protected:
  void SetUp() override {
    comm::SetDevicePathForPort(2, pty.slavePath());
    st.NmeaOutputPort = 2;
    input.PrepareChannel(1);
    ASSERT_TRUE(input.Comm1(1)->setPortOpen(true)) << input.Comm1(1)->failureText().toStdString();
  }
  test::ScopedHome home;
  test::PtyPair pty;
};

TEST_F(Repeater, RepeatsBySlotAndTalkerToTheOutputChannel) {
  Feed(input, kRmc + QStringLiteral("\r\n"));
  const QByteArray rmcLine = (kRmc + QStringLiteral("\r\n")).toLatin1();
  EXPECT_EQ(pty.readAsLong(rmcLine), rmcLine);

  st.NmeaOutMatrix[SlotRMC][0] = 0;
  Feed(input, kRmc + QStringLiteral("\r\n"));
  EXPECT_TRUE(pty.readFor(100).isEmpty());

  // DBK and sentences without a slot follow the talker's "all NMEA" flag.
  const QString dbk = QStringLiteral("$GPDBK,18.0,f,5.4,M,3.0,F");
  const QString xdr = QStringLiteral("$GPXDR,C,,C,AIRTEMP");
  Feed(input, dbk + QStringLiteral("\r\n") + xdr + QStringLiteral("\r\n"));
  EXPECT_TRUE(pty.readFor(100).isEmpty());
  EXPECT_EQ(Count(SlotDBS), 1);
  st.AllNmeaFlags[0] = 1;
  Feed(input, dbk + QStringLiteral("\r\n") + xdr + QStringLiteral("\r\n"));
  const QByteArray both = (dbk + QStringLiteral("\r\n") + xdr + QStringLiteral("\r\n")).toLatin1();
  EXPECT_EQ(pty.readAsLong(both), both);

  // A proprietary line of no talker is never repeated.
  Feed(input, QStringLiteral("$PGRME,15.0,M,45.0,M,25.0,M\r\n"));
  EXPECT_TRUE(pty.readFor(100).isEmpty());
}

TEST_F(Repeater, IncomingRmbWaitsWhileGoToGuides) {
  const QString rmb = QStringLiteral("$GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V*20");
  shared().mainwin.menu(QStringLiteral("w_goto")).enabled = false;
  Feed(input, rmb + QStringLiteral("\r\n"));
  EXPECT_TRUE(pty.readFor(100).isEmpty());
  shared().mainwin.menu(QStringLiteral("w_goto")).enabled = true;
  Feed(input, rmb + QStringLiteral("\r\n"));
  const QByteArray rmbLine = (rmb + QStringLiteral("\r\n")).toLatin1();
  EXPECT_EQ(pty.readAsLong(rmbLine), rmbLine);
}

TEST_F(Repeater, AstralIsAnsweredWithTheWordAlone) {
  Feed(input, QStringLiteral("ASTRAL,whatever\r\n"));
  EXPECT_EQ(pty.readAsLong(QByteArray("ASTRAL\r\n")), QByteArray("ASTRAL\r\n"));
  st.NmeaOutputPort = 0;
  Feed(input, QStringLiteral("ASTRAL\r\n"));
  EXPECT_TRUE(pty.readFor(100).isEmpty());
  EXPECT_EQ(n.LastSentences, QStringList{QString()});
}

TEST_F(Repeater, ShipsLinesAreNotRepeated) {
  st.AllNmeaFlags.fill(1);
  Feed(input, QStringLiteral("$SHIPS,ALBATROS,094736,200818,5251.0094,N,00518.8172,E,5.6,N,230.5,12.0,N,270\r\n"));
  EXPECT_TRUE(pty.readFor(100).isEmpty());
}

}  // namespace
}  // namespace bw::nmea
