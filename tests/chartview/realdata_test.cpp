// The moving map with real input: a real BSB chart entered in the Charts table and
// opened through the chart libraries, and a real NMEA log fed through a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

#include "chartview/chartlibs.h"
#include "chartview/chartpicture.h"
#include "chartview/screenconvert.h"
#include "chartview/sdkbridge.h"
#include "chartview/trackfile.h"
#include "chartwindow_support.h"
#include "nmea/nmeainput.h"
#include "platform/ui/messagebox.h"
#include "tests/platform/comm_pty.h"

namespace bw {
namespace {

void UseBuiltLibraries() {
  chartlibs::reset();
  chartlibs::setLibraryFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib"));
}

// A Charts row for a library chart, with three reference points the bridge gives for
// three corners of it, as the chart import enters them.
bool AddLibraryChart(jet::Database& db, int id, const QString& name, const QString& path) {
  int32_t handle = 0;
  const void* header = nullptr;
  sdk::ChartInfo info;
  if (sdk::Open(path, handle, header, info) < 0) return false;
  const double px[3][2] = {{0, 0}, {double(info.width), 0}, {0, double(info.height)}};
  test::RefPoint p[3];
  for (int i = 0; i < 3; ++i) {
    double lat = 0, lon = 0;
    sdk::XYToLatLon(px[i][0], px[i][1], header, lat, lon);
    p[i] = {lat, lon, px[i][0], px[i][1]};
  }
  sdk::Close(handle);
  test::AddChart(db, id, name, path, true, 0, p);
  return true;
}

TEST(ChartWindowRealData, LibraryChartShowsTheVesselWhereTheBridgePutsIt) {
  const QString kap = test::realData(QStringLiteral("charts/linz/NZ61401.KAP"));
  BW_REQUIRE_REALDATA(kap);
  test::ScopedHome home;
  ui::ScopedRecordingSink messages;
  resetShared();
  test::ChartSettings();
  UseBuiltLibraries();
  auto db = test::ChartDatabase(home.programFolder());
  shared().db.MainDb = db;
  ASSERT_TRUE(AddLibraryChart(*db, 3, QStringLiteral("Hauraki"), kap)) << sdk::LastError().toStdString();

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
