// A library chart at zooms other than 100 % in the real main window: its tiles meet as the
// chart scaled as a whole does, without a light line at their joins, and what is drawn in
// miles (a waypoint's proximity circle, and the alarm it raises) keeps the chart's scale at
// the zoom shown, however the chart came into the catalogue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtMath>
#include <cmath>

#include "app/gps.h"
#include "app/gpszoom.h"
#include "appwindow.h"
#include "chartimport/bsbchartimport.h"
#include "chartimport/bsbfolderimport.h"
#include "chartview/chartpicture.h"
#include "chartview/chartwindow_support.h"
#include "chartview/librarychart_support.h"
#include "chartview/screenconvert.h"
#include "chartview/sdkbridge.h"
#include "mainwithchart.h"
#include "navobjects/selections.h"
#include "nmea/fixcurrency.h"
#include "store/database/schema.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// Where GDAL puts SanDiego_2's pixel (2500, 3000), and how far 0.1 Nm (185.2 m) north and
// east of it lie on the chart:
//   echo "2500 3000" | gdaltransform -t_srs EPSG:4326 SanDiego_2.KAP
//   echo "32.6207566634408 -117.123231703611 0 185.2" | GeodSolve     (and azimuth 90)
//   echo "<lon> <lat>" | gdaltransform -i -t_srs EPSG:4326 SanDiego_2.KAP
// gives pixel (2500, 2845.816) to the north and (2654.205, 3000.003) to the east.
constexpr double kWaypointLat = 32.6207566634408, kWaypointLon = -117.123231703611;
constexpr double kTenthMilePixels = 154.2;
// Degrees of latitude in 0.1 Nm there (GeodSolve above: 32.62242667 - 32.62075666).
constexpr double kTenthMileLat = 0.00167001;

enum class Entered { Wizard, FolderImporter, BareRow };

class ChartScale : public ::testing::Test {
 protected:
  void SetUp() override {
    sanDiego = test::realData(QStringLiteral("charts/noaa/SanDiego_2.KAP"));
    BW_REQUIRE_REALDATA(sanDiego);
    f = std::make_unique<test::AppWindow>();
    test::ChartSettings();
    test::UseBuiltLibraries();
    const QString folder = f->home.programFolder();
    db = jet::Database::Create(folder + QStringLiteral("/gps.mdb"));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    shared().db.MainDb = db;
    auto& s = shared().settings;
    s.ColorProximity = 0xff00ff;
    s.WidthProximity = 1;
    s.ZoomMode = 0;  // zooms keep the vessel in view
  }
  void TearDown() override {
    if (window) window->Unload();
    auto& d = shared().db;
    d.WaypointRs.reset();
    d.MainDb.reset();
    db.reset();
    f.reset();
    chartlibs::reset();
  }

  // The chart's row as the user entered it; its description.
  QString Enter(const QString& kap, Entered how) {
    const QString folder = QFileInfo(kap).absolutePath() + QLatin1Char('/');
    switch (how) {
      case Entered::Wizard: {
        bsbimport::WizardRun run;
        run.searchFolder = folder;
        run.noFolder = true;
        const auto r = bsbimport::ImportBSBChart(*db, QFileInfo(kap).fileName(), 116, run);
        EXPECT_TRUE(r.ok) << r.statusText.toStdString();
        break;
      }
      case Entered::FolderImporter: {
        bsbimport::FolderImportRun run;
        run.chosenDatum = 116;
        run.chartDir = f->home.programFolder() + QLatin1Char('/');
        bsbimport::DatumAnswers answers;
        answers.NewDatum = 116;
        EXPECT_TRUE(bsbimport::ImportFolderChart(*db, kap, run, answers, {})) << f->sink.lastText().toStdString();
        break;
      }
      case Entered::BareRow:
        test::AddBareLibraryChart(*db, 40, QStringLiteral("San Diego"), kap);
        return QStringLiteral("San Diego");
    }
    const auto rows = db->QueryNative(QStringLiteral("SELECT description FROM Charts WHERE bitmap = ?1"), {kap});
    return rows.isEmpty() ? QString() : rows.first().first().toString();
  }

  // The main window of the given size showing `name` with the vessel at (lat, lon); the
  // chart window's timers are run by the test.
  void Show(const QString& name, QSize size, double lat, double lon) {
    window = test::ShowChartWindow(*f, name, lat, lon, size);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(shared().chart.ChartBySdk) << f->sink.lastText().toStdString();
  }

  // "Fit" from the menu, or a percentage typed into the zoom window; then the request tick.
  void Zoom(const QString& percent) {
    if (percent == QLatin1String("fit")) {
      f->click(QStringLiteral("ch_zoomout"));
    } else {
      gpszoom z;
      z.show();
      auto* field = z.findChild<QComboBox*>(QStringLiteral("factor"));
      field->lineEdit()->selectAll();
      QTest::keyClicks(field->lineEdit(), percent);
      QTest::mouseClick(z.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    }
    window->Timer2_Timer();
    QApplication::processEvents();
  }

  QString sanDiego;
  std::unique_ptr<test::AppWindow> f;
  std::shared_ptr<jet::Database> db;
  gpschart* window = nullptr;
};

// ---------------------------------------------------------------------------------------
// Tile joins

struct SeamCase {
  const char* chart;
  QSize window;
  const char* zoom;
};

// Rows first .. first + rows - 1 of the shown block (counted from 0), tile by tile at
// actual size, then scaled as a whole to the zoom, in place on a picture of the block.
QImage BlockScaledAsAWhole(const QString& kap, const SdkTileBlock& b, int first, int rows, double zoom) {
  int32_t handle = 0;
  const void* header = nullptr;
  sdk::ChartInfo info;
  if (sdk::Open(kap, handle, header, info) < 0) return {};
  QImage actual(b.tileWidth * b.shownCols, b.tileHeight * rows, QImage::Format_RGB32);
  actual.fill(Qt::white);
  {
    QPainter p(&actual);
    const int32_t palette = sdk::Palette(handle);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < b.shownCols; ++c)
        sdk::DrawTile(handle, b.firstCol + c, b.firstRow + first + r, palette, p, b.tileWidth, b.tileHeight,
                      c * b.tileWidth, r * b.tileHeight, b.tileWidth, b.tileHeight);
  }
  sdk::Close(handle);
  // Averaged over the chart pixels each screen pixel covers: a line thinner than a pixel
  // turns pale instead of showing or not by where a sample falls.
  const QImage band = actual.scaled(qRound(actual.width() * zoom), qRound(actual.height() * zoom),
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage scaled(band.width(), qRound((first + rows) * b.tileHeight * zoom), QImage::Format_RGB32);
  scaled.fill(Qt::white);
  QPainter p(&scaled);
  p.drawImage(QPoint(0, qRound(first * b.tileHeight * zoom)), band);
  return scaled;
}

bool Light(QRgb c) { return qRed(c) >= 235 && qGreen(c) >= 235 && qBlue(c) >= 235; }
bool Dark(QRgb c) { return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200; }

class TileJoins : public ChartScale, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(TileJoins, MeetAsTheChartScaledAsAWhole) {
  const SeamCase& k = GetParam();
  const QString kap = test::realData(QLatin1String(k.chart));
  BW_REQUIRE_REALDATA(kap);
  double lat = 0, lon = 0;
  ASSERT_TRUE(test::ChartFractionPosition(kap, 0.5, 0.3, lat, lon));
  Show(Enter(kap, Entered::Wizard), k.window, lat, lon);
  Zoom(QLatin1String(k.zoom));
  const double zoom = shared().chart.ZoomFactor;
  ASSERT_LT(zoom, 1.2) << "the zoom was not taken";
  ASSERT_NE(zoom, 1.0);

  const SdkTileBlock& b = window->tileBlock();
  const QImage drawn = window->chart()->picture();
  // Three rows of tiles from the middle of the block, away from the chart's blank margins.
  const int rows = std::min(3, b.shownRows), first = (b.shownRows - rows) / 2;
  const QImage whole = BlockScaledAsAWhole(kap, b, first, rows, zoom);
  ASSERT_FALSE(whole.isNull());
  // Inside the band both cover, less the edge pixels the scaling has no neighbour for.
  const int w = std::min(drawn.width(), whole.width()) - 1;
  const int top = qCeil(first * b.tileHeight * zoom) + 1;
  const int bottom = std::min(drawn.height(), static_cast<int>(std::floor((first + rows) * b.tileHeight * zoom))) - 1;
  const int h = bottom - top;
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 20);

  // A join drawn light where the chart is not shows as a column (or row) of such pixels.
  std::vector<int> cols(w, 0), lines(h, 0);
  long long differ = 0;
  for (int y = 0; y < h; ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(top + y));
    const auto* e = reinterpret_cast<const QRgb*>(whole.constScanLine(top + y));
    const auto* above = reinterpret_cast<const QRgb*>(whole.constScanLine(top + y - 1));
    const auto* below = reinterpret_cast<const QRgb*>(whole.constScanLine(top + y + 1));
    for (int x = 1; x < w; ++x) {
      // Light where the chart is dark on both sides as well: not the edge of a line a
      // fraction of a pixel away.
      if (Light(a[x]) && Dark(e[x - 1]) && Dark(e[x]) && Dark(e[x + 1])) ++cols[x];
      if (Light(a[x]) && Dark(above[x]) && Dark(e[x]) && Dark(below[x])) ++lines[y];
      differ += std::abs(qGray(a[x]) - qGray(e[x]));
    }
  }
  for (int x = 0; x < w; ++x) ASSERT_LT(cols[x], h / 10) << "a light line at x = " << x << " at " << zoom * 100 << " %";
  for (int y = 0; y < h; ++y)
    ASSERT_LT(lines[y], w / 10) << "a light line at y = " << top + y << " at " << zoom * 100 << " %";
  // And the picture lies where the scaled chart does (a block a few pixels off differs
  // along every line of the chart).
  EXPECT_LT(double(differ) / (double(w) * h), 12.0);
}

INSTANTIATE_TEST_SUITE_P(Zooms, TileJoins,
                         ::testing::Values(SeamCase{"charts/noaa/SanDiego_2.KAP", {1600, 1000}, "fit"},
                                           SeamCase{"charts/noaa/SanDiego_2.KAP", {1600, 1000}, "31"},
                                           SeamCase{"charts/noaa/SanDiego_2.KAP", {1600, 1000}, "45"},
                                           SeamCase{"charts/noaa/SanDiego_2.KAP", {1000, 800}, "111"},
                                           SeamCase{"charts/linz/NZ61401.KAP", {900, 700}, "fit"}));

// ---------------------------------------------------------------------------------------
// Miles at the zoom shown

// The proximity circles of the pass (the waypoint mark is 100 twips wide).
std::vector<const OverlayItem*> ProximityCircles(gpschart& w) {
  std::vector<const OverlayItem*> out;
  for (const OverlayItem* i : w.overlays().of(OverlayArray::marks))
    if (i->rect.width() > 100) out.push_back(i);
  return out;
}

class MilesAtZoom : public ChartScale, public ::testing::WithParamInterface<Entered> {
 protected:
  void Waypoint(double proximity) {
    db->ExecuteNative(QStringLiteral("INSERT INTO \"Waypoint groups\" (description) VALUES ('Marks')"));
    db->ExecuteNative(QStringLiteral("INSERT INTO \"Waypoint types\" (description) VALUES ('Buoy')"));
    const auto g = db->QueryNative(QStringLiteral("SELECT max(\"Group\") FROM \"Waypoint groups\""));
    const auto t = db->QueryNative(QStringLiteral("SELECT max(Type) FROM \"Waypoint types\""));
    const int32_t group = static_cast<int32_t>(g.first().first().toLong());
    const int32_t type = static_cast<int32_t>(t.first().first().toLong());
    db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, Type, \"Group\", "
                                     "approachable, proximity) VALUES ('Buoy 7', ?1, ?2, ?3, ?4, 0, ?5)"),
                      {kWaypointLat, kWaypointLon, type, group, proximity});
    ASSERT_TRUE(ApplyWaypointSelection(WaypointSelectionSql({group}, {type}, false, {})));
  }
};

// The waypoint's proximity circle, and the vessel's range circles half a kilometre apart
// with the distance unit Km, at the chart's scale for each zoom.
TEST_P(MilesAtZoom, ProximityAndRangeCirclesKeepTheChartsScale) {
  Waypoint(0.1);
  auto& s = shared().settings;
  s.Units = QStringLiteral("Km");
  s.UnitFactor = 1.852f;
  s.GridDistance = 0.5f;
  s.ShowCircles = -1;
  Show(Enter(sanDiego, GetParam()), {1600, 1000}, kWaypointLat + 2 * kTenthMileLat, kWaypointLon);
  for (const char* zoom : {"100", "fit", "45", "150"}) {
    SCOPED_TRACE(zoom);
    if (QLatin1String(zoom) != QLatin1String("100")) Zoom(QLatin1String(zoom));
    const double z = shared().chart.ZoomFactor;
    const auto circles = ProximityCircles(*window);
    ASSERT_EQ(circles.size(), 1u) << "at " << z * 100 << " %";
    const double radiusPixels = circles[0]->rect.width() / 2 / kTwipsPerPixel;
    EXPECT_NEAR(radiusPixels, kTenthMilePixels * z, 0.01 * kTenthMilePixels * z + 0.5) << "at " << z * 100 << " %";
    ASSERT_FALSE(window->chart()->circles.empty()) << "at " << z * 100 << " %";
    const double kmPixels = 0.5 / 0.1852 * kTenthMilePixels * z;
    EXPECT_NEAR(window->chart()->circles[0].radius / kTwipsPerPixel, kmPixels, 0.01 * kmPixels + 0.5)
        << "at " << z * 100 << " %";
  }
}

// Under way at 20 kn straight at the waypoint, one position a second: the alarm goes off as
// the vessel crosses 0.1 Nm from it, whatever the zoom and however long the track interval.
TEST_P(MilesAtZoom, ProximityAlarmGoesOffAtTheWaypointsProximity) {
  Waypoint(0.1);
  shared().settings.TrackInterval = 10;
  shared().mainwin.InputLabel = QStringLiteral("Simul");
  const double start = 0.3;  // Nm north of the waypoint
  Show(Enter(sanDiego, GetParam()), {1600, 1000}, kWaypointLat + start / 0.1 * kTenthMileLat, kWaypointLon);
  const double knots = 20, perSecond = knots / 3600;
  for (const char* zoom : {"100", "fit"}) {
    SCOPED_TRACE(zoom);
    if (QLatin1String(zoom) != QLatin1String("100")) Zoom(QLatin1String(zoom));
    auto& nav = shared().nav;
    window->VesselInZone = false;
    shared().chart.ProximityAlarm = true;
    double off = -1;
    for (int t = 0; t <= 60 && off < 0; ++t) {
      const double out = start - t * perSecond;
      Measured(nav).CurrentLat = static_cast<float>(kWaypointLat + out / 0.1 * kTenthMileLat);
      Measured(nav).CurrentLon = static_cast<float>(kWaypointLon);
      RecordFix(nav, FixCurrencyNow());
      window->Timer1_Timer();
      if (window->VesselInZone) off = out;
    }
    ASSERT_GE(off, 0) << "no alarm";
    EXPECT_LE(off, 0.1 + 0.002);
    EXPECT_GE(off, 0.1 - perSecond - 0.002);
    // Back to the start for the next zoom.
    Measured(nav).CurrentLat = static_cast<float>(kWaypointLat + start / 0.1 * kTenthMileLat);
    window->currentposition(true);
  }
}

INSTANTIATE_TEST_SUITE_P(Imports, MilesAtZoom,
                         ::testing::Values(Entered::Wizard, Entered::FolderImporter, Entered::BareRow),
                         [](const ::testing::TestParamInfo<Entered>& i) {
                           switch (i.param) {
                             case Entered::Wizard:
                               return std::string("Wizard");
                             case Entered::FolderImporter:
                               return std::string("FolderImporter");
                             default:
                               return std::string("BareRow");
                           }
                         });

}  // namespace
}  // namespace bw
