#pragma once
// The chart window's public members that the menu commands reach: the chart choice's hold,
// the alternate chart, the night palettes and the printing of the chart. A member the
// chart window does not offer (yet) is found missing at compile time: its command then
// stays disabled and the rest of the command still runs.
#include "chartview/gpschart.h"

namespace bw::chartmembers {

template <typename C = gpschart>
constexpr bool hasFindAlternateChart() {
  return requires(C & c) { c.FindAlternateChart(); };
}
template <typename C = gpschart>
constexpr bool hasDumpChartToPrinter() {
  return requires(C & c) { c.DumpChartToPrinter(); };
}

template <typename C = gpschart>
void FindAlternateChart(C* c) {
  if constexpr (requires { c->FindAlternateChart(); })
    if (c) c->FindAlternateChart();
}

// Releases the hold of "Find alternate chart" so the chart choice may pick another chart.
template <typename C = gpschart>
void ReleaseHold(C* c) {
  if constexpr (requires { c->HoldChart = false; })
    if (c) c->HoldChart = false;
}

template <typename C = gpschart>
void SetPalette(C* c, bool night) {
  if (!c) return;
  if (night) {
    if constexpr (requires { c->SetNightPalette(); }) c->SetNightPalette();
  } else {
    if constexpr (requires { c->SetOriginalPalette(); }) c->SetOriginalPalette();
  }
}

// Prints the chart; false when it failed. A member that reports failure by a result is
// read; one that throws fails through the caller's handler.
template <typename C = gpschart>
bool DumpChartToPrinter(C* c) {
  if constexpr (requires { c->DumpChartToPrinter(); }) {
    if (!c) return false;
    if constexpr (std::is_convertible_v<decltype(c->DumpChartToPrinter()), bool>)
      return static_cast<bool>(c->DumpChartToPrinter());
    else {
      c->DumpChartToPrinter();
      return true;
    }
  } else {
    return false;
  }
}

}  // namespace bw::chartmembers
