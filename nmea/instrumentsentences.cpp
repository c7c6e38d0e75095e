// Instrument sentences: depth, headings, heading to steer, barometer, water temperature,
// speed through water, relative wind, distance log, time and date, another navigator's
// route sentence and radar system data.
#include <QDateTime>
#include <optional>

#include "geodesy/compass.h"
#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/readings.h"
#include "nmea/sentences.h"
#include "nmea/vesselheading.h"
#include "store/logentrytypes.h"
#include "store/numbers.h"
#include "store/receiveryear.h"
#include "store/state/navwriter.h"

namespace bw::nmea {

namespace {

constexpr double kFoot = 0.3048;  // metres
// A log counts at most 999,999.9 miles on its display; between two sentences, even after
// the input watchdog's ten seconds, no yacht covers 10 miles.
constexpr double kMaxLogTotal = 1e6;
constexpr float kMaxLogStep = 10.0f;
// Deeper than any ocean, in metres.
constexpr double kMaxDepth = 12000;

// A value of the line being handled was stored: it is current at its source's pace. A field
// left empty in the instrument's own sentence (a sounder that lost the bottom, a compass
// that sends no heading) is no reading, and the value is not current until one comes. An
// optional field of another instrument's sentence (a speed log's headings) is not this: a
// handler leaves such a value alone when the field is empty, and it ages at its own pace.
void stampValue(ValuePace& pace, bool stored) {
  if (stored)
    RecordValue(nav(), pace, FixCurrencyNow());
  else
    pace = ValuePace{};
}

// DBS, DBK and DBT share their layout: 1 feet, 2 "f", 3 metres, 4 "M", 5 fathoms, 6 "F".
bool depthBelow() {
  NavigationState& n = nav();
  const bool feet = !FieldEmpty(1);
  const bool metres = !FieldEmpty(3);
  if (feet) {
    Measured(n).DepthFeet = float(NumIn(1, -kMaxDepth / kFoot, kMaxDepth / kFoot));
    if (!metres) Measured(n).Depth = float(Measured(n).DepthFeet * kFoot);
  }
  if (metres) {
    Measured(n).Depth = float(NumIn(3, -kMaxDepth, kMaxDepth));
    if (!feet) Measured(n).DepthFeet = float(Measured(n).Depth / kFoot);
  }
  // Both fields empty: the sounder lost the bottom, and the last depth is none of now.
  stampValue(n.DepthPace, feet || metres);
  RefreshInstrumentPanels();
  return true;
}

// Degrees and minutes of a destination field, within the bounds of a position.
bool positionTextOk(const QString& text, int degreeDigits, int maxDegrees) {
  const double degrees = Val(text.left(degreeDigits));
  const double minutes = Val(text.mid(degreeDigits));
  return degrees <= maxDegrees && minutes <= 60 && degrees >= 0 && minutes >= 0;
}

// The wind instrument's own sentence without a wind angle: it has no wind to give. The last
// wind is no longer current (read as 0 the angle would put the wind on the bow).
bool noWindReading() {
  stampValue(nav().WindPace, false);
  stampValue(nav().WindSpeedPace, false);
  RefreshInstrumentPanels();
  return true;
}

// A wind angle off the bow was read, and the speed when the sentence carried one. Each ages
// by the sentences that carry it: an instrument that sends its angle with the speed field
// empty has no speed of now. The direction is reckoned from the heading of now, and is not
// known without one.
void storeWind(float angle, const QString& side, std::optional<float> speed) {
  NavigationState& n = nav();
  MeasuredValues& m = Measured(n);
  m.WindAngle = angle;
  m.WindSide = side;
  const std::optional<WindHeading> heading = HeadingForWind();
  const float magnetic = heading ? heading->magnetic : 0.0f;
  const bool left = side.trimmed().toUpper() == QLatin1String("L");
  m.WindDirection = float(NormaliseDegrees(left ? magnetic - angle : magnetic + angle));
  stampValue(n.WindPace, true);
  if (speed) m.WindSpeed = *speed;
  stampValue(n.WindSpeedPace, speed.has_value());
  RefreshInstrumentPanels();
}

// A true heading of a sensor that measures one (HDT, a VHW's true field).
void storeTrueHeading(float heading) {
  NavigationState& n = nav();
  Measured(n).HeadingTrue = heading;
  Measured(n).HeadingTrueEmpty = false;
  Measured(n).HeadingTrueDerived = false;
  stampValue(n.HeadingTruePace, true);
}

}  // namespace

bool processdbs() {
  // $SDDBS,18.0,f,5.4,M,3.0,F*hh   (DBK the same, below the keel)
  //  1 depth below the surface, feet  3 metres  5 fathoms (not used)
  return depthBelow();
}

bool processdbt() {
  // $SDDBT,18.0,f,5.4,M,3.0,F*3D
  //  1 depth below the transducer, feet  3 metres  5 fathoms (not used)
  return depthBelow();
}

bool processdpt() {
  // $SDDPT,5.3,0.4,*79
  //  1 depth below the transducer, metres  2 offset of the transducer, metres
  //    (positive: to the waterline)  3 maximum range (not used)
  // An empty depth is the sounder's own word that it lost the bottom; an empty offset is
  // none set, the depth then counting from the transducer.
  NavigationState& n = nav();
  const double below = NumIn(1, -kMaxDepth, kMaxDepth), offset = NumIn(2, -kMaxDepth, kMaxDepth);
  const bool depth = !FieldEmpty(1);
  if (depth) {
    Measured(n).Depth = float(below + offset);
    Measured(n).DepthFeet = float(Measured(n).Depth / kFoot);
  }
  stampValue(n.DepthPace, depth);
  RefreshInstrumentPanels();
  return true;
}

bool processhdm() {
  // $HCHDM,229.9,M*hh
  //  1 heading, degrees magnetic
  // The compass's own sentence: an empty heading is the compass saying it has none.
  Measured(nav()).HeadingMag = Course(1);
  Measured(nav()).HeadingMagEmpty = FieldEmpty(1);
  stampValue(nav().HeadingMagPace, !FieldEmpty(1));
  RefreshInstrumentPanels();
  return true;
}

bool processhdt() {
  // $GPHDT,231.3,T*hh
  //  1 heading, degrees true
  // The true heading sensor's own sentence: an empty heading is the sensor saying it has none.
  const float heading = Course(1);
  if (!FieldEmpty(1)) {
    storeTrueHeading(heading);
    return true;
  }
  Measured(nav()).HeadingTrue = 0;
  Measured(nav()).HeadingTrueEmpty = true;
  Measured(nav()).HeadingTrueDerived = false;
  stampValue(nav().HeadingTruePace, false);
  return true;
}

bool processhsc() {
  // $APHSC,231.3,T,229.9,M*hh
  //  1 heading to steer, degrees true  3 heading to steer, degrees magnetic
  NavigationState& n = nav();
  // A navigator that steers by true headings leaves the magnetic field empty: its true one
  // turned compass is what the autopilot steers; with both empty it has no heading to steer
  // (an empty field read as 0 would log a lock on north).
  const float x = !FieldEmpty(3) ? float(Num(3)) : !FieldEmpty(1) ? TrueToCompass(Course(1)) : -1.0f;
  n.HscHeading = x;
  if (x != n.LastHscHeading) {
    PendingLogRow row;
    row.type = AutopilotEntryType();
    // Where the vessel is now, or none (0, 0): a stale fix is not where it locked.
    const VesselPoint at = Readings().Position().value_or(VesselPoint{});
    row.lat = at.lat;
    row.lon = at.lon;
    row.memo = x == -1 ? QStringLiteral("Autopilot unlocked") : QStringLiteral("Autopilot locked on ") + Fixed(x, 1);
    shared().mainwin.LogQueue.raise(row);
  }
  n.LastHscHeading = x;
  return true;
}

bool processmmb() {
  // $WIMMB,29.9870,I,1.0154,B*75
  //  1 pressure, inches of mercury (not used)  3 pressure, bars by the standard;
  //  our own simulator writes millibars there
  double p = Num(3);
  // Real barometers send bars; no barometric pressure in millibars lies below 10.
  if (p < 10) p *= 1000;
  Measured(nav()).Pressure = float(p);
  Measured(nav()).PressureEmpty = FieldEmpty(3);
  stampValue(nav().PressurePace, !FieldEmpty(3));
  RefreshInstrumentPanels();
  return true;
}

bool processmtw() {
  // $SDMTW,17.5,C*hh
  //  1 water temperature, degrees Celsius
  Measured(nav()).WaterTemp = float(Num(1));
  Measured(nav()).WaterTempEmpty = FieldEmpty(1);
  stampValue(nav().WaterTempPace, !FieldEmpty(1));
  RefreshInstrumentPanels();
  return true;
}

bool processrmb() {
  // $GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V*20
  //  1 status  2 cross-track error  3 steer L/R  4 origin id  5 destination id
  //  6 destination latitude  7 N/S  8 destination longitude  9 E/W  10-13 range,
  //  bearing, closing velocity, arrival status. Only checked: nothing here is used.
  // A navigator without an active destination sends status V and empty destination
  // fields: that is a good sentence with nothing to check.
  if (Field(1) == QLatin1String("V")) return true;
  if (FieldEmpty(6) && FieldEmpty(7) && FieldEmpty(8) && FieldEmpty(9)) return true;
  if (!positionTextOk(Field(6), 2, 89)) return false;
  if (Field(7) != QLatin1String("N") && Field(7) != QLatin1String("S")) return false;
  if (!positionTextOk(Field(8), 3, 179)) return false;
  return Field(9) == QLatin1String("E") || Field(9) == QLatin1String("W");
}

bool processrsd() {
  // $RARSD,0.00,0.0,0.00,0.0,0.00,0.0,0.00,0.0,1.50,45.0,3.0,N,H*hh
  //  1-8 origins, range markers, bearing lines (not used)  9 cursor range
  //  10 cursor bearing  11 range scale  12 range units  13 display rotation
  NavigationState& n = nav();
  n.RsdCursorRange = float(Num(9));
  n.RsdCursorBearing = Course(10);
  n.RsdRangeScale = float(Num(11));
  n.RsdRangeUnits = Field(12);
  n.RsdDisplayRotation = Field(13);
  const VesselPoint at = Readings().LastPosition().value_or(VesselPoint{});
  n.RsdLat = at.lat;
  n.RsdLon = at.lon;
  n.RsdTime = FixCurrencyNow();
  return true;
}

bool processvhw() {
  // $SDVHW,231.3,T,229.9,M,6.6,N,12.3,K*71
  //  1 heading, degrees true  3 heading, degrees magnetic  5 speed through water, knots
  //  7 speed through water, km/h
  // The speed log's sentence: the speed is its own, the headings are optional and most logs
  // leave them empty ($IIVHW,,T,,M,06.11,N,11.31,K). An empty heading says this log measures
  // none, not that the compass stopped: the compass's heading and its currency stay as its
  // own sentences left them. Only a heading the sentence carries is stored.
  NavigationState& n = nav();
  const bool mag = !FieldEmpty(3), trueHeading = !FieldEmpty(1);
  const bool knots = !FieldEmpty(5), kmh = !knots && HasField(7) && !FieldEmpty(7);
  // Every field is read before any is kept, so a refused sentence changes nothing.
  const float magnetic = mag ? Course(3) : 0.0f;
  const float heading = trueHeading ? Course(1) : 0.0f;
  const float speed = knots ? Speed(5) : kmh ? float(Speed(7) / 1.852) : 0.0f;
  if (mag) {
    Measured(n).HeadingMag = magnetic;
    Measured(n).HeadingMagEmpty = false;
    stampValue(n.HeadingMagPace, true);
  }
  if (trueHeading) {
    storeTrueHeading(heading);
  } else if (mag && (Measured(n).HeadingTrueDerived || !ValueIsCurrent(n.HeadingTruePace))) {
    // Without a true heading the compass's one turned true stands for it, but never over a
    // true heading sensor's own while that is current.
    Measured(n).HeadingTrue = CompassToTrue(magnetic);
    Measured(n).HeadingTrueEmpty = false;
    Measured(n).HeadingTrueDerived = true;
    stampValue(n.HeadingTruePace, true);
  }
  // A VHW without a speed leaves the speed log's last one to its own currency.
  if (knots || kmh) {
    Measured(n).SpeedWater = speed;
    stampValue(n.SpeedWaterPace, true);
  }
  RefreshInstrumentPanels();
  return true;
}

bool processvlw() {
  // $SDVLW,1109.4,N,393.6,N*hh
  //  1 total distance run, nautical miles  3 distance since reset
  //  (5, 7 the same over ground, newer logs; not used)
  // Some logs leave the total empty and count only since their reset
  // ($SDVLW,,N,545.6,N,1109.4,N,393.6,N from a chart plotter): that count runs on as well.
  NavigationState& n = nav();
  const int reading = FieldEmpty(1) && HasField(3) && !FieldEmpty(3) ? 3 : 1;
  // No total at all is no reading: read as 0 it would restart the count and stamp the log
  // as counting, stopping the distance run from the speed over ground.
  if (FieldEmpty(reading)) return true;
  const float t = float(NumIn(reading, 0, kMaxLogTotal));
  // The first total of a log, or of one that comes back after a silence, is where it counts
  // from: the distance meanwhile ran on from the speed over ground.
  if (!ValueIsCurrent(n.LogPace)) n.LastVlwTotal = t;
  RecordValue(n, n.LogPace, FixCurrencyNow());
  // A log whose total falls was reset: count again from its new total. So does one whose
  // total leaps further than a vessel sails between two sentences (a replaced log, a
  // damaged digit), or one wrong total would inflate the trip for good.
  const float step = t - n.LastVlwTotal;
  if (step >= 0 && step <= kMaxLogStep) n.LogDistance += step;
  n.LastVlwTotal = t;
  return true;
}

bool processvwr() {
  // $IIVWR,57.5,R,13.0,N,6.7,M,24.1,K*hh
  //  1 wind angle off the bow, 0-180 degrees  2 L/R  3 knots  5 m/s  7 km/h
  if (FieldEmpty(1)) return noWindReading();
  const float angle = float(NumIn(1, -360, 360));
  const bool knots = !FieldEmpty(3), ms = !knots && HasField(5) && !FieldEmpty(5),
             kmh = !knots && !ms && HasField(7) && !FieldEmpty(7);
  std::optional<float> speed;
  if (knots)
    speed = Speed(3);
  else if (ms)
    speed = float(Speed(5) * 3.6 / 1.852);
  else if (kmh)
    speed = float(Speed(7) / 1.852);
  storeWind(angle, Field(2), speed);
  return true;
}

bool processmwv() {
  // $WIMWV,57.5,R,13.0,N,A*26
  //  1 wind angle, degrees clockwise from the bow, 0-360  2 R relative (apparent) or
  //  T theoretical  3 speed  4 its unit: N knots, M m/s, K km/h, S statute miles/h
  //  5 status A valid, V invalid
  // Today's wind instruments send this instead of VWR; it fills the same relative wind.
  // The theoretical wind is left alone: the instrument windows compute the true wind from
  // the apparent one, and an invalid reading changes nothing.
  if (Field(2).trimmed().toUpper() != QLatin1String("R")) return true;
  if (HasField(5) && Field(5).trimmed().toUpper() == QLatin1String("V")) return true;
  if (FieldEmpty(1)) return noWindReading();
  const float angle = float(NumIn(1, 0, 360));
  const QString unit = HasField(4) ? Field(4).trimmed().toUpper() : QString();
  std::optional<float> speed;
  if (!FieldEmpty(3)) {
    const double v = Speed(3);
    if (unit == QLatin1String("N") || unit.isEmpty())
      speed = float(v);
    else if (unit == QLatin1String("M"))
      speed = float(v * 3.6 / 1.852);
    else if (unit == QLatin1String("K"))
      speed = float(v / 1.852);
    else if (unit == QLatin1String("S"))
      speed = float(v * 1.609344 / 1.852);
    else
      return false;
  }
  // 0..360 clockwise is the angle off the bow on the side it lies.
  storeWind(angle > 180 ? 360 - angle : angle, angle > 180 ? QStringLiteral("L") : QStringLiteral("R"), speed);
  return true;
}

bool processzda() {
  // $GPZDA,094737,20,08,2018,-01,00*6B
  //  1 UTC time hhmmss  2 day  3 month  4 year, four digits  5, 6 local zone (not used)
  NavigationState& n = nav();
  if (FieldEmpty(1)) return true;
  const UtcTime utc = UtcTimeField(1);
  // The recording's clock runs on while its GPS is silent (a replay's fix ages by it), as far
  // as it keeps the position sentences' clock.
  NoteSourceClock(n, utc.msOfDay(), ClockOf::Other);
  // Empty date fields read 0 and give no date; the bounds keep the casts defined.
  const int day = int(NumIn(2, 0, 31)), month = int(NumIn(3, 0, 12)), year = ReceiverYear(Field(4));
  SetReceiverTime(utc);
  n.UsePcTime = false;
  const QDate d = LocalDate(day, month, year, utc.hours);
  if (d.isValid()) {
    Measured(n).ReceiverDate = FormatReceiverDate(d);
    RecordValue(n, n.ReceiverDatePace, FixCurrencyNow());
    shared().mainwin.PanelDate = Measured(n).ReceiverDate;
    n.UsePcDate = false;
  }
  return true;
}

}  // namespace bw::nmea
