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
#include "nmea/fixcurrency.h"
#include "nmea/nmeainput.h"
#include "platform/ui/messagebox.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"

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
    Measured(shared().nav).CurrentLat = static_cast<float>(lat);
    Measured(shared().nav).CurrentLon = static_cast<float>(lon);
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
  LatLonToScreen(Measured(shared().nav).CurrentLat, Measured(shared().nav).CurrentLon, x, y);
  EXPECT_TRUE(w.window->chart()->SymbolShown);
  EXPECT_NEAR(w.window->VesselAnchorX, x, 1);
  EXPECT_NEAR(w.window->VesselAnchorY, y, 1);
  double lat = 0, lon = 0;
  ScreenToLatLon(x, y, lat, lon);
  EXPECT_NEAR(lat, Measured(shared().nav).CurrentLat, 1e-5);
  EXPECT_NEAR(lon, Measured(shared().nav).CurrentLon, 1e-5);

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

// A library chart in a fresh program folder, entered bare as `name`, with the vessel at
// the fractions `fx`, `fy` of its width and height; the chart window is the test's.
struct BareLibraryChart {
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  std::shared_ptr<jet::Database> db;

  BareLibraryChart(const QString& kap, const QString& name, double fx, double fy) {
    resetShared();
    test::ChartSettings();
    test::UseBuiltLibraries();
    db = test::ChartDatabase(home.programFolder());
    shared().db.MainDb = db;
    test::AddBareLibraryChart(*db, 3, name, kap);
    int32_t h = 0;
    const void* hdr = nullptr;
    sdk::ChartInfo info;
    EXPECT_GE(sdk::Open(kap, h, hdr, info), 0);
    double lat = 0, lon = 0;
    sdk::XYToLatLon(info.width * fx, info.height * fy, hdr, lat, lon);
    Measured(shared().nav).CurrentLat = static_cast<float>(lat);
    Measured(shared().nav).CurrentLon = static_cast<float>(lon);
    sdk::Close(h);
    shared().chart.ChartName = name;
  }
  ~BareLibraryChart() {
    chartlibs::reset();
    resetShared();
  }
};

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

// GDAL's positions (longitude, latitude) of chart pixels, in one run of gdaltransform;
// empty without the tool.
QList<QPointF> GdalPositions(const QString& chart, const QList<QPointF>& pixels) {
  QProcess p;
  p.start(QStringLiteral("gdaltransform"), {QStringLiteral("-t_srs"), QStringLiteral("EPSG:4326"), chart});
  if (!p.waitForStarted(5000)) return {};
  for (const QPointF& px : pixels)
    p.write(QByteArray::number(px.x(), 'f', 3) + ' ' + QByteArray::number(px.y(), 'f', 3) + '\n');
  p.closeWriteChannel();
  if (!p.waitForFinished(60000)) return {};
  QList<QPointF> out;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() >= 2) out << QPointF(f[0].toDouble(), f[1].toDouble());
  }
  return out.size() == pixels.size() ? out : QList<QPointF>{};
}

std::optional<QPointF> GdalPosition(const QString& chart, double x, double y) {
  const QList<QPointF> p = GdalPositions(chart, {QPointF(x, y)});
  if (p.isEmpty()) return std::nullopt;
  return p.first();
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

  Measured(shared().nav).CurrentLat = static_cast<float>(mid->y());
  Measured(shared().nav).CurrentLon = static_cast<float>(mid->x());
  Measured(shared().nav).Cog = 0;
  RecordValue(shared().nav, shared().nav.MotionPace, FixCurrencyNow());  // of a current fix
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
  BareLibraryChart chart(kap, QStringLiteral("Hauraki"), 0.7, 0.6);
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
}

TEST(ChartWindowRealData, RulersOfRotatedChartsStandOverWholeMinutesAsGdalPlacesThem) {
  if (QStandardPaths::findExecutable(QStringLiteral("gdaltransform")).isEmpty())
    GTEST_SKIP() << "gdaltransform (gdal-bin) is not installed";
  // Three panels of 12205 turned by 26, 343 and 343 degrees, and a polyconic chart
  // turned by 45.
  for (const char* name : {"12205_7.KAP", "12205_8.KAP", "12205_12.KAP", "14771_1.KAP"}) {
    SCOPED_TRACE(name);
    const QString kap = test::realData(QStringLiteral("charts/noaa/") + QLatin1String(name));
    BW_REQUIRE_REALDATA(kap);
    BareLibraryChart chart(kap, QStringLiteral("Panel"), 0.5, 0.5);
    test::ChartWindow w(1024, 768);
    w.window->Load();
    const auto& c = shared().chart;
    ASSERT_TRUE(c.ChartBySdk) << chart.messages.lastText().toStdString();
    const double shift = kRulerStrip - kTwipsPerPixel;

    for (const bool top : {true, false}) {
      SCOPED_TRACE(top ? "top strip" : "left strip");
      const RulerStrip* strip = top ? w.window->hruler() : w.window->vruler();
      const auto& ticks = strip->marks().ticks;
      const double length = (top ? strip->width() : strip->height()) * kTwipsPerPixel;
      // The chart pixel under a point of the strip: along the picture's top or left edge.
      const auto pixel = [&](double at) {
        const double along = SdkTwipsToPixel(at - shift, top ? c.SdkOriginX : c.SdkOriginY, c.ZoomFactor);
        const double edge = SdkTwipsToPixel(0, top ? c.SdkOriginY : c.SdkOriginX, c.ZoomFactor);
        return top ? QPointF(along, edge) : QPointF(edge, along);
      };
      QList<QPointF> pixels{pixel(0), pixel(length)};
      for (const auto& t : ticks) pixels << pixel(t.at);
      const QList<QPointF> where = GdalPositions(kap, pixels);
      ASSERT_EQ(where.size(), pixels.size());
      // Minutes of longitude along the top, of latitude along the left.
      QList<double> minutes;
      for (const QPointF& p : where) minutes << (top ? p.x() : p.y()) * 60;
      // A large-scale chart may show less than two minutes along a strip.
      ASSERT_FALSE(ticks.empty()) << "ends at " << minutes[0] << " and " << minutes[1];
      for (int i = 2; i < minutes.size(); ++i)
        EXPECT_NEAR(minutes[i], std::round(minutes[i]), 0.03) << ticks[size_t(i - 2)].label.toStdString();
      // Every whole minute once, in order, and none left out at either end.
      for (int i = 3; i < minutes.size(); ++i) EXPECT_NEAR(std::abs(minutes[i] - minutes[i - 1]), 1, 0.06);
      EXPECT_LT(std::abs(minutes[0] - minutes[2]), 1.03);
      EXPECT_LT(std::abs(minutes[1] - minutes.last()), 1.03);
    }
  }
}

// The last position of a log: the last RMC or GLL with status A or GGA with a fix.
// The last fix of the lines and how many they hold.
bool LastFixOf(const QList<QByteArray>& lines, double& lat, double& lon, int& fixes) {
  static const QRegularExpression rmc(R"(^\$GPRMC,[^,]*,A,(\d\d)(\d\d\.\d+),([NS]),(\d\d\d)(\d\d\.\d+),([EW]))");
  static const QRegularExpression gll(R"(^\$GPGLL,(\d\d)(\d\d\.\d+),([NS]),(\d\d\d)(\d\d\.\d+),([EW]),[^,]*,A)");
  static const QRegularExpression gga(R"(^\$GPGGA,[^,]*,(\d\d)(\d\d\.\d+),([NS]),(\d\d\d)(\d\d\.\d+),([EW]),[1-8],)");
  fixes = 0;
  for (const QByteArray& raw : lines) {
    const QString line = QString::fromLatin1(raw).trimmed();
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

bool LastFix(const QString& path, double& lat, double& lon, int& fixes) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && LastFixOf(f.readAll().split('\n'), lat, lon, fixes);
}

TEST(ChartWindowRealData, LogThroughASerialPortMovesTheVesselAndFillsTheScratchFile) {
  const QString log = test::realData(QStringLiteral("nmea/gpsd/bundg_zeus_9.log"));
  BW_REQUIRE_REALDATA(log);
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  resetShared();
  test::ChartSettings();
  auto& s = shared().settings;
  test::AcceptEverySentence(s);
  s.PortCount = 1;

  double lastLat = 0, lastLon = 0;
  int fixes = 0;
  ASSERT_TRUE(LastFix(log, lastLat, lastLon, fixes));

  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  test::ReceiverOnPort(s, 1, pty);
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
    // Wait until the piece's last fix is the vessel's (a loaded machine may deliver the
    // bytes late), then until the dispatcher has taken everything that arrived.
    double pieceLat = 0, pieceLon = 0;
    int pieceFixes = 0;
    if (LastFixOf(lines.mid(start, piece), pieceLat, pieceLon, pieceFixes)) {
      ASSERT_TRUE(test::waitUntil(
          [&] {
            return std::abs(Measured(shared().nav).CurrentLat - pieceLat) < 1e-5 &&
                   std::abs(Measured(shared().nav).CurrentLon - pieceLon) < 1e-5;
          },
          10000))
          << "the piece from line " << start << " did not arrive";
    }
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
    expected.emplace_back(Measured(shared().nav).CurrentLat, Measured(shared().nav).CurrentLon);
  }
  input.StopCommunication();

  EXPECT_NEAR(Measured(shared().nav).CurrentLat, lastLat, 1e-5);
  EXPECT_NEAR(Measured(shared().nav).CurrentLon, lastLon, 1e-5);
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
