#pragma once
// What the radar target window shows of one target of the radar table, row by row.
#include <QString>
#include <array>
#include <optional>

#include "store/state/navigation.h"

namespace bw {

enum RadarRow {
  RadarNumber,
  RadarPosition,
  RadarDistance,
  RadarBearing,
  RadarSpeed,
  RadarCourse,
  RadarCpa,
  RadarTcpa,
  RadarName,
  RadarStatus,
  RadarRowCount
};

// The ten value texts; RadarPosition is left empty (the window formats it with its position
// control), and RadarStatus is nullopt for a status letter other than Q, T and L, which
// leaves the row as it was.
struct RadarTargetTexts {
  std::array<QString, RadarRowCount> rows;
  std::optional<QString> status;
};

RadarTargetTexts FormatRadarTarget(const RadarTarget& target);

// The selected slot when it lies in the table now in use, else nullopt.
std::optional<size_t> RadarSlotInUse(int32_t selected, const NavigationState& nav);
// The slot in use that now holds the target of that number, else nullopt: slots move
// when lost targets are removed from the table.
std::optional<size_t> RadarSlotOfTarget(int32_t number, const NavigationState& nav);

}  // namespace bw
