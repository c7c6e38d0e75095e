// The calibration window driven as a user drives it: a picture is loaded, points and
// margins are marked by clicks, positions given, the chart saved; the chart window then
// places positions on the saved chart as an outside tool (GDAL) or the chart's own
// synthetic projection says.
#include "catalogue/gpscalib.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "app/gps.h"
#include "calib_support.h"
#include "catalogue/chartinfoexport.h"
#include "chartview/chartrow.h"
#include "chartview/screenconvert.h"
#include "geodesy/position.h"
#include "logbook/gpscal.h"
#include "logbook/logselection.h"
#include "platform/ui/messagebox.h"
#include "tests/chartview/chartwindow_support.h"

namespace bw {
namespace {

// A missing control is reported by name, but the null pointer is still returned, because ASSERT_*
// needs a function that returns void. A renamed control therefore shows up as this failure first,
// just before the caller uses the pointer.
template <typename T>
T* Ctl(QWidget* w, const QString& name) {
  T* c = w->findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name.toStdString();
  return c;
}

// Drives the calibration window through its controls. The usual order is load, then mark and
// setPosition for each point, then describe, then save_Click. Tests then read the Charts table
// through `d` or the recorded boxes through `messages`. Pixels go in, the labels of the window
// show twips (15 to the pixel), and the table holds points in pixels again but the picture size in
// twips.
class Calib : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own database and
  // an empty message list. The windows are locals of the test bodies and so are destroyed before
  // these two members.
  test::CalibDatabase d;
  ui::ScopedRecordingSink messages;

  QTabWidget* tabs(gpscalib& w) { return Ctl<QTabWidget>(&w, QStringLiteral("TabStrip1")); }
  // Reads a label or a line edit alike, since the coordinates sit in labels and the description in
  // an edit. A name that is neither fails the test and yields an empty string, which would
  // otherwise look like an unmarked point.
  QString text(gpscalib& w, const char* name) {
    QObject* o = w.findChild<QObject*>(QLatin1String(name));
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    ADD_FAILURE() << name;
    return {};
  }
  // The answer has to be in place before the click, which asks for the file at once. An empty path
  // plays the part of Cancel.
  void load(gpscalib& w, const QString& path) {
    d.answerDialog(path);
    w.load_Click();
  }
  // A click on the picture at a pixel, with the page of that point (0..2) or margins (3).
  void mark(gpscalib& w, int page, QPoint pixel) {
    // The page decides what a click sets, so it is chosen before the click. Pages count from 0
    // while points count from 1: page 1 marks point 2.
    tabs(w)->setCurrentIndex(page);
    QTest::mouseClick(w.chart(), Qt::LeftButton, {}, pixel);
  }
  // `point` counts from 1, as in the names Position1 to Position3, so a loop that marks page i
  // sets position i + 1. South and west are negative.
  void setPosition(gpscalib& w, int point, double lat, double lon) {
    auto* p = Ctl<position>(&w, QStringLiteral("Position%1").arg(point));
    p->setLatitude(lat);
    p->setLongitude(lon);
    p->InitGrid();
  }
  // The 400 x 300 picture with Mercator points 1 and 2 marked in its corners.
  void loadWithTwoPoints(gpscalib& w, const QString& png) {
    // Point 2 lies right of and below point 1 and is given a position east and south of it, so a
    // Mercator save raises no question about the sides. The scale is 360 pixels for 0.2 degree of
    // longitude, or 30 pixels a minute.
    load(w, png);
    mark(w, 0, {20, 20});
    mark(w, 1, {380, 280});
    setPosition(w, 1, 52.0, 4.0);
    setPosition(w, 2, 51.9, 4.2);
  }
  // Touches neither the points nor the positions, so a test can save the same input again under
  // another description.
  void describe(gpscalib& w, const QString& name, bool mercator) {
    Ctl<QLineEdit>(&w, QStringLiteral("desc"))->setText(name);
    Ctl<QCheckBox>(&w, QStringLiteral("mercator"))->setChecked(mercator);
  }
  // ScreenToLatLon on the chart window showing the chart of that name.
  struct Opened {
    // Owns the chart window. Tests keep it in a variable, often without reading it again, so that
    // the window lives while ScreenToLatLon, which takes no window, is called.
    test::ChartWindow cw;
  };
  std::unique_ptr<Opened> openInChartWindow(const QString& name) {
    test::ChartSettings();
    // Load has no argument: the chart to open is named in the shared state, so the name must be
    // set first.
    shared().chart.ChartName = name;
    auto o = std::make_unique<Opened>();
    o->cw.window->Load();
    // Both flags are checked here because the conversions that follow mean nothing if the chart
    // did not open with its calibration.
    EXPECT_FALSE(shared().chart.TracksheetShown) << name.toStdString();
    EXPECT_TRUE(shared().chart.CalibrationOk) << name.toStdString();
    return o;
  }
};

// Metres between two positions, near enough for a few pixels' worth.
double Metres(double lat1, double lon1, double lat2, double lon2) {
  // Longitudes on either side of 180 degrees differ by nearly a full turn. From 179.9 to -179.9
  // the plain difference is -359.8, which becomes 0.2 degree after adding 360.
  double dlon = lon2 - lon1;
  if (dlon > 180) dlon -= 360;
  if (dlon < -180) dlon += 360;
  // One minute of latitude is taken as 1852 m, so a degree is 111120 m. Longitude shrinks with the
  // cosine of the first latitude, which is good enough only while the two positions are close
  // together.
  const double k = 1852.0 * 60;
  return std::hypot((lat2 - lat1) * k, dlon * k * std::cos(lat1 * M_PI / 180));
}

// GDAL's position of each chart pixel (its own fit to the chart's REF points): x the
// longitude, y the latitude.
QList<QPointF> GdalPositions(const QString& kap, const QList<QPointF>& pixels) {
  // The tool reads one "x y" pair per line and answers line by line in the same order, so results
  // match the pixels by index.
  QByteArray input;
  for (const QPointF& p : pixels)
    input += QByteArray::number(p.x(), 'f', 3) + ' ' + QByteArray::number(p.y(), 'f', 3) + '\n';
  const QList<QByteArray> lines =
      test::RunTool(QStringLiteral("gdaltransform"), {"-t_srs", "EPSG:4326", kap}, input).trimmed().split('\n');
  QList<QPointF> out;
  for (const QByteArray& l : lines) {
    // An answer line may carry a height after x and y, and only the first two fields are used. If
    // the tool printed nothing, split still yields one empty line, which the size test drops.
    const QList<QByteArray> f = l.simplified().split(' ');
    if (f.size() >= 2) out << QPointF(f[0].toDouble(), f[1].toDouble());
  }
  // A short answer is recorded here but still returned. Callers therefore assert the size
  // themselves before they index the list.
  EXPECT_EQ(out.size(), pixels.size());
  return out;
}

// ---------------------------------------------------------------- a real chart

TEST_F(Calib, RealChartAgreesWithGdalMercatorAndThreePoint) {
  const QString kap = test::realData(QStringLiteral("charts/noaa/14988_2.KAP"));
  BW_REQUIRE_REALDATA(kap);
  // Both tools are needed, one to make the picture and one to give the expected positions. Without
  // them the test is skipped, not failed.
  if (!test::HaveTool("gdal_translate") || !test::HaveTool("gdaltransform")) GTEST_SKIP() << "gdal-bin is absent";
  const QString png = d.file(QStringLiteral("basswood.png"));
  // Converted at full size, so a pixel of the PNG is the same pixel of the KAP chart and can be
  // handed to GDAL unchanged.
  test::RunTool(QStringLiteral("gdal_translate"), {"-q", "-of", "PNG", kap, png});
  ASSERT_TRUE(QFile::exists(png));

  auto gdal = [&](const QList<QPoint>& pixels) {
    QList<QPointF> at;
    for (const QPoint& p : pixels) at << QPointF(p);
    return GdalPositions(kap, at);
  };
  // Lower left, upper right and lower right corner. The Mercator round uses the first two; the
  // three-point round needs the third, which is well off the line through the others.
  const QList<QPoint> refs{{26, 636}, {612, 18}, {606, 632}};
  const QList<QPointF> refPos = gdal(refs);
  ASSERT_EQ(refPos.size(), 3);

  gpscalib w;
  w.resize(900, 700);
  w.show();
  // Both rounds use one window and one picture. In the second round the catalogue already has a
  // row for this path, so points, positions and description are all entered anew. The different
  // description makes a second row instead of replacing the first, as the count of 2 below
  // confirms.
  for (const bool mercator : {true, false}) {
    load(w, png);
    ASSERT_EQ(w.BitmapPath(), png);
    const int points = mercator ? 2 : 3;
    for (int i = 0; i < points; ++i) {
      mark(w, i, refs[i]);
      // GDAL's points carry longitude in x and latitude in y, hence the swapped order here.
      setPosition(w, i + 1, refPos[i].y(), refPos[i].x());
    }
    describe(w, mercator ? QStringLiteral("Basswood Mercator") : QStringLiteral("Basswood three points"), mercator);
    w.save_Click();
    ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
    EXPECT_TRUE(w.BitmapPath().isEmpty()) << "saving empties the window";
  }
  ASSERT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), 2);
  // Row 1 comes from the first round, the Mercator one. Units differ within the row: maxx is 637 *
  // 15 = 9555 twips, while x2 is the plain pixel 612.
  const auto row = d.row(QStringLiteral("SELECT maxx, maxy, x2, y2, x3, mercator FROM Charts WHERE chart = 1"));
  EXPECT_EQ(row[0].toDouble(), 637 * 15) << "picture size in twips";
  EXPECT_EQ(row[1].toDouble(), 665 * 15);
  EXPECT_EQ(row[2].toDouble(), 612) << "points in pixels";
  EXPECT_EQ(row[3].toDouble(), 18);
  EXPECT_EQ(row[4].toDouble(), -1) << "a Mercator chart keeps no point 3";
  // True is stored as -1, so a comparison with 1 would fail here.
  EXPECT_EQ(row[5].toLong(), -1);

  // Several probes lie outside the rectangle of the reference points, such as (0, 0) and (630,
  // 660), so the calibration is also tested where it extrapolates.
  const QList<QPoint> probes{{100, 100}, {320, 330}, {500, 200}, {200, 560}, {630, 660}, {0, 0}};
  const QList<QPointF> truth = gdal(probes);
  ASSERT_EQ(truth.size(), probes.size());
  constexpr double kMetresPerPixel = 2.68;  // DX/DY of the chart's header
  for (const char* name : {"Basswood Mercator", "Basswood three points"}) {
    auto opened = openInChartWindow(QLatin1String(name));
    for (int i = 0; i < probes.size(); ++i) {
      double lat = 0, lon = 0;
      // The chart window works in twips: pixel 100 goes in as 1500.
      ScreenToLatLon(probes[i].x() * 15.0f, probes[i].y() * 15.0f, lat, lon);
      // Three pixels, about 8 m, are allowed. GDAL fits all the reference points of the chart,
      // whereas the window knows just the two or three marked ones, so the results cannot agree
      // exactly.
      EXPECT_LT(Metres(lat, lon, truth[i].y(), truth[i].x()), 3 * kMetresPerPixel)
          << name << " at " << probes[i].x() << "," << probes[i].y();
    }
  }
}

// A Mercator chart of the southern hemisphere, shrunk ten times by GDAL so the picture
// stays small: the calibration is marked on the small picture, GDAL answers for the
// same points of the full chart.
TEST_F(Calib, RealSouthernMercatorChartAgreesWithGdal) {
  const QString kap = test::realData(QStringLiteral("charts/linz/NZ61401.KAP"));
  BW_REQUIRE_REALDATA(kap);
  if (!test::HaveTool("gdal_translate") || !test::HaveTool("gdaltransform")) GTEST_SKIP() << "gdal-bin is absent";
  const QString png = d.file(QStringLiteral("tasman.png"));
  // The picture shrinks but the KAP file does not, so from here on there are two pixel systems.
  // Marks and probes use the small one, GDAL the full one.
  test::RunTool(QStringLiteral("gdal_translate"), {"-q", "-of", "PNG", "-outsize", "10%", "10%", kap, png});
  const QImage small(png);
  ASSERT_FALSE(small.isNull());
  // Full chart 10517 x 6966 pixels (its RA= field).
  const double rx = 10517.0 / small.width(), ry = 6966.0 / small.height();
  // Scales small-picture pixels up before asking GDAL. For a factor near 10, the mark (60, 640)
  // asks about roughly (600, 6400) of the full chart.
  auto full = [&](const QList<QPoint>& pixels) {
    QList<QPointF> at;
    for (const QPoint& p : pixels) at << QPointF(p.x() * rx, p.y() * ry);
    return GdalPositions(kap, at);
  };
  const QList<QPoint> refs{{60, 640}, {990, 50}};
  const QList<QPointF> refPos = full(refs);
  ASSERT_EQ(refPos.size(), 2);
  // Guards the purpose of the test: a sign lost on the way from GDAL would otherwise make both
  // sides agree on a northern chart.
  ASSERT_LT(refPos[0].y(), -40) << "southern hemisphere";

  gpscalib w;
  w.resize(900, 700);
  w.show();
  load(w, png);
  for (int i = 0; i < 2; ++i) {
    mark(w, i, refs[i]);
    setPosition(w, i + 1, refPos[i].y(), refPos[i].x());
  }
  describe(w, QStringLiteral("Tasman Bay"), true);
  w.save_Click();
  ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();

  const QList<QPoint> probes{{0, 0}, {500, 350}, {1000, 600}, {30, 680}, {700, 100}};
  const QList<QPointF> truth = full(probes);
  ASSERT_EQ(truth.size(), probes.size());
  // One pixel of the small picture covers ten of the chart, so the limit of two pixels below is
  // 200 m.
  constexpr double kMetresPerPixel = 100;  // 10 m (DX of the header) times 10
  auto opened = openInChartWindow(QStringLiteral("Tasman Bay"));
  for (int i = 0; i < probes.size(); ++i) {
    double lat = 0, lon = 0;
    ScreenToLatLon(probes[i].x() * 15.0f, probes[i].y() * 15.0f, lat, lon);
    EXPECT_LT(Metres(lat, lon, truth[i].y(), truth[i].x()), 2 * kMetresPerPixel)
        << probes[i].x() << "," << probes[i].y();
  }
}

// ---------------------------------------------------------------- synthetic charts

// Spherical Mercator in minutes of meridional parts, written out here.
double Parts(double lat) { return 7915.7 * std::log10(std::tan((45 + lat / 2) * M_PI / 180)); }
// Inverse of Parts, so a latitude can be found for a pixel row. For mp = 0 the power is 1, its
// arctangent 45 degrees, and the latitude 0, the equator.
double LatOfParts(double mp) { return (std::atan(std::pow(10.0, mp / 7915.7)) * 180 / M_PI - 45) * 2; }

// Supplies the expected positions without the program's own projection code, so an error there
// cannot hide on both sides of a comparison.
struct Synthetic {
  const char* name;
  bool mercator;
  double lat0, lon0;  // at pixel (0, 0)
  double perPixel;    // Mercator: pixels per minute; otherwise degrees per pixel
  QPointF position(QPoint px) const {
    double lon, lat;
    if (mercator) {
      // Pixels divided by pixels per minute give minutes, and 60 turns them into degrees: 800
      // pixels at 40 a minute are 20 minutes, or 0.3333 degree.
      lon = lon0 + px.x() / perPixel / 60;
      // Meridional parts have the same length on the chart as minutes of longitude, so one scale
      // serves both axes. Pixel rows grow downwards and latitude upwards, hence the minus.
      lat = LatOfParts(Parts(lat0) - px.y() / perPixel);
    } else {
      lon = lon0 + px.x() * perPixel;
      lat = lat0 - px.y() * perPixel;
    }
    // Brings a longitude east of the antimeridian back into range: 179.8 + 0.3333 = 180.1333
    // becomes -179.8667. The charts here start at an eastern longitude and x is not negative, so
    // no wrap is needed at -180.
    if (lon > 180) lon -= 360;
    return {lon, lat};
  }
};

TEST_F(Calib, SouthernAndAntimeridianChartsPlaceTheirPositions) {
  const Synthetic charts[] = {
      {"South Mercator", true, -40.9, 174.6, 40.0},
      {"Antimeridian Mercator", true, -16.8, 179.8, 40.0},
      {"South three points", false, -40.9, 174.6, 0.0005},
  };
  const QString png = d.picture(QStringLiteral("sheet.png"), 800, 600);
  gpscalib w;
  w.resize(900, 700);
  w.show();
  // On the antimeridian chart the two Mercator marks fall on different sides of 180: x = 40 is
  // 179.8167 and x = 760 is -179.8833. The save has to see point 2 as the eastern one although its
  // number is smaller, or it would ask about the sides.
  const QList<QPoint> refs{{40, 560}, {760, 30}, {700, 550}};
  for (const Synthetic& s : charts) {
    load(w, png);
    for (int i = 0; i < (s.mercator ? 2 : 3); ++i) {
      mark(w, i, refs[i]);
      const QPointF p = s.position(refs[i]);
      setPosition(w, i + 1, p.y(), p.x());
    }
    describe(w, QLatin1String(s.name), s.mercator);
    w.save_Click();
    ASSERT_TRUE(messages.messages.empty()) << s.name << ": " << messages.lastText().toStdString();
  }
  const auto anti =
      d.row(QStringLiteral("SELECT lonmin, lonmax FROM Charts WHERE description = 'Antimeridian Mercator'"));
  // The stored range is not sorted by number: lonmin is 179.8 and lonmax about -179.8667. Code
  // that reads these columns must expect lonmin to be the larger one on such a chart.
  EXPECT_NEAR(anti[0].toDouble(), 179.8, 1e-4);
  EXPECT_NEAR(anti[1].toDouble(), 179.8 + 800 / 40.0 / 60 - 360, 1e-4) << "the east edge lies past 180";
  for (const Synthetic& s : charts) {
    auto opened = openInChartWindow(QLatin1String(s.name));
    // The origin, the middle and two points at the edges, so both axes are tried near their
    // extremes.
    for (const QPoint px : {QPoint(0, 0), QPoint(400, 300), QPoint(799, 10), QPoint(15, 599)}) {
      double lat = 0, lon = 0;
      ScreenToLatLon(px.x() * 15.0f, px.y() * 15.0f, lat, lon);
      const QPointF truth = s.position(px);
      // The Mercator figure is the width of a pixel at the equator, 46.3 m. At 40.9 south a pixel
      // covers about 35 m, so the limit of 23 m is there about two thirds of a pixel. The plain
      // chart has 55.6 m per pixel down the page.
      const double metresPerPixel = s.mercator ? 1852.0 / 40 : 0.0005 * 1852 * 60;
      EXPECT_LT(Metres(lat, lon, truth.y(), truth.x()), 0.5 * metresPerPixel)
          << s.name << " " << px.x() << "," << px.y();
      float x = 0, y = 0;
      // The way back takes single precision. Near 175 degrees neighbouring floats are about
      // 0.000015 degree apart, a small fraction of a pixel on these charts and well within the
      // tolerance of one pixel.
      LatLonToScreen(static_cast<float>(truth.y()), static_cast<float>(truth.x()), x, y);
      EXPECT_NEAR(x / 15, px.x(), 1) << s.name;
      EXPECT_NEAR(y / 15, px.y(), 1) << s.name;
    }
  }
}

// ---------------------------------------------------------------- the window itself

TEST_F(Calib, ClicksMarkPointsAndMarginsOnTheChosenPage) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 300, 200);
  gpscalib w;
  w.show();
  mark(w, 0, {10, 10});
  EXPECT_EQ(messages.lastText(), shared().texts.MsgNoChartLoaded) << "no picture yet";
  EXPECT_EQ(messages.messages.back().icon, ui::Icon::Exclamation);
  // Cleared so that the last check of the test covers everything after the picture was loaded.
  messages.clear();

  load(w, png);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Calibrate bitmap : ") + png);
  // A point with no mark has an empty label, not a zero. Point 1 is the exception, as it starts at
  // 0.
  EXPECT_EQ(text(w, "x1"), QStringLiteral("0")) << "point 1 of a new chart starts at the corner";
  EXPECT_EQ(text(w, "x2"), QString());
  mark(w, 1, {100, 50});
  // 100 * 15 = 1500 and 50 * 15 = 750: the labels show twips.
  EXPECT_EQ(text(w, "x2"), QStringLiteral("1500"));
  EXPECT_EQ(text(w, "y2"), QStringLiteral("750"));
  // The markers are numbered from 0, so Shape1(1) belongs to point 2. Its centre, not its corner,
  // has to sit on the clicked pixel.
  EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("Shape1(1)"))->geometry().center(), QPoint(100, 50));
  EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" 1500 750")));

  tabs(w)->setCurrentIndex(3);
  // On the margins page the chosen option decides which margin a click sets, so it is switched
  // before each click.
  Ctl<QRadioButton>(&w, QStringLiteral("Option2"))->setChecked(true);
  mark(w, 3, {40, 192});
  EXPECT_EQ(text(w, "b_marge"), QStringLiteral("120")) << "8 pixels above the lower edge";
  Ctl<QRadioButton>(&w, QStringLiteral("Option4"))->setChecked(true);
  mark(w, 3, {280, 20});
  // Right and bottom margins are measured from the far edge: (300 - 280) * 15 = 300 twips, and for
  // the lower one (200 - 192) * 15 = 120.
  EXPECT_EQ(text(w, "r_marge"), QStringLiteral("300"));

  mark(w, 4, {5, 5});
  EXPECT_EQ(text(w, "x1"), QStringLiteral("0")) << "the Common page takes no clicks";
  EXPECT_TRUE(messages.messages.empty());
}

// The user's way: a page chosen on the tab bar, the picture clicked, the position typed
// field by field; going back to an earlier page shows what was typed there, and Save
// calibrates with it.
TEST_F(Calib, PositionsTypedOnThePagesOutliveSwitchingPagesAndAreSaved) {
  // Set before the window is built, so that its position fields show degrees and minutes with
  // three decimals, the form typed below.
  shared().settings.PositionGrid = 0;
  shared().settings.PositionDecimals = 3;
  const QString png = d.picture(QStringLiteral("harbour.png"), 400, 300);
  gpscalib w;
  w.show();
  load(w, png);
  QTabBar* bar = tabs(w)->tabBar();
  // A real click on the tab, unlike the setCurrentIndex used by mark, so focus moves as it does
  // for a user. Pending events are handled before anything is typed on the new page.
  auto page = [&](int i) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    QCoreApplication::processEvents();
  };
  auto typeInto = [&](int point, const char* field, const QString& text) {
    auto* e = Ctl<position>(&w, QStringLiteral("Position%1").arg(point))->findChild<QLineEdit*>(field);
    e->setFocus(Qt::MouseFocusReason);
    // Selecting everything makes the typed text replace the old content. Tab then leaves the
    // field, so whatever the window does when a field loses focus takes place too.
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  };
  // Kept as text because the fields are compared letter by letter later: the leading zero of
  // "08.469" has to survive.
  const QStringList typed[2] = {{"32", "38.155", "N", "117", "08.469", "W"}, {"32", "38.025", "N", "117", "08.008", "W"}};
  const char* const fields[] = {"latd", "latm", "latns", "lond", "lonm", "lonew"};
  for (int point = 1; point <= 2; ++point) {
    page(point - 1);
    QTest::mouseClick(w.chart(), Qt::LeftButton, {}, point == 1 ? QPoint(20, 20) : QPoint(380, 280));
    for (int i = 0; i < 6; ++i) typeInto(point, fields[i], typed[point - 1][i]);
  }
  // The last page typed on was that of point 2, so going back to point 1 and then forward covers a
  // switch in each direction.
  page(0);
  for (int point = 1; point <= 2; ++point) {
    if (point == 2) page(1);
    auto* p = Ctl<position>(&w, QStringLiteral("Position%1").arg(point));
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(p->findChild<QLineEdit*>(fields[i])->text(), typed[point - 1][i]) << point << " " << fields[i];
  }
  describe(w, QStringLiteral("San Diego"), true);
  w.save_Click();
  ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  const auto r = d.row(QStringLiteral("SELECT latitude1, longitude1, latitude2, longitude2 FROM Charts"));
  ASSERT_EQ(r.size(), 4);
  EXPECT_NEAR(r[0].toDouble(), 32 + 38.155 / 60, 1e-9);
  // West is stored as negative: 117 degrees 8.469 minutes W becomes -117.14115.
  EXPECT_NEAR(r[1].toDouble(), -(117 + 8.469 / 60), 1e-9);
  EXPECT_NEAR(r[2].toDouble(), 32 + 38.025 / 60, 1e-9);
  EXPECT_NEAR(r[3].toDouble(), -(117 + 8.008 / 60), 1e-9);
}

TEST_F(Calib, ArrowKeysScrollWholeStepsOnly) {
  // 2000 pixels wide and tall: several hundred scroll units of 100 twips.
  const QString png = d.picture(QStringLiteral("big.png"), 2000, 2000);
  // The window is much smaller than the picture. At 15 twips a pixel, 2000 pixels make 30000
  // twips, or 300 units.
  gpscalib w;
  w.resize(800, 600);
  w.show();
  load(w, png);
  // Scroll positions run from 0 at the start down to a negative vMaximum at the far end, because
  // they are the offset of the picture within the window.
  ASSERT_LT(w.vMaximum(), 0);
  EXPECT_TRUE(w.findChild<QScrollBar*>(QStringLiteral("VScroll1"))->isVisible());
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(&w, k, m); };
  // Bring the picture to 5 units before its lower end.
  w.findChild<QScrollBar*>(QStringLiteral("VScroll1"))->setValue(-(w.vMaximum() + 5));
  // The scroll bar counts upwards while vValue is its negative. With a vMaximum of -250, say, the
  // bar is set to 245 and vValue reads -245.
  ASSERT_EQ(w.vValue(), w.vMaximum() + 5);
  key(Qt::Key_Down, Qt::ShiftModifier);
  // A step that does not fit is dropped as a whole rather than cut short, so the picture stays 5
  // units from its end.
  EXPECT_EQ(w.vValue(), w.vMaximum() + 5) << "a step of 10 would pass the end";
  // The first five steps reach the end and the other two must do nothing.
  for (int i = 0; i < 7; ++i) key(Qt::Key_Down);
  EXPECT_EQ(w.vValue(), w.vMaximum());
  key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(w.vValue(), w.vMaximum() + 10);
  key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(w.vValue(), w.vMaximum() + 10) << "Ctrl moves the pointer, not the picture";
  // Units become pixels by way of twips: -240 units are -24000 twips, which places the picture at
  // y = -1600.
  EXPECT_EQ(w.chart()->y(), static_cast<int>(std::lround(w.vValue() * 100 / 15.0)));
  key(Qt::Key_Right);
  EXPECT_EQ(w.hValue(), -1);
  key(Qt::Key_Left);
  key(Qt::Key_Left);
  EXPECT_EQ(w.hValue(), 0) << "nothing before the start";

  const QString small = d.picture(QStringLiteral("small.png"), 100, 80);
  // The large picture was left scrolled far down. The final 0 shows that the new one does not
  // inherit that offset, and that a picture which fits does not move on an arrow key.
  load(w, small);
  EXPECT_FALSE(w.findChild<QScrollBar*>(QStringLiteral("VScroll1"))->isVisible());
  EXPECT_FALSE(w.findChild<QScrollBar*>(QStringLiteral("HScroll1"))->isVisible());
  EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("blok"))->isVisible());
  key(Qt::Key_Down);
  EXPECT_EQ(w.vValue(), 0);
}

TEST_F(Calib, SaveRefusesWhatCannotBeCalibrated) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 400, 300);
  const auto& t = shared().texts;
  // One row per refusal, each with a single thing wrong. Point 1 is fixed at 52.0, 4.0 by the
  // loop, so a lat2 of 52.0 or a lon2 of 4.0 makes the matching coordinate equal.
  struct Case {
    const char* name;
    bool mercator;
    QList<QPoint> marks;  // points 1.. in order
    double lat2, lon2;
    QString message;
  };
  const Case cases[] = {
      {"same latitude", true, {{10, 10}, {300, 200}}, 52.0, 4.2, t.MsgLatitudesCannotBeTheSame},
      {"same longitude", true, {{10, 10}, {300, 200}}, 51.9, 4.0, t.MsgLongitudesCannotBeTheSame},
      {"point 2 unmarked", true, {{10, 10}}, 51.9, 4.2, t.MsgPosition2NotMarked},
      {"same column", true, {{10, 10}, {10, 200}}, 51.9, 4.2, CalibSameRowOrColumnText()},
      {"no point 3", false, {{10, 10}, {300, 200}}, 51.9, 4.2, t.MsgWithNonMercatorChartsThree},
      {"in line", false, {{10, 10}, {300, 200}, {155, 105}}, 51.9, 4.2, CalibPointsOnOneLineText()},
  };
  gpscalib w;
  w.show();
  for (const Case& c : cases) {
    // Loading again must clear the marks of the case before, or "point 2 unmarked" would still
    // find the mark left by "same longitude". Nothing has been saved, so no row brings old values
    // back.
    load(w, png);
    for (int i = 0; i < c.marks.size(); ++i) mark(w, i, c.marks[i]);
    setPosition(w, 1, 52.0, 4.0);
    setPosition(w, 2, c.lat2, c.lon2);
    // Position 3 is filled in for every case, so "no point 3" fails because of its missing mark
    // alone. In "in line" the third mark (155, 105) is the exact middle of the other two.
    setPosition(w, 3, 51.95, 4.1);
    describe(w, QStringLiteral("Harbour"), c.mercator);
    messages.clear();
    w.save_Click();
    ASSERT_EQ(messages.messages.size(), 1u) << c.name;
    EXPECT_EQ(messages.lastText(), c.message) << c.name;
    EXPECT_EQ(messages.messages.back().icon, ui::Icon::Information) << c.name;
    EXPECT_EQ(w.BitmapPath(), png) << c.name << ": the input stays";
  }
  EXPECT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), 0);

  // No description, then no picture.
  load(w, png);
  messages.clear();
  // The description left from the last case must be gone after the load. No point 2 is marked
  // either, yet the message is about the description, so that is checked before the points.
  w.save_Click();
  EXPECT_EQ(messages.lastText(), t.MsgNoDescriptionEntered);
  gpscalib empty;
  Ctl<QLineEdit>(&empty, QStringLiteral("desc"))->setText(QStringLiteral("X"));
  // A window with a description but no picture gets past the description check and stops at the
  // next one.
  empty.save_Click();
  EXPECT_EQ(messages.lastText(), t.MsgNoBitmapLoaded);
}

TEST_F(Calib, MercatorPointOnTheWrongSideAsksFirst) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 400, 300);
  gpscalib w;
  w.show();
  // No comes first because both rounds share a database: the count must still be 0 after it and
  // become 1 after Yes.
  for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    load(w, png);
    // Longitude grows from 4.0 to 4.2 while x falls from 300 to 20, the contradiction that brings
    // up the question. Latitude and y agree with each other.
    mark(w, 0, {300, 20});
    mark(w, 1, {20, 250});  // left of point 1, though east of it
    setPosition(w, 1, 52.0, 4.0);
    setPosition(w, 2, 51.9, 4.2);
    describe(w, QStringLiteral("Skewed"), true);
    messages.clear();
    messages.answers.push_back(answer);
    w.save_Click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.lastText(), shared().texts.MsgThisChartIsNotA);
    EXPECT_EQ(messages.messages.back().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), answer == ui::Answer::Yes ? 1 : 0);
  }
  const auto row = d.row(QStringLiteral("SELECT milelon FROM Charts"));
  // x falls by 280 pixels over 0.2 degree, or 12 minutes, which gives 23.33 pixels a minute. The
  // sign is dropped although the chart runs the wrong way.
  EXPECT_NEAR(row[0].toDouble(), 280.0 / (0.2 * 60), 1e-9) << "absolute pixels per minute";
}

TEST_F(Calib, SavingReplacesTheRowOfTheSameDescription) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 1200, 800);
  // The old row differs in file and in the case of its description, and its created value of 1
  // makes it easy to see later that the field was rewritten.
  d.db->ExecuteNative(
      QStringLiteral("INSERT INTO Charts (chart, description, bitmap, created) VALUES (7, 'Harbour', 'old.bmp', 1)"));
  gpscalib w;
  w.show();
  load(w, png);
  mark(w, 0, {100, 100});
  mark(w, 1, {1100, 700});
  setPosition(w, 1, 52.0, 4.0);
  setPosition(w, 2, 51.9, 4.2);
  // Point 3 is marked on purpose although the chart is Mercator: the save must discard it and
  // store -1 in x3 and y3.
  mark(w, 2, {500, 500});
  describe(w, QStringLiteral("harbour"), true);
  messages.answers.push_back(ui::Answer::Yes);  // the row is another file's: asked first
  w.save_Click();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.lastText(), QStringLiteral("The chart \"Harbour\" is already in the catalogue with the file "
                                                "\"old.bmp\". Replace that chart's calibration with this one?"));
  EXPECT_EQ(messages.messages.back().buttons, ui::Buttons::YesNo);
  ASSERT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), 1);
  const auto r =
      d.row(QStringLiteral("SELECT chart, bitmap, Scale, depth, revised, x3, y3, maxx, created, bsb FROM Charts"));
  EXPECT_EQ(r[0].toLong(), 7) << "the row keeps its number";
  EXPECT_EQ(r[1].toString(), png);
  EXPECT_EQ(r[2].toString(), QStringLiteral(" ")) << "empty fields are stored as a blank";
  EXPECT_EQ(r[3].toString(), QStringLiteral(" "));
  EXPECT_EQ(r[4].toString(), QStringLiteral(" "));
  EXPECT_EQ(r[5].toDouble(), -1);
  EXPECT_EQ(r[6].toDouble(), -1);
  // 1200 pixels * 15 = 18000 twips.
  EXPECT_EQ(r[7].toDouble(), 18000);
  EXPECT_GT(r[8].toDouble(), 40000) << "created is now";
  EXPECT_EQ(r[9].toLong(), 0);
  EXPECT_TRUE(shared().db.ChartRs) << "the shared chart recordset is reopened";

  // The empty window: labels empty, margins 0, the markers on the corner.
  EXPECT_EQ(text(w, "x1"), QString());
  EXPECT_EQ(text(w, "t_marge"), QStringLiteral("0"));
  EXPECT_EQ(text(w, "desc"), QString());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Calibrate bitmap"));
  EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("Shape1(2)"))->geometry().center(), QPoint(0, 0));
  EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("glas"))->isVisible());

  // Loading the picture again brings its row back.
  load(w, png);
  // The spelling typed at the save replaced the old "Harbour" in the row.
  EXPECT_EQ(text(w, "desc"), QStringLiteral("harbour"));
  // Stored pixels are shown as twips again: 1100 * 15 = 16500. The -1 that stands for no third
  // point goes through the same conversion and shows as -15.
  EXPECT_EQ(text(w, "x2"), QStringLiteral("16500"));
  EXPECT_EQ(text(w, "x3"), QStringLiteral("-15"));
  EXPECT_DOUBLE_EQ(Ctl<position>(&w, QStringLiteral("Position2"))->latitude(), 51.9);
  // Calibrating the same picture again is what the row is for: no question.
  messages.clear();
  // The row now names the loaded file, so the save replaces it without asking, and the count stays
  // at 1.
  w.save_Click();
  EXPECT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  EXPECT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), 1);
}

// A BSB chart, or another picture's chart, that carries the description keeps its row when
// the user says No; the window keeps its input for another description.
TEST_F(Calib, AnotherChartsRowIsReplacedOnlyWhenTheUserSaysSo) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 400, 300);
  d.db->ExecuteNative(
      QStringLiteral("INSERT INTO Charts (chart, description, bitmap, bsb, created) "
                     "VALUES (3, 'Approach', 'C:\\charts\\approach.kap', -1, 1)"));
  gpscalib w;
  w.show();
  loadWithTwoPoints(w, png);
  // Differs from the stored description in case only, so the row is found, and the question quotes
  // the stored spelling, not the typed one.
  describe(w, QStringLiteral("APPROACH"), true);
  messages.answers.push_back(ui::Answer::No);
  w.save_Click();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.lastText(), QStringLiteral("The chart \"Approach\" is already in the catalogue with the BSB "
                                                "file \"C:\\charts\\approach.kap\". Replace that chart's "
                                                "calibration with this one?"));
  const auto kept = d.row(QStringLiteral("SELECT description, bitmap, bsb FROM Charts"));
  EXPECT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), 1);
  EXPECT_EQ(kept[0].toString(), QStringLiteral("Approach"));
  EXPECT_EQ(kept[1].toString(), QStringLiteral("C:\\charts\\approach.kap"));
  EXPECT_NE(kept[2].toLong(), 0);
  // After No the marks and the text are still there, so the next save needs just a new
  // description.
  EXPECT_EQ(text(w, "desc"), QStringLiteral("APPROACH"));
  EXPECT_FALSE(text(w, "x2").isEmpty());

  // Another description: a new row beside the BSB chart, no question.
  messages.clear();
  describe(w, QStringLiteral("Approach harbour"), true);
  w.save_Click();
  EXPECT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  EXPECT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), 2);
}

// The description names the chart as the look-ups read it, without the blanks around it:
// one equal to another chart's but for blanks and case asks before that row is replaced,
// and a Yes rewrites that row, so the catalogue never holds two charts of one name.
TEST_F(Calib, ADescriptionEqualButForBlanksIsThatChartsRow) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 400, 300);
  d.db->ExecuteNative(QStringLiteral(
      "INSERT INTO Charts (chart, description, bitmap, created) VALUES (3, 'Approach', '/charts/approach.png', 1)"));
  // This description is stored with blanks at its end, so the comparison has to ignore them on the
  // stored side as well as on the typed side.
  d.db->ExecuteNative(QStringLiteral(
      "INSERT INTO Charts (chart, description, bitmap, created) VALUES (4, 'Pier  ', '/charts/pier.png', 1)"));
  gpscalib w;
  w.show();
  loadWithTwoPoints(w, png);
  // Each round is answered with No, which leaves the window's input in place. That is why the
  // points are entered once, before the loop.
  for (const char* typed : {"Approach ", " approach", "  APPROACH  ", "pier", " Pier"}) {
    messages.clear();
    messages.answers.push_back(ui::Answer::No);
    describe(w, QLatin1String(typed), true);
    // Saves through the button itself, so the click is covered as well as the handler.
    QTest::mouseClick(Ctl<QPushButton>(&w, QStringLiteral("save")), Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u) << typed;
    EXPECT_EQ(messages.messages.back().buttons, ui::Buttons::YesNo) << typed;
    EXPECT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), 2) << typed;
  }
  messages.clear();
  messages.answers.push_back(ui::Answer::Yes);
  describe(w, QStringLiteral("  Approach "), true);
  QTest::mouseClick(Ctl<QPushButton>(&w, QStringLiteral("save")), Qt::LeftButton);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), 2);
  const auto r = d.row(QStringLiteral("SELECT description, bitmap FROM Charts WHERE chart = 3"));
  // The text is stored without the blanks that were typed around it.
  EXPECT_EQ(r[0].toString(), QStringLiteral("Approach"));
  EXPECT_EQ(r[1].toString(), png);
  // The look-up follows the same rule as the save: "Pier" finds row 4 although that row still
  // holds its trailing blanks.
  for (const auto& [name, key] : {std::pair{"approach", 3}, std::pair{"Pier", 4}}) {
    const auto row = FindChartRow(QLatin1String(name));
    ASSERT_TRUE(row) << name;
    EXPECT_EQ(row->chart, key) << name;
  }
}

// A picture finds its calibration by its path, whatever the case of its letters, but the
// row of that very path first: two rows may name files that differ only in case.
TEST_F(Calib, APictureFindsTheRowOfItsOwnPathFirst) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 400, 300);
  // The same path in capitals, for a file that is not written here. Loading it must still raise no
  // message, as the check after the loop requires.
  const QString shouted = QFileInfo(png).path() + QStringLiteral("/HARBOUR.PNG");
  // The capitals row has the lower key, so a search that ignored case and took the first match
  // would answer "Shouted" for both paths.
  d.db->ExecuteNative(QStringLiteral("INSERT INTO Charts (chart, description, bitmap, created) VALUES "
                                     "(3, 'Shouted', ?1, 1), (4, 'Harbour', ?2, 1)"),
                      {shouted, png});
  for (const auto& [path, description] : {std::pair{png, "Harbour"}, std::pair{shouted, "Shouted"}}) {
    gpscalib w;
    w.show();
    load(w, path);
    EXPECT_EQ(text(w, "desc"), QLatin1String(description)) << path.toStdString();
  }
  EXPECT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
}

TEST_F(Calib, StoredPixelsComeBackUnderACommaLocale) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 400, 300);
  d.db->ExecuteNative(
      QStringLiteral(
          "INSERT INTO Charts (chart, description, bitmap, mercator, datum, latitude1, longitude1, x1, y1, latitude2, "
          "longitude2, x2, y2, x3, y3, top_margin, created) VALUES (3, 'Comma', ?1, -1, 0, 52.0, 4.0, 100.5, 20.25, "
          "51.9, 4.2, 380, 290.5, -1, -1, 2.5, 1)"),
      {jet::Value(png)});
  // Set before the window is built and the row loaded, so numbers are both written to the labels
  // and read back with a comma.
  shared().settings.DecimalSeparator = QLatin1Char(',');
  gpscalib w;
  w.show();
  load(w, png);
  // 100.5 * 15 = 1507.5 and 2.5 * 15 = 37.5, both shown with a comma.
  EXPECT_EQ(text(w, "x1"), QStringLiteral("1507,5"));
  EXPECT_EQ(text(w, "t_marge"), QStringLiteral("37,5"));
  EXPECT_EQ(text(w, "desc"), QStringLiteral("Comma"));
  w.save_Click();
  ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  const auto r = d.row(QStringLiteral("SELECT x1, y1, y2, top_margin FROM Charts WHERE chart = 3"));
  // Nothing was edited, so the save must return the stored values. Reading "1507,5" only as far as
  // the comma would give 1507 / 15 = 100.47 instead of 100.5.
  EXPECT_DOUBLE_EQ(r[0].toDouble(), 100.5);
  EXPECT_DOUBLE_EQ(r[1].toDouble(), 20.25);
  EXPECT_DOUBLE_EQ(r[2].toDouble(), 290.5);
  EXPECT_DOUBLE_EQ(r[3].toDouble(), 2.5);
}

TEST_F(Calib, DatabaseFailureKeepsTheInput) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 400, 300);
  gpscalib w;
  w.show();
  load(w, png);
  mark(w, 0, {10, 10});
  mark(w, 1, {300, 200});
  setPosition(w, 1, 52.0, 4.0);
  setPosition(w, 2, 51.9, 4.2);
  describe(w, QStringLiteral("Harbour"), true);
  // Makes the insert itself fail after all checks have passed: the input is valid and no row has
  // this description, so the save has to add one.
  d.db->ExecuteNative(
      QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Charts BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  w.save_Click();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Error: "))) << messages.lastText().toStdString();
  EXPECT_EQ(w.BitmapPath(), png);
  EXPECT_EQ(text(w, "desc"), QStringLiteral("Harbour"));
  // The window may be emptied only once the row is written. Here the mark at x = 300 is still
  // shown as 4500.
  EXPECT_EQ(text(w, "x2"), QStringLiteral("4500"));
  EXPECT_EQ(d.count(QStringLiteral("SELECT COUNT(*) FROM Charts")), 0);
}

TEST_F(Calib, LoadingFailuresAndTheDialog) {
  gpscalib w;
  w.show();
  // Cancel: nothing.
  load(w, QString());
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(d.asked.filter.split(QLatin1Char('|')).first(), QStringLiteral("All formats"));
  EXPECT_EQ(d.asked.defaultExt, QStringLiteral("BMP"));

  // A path of 101 characters is refused, one of 100 loads.
  const QString folder = d.home.programFolder();
  // Builds a path of exactly `length` characters: the stem, then enough x to leave room for the
  // four characters of ".png".
  auto padded = [&](int length) {
    const QString stem = folder + QStringLiteral("/p");
    return stem + QString(length - stem.size() - 4, QLatin1Char('x')) + QStringLiteral(".png");
  };
  // Keeps the number of x characters positive. Even with 79 characters of folder the stem has 81,
  // which leaves 15 for the path of 100.
  ASSERT_LT(folder.size(), 80);
  const QString p101 = padded(101), p100 = padded(100);
  // A file is made for the 100-character path alone. The longer one gets the message about its
  // length, so that check comes before the file is opened.
  d.picture(QFileInfo(p100).fileName(), 50, 40);
  load(w, p101);
  EXPECT_EQ(messages.lastText(), shared().texts.MsgPathTooLongMoveThe);
  EXPECT_TRUE(w.BitmapPath().isEmpty());
  messages.clear();
  load(w, p100);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(w.BitmapPath(), p100);
  // The folder is remembered with its closing slash.
  EXPECT_EQ(shared().settings.LastCalibDir, folder + QLatin1Char('/'));

  // A PCX picture under a folder named like a picture kind: read by its extension.
  QDir().mkpath(folder + QStringLiteral("/old.gif"));
  const QString notPicture = folder + QStringLiteral("/old.gif/chart.pcx");
  QFile f(notPicture);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  load(w, notPicture);
  // One box and no more: the failure must not be reported again by a later step of the load.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Error: ")));
  EXPECT_TRUE(w.BitmapPath().isEmpty()) << "a picture that never loaded cannot be saved";
  // The folder is remembered even though the picture in it could not be read.
  EXPECT_EQ(shared().settings.LastCalibDir, folder + QStringLiteral("/old.gif/"));
  // The picture loaded before is gone too, so the window does not show one file while its path is
  // empty.
  EXPECT_EQ(w.chart()->picture().isNull(), true);
}

TEST_F(Calib, WaypointListsFillTheirOwnPosition) {
  d.db->ExecuteNative(QStringLiteral(
      "INSERT INTO Waypoints (Waypoint, description, latitude, longitude) VALUES (1, 'Pier', 52.1, 4.3), "
      "(2, 'Buoy', 52.2, 4.4)"));
  shared().db.WaypointSql = QStringLiteral("SELECT * FROM Waypoints");
  // The recordset has to be open before the window is built, since the lists are already filled
  // when they are counted below.
  shared().db.WaypointRs = d.db->OpenRecordset(shared().db.WaypointSql);
  gpscalib w;
  w.show();
  auto* list2 = Ctl<QComboBox>(&w, QStringLiteral("wplist2"));
  ASSERT_EQ(list2->count(), 2);
  EXPECT_EQ(list2->itemText(0), QStringLiteral("Buoy")) << "sorted";
  setPosition(w, 1, 10, 10);
  // Chosen by text because the list is sorted: Pier has key 1 but stands second.
  list2->setCurrentIndex(list2->findText(QStringLiteral("Pier")));
  // The argument counts from 0, so 1 means the second list and Position2.
  w.wplist_Click(1);
  EXPECT_DOUBLE_EQ(Ctl<position>(&w, QStringLiteral("Position2"))->latitude(), 52.1);
  EXPECT_DOUBLE_EQ(Ctl<position>(&w, QStringLiteral("Position2"))->longitude(), 4.3);
  EXPECT_DOUBLE_EQ(Ctl<position>(&w, QStringLiteral("Position1"))->latitude(), 10) << "other points keep theirs";

  // The selection is reopened without the buoy: choosing it leaves the position alone.
  shared().db.WaypointRs = d.db->OpenRecordset(QStringLiteral("SELECT * FROM Waypoints WHERE Waypoint = 1"));
  list2->setCurrentIndex(list2->findText(QStringLiteral("Buoy")));
  w.wplist_Click(1);
  EXPECT_DOUBLE_EQ(Ctl<position>(&w, QStringLiteral("Position2"))->latitude(), 52.1);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Calib, DescriptionRefusesQuotesAndMenuItemFollowsTheWindow) {
  {
    // The inner block ends the window's life, which is what must enable the menu item again.
    gpscalib w;
    w.show();
    EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("ch_calibrate")));
    auto* desc = Ctl<QLineEdit>(&w, QStringLiteral("desc"));
    desc->setFocus();
    QTest::keyClicks(desc, QStringLiteral("O'Neil \"Bay\""));
    // Both kinds of quote are dropped as they are typed, while the letters around them are kept.
    EXPECT_EQ(desc->text(), QStringLiteral("ONeil Bay"));
    EXPECT_EQ(Ctl<QComboBox>(&w, QStringLiteral("datum"))->currentIndex(), 0) << "the first datum is chosen";
  }
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("ch_calibrate")));
}

TEST_F(Calib, MenuItemOpensTheWindowOnceAndTheChartListShowsTheSavedChart) {
  const QString png = d.picture(QStringLiteral("harbour.png"), 400, 300);
  gps main;
  QAction* item = main.menuItem(QStringLiteral("ch_calibrate"));
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  // Found as a child of the main window, which is how the test at the end can tell that it has
  // been deleted.
  auto* w = main.findChild<gpscalib*>(QStringLiteral("gpscalib"));
  ASSERT_TRUE(w);
  EXPECT_FALSE(item->isEnabled()) << "one calibration window at a time";
  load(*w, png);
  mark(*w, 0, {10, 10});
  mark(*w, 1, {300, 200});
  setPosition(*w, 1, 52.0, 4.0);
  setPosition(*w, 2, 51.9, 4.2);
  describe(*w, QStringLiteral("Harbour"), true);
  // A double-click on the revision date opens the calendar on that field; the day chosen
  // there is written back.
  QDate chosen;
  // Replaces the way the calendar is shown, so no dialog waits for a user. The handler runs during
  // the double-click below, while the target field is set.
  logbook::CalendarShower() = [&](QWidget* parent) {
    EXPECT_EQ(logbook::CalendarTarget(), w->findChild<QLineEdit*>(QStringLiteral("ch_date")));
    gpscal calendar(parent);
    // A double-click reaches a widget as a click first, so both handlers are called in that order.
    // Day 17 exists in every month, whichever one the calendar shows.
    calendar.dag_Click(17);
    calendar.dag_DblClick(17);
    chosen = calendar.chosen();
  };
  auto* date = Ctl<QLineEdit>(w, QStringLiteral("ch_date"));
  QTest::mouseDClick(date, Qt::LeftButton);
  // The handler captures locals of this test by reference, so it must be removed before they go
  // out of scope.
  logbook::CalendarShower() = nullptr;
  ASSERT_TRUE(chosen.isValid()) << "the calendar did not open";
  EXPECT_EQ(date->text(), logbook::ShortDateText(chosen));
  w->save_Click();
  ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  EXPECT_NE(main.chartslist()->findText(QStringLiteral("Harbour")), -1) << "no folder: the list shows the new chart";
  // The calibration window sits inside an MDI subwindow, and closing that frame is what the user's
  // close button does.
  qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
  // Deferred deletions wait for the event loop, which is not running here. Without this call the
  // window would still be found and the menu item might still be disabled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(main.findChild<gpscalib*>(QStringLiteral("gpscalib")));
  EXPECT_TRUE(item->isEnabled());
}

// ---------------------------------------------------------------- old calibration files

QByteArray ChtSlot(const QByteArray& name, float lat, float lon, float x, float y, float projection,
                   const QByteArray& bitmap) {
  // One slot is 128 bytes: the name in bytes 0 to 24, five floats of 4 bytes from 25 to 44, a
  // 2-byte length at 45 and the picture's path from 47. The zero fill pads what is unused, and the
  // path can have at most 81 bytes.
  QByteArray b(128, '\0');
  std::memcpy(b.data(), name.constData(), std::min<qsizetype>(25, name.size()));
  float v[5] = {lat, lon, x, y, projection};
  for (int i = 0; i < 5; ++i) {
    quint32 bits;
    // Copying the bytes gives the bit pattern of the float without a conversion, so it can be
    // written in little-endian order on any machine.
    std::memcpy(&bits, &v[i], 4);
    qToLittleEndian(bits, b.data() + 25 + 4 * i);
  }
  // The path is preceded by its length and has no end mark. The name has no length and relies on
  // the padding.
  qToLittleEndian(quint16(bitmap.size()), b.data() + 45);
  std::memcpy(b.data() + 47, bitmap.constData(), bitmap.size());
  return b;
}

TEST_F(Calib, OldCalibrationFileFillsTheWindow) {
  const QString folder = d.home.programFolder() + QStringLiteral("/import");
  QDir().mkpath(folder);
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(image.save(folder + QStringLiteral("/HARBOUR.BMP"), "BMP"));
  const QString cht = folder + QStringLiteral("/HARBOUR.CHT");
  QFile f(cht);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The first slot gives point 1, the description and the path, the second one point 2. The name
  // has zero bytes and blanks behind it, which must not reach the description. The path names a
  // drive of another machine, so only its last part can be of use.
  f.write(ChtSlot(QByteArray("Harbour\0\0\0  ", 12), 52.5f, 4.5f, 100, 50, -1, "D:\\OLD\\CHARTS\\HARBOUR.BMP") +
          ChtSlot("Extra", 52.4f, 4.6f, 350, 280, 0, ""));
  f.close();

  gpscalib w;
  w.show();
  // Set before the load, because the file has two slots and must leave the third position as it
  // is.
  setPosition(w, 3, 1, 2);
  load(w, cht);
  ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  EXPECT_EQ(w.BitmapPath(), folder + QStringLiteral("/HARBOUR.BMP")) << "looked for beside the .CHT file";
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Calibrate bitmap : ") + w.BitmapPath());
  EXPECT_EQ(text(w, "desc"), QStringLiteral("Harbour"));
  EXPECT_EQ(text(w, "x1"), QStringLiteral("1500"));
  EXPECT_EQ(text(w, "y1"), QStringLiteral("750"));
  // From the second slot: 350 * 15 = 5250. Its name "Extra" must not replace the description taken
  // from the first slot.
  EXPECT_EQ(text(w, "x2"), QStringLiteral("5250"));
  EXPECT_EQ(text(w, "x3"), QString());
  EXPECT_FALSE(Ctl<QCheckBox>(&w, QStringLiteral("mercator"))->isChecked()) << "negative projection value";
  // 52.4 has no exact single-precision form, so the value read from the file is off by a few
  // millionths and is compared with a tolerance.
  EXPECT_NEAR(Ctl<position>(&w, QStringLiteral("Position2"))->latitude(), 52.4, 1e-5) << "single precision";
  EXPECT_DOUBLE_EQ(Ctl<position>(&w, QStringLiteral("Position3"))->latitude(), 1) << "point 3 keeps its position";
  EXPECT_EQ(w.chart()->width(), 400);

  // A missing file: the error box, nothing created, the window empty.
  load(w, folder + QStringLiteral("/NONE.CHT"));
  // The count also shows that the missing file is reported once. The window held the harbour
  // picture until now, so the empty path below means the failed load cleared it.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Error:  53 / ")));
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/NONE.CHT")));
  EXPECT_TRUE(w.BitmapPath().isEmpty());
}

// A .CHT written on Windows holds its names in Windows-1252: ’ – Œ Š are single bytes
// between 0x80 and 0x9F. They come into the window as those letters, the picture they name
// is found, the chart is saved under the name, and the chart information export writes the
// name back as the very bytes the old file held.
TEST_F(Calib, OldCalibrationFileKeepsTheLettersOfItsCodePage) {
  const QString folder = d.home.programFolder() + QStringLiteral("/import");
  QDir().mkpath(folder);
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QString picture = folder + QStringLiteral("/\u0152UVRE.BMP");  // ŒUVRE.BMP as the files were copied
  ASSERT_TRUE(image.save(picture, "BMP"));
  // A hex escape takes in every hex digit after it. These work because O, U, a blank or a
  // backslash follows; a letter from A to F directly after one would need the literal to be split.
  const QByteArray name("Baie d\x92Ouessant \x96 \x8C\x8A");  // Baie d’Ouessant – ŒŠ
  const QString cht = folder + QStringLiteral("/OUESSANT.CHT");
  QFile f(cht);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The path has its first letter as the single byte 0x8C, while the file on disk has the Unicode
  // letter, so the picture is found only if the path is decoded with the right code page.
  // Projection 0 must come in as Mercator, because the save below has just two points.
  f.write(ChtSlot(name, 48.5f, -5.2f, 20, 20, 0, "D:\\OLD\\\x8CUVRE.BMP") +
          ChtSlot("Extra", 48.4f, -5.0f, 380, 280, 0, ""));
  f.close();

  gpscalib w;
  w.show();
  load(w, cht);
  ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  EXPECT_EQ(w.BitmapPath(), picture);
  const QString expected = QStringLiteral("Baie d\u2019Ouessant \u2013 \u0152\u0160");
  EXPECT_EQ(text(w, "desc"), expected);
  // The points run right and down while the positions run east and south, so no question about the
  // sides is asked.
  w.save_Click();
  ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  const auto row = d.row(QStringLiteral("SELECT chart, description FROM Charts"));
  ASSERT_EQ(row.size(), 2);
  EXPECT_EQ(row[1].toString(), expected);

  // The export selects the chart by its key, read from the row just saved.
  const catalogue::ChiExport out = catalogue::ChartInfoV3(*d.db, {int(row[0].toLong())}, false);
  // The list's first entry is read only if the check fails, and then the list is not empty.
  EXPECT_TRUE(out.unwritable.isEmpty()) << out.unwritable.first().text.toStdString();
  // Compared as raw bytes against the name put into the old file, so a letter replaced or written
  // in UTF-8 would fail here.
  EXPECT_TRUE(out.text.contains("\r\nDescription = " + name + "\r\n")) << out.text.toStdString();
}

}  // namespace
}  // namespace bw
