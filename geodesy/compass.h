#pragma once
// True and compass courses: the magnetic variation and the ship's compass deviation, kept
// as 16 entries one every 22.5 degrees of heading, east positive.
#include <array>

namespace bw {

using DeviationEntries = std::array<float, 16>;

// Deviation at a course (0..360) interpolated in the table, wrapping from 337.5 back to
// the 0 entry, rounded to 0.1 degree with halves to even. A course outside 0..360 is
// first brought into it.
float DeviationAt(const DeviationEntries& table, float course);

// The conversions with an explicit variation and table; results lie in 0..360.
float TrueToCompass(float trueCourse, float variation, const DeviationEntries& table);
float CompassToTrue(float compassCourse, float variation, const DeviationEntries& table);

// The variation in force: the configured one, or the receiver's when none is configured.
float VariationInUse();

// The conversions with the shared deviation table and the variation in force.
float TrueToCompass(float trueCourse);
float CompassToTrue(float compassCourse);

}  // namespace bw
