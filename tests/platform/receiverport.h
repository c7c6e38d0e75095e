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

// Channel 1 set to `port` at 4800 baud, 8N1, with the pseudo-terminal as that port's device.
inline void ReceiverOnPort(SettingsMirrors& st, int port, const PtyPair& pty) {
  st.PortNumber[0] = QString::number(port);
  st.PortBaudrate[0] = QStringLiteral("4800");
  st.PortParity[0] = QStringLiteral("N");
  st.PortBits[0] = QStringLiteral("8");
  st.PortParitybits[0] = QStringLiteral("1");
  comm::SetDevicePathForPort(port, pty.slavePath());
}

}  // namespace bw::test
