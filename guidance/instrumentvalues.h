#pragma once
// What the instrument panel, the wind window, the satellite status and the NMEA message
// window show, computed from the shared state without a widget: the true wind, the
// Beaufort force, the tack course, VMG to the wind, trip values, the wind dial's geometry,
// the sky plot and the texts of every value field. The windows only place the results.
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "geodesy/windcalc.h"
#include "nmea/readings.h"
#include "store/state/navigation.h"

namespace bw {

// ---- Wind ---------------------------------------------------------------------------

// The true wind from the apparent wind (direction it comes from, degrees magnetic; knots),
// the magnetic heading and the speed through water (knots): the apparent wind vector minus
// the head wind of the boat's own motion. The direction comes from a two-argument
// arctangent, so a difference pointing due east or west has its direction too. Without
// apparent wind the true wind blows from astern at the boat's speed (direction up to and
// including 360); without speed through water it is the apparent wind.
WindVector TrueWind(float windDirection, float windSpeed, float headingMag, float speedWater);
// Beaufort number 0..12 of a speed in knots.
int BeaufortForce(float knots);
// The heading mirrored about the wind direction: 2 x direction - heading, 360 added when
// negative and taken off when above 360.
float TackCourse(float windDirection, float headingMag);
// Speed made good towards or away from the wind: |cos(direction - heading)| x speed.
float WindVmg(float windDirection, float headingMag, float speedWater);

// ---- Number texts -------------------------------------------------------------------

// The store's number texts under the names the windows' fields use: the general form
// (shortest, at most seven significant digits, locale separator), a fixed count of decimals
// ("#0.0" is 1, "##0" is 0, halves to even, locale separator), and the general form with "."
// whatever the locale and a blank where a minus would stand.
QString GeneralText(float value);
QString PatternText(double value, int decimals);
QString InvariantText(float value);

// Distance and speed words of the display unit; both empty for an unknown unit.
struct UnitWords {
  QString distance, speed;
};
UnitWords UnitWordsFor(const QString& units);

// ---- Trip ---------------------------------------------------------------------------

// Whole seconds from the trip start to now, in 64 bits so that a trip of any length keeps
// counting; a start later than now counts 0.
int64_t ElapsedSeconds(const QDateTime& start, const QDateTime& now);
// The running trip's time: a replay's by its recording's own clock, else a receiver's by the
// currency clock (FixCurrencyNow), so that setting the PC clock either way, or a time
// service's step, changes no trip figure.
int64_t TripElapsedSeconds();
// "h:mm:ss", the hours as many digits as they need.
QString ElapsedText(int64_t seconds);

// ---- Instrument panel ---------------------------------------------------------------

// Elements of the panel's value label array `Label2`.
enum PanelField : int {
  kDepthFeet = 0,
  kWaterTemp = 1,
  kHeadingTrue = 2,
  kHeadingMag = 3,
  kSpeedWater = 4,
  kWindDirection = 5,
  kWindForce = 6,
  kWindKnots = 7,
  kDepthMetres = 8,
  kAutopilot = 9,
  kTrueDirection = 10,
  kTrueForce = 11,
  kTrueKnots = 12,
  kTripDistance = 13,
  kTripVmg = 14,
  kAverageSpeed = 15,
  kDmg = 16,
  kCmg = 17,
  kWindKmh = 18,
  kTrueKmh = 19,
  kElapsed = 20,
  kWindVmg = 21,
  kTackCourse = 22,
  kPosition = 23,
  kHdop = 24,
  kCog = 25,
  kSog = 26,
  kDate = 27,
  kTime = 28,
  kPanelFieldCount = 29
};

// The texts of one refresh by `Label2` element, read from the shared state. The trip
// fields are present only while a trip runs; a refresh without them leaves them as they
// were.
std::map<int, QString> InstrumentPanelTexts();
// The wind arrow's angle on the panel's dial: the apparent wind direction, or on the
// relative dial its angle off the bow; none for a wind that is not current, nor on the
// compass dial for a direction reckoned from no current heading or course.
std::optional<float> PanelArrowAngle(bool relative);

// ---- Wind window --------------------------------------------------------------------

struct WindWindowValues {
  QString force, speed, vmg, tack;
  std::optional<float> arrowAngle;  // degrees clockwise from the bow; none: no arrow
};
// One refresh of the wind window for the apparent or the true wind; "--" and no arrow for
// what no current value stands behind.
WindWindowValues WindWindowRefresh(bool trueWind);

// Where a window of its own opens: the stored top left corner (pixels) when the window
// stands on one of the screens there, else moved onto the screen nearest to it; in either
// case kept wholly inside that screen where it fits. A window that would cover `keepClear`
// (the main window's menu bar and toolbar) moves down below it. No screen: unchanged.
QPoint PlaceOnScreen(QPoint topLeft, QSize size, const std::vector<QRect>& screens, QRect keepClear = QRect());
// A window edge in pixels as the twips of the 16-bit setting, clamped to its range.
int16_t TwipsSetting(int pixels);

// ---- Wind dial ----------------------------------------------------------------------

struct DialPoint {
  double x = 0, y = 0;
};
// The point at `angle` degrees clockwise from the top and `distance` from the centre.
DialPoint DialPointAt(double cx, double cy, float angle, double distance);
// The label of dial angle a: a itself, or 360 - a above 180 on the relative dial.
QString DialLabel(int angle, bool relative);

// ---- Satellite status ---------------------------------------------------------------

// "No information", "No fix", or the mode word and the fix dimension ("Automatic 3D").
QString FixStatusText(const QString& mode, int16_t fixType);
// How many satellite slots the window shows: the satellites in view, at most 12 and at
// most the slots the table holds.
int VisibleSatelliteSlots(const SatelliteSky& s);
// A satellite's place on the sky plot: the zenith at the centre, the horizon on the circle
// of `radius`, north up and east to the right.
DialPoint SkyPoint(float elevation, float azimuth, double cx, double cy, double radius);

// ---- NMEA messages ------------------------------------------------------------------

// Every kept line followed by CR LF.
QString MessageWindowText(const QStringList& lines);

}  // namespace bw
