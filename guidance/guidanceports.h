#pragma once
// The guidance windows' road to the main window's four serial channels: write a sentence
// to a channel that is open, and open the autopilot's channel with its settings. Tests
// put pseudo-terminals behind the channels with SetChannelAccess.
#include <QString>
#include <functional>

namespace bw::comm {
class CommControl;
struct PortUse;
}

namespace bw::guidance {

struct ChannelAccess {
  std::function<comm::CommControl*(int index)> channel;  // 0..3; null when there is none
  std::function<void(int index)> prepare;                // line settings from the settings
};
// Empty functions restore the main window's channels.
void SetChannelAccess(ChannelAccess access);

// The control of channel index 0..3, null when there is none.
comm::CommControl* Channel(int index);
bool ChannelOpen(int index);
// Writes the sentence and CR LF when the channel is open; false when nothing was written.
bool WriteSentence(int index, const QString& sentence);
// Opens a closed channel with its settings, for `use`; false when it cannot be opened, with
// the message for the user in `refusal`: the tab without a port number, the part of the
// program that holds the device, or "Comm settings not correct, please run setup" and why.
bool OpenChannel(int index, const comm::PortUse& use, QString* refusal = nullptr);

struct GuidanceFigures;

// The autopilot's channel index: AutopilotPort - 1, or 0 when no autopilot port is set.
int AutopilotChannelIndex();

// One guidance tick's output: RMB to the NMEA output channel, and to the autopilot's when
// the autopilot switch is on and that is another channel; then the enabled autopilot
// sentences to the autopilot's channel. Built and written in one go, without yielding.
void SendGuidanceSentences(const GuidanceFigures& f);

}  // namespace bw::guidance
