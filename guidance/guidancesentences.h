#pragma once
// The NMEA 0183 sentences the go-to window sends every guidance tick (RMB to repeaters and
// chart plotters, XTE, AAM, BWC, APA, BOD, VTG and APB to the autopilot) and the APB of the
// autopilot lock. Pure text building: numbers in the C form whatever the locale, positions
// with the minutes carried into the degrees, the checksum appended, no line end.
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace bw::guidance {

// "#0.0" and friends for a sentence: fixed decimals, halves to even, "." always, no "-0.0".
QString NmeaFixed(double value, int decimals);

// Latitude "ddmm.mmm" and "N"/"S", longitude "dddmm.mmm" and "E"/"W", with `decimals`
// decimals of the minutes (kept to 0..8). Minutes that round to 60 carry into the degrees.
// Zero counts as north and east. A value that is not finite gives empty fields.
struct NmeaPositionFields {
  QString lat, ns, lon, ew;
};
NmeaPositionFields NmeaPosition(double lat, double lon, int decimals);

// "HARBOU": six characters, upper case, other characters and padding "-". A go-to names its
// waypoints through WaypointNumbers (SentenceRule), which numbers a name that gives no
// identifier of its own.
QString WaypointIdentifier(const QString& name);

// What one guidance tick hands to the sentences.
struct GuidanceFigures {
  double vesselLat = 0, vesselLon = 0;
  double targetLat = 0, targetLon = 0;
  double bearingT = 0;  // C, degrees true, vessel to target
  double bearingM = 0;  // M, compass
  double distance = 0;  // D, rhumb line, nautical miles
  // Velocity made good (V, knots), the steer angle (R, 0..360) and the course and speed over
  // ground: none without a current course and speed over ground (a GPS sending GGA and GLL
  // only): the fields are then left empty, VTG is not sent, and the heading to steer is
  // the bearing.
  std::optional<double> vmg;
  double xteNm = 0;  // signed cross-track error, nautical miles
  std::optional<double> steerAngle;
  double legCourseM = 0;  // the leg's course converted to compass
  std::optional<double> cog, cogM;  // course over ground, true and compass
  std::optional<double> sog;
  double headingTrue = 0;     // degrees true
  bool headingKnown = false;  // the true heading is current (VHW, HDT)
  QString units;              // "Nm", "M", "Km"
  double alarmDistance = 0;   // arrival radius, nautical miles
  QString dest;               // identifier of the selected entry; empty: none selected
  QString origin;             // identifier of the entry before it; empty: none
  bool routeActive = false;
  QTime utc;  // time of the sentence (BWC)
  // False while no fix is current: the figures are the last fix's, and the sentences say
  // so (status V, mode N) or are not sent.
  bool fixCurrent = true;
  int positionDecimals = 3;
  QString talker = QStringLiteral("GP");
};

// "L" when the target lies to port (R >= 180), else "R"; empty without a steer angle.
QString SteerLetter(std::optional<double> steerAngle);

QString BuildRMB(const GuidanceFigures& f);
QString BuildXTE(const GuidanceFigures& f);
QString BuildAAM(const GuidanceFigures& f);
QString BuildBWC(const GuidanceFigures& f);
QString BuildAPA(const GuidanceFigures& f);
QString BuildBOD(const GuidanceFigures& f);
QString BuildVTG(const GuidanceFigures& f);
QString BuildAPB(const GuidanceFigures& f);

// The autopilot sentences a tick sends, in their order, each when its switch is on. While no
// fix is current only those that can mark their data invalid go (XTE, APA, APB, with status
// V): AAM, BWC, BOD and VTG have no such field an autopilot is bound to read.
struct AutopilotSwitches {
  bool xte = true, aam = false, bwc = false, apa = false, bod = false, vtg = false, apb = true;
};
QStringList BuildAutopilotSentences(const GuidanceFigures& f, const AutopilotSwitches& on);

// The autopilot lock's APB: heading to steer `lockedHeading` (magnetic) with the side to
// turn to from `headingMag`; exactly opposite turns to port. Not `valid` (the heading or
// wind it steers by is no longer current): status V and mode N, as go-to's APB without a
// current fix.
QString BuildLockApb(double lockedHeading, double headingMag, bool valid = true);

}  // namespace bw::guidance
