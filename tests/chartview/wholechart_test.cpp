// The whole chart the chart window hands to drawings of their own: every kind of chart as
// one picture of all of it, with the chart's own conversion, whatever block is shown.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTimer>

#include "chartview/chartpicture.h"
#include "chartview/wholechart.h"
#include "chartwindow_support.h"
#include "librarychart_support.h"
#include "marvessa_builder.h"
#include "platform/ui/messagebox.h"

namespace bw {
namespace {

class WholeChartOf : public ::testing::Test {
 protected:
  WholeChartOf() {
    resetShared();
    test::ChartSettings();
    test::UseBuiltLibraries();
    db = test::ChartDatabase(home.programFolder());
    shared().db.MainDb = db;
  }
  ~WholeChartOf() override {
    if (w) w->window->Unload();
    w.reset();
    chartlibs::reset();
    resetShared();
  }
  std::optional<WholeChart> open(const QString& chart, double lat, double lon) {
    shared().chart.ChartName = chart;
    shared().nav.CurrentLat = static_cast<float>(lat);
    shared().nav.CurrentLon = static_cast<float>(lon);
    w = std::make_unique<test::ChartWindow>(500, 400);
    w->window->Load();
    w->window->Timer1()->stop();
    w->window->Timer2()->stop();
    return w->window->wholeChart();
  }

  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  std::shared_ptr<jet::Database> db;
  std::unique_ptr<test::ChartWindow> w;
};

TEST_F(WholeChartOf, ATiledChartIsAllItsTilesBetweenItsHeadersCorners) {
  // 5 x 4 tiles of 600 pixels on Mercator, far larger than the block the window paints.
  test::WdfFields f;
  f.projection = 2;
  f.north = 50.1, f.south = 50, f.east = 0.1, f.west = 0;
  const QString header = home.programFolder() + QStringLiteral("/north.wdf");
  test::WriteBytes(header, test::WdfHeaderBytes(f));
  test::WriteTiles(home.programFolder(), QStringLiteral("north"), f.rows, f.columns, 16);
  const test::RefPoint p[3] = {{50.1, 0, 0, 0}, {50.1, 0.1, 3000, 0}, {50, 0, 0, 2400}};
  test::AddChart(*db, 9, QStringLiteral("North"), header, false, 0, p);
  const auto whole = open(QStringLiteral("North"), 50.05, 0.05);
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

TEST_F(WholeChartOf, APictureChartIsItsPictureAndALibraryChartAllItsTiles) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::yellow);
  const QString path = home.programFolder() + QStringLiteral("/harbour.png");
  ASSERT_TRUE(image.save(path));
  const test::RefPoint p[3] = {{52.5, 4.5, 200, 150}, {52.5, 4.5 + 1 / 60.0, 300, 150}, {52.5 + 1 / 60.0, 4.5, 200, 50}};
  test::AddChart(*db, 7, QStringLiteral("Harbour"), path, false, 0, p, 100, 100);
  auto whole = open(QStringLiteral("Harbour"), 52.5, 4.5);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width, 400);
  double lat = 0, lon = 0;
  ASSERT_TRUE(whole->position(300, 150, lat, lon));
  EXPECT_NEAR(lon, 4.5 + 1 / 60.0, 1e-6);
  EXPECT_EQ(whole->picture(QSize(40, 30)).pixelColor(20, 15), QColor(Qt::yellow));

  // The track sheet is no chart.
  EXPECT_FALSE(open(QString(), 52.5, 4.5));

  const QString kap = test::realData(QStringLiteral("charts/noaa/SanDiego_2.KAP"));
  if (!QFileInfo::exists(kap)) GTEST_SKIP() << "real charts are not present";
  test::AddBareLibraryChart(*db, 3, QStringLiteral("San Diego"), kap);
  // The vessel near the chart's south-east corner: the window paints the last tiles.
  double vlat = 0, vlon = 0;
  QSize size;
  ASSERT_TRUE(test::ChartFractionPosition(kap, 0.97, 0.97, vlat, vlon, &size));
  whole = open(QStringLiteral("San Diego"), vlat, vlon);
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
  const QImage shown = w->window->chart()->picture();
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
