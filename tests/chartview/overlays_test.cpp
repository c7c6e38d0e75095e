// The overlay pass over a calibrated chart: waypoints of the selection, the active route,
// zones and their alarm, the recorded track, and how the pass survives failures and
// requests made during its yields.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "chartview/overlaylogic.h"
#include "chartview/trackfile.h"
#include "fixclock.h"
#include "navobjects/selections.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "overlay_support.h"
#include "platform/jet/recordset.h"
#include "platform/sound/sound.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

using test::At;

std::vector<const OverlayItem*> Items(gpschart& w, OverlayArray a) { return w.overlays().of(a); }

const OverlayItem* Find(gpschart& w, OverlayArray a, const QString& text) {
  for (const OverlayItem* i : Items(w, a))
    if (i->text == text) return i;
  return nullptr;
}

class OverlayPass : public ::testing::Test {
 protected:
  test::OverlayChart chart;
  long long group = 0, buoy = 0, plain = 0, missing = 0;

  void SetUp() override {
    group = chart.insert(QStringLiteral("INSERT INTO \"Waypoint groups\" (description) VALUES ('Harbour')"));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QString iconPath = chart.folder + QStringLiteral("/buoy.png");
    icon.save(iconPath);
    buoy = chart.insert(QStringLiteral("INSERT INTO \"Waypoint types\" (description, Icon) VALUES ('Buoy', ?1)"),
                        {iconPath});
    plain = chart.insert(QStringLiteral("INSERT INTO \"Waypoint types\" (description, Icon) VALUES ('Plain', ' ')"));
    missing = chart.insert(
        QStringLiteral("INSERT INTO \"Waypoint types\" (description, Icon) VALUES ('Lost', 'nofile.png')"));
  }

  void Select() {
    ASSERT_TRUE(ApplyWaypointSelection(WaypointSelectionSql(
        {static_cast<int32_t>(group)},
        {static_cast<int32_t>(buoy), static_cast<int32_t>(plain), static_cast<int32_t>(missing), 99}, false, {})));
  }
};

TEST_F(OverlayPass, DrawsSelectionRouteZoneAndTrackWhereLatLonToScreenPutsThem) {
  const long long alpha = chart.waypoint("Alpha", 52.0, 4.5, buoy, group, 0.5);
  const long long bravo = chart.waypoint("Bravo", 52.1, 4.8, plain, group);
  const long long charlie = chart.waypoint("Charlie", 51.9, 5.0, 99, group);  // a type no row has
  const long long delta = chart.waypoint("Delta", 51.8, 4.3, missing, group);
  chart.waypoint("Echo", 50.0, 4.5, buoy, group);  // south of the chart
  Select();
  const long long route = chart.insert(QStringLiteral("INSERT INTO Routes (description) VALUES ('Tour')"));
  for (long long wp : {alpha, bravo, charlie})
    chart.insert(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)"), {route, wp});
  ActivateRoute(static_cast<int32_t>(route), RouteDirection::Forwards);
  const long long zone = chart.zone("Shallows", {{52.25, 4.3}, {52.25, 4.4}, {52.2, 4.4}, {52.2, 4.3}});

  test::ChartWindow w;
  w.window->Load();
  for (auto [lat, lon] : {std::pair{52.05f, 4.6f}, {52.06f, 4.7f}, {0.0f, 0.0f}, {52.1f, 4.9f}, {52.12f, 5.0f}})
    ASSERT_TRUE(AppendTrackPoint(TrackDateNow(), lat, lon));
  w.window->RedrawOverlays();
  gpschart& g = *w.window;

  // Counts: four waypoints on the chart, Alpha's proximity circle, three route points.
  EXPECT_EQ(g.overlays().count(OverlayArray::marks), 4 + 1 + 3);
  EXPECT_EQ(g.overlays().count(OverlayArray::descr), 4 + 3 + 1);
  // Alpha's icon with its picture and Delta's without; Bravo's type has a blank icon and
  // Charlie's type no row.
  ASSERT_EQ(g.overlays().count(OverlayArray::Image1), 2);
  // Two legs, four zone sides, and one piece of track on each side of the pen-up record.
  EXPECT_EQ(g.overlays().count(OverlayArray::tracks), 2 + 4 + 2);

  const QPointF a = At(52.0, 4.5);
  const OverlayItem* label = Find(g, OverlayArray::descr, "Alpha");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->rect.left(), a.x(), 0.5);
  EXPECT_NEAR(label->rect.top(), a.y() + 100, 0.5);
  EXPECT_EQ(label->tag, QString::number(alpha));
  const auto marks = Items(g, OverlayArray::marks);
  EXPECT_NEAR(marks[0]->rect.center().x(), a.x(), 0.5);
  EXPECT_NEAR(marks[0]->rect.center().y(), a.y(), 0.5);
  EXPECT_DOUBLE_EQ(marks[0]->rect.width(), 100);

  // The proximity circle: 0.5 nautical miles at the chart's scale for latitude 52.
  const double s = (test::Parts(53) - test::Parts(52)) / 60 * shared().chart.ChartCal.milelat;
  EXPECT_NEAR(marks[1]->rect.width(), 2 * 0.5 * s, 0.01 * s);
  EXPECT_NEAR(marks[1]->rect.center().x(), a.x(), 1);

  const auto icons = Items(g, OverlayArray::Image1);
  EXPECT_EQ(icons[0]->tag, QString::number(alpha));
  EXPECT_FALSE(icons[0]->picture.isNull());
  EXPECT_NEAR(icons[0]->rect.center().x(), a.x(), 0.5);  // standing on the position
  EXPECT_NEAR(icons[0]->rect.bottom(), a.y(), 0.5);
  EXPECT_DOUBLE_EQ(icons[0]->rect.width(), 16 * 15);
  EXPECT_EQ(icons[1]->tag, QString::number(delta));
  EXPECT_TRUE(icons[1]->picture.isNull());

  // Route points numbered in travel order, marked on their points.
  for (int i = 0; i < 3; ++i) {
    const double lats[] = {52.0, 52.1, 51.9}, lons[] = {4.5, 4.8, 5.0};
    const OverlayItem* n = Find(g, OverlayArray::descr, QString::number(i + 1));
    ASSERT_NE(n, nullptr) << i;
    const QPointF p = At(lats[i], lons[i]);
    EXPECT_NEAR(n->rect.left(), p.x() + 200, 0.5);
    EXPECT_NEAR(n->rect.top(), p.y() - 100, 0.5);
  }
  // The zone's name below its first point, tagged with the name.
  const OverlayItem* z = Find(g, OverlayArray::descr, "Shallows");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->tag, QStringLiteral("Shallows"));
  EXPECT_NEAR(z->rect.top(), At(52.25, 4.3).y() + 100, 0.5);

  // The regions: the zone first, then the proximity circle.
  ASSERT_EQ(g.zoneRegions().count(), 2);
  EXPECT_EQ(g.zoneRegions().id(0), zone);
  EXPECT_EQ(g.zoneRegions().id(1), 0);

  // A click on Alpha's label finds it; the caption ends with the log and the unit.
  const int hit = g.overlays().hitTest(label->rect.center());
  ASSERT_GE(hit, 0);
  EXPECT_EQ(g.overlays().at(hit).tag, QString::number(alpha));
  EXPECT_EQ(g.windowTitle(), QStringLiteral("Approach (100%)   0.00 Nm"));

  // A second pass starts from nothing: the same items, not twice as many.
  w.window->RedrawOverlays();
  EXPECT_EQ(g.overlays().count(OverlayArray::marks), 8);
  EXPECT_EQ(g.zoneRegions().count(), 2);
  // No selection, no route: only the zone and the track.
  ClearActiveRoute();
  shared().db.WaypointSql.clear();
  shared().db.WaypointRs.reset();
  w.window->RedrawOverlays();
  EXPECT_EQ(g.overlays().count(OverlayArray::marks), 0);
  EXPECT_EQ(g.overlays().count(OverlayArray::tracks), 4 + 2);
  EXPECT_EQ(g.zoneRegions().count(), 1);
  w.window->Unload();
}

TEST_F(OverlayPass, IconsStopAtMaxiconsAndNearTheTopEdge) {
  // Ten waypoints low enough for their icons, one too near the top edge.
  for (int i = 0; i < 10; ++i) chart.waypoint(QStringLiteral("W%1").arg(i), 52.0 - i * 0.01, 4.5, buoy, group);
  chart.waypoint("Top", test::kLat0 - 0.1 / 60, 4.6, buoy, group);  // 2 pixels below the edge
  Select();
  shared().settings.Maxicons = 3;
  test::ChartWindow w;
  w.window->Load();
  w.window->RedrawOverlays();
  const auto icons = Items(*w.window, OverlayArray::Image1);
  ASSERT_EQ(icons.size(), 3u);
  // The first three in the order of the selection (by description).
  const auto rs = shared().db.WaypointRs;
  rs->MoveFirst();
  for (const OverlayItem* icon : icons) {
    if (rs->Field("description").toString() == QLatin1String("Top")) rs->MoveNext();  // no room for its icon
    EXPECT_EQ(icon->tag, QString::number(rs->Field("Waypoint").toLong()));
    rs->MoveNext();
  }
  shared().settings.Maxicons = 0;
  w.window->RedrawOverlays();
  EXPECT_EQ(w.window->overlays().count(OverlayArray::Image1), 10);
  EXPECT_EQ(w.window->overlays().count(OverlayArray::descr), 11);
  w.window->Unload();
}

TEST_F(OverlayPass, ShortZoneSideMergesButEveryPointIsACorner) {
  // The first two points are under 100 twips apart (0.0027 degrees = 48.6 twips).
  chart.zone("Narrow", {{52.2, 4.3}, {52.2, 4.3027}, {52.1, 4.4}, {52.1, 4.3}});
  test::ChartWindow w;
  w.window->Load();
  w.window->RedrawOverlays();
  EXPECT_EQ(w.window->overlays().count(OverlayArray::tracks), 3);
  EXPECT_EQ(w.window->overlays().count(OverlayArray::descr), 1);
  ASSERT_EQ(w.window->zoneRegions().count(), 1);
  // Just below the short side: inside only because the second point is still a corner.
  const QPointF inside = At(52.1995, 4.302);
  EXPECT_TRUE(w.window->zoneRegions().contains(0, inside.toPoint()));
  w.window->Unload();
}

TEST_F(OverlayPass, TrackBreaksAtPenUpAndFollowsOnlyWhenTrackingAndShown) {
  test::ChartWindow w;
  w.window->Load();
  gpschart& g = *w.window;
  g.RedrawOverlays();
  EXPECT_TRUE(g.TrackPenUp) << "an empty track lifts the pen";
  EXPECT_EQ(g.overlays().count(OverlayArray::tracks), 0);

  // A, pen-up, B, C: only B to C is drawn.
  for (auto [lat, lon] : {std::pair{52.0f, 4.5f}, {0.0f, 0.0f}, {52.1f, 4.7f}, {52.15f, 4.9f}})
    ASSERT_TRUE(AppendTrackPoint(TrackDateNow(), lat, lon));
  g.TrackPenUp = false;
  g.RedrawOverlays();
  const auto lines = Items(g, OverlayArray::tracks);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->line.p1().x(), At(52.1, 4.7).x(), 0.5);
  EXPECT_NEAR(lines[0]->line.p2().x(), At(52.15, 4.9).x(), 0.5);
  EXPECT_FALSE(g.TrackPenUp) << "a file with records leaves the flag alone";

  // Recorded but not shown: no line, the pen still ends on the last point.
  shared().settings.ShowTrack = 0;
  g.RedrawOverlays();
  EXPECT_EQ(g.overlays().count(OverlayArray::tracks), 0);
  EXPECT_NEAR(g.TrackLastX, At(52.15, 4.9).x(), 0.5);
  w.window->Unload();
}

TEST_F(OverlayPass, FailingLayerIsToldOnceAndTheOthersStillDraw) {
  chart.waypoint("Alpha", 52.0, 4.5, buoy, group);
  Select();
  test::ChartWindow w;
  w.window->Load();
  chart.messages.clear();
  chart.db->ExecuteNative(QStringLiteral("DROP TABLE \"Zone points\""));
  chart.zone("Broken", {});
  w.window->RedrawOverlays();
  EXPECT_EQ(chart.messages.messages.size(), 1u);
  EXPECT_EQ(w.window->overlays().count(OverlayArray::marks), 1);
  EXPECT_TRUE(w.window->Timer1()->isActive());
  EXPECT_TRUE(w.window->Timer2()->isActive());
  EXPECT_FALSE(QApplication::overrideCursor());
  w.window->RedrawOverlays();
  EXPECT_EQ(chart.messages.messages.size(), 1u) << "the same failure is told once";
  w.window->Unload();
}

TEST_F(OverlayPass, RequestDuringAYieldRunsThePassAgainAfterIt) {
  chart.waypoint("Alpha", 52.0, 4.5, buoy, group);
  Select();
  test::ChartWindow w;
  w.window->Load();
  int inner = 0;
  bool sawRunning = false;
  QTimer::singleShot(0, w.window, [&] {
    sawRunning = w.window->overlayPassRunning();
    ++inner;
    w.window->RedrawOverlays();  // a pan of a library chart ends in a pass
  });
  shared().chart.RequestRedraw = true;
  w.window->RedrawOverlays();
  EXPECT_EQ(inner, 1);
  EXPECT_TRUE(sawRunning);
  EXPECT_FALSE(w.window->overlayPassRunning());
  EXPECT_FALSE(shared().chart.RequestRedraw);
  EXPECT_EQ(w.window->overlays().count(OverlayArray::marks), 1);
  EXPECT_EQ(w.window->overlays().count(OverlayArray::descr), 1);
  w.window->Unload();
}

// ---------------------------------------------------------------------------------------
// The zone alarm

class ZoneAlarm : public ::testing::Test {
 protected:
  test::OverlayChart chart;
  sound::ScopedRecordingSound sounds;
  nmea::NmeaInput input;

  void SetUp() override {
    auto& s = shared().settings;
    for (int t = 0; t < kTalkers; ++t)
      for (int k = 0; k < kSentenceSlots; ++k) s.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
    s.TalkerIn[0] = QStringLiteral("$GP");
    s.SoundEnabled = -1;
    s.SoundProximity = QStringLiteral("PROXIM.WAV");
    nmea::NmeaInput::ResetInputData();
    shared().mainwin.CommOn = true;
  }

  // One GLL fix through the dispatcher, then one act of the track timer.
  void Sail(gpschart& w, double lat, double lon) {
    const auto field = [](double v, int degDigits) {
      const double a = std::abs(v);
      const int d = static_cast<int>(a);
      return QStringLiteral("%1%2")
          .arg(d, degDigits, 10, QLatin1Char('0'))
          .arg((a - d) * 60, 7, 'f', 4, QLatin1Char('0'));
    };
    QString gll = QStringLiteral("$GPGLL,%1,%2,%3,%4,120000,A")
                      .arg(field(lat, 2), lat < 0 ? "S" : "N", field(lon, 3), lon < 0 ? "W" : "E");
    shared().nav.PortBuffer[0] += AppendNmeaChecksum(gll) + QStringLiteral("\r\n");
    input.DispatcherPass();
    ASSERT_NEAR(Measured(shared().nav).CurrentLat, lat, 1e-4);
    shared().mainwin.InputLabel = QStringLiteral("Gps");
    w.Timer1_Timer();
  }
};

TEST_F(ZoneAlarm, SailingInRaisesItAcknowledgingStopsItAndEnteringAgainRaisesItAgain) {
  chart.zone("Shallows", {{52.25, 4.3}, {52.25, 4.4}, {52.2, 4.4}, {52.2, 4.3}});
  test::ChartWindow w;
  w.window->Load();
  w.window->RedrawOverlays();
  gpschart& g = *w.window;
  auto* timer4 = g.findChild<QTimer*>(QStringLiteral("Timer4"));
  ASSERT_NE(timer4, nullptr);

  Sail(g, 52.1, 4.35);
  EXPECT_FALSE(g.VesselInZone);
  EXPECT_TRUE(shared().chart.ProximityAlarm);
  Sail(g, 52.22, 4.35);
  EXPECT_TRUE(g.VesselInZone);
  g.Timer2_Timer();
  EXPECT_TRUE(timer4->isActive());
  g.Timer4_Timer();
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0], QStringLiteral("PROXIM.WAV"));

  // Escape in the chart window acknowledges: the next tick silences it, also while the
  // vessel stays inside.
  QTest::keyClick(&g, Qt::Key_Escape);
  EXPECT_FALSE(shared().chart.ProximityAlarm);
  g.Timer2_Timer();
  EXPECT_FALSE(timer4->isActive());
  EXPECT_EQ(sounds.stops, 1);
  Sail(g, 52.23, 4.36);
  g.Timer2_Timer();
  EXPECT_FALSE(g.VesselInZone);
  EXPECT_FALSE(timer4->isActive());

  // Out and in again: the alarm sounds anew.
  Sail(g, 52.1, 4.36);
  EXPECT_TRUE(shared().chart.ProximityAlarm);
  Sail(g, 52.22, 4.37);
  g.Timer2_Timer();
  EXPECT_TRUE(timer4->isActive());

  // With sound off every tick beeps instead.
  timer4->stop();
  shared().settings.SoundEnabled = 0;
  chart.messages.clear();
  g.Timer2_Timer();
  EXPECT_EQ(chart.messages.beeps, 1);
  EXPECT_FALSE(timer4->isActive());
  g.Unload();
}

// The receiver falls silent inside a zone: its last position shows neither that the vessel
// left the zone nor that it is still clear of one, so nothing drawn meanwhile (the zone
// moved, a redraw) changes the alarm until a fix comes.
TEST_F(ZoneAlarm, ADeadFixNeitherClearsNorRaisesTheAlarm) {
  test::ScopedFixClock clock;
  const long long shallows = chart.zone("Shallows", {{52.25, 4.3}, {52.25, 4.4}, {52.2, 4.4}, {52.2, 4.3}});
  test::ChartWindow w;
  w.window->Load();
  w.window->RedrawOverlays();
  gpschart& g = *w.window;
  Sail(g, 52.22, 4.35);
  ASSERT_TRUE(g.VesselInZone);

  clock.advance(12);  // nothing for 12 s
  chart.db->ExecuteNative(
      QStringLiteral("UPDATE [Zone points] SET latitude = latitude - 0.1 WHERE Zone = %1").arg(shallows));
  w.window->RedrawOverlays();
  shared().mainwin.InputLabel = QStringLiteral("Gps");  // the watchdog has not looked yet
  for (int i = 0; i < shared().settings.TrackInterval + 1; ++i) g.Timer1_Timer();
  EXPECT_TRUE(g.VesselInZone);

  // A fix again, outside the moved zone: clear.
  Sail(g, 52.22, 4.35);
  EXPECT_FALSE(g.VesselInZone);
  // Silent again, now clear of it, and the zone moved back over the last position: no alarm
  // from a position that is no longer the vessel's. (The 12 s between the first two fixes
  // are this receiver's pace: it is silent 10 s beyond them.)
  clock.advance(23);
  chart.db->ExecuteNative(
      QStringLiteral("UPDATE [Zone points] SET latitude = latitude + 0.1 WHERE Zone = %1").arg(shallows));
  w.window->RedrawOverlays();
  for (int i = 0; i < shared().settings.TrackInterval + 1; ++i) g.Timer1_Timer();
  EXPECT_FALSE(g.VesselInZone);
  g.Unload();
}

// On the track sheet round a vessel near 180° the sheet runs across the meridian: a zone
// there is drawn and alarms with the vessel on either side of it, as anywhere else.
TEST_F(ZoneAlarm, OnTheTrackSheetAcross180) {
  const double east = 180 - 0.1 / 60, west = -east;  // 179°59.9'E and W
  chart.zone("Reef", {{-16.795, 179.99}, {-16.795, -179.99}, {-16.805, -179.99}, {-16.805, 179.99}});
  shared().chart.ChartName.clear();
  Measured(shared().nav).CurrentLat = -16.8f;
  Measured(shared().nav).CurrentLon = float(east);
  test::ChartWindow w;
  w.window->Load();
  ASSERT_TRUE(shared().chart.TracksheetShown);
  w.window->RedrawOverlays();
  gpschart& g = *w.window;
  for (double lon : {east, west, east}) {
    Sail(g, -16.8, lon);
    EXPECT_EQ(g.zoneRegions().count(), 1) << lon;
    EXPECT_TRUE(g.VesselInZone) << lon;
  }
  // Out of the zone (1.8' south), still beside it on the sheet: no alarm.
  Sail(g, -16.83, west);
  EXPECT_EQ(g.zoneRegions().count(), 1);
  EXPECT_FALSE(g.VesselInZone);
  g.Unload();
}

TEST_F(ZoneAlarm, ZoneLargerThanTheChartAndProximityCircleAlarmToo) {
  // No corner on the chart: the zone surrounds it.
  chart.zone("Sea", {{53, 3}, {53, 7}, {50, 7}, {50, 3}});
  const long long g1 = chart.insert(QStringLiteral("INSERT INTO \"Waypoint groups\" (description) VALUES ('G')"));
  const long long t1 = chart.insert(QStringLiteral("INSERT INTO \"Waypoint types\" (description) VALUES ('T')"));
  chart.waypoint("Rock", 51.5, 5.0, t1, g1, 0.5);
  ASSERT_TRUE(
      ApplyWaypointSelection(WaypointSelectionSql({static_cast<int32_t>(g1)}, {static_cast<int32_t>(t1)}, false, {})));
  test::ChartWindow w;
  w.window->Load();
  w.window->RedrawOverlays();
  ASSERT_EQ(w.window->zoneRegions().count(), 2);
  EXPECT_TRUE(w.window->checkzone(static_cast<int32_t>(w.window->zoneRegions().id(0))));
  Sail(*w.window, 52.0, 4.5);
  EXPECT_TRUE(w.window->VesselInZone);
  // Inside the proximity circle only (the zone deleted): still an alarm.
  chart.db->ExecuteNative(QStringLiteral("DELETE FROM Zones"));
  w.window->RedrawOverlays();
  ASSERT_EQ(w.window->zoneRegions().count(), 1);
  Sail(*w.window, 51.5, 5.003);
  EXPECT_TRUE(w.window->VesselInZone);
  Sail(*w.window, 51.6, 5.2);
  EXPECT_FALSE(w.window->VesselInZone);
  w.window->Unload();
}

}  // namespace
}  // namespace bw
