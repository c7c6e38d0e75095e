/*
 * Calls another ship by modem, reads the position it sends back and stores it in table Ships.
 * ShipCall::calling runs the dialogue as a series of polling loops; each pass yields through the
 * hooks, then tests the shared ModemText for the modem's words or the reply. ReadShipReply judges
 * that text anew on each pass until it is complete or malformed, and StoreShipReport writes the
 * values. The steps depend on their order: the number is checked before the port is opened, and
 * ModemText is emptied before dialling.
 */
#include "ships/shipcall.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <cmath>
#include <cstring>

#include "platform/comm/commcontrol.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/comm_texts.h"
#include "texts/commontexts.h"
#include "texts/ships_texts.h"

namespace bw::ships {

namespace {

const QString kOutput = QStringLiteral("OUTPUT");

// One value of a reply: an optional "-" and digits, nothing else.
std::optional<double> replyValue(const QString& field) {
  if (field.isEmpty() || field.size() > 12) return std::nullopt;
  for (int i = 0; i < field.size(); ++i) {
    const QChar c = field[i];
    // isDigit also accepts digits of other scripts, hence the limit to ASCII; a minus may stand
    // only in first place.
    if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-'))) return std::nullopt;
  }
  // Values travel as thousandths: "052300" gives 52.3 and "-004900" gives -4.9.
  const double v = Val(field) / 1000.0;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

bool inRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

}  // namespace

ReplyState ReadShipReply(const QString& modemInput, ShipReport& out) {
  const qsizetype p = modemInput.indexOf(kOutput);
  if (p < 0) return ReplyState::Incomplete;
  // Searched from the keyword on, so line ends of earlier modem messages do not count.
  const qsizetype cr = modemInput.indexOf(QLatin1Char('\r'), p);
  // "OUTPUT" is 6 characters, six times a comma and six digits is 42, and the CR makes 49. The
  // count runs to the end of the received text, so a shorter line stays Incomplete until enough
  // has come in.
  if (cr < 0 || modemInput.size() - p < kReplyLength) return ReplyState::Incomplete;
  const QStringList fields = modemInput.mid(p, cr - p).split(QLatin1Char(','));
  // The whole first field is compared, so a word that merely begins with "OUTPUT" is refused.
  if (fields.size() != 7 || fields[0] != kOutput) return ReplyState::Malformed;
  double v[6];
  for (int k = 0; k < 6; ++k) {
    const auto value = replyValue(fields[k + 1]);
    if (!value) return ReplyState::Malformed;
    v[k] = *value;
  }
  // A position off the globe or a direction off the compass is a garbled line, not a ship.
  if (!inRange(v[0], -90, 90) || !inRange(v[1], -180, 180) || !inRange(v[2], 0, 360) || !inRange(v[3], 0, 999) ||
      !inRange(v[4], 0, 360) || !inRange(v[5], 0, 999))
    return ReplyState::Malformed;
  // Written only when all six values have passed; in the other states the caller's report is
  // unchanged.
  out = {v[0], v[1], v[2], v[3], v[4], v[5]};
  return ReplyState::Complete;
}

bool StoreShipReport(jet::Database& db, const QString& name, const ShipReport& r, const QDateTime& when) {
  auto rs = db.OpenRecordset(QStringLiteral("Ships"));
  jet::FindFirstByName(*rs, QStringLiteral("Name"), name);
  // Leaves before Edit, so a missing ship changes nothing.
  if (rs->NoMatch()) return false;
  rs->Edit();
  try {
    rs->SetField(QStringLiteral("latitude"), r.latitude);
    rs->SetField(QStringLiteral("longitude"), r.longitude);
    rs->SetField(QStringLiteral("course"), r.course);
    rs->SetField(QStringLiteral("speed"), r.speed);
    rs->SetField(QStringLiteral("wind direction"), r.windDirection);
    rs->SetField(QStringLiteral("wind speed"), r.windSpeed);
    rs->SetField(QStringLiteral("Last updated"), jet::Value::Date(when));
    rs->Update();
  } catch (...) {
    // Drops the half-filled edit before passing the error on, so no part of a report is stored.
    rs->CancelUpdate();
    throw;
  }
  rs->Close();
  return true;
}

QString ModemSettingsText() {
  const auto& s = shared().settings;
  // The order is what the port expects, for example "9600,N,8,1".
  return QStringList{s.ShipsBaudrate.trimmed(), s.ShipsParity.trimmed(), s.ShipsBits.trimmed(),
                     s.ShipsParitybits.trimmed()}
      .join(QLatin1Char(','));
}

bool IsDialableNumber(const QString& number) {
  // Blanks around the number are ignored here, and calling sends the same trimmed form.
  const QString n = number.trimmed();
  if (n.isEmpty()) return false;
  for (const QChar c : n) {
    const char a = c.toLatin1();
    if (c.unicode() >= 128) return false;
    // strchr also finds the closing zero of its string, so a null character has to be ruled out
    // first. "+31 (0)20" passes, "123;H" does not.
    if ((a >= '0' && a <= '9') || (a != 0 && std::strchr("*#+,!@WwPpTt -()./", a))) continue;
    return false;
  }
  return true;
}

ShipCall::ShipCall(comm::CommControl& port, Hooks hooks) : port_(port), hooks_(std::move(hooks)) {}

bool ShipCall::pass() {
  // Yields before asking, so a Cancel pressed during this yield stops the same pass. Hooks that
  // are not set are skipped.
  if (hooks_.yield) hooks_.yield();
  return !(hooks_.cancelled && hooks_.cancelled());
}

bool ShipCall::carrierHolding() const {
  // A modem reports a dropped line with "NO CARRIER"; a port that went away has no line.
  if (!port_.PortOpen() || !port_.DeviceConnected()) return false;
  // Where the line can be read, a lost carrier is final; a present one still leaves the modem's
  // text to be checked.
  if (hooks_.carrierDetect && !hooks_.carrierDetect()) return false;
  const QString& in = shared().mainwin.ModemText;
  const qsizetype connect = in.indexOf(QLatin1String("CONNECT"));
  // Only a "NO CARRIER" after "CONNECT" counts; before any "CONNECT" the whole text is searched.
  return in.indexOf(QLatin1String("NO CARRIER"), connect < 0 ? 0 : connect) < 0;
}

QString ShipCall::MessageFor(Outcome outcome, const CallTarget& target) {
  const auto& t = shared().texts;
  switch (outcome) {
    case Outcome::NoNumber:
      return shipstexts::NoNumberToDial(target.CallShipName);
    case Outcome::NoModemConnected:
      return t.MsgNoModemConnected;
    case Outcome::NoModemFound:
      return t.MsgNoModemFound;
    case Outcome::Busy:
      return t.MsgLineBusyTryAgain;
    case Outcome::TimedOutCalling:
      return t.MsgTimedOutWhileCallingTry;
    case Outcome::TimedOutWaiting:
      return t.MsgTimedOutWhileWaitingFor;
    case Outcome::LostCarrierWaiting:
      return t.MsgLostCarrierWhileWaitingFor;
    case Outcome::TimedOutReceiving:
      return t.MsgTimedOutWhileReceivingTry;
    case Outcome::LostCarrierReceiving:
      return t.MsgLostCarrierWhileReceiving;
    case Outcome::BadReply:
      return shipstexts::ReplyNotReadable(target.CallShipName);
    case Outcome::ShipGone:
    case Outcome::Done:
    case Outcome::Cancelled:
      return QString();
  }
  return QString();
}

ShipCall::Outcome ShipCall::calling(const CallTarget& target) {
  // Shows the outcome's message, if it has one, and hands the outcome back, so that each exit is a
  // single return.
  const auto finish = [&](Outcome o) {
    const QString text = MessageFor(o, target);
    if (!text.isEmpty()) ui::ShowMessage(text, ui::Icon::Information);
    return o;
  };
  const auto status = [&](const QString& text) {
    if (hooks_.status) hooks_.status(text);
  };
  const auto& t = shared().texts;
  auto& settings = shared().settings;
  // A reference to the shared text, so input added to it during a yield is seen by the next test.
  QString& modemInput = shared().mainwin.ModemText;

  // The number goes into a modem command: anything that could end or add a command is
  // refused before the port is touched.
  if (!IsDialableNumber(target.CallShipTelephone)) return finish(Outcome::NoNumber);

  // A port that is already open keeps its settings and goes straight to dialling.
  if (!port_.PortOpen()) {
    status(t.MsgOpeningComPort);
    port_.setCommPort(WholeVal(settings.ShipsPort));
    port_.setSettings(ModemSettingsText());
    port_.setInputLen(0);
    port_.setHandshaking(settings.ShipsHandshake);
    port_.setUse(ShipCallUse());
    if (!port_.setPortOpen(true)) {
      // A device another part of the program holds is named, with the way to free it.
      if (port_.failure() == comm::OpenFailure::HeldHere) {
        ui::ShowMessage(PortNotOpenedText(port_, t.MsgNoModemConnected), ui::Icon::Information);
        return Outcome::NoModemConnected;
      }
      return finish(Outcome::NoModemConnected);
    }
    // Sets the modem to answer after one ring. If even this cannot be sent, the port is closed
    // again so that the next call starts by opening it.
    if (!port_.Output(QStringLiteral("Ats0=1\r"))) {
      port_.setPortOpen(false);
      return finish(Outcome::NoModemConnected);
    }
  }

  // Otherwise a "CONNECT" or "BUSY" left from an earlier call would be taken for the answer to
  // this one.
  modemInput.clear();
  status(t.MsgDialingTheModem);
  if (!port_.PortOpen()) return finish(Outcome::NoModemFound);
  if (!port_.Output(QStringLiteral("ATDT") + target.CallShipTelephone.trimmed() + QLatin1Char('\r')))
    return finish(Outcome::NoModemFound);

  // Waits run on a monotonic clock, so a clock change cannot stretch or cut them.
  QElapsedTimer waited;
  waited.start();
  status(t.MsgWaitingForConnect);
  for (;;) {
    if (!pass()) {
      port_.setPortOpen(false);
      return Outcome::Cancelled;
    }
    // Tested before the time limit, so a late "BUSY" is still reported as busy; a "CONNECT" first
    // seen after the limit counts as timed out.
    if (modemInput.contains(QLatin1String("BUSY"))) return finish(Outcome::Busy);
    if (waited.elapsed() > waitMs_) {
      port_.setPortOpen(false);
      return finish(Outcome::TimedOutCalling);
    }
    if (modemInput.contains(QLatin1String("CONNECT"))) break;
  }

  // One budget from the connection covers the wait for the reply and its arrival.
  QElapsedTimer connected;
  // With the usual 60 seconds, an "OUTPUT" that shows up after 50 leaves 10 for the rest of the
  // reply.
  connected.start();
  status(t.MsgConnectingTo + target.CallShipName);
  QElapsedTimer keyword;
  bool keywordSent = false;
  for (;;) {
    if (!pass()) return Outcome::Cancelled;
    // The flag sends the keyword at once on the first pass and keeps elapsed() from being asked of
    // a timer that has not started.
    if (!keywordSent || keyword.elapsed() >= kKeywordIntervalMs) {
      port_.Output(QStringLiteral("BRIMWAVE\r"));
      keyword.start();
      keywordSent = true;
    }
    if (connected.elapsed() > waitMs_) return finish(Outcome::TimedOutWaiting);
    if (!carrierHolding()) return finish(Outcome::LostCarrierWaiting);
    // The text is kept, as the next loop reads the reply from this same "OUTPUT".
    if (modemInput.contains(QLatin1String("OUTPUT"))) break;
  }

  status(t.MsgReceivingInformation);
  ShipReport report;
  for (;;) {
    if (!pass()) return Outcome::Cancelled;
    // A reply that has arrived whole counts even when the line drops right after it.
    const ReplyState state = ReadShipReply(modemInput, report);
    if (state == ReplyState::Complete) break;
    // Waiting longer would not help: the reader goes by the first "OUTPUT" in the text, and that
    // line has already ended.
    if (state == ReplyState::Malformed) return finish(Outcome::BadReply);
    if (connected.elapsed() > waitMs_) return finish(Outcome::TimedOutReceiving);
    if (!carrierHolding()) return finish(Outcome::LostCarrierReceiving);
  }

  status(shipstexts::Done());
  const auto& db = shared().db.MainDb;
  // Stays false without an open database too, so that case ends as ShipGone.
  bool stored = false;
  try {
    if (db)
      stored =
          StoreShipReport(*db, target.CallShipName, report, hooks_.now ? hooks_.now() : QDateTime::currentDateTime());
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    // The error has been shown already, and ShipGone has no message of its own to add.
    return Outcome::ShipGone;
  }
  if (!stored) return Outcome::ShipGone;
  // Asked for only once the new position is stored.
  shared().chart.RequestPlotShips = true;
  return Outcome::Done;
}

}  // namespace bw::ships
