/*
 * Converts courses between true and compass with variation and deviation, east positive. Each
 * conversion folds the course into the circle, interpolates the deviation there, then folds the
 * result. The one-argument forms read the shared settings on every call.
 */
#include "geodesy/compass.h"

#include <cmath>

#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr float kStep = 22.5f;

// Courses such as -5 or 370 still name a heading; bring them into 0..360 (360 itself
// stays, it is a heading of the table's last segment).
float IntoCircle(float course) {
  if (course >= 0 && course <= 360) return course;
  float c = std::fmod(course, 360.0f);
  // fmod keeps the sign, so -5 stays -5 and becomes 355 here; 370 is already 10.
  if (c < 0) c += 360;
  return c;
}

}  // namespace

float DeviationAt(const DeviationEntries& table, float course) {
  const float c = IntoCircle(course);
  float deviation = 0;
  bool found = false;
  for (int i = 0; i < 15 && !found; ++i) {
    if (c >= kStep * i && c <= kStep * (i + 1)) {
      deviation = table[i] + (table[i + 1] - table[i]) * (c - kStep * i) / kStep;
      found = true;
    }
  }
  // Entry 15 leads back to entry 0: holding 2 and 4, they give 3 at 348.75, halfway.
  if (!found && c >= 337.5f && c <= 360) deviation = table[15] + (c - 337.5f) / kStep * (table[0] - table[15]);
  return static_cast<float>(RoundToWhole(deviation * 10.0f) / 10.0);
}

float TrueToCompass(float trueCourse, float variation, const DeviationEntries& table) {
  const float c = IntoCircle(trueCourse);
  // The table is read at the true course here but at the compass course in CompassToTrue, so a
  // round trip may differ slightly.
  float result = c - variation - DeviationAt(table, c);
  if (result < 0) result += 360;
  if (result > 360) result -= 360;
  return IntoCircle(result);
}

float CompassToTrue(float compassCourse, float variation, const DeviationEntries& table) {
  const float c = IntoCircle(compassCourse);
  float result = c + variation + DeviationAt(table, c);
  if (result > 360) result -= 360;
  if (result < 0) result += 360;
  return IntoCircle(result);
}

float VariationInUse() {
  const float configured = shared().settings.Variation;
  // Zero means not configured.
  return configured != 0 ? configured : shared().nav.NmeaVariation;
}

float TrueToCompass(float trueCourse) {
  return TrueToCompass(trueCourse, VariationInUse(), shared().settings.DeviationTable);
}

float CompassToTrue(float compassCourse) {
  return CompassToTrue(compassCourse, VariationInUse(), shared().settings.DeviationTable);
}

}  // namespace bw
