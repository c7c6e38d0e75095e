#pragma once
// A receiver as the tests connect it: channel 1 on a pseudo-terminal at 4800 baud, 8N1, and
// the sentences of every talker of a new installation taken as input.
#include <QString>

#include "platform/comm/commcontrol.h"
#include "store/state/settings.h"
#include "tests/platform/comm_pty.h"

namespace bw::test {

// Every sentence slot of the six talkers of a new installation taken as input.
inline void AcceptEverySentence(SettingsMirrors& st) {
  const char* talkers[] = {"$GP", "$AP", "$RA", "$DE", "$LC", "$II"};
  for (int t = 0; t < kTalkers; ++t) {
    st.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
    for (auto& slot : st.NmeaInMatrix) slot[size_t(t)] = 1;
  }
}

// Channel `channel` (0 for the first) set to `port` at 4800 baud, 8N1, with the
// pseudo-terminal as that port's device.
inline void ChannelOnPort(SettingsMirrors& st, int channel, int port, const PtyPair& pty) {
  const auto c = size_t(channel);
  st.PortNumber[c] = QString::number(port);
  st.PortBaudrate[c] = QStringLiteral("4800");
  st.PortParity[c] = QStringLiteral("N");
  st.PortBits[c] = QStringLiteral("8");
  st.PortParitybits[c] = QStringLiteral("1");
  comm::SetDevicePathForPort(port, pty.slavePath());
}

// The receiver on channel 1.
inline void ReceiverOnPort(SettingsMirrors& st, int port, const PtyPair& pty) { ChannelOnPort(st, 0, port, pty); }

}  // namespace bw::test
