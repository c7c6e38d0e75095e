// The track trace window offscreen: its menu, zoom and scroll bars, a real yacht's track
// drawn where the Mercator formula puts it, and the drawing printed to a PDF and saved
// as a bitmap.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cmath>

#include "chartview/trackfile.h"
#include "chartview/wholechart.h"
#include "filesizelimit.h"
#include "geodesy/sailing.h"
#include "logbook/gpstshow.h"
#include "nmea/nmeainput.h"
#include "platform/print/printers.h"
#include "printanswers.h"
#include "printfixture.h"
#include "store/database/databaseui.h"
#include "store/settings/settingskeys.h"
#include "store/setup/setuplink.h"
#include "store/state/navwriter.h"
#include "tests/app/appwindow.h"

namespace bw::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
double Mp(double lat) { return 7915.7 * std::log10(std::tan((45 + lat / 2) * kPi / 180)); }

// The yacht's log fed line by line through the dispatcher; each new fix is appended to
// the scratch track as the chart's track timer does. Returns the fixes.
std::vector<TrackRecord> RecordYachtLog(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  auto& s = shared().settings;
  const char* talkers[] = {"$GP", "$SD", "$IN", "$EC", "$WI", "$II"};
  for (int t = 0; t < kTalkers; ++t) {
    s.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
    for (int k = 0; k < kSentenceSlots; ++k) s.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
  }
  shared().mainwin.CommOn = true;
  nmea::NmeaInput::ResetInputData();
  nmea::NmeaInput input;
  std::vector<TrackRecord> out;
  int tick = 0;
  for (QString line : QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    shared().nav.PortBuffer[0] += line + QStringLiteral("\r\n");
    input.DispatcherPass();
    if (!line.startsWith(QLatin1String("$GPRMC"))) continue;
    const auto& n = shared().nav;
    if (Measured(n).CurrentLat == 0 || Measured(n).CurrentLon == 0) continue;
    const TrackRecord r{43332.4 + ++tick / 86400.0, float(Measured(n).CurrentLat), float(Measured(n).CurrentLon)};
    if (!AppendTrackPoint(r.date, r.latitude, r.longitude)) return {};
    out.push_back(r);
  }
  return out;
}

class TraceWindow : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    auto& c = shared().chart;
    c.TrackFile = std::make_shared<ScratchTrackFile>();
    ASSERT_TRUE(c.TrackFile->open(ScratchTrackFilePath()));
    c.TracksheetShown = true;
    auto& s = shared().settings;
    s.ColorCurrentTrack = ColorToSetting(QColor(0, 0, 255));
    s.WidthCurrentTrack = 3;
    s.ColorWaypoints = ColorToSetting(QColor(255, 0, 255));
    s.WidthWaypoints = 1;
    s.ChartDir = dir_.path() + QLatin1Char('/');
  }
  void TearDown() override {
    resetDatabaseUi();
    if (auto& f = shared().chart.TrackFile) f->remove();
    shared().chart.TrackFile.reset();
    PrintFixture::TearDown();
  }

  std::unique_ptr<gpstshow> open(QSize size = QSize(600, 450)) {
    auto w = std::make_unique<gpstshow>();
    w->resize(size);
    w->show();
    QApplication::processEvents();
    return w;
  }
  static QAction* item(gpstshow& w, const char* name) { return w.findChild<QAction*>(QLatin1String(name)); }
  static QColor pixel(gpstshow& w, QPointF twips) {
    return w.surface()->image.pixelColor(int(twips.x() / 15), int(twips.y() / 15));
  }
  // Whether the track colour lies within `reach` pixels of a point given in twips.
  static bool trackNear(gpstshow& w, QPointF twips, int reach = 1) {
    for (int dx = -reach; dx <= reach; ++dx)
      for (int dy = -reach; dy <= reach; ++dy)
        if (pixel(w, twips + QPointF(dx * 15, dy * 15)) == QColor(0, 0, 255)) return true;
    return false;
  }

  QTemporaryDir dir_;
  ui::ScopedRecordingSink sink_;
};

TEST_F(TraceWindow, LoadsWithTracksOnlyAndItsMenus) {
  shared().mainwin.PrinterOk = false;
  Measured(shared().nav).CurrentLat = 54.0f;  // where the vessel was last
  Measured(shared().nav).CurrentLon = 10.0f;
  auto w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Show overview"));
  EXPECT_EQ(item(*w, "s_folders")->text(), QStringLiteral("&Folder"));
  EXPECT_EQ(item(*w, "s_ships")->text(), QStringLiteral("&Ships"));
  EXPECT_FALSE(item(*w, "m_print")->isVisible());
  EXPECT_TRUE(item(*w, "m_save")->isVisible());
  for (const char* n : {"s_waypoints", "s_routes", "s_folders", "s_charts", "s_ships", "s_zones", "s_rulers"})
    EXPECT_FALSE(item(*w, n)->isChecked()) << n;
  EXPECT_TRUE(item(*w, "s_current")->isChecked());
  // Charts and folder charts are never both checked; unchecking one leaves the other.
  item(*w, "s_charts")->trigger();
  item(*w, "s_folders")->trigger();
  EXPECT_TRUE(item(*w, "s_folders")->isChecked());
  EXPECT_FALSE(item(*w, "s_charts")->isChecked());
  item(*w, "s_charts")->trigger();
  EXPECT_FALSE(item(*w, "s_folders")->isChecked());
  item(*w, "s_charts")->trigger();
  EXPECT_FALSE(item(*w, "s_charts")->isChecked());
  EXPECT_FALSE(item(*w, "s_folders")->isChecked());

  // No layer has anything: the red vessel mark alone, at the margin.
  EXPECT_FLOAT_EQ(w->scale().scale, 10);
  EXPECT_EQ(pixel(*w, QPointF(350 + 50, 350)), QColor(255, 0, 0));
  EXPECT_EQ(pixel(*w, QPointF(350 + 150, 350)), QColor(Qt::white));

  // A second opening starts with tracks only again.
  item(*w, "s_rulers")->trigger();
  w->close();
  auto again = open();
  EXPECT_FALSE(item(*again, "s_rulers")->isChecked());
}

TEST_F(TraceWindow, RightButtonZoomsAndScrollBarsPanAndResizeReturnsTo100) {
  auto w = open();
  auto* chart = w->findChild<QWidget*>(QStringLiteral("chart"));
  ASSERT_NE(chart, nullptr);
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton}) {
    QTest::mouseClick(chart, b, {}, QPoint(20, 20));
    EXPECT_FALSE(w->zoomMenu()->isVisible());
  }
  QTest::mouseClick(chart, Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_TRUE(w->zoomMenu()->isVisible());
  w->zoomMenu()->hide();

  const QSize full = chart->size();
  item(*w, "z_200")->trigger();
  EXPECT_EQ(chart->size(), full * 2);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Show overview 200%"));
  auto* h = w->findChild<QScrollBar*>(QStringLiteral("HScroll1"));
  auto* v = w->findChild<QScrollBar*>(QStringLiteral("VScroll1"));
  auto* blok = w->findChild<QLineEdit*>(QStringLiteral("blok"));
  EXPECT_TRUE(h->isVisible() && v->isVisible() && blok->isVisible());
  EXPECT_EQ(h->maximum(), 0);
  EXPECT_EQ(h->minimum(), int(std::lround(-full.width() * 15 / 100.0)));
  // The scale grew with the surface: the drawing is twice as large.
  EXPECT_FLOAT_EQ(w->scale().scale, 10);
  EXPECT_EQ(w->targetSize(), QSizeF(full.width() * 2 * 15, full.height() * 2 * 15));
  h->setValue(-20);
  EXPECT_EQ(chart->x(), -20 * 100 / 15);
  v->setValue(-10);
  EXPECT_EQ(chart->y(), -10 * 100 / 15);

  w->resize(w->size() + QSize(30, 20));
  QApplication::processEvents();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Show overview"));
  EXPECT_EQ(chart->pos(), QPoint(0, 0));
  EXPECT_FALSE(h->isVisible() || v->isVisible() || blok->isVisible());
}

TEST_F(TraceWindow, RealTrackIsDrawnWhereTheMercatorFormulaPutsIt) {
  const QString log = realData(QStringLiteral("nmea/gpsd/bundg_zeus_9.log"));
  BW_REQUIRE_REALDATA(log);
  const auto fixes = RecordYachtLog(log);
  ASSERT_GT(fixes.size(), 20u);
  auto w = open(QSize(700, 520));

  // The extent: every fix and the vessel (the last fix).
  double latMax = -90, latMin = 90, lonMin = 360, lonMax = -360;
  for (const TrackRecord& r : fixes) {
    latMax = std::max(latMax, double(r.latitude));
    latMin = std::min(latMin, double(r.latitude));
    lonMin = std::min(lonMin, double(r.longitude));
    lonMax = std::max(lonMax, double(r.longitude));
  }
  const QSizeF size = w->targetSize();
  const double scale =
      std::min((size.width() - 700) / ((lonMax - lonMin) * 60), (size.height() - 700) / (Mp(latMax) - Mp(latMin)));
  // The yacht hardly moved (a fraction of a mile), so the drawing's single-precision
  // meridional parts of about 3,300 minutes show at this scale: allow half a percent.
  EXPECT_NEAR(w->scale().scale, scale, scale * 5e-3);
  auto screen = [&](const TrackRecord& r) {
    return QPointF(350 + (r.longitude - lonMin) * 60 * scale, 350 + (Mp(latMax) - Mp(r.latitude)) * scale);
  };
  // A fix on the vessel's own position is taken as a pen-up, so those are not looked for.
  const TrackRecord& last = fixes.back();
  int checked = 0;
  for (size_t i = 0; i < fixes.size(); i += fixes.size() / 6) {
    if (fixes[i].latitude == last.latitude && fixes[i].longitude == last.longitude) continue;
    ++checked;
    EXPECT_TRUE(trackNear(*w, screen(fixes[i]), 2))
        << "fix " << i << " at " << screen(fixes[i]).x() << ", " << screen(fixes[i]).y();
  }
  EXPECT_GE(checked, 4);
  // The vessel mark lies on the last fix.
  const QPointF vessel = screen(fixes.back());
  EXPECT_NEAR(w->scale().toScreen(0, 0).x(), vessel.x(), 1.0);
  EXPECT_NEAR(w->scale().toScreen(0, 0).y(), vessel.y(), 1.0);
}

TEST_F(TraceWindow, PrintsItsOwnScaleOnThePageAndLeavesTheScreenAlone) {
  Measured(shared().nav).CurrentLat = 54.0f;
  Measured(shared().nav).CurrentLon = 10.0f;
  ASSERT_TRUE(AppendTrackPoint(0, 54.2f, 10.1f));
  ASSERT_TRUE(AppendTrackPoint(0, 54.1f, 10.3f));
  const QString pdf = dir_.filePath(QStringLiteral("trace.pdf"));
  test::PrintAnswers answers;
  answers.file = pdf;
  test::ScopedPrintAnswers scoped(answers);
  QPrinter& printer = printing::JobPrinter();
  ASSERT_EQ(print::PrinterNameOf(printer), print::PdfPrinterName());
  printer.setPageOrientation(QPageLayout::Landscape);
  auto w = open();
  item(*w, "s_rulers")->trigger();
  const QImage screen = w->surface()->image;
  const float screenScale = w->scale().scale;

  QSizeF pages[2];
  for (int i = 0; i < 2; ++i) {
    if (i == 1) item(*w, "z_400")->trigger();
    QFile::remove(pdf);
    item(*w, "m_print")->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 1000);
    pages[i] = w->targetSize();
    // Taller than wide on a landscape page: the height is filled between the margins.
    const double extent = Mp(54.2) - Mp(54.0);
    EXPECT_NEAR(w->scale().scale, (pages[i].height() - 700) / extent, w->scale().scale * 1e-3);
  }
  EXPECT_EQ(pages[0], pages[1]);  // the zoom changes only the screen
  EXPECT_GT(pages[0].width(), pages[0].height());
  const QString text = PdfText(pdf);
  if (!text.isEmpty()) EXPECT_TRUE(text.contains(QStringLiteral("54°"))) << text.toStdString();
  item(*w, "z_100")->trigger();
  EXPECT_EQ(w->surface()->image, screen);
  EXPECT_FLOAT_EQ(w->scale().scale, screenScale);
  // The PDF printer asked for its file each time, under a name made from the window.
  EXPECT_EQ(answers.filesAsked, 2);
  EXPECT_TRUE(QFileInfo(answers.suggestedFile).fileName().startsWith(QStringLiteral("Show overview ")));
  // A file that cannot be written is named; a cancelled save dialog prints nothing.
  answers.file = dir_.filePath(QStringLiteral("missing/trace.pdf"));
  const size_t before = sink_.messages.size();
  item(*w, "m_print")->trigger();
  ASSERT_EQ(sink_.messages.size(), before + 1);
  EXPECT_EQ(sink_.lastText(), QStringLiteral("The file %1 cannot be written").arg(answers.file));
  answers.file.clear();
  item(*w, "m_print")->trigger();
  EXPECT_EQ(sink_.messages.size(), before + 1);
  printer.setPageOrientation(QPageLayout::Portrait);
}

// Waypoint, ship and folder chart names in other alphabets print as typed.
TEST_F(TraceWindow, PrintsNamesInOtherAlphabetsAsTyped) {
  Measured(shared().nav).CurrentLat = 37.0f;
  Measured(shared().nav).CurrentLon = 24.5f;
  const QString waypoint = QString::fromUtf8("Σίφνος 00001"), ship = QString::fromUtf8("Жемчуг"),
                chart = QString::fromUtf8("Χάρτης Κυκλάδων");
  exec(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude) VALUES (?1, 37.3, 24.7)"), {waypoint});
  exec(QStringLiteral("INSERT INTO Ships (name, latitude, longitude) VALUES (?1, 36.7, 24.3)"), {ship});
  exec(QStringLiteral("INSERT INTO Charts (description, latmin, latmax, lonmin, lonmax) VALUES (?1, 36.5, 37.5, 24.0, "
                      "25.0)"),
       {chart});
  auto& d = shared().db;
  d.WaypointSql = QStringLiteral("SELECT * FROM Waypoints");
  d.WaypointRs = db_->OpenRecordset(d.WaypointSql);
  auto& m = shared().mainwin;
  m.FolderChartSql = QStringLiteral("SELECT * FROM Charts");
  m.FolderChartRs = db_->OpenRecordset(m.FolderChartSql);
  const QString pdf = dir_.filePath(QStringLiteral("trace.pdf"));
  test::PrintAnswers answers;
  answers.file = pdf;
  test::ScopedPrintAnswers scoped(answers);
  auto w = open();
  for (const char* n : {"s_waypoints", "s_folders", "s_ships"}) item(*w, n)->trigger();
  item(*w, "m_print")->trigger();
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = PdfText(pdf).normalized(QString::NormalizationForm_C);
  if (text.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  for (const QString& e : {waypoint, ship, chart})
    EXPECT_TRUE(text.contains(e.normalized(QString::NormalizationForm_C))) << e.toStdString() << "\n"
                                                                           << text.toStdString();
  w.reset();
  d.WaypointRs->Close();
  m.FolderChartRs->Close();
}

TEST_F(TraceWindow, SavesTheWholePictureAsABitmapAndLeavesTheScreenAlone) {
  Measured(shared().nav).CurrentLat = 54.0f;
  Measured(shared().nav).CurrentLon = 10.0f;
  ASSERT_TRUE(AppendTrackPoint(0, 54.05f, 10.1f));
  ASSERT_TRUE(AppendTrackPoint(0, 54.1f, 10.3f));
  QString chosen;
  FileChoice asked;
  databaseUi().chooseFile = [&](const FileChoice& c) {
    asked = c;
    return chosen;
  };
  auto w = open();
  const QSize full = w->surface()->size();
  auto blueCount = [&] {
    const QImage now = w->surface()->image;
    int blue = 0;
    for (int y = 0; y < now.height(); ++y)
      for (int x = 0; x < now.width(); ++x)
        if (now.pixelColor(x, y) == QColor(0, 0, 255)) ++blue;
    return blue;
  };

  // Cancel: nothing written.
  item(*w, "m_save")->trigger();
  EXPECT_EQ(asked.filter, QStringLiteral("Bitmaps (*.BMP)|*.BMP"));
  EXPECT_EQ(asked.defaultExt, QStringLiteral("BMP"));
  EXPECT_TRUE(asked.save);
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());

  // At 200 %, to a name without extension: twice the picture at 100 %. The screen keeps
  // its picture as it was.
  item(*w, "s_rulers")->trigger();
  item(*w, "z_200")->trigger();
  const QImage at200 = w->surface()->image;
  chosen = dir_.filePath(QStringLiteral("trace"));
  item(*w, "m_save")->trigger();
  EXPECT_EQ(w->surface()->image, at200);
  QImage saved(dir_.filePath(QStringLiteral("trace.BMP")), "BMP");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), full * 2);
  const QPointF mid = w->scale().toScreen(w->layers().tracks[1].p);
  EXPECT_TRUE(trackNear(*w, mid));

  // An existing file: No leaves it as it was, Yes overwrites.
  item(*w, "z_100")->trigger();
  chosen = dir_.filePath(QStringLiteral("trace.BMP"));
  sink_.answers = {ui::Answer::No};
  item(*w, "m_save")->trigger();
  ASSERT_EQ(sink_.messages.size(), 1u);
  EXPECT_EQ(sink_.lastText(), QStringLiteral("Bitmapfile exists, overwrite?"));
  EXPECT_EQ(sink_.messages.back().icon, ui::Icon::Question);
  EXPECT_EQ(QImage(chosen, "BMP").size(), full * 2);
  // A full disk: told, and the old picture stays whole.
  sink_.answers = {ui::Answer::Yes};
  {
    const test::FileSizeLimit fullDisk(4096);
    item(*w, "m_save")->trigger();
  }
  EXPECT_EQ(sink_.lastText(), QStringLiteral("Bitmap could not be written: ") + chosen);
  EXPECT_EQ(QImage(chosen, "BMP").size(), full * 2);
  sink_.answers = {ui::Answer::Yes};
  item(*w, "m_save")->trigger();
  EXPECT_EQ(QImage(chosen, "BMP").size(), full);

  // Later drawings owe nothing to the saved one: back at 100 % the picture is the one a
  // window that never saved draws (one set of rulers), and a track switched off is gone.
  auto fresh = open();
  fresh->findChild<QAction*>(QStringLiteral("s_rulers"))->trigger();
  EXPECT_EQ(w->surface()->image, fresh->surface()->image);
  EXPECT_GT(blueCount(), 20);
  item(*w, "s_current")->trigger();
  EXPECT_TRUE(w->layers().tracks.empty());
  EXPECT_EQ(blueCount(), 0);

  // A save that fails is told and changes nothing on screen.
  const QImage before = w->surface()->image;
  chosen = dir_.filePath(QStringLiteral("missing/trace.BMP"));
  item(*w, "m_save")->trigger();
  EXPECT_EQ(sink_.lastText(), QStringLiteral("Bitmap could not be written: ") + chosen);
  EXPECT_EQ(sink_.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(w->surface()->image, before);
  item(*w, "s_current")->trigger();
  EXPECT_EQ(w->surface()->image, fresh->surface()->image);
}

// The vessel's red mark stands where the vessel is known to be, never on the first thing
// placed when it has no position at all (a zone, and no fix ever).
TEST_F(TraceWindow, TheVesselIsMarkedOnlyWithAPosition) {
  shared().settings.ColorProximity = ColorToSetting(QColor(0, 160, 0));
  exec(QStringLiteral("INSERT INTO Zones (zone, name) VALUES (1, 'Shoal')"));
  exec(
      QStringLiteral("INSERT INTO \"Zone points\" (zone, latitude, longitude) VALUES (1, 54.01, 9.9), "
                     "(1, 54.02, 9.9), (1, 54.02, 9.95)"));
  const auto redPixels = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(255, 0, 0);
    return n;
  };
  for (const bool known : {false, true}) {
    SCOPED_TRACE(known ? "a position" : "no position");
    Measured(shared().nav).CurrentLat = known ? 54.0f : 0.0f;
    Measured(shared().nav).CurrentLon = known ? 10.0f : 0.0f;
    auto w = open();
    item(*w, "s_zones")->trigger();
    ASSERT_EQ(w->layers().zones.size(), 4u);
    int marks = 0;
    for (const tracetrace::Op& o : w->ops()) marks += o.layer == tracetrace::Layer::Position;
    EXPECT_EQ(marks, known ? 1 : 0);
    EXPECT_EQ(redPixels(w->surface()->image) > 0, known);
    // Without a vessel the zone's first corner frames the drawing, as the vessel would.
    if (!known) EXPECT_EQ(w->scale().toScreen(w->layers().zones[0].p).x(), 350);
  }
}

TEST_F(TraceWindow, LayersReadTheSelectionsAndTablesAndLeaveTheSelectionsWhereTheyWere) {
  Measured(shared().nav).CurrentLat = 54.0f;
  Measured(shared().nav).CurrentLon = 10.0f;
  exec(
      QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude) VALUES ('Alpha', 54.1, 10.1), "
                     "('Bravo', 54.2, 10.2), ('Charlie', 54.3, 10.1)"));
  exec(
      QStringLiteral("INSERT INTO Ships (name, latitude, longitude) VALUES ('Zeus', 53.9, 10.3), "
                     "('Hera', 53.95, 10.35)"));
  exec(QStringLiteral("INSERT INTO Zones (zone, name) VALUES (1, 'Shoal'), (2, 'Empty')"));
  exec(
      QStringLiteral("INSERT INTO \"Zone points\" (zone, latitude, longitude) VALUES (1, 54.01, 9.9), "
                     "(1, 54.02, 9.9), (1, 54.02, 9.95)"));
  exec(
      QStringLiteral("INSERT INTO Charts (description, latmin, latmax, lonmin, lonmax) VALUES "
                     "('Fehmarn', 54.0, 54.5, 9.5, 10.5)"));
  auto& d = shared().db;
  d.WaypointSql = QStringLiteral("SELECT * FROM Waypoints");
  d.WaypointRs = db_->OpenRecordset(d.WaypointSql);
  d.RouteSql = QStringLiteral("SELECT * FROM Waypoints ORDER BY description DESC");
  d.RoutePointRs = db_->OpenRecordset(d.RouteSql);
  auto& m = shared().mainwin;
  m.FolderChartSql = QStringLiteral("SELECT * FROM Charts");
  m.FolderChartRs = db_->OpenRecordset(m.FolderChartSql);
  d.WaypointRs->MoveLast();  // wherever another window left it, the layer starts at the top

  auto w = open();
  for (const char* n : {"s_waypoints", "s_routes", "s_folders", "s_ships", "s_zones"}) item(*w, n)->trigger();
  const auto& l = w->layers();
  ASSERT_EQ(l.waypoints.size(), 3u);
  EXPECT_EQ(l.waypoints[0].label, QStringLiteral("Alpha"));
  EXPECT_EQ(l.routes.size(), 3u);
  ASSERT_EQ(l.folders.size(), 1u);
  EXPECT_EQ(l.folders[0].label, QStringLiteral("Fehmarn"));
  ASSERT_EQ(l.ships.size(), 2u);
  EXPECT_EQ(l.ships[1].label, QStringLiteral("Hera"));
  EXPECT_EQ(l.zones.size(), 5u);  // three points and the end of each zone
  // The layers read the selections' texts: the shared recordsets stay where other windows
  // left them.
  ASSERT_FALSE(d.WaypointRs->Eof());
  EXPECT_EQ(d.WaypointRs->Field(QStringLiteral("description")).toString(), QStringLiteral("Charlie"));
  ASSERT_FALSE(d.RoutePointRs->Eof());
  EXPECT_EQ(d.RoutePointRs->Field(QStringLiteral("description")).toString(), QStringLiteral("Charlie"));
  EXPECT_FALSE(m.FolderChartRs->Eof());
  // The folder chart set the extent: its north-west corner is the drawing's corner.
  EXPECT_EQ(w->scale().toScreen(l.folders[0].nw), QPointF(350, 350));
  EXPECT_TRUE(sink_.messages.empty());

  // A layer whose table cannot be read is reported once; the rest is drawn.
  exec(QStringLiteral("DROP TABLE Ships"));
  item(*w, "s_zones")->trigger();
  EXPECT_EQ(sink_.messages.size(), 1u);
  EXPECT_EQ(w->layers().waypoints.size(), 3u);
  d.WaypointRs->Close();
  d.RoutePointRs->Close();
  m.FolderChartRs->Close();
}

// A chart of 60 x 40 pixels on a Mercator projection between its own corners, or turned
// by `degrees` about its middle; its west half green, its east half blue.
WholeChart SyntheticChart(double latN, double lonW, double latS, double lonE, double degrees) {
  WholeChart c;
  c.width = 60;
  c.height = 40;
  const double mpN = MeridionalPartsPrecise(latN), mpS = MeridionalPartsPrecise(latS);
  const double a = degrees * kPi / 180;
  c.position = [=](double x, double y, double& lat, double& lon) {
    const double dx = x - 30, dy = y - 20;
    const double u = 30 + dx * std::cos(a) - dy * std::sin(a), v = 20 + dx * std::sin(a) + dy * std::cos(a);
    lon = lonW + (lonE - lonW) * u / 60;
    const double mp = mpN - (mpN - mpS) * v / 40;
    lat = LatFromMeridionalParts(static_cast<float>(mp));
    return true;
  };
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 30; ++x) picture.setPixelColor(x, y, Qt::green);
  c.picture = [picture](QSize size) { return picture.scaled(size); };
  return c;
}

TEST_F(TraceWindow, ChartLayerPaintsTheWholeChartIntoItsOwnCornersOnlyWhereItCanBePlaced) {
  Measured(shared().nav).CurrentLat = 54.2f;
  Measured(shared().nav).CurrentLon = 10.0f;
  // The catalogue's corners lie inside the picture's own, as a chart's border does.
  exec(
      QStringLiteral("INSERT INTO Charts (description, latmin, latmax, lonmin, lonmax) VALUES "
                     "('Fehmarn', 54.0, 54.5, 9.5, 10.5)"));
  std::optional<WholeChart> source = SyntheticChart(54.6, 9.4, 53.9, 10.6, 0);
  gpstshow::setChartPictureSource([&source] { return source; });
  auto w = open(QSize(500, 600));
  item(*w, "s_charts")->trigger();
  EXPECT_TRUE(w->layers().chart.empty());  // the track sheet: nothing, extent unchanged
  EXPECT_FLOAT_EQ(w->scale().scale, 10);

  shared().chart.TracksheetShown = false;
  shared().chart.ChartName = QStringLiteral("Fehmarn");
  const auto at = [&](double lat, double lon) {
    return w->scale().toScreen(60 * (lon - 10.0), MeridionalPartsPrecise(54.2) - MeridionalPartsPrecise(lat));
  };
  item(*w, "s_charts")->trigger();
  item(*w, "s_charts")->trigger();
  ASSERT_EQ(w->layers().chart.size(), 1u);
  EXPECT_TRUE(w->layers().chartPicture);
  // The picture's own north-west corner is the drawing's corner; each half of the chart
  // lies where its positions do, and nothing lies beyond its south-east corner.
  EXPECT_EQ(w->scale().toScreen(w->layers().chart[0].nw), QPointF(350, 350));
  EXPECT_NEAR(at(53.9, 10.6).x(), w->scale().toScreen(w->layers().chart[0].se).x(), 1.0);
  EXPECT_EQ(pixel(*w, at(54.25, 9.7)), QColor(Qt::green));
  EXPECT_EQ(pixel(*w, at(54.25, 10.3)), QColor(Qt::blue));
  EXPECT_EQ(pixel(*w, at(54.55, 9.45)), QColor(Qt::green));
  EXPECT_EQ(pixel(*w, at(53.95, 10.55)), QColor(Qt::blue));
  EXPECT_EQ(pixel(*w, at(53.85, 10.65)), QColor(Qt::white));

  // Turned: no picture, but the catalogue's corners still widen the drawing.
  source = SyntheticChart(54.6, 9.4, 53.9, 10.6, 5);
  item(*w, "s_charts")->trigger();
  item(*w, "s_charts")->trigger();
  ASSERT_EQ(w->layers().chart.size(), 1u);
  EXPECT_FALSE(w->layers().chartPicture);
  EXPECT_EQ(w->scale().toScreen(w->layers().chart[0].nw), QPointF(350, 350));
  EXPECT_NEAR(at(54.5, 9.5).x(), 350, 1.0);
  EXPECT_EQ(pixel(*w, at(54.25, 9.7)), QColor(Qt::white));
  EXPECT_EQ(pixel(*w, at(54.25, 10.3)), QColor(Qt::white));
  gpstshow::setChartPictureSource({});
}

TEST(TraceMenus, MenuItemAndToolbarButtonOpenTheWindowModally) {
  AppWindow f;
  f.w->show();
  shared().settings.ToolbarButtonIds = settings::defaultToolbarIds();
  shared().settings.ToolbarButtons = int16_t(settings::defaultToolbarIds().size() - 1);
  f.w->RebuildToolbar();
  for (const char* name : {"t_show", "but13"}) {
    QAction* a =
        name[0] == 't' ? f.item(QLatin1String(name)) : f.w->Toolbar1()->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    QString seen;
    QTimer::singleShot(0, [&seen] {
      auto* w = qobject_cast<gpstshow*>(QApplication::activeModalWidget());
      if (!w) return;
      seen = w->windowTitle();
      w->close();
    });
    a->trigger();
    EXPECT_EQ(seen, QStringLiteral("Show overview")) << name;
  }
}

}  // namespace
}  // namespace bw::test
