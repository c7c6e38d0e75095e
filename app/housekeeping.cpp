#include "app/housekeeping.h"

#include <QTimer>
#include <cmath>

#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/nmeainput.h"
#include "nmea/readings.h"
#include "platform/comm/commcontrol.h"
#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/comm_texts.h"

namespace bw {

namespace {

// "000000": the value rounded to a whole number, at least six digits, "-" in front when
// negative.
QString sixDigits(float value) {
  const float scaled = value * 1000.0f;
  const long long whole = std::llround(static_cast<double>(scaled));
  QString digits = QString::number(whole < 0 ? -whole : whole).rightJustified(6, QLatin1Char('0'));
  return whole < 0 ? QStringLiteral("-") + digits : digits;
}

struct ResetGuard {
  bool& flag;
  explicit ResetGuard(bool& f) : flag(f) { flag = true; }
  ~ResetGuard() { flag = false; }
};

}  // namespace

QString ShipPositionReply(float lat, float lon, float cog, float sog, float windAngle, float windSpeed) {
  QStringList fields{QStringLiteral("OUTPUT"), sixDigits(lat),       sixDigits(lon),      sixDigits(cog),
                     sixDigits(sog),           sixDigits(windAngle), sixDigits(windSpeed)};
  return fields.join(QLatin1Char(',')) + QLatin1Char('\r');
}

std::optional<QString> ShipPositionReply() {
  const Readings now;
  // A reply says where the vessel is, as every other reader does: with no source running
  // where it was last, or where the user placed it. Course, speed and wind only while current
  // (0 otherwise). While a source runs without its fix (a receiver gone silent) the vessel may
  // be anywhere: nothing is said.
  const std::optional<VesselPoint> at = now.Position();
  if (!at) return std::nullopt;
  const std::optional<RelativeWind> wind = now.WindAngle();
  return ShipPositionReply(at->lat, at->lon, now.Cog().value_or(0.0f), now.Sog().value_or(0.0f),
                           wind ? wind->angle : 0.0f, now.WindSpeed().value_or(0.0f));
}

void AppendModemText(const QString& received) {
  QString& text = shared().mainwin.ModemText;
  text += received;
  if (text.size() > MainWindowState::ModemTextLimit) text = text.right(MainWindowState::ModemTextLimit);
}

void Housekeeping::tick(const QDateTime& now) {
  if (running_) return;
  ResetGuard guard(running_);
  auto& nav = shared().nav;
  auto& win = shared().mainwin;

  nmea::IntegrateLogDistance();

  // Only a current fix of the running source starts the trip: before it the position is
  // whatever was left (0, 0 or the last run's), and the last fix of a file that ended in this
  // tick starts no trip either; the trip's distance and speed would be nonsense.
  const std::optional<VesselPoint> at = Readings().Fix();
  if (!win.TripStartTime.isValid() && nav.InputSeen && nav.NewFix && at) {
    win.TripStartLat = at->lat;
    win.TripStartLon = at->lon;
    win.TripStartTime = FixCurrencyNow();
    win.TripStartRecordingMs = RecordingElapsedMs(nav);
    // What the log ran while no trip was running (a stale speed after the source
    // stopped) is not this trip's.
    nav.LogDistance = 0;
  }
  nav.NewFix = false;

  if ((win.GotoLat != 0 || win.GotoLon != 0) && hooks_.reopenGoto) hooks_.reopenGoto();

  // Before the clock step: a receiver's time no longer told gives way to the PC clock at once.
  nmea::ClearStaleFixPanels();
  if (!win.InputLabel.isEmpty()) {
    if (nav.UsePcTime) win.PanelTime = nmea::FormatLongTime(now.time());
    if (nav.UsePcDate) win.PanelDate = nmea::FormatReceiverDate(now.date());
  }

  // Counts this tick and, every tenth one, drops the input label when nothing arrived.
  // The go-to and clock steps before it do not read the count, so it may count here.
  nmea::InputWatchdogTick();
  nmea::ClearStaleInstrumentPanels();
  // Radar reports are aged on the currency clock, which a step of the PC clock leaves alone.
  nmea::AgeRadarTargets(FixCurrencyNow());
  nmea::ExpireRsd(FixCurrencyNow());

  // Where the vessel is now: with no source running, where it was last. While a source runs
  // without a current fix (a GPS that stopped among the instruments, a receiver still
  // searching) none is shown, unless the watchdog found the port silent: then the panel shows
  // where the vessel was last, and the empty input label tells there is no input.
  // Before any fix 0, 0 is no position but a real-looking place off Africa: none is shown.
  if (hooks_.positionText) {
    const Readings positions;
    std::optional<VesselPoint> shown = positions.Position();
    if (!shown && win.InputLabel.isEmpty()) shown = positions.LastPosition();
    win.PanelPosition = shown ? hooks_.positionText(shown->lat, shown->lon) : QString();
  }

  if (win.LogQueue.pending() && hooks_.writePendingLogEntry) hooks_.writePendingLogEntry();

  if (shared().settings.ShipsCommunication != 0) {
    answerShipCalls();
  } else {
    modemReported_ = false;  // switched on again later: a new failure is told again
    stopAnswering();
  }
  readModem();
}

void Housekeeping::stopAnswering() {
  // Switched off: the port answering opened is given back, free for a transfer or the NMEA
  // ports.
  if (!answeringOpened_) return;
  answeringOpened_ = false;
  comm::CommControl* port = hooks_.modemPort ? hooks_.modemPort() : nullptr;
  if (port && port->PortOpen()) port->setPortOpen(false);
}

void Housekeeping::modemFailure(comm::CommControl& port, const QString& why) {
  // Answering stays switched on (the setting is the user's) and the next ticks try the
  // port again, so a modem plugged in later answers; the user is told once.
  if (port.PortOpen()) port.setPortOpen(false);
  answeringOpened_ = false;
  if (modemReported_) return;
  modemReported_ = true;
  const QString& fallback = shared().texts.MsgCommSettingsNotCorrectPlease;
  // Told from the message loop: a message box open inside the tick would hold the input
  // watchdog, the log entries and the go-to hand-over until Ok.
  QTimer::singleShot(0, [text = why.isEmpty() ? fallback : why] { ui::ShowMessage(text, ui::Icon::Stop); });
}

void Housekeeping::answerShipCalls() {
  comm::CommControl* port = hooks_.modemPort ? hooks_.modemPort() : nullptr;
  if (!port) return;
  auto& s = shared().settings;
  auto& win = shared().mainwin;

  if (!port->PortOpen()) {
    port->setCommPort(WholeVal(s.ShipsPort));
    port->setSettings(QStringList{s.ShipsBaudrate.trimmed(), s.ShipsParity.trimmed(), s.ShipsBits.trimmed(),
                                  s.ShipsParitybits.trimmed()}
                          .join(QLatin1Char(',')));
    port->setInputLen(0);
    port->setHandshaking(s.ShipsHandshake);
    port->setUse(ShipAnsweringUse());
    if (!port->setPortOpen(true)) {
      modemFailure(*port, PortNotOpenedText(*port, QString()));
      return;
    }
    answeringOpened_ = true;
    if (!port->Output(QStringLiteral("Ats0=1\r"))) {
      modemFailure(*port, port->failureText());
      return;
    }
    win.ModemText.clear();
    modemReported_ = false;
  }

  if (win.ModemText.contains(QStringLiteral("RING"))) {
    if (!port->Output(QStringLiteral("ATA\r"))) {
      modemFailure(*port, port->failureText());
      return;
    }
    win.ModemText.clear();
  }

  const QString keyword = QStringLiteral("BRIMWAVE");
  if (const qsizetype at = win.ModemText.lastIndexOf(keyword); at >= 0) {
    // While a source runs without its fix the call stays unanswered: the caller asks again
    // while it waits, and the first fix answers it.
    const std::optional<QString> reply = ShipPositionReply();
    if (reply && !port->Output(*reply)) {
      modemFailure(*port, port->failureText());
      return;
    }
    // One reply answers every call received so far; the caller asks again if it missed it.
    win.ModemText.remove(0, at + keyword.size());
  }
}

void Housekeeping::readModem() {
  comm::CommControl* port = hooks_.modemPort ? hooks_.modemPort() : nullptr;
  if (!port || !port->PortOpen()) return;
  if (port->InBufferCount() >= 1) AppendModemText(port->Input());
}

int GraphSampleCount(int interval, int length) {
  if (interval < 1) interval = 1;
  if (length < 0) length = 0;
  return static_cast<int>(RoundToWhole(60.0 / interval * length)) + 1;
}

void SizeGraphArrays() {
  const auto& s = shared().settings;
  auto& win = shared().mainwin;
  win.GraphTemperature.assign(GraphSampleCount(s.GraphInterval[0], s.GraphLength[0]), 0.0f);
  win.GraphPressure.assign(GraphSampleCount(s.GraphInterval[1], s.GraphLength[1]), 0.0f);
  win.GraphDepth.assign(GraphSampleCount(s.GraphInterval[2], s.GraphLength[2]), 0.0f);
  win.GraphTicks = {};
}

void GraphSamplerTick() {
  const auto& s = shared().settings;
  auto& win = shared().mainwin;
  // Only a current value is a sample: a graph whose instrument stopped (or never sent) does
  // not count minutes, as one whose sentence never came, rather than draw a frozen value.
  const Readings now;
  const std::optional<float> values[3] = {now.WaterTemp(), now.Pressure(), now.Depth()};
  std::vector<float>* arrays[3] = {&win.GraphTemperature, &win.GraphPressure, &win.GraphDepth};
  for (int g = 0; g < 3; ++g) {
    if (!values[g]) continue;
    win.GraphTicks[g] += 1;
    if (win.GraphTicks[g] < s.GraphInterval[g]) continue;
    std::vector<float>& a = *arrays[g];
    if (!a.empty()) {
      std::move(a.begin() + 1, a.end(), a.begin());
      a.back() = *values[g];
    }
    win.GraphTicks[g] = 0;
  }
}

}  // namespace bw
