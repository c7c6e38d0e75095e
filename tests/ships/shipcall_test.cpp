// Calling a ship by modem over a pseudo-terminal that plays the modem and the called
// ship: what is sent, CONNECT, BUSY, NO CARRIER, silence until each time-out, a reply in
// pieces, Cancel, and the reading of the position reply itself.
#include "ships/shipcall.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "app/housekeeping.h"
#include "commalocale.h"
#include "platform/comm/commcontrol.h"
#include "ships/gpscship.h"
#include "store/state.h"
#include "tests/navobjects/navdb.h"
#include "tests/platform/comm_pty.h"
#include "texts/ships_texts.h"

namespace bw::ships {
namespace {

TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

using Outcome = ShipCall::Outcome;

// ---------------------------------------------------------------- the reply

TEST(ShipReply, SixValuesOfSixDigitsAreReadAsTheAnsweringSideWritesThem) {
  // The answering side's own writer, so both ends of the line agree.
  const QString reply = ShipPositionReply(52.3f, 4.9f, 180.0f, 5.5f, 45.0f, 12.0f);
  ASSERT_EQ(reply, QStringLiteral("OUTPUT,052300,004900,180000,005500,045000,012000\r"));
  ShipReport r;
  ASSERT_EQ(ReadShipReply(QStringLiteral("ATDT123\r\nCONNECT 2400\r\n") + reply, r), ReplyState::Complete);
  EXPECT_DOUBLE_EQ(r.latitude, 52.3);
  EXPECT_DOUBLE_EQ(r.longitude, 4.9);
  EXPECT_DOUBLE_EQ(r.course, 180);
  EXPECT_DOUBLE_EQ(r.speed, 5.5);
  EXPECT_DOUBLE_EQ(r.windDirection, 45);
  EXPECT_DOUBLE_EQ(r.windSpeed, 12);
}

TEST(ShipReply, ASignedValueDoesNotShiftTheOthers) {
  // South and west come with a "-" in front: seven characters.
  ShipReport r;
  ASSERT_EQ(ReadShipReply(ShipPositionReply(-33.9f, -70.6f, 359.9f, 0.0f, 10.0f, 3.5f), r), ReplyState::Complete);
  EXPECT_DOUBLE_EQ(r.latitude, -33.9);
  EXPECT_DOUBLE_EQ(r.longitude, -70.6);
  EXPECT_DOUBLE_EQ(r.course, 359.9);
  EXPECT_DOUBLE_EQ(r.windSpeed, 3.5);
}

TEST(ShipReply, IncompleteAndMalformedReplies) {
  const QString full = QStringLiteral("OUTPUT,052300,004900,180000,005500,045000,012000\r");
  struct Case {
    QString text;
    ReplyState state;
  } cases[] = {
      {QString(), ReplyState::Incomplete},
      {QStringLiteral("BRIMWAVE\r"), ReplyState::Incomplete},
      {full.left(48), ReplyState::Incomplete},  // everything but the closing CR
      {full.left(30), ReplyState::Incomplete},
      {QStringLiteral("OUTPUT,1,2,3,4,5,6\r"), ReplyState::Incomplete},  // too short to be a reply yet
      {QStringLiteral("OUTPUT,052300,004900,180000,005500,045000\r") + QString(10, QLatin1Char('x')),
       ReplyState::Malformed},
      {QStringLiteral("OUTPUT,052300,0049x0,180000,005500,045000,012000\r"), ReplyState::Malformed},
      {QStringLiteral("OUTPUT,952300,004900,180000,005500,045000,012000\r"), ReplyState::Malformed},  // 952.3 N
      {QStringLiteral("OUTPUT,052300,004900,480000,005500,045000,012000\r"), ReplyState::Malformed},  // course 480
      {QStringLiteral("OUTPUT,052300,004900,180000,-05500,045000,012000\r"), ReplyState::Malformed},
  };
  for (const Case& c : cases) {
    ShipReport r;
    EXPECT_EQ(ReadShipReply(c.text, r), c.state) << c.text.toStdString();
  }
}

TEST(ShipReply, TheFirstOutputCounts) {
  ShipReport r;
  const QString text = ShipPositionReply(52.3f, 4.9f, 180, 5.5f, 45, 12) + ShipPositionReply(10, 10, 10, 10, 10, 10);
  ASSERT_EQ(ReadShipReply(text, r), ReplyState::Complete);
  EXPECT_DOUBLE_EQ(r.latitude, 52.3);
}

TEST(ShipReply, OnlyDialCharactersReachTheDialCommand) {
  for (const char* ok : {"0123", " 0031 20 555 12 34 ", "+31-20-5551234", "9,0123", "*31#", "P0123"})
    EXPECT_TRUE(IsDialableNumber(QLatin1String(ok))) << ok;
  for (const char* bad : {"", "   ", "0123;ATH", "0123\rATZ", "0123\nATZ", "AT&F", "0123 X"})
    EXPECT_FALSE(IsDialableNumber(QLatin1String(bad))) << bad;
}

// ---------------------------------------------------------------- calls over a pty

// Plays the modem and the ship behind it: answers the dial command with `dialReply`; once
// connected, answers the first keyword with `reply`, and `later` after `laterMs`.
class FakeModem {
 public:
  explicit FakeModem(test::PtyPair& pty) : pty_(pty) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
  }
  QByteArray dialReply;           // to the first dial command
  QList<QByteArray> dialReplies;  // or one to each
  QByteArray reply;
  QByteArray later;
  int laterMs = 200;
  QByteArray received;

 private:
  void poll() {
    received += pty_.readFor(1);
    // Each dial command gets the next of the dial replies.
    const qsizetype dial = received.indexOf("ATDT", scanned_);
    if (dial >= 0 && received.indexOf('\r', dial) > dial) {
      scanned_ = received.indexOf('\r', dial) + 1;
      const QByteArray answer =
          dialReplies.isEmpty() ? (dials_ == 0 ? dialReply : QByteArray()) : dialReplies.value(dials_);
      ++dials_;
      keyword_ = false;
      if (!answer.isEmpty()) pty_.write(answer);
    }
    if (dials_ > 0 && !keyword_ && received.indexOf("BRIMWAVE\r", scanned_) >= 0) {
      keyword_ = true;
      if (!reply.isEmpty()) pty_.write(reply);
      if (!later.isEmpty()) QTimer::singleShot(laterMs, &timer_, [this] { pty_.write(later); });
    }
  }
  test::PtyPair& pty_;
  QTimer timer_;
  qsizetype scanned_ = 0;
  int dials_ = 0;
  bool keyword_ = false;
};

// A call's budget for each wait. Calls that end on what the modem says get one they never
// reach, so a loaded machine cannot turn their outcome into a time-out; a time-out with
// nothing before it can be short; one that follows the modem's answers must leave them
// time to arrive first.
constexpr int kNeverReachedMs = 30000;
constexpr int kNothingBeforeMs = 300;
constexpr int kAfterAnswersMs = 3000;

class ShipCallTest : public ::testing::Test {
 protected:
  ShipCallTest() {
    comm::SetDevicePathForPort(2, pty.slavePath());
    auto& s = shared().settings;
    s.ShipsPort = QStringLiteral("2");
    s.ShipsBaudrate = QStringLiteral("4800");
    s.ShipsParity = QStringLiteral("N");
    s.ShipsBits = QStringLiteral("8");
    s.ShipsParitybits = QStringLiteral("1");
    s.ShipsHandshake = 0;
    d.db->ExecuteNative(
        QStringLiteral("INSERT INTO Ships (name, telephone, latitude, longitude, course, speed, [wind direction], "
                       "[wind speed]) VALUES ('Albatros', '0123', 1, 2, 3, 4, 5, 6), ('Zeemeeuw', '0456', 1, 2, 3, "
                       "4, 5, 6)"));
    // The main window's timer moves what the modem says into the received text.
    Housekeeping::Hooks hooks;
    hooks.modemPort = [this] { return &port; };
    housekeeping = std::make_unique<Housekeeping>(hooks);
    reader.setInterval(50);
    QObject::connect(&reader, &QTimer::timeout, [this] { housekeeping->readModem(); });
    reader.start();
  }

  Outcome call(const QString& name = QStringLiteral("Albatros"), const QString& number = QStringLiteral("0123"),
               int waitMs = kNeverReachedMs) {
    CallTarget target{name, number};
    gpscall dialog(target);
    return dialog.Load(port, waitMs);
  }
  // The ship's stored values: latitude, longitude, course, speed, wind direction, wind speed.
  QList<double> stored(const char* name = "Albatros") {
    QList<double> out;
    for (const jet::Value& v :
         d.row(QStringLiteral("SELECT latitude, longitude, course, speed, [wind direction], [wind speed] FROM Ships "
                              "WHERE name = '%1'")
                   .arg(QLatin1String(name))))
      out << v.toDouble();
    return out;
  }
  QList<double> untouched() { return {1, 2, 3, 4, 5, 6}; }

  test::NavDatabase d;
  test::PtyPair pty;
  comm::CommControl port;
  FakeModem modem{pty};
  std::unique_ptr<Housekeeping> housekeeping;
  QTimer reader;
};

TEST_F(ShipCallTest, AConnectedShipsReplyIsStoredWithTheTimeOfTheCall) {
  modem.dialReply = "ATDT0123\r\r\nCONNECT 2400\r\n";
  modem.reply = ShipPositionReply(52.3f, 4.9f, 180.0f, 5.5f, 45.0f, 12.0f).toLatin1();
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  EXPECT_EQ(call(), Outcome::Done);
  const QList<double> v = stored();
  ASSERT_EQ(v.size(), 6);
  EXPECT_NEAR(v[0], 52.3, 1e-5);
  EXPECT_NEAR(v[1], 4.9, 1e-5);
  EXPECT_NEAR(v[2], 180, 1e-5);
  EXPECT_NEAR(v[3], 5.5, 1e-5);
  EXPECT_NEAR(v[4], 45, 1e-5);
  EXPECT_NEAR(v[5], 12, 1e-5);
  const QDateTime updated =
      d.row(QStringLiteral("SELECT [Last updated] FROM Ships WHERE name = 'Albatros'")).first().toDateTime();
  EXPECT_GE(updated, before);
  EXPECT_EQ(stored("Zeemeeuw"), untouched());
  EXPECT_TRUE(shared().chart.RequestPlotShips);
  EXPECT_FALSE(port.PortOpen());
  EXPECT_TRUE(d.sink.messages.empty());
  // The closed port was opened with the modem settings and set to answer, then dialled.
  EXPECT_TRUE(modem.received.startsWith("Ats0=1\rATDT0123\r")) << modem.received.toStdString();
  EXPECT_TRUE(modem.received.contains("BRIMWAVE\r"));
}

TEST_F(ShipCallTest, AReplyInTwoPiecesIsStoredOnceWhole) {
  modem.dialReply = "CONNECT\r\n";
  const QByteArray whole = ShipPositionReply(-33.9f, -70.6f, 12.5f, 6.0f, 270.0f, 20.0f).toLatin1();
  modem.reply = whole.left(30);
  modem.later = whole.mid(30);
  modem.laterMs = 300;
  EXPECT_EQ(call(), Outcome::Done);
  const QList<double> v = stored();
  ASSERT_EQ(v.size(), 6);
  EXPECT_NEAR(v[0], -33.9, 1e-5);
  EXPECT_NEAR(v[1], -70.6, 1e-5);
  EXPECT_NEAR(v[4], 270, 1e-5);
}

TEST_F(ShipCallTest, FailuresEndTheCallWithTheirMessageAndLeaveTheShipAlone) {
  const QByteArray replyStart = ShipPositionReply(52.3f, 4.9f, 180, 5.5f, 45, 12).toLatin1().left(48);
  struct Case {
    const char* what;
    QByteArray dialReply, reply, later;
    Outcome outcome;
    QString message;
    int waitMs = kNeverReachedMs;
  };
  const auto& t = shared().texts;
  const Case cases[] = {
      {"busy", "BUSY\r\n", {}, {}, Outcome::Busy, t.MsgLineBusyTryAgain},
      {"busy and connect", "CONNECT\r\nBUSY\r\n", {}, {}, Outcome::Busy, t.MsgLineBusyTryAgain},
      {"silence", {}, {}, {}, Outcome::TimedOutCalling, t.MsgTimedOutWhileCallingTry, kNothingBeforeMs},
      {"no carrier while dialling",
       "NO CARRIER\r\n",
       {},
       {},
       Outcome::TimedOutCalling,
       t.MsgTimedOutWhileCallingTry,
       kNothingBeforeMs},
      {"lower case", "connect\r\n", {}, {}, Outcome::TimedOutCalling, t.MsgTimedOutWhileCallingTry, kNothingBeforeMs},
      {"no answer", "CONNECT\r\n", {}, {}, Outcome::TimedOutWaiting, t.MsgTimedOutWhileWaitingFor, kAfterAnswersMs},
      {"hung up",
       "CONNECT\r\n",
       "\r\nNO CARRIER\r\n",
       {},
       Outcome::LostCarrierWaiting,
       t.MsgLostCarrierWhileWaitingFor},
      {"reply cut short",
       "CONNECT\r\n",
       replyStart,
       {},
       Outcome::TimedOutReceiving,
       t.MsgTimedOutWhileReceivingTry,
       kAfterAnswersMs},
      {"hung up in the reply", "CONNECT\r\n", replyStart.left(20), "\r\nNO CARRIER\r\n", Outcome::LostCarrierReceiving,
       t.MsgLostCarrierWhileReceiving},
      {"garbled reply",
       "CONNECT\r\n",
       "OUTPUT,05x300,004900,180000,005500,045000,012000\r",
       {},
       Outcome::BadReply,
       shipstexts::ReplyNotReadable(QStringLiteral("Albatros"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PtyPair line;
    comm::SetDevicePathForPort(2, line.slavePath());
    FakeModem m(line);
    m.dialReply = c.dialReply;
    m.reply = c.reply;
    m.later = c.later;
    m.laterMs = 100;
    d.sink.messages.clear();
    shared().mainwin.ModemText.clear();
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(call(QStringLiteral("Albatros"), QStringLiteral("0123"), c.waitMs), c.outcome);
    // A time-out comes when its budget is spent, not before.
    if (c.waitMs != kNeverReachedMs) EXPECT_GE(took.elapsed(), c.waitMs);
    ASSERT_EQ(d.sink.messages.size(), 1u);
    EXPECT_EQ(d.sink.messages[0].text, c.message);
    EXPECT_EQ(d.sink.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(stored(), untouched());
    EXPECT_FALSE(port.PortOpen());
  }
}

// A window the user opens during a wait (an alarm's box, a key's window) runs its loop
// inside the wait's yield. The modem's answer arrives while it stands, but the time limit
// passes too: the call ends with the time-out of that wait, never as a success, and leaves
// the ship as it was.
TEST_F(ShipCallTest, AWaitWhoseLimitPassesWhileAWindowStandsEndsWithItsTimeOut) {
  struct Case {
    const char* what;
    const char* openWhen;  // opened once the modem has been sent this ("" at the first yield)
    const char* answer;    // what the ship's side sends while it stands
    Outcome outcome;
    QString message;
  };
  const auto& t = shared().texts;
  const Case cases[] = {
      {"dialling", "", "CONNECT", Outcome::TimedOutCalling, t.MsgTimedOutWhileCallingTry},
      {"waiting for the reply", "BRIMWAVE", "OUTPUT", Outcome::TimedOutWaiting, t.MsgTimedOutWhileWaitingFor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PtyPair line;
    comm::SetDevicePathForPort(2, line.slavePath());
    FakeModem m(line);
    m.dialReply = "CONNECT\r\n";
    m.later = ShipPositionReply(52.3f, 4.9f, 180, 5.5f, 45, 12).toLatin1();
    m.laterMs = 1000;
    d.sink.messages.clear();
    shared().mainwin.ModemText.clear();
    bool opened = false;
    bool answeredWhileStanding = false;
    QTimer opener;
    opener.setInterval(5);
    QObject::connect(&opener, &QTimer::timeout, [&] {
      if (opened || !m.received.contains(c.openWhen)) return;
      opened = true;
      opener.stop();
      QDialog window;
      QTimer::singleShot(kAfterAnswersMs + 700, &window, &QDialog::reject);
      window.exec();
      // The modem and the ship went on answering meanwhile.
      answeredWhileStanding = shared().mainwin.ModemText.contains(QLatin1String(c.answer));
    });
    opener.start();
    EXPECT_EQ(call(QStringLiteral("Albatros"), QStringLiteral("0123"), kAfterAnswersMs), c.outcome);
    EXPECT_TRUE(opened);
    if (c.outcome == Outcome::TimedOutWaiting) EXPECT_TRUE(answeredWhileStanding);
    ASSERT_EQ(d.sink.messages.size(), 1u);
    EXPECT_EQ(d.sink.messages[0].text, c.message);
    EXPECT_EQ(stored(), untouched());
    EXPECT_FALSE(port.PortOpen());
  }
}

TEST_F(ShipCallTest, APortThatCannotOpenMeansNoModem) {
  comm::SetDevicePathForPort(2, QStringLiteral("/dev/nonexistent-modem"));
  EXPECT_EQ(call(), Outcome::NoModemConnected);
  ASSERT_EQ(d.sink.messages.size(), 1u);
  EXPECT_EQ(d.sink.messages[0].text, shared().texts.MsgNoModemConnected);
  EXPECT_FALSE(port.PortOpen());
}

TEST_F(ShipCallTest, AnOpenPortIsUsedAsItIsAndClosedAfterwards) {
  port.setCommPort(2);
  port.setSettings(QStringLiteral("9600,N,8,1"));
  ASSERT_TRUE(port.setPortOpen(true));
  modem.dialReply = "CONNECT\r\n";
  modem.reply = ShipPositionReply(1, 2, 3, 4, 5, 6).toLatin1();
  EXPECT_EQ(call(), Outcome::Done);
  EXPECT_FALSE(modem.received.contains("Ats0=1"));
  EXPECT_TRUE(modem.received.startsWith("ATDT0123\r"));
  EXPECT_EQ(port.Settings(), QStringLiteral("9600,N,8,1"));
  EXPECT_FALSE(port.PortOpen());
}

TEST_F(ShipCallTest, ANumberThatIsNoNumberIsNeverDialled) {
  EXPECT_EQ(call(QStringLiteral("Albatros"), QStringLiteral("0123;ATH")), Outcome::NoNumber);
  EXPECT_EQ(call(QStringLiteral("Albatros"), QString()), Outcome::NoNumber);
  EXPECT_TRUE(modem.received.isEmpty());
  EXPECT_EQ(d.sink.messages.size(), 2u);
}

TEST_F(ShipCallTest, ACarrierDetectLineThatDropsEndsTheCall) {
  modem.dialReply = "CONNECT\r\n";
  QStringList shown;
  ShipCall call(
      port,
      {[] { QTest::qWait(5); }, [] { return false; }, [&](const QString& s) { shown << s; }, {}, [] { return false; }});
  call.setWaitMs(kNeverReachedMs);
  EXPECT_EQ(call.calling({QStringLiteral("Albatros"), QStringLiteral("0123")}), Outcome::LostCarrierWaiting);
  EXPECT_EQ(d.sink.lastText(), shared().texts.MsgLostCarrierWhileWaitingFor);
  const auto& t = shared().texts;
  EXPECT_EQ(shown, (QStringList{t.MsgOpeningComPort, t.MsgDialingTheModem, t.MsgWaitingForConnect,
                                t.MsgConnectingTo + QStringLiteral("Albatros")}));
  port.setPortOpen(false);
}

TEST_F(ShipCallTest, CancelWhileWaitingEndsSilently) {
  modem.dialReply = "CONNECT\r\n";
  CallTarget target{QStringLiteral("Albatros"), QStringLiteral("0123")};
  gpscall dialog(target);
  // Cancel once the keyword is going out.
  QTimer cancel;
  cancel.setInterval(10);
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    if (modem.received.contains("BRIMWAVE")) dialog.Command1_Click();
  });
  cancel.start();
  EXPECT_EQ(dialog.Load(port, kNeverReachedMs), Outcome::Cancelled);
  EXPECT_TRUE(d.sink.messages.empty());
  EXPECT_EQ(stored(), untouched());
  EXPECT_FALSE(port.PortOpen());
}

TEST_F(ShipCallTest, EveryChosenShipIsCalledInTurnEvenAfterAFailure) {
  // Albatros's line is busy, Zeemeeuw answers: both are called, in alphabetical order.
  gpscship w;
  w.modemPort = [this] { return &port; };
  w.callWaitMs = kNeverReachedMs;
  modem.dialReplies = {QByteArray("BUSY\r\n"), QByteArray("CONNECT\r\n")};
  modem.reply = ShipPositionReply(10, 20, 30, 4, 50, 6).toLatin1();
  ASSERT_EQ(w.List1()->count(), 2);
  w.Command5_Click();
  EXPECT_EQ(d.sink.lastText(), shared().texts.MsgNoRecordSelected);
  d.sink.messages.clear();
  for (int i = w.List1()->count() - 1; i >= 0; --i) w.List1()->item(i)->setSelected(true);
  w.Command5_Click();
  ASSERT_EQ(w.outcomes.size(), 2u);
  EXPECT_EQ(w.outcomes[0], Outcome::Busy);
  EXPECT_EQ(w.outcomes[1], Outcome::Done);
  const qsizetype first = modem.received.indexOf("ATDT0123\r"), second = modem.received.indexOf("ATDT0456\r");
  EXPECT_TRUE(first >= 0 && second > first) << modem.received.toStdString();
  EXPECT_EQ(stored(), untouched());
  EXPECT_EQ(stored("Zeemeeuw"), (QList<double>{10, 20, 30, 4, 50, 6}));
  EXPECT_TRUE(w.List1()->selectedItems().isEmpty());
}

}  // namespace
}  // namespace bw::ships
