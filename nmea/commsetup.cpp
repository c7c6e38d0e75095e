/*
 * Turns the stored texts of the serial channels into indices, numbers and flags and back, and
 * lists the serial devices present. Reading never refuses: a port, rate or handshake it does not
 * know becomes 0 or -1, and storing skips those marks, so the old setting stays. Channels are
 * counted from 1 in the settings but from 0 in the setup's array.
 */
#include "nmea/commsetup.h"

#include <QDir>
#include <algorithm>
#include <utility>

#include "store/numbers.h"

namespace bw::nmea {

const QStringList& BaudRates() {
  // A channel's baudIndex counts into this list while the settings keep the text, so a changed
  // order alters what an index already held means.
  static const QStringList rates = {QStringLiteral("110"),  QStringLiteral("300"),  QStringLiteral("600"),
                                    QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                                    QStringLiteral("9600")};
  return rates;
}

CommSetup ReadCommSetup(const SettingsMirrors& s) {
  CommSetup setup;
  setup.count = std::clamp<int>(s.PortCount, 1, kPortChannels);
  for (int i = 0; i < kPortChannels; ++i) {
    ChannelSetup& c = setup.channels[size_t(i)];
    c.baudIndex = int(BaudRates().indexOf(s.PortBaudrate[size_t(i)]));
    const QString& port = s.PortNumber[size_t(i)];
    // A single digit from 1 to 4 is taken; "5", "12" or empty text gives 0, no port.
    c.port = port.size() == 1 && port[0] >= QLatin1Char('1') && port[0] <= QLatin1Char('4') ? port.toInt() : 0;
    c.bits7 = s.PortBits[size_t(i)] == QLatin1String("7");
    const QString& parity = s.PortParity[size_t(i)];
    c.parity = parity == QLatin1String("N")   ? QLatin1Char('N')
               : parity == QLatin1String("E") ? QLatin1Char('E')
                                              : QLatin1Char('O');
    c.stop1 = s.PortParitybits[size_t(i)] == QLatin1String("1");
    const int h = s.PortHandshake[size_t(i)];
    c.handshake = h >= 0 && h <= 2 ? h : -1;
  }
  if (s.NmeaOutputPort >= 1 && s.NmeaOutputPort <= kPortChannels)
    setup.channels[size_t(s.NmeaOutputPort - 1)].nmeaOutput = true;
  if (s.AutopilotPort >= 1 && s.AutopilotPort <= kPortChannels)
    setup.channels[size_t(s.AutopilotPort - 1)].autopilot = true;
  return setup;
}

StoreOutcome StoreCommSetup(const CommSetup& setup, SettingsMirrors& s) {
  const int count = std::clamp(setup.count, 1, kPortChannels);
  // Compared before the first write, so a refusal leaves the settings untouched. Channels without
  // a port may repeat, and those beyond the count are neither compared nor stored.
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (setup.channels[size_t(i)].port != 0 && setup.channels[size_t(i)].port == setup.channels[size_t(j)].port)
        return StoreOutcome::SamePortUsedTwice;

  s.PortCount = int16_t(count);
  // Both are cleared first, since the loop only sets them: a flag at index 2 stores 3, the last
  // flagged channel wins, and 0 remains when none is flagged.
  s.NmeaOutputPort = 0;
  s.AutopilotPort = 0;
  for (int i = 0; i < count; ++i) {
    const ChannelSetup& c = setup.channels[size_t(i)];
    if (c.port != 0) s.PortNumber[size_t(i)] = QString::number(c.port);
    if (c.baudIndex >= 0 && c.baudIndex < BaudRates().size()) s.PortBaudrate[size_t(i)] = BaudRates()[c.baudIndex];
    s.PortBits[size_t(i)] = c.bits7 ? QStringLiteral("7") : QStringLiteral("8");
    s.PortParity[size_t(i)] = c.parity == QLatin1Char('N')   ? QStringLiteral("N")
                              : c.parity == QLatin1Char('O') ? QStringLiteral("O")
                                                             : QStringLiteral("E");
    s.PortParitybits[size_t(i)] = c.stop1 ? QStringLiteral("1") : QStringLiteral("2");
    if (c.handshake >= 0 && c.handshake <= 2) s.PortHandshake[size_t(i)] = int16_t(c.handshake);
    if (c.nmeaOutput) s.NmeaOutputPort = int16_t(i + 1);
    if (c.autopilot) s.AutopilotPort = int16_t(i + 1);
  }
  return StoreOutcome::Stored;
}

QStringList ListSerialDevices(const QString& devRoot) {
  // ttyS2 before ttyS10: names compare by their stem, then by the number that ends them.
  const auto split = [](const QString& name) {
    // "ttyS10" splits into "ttyS" and 10; a name without final digits gets -1 and so sorts before
    // the same stem with 0.
    qsizetype i = name.size();
    while (i > 0 && name[i - 1].isDigit()) --i;
    return std::pair{name.left(i), i < name.size() ? name.mid(i).toLongLong() : -1LL};
  };
  const auto sorted = [&](QStringList names) {
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return split(a) < split(b); });
    return names;
  };
  QStringList out;
  const QDir byId(devRoot + QStringLiteral("/serial/by-id"));
  // System is in the filter because device nodes are not regular files, and Files alone would miss
  // them.
  for (const QString& name : sorted(byId.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)))
    out << byId.filePath(name);
  const QDir dev(devRoot);
  for (const char* pattern : {"ttyUSB*", "ttyACM*", "ttyS*"})
    for (const QString& name :
         sorted(dev.entryList({QLatin1String(pattern)}, QDir::Files | QDir::System | QDir::NoDotAndDotDot)))
      out << dev.filePath(name);
  return out;
}

// "$GP" passes and "GP" does not; the two characters after the dollar sign are not examined.
bool ValidTalkerId(const QString& id) { return id.size() == 3 && id.startsWith(QLatin1Char('$')); }

}  // namespace bw::nmea
