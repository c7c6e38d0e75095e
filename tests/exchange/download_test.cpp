// The download windows and the transfer commands, driven as a user would, with a fake
// receiver behind the receiver link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "exchange/downloadlink.h"
#include "exchange/downloadwindows.h"
#include "exchange/magellan.h"
#include "exchange/transfercommands.h"
#include "platform/comm/commcontrol.h"
#include "tests/exchange/exchangedb.h"
#include "tests/platform/comm_pty.h"

namespace bw {
namespace {

using exchange::DownloadWindow;
using test::kEuropean1950;
using test::kWgs84;

// A receiver that answers the identification (product id 0: switched off) and, on a
// request, runs `onRequest` as its records would.
struct FakeReceiver {
  // Context object for the delayed replies: when the fake is destroyed, Qt drops replies still
  // pending, whose lambdas would otherwise use a dead `this`.
  QObject context;
  int productId = 100;
  QStringList sent;
  QStringList requests;
  // Runs synchronously inside the window's request call, so checks made in it see the window in
  // mid-transfer. Left empty, the request is only recorded and nothing completes the transfer.
  std::function<void()> onRequest;

  // Replaces the hooks of the shared download link. The lambdas hold plain pointers to the port,
  // the timer and this fake, so all three must outlive every window that can still call through
  // the link.
  void install(comm::CommControl* port, QTimer* lines) {
    auto& l = exchange::downloadLink();
    l.garminPort = [port] { return port; };
    l.gpstimer = [lines] { return lines; };
    // Reports the packet as sent at once and answers 10 ms later from the event loop, so the
    // window has to keep processing events while it waits. The reply is the same whatever the
    // packet holds.
    l.GarminSendPacket = [this](const QString& p) {
      sent << p;
      QTimer::singleShot(10, &context, [this] { identify(); });
      return true;
    };
    // Builds one hook per kind of request. The text is kept as a bare pointer, which is sound
    // because the callers pass string literals.
    auto request = [this](const char* what) {
      return [this, what] {
        requests << QLatin1String(what);
        if (onRequest) onRequest();
      };
    };
    l.RequestWaypoints = request("waypoints");
    l.RequestProximityWaypoints = request("proximity");
    l.RequestRoutes = request("routes");
    l.RequestTracks = request("tracks");
  }
  // Settles the identification in three steps: the product id, the reply time-out, then the
  // pending protocols. With product id 0 none of them happens, and the window is left to its
  // time-out.
  void identify() {
    if (productId == 0) return;
    auto& l = exchange::downloadLink();
    l.setReceiverProductId(productId);
    // The product data handling stops the reply time-out.
    if (DownloadWindow* w = exchange::ActiveDownloadWindow()) w->Timer1()->stop();
    // Until this is cleared the window goes on waiting even though the product is known; the test
    // with a receiver that never settles leaves out just this step.
    l.setProtocolsPending(false);
  }
};

// Fixture in which port 1 is the slave end of a pseudo-terminal, so opening and closing the port
// is real, while packets and requests go through the hooks of the fake receiver and not over the
// line. Tests click OK and then check the recorded packets, the message sink and the database.
class DownloadTest : public ::testing::Test {
 protected:
  test::ExchangeDatabase db;
  test::PtyPair pty;
  comm::CommControl port;
  QTimer lines;
  FakeReceiver receiver;
  // Keys of the "Buoy" type and the "Received" group, compared later with the columns of the
  // stored waypoint.
  int32_t buoy = 0, received = 0;

  void SetUp() override {
    ASSERT_TRUE(pty.isOpen());
    comm::SetDevicePathForPort(1, pty.slavePath());
    shared().settings.PortNumber[0] = QStringLiteral("1");
    // Differs on purpose from the WGS 84 source datum, so a stored row shows whether the target
    // datum was used.
    shared().settings.ReceiverDatum = kEuropean1950;
    shared().transfer.TransferDevice = QStringLiteral("Garmin");
    buoy = db.addType(QStringLiteral("Buoy"));
    // Added after "Buoy" but sorted before it, so the first entry of the type list is not the
    // first one inserted.
    db.addType(QStringLiteral("Anchorage"));
    received = db.addGroup(QStringLiteral("Received"));
    receiver.install(&port, &lines);
  }
  // Some tests end with the port still open; it is closed here, before the members, the
  // pseudo-terminal among them, are destroyed.
  void TearDown() override { port.setPortOpen(false); }
  // The table's text, the port tried (the pty of port 1) and where each setting is made.
  QString notFound() const {
    return QStringLiteral("No Garmin found, or not GRMN/GRMN protocol selected\n\nPort tried: COM1 (") +
           pty.slavePath() +
           QStringLiteral(
               "), the first port of File \u25B8 Setup \u25B8 Communication...\nGRMN/GRMN is set on "
               "the receiver itself, in its own interface set-up.");
  }

  template <typename T>
  static T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // The click runs the window's whole wait for the identification, so on return the request has
  // been made, or the attempt has ended with a message or a closed window.
  static void clickOk(QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "c_ok"), Qt::LeftButton); }
  // Both conditions count: the button can be pressed again and the window no longer regards a
  // transfer as running.
  static bool idle(QWidget* w) {
    return child<QPushButton>(w, "c_ok")->isEnabled() && !static_cast<DownloadWindow*>(w)->busy();
  }
  QStringList messages() const {
    QStringList out;
    for (const auto& m : db.sink.messages) out << m.text;
    return out;
  }
};

TEST_F(DownloadTest, TextsFollowTheReceiverKindAtLoad) {
  shared().transfer.TransferDevice = QStringLiteral("Magellan");
  gpsdtrk tracks;
  EXPECT_EQ(tracks.windowTitle(), QStringLiteral("Download tracks - Magellan"));
  // Changing the kind while the window is open must leave its title alone; the text is made once,
  // at construction.
  shared().transfer.TransferDevice = QStringLiteral("Garmin");
  EXPECT_EQ(tracks.windowTitle(), QStringLiteral("Download tracks - Magellan"));
  EXPECT_EQ(child<QCheckBox>(&tracks, "CheckCombine")->text(), QStringLiteral("Import as 1 track"));
  EXPECT_EQ(child<QPushButton>(&tracks, "c_ok")->text(), QStringLiteral("Import"));
  EXPECT_EQ(child<QPushButton>(&tracks, "c_cancel")->text(), QStringLiteral("Close"));
  shared().transfer.TransferDevice.clear();
  gpsdwps waypoints;
  EXPECT_EQ(waypoints.windowTitle(), QStringLiteral("Download waypoints - "));
  EXPECT_EQ(child<QLabel>(&waypoints, "Label5")->text(), QStringLiteral("Select type"));
  gpsdrts routes;
  EXPECT_EQ(routes.windowTitle(), QStringLiteral("Download routes - "));
}

TEST_F(DownloadTest, OpeningChoosesInitialEntriesAndBlocksNmeaInput) {
  const int32_t routeType = db.addType(QStringLiteral("Route point"));
  // Differs from the wanted "Route points" only in the case of its first letter. The match is
  // exact, so the group box of the routes window stays at -1 instead of falling back to the first
  // entry.
  db.addGroup(QStringLiteral("route points"));  // not the exact text
  {
    gpsdwps w;
    EXPECT_EQ(child<QComboBox>(&w, "types")->currentText(), QStringLiteral("Anchorage"));  // sorted: first entry
    EXPECT_EQ(child<QComboBox>(&w, "group")->currentText(), QStringLiteral("Received"));
    EXPECT_EQ(child<QComboBox>(&w, "datum")->currentData().toInt(), kEuropean1950);
    EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("c_start")));
    EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("c_telephone")));
    // The datum box shows the receiver datum from the settings, while the source datum of the
    // transfer is set to WGS 84 by opening the window.
    EXPECT_EQ(shared().transfer.TransferSourceDatum, kWgs84);
  }
  // The window was destroyed at the end of the block, which must give the blocked menu items back.
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("c_start")));
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("c_telephone")));
  gpsdrts r;
  EXPECT_EQ(child<QComboBox>(&r, "types")->currentData().toInt(), routeType);
  EXPECT_EQ(child<QComboBox>(&r, "group")->currentIndex(), -1);
}

TEST_F(DownloadTest, SourceDatumIsTheLastRowBeginningWithWgs84) {
  struct Case {
    const char* extra;  // a further Datums row, or none
    bool dropWgs84;
    int32_t expected;  // -1: the previous value stays
  };
  // In the first case two rows begin with "WGS-84" and the later one, 900, wins. In the second
  // only "wgs-84 lower" (901) is left; the comparison is case-sensitive, so nothing matches and
  // the value 5 set beforehand stays.
  for (const Case& c : {Case{"WGS-84 (G1762)", false, 900}, Case{"wgs-84 lower", true, -1}}) {
    SCOPED_TRACE(c.extra);
    // Has to come before the insert: LIKE in SQLite ignores the case of ASCII letters and would
    // delete the lower-case row too. It also removes row 900 of the first case.
    if (c.dropWgs84) db.db->ExecuteNative(QStringLiteral("DELETE FROM Datums WHERE description LIKE 'WGS-84%'"));
    db.db->ExecuteNative(
        QStringLiteral("INSERT INTO Datums (datum, ellipse, description, x, y, z) VALUES (?1, 39, ?2, 0, 0, 0)"),
        {c.expected > 0 ? c.expected : 901, QString::fromLatin1(c.extra)});
    shared().transfer.TransferSourceDatum = 5;
    gpsdwps w;
    EXPECT_EQ(shared().transfer.TransferSourceDatum, c.expected > 0 ? c.expected : 5);
  }
}

TEST_F(DownloadTest, OkWithoutTypeOrGroupOpensNothing) {
  gpsdwps w;
  child<QComboBox>(&w, "types")->setCurrentIndex(-1);
  clickOk(&w);
  EXPECT_EQ(messages(), QStringList{QStringLiteral("No waypoint type selected")});
  // A valid type again, so that the next OK gets as far as the check of the group.
  child<QComboBox>(&w, "types")->setCurrentIndex(0);
  // Typed text is no choice.
  child<QComboBox>(&w, "group")->setEditText(QStringLiteral("Typed"));
  clickOk(&w);
  EXPECT_EQ(messages().last(), QStringLiteral("No waypoint group selected"));
  EXPECT_FALSE(port.PortOpen());
  EXPECT_TRUE(receiver.sent.isEmpty());
  EXPECT_TRUE(idle(&w));
}

TEST_F(DownloadTest, GarminWaypointDownloadStoresWithTheChoicesAndCompletes) {
  gpsdwps w;
  w.show();
  // Not the preselected "Anchorage", so the stored key proves that the user's choice was used.
  child<QComboBox>(&w, "types")->setCurrentIndex(child<QComboBox>(&w, "types")->findText(QStringLiteral("Buoy")));
  receiver.onRequest = [&] {
    // What the packet handling does with each record, then the transfer-complete packet.
    auto& t = shared().transfer;
    exchange::StoreWaypoint(52, 4, t.TransferSourceDatum, t.TransferTargetDatum, t.TransferType, t.TransferGroup,
                            QStringLiteral("WP1"), QString());
    EXPECT_TRUE(exchange::ActiveDownloadWindow()->busy());
    exchange::ActiveDownloadWindow()->LabelWP()->setText(QStringLiteral("1 waypoint"));
    exchange::ActiveDownloadWindow()->TransferComplete();
  };
  clickOk(&w);
  // Id 254, length 1 and one data byte 0. The routes window sends 254 and length 0 instead.
  EXPECT_EQ(receiver.sent, QStringList{QString(QChar(254)) + QChar(1) + QChar(0)});
  EXPECT_EQ(receiver.requests, QStringList{QStringLiteral("waypoints")});
  EXPECT_EQ(port.Settings(), QStringLiteral("9600,n,8,1"));
  // The transfer has ended: the port is given back once its last answer went out.
  EXPECT_TRUE(port.PortOpen());
  // The port is closed from the event loop some time after the click has returned, hence the wait.
  EXPECT_TRUE(test::waitUntil([&] { return !port.PortOpen(); }, 2000));
  const auto r = db.row(QStringLiteral("SELECT Type, \"Group\", Datum FROM Waypoints WHERE description = 'WP1'"));
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].toLong(), buoy);
  EXPECT_EQ(r[1].toLong(), received);
  EXPECT_EQ(r[2].toLong(), kEuropean1950);
  // Completion appends its text to what the label already shows, here the count set by the
  // callback.
  EXPECT_EQ(child<QLabel>(&w, "LabelWP")->text(), QStringLiteral("1 waypoint - Transfer completed"));
  EXPECT_TRUE(idle(&w));
  EXPECT_TRUE(child<QComboBox>(&w, "types")->isEnabled());
  EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(DownloadTest, ProximityAndRoutesSendTheirOwnRequests) {
  {
    gpsdwps w;
    // Selects the proximity request in place of the plain waypoint one, so it must be set before
    // OK.
    w.proximity = true;
    clickOk(&w);
    EXPECT_EQ(receiver.requests, QStringList{QStringLiteral("proximity")});
  }
  // Only the packets are cleared; the earlier "proximity" request stays in the list, which is why
  // the last entry is checked below.
  receiver.sent.clear();
  db.addType(QStringLiteral("Route point"));
  db.addGroup(QStringLiteral("Route points"));
  gpsdrts r;
  clickOk(&r);
  // The routes window asks for the product without a data byte.
  EXPECT_EQ(receiver.sent, QStringList{QString(QChar(254)) + QChar(0)});
  EXPECT_EQ(receiver.requests.last(), QStringLiteral("routes"));
}

TEST_F(DownloadTest, ReceiverSwitchedOffTimesOutAndASecondOkTriesAgain) {
  // The fake still records the packet but does not identify itself, so Timer1 runs out.
  receiver.productId = 0;
  gpsdtrk w;
  w.Timer1()->setInterval(50);
  clickOk(&w);  // returns once the time-out has ended the wait
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages().first(), notFound());
  EXPECT_FALSE(port.PortOpen());
  EXPECT_TRUE(idle(&w));
  EXPECT_TRUE(child<QLineEdit>(&w, "EditTrack")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&w, "ButtonEdit")->isEnabled());  // no tracks listed
  EXPECT_TRUE(receiver.requests.isEmpty());
  clickOk(&w);
  // One packet and one message per attempt: the first failure leaves nothing behind that blocks or
  // silences the second.
  EXPECT_EQ(receiver.sent.size(), 2);
  EXPECT_EQ(messages().size(), 2);
}

TEST_F(DownloadTest, ReceiverThatNeverSettlesItsCapabilitiesDoesNotHangTheWindow) {
  gpsdwps w;
  // Second limit on the wait, needed because the arriving product data stop Timer1; without it
  // nothing would end this wait.
  w.identifyLimitMs = 200;
  // Product data arrive (the time-out stops) but no protocol array follows.
  exchange::downloadLink().GarminSendPacket = [&](const QString&) {
    QTimer::singleShot(10, &receiver.context, [] {
      exchange::downloadLink().setReceiverProductId(100);
      exchange::ActiveDownloadWindow()->Timer1()->stop();
    });
    return true;
  };
  clickOk(&w);
  EXPECT_EQ(messages(), QStringList{notFound()});
  EXPECT_TRUE(receiver.requests.isEmpty());
  EXPECT_FALSE(port.PortOpen());
  EXPECT_TRUE(idle(&w));
}

TEST_F(DownloadTest, ClosingTheWindowEndsAWaitingTransfer) {
  receiver.productId = 0;
  gpsdwps w;
  w.show();
  // Fires inside the wait that the click below starts. The window lives on the stack, so it is
  // closed but not destroyed while its own code is still running.
  QTimer::singleShot(50, &receiver.context, [&] { w.close(); });
  clickOk(&w);  // returns although no reply came and the time-out has not fired
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(port.PortOpen());
  EXPECT_EQ(exchange::ActiveDownloadWindow(), nullptr);
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("c_start")));
  // Closing the window is the user's decision and brings up no time-out message.
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DownloadTest, ProductThatCannotReceiveGetsNoRequestWhateverTheKind) {
  // The refusal depends on the product id that came back, so the kind chosen in the menu makes no
  // difference.
  for (const char* device : {"Garmin", "Magellan"}) {
    SCOPED_TRACE(device);
    db.sink.clear();
    receiver.requests.clear();
    shared().transfer.TransferDevice = QLatin1String(device);
    receiver.productId = 156;
    gpsdwps w;
    clickOk(&w);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Brimwave Pro cannot receive data from the connected Garmin Device")});
    EXPECT_TRUE(receiver.requests.isEmpty());
    EXPECT_FALSE(port.PortOpen()) << "nothing more to do with the receiver";
    EXPECT_TRUE(child<QPushButton>(&w, "c_cancel")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(&w, "datum")->isEnabled());
  }
}

// A first port without a number is named with its box; the choices come back.
TEST_F(DownloadTest, BadPortSettingNamesTheBoxAndGivesTheChoicesBack) {
  shared().settings.PortNumber[0] = QStringLiteral("none");
  gpsdwps w;
  clickOk(&w);
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages().first().contains(QStringLiteral("Tab 1"))) << messages().first().toStdString();
  EXPECT_TRUE(messages().first().contains(QStringLiteral("\"Port\""))) << messages().first().toStdString();
  EXPECT_TRUE(receiver.sent.isEmpty());
  EXPECT_TRUE(idle(&w));
  for (const char* name : {"types", "group", "datum"}) EXPECT_TRUE(child<QComboBox>(&w, name)->isEnabled()) << name;
  gpsdtrk tracks;
  clickOk(&tracks);
  EXPECT_TRUE(child<QComboBox>(&tracks, "datum")->isEnabled());
  EXPECT_TRUE(child<QCheckBox>(&tracks, "CheckCombine")->isEnabled());
}

TEST_F(DownloadTest, MagellanRouteDownloadEndsAtTheSecondCompletion) {
  shared().transfer.TransferDevice = QStringLiteral("Magellan");
  db.addType(QStringLiteral("Route point"));
  db.addGroup(QStringLiteral("Route points"));
  gpsdrts w;
  // The first completion ends the waypoints and the second the routes. Between the two the window
  // must stay busy with OK disabled, or a new transfer could start halfway.
  receiver.onRequest = [&] {
    EXPECT_TRUE(lines.isActive());  // the line dispatcher runs during the transfer
    EXPECT_FALSE(w.ReceivedWPTS);
    w.TransferComplete();
    EXPECT_TRUE(w.ReceivedWPTS);
    EXPECT_FALSE(w.ReceivedRTE);
    EXPECT_TRUE(w.busy());
    EXPECT_FALSE(child<QPushButton>(&w, "c_ok")->isEnabled());
    w.TransferComplete();
  };
  clickOk(&w);
  EXPECT_EQ(receiver.sent, QStringList{QStringLiteral("$PMGNCMD,VERSION")});
  EXPECT_EQ(port.Settings(), QStringLiteral("4800,n,8,1"));
  EXPECT_TRUE(w.ReceivedRTE);
  EXPECT_TRUE(idle(&w));
  EXPECT_TRUE(child<QLabel>(&w, "LabelWP")->text().endsWith(QStringLiteral(" - Transfer completed")));
  w.close();
  EXPECT_FALSE(lines.isActive());
  EXPECT_FALSE(port.PortOpen());
}

TEST_F(DownloadTest, MagellanTrackDownloadShowsItsPointCount) {
  shared().transfer.TransferDevice = QStringLiteral("Magellan");
  gpsdtrk w;
  receiver.onRequest = [&] {
    EXPECT_TRUE(shared().transfer.RxNewTrack);
    auto& t = shared().transfer;
    for (int i = 0; i < 3; ++i) {
      t.RxLatitude = 50 + i * 0.01;
      t.RxLongitude = 3;
      exchange::StoreTrackPoint();
      // Left set, the flag would mark each point as the start of a track; cleared after the first,
      // the three points form the one track expected in the list.
      t.RxNewTrack = false;  // as the track sentence handler does
    }
    exchange::downloadLink().setMagellanTrackPointCount(3);
    exchange::CompleteReceivedObjects();  // as the end command does before the window is told
    w.TransferComplete();
  };
  clickOk(&w);
  EXPECT_EQ(child<QLabel>(&w, "LabelWP")->text(), QStringLiteral("3 Magellan trackpoints - Transfer completed"));
  auto* bar = child<QProgressBar>(&w, "ProgressBar1");
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(child<QListWidget>(&w, "ListTracks")->count(), 1);
  EXPECT_TRUE(child<QPushButton>(&w, "ButtonEdit")->isEnabled());
  EXPECT_EQ(db.count(QStringLiteral("SELECT count(*) FROM \"Track data\"")), 3);
  EXPECT_TRUE(messages().isEmpty());

  // Two lines of the next download fail their checksum: the points they carried are missing,
  // and the window and a message say so once the receiver has finished. Lines damaged in an
  // earlier transfer do not count.
  long& damaged = magellan::receiver().droppedLines;
  // The counter stands at 5 before OK and at 7 afterwards, yet only the 2 added during the
  // transfer may be reported.
  damaged += 5;
  // A copy, because the new callback calls the old one; calling `receiver.onRequest` from there
  // would call itself without end.
  const auto onRequest = receiver.onRequest;
  receiver.onRequest = [&] {
    damaged += 2;
    onRequest();
    EXPECT_TRUE(messages().isEmpty()) << "nothing is told while the transfer runs";
  };
  clickOk(&w);
  const QString told = QStringLiteral("2 damaged lines from the receiver were dropped");
  EXPECT_EQ(child<QLabel>(&w, "LabelWP")->text(),
            QStringLiteral("3 Magellan trackpoints - Transfer incomplete; ") + told);
  EXPECT_EQ(messages(), QStringList{told});
  // The counter belongs to a shared receiver object that outlives this test, so it is put back to
  // zero.
  damaged = 0;
}

TEST_F(DownloadTest, TrackDescriptionIsCleanedWhenTheFieldIsLeft) {
  gpsdtrk w;
  auto* edit = child<QLineEdit>(&w, "EditTrack");
  // QLineEdit cuts text to its maximum length on setText; raised to 100, it lets all 60 characters
  // through, so the cut to 50 is the work of the validation.
  edit->setMaxLength(100);
  struct Case {
    QString typed, kept;
  };
  // Covers the cut at 50 characters, the removal of quotes and outer blanks, and the default name
  // made from the receiver kind when nothing but blanks is left.
  for (const Case& c :
       {Case{QString(60, QLatin1Char('x')), QString(50, QLatin1Char('x'))},
        Case{QStringLiteral(" Bob's \"best\" run "), QStringLiteral("Bobs best run")},
        Case{QString(), QStringLiteral("Garmin Track")}, Case{QStringLiteral("   "), QStringLiteral("Garmin Track")}}) {
    edit->setText(c.typed);
    w.EditTrack_Validate();
    EXPECT_EQ(edit->text(), c.kept) << c.typed.toStdString();
  }
}

TEST_F(DownloadTest, EditRenamesOnlyTheSelectedTrack) {
  gpsdtrk w;
  db.db->ExecuteNative(QStringLiteral("INSERT INTO Tracks (track, description) VALUES (7, 'Old name')"));
  w.addReceivedTrack(QStringLiteral("Old name"), 7);
  auto* list = child<QListWidget>(&w, "ListTracks");
  auto* edit = child<QLineEdit>(&w, "EditTrack");
  edit->setText(QStringLiteral("New name"));
  // Without a selected row there is no track key to update, so the typed name must not reach the
  // database.
  w.ButtonEdit_Click();  // nothing selected
  EXPECT_EQ(db.row(QStringLiteral("SELECT description FROM Tracks"))[0].toString(), QStringLiteral("Old name"));
  list->setCurrentRow(0);
  EXPECT_EQ(edit->text(), QStringLiteral("Old name"));
  // Selecting the row has just overwritten the field with the track's own name, so the new one is
  // typed again.
  edit->setText(QStringLiteral("New name"));
  w.ButtonEdit_Click();
  EXPECT_EQ(db.row(QStringLiteral("SELECT description FROM Tracks"))[0].toString(), QStringLiteral("New name"));
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("New name"));
}

TEST(TransferCommands, OpenOnlyOverTheChartWindow) {
  ui::ScopedRecordingSink sink;
  // No fixture here, so the shared state is reset before and after the test.
  resetShared();
  QWidget chart, list;
  chart.setObjectName(QStringLiteral("gpschart"));
  list.setObjectName(QStringLiteral("gpswps"));
  int opened = 0;
  EXPECT_TRUE(exchange::RunTransferCommand(&chart, QStringLiteral("Garmin"), [&] { ++opened; }));
  EXPECT_EQ(shared().transfer.TransferDevice, QStringLiteral("Garmin"));
  EXPECT_FALSE(exchange::RunTransferCommand(&list, QStringLiteral("Magellan"), [&] { ++opened; }));
  EXPECT_EQ(sink.lastText(), QStringLiteral("Please close all open windows before using this function"));
  // A refused command must not change the receiver kind either, since the window that is open may
  // depend on it.
  EXPECT_EQ(shared().transfer.TransferDevice, QStringLiteral("Garmin"));
  EXPECT_TRUE(exchange::RunTransferCommand(nullptr, QStringLiteral("Magellan"), [&] { ++opened; }));
  // Two of the three calls opened something: over the chart and with no window at all.
  EXPECT_EQ(opened, 2);
  resetShared();
}

}  // namespace
}  // namespace bw
