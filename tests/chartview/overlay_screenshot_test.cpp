// The overlays over the real library chart NZ61401: waypoints with types and icons, a
// two-leg active route, a zone and a recorded track, placed where LatLonToScreen puts
// them. With BW_SCREENSHOT_DIR set (under xvfb-run) the picture is saved for a person.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include "chartview/chartlibs.h"
#include "chartview/sdkbridge.h"
#include "chartview/trackfile.h"
#include "navobjects/selections.h"
#include "overlay_support.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// Draws a 24 by 24 pixel icon, a disc or a triangle, so that the two waypoint types can be told
// apart in the saved picture.
QImage Icon(const QColor& colour, bool round) {
  QImage image(24, 24, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is cleared before anything is painted.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(colour);
  if (round)
    p.drawEllipse(QRectF(3, 3, 18, 18));
  else
    p.drawPolygon(QPolygonF({{12, 2}, {22, 22}, {2, 22}}));
  return image;
}

TEST(OverlayScreenshot, RealChartWithEveryLayerAtItsPositions) {
  const QString kap = test::realData(QStringLiteral("charts/linz/NZ61401.KAP"));
  BW_REQUIRE_REALDATA(kap);
  test::OverlayChart chart;  // a fresh database; the chart row below replaces its picture chart
  chartlibs::reset();
  // The folder is found from the test program's own place, not from the current directory.
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
  int32_t h = 0;
  const void* hdr = nullptr;
  sdk::ChartInfo info;
  ASSERT_GE(sdk::Open(kap, h, hdr, info), 0);
  test::RefPoint p[3];
  // Three corners serve as reference points: top left, top right and bottom left. Each pairs a
  // pixel with the position the chart library gives for it.
  const double px[3][2] = {{0, 0}, {double(info.width), 0}, {0, double(info.height)}};
  for (int i = 0; i < 3; ++i) {
    double lat = 0, lon = 0;
    sdk::XYToLatLon(px[i][0], px[i][1], hdr, lat, lon);
    p[i] = {lat, lon, px[i][0], px[i][1]};
  }
  // Positions by chart pixel around the window's middle.
  const double cx = info.width * 0.45, cy = info.height * 0.5;
  // Takes an offset in chart pixels from the chosen middle and returns a QPointF with the latitude
  // in x and the longitude in y. The points made with it keep that order throughout the test.
  auto at = [&](double dx, double dy) {
    double lat = 0, lon = 0;
    sdk::XYToLatLon(cx + dx, cy + dy, hdr, lat, lon);
    return QPointF(lat, lon);
  };
  const QPointF vessel = at(0, 0);
  const QPointF wp[4] = {at(-300, -180), at(120, -220), at(330, 90), at(-200, 200)};
  const QPointF zone[4] = {at(-420, 40), at(-260, 20), at(-240, 150), at(-430, 170)};
  std::vector<QPointF> track;
  for (int i = 0; i < 80; ++i) track.push_back(at(-600 + i * 7.5, 260 - 120 * std::sin(i / 12.0)));
  // The limits start inside out, so the first corner replaces all four of them.
  double latmin = 90, latmax = -90, lonmin = 180, lonmax = -180;
  for (const auto& c : p) {
    latmin = std::min(latmin, c.lat), latmax = std::max(latmax, c.lat);
    lonmin = std::min(lonmin, c.lon), lonmax = std::max(lonmax, c.lon);
  }
  {
    double lat = 0, lon = 0;
    // The bottom right corner is no reference point, but on a chart that is not quite square to
    // north it can lie further south or east than the others.
    sdk::XYToLatLon(info.width, info.height, hdr, lat, lon);
    latmin = std::min(latmin, lat), lonmax = std::max(lonmax, lon);
  }
  // The header came from this open chart, so all positions are worked out before it is closed, and
  // at() is not called after this.
  sdk::Close(h);

  chart.db->ExecuteNative(QStringLiteral("DELETE FROM Charts"));
  test::AddChart(*chart.db, 1, QStringLiteral("NZ61401"), kap, true, 0, p);
  // No WHERE is needed, as the table was emptied and holds just the one chart added above.
  chart.db->ExecuteNative(QStringLiteral("UPDATE Charts SET latmin = ?1, latmax = ?2, lonmin = ?3, lonmax = ?4"),
                          {latmin, latmax, lonmin, lonmax});
  shared().chart.ChartName = QStringLiteral("NZ61401");
  Icon(QColor(230, 40, 40), true).save(chart.folder + QStringLiteral("/buoy.png"));
  Icon(QColor(250, 200, 0), false).save(chart.folder + QStringLiteral("/light.png"));
  const long long group = chart.insert(QStringLiteral("INSERT INTO \"Waypoint groups\" (description) VALUES ('Bay')"));
  const long long buoy =
      chart.insert(QStringLiteral("INSERT INTO \"Waypoint types\" (description, Icon) VALUES ('Buoy', ?1)"),
                   {chart.folder + QStringLiteral("/buoy.png")});
  const long long light =
      chart.insert(QStringLiteral("INSERT INTO \"Waypoint types\" (description, Icon) VALUES ('Light', ?1)"),
                   {chart.folder + QStringLiteral("/light.png")});
  const char* names[4] = {"Harbour entrance", "North mark", "Light", "Anchorage"};
  long long keys[4];
  for (int i = 0; i < 4; ++i)
    keys[i] =
        chart.waypoint(QLatin1String(names[i]), wp[i].x(), wp[i].y(), i == 2 ? light : buoy, group, i == 3 ? 0.3 : 0);
  // The selection names the group and both types, so all four waypoints are chosen.
  ASSERT_TRUE(ApplyWaypointSelection(WaypointSelectionSql(
      {static_cast<int32_t>(group)}, {static_cast<int32_t>(buoy), static_cast<int32_t>(light)}, false, {})));
  const long long route = chart.insert(QStringLiteral("INSERT INTO Routes (description) VALUES ('Out')"));
  // Three of the four waypoints make the route, which gives two legs; the anchorage stays outside
  // it.
  for (int i : {0, 1, 2})
    chart.insert(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)"), {route, keys[i]});
  ActivateRoute(static_cast<int32_t>(route), RouteDirection::Forwards);
  chart.zone(QStringLiteral("Mussel farm"), {zone[0], zone[1], zone[2], zone[3]});

  Measured(shared().nav).CurrentLat = static_cast<float>(vessel.x());
  Measured(shared().nav).CurrentLon = static_cast<float>(vessel.y());
  Measured(shared().nav).Cog = 60;
  shared().settings.ShowCircles = -1;
  shared().settings.GridDistance = 0.5f;
  test::ChartWindow w(1024, 700);
  w.window->Load();
  // The track is added after the window has loaded, so it takes the redraw requested below to show
  // it.
  for (const QPointF& t : track) {
    ASSERT_TRUE(AppendTrackPoint(TrackDateNow(), static_cast<float>(t.x()), static_cast<float>(t.y())));
  }
  shared().chart.RequestRedraw = true;
  w.window->Timer2_Timer();
  QCoreApplication::processEvents();

  auto& items = w.window->overlays();
  EXPECT_EQ(items.count(OverlayArray::Image1), 4);
  EXPECT_EQ(items.count(OverlayArray::descr), 4 + 3 + 1);
  // At least two route legs, four zone sides and ten pieces of track. The track's share is a lower
  // bound, so the test does not depend on how many lines it is drawn with.
  EXPECT_GE(items.count(OverlayArray::tracks), 2 + 4 + 10);
  EXPECT_EQ(w.window->zoneRegions().count(), 2);
  // A sample of positions against the conversion.
  const auto labels = items.of(OverlayArray::descr);
  // Labels are looked up by their text, as waypoints, route and zone share one array and their
  // order is not relied on. A waypoint's label starts 100 twips below its position and carries its
  // key as the tag.
  for (int i = 0; i < 4; ++i) {
    const OverlayItem* label = nullptr;
    for (const OverlayItem* l : labels)
      if (l->text == QLatin1String(names[i])) label = l;
    ASSERT_NE(label, nullptr) << names[i];
    const QPointF pos = test::At(wp[i].x(), wp[i].y());
    EXPECT_NEAR(label->rect.left(), pos.x(), 0.5) << names[i];
    EXPECT_NEAR(label->rect.top(), pos.y() + 100, 0.5) << names[i];
    EXPECT_EQ(label->tag, QString::number(keys[i]));
  }
  // The zone's name begins at the x of the zone's first corner.
  const QPointF first = test::At(zone[0].x(), zone[0].y());
  const OverlayItem* zoneName = nullptr;
  for (const OverlayItem* l : labels)
    if (l->text == QLatin1String("Mussel farm")) zoneName = l;
  ASSERT_NE(zoneName, nullptr);
  EXPECT_NEAR(zoneName->rect.left(), first.x(), 0.5);

  // An unset variable reads as an empty string, so a normal run writes no picture.
  const QString dir = qEnvironmentVariable("BW_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    EXPECT_TRUE(w.frame->grab().save(dir + QStringLiteral("/overlays.png")));
  }
  w.window->Unload();
  // The library state is shared by the whole program, so it is reset for the tests that follow.
  chartlibs::reset();
}

}  // namespace
}  // namespace bw
