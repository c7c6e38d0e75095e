// Storing received waypoints, routes and tracks into the main database.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>

#include "exchange/receivedstore.h"
#include "geodesy/datum.h"
#include "platform/jet/error.h"
#include "tests/exchange/exchangedb.h"

namespace bw {
namespace {

using exchange::CompleteReceivedObjects;
using exchange::StoreProximityWaypoint;
using exchange::StoreRouteHeader;
using exchange::StoreRoutePoint;
using exchange::StoreTrackPoint;
using exchange::StoreWaypoint;
using test::kEuropean1950;
using test::kWgs84;

// The download window as the storing routines see it.
struct FakeWindow : exchange::TransferProgress {
  // The tests set these directly to put the bar in a chosen state; the storing routines reach them
  // through the overrides below.
  int value = 0, maximum = 100;
  bool combine = false;
  // Description and key of each track in the order reported, to be compared with the rows in
  // Tracks.
  std::vector<std::pair<QString, int32_t>> tracks;
  int progressValue() const override { return value; }
  int progressMaximum() const override { return maximum; }
  void setProgressValue(int v) override { value = v; }
  bool combineTracks() const override { return combine; }
  void addReceivedTrack(const QString& d, int32_t key) override { tracks.emplace_back(d, key); }
};

class StoreTest : public ::testing::Test {
 protected:
  test::ExchangeDatabase db;
  FakeWindow window;
  void SetUp() override {
    // Each test has a fixture, and so a window, of its own, so the pointer has to be set anew
    // before anything is stored.
    exchange::SetTransferProgress(&window);
    // Routes and tracks being received are held outside the fixture until they are complete. They
    // are dropped before and after each test, or one left unfinished would be written by the next
    // test's CompleteReceivedObjects.
    exchange::DiscardReceivedObjects();
    // The device name goes into the names made for unnamed objects and decides whether a route
    // point may create its waypoint. Garmin is the default here; Magellan tests change it in their
    // body.
    shared().transfer.TransferDevice = QStringLiteral("Garmin");
  }
  void TearDown() override { exchange::DiscardReceivedObjects(); }
  long long waypoints() { return db.count(QStringLiteral("SELECT count(*) FROM Waypoints")); }
};

// Stores one waypoint in equal datums, so the position must come back unchanged, and reads back
// the given values as well as those the store fills in itself: proximity 0, approachable -1 and
// the creation time.
TEST_F(StoreTest, NewWaypointGetsEveryFieldAndItsKeyIsKept) {
  const int32_t type = db.addType(QStringLiteral("Buoy")), group = db.addGroup(QStringLiteral("Received"));
  // Taken before the store so that it is a lower bound for the creation time. The 1e-6 allowed
  // below is in days, about 0.09 seconds, for rounding on the way through the database.
  const double before = jet::Value::Now().toDate();
  StoreWaypoint(52.5, 4.25, kWgs84, kWgs84, type, group, QStringLiteral("BUOY1"), QStringLiteral("red"));
  const auto r =
      db.row(QStringLiteral("SELECT Waypoint, description, latitude, longitude, Type, \"Group\", proximity, "
                            "approachable, memo, Datum, created FROM Waypoints"));
  ASSERT_EQ(r.size(), 11);
  EXPECT_EQ(shared().transfer.CurrentWaypointId, r[0].toLong());
  EXPECT_EQ(r[1].toString(), QStringLiteral("BUOY1"));
  EXPECT_DOUBLE_EQ(r[2].toDouble(), 52.5);
  EXPECT_DOUBLE_EQ(r[3].toDouble(), 4.25);
  EXPECT_EQ(r[4].toLong(), type);
  EXPECT_EQ(r[5].toLong(), group);
  EXPECT_EQ(r[6].toDouble(), 0.0);
  EXPECT_EQ(r[7].toLong(), -1);
  EXPECT_EQ(r[8].toString(), QStringLiteral("red"));
  EXPECT_EQ(r[9].toLong(), kWgs84);
  EXPECT_GE(r[10].toDate(), before - 1e-6);
}

TEST_F(StoreTest, WaypointOfAKnownNameIsOverwrittenNotDoubled) {
  const int32_t t1 = db.addType(QStringLiteral("Old")), t2 = db.addType(QStringLiteral("New"));
  // Approachable, proximity, memo and created all start with values that differ from what a
  // download writes, so each check below fails if its column is left out of the overwrite.
  db.db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, Type, approachable, "
                                      "proximity, memo, created) VALUES ('Harbour', 1, 2, ?1, 0, 0.3, 'old', 1)"),
                       {t1});
  const long long key = db.count(QStringLiteral("SELECT Waypoint FROM Waypoints"));
  // Cleared so that the check below proves the overwrite sets the current key too, not just the
  // insert.
  shared().transfer.CurrentWaypointId = 0;
  // Names match whatever their case, and the stored spelling stays.
  StoreWaypoint(10, 20, kWgs84, kWgs84, t2, 0, QStringLiteral("HARBOUR"), QStringLiteral("new"));
  EXPECT_EQ(waypoints(), 1);
  EXPECT_EQ(shared().transfer.CurrentWaypointId, key);
  const auto r = db.row(
      QStringLiteral("SELECT description, latitude, longitude, Type, memo, approachable, proximity, created FROM "
                     "Waypoints"));
  EXPECT_EQ(r[0].toString(), QStringLiteral("Harbour"));
  EXPECT_DOUBLE_EQ(r[1].toDouble(), 10);
  EXPECT_DOUBLE_EQ(r[2].toDouble(), 20);
  EXPECT_EQ(r[3].toLong(), t2);
  EXPECT_EQ(r[4].toString(), QStringLiteral("new"));
  EXPECT_EQ(r[5].toLong(), -1);
  EXPECT_EQ(r[6].toDouble(), 0.0);
  // Day number 40000 falls in 2009, far above the 1 the row was given, so any present-day stamp
  // passes.
  EXPECT_GT(r[7].toDate(), 40000.0);  // stamped with the time of the download
}

// The distance is passed in metres: 926 / 1852 = 0.5 nautical miles. The key 77 belongs to no row;
// it must survive, since a proximity waypoint, unlike a plain one, does not become the current
// waypoint.
TEST_F(StoreTest, ProximityIsStoredInNauticalMilesAndLeavesTheCurrentKey) {
  shared().transfer.CurrentWaypointId = 77;
  StoreProximityWaypoint(1, 2, 926.0f, kWgs84, kWgs84, 0, 0, QStringLiteral("ROCK"), QString());
  EXPECT_FLOAT_EQ(float(db.row(QStringLiteral("SELECT proximity FROM Waypoints"))[0].toDouble()), 0.5f);
  EXPECT_EQ(shared().transfer.CurrentWaypointId, 77);
}

TEST_F(StoreTest, PositionIsConvertedIntoTheChosenDatum) {
  StoreWaypoint(52.0, 4.0, kWgs84, kEuropean1950, 0, 0, QStringLiteral("ED50"), QString());
  // The expected position comes from the same ConvertDatum rather than from fixed numbers, so this
  // checks that the store applies the conversion and records the target datum, not how exact the
  // conversion is.
  NavCalcRecord nc;
  nc.FromLat = 52.0;
  nc.FromLon = 4.0;
  nc.FromDatum = kWgs84;
  nc.ToDatum = kEuropean1950;
  ASSERT_TRUE(ConvertDatum(nc));
  const auto r = db.row(QStringLiteral("SELECT latitude, longitude, Datum FROM Waypoints"));
  EXPECT_DOUBLE_EQ(r[0].toDouble(), nc.ToLat);
  EXPECT_DOUBLE_EQ(r[1].toDouble(), nc.ToLon);
  EXPECT_EQ(r[2].toLong(), kEuropean1950);
  // A shift of some 100 m between the two datums.
  EXPECT_GT(std::abs(nc.ToLat - 52.0) + std::abs(nc.ToLon - 4.0), 0.0005);
}

// An unnamed route gets the device name and its number, here Garmin3. The test follows that name
// through a first transfer, a repeated one and a clash with a route the user made.
TEST_F(StoreTest, UnnamedRouteIsNamedByItsNumberAndKeepsItsOwnRow) {
  int16_t number = 3;
  // Three blanks count as no name, just as the null string does further down.
  StoreRouteHeader(QStringLiteral("   "), number);
  EXPECT_EQ(number, 0);  // a new route has its key once it is written
  StoreRoutePoint(1, 1, kWgs84, kWgs84, 0, 0, QStringLiteral("A"), QString());
  StoreRoutePoint(2, 2, kWgs84, kWgs84, 0, 0, QStringLiteral("B"), QString());
  // Header and points are held in memory up to here; CompleteReceivedObjects is what writes the
  // route, its points and their waypoints.
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Routes")), 0);
  CompleteReceivedObjects();
  const long long key = db.count(QStringLiteral("SELECT route FROM Routes WHERE description = 'Garmin3'"));
  ASSERT_GT(key, 0);
  EXPECT_EQ(shared().transfer.CurrentRouteId, key);
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\" WHERE route = ?1"), {key}), 2);

  // Received again by a later transfer, the route gets its new points in its own row,
  // under its key.
  exchange::DiscardReceivedObjects();
  // StoreRouteHeader takes the number by reference and set it to 0 above, so it must be given
  // again or the route would not be named Garmin3.
  number = 3;
  StoreRouteHeader(QString(), number);
  StoreRoutePoint(3, 3, kWgs84, kWgs84, 0, 0, QStringLiteral("C"), QString());
  CompleteReceivedObjects();
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Routes")), 1);
  EXPECT_EQ(shared().transfer.CurrentRouteId, key);
  // One point, not three: the new points replace the two old ones instead of being added to them.
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\" WHERE route = ?1"), {key}), 1);

  // A route of the user's that bears the name an unnamed route gets is never taken.
  db.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description, created) VALUES ('Garmin5', 40000)"));
  // The first pass has to make a row under the free name Garmin5~2. The second must find that row
  // again rather than go on to Garmin5~3, so both passes end with the same three routes: Garmin3,
  // Garmin5 and Garmin5~2.
  for (int transfer = 1; transfer <= 2; ++transfer) {
    SCOPED_TRACE(transfer);
    exchange::DiscardReceivedObjects();
    number = 5;
    StoreRouteHeader(QString(), number);
    StoreRoutePoint(4, 4, kWgs84, kWgs84, 0, 0, QStringLiteral("D"), QString());
    CompleteReceivedObjects();
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\" p JOIN Routes r ON r.route = p.route "
                                      "WHERE r.description = 'Garmin5'")),
              0);
    const long long own = db.count(QStringLiteral("SELECT route FROM Routes WHERE description = 'Garmin5~2'"));
    ASSERT_GT(own, 0);
    EXPECT_EQ(shared().transfer.CurrentRouteId, own);
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\" WHERE route = ?1"), {own}), 1);
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Routes")), 3);
  }
}

// Receiver unplugged, transfer cancelled: a route or track without its end is not stored.
// A route before it that takes a new row is; one that would give a stored route new points
// is not, as nothing says it came whole.
TEST_F(StoreTest, RouteOrTrackReceivedInPartIsNotStored) {
  // Stores a complete route first, so that the cut-off transfer below has something it could
  // damage.
  int16_t number = 1;
  StoreRouteHeader(QStringLiteral("Whole"), number);
  for (const char* name : {"W1", "W2"}) StoreRoutePoint(1, 1, kWgs84, kWgs84, 0, 0, QLatin1String(name), QString());
  CompleteReceivedObjects();
  ASSERT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\"")), 2);

  exchange::DiscardReceivedObjects();                 // a later transfer
  StoreRouteHeader(QStringLiteral("Whole"), number);  // received again
  StoreRoutePoint(5, 5, kWgs84, kWgs84, 0, 0, QStringLiteral("W9"), QString());
  int16_t next = 2;
  StoreRouteHeader(QStringLiteral("New"), next);  // "Whole" is complete: held
  StoreRoutePoint(6, 6, kWgs84, kWgs84, 0, 0, QStringLiteral("N1"), QString());
  StoreRouteHeader(QStringLiteral("Second"), next);  // "New" is complete: written
  StoreRoutePoint(7, 7, kWgs84, kWgs84, 0, 0, QStringLiteral("S1"), QString());
  auto& t = shared().transfer;
  // Begins a track while the route Second is still open, so the cut hits a route and a track at
  // once.
  t.RxNewTrack = true;
  t.RxLatitude = 52;
  t.RxLongitude = 4;
  StoreTrackPoint();
  exchange::DiscardReceivedObjects();  // cut off
  CompleteReceivedObjects();           // nothing left to write
  // Whole from the first transfer and New from the second. Second had no header after it to show
  // that it was complete, so it was dropped.
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Routes")), 2);
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\" p JOIN Routes r ON r.route = p.route "
                                    "WHERE r.description = 'Whole'")),
            2);
  // Two points of Whole as first stored, plus N1 of New.
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\"")), 3);
  EXPECT_EQ(waypoints(), 3);  // W1, W2, N1; W9 and S1 went with their routes
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Tracks")), 0);
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Track data\"")), 0);
}

// A transfer that lost or could not read a record: a route that would give a stored route
// new points goes to a row of its own under a free name, the stored route keeps its points,
// and the notes say which went where.
TEST_F(StoreTest, RouteOfATransferNotWholeNeverReplacesAStoredOne) {
  const auto points = [this](const char* route) {
    return db.count(QStringLiteral("SELECT count(*) FROM \"Route points\" p JOIN Routes r ON r.route = p.route "
                                   "WHERE r.description = ?1"),
                    {route});
  };
  // Plays one transfer of the route Home. The callback runs after the last point and before
  // completion, because a note of a lost or unread record must be there when it is decided whether
  // Home may be replaced.
  const auto receive = [](int pointCount, const std::function<void()>& during) {
    exchange::DiscardReceivedObjects();
    int16_t number = 0;
    StoreRouteHeader(QStringLiteral("Home"), number);
    for (int i = 1; i <= pointCount; ++i)
      StoreRoutePoint(52 + i / 10.0, 4, kWgs84, kWgs84, 0, 0, QStringLiteral("W%1").arg(i), QString());
    during();
    CompleteReceivedObjects();
  };
  receive(3, [] {});
  ASSERT_EQ(points("Home"), 3);
  // The cases build on each other: Home~2 from the first is still stored when the second runs, so
  // the second has to take Home~3. Changing their order changes the expected names.
  struct Case {
    const char* what;
    std::function<void()> during;
    const char* storedAs;
    QString firstNote;
  } cases[] = {
      {"a record lost", [] { exchange::NoteRecordsCame(3, 4); }, "Home~2",
       QStringLiteral("Only 3 of the 4 records the receiver announced came")},
      {"a record not read", [] { exchange::NoteUnreadRecord(); }, "Home~3",
       QStringLiteral("1 record in a format this program does not read was not stored")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    receive(2, c.during);
    EXPECT_EQ(points("Home"), 3);
    EXPECT_EQ(points(c.storedAs), 2);
    // The list is compared whole, so it also shows that notes of the previous transfer do not
    // carry over. What went wrong comes first, then what became of the route.
    EXPECT_EQ(exchange::TransferNotes(),
              (QStringList{c.firstNote, QStringLiteral("Route Home did not come whole: it was stored as %1, and the "
                                                       "stored route Home was kept as it was")
                                            .arg(QLatin1String(c.storedAs))}));
  }
  // Whole, it gives the stored route its points again, in its row.
  const long long key = db.count(QStringLiteral("SELECT route FROM Routes WHERE description = 'Home'"));
  // Two points now replace the three that outlived both incomplete transfers, and the key read
  // just before must still be the route's.
  receive(2, [] {});
  EXPECT_EQ(points("Home"), 2);
  EXPECT_EQ(db.count(QStringLiteral("SELECT route FROM Routes WHERE description = 'Home'")), key);
  EXPECT_TRUE(exchange::TransferNotes().isEmpty());
}

// A route received again takes away the waypoints made for its unnamed points, and only
// those: never one the user renamed, moved, put in another route or steers to, nor a
// waypoint of the user's that the route held.
TEST_F(StoreTest, RouteReceivedAgainLeavesNoWaypointItMadeBehind) {
  // Home has two named points, W1 and W4, with two unnamed ones between them, one a null string
  // and one blanks. Each of those two gets a waypoint made for it, so a transfer leaves four
  // waypoints.
  const auto receive = [] {
    exchange::DiscardReceivedObjects();
    int16_t number = 0;
    StoreRouteHeader(QStringLiteral("Home"), number);
    StoreRoutePoint(52.0, 4.0, kWgs84, kWgs84, 0, 0, QStringLiteral("W1"), QString());
    StoreRoutePoint(52.1, 4.1, kWgs84, kWgs84, 0, 0, QString(), QString());
    StoreRoutePoint(52.2, 4.2, kWgs84, kWgs84, 0, 0, QStringLiteral("  "), QString());
    StoreRoutePoint(52.3, 4.3, kWgs84, kWgs84, 0, 0, QStringLiteral("W4"), QString());
    CompleteReceivedObjects();
  };
  // Counts waypoints that no route point refers to, which is what a repeated transfer would leave
  // behind if it did not remove the ones made before.
  const auto unused = [this] {
    return db.count(QStringLiteral("SELECT count(*) FROM Waypoints w WHERE NOT EXISTS "
                                   "(SELECT 1 FROM \"Route points\" p WHERE p.Waypoint = w.Waypoint)"));
  };
  // Without the removal, each repeat would add two waypoints: 4, then 6, then 8. The count must
  // stay at 4.
  for (int i = 0; i < 3; ++i) receive();
  EXPECT_EQ(waypoints(), 4);
  EXPECT_EQ(unused(), 0);

  // Each returns the waypoint that must stay.
  auto* d = db.db.get();
  // Each touch gets the key of the first made waypoint and changes one thing that should protect
  // it. The value it returns is the key to look for after the next transfer, which in the last
  // case is another waypoint.
  struct Case {
    const char* what;
    std::function<long long(long long made)> touch;
  } cases[] = {
      {"renamed",
       [d](long long made) {
         d->ExecuteNative(QStringLiteral("UPDATE Waypoints SET description = 'Buoy' WHERE Waypoint = ?1"), {made});
         return made;
       }},
      {"moved",
       [d](long long made) {
         // The name stays as made, so the position alone, moved from 52.1 to 52.15, has to show
         // that the user changed it.
         d->ExecuteNative(QStringLiteral("UPDATE Waypoints SET latitude = 52.15 WHERE Waypoint = ?1"), {made});
         return made;
       }},
      {"in another route",
       [d](long long made) {
         d->ExecuteNative(QStringLiteral("INSERT INTO Routes (description, created) VALUES ('Mine', 40000)"));
         d->ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint, created) "
                                         "SELECT route, ?1, 40000 FROM Routes WHERE description = 'Mine'"),
                          {made});
         return made;
       }},
      {"steered to",
       [](long long made) {
         shared().guidance.GotoResultWp = int32_t(made);
         return made;
       }},
      {"the user's, added to the route",
       [d](long long) {
         // Carries a name of the form the store makes, yet was not made by it, so the name alone
         // must not be enough to remove a waypoint.
         d->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, created) "
                                         "VALUES ('GARMIN Wpt 99', 52.15, 4.15, 40000)"));
         // Read at once, since the next insert would change what last_insert_rowid() returns.
         const long long mine = d->QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong();
         d->ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint, created) "
                                         "SELECT route, ?1, 40000 FROM Routes WHERE description = 'Home'"),
                          {mine});
         return mine;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read before the touch, in route order: index 0 is W1, 1 and 2 are the made waypoints and 3
    // is W4.
    const auto made = db.db->QueryNative(QStringLiteral("SELECT p.Waypoint FROM \"Route points\" p JOIN Routes r ON "
                                                        "r.route = p.route WHERE r.description = 'Home' "
                                                        "ORDER BY p.Sequence"));
    ASSERT_EQ(made.size(), 4);
    const long long kept = c.touch(made[1].first().toLong());
    receive();
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Waypoints WHERE Waypoint = ?1"), {kept}), 1);
    // The second made waypoint was left untouched, so it must go in each case. This shows that
    // protecting one does not keep the other.
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Waypoints WHERE Waypoint = ?1"), {made[2].first()}), 0);
    EXPECT_EQ(waypoints(), 5);  // W1, W4, the two made now, and the one kept
    // Back to the route's own four for the next case.
    shared().guidance.GotoResultWp = 0;
    db.db->ExecuteNative(QStringLiteral("DELETE FROM \"Route points\" WHERE Waypoint = ?1"), {kept});
    db.db->ExecuteNative(QStringLiteral("DELETE FROM Routes WHERE description = 'Mine'"));
    db.db->ExecuteNative(QStringLiteral("DELETE FROM Waypoints WHERE Waypoint = ?1"), {kept});
  }
}

// The character 7 and the character 200 are dropped, while the blanks on either side of the latter
// stay, which gives the two blanks at the end. The route has no points and is still written.
TEST_F(StoreTest, RouteNameLosesControlCharactersButKeepsItsBlanks) {
  int16_t number = 1;
  StoreRouteHeader(QStringLiteral("To\x07 Texel ") + QChar(200) + QStringLiteral(" "), number);
  CompleteReceivedObjects();
  EXPECT_EQ(db.row(QStringLiteral("SELECT description FROM Routes"))[0].toString(), QStringLiteral("To Texel  "));
}

// With a Garmin device a route point brings its own waypoint, so the three waypoints need not be
// stored beforehand. The join sorted by Sequence shows that the order of arrival is kept.
TEST_F(StoreTest, GarminRoutePointsStoreTheirWaypointsInOrder) {
  int16_t number = 0;
  StoreRouteHeader(QStringLiteral("Home"), number);
  for (const char* name : {"W1", "W2", "W3"})
    StoreRoutePoint(1, 1, kWgs84, kWgs84, 0, 0, QLatin1String(name), QString());
  CompleteReceivedObjects();
  const auto rows = db.db->QueryNative(QStringLiteral(
      "SELECT w.description FROM \"Route points\" p JOIN Waypoints w ON w.Waypoint = p.Waypoint ORDER BY p.Sequence"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][0].toString(), QStringLiteral("W1"));
  EXPECT_EQ(rows[2][0].toString(), QStringLiteral("W3"));
  // Writing the route stores its waypoints one after the other, so the current key ends at that of
  // the last point.
  EXPECT_EQ(shared().transfer.CurrentWaypointId,
            db.count(QStringLiteral("SELECT Waypoint FROM Waypoints WHERE description = 'W3'")));
}

TEST_F(StoreTest, MagellanRoutePointNeedsAStoredWaypoint) {
  // Stored while the device is still Garmin, so the name keeps its five letters; with Magellan,
  // StoreWaypoint would pad it to six.
  StoreWaypoint(1, 1, kWgs84, kWgs84, 0, 0, QStringLiteral("THERE"), QString());
  shared().transfer.TransferDevice = QStringLiteral("Magellan");
  shared().transfer.CurrentWaypointId = 0;
  exchange::BeginMagellanRouteSentence(QStringLiteral("Magellan 01"), 1, 1);
  // No waypoint bears this name, so the point is dropped and no waypoint is made for it.
  StoreRoutePoint(1, 1, kWgs84, kWgs84, 0, 0, QStringLiteral("NOWHERE"), QString());
  // The position differs from the stored 1, 1 on purpose: a Magellan route point finds its
  // waypoint by name and must leave its position alone.
  StoreRoutePoint(5, 5, kWgs84, kWgs84, 0, 0, QStringLiteral("THERE"), QString());
  exchange::EndMagellanRouteSentence();
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\"")), 1);
  EXPECT_EQ(waypoints(), 1);
  EXPECT_DOUBLE_EQ(db.row(QStringLiteral("SELECT latitude FROM Waypoints"))[0].toDouble(), 1.0);  // not overwritten
}

// Sentences of two routes; a route is written with its last sentence and replaces the
// points of a route of its description; a sentence lost on the way drops its route.
TEST_F(StoreTest, MagellanRouteIsStoredWithItsLastSentence) {
  for (const char* name : {"A", "B", "C"}) StoreWaypoint(1, 1, kWgs84, kWgs84, 0, 0, QLatin1String(name), QString());
  shared().transfer.TransferDevice = QStringLiteral("Magellan");
  // Plays one sentence, given as its number out of the total. Position and datum are 0 because a
  // Magellan route point needs just the name of a stored waypoint.
  auto sentence = [](const char* route, int number, int total, QStringList names) {
    exchange::BeginMagellanRouteSentence(QLatin1String(route), number, total);
    for (const QString& n : names) StoreRoutePoint(0, 0, 0, 0, 0, 0, n, QString());
    exchange::EndMagellanRouteSentence();
  };
  auto points = [this](const char* route) {
    return db.count(QStringLiteral("SELECT count(*) FROM \"Route points\" p JOIN Routes r ON r.route = p.route "
                                   "WHERE r.description = ?1"),
                    {route});
  };
  sentence("Magellan 01", 1, 2, {"A", "B"});
  // After sentence 1 of 2 the route is still held; the second one adds C and has it written with
  // three points.
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Routes")), 0);
  sentence("Magellan 01", 2, 2, {"C"});
  EXPECT_EQ(points("Magellan 01"), 3);
  exchange::DiscardReceivedObjects();    // a later transfer
  sentence("Magellan 01", 1, 1, {"A"});  // the same route again: its points, not more
  EXPECT_EQ(points("Magellan 01"), 1);
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Routes")), 1);

  // Three ways to be incomplete: a gap in the middle, a missing first sentence, and an end of
  // transfer while a sentence is still due. None may add a row, so the counts below stay at the
  // one route with one point.
  sentence("Magellan 02", 1, 3, {"A", "B"});
  sentence("Magellan 02", 3, 3, {"C"});  // sentence 2 was lost
  sentence("Magellan 03", 2, 2, {"C"});  // its first sentence was lost
  sentence("Magellan 04", 1, 2, {"A"});
  CompleteReceivedObjects();  // the end came before its last sentence
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Routes")), 1);
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Route points\"")), 1);
}

// A Magellan route whose point names no waypoint that came does not replace the stored route
// of its name: it is stored apart, and both are told.
TEST_F(StoreTest, MagellanRouteLackingPointsNeverReplacesAStoredOne) {
  for (const char* name : {"A", "B", "C"}) StoreWaypoint(1, 1, kWgs84, kWgs84, 0, 0, QLatin1String(name), QString());
  shared().transfer.TransferDevice = QStringLiteral("Magellan");
  // Each call is a transfer of its own with the route in a single sentence, so it is written as
  // soon as the sentence ends.
  const auto receive = [](const QStringList& names) {
    exchange::DiscardReceivedObjects();
    exchange::BeginMagellanRouteSentence(QStringLiteral("Magellan 01"), 1, 1);
    for (const QString& n : names) StoreRoutePoint(0, 0, 0, 0, 0, 0, n, QString());
    exchange::EndMagellanRouteSentence();
  };
  const auto points = [this](const char* route) {
    return db.count(QStringLiteral("SELECT count(*) FROM \"Route points\" p JOIN Routes r ON r.route = p.route "
                                   "WHERE r.description = ?1"),
                    {route});
  };
  receive({"A", "B", "C"});
  // LOST names no stored waypoint. The two points left would have replaced three, so they go to
  // Magellan 01~2 instead.
  receive({"A", "LOST", "C"});
  EXPECT_EQ(points("Magellan 01"), 3);
  EXPECT_EQ(points("Magellan 01~2"), 2);
  // The second note uses the new name, because the missing point belongs to the route as it was
  // stored, not to the one that was kept.
  EXPECT_EQ(exchange::TransferNotes(),
            (QStringList{QStringLiteral("Route Magellan 01 did not come whole: it was stored as Magellan 01~2, and the "
                                        "stored route Magellan 01 was kept as it was"),
                         QStringLiteral("Route Magellan 01~2 was stored without 1 point: it names no waypoint the "
                                        "receiver sent")}));
}

// Unnamed received waypoints cannot be told apart: each gets a free name of its own.
TEST_F(StoreTest, UnnamedWaypointsGetNamesOfTheirOwn) {
  // Takes number 1 under the user's hand, so the unnamed ones must start at 2.
  StoreWaypoint(1, 1, kWgs84, kWgs84, 0, 0, QStringLiteral("GARMIN Wpt 1"), QString());
  // Four forms of no name: two null strings, six blanks, and six characters of value 0. They must
  // end up as four rows, not overwrite one another as waypoints of equal name do.
  for (const QString& name : {QString(), QString(), QStringLiteral("      "), QString(6, QChar(0))})
    StoreWaypoint(2, 2, kWgs84, kWgs84, 0, 0, name, QString());
  // The prefix follows the device, and numbering starts at 1 again because no Magellan name is
  // taken yet.
  shared().transfer.TransferDevice = QStringLiteral("Magellan");
  StoreWaypoint(3, 3, kWgs84, kWgs84, 0, 0, QStringLiteral("      "), QString());
  const auto rows = db.db->QueryNative(QStringLiteral("SELECT description FROM Waypoints ORDER BY Waypoint"));
  QStringList names;
  for (const auto& r : rows) names << r[0].toString();
  EXPECT_EQ(names, QStringList({"GARMIN Wpt 1", "GARMIN Wpt 2", "GARMIN Wpt 3", "GARMIN Wpt 4", "GARMIN Wpt 5",
                                "Magellan Wpt 1"}));
  // Keys count up from 1 in the empty table, so the key of the last waypoint equals the number of
  // rows, 6.
  EXPECT_EQ(shared().transfer.CurrentWaypointId, rows.size());
}

// Storing a route point does not advance the bar; it just puts a bar that has reached its maximum
// back to 0. So 9 of 10 stays 9, and 10 of 10 becomes 0.
TEST_F(StoreTest, ProgressBarWrapsRoundAtItsMaximum) {
  int16_t number = 0;
  StoreRouteHeader(QStringLiteral("P"), number);
  window.maximum = 10;
  window.value = 9;
  StoreRoutePoint(1, 1, kWgs84, kWgs84, 0, 0, QStringLiteral("A"), QString());
  EXPECT_EQ(window.value, 9);
  window.value = 10;
  StoreRoutePoint(1, 1, kWgs84, kWgs84, 0, 0, QStringLiteral("B"), QString());
  EXPECT_EQ(window.value, 0);
}

TEST_F(StoreTest, RouteKeyBeyondSixteenBitsIsRefusedWithNothingAdded) {
  // The next free key after 40000 is 40001, beyond the 32767 that a 16-bit route key can hold.
  db.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (route, description) VALUES (40000, 'big')"));
  int16_t number = 0;
  StoreRouteHeader(QStringLiteral("next"), number);
  StoreRoutePoint(1, 1, kWgs84, kWgs84, 0, 0, QStringLiteral("A"), QString());
  // Caught by hand because the error number is checked too, not just the type. The refusal comes
  // at completion, when the key is first made.
  try {
    CompleteReceivedObjects();
    FAIL() << "no error";
  } catch (const jet::Error& e) {
    EXPECT_EQ(e.number, jet::err::NumericOverflow);
  }
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Routes")), 1);
  // The waypoint of point A must be gone as well: the route, its points and their waypoints are
  // written together or not at all.
  EXPECT_EQ(waypoints(), 0);
}

// Two received tracks of two points each; the receiver flags the first point of each.
void receiveTwoTracks(FakeWindow& window) {
  auto& t = shared().transfer;
  const bool flags[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    window.value = i + 1;  // the handler counts the records on the bar
    t.RxNewTrack = flags[i];
    t.RxLatitude = 50 + i;
    t.RxLongitude = 3;
    t.RxTime = exchange::ReceiverTimeToDate(uint32_t(1000 * i));
    StoreTrackPoint();
  }
  // The second track has no flagged point after it to close it, so it needs this call to be
  // written.
  CompleteReceivedObjects();
}

// The same four points are stored twice. With combining on, the flag on the third point is ignored
// and one track results; with it off, that flag starts a second track.
TEST_F(StoreTest, GarminTracksAreOneOrManyAsTheWindowSays) {
  struct Case {
    bool combine;
    int tracks;
  };
  for (const Case c : {Case{true, 1}, Case{false, 2}}) {
    SCOPED_TRACE(c.combine);
    // The second pass expects four points again, so deleting the tracks has to take their points
    // along.
    db.db->ExecuteNative(QStringLiteral("DELETE FROM Tracks"));
    window.tracks.clear();
    window.combine = c.combine;
    // The number in the description comes from this count. Without the reset the second pass would
    // begin at 1 instead of 0.
    shared().transfer.TrackCount = 0;  // as the records packet sets it
    shared().transfer.TransferSourceDatum = shared().transfer.TransferTargetDatum = kWgs84;
    receiveTwoTracks(window);
    ASSERT_EQ(db.count(QStringLiteral("SELECT count(*) FROM Tracks")), c.tracks);
    EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Track data\"")), 4);
    ASSERT_EQ(int(window.tracks.size()), c.tracks);
    const auto names = db.db->QueryNative(QStringLiteral("SELECT description, track FROM Tracks ORDER BY track"));
    for (int i = 0; i < c.tracks; ++i) {
      // Just the prefix is compared, [GRM- 0] for the first track and [GRM- 1] for the second; the
      // rest of the description is left open.
      EXPECT_TRUE(names[i][0].toString().startsWith(QStringLiteral("[GRM- %1] ").arg(i)))
          << names[i][0].toString().toStdString();
      // The window must be told the same description and key as were written, in the order of the
      // keys.
      EXPECT_EQ(window.tracks[size_t(i)].first, names[i][0].toString());
      EXPECT_EQ(window.tracks[size_t(i)].second, names[i][1].toLong());
    }
    EXPECT_EQ(shared().transfer.TrackCount, c.tracks);
  }
}

// Source and target datum differ, so the latitude must change on its way into the database while
// the time must not.
TEST_F(StoreTest, TrackPointsKeepTheirTimeAndConvertedPosition) {
  auto& t = shared().transfer;
  t.TransferDevice = QStringLiteral("Magellan");
  t.TransferSourceDatum = kWgs84;
  t.TransferTargetDatum = kEuropean1950;
  t.RxNewTrack = true;
  t.RxLatitude = 52;
  t.RxLongitude = 4;
  t.RxTime = exchange::ReceiverTimeToDate(86400);
  StoreTrackPoint();
  CompleteReceivedObjects();
  EXPECT_TRUE(
      db.row(QStringLiteral("SELECT description FROM Tracks"))[0].toString().startsWith(QStringLiteral("[MGL- 0] ")));
  const auto r = db.row(QStringLiteral("SELECT Track, latitude, date FROM \"Track data\""));
  EXPECT_EQ(r[0].toLong(), t.CurrentTrackId);
  // Checks just that a conversion took place. The shift is far larger than the rounding of a float
  // near 52, so an unconverted latitude would compare equal.
  EXPECT_NE(float(r[1].toDouble()), 52.0f);
  // 86400 seconds is one day after the receiver's zero point at the end of 1989.
  EXPECT_EQ(jet::DateTimeFromDayNumber(r[2].toDate()), QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
}

TEST(ReceivedValues, KeepPrintableAscii) {
  struct Case {
    QString in, out;
  };
  // The second case marks the limits: 0x1f is dropped and 0x7f is kept. Its literal is split
  // because a hex escape takes in all hex digits that follow, so \x01 directly before A would be
  // read as one escape.
  for (const Case& c : {Case{QStringLiteral("ABC 1"), QStringLiteral("ABC 1")},
                        Case{QStringLiteral("\x01"
                                            "A\x1f"
                                            "B\x7f"),
                             QStringLiteral("AB\x7f")},
                        Case{QStringLiteral("caf") + QChar(0xe9), QStringLiteral("caf")}, Case{QString(), QString()}})
    EXPECT_EQ(exchange::KeepPrintableAscii(c.in), c.out);
}

TEST(ReceivedValues, ReceiverTimeCountsFromTheLastDayOf1989) {
  EXPECT_EQ(jet::DateTimeFromDayNumber(exchange::ReceiverTimeToDate(0)), QDateTime(QDate(1989, 12, 31), QTime(0, 0)));
  EXPECT_EQ(jet::DateTimeFromDayNumber(exchange::ReceiverTimeToDate(86400)), QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
  // 90 years of 365 days and 22 leap days after 1899-12-30, and one day more.
  EXPECT_DOUBLE_EQ(exchange::ReceiverTimeToDate(0), 32873.0);
}

// Decodes the times in a recorded transfer by hand and compares them, in order, with a GPX file of
// the same track, so the zero point is checked against data that this program did not produce.
TEST(ReceivedValues, ReceiverTimeOfARealTrackTransferMatchesItsReferenceDecoding) {
  const QString log = test::realData(QStringLiteral("receivers/garmin/captures/trk_down_A301_D310_D301.log.jsonl"));
  BW_REQUIRE_REALDATA(log);
  QFile f(log), g(test::realData(QStringLiteral("receivers/garmin/captures/trk_down_A301_D310_D301.gpx")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  // The times of the track points as the reference host decoded them, in order.
  const QString gpx = QString::fromUtf8(g.readAll());
  // Filled from the trkpt elements alone, with an optional elevation before the time, so a time
  // elsewhere in the GPX file is not picked up.
  QList<QDateTime> expected;
  for (const auto& m :
       QRegularExpression(QStringLiteral("<trkpt[^>]*>\\s*(?:<ele>[^<]*</ele>\\s*)?<time>([^<]+)</time>"))
           .globalMatch(gpx))
    expected << QDateTime::fromString(m.captured(1), Qt::ISODate);
  // Track point records (packet 34): the time is the 32-bit count at byte 8.
  int n = 0;
  while (!f.atEnd()) {
    const QJsonObject o = QJsonDocument::fromJson(f.readLine()).object();
    // The log holds one JSON object per line for packets of all kinds. A line without a pid gives
    // 0 and is skipped as well.
    if (o.value(QStringLiteral("pid")).toInt() != 34) continue;
    const QByteArray data = QByteArray::fromHex(o.value(QStringLiteral("data")).toString().toLatin1());
    // Bytes 8 to 11 are read below, so the record needs at least 12.
    ASSERT_GE(data.size(), 12);
    // Lowest byte first. The cast to uint8_t comes before widening because char may be signed: a
    // byte 0xE7 would otherwise become 0xFFFFFFE7 and overwrite the higher bytes.
    const uint32_t seconds = uint32_t(uint8_t(data[8])) | uint32_t(uint8_t(data[9])) << 8 |
                             uint32_t(uint8_t(data[10])) << 16 | uint32_t(uint8_t(data[11])) << 24;
    // Must precede the indexing below, which moves n on; a log with more points than the GPX file
    // ends here instead of reading past the list.
    ASSERT_LT(n, expected.size());
    const QDateTime utc = expected[n++].toUTC();
    // Stored without a change of time zone: the receiver's clock reading as it stands.
    const QDateTime stored = jet::DateTimeFromDayNumber(exchange::ReceiverTimeToDate(seconds));
    // Date and time are compared apart because the stored value carries no zone. Comparing the two
    // QDateTime values would compare instants and fail on a machine not set to UTC.
    EXPECT_EQ(stored.date(), utc.date());
    EXPECT_EQ(stored.time(), utc.time());
  }
  // Both counts are fixed so that the test cannot pass with an empty log or a pattern that matches
  // nothing.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(expected.size(), 4);
}

}  // namespace
}  // namespace bw
