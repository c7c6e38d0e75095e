// The tracks window and the conversion of a track into a route, driven as a user drives
// them, on a track recorded from a real yacht's log fed through the dispatcher.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "chartview/trackfile.h"
#include "fulldatabase.h"
#include "navdb.h"
#include "navobjects/gpstrack.h"
#include "navobjects/gpstrrt.h"
#include "navobjects/trackstore.h"
#include "nmea/nmeainput.h"
#include "nmea/sentences.h"
#include "store/state/navwriter.h"
#include "tests/app/appwindow.h"
#include "texts/commontexts.h"

namespace bw::test {
namespace {

// Presses the button through mouse events. ASSERT_NE leaves only this helper, so the calling test
// runs on after a missing button and fails there as well.
void click(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(QLatin1String(name));
  ASSERT_NE(b, nullptr) << name;
  QTest::mouseClick(b, Qt::LeftButton);
}

// Replaces any earlier selection. A text that is not in the list is passed over silently.
void selectRows(QListWidget* list, const QStringList& texts) {
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i)
    if (texts.contains(list->item(i)->text())) list->item(i)->setSelected(true);
}

// Compares with no tolerance, so a track has to come back from the scratch file or the database
// with the very same date, latitude and longitude in each record, in the same order.
bool SameRecords(const std::vector<TrackRecord>& a, const std::vector<TrackRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].date != b[i].date || a[i].latitude != b[i].latitude || a[i].longitude != b[i].longitude) return false;
  return true;
}

// A database, the texts, an open scratch track file and a Mercator chart on screen of
// 2000 twips to the minute with its corner at 52°52' N 5°17' E.
class Tracks : public ::testing::Test {
 protected:
  NavDatabase d;

  // The track file must be open before the first record() call, which appends to it.
  void SetUp() override {
    SetCommonTexts();
    SetMessageTexts();
    auto& c = shared().chart;
    c.TrackFile = std::make_shared<ScratchTrackFile>();
    ASSERT_TRUE(c.TrackFile->open(ScratchTrackFilePath()));
    c.ChartCal = ChartCalibration();
    c.ChartCal.mercator = -1;
    c.ChartCal.latitude1 = 52 + 52 / 60.0;
    c.ChartCal.longitude1 = 5 + 17 / 60.0;
    c.ChartCal.milelat = 2000;
    c.ChartCal.milelon = 2000;
    c.ChartBySdk = false;
    c.CalibrationOk = true;
  }
  // The file is deleted before its object is dropped, so no points are carried over into the next
  // test.
  void TearDown() override {
    if (auto& f = shared().chart.TrackFile) f->remove();
    shared().chart.TrackFile.reset();
  }

  // Appends to the scratch track as live recording would. A record with latitude and longitude 0
  // is a pen-up: it breaks the line and is not a position.
  void record(const std::vector<TrackRecord>& records) {
    for (const TrackRecord& r : records) ASSERT_TRUE(AppendTrackPoint(r.date, r.latitude, r.longitude));
  }

  // Opens the window in a mode, as the menu command does.
  std::unique_ptr<gpstrack> open(const char* mode) {
    // The mode is set before the window is shown. show() returns at once, so the test goes on
    // driving the window, which is destroyed when the returned pointer goes out of scope.
    auto w = std::make_unique<gpstrack>();
    w->setMode(QLatin1String(mode));
    w->show();
    return w;
  }

  // Stores whatever the scratch track holds at that moment under the description. The text goes in
  // untrimmed, and on failure the last message is printed as the reason.
  void save(const QString& description) {
    auto w = open("savetrack");
    w->Track()->setText(description);
    click(w.get(), "Command1");
    EXPECT_EQ(w->result(), QDialog::Accepted) << d.sink.lastText().toStdString();
  }
};

// The yacht's log, fed line by line through the dispatcher; whenever a new position has
// arrived the chart's track timer would append it, and so does this.
std::vector<TrackRecord> RecordYachtLog() {
  const QString path = QStringLiteral(BW_REALDATA_DIR "/nmea/gpsd/bundg_zeus_9.log");
  QFile f(path);
  // An unreadable file gives an empty result, which the caller's check on the number of records
  // turns into a failure.
  if (!f.open(QIODevice::ReadOnly)) return {};
  auto& s = shared().settings;
  // Switches on every sentence slot for these talkers, so that the input matrix holds back none of
  // their sentences. The loop indexes this array up to kTalkers, so kTalkers may not exceed the
  // six names.
  const char* talkers[] = {"$GP", "$SD", "$IN", "$EC", "$WI", "$II"};
  for (int t = 0; t < kTalkers; ++t) {
    s.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
    for (int k = 0; k < kSentenceSlots; ++k) s.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
  }
  shared().mainwin.CommOn = true;
  nmea::NmeaInput::ResetInputData();
  nmea::NmeaInput input;
  std::vector<TrackRecord> out;
  // Dates are days counted from 30 December 1899, and .4 of a day is 09:36. The times are made up:
  // each kept position is dated one second (1/86400 day) after the one before.
  const double start = 43332.4;  // 20 August 2018, the log's day
  int tick = 0;
  for (QString line : QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'))) {
    // The text is split at line feeds only, so a carriage return may remain. It is cut off here
    // and the full line ending is added again when the line goes into the port buffer.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    shared().nav.PortBuffer[0] += line + QStringLiteral("\r\n");
    input.DispatcherPass();
    // The dispatcher runs for every sentence, but at most one record is taken for each RMC
    // sentence, after it has been processed.
    if (!line.startsWith(QLatin1String("$GPRMC"))) continue;
    const auto& n = shared().nav;
    // A zero here means no position yet. Such a record must not be stored, since 0, 0 would read
    // as a pen-up.
    if (Measured(n).CurrentLat == 0 || Measured(n).CurrentLon == 0) continue;
    // The casts to float match the record's own fields, so the values returned here can later be
    // compared exactly with what was stored.
    const TrackRecord r{start + ++tick / 86400.0, static_cast<float>(Measured(n).CurrentLat),
                        static_cast<float>(Measured(n).CurrentLon)};
    if (!AppendTrackPoint(r.date, r.latitude, r.longitude)) return {};
    out.push_back(r);
  }
  return out;
}

TEST_F(Tracks, SavesLoadsAndDeletesWithPenUpsInStoredOrder) {
  // The third record is a pen-up with a date of its own. It has to survive saving and loading like
  // the others, as it splits the track into two lines.
  const std::vector<TrackRecord> recorded{
      {45000.1, 52.5f, 4.5f}, {45000.2, 52.6f, 4.6f}, {45000.3, 0, 0}, {45000.4, 52.4f, 4.4f}, {45000.5, 52.3f, 4.3f}};
  record(recorded);
  save(QStringLiteral("  Ijmuiden run "));
  ASSERT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Tracks WHERE description = 'Ijmuiden run'")), 1)
      << "stored trimmed";
  const auto key = navobjects::FindTrack(*d.db, QStringLiteral("Ijmuiden run"));
  ASSERT_TRUE(key);
  EXPECT_TRUE(SameRecords(navobjects::LoadTrackData(*d.db, *key), recorded)) << "pen-up kept, order kept";

  // Loading it twice appends a pen-up before each copy.
  shared().chart.TrackPointCount = 0;
  // With the count set to 0 the scratch track starts over, and this single point becomes record 0.
  record({{45001, 51.f, 3.f}});
  {
    d.db->ExecuteNative(QStringLiteral("INSERT INTO Tracks (description) VALUES ('Copy')"));
    const long copy = d.count(QStringLiteral("SELECT max(track) FROM Tracks"));
    // Copies the rows in rowid order, so the second track holds the same sequence, pen-up
    // included, and both loads can be compared with the same records.
    d.db->ExecuteNative(QStringLiteral("INSERT INTO \"Track data\" (Track, date, latitude, longitude) SELECT ?1, "
                                       "date, latitude, longitude FROM \"Track data\" WHERE Track = ?2 ORDER BY rowid"),
                        {jet::Value(copy), jet::Value(static_cast<long long>(*key))});
    auto w = open("loadtrack");
    EXPECT_TRUE(w->List1()->isHidden());
    EXPECT_FALSE(w->Track()->isEnabled());
    selectRows(w->List2(), {QStringLiteral("Ijmuiden run"), QStringLiteral("Copy")});
    // Cleared first so the check after the click proves that loading asks for the redraw.
    shared().chart.RequestRedraw = false;
    click(w.get(), "Command1");
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(shared().chart.RequestRedraw);
  }
  // And one pen-up after the last, so the positions recorded next start a line of their own.
  const auto scratch = navobjects::ScratchTrackRecords();
  // One point, twice a pen-up with five records, and the closing pen-up: 1 + 2 * 6 + 1 = 14.
  ASSERT_EQ(scratch.size(), 1 + 2 * (1 + recorded.size()) + 1);
  for (int copy = 0; copy < 3; ++copy) {
    // The pen-ups fall at 1, 7 and 13. After the first two come the copies, at 2 to 6 and 8 to 12;
    // the third closes the track, so the loop stops there.
    const size_t penUp = 1 + copy * (1 + recorded.size());
    EXPECT_EQ(scratch[penUp].latitude, 0.f);
    EXPECT_EQ(scratch[penUp].longitude, 0.f);
    if (copy == 2) break;
    EXPECT_TRUE(SameRecords({scratch.begin() + long(penUp) + 1, scratch.begin() + long(penUp + 1 + recorded.size())},
                            recorded));
  }
  // The closing pen-up has no date of its own; it carries 45000.5, the date of the last record
  // loaded.
  EXPECT_EQ(scratch.back().date, recorded.back().date) << "the date the shared record last held";

  // A track that ends with a pen-up gets no second one.
  {
    const int32_t count = shared().chart.TrackPointCount;
    // The list is filled before the extra row is inserted, so the load has to read the track's
    // rows at the click for the new pen-up to appear.
    auto w = open("loadtrack");
    d.db->ExecuteNative(QStringLiteral("INSERT INTO \"Track data\" (Track, date, latitude, longitude) "
                                       "VALUES (?1, 45002, 0, 0)"),
                        {jet::Value(static_cast<long long>(*key))});
    selectRows(w->List2(), {QStringLiteral("Ijmuiden run")});
    click(w.get(), "Command1");
    // Seven more records: the leading pen-up, the five stored ones and the stored pen-up. A second
    // closing pen-up would make it eight, and the date 45002 shows that the last record is the
    // stored one.
    EXPECT_EQ(shared().chart.TrackPointCount, count + 1 + long(recorded.size()) + 1);
    EXPECT_EQ(navobjects::ScratchTrackRecords().back().date, 45002.0);
  }

  // Deleting takes the rows along, and a new track never gets a number used before.
  const long before = d.count(QStringLiteral("SELECT max(track) FROM Tracks"));
  {
    auto w = open("deletetrack");
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Command1"))->text(), shared().texts.WordDelete);
    selectRows(w->List2(), {QStringLiteral("Ijmuiden run"), QStringLiteral("Copy")});
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    d.sink.answers.push_back(ui::Answer::Yes);
    click(w.get(), "Command1");
    EXPECT_EQ(d.sink.messages.back().text, shared().texts.MsgAreYouSureYouWant2);
  }
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Tracks")), 0);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Track data\"")), 0);
  save(QStringLiteral("Next"));
  // The table is empty by now, so numbering by highest key plus one would begin again at 1. The
  // new key must still be greater than any used before.
  EXPECT_GT(d.count(QStringLiteral("SELECT max(track) FROM Tracks")), before);
}

TEST_F(Tracks, RefusesAndReportsWithoutLosingAnything) {
  // Latitude 99 is out of range on purpose: the scratch file takes it, and the trigger further
  // down uses it to make exactly the second row fail.
  record({{45000.1, 52.5f, 4.5f}, {45000.2, 99.f, 4.6f}});
  {
    auto w = open("savetrack");
    w->Track()->setText(QStringLiteral("   "));
    click(w.get(), "Command1");
    EXPECT_EQ(d.sink.lastText(), shared().texts.MsgNoTrackfileSelected);
    EXPECT_TRUE(w->isVisible());
  }
  save(QStringLiteral("Harbour"));
  {
    auto w = open("savetrack");
    // Differs from the stored Harbour in its spaces and its first letter, so both the trimming and
    // the comparison without regard to case are needed to find the clash.
    w->Track()->setText(QStringLiteral(" harbour  "));
    click(w.get(), "Command1");
    EXPECT_EQ(d.sink.lastText(), shared().texts.MsgTrackAlreadyExist) << "compared as the database compares text";
  }
  // A write that fails half-way leaves neither the track nor its first rows, and the
  // window open with its buttons ready.
  d.db->ExecuteNative(
      QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"Track data\" WHEN NEW.latitude > 90 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // Taken after Harbour was saved and the trigger made, as the figure to return to. RAISE(ABORT)
  // undoes only the failing statement, so the track row and the first data row vanish only if the
  // whole save is rolled back.
  const long rows = d.count(QStringLiteral("SELECT count(*) FROM \"Track data\""));
  {
    auto w = open("savetrack");
    w->Track()->setText(QStringLiteral("Second"));
    click(w.get(), "Command1");
    // Only the start is compared, because the database's own error text follows on the next line.
    EXPECT_TRUE(d.sink.lastText().startsWith(navobjects::ErrorSavingTrackText() + QLatin1Char('\n')))
        << d.sink.lastText().toStdString();
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
  }
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Tracks WHERE description = 'Second'")), 0);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Track data\"")), rows);
  d.db->ExecuteNative(QStringLiteral("DROP TRIGGER refuse"));
  {
    // A full disk is told with its reason, as every other store tells it; once there is
    // room again the same track saves.
    test::FillDatabase(*d.db);
    // The database is full at this point, so the save fails for lack of room and not because of a
    // trigger.
    auto w = open("savetrack");
    w->Track()->setText(QStringLiteral("Second"));
    click(w.get(), "Command1");
    EXPECT_EQ(d.sink.lastText(),
              navobjects::ErrorSavingTrackText() + QStringLiteral("\nError:  3026 / Not enough space on disk."))
        << d.sink.lastText().toStdString();
    EXPECT_NE(w->result(), QDialog::Accepted);
    test::EmptyDatabase(*d.db);
    // The same window is pressed again without retyping anything, so a failed save must leave the
    // description and the buttons usable.
    click(w.get(), "Command1");
    EXPECT_EQ(w->result(), QDialog::Accepted);
  }
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Tracks WHERE description = 'Second'")), 1);
  // Removes the second track again, so that Harbour is the only one left for the counts below.
  d.db->ExecuteNative(QStringLiteral("DELETE FROM Tracks WHERE description = 'Second'"));
  {
    auto w = open("deletetrack");
    click(w.get(), "Command1");
    EXPECT_EQ(d.sink.lastText(), shared().texts.MsgNoRecordSelected);
    selectRows(w->List2(), {QStringLiteral("Harbour")});
    // For a single track the question ends with its description; for several, as in the test
    // above, another text is used.
    d.sink.answers.push_back(ui::Answer::No);
    click(w.get(), "Command1");
    EXPECT_EQ(d.sink.lastText(), shared().texts.MsgAreYouSureYouWant + QStringLiteral("Harbour"));
  }
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Tracks")), 1) << "No deletes nothing";
  {
    // A track deleted elsewhere while the list shows it.
    auto w = open("loadtrack");
    // Deletes the tracks behind the window's back: the list still shows Harbour, but the key can
    // no longer be found when the button is pressed.
    d.db->ExecuteNative(QStringLiteral("DELETE FROM Tracks"));
    const int32_t count = shared().chart.TrackPointCount;
    selectRows(w->List2(), {QStringLiteral("Harbour")});
    click(w.get(), "Command1");
    EXPECT_EQ(d.sink.lastText(), shared().texts.MsgTrackfileDoesNotExist);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(shared().chart.TrackPointCount, count) << "nothing appended";
  }
}

// The local metric of WGS 84 around a point: metres east and north. Over the few hundred
// metres of a leg this is the ellipsoid to well under a centimetre.
struct Local {
  // mx and my are metres for one degree of longitude and of latitude at the centre point. On the
  // equator they come to about 111319 and 110574.
  double lat0, lon0, mx, my;
  explicit Local(double lat, double lon) : lat0(lat), lon0(lon) {
    // a is the equatorial radius in metres, f the flattening, e2 the square of the eccentricity,
    // and r turns degrees into radians.
    const double a = 6378137.0, f = 1 / 298.257223563, e2 = f * (2 - f), r = M_PI / 180;
    const double s = std::sin(lat * r);
    // The radius of curvature along the meridian gives my. The one across it, shortened by the
    // cosine of the latitude, gives mx, so mx shrinks towards the poles.
    my = a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5) * r;
    mx = a / std::sqrt(1 - e2 * s * s) * std::cos(lat * r) * r;
  }
  double x(double lon) const { return (lon - lon0) * mx; }
  double y(double lat) const { return (lat - lat0) * my; }
};

// Metres from (lat, lon) to the line through a and b, measured in the plane around a.
double CrossTrackMetres(double lat, double lon, double alat, double alon, double blat, double blon) {
  // With a as the origin the line is given by the vector to b alone.
  const Local l(alat, alon);
  const double bx = l.x(blon), by = l.y(blat), px = l.x(lon), py = l.y(lat);
  const double len = std::hypot(bx, by);
  // A leg of no length has no direction and would divide by zero, so the plain distance to a is
  // used.
  if (len == 0) return std::hypot(px, py);
  // The cross product divided by the leg's length. With b at (100, 0) and the point at (50, 3) it
  // is |100 * 3 - 0 * 50| / 100 = 3 metres. The distance is to the endless line, not to the
  // stretch between a and b.
  return std::fabs(bx * py - by * px) / len;
}

// The metric is taken at the first point, so this holds for short distances only.
double Metres(double lat, double lon, double lat2, double lon2) {
  const Local l(lat, lon);
  return std::hypot(l.x(lon2), l.y(lat2));
}

struct RouteRow {
  QString name;
  double lat, lon;
};

// Reads the route from the tables instead of from the window, in Sequence order. The inner joins
// mean that an unknown route gives an empty result and a point without its waypoint gives no row.
std::vector<RouteRow> RouteOf(NavDatabase& d, const QString& route) {
  std::vector<RouteRow> out;
  for (const auto& row : d.db->QueryNative(
           QStringLiteral("SELECT w.description, w.latitude, w.longitude FROM Routes r JOIN \"Route points\" p ON "
                          "p.route = r.route JOIN Waypoints w ON w.Waypoint = p.Waypoint WHERE r.description = ?1 "
                          "ORDER BY p.Sequence"),
           {route}))
    out.push_back({row[0].toString(), row[1].toDouble(), row[2].toDouble()});
  return out;
}

TEST_F(Tracks, RealTrackBecomesARouteWithinTheCrossTrackLimit) {
  // Without the log the test is skipped. A log that exists but yields too few positions is a
  // failure instead, through the check on the size.
  if (!QFile::exists(QStringLiteral(BW_REALDATA_DIR "/nmea/gpsd/bundg_zeus_9.log")))
    GTEST_SKIP() << "no real data at " BW_REALDATA_DIR;
  const std::vector<TrackRecord> recorded = RecordYachtLog();
  ASSERT_GT(recorded.size(), 100u);
  save(QStringLiteral("Zeus"));
  const auto key = navobjects::FindTrack(*d.db, QStringLiteral("Zeus"));
  ASSERT_TRUE(key);
  ASSERT_TRUE(SameRecords(navobjects::LoadTrackData(*d.db, *key), recorded)) << "loaded back identically";

  // The points the route must follow: the recorded positions, repeats left out.
  std::vector<TrackRecord> points;
  // Only repeats in direct succession are dropped; a position the yacht comes back to later stays
  // in.
  for (const TrackRecord& r : recorded)
    if (points.empty() || r.latitude != points.back().latitude || r.longitude != points.back().longitude)
      points.push_back(r);

  // Each limit gives its own route; a smaller limit keeps more points.
  size_t previous = 0;
  // The limits run from wide to narrow, about 9.3, 3.7 and 1.9 metres, so the number of route
  // points must grow strictly from one round to the next.
  for (const double limitNm : {0.005, 0.002, 0.001}) {
    // Gives Zeus 5, Zeus 2 and Zeus 1. The names must differ because a description that is already
    // taken is refused.
    const QString name = QStringLiteral("Zeus %1").arg(limitNm * 1000);
    gpstrrt w;
    w.show();
    auto* route = w.findChild<QLineEdit*>(QStringLiteral("route"));
    auto* max = w.findChild<QLineEdit*>(QStringLiteral("max"));
    EXPECT_EQ(w.findChild<QRadioButton*>(QStringLiteral("xte"))->text(), QStringLiteral("XTE Nm"));
    QTest::keyClicks(route, name);
    // Typed with the decimal sign of the current locale, as a user would type it.
    QTest::keyClicks(max, QLocale().toString(limitNm));
    // Makes the maximum a cross-track limit in nautical miles. Without this click, as in the next
    // test, it is the number of points.
    QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("xte")), Qt::LeftButton);
    click(&w, "Command1");
    ASSERT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Routes WHERE description = '%1'").arg(name)), 1)
        << d.sink.lastText().toStdString();
    EXPECT_FALSE(shared().db.RouteSql.isEmpty()) << "the new route is the active route";

    const std::vector<RouteRow> rows = RouteOf(d, name);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_GT(rows.size(), previous) << limitNm;
    EXPECT_LT(rows.size(), points.size() / 2) << "a real simplification";
    previous = rows.size();
    EXPECT_EQ(rows.front().name, name + QStringLiteral(" 1"));
    // The route keeps the first and the last point, as recorded.
    EXPECT_EQ(rows.front().lat, double(points.front().latitude));
    EXPECT_EQ(rows.front().lon, double(points.front().longitude));
    EXPECT_EQ(rows.back().lat, double(points.back().latitude));
    EXPECT_EQ(rows.back().lon, double(points.back().longitude));

    // Each route point is one of the recorded points, as recorded; every recorded point
    // between two of them lies within the limit of their leg.
    size_t at = 0;
    std::vector<size_t> index;
    for (const RouteRow& r : rows) {
      // The search starts at the previous match, so the route points have to follow the order of
      // the track. Of equally near points the first is kept.
      size_t best = at;
      for (size_t i = at; i < points.size(); ++i)
        if (Metres(r.lat, r.lon, points[i].latitude, points[i].longitude) <
            Metres(r.lat, r.lon, points[best].latitude, points[best].longitude))
          best = i;
      ASSERT_EQ(r.lat, double(points[best].latitude)) << r.name.toStdString();
      ASSERT_EQ(r.lon, double(points[best].longitude)) << r.name.toStdString();
      index.push_back(best);
      // Not best + 1, since the end of one leg is also the start of the next.
      at = best;
    }
    // Each recorded point is measured against the leg whose index range holds it. The largest
    // distance is then compared with the limit in metres, at 1852 to the nautical mile.
    double worst = 0;
    for (size_t leg = 0; leg + 1 < rows.size(); ++leg)
      for (size_t i = index[leg]; i <= index[leg + 1]; ++i)
        worst = std::max(worst, CrossTrackMetres(points[i].latitude, points[i].longitude, rows[leg].lat, rows[leg].lon,
                                                 rows[leg + 1].lat, rows[leg + 1].lon));
    EXPECT_LE(worst, limitNm * 1852) << limitNm;
  }
}

TEST_F(Tracks, TrackToRouteByCountRefusesBadEntriesAndRollsBack) {
  record({{45000.1, 52.87f, 5.29f},
          {45000.2, 52.875f, 5.30f},
          {45000.3, 52.87f, 5.31f},
          {45000.4, 52.876f, 5.32f},
          {45000.5, 52.87f, 5.33f}});
  save(QStringLiteral("Zigzag"));
  d.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description) VALUES ('Taken')"));
  // Takes the first name the conversion would give to its waypoints, so the numbering has to step
  // past it.
  d.addWaypoint(QStringLiteral("Zig 1"), 52, 4);

  gpstrrt w;
  w.show();
  auto* route = w.findChild<QLineEdit*>(QStringLiteral("route"));
  auto* max = w.findChild<QLineEdit*>(QStringLiteral("max"));
  EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("tracks"))->currentText(), QStringLiteral("Zigzag"));
  click(&w, "Command1");
  EXPECT_EQ(d.sink.lastText(), shared().texts.MsgNoDescriptionEntered);
  // Already in use apart from its letter case, yet the next rounds complain about the maximum.
  // That fixes the order of the checks: description, maximum, then whether the route exists.
  route->setText(QStringLiteral("TAKEN"));
  // Nothing typed or 0 is no maximum; a slip is named with the range, and each stays as
  // typed, also when the field is left.
  for (const char* typed : {"", "0"}) {
    max->setText(QLatin1String(typed));
    click(&w, "Command1");
    EXPECT_EQ(d.sink.lastText(), shared().texts.MsgNoMaximumEntered) << typed;
    EXPECT_EQ(max->text(), QLatin1String(typed));
  }
  for (const char* typed : {"many", "-3", "-0.001", "x", "1e9", "9999.01"}) {
    max->setText(QLatin1String(typed));
    // Sent straight to the field, so that leaving it is tested without relying on the window
    // really holding the keyboard focus.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(max, &leave);
    EXPECT_EQ(max->text(), QLatin1String(typed));
    click(&w, "Command1");
    EXPECT_EQ(d.sink.lastText(), QStringLiteral("Maximum must be a number greater than 0 and at most 9999.")) << typed;
    EXPECT_EQ(max->text(), QLatin1String(typed));
  }
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Routes")), 1);
  // The first valid maximum, so only now is the clash of names reported.
  max->setText(QStringLiteral("4"));
  click(&w, "Command1");
  EXPECT_EQ(d.sink.lastText(), shared().texts.MsgRouteAlreadyExist);

  // A failure while storing leaves nothing behind, not even the made type and group.
  route->setText(QStringLiteral("Zig"));
  d.db->ExecuteNative(
      QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"Route points\" WHEN (SELECT count(*) "
                     "FROM \"Route points\") >= 2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // Emptied so that the next check can only be met by a message from this click. The trigger lets
  // two route points in and refuses the third, by which time waypoints have been made as well.
  d.sink.clear();
  click(&w, "Command1");
  ASSERT_FALSE(d.sink.messages.empty());
  // The one route left is Taken, and the one waypoint is Zig 1; both were there before the
  // attempt.
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Routes")), 1);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), 1);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Waypoint types\" WHERE description = 'Route point'")), 0);
  EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
  EXPECT_TRUE(w.isVisible());

  d.db->ExecuteNative(QStringLiteral("DROP TRIGGER refuse"));
  click(&w, "Command1");
  const auto rows = RouteOf(d, QStringLiteral("Zig"));
  // The maximum of 4 leaves four of the five recorded points, named Zig 2 to Zig 5.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, QStringLiteral("Zig 2")) << "Zig 1 was taken";
  EXPECT_EQ(rows[3].name, QStringLiteral("Zig 5"));
  // Zig 1 is not counted: only the four waypoints made by the conversion have both this type and
  // this group.
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints w JOIN \"Waypoint types\" t ON t.Type = w.Type "
                                   "JOIN \"Waypoint groups\" g ON g.\"Group\" = w.\"Group\" WHERE t.description = "
                                   "'Route point' AND g.description = 'Route points'")),
            4);
}

TEST(TrackMenus, ItemsOpenTheWindowsInTheirModes) {
  AppWindow f;
  f.w->show();
  for (const auto& [item, mode] : {std::pair{"t_load", "loadtrack"}, std::pair{"t_delete", "deletetrack"}}) {
    ASSERT_TRUE(f.item(QLatin1String(item))->isEnabled()) << item;
    QString seen;
    // The load and delete windows are modal, so f.click() does not return until they close. The
    // timer has to be set beforehand; it fires inside the dialog's own event loop and inspects the
    // window from there.
    QTimer::singleShot(0, [&seen] {
      auto* w = qobject_cast<gpstrack*>(QApplication::activeModalWidget());
      // With no such window open, seen stays empty and the comparison after the click fails.
      if (!w) return;
      seen = w->findChild<QRadioButton*>(QStringLiteral("loadtrack"))->isChecked()     ? QStringLiteral("loadtrack")
             : w->findChild<QRadioButton*>(QStringLiteral("deletetrack"))->isChecked() ? QStringLiteral("deletetrack")
                                                                                       : QStringLiteral("savetrack");
      EXPECT_TRUE(w->List1()->isHidden());
      // Ends the modal loop, which lets f.click() return.
      w->reject();
    });
    f.click(QLatin1String(item));
    EXPECT_EQ(seen, QLatin1String(mode)) << item;
  }
  ASSERT_TRUE(f.item(QStringLiteral("t_conv"))->isEnabled());
  // This window opens inside the MDI area and does not block, so it can be checked directly after
  // the click.
  f.click(QStringLiteral("t_conv"));
  QMdiArea* area = f.w->mdiArea();
  ASSERT_NE(area->activeSubWindow(), nullptr);
  EXPECT_EQ(area->activeSubWindow()->widget()->objectName(), QStringLiteral("gpstrrt"));
  area->closeAllSubWindows();
  // Carries out pending deleteLater() calls now. No event loop runs here to do it, and the closed
  // windows should be gone before the main window is destroyed.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace bw::test
