// Arithmetic of the view: scroll-bar layout, keeping the vessel in view, the tile block
// of a library chart, the library chart's pixel scale, zoom limits and the chart kind.
#include <gtest/gtest.h>

#include "chartview/chartkind.h"
#include "chartview/chartlayout.h"
#include "chartview/keepinview.h"
#include "chartview/screenconvert.h"
#include "chartview/sdktiles.h"
#include "chartview/zoomsteps.h"
#include "store/state.h"

namespace bw {
namespace {

// Feeds fixed inputs to the chart view's calculations and compares the numbers that come back,
// without opening a window. Lengths on the screen are mostly passed in twips, 15 to a pixel, while
// scroll values and tile origins are in pixels, so many expected values include a division by 15.
// The scroll and tile functions change the struct they are given, so the order of calls on one
// object matters. The tracksheet test works through the shared state instead and resets it before
// and after.
TEST(ChartLayout, ScrollRangeLeavesRoomForTheOtherBar) {
  // 2000-pixel picture in a 600-pixel (9000 twips) viewport, rulers off.
  const ChartLayout l = ComputeChartLayout(9000, 6000, false, 2000 * 15, 100 * 15);
  ASSERT_TRUE(l.placed);
  // The range is the picture less the part in view beside the other bar: 600 - 17.6 = 582.4
  // pixels, and 2000 - 582.4 = 1417.6. The thickness comes off even though the vertical bar ends
  // up disabled.
  EXPECT_EQ(l.hscroll.max, 1418);         // 1417.6
  EXPECT_EQ(l.hscroll.largeChange, 582);  // 582.4
  EXPECT_TRUE(l.hscroll.enabled);
  EXPECT_EQ(l.vscroll.max, 0) << "the picture is lower than the view";
  EXPECT_FALSE(l.vscroll.enabled);
  EXPECT_EQ(l.bgLeft, 0);
  EXPECT_EQ(l.bgWidth, 9000);

  const ChartLayout r = ComputeChartLayout(9000, 6000, true, 100, 100);
  EXPECT_EQ(r.bgLeft, kRulerThickness);
  EXPECT_EQ(r.bgTop, kRulerThickness);
  EXPECT_EQ(r.bgWidth, 9000 - kRulerThickness);
  EXPECT_FALSE(r.hscroll.enabled);

  EXPECT_FALSE(ComputeChartLayout(0, 0, false, 100, 100).placed) << "a minimised main window";

  // A picture narrower than the viewport that still ends under the other bar scrolls out
  // from under it: 590 of 600 pixels, the bar 17.6 pixels thick.
  const ChartLayout under = ComputeChartLayout(9000, 6000, false, 590 * 15, 395 * 15);
  // Both sizes fit the bare 600 by 400 pixel viewport, so the bar's thickness alone makes the
  // range: 590 - 582.4 = 7.6 across and 395 - 382.4 = 12.6 down.
  EXPECT_EQ(under.hscroll.max, 8);  // 7.6
  EXPECT_TRUE(under.hscroll.enabled);
  EXPECT_EQ(under.vscroll.max, 13);  // 12.6
  EXPECT_TRUE(under.vscroll.enabled);
  EXPECT_EQ(VisiblePictureWidth(9000, false), 9000 - kScrollBarThickness);
  EXPECT_EQ(VisiblePictureWidth(9000, true), 9000 - kRulerThickness - kScrollBarThickness);
}

// Builds a view of 6000 by 4000 twips that scrolls only vertically. The scroll value counts
// pixels, so v = 100 puts the top of the view at 1500 twips of the picture.
ViewState View(int v, int vmax) {
  ViewState view;
  view.bgWidth = 6000;
  view.bgHeight = 4000;
  view.v = {v, vmax, true, true};
  view.h = {0, 0, false, false};
  return view;
}

TEST(KeepInView, VesselLeavingTheBandLandsWithTheChartAhead) {
  // Band 2500..4500 twips; the vessel at 5000.
  ViewState south = View(100, 1000);
  // The share 0.25 of 4000 twips is 1000, which sets the band and also the landing place.
  // Southward the vessel lands 1000 twips from the top, (5000 - 1000) / 15 = 266.7; northward
  // 3000, (5000 - 3000) / 15 = 133.3.
  KeepVesselInView(south, 3000, 5000, false, 0.25, 0, 180);
  EXPECT_EQ(south.v.value, 267) << "heading south: a quarter from the top";
  ViewState north = View(100, 1000);
  KeepVesselInView(north, 3000, 5000, false, 0.25, 0, 0);
  EXPECT_EQ(north.v.value, 133) << "heading north: three quarters from the top";

  ViewState edge = View(100, 1000);
  KeepVesselInView(edge, 3000, 4500, false, 0.25, 0, 180);
  EXPECT_EQ(edge.v.value, 100) << "on the band's edge nothing scrolls";
  // Reuses the view, which must still stand at 100 after the call before. One twip past the band
  // gives (4501 - 1000) / 15 = 233.4.
  KeepVesselInView(edge, 3000, 4501, false, 0.25, 0, 180);
  EXPECT_EQ(edge.v.value, 233) << "just outside it scrolls";
  // The band test the track tick asks before it scrolls agrees with it.
  EXPECT_TRUE(VesselInsideBand(View(100, 1000), 3000, 4500, 0.25));
  EXPECT_TRUE(VesselInsideBand(View(100, 1000), 3000, 2500, 0.25));
  EXPECT_FALSE(VesselInsideBand(View(100, 1000), 3000, 4501, 0.25));
  EXPECT_FALSE(VesselInsideBand(View(100, 1000), 3000, 2499, 0.25));

  ViewState low = View(100, 1000);
  // The wanted value is held within the bar's range: (10 - 1000) / 15 is negative and becomes 0,
  // and below, (50000 - 1000) / 15 is over 3000 and becomes the maximum, 120.
  KeepVesselInView(low, 3000, 10, false, 0.25, 0, 180);
  EXPECT_EQ(low.v.value, 0);
  ViewState high = View(100, 120);
  KeepVesselInView(high, 3000, 50000, false, 0.25, 0, 180);
  EXPECT_EQ(high.v.value, 120);

  ViewState centred = View(100, 1000);
  KeepVesselInView(centred, 3000, 5000, true, 0.25, 0, 0);
  EXPECT_EQ(centred.v.value, 200) << "(5000 - 2000) / 15";

  // The results fit the two angles being added and wrapped: 10 + 355 = 365, or 5 degrees, lies
  // east of north, while 355 alone would lie west of it.
  EXPECT_TRUE(ChartHeading(10, 355).north);
  EXPECT_TRUE(ChartHeading(10, 355).east);
  EXPECT_FALSE(ChartHeading(0, 200).north);
  EXPECT_FALSE(ChartHeading(0, 200).east);
}

SdkTileBlock Chart(int across, int down) {
  SdkTileBlock b;
  b.tileWidth = b.tileHeight = 100;
  b.tilesAcross = across;
  b.tilesDown = down;
  return b;
}

TEST(SdkTileBlock, FitsTheWindowAndStaysOnTheChart) {
  SdkTileBlock b = Chart(10, 10);
  // Half a tile is added to the window's size in tiles and the sum is rounded with halves to even,
  // so 3 + 0.5 gives 4 but 2 + 0.5 gives 2.
  ZoomTileBlock(b, 3 * 100 * 15, 2 * 100 * 15, 1.0);
  EXPECT_EQ(b.shownCols, 4) << "3.5 rounds to 4";
  EXPECT_EQ(b.shownRows, 2) << "2.5 rounds to 2";
  EXPECT_EQ(b.mosaicWidth, 400);

  PanTileBlock(b, "R", 0, 0, 1.0);
  EXPECT_EQ(b.firstCol, 1 + b.colStep);
  // Panning on stops at column 7, where columns 7 to 10 fill the block. The origin is counted in
  // chart pixels from the first tile: (7 - 1) * 100 = 600.
  for (int i = 0; i < 10; ++i) PanTileBlock(b, "R", 0, 0, 1.0);
  EXPECT_EQ(b.firstCol, 10 - 4 + 1) << "right edge";
  EXPECT_EQ(b.originX, 600);

  SdkTileBlock few = Chart(2, 2);
  // About 19 tiles would fit across this window, but the count is capped at the 2 the chart has.
  ZoomTileBlock(few, 1920 * 15, 1080 * 15, 1.0);
  EXPECT_EQ(few.shownCols, 2);
  PanTileBlock(few, "R", 0, 0, 1.0);
  EXPECT_EQ(few.firstCol, 1) << "fewer tiles than fit: always from column 1";

  SdkTileBlock centre = Chart(20, 20);
  ZoomTileBlock(centre, 4 * 100 * 15, 4 * 100 * 15, 1.0);
  // Starting at column 10, the block covers pixels 900 to 1300, so rounding the start up still
  // leaves 1050 inside.
  PanTileBlock(centre, "C", 1050 * 15, 1050 * 15, 1.0);
  EXPECT_EQ(centre.firstCol, 10) << "1050 / 100 - 4 / 2 + 1 = 9.5, halves to even";
  EXPECT_LE(centre.originX, 1050);
  EXPECT_GE(centre.originX + centre.shownCols * 100, 1050) << "the block holds the point it was centred on";

  // A chart of 950 pixels: its last tile holds 50 of them, and the picture ends there.
  SdkTileBlock edge = Chart(10, 10);
  edge.chartWidth = 950;
  edge.chartHeight = 1000;
  ZoomTileBlock(edge, 4 * 100 * 15, 4 * 100 * 15, 1.0);
  EXPECT_EQ(ShownBlockWidth(edge, 1.0), 400) << "the first columns: whole tiles";
  // The block stops at column 7 with its origin at 600, which leaves 950 - 600 = 350 pixels of
  // chart. The rows have not moved, so the height stays whole.
  for (int i = 0; i < 10; ++i) PanTileBlock(edge, "R", 0, 0, 1.0);
  EXPECT_EQ(ShownBlockWidth(edge, 1.0), 350) << "the last columns end at the chart's edge";
  EXPECT_EQ(ShownBlockHeight(edge, 1.0), 400);
  // At half size a tile is 50 pixels wide, and 400 / 50 + 0.5 = 8.5 rounds to 8 columns. The last
  // block starts at column 3, origin 200, so (950 - 200) * 0.5 = 375.
  ZoomTileBlock(edge, 4 * 100 * 15, 4 * 100 * 15, 0.5);
  PanTileBlock(edge, "R", 0, 0, 0.5);
  EXPECT_EQ(edge.shownCols, 8);
  EXPECT_EQ(ShownBlockWidth(edge, 0.5), 375) << "8 tiles of 50 pixels, the last one 25";
}

// Scaled tiles fill their block without a gap or an overlap, and the block is as wide as
// the tiles scaled as a whole: 256-pixel tiles at zooms whose tile width is no whole pixel.
TEST(SdkTileBlock, ScaledTilesMeetAndFillTheBlock) {
  for (const double zoom : {0.0832, 0.31, 0.3146, 0.45, 0.33, 1.11, 2.0}) {
    SdkTileBlock b;
    b.tileWidth = b.tileHeight = 256;
    b.tilesAcross = b.tilesDown = 40;
    ZoomTileBlock(b, 1600 * 15, 1000 * 15, zoom);
    int end = 0;
    for (int k = 0; k < b.shownCols; ++k) {
      // Each start is rounded from its own exact position, so errors do not add up along the row.
      // At 0.31 a tile is 79.36 pixels: the starts are 0, 79, 159 and 238, and the lengths 79, 80
      // and 79.
      const TileSpan s = TileSpanAt(k, zoom * 256);
      EXPECT_EQ(s.start, end) << "tile " << k << " at " << zoom;
      EXPECT_NEAR(s.start, k * 256 * zoom, 0.5) << "tile " << k << " at " << zoom;
      end = s.start + s.length;
    }
    EXPECT_EQ(end, b.mosaicWidth) << zoom;
  }
}

TEST(ScreenConversion, LibraryChartPixelsAtZoomAndOrigin) {
  // The origin is in unscaled chart pixels and comes off before zooming: (700 - 600) * 0.5 * 15 =
  // 750. The second call is the exact inverse.
  EXPECT_DOUBLE_EQ(SdkPixelToTwips(700, 600, 0.5), 750);
  EXPECT_DOUBLE_EQ(SdkTwipsToPixel(750, 600, 0.5), 700);
}

TEST(ScreenConversion, TracksheetCentresTheVessel) {
  resetShared();
  auto& c = shared().chart;
  c.ChartCal.mercator = -1;
  c.ChartCal.latitude1 = 52.5;
  c.ChartCal.longitude1 = 4.5;
  c.ChartCal.x1 = 9000;
  c.ChartCal.y1 = 6000;
  c.ChartCal.milelat = c.ChartCal.milelon = 53 * 15;
  float x = 0, y = 0;
  LatLonToScreen(52.5f, 4.5f, x, y);
  EXPECT_NEAR(x, 9000, 0.5);
  EXPECT_NEAR(y, 6000, 0.5);
  LatLonToScreen(52.5f, 4.5f + 1 / 60.0f, x, y);
  EXPECT_NEAR(x, 9000 + 53 * 15, 1) << "53 pixels to a minute";
  // The same position gave 9000 a moment ago; without a calibration the answer is a negative
  // coordinate, off the picture.
  c.CalibrationOk = false;
  LatLonToScreen(52.5f, 4.5f, x, y);
  EXPECT_LT(x, 0) << "an uncalibrated chart places nothing on the picture";
  resetShared();
}

TEST(Zoom, KeysStepByAQuarterWithinLimits) {
  EXPECT_EQ(ZoomPercentStep(1.0f, +25), 125);
  EXPECT_EQ(ZoomPercentStep(1.0f, -25), 75);
  // 25 - 25 = 0 and 24 - 25 = -1 are both raised to the least zoom, because a request of 0 has a
  // meaning of its own.
  EXPECT_EQ(ZoomPercentStep(0.25f, -25), kSmallestZoomPercent) << "never the fit request, never below the least";
  EXPECT_EQ(ZoomPercentStep(0.24f, -25), kSmallestZoomPercent);
  EXPECT_EQ(ZoomPercentStep(8.0f, +25), kLargestZoomPercent);
  EXPECT_FLOAT_EQ(ZoomFactorOfRequest(250), 2.5f);
  EXPECT_FLOAT_EQ(ZoomFactorOfRequest(-30), kSmallestZoomPercent / 100.0f);
}

TEST(ChartKind, FromThePathAndTheRow) {
  // The rows pin down what decides: the file's own extension and not a folder called CHARTS.JPG,
  // in either letter case, and the bsb flag ahead of the extension, since scan.BMP changes kind
  // with it.
  struct Case {
    const char* path;
    bool bsb;
    ChartKind kind;
  } cases[] = {
      {R"(C:\CHARTS.JPG\NORTH.KAP)", false, ChartKind::Sdk},     {R"(C:\charts\scan.BMP)", true, ChartKind::Sdk},
      {R"(C:\charts\scan.bmp)", false, ChartKind::Picture},      {"/charts/harbour.jpg", false, ChartKind::Picture},
      {R"(C:\charts\x\CHARTHDR\NZ.HDR)", false, ChartKind::Sdk}, {R"(C:\charts\north.wdf)", false, ChartKind::Marvessa},
      {R"(C:\charts\scan.TIF)", false, ChartKind::ImageBox},     {"/charts/scan.png", false, ChartKind::ImageBox},
  };
  for (const auto& k : cases) EXPECT_EQ(DecideChartKind(k.path, k.bsb), k.kind) << k.path;
}

TEST(ChartKind, MissingFileMessageNamesARemovableDrive) {
  const QString first = QStringLiteral("Loading bitmap failed : ");
  EXPECT_EQ(MissingChartFileMessage(R"(E:\n.bmp)"),
            first + R"(E:\n.bmp)" +
                "\rIf the bitmap is on removable drive (i.e. floppydisk or CD-ROM), then please insert the disc "
                "containing this bitmap E:");
  EXPECT_EQ(MissingChartFileMessage(R"(C:\n.bmp)"), first + R"(C:\n.bmp)");
  EXPECT_EQ(MissingChartFileMessage("/charts/n.bmp"), first + "/charts/n.bmp");
  EXPECT_TRUE(MissingChartFileMessage(R"(c:\n.bmp)").endsWith(" c:")) << "lower-case c: counts as another drive";
  // The path is built from the folder, the subfolder HS, the last part of the chart's path, then
  // "m", the number, NN and a fixed ending.
  EXPECT_EQ(TidoraChartPath(R"(D:\waves\)", "HS", R"(C:\x\north)", 4, "NN"), R"(D:\waves\HS\northm4NN_lrg.gif)");
}

}  // namespace
}  // namespace bw
