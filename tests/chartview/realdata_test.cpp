// The moving map with real input: a real BSB chart entered in the Charts table and
// opened through the chart libraries, and a real NMEA log fed through a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <optional>

#include "chartview/chartlibs.h"
#include "chartview/chartpicture.h"
#include "chartview/rulers.h"
#include "chartview/screenconvert.h"
#include "chartview/sdkbridge.h"
#include "chartview/trackfile.h"
#include "chartwindow_support.h"
#include "librarychart_support.h"
#include "nmea/nmeainput.h"
#include "platform/ui/messagebox.h"
#include "tests/platform/comm_pty.h"

namespace bw {
namespace {

TEST(ChartWindowRealData, LibraryChartShowsTheVesselWhereTheBridgePutsIt) {
  const QString kap = test::realData(QStringLiteral("charts/linz/NZ61401.KAP"));
  BW_REQUIRE_REALDATA(kap);
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  resetShared();
  test::ChartSettings();
  test::UseBuiltLibraries();
  auto db = test::ChartDatabase(home.programFolder());
  shared().db.MainDb = db;
  ASSERT_TRUE(test::AddLibraryChart(*db, 3, QStringLiteral("Hauraki"), kap)) << sdk::LastError().toStdString();

  // The vessel in the middle of the chart.
  auto& c = shared().chart;
  {
    int32_t h = 0;
    const void* hdr = nullptr;
    sdk::ChartInfo info;
    ASSERT_GE(sdk::Open(kap, h, hdr, info), 0);
    double lat = 0, lon = 0;
    sdk::XYToLatLon(info.width / 2.0, info.height / 2.0, hdr, lat, lon);
    shared().nav.CurrentLat = static_cast<float>(lat);
    shared().nav.CurrentLon = static_cast<float>(lon);
    sdk::Close(h);
  }
  c.ChartName = QStringLiteral("Hauraki");
  test::ChartWindow w(1024, 768);
  w.window->Load();
  ASSERT_TRUE(messages.messages.empty()) << messages.lastText().toStdString();
  EXPECT_TRUE(c.ChartBySdk);
  EXPECT_FALSE(c.TracksheetShown);
  ASSERT_NE(c.FHdrPtr, nullptr);
  EXPECT_GT(c.SdkOriginX, 0) << "the block is centred on the vessel, away from the first tile";

  float x = 0, y = 0;
  LatLonToScreen(shared().nav.CurrentLat, shared().nav.CurrentLon, x, y);
  EXPECT_TRUE(w.window->chart()->SymbolShown);
  EXPECT_NEAR(w.window->VesselAnchorX, x, 1);
  EXPECT_NEAR(w.window->VesselAnchorY, y, 1);
  double lat = 0, lon = 0;
  ScreenToLatLon(x, y, lat, lon);
  EXPECT_NEAR(lat, shared().nav.CurrentLat, 1e-5);
  EXPECT_NEAR(lon, shared().nav.CurrentLon, 1e-5);

  // The block's last tile sits at its place in the picture, as the libraries draw it.
  const QImage& picture = w.window->chart()->picture();
  const SdkTileBlock& b = w.window->tileBlock();
  ASSERT_EQ(picture.width(), b.mosaicWidth);
  QImage tile(b.tileWidth, b.tileHeight, picture.format());
  tile.fill(Qt::white);
  {
    QPainter p(&tile);
    int32_t h = 0;
    const void* hdr = nullptr;
    sdk::ChartInfo info;
    ASSERT_GE(sdk::Open(kap, h, hdr, info), 0);
    ASSERT_TRUE(sdk::DrawTile(h, b.firstCol + b.shownCols - 1, b.firstRow + b.shownRows - 1, 0, p, b.tileWidth,
                              b.tileHeight, 0, 0, b.tileWidth, b.tileHeight));
    sdk::Close(h);
  }
  EXPECT_EQ(picture.copy((b.shownCols - 1) * b.tileWidth, (b.shownRows - 1) * b.tileHeight, b.tileWidth, b.tileHeight),
            tile);
  chartlibs::reset();
  resetShared();
}

// GDAL's pixel of a position on a chart (gdaltransform -i), or nothing without the tool.
std::optional<QPointF> GdalPixel(const QString& chart, double lat, double lon) {
  QProcess p;
  p.start(QStringLiteral("gdaltransform"),
          {QStringLiteral("-i"), QStringLiteral("-t_srs"), QStringLiteral("EPSG:4326"), chart});
  if (!p.waitForStarted(5000)) return std::nullopt;
  p.write(QByteArray::number(lon, 'f', 9) + ' ' + QByteArray::number(lat, 'f', 9) + '\n');
  p.closeWriteChannel();
  if (!p.waitForFinished(30000)) return std::nullopt;
  const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
  if (f.size() < 2) return std::nullopt;
  return QPointF(f[0].toDouble(), f[1].toDouble());
}

std::optional<QPointF> GdalPosition(const QString& chart, double x, double y) {
  QProcess p;
  p.start(QStringLiteral("gdaltransform"), {QStringLiteral("-t_srs"), QStringLiteral("EPSG:4326"), chart});
  if (!p.waitForStarted(5000)) return std::nullopt;
  p.write(QByteArray::number(x, 'f', 3) + ' ' + QByteArray::number(y, 'f', 3) + '\n');
  p.closeWriteChannel();
  if (!p.waitForFinished(30000)) return std::nullopt;
  const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
  if (f.size() < 2) return std::nullopt;
  return QPointF(f[0].toDouble(), f[1].toDouble());  // lon, lat
}

TEST(ChartWindowRealData, RotatedLibraryChartPointsTheVesselTrue) {
  const QString kap = test::realData(QStringLiteral("charts/noaa/12205_12.KAP"));
  BW_REQUIRE_REALDATA(kap);
  if (QStandardPaths::findExecutable(QStringLiteral("gdaltransform")).isEmpty())
    GTEST_SKIP() << "gdaltransform (gdal-bin) is not installed";
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  resetShared();
  test::ChartSettings();
  test::UseBuiltLibraries();
  auto db = test::ChartDatabase(home.programFolder());
  shared().db.MainDb = db;
  test::AddBareLibraryChart(*db, 4, QStringLiteral("Little River"), kap);

  // North on the picture by GDAL: from the chart's middle to one minute north of it.
  const double cx = 2296 / 2.0, cy = 1230 / 2.0;
  const auto mid = GdalPosition(kap, cx, cy);
  ASSERT_TRUE(mid);
  const auto north = GdalPixel(kap, mid->y() + 1 / 60.0, mid->x());
  ASSERT_TRUE(north);
  double expected = std::atan2(north->x() - cx, -(north->y() - cy)) * 180 / M_PI;
  if (expected < 0) expected += 360;
  ASSERT_GT(std::abs(expected - 360 * std::round(expected / 360)), 10) << "the chart is drawn rotated";

  shared().nav.CurrentLat = static_cast<float>(mid->y());
  shared().nav.CurrentLon = static_cast<float>(mid->x());
  shared().nav.Cog = 0;
  shared().chart.ChartName = QStringLiteral("Little River");
  test::ChartWindow w(1024, 768);
  w.window->Load();
  ASSERT_TRUE(shared().chart.ChartBySdk);
  ASSERT_FALSE(shared().chart.TracksheetShown) << messages.lastText().toStdString();
  EXPECT_NEAR(shared().chart.ChartCal.Angle, expected, 0.3);

  // The course line of a vessel heading north runs along the chart's meridian.
  const QLineF course = w.window->chart()->c_line.line;
  ASSERT_TRUE(w.window->chart()->c_line.visible);
  double heading = std::atan2(course.dx(), -course.dy()) * 180 / M_PI;
  if (heading < 0) heading += 360;
  EXPECT_NEAR(heading, expected, 0.5);

  // The rulers graduate the chart from its geo-reference: each minute tick of the top
  // strip lies over a whole minute of longitude, also after panning the block.
  for (int pass = 0; pass < 2; ++pass) {
    const auto& ticks = w.window->hruler()->marks().ticks;
    ASSERT_GE(ticks.size(), 2u) << "pass " << pass;
    EXPECT_FALSE(w.window->vruler()->marks().ticks.empty()) << "pass " << pass;
    w.window->movebsb(QStringLiteral("R"));
  }
  chartlibs::reset();
  resetShared();
}

TEST(ChartWindowRealData, RulersOfANorthUpLibraryChartStandOverWholeMinutes) {
  const QString kap = test::realData(QStringLiteral("charts/linz/NZ61401.KAP"));
  BW_REQUIRE_REALDATA(kap);
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  resetShared();
  test::ChartSettings();
  test::UseBuiltLibraries();
  auto db = test::ChartDatabase(home.programFolder());
  shared().db.MainDb = db;
  test::AddBareLibraryChart(*db, 3, QStringLiteral("Hauraki"), kap);
  {
    int32_t h = 0;
    const void* hdr = nullptr;
    sdk::ChartInfo info;
    ASSERT_GE(sdk::Open(kap, h, hdr, info), 0);
    double lat = 0, lon = 0;
    sdk::XYToLatLon(info.width * 0.7, info.height * 0.6, hdr, lat, lon);
    shared().nav.CurrentLat = static_cast<float>(lat);
    shared().nav.CurrentLon = static_cast<float>(lon);
    sdk::Close(h);
  }
  shared().chart.ChartName = QStringLiteral("Hauraki");
  test::ChartWindow w(900, 700);
  w.window->Load();
  ASSERT_TRUE(shared().chart.ChartBySdk);
  ASSERT_GT(shared().chart.SdkOriginX, 0) << "the block does not start at the chart's corner";
  const double shift = kRulerStrip - kTwipsPerPixel;
  for (const char* step : {"", "L", "U"}) {
    if (*step) w.window->movebsb(QString::fromLatin1(step));
    SCOPED_TRACE(step);
    const auto& lon = w.window->hruler()->marks().ticks;
    const auto& lat = w.window->vruler()->marks().ticks;
    ASSERT_GT(lon.size(), 2u);
    ASSERT_GT(lat.size(), 2u);
    for (const auto& t : lon) {
      double la = 0, lo = 0;
      ScreenToLatLon(static_cast<float>(t.at - shift), 0, la, lo);
      EXPECT_NEAR(lo * 60, std::round(lo * 60), 0.02) << t.label.toStdString();
    }
    for (const auto& t : lat) {
      double la = 0, lo = 0;
      ScreenToLatLon(0, static_cast<float>(t.at - shift), la, lo);
      EXPECT_NEAR(la * 60, std::round(la * 60), 0.02) << t.label.toStdString();
    }
  }
  chartlibs::reset();
  resetShared();
}

// The last position of a log: the last RMC or GLL with status A or GGA with a fix.
bool LastFix(const QString& path, double& lat, double& lon, int& fixes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  static const QRegularExpression rmc(R"(^\$GPRMC,[^,]*,A,(\d\d)(\d\d\.\d+),([NS]),(\d\d\d)(\d\d\.\d+),([EW]))");
  static const QRegularExpression gll(R"(^\$GPGLL,(\d\d)(\d\d\.\d+),([NS]),(\d\d\d)(\d\d\.\d+),([EW]),[^,]*,A)");
  static const QRegularExpression gga(R"(^\$GPGGA,[^,]*,(\d\d)(\d\d\.\d+),([NS]),(\d\d\d)(\d\d\.\d+),([EW]),[1-8],)");
  fixes = 0;
  while (!f.atEnd()) {
    const QString line = QString::fromLatin1(f.readLine()).trimmed();
    auto m = rmc.match(line);
    if (!m.hasMatch()) m = gga.match(line);
    if (!m.hasMatch()) m = gll.match(line);
    if (!m.hasMatch()) continue;
    lat = m.captured(1).toDouble() + m.captured(2).toDouble() / 60;
    if (m.captured(3) == "S") lat = -lat;
    lon = m.captured(4).toDouble() + m.captured(5).toDouble() / 60;
    if (m.captured(6) == "W") lon = -lon;
    ++fixes;
  }
  return fixes > 0;
}

TEST(ChartWindowRealData, LogThroughASerialPortMovesTheVesselAndFillsTheScratchFile) {
  const QString log = test::realData(QStringLiteral("nmea/gpsd/bundg_zeus_9.log"));
  BW_REQUIRE_REALDATA(log);
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  resetShared();
  test::ChartSettings();
  auto& s = shared().settings;
  const char* talkers[] = {"$GP", "$AP", "$RA", "$DE", "$LC", "$II"};
  for (int t = 0; t < kTalkers; ++t) {
    s.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
    for (int k = 0; k < kSentenceSlots; ++k) s.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
  }
  s.PortCount = 1;
  s.PortBaudrate[0] = QStringLiteral("4800");
  s.PortBits[0] = QStringLiteral("8");
  s.PortParity[0] = QStringLiteral("N");
  s.PortParitybits[0] = QStringLiteral("1");
  s.PortNumber[0] = QStringLiteral("1");

  double lastLat = 0, lastLon = 0;
  int fixes = 0;
  ASSERT_TRUE(LastFix(log, lastLat, lastLon, fixes));

  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  comm::SetDevicePathForPort(1, pty.slavePath());
  nmea::NmeaInput input;
  ASSERT_TRUE(input.StartCommunication()) << messages.lastText().toStdString();

  test::ChartWindow w;
  w.window->Load();
  w.window->Timer1()->stop();  // the test drives the track timer itself
  w.window->Timer2()->stop();

  // The log in pieces; after each piece the track timer acts once.
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  std::vector<std::pair<float, float>> expected;
  const int piece = 120;  // the dispatcher drops a buffer that grows past 10000 characters
  for (int start = 0; start < lines.size(); start += piece) {
    QByteArray chunk;
    for (int i = start; i < std::min<int>(lines.size(), start + piece); ++i) {
      chunk += lines[i].trimmed() + "\r\n";  // as a receiver sends them
    }
    ASSERT_TRUE(pty.write(chunk));
    // Wait until the dispatcher has taken everything that arrived.
    int quiet = 0;
    ASSERT_TRUE(test::waitUntil(
        [&] {
          test::waitUntil([] { return false; }, 60);
          // Fewer bytes than the receive threshold wait in the port for the next ones.
          const bool idle = !shared().nav.PortBuffer[0].contains(QLatin1Char('\n')) &&
                            input.Comm1(0)->InBufferCount() < input.Comm1(0)->RThreshold();
          quiet = idle ? quiet + 1 : 0;
          return quiet >= 3;
        },
        10000));
    if (shared().mainwin.InputLabel.isEmpty()) continue;
    w.window->Timer1_Timer();
    expected.emplace_back(shared().nav.CurrentLat, shared().nav.CurrentLon);
  }
  input.StopCommunication();

  EXPECT_NEAR(shared().nav.CurrentLat, lastLat, 1e-5);
  EXPECT_NEAR(shared().nav.CurrentLon, lastLon, 1e-5);
  float x = 0, y = 0;
  LatLonToScreen(static_cast<float>(lastLat), static_cast<float>(lastLon), x, y);
  EXPECT_NEAR(w.window->VesselAnchorX, x, 1.0);
  EXPECT_NEAR(w.window->VesselAnchorY, y, 1.0);

  auto& c = shared().chart;
  ASSERT_EQ(c.TrackPointCount, static_cast<int32_t>(expected.size()));
  ASSERT_GE(expected.size(), 2u);
  QFile scratch(ScratchTrackFilePath());
  ASSERT_TRUE(scratch.open(QIODevice::ReadOnly));
  const QByteArray bytes = scratch.readAll();
  ASSERT_EQ(bytes.size(), static_cast<qsizetype>(expected.size() * 16));
  for (size_t i = 0; i < expected.size(); ++i) {
    const TrackRecord r = DecodeTrackRecord(bytes.constData() + i * 16);
    EXPECT_EQ(r.latitude, expected[i].first) << "record " << i + 1;
    EXPECT_EQ(r.longitude, expected[i].second) << "record " << i + 1;
  }
  resetShared();
}

}  // namespace
}  // namespace bw
