#pragma once
// What the set-up windows of the NMEA input check and store, apart from their windows: the
// line settings of the four serial channels as the communication set-up shows them, the
// serial devices this machine offers for the port numbers, the talker ids of the sentence
// filters and the distances of the go-to set-up.
#include <QString>
#include <QStringList>
#include <array>

#include "store/state/settings.h"

namespace bw::nmea {

// The rates the baud-rate list offers, in its order.
const QStringList& BaudRates();

// One channel as its page shows it.
struct ChannelSetup {
  int baudIndex = -1;               // index in BaudRates(); -1 when the stored rate is not offered
  int port = 0;                     // the selected COM port option 1..4; 0 when none is selected
  bool bits7 = false;               // otherwise 8 data bits
  QChar parity = QLatin1Char('N');  // 'N', 'E' or 'O'
  bool stop1 = true;                // otherwise 2 stop bits
  int handshake = -1;               // 0 none, 1 XON/XOFF, 2 RTS/CTS; -1 when none is selected
  bool nmeaOutput = false;
  bool autopilot = false;
};

struct CommSetup {
  int count = 1;  // channels in use, 1..4
  std::array<ChannelSetup, kPortChannels> channels;
};

// The pages as the settings fill them; all four channels, in use or not.
CommSetup ReadCommSetup(const SettingsMirrors& s);

enum class StoreOutcome { Stored, SamePortUsedTwice };

// Stores the channels in use. Two of them on the same COM port store nothing at all.
// A rate, port or handshake with nothing selected keeps its stored value; channels above
// the count keep theirs, ready for when they are added again.
StoreOutcome StoreCommSetup(const CommSetup& setup, SettingsMirrors& s);

// The serial devices that exist under `devRoot`: the stable names in serial/by-id first,
// then ttyUSB*, ttyACM* and ttyS*, each group in numeric order.
QStringList ListSerialDevices(const QString& devRoot = QStringLiteral("/dev"));

// A talker id of the sentence filters: exactly three characters, the first "$".
bool ValidTalkerId(const QString& id);

}  // namespace bw::nmea
