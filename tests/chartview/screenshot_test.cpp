// Pictures of the moving map for a person to look at: set BW_SCREENSHOT_DIR and run under
// a display (xvfb-run). Without it these tests skip.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTimer>

#include "chartview/chartlibs.h"
#include "chartview/formtidora.h"
#include "chartview/sdkbridge.h"
#include "chartwindow_support.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

QString ShotDir() { return qEnvironmentVariable("BW_SCREENSHOT_DIR"); }

// Sails a curve of `ticks` track ticks from the present position.
void Sail(gpschart& w, int ticks, double stepLat, double stepLon) {
  auto& nav = shared().nav;
  shared().mainwin.InputLabel = QStringLiteral("Simul");
  for (int i = 0; i < ticks; ++i) {
    // The latitude step follows a cosine while the longitude step is constant, so the track weaves
    // north and south on its way east. With stepLat 0.004 it strays about 0.004 * 15 = 0.06
    // degrees from its start, and 120 ticks (8 radians) make a little over one full wave.
    Measured(nav).CurrentLat = static_cast<float>(Measured(nav).CurrentLat + stepLat * std::cos(i / 15.0));
    Measured(nav).CurrentLon = static_cast<float>(Measured(nav).CurrentLon + stepLon);
    // The course comes from the same step, so the symbol points along the track. atan2 counts
    // anticlockwise from east, a compass clockwise from north, hence 90 minus the angle; 0.6 is
    // about the length of a degree of longitude against one of latitude at 53 degrees. Steps of
    // 0.004 and 0.006 start with atan2(0.004, 0.0036), some 48 degrees, so a course of 42. Adding
    // 360 before fmod keeps the result from going negative.
    Measured(nav).Cog = static_cast<float>(
        std::fmod(90 - std::atan2(stepLat * std::cos(i / 15.0), stepLon * 0.6) * 180 / M_PI + 360, 360));
    w.Timer1_Timer();
  }
  // One pass of the request service after the last tick; the events processed next let pending
  // paints through before a caller grabs the frame.
  w.Timer2_Timer();
  QCoreApplication::processEvents();
}

TEST(ChartWindowScreenshot, TracksheetAndLibraryChart) {
  if (ShotDir().isEmpty()) GTEST_SKIP() << "BW_SCREENSHOT_DIR is not set";
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  resetShared();
  test::ChartSettings();
  // Saving a picture does not create its folder. The result is not checked here: a folder that
  // cannot be made shows up at the first save.
  QDir().mkpath(ShotDir());
  {
    Measured(shared().nav).CurrentLat = 52.85f;
    Measured(shared().nav).CurrentLon = 5.31f;
    test::ChartWindow w(1024, 700);
    w.window->Load();
    Sail(*w.window, 120, 0.004, 0.006);
    ASSERT_TRUE(w.frame->grab().save(ShotDir() + "/tracksheet.png"));
    w.window->Unload();
  }

  const QString kap = test::realData(QStringLiteral("charts/linz/NZ61401.KAP"));
  // Without the chart file the test ends here with the track sheet picture alone, and does not
  // count as skipped.
  if (kap.isEmpty()) return;
  resetShared();
  test::ChartSettings();
  chartlibs::reset();
  // Relative to the test binary, so the working directory does not matter.
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
  auto db = test::ChartDatabase(home.programFolder());
  shared().db.MainDb = db;
  int32_t h = 0;
  const void* hdr = nullptr;
  sdk::ChartInfo info;
  ASSERT_GE(sdk::Open(kap, h, hdr, info), 0);
  test::RefPoint p[3];
  // The top-left, top-right and bottom-left corners in pixels. The library turns each into a
  // position, which calibrates the database row with the chart's own projection; hdr is used for
  // this until the chart is closed.
  const double px[3][2] = {{0, 0}, {double(info.width), 0}, {0, double(info.height)}};
  for (int i = 0; i < 3; ++i) {
    double lat = 0, lon = 0;
    sdk::XYToLatLon(px[i][0], px[i][1], hdr, lat, lon);
    p[i] = {lat, lon, px[i][0], px[i][1]};
  }
  double lat = 0, lon = 0;
  sdk::XYToLatLon(info.width * 0.45, info.height * 0.5, hdr, lat, lon);
  sdk::Close(h);
  test::AddChart(*db, 1, QStringLiteral("NZ61401"), kap, true, 0, p);
  shared().chart.ChartName = QStringLiteral("NZ61401");
  Measured(shared().nav).CurrentLat = static_cast<float>(lat);
  Measured(shared().nav).CurrentLon = static_cast<float>(lon);
  test::ChartWindow w(1024, 700);
  w.window->Load();
  Sail(*w.window, 120, 0.0006, 0.0012);
  // Set before the timer call, so that this pass finds the request and the picture is taken after
  // it.
  shared().chart.RequestCenter = true;
  w.window->Timer2_Timer();
  QCoreApplication::processEvents();
  ASSERT_TRUE(w.frame->grab().save(ShotDir() + "/bsbchart.png"));
  w.window->Unload();
  chartlibs::reset();
  resetShared();
}

// A calibrated picture chart with both rulers, the vessel, its track and the radar
// cursor; and the wave-chart window.
TEST(ChartWindowScreenshot, RulersAndWaveChartWindow) {
  if (ShotDir().isEmpty()) GTEST_SKIP() << "BW_SCREENSHOT_DIR is not set";
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  resetShared();
  test::ChartSettings();
  QDir().mkpath(ShotDir());
  // 20 pixels a minute of latitude and longitude, 52°20' N 4°10' E at the top-left corner.
  QImage image(1600, 1200, QImage::Format_RGB32);
  image.fill(QColor(200, 225, 245));
  {
    // The block ends the painter before the image is saved below.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(245, 230, 180));
    p.setPen(QPen(QColor(120, 100, 60), 2));
    p.drawPolygon(QPolygon({{0, 0}, {520, 0}, {460, 300}, {300, 520}, {140, 640}, {0, 700}}));
    p.drawEllipse(QRect(1100, 700, 260, 160));
    p.setPen(QPen(QColor(120, 160, 200), 1, Qt::DashLine));
    // At 20 pixels a minute a line falls on every tenth minute, which lets the rulers be checked
    // by eye: x = 200 is 4°20' E, y = 200 is 52°10' N.
    for (int x = 0; x < 1600; x += 200) p.drawLine(x, 0, x, 1200);
    for (int y = 0; y < 1200; y += 200) p.drawLine(0, y, 1600, y);
  }
  const QString path = home.programFolder() + QStringLiteral("/approach.png");
  ASSERT_TRUE(image.save(path));
  auto db = test::ChartDatabase(home.programFolder());
  shared().db.MainDb = db;
  const double lat0 = 52 + 20 / 60.0, lon0 = 4 + 10 / 60.0;
  // One degree is 60 * 20 = 1200 pixels both ways; the last two arguments of AddChart repeat that
  // scale and must change with it.
  const test::RefPoint p[3] = {{lat0, lon0, 0, 0}, {lat0, lon0 + 1, 1200, 0}, {lat0 - 1, lon0, 0, 1200}};
  test::AddChart(*db, 1, QStringLiteral("Approach"), path, false, 0, p, 20, 20);
  shared().chart.ChartName = QStringLiteral("Approach");
  shared().settings.ShowRulers = true;
  shared().settings.WidthRadar = 2;
  shared().settings.ColorRadar = 0x00a000;
  shared().settings.ShowCircles = 0;
  // 25' south and 30' east of the corner is pixel (600, 500), in open water; the sail then runs 60
  // * 0.004 degrees, about 288 pixels, east and stays on the picture.
  Measured(shared().nav).CurrentLat = static_cast<float>(lat0 - 25 / 60.0);
  Measured(shared().nav).CurrentLon = static_cast<float>(lon0 + 30 / 60.0);
  {
    test::ChartWindow w(1024, 700);
    w.window->Load();
    Sail(*w.window, 60, -0.0015, 0.004);
    auto& nav = shared().nav;
    nav.SentenceCount[SlotRSD] = 1;
    nav.RsdRangeScale = 3;
    nav.RsdCursorRange = 1.5f;
    nav.RsdCursorBearing = 60;
    nav.RsdRangeUnits = QStringLiteral("N");
    nav.RsdDisplayRotation = QStringLiteral("N");
    // Read after the sail, so the radar stands where the vessel ended and not where it set out.
    nav.RsdLat = Measured(nav).CurrentLat;
    nav.RsdLon = Measured(nav).CurrentLon;
    w.window->drawradarcursor();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.frame->grab().save(ShotDir() + "/rulers.png"));
    w.window->Unload();
  }
  shared().settings.TidoraPath = QStringLiteral("D:\\waves\\");
  shared().settings.TidoraParameter = QStringLiteral("ST");
  shared().settings.TidoraWindSpeed = 6;
  shared().settings.TidoraWindDir = QStringLiteral("ZW");
  FormTidora tidora;
  tidora.show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(tidora.grab().save(ShotDir() + "/formtidora.png"));
  resetShared();
}

}  // namespace
}  // namespace bw
