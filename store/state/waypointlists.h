#pragma once
// Values the waypoint windows hand to each other. Owned by navobjects/.
#include <cstdint>

namespace bw {

struct WaypointListState {
  // Filters of the waypoint list, set by the groups and types windows before they open it
  // (0: no filter) and cleared when the list closes.
  int32_t WaypointListGroup = 0;
  int32_t WaypointListType = 0;
  // The list index of the group last chosen in the mark window; -1 until one was chosen.
  int32_t MarkGroupIndex = -1;
};

}  // namespace bw
