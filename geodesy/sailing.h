#pragma once
// Navigation arithmetic: degree functions with fixed decimal rounding, bearing
// differences, meridional parts, and rhumb-line and great-circle sailing.
//
// Angles are degrees, north and east positive, courses degrees true; distances are
// nautical miles (one minute of latitude). The degree functions work in single precision
// and round their results; the sailings are computed in double precision throughout on the
// sphere of one nautical mile per minute of arc. A sailing refuses (false) a latitude
// beyond a pole and any input that is not finite, and never returns one that is not.
#include "store/state/navcalc.h"

namespace bw {

// sin, cos and tan of an angle in degrees, rounded to 5 decimals (so CosDeg(90) is 0).
float SinDeg(float angle);
float CosDeg(float angle);
float TanDeg(float angle);
// arctan in degrees, rounded to 3 decimals, -90..90.
float AtnDeg(float value);

// Arccosine (0..pi) and arcsine in radians of an argument first rounded to 3 and 4
// decimals. ArcSin(-1) is 3*pi/2, the direction of -pi/2.
float ArcCos(float value);
float ArcSin(float value);

// second - first, both taken in 0..360, brought into -180..180.
float BearingDifference(float first, float second);

// Meridional parts (minutes of arc) of a latitude on the sphere, and back, in single
// precision for the Mercator charts. Both poles give the same finite figure.
float MeridionalParts(float latitude);
// The same in double precision, for measuring a chart's scale between points a few
// minutes apart, where single precision keeps too few digits.
double MeridionalPartsPrecise(double latitude);
float LatFromMeridionalParts(float parts);

// FromLat/FromLon -> ToLat/ToLon: fills Course (0..360) and Distance (>= 0) along the
// rhumb line, the shorter way round the globe. Along a parallel (the same point included)
// the course is 90 or 270; from or to a pole the rhumb line is the meridian (course 0 or
// 180). Refused: Course and Distance 0.
bool RhumbLineCourseDistance(NavCalcRecord& nc);

// Two positions closer than this (nautical miles, half a metre) give no course or bearing:
// at rest a receiver's fix wanders by decimetres from one fix to the next, a position of
// four decimals of minutes moves in steps of 0.19 m and a single-precision one by up to a
// metre, so the direction of a shorter run says only which way the noise went. A yacht at
// 1 kn runs half a metre a second.
inline constexpr double kCourseNoiseNm = 0.5 / 1852.0;
// Whether a run or a distance (nautical miles) has a course: longer than the noise. The
// sailings give a course even for the same point twice (90); a reader shows none.
bool CourseExists(double distanceNm);

// FromLat/FromLon, Course, Distance -> ToLat/ToLon. Only a meridian reaches or leaves a
// pole (and at the pole the longitude stays); any other course winds round it without
// end, and nothing goes past one: such a destination is refused, and then ToLat/ToLon are
// the start position.
bool RhumbLineDestination(NavCalcRecord& nc);

// FromLat/FromLon -> ToLat/ToLon: initial great-circle Course and Distance on the sphere of
// one nautical mile per minute. Due north reads 360, due south 180; the same point gives
// course 0 and distance 0. From the north pole the course is 180, from the south pole 0,
// and between antipodes (where every course is a great circle) 0. Refused: Course and
// Distance 0.
bool GreatCircleCourseDistance(NavCalcRecord& nc);

}  // namespace bw
