// Sentences per second through the dispatcher and the handlers, fed with a whole real
// chart-plotter log (instruments, position, satellites) as a serial port would deliver it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include "nmea/nmeainput.h"
#include "store/state.h"

namespace {

// Empty lines and those starting with # are dropped; the rest are trimmed and closed with CR LF,
// so the caller can count lines by counting line feeds. A file that cannot be opened gives an
// empty string, which the benchmark turns into a skip.
QString loadLog() {
  QFile f(QStringLiteral(BW_SOURCE_DIR "/../shared/realdata/nmea/gpsd/bundg_zeus_9.log"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.isEmpty() || line.startsWith('#')) continue;
    text += QString::fromLatin1(line.trimmed()) + QStringLiteral("\r\n");
  }
  return text;
}

void configure() {
  bw::resetShared();
  bw::SettingsMirrors& s = bw::shared().settings;
  const char* talkers[] = {"$GP", "$SD", "$WI", "$II", "$RA", "$AP"};
  // kTalkers may not exceed the six entries of the array above. Each talker gets a 1 in every
  // sentence slot.
  for (int t = 0; t < bw::kTalkers; ++t) {
    s.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
    for (int k = 0; k < bw::kSentenceSlots; ++k) s.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
  }
  s.Units = QStringLiteral("Nm");
  s.UnitFactor = 1;
  s.PortCount = 1;
  bw::shared().texts.WordN = QStringLiteral("N");
  bw::shared().texts.WordS = QStringLiteral("S");
  bw::shared().texts.WordE = QStringLiteral("E");
  bw::shared().texts.WordW = QStringLiteral("W");
  bw::nmea::NmeaInput::ResetInputData();
  bw::shared().mainwin.CommOn = true;
}

void BM_DispatchWholeLog(benchmark::State& state) {
  // BENCHMARK_MAIN creates no application object, and the library may call this function several
  // times. The statics let one object serve all calls and keep argc and argv alive, which Qt holds
  // by reference.
  static int argc = 1;
  static char name[] = "bench_nmea";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  const QString text = loadLog();
  if (text.isEmpty()) {
    state.SkipWithError("../shared/realdata is absent");
    return;
  }
  const qsizetype lines = text.count(QLatin1Char('\n'));
  configure();
  bw::nmea::NmeaInput input;
  for (auto _ : state) {
    // 480 characters per pass: what a 4800 baud port delivers in one second.
    for (qsizetype i = 0; i < text.size(); i += 480) {
      // Appended, not assigned: a slice can end inside a sentence, whose rest arrives with the
      // next pass.
      bw::shared().nav.PortBuffer[0] += text.mid(i, 480);
      input.DispatcherPass();
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.counters["sentences/s"] = benchmark::Counter(double(state.iterations() * lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DispatchWholeLog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
