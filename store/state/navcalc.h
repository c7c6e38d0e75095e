#pragma once
// Parameter record of the sailing routines: callers fill the inputs, call, and read the
// outputs at once. Owned by geodesy/.
#include <cstdint>

namespace bw {

struct NavCalcRecord {
  double FromLat = 0, FromLon = 0, FromHeight = 0;
  int32_t FromDatum = 0;
  double ToLat = 0, ToLon = 0, ToHeight = 0;
  int32_t ToDatum = 0;
  double Course = 0, Distance = 0;
};

}  // namespace bw
