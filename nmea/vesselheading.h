#pragma once
#include <optional>

// The vessel's heading for what is measured off its bow. A wind instrument measures the
// wind off the bow, a radar its targets' relative bearings, and only the heading turns
// those into directions; yet many boats send no magnetic heading: a satellite compass
// gives a true one, a boat without a heading sensor none at all.
namespace bw {

// A heading is current: its source (HDM or VHW; HDT or VHW) sent one with its field filled,
// and sends on at its own pace (nmea/fixcurrency). A heading of an earlier source, one that
// stopped, or the 0 of a fresh start does not count.
bool MagneticHeadingReceived();
bool TrueHeadingReceived();

// Whether the vessel's heading is known now: a current heading of either kind, or a
// current course over ground to stand for it.
bool VesselHeadingKnown();

struct WindHeading {
  float magnetic = 0;     // degrees magnetic: the reference of the apparent wind direction
  float trueHeading = 0;  // the same heading, degrees true
};

// The heading the wind values are reckoned from: the magnetic heading when one is current;
// else the true heading turned magnetic; else the course over ground turned magnetic, as a
// boat without a heading sensor heads about its course. The conversions are those of the
// compass: the variation in force and the deviation table. None without a current heading
// or course: nothing reckoned from it (the wind's direction, the true wind's, the other
// tack) is known then.
std::optional<WindHeading> HeadingForWind();

// The true heading for relative bearings: the true heading when one is current, else the
// magnetic one turned true, else the course over ground; none without any of them.
std::optional<float> TrueHeadingForBearings();

}  // namespace bw
