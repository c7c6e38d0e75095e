// The chart window's features around the chart: tiled charts in the window (opening,
// zoom, panning, PCX tiles), zoom of a picture chart, the night palette and dark screen,
// printing to a PDF page, the radar cursor and automation line, and the wave-chart window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

#include "chartview/chartlayout.h"
#include "chartview/chartlibs.h"
#include "chartview/chartpicture.h"
#include "chartview/formtidora.h"
#include "chartview/nightpalette.h"
#include "chartview/radarcursor.h"
#include "chartview/rulers.h"
#include "chartview/screenconvert.h"
#include "chartwindow_support.h"
#include "marvessa_builder.h"
#include "platform/ui/messagebox.h"
#include "printanswers.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

class ChartFeatures : public ::testing::Test {
 protected:
  ChartFeatures() {
    resetShared();
    test::ChartSettings();
    db = test::ChartDatabase(home.programFolder());
    shared().db.MainDb = db;
  }
  ~ChartFeatures() override { resetShared(); }

  // A picture chart of 400 x 300 pixels, north-up, 1 minute = 100 pixels, centred on
  // 52°30' N 4°30' E.
  void PictureChart(const QImage& image) {
    const QString path = home.programFolder() + QStringLiteral("/harbour.png");
    ASSERT_TRUE(image.save(path));
    const test::RefPoint p[3] = {
        {52.5, 4.5, 200, 150}, {52.5, 4.5 + 1 / 60.0, 300, 150}, {52.5 + 1 / 60.0, 4.5, 200, 50}};
    test::AddChart(*db, 7, QStringLiteral("Harbour"), path, false, 0, p, 100, 100);
    shared().chart.ChartName = QStringLiteral("Harbour");
    Measured(shared().nav).CurrentLat = 52.5f;
    Measured(shared().nav).CurrentLon = 4.5f;
  }

  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  std::shared_ptr<jet::Database> db;
};

// ---- tiled charts ----

// A 3000 x 2400 pixel chart of 5 x 4 tiles of 600 pixels over 54..50 N, 0..5 E, entered
// in the catalogue with three corners.
class TiledChart : public ChartFeatures {
 protected:
  void Make(int16_t tileType = 1) {
    test::WdfFields f;
    f.tileType = tileType;
    header = home.programFolder() + QStringLiteral("/north.wdf");
    test::WriteBytes(header, test::WdfHeaderBytes(f));
    if (tileType == 1) test::WriteTiles(home.programFolder(), QStringLiteral("north"), f.rows, f.columns, 16);
    const test::RefPoint p[3] = {{54, 0, 0, 0}, {54, 5, 3000, 0}, {50, 0, 0, 2400}};
    test::AddChart(*db, 9, QStringLiteral("North"), header, false, 0, p);
    shared().chart.ChartName = QStringLiteral("North");
  }
  // The position at the centre of chart-image pixel (x, y).
  static double Lat(double y) { return 54 - 4 * y / 2400; }
  static double Lon(double x) { return 5 * x / 3000; }

  QString header;
};

TEST_F(TiledChart, OpensZoomsAndPansAroundTheVessel) {
  Make();
  Measured(shared().nav).CurrentLat = static_cast<float>(Lat(1500));
  Measured(shared().nav).CurrentLon = static_cast<float>(Lon(1500));
  test::ChartWindow w(800, 600);
  w.window->Load();
  auto& c = shared().chart;
  ASSERT_TRUE(c.ChartIsMarvessa);
  ASSERT_FALSE(c.TracksheetShown) << messages.lastText().toStdString();
  // Tiles 2..4 both ways around tile 3, 3: the block's corner is pixel 600, 600.
  EXPECT_EQ(c.TileOriginTwipsX, 600 * 15);
  EXPECT_EQ(c.TileOriginTwipsY, 600 * 15);
  EXPECT_EQ(w.window->chart()->picture().size(), QSize(1800, 1800));
  EXPECT_EQ(w.window->chart()->picture().pixelColor(900, 900), test::TileColour(3, 3));
  EXPECT_NEAR(w.window->VesselAnchorX, (1500 - 600) * 15, 20);
  EXPECT_NEAR(w.window->VesselAnchorY, (1500 - 600) * 15, 20);

  // Zoom 200 %: a block around the vessel at twice the size, the vessel still under it.
  c.ZoomRequest = 200;
  w.window->Timer2_Timer();
  EXPECT_FLOAT_EQ(c.ZoomFactor, 2.0f);
  float x = 0, y = 0;
  LatLonToPicture(Measured(shared().nav).CurrentLat, Measured(shared().nav).CurrentLon, x, y);
  EXPECT_NEAR(x, (1500 * 2 - c.TileOriginTwipsX / 15.0) * 15, 40);
  EXPECT_NEAR(w.window->VesselAnchorX, x, 20);
  EXPECT_EQ(w.window->chart()->picture().pixelColor(qRound(x / 15), qRound(y / 15)), test::TileColour(3, 3));

  // A click at the east edge zone away from the chart's edge paints the block there; at
  // the chart's own edge the neighbouring chart is looked for.
  c.ZoomRequest = 100;
  w.window->Timer2_Timer();
  w.window->SearchDirection = QStringLiteral("E");
  w.window->PointerLat = Lat(2700);
  w.window->PointerLon = Lon(2700);
  w.window->MoveMarvessa();
  EXPECT_EQ(w.window->marvessa().block().LastTileColumn, 5);
  EXPECT_EQ(c.TileOriginTwipsX, 2 * 600 * 15);
  messages.messages.clear();
  w.window->MoveMarvessa();
  EXPECT_EQ(messages.lastText(), QStringLiteral("No chart found in database"));
  w.window->Unload();
}

// An 8-bit PCX picture of one colour (run-length coded as the format has it).
QByteArray PcxOf(int side, QColor colour) {
  QByteArray b(128, '\0');
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
  qToLittleEndian<quint16>(side - 1, b.data() + 8);
  qToLittleEndian<quint16>(side - 1, b.data() + 10);
  b[65] = 1;
  qToLittleEndian<quint16>(side, b.data() + 66);
  qToLittleEndian<quint16>(1, b.data() + 68);
  for (int y = 0; y < side; ++y) {
    b.append(static_cast<char>(0xC0 | side));  // a run of `side` pixels of index 1
    b.append('\x01');
  }
  b.append('\x0C');
  QByteArray palette(768, '\0');
  palette[3] = static_cast<char>(colour.red()), palette[4] = static_cast<char>(colour.green());
  palette[5] = static_cast<char>(colour.blue());
  b.append(palette);
  return b;
}

TEST_F(TiledChart, PcxTilesArePainted) {
  Make(4);
  for (int r = 1; r <= 4; ++r)
    for (int col = 1; col <= 5; ++col)
      test::WriteBytes(home.programFolder() + QStringLiteral("/north_%1%2.pcx").arg(QChar(64 + r)).arg(QChar(64 + col)),
                       PcxOf(16, test::TileColour(r, col)));
  Measured(shared().nav).CurrentLat = static_cast<float>(Lat(1500));
  Measured(shared().nav).CurrentLon = static_cast<float>(Lon(1500));
  test::ChartWindow w(800, 600);
  w.window->Load();
  ASSERT_TRUE(shared().chart.ChartIsMarvessa);
  EXPECT_TRUE(w.window->marvessa().lastPaintComplete());
  EXPECT_EQ(w.window->chart()->picture().pixelColor(900, 900), test::TileColour(3, 3));
  EXPECT_EQ(w.window->chart()->picture().pixelColor(100, 100), test::TileColour(2, 2));
  w.window->Unload();
}

// ---- zoom ----

TEST_F(ChartFeatures, ZoomScalesPictureAndCalibrationAroundTheChosenCentre) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  PictureChart(image);
  test::ChartWindow w(300, 250);
  w.window->Load();
  auto& c = shared().chart;
  c.ZoomRequest = 250;
  w.window->Timer2_Timer();
  EXPECT_FLOAT_EQ(c.ZoomFactor, 2.5f);
  EXPECT_EQ(c.ZoomRequest, 0);
  EXPECT_DOUBLE_EQ(w.window->chart()->widthTwips(), 400 * 15 * 2.5);
  float x = 0, y = 0;
  LatLonToScreen(52.5f, 4.5f, x, y);
  EXPECT_NEAR(x, 200 * 15 * 2.5, 1);
  EXPECT_NEAR(c.ChartCal.milelon, 100 * 15 * 2.5, 1e-3);

  // Fit to the width the window shows beside its scroll bar.
  c.ZoomRequest = -1;
  w.window->Timer2_Timer();
  EXPECT_NEAR(c.ZoomFactor, (w.window->bg()->width() * 15.0 - kScrollBarThickness) / (400 * 15), 0.001);
  EXPECT_EQ(w.window->HScroll1()->maximum(), 0) << "the whole width in view";

  // Zoom mode 2: the position under the pointer stays in the middle of the view.
  shared().settings.ZoomMode = 2;
  shared().settings.CenterChart = false;
  Measured(shared().nav).CurrentLat = Measured(shared().nav).CurrentLon = 0;  // no vessel to centre
  w.window->PointerLat = 52.5 + 1.2 / 60;
  w.window->PointerLon = 4.5 - 1.5 / 60;
  c.ZoomRequest = 300;
  w.window->Timer2_Timer();
  LatLonToScreen(static_cast<float>(w.window->PointerLat), static_cast<float>(w.window->PointerLon), x, y);
  const double middleX = (w.window->HScroll1()->value() + w.window->HScroll1()->pageStep() / 2.0) * 15;
  const double middleY = (w.window->VScroll1()->value() + w.window->VScroll1()->pageStep() / 2.0) * 15;
  EXPECT_NEAR(x, middleX, 40 * 15);
  EXPECT_NEAR(y, middleY, 40 * 15);
  w.window->Unload();
}

// ---- night palette, dark screen and printing ----

TEST(NightPalette, IntensityAndNightEntries) {
  struct Case {
    int r, g, b;
    long level;
  };
  for (const Case c : {Case{255, 255, 255, 255}, Case{255, 0, 0, 183}, Case{0, 255, 0, 54}, Case{0, 0, 255, 18},
                       Case{10, 10, 10, 10}, Case{200, 100, 50, 168}, Case{0, 0, 0, 0}})
    EXPECT_EQ(gpschart::GetIntensity(c.r, c.g, c.b), c.level) << c.r << "," << c.g << "," << c.b;
  const QList<QRgb> night = NightPaletteOf({qRgba(200, 100, 50, 7)});
  EXPECT_EQ(night[0], qRgba(168, 0, 0, 7));
}

TEST_F(ChartFeatures, NightPaletteOnPaletteDisplaysAndTheDarkShapeOnOthers) {
  QImage image(400, 300, QImage::Format_Indexed8);
  image.setColorTable({qRgb(200, 100, 50), qRgb(255, 255, 255)});
  image.fill(0);
  PictureChart(image);
  test::ChartWindow w(300, 250);
  w.window->Load();
  ASSERT_EQ(w.window->chart()->picture().format(), QImage::Format_Indexed8);
  const QList<QRgb> day = w.window->chart()->picture().colorTable();

  // A palette display: the palette itself turns red, and back.
  w.window->UseNightPalette = true;
  w.window->CreateNightPalette();
  EXPECT_EQ(w.window->PaletteEntryCount, day.size());
  w.window->SetNightPalette();
  EXPECT_EQ(w.window->chart()->picture().color(0), qRgb(168, 0, 0));
  EXPECT_EQ(w.window->chart()->picture().color(1), qRgb(255, 0, 0));
  w.window->SetOriginalPalette();
  EXPECT_EQ(w.window->chart()->picture().colorTable(), day);
  shared().chart.RequestNightScreen = true;
  w.window->NightScreen();
  EXPECT_FALSE(w.window->chart()->dark.visible);
  EXPECT_FALSE(shared().chart.RequestNightScreen);

  // Any other display: the chart turns a dim red of its brightness (168 of 255 for this
  // colour, at most 96 at night); twice hides the shape.
  w.window->UseNightPalette = false;
  w.window->NightScreen();
  ASSERT_TRUE(w.window->chart()->dark.visible);
  const QImage shown = w.window->chart()->grab(QRect(10, 10, 20, 20)).toImage();
  EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(168 * 96 / 255, 0, 0));
  w.window->NightScreen();
  EXPECT_FALSE(w.window->chart()->dark.visible);
  w.window->Unload();
}

// How far apart two colours are in RGB, 0 .. 441.
double ColourDistance(QRgb a, QRgb b) {
  return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

TEST_F(ChartFeatures, AtNightTheRedVesselStandsOutOfTheChart) {
  // A white chart with a red vessel, drawn thick enough to sample its middle.
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  PictureChart(image);
  shared().settings.ColorPosition = 0x0000ff;  // red
  shared().settings.WidthPosition = 4;
  test::ChartWindow w(300, 250);
  w.window->Load();
  ChartPicture* chart = w.window->chart();
  ASSERT_TRUE(chart->SymbolShown);
  // The middle of the symbol's longest side, and a chart pixel away from every overlay.
  QLineF side = chart->Line1[0].line;
  for (const auto& l : chart->Line1)
    if (l.line.length() > side.length()) side = l.line;
  const QPoint onVessel = (side.center() / kTwipsPerPixel).toPoint();
  const QPoint onChart(2, 2);
  const auto distance = [&] {
    const QImage shown = chart->grab().toImage();
    return ColourDistance(shown.pixel(onVessel), shown.pixel(onChart));
  };
  const double day = distance();
  EXPECT_GT(day, 150) << "red on white by day";
  w.window->UseNightPalette = false;
  w.window->NightScreen();
  ASSERT_TRUE(chart->dark.visible);
  const QImage night = chart->grab().toImage();
  EXPECT_GT(ColourDistance(night.pixel(onVessel), night.pixel(onChart)), 150) << "and by night";
  EXPECT_LE(qRed(night.pixel(onChart)), 96) << "the white chart is dimmed at night";
  EXPECT_EQ(qGreen(night.pixel(onChart)), 0);
  w.window->Unload();
}

TEST_F(ChartFeatures, PrintingPutsTheChartOnAPdfPage) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils) is missing: scripts/setup installs it";
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(QColor(20, 40, 200));
  PictureChart(image);
  test::ChartWindow w(300, 250);
  w.window->Load();
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
  test::PrintAnswers answers;
  answers.file = pdf;
  test::ScopedPrintAnswers scoped(answers);
  const bool printed = w.window->DumpChartToPrinter();
  ASSERT_TRUE(printed) << chartlibs::lastError().toStdString();
  QProcess render;
  render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
  ASSERT_TRUE(render.waitForFinished(60000));
  const QImage page(dir.filePath(QStringLiteral("page.png")));
  ASSERT_FALSE(page.isNull());
  // The window is wider than high: a landscape page with the chart's blue in its middle,
  // white paper at its corners.
  EXPECT_GT(page.width(), page.height());
  const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
  EXPECT_NEAR(middle.blue(), 200, 12);
  EXPECT_LT(middle.red(), 40);
  EXPECT_EQ(page.pixelColor(1, 1), QColor(Qt::white));

  // A printer that cannot print (its file in a missing folder) is a failure, not a print.
  answers.file = dir.filePath(QStringLiteral("missing/chart.pdf"));
  EXPECT_FALSE(w.window->DumpChartToPrinter());
  // Cancelling the dialog is no failure.
  answers.accept = false;
  EXPECT_TRUE(w.window->DumpChartToPrinter());
  w.window->Unload();
  chartlibs::reset();
}

// ---- radar cursor and automation line ----

TEST(RadarCursor, CirclesAndBearingLine) {
  struct Case {
    const char* units;
    const char* rotation;
    double cog, bearing, cursorRange;
    double R, r;         // miles
    double lineBearing;  // true degrees
  };
  const Case cases[] = {
      {"N", "N", 0, 90, 1.5, 3, 1.5, 90},
      {"K", "N", 0, 90, 1.5, 3 / 1.852, 1.5 / 1.852, 90},
      {"S", "N", 0, 90, 1.5, 3 / 1.15078, 1.5 / 1.15078, 90},
      {"N", "C", 200, 200, 0, 3, 0, 40},
  };
  for (const Case& c : cases) {
    RadarCursorInput in;
    in.rangeScale = 3;
    in.cursorRange = c.cursorRange;
    in.cursorBearing = c.bearing;
    in.rangeUnits = QLatin1String(c.units);
    in.displayRotation = QLatin1String(c.rotation);
    in.cog = c.cog;
    in.twipsPerMile = 1000;
    in.centre = QPointF(5000, 5000);
    const RadarCursorShapes s = ComputeRadarCursor(in);
    SCOPED_TRACE(c.units);
    EXPECT_NEAR(s.R, c.R * 1000, 1e-6);
    EXPECT_NEAR(s.r, c.r * 1000, 1e-6);
    const double a = c.lineBearing * M_PI / 180;
    EXPECT_NEAR(s.lineEnd.x(), 5000 + s.R * std::sin(a), 1e-6);
    EXPECT_NEAR(s.lineEnd.y(), 5000 - s.R * std::cos(a), 1e-6);
  }
}

TEST_F(ChartFeatures, RadarCursorAndAutomationLineOnTheChart) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  PictureChart(image);
  shared().settings.WidthRadar = 2;
  test::ChartWindow w(300, 250);
  w.window->Load();
  auto* chart = w.window->chart();
  auto& nav = shared().nav;
  // No RSD yet: nothing shown at any tick.
  w.window->drawradarcursor();
  EXPECT_FALSE(chart->cursor.visible || chart->range.visible || chart->cursorline.visible);

  nav.SentenceCount[SlotRSD] = 1;
  nav.RsdRangeScale = 0.5f;
  nav.RsdRangeUnits = QStringLiteral("N");
  nav.RsdCursorRange = 0;
  nav.RsdCursorBearing = 90;
  nav.RsdDisplayRotation = QStringLiteral("N");
  nav.RsdLat = 52.5f;
  nav.RsdLon = 4.5f;
  w.window->drawradarcursor();
  ASSERT_TRUE(chart->cursor.visible);
  EXPECT_FALSE(chart->range.visible);  // cursor range 0: no circle
  EXPECT_EQ(chart->cursor.width, 2);
  // Half a mile = half a minute of latitude = 50 pixels on this chart.
  EXPECT_NEAR(chart->cursor.rect.width(), 2 * 50 * 15, 15);
  EXPECT_NEAR(chart->cursor.rect.center().x(), 200 * 15, 1);
  EXPECT_NEAR(chart->cursorline.line.p2().x() - chart->cursorline.line.p1().x(), 50 * 15, 15);

  // The automation line from the vessel to its end point; hidden for 0/0 at either end.
  auto& c = shared().chart;
  c.OleLineLat = 52.5f + 1 / 60.0f;
  c.OleLineLon = 4.5f;
  c.RequestOleLine = true;
  w.window->Timer2_Timer();
  EXPECT_FALSE(c.RequestOleLine);
  ASSERT_TRUE(chart->ole_line.visible);
  EXPECT_NEAR(chart->ole_line.line.p2().y(), 50 * 15, 1);
  c.OleLineLat = c.OleLineLon = 0;
  w.window->drawoleline();
  EXPECT_FALSE(chart->ole_line.visible);
  w.window->Unload();
}

TEST_F(ChartFeatures, RulersAreDrawnForTheChartAndBlankedByAClick) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  PictureChart(image);
  shared().settings.ShowRulers = true;
  test::ChartWindow w(300, 250);
  w.window->Load();
  // 100 pixels a minute: every minute labelled, four finer ticks between minutes.
  const auto& h = w.window->hruler()->marks();
  ASSERT_GE(h.ticks.size(), 4u);
  EXPECT_FALSE(h.fine.empty());
  EXPECT_FALSE(w.window->vruler()->marks().ticks.empty());
  float x = 0, y = 0;
  LatLonToScreen(52.5f, 4.5f, x, y);
  const bool atVessel = std::any_of(h.ticks.begin(), h.ticks.end(), [&](const RulerTick& t) {
    return std::abs(t.at - (x + kRulerStrip - 15)) < 1 && t.label == QStringLiteral("30'");
  });
  EXPECT_TRUE(atVessel);
  w.window->vruler_Click();
  EXPECT_TRUE(w.window->vruler()->marks().ticks.empty());
  w.window->Unload();
}

// ---- the chart follows the vessel through the folder ----

TEST_F(ChartFeatures, TrackTickChoosesTheFolderChartWhilePositioning) {
  db->ExecuteNative(QStringLiteral("CREATE TABLE [Folder charts] (folder INTEGER, chart INTEGER)"));
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  PictureChart(image);
  db->ExecuteNative(
      QStringLiteral("UPDATE Charts SET latmin = 52, latmax = 53, lonmin = 4, lonmax = 5, maxx = 6000, "
                     "maxy = 4500"));
  db->ExecuteNative(QStringLiteral("INSERT INTO [Folder charts] VALUES (1, 7)"));
  shared().chart.ChartName.clear();
  test::ChartWindow w(300, 250);
  w.window->Load();
  ASSERT_TRUE(shared().chart.TracksheetShown);
  shared().mainwin.FolderChartSql = QStringLiteral(
      "SELECT Charts.* FROM [Folder charts], Charts WHERE [Folder charts].Chart = Charts.chart AND [Folder "
      "charts].Folder = 1");
  shared().mainwin.InputLabel = QStringLiteral("Gps");
  shared().settings.Positioning = -1;
  w.window->Timer1_Timer();
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("Harbour"));
  EXPECT_TRUE(shared().chart.RequestLoadChart);
  w.window->Timer2_Timer();
  EXPECT_FALSE(shared().chart.TracksheetShown);
  w.window->Unload();
}

TEST_F(ChartFeatures, AChartThatFailsToOpenIsToldOnceAndTheNextBestShown) {
  db->ExecuteNative(QStringLiteral("CREATE TABLE [Folder charts] (folder INTEGER, chart INTEGER)"));
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  PictureChart(image);
  // The most detailed chart of the folder: a missing file, then a pipe named like a chart
  // (which must neither block the opening nor be read).
  const test::RefPoint p[3] = {{52.5, 4.5, 200, 150}, {52.5, 4.6, 300, 150}, {52.6, 4.5, 200, 50}};
  const QString missing = home.programFolder() + QStringLiteral("/gone.png");
  test::AddChart(*db, 8, QStringLiteral("Detail"), missing, false, 0, p, 100, 100);
  db->ExecuteNative(
      QStringLiteral("UPDATE Charts SET latmin = 52, latmax = 53, lonmin = 4, lonmax = 5, maxx = 6000, maxy = 4500"));
  db->ExecuteNative(QStringLiteral("UPDATE Charts SET maxx = 600, maxy = 450 WHERE chart = 8"));
  db->ExecuteNative(QStringLiteral("INSERT INTO [Folder charts] VALUES (1, 7), (1, 8)"));
  shared().chart.ChartName.clear();
  test::ChartWindow w(300, 250);
  w.window->Load();
  shared().mainwin.FolderChartSql = QStringLiteral(
      "SELECT Charts.* FROM [Folder charts], Charts WHERE [Folder charts].Chart = Charts.chart AND [Folder "
      "charts].Folder = 1");
  shared().mainwin.InputLabel = QStringLiteral("Gps");
  shared().settings.Positioning = -1;
  shared().settings.SearchScale = -1;  // the most detailed chart
  messages.clear();
  for (int tick = 0; tick < 5; ++tick) {
    w.window->Timer1_Timer();
    w.window->Timer2_Timer();
  }
  EXPECT_EQ(messages.messages.size(), 1u) << messages.lastText().toStdString();
  EXPECT_TRUE(messages.lastText().contains(QStringLiteral("gone.png"))) << messages.lastText().toStdString();
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("Harbour"));
  EXPECT_FALSE(shared().chart.TracksheetShown);

  // The row names another file, a pipe: tried once more (the catalogue changed), told once.
  const QString pipe = home.programFolder() + QStringLiteral("/pipe.KAP");
  ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {pipe}), 0);
  db->ExecuteNative(QStringLiteral("UPDATE Charts SET bitmap = ?1 WHERE chart = 8"), {pipe});
  messages.clear();
  for (int tick = 0; tick < 5; ++tick) {
    w.window->Timer1_Timer();
    w.window->Timer2_Timer();
  }
  EXPECT_EQ(messages.messages.size(), 1u) << messages.lastText().toStdString();
  EXPECT_EQ(shared().chart.ChartName, QStringLiteral("Harbour"));
  EXPECT_FALSE(shared().chart.TracksheetShown);
  w.window->Unload();
}

// ---- wave-chart window ----

TEST(TidoraChoice, OkStoresTheCodesAndAClosedPath) {
  const TidoraSelection stored{QStringLiteral("C:\\charts\\"), QStringLiteral("HS"), QStringLiteral("XX"), 4};
  TidoraSelection s = ApplyTidoraChoice(stored, 2, 3, 5, QStringLiteral("D:\\waves"));
  EXPECT_EQ(s.parameter, QStringLiteral("ST"));
  EXPECT_EQ(s.windSpeed, 7);
  EXPECT_EQ(s.windDir, QStringLiteral("ZW"));
  EXPECT_EQ(s.path, QStringLiteral("D:\\waves\\"));
  EXPECT_EQ(ApplyTidoraChoice(stored, 0, 0, 0, QStringLiteral("D:\\waves\\")).path, QStringLiteral("D:\\waves\\"));
  // No selection keeps the codes (also one that is in no table); no speed gives 3.
  s = ApplyTidoraChoice(stored, -1, -1, -1, QStringLiteral("/data/waves/"));
  EXPECT_EQ(s.parameter, QStringLiteral("HS"));
  EXPECT_EQ(s.windDir, QStringLiteral("XX"));
  EXPECT_EQ(s.windSpeed, 3);
  EXPECT_EQ(s.path, QStringLiteral("/data/waves/"));
  // An empty field keeps the stored path.
  EXPECT_EQ(ApplyTidoraChoice(stored, 0, 0, 0, QString()).path, stored.path);
}

TEST(TidoraWindow, ShowsTheSelectionAndStoresOnlyOnOk) {
  test::ScopedHome home;
  resetShared();
  auto& s = shared().settings;
  s.TidoraPath = QStringLiteral("C:\\charts\\");
  s.TidoraParameter = QStringLiteral("HS");
  s.TidoraWindSpeed = 4;
  s.TidoraWindDir = QStringLiteral("NN");
  {
    FormTidora f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tidora"));
    EXPECT_EQ(f.ComboParameter()->currentText(), QStringLiteral("Wave height"));
    EXPECT_EQ(f.ComboWindSpeed()->currentText(), QStringLiteral("4 Bft"));
    EXPECT_EQ(f.ComboWindDir()->currentText(), QStringLiteral("North"));
    EXPECT_EQ(f.EditPath()->text(), s.TidoraPath);
    EXPECT_EQ(f.ComboWindDir()->count(), 8);
    f.ComboParameter()->setCurrentIndex(1);
    f.ButtonCancel_Click();
    EXPECT_EQ(s.TidoraParameter, QStringLiteral("HS"));
    EXPECT_FALSE(shared().chart.RequestLoadChart);
  }
  s.TidoraWindDir = QStringLiteral("QQ");
  FormTidora f;
  EXPECT_EQ(f.ComboWindDir()->currentIndex(), -1);
  f.ComboParameter()->setCurrentIndex(2);
  f.ComboWindSpeed()->setCurrentIndex(3);
  f.EditPath()->setText(QStringLiteral("D:\\waves"));
  f.ButtonOk_Click();
  EXPECT_EQ(s.TidoraParameter, QStringLiteral("ST"));
  EXPECT_EQ(s.TidoraWindSpeed, 7);
  EXPECT_EQ(s.TidoraWindDir, QStringLiteral("QQ"));
  EXPECT_EQ(s.TidoraPath, QStringLiteral("D:\\waves\\"));
  EXPECT_TRUE(shared().chart.RequestLoadChart);
  resetShared();
}

}  // namespace
}  // namespace bw
