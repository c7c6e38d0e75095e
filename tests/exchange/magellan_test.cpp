#include "exchange/magellan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <limits>

#include "commalocale.h"
#include "magellan_support.h"
#include "platform/ui/messagebox.h"
#include "testsupport.h"

using namespace bw;
using namespace bw::magellan;
using bw::test::RecordingTarget;

namespace {

QString Capture(const QString& name) { return test::realData(QStringLiteral("receivers/magellan/captures/") + name); }
QString Magellan(const QString& name) { return test::realData(QStringLiteral("receivers/magellan/") + name); }

// Runs text through the reader as the timer would, in one pass.
void Feed(MagellanReceiver& r, RecordingTarget& t, const QString& text) {
  QString buffer = text;
  r.gpstimer_Timer(buffer, t);
  ASSERT_TRUE(buffer.isEmpty());
}

QString Body(const QString& line) { return line.left(line.indexOf(QLatin1Char('*'))); }

}  // namespace

TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

// ---- sentences ----

TEST(MagellanSentences, ChecksumsOfKnownSentences) {
  const char* lines[] = {"$PMGNVER,27,1.10,TEST UNIT*52",
                         "$PMGNWPL,4917.1645,N,12310.1910,W,0000000,M,CAMP01,Base camp,a*57",
                         "$PMGNRTE,2,1,c,3,WPT001,a,WPT002,a*07",
                         "$PMGNRTE,2,2,m,3,My route*48",
                         "$PMGNCMD,END*3D",
                         "$PMGNCMD,WAYPOINT*71"};
  for (const char* l : lines) {
    const QString line = QString::fromLatin1(l);
    EXPECT_EQ(CloseSentence(Body(line)), line);
    QString body, sum;
    EXPECT_TRUE(SplitLine(line, body, sum)) << l;
    EXPECT_EQ(body, Body(line));
  }
  EXPECT_EQ(WireBytes(CommandSentence(Command::Waypoint)), QByteArray("$PMGNCMD,WAYPOINT*71\r\n"));
}

TEST(MagellanSentences, EveryCapturedLineClosesAsGpsBabelClosedIt) {
  const QString dir = test::realData(QStringLiteral("receivers/magellan/captures"));
  BW_REQUIRE_REALDATA(dir);
  int checked = 0;
  for (const QString& file : QDir(dir).entryList({QStringLiteral("*.txt")})) {
    for (const QString& line : test::Lines(test::ReadText(QDir(dir).filePath(file)))) {
      EXPECT_EQ(CloseSentence(Body(line)), line) << file.toStdString();
      ++checked;
    }
  }
  EXPECT_GT(checked, 150);
}

TEST(MagellanSentences, UploadedWaypoint) {
  EXPECT_EQ(WaypointSentence(-33.5, 151.25, QStringLiteral("CAMP01"), QStringLiteral("Base camp")),
            QStringLiteral("$PMGNWPL,3330.000,S,15115.000,E,0,M,CAMP01,Base camp,,0"));
  // Minutes that round to 60 go into the degrees; tiny negative values keep their sign.
  EXPECT_TRUE(WaypointSentence(52.99999999, -4.9999999, "A", "").startsWith("$PMGNWPL,5300.000,N,00500.000,W,"));
  EXPECT_TRUE(WaypointSentence(-0.00001, 0, "A", "").startsWith("$PMGNWPL,0000.001,S,00000.000,E,"));
  // Identifier and comment are cut to 6 and 40 characters and cannot break the sentence.
  EXPECT_EQ(
      WaypointSentence(1, 1, QStringLiteral("A,B*CDEFG"), QStringLiteral("x$y\r\n") + QString(50, 'c')),
      QStringLiteral("$PMGNWPL,0100.000,N,00100.000,E,0,M,A B CD,x y  ") + QString(35, 'c') + QStringLiteral(",,0"));
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 90.5})
    EXPECT_TRUE(WaypointSentence(bad, 0, "A", "").isEmpty());
  EXPECT_TRUE(WaypointSentence(0, -180.01, "A", "").isEmpty());
}

TEST(MagellanSentences, UploadedPositionsMatchGpsBabel) {
  const QString path = Capture(QStringLiteral("wpt_up_meridian.host2dev.txt"));
  BW_REQUIRE_REALDATA(path);
  int compared = 0;
  for (const QString& line : test::Lines(test::ReadText(path))) {
    if (!line.startsWith(QLatin1String("$PMGNWPL"))) continue;
    const auto theirs = ParseWaypoint(Body(line));
    ASSERT_TRUE(theirs) << line.toStdString();
    const QString ours = WaypointSentence(theirs->position.latitude, theirs->position.longitude, "X", "");
    const QStringList a = ours.split(','), b = Body(line).split(',');
    // GPSBabel writes a zero latitude as "0.000"; the value is what counts there.
    if (b[1].size() == 8) EXPECT_EQ(a[1], b[1]) << line.toStdString();
    EXPECT_EQ(a[2], b[2]);
    EXPECT_EQ(a[3], b[3]) << line.toStdString();
    EXPECT_EQ(a[4], b[4]);
    const auto back = ParseWaypoint(ours);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->position.latitude, theirs->position.latitude, 1e-5);
    EXPECT_NEAR(back->position.longitude, theirs->position.longitude, 1e-5);
    ++compared;
  }
  EXPECT_EQ(compared, 7);
}

TEST(MagellanSentences, UploadedRoute) {
  EXPECT_EQ(RoutePointsSentence(3, 1, 1, "A", "B"), QStringLiteral("$PMGNRTE,3,1,c,1 FOO,A,a,B,a,"));
  EXPECT_EQ(RoutePointsSentence(3, 2, 1, "C", "<<>>"), QStringLiteral("$PMGNRTE,3,2,c,1 FOO,C,a,<<>>,a,"));
  EXPECT_EQ(RouteMessageSentence(3, 3, 1, QString(40, ' ')),
            QStringLiteral("$PMGNRTE,3,3,m,1 FOO,") + QString(40, ' '));
  // Our own reader takes field 4 by its leading number.
  const auto back = ParseRoute(RoutePointsSentence(3, 1, 12, "A", "B"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->route, 12);
  EXPECT_EQ(back->total, 3);
  EXPECT_EQ(back->names, QStringList({"A     ", "B     "}));
}

// Each name field is followed by its symbol field: only the names are points, whatever the
// symbols say.
TEST(MagellanRecords, RouteNamesAreEveryOtherField) {
  const struct {
    const char* body;
    QStringList received;
  } cases[] = {
      {"$PMGNRTE,6,1,c,1,49B,a,49A,a", {"49B", "49A"}},
      {"$PMGNRTE,6,6,c,1,40A,a,", {"40A"}},                   // an odd last point
      {"$PMGNRTE,2,1,c,2,ATLAUN,i,ATWRNC,k", {"ATLAUN", "ATWRNC"}},
      {"$PMGNRTE,1,1,c,3,,a,A,A", {"A"}},                    // an empty name; a name like a symbol
      {"$PMGNRTE,1,1,c,3,HARBOUR01,a", {"HARBOUR01"}},
      {"$PMGNRTE,3,2,c,1 FOO,C,a,<<>>,a,", {"C"}},         // as this program uploads
      {"$PMGNRTE,2,1,c,1,Route 1,WPT006,a,WPT007,a", {"WPT006", "WPT007"}},  // eXplorist: the route's name first
      {"$PMGNRTE,2,2,c,1,Route 1,WPT008,a,", {"WPT008"}},
  };
  for (const auto& c : cases) {
    const auto r = ParseRoute(QLatin1String(c.body));
    ASSERT_TRUE(r) << c.body;
    EXPECT_EQ(r->received, c.received) << c.body;
    ASSERT_EQ(r->names.size(), c.received.size()) << c.body;
    for (qsizetype i = 0; i < r->names.size(); ++i) EXPECT_EQ(r->names[i], c.received[i].left(6).leftJustified(6));
  }
}

// ---- the line reader and its handlers ----

TEST(MagellanReceiverTest, VersionSetsIdentityAndCaption) {
  MagellanReceiver r;
  RecordingTarget t;
  Feed(r, t, "$PMGNVER,27,1.10,TEST UNIT*52\r\n");
  ASSERT_EQ(t.identities.size(), 1u);
  EXPECT_EQ(t.identities[0].productId, 27);
  EXPECT_EQ(t.identities[0].software, "1.10");
  EXPECT_EQ(t.identities[0].description, "TEST UNIT");
  EXPECT_EQ(t.receiverCaptions, QStringList({QStringLiteral("ID: 27, Ver: 1.10\n\rTEST UNIT")}));
  // A product id beyond 16 bits, or no number at all, is dropped.
  Feed(r, t, CloseSentence("$PMGNVER,70000,1,X") + "\r" + CloseSentence("$PMGNVER,,1,X") + "\r");
  EXPECT_EQ(t.identities.size(), 1u);
  EXPECT_EQ(r.droppedLines, 2);
}

TEST(MagellanReceiverTest, WaypointRecord) {
  MagellanReceiver r;
  RecordingTarget t;
  Feed(r, t, "$PMGNWPL,4917.1645,N,12310.1910,W,0000000,M,CAMP01,Base camp,a*57\r\n");
  ASSERT_EQ(t.waypoints.size(), 1u);
  EXPECT_DOUBLE_EQ(t.waypoints[0].position.latitude, 49 + 17.164 / 60);  // fourth decimal dropped
  EXPECT_DOUBLE_EQ(t.waypoints[0].position.longitude, -(123 + 10.191 / 60));
  EXPECT_EQ(t.waypoints[0].ident, "CAMP01");
  EXPECT_EQ(t.waypoints[0].comment, QStringLiteral("Base camp").leftJustified(40));
  EXPECT_EQ(t.recordCaptions.last(), "Magellan Waypoint 1: CAMP01");
  EXPECT_EQ(t.bar.value, 1);
  EXPECT_EQ(r.MagellanWaypointCount, 1);
  EXPECT_GE(t.yields, 1);
}

TEST(MagellanReceiverTest, WaypointNamesAndComments) {
  struct Case {
    const char* fields;  // fields 7 on
    const char* ident;
    const char* comment;
  } cases[] = {
      {"LONGNAME,c,a", "LONGNA", "c"},
      {"ABCD,c,a", "ABCD  ", "c"},
      {"ABCD,c", "ABCD  ", ""},  // no comma after the comment: not taken
      {"ABCD", "ABCD  ", ""},
  };
  for (const Case& c : cases) {
    MagellanReceiver r;
    RecordingTarget t;
    Feed(r, t, CloseSentence(QStringLiteral("$PMGNWPL,0100.000,N,00100.000,E,0,M,") + c.fields) + "\r\n");
    ASSERT_EQ(t.waypoints.size(), 1u) << c.fields;
    EXPECT_EQ(t.waypoints[0].ident, QString::fromLatin1(c.ident));
    EXPECT_EQ(t.waypoints[0].comment, QString::fromLatin1(c.comment).leftJustified(40));
    EXPECT_TRUE(t.recordCaptions.last().endsWith(QString::fromLatin1(c.ident)));
  }
}

TEST(MagellanReceiverTest, DamagedWaypointsAreDropped) {
  const char* bodies[] = {
      "$PMGNWPL,4917.164,N,12310.191,W,0,M",        // no name field
      "$PMGNWPL,,N,12310.191,W,0,M,A,c,a",          // empty latitude
      "$PMGNWPL,9917.164,N,12310.191,W,0,M,A,c,a",  // beyond the pole
      "$PMGNWPL,4917.164,N,18110.191,W,0,M,A,c,a",  // beyond 180
      "$PMGNWPL,-117.164,N,12310.191,W,0,M,A,c,a",  // signed degrees
      "$PMGNWPL,4917.164,N,1E300,W,0,M,A,c,a",      // not a position
  };
  MagellanReceiver r;
  RecordingTarget t;
  for (const char* b : bodies) Feed(r, t, CloseSentence(QString::fromLatin1(b)) + "\r\n");
  EXPECT_TRUE(t.waypoints.empty());
  EXPECT_EQ(r.droppedLines, long(std::size(bodies)));
}

TEST(MagellanReceiverTest, ProgressCyclesAndNeedsNoWindow) {
  MagellanReceiver r;
  RecordingTarget t;
  const QString line = CloseSentence("$PMGNWPL,0100.000,N,00100.000,E,0,M,A,c,a") + "\r\n";
  for (int i = 0; i < 10; ++i) Feed(r, t, line);
  EXPECT_EQ(t.bar.value, 0);
  t.bar.maximum = 0;  // no division by a zero maximum
  Feed(r, t, line);
  EXPECT_EQ(t.bar.value, 0);
  t.window = false;  // another child window is active: stored all the same
  const int captions = t.recordCaptions.size();
  Feed(r, t, line);
  EXPECT_EQ(t.waypoints.size(), 12u);
  EXPECT_EQ(t.recordCaptions.size(), captions);
  EXPECT_EQ(r.MagellanWaypointCount, 12);
}

TEST(MagellanReceiverTest, RouteSentences) {
  MagellanReceiver r;
  RecordingTarget t;
  Feed(r, t,
       CloseSentence("$PMGNWPL,0100.000,N,00100.000,E,0,M,WPT001,,a") + "\r\n" +
           CloseSentence("$PMGNWPL,0200.000,N,00100.000,E,0,M,WPT002,,a") + "\r\n");
  Feed(r, t, "$PMGNRTE,2,1,c,3,WPT001,a,WPT002,a*07\r\n");
  const auto progress = t.bar;
  EXPECT_EQ(progress.maximum, 2);
  EXPECT_EQ(progress.value, 1);
  EXPECT_EQ(t.recordCaptions.last(), "Magellan routepoint 1");
  Feed(r, t, "$PMGNRTE,2,2,m,3,My route*48\r\n");
  EXPECT_EQ(t.bar.maximum, progress.maximum);
  EXPECT_EQ(t.bar.value, progress.value);
  ASSERT_EQ(t.routes.size(), 1u);
  EXPECT_EQ(t.routes[0].first, "Magellan 03");
  EXPECT_EQ(t.routes[0].second, QStringList({"WPT001", "WPT002"}));
  // Each sentence tells its number and the route's count, and ends after its points.
  EXPECT_EQ(t.sentences, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(t.sentenceEnds, 2);
  // The same route again goes to the same route.
  Feed(r, t, "$PMGNRTE,2,1,c,3,WPT001,a,WPT002,a*07\r\n");
  ASSERT_EQ(t.routes.size(), 1u);
  EXPECT_EQ(t.routes[0].second.size(), 2);

  EXPECT_EQ(RouteDescription(1), "Magellan 01");
  EXPECT_EQ(RouteDescription(12), "Magellan 12");
  EXPECT_EQ(RouteDescription(123), "Magellan 123");
  // Numbers that are no 16-bit numbers drop the sentence.
  for (const char* b : {"$PMGNRTE,99999,1,c,3,A,a", "$PMGNRTE,2,1,c,X,A,a", "$PMGNRTE,2,1,c"})
    EXPECT_FALSE(ParseRoute(QString::fromLatin1(b))) << b;
}

// Names that cut to the same six characters: the first keeps the cut, each later one is
// made unique within the transfer, and route points find them by the receiver's names.
TEST(MagellanReceiverTest, NamesCutAlikeStayApartWithinATransfer) {
  MagellanReceiver r;
  RecordingTarget t;
  auto waypoint = [](const char* name) {
    return CloseSentence(QStringLiteral("$PMGNWPL,0100.000,N,00100.000,E,0,M,%1,,a").arg(QLatin1String(name))) + "\r\n";
  };
  auto idents = [&t] {
    QStringList out;
    for (const auto& w : t.waypoints) out << w.ident;
    return out;
  };
  Feed(r, t,
       waypoint("HARBOR01") + waypoint("HARBOR02") + waypoint("HARBOR") + waypoint("HARB~2") + waypoint("HARBOR02") +
           waypoint("Harbor09") + waypoint("") + waypoint(""));
  // The same name again is the same waypoint; a cut that differs only in case is taken too
  // (the database matches names without regard to case); waypoints without a name stay
  // without one (the storing routine names them).
  EXPECT_EQ(idents(), QStringList({"HARBOR", "HARB~2", "HARB~3", "HARB~4", "HARB~2", "Harb~5", "      ", "      "}));
  EXPECT_EQ(t.recordCaptions[1], "Magellan Waypoint 2: HARB~2");
  Feed(r, t, CloseSentence(QStringLiteral("$PMGNRTE,1,1,c,7,HARBOR02,a,HARBOR01,a,HARBOR,a,UNKNOWN1,a")) + "\r\n");
  ASSERT_EQ(t.routes.size(), 1u);
  EXPECT_EQ(t.routes[0].second, QStringList({"HARB~2", "HARBOR", "HARB~3"}));

  // A new transfer begins afresh with its first waypoint: the idents taken before are free.
  r.MagellanWaypointCount = 0;
  t.waypoints.clear();
  Feed(r, t, waypoint("HARBOR02") + waypoint("HARBOR01"));
  EXPECT_EQ(idents(), QStringList({"HARBOR", "HARB~2"}));
}

TEST(MagellanReceiverTest, TrackPointTimes) {
  MagellanReceiver r;
  RecordingTarget t;
  // Before any dated point a time of day takes today's date.
  const QDate before = QDateTime::currentDateTimeUtc().date();
  Feed(r, t, CloseSentence("$PMGNTRK,4122.991,N,08244.336,W,00190,M,030730") + "\r\n");
  const QDate after = QDateTime::currentDateTimeUtc().date();
  ASSERT_EQ(t.track.size(), 1u);
  EXPECT_TRUE(t.track[0].time.date() == before || t.track[0].time.date() == after);
  EXPECT_EQ(t.track[0].time.time(), QTime(3, 7, 30));
  t.track.clear();
  t.newTrackClears = 0;
  r.MagellanTrackPointCount = 0;  // a new transfer, as the download window begins it
  Feed(r, t,
       CloseSentence("$PMGNTRK,4122.991,N,08244.336,W,00190,M,,A,,170804") + "\r\n" +
           CloseSentence("$PMGNTRK,4122.991,N,08244.336,W,00190,M,030730.19,A,,170804") + "\r\n" +
           CloseSentence("$PMGNTRK,4122.991,N,08244.336,W,00190,M,250730.19,A,,170804") + "\r\n" +
           CloseSentence("$PMGNTRK,4122.991,N,08244.336,W,00190,M,030730,A,,310204") + "\r\n" +
           CloseSentence("$PMGNTRK,4122.991,N,08244.336,W,00190,M,030730") + "\r\n");
  ASSERT_EQ(t.track.size(), 5u);
  EXPECT_FALSE(t.track[0].time.isValid());  // empty: the storing routine stamps now
  EXPECT_EQ(t.track[1].time, QDateTime(QDate(2004, 8, 17), QTime(3, 7, 30, 190), Qt::UTC));
  EXPECT_FALSE(t.track[2].time.isValid());  // hour 25
  EXPECT_FALSE(t.track[3].time.isValid());  // 31 February
  // No date: the date of the last dated point of the transfer, never a day of 1899.
  EXPECT_EQ(t.track[4].time, QDateTime(QDate(2004, 8, 17), QTime(3, 7, 30), Qt::UTC));
  EXPECT_EQ(t.newTrackClears, 5);
  EXPECT_EQ(r.MagellanTrackPointCount, 5);
  EXPECT_EQ(t.recordCaptions.last(), "Magellan Trackpoint 5");
}

TEST(MagellanReceiverTest, LinesAcrossPassesAndLineEnds) {
  MagellanReceiver r;
  RecordingTarget t;
  QString buffer = QStringLiteral("$PMGNCM");
  r.gpstimer_Timer(buffer, t);
  EXPECT_EQ(r.MagellanLine, "$PMGNCM");
  buffer = QStringLiteral("D,\nEND*3D");
  r.gpstimer_Timer(buffer, t);
  EXPECT_EQ(t.completions, 0);
  buffer = QStringLiteral("\r");
  r.gpstimer_Timer(buffer, t);
  EXPECT_EQ(t.completions, 1);  // CR alone ends a line, LF anywhere is ignored
  EXPECT_EQ(t.listEnds, 1);
  Feed(r, t, "$PMGNCMD,END*3D\n$PMGNCMD,END*3D\n");
  EXPECT_EQ(t.completions, 1);  // LF alone ends none
  Feed(r, t, "\r\n$pmgncmd,end*3d\r\n$PMGNCMD,END*3E\r\n$PMGNCMD,END\r\n");
  // The joined line of the two LF-ended ones is damaged; lower case is no sentence; a bad
  // or missing checksum drops the line.
  EXPECT_EQ(t.completions, 1);
  EXPECT_EQ(r.droppedLines, 3);
}

TEST(MagellanReceiverTest, OverlongTextCannotGrowTheLine) {
  MagellanReceiver r;
  RecordingTarget t;
  QString buffer = QString(100000, 'x');
  r.gpstimer_Timer(buffer, t);
  EXPECT_LE(r.MagellanLine.size(), MagellanReceiver::kMaxLineLength);
  Feed(r, t, "$PMGNCMD,END*3D\r$PMGNCMD,END*3D\r");
  EXPECT_EQ(t.completions, 1);  // the first CR only ends the overlong line
}

// ---- real receiver data, against GPSBabel's decoding ----

TEST(MagellanRealData, WaypointDownloadMatchesGpx) {
  const QString path = Capture(QStringLiteral("wpt_down_meridian.dev2host.txt"));
  BW_REQUIRE_REALDATA(path);
  MagellanReceiver r;
  RecordingTarget t;
  // In slices, as receive events deliver it.
  const QString text = test::ReadText(path);
  for (int i = 0; i < text.size(); i += 37) {
    QString buffer = text.mid(i, 37);
    r.gpstimer_Timer(buffer, t);
  }
  const auto gpx = test::ReadGpx(Capture(QStringLiteral("wpt_down_meridian.gpx")), QStringLiteral("wpt"));
  ASSERT_EQ(t.waypoints.size(), gpx[0].size());
  for (size_t i = 0; i < gpx[0].size(); ++i) {
    EXPECT_NEAR(t.waypoints[i].position.latitude, gpx[0][i].lat, 1e-6) << i;
    EXPECT_NEAR(t.waypoints[i].position.longitude, gpx[0][i].lon, 1e-6) << i;
    EXPECT_EQ(t.waypoints[i].ident, gpx[0][i].name.left(6).leftJustified(6));
  }
  ASSERT_EQ(t.identities.size(), 1u);
  EXPECT_EQ(t.identities[0].productId, 33);
  EXPECT_EQ(t.identities[0].description, "MERIDIAN");
  EXPECT_EQ(t.completions, 1);
}

TEST(MagellanRealData, RoutesMatchGpx) {
  const QString path = Magellan(QStringLiteral("magellan.rte"));
  BW_REQUIRE_REALDATA(path);
  MagellanReceiver r;
  RecordingTarget t;
  Feed(r, t, test::ReadText(path));
  const auto gpx = test::ReadGpx(Capture(QStringLiteral("rte_down_meridian.gpx")), QStringLiteral("rtept"));
  ASSERT_EQ(t.routes.size(), gpx.size());
  for (size_t k = 0; k < gpx.size(); ++k) {
    EXPECT_EQ(t.routes[k].first, RouteDescription(int(k) + 1));
    QStringList names;
    for (const auto& p : gpx[k]) names << p.name.left(6).leftJustified(6);
    EXPECT_EQ(t.routes[k].second, names) << k;
  }

  // An eXplorist names its route in field 5; that name is no waypoint and adds nothing.
  MagellanReceiver r2;
  RecordingTarget t2;
  Feed(r2, t2, test::ReadText(Magellan(QStringLiteral("magexplorist.rte"))));
  ASSERT_EQ(t2.routes.size(), 1u);
  EXPECT_EQ(t2.routes[0].second, QStringList({"WPT006", "WPT007", "WPT008", "WPT009"}));
  EXPECT_EQ(t2.completions, 1);
}

TEST(MagellanRealData, TrackMatchesGpx) {
  const QString path = Magellan(QStringLiteral("dusky.trk"));
  BW_REQUIRE_REALDATA(path);
  MagellanReceiver r;
  RecordingTarget t;
  Feed(r, t, test::ReadText(path));
  const auto gpx = test::ReadGpx(Magellan(QStringLiteral("dusky.gpx")), QStringLiteral("trkpt"));
  ASSERT_EQ(t.track.size(), gpx[0].size());
  for (size_t i = 0; i < t.track.size(); ++i) {
    EXPECT_NEAR(t.track[i].position.latitude, gpx[0][i].lat, 1e-6) << i;
    EXPECT_NEAR(t.track[i].position.longitude, gpx[0][i].lon, 1e-6) << i;
    EXPECT_EQ(t.track[i].time.toString(Qt::ISODateWithMs), gpx[0][i].time) << i;
  }
  EXPECT_EQ(r.droppedLines, 0);
}

TEST(MagellanRealData, TrackYearsAcrossTheCentury) {
  const QString path = Magellan(QStringLiteral("magellandate.log"));
  BW_REQUIRE_REALDATA(path);
  MagellanReceiver r;
  RecordingTarget t;
  Feed(r, t, test::ReadText(path));
  std::vector<int> years;
  for (const auto& p : t.track) years.push_back(p.time.date().year());
  EXPECT_EQ(years, (std::vector<int>{1998, 1999, 2000, 2001, 2002, 2003}));
  EXPECT_EQ(t.completions, 1);
}
