// The telephone link over a pseudo-terminal that plays the modem: what is sent to dial,
// CONNECT, BUSY, silence until the time-out, a port that cannot open, and stopping.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "app/navigationlog.h"
#include "nmea/telephone.h"
#include "nmeatestsupport.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "testsupport.h"

namespace bw::nmea {
namespace {

// Reads what the program sends and, once a dial command ends with CR, answers `reply`
// (nothing at all for silence). Stays on the event loop the link yields to.
class ModemPlayer {
 public:
  explicit ModemPlayer(test::PtyPair& pty) : pty_(pty) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
  }
  QByteArray reply;
  QByteArray received;

 private:
  void poll() {
    received += pty_.readFor(1);
    const qsizetype dial = received.indexOf("ATD");
    if (!answered_ && dial >= 0 && received.indexOf('\r', dial) > dial) {
      answered_ = true;
      if (!reply.isEmpty()) pty_.write(reply);
    }
  }
  test::PtyPair& pty_;
  QTimer timer_;
  bool answered_ = false;
};

class TelephoneLinkTest : public ::testing::Test {
 protected:
  TelephoneLinkTest() {
    comm::SetDevicePathForPort(1, pty.slavePath());
    shared().mainwin.CommOn = false;
    db = jet::Database::Create(dir.filePath(QStringLiteral("t.mdb")));
    db->ExecuteNative(
        QStringLiteral("CREATE TABLE Telephone (Nr INTEGER PRIMARY KEY, Name TEXT, Telephone TEXT, [Dial string] TEXT, "
                       "[Init string] TEXT)"));
    db->ExecuteNative(
        QStringLiteral("INSERT INTO Telephone VALUES (1, 'Base', '0123', NULL, NULL), "
                       "(2, 'Harbour', ' 555 ', 'ATDP', 'AT&F'), (3, 'Quiet', '99', '  ', '  ')"));
    shared().db.TelephoneRs =
        std::shared_ptr<jet::Recordset>(db->OpenRecordset(QStringLiteral("SELECT * FROM Telephone ORDER BY Name")));
    link.setPicker([this] { pick(); });
    // Calls that end on what the modem says never reach this, however loaded the machine.
    link.setCallTimeout(kNeverReachedMs);
  }
  static constexpr int kNeverReachedMs = 30000;
  // A time-out with nothing before it: its outcome cannot depend on the machine's load.
  static constexpr int kNothingBeforeMs = 400;
  ~TelephoneLinkTest() override { shared().db.TelephoneRs.reset(); }

  // What the picker does on Ok: the entry's name and number, the recordset on its row.
  void pick() {
    if (choice.isEmpty()) return;
    jet::Recordset& rs = *shared().db.TelephoneRs;
    rs.FindFirst(QStringLiteral("Name = \"%1\"").arg(choice));
    shared().nav.CallName = rs.Field(QStringLiteral("name")).toString();
    shared().nav.CallTelephone = rs.Field(QStringLiteral("telephone")).toString();
  }
  bool inputMenusEnabled() const {
    for (const char* item : {"t_input", "c_start", "c_telephone", "t_simulate"})
      if (!shared().mainwin.menuEnabled(QLatin1String(item))) return false;
    return true;
  }

  test::ScopedHome home;
  test::FreshNmeaState fresh_;
  ui::ScopedRecordingSink messages;
  test::PtyPair pty;
  QTemporaryDir dir;
  std::shared_ptr<jet::Database> db;
  NmeaInput input;
  TelephoneLink link{&input};
  QString choice = QStringLiteral("Base");
};

TEST_F(TelephoneLinkTest, ConnectStartsTheInputUnderTheEntrysName) {
  ModemPlayer modem(pty);
  modem.reply = "\r\nCONNECT 4800\r\n";
  ASSERT_EQ(link.c_telephone_Click(), TelephoneLink::Outcome::Connected) << messages.lastText().toStdString();
  EXPECT_TRUE(messages.messages.empty());
  // No init string and no dial string: "ATDT" and the number.
  EXPECT_EQ(modem.received, QByteArray("ATDT0123\r"));
  EXPECT_EQ(shared().mainwin.InputLabel, QStringLiteral("Base"));
  EXPECT_TRUE(shared().mainwin.CommOn);
  EXPECT_TRUE(input.rectimer()->isActive());
  EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("c_stop")));
  EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("t_simulate")));

  // The remote receiver's sentences: the first fix labels the input "Gps " and the name.
  pty.write(
      "$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4B\r\n"
      "$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1F\r\n");
  ASSERT_TRUE(test::waitUntil([] { return shared().nav.SentenceCount[SlotGGA] == 1; }));
  EXPECT_EQ(shared().mainwin.InputLabel, QStringLiteral("Gps Base"));
  EXPECT_NEAR(Measured(shared().nav).CurrentLat, 52 + 51.0094 / 60, 1e-5);

  // Stopping ends the call; the entry's name goes with it.
  input.StopCommunication();
  EXPECT_FALSE(input.Comm1(0)->PortOpen());
  EXPECT_TRUE(shared().nav.CallName.isEmpty());
  EXPECT_TRUE(inputMenusEnabled());
}

TEST_F(TelephoneLinkTest, InitAndDialStringsOfTheEntry) {
  struct Case {
    const char* entry;
    QByteArray sent;
  } cases[] = {
      {"Harbour", "AT&F\r\nATDP555\r"},  // init with CR LF first; the number trimmed
      {"Quiet", "ATDT99\r"},             // blank strings count as none
  };
  for (const Case& c : cases) {
    ModemPlayer modem(pty);
    modem.reply = "CONNECT\r\n";
    choice = QLatin1String(c.entry);
    ASSERT_EQ(link.c_telephone_Click(), TelephoneLink::Outcome::Connected) << c.entry;
    EXPECT_EQ(modem.received, c.sent) << c.entry;
    input.StopCommunication();
  }
}

TEST_F(TelephoneLinkTest, FailedCallsSayWhyAndGiveTheInputBack) {
  struct Case {
    QByteArray reply;
    TelephoneLink::Outcome outcome;
    const char* message;
    int timeoutMs = kNeverReachedMs;
  } cases[] = {
      {"BUSY\r\n", TelephoneLink::Outcome::Busy, "Line busy, try again"},
      // Busy is looked for first.
      {"CONNECT\r\nBUSY\r\n", TelephoneLink::Outcome::Busy, "Line busy, try again"},
      {"NO CARRIER\r\n", TelephoneLink::Outcome::TimedOut, "Timed out while calling, try again", kNothingBeforeMs},
      {"", TelephoneLink::Outcome::TimedOut, "Timed out while calling, try again", kNothingBeforeMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.constData());
    messages.clear();
    link.setCallTimeout(c.timeoutMs);
    ModemPlayer modem(pty);
    modem.reply = c.reply;
    EXPECT_EQ(link.c_telephone_Click(), c.outcome);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.lastText(), QLatin1String(c.message));
    EXPECT_EQ(messages.messages.back().icon, ui::Icon::Information);
    EXPECT_FALSE(input.Comm1(0)->PortOpen());
    EXPECT_FALSE(shared().mainwin.CommOn);
    EXPECT_FALSE(input.rectimer()->isActive());
    EXPECT_TRUE(shared().nav.CallName.isEmpty());
    EXPECT_TRUE(shared().nav.CallTelephone.isEmpty());
    EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("c_stop")));
    EXPECT_TRUE(inputMenusEnabled());
  }
}

// A window opened during the dialling wait (an alarm's box, a key's window) runs its loop
// inside the wait. The modem connects while it stands, but the time limit passes too: the
// call ends with its time-out message, not as connected, and gives the input back.
TEST_F(TelephoneLinkTest, ALimitThatPassesWhileAWindowStandsEndsWithTheTimeOut) {
  constexpr int kLimitMs = 1000;
  link.setCallTimeout(kLimitMs);
  ModemPlayer modem(pty);
  modem.reply = "CONNECT\r\n";
  bool stood = false;
  QTimer::singleShot(0, [&] {
    QDialog window;
    QTimer::singleShot(kLimitMs + 700, &window, &QDialog::reject);
    window.exec();
    stood = true;
  });
  EXPECT_EQ(link.c_telephone_Click(), TelephoneLink::Outcome::TimedOut);
  EXPECT_TRUE(stood);
  EXPECT_TRUE(modem.received.startsWith("ATDT0123\r"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.lastText(), QLatin1String("Timed out while calling, try again"));
  EXPECT_FALSE(input.Comm1(0)->PortOpen());
  EXPECT_FALSE(shared().mainwin.CommOn);
  EXPECT_FALSE(input.rectimer()->isActive());
  EXPECT_TRUE(inputMenusEnabled());
}

TEST_F(TelephoneLinkTest, CancelInThePickerChangesNothing) {
  choice.clear();
  shared().mainwin.menu(QStringLiteral("c_stop")).enabled = false;
  EXPECT_EQ(link.c_telephone_Click(), TelephoneLink::Outcome::NotChosen);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_FALSE(shared().mainwin.CommOn);
  EXPECT_FALSE(input.Comm1(0)->PortOpen());
  EXPECT_TRUE(inputMenusEnabled());
  EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("c_stop")));
}

TEST_F(TelephoneLinkTest, APortThatCannotOpenAsksForTheSetup) {
  comm::SetDevicePathForPort(1, QStringLiteral("/dev/no-such-modem"));
  EXPECT_EQ(link.c_telephone_Click(), TelephoneLink::Outcome::PortFailed);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Comm settings not correct, please run setup")));
  EXPECT_EQ(messages.messages.back().icon, ui::Icon::Stop);
  EXPECT_FALSE(shared().mainwin.CommOn);
  EXPECT_TRUE(inputMenusEnabled());
}

TEST_F(TelephoneLinkTest, StopWhileDiallingEndsTheWaitAtOnce) {
  link.setCallTimeout(TelephoneLink::kCallTimeoutMs);
  ModemPlayer modem(pty);  // a modem that never answers
  QTimer::singleShot(100, [this] { input.StopCommunication(); });
  EXPECT_EQ(link.c_telephone_Click(), TelephoneLink::Outcome::Stopped);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_FALSE(link.dialling());
  EXPECT_TRUE(inputMenusEnabled());
}

// Once a call is stopped its name goes with it: a test file replayed at once (well within
// the watchdog's ten seconds) labels the input "Test", and Log > Start log types its row
// so, not with the yacht's name.
TEST_F(TelephoneLinkTest, AfterACallLocalInputLabelsItself) {
  auto mainDb = jet::Database::Create(dir.filePath(QStringLiteral("gps.mdb")));
  database::CreateMainSchema(*mainDb);
  shared().db.MainDb = mainDb;
  struct CloseMain {
    std::shared_ptr<jet::Database> db;
    ~CloseMain() {
      shared().db.MainDb.reset();
      db->Close();
    }
  } closeMain{mainDb};
  const QString replay = dir.filePath(QStringLiteral("local.TST"));
  {
    QFile f(replay);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4B\r\n"
        "$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1F\r\n"
        "$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4B\r\n");
  }
  ModemPlayer modem(pty);
  modem.reply = "\r\nCONNECT 4800\r\n";
  ASSERT_EQ(link.c_telephone_Click(), TelephoneLink::Outcome::Connected);
  pty.write(
      "$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4B\r\n"
      "$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1F\r\n");
  ASSERT_TRUE(test::waitUntil([] { return shared().nav.SentenceCount[SlotGGA] == 1; }));
  ASSERT_EQ(shared().mainwin.InputLabel, QStringLiteral("Gps Base"));
  input.StopCommunication();
  EXPECT_TRUE(shared().nav.CallName.isEmpty());
  EXPECT_TRUE(shared().mainwin.InputLabel.isEmpty());
  EXPECT_TRUE(inputMenusEnabled());

  shared().settings.TestInterval = 2;  // slow enough to look while it runs
  ASSERT_TRUE(input.OpenTestInput(replay));
  ASSERT_TRUE(test::waitUntil([] { return shared().nav.SentenceCount[SlotGGA] > 0; }));
  EXPECT_EQ(shared().mainwin.InputLabel, QStringLiteral("Test"));
  RaiseStartLoggingRow();
  WritePendingLogEntry();
  EXPECT_FALSE(shared().mainwin.LogQueue.pending());
  input.StopTestInput();
  const auto types = mainDb->QueryNative(QStringLiteral(
      "SELECT t.description FROM Log l JOIN \"Log entry types\" t ON t.\"Entry type\" = l.\"Entry type\""));
  ASSERT_EQ(types.size(), 1);
  EXPECT_EQ(types.first().first().toString(), QStringLiteral("Test"));
}

}  // namespace
}  // namespace bw::nmea
