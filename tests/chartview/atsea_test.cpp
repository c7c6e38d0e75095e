// The moving map at sea: the simulated vessel sailed across real and made charts stays in
// view at every update, Fit in window fits the whole chart, a drawing under way follows a
// zoom, a pan and a chart change, clicks on library charts report their position, and
// the vessel and crosshair look as the user chose.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "chartview/chartlayout.h"
#include "chartview/chartpicture.h"
#include "chartview/screenconvert.h"
#include "chartview/wholechart.h"
#include "chartwindow_support.h"
#include "librarychart_support.h"
#include "marvessa_builder.h"
#include "platform/ui/messagebox.h"
#include "sailing_support.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

constexpr double kTpp = kTwipsPerPixel;

class AtSea : public ::testing::Test {
 protected:
  AtSea() {
    resetShared();
    test::ChartSettings();
    test::UseBuiltLibraries();
    db = test::ChartDatabase(home.programFolder());
    shared().db.MainDb = db;
  }
  ~AtSea() override {
    if (w) w->window->Unload();
    w.reset();
    chartlibs::reset();
    resetShared();
  }

  // SanDiego_2 as a bare catalogue row; false (with the test skipped) without the file.
  bool SanDiego(const QString& name = QStringLiteral("San Diego")) {
    kap = test::realData(QStringLiteral("charts/noaa/SanDiego_2.KAP"));
    if (!QFileInfo::exists(kap)) return false;
    test::AddBareLibraryChart(*db, 3, name, kap);
    return true;
  }
  // The position at a fraction of a library chart's width and height.
  static void PixelPosition(const QString& chart, double x, double y, double& lat, double& lon, QSize* size = nullptr) {
    ASSERT_TRUE(test::ChartFractionPosition(chart, x, y, lat, lon, size)) << chart.toStdString();
  }

  void Open(const QString& chart, double lat, double lon, int width = 900, int height = 700) {
    shared().chart.ChartName = chart;
    Measured(shared().nav).CurrentLat = static_cast<float>(lat);
    Measured(shared().nav).CurrentLon = static_cast<float>(lon);
    w = std::make_unique<test::ChartWindow>(width, height);
    w->window->Load();
    w->window->Timer1()->stop();
    w->window->Timer2()->stop();
  }
  gpschart* win() const { return w->window; }

  // "North": a tiled chart of 5 x 4 tiles, 3000 x 2400 pixels between 50°06' N 0° E and
  // 50° N 0°06' E, in the header's projection (1 linear, 2 Mercator).
  test::WdfFields NorthTiledChart(int16_t projection) {
    test::WdfFields f;
    f.projection = projection;
    f.north = 50.1, f.south = 50, f.east = 0.1, f.west = 0;
    const QString header = home.programFolder() + QStringLiteral("/north.wdf");
    test::WriteBytes(header, test::WdfHeaderBytes(f));
    test::WriteTiles(home.programFolder(), QStringLiteral("north"), f.rows, f.columns, 16);
    const test::RefPoint p[3] = {{50.1, 0, 0, 0}, {50.1, 0.1, 3000, 0}, {50, 0, 0, 2400}};
    test::AddChart(*db, 9, QStringLiteral("North"), header, false, 0, p);
    return f;
  }

  // The width and height of picture the viewport shows beside its scroll bars, pixels.
  double VisibleWidth() const { return win()->bg()->width() - kScrollBarThickness / kTpp; }
  double VisibleHeight() const { return win()->bg()->height() - kScrollBarThickness / kTpp; }
  // A library chart's own edges in the viewport, pixels, at the present block and scroll:
  // left, top, right, bottom.
  QRectF ChartEdgesInView() const {
    const SdkTileBlock& b = win()->tileBlock();
    const double z = shared().chart.ZoomFactor;
    const QPointF corner(-b.originX * z - win()->HScroll1()->value(), -b.originY * z - win()->VScroll1()->value());
    return {corner, QSizeF(b.chartWidth * z, b.chartHeight * z)};
  }

  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  std::shared_ptr<jet::Database> db;
  std::unique_ptr<test::ChartWindow> w;
  QString kap;
};

// ---- the chart follows the vessel ----

class Sailing : public AtSea {};

TEST_F(Sailing, AcrossALibraryChartTheBlockAndTheViewFollow) {
  if (!SanDiego()) GTEST_SKIP() << "real charts are not present";
  shared().settings.TrackInterval = 5;
  double lat = 0, lon = 0, endLat = 0, endLon = 0;
  PixelPosition(kap, 0.5, 0.1, lat, lon);
  PixelPosition(kap, 0.5, 0.9, endLat, endLon);
  // Kept inside the margin band, and always centred.
  for (const bool centre : {false, true}) {
    SCOPED_TRACE(centre);
    shared().settings.CenterChart = centre;
    if (w) w->window->Unload();
    Open(QStringLiteral("San Diego"), lat, lon, 800, 600);
    ASSERT_TRUE(shared().chart.ChartBySdk) << messages.lastText().toStdString();
    test::SailSouth(*win(), endLat);
  }
}

TEST_F(Sailing, AcrossACalibratedPictureTheViewFollows) {
  // 1200 x 4000 pixels, north-up, a minute of latitude 1000 pixels tall.
  QImage image(1200, 4000, QImage::Format_Grayscale8);
  image.fill(200);
  const QString path = home.programFolder() + QStringLiteral("/channel.png");
  ASSERT_TRUE(image.save(path));
  const test::RefPoint p[3] = {{33, -117, 600, 0}, {33, -117 + 1 / 60.0, 1600, 0}, {33 - 1 / 60.0, -117, 600, 1000}};
  test::AddChart(*db, 7, QStringLiteral("Channel"), path, false, 0, p, 1000, 1000);
  shared().settings.CenterChart = false;
  shared().settings.TrackInterval = 5;
  Open(QStringLiteral("Channel"), 33 - 0.2 / 60, -117);
  ASSERT_FALSE(shared().chart.TracksheetShown) << messages.lastText().toStdString();
  test::SailSouth(*win(), 33 - 3.6 / 60);
}

TEST_F(Sailing, AcrossATiledChartTheBlockIsPaintedAhead) {
  // 3000 x 2400 pixels over 6' of latitude: 400 pixels a minute.
  NorthTiledChart(1);
  shared().settings.CenterChart = false;
  shared().settings.TrackInterval = 5;
  Open(QStringLiteral("North"), 50.1 - 0.3 / 60, 0.05, 800, 600);
  ASSERT_TRUE(shared().chart.ChartIsMarvessa) << messages.lastText().toStdString();
  test::SailSouth(*win(), 50 + 0.4 / 60);
  // Fit in window: the whole chart's 3000 pixels, not the painted block's, in the window.
  shared().chart.ZoomRequest = -1;
  win()->Timer2_Timer();
  EXPECT_NEAR(shared().chart.ZoomFactor * 3000, VisibleWidth(), 1.0);
}

TEST_F(Sailing, OnTheTrackSheetTheSheetFollows) {
  shared().settings.CenterChart = false;
  shared().settings.TrackInterval = 5;
  Open(QString(), 33, -117);
  ASSERT_TRUE(shared().chart.TracksheetShown);
  test::SailSouth(*win(), 33 - 30.0 / 60);
}

// ---- fit and opening ----

TEST_F(AtSea, FitInWindowFitsTheWholeWidthOfALibraryChart) {
  struct Case {
    const char* chart;
    int width;
  } cases[] = {{"charts/noaa/SanDiego_2.KAP", 1200},
               {"charts/linz/NZ61401.KAP", 1600},
               // More than ten times the window's width: fitted below the smallest zoom.
               {"charts/linz/NZ61401.KAP", 1000}};
  int id = 10;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.chart);
    const QString path = test::realData(QString::fromLatin1(k.chart));
    if (!QFileInfo::exists(path)) GTEST_SKIP() << "real charts are not present";
    const QString name = QStringLiteral("Chart %1").arg(id);
    test::AddBareLibraryChart(*db, id++, name, path);
    // Off the middle to the east: centring the vessel must not push the west edge out.
    double lat = 0, lon = 0;
    QSize size;
    PixelPosition(path, 0.7, 0.5, lat, lon, &size);
    if (w) w->window->Unload();
    Open(name, lat, lon, k.width, 900);
    auto& c = shared().chart;
    ASSERT_TRUE(c.ChartBySdk);
    c.ZoomRequest = -1;
    win()->Timer2_Timer();
    EXPECT_NEAR(c.ZoomFactor * size.width(), VisibleWidth(), 1.0) << c.ZoomFactor;
    const SdkTileBlock& b = win()->tileBlock();
    EXPECT_EQ(b.firstCol, 1);
    EXPECT_EQ(b.shownCols, b.tilesAcross) << "every column of the chart is painted";
    const QRectF edges = ChartEdgesInView();
    EXPECT_NEAR(edges.left(), 0, 0.5) << "the west margin and neatline in view";
    EXPECT_NEAR(edges.right(), VisibleWidth(), 1.0) << "the east edge in view, nothing past it";
    EXPECT_EQ(win()->HScroll1()->maximum(), 0) << "nothing to scroll across";
    EXPECT_TRUE(test::VesselInView(*win()));
  }
}

// At any zoom the arrow keys scroll (and move the block) to each of the chart's own
// edges, and the edge then lies in view.
TEST_F(AtSea, AtEveryZoomBothEndsOfAWideLibraryChartCanBeScrolledTo) {
  const QString path = test::realData(QStringLiteral("charts/linz/NZ61401.KAP"));
  if (!QFileInfo::exists(path)) GTEST_SKIP() << "real charts are not present";
  test::AddBareLibraryChart(*db, 3, QStringLiteral("Tasman Bay"), path);
  double lat = 0, lon = 0;
  PixelPosition(path, 0.5, 0.5, lat, lon);
  Open(QStringLiteral("Tasman Bay"), lat, lon, 1000, 700);
  auto& c = shared().chart;
  ASSERT_TRUE(c.ChartBySdk) << messages.lastText().toStdString();
  const SdkTileBlock& b = win()->tileBlock();
  QScrollBar* h = win()->HScroll1();
  QScrollBar* v = win()->VScroll1();
  struct End {
    Qt::Key key;
    std::function<bool()> reached;                 // the scroll bar and the block at this end
    std::function<double(const QRectF&)> offView;  // how far the chart's edge lies beyond the view
  };
  const End ends[] = {
      {Qt::Key_Left, [&] { return h->value() == 0 && b.firstCol == 1; }, [](const QRectF& e) { return -e.left(); }},
      {Qt::Key_Right, [&] { return h->value() == h->maximum() && b.firstCol + b.shownCols - 1 == b.tilesAcross; },
       [&](const QRectF& e) { return e.right() - VisibleWidth(); }},
      {Qt::Key_Up, [&] { return v->value() == 0 && b.firstRow == 1; }, [](const QRectF& e) { return -e.top(); }},
      {Qt::Key_Down, [&] { return v->value() == v->maximum() && b.firstRow + b.shownRows - 1 == b.tilesDown; },
       [&](const QRectF& e) { return e.bottom() - VisibleHeight(); }},
  };
  for (const int zoom : {-1, 25, 50, 100}) {
    c.ZoomRequest = static_cast<int16_t>(zoom);
    win()->Timer2_Timer();
    for (const End& end : ends) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", key " << end.key);
      for (int presses = 0; !end.reached() && presses < 200; ++presses)
        QTest::keyClick(win()->chart(), end.key, Qt::ControlModifier);
      ASSERT_TRUE(end.reached());
      EXPECT_LE(end.offView(ChartEdgesInView()), 0.5) << "the edge lies beyond the reach of the scroll bar";
    }
  }
}

TEST_F(AtSea, APickedLibraryChartOpensAtTheVessel) {
  if (!SanDiego()) GTEST_SKIP() << "real charts are not present";
  double lat = 0, lon = 0;
  PixelPosition(kap, 0.7, 0.6, lat, lon);
  // Opened first on the sheet, then picked as the chart list does.
  Open(QString(), lat, lon);
  auto& c = shared().chart;
  c.ChartName = QStringLiteral("San Diego");
  c.RequestLoadChart = true;
  win()->Timer2_Timer();
  ASSERT_TRUE(c.ChartBySdk);
  EXPECT_FLOAT_EQ(c.ZoomFactor, 1.0f);
  EXPECT_GT(c.SdkOriginX, 0);
  EXPECT_GT(c.SdkOriginY, 0);
  ASSERT_TRUE(test::VesselInView(*win()));
  // Centred (the default), within the tile rounding of the block's edge.
  float x = 0, y = 0;
  LatLonToPicture(Measured(shared().nav).CurrentLat, Measured(shared().nav).CurrentLon, x, y);
  EXPECT_NEAR(x / kTpp - win()->HScroll1()->value(), win()->bg()->width() / 2.0, 40);
  EXPECT_NEAR(y / kTpp - win()->VScroll1()->value(), win()->bg()->height() / 2.0, 40);
}

// ---- clicks on a chart without reference points in its row ----

TEST_F(AtSea, AClickOnABareLibraryChartReportsItsPosition) {
  if (!SanDiego()) GTEST_SKIP() << "real charts are not present";
  double lat = 0, lon = 0;
  PixelPosition(kap, 0.5, 0.5, lat, lon);
  Open(QStringLiteral("San Diego"), lat, lon);
  ASSERT_TRUE(shared().chart.ChartBySdk);
  // A point well inside the view (the picture is scrolled to the vessel).
  const QPoint at(win()->HScroll1()->value() + 300, win()->VScroll1()->value() + 200);
  QTest::mouseMove(win()->chart(), at);
  QTest::mouseClick(win()->chart(), Qt::LeftButton, {}, at);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  const auto& c = shared().chart;
  ASSERT_TRUE(c.ChartClickPending);
  int32_t h = 0;
  const void* hdr = nullptr;
  sdk::ChartInfo info;
  ASSERT_GE(sdk::Open(kap, h, hdr, info), 0);
  double wantLat = 0, wantLon = 0;
  sdk::XYToLatLon(c.SdkOriginX + at.x(), c.SdkOriginY + at.y(), hdr, wantLat, wantLon);
  sdk::Close(h);
  EXPECT_NEAR(c.ChartClickLat, wantLat, 1e-5);
  EXPECT_NEAR(c.ChartClickLon, wantLon, 1e-5);
  EXPECT_NE(win()->findChild<QLabel*>(QStringLiteral("position"))->text(), QString());
}

// ---- a drawing under way ----

TEST_F(AtSea, ARouteUnderWayFollowsZoomPanAndChartChange) {
  if (!SanDiego()) GTEST_SKIP() << "real charts are not present";
  double lat = 0, lon = 0;
  PixelPosition(kap, 0.5, 0.5, lat, lon);
  Open(QStringLiteral("San Diego"), lat, lon);
  auto& c = shared().chart;
  std::vector<std::pair<float, float>> handed;
  win()->drawingHandOver = [&](bool) {
    for (int i = 0; i < c.ClickCount; ++i) handed.emplace_back(c.ClickLat[i], c.ClickLon[i]);
  };
  QWidget* chart = win()->chart();
  const auto click = [&](QPoint p) {
    QTest::mouseMove(chart, p);
    QTest::mouseClick(chart, Qt::LeftButton, {}, p);
    QTest::qWait(gpschart::kClickPauseMs + 50);
  };
  QTest::mouseMove(chart, {200, 200});
  QTest::keyPress(chart, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyClick(chart, Qt::Key_Return, Qt::AltModifier);
  QTest::keyRelease(chart, Qt::Key_Alt);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_TRUE(win()->tools.ToolRoute);
  click({350, 260});
  click({420, 380});
  QTest::mouseMove(chart, {500, 300});
  ASSERT_EQ(c.ClickCount, 3);
  const std::vector<float> lats(c.ClickLat.begin(), c.ClickLat.begin() + 3);
  const std::vector<float> lons(c.ClickLon.begin(), c.ClickLon.begin() + 3);

  // Every leg, and the rubber line's start, lie where the points' positions are now.
  const auto legsAtTheirPositions = [&](const char* after) {
    SCOPED_TRACE(after);
    const int F = win()->tools.FirstRubberLine;
    const auto& lines = win()->chart()->rlines;
    ASSERT_GT(static_cast<int>(lines.size()), F + 1);
    QPointF at[3];
    for (int i = 0; i < 3; ++i) {
      float x = 0, y = 0;
      LatLonToPicture(lats[i], lons[i], x, y);
      at[i] = QPointF(x, y);
    }
    for (int i = 1; i < 3; ++i) {
      const QLineF leg = lines[static_cast<size_t>(F - 1 + i)].line;
      EXPECT_NEAR(leg.p1().x(), at[i - 1].x(), 1) << "leg " << i;
      EXPECT_NEAR(leg.p1().y(), at[i - 1].y(), 1) << "leg " << i;
      EXPECT_NEAR(leg.p2().x(), at[i].x(), 1) << "leg " << i;
      EXPECT_NEAR(leg.p2().y(), at[i].y(), 1) << "leg " << i;
    }
    const QLineF rubber = lines[static_cast<size_t>(F - 1 + 3)].line;
    EXPECT_NEAR(rubber.p1().x(), at[2].x(), 1);
    EXPECT_NEAR(rubber.p1().y(), at[2].y(), 1);
  };
  c.ZoomRequest = 200;
  win()->Timer2_Timer();
  ASSERT_FLOAT_EQ(c.ZoomFactor, 2.0f);
  legsAtTheirPositions("zoom");
  win()->movebsb(QStringLiteral("R"));
  legsAtTheirPositions("edge pan");
  c.ChartName.clear();  // the track sheet
  c.RequestLoadChart = true;
  win()->Timer2_Timer();
  ASSERT_TRUE(c.TracksheetShown);
  legsAtTheirPositions("chart change");

  // Ended where the pointer was: the three points drawn and the pointer's.
  QTest::mouseMove(chart, {500, 300});
  QTest::keyClick(chart, Qt::Key_Return);
  QTest::qWait(gpschart::kClickPauseMs + 50);
  ASSERT_EQ(handed.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(handed[i].first, lats[i]);
    EXPECT_FLOAT_EQ(handed[i].second, lons[i]);
  }
}

// ---- the vessel and crosshair as chosen ----

TEST_F(AtSea, TheChosenVesselIconAndTheInvertedCrosshairAreUsed) {
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(QColor(200, 220, 255));
  const QString path = home.programFolder() + QStringLiteral("/harbour.png");
  ASSERT_TRUE(picture.save(path));
  const test::RefPoint p[3] = {
      {52.5, 4.5, 200, 150}, {52.5, 4.5 + 1 / 60.0, 300, 150}, {52.5 + 1 / 60.0, 4.5, 200, 50}};
  test::AddChart(*db, 7, QStringLiteral("Harbour"), path, false, 0, p, 100, 100);
  QImage icon(24, 24, QImage::Format_ARGB32);
  icon.fill(QColor(255, 0, 0));
  const QString iconPath = home.programFolder() + QStringLiteral("/boat.png");
  ASSERT_TRUE(icon.save(iconPath));
  auto& s = shared().settings;
  s.CursorSetting = -1;
  s.VesselIcon = iconPath;
  s.ShowCrosshairs = true;
  s.CrosshairInverse = true;
  s.CrosshairColor = 0x00ff00;
  Open(QStringLiteral("Harbour"), 52.5, 4.5);
  const auto& cur = win()->chart()->cur;
  EXPECT_TRUE(cur.visible);
  EXPECT_EQ(cur.picture.size(), QSize(24, 24));
  EXPECT_EQ(cur.picture.pixelColor(12, 12), QColor(255, 0, 0));
  EXPECT_EQ(cur.rect.width(), 24 * kTpp);

  // The crosshair inverts the chart under it: (200, 220, 255) shows as (55, 35, 0).
  QTest::mouseMove(win()->chart(), {60, 40});
  const QImage shown = win()->chart()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(20, 40), QColor(55, 35, 0));
  EXPECT_EQ(shown.pixelColor(60, 20), QColor(55, 35, 0));
  EXPECT_EQ(shown.pixelColor(20, 20), QColor(200, 220, 255));
  // Plain, it is drawn in its colour.
  win()->setCrosshair(QColor(0, 255, 0), false);
  EXPECT_EQ(win()->chart()->grab().toImage().pixelColor(20, 40), QColor(0, 255, 0));
  // An icon that cannot be read leaves the program's own vessel.
  win()->Unload();
  w.reset();
  s.VesselIcon = home.programFolder() + QStringLiteral("/missing.ico");
  Open(QStringLiteral("Harbour"), 52.5, 4.5);
  EXPECT_EQ(win()->chart()->cur.picture.size(), QSize(32, 32));
}

// ---- the whole chart for drawings of their own ----

TEST_F(AtSea, TheWholeTiledChartIsAllItsTilesBetweenItsHeadersCorners) {
  // 5 x 4 tiles of 600 pixels on Mercator, far larger than the block the window paints.
  const test::WdfFields f = NorthTiledChart(2);
  Open(QStringLiteral("North"), 50.05, 0.05, 500, 400);
  const auto whole = win()->wholeChart();
  ASSERT_TRUE(shared().chart.ChartIsMarvessa) << messages.lastText().toStdString();
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width, 3000);
  EXPECT_EQ(whole->height, 2400);
  double lat = 0, lon = 0;
  ASSERT_TRUE(whole->position(0, 0, lat, lon));
  EXPECT_NEAR(lat, 50.1, 1e-6);
  EXPECT_NEAR(lon, 0, 1e-9);
  ASSERT_TRUE(whole->position(3000, 2400, lat, lon));
  EXPECT_NEAR(lat, 50, 1e-6);
  EXPECT_NEAR(lon, 0.1, 1e-9);
  // At a tenth of its size every tile lies in its own place, the last row and column too.
  const QImage picture = whole->picture(QSize(300, 240));
  ASSERT_EQ(picture.size(), QSize(300, 240));
  for (int r = 1; r <= f.rows; ++r)
    for (int c = 1; c <= f.columns; ++c)
      EXPECT_EQ(picture.pixelColor(60 * c - 30, 60 * r - 30), test::TileColour(r, c)) << r << " " << c;
}

TEST_F(AtSea, TheWholePictureChartIsItsPictureAndALibraryChartAllItsTiles) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::yellow);
  const QString path = home.programFolder() + QStringLiteral("/harbour.png");
  ASSERT_TRUE(image.save(path));
  const test::RefPoint p[3] = {
      {52.5, 4.5, 200, 150}, {52.5, 4.5 + 1 / 60.0, 300, 150}, {52.5 + 1 / 60.0, 4.5, 200, 50}};
  test::AddChart(*db, 7, QStringLiteral("Harbour"), path, false, 0, p, 100, 100);
  Open(QStringLiteral("Harbour"), 52.5, 4.5, 500, 400);
  auto whole = win()->wholeChart();
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width, 400);
  double lat = 0, lon = 0;
  ASSERT_TRUE(whole->position(300, 150, lat, lon));
  EXPECT_NEAR(lon, 4.5 + 1 / 60.0, 1e-6);
  EXPECT_EQ(whole->picture(QSize(40, 30)).pixelColor(20, 15), QColor(Qt::yellow));

  // The track sheet is no chart.
  w->window->Unload();
  Open(QString(), 52.5, 4.5, 500, 400);
  EXPECT_FALSE(win()->wholeChart());

  if (!SanDiego()) GTEST_SKIP() << "real charts are not present";
  // The vessel near the chart's south-east corner: the window paints the last tiles.
  double vlat = 0, vlon = 0;
  QSize size;
  ASSERT_TRUE(test::ChartFractionPosition(kap, 0.97, 0.97, vlat, vlon, &size));
  w->window->Unload();
  Open(QStringLiteral("San Diego"), vlat, vlon, 500, 400);
  whole = win()->wholeChart();
  ASSERT_TRUE(shared().chart.ChartBySdk);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width, size.width());
  EXPECT_EQ(whole->height, size.height());
  ASSERT_TRUE(whole->position(size.width(), 0, lat, lon));
  double wantLat = 0, wantLon = 0;
  ASSERT_TRUE(test::ChartFractionPosition(kap, 1, 0, wantLat, wantLon));
  EXPECT_DOUBLE_EQ(lat, wantLat);
  EXPECT_DOUBLE_EQ(lon, wantLon);
  // At a quarter of its size, every patch of one colour the window shows lies in the
  // same place of the whole picture, up to the chart's own corner.
  const QImage picture = whole->picture(QSize(size.width() / 4, size.height() / 4));
  ASSERT_EQ(picture.size(), QSize(size.width() / 4, size.height() / 4));
  const QImage shown = win()->chart()->picture();
  const int originX = shared().chart.SdkOriginX, originY = shared().chart.SdkOriginY;
  ASSERT_GT(originX + shown.width(), size.width() - 256) << "the window paints the last column";
  ASSERT_GT(originY + shown.height(), size.height() - 256) << "the window paints the last row";
  int compared = 0, same = 0;
  for (int y = 8; y < shown.height() - 8; y += 16) {
    for (int x = 8; x < shown.width() - 8; x += 16) {
      if (originX + x >= size.width() - 8 || originY + y >= size.height() - 8) continue;
      bool uniform = true;
      for (int dy = -8; dy <= 8 && uniform; ++dy)
        for (int dx = -8; dx <= 8 && uniform; ++dx) uniform = shown.pixel(x + dx, y + dy) == shown.pixel(x, y);
      if (!uniform) continue;
      ++compared;
      same += picture.pixel((originX + x) / 4, (originY + y) / 4) == shown.pixel(x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(compared, 50);
  EXPECT_EQ(same, compared);
}

}  // namespace
}  // namespace bw
