#pragma once
// Shared set-up of the NMEA tests: a fresh shared state with the settings an empty
// settings store gives, and helpers that feed lines through the dispatcher.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include "nmea/nmeainput.h"
#include "nmea/sentences.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::test {

inline void ResetNmeaState() {
  resetShared();
  SetCommonTexts();
  SetMessageTexts();
  SettingsMirrors& s = shared().settings;
  const char* talkers[] = {"$GP", "$AP", "$RA", "$DE", "$LC", "$II"};
  for (int t = 0; t < kTalkers; ++t) {
    s.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
    for (int k = 0; k < kSentenceSlots; ++k) {
      s.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
      s.NmeaOutMatrix[size_t(k)][size_t(t)] = 1;
    }
  }
  s.Units = QStringLiteral("Nm");
  s.UnitFactor = 1;
  s.PortCount = 1;
  s.TestInterval = 1;
  for (int i = 0; i < kPortChannels; ++i) {
    s.PortBaudrate[size_t(i)] = QStringLiteral("4800");
    s.PortBits[size_t(i)] = QStringLiteral("8");
    s.PortParity[size_t(i)] = QStringLiteral("N");
    s.PortParitybits[size_t(i)] = QStringLiteral("1");
    s.PortNumber[size_t(i)] = QString::number(i + 1);
  }
  nmea::NmeaInput::ResetInputData();
  shared().mainwin.CommOn = true;
}

// Replaces one talker prefix (the real logs use "$SD", "$WI", "$IN", ...).
inline void SetTalker(int t, const char* prefix) { shared().settings.TalkerIn[size_t(t)] = QLatin1String(prefix); }

// Sets the fields of one sentence and runs its handler through the table.
inline void Handle(const QString& line) {
  shared().nav.SentenceFields = nmea::SplitSentenceFields(line);
  const nmea::SentenceEntry* e = nmea::FindSentence(QStringView(line).mid(3, 3));
  ASSERT_NE(e, nullptr) << line.toStdString();
  nmea::CallHandler(*e);
}

// Appends text to a channel's buffer and runs one dispatcher pass.
inline void Feed(nmea::NmeaInput& input, const QString& text, int channel = 0) {
  shared().nav.PortBuffer[size_t(channel)] += text;
  input.DispatcherPass();
}

inline int Count(SentenceSlot slot) { return shared().nav.SentenceCount[slot]; }
inline int Bad(SentenceSlot slot) { return shared().nav.SentenceErrors[slot]; }

}  // namespace bw::test

namespace bw::test {
// Declared first in a fixture, so that references into the shared state taken by later
// members point at the fresh one.
struct FreshNmeaState {
  FreshNmeaState() { ResetNmeaState(); }
};
}  // namespace bw::test
