#pragma once
// Calling another ship by modem for its position: the dialogue of one call (dial, wait for
// the connection, send the keyword until the position reply arrives, store it) and the
// reading of that reply. Nothing here shows a window; the calling dialog drives it.
#include <QString>
#include <functional>
#include <optional>

class QDateTime;

namespace bw::comm {
class CommControl;
}
namespace bw::jet {
class Database;
}

namespace bw::ships {

// The ship to be called next: its name and number as the ships table holds them.
struct CallTarget {
  QString CallShipName;
  QString CallShipTelephone;
};

// The six values of a position reply.
struct ShipReport {
  double latitude = 0;       // degrees, north positive
  double longitude = 0;      // degrees, east positive
  double course = 0;         // degrees true
  double speed = 0;          // knots
  double windDirection = 0;  // degrees
  double windSpeed = 0;
};

// "OUTPUT,052300,004900,180000,005500,045000,012000<CR>": the keyword and six values times
// 1000, at least six digits each, a "-" in front of a negative one.
constexpr int kReplyLength = 49;  // a reply of six-digit values, counted from "O" to CR

enum class ReplyState { Incomplete, Complete, Malformed };

// Looks for the first "OUTPUT" in the received text. The reply is complete once its CR
// and at least kReplyLength characters from "OUTPUT" have arrived. The values are read
// between the commas, so a value written with a sign (seven characters) does not shift
// the ones after it; a reply whose values are not six numbers in their ranges is
// Malformed.
ReplyState ReadShipReply(const QString& modemInput, ShipReport& out);

// Writes the report into the Ships row of that name with the time of the call. False when
// no row has the name any more (nothing is changed then). Throws jet::Error on a failing
// database.
bool StoreShipReport(jet::Database& db, const QString& name, const ShipReport& report, const QDateTime& when);

// The modem port's settings text from section "Ships": baud rate, parity, bits and stop
// bits, each trimmed, joined by ",".
QString ModemSettingsText();

// A number the modem can dial: digits and the dial modifiers, nothing that ends or adds a
// command (no ";", no control character).
bool IsDialableNumber(const QString& number);

class ShipCall {
 public:
  enum class Outcome {
    Done,                  // the reply is stored
    ShipGone,              // the reply arrived but the ship's row is gone; nothing stored
    NoNumber,              // the ship has no number the modem can dial
    NoModemConnected,      // the closed port could not be opened or set up
    NoModemFound,          // the port is not open before dialling
    Busy,                  // "BUSY" while dialling
    TimedOutCalling,       // no "CONNECT" in time
    TimedOutWaiting,       // no "OUTPUT" in time after "CONNECT"
    LostCarrierWaiting,    // the carrier went before "OUTPUT"
    TimedOutReceiving,     // the reply stayed incomplete
    LostCarrierReceiving,  // the carrier went while the reply arrived
    BadReply,              // the reply could not be read
    Cancelled,             // Cancel; no message
  };

  struct Hooks {
    // One pass's yield to the message loop (timers, the Cancel button, port input).
    std::function<void()> yield;
    // Whether Cancel was pressed.
    std::function<bool()> cancelled;
    // Shows a progress text.
    std::function<void(const QString&)> status;
    // The time of the call for "Last updated".
    std::function<QDateTime()> now;
    // The modem's carrier-detect line, where the port can read it; without it the call
    // knows a dropped line by the modem's "NO CARRIER".
    std::function<bool()> carrierDetect;
  };

  static constexpr int kWaitMs = 60000;
  // The keyword goes out at this pace, so it keeps reaching the line without filling the
  // send buffer.
  static constexpr int kKeywordIntervalMs = 250;

  ShipCall(comm::CommControl& port, Hooks hooks);
  // Shortened only by tests.
  void setWaitMs(int ms) { waitMs_ = ms; }

  // The whole call of `target` (the name is shown as `shownName`); shows the outcome's
  // message and returns the outcome. The port is left as it is: the dialog closes it.
  Outcome calling(const CallTarget& target);

  // The message an outcome shows (empty for none).
  static QString MessageFor(Outcome outcome, const CallTarget& target);

 private:
  bool carrierHolding() const;
  bool pass();  // yields; false when cancelled

  comm::CommControl& port_;
  Hooks hooks_;
  int waitMs_ = kWaitMs;
};

}  // namespace bw::ships
