#pragma once
// What the tables and the measuring tool that reckon from the vessel take from it: where it
// is, and the speed a time to go is reckoned at. One rule for all of them.
#include <optional>

namespace bw {

// A latitude and longitude on the globe, degrees, north and east positive.
struct GlobePlace {
  double latitude = 0, longitude = 0;
};

// The vessel's position to take bearings and distances from: one of some age (a fix since
// start-up, or one kept from the last run or placed by hand), as the status bar shows it.
// None before the first fix: 0, 0 is no place.
std::optional<GlobePlace> VesselPositionForBearings();

// The speed, in knots, that a time to go is reckoned at: the planned speed, else the speed
// over ground while the fix and its speed are current. 0 (no time) otherwise: the last speed
// of a receiver that stopped is no speed of now.
double SpeedForTimeToGo();

}  // namespace bw
