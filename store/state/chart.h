#pragma once
// The current chart and the requests other windows raise for the chart window.
// Owned by chartview/.
#include <QString>
#include <cstdint>

namespace bw {

struct ChartState {
  QString ChartName;      // at most 50 characters
  int32_t ChartId = 0;
  int32_t ChartDatum = 0;  // Datums key of the chart on screen
};

}  // namespace bw
