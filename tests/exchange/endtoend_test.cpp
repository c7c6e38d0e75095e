// The joined program end to end: the main window with its receiver port on a pseudo-terminal,
// the protocols connected as at start-up, and a receiver played from captures of real
// transfers. The user opens a transfer window from the menu and presses its button; what
// arrives ends up in the program database, what goes out is what the receiver must take.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "app/gps.h"
#include "exchange/downloadlink.h"
#include "exchange/downloadwindows.h"
#include "exchange/gpsuwps.h"
#include "exchange/garmincapabilities.h"
#include "exchange/garminframe.h"
#include "exchange/garminlink.h"
#include "exchange/garminpackets.h"
#include "exchange/garminrecords.h"
#include "exchange/magellan.h"
#include "exchange/magellanlink.h"
#include "exchange/receiverconnect.h"
#include "exchange/uploadlink.h"
#include "fulldatabase.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/value.h"
#include "store/mainwinservices.h"
#include "tests/exchange/magellan_support.h"
#include "tests/exchange/upload_support.h"
#include "tests/guidance/nmeacheck.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"
#include "texts/commontexts.h"

namespace bw {
namespace {

QString CaptureDir(const char* receiver) {
  return test::realData(QStringLiteral("receivers/%1/captures").arg(QLatin1String(receiver)));
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One record of a capture log: a host packet (or line) and what the receiver sent after it.
struct Exchange {
  QByteArray host;            // Garmin: id, data; Magellan: the line as sent
  QList<QByteArray> replies;  // raw bytes to write back
};

// The host records of a capture with the receiver's answers to each.
QList<Exchange> ReadLog(const QString& path, bool garmin) {
  QList<Exchange> out;
  for (const QByteArray& line : ReadAll(path).split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o.isEmpty()) continue;
    const bool fromHost = o.value("dir").toString() == QLatin1String("host->dev");
    QByteArray bytes;
    if (garmin) {
      const int pid = o.value("pid").toInt();
      const QByteArray data = QByteArray::fromHex(o.value("data").toString().toLatin1());
      bytes = !fromHost                 ? QByteArray::fromHex(o.value("raw").toString().toLatin1())
              : pid == exchange::PidAck ? char(pid) + data
                                        : QByteArray(1, char(pid));
    } else {
      bytes = o.value("line").toString().toLatin1();
      if (!fromHost) bytes += "\r\n";
    }
    if (fromHost)
      out << Exchange{bytes, {}};
    else if (!out.isEmpty())
      out.last().replies << bytes;
  }
  return out;
}

// The receiver on the master end of the pseudo-terminal. Each host packet (line) is looked
// up from the position of the last one matched on; when found, the receiver's answers that
// followed it in the capture go back. An unmatched Garmin packet is acknowledged.
class PlayedReceiver {
 public:
  PlayedReceiver(test::PtyPair& pty, QList<Exchange> script, bool garmin)
      : pty_(pty), script_(std::move(script)), garmin_(garmin) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { take(pty_.readFor(1)); });
    poll_.start(5);
  }
  ~PlayedReceiver() { poll_.stop(); }

  QList<QByteArray> hostPackets;  // Garmin: id, size, data (no acknowledgements); Magellan: lines
  int unmatched = 0;
  QList<QByteArray> allPackets;  // with the acknowledgements
  // Called with the index of each script record matched, before its answers go out.
  std::function<void(int)> onMatch;
  // Set, the receiver still listens but answers nothing more: switched off or unplugged.
  bool silent = false;
  // Garmin: a packet for which this holds is refused (NAK) instead of answered.
  std::function<bool(const QByteArray& packet)> refuse;
  // Called with each packet (line) from the host once it is recorded.
  std::function<void(const QByteArray&)> onHost;

 private:
  void take(const QByteArray& bytes) {
    buffer_ += bytes;
    if (garmin_) {
      QByteArray frame, packet;
      while (exchange::CutGarminFrame(buffer_, frame)) {
        if (!exchange::UnframeGarminPacket(frame, packet)) continue;
        packet.chop(1);  // the checksum
        // Acknowledgements are matched with the packet they acknowledge, requests by their id
        // (the waypoint window's product request carries a data byte the capture's has not).
        const bool ack = uint8_t(packet[0]) == exchange::PidAck;
        const QByteArray key = ack ? packet.left(1) + packet.mid(2) : packet.left(1);
        if (uint8_t(packet[0]) != exchange::PidAck) hostPackets << packet;
        allPackets << packet;
        if (onHost) onHost(packet);
        if (silent) continue;
        if (refuse && !ack && refuse(packet)) {
          pty_.write(exchange::GarminFrame(QByteArray(1, char(exchange::PidNak)) + char(2) + packet.left(1) + char(0)));
          continue;
        }
        if (!answer(key) && !ack)
          pty_.write(exchange::GarminFrame(QByteArray::fromHex("0602") + packet.left(1) + char(0)));
      }
    } else {
      int end;
      while ((end = buffer_.indexOf("\r\n")) >= 0) {
        const QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 2);
        hostPackets << line;
        if (onHost) onHost(line);
        if (!silent) answer(line);
      }
    }
  }
  bool answer(const QByteArray& key) {
    for (int i = next_; i < script_.size(); ++i) {
      if (script_[i].host != key) continue;
      if (onMatch) onMatch(i);
      for (const QByteArray& reply : script_[i].replies) pty_.write(reply);
      next_ = i + 1;
      return true;
    }
    ++unmatched;
    return false;
  }

  test::PtyPair& pty_;
  QList<Exchange> script_;
  bool garmin_;
  int next_ = 0;
  QByteArray buffer_;
  QTimer poll_;
};

struct GpxPoint {
  double lat = 0, lon = 0;
  QString name;
  QString comment;
};
// The points of the elements "wpt" (or "rtept") of a GPX file, in file order.
QList<GpxPoint> GpxWaypoints(const QString& path, const QString& element = QStringLiteral("wpt")) {
  QList<GpxPoint> out;
  const QString text = QString::fromUtf8(ReadAll(path));
  const QRegularExpression wpt(QStringLiteral("<%1 lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\">(.*?)</%1>").arg(element),
                               QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression name(QStringLiteral("<name>(.*?)</name>"));
  static const QRegularExpression cmt(QStringLiteral("<cmt>(.*?)</cmt>"));
  for (auto it = wpt.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    out << GpxPoint{m.captured(1).toDouble(), m.captured(2).toDouble(), name.match(m.captured(3)).captured(1),
                    cmt.match(m.captured(3)).captured(1)};
  }
  return out;
}

// What of a label's text the label does not show, measured as the program's window walk
// measures it: the text laid out in the label's contents, within its parent. Empty when it
// shows whole.
std::string cutText(const QLabel* l) {
  const QRect room = l->contentsRect();
  const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
  const QSize needs = l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, l->text()).size();
  const bool inside = !l->parentWidget() || l->parentWidget()->rect().contains(l->geometry());
  if (needs.width() <= room.width() && needs.height() <= room.height() && inside) return {};
  return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6%7")
      .arg(l->objectName(), l->text())
      .arg(needs.width())
      .arg(needs.height())
      .arg(room.width())
      .arg(room.height())
      .arg(inside ? QString() : QStringLiteral(", outside its parent"))
      .toStdString();
}

// Bytes that make no packet and no sentence (no DLE, no "$"), as a receiver with a wrong
// baud rate or a broken line sends them, every few milliseconds while it runs.
class Noise {
 public:
  explicit Noise(test::PtyPair& pty) : pty_(pty) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QByteArray bytes;
      for (int i = 0; i < 48; ++i) {
        state_ = state_ * 1103515245u + 12345u;
        char c = char((state_ >> 16) & 0xFF);
        if (c == 0x10 || c == '$') c = 'x';
        bytes += c;
      }
      pty_.write(bytes);
    });
  }
  void start() { timer_.start(10); }
  void stop() { timer_.stop(); }

 private:
  test::PtyPair& pty_;
  QTimer timer_;
  uint32_t state_ = 7;
};

// The id of a Garmin packet in a frame a receiver sends (an id is never doubled).
int FramePid(const QByteArray& frame) { return frame.size() > 1 ? uint8_t(frame[1]) : -1; }

// The captured track transfer with its track sent a second time under its own header: a
// receiver holding two tracks, in the capture's own frames.
QList<Exchange> TwoTracks(const QString& dir) {
  const QList<Exchange> one = ReadLog(dir + "/trk_down_A301_D310_D301.log.jsonl", true);
  int header = -1, complete = -1;  // the records answering the host's acknowledgements
  for (int i = 0; i < one.size(); ++i)
    for (const QByteArray& reply : one[i].replies) {
      if (FramePid(reply) == 99) header = i;
      if (FramePid(reply) == 12) complete = i;
    }
  if (header < 1 || complete <= header + 1) return {};
  QList<Exchange> two = one.mid(0, complete);
  for (QByteArray& reply : two[header - 1].replies)
    if (FramePid(reply) == 27) reply = exchange::GarminFrame(QByteArray::fromHex("1b020a00"));  // 10 records
  // The last point's acknowledgement brings the second header, then the same points again.
  const QByteArray name = QByteArray::fromHex("63090000") + "TRACK2";
  two << Exchange{one[complete].host, {exchange::GarminFrame(name + '\0')}};
  two << one.mid(header + 1, complete - header - 1) << one.mid(complete);
  return two;
}

// A Garmin receiver that identifies itself with the answers of `identification` (to the
// product request) and, asked for its waypoints, sends `frames` (records count, records,
// transfer complete), each after the answer to the one before.
QList<Exchange> ReceiverSends(const Exchange& identification, const QList<QByteArray>& frames) {
  const auto ack = [](int pid) { return QByteArray(1, char(exchange::PidAck)) + char(pid) + char(0); };
  QList<Exchange> script = {identification, {ack(255), {}}, {ack(253), {}}};
  if (frames.isEmpty()) return script;
  script << Exchange{QByteArray(1, char(10)), {exchange::GarminFrame(QByteArray::fromHex("06020a00")), frames[0]}};
  for (int i = 1; i < frames.size(); ++i) script << Exchange{ack(FramePid(frames[i - 1])), {frames[i]}};
  script << Exchange{ack(FramePid(frames.last())), {}};
  return script;
}

QList<GpxPoint> GpxTrackPoints(const QString& path) {
  QList<GpxPoint> out;
  static const QRegularExpression point(QStringLiteral("<trkpt lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\">"));
  for (auto it = point.globalMatch(QString::fromUtf8(ReadAll(path))); it.hasNext();) {
    const auto m = it.next();
    out << GpxPoint{m.captured(1).toDouble(), m.captured(2).toDouble(), {}};
  }
  return out;
}

class EndToEnd : public ::testing::Test {
 protected:
  test::UploadDatabase d;
  test::PtyPair pty;
  std::unique_ptr<gps> main;
  long type = 0, group = 0;

  void SetUp() override {
    ASSERT_TRUE(pty.isOpen());
    comm::SetDevicePathForPort(1, pty.slavePath());
    auto& s = shared().settings;
    s.PortNumber[0] = QStringLiteral("1");
    s.ReceiverDatum = 116;  // WGS 84: positions stored as received
    type = d.addType(QStringLiteral("Received"));
    group = d.addGroup(QStringLiteral("Received"));
    main = std::make_unique<gps>();
    main->show();
    exchange::ConnectReceiverProtocols();
  }
  void TearDown() override {
    if (main) {
      main->mdiArea()->closeAllSubWindows();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    main.reset();
    // What the start-up connection set goes back, so that later tests start clean.
    exchange::resetReceiverLink();
    exchange::resetDownloadLink();
    exchange::garminStoreRoutines() = {};
    magellan::hooks() = {};
    magellan::receiver() = magellan::MagellanReceiver();
  }

  QWidget* child(const char* name) const {
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == QLatin1String(name)) return sub->widget();
    return nullptr;
  }
  void click(QWidget* w, const char* button) {
    auto* b = w->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Opens the download window from the menu and presses OK; true once the transfer ended.
  bool download(const char* item, const char* window) {
    main->menuItem(QLatin1String(item))->trigger();
    auto* w = qobject_cast<exchange::DownloadWindow*>(child(window));
    EXPECT_NE(w, nullptr) << window;
    if (!w) return false;
    QPointer<exchange::DownloadWindow> self(w);
    click(w, "c_ok");
    return test::waitUntil(
        [&] { return !self || (w->findChild<QPushButton*>(QStringLiteral("c_ok"))->isEnabled() && !w->busy()); },
        10000);
  }
  // Opens a download window from the menu, without pressing OK.
  exchange::DownloadWindow* open(const char* item, const char* window) {
    main->menuItem(QLatin1String(item))->trigger();
    auto* w = qobject_cast<exchange::DownloadWindow*>(child(window));
    EXPECT_NE(w, nullptr) << window;
    return w;
  }
  static bool idle(exchange::DownloadWindow* w) {
    return w->findChild<QPushButton*>(QStringLiteral("c_ok"))->isEnabled() && !w->busy();
  }
  // Another child window the user turns to during a transfer.
  QMdiSubWindow* otherWindow() {
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("other"));
    QMdiSubWindow* sub = main->mdiArea()->addSubWindow(other);
    sub->show();
    return sub;
  }
  void closeAll() {
    main->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QStringList messages() const {
    QStringList out;
    for (const auto& m : d.sink.messages) out << m.text;
    return out;
  }
  void expectWaypoints(const QList<GpxPoint>& expected, int nameLength, bool checkComments = false) {
    ASSERT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), expected.size());
    for (const GpxPoint& p : expected) {
      SCOPED_TRACE(p.name.toStdString());
      const auto r = d.row(QStringLiteral("SELECT latitude, longitude, Type, \"Group\", Datum, memo FROM Waypoints "
                                          "WHERE rtrim(description) = '%1'")
                               .arg(p.name.left(nameLength)));
      ASSERT_EQ(r.size(), 6) << d.db->QueryNative(
                                        QStringLiteral("SELECT group_concat(description, '|') FROM Waypoints"))
                                    .first()
                                    .first()
                                    .toString()
                                    .toStdString();
      EXPECT_NEAR(r[0].toDouble(), p.lat, 1e-5);
      EXPECT_NEAR(r[1].toDouble(), p.lon, 1e-5);
      EXPECT_EQ(r[2].toLong(), type);
      EXPECT_EQ(r[3].toLong(), group);
      EXPECT_EQ(r[4].toLong(), 116);
      // A comment ends at its first 0 byte: what the receiver's memory held after it is not
      // taken (the D100 capture's first comment has such a tail).
      if (checkComments) {
        EXPECT_EQ(r[5].toString().trimmed(), p.comment);
      }
    }
  }
};

TEST_F(EndToEnd, GarminWaypointDownloadStoresWhatTheReceiverSent) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  // D100 carries six-character identifiers, D108 identifiers of any length.
  for (const auto& [capture, nameLength] : {std::pair{"wpt_down_D100", 6}, std::pair{"wpt_down_D108", 51}}) {
    SCOPED_TRACE(capture);
    d.db->ExecuteNative(QStringLiteral("DELETE FROM Waypoints"));
    pty.takeWaiting();  // the last acknowledgement of the transfer before
    PlayedReceiver receiver(pty, ReadLog(dir + "/" + capture + ".log.jsonl", true), true);
    ASSERT_TRUE(download("g_imp_wp", "gpsdwps"));
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
    ASSERT_GE(receiver.hostPackets.size(), 2);
    EXPECT_EQ(receiver.hostPackets[0], QByteArray::fromHex("fe0100"));
    EXPECT_EQ(receiver.hostPackets[1], QByteArray::fromHex("0a020700"));
    expectWaypoints(GpxWaypoints(dir + "/" + capture + ".gpx"), nameLength, true);
    main->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// GPSBabel's D110 waypoint records of its upload capture, sent by a receiver: D110 is not a
// format this program reads. Every record is answered, none is stored, and the window says
// so in a status of this transfer alone.
TEST_F(EndToEnd, GarminRecordsInAFormatNotReadAreCountedAndTold) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  exchange::DownloadWindow* w = open("g_imp_wp", "gpsdwps");
  ASSERT_NE(w, nullptr);
  {
    // A transfer before it leaves its status in the window.
    PlayedReceiver receiver(pty, ReadLog(dir + "/wpt_down_D108.log.jsonl", true), true);
    click(w, "c_ok");
    ASSERT_TRUE(test::waitUntil([&] { return idle(w); }, 10000));
    EXPECT_EQ(w->LabelWP()->text(), QStringLiteral("DATELINE (7/7) - Transfer completed"));
  }
  d.db->ExecuteNative(QStringLiteral("DELETE FROM Waypoints"));
  pty.takeWaiting();

  // The receiver identifies itself as in the capture, but names its waypoint format D111,
  // a number no format of ours has; then it sends GPSBabel's D110 records, each after the
  // answer to the one before.
  const QList<Exchange> upload = ReadLog(dir + "/wpt_up_D110.log.jsonl", true);
  ASSERT_FALSE(upload.isEmpty());
  ASSERT_EQ(uint8_t(upload[0].host[0]), exchange::PidProductRequest);
  Exchange identification = upload[0];
  int renamed = 0;
  for (QByteArray& reply : identification.replies) {
    QByteArray packet;
    if (FramePid(reply) != exchange::PidProtocolArray || !exchange::UnframeGarminPacket(reply, packet)) continue;
    packet.chop(1);  // the checksum, made again by the framing
    packet.replace(QByteArray::fromHex("446e00"), QByteArray::fromHex("446f00"));
    reply = exchange::GarminFrame(packet);
    ++renamed;
  }
  ASSERT_EQ(renamed, 1);
  QByteArray stream = ReadAll(dir + "/wpt_up_D110.host2dev.bin"), frame;
  QList<QByteArray> records;
  while (exchange::CutGarminFrame(stream, frame))
    if (FramePid(frame) == 27 || FramePid(frame) == 35 || FramePid(frame) == 12) records << frame;
  ASSERT_EQ(records.size(), 9);
  PlayedReceiver receiver(pty, ReceiverSends(identification, records), true);
  click(w, "c_ok");
  ASSERT_TRUE(test::waitUntil([&] { return idle(w) && !messages().isEmpty(); }, 10000));
  EXPECT_TRUE(test::waitUntil([&] { return receiver.unmatched > 0 || receiver.allPackets.size() >= 13; }, 2000));
  EXPECT_EQ(receiver.unmatched, 0);
  EXPECT_EQ(receiver.allPackets.count(QByteArray::fromHex("06022300")), 7);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), 0);
  // As many records as GPSBabel decodes from a receiver's D110 transfer.
  const qsizetype babel = GpxWaypoints(dir + "/wpt_down_D110.gpx").size();
  ASSERT_EQ(babel, 7);
  const QString told = QStringLiteral("%1 records in a format this program does not read were not stored").arg(babel);
  EXPECT_EQ(messages(), QStringList{told});
  EXPECT_EQ(w->LabelWP()->text(), QStringLiteral(" - Transfer incomplete; ") + told);
  EXPECT_EQ(cutText(w->LabelWP()), "");
}

// Names longer than the waypoint column, in D109 records of the capture: GPSBabel, as the
// host of the same receiver, keeps them whole; the program cuts them to its column and
// loses none.
TEST_F(EndToEnd, GarminWaypointsWithLongNamesAreAllStored) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty()) GTEST_SKIP() << "gpsbabel missing";
  const QList<Exchange> capture = ReadLog(dir + "/wpt_down_D109.log.jsonl", true);
  ASSERT_FALSE(capture.isEmpty());
  ASSERT_EQ(uint8_t(capture[0].host[0]), exchange::PidProductRequest);
  // The receiver's frames of the capture, the first two waypoints renamed (D109 allows 50
  // characters after the 52 bytes of its fixed part).
  QByteArray stream = ReadAll(dir + "/wpt_down_D109.dev2host.bin"), frame;
  QList<QByteArray> frames;
  const QList<QByteArray> names = {"Noordzeekanaal entrance buoy 12 E", "Twenty-six characters long"};
  while (exchange::CutGarminFrame(stream, frame)) {
    QByteArray packet;
    ASSERT_TRUE(exchange::UnframeGarminPacket(frame, packet));
    const int pid = uint8_t(packet[0]);
    if (pid != 27 && pid != 35 && pid != 12) continue;
    if (pid == 35 && frames.size() <= names.size()) {
      const QByteArray data = packet.mid(2, 52) + names[frames.size() - 1] + '\0' + "cmt" + '\0' + QByteArray(4, '\0');
      frame = exchange::GarminFrame(char(pid) + QByteArray(1, char(data.size())) + data);
    }
    frames << frame;
  }
  ASSERT_EQ(frames.size(), 9);
  const QList<Exchange> script = ReceiverSends(capture[0], frames);

  // GPSBabel downloads from the receiver.
  QTemporaryDir temp;
  const QString gpx = temp.filePath(QStringLiteral("babel.gpx"));
  {
    test::PtyPair babelPty;
    PlayedReceiver receiver(babelPty, script, true);
    QProcess babel;
    babel.start(QStringLiteral("gpsbabel"), {"-w", "-i", "garmin", "-f", babelPty.slavePath(), "-o", "gpx", "-F", gpx});
    ASSERT_TRUE(test::waitUntil([&] { return babel.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(babel.exitCode(), 0) << babel.readAllStandardError().toStdString();
  }
  const QList<GpxPoint> babel = GpxWaypoints(gpx);
  ASSERT_EQ(babel.size(), 7);
  EXPECT_EQ(babel[0].name, QString::fromLatin1(names[0]));
  EXPECT_EQ(babel[1].name, QString::fromLatin1(names[1]));

  PlayedReceiver receiver(pty, script, true);
  ASSERT_TRUE(download("g_imp_wp", "gpsdwps"));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  EXPECT_EQ(receiver.unmatched, 0);
  // Every waypoint GPSBabel found, its name cut to the 25 characters of the column.
  expectWaypoints(babel, 25, true);
}

TEST_F(EndToEnd, MagellanWaypointDownloadStoresWhatTheReceiverSent) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  PlayedReceiver receiver(pty, ReadLog(dir + "/wpt_down_meridian.log.jsonl", false), false);
  ASSERT_TRUE(download("m_imp_wp", "gpsdwps"));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  // The program opens with the version request and asks for the waypoints; nothing else.
  EXPECT_EQ(receiver.hostPackets, (QList<QByteArray>{"$PMGNCMD,VERSION*28", "$PMGNCMD,WAYPOINT*71"}));
  expectWaypoints(GpxWaypoints(dir + "/wpt_down_meridian.gpx"), 6);
}

// A port that waits for its receiver to come back (pulled out, or left so by another
// program) looks for it under the name it had. The next receiver's line, opened anywhere on
// the machine, is never found under that name: the download has its receiver to itself.
TEST_F(EndToEnd, APortWaitingForAGoneReceiverLeavesTheNextOneAlone) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  const auto port9 = [](comm::CommControl& c) {
    c.setCommPort(9);
    c.setSettings(QStringLiteral("4800,n,8,1"));
    return c.setPortOpen(true);
  };
  auto gone = std::make_unique<test::PtyPair>();
  ASSERT_TRUE(gone->isOpen());
  comm::SetDevicePathForPort(9, gone->slavePath());
  comm::CommControl waiting;
  waiting.setReopenInterval(1);
  ASSERT_TRUE(port9(waiting));
  gone.reset();  // its line is free for the next one
  ASSERT_TRUE(test::waitUntil([&] { return !waiting.DeviceConnected(); }));
  ASSERT_TRUE(waiting.PortOpen());

  test::PtyPair next;
  ASSERT_TRUE(next.isOpen());
  comm::SetDevicePathForPort(1, next.slavePath());
  // What the waiting port finds each time it looks.
  comm::CommControl look;
  EXPECT_FALSE(port9(look));
  EXPECT_EQ(look.failure(), comm::OpenFailure::NoDevice);

  PlayedReceiver receiver(next, ReadLog(dir + "/wpt_down_meridian.log.jsonl", false), false);
  ASSERT_TRUE(download("m_imp_wp", "gpsdwps"));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  expectWaypoints(GpxWaypoints(dir + "/wpt_down_meridian.gpx"), 6);
  EXPECT_FALSE(waiting.DeviceConnected());
}

// The captured track log as the receiver sends it to this program: each point without its
// date field, since the program asks without ",2".
QList<Exchange> MagellanTrackScript(const QString& dir) {
  const QStringList device = test::Lines(test::ReadText(dir + "/trk_down_meridian.dev2host.txt"));
  Exchange version{"$PMGNCMD,VERSION*28", {device.value(0).toLatin1() + "\r\n"}};
  Exchange track{magellan::CloseSentence(QStringLiteral("$PMGNCMD,TRACK")).toLatin1(), {}};
  for (const QString& line : device.mid(1)) {
    QString body = line.left(line.indexOf(QLatin1Char('*')));
    if (body.startsWith(QLatin1String("$PMGNTRK"))) body = body.left(body.lastIndexOf(QLatin1Char(',')));
    track.replies << magellan::WireBytes(body);
  }
  return {version, track};
}

// The program folder on a full disk, made real with SQLite's page limit: nothing the
// Magellan receiver sends can be stored. The receiver is not kept waiting on a message box
// per record: once it has finished, one message tells how many records were not stored and
// why, and the window says the transfer is incomplete. With room again the same download
// stores everything and is completed.
TEST_F(EndToEnd, MagellanDownloadsThatCannotStoreAreToldOnceAndTheNextWorks) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  const int waypoints = int(GpxWaypoints(dir + "/wpt_down_meridian.gpx").size());
  ASSERT_GT(waypoints, 1);
  const QString full = ErrorMessageText(jet::err::DiskFull, QString());
  struct Case {
    const char* capture;
    const char* item;
    const char* window;
    int waypoints;  // the waypoints the receiver sends
    int points;     // the track points it sends
  };
  const int points = int(GpxTrackPoints(dir + "/trk_down_meridian.gpx").size());
  ASSERT_GT(points, 1);
  d.addType(QStringLiteral("Route point"));
  d.addGroup(QStringLiteral("Route points"));
  for (const Case& c : {Case{"wpt_down_meridian", "m_imp_wp", "gpsdwps", waypoints, 0},
                        Case{"rte_down_meridian", "m_imp_rt", "gpsdrts", 14, 0},
                        Case{"trk_down_meridian", "m_imp_tr", "gpsdtrk", 0, points}}) {
    SCOPED_TRACE(c.capture);
    d.sink.messages.clear();
    d.db->ExecuteNative(QStringLiteral("DELETE FROM Waypoints"));
    const QList<Exchange> script =
        c.points > 0 ? MagellanTrackScript(dir) : ReadLog(dir + "/" + c.capture + ".log.jsonl", false);
    test::FillDatabase(*d.db);
    {
      pty.takeWaiting();
      PlayedReceiver receiver(pty, script, false);
      ASSERT_TRUE(download(c.item, c.window));
    }
    const int stored = c.points > 0 ? d.count(QStringLiteral("SELECT count(*) FROM \"Track data\" WHERE Track <> -1"))
                                    : d.count(QStringLiteral("SELECT count(*) FROM Waypoints WHERE description "
                                                             "NOT LIKE '~F%'"));
    const int sent = c.points > 0 ? c.points : c.waypoints;
    if (c.points > 0)
      EXPECT_EQ(stored, 0);  // a track is written whole or not at all
    else
      ASSERT_LT(stored, sent);
    ASSERT_EQ(d.sink.messages.size(), 1u) << messages().join(QLatin1Char('|')).toStdString();
    const QString told = d.sink.messages[0].text;
    EXPECT_TRUE(told.contains(full)) << told.toStdString();
    EXPECT_FALSE(told.contains(QLatin1String("no transaction"))) << told.toStdString();
    // Every waypoint not stored is counted (the routes' own failures come on top).
    const QString count = told.mid(told.indexOf(QRegularExpression(QStringLiteral("\\d+ received record"))))
                              .section(QLatin1Char(' '), 0, 0);
    EXPECT_GE(count.toInt(), sent - stored) << told.toStdString();
    const QString label = child(c.window)->findChild<QLabel*>(QStringLiteral("LabelWP"))->text();
    EXPECT_TRUE(label.contains(QLatin1String(" - Transfer incomplete; "))) << label.toStdString();
    // The status names the reason, never a bare "could not be stored:" (a route stored
    // without its points is told first).
    if (c.capture != std::string("rte_down_meridian")) EXPECT_TRUE(label.endsWith(full)) << label.toStdString();
    EXPECT_FALSE(label.endsWith(QLatin1Char(':'))) << label.toStdString();
    closeAll();

    test::EmptyDatabase(*d.db);
    d.sink.messages.clear();
    {
      pty.takeWaiting();
      PlayedReceiver receiver(pty, script, false);
      ASSERT_TRUE(download(c.item, c.window));
    }
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
    EXPECT_TRUE(child(c.window)
                    ->findChild<QLabel*>(QStringLiteral("LabelWP"))
                    ->text()
                    .endsWith(QLatin1String(" - Transfer completed")));
    if (c.points > 0)
      EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Track data\"")), c.points);
    else
      EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), c.waypoints);
    closeAll();
  }
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Routes")), 2);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Tracks")), 1);
}

// A transfer broken off in the middle of a line leaves no half line to spoil the next one:
// the next download reads the receiver's first answer (its identity) as sent.
TEST_F(EndToEnd, MagellanHalfLineOfABrokenTransferIsNotGluedToTheNext) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  const QList<Exchange> script = ReadLog(dir + "/wpt_down_meridian.log.jsonl", false);
  QList<Exchange> broken = script;
  int list = -1;
  for (int i = 0; i < broken.size(); ++i)
    if (broken[i].host.startsWith("$PMGNCMD,WAYPOINT")) list = i;
  ASSERT_GE(list, 0);
  QList<QByteArray>& replies = broken[list].replies;
  ASSERT_GT(replies.size(), 3);
  const QByteArray half = replies[2].left(replies[2].size() / 2);
  replies = replies.mid(0, 2) << half;
  const int limit = exchange::receiverLinkHooks().replyLimitMs;
  exchange::receiverLinkHooks().replyLimitMs = 1500;
  {
    PlayedReceiver receiver(pty, broken, false);
    const bool ended = download("m_imp_wp", "gpsdwps");
    exchange::receiverLinkHooks().replyLimitMs = limit;
    ASSERT_TRUE(ended);
  }
  EXPECT_EQ(messages(), QStringList{"The Magellan receiver stopped answering; the transfer was ended"});
  closeAll();
  d.sink.messages.clear();
  pty.takeWaiting();
  PlayedReceiver receiver(pty, script, false);
  ASSERT_TRUE(download("m_imp_wp", "gpsdwps"));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  expectWaypoints(GpxWaypoints(dir + "/wpt_down_meridian.gpx"), 6);
}

// An upload tried before the receiver was switched on finds none; switched on, the next
// upload finds it at once and sends the waypoints.
TEST_F(EndToEnd, MagellanUploadAfterOneThatFoundNoReceiverWorks) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  d.waypoint(QStringLiteral("HOME"), 52.5, 4.25, type);
  d.waypoint(QStringLiteral("BUOY"), 52.6, 4.35, type);
  PlayedReceiver receiver(pty, ReadLog(dir + "/wpt_up_meridian.log.jsonl", false), false);
  const auto upload = [&] {
    main->menuItem(QStringLiteral("m_exp_wp"))->trigger();
    QWidget* w = child("gpsgwps");
    EXPECT_NE(w, nullptr);
    if (w) click(w, "Command3");
    return w;
  };
  receiver.silent = true;  // switched off
  ASSERT_NE(upload(), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return !d.sink.messages.empty(); }, 20000));
  ASSERT_EQ(messages().size(), 1);
  // The table's text, then the port tried.
  EXPECT_EQ(messages().first(), shared().texts.MsgNoMagellanFound + QStringLiteral("\n\nPort tried: COM1 (") +
                                    pty.slavePath() +
                                    QStringLiteral("), the first port of File \u25B8 Setup \u25B8 Communication..."));
  closeAll();

  receiver.silent = false;  // switched on
  receiver.hostPackets.clear();
  d.sink.messages.clear();
  QWidget* w = upload();
  ASSERT_NE(w, nullptr);
  auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(test::waitUntil([&] { return label->text().endsWith(QLatin1String("Transfers completed")); }, 15000))
      << label->text().toStdString();
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  const auto sent = [&] {
    int n = 0;
    for (const QByteArray& line : receiver.hostPackets) n += line.startsWith("$PMGNWPL") ? 1 : 0;
    return n;
  };
  EXPECT_TRUE(test::waitUntil([&] { return sent() >= 2; }, 5000)) << receiver.hostPackets.join('|').toStdString();
  EXPECT_EQ(sent(), 2);
}

TEST_F(EndToEnd, MagellanTrackDownloadKeepsTheTimeOfDayOnTheTransfersDate) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  // The capture asked for points with dates ("$PMGNCMD,TRACK,2"); the program asks without,
  // so the receiver sends each point without its date field.
  const QStringList device = test::Lines(test::ReadText(dir + "/trk_down_meridian.dev2host.txt"));
  ASSERT_TRUE(device.first().startsWith(QLatin1String("$PMGNVER")));
  PlayedReceiver receiver(pty, MagellanTrackScript(dir), false);
  const double today = jet::DayNumberFromDateTime(QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(0, 0)));
  ASSERT_TRUE(download("m_imp_tr", "gpsdtrk"));
  const double after = jet::DayNumberFromDateTime(QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(0, 0)));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  EXPECT_EQ(receiver.unmatched, 0);

  // GPSBabel's decoding of the dated points gives the times of day.
  const QString gpx = QString::fromUtf8(ReadAll(dir + "/trk_down_meridian.gpx"));
  static const QRegularExpression point(
      QStringLiteral("<trkpt lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\">.*?<time>[0-9-]+T([0-9:.]+)Z</time>"),
      QRegularExpression::DotMatchesEverythingOption);
  QList<std::array<double, 3>> expected;
  for (auto it = point.globalMatch(gpx); it.hasNext();) {
    const auto m = it.next();
    const QTime t = QTime::fromString(m.captured(3), QStringLiteral("HH:mm:ss.zzz"));
    expected.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), t.msecsSinceStartOfDay() / 86400000.0});
  }
  ASSERT_EQ(expected.size(), device.size() - 2);
  const auto rows =
      d.db->QueryNative(QStringLiteral("SELECT latitude, longitude, date FROM \"Track data\" ORDER BY rowid"));
  ASSERT_EQ(rows.size(), expected.size());
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Tracks")), 1);
  for (int i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i][0].toDouble(), expected[i][0], 1e-4) << i;
    EXPECT_NEAR(rows[i][1].toDouble(), expected[i][1], 1e-4) << i;
    // Points without a date take the transfer's: today's (UTC), never a day of 1899.
    const double date = rows[i][2].toDouble();
    const double day = date >= after ? after : today;
    EXPECT_NEAR(date - day, expected[i][2], 1e-7) << i;
  }
}

// A waypoint upload of GPSBabel's: the receiver's script, its formats and the host's packets
// (acknowledgements left out).
struct UploadCapture {
  QList<Exchange> script;
  exchange::GarminReceiver formats;
  QList<QByteArray> hostRecords;
};

UploadCapture ReadUploadCapture(const QString& dir, const QString& name) {
  UploadCapture c;
  c.script = ReadLog(dir + "/" + name + ".log.jsonl", true);
  for (const Exchange& e : c.script) {
    if (uint8_t(e.host[0]) != exchange::PidProductRequest) continue;
    for (const QByteArray& reply : e.replies) {
      QByteArray frame = reply, packet, unframed;
      if (!exchange::CutGarminFrame(frame, packet) || !exchange::UnframeGarminPacket(packet, unframed)) continue;
      if (uint8_t(unframed[0]) == exchange::PidProtocolArray)
        exchange::GarminApplyProtocols(c.formats, unframed.mid(2, uint8_t(unframed[1])), uint8_t(unframed[1]) / 3);
    }
  }
  for (const QByteArray& line : ReadAll(dir + "/" + name + ".log.jsonl").split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o.value("dir").toString() != QLatin1String("host->dev") || o.value("pid").toInt() == exchange::PidAck) continue;
    const QByteArray data = QByteArray::fromHex(o.value("data").toString().toLatin1());
    c.hostRecords << char(o.value("pid").toInt()) + QByteArray(1, char(data.size())) + data;
  }
  return c;
}

// The receiver of the D110 capture (P000 L001 A010 A100 D110) gets D110 records that read
// back as GPSBabel's, not empty ones.
TEST_F(EndToEnd, GarminWaypointUploadToAD110Receiver) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  const UploadCapture c = ReadUploadCapture(dir, QStringLiteral("wpt_up_D110"));
  ASSERT_EQ(c.hostRecords.size(), 10);
  ASSERT_TRUE(c.formats.caps.has(exchange::GarminProtocol::D110));
  QList<exchange::GarminWaypointRecord> babel;
  for (int i = 2; i < c.hostRecords.size() - 1; ++i) {
    exchange::GarminWaypointRecord w;
    ASSERT_EQ(exchange::ReadGarminWaypoint(c.formats.caps, exchange::GarminWaypointKind::Waypoint,
                                           c.hostRecords[i].mid(2), w),
              exchange::GarminReadResult::Ok);
    d.waypoint(w.identifier, w.latitude, w.longitude, type, 0, w.comment, 0, 116);
    babel << w;
  }
  PlayedReceiver receiver(pty, c.script, true);
  main->menuItem(QStringLiteral("g_exp_wp"))->trigger();
  QWidget* w = child("gpsgwps");
  ASSERT_NE(w, nullptr);
  click(w, "Command3");
  auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
  EXPECT_TRUE(test::waitUntil([&] { return label->text().endsWith(QLatin1String("Transfers completed")); }, 10000))
      << label->text().toStdString();
  EXPECT_TRUE(test::waitUntil([&] { return receiver.hostPackets.size() >= c.hostRecords.size(); }, 2000));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  const QList<QByteArray>& sent = receiver.hostPackets;
  ASSERT_EQ(sent.size(), c.hostRecords.size());
  for (int i = 2; i < sent.size() - 1; ++i) {
    ASSERT_EQ(uint8_t(sent[i][0]), 35);
    exchange::GarminWaypointRecord got;
    ASSERT_EQ(exchange::ReadGarminWaypoint(c.formats.caps, exchange::GarminWaypointKind::Waypoint, sent[i].mid(2), got),
              exchange::GarminReadResult::Ok);
    // Sent ordered by description; identifiers are the first six characters.
    const auto same = std::find_if(babel.begin(), babel.end(),
                                   [&](const auto& b) { return b.identifier.left(6).toUpper() == got.identifier; });
    ASSERT_NE(same, babel.end()) << got.identifier.toStdString();
    EXPECT_NEAR(got.latitude, same->latitude, 1e-6);
    EXPECT_NEAR(got.longitude, same->longitude, 1e-6);
    EXPECT_EQ(got.comment, same->comment.toUpper());
  }
}

TEST_F(EndToEnd, GarminWaypointUploadSendsTheRecordsTheReceiverTakes) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  // The waypoints GPSBabel uploaded in the capture go into the database, and are uploaded
  // again from the upload window to the receiver that took them then.
  const UploadCapture c = ReadUploadCapture(dir, QStringLiteral("wpt_up_D100"));
  const QList<Exchange>& script = c.script;
  const exchange::GarminReceiver& formats = c.formats;
  const QList<QByteArray>& hostRecords = c.hostRecords;
  ASSERT_EQ(hostRecords.size(), 10);
  QMap<QString, QByteArray> byIdent;
  for (int i = 2; i < hostRecords.size() - 1; ++i) {
    const QByteArray data = hostRecords[i].mid(2);
    exchange::GarminWaypointRecord w;
    ASSERT_EQ(exchange::ReadGarminWaypoint(formats.caps, exchange::GarminWaypointKind::Waypoint, data, w),
              exchange::GarminReadResult::Ok);
    d.waypoint(w.identifier.trimmed(), w.latitude, w.longitude, type, 0, w.comment, 0, 116);
    byIdent[w.identifier] = data;
  }

  PlayedReceiver receiver(pty, script, true);
  main->menuItem(QStringLiteral("g_exp_wp"))->trigger();
  QWidget* w = child("gpsgwps");
  ASSERT_NE(w, nullptr);
  click(w, "Command3");
  auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(test::waitUntil([&] { return label->text().endsWith(QLatin1String("Transfers completed")); }, 10000))
      << label->text().toStdString();
  EXPECT_TRUE(test::waitUntil([&] { return receiver.hostPackets.size() >= hostRecords.size(); }, 2000));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");

  const QList<QByteArray>& sent = receiver.hostPackets;
  ASSERT_EQ(sent.size(), hostRecords.size());
  EXPECT_EQ(sent[0], QByteArray::fromHex("fe0100"));
  EXPECT_EQ(sent[1], hostRecords[1]) << "records count";
  EXPECT_EQ(sent.last(), hostRecords.last()) << "transfer complete";
  // The identifier, the position and the comment are the receiver's own; the comment goes
  // back up to its first 0 byte, blank-padded, without what followed it.
  for (int i = 2; i < sent.size() - 1; ++i) {
    const QByteArray data = sent[i].mid(2);
    ASSERT_EQ(uint8_t(sent[i][0]), 35);
    const QString ident = QString::fromLatin1(data.left(6));
    ASSERT_TRUE(byIdent.contains(ident)) << ident.toStdString();
    EXPECT_EQ(data.size(), byIdent[ident].size());
    EXPECT_EQ(data.left(18).toHex(), byIdent[ident].left(18).toHex()) << ident.toStdString();
    QByteArray comment = byIdent[ident].mid(18, 40);
    comment = comment.left(comment.indexOf('\0') < 0 ? 40 : comment.indexOf('\0')).leftJustified(40, ' ');
    EXPECT_EQ(data.mid(18, 40), comment) << ident.toStdString();
  }
}

// The receiver's port shared with other parts of the program, one transfer after another.
class EndToEndPorts : public EndToEnd {
 protected:
  UploadCapture c;

  void SetUp() override {
    EndToEnd::SetUp();
    const QString dir = CaptureDir("garmin");
    if (!QFileInfo::exists(dir)) return;
    c = ReadUploadCapture(dir, QStringLiteral("wpt_up_D100"));
    ASSERT_EQ(c.hostRecords.size(), 10);
    for (int i = 2; i < c.hostRecords.size() - 1; ++i) {
      exchange::GarminWaypointRecord w;
      ASSERT_EQ(exchange::ReadGarminWaypoint(c.formats.caps, exchange::GarminWaypointKind::Waypoint,
                                             c.hostRecords[i].mid(2), w),
                exchange::GarminReadResult::Ok);
      d.waypoint(w.identifier.trimmed(), w.latitude, w.longitude, type, group, w.comment, 0, 116);
    }
  }

  // The D100 receiver of the capture takes the waypoints from Garmin ▸ Upload waypoints...:
  // true when the label says the transfer completed, nothing was told and the receiver got
  // every record, the product request first.
  bool uploadToTheReceiver() {
    PlayedReceiver receiver(pty, c.script, true);
    main->menuItem(QStringLiteral("g_exp_wp"))->trigger();
    QWidget* w = child("gpsgwps");
    EXPECT_NE(w, nullptr);
    if (!w) return false;
    click(w, "Command3");
    auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
    const bool completed =
        test::waitUntil([&] { return label->text().endsWith(QLatin1String("Transfers completed")); }, 10000);
    const bool all = test::waitUntil([&] { return receiver.hostPackets.size() >= c.hostRecords.size(); }, 2000);
    EXPECT_TRUE(completed) << label->text().toStdString();
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
    EXPECT_TRUE(all);
    if (all) EXPECT_EQ(receiver.hostPackets.first(), QByteArray::fromHex("fe0100"));
    const bool told = !messages().isEmpty();
    closeAll();
    return completed && all && !told;
  }

  // File ▸ Import/Export ▸ Upload waypoints (NMEA)..., the group "Received", Ok: the number
  // of $GPWPL lines that reached the port.
  int nmeaUpload() {
    QTimer ok;
    ok.setInterval(20);
    QObject::connect(&ok, &QTimer::timeout, [&ok] {
      auto* up = qobject_cast<gpsuwps*>(QApplication::activeModalWidget());
      if (!up || !up->isVisible()) return;
      ok.stop();
      for (QListWidgetItem* item : up->findChild<QListWidget*>(QStringLiteral("List1"))->findItems(
               QStringLiteral("Received"), Qt::MatchExactly))
        item->setSelected(true);
      QTest::mouseClick(up->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    });
    ok.start();
    main->menuItem(QStringLiteral("u_waypoints"))->trigger();  // returns once the window closed
    int lines = 0;
    for (const QString& line : test::SplitLines(pty.readFor(300)))
      lines += line.startsWith(QLatin1String("$GPWPL")) ? 1 : 0;
    return lines;
  }
};

// The instrument for NMEA waypoints and the receiver share the first port: File ▸ Import/
// Export ▸ Upload waypoints (NMEA)..., a group, Ok sends the $GPWPL lines and gives the port
// back, so that Garmin ▸ Upload waypoints... right after it reaches the receiver; and once
// that ended the port is free for the NMEA upload again.
TEST_F(EndToEndPorts, TransfersOneAfterAnotherOnTheReceiversPortEachFindItFree) {
  BW_REQUIRE_REALDATA(CaptureDir("garmin"));
  auto& st = shared().settings;
  test::ChannelOnPort(st, 0, 1, pty);  // "NMEA output" ticked on the first port
  st.NmeaOutputPort = 1;
  EXPECT_EQ(nmeaUpload(), c.hostRecords.size() - 3);
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  EXPECT_FALSE(main->inputChannel(0)->PortOpen()) << "the upload opened the port for itself";

  EXPECT_TRUE(uploadToTheReceiver());
  EXPECT_FALSE(main->Garmin()->PortOpen());

  d.sink.messages.clear();
  EXPECT_EQ(nmeaUpload(), c.hostRecords.size() - 3);
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
}

// "Receive calls" on the receiver's port keeps it open for answering ship calls: the Garmin
// upload names the port and the box that frees it, not the settings; cleared, the next
// housekeeping tick gives the port back and the same upload reaches the receiver.
TEST_F(EndToEndPorts, AReceiverPortHeldForAnsweringShipCallsIsNamedUntilItIsFreed) {
  BW_REQUIRE_REALDATA(CaptureDir("garmin"));
  auto& st = shared().settings;
  st.ShipsPort = QStringLiteral("1");
  st.ShipsBaudrate = QStringLiteral("9600");
  st.ShipsParity = QStringLiteral("N");
  st.ShipsBits = QStringLiteral("8");
  st.ShipsParitybits = QStringLiteral("1");
  st.ShipsCommunication = -1;
  main->Timer1_Timer();
  ASSERT_TRUE(main->Comm2()->PortOpen());
  EXPECT_EQ(pty.readAsLong(QByteArray("Ats0=1\r"), 2000), QByteArray("Ats0=1\r"));

  main->menuItem(QStringLiteral("g_exp_wp"))->trigger();
  QWidget* w = child("gpsgwps");
  ASSERT_NE(w, nullptr);
  click(w, "Command3");
  ASSERT_EQ(messages().size(), 1);
  const QString told = messages().first();
  EXPECT_TRUE(told.contains(QStringLiteral("COM1 (") + pty.slavePath() + QLatin1Char(')'))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("\"Receive calls\""))) << told.toStdString();
  EXPECT_FALSE(told.contains(shared().texts.MsgCommSettingsNotCorrectPlease)) << told.toStdString();
  EXPECT_TRUE(pty.readFor(200).isEmpty()) << "nothing reaches the port";
  EXPECT_TRUE(main->Comm2()->PortOpen()) << "answering goes on";
  closeAll();
  d.sink.messages.clear();

  st.ShipsCommunication = 0;
  main->Timer1_Timer();
  EXPECT_FALSE(main->Comm2()->PortOpen());
  EXPECT_TRUE(uploadToTheReceiver());
}

// Names in Greek and Cyrillic keep no character of a receiver's identifier in their first
// six: they go as their waypoint's own number, never as an empty identifier that the
// receiver keeps for one waypoint only, and never numbered from 1 again by the next upload,
// which would overwrite the first one's waypoints on the receiver; the user is told which
// went so.
TEST_F(EndToEnd, WaypointNamesInOtherAlphabetsGoByTheirOwnNumbers) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  d.waypoint(QStringLiteral("Harbour entrance"), 52.5, 4.25, type, 0, {}, 0, 116);
  const long long a = d.waypoint(QString::fromUtf8("Σημαδούρα 4000"), 52.6, 4.35, type, 0, {}, 0, 116);
  const long long b = d.waypoint(QString::fromUtf8("Жёлтый буй 0000"), 52.7, 4.45, type, 0, {}, 0, 116);
  const QString na = QStringLiteral("W%1").arg(a), nb = QStringLiteral("W%1").arg(b);
  const auto upload = [&](const char* item, const QString& told) {
    main->menuItem(QLatin1String(item))->trigger();
    QWidget* w = child("gpsgwps");
    EXPECT_NE(w, nullptr);
    if (!w) return;
    click(w, "Command3");
    auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
    EXPECT_TRUE(test::waitUntil([&] { return label->text().endsWith(QLatin1String("Transfers completed")); }, 15000))
        << label->text().toStdString();
    EXPECT_EQ(messages(), QStringList{told});
    ASSERT_FALSE(d.sink.messages.empty());
    EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Information);
    d.sink.messages.clear();
  };
  const UploadCapture c = ReadUploadCapture(dir, QStringLiteral("wpt_up_D108"));
  ASSERT_TRUE(c.formats.caps.has(exchange::GarminProtocol::D108));
  const auto garmin = [&](int records, const QString& told) {
    PlayedReceiver receiver(pty, c.script, true);
    upload("g_exp_wp", told);
    EXPECT_TRUE(test::waitUntil([&] { return receiver.hostPackets.size() >= records + 3; }, 2000));
    QStringList identifiers;
    for (const QByteArray& p : receiver.hostPackets) {
      if (uint8_t(p[0]) != 35) continue;
      exchange::GarminWaypointRecord got;
      EXPECT_EQ(exchange::ReadGarminWaypoint(c.formats.caps, exchange::GarminWaypointKind::Waypoint, p.mid(2), got),
                exchange::GarminReadResult::Ok);
      identifiers << got.identifier;
    }
    closeAll();
    return identifiers;
  };

  {
    SCOPED_TRACE("Garmin D108");
    // By description: Latin, then Greek, then Cyrillic.
    EXPECT_EQ(garmin(3, QString::fromUtf8("2 waypoint names have too few letters A-Z for the receiver's "
                                          "identifier; they were sent numbered: Σημαδούρα 4000 as %1, Жёлтый буй "
                                          "0000 as %2.")
                            .arg(na, nb)),
              QStringList({"HARBOU", na, nb}));
  }
  const long long f = d.waypoint(QString::fromUtf8("Φάρος"), 52.8, 4.55, type, 0, {}, 0, 116);
  const QString nf = QStringLiteral("W%1").arg(f);
  const QString three = QString::fromUtf8(
                            "3 waypoint names have too few letters A-Z for the receiver's "
                            "identifier; they were sent numbered: Σημαδούρα 4000 as %1, Φάρος as %2, "
                            "Жёлтый буй 0000 as %3.")
                            .arg(na, nf, nb);
  {
    SCOPED_TRACE("Garmin D108, again with one more");
    EXPECT_EQ(garmin(4, three), QStringList({"HARBOU", na, nf, nb}));
  }
  {
    SCOPED_TRACE("Magellan");
    PlayedReceiver receiver(pty, ReadLog(CaptureDir("magellan") + "/wpt_up_meridian.log.jsonl", false), false);
    upload("m_exp_wp", three);
    QStringList identifiers;
    const auto arrived = [&] {
      identifiers.clear();
      for (const QByteArray& line : receiver.hostPackets)
        if (line.startsWith("$PMGNWPL")) identifiers << QString::fromLatin1(line.split(',').value(7));
      return identifiers.size() >= 4;
    };
    EXPECT_TRUE(test::waitUntil(arrived, 5000));
    EXPECT_EQ(identifiers, QStringList({"HARBOU", na.leftJustified(6), nf.leftJustified(6), nb.leftJustified(6)}));
    closeAll();
  }
}

// The route upload likewise: its points, and a D202 route header, whose name is all that
// names the route.
TEST_F(EndToEnd, RouteNamesInOtherAlphabetsGoByTheirWaypointsNumbers) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  const UploadCapture c = ReadUploadCapture(dir, QStringLiteral("rte_up_D202_D109_A201"));
  ASSERT_TRUE(c.formats.caps.has(exchange::GarminProtocol::D202));
  const long long a = d.waypoint(QString::fromUtf8("Σημαδούρα 4000"), 52.6, 4.35, type, 0, {}, 0, 116);
  const long long b = d.waypoint(QString::fromUtf8("Жёлтый буй"), 52.7, 4.45, type, 0, {}, 0, 116);
  d.route(QString::fromUtf8("Маршрут"), {a, b});
  PlayedReceiver receiver(pty, c.script, true);
  main->menuItem(QStringLiteral("g_exp_rt"))->trigger();
  QWidget* w = child("gpsgrts");
  ASSERT_NE(w, nullptr);
  w->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
  w->findChild<QCheckBox*>(QStringLiteral("CheckBoxAutoNumber"))->click();  // numbering off
  click(w, "Command3");
  auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
  EXPECT_TRUE(test::waitUntil([&] { return label->text().endsWith(QLatin1String("Transfer completed")); }, 15000))
      << label->text().toStdString();
  ASSERT_TRUE(test::waitUntil([&] { return receiver.hostPackets.size() >= 7; }, 2000));
  QStringList identifiers;
  QByteArray header;
  for (const QByteArray& p : receiver.hostPackets) {
    if (uint8_t(p[0]) == 29) header = p.mid(2);
    if (uint8_t(p[0]) != 30) continue;
    exchange::GarminWaypointRecord got;
    ASSERT_EQ(exchange::ReadGarminWaypoint(c.formats.caps, exchange::GarminWaypointKind::RouteWaypoint, p.mid(2), got),
              exchange::GarminReadResult::Ok);
    identifiers << got.identifier;
  }
  // Each point as the waypoint upload names its waypoint: by its own number, also the one
  // whose digits lie beyond the six characters a receiver's identifier is made of.
  const QString na = QStringLiteral("W%1").arg(a), nb = QStringLiteral("W%1").arg(b);
  EXPECT_EQ(identifiers, QStringList({na, nb}));
  EXPECT_EQ(header, QByteArray("0") + QByteArray(19, ' ') + QByteArray(1, '\0')) << "route number 0";
  EXPECT_EQ(messages(), QStringList{QString::fromUtf8(
                                        "The route name Маршрут has too few letters A-Z for the receiver; the route "
                                        "was sent as 0. 2 waypoint names have too few letters A-Z for the "
                                        "receiver's identifier; they were sent numbered: Σημαδούρα 4000 as %1, Жёлтый "
                                        "буй as %2.")
                                        .arg(na, nb)});
}

// The route number goes out in the one byte of the D201 route header: 255 as 255; 256, which
// that byte cannot carry, is named before a byte reaches the receiver's line.
TEST_F(EndToEnd, GarminRouteNumberBeyondTheHeaderByteNeverReachesTheReceiver) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  const UploadCapture c = ReadUploadCapture(dir, QStringLiteral("rte_up_D201_D108"));
  ASSERT_TRUE(c.formats.caps.has(exchange::GarminProtocol::D201));
  const long long a = d.waypoint(QStringLiteral("Point A"), 52.6, 4.35, type, 0, {}, 0, 116);
  const long long b = d.waypoint(QStringLiteral("Point B"), 52.7, 4.45, type, 0, {}, 0, 116);
  d.route(QStringLiteral("Coast"), {a, b});
  pty.takeWaiting();
  main->menuItem(QStringLiteral("g_exp_rt"))->trigger();
  QWidget* w = child("gpsgrts");
  ASSERT_NE(w, nullptr);
  auto* nr = w->findChild<QLineEdit*>(QStringLiteral("EditRouteNr"));
  test::Retype(nr, QStringLiteral("256"));
  click(w, "Command3");
  EXPECT_EQ(messages(), QStringList{QStringLiteral("Route no must be a whole number from 0 to 255.")});
  EXPECT_EQ(nr->text(), QStringLiteral("256"));
  EXPECT_EQ(pty.readFor(300), QByteArray()) << "nothing went to the receiver";

  d.sink.messages.clear();
  PlayedReceiver receiver(pty, c.script, true);
  test::Retype(nr, QStringLiteral("255"));
  click(w, "Command3");
  auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
  EXPECT_TRUE(test::waitUntil([&] { return label->text().endsWith(QLatin1String("Transfer completed")); }, 15000))
      << label->text().toStdString();
  QByteArray header;
  ASSERT_TRUE(test::waitUntil(
      [&] {
        for (const QByteArray& p : receiver.hostPackets)
          if (uint8_t(p[0]) == 29) header = p.mid(2);
        return !header.isEmpty();
      },
      2000));
  EXPECT_EQ(uint8_t(header[0]), 255);
  EXPECT_EQ(header.mid(1).trimmed(), QByteArray("COAST"));
  EXPECT_EQ(messages(), QStringList{});
}

// Two routes uploaded one after the other with the window's defaults (automatic numbering
// ticked): the points at the same place of the two routes, named alike in their first
// letters, reach the receiver under identifiers of their own, each carrying its waypoint's
// number, so the second route leaves the first one's points where they were.
TEST_F(EndToEnd, TwoRoutesUploadedWithTheDefaultsNeverShareAnIdentifier) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  const UploadCapture c = ReadUploadCapture(dir, QStringLiteral("rte_up_D202_D109_A201"));
  const long long a1 = d.waypoint(QStringLiteral("Point A"), 52.6, 4.35, type, 0, {}, 0, 116);
  const long long a2 = d.waypoint(QStringLiteral("Harbour entrance"), 52.61, 4.36, type, 0, {}, 0, 116);
  const long long b1 = d.waypoint(QStringLiteral("Point B"), 52.7, 4.45, type, 0, {}, 0, 116);
  const long long b2 = d.waypoint(QStringLiteral("Harbour east"), 52.71, 4.46, type, 0, {}, 0, 116);
  d.route(QStringLiteral("Alpha"), {a1, a2});
  d.route(QStringLiteral("Beta"), {b1, b2});
  QStringList identifiers;
  for (int row : {0, 1}) {
    PlayedReceiver receiver(pty, c.script, true);
    main->menuItem(QStringLiteral("g_exp_rt"))->trigger();
    QWidget* w = child("gpsgrts");
    ASSERT_NE(w, nullptr);
    w->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(row);
    ASSERT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("CheckBoxAutoNumber"))->isChecked());
    click(w, "Command3");
    auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
    EXPECT_TRUE(test::waitUntil([&] { return label->text().endsWith(QLatin1String("Transfer completed")); }, 15000))
        << label->text().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return receiver.hostPackets.size() >= 7; }, 2000));
    for (const QByteArray& p : receiver.hostPackets) {
      if (uint8_t(p[0]) != 30) continue;
      exchange::GarminWaypointRecord got;
      ASSERT_EQ(
          exchange::ReadGarminWaypoint(c.formats.caps, exchange::GarminWaypointKind::RouteWaypoint, p.mid(2), got),
          exchange::GarminReadResult::Ok);
      identifiers << got.identifier.trimmed();
    }
    closeAll();
  }
  const auto glued = [](const char* base, long long key) {
    const QString n = QString::number(key);
    return QString::fromLatin1(base).left(6 - int(n.size())) + n;
  };
  EXPECT_EQ(identifiers, QStringList({glued("POINT", a1), glued("HARBO", a2), glued("POINT", b1), glued("HARBO", b2)}));
}

TEST_F(EndToEnd, GarminTrackDownloadKeepsTheReceiversTracksWhileTheUserWorksElsewhere) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  const QList<Exchange> script = TwoTracks(dir);
  ASSERT_FALSE(script.isEmpty());
  const QList<GpxPoint> points = GpxTrackPoints(dir + "/trk_down_A301_D310_D301.gpx");
  ASSERT_EQ(points.size(), 4);
  // Cleared: the receiver's two tracks; ticked: one.
  for (const bool combine : {false, true}) {
    SCOPED_TRACE(combine);
    d.db->ExecuteNative(QStringLiteral("DELETE FROM \"Track data\""));
    d.db->ExecuteNative(QStringLiteral("DELETE FROM Tracks"));
    pty.takeWaiting();
    PlayedReceiver receiver(pty, script, true);
    exchange::DownloadWindow* w = open("g_imp_tr", "gpsdtrk");
    ASSERT_NE(w, nullptr);
    auto* box = w->findChild<QCheckBox*>(QStringLiteral("CheckCombine"));
    if (box->isChecked() != combine) box->click();
    // While the points come in, the user turns to another window.
    QMdiSubWindow* other = otherWindow();
    receiver.onMatch = [&](int i) {
      for (const QByteArray& reply : script[i].replies)
        if (FramePid(reply) == 34) main->mdiArea()->setActiveSubWindow(other);
    };
    QPointer<exchange::DownloadWindow> self(w);
    click(w, "c_ok");
    ASSERT_TRUE(test::waitUntil([&] { return !self || idle(w); }, 10000));
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), other);
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
    EXPECT_EQ(receiver.unmatched, 0);
    EXPECT_TRUE(w->LabelWP()->text().endsWith(QLatin1String(" - Transfer completed")))
        << w->LabelWP()->text().toStdString();

    const auto tracks = d.db->QueryNative(QStringLiteral("SELECT track, description FROM Tracks ORDER BY track"));
    ASSERT_EQ(tracks.size(), combine ? 1 : 2);
    EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("ListTracks"))->count(), tracks.size());
    for (int k = 0; k < tracks.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_TRUE(tracks[k][1].toString().startsWith(QStringLiteral("[GRM- %1] ").arg(k)))
          << tracks[k][1].toString().toStdString();
      const auto rows = d.db->QueryNative(
          QStringLiteral("SELECT latitude, longitude FROM \"Track data\" WHERE Track = ?1 ORDER BY rowid"),
          {tracks[k][0]});
      ASSERT_EQ(rows.size(), combine ? 8 : 4);
      for (int i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(rows[i][0].toDouble(), points[i % 4].lat, 1e-5) << i;
        EXPECT_NEAR(rows[i][1].toDouble(), points[i % 4].lon, 1e-5) << i;
      }
    }
    closeAll();
  }
}

// The receiver link's silence limit, shortened for one test.
struct ShortSilence {
  int saved = exchange::receiverLinkHooks().replyLimitMs;
  explicit ShortSilence(int ms) { exchange::receiverLinkHooks().replyLimitMs = ms; }
  ~ShortSilence() { exchange::receiverLinkHooks().replyLimitMs = saved; }
};

TEST_F(EndToEnd, GarminTrackDownloadCountsTheTrackHeadersAndShowsTheWholeIdentity) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  // Ten records: two track headers and eight points.
  PlayedReceiver receiver(pty, TwoTracks(dir), true);
  ASSERT_TRUE(download("g_imp_tr", "gpsdtrk"));
  auto* w = qobject_cast<exchange::DownloadWindow*>(child("gpsdtrk"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  EXPECT_EQ(w->ProgressBar1()->maximum(), 10);
  EXPECT_EQ(w->ProgressBar1()->value(), 10);
  EXPECT_TRUE(w->LabelWP()->text().startsWith(QLatin1String("GARMIN Trackpoint (10/10)")));

  // The identity, the description and the capability line all have room, from the top.
  QLabel* gps = w->LabelGPS();
  EXPECT_TRUE(gps->text().startsWith(QStringLiteral("ID: 439, Ver: 2.00\r\nFAKE GPSMAP 76 Software Version 2.00")))
      << gps->text().toStdString();
  EXPECT_TRUE(gps->text().endsWith(QStringLiteral("<Using A001 Protocol Capability Protocol>")));
  EXPECT_TRUE(gps->alignment() & Qt::AlignTop);
  EXPECT_LE(gps->heightForWidth(gps->width()), gps->height());
  EXPECT_LE(gps->geometry().bottom(), w->LabelWP()->geometry().top());
  EXPECT_TRUE(gps->parentWidget()->rect().contains(w->ProgressBar1()->geometry()));
}

TEST_F(EndToEnd, GarminReceiverThatFallsSilentEndsTheDownload) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  const QList<Exchange> script = TwoTracks(dir);
  // The receiver goes away after the third track point.
  int points = 0, cut = -1;
  for (int i = 0; i < script.size() && cut < 0; ++i)
    for (const QByteArray& reply : script[i].replies)
      if (FramePid(reply) == 34 && ++points == 3) cut = i + 1;
  ASSERT_GT(cut, 0);
  ShortSilence limit(1000);
  auto receiver = std::make_unique<PlayedReceiver>(pty, script.mid(0, cut), true);
  exchange::DownloadWindow* w = open("g_imp_tr", "gpsdtrk");
  ASSERT_NE(w, nullptr);
  click(w, "c_ok");
  EXPECT_TRUE(w->busy());
  ASSERT_TRUE(test::waitUntil([&] { return idle(w); }, 10000));
  EXPECT_EQ(messages(), QStringList{"The Garmin receiver stopped answering; the transfer was ended"});
  EXPECT_EQ(w->LabelWP()->text(), "GARMIN Trackpoint (4/10)");
  EXPECT_FALSE(exchange::downloadLink().garminPort()->PortOpen());
  for (const char* name : {"c_ok", "c_cancel"})
    EXPECT_TRUE(w->findChild<QPushButton*>(QLatin1String(name))->isEnabled());
  EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("CheckCombine"))->isEnabled());
  EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("datum"))->isEnabled());
  // Half a track is not a track.
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Tracks")), 0);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Track data\"")), 0);

  // Back again, the receiver gives its tracks to a second Import.
  receiver.reset();
  d.sink.clear();
  pty.takeWaiting();
  PlayedReceiver again(pty, script, true);
  click(w, "c_ok");
  ASSERT_TRUE(test::waitUntil([&] { return idle(w); }, 10000));
  EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Track data\"")), 8);
}

TEST_F(EndToEnd, GarminUploadToAReceiverThatStopsAcknowledgingFails) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  d.waypoint(QStringLiteral("Alpha"), 52.5, 4.25, type);
  d.waypoint(QStringLiteral("Bravo"), 52.6, 4.3, type);
  d.waypoint(QStringLiteral("Charlie"), 52.7, 4.35, type);
  ShortSilence limit(900);
  PlayedReceiver receiver(pty, ReadLog(dir + "/wpt_up_D100.log.jsonl", true), true);
  // The first waypoint is acknowledged, then nothing more.
  receiver.onMatch = [&](int) {
    if (receiver.hostPackets.last().startsWith(char(35))) receiver.silent = true;
  };
  main->menuItem(QStringLiteral("g_exp_wp"))->trigger();
  QWidget* w = child("gpsgwps");
  ASSERT_NE(w, nullptr);
  click(w, "Command3");
  auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
  ASSERT_TRUE(test::waitUntil([&] { return !messages().isEmpty(); }, 10000));
  EXPECT_EQ(messages(), QStringList{"The Garmin receiver stopped answering; the upload failed. It took 1 of 3 "
                                    "records; the last was Alpha (1/3)."});
  EXPECT_EQ(label->text(), "Bravo (2/3) - Transfer failed");
  // Bravo went out three times; no end packet follows to a receiver that is gone.
  QList<int> ids;
  for (const QByteArray& p : receiver.hostPackets) ids << uint8_t(p[0]);
  EXPECT_EQ(ids, (QList<int>{254, 27, 35, 35, 35, 35}));
  EXPECT_EQ(receiver.hostPackets[3], receiver.hostPackets[5]);
  EXPECT_FALSE(mainWindowServices()->Garmin()->PortOpen());
  EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
  EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("Command3"))->isVisible());
}

TEST_F(EndToEnd, GarminRouteCutOffIsNotStoredAndAWholeOneIs) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  const QList<Exchange> script = ReadLog(dir + "/rte_down_D201_D108.log.jsonl", true);
  const QList<GpxPoint> route = GpxWaypoints(dir + "/rte_down_D201_D108.gpx", QStringLiteral("rtept"));
  ASSERT_EQ(route.size(), 5);
  // The window chooses these for route points.
  d.addType(QStringLiteral("Route point"));
  d.addGroup(QStringLiteral("Route points"));
  // The receiver is unplugged after the third point of the route: nothing answers after it.
  int points = 0, cut = -1;
  for (int i = 0; i < script.size() && cut < 0; ++i)
    for (const QByteArray& reply : script[i].replies)
      if (FramePid(reply) == 30 && ++points == 3) cut = i + 1;
  ASSERT_GT(cut, 0);
  {
    PlayedReceiver receiver(pty, script.mid(0, cut), true);
    exchange::DownloadWindow* w = open("g_imp_rt", "gpsdrts");
    ASSERT_NE(w, nullptr);
    click(w, "c_ok");
    EXPECT_TRUE(test::waitUntil([&] { return receiver.unmatched > 0; }, 5000));
    EXPECT_TRUE(w->busy());
    // The user gives up and closes the window with its Close button.
    auto* close = w->findChild<QPushButton*>(QStringLiteral("c_cancel"));
    ASSERT_TRUE(close->isEnabled());
    QTest::mouseClick(close, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Routes")), 0);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Route points\"")), 0);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), 0);

  // Played whole, the route arrives whole.
  pty.takeWaiting();
  PlayedReceiver receiver(pty, script, true);
  ASSERT_TRUE(download("g_imp_rt", "gpsdrts"));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Routes")), 1);
  const auto rows =
      d.db->QueryNative(QStringLiteral("SELECT w.latitude, w.longitude FROM \"Route points\" p JOIN Waypoints w "
                                       "ON w.Waypoint = p.Waypoint ORDER BY p.Sequence"));
  ASSERT_EQ(rows.size(), 5);
  for (int i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i][0].toDouble(), route[i].lat, 1e-5) << i;
    EXPECT_NEAR(rows[i][1].toDouble(), route[i].lon, 1e-5) << i;
  }
}

TEST_F(EndToEnd, MagellanReceiverThatStopsAnsweringEndsTheTransfer) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  QList<Exchange> script = ReadLog(dir + "/rte_down_meridian.log.jsonl", false);
  // The route list stops after the third sentence of the first route: the receiver went silent.
  int routes = -1;
  for (int i = 0; i < script.size(); ++i)
    if (script[i].host.startsWith("$PMGNCMD,ROUTE")) routes = i;
  ASSERT_GT(routes, 0);
  ASSERT_GT(script[routes].replies.size(), 3);
  script[routes].replies = script[routes].replies.mid(0, 3);
  d.addType(QStringLiteral("Route point"));
  d.addGroup(QStringLiteral("Route points"));
  const int limit = exchange::receiverLinkHooks().replyLimitMs;
  exchange::receiverLinkHooks().replyLimitMs = 1500;
  PlayedReceiver receiver(pty, script, false);
  const bool ended = download("m_imp_rt", "gpsdrts");
  exchange::receiverLinkHooks().replyLimitMs = limit;
  ASSERT_TRUE(ended);
  EXPECT_EQ(messages(), QStringList{"The Magellan receiver stopped answering; the transfer was ended"});
  auto* w = qobject_cast<exchange::DownloadWindow*>(child("gpsdrts"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("c_cancel"))->isEnabled());
  // The waypoints came whole; the route did not and is not stored.
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), 14);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Routes")), 0);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM \"Route points\"")), 0);
}

// The route points of each route, as "latitude longitude" texts joined by "|", routes by
// description.
std::map<std::string, std::string> RoutePoints(test::UploadDatabase& d) {
  std::map<std::string, std::string> out;
  for (const auto& r : d.db->QueryNative(
           QStringLiteral("SELECT r.description, w.latitude, w.longitude FROM \"Route points\" p JOIN Routes r ON "
                          "r.route = p.route JOIN Waypoints w ON w.Waypoint = p.Waypoint ORDER BY p.Sequence"))) {
    std::string& points = out[r[0].toString().toStdString()];
    points +=
        (points.empty() ? "" : "|") + QString::asprintf("%.5f %.5f", r[1].toDouble(), r[2].toDouble()).toStdString();
  }
  return out;
}

TEST_F(EndToEnd, MagellanRoutesDownloadedAgainKeepTheirPoints) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  const QList<Exchange> script = ReadLog(dir + "/rte_down_meridian.log.jsonl", false);
  std::map<std::string, std::string> expected;  // GPSBabel's decoding, route by route
  const auto gpx = test::ReadGpx(dir + "/rte_down_meridian.gpx", QStringLiteral("rtept"));
  ASSERT_EQ(gpx.size(), 2u);
  ASSERT_EQ(gpx[0].size(), 11u);
  ASSERT_EQ(gpx[1].size(), 3u);
  for (size_t k = 0; k < gpx.size(); ++k) {
    QStringList points;
    for (const auto& p : gpx[k]) points << QString::asprintf("%.5f %.5f", p.lat, p.lon);
    expected[magellan::RouteDescription(int(k) + 1).toStdString()] = points.join(QLatin1Char('|')).toStdString();
  }
  d.addType(QStringLiteral("Route point"));
  d.addGroup(QStringLiteral("Route points"));
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    pty.takeWaiting();
    PlayedReceiver receiver(pty, script, false);
    ASSERT_TRUE(download("m_imp_rt", "gpsdrts"));
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
    EXPECT_EQ(receiver.unmatched, 0);
    // Received again, a route's points replace those it had: 11 and 3, not 22 and 6.
    EXPECT_EQ(RoutePoints(d), expected);
    EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), 14);
    closeAll();
  }
}

TEST_F(EndToEnd, MagellanNamesCutAlikeStayApartAndTheirRoutesFindThem) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  // The Meridian's waypoints, with a second harbour and a second Den Helder mark whose
  // names cut to the same six characters as others, and a route through them by the
  // receiver's names.
  const QStringList device = test::Lines(test::ReadText(dir + "/wpt_down_meridian.dev2host.txt"));
  ASSERT_TRUE(device.first().startsWith(QLatin1String("$PMGNVER")));
  ASSERT_TRUE(device.last().startsWith(QLatin1String("$PMGNCMD,END")));
  const QByteArray end = device.last().toLatin1() + "\r\n";
  Exchange version{"$PMGNCMD,VERSION*28", {device.first().toLatin1() + "\r\n"}};
  Exchange waypoints{"$PMGNCMD,WAYPOINT*71", {}};
  for (const char* body : {"$PMGNWPL,5257.000,N,00445.000,E,0000000,M,HARBOR01,first harbour,a",
                           "$PMGNWPL,5258.000,N,00446.000,E,0000000,M,HARBOR02,second harbour,a"})
    waypoints.replies << magellan::WireBytes(QLatin1String(body));
  for (const QString& line : device.mid(1, device.size() - 2)) waypoints.replies << line.toLatin1() + "\r\n";
  waypoints.replies << magellan::WireBytes(QStringLiteral("$PMGNWPL,5300.000,N,00447.000,E,0000000,M,DENHELD2,,a"));
  waypoints.replies << end;
  Exchange routes{"$PMGNCMD,ROUTE*2B",
                  {magellan::WireBytes(QStringLiteral("$PMGNRTE,2,1,c,1,HARBOR02,a,DENHELDR,a")),
                   magellan::WireBytes(QStringLiteral("$PMGNRTE,2,2,c,1,DENHELD2,a,HARBOR01,a")), end}};
  d.addType(QStringLiteral("Route point"));
  d.addGroup(QStringLiteral("Route points"));
  const auto position = [this](const char* ident) {
    const auto r = d.row(
        QStringLiteral("SELECT latitude, longitude FROM Waypoints WHERE description = '%1'").arg(QLatin1String(ident)));
    return r.size() == 2 ? QString::asprintf("%.5f %.5f", r[0].toDouble(), r[1].toDouble()) : QString();
  };
  // Downloaded twice: the second time finds every waypoint under the same ident again.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    pty.takeWaiting();
    PlayedReceiver receiver(pty, {version, waypoints, routes}, false);
    ASSERT_TRUE(download("m_imp_rt", "gpsdrts"));
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
    EXPECT_EQ(receiver.unmatched, 0);
    // Every waypoint received is kept: the first of a cut keeps it, the next is made unique.
    EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), device.size() - 2 + 3);
    EXPECT_EQ(position("HARBOR"), "52.95000 4.75000");
    EXPECT_EQ(position("HARB~2"), "52.96667 4.76667");
    EXPECT_EQ(position("DENHEL"), "52.96500 4.74500");
    EXPECT_EQ(position("DENH~2"), "53.00000 4.78333");
    EXPECT_EQ(position("HARLIN"), "53.17333 5.40333");
    // The route's points are the waypoints the receiver named.
    EXPECT_EQ(RoutePoints(d)["Magellan 01"],
              QStringList({position("HARB~2"), position("DENHEL"), position("DENH~2"), position("HARBOR")})
                  .join(QLatin1Char('|'))
                  .toStdString());
    closeAll();
  }
  // HARBOR01 deleted on the receiver: HARBOR02 alone would cut to HARBOR, but that row holds
  // another waypoint's position; it finds its own row again and HARBOR01's stays.
  waypoints.replies.removeFirst();
  routes.replies = {magellan::WireBytes(QStringLiteral("$PMGNRTE,1,1,c,1,HARBOR02,a,DENHELDR,a")), end};
  pty.takeWaiting();
  PlayedReceiver receiver(pty, {version, waypoints, routes}, false);
  ASSERT_TRUE(download("m_imp_rt", "gpsdrts"));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), device.size() - 2 + 3);
  EXPECT_EQ(position("HARBOR"), "52.95000 4.75000");
  EXPECT_EQ(position("HARB~2"), "52.96667 4.76667");
  EXPECT_EQ(RoutePoints(d)["Magellan 01"],
            QStringList({position("HARB~2"), position("DENHEL")}).join(QLatin1Char('|')).toStdString());
}

// ---- names the program makes up or cuts ----

QByteArray Frame(int pid, const QByteArray& data) {
  return exchange::GarminFrame(QByteArray(1, char(pid)) + char(data.size()) + data);
}
QByteArray Semicircles(double degrees) {
  return exchange::LongToBytes(int32_t(std::lround(degrees * 2147483648.0 / 180.0)));
}
// A D108 record as receivers send it; an empty identifier is an unnamed waypoint.
QByteArray D108(const QByteArray& ident, double lat, double lon) {
  return QByteArray::fromHex("00ff00601200000000000000ffffffffffffffffffffffff") + Semicircles(lat) + Semicircles(lon) +
         QByteArray::fromHex("51590469515904690000000020202020") + ident + '\0' + '\0' + QByteArray(4, '\0');
}
QByteArray D105(const QByteArray& ident, double lat, double lon) {
  return Semicircles(lat) + Semicircles(lon) + QByteArray::fromHex("1200") + ident + '\0';
}
// The captured receiver identifying itself with this protocol array after P000, L001 and A010.
Exchange Identification(const QString& dir, std::initializer_list<const char*> protocols) {
  Exchange id = ReadLog(dir + "/rte_down_D201_D108.log.jsonl", true).value(0);
  QByteArray array = QByteArray::fromHex("5000004c0100410a00");
  for (const char* p : protocols) array += p[0] + exchange::IntegerToBytes(int16_t(QByteArray(p + 1).toInt()));
  for (QByteArray& reply : id.replies)
    if (FramePid(reply) == exchange::PidProtocolArray) reply = Frame(exchange::PidProtocolArray, array);
  return id;
}
// A transfer of these records (pid, data): the records count, the records, transfer complete.
QList<QByteArray> Records(const QList<std::pair<int, QByteArray>>& records) {
  QList<QByteArray> frames = {Frame(27, exchange::IntegerToBytes(int16_t(records.size())))};
  for (const auto& [pid, data] : records) frames << Frame(pid, data);
  return frames << Frame(12, QByteArray::fromHex("0700"));
}

// A received route name as stored: blank-padded to 40 characters.
std::string Padded(const char* name) { return QString::fromLatin1(name).leftJustified(40).toStdString(); }

class EndToEndNames : public EndToEnd {
 protected:
  QString dir;
  void SetUp() override {
    EndToEnd::SetUp();
    dir = CaptureDir("garmin");
    d.addType(QStringLiteral("Route point"));
    d.addGroup(QStringLiteral("Route points"));
  }
  // One Garmin download from the menu item: the receiver identifies itself and sends `frames`.
  void play(const char* item, const char* window, const Exchange& identification, const QList<QByteArray>& frames) {
    pty.takeWaiting();
    PlayedReceiver receiver(pty, ReceiverSends(identification, frames), true);
    ASSERT_TRUE(download(item, window));
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
    EXPECT_EQ(receiver.unmatched, 0);
    closeAll();
  }
  // "latitude longitude" of the waypoint of this description; empty when there is none.
  QString at(const QString& description) {
    const auto rows = d.db->QueryNative(
        QStringLiteral("SELECT latitude, longitude FROM Waypoints WHERE description = ?1"), {description});
    const auto r = rows.value(0);
    return r.size() == 2 ? QString::asprintf("%.5f %.5f", r[0].toDouble(), r[1].toDouble()) : QString();
  }
  std::string waypoints() {
    QStringList out;
    for (const auto& r :
         d.db->QueryNative(QStringLiteral("SELECT description, latitude, longitude FROM Waypoints ORDER BY Waypoint")))
      out << r[0].toString() + QString::asprintf(" %.5f %.5f", r[1].toDouble(), r[2].toDouble());
    return out.join(QLatin1Char('|')).toStdString();
  }
};

// Names cut to the column find their own rows in a later transfer, never another's: the
// route's point is the second buoy, and the first keeps its position.
TEST_F(EndToEndNames, GarminCutNamesNeverOverwriteAnotherWaypoint) {
  BW_REQUIRE_REALDATA(dir);
  const Exchange receiver = Identification(dir, {"A100", "D108", "A200", "D201", "D108"});
  play("g_imp_wp", "gpsdwps", receiver,
       Records({{35, D108("Harbour entrance buoy north 1", 52.9, 4.7)},
                {35, D108("Harbour entrance buoy north 2", 53.0, 4.8)}}));
  ASSERT_EQ(waypoints(), "Harbour entrance buoy nor 52.90000 4.70000|Harbour entrance buoy n~2 53.00000 4.80000");
  const QByteArray header = QByteArray(1, '\x05') + QByteArray("BUOYS").leftJustified(20, ' ');
  play("g_imp_rt", "gpsdrts", receiver,
       Records({{29, header}, {30, D108("PIER", 52.8, 4.6)}, {30, D108("Harbour entrance buoy north 2", 53.0, 4.8)}}));
  EXPECT_EQ(waypoints(),
            "Harbour entrance buoy nor 52.90000 4.70000|Harbour entrance buoy n~2 53.00000 4.80000|PIER 52.80000 "
            "4.60000");
  // Route names are kept as received, D201's blank-padded.
  EXPECT_EQ(RoutePoints(d)[Padded("BUOYS")], "52.80000 4.60000|53.00000 4.80000");
  // The buoy moved on the receiver: its cut name takes a new row, the old one keeps its place.
  play("g_imp_wp", "gpsdwps", receiver, Records({{35, D108("Harbour entrance buoy north 2", 53.1, 4.9)}}));
  EXPECT_EQ(at("Harbour entrance buoy n~2"), "53.00000 4.80000");
  EXPECT_EQ(at("Harbour entrance buoy n~3"), "53.10000 4.90000");
  EXPECT_EQ(at("Harbour entrance buoy nor"), "52.90000 4.70000");
}

// A cut name finds its own row on 180° whichever sign each side gives the meridian: the
// receiver's semicircles hold 180° only as -180°, a position typed in the editor as 180° E.
TEST_F(EndToEndNames, GarminCutNameFindsItsRowOn180) {
  BW_REQUIRE_REALDATA(dir);
  const Exchange receiver = Identification(dir, {"A100", "D108"});
  play("g_imp_wp", "gpsdwps", receiver, Records({{35, D108("Dateline marker buoy south 1", -16.8, 180.0)}}));
  ASSERT_EQ(waypoints(), "Dateline marker buoy sout -16.80000 -180.00000");
  d.db->ExecuteNative(QStringLiteral("UPDATE Waypoints SET longitude = 180"));  // as the editor stores 180° E
  play("g_imp_wp", "gpsdwps", receiver, Records({{35, D108("Dateline marker buoy south 1", -16.8, 180.0)}}));
  EXPECT_EQ(waypoints(), "Dateline marker buoy sout -16.80000 -180.00000") << "one waypoint, found again";
}

// Unnamed records in the string formats take names no waypoint has, as the fixed formats do:
// a second transfer adds, it moves nothing.
TEST_F(EndToEndNames, GarminUnnamedWaypointsNeverOverwriteEarlierOnes) {
  BW_REQUIRE_REALDATA(dir);
  const Exchange d105 = Identification(dir, {"A100", "D105"});
  play("g_imp_wp", "gpsdwps", d105, Records({{35, D105("", 52.96, 4.76)}, {35, D105("  ", 53.17, 5.40)}}));
  play("g_imp_wp", "gpsdwps", d105, Records({{35, D105("", 51.0, 3.0)}, {35, D105("", 51.5, 3.5)}}));
  EXPECT_EQ(waypoints(),
            "GARMIN Wpt 1 52.96000 4.76000|GARMIN Wpt 2 53.17000 5.40000|GARMIN Wpt 3 51.00000 3.00000|"
            "GARMIN Wpt 4 51.50000 3.50000");

  // Two routes with an unnamed middle point each, downloaded one after the other.
  d.db->ExecuteNative(QStringLiteral("DELETE FROM Waypoints"));
  const Exchange d201 = Identification(dir, {"A100", "D108", "A200", "D201", "D108"});
  for (const auto& [number, name, lat] : {std::tuple{1, "ALPHA", 52.0}, std::tuple{2, "BETA", 54.0}})
    play("g_imp_rt", "gpsdrts", d201,
         Records({{29, char(number) + QByteArray(name).leftJustified(20, ' ')},
                  {30, D108(QByteArray(name) + "1", lat, 4.0)},
                  {30, D108("", lat + 0.1, 4.1)},
                  {30, D108(QByteArray(name) + "3", lat + 0.2, 4.2)}}));
  EXPECT_EQ(RoutePoints(d)[Padded("ALPHA")], "52.00000 4.00000|52.10000 4.10000|52.20000 4.20000");
  EXPECT_EQ(RoutePoints(d)[Padded("BETA")], "54.00000 4.00000|54.10000 4.10000|54.20000 4.20000");
}

// Every route received is a route of its own: two unnamed D202 routes of one transfer, the
// same again in a later transfer, and two routes of one name.
TEST_F(EndToEndNames, GarminRoutesWithoutNameOrWithOneNameStayApart) {
  BW_REQUIRE_REALDATA(dir);
  const Exchange d202 = Identification(dir, {"A100", "D108", "A200", "D202", "D108"});
  const QList<QByteArray> two = Records({{29, QByteArray(1, '\0')},
                                         {30, D108("A1", 52.0, 4.0)},
                                         {30, D108("A2", 52.1, 4.1)},
                                         {29, QByteArray("   ") + '\0'},
                                         {30, D108("B1", 53.0, 5.0)}});
  play("g_imp_rt", "gpsdrts", d202, two);
  const std::map<std::string, std::string> first = {{"Garmin0", "52.00000 4.00000|52.10000 4.10000"},
                                                    {"Garmin0~2", "53.00000 5.00000"}};
  EXPECT_EQ(RoutePoints(d), first);
  const auto keys = [&] {
    return d.db->QueryNative(QStringLiteral("SELECT group_concat(route || ' ' || description, '|') FROM Routes"))
        .first()
        .first()
        .toString()
        .toStdString();
  };
  const std::string firstKeys = keys();
  // Downloaded again, each of them gets its points in its own row, under its own key.
  play("g_imp_rt", "gpsdrts", d202, two);
  EXPECT_EQ(RoutePoints(d), first);
  EXPECT_EQ(keys(), firstKeys);

  d.db->ExecuteNative(QStringLiteral("DELETE FROM Routes"));
  play("g_imp_rt", "gpsdrts", d202,
       Records({{29, QByteArray("HOME") + '\0'},
                {30, D108("A1", 52.0, 4.0)},
                {29, QByteArray("HOME") + '\0'},
                {30, D108("B1", 53.0, 5.0)}}));
  EXPECT_EQ(RoutePoints(d),
            (std::map<std::string, std::string>{{Padded("HOME"), "52.00000 4.00000"}, {"HOME~2", "53.00000 5.00000"}}));
}

// A receiver whose routes carry only their number (D200), the route GPSBabel uploaded to
// it sent back: downloaded again and again it stays one route, in its row and under its
// key. A route of the user's that bears the made-up name is never touched, nor is the
// receiver's route once the user has renamed it.
TEST_F(EndToEndNames, GarminUnnamedRoutesDownloadedAgainKeepTheirRow) {
  BW_REQUIRE_REALDATA(dir);
  const QString path = dir + "/rte_up_D200_D100.log.jsonl";
  const Exchange identification = ReadLog(path, true).value(0);
  QList<QByteArray> frames;
  for (const QByteArray& line : ReadAll(path).split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    const int pid = o.value("pid").toInt();
    if (o.value("dir").toString() != QLatin1String("host->dev") || pid == exchange::PidAck ||
        pid == exchange::PidProductRequest)
      continue;
    frames << Frame(pid, QByteArray::fromHex(o.value("data").toString().toLatin1()));
  }
  ASSERT_EQ(FramePid(frames.first()), 27);
  ASSERT_EQ(FramePid(frames.last()), 12);
  d.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description, created) VALUES ('Garmin0', 40000)"));
  const auto routes = [&] {
    return d.db->QueryNative(QStringLiteral("SELECT group_concat(route || ' ' || description, '|') FROM Routes"))
        .first()
        .first()
        .toString()
        .toStdString();
  };
  std::string once;
  std::map<std::string, std::string> points;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    play("g_imp_rt", "gpsdrts", identification, frames);
    if (round == 1) {
      once = routes();
      points = RoutePoints(d);
      EXPECT_EQ(points.count("Garmin0"), 0u);  // the user's route has no points and gets none
      ASSERT_EQ(points.count("Garmin0~2"), 1u);
      const auto routePoints =
          std::count_if(frames.begin(), frames.end(), [](const QByteArray& f) { return FramePid(f) == 30; });
      EXPECT_EQ(std::count(points["Garmin0~2"].begin(), points["Garmin0~2"].end(), '|'), routePoints - 1);
    }
    EXPECT_EQ(routes(), once);
    EXPECT_EQ(RoutePoints(d), points);
  }
  // Renamed by the user, the route is the user's: a new download makes a route of its own.
  d.db->ExecuteNative(QStringLiteral("UPDATE Routes SET description = 'Harbour' WHERE description = 'Garmin0~2'"));
  play("g_imp_rt", "gpsdrts", identification, frames);
  const std::map<std::string, std::string> after = RoutePoints(d);
  EXPECT_EQ(after.at("Harbour"), points.at("Garmin0~2"));
  EXPECT_EQ(after.at("Garmin0~2"), points.at("Garmin0~2"));
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Routes")), 3);
}

// A receiver that ends its transfer before the records it announced: what came is stored,
// and the window and a message tell how many of how many came.
TEST_F(EndToEndNames, GarminTransferEndedBeforeItsAnnouncedRecordsIsIncomplete) {
  BW_REQUIRE_REALDATA(dir);
  const Exchange receiver = Identification(dir, {"A100", "D108", "A200", "D201", "D108"});
  QList<QByteArray> frames = Records({{35, D108("NORTH", 52.9, 4.7)}, {35, D108("SOUTH", 52.8, 4.6)}});
  frames[0] = Frame(27, exchange::IntegerToBytes(int16_t(3)));
  pty.takeWaiting();
  PlayedReceiver played(pty, ReceiverSends(receiver, frames), true);
  exchange::DownloadWindow* w = open("g_imp_wp", "gpsdwps");
  ASSERT_NE(w, nullptr);
  click(w, "c_ok");
  ASSERT_TRUE(test::waitUntil([&] { return idle(w) && !messages().isEmpty(); }, 10000));
  const QString told = QStringLiteral("Only 2 of the 3 records the receiver announced came");
  EXPECT_EQ(messages(), QStringList{told});
  EXPECT_EQ(w->LabelWP()->text(), QStringLiteral("SOUTH (2/3) - Transfer incomplete; ") + told);
  EXPECT_EQ(waypoints(), "NORTH 52.90000 4.70000|SOUTH 52.80000 4.60000");
}

// The captured unnamed route ("Garmin0": three named ports, two unnamed points between) is
// downloaded whole again and again: it keeps its row, and the waypoints made for its unnamed
// points do not pile up in the waypoint list. Then a route-point frame is lost on the way:
// the receiver's count tells, the stored route keeps its points, the route that came is
// stored under a name of its own, and the user is told both.
TEST_F(EndToEndNames, GarminRouteNotWholeNeverReplacesAWholeOne) {
  BW_REQUIRE_REALDATA(dir);
  const QList<Exchange> whole = ReadLog(dir + "/rte_down_D201_D108.log.jsonl", true);
  QStringList gpx;
  for (const GpxPoint& p : GpxWaypoints(dir + "/rte_down_D201_D108.gpx", QStringLiteral("rtept")))
    gpx << QString::asprintf("%.5f %.5f", p.lat, p.lon);
  ASSERT_EQ(gpx.size(), 5);
  const auto routeKey = [&](const char* name) {
    const auto rows = d.db->QueryNative(QStringLiteral("SELECT route FROM Routes WHERE description = ?1"), {name});
    return rows.isEmpty() ? 0LL : rows.first().first().toLong();
  };
  // Waypoints that no route uses.
  const auto unused = [&] {
    return d.count(
        QStringLiteral("SELECT count(*) FROM Waypoints w WHERE NOT EXISTS "
                       "(SELECT 1 FROM \"Route points\" p WHERE p.Waypoint = w.Waypoint)"));
  };
  long long key = 0;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    pty.takeWaiting();
    PlayedReceiver receiver(pty, whole, true);
    ASSERT_TRUE(download("g_imp_rt", "gpsdrts"));
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
    closeAll();
    if (round == 1) key = routeKey("Garmin0");
    ASSERT_GT(key, 0);
    EXPECT_EQ(routeKey("Garmin0"), key);
    EXPECT_EQ(RoutePoints(d), (std::map<std::string, std::string>{{"Garmin0", gpx.join('|').toStdString()}}));
    EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), 5);
    EXPECT_EQ(unused(), 0);
  }

  // The receiver's second route point never arrives: the link sends the third after the first.
  QList<Exchange> lost = whole;
  int first = -1;
  for (int i = 0; i + 1 < lost.size() && first < 0; ++i)
    if (lost[i].replies.size() == 1 && FramePid(lost[i].replies[0]) == 30) first = i;
  ASSERT_GT(first, 0);
  ASSERT_EQ(FramePid(lost[first + 1].replies.value(0)), 30);
  lost[first + 1].replies = lost[first + 2].replies;
  lost.removeAt(first + 2);
  pty.takeWaiting();
  PlayedReceiver receiver(pty, lost, true);
  exchange::DownloadWindow* w = open("g_imp_rt", "gpsdrts");
  ASSERT_NE(w, nullptr);
  click(w, "c_ok");
  ASSERT_TRUE(test::waitUntil([&] { return idle(w) && !messages().isEmpty(); }, 10000));
  EXPECT_EQ(messages(), QStringList{QStringLiteral(
                            "Only 5 of the 6 records the receiver announced came\nRoute Garmin0 did not come whole: "
                            "it was stored as Garmin0~2, and the stored route Garmin0 was kept as it was")});
  EXPECT_TRUE(w->LabelWP()->text().contains(QLatin1String(" - Transfer incomplete; Only 5 of the 6 records")));
  EXPECT_EQ(routeKey("Garmin0"), key);
  QStringList came = gpx;
  came.removeAt(1);
  EXPECT_EQ(RoutePoints(d), (std::map<std::string, std::string>{{"Garmin0", gpx.join('|').toStdString()},
                                                                {"Garmin0~2", came.join('|').toStdString()}}));
  EXPECT_EQ(unused(), 0);
}

// A route sentence lists each point's name followed by its symbol: only the names are points,
// as GPSBabel reads the same bytes, even when a waypoint is named like a symbol.
TEST_F(EndToEnd, MagellanRouteSymbolsAreNoPoints) {
  const QString captures = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(captures);
  if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty()) GTEST_SKIP() << "gpsbabel missing";
  QStringList file;
  for (const QString& line : test::ReadText(captures + "/../magellan.rte").split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) file << line.trimmed();
  ASSERT_EQ(file.size(), 22);
  const QString mark =
      magellan::CloseSentence(QStringLiteral("$PMGNWPL,3000.000,N,09000.000,W,0000000,M,A,Race mark A,a"));
  const QStringList wpl = QStringList{mark} + file.filter(QStringLiteral("$PMGNWPL"));
  const QStringList rte = file.filter(QStringLiteral("$PMGNRTE"));

  QTemporaryDir temp;
  const QString rteFile = temp.filePath(QStringLiteral("routes.rte")), gpx = temp.filePath(QStringLiteral("b.gpx"));
  {
    QFile f(rteFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((wpl + rte).join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
  }
  QProcess babel;
  babel.start(QStringLiteral("gpsbabel"), {"-r", "-i", "magellan", "-f", rteFile, "-o", "gpx", "-F", gpx});
  ASSERT_TRUE(babel.waitForFinished(20000));
  ASSERT_EQ(babel.exitCode(), 0) << babel.readAllStandardError().toStdString();
  const auto routes = test::ReadGpx(gpx, QStringLiteral("rtept"));
  ASSERT_EQ(routes.size(), 2u);
  ASSERT_EQ(routes[0].size(), 11u);
  ASSERT_EQ(routes[1].size(), 3u);
  std::map<std::string, std::string> expected;
  for (size_t k = 0; k < routes.size(); ++k) {
    QStringList points;
    for (const auto& p : routes[k]) points << QString::asprintf("%.5f %.5f", p.lat, p.lon);
    expected[magellan::RouteDescription(int(k) + 1).toStdString()] = points.join(QLatin1Char('|')).toStdString();
  }

  const QStringList device = test::Lines(test::ReadText(captures + "/wpt_down_meridian.dev2host.txt"));
  const QByteArray end = "$PMGNCMD,END*3D\r\n";
  Exchange version{"$PMGNCMD,VERSION*28", {device.first().toLatin1() + "\r\n"}};
  Exchange waypoints{"$PMGNCMD,WAYPOINT*71", {}}, list{"$PMGNCMD,ROUTE*2B", {}};
  for (const QString& line : wpl) waypoints.replies << line.toLatin1() + "\r\n";
  for (const QString& line : rte) list.replies << line.toLatin1() + "\r\n";
  waypoints.replies << end;
  list.replies << end;
  d.addType(QStringLiteral("Route point"));
  d.addGroup(QStringLiteral("Route points"));
  PlayedReceiver receiver(pty, {version, waypoints, list}, false);
  ASSERT_TRUE(download("m_imp_rt", "gpsdrts"));
  EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
  EXPECT_EQ(RoutePoints(d), expected);
}

// A route sentence naming a point whose waypoint the receiver never sent: the route is stored
// with the points it has, and the window and a message tell the one left out.
TEST_F(EndToEnd, MagellanRoutePointWithoutItsWaypointIsTold) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  const QStringList device = test::Lines(test::ReadText(dir + "/wpt_down_meridian.dev2host.txt"));
  ASSERT_TRUE(device.first().startsWith(QLatin1String("$PMGNVER")));
  const QByteArray end = "$PMGNCMD,END*3D\r\n";
  Exchange version{"$PMGNCMD,VERSION*28", {device.first().toLatin1() + "\r\n"}};
  Exchange waypoints{"$PMGNCMD,WAYPOINT*71",
                     {magellan::WireBytes(QStringLiteral("$PMGNWPL,5257.000,N,00445.000,E,0000000,M,PIER,,a")),
                      magellan::WireBytes(QStringLiteral("$PMGNWPL,5300.000,N,00447.000,E,0000000,M,BUOY,,a")), end}};
  Exchange routes{"$PMGNCMD,ROUTE*2B",
                  {magellan::WireBytes(QStringLiteral("$PMGNRTE,2,1,c,1,PIER,a,GHOST,a")),
                   magellan::WireBytes(QStringLiteral("$PMGNRTE,2,2,c,1,BUOY,a")), end}};
  d.addType(QStringLiteral("Route point"));
  d.addGroup(QStringLiteral("Route points"));
  PlayedReceiver receiver(pty, {version, waypoints, routes}, false);
  ASSERT_TRUE(download("m_imp_rt", "gpsdrts"));
  EXPECT_EQ(receiver.unmatched, 0);
  const QString told =
      QStringLiteral("Route Magellan 01 was stored without 1 point: it names no waypoint the receiver sent");
  EXPECT_EQ(messages(), QStringList{told});
  auto* w = qobject_cast<exchange::DownloadWindow*>(child("gpsdrts"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->LabelWP()->text().endsWith(QStringLiteral(" - Transfer incomplete; ") + told))
      << w->LabelWP()->text().toStdString();
  EXPECT_EQ(RoutePoints(d)["Magellan 01"], "52.95000 4.75000|53.00000 4.78333");
}

// The link's pause after a refused packet, left out for one test.
struct NoPause {
  std::function<void(int)> saved = exchange::receiverLinkHooks().pause;
  NoPause() {
    exchange::receiverLinkHooks().pause = [](int) {};
  }
  ~NoPause() { exchange::receiverLinkHooks().pause = saved; }
};

// The receiver of the capture refuses one waypoint, or is unplugged after the first: the
// upload says it failed and what the receiver took, never that it completed.
TEST_F(EndToEnd, GarminUploadThatStopsEarlyIsNotCompleted) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  for (const char* name : {"Alpha", "Bravo", "Charlie"}) d.waypoint(QLatin1String(name), 52.5, 4.25, type);
  NoPause noPause;
  ShortSilence limit(900);
  const QList<Exchange> script = ReadLog(dir + "/wpt_up_D100.log.jsonl", true);
  const auto ident = [](const QByteArray& packet) {
    return uint8_t(packet[0]) == 35 ? packet.mid(2, 6).trimmed().toUpper() : QByteArray();
  };
  struct Case {
    const char* how;
    ui::Answer answer;  // to "Error sending packet, continue?"
    const char* label;
    QStringList messages;
    int bravoSends;
  };
  const QString question = QStringLiteral("Error sending packet, continue?");
  const Case cases[] = {
      {"refused, stop",
       ui::Answer::No,
       "Bravo (2/3) - Transfer failed",
       {question,
        "The Garmin receiver refused a record; the upload failed. It took 1 of 3 records; the last was "
        "Alpha (1/3)."},
       5},
      {"refused, go on",
       ui::Answer::Yes,
       "Charlie (3/3) - Transfer failed",
       {question,
        "The upload is incomplete. It took 2 of 3 records; the last was Charlie (3/3). It did not take "
        "Bravo (2/3)."},
       5},
      {"unplugged",
       ui::Answer::Ok,
       "Bravo (2/3) - Transfer failed",
       {"The Garmin receiver could not be reached; the upload failed. It took 1 of 3 records; the last was Alpha "
        "(1/3)."},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    d.sink.clear();
    d.sink.answers = {c.answer};
    pty.takeWaiting();
    PlayedReceiver receiver(pty, script, true);
    const bool unplug = c.bravoSends < 0;
    if (unplug)
      receiver.onHost = [&](const QByteArray& packet) {
        if (ident(packet) != "BRAVO") return;
        receiver.silent = true;
        QTimer::singleShot(0, [&] { pty.close(); });
      };
    else
      receiver.refuse = [&](const QByteArray& packet) { return ident(packet) == "BRAVO"; };
    main->menuItem(QStringLiteral("g_exp_wp"))->trigger();
    QWidget* w = child("gpsgwps");
    ASSERT_NE(w, nullptr);
    click(w, "Command3");
    auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
    EXPECT_TRUE(test::waitUntil([&] { return label->text().contains(QLatin1String(" - Transfer")); }, 10000));
    EXPECT_EQ(label->text().toStdString(), c.label);
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), c.messages.join(QLatin1Char('|')).toStdString());
    EXPECT_FALSE(mainWindowServices()->Garmin()->PortOpen());
    EXPECT_EQ(cutText(label), "");
    EXPECT_EQ(cutText(w->findChild<QLabel*>(QStringLiteral("LabelGPS"))), "");
    if (!unplug) {
      int bravo = 0;
      for (const QByteArray& p : receiver.hostPackets) bravo += ident(p) == "BRAVO";
      EXPECT_EQ(bravo, c.bravoSends);
      // The receiver is there: it hears the end of the transfer.
      EXPECT_EQ(uint8_t(receiver.hostPackets.last()[0]), 12);
    }
    closeAll();
  }
}

// The receiver refuses the waypoint request and the user does not press on: the window
// says so at once instead of waiting for records that will not come.
TEST_F(EndToEnd, GarminDownloadWhoseRequestIsRefusedEndsAtOnce) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  NoPause noPause;
  d.sink.answers = {ui::Answer::No};
  PlayedReceiver receiver(pty, ReadLog(dir + "/wpt_down_D100.log.jsonl", true), true);
  receiver.refuse = [](const QByteArray& packet) { return uint8_t(packet[0]) == 10; };
  exchange::DownloadWindow* w = open("g_imp_wp", "gpsdwps");
  ASSERT_NE(w, nullptr);
  click(w, "c_ok");
  EXPECT_TRUE(idle(w));
  EXPECT_EQ(messages(), (QStringList{"Error sending packet, continue?",
                                     "The Garmin receiver refused the transfer request; nothing was received"}));
  EXPECT_FALSE(exchange::downloadLink().garminPort()->PortOpen());
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), 0);
}

// Route upload to a receiver whose protocols have no routes (the waypoint capture's), and to
// one that has them: refused with a message, or sent with the whole identity shown.
TEST_F(EndToEnd, GarminRouteUploadNeedsARouteProtocol) {
  const QString dir = CaptureDir("garmin");
  BW_REQUIRE_REALDATA(dir);
  const long long a = d.waypoint(QStringLiteral("Alpha"), 52.5, 4.25, type);
  const long long b = d.waypoint(QStringLiteral("Bravo"), 52.6, 4.3, type);
  d.route(QStringLiteral("Coast"), {a, b});
  for (const char* capture : {"wpt_up_D100", "rte_up_D201_D108"}) {
    SCOPED_TRACE(capture);
    const bool routes = QLatin1String(capture).startsWith(QLatin1String("rte"));
    d.sink.clear();
    pty.takeWaiting();
    PlayedReceiver receiver(pty, ReadLog(dir + "/" + capture + ".log.jsonl", true), true);
    main->menuItem(QStringLiteral("g_exp_rt"))->trigger();
    QWidget* w = child("gpsgrts");
    ASSERT_NE(w, nullptr);
    click(w, "Command3");
    auto* gps = w->findChild<QLabel*>(QStringLiteral("LabelGPS"));
    auto* label = w->findChild<QLabel*>(QStringLiteral("LabelWP"));
    ASSERT_TRUE(
        test::waitUntil([&] { return w->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(gps->text().startsWith(QLatin1String("ID: "))) << gps->text().toStdString();
    EXPECT_TRUE(gps->text().endsWith(QLatin1String("<Using A001 Protocol Capability Protocol>")));
    EXPECT_EQ(cutText(gps), "");
    if (routes) {
      EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
      EXPECT_EQ(label->text(), "BRAVO2 (2/2) - Transfer completed");
      EXPECT_EQ(cutText(label), "");
      ASSERT_GE(receiver.hostPackets.size(), 3);
      EXPECT_EQ(uint8_t(receiver.hostPackets[2][0]), 29) << "the route header";
    } else {
      EXPECT_EQ(messages(), QStringList{"Brimwave Pro cannot exchange routes with the connected Garmin device"});
      ASSERT_TRUE(test::waitUntil([&] { return !receiver.hostPackets.isEmpty(); }, 1000));
      pty.readFor(100);
      EXPECT_EQ(receiver.hostPackets, QList<QByteArray>{QByteArray::fromHex("fe0100")});
      EXPECT_EQ(label->text(), "");
    }
    closeAll();
  }
}

// A cut waypoint line and a route line with a bad checksum: the waypoint and the route whose
// line was lost are not stored, the other route is, and the window and a message say what
// was dropped.
TEST_F(EndToEnd, MagellanDamagedLinesAreCountedAndTold) {
  const QString dir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(dir);
  QList<Exchange> script = ReadLog(dir + "/rte_down_meridian.log.jsonl", false);
  int cutLines = 0, badSums = 0;
  for (Exchange& e : script)
    for (QByteArray& line : e.replies) {
      if (line.startsWith("$PMGNWPL,2924.000,N,09212.000,W")) {  // 48B, cut off
        line = line.left(20) + "\r\n";
        ++cutLines;
      }
      if (line.startsWith("$PMGNRTE,6,3,c,1,")) {  // of the route's six lines, the third
        line.replace("*03", "*07");
        ++badSums;
      }
    }
  ASSERT_EQ(cutLines, 1);
  ASSERT_EQ(badSums, 1);
  d.addType(QStringLiteral("Route point"));
  d.addGroup(QStringLiteral("Route points"));
  PlayedReceiver receiver(pty, script, false);
  ASSERT_TRUE(download("m_imp_rt", "gpsdrts"));
  auto* w = qobject_cast<exchange::DownloadWindow*>(child("gpsdrts"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(messages(), QStringList{"2 damaged lines from the receiver were dropped\n"
                                    "Route Magellan 01 was not stored: a line of it was damaged or lost"});
  EXPECT_TRUE(w->LabelWP()->text().endsWith(
      QLatin1String(" - Transfer incomplete; 2 damaged lines from the receiver were dropped")))
      << w->LabelWP()->text().toStdString();
  EXPECT_EQ(cutText(w->LabelWP()), "");
  // GPSBabel's decoding of the whole lines, less the cut waypoint and the route that lost a line.
  const auto gpx = test::ReadGpx(dir + "/rte_down_meridian.gpx", QStringLiteral("rtept"));
  ASSERT_EQ(gpx.size(), 2u);
  QStringList second;
  for (const auto& p : gpx[1]) second << QString::asprintf("%.5f %.5f", p.lat, p.lon);
  EXPECT_EQ(RoutePoints(d),
            (std::map<std::string, std::string>{{"Magellan 02", second.join(QLatin1Char('|')).toStdString()}}));
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints")), 13);
  EXPECT_EQ(d.count(QStringLiteral("SELECT count(*) FROM Waypoints WHERE rtrim(description) = '48B'")), 0);
}

// A receiver that goes on sending bytes that make no packet or sentence ends the download
// as a silent one does: with a message, the window usable again.
TEST_F(EndToEnd, ReceiverSendingNoiseEndsTheDownload) {
  const QString garminDir = CaptureDir("garmin"), magellanDir = CaptureDir("magellan");
  BW_REQUIRE_REALDATA(garminDir);
  ShortSilence limit(1000);
  for (const bool garmin : {true, false}) {
    SCOPED_TRACE(garmin);
    d.sink.clear();
    // A line of its own: the noise before stays in the old one.
    test::PtyPair line;
    comm::SetDevicePathForPort(1, line.slavePath());
    QList<Exchange> script = garmin ? ReadLog(garminDir + "/wpt_down_D100.log.jsonl", true)
                                    : ReadLog(magellanDir + "/wpt_down_meridian.log.jsonl", false);
    Noise noise(line);
    if (garmin) {
      // The records count and the first waypoint, then noise.
      int records = 0, cut = -1;
      for (int i = 0; i < script.size() && cut < 0; ++i)
        for (const QByteArray& reply : script[i].replies)
          if (FramePid(reply) == 35 && ++records == 1) cut = i + 1;
      ASSERT_GT(cut, 0);
      script = script.mid(0, cut);
    } else {
      // Half the waypoints, then noise.
      for (Exchange& e : script)
        if (e.host.startsWith("$PMGNCMD,WAYPOINT")) e.replies = e.replies.mid(0, 2);
    }
    PlayedReceiver receiver(line, script, garmin);
    receiver.onMatch = [&](int i) {
      const bool last = garmin ? i == script.size() - 1 : script[i].host.startsWith("$PMGNCMD,WAYPOINT");
      if (last) QTimer::singleShot(0, [&] { noise.start(); });
    };
    exchange::DownloadWindow* w = open(garmin ? "g_imp_wp" : "m_imp_wp", "gpsdwps");
    ASSERT_NE(w, nullptr);
    click(w, "c_ok");
    ASSERT_TRUE(test::waitUntil([&] { return idle(w); }, 10000)) << w->ProgressBar1()->value();
    noise.stop();
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(),
              QStringLiteral("The %1 receiver sent nothing readable for 1 s; the transfer was ended")
                  .arg(garmin ? "Garmin" : "Magellan")
                  .toStdString());
    EXPECT_FALSE(exchange::downloadLink().garminPort()->PortOpen());
    for (const char* name : {"c_ok", "c_cancel", "types", "group", "datum"})
      EXPECT_TRUE(w->findChild<QWidget*>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(w->LabelWP()->text().contains(QLatin1String("completed")));
    closeAll();
  }
}

TEST_F(EndToEnd, UploadWindowsCloseWhole) {
  for (const char* item : {"g_exp_wp", "g_exp_rt", "m_exp_wp", "m_exp_rt"}) {
    SCOPED_TRACE(item);
    main->menuItem(QLatin1String(item))->trigger();
    QWidget* w = child(QLatin1String(item).endsWith(QLatin1String("wp")) ? "gpsgwps" : "gpsgrts");
    ASSERT_NE(w, nullptr);
    click(w, "Command2");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    // The next transfer command finds no window in its way.
    EXPECT_NE(open("g_imp_wp", "gpsdwps"), nullptr);
    EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "");
    closeAll();
  }
}

}  // namespace
}  // namespace bw
