// Tracks and what is drawn over real charts, from the real main window as a user meets
// them: Track to route with a chart open that does not cover the track, the overview's
// chart layer against the chart window's own pixels, Select track while tracking and then
// Save track, and Plot log and Plot ships on a library chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/gps.h"
#include "appwindow.h"
#include "chartview/chartpicture.h"
#include "chartview/chartwindow_support.h"
#include "chartview/librarychart_support.h"
#include "chartview/screenconvert.h"
#include "chartview/trackfile.h"
#include "geodesy/lonrange.h"
#include "geodesy/sailing.h"
#include "logbook/gpstshow.h"
#include "mainwithchart.h"
#include "navobjects/gpstrack.h"
#include "navobjects/gpstrrt.h"
#include "platform/jet/database.h"
#include "store/database/schema.h"
#include "fixclock.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// The real main window on a whole main database, with the built chart libraries; the
// chart window's timers are driven by the test.
class TracksOnCharts : public ::testing::Test {
 protected:
  void SetUp() override {
    f = std::make_unique<test::AppWindow>();
    test::ChartSettings();
    test::UseBuiltLibraries();
    db = jet::Database::Create(f->home.programFolder() + QStringLiteral("/gps.mdb"));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    shared().db.MainDb = db;
  }
  void TearDown() override {
    if (window) window->Unload();
    gpstshow::setChartPictureSource({});
    shared().db.MainDb.reset();
    f.reset();
    chartlibs::reset();
  }

  // A catalogue row for a real chart, bounded by the corners of its picture; false when the
  // chart cannot be opened.
  bool addChart(int id, const QString& name, const QString& kap) {
    int32_t h = 0;
    const void* header = nullptr;
    sdk::ChartInfo info;
    if (sdk::Open(kap, h, header, info) < 0) return false;
    double lat[4], lon[4];
    const double px[4][2] = {
        {0, 0}, {double(info.width), 0}, {0, double(info.height)}, {double(info.width), double(info.height)}};
    for (int i = 0; i < 4; ++i) sdk::XYToLatLon(px[i][0], px[i][1], header, lat[i], lon[i]);
    sdk::Close(h);
    db->ExecuteNative(
        QStringLiteral("INSERT INTO Charts (chart, description, bitmap, Scale, bsb, mercator, datum, latmin, latmax, "
                       "lonmin, lonmax) VALUES (?1, ?2, ?3, '80000', -1, 0, 0, ?4, ?5, ?6, ?7)"),
        {id, name, kap, std::min({lat[0], lat[1], lat[2], lat[3]}), std::max({lat[0], lat[1], lat[2], lat[3]}),
         std::min(lon[0], lon[2]), std::max(lon[1], lon[3])});
    return true;
  }

  // The vessel at (lat, lon) and the chart window shown with `chartName` (empty: the sheet).
  void show(double lat, double lon, const QString& chartName) {
    window = test::ShowChartWindow(*f, chartName, lat, lon);
    ASSERT_NE(window, nullptr);
  }

  // The real chart `file` in the catalogue as `name` and shown, the vessel at the fraction
  // (fx, fy) of it. `kap` is its path.
  void showRealChart(int id, const QString& name, const char* file, double fx, double fy) {
    kap = test::realData(QStringLiteral("charts/") + QLatin1String(file));
    BW_REQUIRE_REALDATA(kap);
    ASSERT_TRUE(addChart(id, name, kap));
    double lat = 0, lon = 0;
    ASSERT_TRUE(test::ChartFractionPosition(kap, fx, fy, lat, lon));
    show(lat, lon, name);
    ASSERT_TRUE(shared().chart.ChartBySdk) << f->sink.lastText().toStdString();
  }

  // A stored track of the given positions; (0, 0) is a pen-up.
  int32_t storeTrack(const QString& name, const std::vector<std::pair<float, float>>& points) {
    db->ExecuteNative(QStringLiteral("INSERT INTO Tracks (description, created) VALUES (?1, 45000)"), {name});
    const auto key =
        static_cast<int32_t>(db->QueryNative(QStringLiteral("SELECT max(track) FROM Tracks")).first().first().toLong());
    double date = 45000.5;
    for (const auto& [lat, lon] : points)
      db->ExecuteNative(QStringLiteral("INSERT INTO \"Track data\" (Track, date, latitude, longitude) "
                                       "VALUES (?1, ?2, ?3, ?4)"),
                        {key, date += 1e-4, double(lat), double(lon)});
    return key;
  }

  // Runs a modal window the command opens, acting on it once it is up.
  template <typename W>
  void withModal(const QString& command, const std::function<void(W&)>& act) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
      if (!w) return;
      seen = true;
      act(*w);
      if (w->isVisible()) w->close();
    });
    f->click(command);
    EXPECT_TRUE(seen) << command.toStdString();
  }

  int itemsOf(OverlayTagKind kind) const {
    int n = 0;
    for (const OverlayItem& i : window->chart()->items.all())
      n += i.tagKind == kind && i.kind == OverlayKind::Label ? 1 : 0;
    return n;
  }

  std::unique_ptr<test::AppWindow> f;
  std::shared_ptr<jet::Database> db;
  gpschart* window = nullptr;
  QString kap;
};

// ---- Track to route

struct RouteWaypointRow {
  double lat, lon;
};

std::vector<RouteWaypointRow> WaypointsOfRoute(jet::Database& db, const QString& route) {
  std::vector<RouteWaypointRow> out;
  for (const auto& row : db.QueryNative(
           QStringLiteral("SELECT w.latitude, w.longitude FROM Routes r JOIN \"Route points\" p ON p.route = r.route "
                          "JOIN Waypoints w ON w.Waypoint = p.Waypoint WHERE r.description = ?1 ORDER BY p.Sequence"),
           {route}))
    out.push_back({row[0].toDouble(), row[1].toDouble()});
  return out;
}

TEST_F(TracksOnCharts, TrackToRouteStoresTheTracksOwnPositionsWhateverChartIsOpen) {
  showRealChart(5, QStringLiteral("Tasman Bay"), "linz/NZ61401.KAP", 0.5, 0.5);
  if (HasFatalFailure() || IsSkipped()) return;

  // A zigzag of 9 points with a pen-up in it, laid down from a start in steps.
  const auto zigzag = [](float lat0, float lon0, float step) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < 9; ++i) {
      if (i == 4) p.push_back({0, 0});
      float lo = lon0 + i * step;
      if (lo > 180) lo -= 360;
      p.push_back({lat0 + ((i % 2) ? step : 0) + i * step / 4, lo});
    }
    return p;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> track;
    bool crossTrack;
    const char* max;
  };
  const std::vector<Case> cases{
      {"on the chart", zigzag(-41.0f, 173.05f, 0.01f), false, "5"},
      {"24 degrees north of the chart", zigzag(-17.0f, 173.05f, 0.01f), false, "5"},
      {"just past 180 degrees", zigzag(-41.2f, 179.97f, 0.008f), false, "5"},
      {"just past 180 degrees, by cross-track error", zigzag(-41.2f, 179.97f, 0.008f), true, "0.01"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString track = QStringLiteral("Track %1").arg(++n), route = QStringLiteral("Route %1").arg(n);
    storeTrack(track, c.track);
    f->click(QStringLiteral("t_conv"));
    auto* w = f->w->findChild<gpstrrt*>();
    ASSERT_NE(w, nullptr);
    auto* tracks = w->findChild<QComboBox*>(QStringLiteral("tracks"));
    tracks->setCurrentIndex(tracks->findText(track));
    QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("route")), route);
    QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("max")), QLocale().toString(QString(c.max).toDouble()));
    if (c.crossTrack) QTest::mouseClick(w->findChild<QRadioButton*>(QStringLiteral("xte")), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto rows = WaypointsOfRoute(*db, route);
    ASSERT_GE(rows.size(), 3u) << f->sink.lastText().toStdString();
    // Every waypoint is a point of the track, exactly as stored, in the track's order,
    // from its first point to its last.
    size_t at = 0;
    for (const RouteWaypointRow& r : rows) {
      while (at < c.track.size() && !(double(c.track[at].first) == r.lat && double(c.track[at].second) == r.lon)) ++at;
      ASSERT_LT(at, c.track.size()) << "waypoint " << r.lat << ", " << r.lon << " is no track point";
    }
    EXPECT_EQ(rows.front().lat, double(c.track.front().first));
    EXPECT_EQ(rows.back().lon, double(c.track.back().second));
  }
}

// ---- The overview's chart layer

// The overview's pixel for a position: the Mercator drawing around the vessel.
QPoint OverviewPixel(const gpstshow& w, double lat, double lon) {
  const auto& nav = shared().nav;
  const double x = 60 * LongitudeDifference(Measured(nav).CurrentLon, lon);
  const double y = MeridionalPartsPrecise(Measured(nav).CurrentLat) - MeridionalPartsPrecise(lat);
  const QPointF at = w.scale().toScreen(x, y);
  return QPoint(int(std::floor(at.x() / kTwipsPerPixel)), int(std::floor(at.y() / kTwipsPerPixel)));
}

// Whether a square of the chart window's picture around a pixel is all of one colour.
bool Uniform(const QImage& image, QPoint at, int reach) {
  const QRect square(at - QPoint(reach, reach), at + QPoint(reach, reach));
  if (!image.rect().contains(square)) return false;
  const QRgb c = image.pixel(at);
  for (int y = square.top(); y <= square.bottom(); ++y)
    for (int x = square.left(); x <= square.right(); ++x)
      if (image.pixel(x, y) != c) return false;
  return true;
}

TEST_F(TracksOnCharts, OverviewPaintsTheWholeChartWhereItsPositionsLie) {
  // Near the shore, so that the chart window shows land and water.
  showRealChart(3, QStringLiteral("San Diego"), "noaa/SanDiego_2.KAP", 0.72, 0.35);
  if (HasFatalFailure() || IsSkipped()) return;
  f->click(QStringLiteral("ch_zoomin"));  // Actual size
  window->Timer2_Timer();
  ASSERT_FLOAT_EQ(shared().chart.ZoomFactor, 1.0f);
  const QImage shown = window->chart()->picture();
  ASSERT_FALSE(shown.isNull());

  int compared = 0, same = 0;
  QSet<QRgb> colours;
  withModal<gpstshow>(QStringLiteral("t_show"), [&](gpstshow& w) {
    w.resize(700, 620);
    QApplication::processEvents();
    w.findChild<QAction*>(QStringLiteral("s_charts"))->trigger();
    ASSERT_TRUE(w.layers().chartPicture) << "a north-up Mercator chart is painted";
    const QImage overview = w.surface()->image;
    // Places of the chart window's picture that lie in a patch of one colour wide enough
    // for the overview's scale: the overview shows that colour there too.
    const QPoint vessel = OverviewPixel(w, Measured(shared().nav).CurrentLat, Measured(shared().nav).CurrentLon);
    for (int gy = 1; gy < 12; ++gy) {
      for (int gx = 1; gx < 12; ++gx) {
        const QPoint p(shown.width() * gx / 12, shown.height() * gy / 12);
        if (!Uniform(shown, p, 45)) continue;
        double plat = 0, plon = 0;
        PictureToLatLon(float(p.x() * kTwipsPerPixel), float(p.y() * kTwipsPerPixel), plat, plon);
        const QPoint o = OverviewPixel(w, plat, plon);
        if ((o - vessel).manhattanLength() < 8 || !overview.rect().contains(o)) continue;
        ++compared;
        colours.insert(shown.pixel(p));
        if (overview.pixel(o) == shown.pixel(p)) ++same;
      }
    }
  });
  EXPECT_GE(compared, 8);
  EXPECT_GE(colours.size(), 2) << "land and water compared";
  EXPECT_EQ(same, compared) << "every place shows the chart window's colour";
}

TEST_F(TracksOnCharts, OverviewPaintsNoPictureOfARotatedChart) {
  showRealChart(4, QStringLiteral("Rotated"), "noaa/14771_1.KAP", 0.5, 0.5);
  if (HasFatalFailure() || IsSkipped()) return;
  bool looked = false;
  withModal<gpstshow>(QStringLiteral("t_show"), [&](gpstshow& w) {
    w.findChild<QAction*>(QStringLiteral("s_charts"))->trigger();
    looked = true;
    EXPECT_EQ(w.layers().chart.size(), 1u) << "the chart still widens the drawing";
    EXPECT_FALSE(w.layers().chartPicture);
    for (const tracetrace::Op& o : w.ops()) EXPECT_NE(o.kind, tracetrace::OpKind::Picture);
    // Nothing but white and the red vessel mark.
    const QImage image = w.surface()->image;
    int other = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        if (c != qRgb(255, 255, 255) && qRed(c) < 128) ++other;
      }
    EXPECT_EQ(other, 0);
  });
  EXPECT_TRUE(looked);
}

// ---- Select track while tracking, then Save track

TEST_F(TracksOnCharts, SelectTrackWhileTrackingJoinsTheLiveTrackToNeither) {
  // The vessel sails east on the track sheet while a track from another ocean is loaded;
  // the redraw that shows it comes before or after the next track update.
  for (const bool redrawFirst : {true, false}) {
    SCOPED_TRACE(redrawFirst ? "redraw first" : "track update first");
    TearDown();
    SetUp();
    auto& nav = shared().nav;
    show(52.5, 4.5, QString());
    storeTrack(QStringLiteral("Biscay"), {{45.0f, -5.0f}, {45.02f, -4.98f}, {45.05f, -4.9f}});
    shared().mainwin.InputLabel = QStringLiteral("Gps");
    const auto sail = [&](int seconds) {
      for (int i = 0; i < seconds; ++i) {
        Measured(nav).CurrentLon += 0.005f;
        test::ReceiverFixNow();
        window->Timer1_Timer();
      }
    };
    sail(5);
    const int32_t before = shared().chart.TrackPointCount;
    ASSERT_GE(before, 5);

    withModal<navobjects::gpstrack>(QStringLiteral("t_load"), [](navobjects::gpstrack& w) {
      auto* list = w.findChild<QListWidget*>(QStringLiteral("List2"));
      ASSERT_NE(list, nullptr);
      list->item(0)->setSelected(true);
      QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    if (redrawFirst) window->Timer2_Timer();
    sail(1);
    if (!redrawFirst) window->Timer2_Timer();
    sail(3);

    // On the chart: the live track and the loaded one are drawn, and no line joins them.
    int live = 0, loaded = 0;
    for (const OverlayItem* i : window->chart()->items.of(OverlayArray::tracks)) {
      double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
      PictureToLatLon(float(i->line.x1()), float(i->line.y1()), lat1, lon1);
      PictureToLatLon(float(i->line.x2()), float(i->line.y2()), lat2, lon2);
      EXPECT_EQ(lat1 > 50, lat2 > 50) << lat1 << ", " << lon1 << " to " << lat2 << ", " << lon2;
      (lat1 > 50 ? live : loaded) += 1;
    }
    EXPECT_GE(live, 3);
    EXPECT_EQ(loaded, 2);

    // Saved: the loaded track sits between pen-ups, and no leg joins two positions more
    // than a little apart.
    withModal<navobjects::gpstrack>(QStringLiteral("t_save"), [](navobjects::gpstrack& w) {
      w.findChild<QLineEdit*>(QStringLiteral("Track"))->setText(QStringLiteral("Today"));
      QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    const auto rows = db->QueryNative(
        QStringLiteral("SELECT latitude, longitude FROM \"Track data\" d JOIN Tracks t ON t.track = d.Track "
                       "WHERE t.description = 'Today' ORDER BY d.rowid"));
    ASSERT_EQ(rows.size(), qsizetype(before + 1 + 3 + 1 + 4)) << "live, pen-up, loaded, pen-up, live";
    double worst = 0;
    for (qsizetype i = 1; i < rows.size(); ++i) {
      const double a = rows[i - 1][0].toDouble(), b = rows[i - 1][1].toDouble();
      const double c = rows[i][0].toDouble(), d = rows[i][1].toDouble();
      if ((a == 0 && b == 0) || (c == 0 && d == 0)) continue;
      worst = std::max(worst, std::hypot(c - a, (d - b) * std::cos(c * M_PI / 180)) * 60);
    }
    EXPECT_LT(worst, 5.0) << "nautical miles between two joined positions";
  }
}

// ---- Plot log and plot ships on a library chart

TEST_F(TracksOnCharts, PlotLogAndPlotShipsDrawOnALibraryChartAtEveryZoom) {
  showRealChart(3, QStringLiteral("San Diego"), "noaa/SanDiego_2.KAP", 0.5, 0.5);
  if (HasFatalFailure() || IsSkipped()) return;
  // A remark and a ship a few tens of metres from the vessel.
  const double lat = Measured(shared().nav).CurrentLat, lon = Measured(shared().nav).CurrentLon;
  db->ExecuteNative(QStringLiteral("INSERT INTO \"Log entry types\" (description) VALUES ('Remark')"));
  db->ExecuteNative(QStringLiteral("INSERT INTO Log (\"Entry type\", date, \"position lat\", \"position lon\", memo) "
                                   "SELECT \"Entry type\", ?1, ?2, ?3, 'Buoy' FROM \"Log entry types\" "
                                   "WHERE description = 'Remark'"),
                    {jet::Value::Date(QDateTime::currentDateTime()), lat + 0.0005, lon + 0.0005});
  db->ExecuteNative(QStringLiteral("INSERT INTO Ships (name, latitude, longitude) VALUES ('Zeus', ?1, ?2)"),
                    {lat - 0.0005, lon - 0.0005});

  for (const int zoom : {100, 200, 50}) {
    SCOPED_TRACE(zoom);
    shared().chart.ZoomRequest = static_cast<int16_t>(zoom);
    window->Timer2_Timer();
    ASSERT_FLOAT_EQ(shared().chart.ZoomFactor, zoom / 100.0f);

    withModal<QDialog>(QStringLiteral("l_plot"), [](QDialog& w) {
      auto* list = w.findChild<QListWidget*>(QStringLiteral("List1"));
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->count(), 1);
      list->item(0)->setSelected(true);
      QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    window->Timer2_Timer();
    EXPECT_EQ(itemsOf(OverlayTagKind::LogEntry), 1);
    f->click(QStringLiteral("t_pships"));
    window->Timer2_Timer();
    EXPECT_EQ(itemsOf(OverlayTagKind::Ship), 1);
    EXPECT_EQ(itemsOf(OverlayTagKind::LogEntry), 0) << "a pass without its request clears the log";

    // A refresh is a redraw without either request: both go.
    f->click(QStringLiteral("t_pships"));
    window->Timer2_Timer();
    shared().chart.RequestRedraw = true;
    window->Timer2_Timer();
    EXPECT_EQ(itemsOf(OverlayTagKind::Ship), 0);
  }
}

}  // namespace
}  // namespace bw
