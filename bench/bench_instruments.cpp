// CPU time per sentence of a real chart-plotter log (instruments, wind, position,
// satellites) through the dispatcher with the instrument windows open, each refreshed once
// per second of the log as its own timer would, and painted. Run without windows as well,
// so the windows' share shows. Another window joins by one entry in instrumentWindows().
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <functional>
#include <memory>
#include <vector>

#include "guidance/gpsinstr.h"
#include "guidance/gpsmess.h"
#include "guidance/gpsstatus.h"
#include "guidance/gpsswind.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeainput.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace {

// An open window and its one-second refresh.
struct BenchWindow {
  std::function<QWidget*()> make;
  std::function<void(QWidget*)> tick;
};

template <typename W>
BenchWindow window() {
  return {[] { return new W; }, [](QWidget* w) { static_cast<W*>(w)->Timer1_Timer(); }};
}

std::vector<BenchWindow> instrumentWindows() {
  return {window<bw::gpsinstr>(), window<bw::gpsswind>(), window<bw::gpsstatus>(), window<bw::gpsmess>()};
}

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
  bw::SetCommonTexts();
  bw::SetMessageTexts();
  bw::SettingsMirrors& s = bw::shared().settings;
  const char* talkers[] = {"$GP", "$SD", "$WI", "$II", "$RA", "$AP"};
  for (int t = 0; t < bw::kTalkers; ++t) {
    s.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
    for (int k = 0; k < bw::kSentenceSlots; ++k) s.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
  }
  s.Units = QStringLiteral("Nm");
  s.UnitFactor = 1;
  s.PortCount = 1;
  bw::nmea::NmeaInput::ResetInputData();
  bw::shared().mainwin.CommOn = true;
  bw::shared().mainwin.TripStartTime = bw::FixCurrencyNow();
}

// range(0): 1 with the instrument windows open, 0 without.
void BM_ReplayWithInstrumentWindows(benchmark::State& state) {
  const QString text = loadLog();
  if (text.isEmpty()) {
    state.SkipWithError("../shared/realdata is absent");
    return;
  }
  const qsizetype lines = text.count(QLatin1Char('\n'));
  configure();
  bw::nmea::NmeaInput input;
  std::vector<BenchWindow> kinds = state.range(0) ? instrumentWindows() : std::vector<BenchWindow>{};
  std::vector<std::unique_ptr<QWidget>> open;
  for (const BenchWindow& k : kinds) {
    open.emplace_back(k.make());
    open.back()->show();
  }
  QApplication::processEvents();
  for (auto _ : state) {
    // 480 characters per second of the log: what a 4800 baud port delivers. The
    // dispatcher runs twice a second, the windows' timers once, then they paint.
    for (qsizetype i = 0; i < text.size(); i += 480) {
      bw::shared().nav.PortBuffer[0] += text.mid(i, 240);
      input.DispatcherPass();
      bw::shared().nav.PortBuffer[0] += text.mid(i + 240, 240);
      input.DispatcherPass();
      for (size_t w = 0; w < open.size(); ++w) kinds[w].tick(open[w].get());
      QApplication::processEvents();
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
  // CPU seconds per sentence (shown in the unit the library picks, e.g. "12.3u").
  state.counters["cpu/sentence"] =
      benchmark::Counter(double(state.iterations() * lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["windows"] = double(open.size());
}
BENCHMARK(BM_ReplayWithInstrumentWindows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
