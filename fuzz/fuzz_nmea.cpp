// Arbitrary bytes through the receive buffer, the dispatcher and every sentence handler:
// nothing may crash, hang, grow without bound or do anything undefined.
//
// Set up once; each input starts from the same state by assigning the records the
// dispatcher and the handlers write, in memory.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "nmea/nmeainput.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace {

// The dispatcher yields to the event loop before each line. Here nothing waits on the
// loop (no timers run, no ports are open), so the yield returns at once instead of
// polling the system for events that cannot come.
class NoEvents : public QAbstractEventDispatcher {
 public:
  bool processEvents(QEventLoop::ProcessEventsFlags) override { return false; }
  void registerSocketNotifier(QSocketNotifier*) override {}
  void unregisterSocketNotifier(QSocketNotifier*) override {}
  void registerTimer(int, qint64, Qt::TimerType, QObject*) override {}
  bool unregisterTimer(int) override { return true; }
  bool unregisterTimers(QObject*) override { return true; }
  QList<TimerInfo> registeredTimers(QObject*) const override { return {}; }
  int remainingTime(int) override { return -1; }
  void wakeUp() override {}
  void interrupt() override {}
};

struct Rig {
  Rig(const Rig&) = delete;
  static bool installDispatcher() {
    QCoreApplication::setEventDispatcher(new NoEvents);
    return true;
  }
  bool installed = installDispatcher();
  int argc = 1;
  char name[10] = "fuzz_nmea";
  char* argv[2] = {name, nullptr};
  QCoreApplication app{argc, argv};
  std::unique_ptr<bw::nmea::NmeaInput> input;
  bw::NavigationState nav;
  bw::MainWindowState mainwin;
  bw::ChartState chart;
  bw::NavCalcRecord navcalc;

  Rig() {
    bw::resetShared();
    bw::SharedState& s = bw::shared();
    // Every talker a real log uses, and every sentence of every talker on.
    const char* talkers[] = {"$GP", "$GN", "$SD", "$II", "$RA", "$AP"};
    for (int t = 0; t < bw::kTalkers; ++t) {
      s.settings.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
      for (int k = 0; k < bw::kSentenceSlots; ++k) s.settings.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
    }
    s.settings.Units = QStringLiteral("Nm");
    s.settings.UnitFactor = 1;
    s.settings.PortCount = 2;
    s.texts.WordN = QStringLiteral("N");
    s.texts.WordS = QStringLiteral("S");
    s.texts.WordE = QStringLiteral("E");
    s.texts.WordW = QStringLiteral("W");
    input = std::make_unique<bw::nmea::NmeaInput>();
    bw::nmea::NmeaInput::ResetInputData();
    s.mainwin.CommOn = true;
    nav = s.nav;
    mainwin = s.mainwin;
    chart = s.chart;
    navcalc = s.navcalc;
  }

  void reset() {
    bw::SharedState& s = bw::shared();
    s.nav = nav;
    s.mainwin = mainwin;
    s.chart = chart;
    s.navcalc = navcalc;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  rig.reset();
  bw::NavigationState& n = bw::shared().nav;
  const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
  // In slices on two channels, as ports deliver it.
  for (qsizetype i = 0; i < text.size(); i += 300) {
    n.PortBuffer[size_t((i / 300) % 2)] += QStringView(text).mid(i, 300);
    rig.input->DispatcherPass();
  }
  n.PortBuffer[0] += QStringLiteral("\r\n");
  n.PortBuffer[1] += QStringLiteral("\r\n");
  rig.input->DispatcherPass();
  if (n.LastSentences.size() > bw::nmea::NmeaInput::kLastSentencesLimit) __builtin_trap();
  if (Measured(n).Satellites.size() > 256) __builtin_trap();
  return 0;
}
