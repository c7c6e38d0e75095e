#pragma once
// The history graphs without their windows: which samples a graph kind shows, how many
// rows, and the text of each row as the graph control takes it. Kinds: 0 water
// temperature, 1 pressure, 2 depth.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace bw {

inline constexpr int kGraphKinds = 3;

// The kind's samples (index 0 oldest, the last the newest), kept by the main window's sampler.
const std::vector<float>& GraphSamples(int kind);
// Rows the kind's graph shows: 60 / interval x period, halves to even, an interval below
// 1 taken as 1.
int GraphRowCount(int kind);
// The kind's interval in minutes, at least 1.
int GraphIntervalOf(int kind);

// A single-precision number in the invariant text form: its shortest text, a leading blank
// when it is not negative, "." as decimal point whatever the locale.
QString InvariantSingleText(float value);

// Row r (1..rows) shows sample r; the oldest sample (index 0) is not drawn. Values beyond
// the axis are given as the axis limit. A row with no sample behind it (the history is
// shorter than the rows) shows the axis minimum: no read goes past the array.
QStringList GraphRowTexts(const std::vector<float>& samples, int rows, int16_t axisMin, int16_t axisMax);

// Sizes each history to its kind's settings, keeping the newest samples; does nothing
// while a graph window is open, since a graph reads its history by index.
void SizeHistoriesToSettings();

}  // namespace bw
