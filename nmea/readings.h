#pragma once
// The measured values as their readers may see them: each one only while it is current
// (nmea/fixcurrency), and nothing otherwise. A value that is no longer current is not read
// as now by mistake: there is no other way to read it. The few readers that want where the
// vessel was, whatever the age, ask LastPosition().
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

#include "store/state/navigation.h"

namespace bw {

struct RelativeWind {
  float angle = 0;  // off the bow, 0..180 degrees
  QString side;     // "L" or "R" as received
};

// The fix as the receiver's GSA tells it.
struct SatelliteFixStatus {
  QString fixMode;  // "A" automatic, "M" manual
  int16_t fixType = 0;
  float pdop = 0, hdop = 0, vdop = 0;
};

// The sky as the receiver's GSV cycle tells it.
struct SatelliteSky {
  int16_t inView = 0;
  std::vector<SatelliteRecord> satellites;
};

class Readings {
 public:
  // The shared navigation state now.
  Readings();
  Readings(const NavigationState& nav, const QDateTime& now);

  // Where the vessel is now, by the one rule (nmea/fixcurrency.h's PositionIsCurrent): a
  // position placed by hand until the next fix; else the running source's current fix; while
  // no source runs (never started, stopped, the end of its file, its device gone), where it
  // was last: the last fix, or the position kept from the last run (0, 0 without any fix is
  // none). What says or keeps where the vessel is reads this: the status bar, a log entry, a
  // mark, the MOB, go-to, a call's answer.
  std::optional<VesselPoint> Position() const;
  // The running source's current fix only: never a kept or placed position. For what needs a
  // fix of now, whose last position would mislead: the trip, a track point, a mean of fixes,
  // the anchor watch, a zone alarm.
  std::optional<VesselPoint> Fix() const;
  // Where the vessel was last, of any age: the last fix, or the kept or placed position.
  // For what draws or keeps where the vessel was whether or not a source runs (the chart's
  // symbol, the position stored at exit), never as where it is now.
  std::optional<VesselPoint> LastPosition() const;

  // Speed and course over ground of the running source, while current; no course while its
  // sentences carry the speed without one.
  std::optional<float> Sog() const;
  std::optional<float> Cog() const;
  std::optional<float> HeadingTrue() const;
  std::optional<float> HeadingMag() const;
  std::optional<float> SpeedWater() const;
  std::optional<float> Depth() const;      // metres
  std::optional<float> DepthFeet() const;  // feet
  std::optional<float> WaterTemp() const;
  std::optional<float> Pressure() const;
  std::optional<RelativeWind> WindAngle() const;
  std::optional<float> WindSpeed() const;
  // Apparent wind direction, degrees magnetic: only while the angle is current and a heading
  // or course of now gives its reference.
  std::optional<float> WindDirection() const;
  // The receiver's time and date while it tells them.
  std::optional<QTime> ReceiverTime() const;
  std::optional<QString> ReceiverDate() const;
  // The fix's mode, type and dilutions while the receiver's GSA tells them, and the sky while
  // its GSV does: each ages by its own sentence, as a receiver may send one without the other.
  std::optional<SatelliteFixStatus> SatelliteFix() const;
  std::optional<SatelliteSky> Sky() const;

 private:
  bool current(const ValuePace& pace) const;
  const NavigationState& nav_;
  QDateTime now_;
};

}  // namespace bw
