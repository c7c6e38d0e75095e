// The waypoint and route upload windows against a fake receiver: what goes out, in which
// order, and how the windows end when the receiver is missing, refuses or lacks a protocol.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "exchange/gpsgrts.h"
#include "exchange/gpsgwps.h"
#include "platform/comm/commcontrol.h"
#include "tests/exchange/upload_support.h"

namespace bw {
namespace {

QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(char(v));
  return out;
}

// Garmin's unit, from its protocol description: 2^31 semicircles to 180 degrees.
QByteArray semicircles(double degrees) {
  const uint32_t u = uint32_t(int32_t(std::llround(degrees * 2147483648.0 / 180.0)));
  return bytes({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int(u >> 24)});
}

// The packets the host wrote in a capture of a transfer with GPSBabel as the host (acks
// left out): id, then size and data.
QList<QByteArray> HostPackets(const char* capture) {
  QList<QByteArray> out;
  QFile f(QStringLiteral(BW_REALDATA_DIR "/receivers/garmin/captures/") + QLatin1String(capture));
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o.value("dir").toString() != "host->dev" || o.value("pid").toInt() == 6) continue;
    const QByteArray data = QByteArray::fromHex(o.value("data").toString().toLatin1());
    out << bytes({o.value("pid").toInt(), int(data.size())}) + data;
  }
  return out;
}

const char* const kNoWgs84 =
    "The Datums table has no WGS-84 datum, so the positions cannot be converted for the receiver. Nothing was sent.";

template <typename W>
struct UploadWindowTest : ::testing::Test {
  test::UploadDatabase d;
  std::unique_ptr<W> w;
  long buoys = 0;

  void SetUp() override { buoys = d.addType(QStringLiteral("Buoys")); }
  void TearDown() override { w.reset(); }
  void open(const char* device) {
    d.receiver->device = QLatin1String(device);
    w = std::make_unique<W>();
    w->show();
  }
  template <typename C>
  C* find(const char* name) {
    return w->template findChild<C*>(QLatin1String(name));
  }
  void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
  // A database whose Datums table has no WGS-84 row.
  void dropWgs84() {
    d.db->ExecuteNative(
        QStringLiteral("UPDATE Datums SET description = 'Gone ' || description WHERE description LIKE 'WGS-84%'"));
  }
  QStringList sentences() const {
    QStringList out;
    for (const QByteArray& b : d.receiver->sent) out << QString::fromLatin1(b);
    return out;
  }
};

using WaypointUpload = UploadWindowTest<gpsgwps>;
using RouteUpload = UploadWindowTest<gpsgrts>;

TEST_F(WaypointUpload, LoadsWithItsTextsAndIdentifierOptions) {
  d.addGroup(QStringLiteral("North"));
  open("Magellan");
  EXPECT_EQ(w->windowTitle(), "Upload waypoints");
  EXPECT_EQ(find<QLabel>("Label1")->text(), "Groups");
  EXPECT_EQ(find<QPushButton>("Command3")->text(), "Export");
  EXPECT_EQ(find<QPushButton>("Command2")->text(), "Close");
  EXPECT_EQ(find<QCheckBox>("CheckDescription")->text(), "Use custom description");
  EXPECT_EQ(find<QCheckBox>("CheckAuto")->text(), "Use automatic numbering");
  auto* edit = find<QLineEdit>("EditDescription");
  EXPECT_EQ(edit->text(), "WAYPT");
  EXPECT_EQ(edit->maxLength(), 5);
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_FALSE(shared().mainwin.menuEnabled("c_start"));
  EXPECT_TRUE(find<QListWidget>("List1")->selectedItems().isEmpty());

  auto* custom = find<QCheckBox>("CheckDescription");
  auto* autoNumber = find<QCheckBox>("CheckAuto");
  custom->click();
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_TRUE(autoNumber->isChecked());
  EXPECT_FALSE(autoNumber->isEnabled());
  custom->click();
  EXPECT_FALSE(autoNumber->isChecked()) << "the remembered state comes back";
  EXPECT_TRUE(autoNumber->isEnabled());

  EXPECT_TRUE(w->close());
  EXPECT_TRUE(shared().mainwin.menuEnabled("c_start"));
  EXPECT_TRUE(shared().mainwin.menuEnabled("c_telephone"));
  EXPECT_EQ(d.receiver->lineReaderStops, 1);
}

TEST_F(WaypointUpload, GarminSendsCountRecordsAndEndInOrder) {
  d.receiver->capabilities = {"A100"};
  d.waypoint(QStringLiteral("Harbour entrance"), 52.5, 4.25, buoys, 0, QStringLiteral("Keep 50 m off!"));
  d.waypoint(QStringLiteral("Buoy"), -0.5, -1.5, buoys);
  d.waypoint(QStringLiteral("Proximity"), 10, 10, buoys, 0, {}, 0.3);  // not an ordinary waypoint
  d.waypoint(QStringLiteral("Zulu"), 1, 2, buoys);
  open("Garmin");
  click("Command3");
  const auto& sent = d.receiver->sent;
  ASSERT_EQ(sent.size(), 6);
  EXPECT_EQ(sent[0], bytes({254, 1, 0}));
  EXPECT_EQ(sent[1], bytes({27, 2, 3, 0}));
  for (int i = 2; i < 5; ++i) EXPECT_EQ(uint8_t(sent[i][0]), 35);
  EXPECT_EQ(sent[5], bytes({12, 2, 7, 0}));
  const auto& e = d.receiver->encoded;
  ASSERT_EQ(e.size(), 3);
  // As the receiver keeps them, and as the route upload names these waypoints too.
  EXPECT_EQ(e[0].identifier, "BUOY  ");
  EXPECT_EQ(e[1].identifier, "HARBOU");
  EXPECT_EQ(e[1].comment, QStringLiteral("KEEP 50 M OFF").leftJustified(40));
  EXPECT_EQ(e[0].comment, QString(40, QLatin1Char(' ')));
  EXPECT_EQ(e[1].latitude, semicircles(52.5));
  EXPECT_EQ(e[1].longitude, semicircles(4.25));
  EXPECT_EQ(e[0].latitude, semicircles(-0.5));
  EXPECT_FLOAT_EQ(e[1].proximity, 0.0f);
  EXPECT_EQ(find<QLabel>("LabelWP")->text(), "Zulu (3/3) - Transfers completed");
  EXPECT_FALSE(find<QPushButton>("Command3")->isVisible());
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  EXPECT_FALSE(d.receiver->portOpen);
  EXPECT_EQ(find<QProgressBar>("ProgressBar1")->value(), 3);
}

TEST_F(WaypointUpload, CountAndEndPacketsAsGpsBabelWritesThem) {
  const QList<QByteArray> capture = HostPackets("wpt_up_D108.log.jsonl");
  ASSERT_EQ(capture.size(), 10);
  d.receiver->capabilities = {"A100"};
  for (int i = 0; i < 7; ++i) d.waypoint(QStringLiteral("W%1").arg(i), 52.5, 4.25, buoys);
  open("Garmin");
  click("Command3");
  const auto& sent = d.receiver->sent;
  ASSERT_EQ(sent.size(), capture.size());
  EXPECT_EQ(sent[1], capture[1]) << "records count";
  for (int i = 2; i < 9; ++i) EXPECT_EQ(sent[i][0], capture[i][0]);
  EXPECT_EQ(sent[9], capture[9]) << "transfer complete";
}

TEST_F(WaypointUpload, ProximityWaypointsNeedTheirProtocol) {
  d.waypoint(QStringLiteral("Wreck"), 52.5, 4.25, buoys, 0, {}, 0.5);
  d.receiver->capabilities = {"A100", "A400"};
  open("Garmin");
  w->proximity = true;
  click("Command3");
  ASSERT_EQ(d.receiver->encoded.size(), 1);
  EXPECT_EQ(d.receiver->encoded[0].pid, 19);
  EXPECT_FLOAT_EQ(d.receiver->encoded[0].proximity, 926.0f);
  EXPECT_EQ(d.receiver->sent.last(), bytes({12, 2, 3, 0}));

  // A receiver without the proximity protocol.
  w.reset();
  d.receiver->sent.clear();
  d.receiver->capabilities = {"A100"};
  open("Garmin");
  w->proximity = true;
  click("Command3");
  EXPECT_EQ(d.sink.lastText(), "Brimwave Pro cannot exchange proximity waypoints with the connected Gamin device");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(d.receiver->sent.size(), 1) << "only the product request";
  EXPECT_FALSE(d.receiver->portOpen);
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  EXPECT_FALSE(find<QPushButton>("Command3")->isEnabled());

  // Ordinary waypoints with a receiver that has no waypoint protocol.
  w.reset();
  d.receiver->capabilities = {"A400"};
  d.waypoint(QStringLiteral("Buoy"), 52.5, 4.25, buoys);
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.sink.lastText(), "Brimwave Pro cannot exchange waypoints with the connected Gamin device");
}

// A receiver that lists no waypoint record format of ours would be sent records of size 0.
TEST_F(WaypointUpload, NoRecordFormatOfOursIsRefusedBeforeAnyRecord) {
  d.waypoint(QStringLiteral("Buoy"), 52.5, 4.25, buoys);
  d.waypoint(QStringLiteral("Wreck"), 52.5, 4.25, buoys, 0, {}, 0.5);
  struct Case {
    bool proximity;
    const char* message;
  } cases[] = {{false, "Brimwave Pro cannot exchange waypoints with the connected Gamin device"},
               {true, "Brimwave Pro cannot exchange proximity waypoints with the connected Gamin device"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proximity);
    w.reset();
    *d.receiver = test::FakeReceiver{};
    d.receiver->capabilities = {"A100", "A400"};
    d.receiver->recordFormat = false;
    open("Garmin");
    w->proximity = c.proximity;
    click("Command3");
    EXPECT_EQ(d.sink.lastText(), c.message);
    EXPECT_EQ(d.receiver->sent.size(), 1) << "only the product request";
    EXPECT_TRUE(d.receiver->encoded.isEmpty());
    EXPECT_FALSE(find<QLabel>("LabelWP")->text().contains("completed"));
    EXPECT_FALSE(d.receiver->portOpen);
    EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  }
}

// Without a WGS-84 row the conversion has no target of its own: nothing goes out.
TEST_F(WaypointUpload, NoWgs84DatumSendsNothing) {
  d.waypoint(QStringLiteral("A ed50"), 52, 5, buoys, 0, {}, 0, 37);
  dropWgs84();
  for (const char* device : {"Garmin", "Magellan"}) {
    SCOPED_TRACE(device);
    w.reset();
    d.sink.clear();
    d.receiver->capabilities = {"A100"};
    open(device);
    click("Command3");
    ASSERT_EQ(d.sink.messages.size(), 1u);
    EXPECT_EQ(d.sink.lastText(), kNoWgs84);
    EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
    EXPECT_EQ(d.receiver->opens, 0);
    EXPECT_TRUE(find<QPushButton>("Command3")->isEnabled()) << "the window stays for another choice";
  }
}

// The Garmin count is a 16-bit number: a larger selection is refused before anything goes
// out; Magellan sentences carry no count and all go.
TEST_F(WaypointUpload, MoreWaypointsThanTheCountHolds) {
  constexpr int kRows = 32800;
  d.db->ExecuteNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                                     "INSERT INTO Waypoints (description, latitude, longitude, Type, approachable, "
                                     "proximity, Datum) SELECT 'W' || i, 52.5, 4.25, ?2, -1, 0, 0 FROM n"),
                      {kRows, static_cast<long long>(buoys)});
  d.receiver->capabilities = {"A100"};
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.sink.lastText(),
            "32800 waypoints are selected; a Garmin receiver takes at most 32767 in one upload. Nothing was sent: "
            "please choose fewer groups or types.");
  EXPECT_EQ(d.receiver->opens, 0);
  EXPECT_TRUE(find<QPushButton>("Command3")->isEnabled());

  w.reset();
  d.sink.clear();
  open("Magellan");
  click("Command3");
  EXPECT_EQ(d.receiver->magellan.size(), kRows);
  EXPECT_TRUE(d.sink.messages.empty()) << d.sink.lastText().toStdString();
  EXPECT_TRUE(find<QLabel>("LabelWP")->text().endsWith("(32800/32800) - Transfers completed"))
      << find<QLabel>("LabelWP")->text().toStdString();
}

TEST_F(WaypointUpload, NothingChosenTouchesNoPort) {
  d.waypoint(QStringLiteral("Buoy"), 52.5, 4.25, buoys);
  open("Garmin");
  w->proximity = true;
  click("Command3");
  EXPECT_EQ(d.sink.lastText(), "No waypoints selected");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Information);
  w->proximity = false;
  find<QListWidget>("List2")->clearSelection();
  click("Command3");
  EXPECT_EQ(d.sink.messages.size(), 2u);
  EXPECT_EQ(d.receiver->opens, 0);
  EXPECT_TRUE(find<QPushButton>("Command3")->isEnabled());
}

TEST_F(WaypointUpload, MagellanSendsVersionRequestAndOneSentencePerRow) {
  QList<long long> keys;
  for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "N-2 buoy"})
    keys << d.waypoint(QLatin1String(name), 52.5, 4.25, buoys);
  open("Magellan");
  find<QCheckBox>("CheckAuto")->click();
  click("Command3");
  const QStringList s = sentences();
  ASSERT_EQ(s.size(), 6);
  EXPECT_EQ(s[0], "$PMGNCMD,VERSION");
  const auto& m = d.receiver->magellan;
  ASSERT_EQ(m.size(), 5);
  // Each waypoint's own number, never its place in this upload, which another waypoint has
  // in the next.
  const auto glued = [](const char* base, long long key) {
    const QString n = QString::number(key);
    return (QLatin1String(base).left(6 - int(n.size())) + n).leftJustified(6);
  };
  EXPECT_EQ(m[0].identifier, glued("ALPHA", keys[0]));
  // The letters and digits of the whole name, as the route upload takes them.
  EXPECT_EQ(m[4].identifier, glued("N2BUOY", keys[4]));
  EXPECT_EQ(m[4].comment, QString(40, QLatin1Char(' ')));
  EXPECT_FLOAT_EQ(m[0].latitude, 52.5f);
  EXPECT_EQ(find<QLabel>("LabelWP")->text(), "N-2 buoy (5/5) - Transfers completed");
}

TEST_F(WaypointUpload, PositionsReachTheReceiverInWgs84) {
  // European 1950 (key 37) to WGS-84; the reference figures are PROJ's cs2cs with the
  // datum's three shifts: 52N 5E becomes 51.9992117N 4.9987179E.
  d.waypoint(QStringLiteral("A ed50"), 52, 5, buoys, 0, {}, 0, 37);
  d.waypoint(QStringLiteral("B none"), 52, 5, buoys, 0, {}, 0, 0);
  d.waypoint(QStringLiteral("C wgs"), 52, 5, buoys, 0, {}, 0, 116);
  open("Magellan");
  click("Command3");
  const auto& m = d.receiver->magellan;
  ASSERT_EQ(m.size(), 3);
  EXPECT_NEAR(m[0].latitude, 51.9992117, 2e-5);
  EXPECT_NEAR(m[0].longitude, 4.9987179, 2e-5);
  EXPECT_FLOAT_EQ(m[1].latitude, 52.0f);
  EXPECT_FLOAT_EQ(m[2].longitude, 5.0f);
}

TEST_F(WaypointUpload, MissingReceiverOrPort) {
  d.waypoint(QStringLiteral("Buoy"), 52.5, 4.25, buoys);
  d.receiver->answers = false;
  shared().settings.PortNumber[0] = QStringLiteral("3,4");
  comm::SetDevicePathForPort(3, QStringLiteral("/dev/ttyUSB0"));
  open("Garmin");
  click("Command3");
  // The table's text, then the port tried and where each setting is made.
  EXPECT_EQ(d.sink.lastText(),
            "No Garmin found, or not GRMN/GRMN protocol selected\n\nPort tried: COM3 (/dev/ttyUSB0), the first port "
            "of File \u25B8 Setup \u25B8 Communication...\nGRMN/GRMN is set on the receiver itself, in its own "
            "interface set-up.");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_FALSE(d.receiver->portOpen);
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  EXPECT_EQ(d.receiver->sent.size(), 1);

  // Magellan: the request is written, then the reply timer gives up.
  w.reset();
  open("Magellan");
  d.receiver->onRequest = [this] { QTimer::singleShot(0, w.get(), [this] { w->Timer1_Timer(); }); };
  click("Command3");
  EXPECT_EQ(d.sink.lastText(),
            "No Magellan found\n\nPort tried: COM3 (/dev/ttyUSB0), the first port of File \u25B8 Setup \u25B8 "
            "Communication...");
  // Nothing went: the upload failed, and the one message says why.
  EXPECT_EQ(find<QLabel>("LabelWP")->text(), " - Transfer failed");
  EXPECT_EQ(d.sink.messages.size(), 2u);

  w.reset();
  d.receiver->portOpens = false;
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.sink.lastText(), "Comm settings not correct, please run setup");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
}

// An upload that stops early, or whose records the receiver did not all take, is not
// "completed": the label says it failed and a message what went and what did not.
TEST_F(WaypointUpload, AnUploadThatStopsEarlyFailsAndTellsWhatWent) {
  d.receiver->capabilities = {"A100"};
  for (const char* name : {"A", "B", "C"}) d.waypoint(QLatin1String(name), 52.5, 4.25, buoys);
  using test::FakeReceiver;
  struct Case {
    const char* device;
    int FakeReceiver::*from;
    int index;  // request, (count,) A, B, C, (end)
    int sent;
    const char* label;
    const char* message;
  };
  const Case cases[] = {
      // B refused five times, the user stops: the rest is skipped, the end packet still goes.
      {"Garmin", &FakeReceiver::refuseFrom, 3, 5, "B (2/3) - Transfer failed",
       "The Garmin receiver refused a record; the upload failed. It took 1 of 3 records; the last was A (1/3)."},
      // ... the user goes on each time: every record goes, B and C are not taken.
      {"Garmin", &FakeReceiver::skipFrom, 3, 6, "C (3/3) - Transfer failed",
       "The upload is incomplete. It took 1 of 3 records; the last was A (1/3). It did not take B (2/3), C (3/3)."},
      // Unplugged after the count: nothing more is written.
      {"Garmin", &FakeReceiver::unwritableFrom, 2, 3, "A (1/3) - Transfer failed",
       "The Garmin receiver could not be reached; the upload failed. It took no record."},
      {"Magellan", &FakeReceiver::unwritableFrom, 3, 4, "C (3/3) - Transfer failed",
       "The Magellan receiver could not be reached; the upload failed. 2 of 3 records were sent; the last was B "
       "(2/3)."},
      // The product request refused and the user stops: nothing was sent, nothing completed.
      {"Garmin", &FakeReceiver::refuseFrom, 0, 1, " - Transfer failed",
       "The Garmin receiver refused a record; the upload failed. It took no record."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.label);
    w.reset();
    d.sink.clear();
    *d.receiver = FakeReceiver{};
    d.receiver->capabilities = {"A100"};
    d.receiver.get()->*c.from = c.index;
    open(c.device);
    click("Command3");
    EXPECT_EQ(d.receiver->sent.size(), c.sent);
    EXPECT_EQ(find<QLabel>("LabelWP")->text(), c.label);
    EXPECT_EQ(d.sink.lastText(), c.message);
    EXPECT_EQ(d.sink.messages.size(), 1u);
    EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
    EXPECT_FALSE(d.receiver->portOpen);
  }
  // Refused records still end the transfer for a receiver that is there.
  w.reset();
  *d.receiver = FakeReceiver{};
  d.receiver->capabilities = {"A100"};
  d.receiver->refuseFrom = 3;
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.receiver->sent.value(4), bytes({12, 2, 7, 0}));
}

TEST_F(WaypointUpload, TheReplyTimerAbortsOnlyAnUnfinishedIdentification) {
  open("Garmin");
  d.receiver->productId = 151;
  d.receiver->pending = false;
  w->Timer1_Timer();
  EXPECT_FALSE(d.receiver->abort);
  d.receiver->pending = true;
  w->Timer1_Timer();
  EXPECT_TRUE(d.receiver->abort);
  d.receiver->abort = false;
  d.receiver->pending = false;
  d.receiver->productId = 0;
  w->Timer1_Timer();
  EXPECT_TRUE(d.receiver->abort);
  EXPECT_FALSE(w->Timer1()->isActive());
}

TEST_F(WaypointUpload, APacketWithoutAnswerFailsTheUpload) {
  d.receiver->capabilities = {"A100"};
  for (const char* name : {"A", "B", "C"}) d.waypoint(QLatin1String(name), 52.5, 4.25, buoys);
  // The link gives up on a packet nobody answers, with AbortSend set.
  const auto silentFrom = [this](int index) {
    d.receiver->onPacket = [this, index] {
      if (d.receiver->sent.size() - 1 >= index) d.receiver->abort = true;
    };
  };
  silentFrom(1);  // the records count
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.receiver->sent.size(), 2) << "nothing follows the unanswered count";
  EXPECT_EQ(d.sink.lastText(), "The Garmin receiver stopped answering; the upload failed. It took no record.");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(find<QLabel>("LabelWP")->text(), " - Transfer failed");
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  EXPECT_FALSE(d.receiver->portOpen);
  EXPECT_FALSE(w->busy());

  // Silent after the first waypoint: neither the rest nor the end packet goes out.
  w.reset();
  d.receiver->sent.clear();
  silentFrom(3);
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.receiver->sent.size(), 4);
  EXPECT_EQ(d.sink.lastText(),
            "The Garmin receiver stopped answering; the upload failed. It took 1 of 3 records; the last was A (1/3).");
  EXPECT_EQ(find<QLabel>("LabelWP")->text(), "B (2/3) - Transfer failed");
}

// Close (or the close box) during an upload stops it: nothing more goes out, not even the
// end packet, a send waiting for the receiver's answer ends, the user is told what the
// receiver took, and the window closes as the upload ends.
TEST_F(WaypointUpload, CloseDuringAnUploadStopsItAndClosesTheWindow) {
  for (const char* name : {"A", "B", "C"}) d.waypoint(QLatin1String(name), 52.5, 4.25, buoys);
  struct Case {
    const char* device;
    bool closeBox;      // else the Close button
    bool whileWaiting;  // during B's wait for its answer; else between B and C
    int sent;           // request, (count,) A, B
    const char* message;
  } cases[] = {
      {"Garmin", false, true, 4, "The upload was stopped. It took 1 of 3 records; the last was A (1/3)."},
      {"Garmin", true, false, 4, "The upload was stopped. It took 2 of 3 records; the last was B (2/3)."},
      {"Magellan", false, false, 3, "The upload was stopped. 2 of 3 records were sent; the last was B (2/3)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + (c.closeBox ? " close box" : " Close"));
    w.reset();
    d.sink.clear();
    *d.receiver = test::FakeReceiver{};
    d.receiver->capabilities = {"A100"};
    open(c.device);
    const auto stop = [this, &c] {
      if (c.closeBox)
        w->close();
      else
        click("Command2");
    };
    const int b = c.sent - 1;
    d.receiver->onPacket = [&, b] {
      if (d.receiver->sent.size() - 1 != b) return;
      if (c.whileWaiting)
        stop();
      else
        QTimer::singleShot(0, w.get(), stop);  // the next turn of the message loop
    };
    click("Command3");
    EXPECT_EQ(d.receiver->sent.size(), c.sent);
    EXPECT_EQ(d.sink.messages.size(), 1u);
    EXPECT_EQ(d.sink.lastText(), c.message);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->busy());
    EXPECT_FALSE(d.receiver->portOpen);
    EXPECT_TRUE(shared().mainwin.menuEnabled("c_start"));
  }
}

// Waypoints named in Greek go by their own numbers: an upload of another group gives other
// waypoints other identifiers (it never numbers from 1 again over the first upload's), the
// same waypoint the same one in every upload, with automatic numbering or without; Latin
// names keep the numbering the user chose.
TEST_F(WaypointUpload, GreekNamesKeepTheirWaypointsNumberFromUploadToUpload) {
  d.receiver->capabilities = {"A100"};
  const long north = d.addGroup(QStringLiteral("North")), south = d.addGroup(QStringLiteral("South"));
  const long long a = d.waypoint(QString::fromUtf8("Σημαδούρα 1"), 52.5, 4.25, buoys, north);
  const long long b = d.waypoint(QString::fromUtf8("Σημαδούρα 2"), 52.6, 4.25, buoys, north);
  const long long buoy = d.waypoint(QStringLiteral("Buoy"), 52.65, 4.25, buoys, north);
  const long long c = d.waypoint(QString::fromUtf8("Φάρος"), 52.7, 4.25, buoys, south);
  const long long e = d.waypoint(QString::fromUtf8("Ξέρα"), 52.8, 4.25, buoys, south);
  const auto n = [](long long key) { return QStringLiteral("W%1").arg(key); };
  struct Case {
    const char* device;
    long group;
    bool autoNumber;
    QStringList identifiers;  // by description: Latin first, then Greek
  } cases[] = {
      {"Garmin", north, false, {"BUOY  ", n(a).leftJustified(6), n(b).leftJustified(6)}},
      {"Garmin", south, false, {n(e).leftJustified(6), n(c).leftJustified(6)}},
      {"Garmin", north, true, {(QStringLiteral("BUOY") + QString::number(buoy)).leftJustified(6), n(a).leftJustified(6),
                               n(b).leftJustified(6)}},
      {"Magellan", north, false, {"BUOY", n(a), n(b)}},
      {"Magellan", south, true, {n(e), n(c)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.device) + (k.group == north ? " north" : " south") + (k.autoNumber ? " numbered" : ""));
    w.reset();
    d.receiver->encoded.clear();
    d.receiver->magellan.clear();
    d.sink.messages.clear();
    open(k.device);
    auto* groups = find<QListWidget>("List1");
    for (int i = 0; i < groups->count(); ++i)
      groups->item(i)->setSelected(groups->item(i)->data(Qt::UserRole).toLongLong() == k.group);
    if (k.autoNumber) find<QCheckBox>("CheckAuto")->click();
    click("Command3");
    QStringList identifiers;
    for (const auto& x : d.receiver->encoded) identifiers << x.identifier;
    for (const auto& x : d.receiver->magellan) identifiers << x.identifier.trimmed();
    EXPECT_EQ(identifiers, k.identifiers);
    // The user is told which waypoints went so, whatever the numbering.
    const QString told = k.group == north ? QString::fromUtf8("Σημαδούρα 1 as %1, Σημαδούρα 2 as %2.").arg(n(a), n(b))
                                          : QString::fromUtf8("Ξέρα as %1, Φάρος as %2.").arg(n(e), n(c));
    ASSERT_EQ(d.sink.messages.size(), 1u);
    EXPECT_TRUE(d.sink.lastText().endsWith(told)) << d.sink.lastText().toStdString();
  }
}

// ---- routes ----

TEST_F(RouteUpload, LoadsTheRoutesAndTheRouteNumberOfTheReceiver) {
  d.route(QStringLiteral("Harbour to the north-east buoy"), {});
  open("Garmin");
  EXPECT_EQ(w->windowTitle(), "Upload routes - Garmin");
  EXPECT_EQ(find<QLabel>("Label2")->text(), "Route no:");
  EXPECT_EQ(find<QCheckBox>("CheckDescription")->text(), "Use custom waypoint description:");
  EXPECT_EQ(find<QCheckBox>("CheckBoxAutoNumber")->text(), "Automatic waypoint numbering");
  EXPECT_TRUE(find<QCheckBox>("CheckBoxAutoNumber")->isChecked());
  EXPECT_EQ(find<QLineEdit>("EditRouteNr")->text(), "0");
  EXPECT_EQ(find<QLineEdit>("EditRouteDescription")->text(), "Harbour to the north");
  EXPECT_EQ(find<QLineEdit>("EditWpDescription")->text(), "Harbo");
  w.reset();
  open("Magellan");
  EXPECT_EQ(w->windowTitle(), "Upload routes - Magellan");
  EXPECT_EQ(find<QLineEdit>("EditRouteNr")->text(), "1");

  // Leaving the box tidies a number the receiver can hold and keeps anything else as typed.
  auto* nr = find<QLineEdit>("EditRouteNr");
  for (const auto& [typed, shown] : std::initializer_list<std::pair<const char*, const char*>>{
           {"12,0", "12"}, {"12.7", "12.7"}, {"-3", "-3"}, {"abc", "abc"}, {"99999", "99999"}, {"300", "300"}}) {
    test::Retype(nr, QLatin1String(typed));
    EXPECT_EQ(nr->text(), shown) << typed;
  }
}

// A route number the receiver cannot hold would reach it as another route: Export names the
// box and its range, keeps what was typed, and sends nothing; the edges go out as typed.
TEST_F(RouteUpload, ARouteNumberBeyondTheReceiverIsRefusedBeforeAnythingIsSent) {
  d.receiver->capabilities = {"A200", "D201"};
  const long long a = d.waypoint(QStringLiteral("Alpha"), 52.5, 4.25, buoys);
  d.route(QStringLiteral("Coast"), {a});
  const struct {
    const char* device;
    const char* typed;
    const char* refusal;  // none: sent
  } cases[] = {
      {"Garmin", "256", "Route no must be a whole number from 0 to 255."},
      {"Garmin", "300", "Route no must be a whole number from 0 to 255."},
      {"Garmin", "-1", "Route no must be a whole number from 0 to 255."},
      {"Garmin", "12.7", "Route no must be a whole number from 0 to 255."},
      {"Garmin", "abc", "Route no must be a whole number from 0 to 255."},
      {"Garmin", "", "Route no must be a whole number from 0 to 255."},
      {"Magellan", "40000", "Route no must be a whole number from 0 to 32767."},
      {"Magellan", "32768", "Route no must be a whole number from 0 to 32767."},
      {"Garmin", "255", nullptr},
      {"Garmin", "0", nullptr},
      {"Magellan", "32767", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.typed);
    w.reset();
    d.receiver->sent.clear();
    d.receiver->opens = 0;
    d.sink.messages.clear();
    open(c.device);
    auto* nr = find<QLineEdit>("EditRouteNr");
    test::Retype(nr, QLatin1String(c.typed));
    click("Command3");
    if (c.refusal) {
      ASSERT_EQ(d.sink.messages.size(), 1u);
      EXPECT_EQ(d.sink.lastText(), QLatin1String(c.refusal));
      EXPECT_EQ(nr->text(), QLatin1String(c.typed));
      EXPECT_EQ(d.receiver->opens, 0) << "the port stays closed";
      EXPECT_TRUE(d.receiver->sent.isEmpty());
      EXPECT_TRUE(find<QPushButton>("Command3")->isEnabled()) << "the user may mend it and try again";
      continue;
    }
    EXPECT_TRUE(d.sink.messages.empty()) << d.sink.lastText().toStdString();
    const int number = QByteArray(c.typed).toInt();
    if (QLatin1String(c.device) == QLatin1String("Garmin")) {
      ASSERT_GE(d.receiver->sent.size(), 3);
      EXPECT_EQ(uint8_t(d.receiver->sent[2][0]), 29);
      EXPECT_EQ(uint8_t(d.receiver->sent[2][2]), number) << "the header's number byte";
    } else {
      ASSERT_FALSE(d.receiver->sent.isEmpty());
      EXPECT_TRUE(d.receiver->sent.last().contains(QByteArray(",m,") + c.typed + " FOO,"))
          << d.receiver->sent.last().toStdString();
    }
  }
}

TEST_F(RouteUpload, GarminRouteWithLinks) {
  d.receiver->capabilities = {"A201", "D201", "D210"};
  const long long a = d.waypoint(QStringLiteral("Alpha"), 52.5, 4.25, buoys);
  const long long b = d.waypoint(QStringLiteral("Bravo"), 52.6, 4.3, buoys);
  const long long c = d.waypoint(QStringLiteral("Charlie"), 52.7, 4.35, buoys);
  d.route(QStringLiteral("Harbour to the north-east buoy"), {a, b, c});
  open("Garmin");
  test::Retype(find<QLineEdit>("EditRouteNr"), QStringLiteral("5"));
  click("Command3");
  const auto& sent = d.receiver->sent;
  ASSERT_EQ(sent.size(), 9);
  EXPECT_EQ(sent[0], bytes({254, 1, 0}));
  EXPECT_EQ(sent[1], bytes({27, 2, 6, 0})) << "header, three waypoints and two links";
  EXPECT_EQ(sent[2], bytes({29, 21, 5}) + "HARBOUR TO THE NORTH");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(uint8_t(sent[3 + 2 * i][0]), 30);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(sent[4 + 2 * i], bytes({98, 21}) + QByteArray(21, '\0'));
  EXPECT_EQ(sent[8], bytes({12, 2, 4, 0}));
  const auto& e = d.receiver->encoded;
  ASSERT_EQ(e.size(), 3);
  EXPECT_EQ(e[0].identifier, "ALPHA1");
  EXPECT_EQ(e[2].identifier, "CHARL3");
  EXPECT_EQ(e[1].latitude, semicircles(52.6));
  EXPECT_EQ(find<QLabel>("LabelWP")->text(), "CHARL3 (3/3) - Transfer completed");
  EXPECT_FALSE(find<QPushButton>("Command3")->isEnabled());
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  EXPECT_FALSE(d.receiver->portOpen);
}

TEST_F(RouteUpload, PacketOrderAndLinksAsGpsBabelWritesThem) {
  const QList<QByteArray> capture = HostPackets("rte_up_D202_D109_A201.log.jsonl");
  ASSERT_EQ(capture.size(), 9);
  d.receiver->capabilities = {"A201", "D202", "D210"};
  QList<long long> points;
  for (int i = 0; i < 3; ++i) points << d.waypoint(QStringLiteral("P%1").arg(i), 52.5, 4.25, buoys);
  d.route(QStringLiteral("Texel run"), points);
  open("Garmin");
  click("Command3");
  const auto& sent = d.receiver->sent;
  ASSERT_EQ(sent.size(), capture.size());
  for (int i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i][0], capture[i][0]) << "packet " << i;
  EXPECT_EQ(sent[1], capture[1]) << "records count";
  EXPECT_EQ(sent[4], capture[4]) << "link record";
  EXPECT_EQ(sent[6], capture[6]) << "link record";
  EXPECT_EQ(sent[8].size(), capture[8].size()) << "transfer complete";
}

TEST_F(RouteUpload, GarminRouteWithoutLinksAndCustomNames) {
  d.receiver->capabilities = {"A200", "D200"};
  QList<long long> points;
  for (int i = 1; i <= 12; ++i) points << d.waypoint(QStringLiteral("P%1").arg(i), 52 + i / 100.0, 4, buoys);
  d.route(QStringLiteral("Long"), points);
  open("Garmin");
  find<QCheckBox>("CheckDescription")->click();
  test::Retype(find<QLineEdit>("EditWpDescription"), QStringLiteral("WPDES"));
  click("Command3");
  const auto& sent = d.receiver->sent;
  ASSERT_EQ(sent.size(), 1 + 1 + 1 + 12 + 1);
  EXPECT_EQ(sent[1], bytes({27, 2, 13, 0}));
  EXPECT_EQ(sent[2], bytes({29, 1, 0}));
  // The base with each point's waypoint number, not its place: another route's points have
  // those places too.
  for (int i : {0, 11}) {
    const QString n = QString::number(points[i]);
    EXPECT_EQ(d.receiver->encoded[i].identifier, (QStringLiteral("WPDES").left(6 - n.size()) + n).leftJustified(6));
  }
}

// The base the window takes from a route named in Greek gives no identifier of its own: each
// point goes by its waypoint's number, as a name in Greek does, never as its bare place
// ("1", "2"), which the points of every other such route have too; the user is told why.
TEST_F(RouteUpload, ACustomBaseInAnotherAlphabetSendsTheWaypointsNumbers) {
  d.receiver->capabilities = {"A200", "D200"};
  const long long a = d.waypoint(QStringLiteral("Alpha"), 52.5, 4.25, buoys);
  const long long b = d.waypoint(QStringLiteral("Bravo"), 52.6, 4.3, buoys);
  d.route(QString::fromUtf8("Κυκλάδες"), {a, b});
  open("Garmin");
  EXPECT_EQ(find<QLineEdit>("EditWpDescription")->text(), QString::fromUtf8("Κυκλά"));
  find<QCheckBox>("CheckDescription")->click();
  click("Command3");
  QStringList identifiers;
  for (const auto& x : d.receiver->encoded) identifiers << x.identifier;
  const QString na = QStringLiteral("W%1").arg(a), nb = QStringLiteral("W%1").arg(b);
  EXPECT_EQ(identifiers, QStringList({na.leftJustified(6), nb.leftJustified(6)}));
  ASSERT_EQ(d.sink.messages.size(), 1u);
  EXPECT_TRUE(d.sink.lastText().endsWith(
      QString::fromUtf8("The custom description Κυκλά has too few letters A-Z for the receiver's identifier; the "
                        "waypoints were sent numbered: Alpha as %1, Bravo as %2.")
          .arg(na, nb)))
      << d.sink.lastText().toStdString();
}

TEST_F(RouteUpload, MagellanPointListsTwoByTwo) {
  const long long a = d.waypoint(QStringLiteral("A"), 52.5, 4.25, buoys);
  const long long b = d.waypoint(QStringLiteral("B"), 52.6, 4.3, buoys, 0, QStringLiteral("Red can"));
  const long long c = d.waypoint(QStringLiteral("C"), 52.7, 4.35, buoys);
  d.route(QStringLiteral("Coast"), {a, b, c});
  d.route(QStringLiteral("Empty"), {});
  d.route(QStringLiteral("Gap"), {a, 99999, b});
  open("Magellan");
  find<QCheckBox>("CheckBoxAutoNumber")->click();
  click("Command3");
  const QString blanks(40, QLatin1Char(' '));
  const QStringList coast = {"$PMGNCMD,VERSION",
                             "$PMGNWPL,pos,0,M,A,,,0",
                             "$PMGNWPL,pos,0,M,B,RED CAN,,0",
                             "$PMGNRTE,3,1,c,1 FOO,A,a,B,a,",
                             "$PMGNWPL,pos,0,M,C,,,0",
                             "$PMGNRTE,3,2,c,1 FOO,C,a,<<>>,a,",
                             "$PMGNRTE,3,3,m,1 FOO," + blanks};
  EXPECT_EQ(sentences(), coast);

  const auto run = [this](const char* route) {
    w.reset();
    d.receiver->sent.clear();
    open("Magellan");
    auto* list = find<QListWidget>("List1");
    const auto items = list->findItems(QLatin1String(route), Qt::MatchExactly);
    EXPECT_EQ(items.size(), 1);
    list->setCurrentItem(items.first());
    find<QCheckBox>("CheckBoxAutoNumber")->click();
    click("Command3");
    return sentences().mid(1);
  };
  EXPECT_EQ(run("Empty"), QStringList({"$PMGNRTE,1,1,m,1 FOO," + blanks}));
  // The missing waypoint is not sent and not counted: the receiver is told of two sentences
  // and gets two.
  EXPECT_EQ(run("Gap"), QStringList({"$PMGNWPL,pos,0,M,A,,,0", "$PMGNWPL,pos,0,M,B,RED CAN,,0",
                                     "$PMGNRTE,2,1,c,1 FOO,A,a,B,a,", "$PMGNRTE,2,2,m,1 FOO," + blanks}));
}

// A route through waypoints named in Greek, with the automatic numbering the window starts
// with: each point goes by its waypoint's own number, as in the waypoint upload, never as the
// digits of its name with the running number glued to them ("11", "22"); the Latin point is
// numbered as the user chose, with its waypoint's number.
TEST_F(RouteUpload, GreekNamesGoByTheirWaypointsNumberAsInTheWaypointUpload) {
  const long long a = d.waypoint(QString::fromUtf8("Σημείο 1"), 52.5, 4.25, buoys);
  const long long b = d.waypoint(QString::fromUtf8("Σημείο 2"), 52.6, 4.3, buoys);
  const long long c = d.waypoint(QStringLiteral("Buoy"), 52.7, 4.35, buoys);
  d.route(QString::fromUtf8("Διαδρομή"), {a, b, c});
  const QString na = QStringLiteral("W%1").arg(a), nb = QStringLiteral("W%1").arg(b);
  const QString nc = QStringLiteral("BUOY%1").arg(c);
  const QString told = QString::fromUtf8("Σημείο 1 as %1, Σημείο 2 as %2.").arg(na, nb);

  open("Magellan");
  ASSERT_TRUE(find<QCheckBox>("CheckBoxAutoNumber")->isChecked());
  click("Command3");
  const QString blanks(40, QLatin1Char(' '));
  EXPECT_EQ(sentences().mid(1),
            QStringList({"$PMGNWPL,pos,0,M," + na + ",,,0", "$PMGNWPL,pos,0,M," + nb + ",,,0",
                         "$PMGNRTE,3,1,c,1 FOO," + na + ",a," + nb + ",a,", "$PMGNWPL,pos,0,M," + nc + ",,,0",
                         "$PMGNRTE,3,2,c,1 FOO," + nc + ",a,<<>>,a,", "$PMGNRTE,3,3,m,1 FOO," + blanks}));
  ASSERT_EQ(d.sink.messages.size(), 1u);
  EXPECT_TRUE(d.sink.lastText().endsWith(told)) << d.sink.lastText().toStdString();

  w.reset();
  d.sink.messages.clear();
  d.receiver->capabilities = {"A201", "D201", "D210"};
  open("Garmin");
  click("Command3");
  QStringList garmin;
  for (const auto& x : d.receiver->encoded) garmin << x.identifier;
  EXPECT_EQ(garmin, QStringList({na.leftJustified(6), nb.leftJustified(6), nc.leftJustified(6)}));
  ASSERT_EQ(d.sink.messages.size(), 1u);
  EXPECT_TRUE(d.sink.lastText().endsWith(told)) << d.sink.lastText().toStdString();

  // The waypoint upload names them alike.
  w.reset();
  d.receiver->device = QStringLiteral("Magellan");
  d.receiver->magellan.clear();
  auto waypoints = std::make_unique<gpsgwps>();
  waypoints->show();
  QTest::mouseClick(waypoints->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
  QStringList magellan;
  for (const auto& x : d.receiver->magellan) magellan << x.identifier.trimmed();
  EXPECT_EQ(magellan, QStringList({"BUOY", na, nb}));
}

// A route point whose waypoint row is gone has no position to send: the rest goes, and the
// upload says what it left out instead of completed.
TEST_F(RouteUpload, PointsWhoseWaypointIsGoneAreTold) {
  d.receiver->capabilities = {"A200", "D201"};
  const long long a = d.waypoint(QStringLiteral("Alpha"), 52.5, 4.25, buoys);
  const long long b = d.waypoint(QStringLiteral("Bravo"), 52.6, 4.3, buoys);
  d.route(QStringLiteral("Gap"), {a, 99998, b, 99999});
  for (const auto& [device, packets, taken] :
       {std::tuple{"Garmin", 6, "It took 2 of 2 records; the last was BRAVO2 (2/2)."},
        std::tuple{"Magellan", 5, "2 of 2 records were sent; the last was BRAVO2 (2/2)."}}) {
    SCOPED_TRACE(device);
    w.reset();
    d.sink.clear();
    d.receiver->sent.clear();
    open(device);
    click("Command3");
    // Request, count, header, two points, end; Magellan: version, two points, list, message.
    EXPECT_EQ(d.receiver->sent.size(), packets);
    EXPECT_EQ(d.sink.lastText(), QStringLiteral("The upload is incomplete. ") + QLatin1String(taken) +
                                     " 2 points of this route refer to waypoints that no longer exist; they are "
                                     "left out.");
    EXPECT_EQ(find<QLabel>("LabelWP")->text(), "BRAVO2 (2/2) - Transfer failed");
    EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  }
}

TEST_F(RouteUpload, ARouteTheReceiverStopsAcknowledgingFails) {
  d.receiver->capabilities = {"A200", "D201"};
  const long long a = d.waypoint(QStringLiteral("Alpha"), 52.5, 4.25, buoys);
  const long long b = d.waypoint(QStringLiteral("Bravo"), 52.6, 4.3, buoys);
  d.route(QStringLiteral("Coast"), {a, b});
  // Request, count, header and Alpha are acknowledged; Bravo is not.
  d.receiver->onPacket = [this] {
    if (d.receiver->sent.size() - 1 >= 4) d.receiver->abort = true;
  };
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.receiver->sent.size(), 5) << "no end packet to a silent receiver";
  EXPECT_EQ(d.sink.lastText(),
            "The Garmin receiver stopped answering; the upload failed. It took 1 of 2 records; the last was ALPHA1 "
            "(1/2).");
  EXPECT_EQ(find<QLabel>("LabelWP")->text(), "BRAVO2 (2/2) - Transfer failed");
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  EXPECT_FALSE(d.receiver->portOpen);
}

TEST_F(RouteUpload, NoRouteChosenAndARefusedHeader) {
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.sink.lastText(), "No route selected");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(d.receiver->opens, 0);

  w.reset();
  const long long a = d.waypoint(QStringLiteral("A"), 52.5, 4.25, buoys);
  d.route(QStringLiteral("Coast"), {a});
  d.receiver->capabilities = {"A200", "D201"};
  d.receiver->refuseFrom = 2;  // the route header
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.receiver->sent.size(), 3) << "nothing follows a refused header, not even the end packet";
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  EXPECT_EQ(find<QLabel>("LabelWP")->text(), " - Transfer failed");
  EXPECT_EQ(d.sink.lastText(), "The Garmin receiver refused a record; the upload failed. It took no record.");
}

// A route longer than the 16-bit count holds (links count too) is refused before it goes.
TEST_F(RouteUpload, MorePointsThanTheCountHolds) {
  const long long a = d.waypoint(QStringLiteral("A"), 52.5, 4.25, buoys);
  d.route(QStringLiteral("Long"), {});
  d.db->ExecuteNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16384) "
                                     "INSERT INTO \"Route points\" (route, Waypoint) "
                                     "SELECT (SELECT route FROM Routes), ?1 FROM n"),
                      {a});
  d.receiver->capabilities = {"A201", "D202", "D210"};
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.sink.lastText(),
            "The route has 16384 points; a Garmin receiver takes at most 16383 in one route. Nothing was sent.");
  EXPECT_EQ(d.receiver->sent.size(), 1) << "only the product request";
  EXPECT_FALSE(find<QLabel>("LabelWP")->text().contains("completed"));
  EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
  EXPECT_FALSE(d.receiver->portOpen);
}

TEST_F(RouteUpload, NoRecordFormatOfOursOrNoWgs84DatumSendsNothing) {
  const long long a = d.waypoint(QStringLiteral("A"), 52.5, 4.25, buoys);
  d.route(QStringLiteral("Coast"), {a});
  d.receiver->capabilities = {"A200", "D201"};
  d.receiver->recordFormat = false;
  open("Garmin");
  click("Command3");
  EXPECT_EQ(d.sink.lastText(), "Brimwave Pro cannot exchange routes with the connected Garmin device");
  EXPECT_EQ(d.receiver->sent.size(), 1) << "only the product request";

  w.reset();
  d.sink.clear();
  *d.receiver = test::FakeReceiver{};
  dropWgs84();
  open("Magellan");
  click("Command3");
  EXPECT_EQ(d.sink.lastText(), kNoWgs84);
  EXPECT_EQ(d.receiver->opens, 0);
}

// A receiver whose protocols have no route transfer gets no route: it would keep none.
TEST_F(RouteUpload, ReceiverWithoutRoutesIsRefusedAsForWaypoints) {
  const long long a = d.waypoint(QStringLiteral("A"), 52.5, 4.25, buoys);
  d.route(QStringLiteral("Coast"), {a});
  for (const QSet<QString>& caps :
       {QSet<QString>{"A100", "D200"}, QSet<QString>{"A200", "D201"}, QSet<QString>{"A201", "D202", "D210"}}) {
    const bool routes = caps.contains("A200") || caps.contains("A201");
    SCOPED_TRACE(routes);
    w.reset();
    d.sink.clear();
    *d.receiver = test::FakeReceiver{};
    d.receiver->capabilities = caps;
    open("Garmin");
    click("Command3");
    if (routes) {
      EXPECT_TRUE(d.sink.messages.empty()) << d.sink.lastText().toStdString();
      EXPECT_TRUE(find<QLabel>("LabelWP")->text().endsWith(" - Transfer completed"));
      continue;
    }
    EXPECT_EQ(d.receiver->sent.size(), 1) << "only the product request";
    EXPECT_EQ(d.sink.lastText(), "Brimwave Pro cannot exchange routes with the connected Garmin device");
    EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
    EXPECT_EQ(find<QLabel>("LabelWP")->text(), "");
    EXPECT_TRUE(find<QPushButton>("Command2")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("Command3")->isEnabled());
    EXPECT_FALSE(d.receiver->portOpen);
  }
}

}  // namespace
}  // namespace bw
