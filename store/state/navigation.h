#pragma once
// Shared navigation state: written by the sentence handlers, the simulator and the
// automation class; read by everyone else on their own timers. Nothing is pushed to
// readers. Owned by nmea/.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace bw {

// The 23 input sentence slots. The slot number indexes the filter matrices and the
// counters; alphabetical by sentence id except DPT, which came last.
enum SentenceSlot : int {
  SlotDBS = 0,  // DBS and DBK
  SlotDBT,
  SlotGGA,
  SlotGLL,
  SlotGSA,
  SlotGSV,
  SlotHDM,
  SlotHDT,
  SlotHSC,
  SlotMMB,
  SlotMTW,
  SlotRMA,
  SlotRMB,
  SlotRMC,
  SlotRSD,
  SlotTLL,
  SlotTTM,
  SlotVHW,
  SlotVLW,
  SlotVTG,
  SlotVWR,
  SlotZDA,
  SlotDPT,
  SentenceSlotCount
};

struct SatelliteRecord {
  int16_t Prn = 0;
  int16_t Elevation = 0;  // degrees
  float Azimuth = 0;      // degrees
  int16_t Snr = 0;        // dB
};

struct RadarTarget {
  int32_t TargetNumber = 0;
  float TargetDistance = 0;  // TargetUnits for TTM, nautical miles for TLL
  float TargetBearing = 0;   // degrees, relative or true by TargetBearingRef
  // Distance and bearing are the radar's own (TTM), or a TLL's from a current fix; a TLL
  // position measured from the last position of a source that stopped says neither.
  bool TargetRangeKnown = true;
  // Its place (TargetLat, TargetLon) is known: a TTM's is reckoned from where the vessel is
  // now and, for a bearing off the bow, the heading of now; without them it is not placed.
  bool TargetPlaced = true;
  QString TargetBearingRef;            // "T" true, "R" relative
  float TargetSpeed = 0;               // TargetUnits per hour; 0 for TLL
  float TargetCourse = 0;              // degrees; 0 for TLL
  QString TargetCourseRef;             // as received; "0" for TLL
  float TargetLat = 0, TargetLon = 0;  // degrees, north and east positive
  float TargetCpa = 0;                 // closest point of approach; 0 for TLL
  float TargetTcpa = 0;                // minutes to it; 0 for TLL
  QString TargetUnits;                 // "N" nautical, "K" kilometres, "S" statute
  QString TargetName;
  QString TargetCondition;  // "L" lost, "Q" query, "T" tracking
  QString TargetReference;
  QDateTime TargetReceived;  // the last report, on the currency clock (nmea/fixcurrency)
};

// How a source learns the pace of one kind of value it delivers: the longest of its latest
// intervals between epochs, in milliseconds of the PC clock or in lines of a recording.
struct PaceLearner {
  static constexpr int kIntervals = 8;
  std::array<qint64, kIntervals> Intervals{};  // the latest intervals between epochs
  int Count = 0;                               // how many of them are in use
  int Next = 0;                                // where the next one goes
  qint64 Pace = 0;                             // the longest of them; 0 while none is known
};

// The currency of one kind of value of the input (the fix, a depth, a heading): when it was
// last stored and the pace at which its source delivers it (nmea/fixcurrency). Sentences of
// one time of day, or of one burst, are one epoch: a receiver sends RMC, GGA and GLL of one
// fix together.
struct ValuePace {
  // Times here are on the currency clock (nmea/fixcurrency), which never runs back: a step of
  // the PC clock changes no value's age.
  QDateTime Stamp;        // when the value was last stored; invalid: not since start-up
  QDateTime EpochStart;   // when the first sentence of its latest epoch came
  qint64 Generation = 0;  // the source that stored it (InputSource::Generation)
  int EpochTimeMs = -1;   // time of day (ms) that epoch's sentences told; -1 none
  qint64 EpochLine = -1;  // the source's line of the epoch's first sentence
  int ClockMs = -1;       // the source's clock when the value was stored; -1 not told
  qint64 Line = -1;       // the source's line that stored it
  PaceLearner Pc;         // pace on the PC clock (a receiver)
  PaceLearner Lines;      // pace in lines of a recording (a replay)
  PaceLearner Recorded;   // pace on the recording's own clock, ms (a replay)
  int EpochClockMs = -1;  // the recording's clock at the epoch's first sentence
};

// The source of the input as a whole: which values are its own, and the clock and lines of
// a recording by which a replay's values age.
struct InputSource {
  // Counts every start and stop of a source: a value stored under another count is not the
  // running source's own. Kept from one source to the next.
  qint64 Generation = 0;
  bool Replay = false;         // a recording played at the rate the user chose
  int ClockMs = -1;            // the latest time of day any of its timed sentences told, ms; -1 none
  int LineTimeMs = -1;         // the time of day the line being handled told, ms; -1 none
  qint64 Lines = 0;            // lines handled since it started
  qint64 ElapsedMs = 0;        // the recording's own time run since its clock was first told, gaps left out
  qint64 FirstClockLine = -1;  // the line at which its clock was first told
  qint64 ClockLine = -1;       // the line at which its clock last moved
  bool Running = false;        // started and not stopped: only its own fix says where the vessel is
  // A position sentence told its time: its clock ages the fix, another sentence's only as
  // far as it runs on from it.
  bool PositionClockTold = false;
  qint64 SailedMs = 0;  // the recording's own time run while its fix was current
  double SailedNm = 0;  // nautical miles its speed ran over that time
};

// The values the instruments measure. They are written only by the sentence handlers, the
// simulator and the automation class (store/state/navwriter.h) and read only through their currency
// (nmea/readings.h): a value that is no longer current cannot be read as now by mistake.
struct MeasuredValues {
  // Position and motion.
  float CurrentLat = 0;   // degrees, north positive, in the datum of the chart on screen
  float CurrentLon = 0;   // degrees, east positive
  // The position was placed by hand (the chart's "Set actual position") since the last fix:
  // it is where the vessel is, whether or not a source runs, until the next fix replaces it.
  bool PositionPlaced = false;
  float Sog = 0;          // speed over ground, knots
  float Cog = 0;          // course over ground, degrees true
  // The motion's latest sentence carried its speed without a course (a receiver standing
  // still): the course is none of now, though the speed is.
  bool CogEmpty = false;
  float HeadingTrue = 0;  // degrees true
  float HeadingMag = 0;   // degrees magnetic
  float SpeedWater = 0;   // speed through water, knots

  // Depth and environment.
  float Depth = 0;      // metres
  float DepthFeet = 0;  // feet
  float WaterTemp = 0;  // degrees Celsius
  float Pressure = 0;   // millibars
  // The value's own instrument sent its field empty (a compass's HDM, not a speed log's VHW):
  // the number stays 0, and the value is not current (its pace below).
  bool HeadingTrueEmpty = false, HeadingMagEmpty = false, WaterTempEmpty = false, PressureEmpty = false;
  // HeadingTrue is a magnetic heading turned true (a speed log's VHW without a true heading),
  // which gives way to a true heading sensor's own.
  bool HeadingTrueDerived = false;

  // Relative wind.
  float WindAngle = 0;      // off the bow, 0..180 degrees
  QString WindSide;         // "L" or "R" as received
  float WindSpeed = 0;      // apparent, knots
  float WindDirection = 0;  // apparent, degrees magnetic 0..360

  // Receiver time and date.
  QTime ReceiverTime;    // UTC time of day shifted by the local-time setting
  QString ReceiverDate;  // "mm-dd-yyyy" (the raw RMC date after an RMC with a bad position)

  // Satellites.
  QString FixMode;  // "A" automatic, "M" manual
  int16_t FixType = 0;
  float Pdop = 0, Hdop = 0, Vdop = 0;
  int16_t SatellitesInView = 0;
  std::vector<SatelliteRecord> Satellites;  // indices 0..SatellitesInView
};

// A GGA fix as the receiver sent it: its own degrees, and its time in ms on the receiver's
// clock run on from the first fix held (so across midnight too).
struct GgaFix {
  double Lat = 0, Lon = 0;
  qint64 Ms = 0;
};

// The GGA fixes of one source over its last seconds, oldest first, from which a receiver has
// its speed and course while no sentence of its carries a current one
// (nmea/positionsentences.cpp).
struct GgaRun {
  qint64 Generation = -1;     // the source whose fixes they are (InputSource::Generation)
  int LastFixMs = -1;         // the newest's UTC time of day in ms, fraction included; -1 none yet
  std::deque<GgaFix> Fixes;
};

class NavigationWriter;

struct VesselPoint {
  float lat = 0, lon = 0;  // degrees, north and east positive
};

struct NavigationState {
  float NmeaVariation = 0;  // degrees, east positive, from RMC/RMA
  float LogDistance = 0;    // nautical miles since start-up or the last reset

  // Steering: heading to steer of the last HSC; -1 none.
  float HscHeading = -1;
  float LastHscHeading = 0;
  int HscTicks = 0;  // dispatcher ticks since the last HSC line

  // Receiver time and date.
  bool UsePcTime = true;  // the time panel shows the PC clock
  bool UsePcDate = true;
  // When ReceiverTime was last told (RMC, GGA, GLL or ZDA, with a fix or without) and the
  // pace at which its source tells it: a receiver's time that is no longer told gives way
  // to the PC clock.
  ValuePace ReceiverTimePace;
  // The same for ReceiverDate (RMC, ZDA): GGA and GLL tell the time without a date.
  ValuePace ReceiverDatePace;

  // Radar.
  std::vector<RadarTarget> RadarTargets;  // RadarTargetCount entries in use
  int32_t RadarTargetCount = 0;
  float RsdCursorRange = 0, RsdCursorBearing = 0, RsdRangeScale = 0;
  QString RsdRangeUnits, RsdDisplayRotation;
  float RsdLat = 0, RsdLon = 0;  // vessel position when the last RSD arrived
  QDateTime RsdTime;             // on the currency clock (nmea/fixcurrency)

  // Sentence statistics: received and bad counts per slot (SentenceCount[SlotVLW] is
  // the VLW count), and the last line of each 6-character head in order of arrival.
  std::array<int32_t, SentenceSlotCount> SentenceCount{};
  std::array<int32_t, SentenceSlotCount> SentenceErrors{};
  QStringList LastSentences{QString()};

  // Input pipeline.
  std::array<QString, 4> PortBuffer;  // receive buffer of serial channel 0..3
  QStringList SentenceFields;         // fields of the sentence being handled
  QString CurrentLine;                // the line being handled; empty between lines
  bool InputSeen = false;             // a receive buffer held text since the watchdog looked
  bool NewFix = false;                // a valid position was stored since the housekeeping looked
  ValuePace Fix;                      // when the last valid position was stored, and its source's pace
  InputSource Source;                 // the source of the input: its start, its clock, its lines
  int InputWatchdogTicks = 0;         // housekeeping ticks since the watchdog looked
  bool TestOutputOn = false;          // recording into the test file

  // The same as Fix for each instrument value: what shows or writes one asks whether it is
  // current (never received, a field left empty, or of a source that stopped or went silent:
  // not).
  ValuePace DepthPace;        // Depth, DepthFeet
  ValuePace SpeedWaterPace;   // SpeedWater
  ValuePace WaterTempPace;    // WaterTemp
  ValuePace HeadingMagPace;   // HeadingMag
  ValuePace HeadingTruePace;  // HeadingTrue
  ValuePace WindPace;         // WindAngle, WindSide, WindDirection
  ValuePace WindSpeedPace;    // WindSpeed: a wind sentence may carry the angle alone
  ValuePace PressurePace;     // Pressure
  ValuePace LogPace;          // the distance log's total (VLW)
  ValuePace MotionPace;       // Sog, Cog: of RMC, RMA, VTG, or a run of GGA fixes
  // A speed that a sentence carries (RMC, RMA, VTG): while it is current, GGA's run gives way.
  ValuePace SentMotionPace;
  ValuePace SatelliteFixPace;  // FixMode, FixType, the DOPs (GSA)
  ValuePace SkyPace;           // SatellitesInView, Satellites (GSV)

  // GGA speed fallback: the running source's latest GGA fixes.
  GgaRun GgaFixes;
  // The distance log.
  float LastVlwTotal = 0;                 // log total of the previous VLW
  double LogRecordingNm = -1;             // what a replay had sailed at the last step of the distance log

  // Telephone link: the chosen telephone entry (empty when there is no call).
  QString CallName;
  QString CallTelephone;

  // The vessel has a position of some age: a fix since start-up, or one kept from an
  // earlier run or placed by hand. 0, 0 without any fix is no position, not a place, unless
  // the user put the vessel there.
  bool PositionKnown() const {
    return measured_.PositionPlaced || Fix.Stamp.isValid() || measured_.CurrentLat != 0 || measured_.CurrentLon != 0;
  }
  // Where the vessel was last, of any age (the last fix, or the kept or placed position);
  // none before any. Never where it is now: that is nmea/readings.h's Position().
  std::optional<VesselPoint> LastPosition() const {
    if (!PositionKnown()) return std::nullopt;
    return VesselPoint{measured_.CurrentLat, measured_.CurrentLon};
  }

 private:
  MeasuredValues measured_;
  friend class NavigationWriter;
};

}  // namespace bw
