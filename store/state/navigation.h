#pragma once
// Shared navigation state: written by the sentence handlers, the simulator and the
// automation class; read by everyone else on their own timers. Owned by nmea/.
namespace bw {

struct NavigationState {
  float CurrentLat = 0;  // degrees, north positive
  float CurrentLon = 0;  // degrees, east positive
};

}  // namespace bw
