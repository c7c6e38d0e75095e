// The tile block of a Marvessa chart and its drawing into the chart picture.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "chartview/chartpicture.h"
#include "chartview/marvessachart.h"
#include "chartview/wdftilerange.h"
#include "marvessa_builder.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"

namespace bw {
namespace {

using test::TileColour;
using test::WdfFields;

// A linear chart with one degree per tile each way, the top-left tile at 54 N, 0 E.
WdfHeader Header(int columns, int rows, int tile) {
  WdfHeader h;
  h.Projection = 1;
  h.TileWidth = h.TileHeight = static_cast<int16_t>(tile);
  h.TileColumnsChar = static_cast<uint8_t>(64 + columns);
  h.TileRowsChar = static_cast<uint8_t>(64 + rows);
  h.ImageWidth = columns * tile;
  h.ImageHeight = rows * tile;
  h.NorthLat = 54;
  h.SouthLat = 54 - rows;
  h.WestLon = 0;
  h.EastLon = columns;
  h.TileType = 1;
  return h;
}

// The centre of tile (row, column) as a position on such a chart.
double LatOfRow(int row) { return 54.5 - row; }
double LonOfColumn(int column) { return column - 0.5; }

struct Span {
  int first, last;
};
void ExpectBlock(const std::optional<WdfTileBlock>& b, Span columns, Span rows) {
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->FirstTileColumn, columns.first);
  EXPECT_EQ(b->LastTileColumn, columns.last);
  EXPECT_EQ(b->FirstTileRow, rows.first);
  EXPECT_EQ(b->LastTileRow, rows.last);
}

TEST(MarvessaTileRange, TheSpanFollowsTheTileSize) {
  struct Case {
    int tileWidth, tileHeight, span;
  };
  const Case cases[] = {
      {1000, 1000, 1},  // m = 2, raised to 3
      {501, 501, 1},    // m = 3
      {500, 500, 2},    // m = 4: 1.5 rounds to 2
      {400, 400, 2},    // m = 5
      {300, 300, 2},    // m = 6: 2.5 rounds to 2
      {250, 250, 4},    // m = 8: 3.5 rounds to 4
      {200, 200, 4},    // m = 10: 4.5 rounds to 4
      {2000, 200, 4},   // the larger count of the two
      {0, 200, 0},      // no size, no span
      {200, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WdfTileSpan(2000, 2000, c.tileWidth, c.tileHeight), c.span) << c.tileWidth << "x" << c.tileHeight;
  }
}

TEST(MarvessaTileRange, TheBlockIsCentredAndMovedInwardsAtTheEdges) {
  const WdfHeader nine = Header(9, 9, 1000);
  // Zoom 1, tiles of 1000: h 1, three by three around the position's tile.
  const auto b = WdfTileRange(nine, LatOfRow(5), LonOfColumn(5), 2000, 2000, 1.0);
  ExpectBlock(b, {4, 6}, {4, 6});
  EXPECT_EQ(b->TileOriginX, 3000);
  EXPECT_EQ(b->TileOriginY, 3000);
  EXPECT_EQ(b->BlockWidth, 3000);
  EXPECT_EQ(b->BlockHeight, 3000);
  // Zoom 0.5: h 2, five by five.
  ExpectBlock(WdfTileRange(nine, LatOfRow(5), LonOfColumn(5), 2000, 2000, 2.0), {3, 7}, {3, 7});
  // Zoom 4 of the same tiles: h rounds to 0, the position's tile alone.
  ExpectBlock(WdfTileRange(nine, LatOfRow(5), LonOfColumn(5), 2000, 2000, 0.25), {5, 5}, {5, 5});

  // West of and above the chart: the block starts at tile 1 and keeps its size.
  ExpectBlock(WdfTileRange(nine, 70, -8, 2000, 2000, 1.0), {1, 3}, {1, 3});
  ExpectBlock(WdfTileRange(nine, LatOfRow(1), LonOfColumn(1), 2000, 2000, 2.0), {1, 5}, {1, 5});
  // East of and below it: it ends at the last tile.
  ExpectBlock(WdfTileRange(nine, 20, 40, 2000, 2000, 1.0), {7, 9}, {7, 9});

  // The last of 5 columns with h 2: shortened, then moved back, columns 2 to 5.
  const WdfHeader five = Header(5, 5, 1000);
  ExpectBlock(WdfTileRange(five, LatOfRow(5), LonOfColumn(5), 2000, 2000, 2.0), {2, 5}, {2, 5});

  // A chart of one tile shows that tile wherever the position is.
  const WdfHeader one = Header(1, 1, 1000);
  for (double lat : {-80.0, LatOfRow(1), 80.0}) {
    ExpectBlock(WdfTileRange(one, lat, 0.5, 2000, 2000, 2.0), {1, 1}, {1, 1});
  }
}

TEST(MarvessaTileRange, ExtremeZoomAndPositionsStayInsideTheChart) {
  const WdfHeader nine = Header(9, 7, 1000);
  // A tiny zoom shows the whole chart rather than overflowing.
  ExpectBlock(WdfTileRange(nine, LatOfRow(4), LonOfColumn(4), 2000, 2000, 1e12), {1, 9}, {1, 7});
  // A position the projection cannot place lands in the first tile.
  ExpectBlock(WdfTileRange(nine, std::nan(""), std::nan(""), 2000, 2000, 1.0), {1, 3}, {1, 3});
  // A longitude past any turn is taken round as any other: a block of the chart's own.
  const auto far = WdfTileRange(nine, 0, 1e300, 2000, 2000, 1.0);
  ASSERT_TRUE(far.has_value());
  EXPECT_TRUE((far->FirstTileColumn == 1 && far->LastTileColumn == 3) ||
              (far->FirstTileColumn == 7 && far->LastTileColumn == 9));
  EXPECT_EQ(far->FirstTileRow, 5);
  EXPECT_EQ(far->LastTileRow, 7);
}

TEST(MarvessaTileRange, NoBlockWithoutTileSizeOrTiles) {
  WdfHeader h = Header(5, 5, 1000);
  h.TileWidth = 0;
  EXPECT_FALSE(WdfTileRange(h, 52, 2, 2000, 2000, 1.0));
  h = Header(5, 5, 1000);
  h.TileHeight = 0;
  EXPECT_FALSE(WdfTileRange(h, 52, 2, 2000, 2000, 1.0));
  h = Header(5, 5, 1000);
  h.TileColumnsChar = 64;  // no columns
  EXPECT_FALSE(WdfTileRange(h, 52, 2, 2000, 2000, 1.0));
  h = Header(5, 5, 1000);
  h.TileRowsChar = 0;  // -64 rows
  EXPECT_FALSE(WdfTileRange(h, 52, 2, 2000, 2000, 1.0));
}

// ---------------------------------------------------------------------------------------
// Drawing

// A chart of 5 x 4 tiles of 600 pixels (one degree each, top-left at 54 N, 0 E) in a
// folder of its own; each tile is a solid colour of its own.
class MarvessaDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    shared().chart.ZoomFactor = 1.0f;
    path = dir.filePath(QStringLiteral("north.wdf"));
  }
  void TearDown() override { shared().chart.ZoomFactor = 1.0f; }

  void Write(const WdfFields& f = WdfFields{}, const std::set<std::pair<int, int>>& skip = {}) {
    test::WriteBytes(path, test::WdfHeaderBytes(f));
    test::WriteTiles(dir.path(), QStringLiteral("north"), f.rows, f.columns, 16, skip);
  }
  // The colour at the centre of the n-th shown tile (from 0) of a block whose tiles are
  // `shown` pixels.
  QColor ShownAt(int i, int j, int shown) const {
    return chart.picture().pixelColor(j * shown + shown / 2, i * shown + shown / 2);
  }

  QTemporaryDir dir;
  QString path;
  ChartPicture chart;
  MarvessaChart m;
};

TEST_F(MarvessaDrawing, PaintsTheBlockAroundThePositionAtZoom1) {
  Write();
  ui::ScopedRecordingSink sink;
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(3), LonOfColumn(3)));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(m.lastPaintComplete());
  EXPECT_EQ(m.MarvessaZoomDivisor(), 1.0);
  const auto& b = m.block();
  EXPECT_EQ(b.FirstTileColumn, 2);
  EXPECT_EQ(b.LastTileColumn, 4);
  EXPECT_EQ(b.FirstTileRow, 2);
  EXPECT_EQ(b.LastTileRow, 4);
  EXPECT_EQ(m.TileOriginX(), 600);
  EXPECT_EQ(m.TileOriginY(), 600);
  EXPECT_EQ(m.TileOriginTwipsX(), 9000);
  EXPECT_EQ(m.TileOriginTwipsY(), 9000);
  EXPECT_EQ(chart.picture().size(), QSize(1800, 1800));
  EXPECT_DOUBLE_EQ(chart.widthTwips(), 27000);
  EXPECT_DOUBLE_EQ(chart.heightTwips(), 27000);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(ShownAt(i, j, 600), TileColour(2 + i, 2 + j)) << i << "," << j;
  }
  EXPECT_EQ(m.header().TileColumns(), 5);
}

TEST_F(MarvessaDrawing, Zoom2PaintsEachTileTwiceItsSize) {
  Write();
  shared().chart.ZoomFactor = 2.0f;
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(3), LonOfColumn(3)));
  EXPECT_EQ(m.MarvessaZoomDivisor(), 0.5);
  // h rounds to 0 at this zoom: the position's tile alone, twice its size.
  EXPECT_EQ(m.block().FirstTileColumn, 3);
  EXPECT_EQ(m.block().LastTileColumn, 3);
  EXPECT_EQ(chart.picture().size(), QSize(1200, 1200));
  EXPECT_EQ(ShownAt(0, 0, 1200), TileColour(3, 3));
  EXPECT_EQ(chart.picture().pixelColor(1199, 1199), TileColour(3, 3));
  // The origin is left at the drawing's zoom.
  EXPECT_EQ(m.TileOriginX(), 2400);
  EXPECT_EQ(m.TileOriginTwipsX(), 36000);
}

TEST_F(MarvessaDrawing, ZoomingOutShowsMoreTilesSmaller) {
  Write();
  shared().chart.ZoomFactor = 0.5f;
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(3), LonOfColumn(3)));
  // h 2: every column, and the rows moved back to end at the last.
  EXPECT_EQ(m.block().FirstTileColumn, 1);
  EXPECT_EQ(m.block().LastTileColumn, 5);
  EXPECT_EQ(m.block().FirstTileRow, 1);
  EXPECT_EQ(m.block().LastTileRow, 4);
  EXPECT_EQ(chart.picture().size(), QSize(1500, 1200));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 5; ++j) EXPECT_EQ(ShownAt(i, j, 300), TileColour(1 + i, 1 + j)) << i << "," << j;
  }
  EXPECT_EQ(m.TileOriginTwipsX(), 0);
}

TEST_F(MarvessaDrawing, AMissingTileStopsThePaintingQuietly) {
  Write(WdfFields{}, {{3, 3}});
  ui::ScopedRecordingSink sink;
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(3), LonOfColumn(3)));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(m.lastPaintComplete());
  // Row 2 and the first tile of row 3 are painted; from the missing tile on all is blank.
  for (int j = 0; j < 3; ++j) EXPECT_EQ(ShownAt(0, j, 600), TileColour(2, 2 + j));
  EXPECT_EQ(ShownAt(1, 0, 600), TileColour(3, 2));
  EXPECT_EQ(ShownAt(1, 1, 600), QColor(Qt::white));
  EXPECT_EQ(ShownAt(1, 2, 600), QColor(Qt::white));
  for (int j = 0; j < 3; ++j) EXPECT_EQ(ShownAt(2, j, 600), QColor(Qt::white));
  EXPECT_EQ(chart.picture().size(), QSize(1800, 1800));
}

TEST_F(MarvessaDrawing, TilesAreFoundWhateverTheCaseOfTheirNames) {
  WdfFields f;
  f.columns = 2, f.rows = 2, f.imageWidth = 1200, f.imageHeight = 1200, f.south = 52, f.east = 2;
  test::WriteBytes(dir.filePath(QStringLiteral("NORTH.WDF")), test::WdfHeaderBytes(f));
  test::WriteTiles(dir.path(), QStringLiteral("north"), 2, 2, 16);
  QFile::rename(dir.filePath(QStringLiteral("north_BA.bmp")), dir.filePath(QStringLiteral("NORTH_ba.BMP")));
  ASSERT_FALSE(m.Draw(chart, dir.filePath(QStringLiteral("NORTH.WDF")), LatOfRow(1), LonOfColumn(1)));
  EXPECT_TRUE(m.lastPaintComplete());
  EXPECT_EQ(ShownAt(1, 0, 600), TileColour(2, 1));
}

TEST_F(MarvessaDrawing, AHeaderNameWithoutADotTakesItsWholeNameAsTheStem) {
  // Recognised by a folder named like a chart file.
  QDir(dir.path()).mkdir(QStringLiteral("set.wdf"));
  const QString folder = dir.filePath(QStringLiteral("set.wdf"));
  WdfFields f;
  test::WriteBytes(folder + QStringLiteral("/north"), test::WdfHeaderBytes(f));
  test::WriteTiles(folder, QStringLiteral("north"), f.rows, f.columns, 16);
  ASSERT_FALSE(m.Draw(chart, folder + QStringLiteral("/north"), LatOfRow(2), LonOfColumn(2)));
  EXPECT_TRUE(m.lastPaintComplete());
  EXPECT_EQ(ShownAt(0, 0, 600), TileColour(1, 1));
}

TEST_F(MarvessaDrawing, AnUnknownTileTypeLeavesTheBlockBlank) {
  WdfFields f;
  f.tileType = 9;
  Write(f);
  ui::ScopedRecordingSink sink;
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(2), LonOfColumn(2)));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(m.lastPaintComplete());
  EXPECT_EQ(chart.picture().size(), QSize(1800, 1800));
  EXPECT_EQ(ShownAt(1, 1, 600), QColor(Qt::white));
}

TEST_F(MarvessaDrawing, RefusedChartsAreNeverDrawn) {
  // A good drawing first: a refused one must leave it on screen untouched.
  Write();
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(3), LonOfColumn(3)));
  const QImage shown = chart.picture();
  const WdfTileBlock block = m.block();

  struct Case {
    const char* name;
    std::function<QByteArray()> header;
    long number;  // 0: the header's own message was shown
  };
  const auto with = [](std::function<void(WdfFields&)> change) {
    return [change] {
      WdfFields f;
      change(f);
      return test::WdfHeaderBytes(f);
    };
  };
  const Case cases[] = {
      {"damaged",
       [] {
         QByteArray b = test::WdfHeaderBytes(WdfFields{});
         b[270] = static_cast<char>(b[270] ^ 1);
         return b;
       },
       0},
      {"short", [] { return test::WdfHeaderBytes(WdfFields{}).left(300); }, 0},
      {"equal bounds", with([](WdfFields& f) { f.east = f.west; }), 0},
      {"no image size", with([](WdfFields& f) { f.imageHeight = 0; }), 0},
      // These pass the check byte, but the drawing could not count or step by their tiles.
      {"tile width 0", with([](WdfFields& f) { f.tileWidth = 0; }), 0},
      {"tile height 0", with([](WdfFields& f) { f.tileHeight = 0; }), 0},
      {"negative tile width", with([](WdfFields& f) { f.tileWidth = -600; }), 0},
      {"no tile columns", with([](WdfFields& f) { f.columns = 0; }), 0},
      {"no tile rows", with([](WdfFields& f) { f.rows = 0; }), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString other = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".wdf"));
    test::WriteBytes(other, c.header());
    ui::ScopedRecordingSink sink;
    const auto failure = m.Draw(chart, other, LatOfRow(2), LonOfColumn(2));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number, c.number);
    if (c.number == 0) {
      ASSERT_EQ(sink.messages.size(), 1u);
      EXPECT_EQ(sink.messages[0].text, QStringLiteral("Fehler in File: ") + other);
    } else {
      EXPECT_TRUE(sink.messages.empty());
    }
    EXPECT_EQ(chart.picture(), shown);
    EXPECT_EQ(m.block().FirstTileColumn, block.FirstTileColumn);
    EXPECT_EQ(m.header().TileWidth, 600);
  }

  // A missing header file as well.
  ui::ScopedRecordingSink sink;
  const auto failure = m.Draw(chart, dir.filePath(QStringLiteral("gone.wdf")), 52, 2);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number, 0);
  EXPECT_EQ(sink.messages.size(), 1u);
}

// A chart 179.6° E to 179.6° W in 20 x 2 tiles of 500 pixels (0.04° each way across),
// 16.5° S to 16.9° S, its east edge written either way, each projection, the vessel on
// either side of 180°: the block is the one around the vessel's tile, and that tile is
// painted under the vessel.
TEST_F(MarvessaDrawing, AChartAcross180ShowsTheTilesAroundTheVessel) {
  struct Vessel {
    const char* name;
    double lon;
    int x;       // chart-image pixel: 0.1° and 0.5° east of the west edge, of 0.8°
    int column;  // the tile that holds it
  };
  const Vessel vessels[] = {{"179 42 E", 179.7, 1250, 3}, {"179 54 W", -179.9, 6250, 13}};
  const double lat = -16.75;
  for (int projection : {1, 2}) {
    for (double east : {-179.6, 180.4}) {
      for (const Vessel& v : vessels) {
        SCOPED_TRACE(testing::Message() << "projection " << projection << ", east " << east << ", " << v.name);
        WdfFields f;
        f.projection = static_cast<int16_t>(projection);
        f.imageWidth = 10000, f.imageHeight = 1000, f.tileWidth = 500, f.tileHeight = 500;
        f.columns = 20, f.rows = 2;
        f.north = -16.5, f.south = -16.9, f.west = 179.6, f.east = east;
        Write(f);
        ui::ScopedRecordingSink sink;
        ASSERT_FALSE(m.Draw(chart, path, lat, v.lon));
        EXPECT_TRUE(sink.messages.empty());
        // Tiles of 500 pixels: two on each side of the vessel's tile, moved in at the edges.
        const auto& b = m.block();
        EXPECT_EQ(b.FirstTileColumn, std::max(1, v.column - 2));
        EXPECT_EQ(b.LastTileColumn, std::max(1, v.column - 2) + 4);
        EXPECT_EQ(b.FirstTileRow, 1);
        EXPECT_EQ(b.LastTileRow, 2);
        // 16.75° S lies 0.625 of the way down linearly, about 0.624 on Mercator: row 2.
        EXPECT_EQ(chart.picture().pixelColor(v.x - m.TileOriginX(), 625 - m.TileOriginY()), TileColour(2, v.column));
      }
    }
  }
}

TEST_F(MarvessaDrawing, RedrawReportsAFailureTheUserHasNotSeen) {
  // A block too large to paint, with no good drawing to fall back to.
  WdfFields f;
  f.columns = 2, f.rows = 2, f.tileWidth = 9000, f.tileHeight = 9000;
  f.imageWidth = 18000, f.imageHeight = 18000, f.south = 52, f.east = 2;
  Write(f);
  ui::ScopedRecordingSink sink;
  EXPECT_FALSE(m.Redraw(chart, path, 53, 1));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("Out of memory"))) << sink.messages[0].text.toStdString();

  // A header refused for tiles without a size has said so itself, once.
  f = WdfFields{};
  f.tileWidth = 0;
  Write(f);
  sink.messages.clear();
  EXPECT_FALSE(m.Redraw(chart, path, 52, 2));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, QStringLiteral("Fehler in File: ") + path);
}

// A block too large to paint is tried once more at the zoom of the last good drawing.
TEST_F(MarvessaDrawing, ATooLargePictureFallsBackOnceToTheLastGoodZoom) {
  // Two by two tiles of 9000 pixels (the files themselves are small: they are stretched).
  WdfFields f;
  f.columns = 2, f.rows = 2, f.tileWidth = 9000, f.tileHeight = 9000;
  f.imageWidth = 18000, f.imageHeight = 18000, f.south = 52, f.east = 2;
  Write(f);

  // Nothing drawn yet: no zoom to fall back to, the failure is reported at once.
  {
    MarvessaChart fresh;
    ASSERT_TRUE(fresh.Draw(chart, path, LatOfRow(1), LonOfColumn(1)).has_value());
    EXPECT_EQ(shared().chart.ZoomFactor, 1.0f);
    EXPECT_EQ(fresh.MarvessaZoomDivisor(), 0.0);
  }

  shared().chart.ZoomFactor = 0.125f;
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(1), LonOfColumn(1)));
  EXPECT_EQ(chart.picture().size(), QSize(2250, 2250));

  // 18000 x 18000 pixels at zoom 1 is too large: drawn again at 1/8.
  shared().chart.ZoomFactor = 1.0f;
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(2), LonOfColumn(2)));
  EXPECT_EQ(shared().chart.ZoomFactor, 0.125f);
  EXPECT_EQ(m.MarvessaZoomDivisor(), 8.0);
  EXPECT_EQ(chart.picture().size(), QSize(2250, 2250));
  EXPECT_EQ(ShownAt(1, 1, 1125), TileColour(2, 2));
}

TEST_F(MarvessaDrawing, AFallbackThatFailsAsWellEndsTheDrawing) {
  // The last good drawing was of a small chart at zoom 1.
  Write();
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(3), LonOfColumn(3)));
  const QImage shown = chart.picture();

  WdfFields big;
  big.columns = 2, big.rows = 2, big.tileWidth = 9000, big.tileHeight = 9000;
  big.imageWidth = 18000, big.imageHeight = 18000, big.south = 52, big.east = 2;
  const QString other = dir.filePath(QStringLiteral("big.wdf"));
  test::WriteBytes(other, test::WdfHeaderBytes(big));
  shared().chart.ZoomFactor = 0.5f;  // 9000 x 9000 pixels: too large, and so is zoom 1
  const auto failure = m.Draw(chart, other, LatOfRow(1), LonOfColumn(1));
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->number, 0);
  EXPECT_EQ(shared().chart.ZoomFactor, 1.0f);  // the zoom of what is still shown
  EXPECT_EQ(chart.picture(), shown);
  EXPECT_EQ(m.header().TileWidth, 600);
}

TEST_F(MarvessaDrawing, EdgeClicksAndRetilingFollowTheShownBlock) {
  Write();                                                         // 5 columns, 4 rows
  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(3), LonOfColumn(3)));  // columns 2..4, rows 2..4
  EXPECT_FALSE(m.AtChartEdge(QStringLiteral("N")));
  EXPECT_FALSE(m.AtChartEdge(QStringLiteral("E")));
  EXPECT_TRUE(m.AtChartEdge(QStringLiteral("S")));  // row 4 is the last
  EXPECT_FALSE(m.AtChartEdge(QStringLiteral("W")));
  // Tiles beyond both sides of the columns: re-tiled at any end of a scroll range.
  EXPECT_TRUE(m.NeedsRetiling(0, 100, 50, 100));
  EXPECT_TRUE(m.NeedsRetiling(100, 100, 50, 100));
  EXPECT_TRUE(m.NeedsRetiling(50, 100, 100, 100));
  EXPECT_FALSE(m.NeedsRetiling(50, 100, 50, 100));

  ASSERT_FALSE(m.Draw(chart, path, LatOfRow(1), LonOfColumn(1)));  // columns 1..3, rows 1..3
  EXPECT_TRUE(m.AtChartEdge(QStringLiteral("N")));
  EXPECT_TRUE(m.AtChartEdge(QStringLiteral("W")));
  EXPECT_TRUE(m.AtChartEdge(QStringLiteral("")));  // anything else counts as west
  EXPECT_FALSE(m.AtChartEdge(QStringLiteral("E")));
  // The block starts at the first column and row: nothing beyond on both sides.
  EXPECT_FALSE(m.NeedsRetiling(0, 100, 0, 100));
}

}  // namespace
}  // namespace bw
