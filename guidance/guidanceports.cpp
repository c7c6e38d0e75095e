/*
 * Finds a serial channel by its index from 0, opens it, and writes guidance sentences to it.
 * Opening and writing look the control up again through Channel, so a replaced accessor takes
 * effect at the next call. Sending skips a closed channel without opening it, so the port must
 * have been opened beforehand.
 */
#include "guidance/guidanceports.h"

#include "guidance/guidancesentences.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "store/mainwinservices.h"
#include "store/state.h"
#include "texts/comm_texts.h"

namespace bw::guidance {

namespace {
ChannelAccess& access() {
  static ChannelAccess a;
  return a;
}
}  // namespace

void SetChannelAccess(ChannelAccess a) { access() = std::move(a); }

comm::CommControl* Channel(int index) {
  if (index < 0 || index >= nmea::NmeaInput::kChannels) return nullptr;
  if (access().channel) return access().channel(index);
  MainWindowServices* main = mainWindowServices();
  return main ? main->inputChannel(index) : nullptr;
}

bool ChannelOpen(int index) {
  comm::CommControl* c = Channel(index);
  return c && c->PortOpen();
}

bool WriteSentence(int index, const QString& sentence) {
  comm::CommControl* c = Channel(index);
  if (!c || !c->PortOpen()) return false;
  return c->Output(sentence + QStringLiteral("\r\n"));
}

bool OpenChannel(int index, const comm::PortUse& use, QString* refusal) {
  const QString& notCorrect = shared().texts.MsgCommSettingsNotCorrectPlease;
  comm::CommControl* c = Channel(index);
  if (!c) {
    if (refusal) *refusal = notCorrect;
    return false;
  }
  // A port that is already open is left as it is: its settings are not prepared again and the new
  // use is not set.
  if (c->PortOpen()) return true;
  // Channel has already checked the index by now; text that is no number converts to 0 and is
  // refused too.
  if (shared().settings.PortNumber[size_t(index)].trimmed().toInt() < 1) {
    if (refusal) *refusal = PortWithoutNumberText(index + 1);
    return false;
  }
  if (access().prepare)
    access().prepare(index);
  else if (MainWindowServices* main = mainWindowServices())
    main->prepareInputChannel(index);
  c->setUse(use);
  if (c->setPortOpen(true)) return true;
  if (refusal) *refusal = PortNotOpenedText(*c, notCorrect);
  return false;
}

int AutopilotChannelIndex() {
  const int p = shared().settings.AutopilotPort;
  return p > 0 ? p - 1 : 0;
}

void SendGuidanceSentences(const GuidanceFigures& f) {
  const SettingsMirrors& s = shared().settings;
  const int output = s.NmeaOutputPort;
  const int autopilot = AutopilotChannelIndex();
  const QString rmb = BuildRMB(f);
  if (output >= 1 && output <= nmea::NmeaInput::kChannels) WriteSentence(output - 1, rmb);
  if (!s.GotoAutoPilot) return;
  // The autopilot index counts from 0 and the output port from 1: with both set to port 2, 1 + 1
  // equals 2 and RMB is not sent twice.
  if (autopilot + 1 != output) WriteSentence(autopilot, rmb);
  if (!ChannelOpen(autopilot)) return;
  AutopilotSwitches on;
  on.xte = s.GotoSendXTE;
  on.aam = s.GotoSendAAM;
  on.bwc = s.GotoSendBWC;
  on.apa = s.GotoSendAPA;
  on.bod = s.GotoSendBOD;
  on.vtg = s.GotoSendVTG;
  on.apb = s.GotoSendAPB;
  for (const QString& sentence : BuildAutopilotSentences(f, on)) WriteSentence(autopilot, sentence);
}

}  // namespace bw::guidance
