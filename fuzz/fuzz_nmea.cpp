// Arbitrary bytes through the receive buffer, the dispatcher and every sentence handler:
// nothing may crash, hang or grow without bound.
#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "nmea/nmeainput.h"
#include "store/state.h"

namespace {

void configure() {
  bw::resetShared();
  bw::SettingsMirrors& s = bw::shared().settings;
  const char* talkers[] = {"$GP", "$GN", "$SD", "$II", "$RA", "$AP"};
  for (int t = 0; t < bw::kTalkers; ++t) {
    s.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
    for (int k = 0; k < bw::kSentenceSlots; ++k) s.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
  }
  s.Units = QStringLiteral("Nm");
  s.UnitFactor = 1;
  s.PortCount = 2;
  bw::shared().texts.WordN = QStringLiteral("N");
  bw::shared().texts.WordS = QStringLiteral("S");
  bw::shared().texts.WordE = QStringLiteral("E");
  bw::shared().texts.WordW = QStringLiteral("W");
  bw::nmea::NmeaInput::ResetInputData();
  bw::shared().mainwin.CommOn = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_nmea";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static bw::nmea::NmeaInput* input = new bw::nmea::NmeaInput;
  configure();
  const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
  // In slices on two channels, as ports deliver it.
  for (qsizetype i = 0; i < text.size(); i += 300) {
    bw::shared().nav.PortBuffer[size_t((i / 300) % 2)] += text.mid(i, 300);
    input->DispatcherPass();
  }
  bw::shared().nav.PortBuffer[0] += QStringLiteral("\r\n");
  bw::shared().nav.PortBuffer[1] += QStringLiteral("\r\n");
  input->DispatcherPass();
  if (bw::shared().nav.LastSentences.size() > bw::nmea::NmeaInput::kLastSentencesLimit) __builtin_trap();
  if (bw::shared().nav.Satellites.size() > 32768) __builtin_trap();
  return 0;
}
