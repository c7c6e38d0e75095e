// The Garmin link against recordings of real transfers: GPSBabel 1.8.0 as the host (the
// outside truth for host bytes) with a scripted receiver, and gpsd's log of a Garmin 18x
// speaking the binary protocol with gpsd's own decoding.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <cstring>

#include "exchange/garminframe.h"
#include "exchange/garminrecords.h"
#include "garmin_test_support.h"
#include "support/testsupport.h"

namespace bw {
namespace {

using exchange::GarminFrame;
using P = exchange::GarminProtocol;

struct Logged {
  bool fromDevice = false;
  int pid = 0;
  QByteArray data, raw;
};

QString CaptureDir() { return test::realData(QStringLiteral("receivers/garmin/captures")); }

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<Logged> ReadLog(const QString& name) {
  std::vector<Logged> out;
  for (const QByteArray& line : ReadAll(CaptureDir() + "/" + name + ".log.jsonl").split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    out.push_back({o["dir"].toString() == "dev->host", o["pid"].toInt(),
                   QByteArray::fromHex(o["data"].toString().toLatin1()),
                   QByteArray::fromHex(o["raw"].toString().toLatin1())});
  }
  return out;
}

QStringList CaptureNames() {
  QStringList names;
  for (const QString& f : QDir(CaptureDir()).entryList({"*.log.jsonl"}, QDir::Files, QDir::Name))
    names << f.left(f.size() - int(strlen(".log.jsonl")));
  return names;
}

// Every frame of a byte stream, in order.
std::vector<QByteArray> CutAll(QByteArray stream) {
  std::vector<QByteArray> frames;
  QByteArray frame;
  while (exchange::CutGarminFrame(stream, frame)) frames.push_back(frame);
  EXPECT_TRUE(stream.isEmpty());
  return frames;
}

TEST(GarminRealData, EveryCapturedFrameIsCutCheckedAndFramedAlike) {
  const QString dir = CaptureDir();
  BW_REQUIRE_REALDATA(dir);
  const QStringList names = CaptureNames();
  ASSERT_GE(names.size(), 20);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const std::vector<Logged> log = ReadLog(name);
    for (bool fromDevice : {true, false}) {
      std::vector<const Logged*> expected;
      for (const Logged& l : log)
        if (l.fromDevice == fromDevice) expected.push_back(&l);
      const auto frames = CutAll(ReadAll(dir + "/" + name + (fromDevice ? ".dev2host.bin" : ".host2dev.bin")));
      ASSERT_EQ(frames.size(), expected.size());
      for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i], expected[i]->raw);
        QByteArray packet;
        ASSERT_TRUE(exchange::UnframeGarminPacket(frames[i], packet));
        EXPECT_EQ(uint8_t(packet[0]), expected[i]->pid);
        EXPECT_EQ(packet.mid(2, uint8_t(packet[1])), expected[i]->data);
        // Our framing of the same packet gives the very same bytes.
        EXPECT_EQ(GarminFrame(packet.left(packet.size() - 1)), frames[i]);
      }
    }
  }
}

struct Waypoint {
  QString name, comment;
  double lat = 0, lon = 0;
  qint64 time = 0;
};

// The points of GPSBabel's GPX decoding of a download, in order.
std::vector<Waypoint> ReadGpx(const QString& name) {
  std::vector<Waypoint> out;
  const QString text = QString::fromUtf8(ReadAll(CaptureDir() + "/" + name + ".gpx"));
  static const QRegularExpression point(
      R"re(<(?:wpt|rtept|trkpt) lat="([-0-9.]+)" lon="([-0-9.]+)">(.*?)</(?:wpt|rtept|trkpt)>)re",
      QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression nameRe("<name>(.*?)</name>"), cmtRe("<cmt>(.*?)</cmt>"), timeRe("<time>(.*?)</time>");
  for (auto it = point.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    Waypoint w;
    w.lat = m.captured(1).toDouble();
    w.lon = m.captured(2).toDouble();
    w.name = nameRe.match(m.captured(3)).captured(1);
    w.comment = cmtRe.match(m.captured(3)).captured(1);
    const QString t = timeRe.match(m.captured(3)).captured(1);
    if (!t.isEmpty()) w.time = QDateTime::fromString(t, Qt::ISODate).toSecsSinceEpoch();
    out.push_back(w);
  }
  return out;
}

// Plays a download's receiver side through the link in small arrivals and keeps what the
// handler stores; returns the frames our side answered with.
struct Download {
  test::GarminLinkFixture link;
  std::vector<Waypoint> stored;
  std::vector<QString> routes;

  explicit Download(const QString& name) {
    auto& r = exchange::garminStoreRoutines();
    auto keep = [this](double la, double lo, const QString& i, const QString& c) { stored.push_back({i, c, la, lo}); };
    r.StoreWaypoint = keep;
    r.StoreRoutePoint = keep;
    r.StoreRouteHeader = [this](QString& n, int16_t&) { routes.push_back(n); };
    r.StoreTrackPoint = [this](double la, double lo, uint32_t t, bool n) {
      // The receiver's time base is 31 December 1989 00:00:00 UTC.
      stored.push_back({n ? "new" : "", {}, la, lo, qint64(t) + 631065600});
    };
    const QByteArray stream = ReadAll(CaptureDir() + "/" + name + ".dev2host.bin");
    for (qsizetype at = 0; at < stream.size(); at += 7) link.receive(stream.mid(at, 7));
  }
};

void ExpectSameAnswers(const QString& name, const Download& d) {
  // GPSBabel acknowledges every packet of the receiver; our answers are the same frames.
  std::vector<QByteArray> babel;
  for (const Logged& l : ReadLog(name))
    if (!l.fromDevice && l.pid == exchange::PidAck) babel.push_back(l.raw);
  EXPECT_EQ(d.link.port.written, babel);
}

void ExpectSamePlace(const Waypoint& got, const Waypoint& want) {
  // GPX carries nine decimals of the same semicircles.
  EXPECT_NEAR(got.lat, want.lat, 1e-8);
  EXPECT_NEAR(got.lon, want.lon, 1e-8);
}

TEST(GarminRealData, WaypointDownloadsMatchGpsbabel) {
  BW_REQUIRE_REALDATA(CaptureDir());
  for (const char* n : {"wpt_down_D100", "wpt_down_D103", "wpt_down_D108", "wpt_down_D109"}) {
    const QString name = QString::fromLatin1(n);
    SCOPED_TRACE(n);
    Download d(name);
    ExpectSameAnswers(name, d);
    EXPECT_EQ(d.link.view.completes, 1);
    const auto gpx = ReadGpx(name);
    ASSERT_EQ(d.stored.size(), gpx.size());
    for (size_t i = 0; i < gpx.size(); ++i) {
      ExpectSamePlace(d.stored[i], gpx[i]);
      EXPECT_EQ(d.stored[i].name.trimmed(), gpx[i].name);
      // GPSBabel reads a comment up to its first 0 byte; the replayed records carry bytes
      // after it that we keep as received.
      EXPECT_EQ(d.stored[i].comment.section(QChar(0), 0, 0).trimmed(), gpx[i].comment);
    }
    EXPECT_EQ(d.link.view.record, d.stored.back().name + QStringLiteral(" (7/7)"));
  }
}

TEST(GarminRealData, D110WaypointsAreReadAsGpsbabelReadsThem) {
  BW_REQUIRE_REALDATA(CaptureDir());
  const QString name = QStringLiteral("wpt_down_D110");
  Download d(name);
  ExpectSameAnswers(name, d);
  EXPECT_EQ(d.link.view.value, 7);
  EXPECT_EQ(d.link.view.completes, 1);
  const auto gpx = ReadGpx(name);
  ASSERT_EQ(d.stored.size(), gpx.size());
  for (size_t i = 0; i < gpx.size(); ++i) {
    ExpectSamePlace(d.stored[i], gpx[i]);
    EXPECT_EQ(d.stored[i].name, gpx[i].name);
    EXPECT_EQ(d.stored[i].comment.trimmed(), gpx[i].comment);
  }
}

TEST(GarminRealData, RouteDownloadMatchesGpsbabel) {
  BW_REQUIRE_REALDATA(CaptureDir());
  const QString name = QStringLiteral("rte_down_D201_D108");
  Download d(name);
  ExpectSameAnswers(name, d);
  ASSERT_EQ(d.routes.size(), 1u);
  EXPECT_EQ(d.routes[0], QString(40, QLatin1Char(' ')));
  const auto gpx = ReadGpx(name);
  ASSERT_EQ(d.stored.size(), gpx.size());
  for (size_t i = 0; i < gpx.size(); ++i) {
    ExpectSamePlace(d.stored[i], gpx[i]);
    // GPSBabel names the receiver's unnamed points itself; ours reach the store unnamed.
    if (gpx[i].name.startsWith("RPT"))
      EXPECT_EQ(d.stored[i].name, QString());
    else
      EXPECT_EQ(d.stored[i].name, gpx[i].name);
  }
}

TEST(GarminRealData, TrackDownloadMatchesGpsbabel) {
  BW_REQUIRE_REALDATA(CaptureDir());
  const QString name = QStringLiteral("trk_down_A301_D310_D301");
  Download d(name);
  ExpectSameAnswers(name, d);
  const auto gpx = ReadGpx(name);
  ASSERT_EQ(d.stored.size(), gpx.size());
  for (size_t i = 0; i < gpx.size(); ++i) {
    ExpectSamePlace(d.stored[i], gpx[i]);
    EXPECT_EQ(d.stored[i].time, gpx[i].time);
    EXPECT_EQ(d.stored[i].name == "new", i == 0);
  }
  // The track header is one of the five announced records: it counts, so the progress ends
  // at its end.
  EXPECT_EQ(d.link.view.record, QStringLiteral("GARMIN Trackpoint (5/5)"));
  EXPECT_EQ(d.link.view.value, d.link.view.maximum);
}

TEST(GarminRealData, WaypointUploadsCarryGpsbabelsFields) {
  BW_REQUIRE_REALDATA(CaptureDir());
  for (const QString& name : CaptureNames()) {
    if (!name.startsWith("wpt_up_")) continue;
    SCOPED_TRACE(name.toStdString());
    const auto log = ReadLog(name);
    exchange::GarminReceiver receiver;
    receiver.pids.PidWaypointData = 35;
    for (const Logged& l : log)
      if (l.fromDevice && l.pid == exchange::PidProtocolArray)
        exchange::GarminApplyProtocols(receiver, l.data, int(l.data.size() / 3));
    int records = 0;
    for (const Logged& l : log) {
      if (l.fromDevice || l.pid != receiver.pids.PidWaypointData) continue;
      ++records;
      exchange::GarminWaypointRecord w;
      ASSERT_EQ(exchange::ReadGarminWaypoint(receiver.caps, exchange::GarminWaypointKind::Waypoint, l.data, w),
                exchange::GarminReadResult::Ok);
      const auto semis = [](double deg) {
        return exchange::LongToBytes(int32_t(std::lround(deg * 2147483648.0 / 180.0)));
      };
      QString id = w.identifier, comment = w.comment;
      const QByteArray ours =
          exchange::GarminEncodeWaypoint(35, id, semis(w.latitude), semis(w.longitude), comment, w.proximity, receiver)
              .mid(2);
      struct Field {
        int at, width;
      };
      std::vector<Field> same;  // fields both hosts fill alike for the same waypoint
      switch (w.format) {
        case P::D100:
        case P::D101:
        case P::D102:
        case P::D103:
        case P::D104:
        case P::D107:
          same = {{0, 18}};
          EXPECT_EQ(ours.size(), l.data.size());
          break;
        case P::D105:
          same = {{0, 8}};
          break;
        case P::D106:
          same = {{14, 8}};
          break;
        case P::D108:
          // GPSBabel writes the altitude it knows; ours is always "unknown".
          same = {{24, 8}, {36, 4}};
          EXPECT_EQ(ours.size(), l.data.size());
          EXPECT_EQ(ours.mid(48, w.identifier.size() + 1), l.data.mid(48, w.identifier.size() + 1));
          break;
        case P::D109:
          same = {{24, 8}, {36, 4}, {48, 4}};
          EXPECT_EQ(ours.size(), l.data.size());
          break;
        case P::D110:
          // Type, class and attributes; position, depth, distance, time unknown; the
          // identifier string where the 62 fixed bytes end.
          same = {{0, 2}, {3, 1}, {24, 8}, {36, 4}, {48, 4}, {56, 4}, {62, w.identifier.size() + 1}};
          EXPECT_EQ(ours.size(), l.data.size());
          break;
        default:
          ADD_FAILURE() << "unexpected format " << int(w.format);
      }
      for (const Field& f : same) EXPECT_EQ(ours.mid(f.at, f.width).toHex(), l.data.mid(f.at, f.width).toHex());
    }
    EXPECT_EQ(records, 7);
  }
}

// The gpsd log: comment lines, then the binary stream of a Garmin 18x (PVT packets id 51,
// satellite packets id 114), with gpsd's decoding of every fix in the .chk file.
TEST(GarminRealData, Garmin18xStreamMatchesGpsd) {
  const QString dir = test::realData(QStringLiteral("receivers/garmin/gpsd_binary"));
  BW_REQUIRE_REALDATA(dir);
  QByteArray log = ReadAll(dir + "/garmin18x-bin.log");
  // The comment header ends at the first line that does not begin with "#".
  qsizetype body = 0;
  while (body < log.size() && log[body] == '#') body = log.indexOf('\n', body) + 1;
  const auto frames = CutAll(log.mid(body));

  std::vector<std::pair<double, double>> fixes;
  int satellites = 0;
  for (const QByteArray& frame : frames) {
    QByteArray packet;
    ASSERT_TRUE(exchange::UnframeGarminPacket(frame, packet)) << frame.toHex().toStdString();
    EXPECT_EQ(GarminFrame(packet.left(packet.size() - 1)), frame);
    const QByteArray data = packet.mid(2, uint8_t(packet[1]));
    ASSERT_EQ(data.size(), uint8_t(packet[1]));
    if (uint8_t(packet[0]) == 51) {
      // D800 position: latitude and longitude as doubles in radians at offsets 26 and 34.
      ASSERT_EQ(data.size(), 64);
      double lat, lon;
      std::memcpy(&lat, data.constData() + 26, 8);
      std::memcpy(&lon, data.constData() + 34, 8);
      fixes.emplace_back(lat * 180 / M_PI, lon * 180 / M_PI);
    } else {
      EXPECT_EQ(uint8_t(packet[0]), 114);
      ++satellites;
    }
  }
  std::vector<std::pair<double, double>> gpsd;
  for (const QByteArray& line : ReadAll(dir + "/garmin18x-bin.log.chk").split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o["class"].toString() == "TPV" && o.contains("lat"))
      gpsd.emplace_back(o["lat"].toDouble(), o["lon"].toDouble());
  }
  EXPECT_GT(satellites, 0);
  ASSERT_FALSE(gpsd.empty());
  // gpsd reports one fix per PVT packet.
  ASSERT_EQ(fixes.size(), gpsd.size());
  for (size_t i = 0; i < gpsd.size(); ++i) {
    EXPECT_NEAR(fixes[i].first, gpsd[i].first, 1e-8);
    EXPECT_NEAR(fixes[i].second, gpsd[i].second, 1e-8);
  }
}

}  // namespace
}  // namespace bw
