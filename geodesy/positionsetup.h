#pragma once
// Set-up of a position control when its window loads: ellipsoid axes, captions (with the
// number of the point it holds, 0 for none), the configured grid and decimals, the
// hemisphere letters and the display caption.
#include <cstdint>

namespace bw {

class position;

void SetupPositionControl(position& control, int16_t point);

}  // namespace bw
