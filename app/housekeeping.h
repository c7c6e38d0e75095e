#pragma once
#include <optional>
// The main window's one-second housekeeping and its one-minute graph sampler. Both work
// on the shared state only; the window hands them what it owns (the hidden position
// control, the go-to window, the modem port) through Hooks, so they run and are tested
// without the window.
#include <QDateTime>
#include <QString>
#include <functional>

namespace bw {

namespace comm {
class CommControl;
}

// The position reply a called ship sends: "OUTPUT" and six values times 1000, each
// written "000000" (rounded, at least six digits, a leading "-" when negative), joined by
// "," and ended by a carriage return.
QString ShipPositionReply(float lat, float lon, float cog, float sog, float windAngle, float windSpeed);
// The reply from the values of now: where the vessel is (nmea/readings.h's Position()), none
// while a source runs without its fix; a value that is not current
// (speed and course of a fix without them, the wind of an instrument that stopped) goes as 0.
std::optional<QString> ShipPositionReply();

// Appends received modem text, keeping only the newest ModemTextLimit characters.
void AppendModemText(const QString& received);

class Housekeeping {
 public:
  struct Hooks {
    // Unloads the go-to window, lets messages run and shows it again (it takes the request).
    std::function<void()> reopenGoto;
    // The vessel position formatted in the configured grid and decimals.
    std::function<QString(float lat, float lon)> positionText;
    // The modem port; null when there is none.
    std::function<comm::CommControl*()> modemPort;
    // Writes the raised log rows.
    std::function<void()> writePendingLogEntry;
  };

  explicit Housekeeping(Hooks hooks) : hooks_(std::move(hooks)) {}

  // One tick of the one-second timer at `now`, the PC's date and time: only the clock panels
  // show it; nothing is measured from it (the trip and every age run on the currency clock).
  // Never yields to the event loop: a window opened in a yield would hold the watchdog, the
  // log entries and the go-to hand-over until it closed.
  void tick(const QDateTime& now);

  // The modem answering part alone (steps that touch the port).
  void answerShipCalls();
  void stopAnswering();
  void readModem();

 private:
  void modemFailure(comm::CommControl& port, const QString& why);

  Hooks hooks_;
  bool running_ = false;
  bool modemReported_ = false;  // the modem's failure was told; cleared when it works again
  bool answeringOpened_ = false;  // the modem port is open for answering: closed when it is switched off
};

// Sizes the three graph arrays from GraphInterval and GraphLength: indices 0 to
// round(60 / interval x length), all 0. An interval below 1 counts as 1 minute and a
// negative length as 0 hours, so a bad stored value cannot divide by zero.
void SizeGraphArrays();
int GraphSampleCount(int interval, int length);

// One tick of the one-minute graph sampler.
void GraphSamplerTick();

}  // namespace bw
