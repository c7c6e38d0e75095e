// Position and fix sentences: GGA, GLL, RMC and RMA carry the position; RMC, RMA and VTG
// speed and course (GGA's fixes give them while none of those gives a current one); GSA and
// GSV the fix and the satellites.
#include <cmath>
#include <optional>

#include "geodesy/sailing.h"
#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/nmeafields.h"
#include "nmea/sentences.h"
#include "store/numbers.h"
#include "store/receiveryear.h"
#include "store/state/navwriter.h"

namespace bw::nmea {

namespace {

bool storePosition(int first) {
  return ParseNmeaPosition(Field(first), Field(first + 1), Field(first + 2), Field(first + 3));
}

// Many receivers compute no variation and leave its field empty: that is none given, not a
// variation of 0, and the one an earlier sentence gave stays in force.
void setVariation(int value, int side) {
  float v = float(NumIn(value, -180, 180));
  if (FieldEmpty(value)) return;
  if (Field(side) == QLatin1String("W")) v = -v;
  nav().NmeaVariation = v;
}

// Speed and course over ground of RMC, RMA and VTG, read before anything is kept. A receiver
// that barely moves leaves the course empty (it has none to give): only what the sentence
// carries is stored. The motion is current by its speed: a course alone would make a speed of
// some earlier sentence look measured now, and a speed without a course leaves no course of
// now (the last one, perhaps another source's, would look measured with it).
struct Motion {
  bool hasSog = false, hasCog = false;
  float sog = 0, cog = 0;
};
Motion readMotion(int sogField, int cogField) {
  Motion m;
  m.hasSog = !FieldEmpty(sogField);
  m.hasCog = !FieldEmpty(cogField);
  if (m.hasSog) m.sog = Speed(sogField);
  if (m.hasCog) m.cog = Course(cogField);
  return m;
}
void storeMotion(const Motion& m) {
  NavigationState& n = nav();
  if (m.hasSog) Measured(n).Sog = m.sog;
  if (m.hasCog) Measured(n).Cog = m.cog;
  if (m.hasCog || m.hasSog) Measured(n).CogEmpty = !m.hasCog;
  if (m.hasSog) {
    RecordValue(n, n.MotionPace, FixCurrencyNow());
    RecordValue(n, n.SentMotionPace, FixCurrencyNow());
  }
}

// Time of day from a time field; an empty field (no fix yet) leaves the clock alone and
// a field that is not a time counts the sentence bad.
void timeOfDay(int n) {
  if (!HasField(n) || FieldEmpty(n)) return;
  SetReceiverTime(UtcTimeField(n));
  nav().UsePcTime = false;
}

// A time field that is present must be a time before anything of its sentence is kept.
void checkTime(int n) {
  if (HasField(n) && !FieldEmpty(n)) UtcTimeField(n);
}

// Degrees of a checked position field with every decimal it carries (the stored position
// keeps four decimals of minutes): ddmm.mmmmm as one number, south and west negative.
double exactDegrees(int field, bool negative) {
  const double v = Val(Field(field));
  const double degrees = std::floor(v / 100);
  const double value = degrees + (v - degrees * 100) / 60;
  return negative ? -value : value;
}

// A position sentence's time, with a fix or without one, runs the source's own clock (a
// replay's values are aged by it) and makes the sentences of one time one fix.
void noteSourceClock(int n) {
  UtcTime t;
  if (HasField(n) && ReadUtcTime(Field(n), t)) NoteSourceClock(nav(), t.msOfDay());
}

// The speed and course of a receiver whose sentences carry none of now (GGA alone, GGA with GLL, a
// multiplexer whose RMC source died) are those of a run among its latest GGA fixes. A fix wanders
// by decimetres from one to the next and its last decimal moves in steps of 0.19 m, while a yacht
// at 4 kn runs 0.41 m between fixes at 5 a second: the step from one fix to the next says which way
// the noise went. A run counts once it is longer than the noise at both of its ends; where the
// fixes allow it lasts a couple of seconds, so that its course stands steady at every rate. A
// receiver whose fixes over the last seconds make no such run stands: speed 0.0 and no course,
// however its fix jitters.
constexpr double kRunNoiseNm = 2 * kCourseNoiseNm;
constexpr qint64 kShortestRunMs = 2'000;
// A slow yacht's run is taken this long where the fixes held reach it (8 s at 0.5 kn): the
// noise at its ends turns its course half as much as over a metre.
constexpr double kSteadyRunNm = 4 * kCourseNoiseNm;
// How long fixes are held, and so the slowest speed that is not standing still (1 m in 10 s,
// 0.19 kn). The fix before the newest is held however old, for a receiver that sends one fix in
// 15 s.
constexpr qint64 kRunWindowMs = 10'000;
// A step between two fixes faster than any craft at sea is no run: the receiver's fix jumped
// (a first fix far off, a glitch) and the run starts again from where it now says.
constexpr double kFastestStepKnots = 250;

// Milliseconds from one GGA time of day to the next, across midnight too; negative for a time
// that went back (a late sentence, a second talker, a receiver's clock set back).
qint64 ggaStep(int fromMs, int toMs) {
  constexpr qint64 kDay = 86'400'000;
  qint64 dt = (qint64(toMs) - fromMs) % kDay;
  if (dt < 0) dt += kDay;
  return dt > kDay / 2 ? dt - kDay : dt;
}

// The run of the held fixes to the newest one: from the newest fix at least kShortestRunMs
// older, or while all are younger from the oldest, and further back while it is too short: to
// the first that lies kSteadyRunNm away, or if none does, the first beyond the noise. None:
// the receiver stands.
std::optional<NavCalcRecord> runBeyondNoise(const std::deque<GgaFix>& fixes, qint64& runMs) {
  const GgaFix& now = fixes.back();
  std::optional<NavCalcRecord> beyondNoise;
  qint64 beyondNoiseMs = 0;
  for (size_t i = fixes.size() - 1; i-- > 0;) {
    const qint64 ms = now.Ms - fixes[i].Ms;
    if (ms < kShortestRunMs && i > 0) continue;
    NavCalcRecord nc;
    nc.FromLat = fixes[i].Lat;
    nc.FromLon = fixes[i].Lon;
    nc.ToLat = now.Lat;
    nc.ToLon = now.Lon;
    if (!RhumbLineCourseDistance(nc) || !std::isfinite(nc.Distance)) continue;
    if (nc.Distance > kSteadyRunNm) {
      runMs = ms;
      return nc;
    }
    if (nc.Distance > kRunNoiseNm && !beyondNoise) {
      beyondNoise = nc;
      beyondNoiseMs = ms;
    }
  }
  runMs = beyondNoiseMs;
  return beyondNoise;
}

// What a GGA fix makes of its source's run.
struct RunMotion {
  enum Kind {
    Nothing,     // a late fix, or a run too short yet to tell a slow yacht from one standing
    Restarted,   // the run starts again from this fix: nothing before it is a speed of now
    First,       // the source's first fix: it has run nowhere yet
    CourseOnly,  // a second fix of the newest time: which way the vessel went, no time passed
    Moving,      // speed and course of the run
    Standing     // no fix beyond the noise: 0.0 and no course
  } kind = Nothing;
  NavCalcRecord run;
  float sog = 0;
};

// The GGA fix of the receiver's time `ms` (time of day, fraction included) at the sentence's
// own degrees joins its source's run. The run is kept while another sentence gives the speed,
// so that it is ready the moment that speed is no longer current.
RunMotion ggaRun(NavigationState& n, int ms, double lat, double lon) {
  GgaRun& run = n.GgaFixes;
  // Each source's run is its own: the last fixes of the one before are not where this one was.
  if (run.Generation != n.Source.Generation) {
    run = GgaRun{};
    run.Generation = n.Source.Generation;
  }
  const auto restart = [&](RunMotion::Kind kind) {
    run.Fixes.assign(1, GgaFix{lat, lon, 0});
    run.LastFixMs = ms;
    return RunMotion{kind};
  };
  if (run.Fixes.empty()) return restart(RunMotion::First);
  const qint64 dt = ggaStep(run.LastFixMs, ms);
  // Back from a silence, or its clock set back (a receiver restarted, two recordings joined).
  if (dt > kLongestPaceMs || dt < -kRunWindowMs) return restart(RunMotion::Restarted);
  // A sentence late behind the newest fix (out of order) is no part of the run.
  if (dt < 0) return RunMotion{};
  qint64 runMs = 0;
  if (dt == 0) {
    // A second fix of the same time (another talker's) is where the vessel was then: it shows
    // which way it went, but no time passed to make it a speed.
    run.Fixes.back().Lat = lat;
    run.Fixes.back().Lon = lon;
    if (const auto nc = runBeyondNoise(run.Fixes, runMs)) return RunMotion{RunMotion::CourseOnly, *nc};
    return RunMotion{};
  }
  NavCalcRecord step;
  step.FromLat = run.Fixes.back().Lat;
  step.FromLon = run.Fixes.back().Lon;
  step.ToLat = lat;
  step.ToLon = lon;
  if (!RhumbLineCourseDistance(step) || !(step.Distance / (double(dt) / 3.6e6) <= kFastestStepKnots))
    return restart(RunMotion::Restarted);
  run.Fixes.push_back(GgaFix{lat, lon, run.Fixes.back().Ms + dt});
  run.LastFixMs = ms;
  const qint64 newest = run.Fixes.back().Ms;
  while (run.Fixes.size() > 2 && newest - run.Fixes.front().Ms > kRunWindowMs) run.Fixes.pop_front();
  if (const auto nc = runBeyondNoise(run.Fixes, runMs))
    return RunMotion{RunMotion::Moving, *nc, float(nc->Distance / (double(runMs) / 3.6e6))};
  // Too short a while to tell a slow run from a receiver standing still: nothing yet.
  if (newest - run.Fixes.front().Ms < kShortestRunMs) return RunMotion{};
  return RunMotion{RunMotion::Standing};
}

// The run's speed and course become the vessel's: only while no sentence carries a current
// speed. One that does (RMC, RMA, VTG) is the receiver's own measure, and the two must not
// take turns where both come, as from a multiplexer mixing RMC and GGA; once it stops
// (its source died, the receiver was set to send GGA alone) and has aged out, the run's
// follow at once, and the sentence's again from the first that comes back.
void applyRunMotion(NavigationState& n, const RunMotion& r) {
  if (ValueIsCurrent(n, n.SentMotionPace, FixCurrencyNow())) return;
  MeasuredValues& m = Measured(n);
  switch (r.kind) {
    case RunMotion::Nothing:
      return;
    case RunMotion::First:
      m.Cog = 0;
      m.Sog = 0;
      n.MotionPace = ValuePace{};
      return;
    case RunMotion::Restarted:
      n.MotionPace = ValuePace{};
      return;
    case RunMotion::CourseOnly:
      shared().navcalc = r.run;
      m.Cog = float(r.run.Course);
      m.CogEmpty = false;
      return;
    case RunMotion::Moving:
      shared().navcalc = r.run;
      m.Cog = float(r.run.Course);
      m.CogEmpty = false;
      m.Sog = r.sog;
      break;
    case RunMotion::Standing:
      // A speed of 0.0 and no course (that of a zero-length run would read 90).
      m.Sog = 0;
      m.CogEmpty = true;
      break;
  }
  RecordValue(n, n.MotionPace, FixCurrencyNow());
}

}  // namespace

bool processgga() {
  // $GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4B
  //  1 UTC time hhmmss    2 latitude ddmm.mmmm  3 N/S
  //  4 longitude dddmm.mmmm  5 E/W  6 fix quality: 0 none, 1 GPS, 2 differential
  //  7 satellites in use  8 HDOP  9-12 altitude and geoid separation (not used)
  NavigationState& n = nav();
  checkTime(1);
  noteSourceClock(1);
  const QString quality = Field(6);
  // A receiver without a fix says so with quality 0; its position fields are empty or
  // stale and must not move the vessel.
  if (quality != QLatin1String("0")) {
    if (!storePosition(2)) return false;
    UtcTime time;
    // A fix without a time cannot be measured from or to: the last timed fix stays the one
    // the next is measured from.
    if (ReadUtcTime(Field(1), time)) {
      // The sentence's own degrees: the vessel's position is kept in single precision, whose
      // steps of a metre far from Greenwich would make a second's run 30 % off.
      const double lat = exactDegrees(2, Field(3) == QLatin1String("S"));
      const double lon = exactDegrees(4, Field(5) == QLatin1String("W"));
      applyRunMotion(n, ggaRun(n, time.msOfDay(), lat, lon));
    }
  }
  RefreshInstrumentPanels();
  timeOfDay(1);
  QString& label = shared().mainwin.InputLabel;
  if (label != QLatin1String("OLE") && label != QLatin1String("Test") && label != QLatin1String("Ole")) {
    const QString& call = n.CallName;
    if (quality == QLatin1String("0"))
      label = QStringLiteral("Nofix ") + call;
    else if (quality == QLatin1String("1"))
      label = QStringLiteral("Gps ") + call;
    else if (quality == QLatin1String("2"))
      label = QStringLiteral("Dgps ") + call;
  }
  return true;
}

bool processgll() {
  // $GPGLL,5251.0093,N,00518.8170,E,094736,A,A*43
  //  1 latitude  2 N/S  3 longitude  4 E/W  5 UTC time hhmmss (optional)
  //  6 status: A valid, V void (optional)  7 mode (not used)
  checkTime(5);
  noteSourceClock(5);
  timeOfDay(5);
  if (HasField(6) && Field(6) == QLatin1String("V")) return true;
  return storePosition(1);
}

bool processrmc() {
  // $GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1F
  //  1 UTC time hhmmss  2 status: A valid, V void  3 latitude  4 N/S  5 longitude  6 E/W
  //  7 speed over ground, knots  8 course over ground, degrees true  9 date ddmmyy
  // 10 magnetic variation, degrees  11 E/W of the variation  12 mode (not used)
  NavigationState& n = nav();
  checkTime(1);
  noteSourceClock(1);
  const bool valid = Field(2) != QLatin1String("V");
  bool positionOk = true;
  if (valid) {
    // Read before anything is kept: a refused field leaves speed and course as they were.
    const Motion motion = readMotion(7, 8);
    setVariation(10, 11);
    positionOk = storePosition(3);
    if (!positionOk) return false;
    storeMotion(motion);
    Measured(n).ReceiverDate = Field(9);
  }
  RefreshInstrumentPanels();
  timeOfDay(1);
  const QString& date = Field(9);
  if (date.size() >= 6 && !FieldEmpty(1)) {
    const QDate d = LocalDate(int(Val(date.mid(0, 2))), int(Val(date.mid(2, 2))), ReceiverYear(QStringView(date).mid(4, 2)),
                              UtcTimeField(1).hours);
    if (d.isValid()) {
      Measured(n).ReceiverDate = FormatReceiverDate(d);
      RecordValue(n, n.ReceiverDatePace, FixCurrencyNow());
      shared().mainwin.PanelDate = Measured(n).ReceiverDate;
      n.UsePcDate = false;
    }
  }
  return true;
}

bool processrma() {
  // $GPRMA,A,5251.0093,N,00518.8170,E,,,5.6,230.5,1.4,E*hh
  //  1 status: A valid, V void  2 latitude  3 N/S  4 longitude  5 E/W
  //  6, 7 Loran time differences (not used)  8 speed over ground, knots
  //  9 course over ground, degrees true  10 variation, degrees  11 E/W of the variation
  if (Field(1) == QLatin1String("V")) return true;
  const Motion motion = readMotion(8, 9);
  setVariation(10, 11);
  if (!storePosition(2)) return false;
  storeMotion(motion);
  RefreshInstrumentPanels();
  return true;
}

bool processvtg() {
  // $GPVTG,230.5,T,229.1,M,5.6,N,10.4,K,A*19
  //  1 course over ground, degrees true  2 "T"  3 course magnetic (not used: the true one
  //  and the variation give it)  4 "M"  5 speed, knots  6 "N"  7 speed, km/h  8 "K"
  //  9 mode (not used)
  // Each field is checked before any is kept, so a refused sentence changes nothing.
  Motion m;
  m.hasCog = !FieldEmpty(1);
  if (m.hasCog) m.cog = Course(1);
  if (!FieldEmpty(5)) {
    m.hasSog = true;
    m.sog = Speed(5);
  } else if (HasField(7) && !FieldEmpty(7)) {
    m.hasSog = true;
    m.sog = float(Speed(7) / 1.852);
  }
  storeMotion(m);
  RefreshInstrumentPanels();
  return true;
}

bool processgsa() {
  // $GPGSA,A,3,07,08,10,16,20,21,26,27,29,76,75,70,1.10,0.60,0.90*0B
  //  1 mode: A automatic, M manual  2 fix type: 1 none, 2 2D, 3 3D
  //  3-14 satellites used (not kept)  15 PDOP  16 HDOP  17 VDOP
  NavigationState& n = nav();
  Measured(n).FixMode = Field(1).left(1);
  Measured(n).FixType = Whole16(Num(2));
  Measured(n).Pdop = float(Num(15));
  Measured(n).Hdop = float(Num(16));
  Measured(n).Vdop = float(Num(17));
  RecordValue(n, n.SatelliteFixPace, FixCurrencyNow());
  return true;
}

bool processgsv() {
  // $GPGSV,3,1,12,07,10,333,39,08,12,279,35,10,16,158,33,16,74,249,37*73
  //  1 messages in the cycle  2 this message's number  3 satellites in view
  //  then up to four groups: PRN, elevation (degrees), azimuth (degrees), SNR (dB)
  NavigationState& n = nav();
  MeasuredValues& sky = Measured(n);
  const int m = Whole16(Num(2));
  // What this source last told of the sky while it is current; anything else (another
  // source's, or its own from before a silence) is no part of the cycle now coming.
  const bool skyOfNow = ValueIsCurrent(n.SkyPace);
  if (!FieldEmpty(2) && m < 1) return false;
  if (FieldEmpty(2) || (m > 1 && !skyOfNow)) {
    // A GSV with its fields empty (a plotter that repeats one it has not got) tells no sky,
    // and the rest of a cycle whose first part was not seen, none yet: the sky is not known.
    sky.SatellitesInView = 0;
    sky.Satellites.clear();
    n.SkyPace = ValuePace{};
    return true;
  }
  if (m == 1) {
    // No sky holds more satellites than this; the count sizes the table.
    const int16_t inView = Whole16(NumIn(3, 0, 255));
    if (!skyOfNow) sky.Satellites.clear();
    sky.SatellitesInView = inView;
    sky.Satellites.resize(size_t(inView) + 1);
  }
  for (int j = 0; j < 4; ++j) {
    const int first = 4 + 4 * j;
    if (!HasField(first + 3)) break;  // the last message of a cycle may hold fewer
    const int16_t prn = Whole16(Num(first));
    if (prn == 0) continue;
    const long index = 4L * (m - 1) + j;
    if (index < 0 || index >= long(sky.Satellites.size())) return false;
    SatelliteRecord& s = sky.Satellites[size_t(index)];
    s.Prn = prn;
    s.Elevation = Whole16(NumIn(first + 1, -90, 90));
    s.Azimuth = Course(first + 2);
    s.Snr = Whole16(NumIn(first + 3, 0, 99));
  }
  RecordValue(n, n.SkyPace, FixCurrencyNow());
  return true;
}

}  // namespace bw::nmea
