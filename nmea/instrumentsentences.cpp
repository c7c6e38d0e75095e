// Instrument sentences: depth, headings, heading to steer, barometer, water temperature,
// speed through water, relative wind, distance log, time and date, another navigator's
// route sentence and radar system data.
#include <QDateTime>

#include "geodesy/compass.h"
#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/sentences.h"
#include "nmea/vesselheading.h"
#include "store/logentrytypes.h"
#include "store/numbers.h"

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
// left empty is no reading, and the value is not current until one comes.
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
    n.DepthFeet = float(NumIn(1, -kMaxDepth / kFoot, kMaxDepth / kFoot));
    if (!metres) n.Depth = float(n.DepthFeet * kFoot);
  }
  if (metres) {
    n.Depth = float(NumIn(3, -kMaxDepth, kMaxDepth));
    if (!feet) n.DepthFeet = float(n.Depth / kFoot);
  }
  // Both fields empty: the sounder lost the bottom, and the last depth is none of now.
  stampValue(n.DepthPace, feet || metres);
  DepthPanel();
  return true;
}

QString speedWithUnit(double knots) {
  const QString& units = shared().settings.Units;
  const QString number = Fixed(knots * shared().settings.UnitFactor, 1);
  if (units == QLatin1String("Nm") || units == QLatin1String("M") || units == QLatin1String("Km"))
    return number + SpeedUnitWord();
  return number;
}

// Degrees and minutes of a destination field, within the bounds of a position.
bool positionTextOk(const QString& text, int degreeDigits, int maxDegrees) {
  const double degrees = Val(text.left(degreeDigits));
  const double minutes = Val(text.mid(degreeDigits));
  return degrees <= maxDegrees && minutes <= 60 && degrees >= 0 && minutes >= 0;
}

// The course-through-water panel: the magnetic heading, empty when its field was.
QString headingPanel() { return nav().HeadingMagEmpty ? QString() : Fixed(nav().HeadingMag, 1) + QStringLiteral("°"); }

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
  NavigationState& n = nav();
  n.Depth = float(NumIn(1, -kMaxDepth, kMaxDepth) + NumIn(2, -kMaxDepth, kMaxDepth));
  n.DepthFeet = float(n.Depth / kFoot);
  stampValue(n.DepthPace, !FieldEmpty(1));
  DepthPanel();
  return true;
}

bool processhdm() {
  // $HCHDM,229.9,M*hh
  //  1 heading, degrees magnetic
  nav().HeadingMag = Course(1);
  nav().HeadingMagEmpty = FieldEmpty(1);
  stampValue(nav().HeadingMagPace, !FieldEmpty(1));
  shared().mainwin.PanelCourseWater = headingPanel();
  return true;
}

bool processhdt() {
  // $GPHDT,231.3,T*hh
  //  1 heading, degrees true
  nav().HeadingTrue = Course(1);
  nav().HeadingTrueEmpty = FieldEmpty(1);
  stampValue(nav().HeadingTruePace, !FieldEmpty(1));
  return true;
}

bool processhsc() {
  // $APHSC,231.3,T,229.9,M*hh
  //  1 heading to steer, degrees true (not used)  3 heading to steer, degrees magnetic
  NavigationState& n = nav();
  const float x = float(Num(3));
  n.HscHeading = x;
  if (x != n.LastHscHeading) {
    MainWindowState& w = shared().mainwin;
    w.LogEntryType = AutopilotEntryType();
    w.LogEntryPosition.clear();
    w.LogEntryLat = n.CurrentLat;
    w.LogEntryLon = n.CurrentLon;
    w.LogEntryMemo =
        x == -1 ? QStringLiteral("Autopilot unlocked") : QStringLiteral("Autopilot locked on ") + Fixed(x, 1);
    w.LogEntryPending = true;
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
  nav().Pressure = float(p);
  nav().PressureEmpty = FieldEmpty(3);
  stampValue(nav().PressurePace, !FieldEmpty(3));
  shared().mainwin.PanelPressure = nav().PressureEmpty ? QString() : Fixed(nav().Pressure, 0) + QStringLiteral("Mb");
  return true;
}

bool processmtw() {
  // $SDMTW,17.5,C*hh
  //  1 water temperature, degrees Celsius
  nav().WaterTemp = float(Num(1));
  nav().WaterTempEmpty = FieldEmpty(1);
  stampValue(nav().WaterTempPace, !FieldEmpty(1));
  shared().mainwin.PanelTemp = nav().WaterTempEmpty ? QString() : Fixed(nav().WaterTemp, 1) + QStringLiteral("°C");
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
  n.RsdLat = n.CurrentLat;
  n.RsdLon = n.CurrentLon;
  n.RsdTime = QDateTime::currentDateTime();
  return true;
}

bool processvhw() {
  // $SDVHW,231.3,T,229.9,M,6.6,N,12.3,K*71
  //  1 heading, degrees true  3 heading, degrees magnetic  5 speed through water, knots
  //  7 speed through water, km/h
  NavigationState& n = nav();
  const float mag = FieldEmpty(3) ? 0.0f : Course(3);
  const bool knots = !FieldEmpty(5), kmh = !knots && HasField(7) && !FieldEmpty(7);
  const float speed = knots ? Speed(5) : kmh ? float(Speed(7) / 1.852) : 0.0f;
  const float heading = FieldEmpty(1) ? CompassToTrue(mag) : Course(1);
  n.HeadingMag = mag;
  n.HeadingMagEmpty = FieldEmpty(3);
  n.HeadingTrue = heading;
  n.HeadingTrueEmpty = FieldEmpty(1) && FieldEmpty(3);
  if (knots || kmh) n.SpeedWater = speed;
  stampValue(n.HeadingMagPace, !n.HeadingMagEmpty);
  stampValue(n.HeadingTruePace, !n.HeadingTrueEmpty);
  // A VHW without a speed leaves the speed log's last one to its own currency.
  if (knots || kmh) stampValue(n.SpeedWaterPace, true);
  shared().mainwin.PanelCourseWater = headingPanel();
  shared().mainwin.PanelSpeedWater = ValueIsCurrent(n.SpeedWaterPace) ? speedWithUnit(n.SpeedWater) : QString();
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
  NavigationState& n = nav();
  const float angle = float(NumIn(1, -360, 360));
  const bool knots = !FieldEmpty(3), ms = !knots && HasField(5) && !FieldEmpty(5),
             kmh = !knots && !ms && HasField(7) && !FieldEmpty(7);
  const float speed = knots ? Speed(3) : ms ? float(Speed(5) * 3.6 / 1.852) : kmh ? float(Speed(7) / 1.852) : 0.0f;
  n.WindAngle = angle;
  n.WindSide = Field(2);
  if (knots || ms || kmh) n.WindSpeed = speed;
  const float heading = HeadingForWind().magnetic;
  float dir = n.WindSide.trimmed().toUpper() == QLatin1String("L") ? heading - n.WindAngle : heading + n.WindAngle;
  n.WindDirection = float(NormaliseDegrees(dir));
  stampValue(n.WindPace, !FieldEmpty(1));
  shared().mainwin.PanelWind = Fixed(n.WindSpeed, 1) + QStringLiteral("Kts");
  shared().mainwin.PanelWindDir = Fixed(n.WindDirection, 0) + QStringLiteral("°");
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
  NavigationState& n = nav();
  const float angle = float(NumIn(1, 0, 360));
  const QString unit = HasField(4) ? Field(4).trimmed().toUpper() : QString();
  if (!FieldEmpty(3)) {
    const double v = Speed(3);
    if (unit == QLatin1String("N") || unit.isEmpty())
      n.WindSpeed = float(v);
    else if (unit == QLatin1String("M"))
      n.WindSpeed = float(v * 3.6 / 1.852);
    else if (unit == QLatin1String("K"))
      n.WindSpeed = float(v / 1.852);
    else if (unit == QLatin1String("S"))
      n.WindSpeed = float(v * 1.609344 / 1.852);
    else
      return false;
  }
  stampValue(n.WindPace, true);
  n.WindAngle = angle > 180 ? 360 - angle : angle;
  n.WindSide = angle > 180 ? QStringLiteral("L") : QStringLiteral("R");
  n.WindDirection = float(NormaliseDegrees(double(HeadingForWind().magnetic) + angle));
  shared().mainwin.PanelWind = Fixed(n.WindSpeed, 1) + QStringLiteral("Kts");
  shared().mainwin.PanelWindDir = Fixed(n.WindDirection, 0) + QStringLiteral("°");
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
  const int day = int(NumIn(2, 0, 31)), month = int(NumIn(3, 0, 12)), year = int(NumIn(4, 0, 9999));
  SetReceiverTime(utc);
  n.UsePcTime = false;
  const QDate d = LocalDate(day, month, year, utc.hours);
  if (d.isValid()) {
    n.ReceiverDate = FormatReceiverDate(d);
    shared().mainwin.PanelDate = n.ReceiverDate;
    n.UsePcDate = false;
  }
  return true;
}

}  // namespace bw::nmea
