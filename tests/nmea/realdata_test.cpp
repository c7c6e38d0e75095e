// Real logs of receivers and instruments through the dispatcher, against gpsd's own
// decoding of the same logs (the .chk files: one JSON report after the line it followed;
// speeds there are in metres per second).
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <optional>

#include "commalocale.h"
#include "fixclock.h"
#include "nmea/readings.h"
#include "nmeatestsupport.h"
#include "store/numbers.h"
#include "store/state/navwriter.h"
#include "testsupport.h"

namespace bw::nmea {
namespace {

constexpr double kKnot = 1852.0 / 3600.0;  // metres per second

QStringList logLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (QString line : QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) out << line;
  }
  return out;
}

void useLogTalkers() {
  const char* talkers[] = {"$GP", "$SD", "$IN", "$EC", "$WI", "$II"};
  for (int t = 0; t < 6; ++t) test::SetTalker(t, talkers[t]);
}

struct Compared {
  int positions = 0, speeds = 0, tracks = 0, depths = 0, headings = 0;
};

// Replays a log as gpsd's .chk lists it and compares each report with what the handlers
// keep at that moment.
// With `onlyTalkers` the talker list of a new installation is used and only lines whose
// prefix is listed there are fed.
Compared replayAgainstGpsd(const QString& chkPath, const QStringList& onlyTalkers = {}) {
  test::ResetNmeaState();
  if (onlyTalkers.isEmpty())
    useLogTalkers();
  else {
    const char* fresh[] = {"$GP", "$AP", "$RA", "$GN", "$SD", "$II"};
    for (int t = 0; t < 6; ++t) test::SetTalker(t, fresh[t]);
  }
  NmeaInput input;
  NavigationState& n = shared().nav;
  Compared c;
  QString last;                 // the sentence the next report follows
  double transducerOffset = 0;  // DPT's depth counts from the surface, gpsd's from the transducer
  for (const QString& line : logLines(chkPath)) {
    if (!line.startsWith(QLatin1Char('{'))) {
      if (!onlyTalkers.isEmpty() && !onlyTalkers.contains(line.left(3))) {
        // A report after a left-out position line is of a position we never saw; after
        // any other left-out line it still reports the last line fed.
        const QString id = line.mid(3, 3);
        if (id == QLatin1String("GGA") || id == QLatin1String("GLL") || id == QLatin1String("RMC")) last.clear();
        continue;
      }
      input.HandleLine(line);
      last = line;
      const QString id = line.mid(3, 3);
      if (id == QLatin1String("DPT")) transducerOffset = Val(line.section(QLatin1Char(','), 2, 2));
      if (id == QLatin1String("DBT") || id == QLatin1String("DBS")) transducerOffset = 0;
      continue;
    }
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    const QString id = last.mid(3, 3);
    const QString cls = o.value(QLatin1String("class")).toString();
    if (cls == QLatin1String("TPV")) {
      const bool positionLine = id == QLatin1String("GGA") || id == QLatin1String("GLL") || id == QLatin1String("RMC");
      if (positionLine && o.contains(QLatin1String("lat"))) {
        EXPECT_NEAR(Measured(n).CurrentLat, o.value(QLatin1String("lat")).toDouble(), 2e-5) << last.toStdString();
        EXPECT_NEAR(Measured(n).CurrentLon, o.value(QLatin1String("lon")).toDouble(), 2e-5) << last.toStdString();
        ++c.positions;
      }
      const bool motionLine = id == QLatin1String("RMC") || id == QLatin1String("VTG");
      if (motionLine && o.contains(QLatin1String("speed"))) {
        EXPECT_NEAR(Measured(n).Sog * kKnot, o.value(QLatin1String("speed")).toDouble(), 2e-3) << last.toStdString();
        ++c.speeds;
      }
      if (motionLine && o.contains(QLatin1String("track"))) {
        EXPECT_NEAR(Measured(n).Cog, o.value(QLatin1String("track")).toDouble(), 1e-3) << last.toStdString();
        ++c.tracks;
      }
      if (o.contains(QLatin1String("depth"))) {
        EXPECT_NEAR(Measured(n).Depth - transducerOffset, o.value(QLatin1String("depth")).toDouble(), 1e-3)
            << last.toStdString();
        ++c.depths;
      }
    } else if (cls == QLatin1String("ATT") && id == QLatin1String("HDT") && o.contains(QLatin1String("heading"))) {
      EXPECT_NEAR(Measured(n).HeadingTrue, o.value(QLatin1String("heading")).toDouble(), 1e-3) << last.toStdString();
      ++c.headings;
    }
  }
  return c;
}

TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

TEST(RealLogs, HumminbirdPositionSpeedAndCourseAgreeWithGpsd) {
  const QString chk = test::realData(QStringLiteral("nmea/gpsd/humminbird-M37.log.chk"));
  BW_REQUIRE_REALDATA(chk);
  const Compared c = replayAgainstGpsd(chk);
  EXPECT_GT(c.positions, 5);
  EXPECT_GT(c.speeds, 3);
  EXPECT_GT(c.tracks, 1);
  EXPECT_GT(test::Count(SlotDPT), 10);
  EXPECT_EQ(test::Bad(SlotDPT), 0);
}

TEST(RealLogs, SounderPositionsAgreeWithGpsd) {
  const QString chk = test::realData(QStringLiteral("nmea/gpsd/sounder.log.chk"));
  BW_REQUIRE_REALDATA(chk);
  const Compared c = replayAgainstGpsd(chk);
  EXPECT_GT(c.positions, 10);
  EXPECT_GT(test::Count(SlotDBT), 10);
  EXPECT_EQ(test::Bad(SlotDBT), 0);
}

TEST(RealLogs, HemisphereHeadingAndNoFixLinesAgreeWithGpsd) {
  const QString chk = test::realData(QStringLiteral("nmea/gpsd/hemi.log.chk"));
  BW_REQUIRE_REALDATA(chk);
  const Compared c = replayAgainstGpsd(chk);
  EXPECT_GE(c.positions, 5);
  EXPECT_GE(c.headings, 4);
  EXPECT_EQ(test::Bad(SlotGGA), 0);  // its no-fix GGA lines are not failures
}

TEST(RealLogs, ChartPlotterLogAgreesWithGpsd) {
  const QString chk = test::realData(QStringLiteral("nmea/gpsd/bundg_zeus_9.log.chk"));
  BW_REQUIRE_REALDATA(chk);
  const Compared c = replayAgainstGpsd(chk);
  EXPECT_GT(c.positions, 100);
  EXPECT_GE(c.speeds, 1);
  EXPECT_GE(c.tracks, 1);
  EXPECT_GT(c.depths, 100);
  // Its RMB lines come with no active destination: received, not bad.
  for (SentenceSlot s :
       {SlotGGA, SlotGLL, SlotRMC, SlotVTG, SlotGSA, SlotGSV, SlotDBT, SlotDPT, SlotVHW, SlotZDA, SlotRMB, SlotVLW})
    EXPECT_EQ(test::Bad(s), 0) << s;
  EXPECT_GT(test::Count(SlotRMB), 10);
  EXPECT_GT(test::Count(SlotVLW), 10);
  EXPECT_GT(Measured(shared().nav).SatellitesInView, 0);
}

TEST(RealLogs, AReceiverTalkingGnAndGlMovesTheVesselWithTheNewTalkerList) {
  const QString chk = test::realData(QStringLiteral("nmea/gpsd/bu353-glonass.log.chk"));
  BW_REQUIRE_REALDATA(chk);
  // Its "$GP" lines left out: what remains is what a GNSS-only receiver sends.
  const Compared c = replayAgainstGpsd(chk, {QStringLiteral("$GN"), QStringLiteral("$GL")});
  EXPECT_GT(c.positions, 5);
  EXPECT_GT(test::Count(SlotGSV), 0);  // the GLONASS satellites
  EXPECT_NE(Measured(shared().nav).CurrentLat, 0.0f);
}

TEST(RealLogs, DamagedLinesAreCountedBadAndChangeNothing) {
  for (const char* name : {"nmea/gpsd/firefly-II.log", "nmea/gpsd/gp-320fw-2019-04-07-coldboot.log"}) {
    const QString path = test::realData(QLatin1String(name));
    BW_REQUIRE_REALDATA(path);
    test::ResetNmeaState();
    NmeaInput input;
    NavigationState& n = shared().nav;
    int damaged = 0;
    for (const QString& line : logLines(path)) {
      if (CheckSentenceChecksum(line) != Checksum::Bad) {
        input.HandleLine(line);
        continue;
      }
      ++damaged;
      const float lat = Measured(n).CurrentLat, lon = Measured(n).CurrentLon, sog = Measured(n).Sog,
                  cog = Measured(n).Cog;
      const QStringList last = n.LastSentences;
      input.HandleLine(line);
      EXPECT_EQ(Measured(n).CurrentLat, lat) << line.toStdString();
      EXPECT_EQ(Measured(n).CurrentLon, lon) << line.toStdString();
      EXPECT_EQ(Measured(n).Sog, sog) << line.toStdString();
      EXPECT_EQ(Measured(n).Cog, cog) << line.toStdString();
      EXPECT_EQ(n.LastSentences, last) << line.toStdString();
    }
    EXPECT_GT(damaged, 10) << name;
    int bad = 0;
    for (int b : n.SentenceErrors) bad += b;
    EXPECT_GT(bad, 0) << name;
    EXPECT_NE(Measured(n).CurrentLat, 0.0f) << name;  // the good lines still got through
  }
}

TEST(RealLogs, LinesWithoutChecksumAreAccepted) {
  const QString path = test::realData(QStringLiteral("nmea/gpsd/hp58534a.log"));
  BW_REQUIRE_REALDATA(path);
  test::ResetNmeaState();
  NmeaInput input;
  for (const QString& line : logLines(path)) input.HandleLine(line);
  // $GPGGA,222449,3349.0337,S,01843.9282,E,... and VTG 318.0 T 000.0 N
  EXPECT_NEAR(Measured(shared().nav).CurrentLat, -(33 + 49.0337 / 60), 1e-5);
  EXPECT_NEAR(Measured(shared().nav).CurrentLon, 18 + 43.9282 / 60, 1e-5);
  EXPECT_FLOAT_EQ(Measured(shared().nav).Cog, 318.0f);
  EXPECT_GT(test::Count(SlotGSV), 2);
  for (int b : shared().nav.SentenceErrors) EXPECT_EQ(b, 0);
}

TEST(RealLogs, EveryLogRunsThroughTheDispatcherUnharmed) {
  // "$$" lines, "!AIVDM" lines, proprietary sentences, numeric talkers and GN/GL talkers.
  const char* logs[] = {"nmea/gpsd/st-teseo-liv4f.log",
                        "nmea/gpsd/saab-r4.log",
                        "nmea/gpsd/skytraq-PX1172RH_DS.log",
                        "nmea/gpsd/telit-pls83-w.log",
                        "nmea/gpsd/bu353-glonass.log",
                        "nmea/gpsd/nmea-fuzzy-cases.log",
                        "nmea/signalk/n2kd-183-merrimac.log",
                        "nmea/signalk/plaka_head2000.log",
                        "nmea/signalk/gofree-merrimac_head2000.log"};
  for (const char* name : logs) {
    const QString path = test::realData(QLatin1String(name));
    if (path.isEmpty()) continue;
    test::ResetNmeaState();
    test::SetTalker(1, "$GN");
    test::SetTalker(2, "$GL");
    test::SetTalker(3, "$02");
    NmeaInput input;
    QString text;
    for (const QString& line : logLines(path)) text += line + QStringLiteral("\r\n");
    // Through the buffer in slices, as a port would deliver it.
    for (qsizetype i = 0; i < text.size(); i += 700) test::Feed(input, text.mid(i, 700));
    EXPECT_TRUE(shared().nav.PortBuffer[0].isEmpty()) << name;
    EXPECT_LE(shared().nav.LastSentences.size(), NmeaInput::kLastSentencesLimit) << name;
    EXPECT_GT(shared().nav.LastSentences.size(), 1) << name;
  }
}

TEST(RealLogs, ReceiverDatesOfZdaAndRmcAreTheRecordingsOwn) {
  // The Merrimac plotter sends ZDA with a two-digit year (16 April 2014), its RMC the same
  // day; the other logs send four digits.
  struct Log {
    const char* name;
    const char* talker;
    const char* date;  // mm-dd-yyyy after every ZDA and RMC with a date; empty: from the line
  };
  const Log logs[] = {{"nmea/signalk/gofree-merrimac_head2000.log", "$GP", "04-16-2014"},
                      {"nmea/gpsd/bundg_zeus_9.log", "$GP", ""}};
  for (const Log& log : logs) {
    const QString path = test::realData(QLatin1String(log.name));
    if (path.isEmpty()) GTEST_SKIP() << "no real data";
    test::ResetNmeaState();
    shared().settings.LocalTime = 0;
    NmeaInput input;
    int dated = 0;
    for (const QString& line : logLines(path)) {
      if (!line.startsWith(QLatin1String(log.talker))) continue;
      const QString id = line.mid(3, 3);
      const QStringList f = line.section(QLatin1Char('*'), 0, 0).split(QLatin1Char(','));
      QString expected = QLatin1String(log.date);
      if (id == QLatin1String("ZDA") && f.size() > 4 && !f[4].isEmpty()) {
        if (expected.isEmpty()) expected = f[3] + QLatin1Char('-') + f[2] + QLatin1Char('-') + f[4];
      } else if (id == QLatin1String("RMC") && f.size() > 9 && f[2] == QLatin1String("A") && f[9].size() == 6) {
        if (expected.isEmpty())
          expected = f[9].mid(2, 2) + QLatin1Char('-') + f[9].left(2) + QStringLiteral("-20") + f[9].mid(4, 2);
      } else {
        expected.clear();
      }
      input.HandleLine(line);
      if (expected.isEmpty()) continue;
      EXPECT_EQ(shared().mainwin.PanelDate, expected) << log.name << ": " << line.toStdString();
      ++dated;
    }
    EXPECT_GT(dated, 10) << log.name;
  }
}

// A receiver that sends GGA alone: the GGA lines of real receivers, the rest of their lines left
// out. A yacht's GPS (bundg_zeus_9.log: under way at about 5.8 kn, four decimals of minutes,
// one fix a second, a few missing) has its course from its second fix on, at every fix, and it
// agrees with the course over ground its receiver gave in its RMC of the same second as closely
// as those scatter (223 to 243 degrees); the speed with theirs on the whole. A receiver standing
// still at four fixes a second (nmea+ms.txt, some lines out of order), whose fix wanders by a
// few steps of its last decimal and whose own RMC reads 0.1 to 0.4 kn on courses all round, has
// speed 0.0 and no course.
// The same plotter's whole log, as a multiplexer passes it whose RMC and VTG source dies at its
// 60th fix: until then the speed and course are at every fix those the receiver's own last
// RMC or VTG told, never the GGA fixes'; once theirs has aged (its pace and ten seconds), the GGA
// fixes' run gives them as it does for GGA alone, also beside GLL, which carries none.
TEST(RealLogs, GgaGivesTheRunsCourseWhereNoSentenceCarriesOne) {
  struct Log {
    const char* name;
    double secondsApart;
    bool underWay;
    int speedSentencesUntil;  // RMC and VTG fed until this fix; 0: GGA alone
  };
  const Log logs[] = {{"nmea/gpsd/bundg_zeus_9.log", 1, true, 0},
                      {"nmea/gpsbabel/nmea+ms.txt", 0.25, false, 0},
                      {"nmea/gpsd/bundg_zeus_9.log", 1, true, 60}};
  for (const Log& log : logs) {
    SCOPED_TRACE(testing::Message() << log.name << ", RMC and VTG until fix " << log.speedSentencesUntil);
    const QString path = test::realData(QLatin1String(log.name));
    if (path.isEmpty()) GTEST_SKIP() << "no real data";
    test::ResetNmeaState();
    test::ScopedFixClock clock;
    NmeaInput input;
    struct Reported {
      double knots, course;
    };
    QHash<QString, Reported> rmc;  // by the time of day of the receiver's RMC
    QStringList lines;
    for (const QString& line : logLines(path)) {
      const QStringList f = line.section(QLatin1Char('*'), 0, 0).split(QLatin1Char(','));
      if (line.startsWith(QLatin1String("$GPRMC")) && f.size() > 8 && !f[8].isEmpty())
        rmc.insert(f[1], Reported{f[7].toDouble(), f[8].toDouble()});
      if (log.speedSentencesUntil > 0 || line.startsWith(QLatin1String("$GPGGA"))) lines << line;
    }
    // The fixes after the receiver's own speed has aged.
    const int firstOfRun = log.speedSentencesUntil > 0 ? log.speedSentencesUntil + 15 : 2;
    double knots = 0, rmcKnots = 0, courseOff = 0;
    int fixes = 0, measured = 0, compared = 0;
    std::optional<Reported> sent;  // the receiver's last RMC or VTG
    for (const QString& line : lines) {
      const QStringList f = line.section(QLatin1Char('*'), 0, 0).split(QLatin1Char(','));
      const bool rmcLine = line.startsWith(QLatin1String("$GPRMC")), vtgLine = line.startsWith(QLatin1String("$GPVTG"));
      if (rmcLine || vtgLine) {
        if (fixes >= log.speedSentencesUntil) continue;
        input.HandleLine(line);
        sent = rmcLine ? Reported{f[7].toDouble(), f[8].toDouble()} : Reported{f[5].toDouble(), f[1].toDouble()};
        continue;
      }
      if (!line.startsWith(QLatin1String("$GPGGA"))) {
        input.HandleLine(line);
        continue;
      }
      clock.advance(log.secondsApart);
      input.HandleLine(line);
      ++fixes;
      const Readings r;
      const std::optional<float> sog = r.Sog(), cog = r.Cog();
      if (sent && fixes < log.speedSentencesUntil) {
        ASSERT_EQ(sog, std::optional<float>(float(sent->knots))) << line.toStdString();
        ASSERT_EQ(cog, std::optional<float>(float(sent->course))) << line.toStdString();
        continue;
      }
      if (fixes < firstOfRun) continue;
      // Standing still, it takes two seconds of fixes to tell it from a slow yacht.
      if (!sog && !log.underWay && fixes * log.secondsApart <= 2.5) continue;
      ASSERT_TRUE(sog.has_value()) << line.toStdString();
      if (!log.underWay) {
        ASSERT_EQ(*sog, 0.0f) << line.toStdString();
        ASSERT_FALSE(cog.has_value()) << line.toStdString() << ": " << *cog;
        continue;
      }
      ASSERT_TRUE(cog.has_value()) << line.toStdString();
      knots += *sog;
      ++measured;
      const auto reported = rmc.constFind(line.section(QLatin1Char(','), 1, 1));
      if (reported == rmc.cend()) continue;
      const double off = std::remainder(double(*cog) - reported->course, 360.0);
      EXPECT_LT(std::fabs(off), 12.0) << line.toStdString() << ": " << *cog << ", RMC " << reported->course;
      courseOff += off;
      rmcKnots += reported->knots;
      ++compared;
    }
    EXPECT_EQ(test::Bad(SlotGGA), 0);
    if (!log.underWay) continue;
    ASSERT_GT(compared, log.speedSentencesUntil > 0 ? 50 : 100);
    EXPECT_LT(std::fabs(courseOff / compared), 1.5);
    EXPECT_NEAR(knots / measured, rmcKnots / compared, 0.25);
  }
}

}  // namespace
}  // namespace bw::nmea
