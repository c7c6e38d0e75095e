/*
 * Hands out navigation values as optionals, judging their age against one instant fixed at
 * construction, so the answers of one object agree in time. A getter tests the pace kept in the
 * navigation state, then takes the value from Measured; position, fix and motion have their own
 * currency tests, and LastPosition alone applies none. The state is held by reference but the time
 * is not renewed, so an object kept for long would judge new values by an old clock.
 */
#include "nmea/readings.h"

#include <cmath>

#include "nmea/fixcurrency.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {

namespace {

// The value has already been read when it is passed in, even if it is then dropped.
std::optional<float> when(bool current, float value) {
  if (!current) return std::nullopt;
  return value;
}

}  // namespace

// SetReceiverTime stamps its value with this same clock, so stamp and test compare like with like.
Readings::Readings() : Readings(shared().nav, FixCurrencyNow()) {}

// Only a reference to nav is kept, so it must outlive this object.
Readings::Readings(const NavigationState& nav, const QDateTime& now) : nav_(nav), now_(now) {}

bool Readings::current(const ValuePace& pace) const { return ValueIsCurrent(nav_, pace, now_); }

std::optional<VesselPoint> Readings::Position() const {
  if (!PositionIsCurrent(nav_, now_)) return std::nullopt;
  const MeasuredValues& m = Measured(nav_);
  return VesselPoint{m.CurrentLat, m.CurrentLon};
}

std::optional<VesselPoint> Readings::Fix() const {
  if (!FixIsCurrent(nav_, now_)) return std::nullopt;
  // Whether there is an answer depends on FixIsCurrent alone; without a last position a current
  // fix yields a default point.
  return nav_.LastPosition().value_or(VesselPoint{});
}

std::optional<VesselPoint> Readings::LastPosition() const { return nav_.LastPosition(); }

std::optional<float> Readings::Sog() const { return when(MotionIsCurrent(nav_, now_), Measured(nav_).Sog); }

std::optional<float> Readings::Cog() const {
  // A course field left empty, or a GPS's run within its noise, leaves none.
  const MeasuredValues& m = Measured(nav_);
  return when(!m.CogEmpty && std::isfinite(m.Cog) && MotionIsCurrent(nav_, now_), m.Cog);
}

std::optional<float> Readings::HeadingTrue() const {
  const MeasuredValues& m = Measured(nav_);
  return when(!m.HeadingTrueEmpty && current(nav_.HeadingTruePace), m.HeadingTrue);
}

std::optional<float> Readings::HeadingMag() const {
  const MeasuredValues& m = Measured(nav_);
  return when(!m.HeadingMagEmpty && current(nav_.HeadingMagPace), m.HeadingMag);
}

std::optional<float> Readings::SpeedWater() const {
  return when(current(nav_.SpeedWaterPace), Measured(nav_).SpeedWater);
}

std::optional<float> Readings::Depth() const { return when(current(nav_.DepthPace), Measured(nav_).Depth); }

// Shares the pace of Depth, so metres and feet come and go together.
std::optional<float> Readings::DepthFeet() const { return when(current(nav_.DepthPace), Measured(nav_).DepthFeet); }

std::optional<float> Readings::WaterTemp() const {
  const MeasuredValues& m = Measured(nav_);
  return when(!m.WaterTempEmpty && current(nav_.WaterTempPace), m.WaterTemp);
}

std::optional<float> Readings::Pressure() const {
  const MeasuredValues& m = Measured(nav_);
  return when(!m.PressureEmpty && current(nav_.PressurePace), m.Pressure);
}

std::optional<RelativeWind> Readings::WindAngle() const {
  // The angle and the wind speed age by separate paces, so one can be present without the other.
  if (!current(nav_.WindPace)) return std::nullopt;
  const MeasuredValues& m = Measured(nav_);
  return RelativeWind{m.WindAngle, m.WindSide};
}

std::optional<float> Readings::WindSpeed() const { return when(current(nav_.WindSpeedPace), Measured(nav_).WindSpeed); }

std::optional<float> Readings::WindDirection() const {
  // Reckoned from the heading, or without one from the course: with neither of now it is
  // not known, though the wind's angle and speed are.
  const bool heading = HeadingMag() || HeadingTrue() || Cog();
  return when(heading && current(nav_.WindPace), Measured(nav_).WindDirection);
}

std::optional<QTime> Readings::ReceiverTime() const {
  const MeasuredValues& m = Measured(nav_);
  // While the PC clock is in use even a fresh receiver time is withheld. ClearStaleFixPanels
  // switches to that clock when the time goes stale, but the pace is tested here too, since a
  // reader may ask before it runs.
  if (nav_.UsePcTime || !m.ReceiverTime.isValid() || !current(nav_.ReceiverTimePace)) return std::nullopt;
  return m.ReceiverTime;
}

std::optional<QString> Readings::ReceiverDate() const {
  const MeasuredValues& m = Measured(nav_);
  if (nav_.UsePcDate || m.ReceiverDate.isEmpty() || !current(nav_.ReceiverDatePace)) return std::nullopt;
  return m.ReceiverDate;
}

std::optional<SatelliteFixStatus> Readings::SatelliteFix() const {
  if (!current(nav_.SatelliteFixPace)) return std::nullopt;
  const MeasuredValues& m = Measured(nav_);
  return SatelliteFixStatus{m.FixMode, m.FixType, m.Pdop, m.Hdop, m.Vdop};
}

std::optional<SatelliteSky> Readings::Sky() const {
  if (!current(nav_.SkyPace)) return std::nullopt;
  const MeasuredValues& m = Measured(nav_);
  // The satellites are copied, so the result stays as it was when later sentences change the
  // state.
  return SatelliteSky{m.SatellitesInView, m.Satellites};
}

}  // namespace bw
