/*
 * Turns the stored samples of a graph kind into row texts for the graph control, and sizes the
 * stores to match. The interval and length in the settings decide how many rows there are.
 */
#include "guidance/graphhistory.h"

#include <cmath>

#include "store/numbers.h"
#include "store/setup/setuplogic.h"
#include "store/state.h"

namespace bw {

namespace {

std::vector<float>& History(int kind) {
  auto& w = shared().mainwin;
  switch (kind) {
    case 1:
      return w.GraphPressure;
    case 2:
      return w.GraphDepth;
    default:
      return w.GraphTemperature;
  }
}

// An unknown kind falls back to 0, the same kind History falls back to, so samples and settings
// stay matched.
int KindIndex(int kind) { return kind >= 0 && kind < kGraphKinds ? kind : 0; }

}  // namespace

const std::vector<float>& GraphSamples(int kind) { return History(kind); }

int GraphIntervalOf(int kind) {
  const int interval = shared().settings.GraphInterval[size_t(KindIndex(kind))];
  return interval < 1 ? 1 : interval;
}

int GraphRowCount(int kind) {
  return setup::GraphPoints(GraphIntervalOf(kind), shared().settings.GraphLength[size_t(KindIndex(kind))]);
}

QString InvariantSingleText(float value) { return InvariantNumberText(value); }

QStringList GraphRowTexts(const std::vector<float>& samples, int rows, int16_t axisMin, int16_t axisMax) {
  QStringList texts;
  if (rows <= 0) return texts;
  texts.reserve(rows);
  const QString minText = QString::number(axisMin), maxText = QString::number(axisMax);
  for (int r = 1; r <= rows; ++r) {
    if (size_t(r) >= samples.size()) {
      texts << minText;
      continue;
    }
    const float v = samples[size_t(r)];
    // NaN and infinity of either sign end here, so positive infinity shows the minimum, not the
    // maximum.
    if (!std::isfinite(v) || v < axisMin)
      texts << minText;
    else if (v > axisMax)
      texts << maxText;
    else
      texts << InvariantSingleText(v);
  }
  return texts;
}

void SizeHistoriesToSettings() {
  if (shared().mainwin.OpenGraphWindows > 0) return;
  // The extra sample is index 0, which no row shows: 60 rows need 61 samples.
  for (int k = 0; k < kGraphKinds; ++k) setup::ResizeHistory(History(k), size_t(GraphRowCount(k)) + 1);
}

}  // namespace bw
