#pragma once
// True and apparent wind on a moving boat. A wind direction is where the wind comes from,
// in the same reference as the heading; speeds are knots.
namespace bw {

struct WindVector {
  float speed = 0;      // knots
  float direction = 0;  // degrees, 0 up to but not including 360 unless a fallback keeps 360
};

// The apparent wind from the true wind, and the true wind from the apparent wind, for a
// boat on `heading` at `boatSpeed`. The direction comes from a two-argument arctangent, so
// a sum whose north components cancel still gives its true speed and direction.
WindVector ApparentWind(float heading, float boatSpeed, WindVector trueWind);
WindVector TrueWind(float heading, float boatSpeed, WindVector apparentWind);

// Beaufort number 0..12 of a speed in knots. The table's bands end at x.99999; a speed
// between such an end and the next band's start counts in the next band.
int Beaufort(float knots);

}  // namespace bw
