#include "guidance/instrumentvalues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/sailing.h"
#include "geodesy/windowfields.h"
#include "nmea/fixcurrency.h"
#include "nmea/vesselheading.h"
#include "store/fieldtext.h"
#include "store/numbers.h"
#include "store/settings/settingsformat.h"
#include "store/state.h"
#include "texts/instrumenttexts.h"

namespace bw {

// ---- Wind ---------------------------------------------------------------------------

WindVector TrueWind(float windDirection, float windSpeed, float headingMag, float speedWater) {
  // With no speed through water there is no head wind to take off.
  if (speedWater == 0) return WindVector{windSpeed, windDirection};
  return TrueWind(headingMag, speedWater, WindVector{windSpeed, windDirection});
}

int BeaufortForce(float knots) { return Beaufort(knots); }

float TackCourse(float windDirection, float headingMag) {
  float tack = 2 * windDirection - headingMag;
  if (tack < 0) tack += 360;
  if (tack > 360) tack -= 360;
  return tack;
}

float WindVmg(float windDirection, float headingMag, float speedWater) {
  return std::fabs(CosDeg(windDirection - headingMag)) * speedWater;
}

// ---- Number texts -------------------------------------------------------------------

QString GeneralText(float value) { return nmea::ShortFieldText(value); }

QString PatternText(double value, int decimals) { return FixedNumberText(value, decimals); }

QString InvariantText(float value) {
  const QString digits = settings::singleText(value);
  return digits.startsWith(QLatin1Char('-')) ? digits : QLatin1Char(' ') + digits;
}

UnitWords UnitWordsFor(const QString& units) {
  const TextTables& t = shared().texts;
  if (units == QLatin1String("Nm")) return {t.WordNm, t.WordKts};
  if (units == QLatin1String("M")) return {t.WordM, t.WordMH};
  if (units == QLatin1String("Km")) return {t.WordKm, t.WordKmH};
  return {};
}

// ---- Trip ---------------------------------------------------------------------------

int64_t ElapsedSeconds(const QDateTime& start, const QDateTime& now) {
  if (!start.isValid() || !now.isValid()) return 0;
  return std::max<int64_t>(0, start.secsTo(now));
}

int64_t TripElapsedSeconds(const QDateTime& now) {
  const MainWindowState& m = shared().mainwin;
  // A replay plays at the rate the user chose: its trip lasts what its recording ran.
  const qint64 recorded = RecordingElapsedMs(shared().nav);
  if (m.TripStartRecordingMs >= 0 && recorded >= 0)
    return std::max<int64_t>(0, (recorded - m.TripStartRecordingMs) / 1000);
  return ElapsedSeconds(m.TripStartTime, now);
}

QString ElapsedText(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  const int64_t hours = seconds / 3600;
  const int64_t minutes = (seconds - 3600 * hours) / 60;
  const int64_t rest = seconds - 3600 * hours - 60 * minutes;
  return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

// ---- Instrument panel ---------------------------------------------------------------

std::map<int, QString> InstrumentPanelTexts(const QDateTime& now) {
  const SharedState& s = shared();
  const NavigationState& n = s.nav;
  const MainWindowState& m = s.mainwin;
  const float factor = s.settings.UnitFactor;
  const UnitWords words = UnitWordsFor(s.settings.Units);
  const TextTables& t = s.texts;
  const InstrumentWords& iw = InstrumentTexts();
  const QString blank = QStringLiteral(" ");
  std::map<int, QString> out;

  // Trip values, only while a trip runs.
  if (m.TripStartTime.isValid()) {
    const int64_t elapsed = TripElapsedSeconds(now);
    NavCalcRecord nc;
    nc.FromLat = m.TripStartLat;
    nc.FromLon = m.TripStartLon;
    nc.ToLat = n.CurrentLat;
    nc.ToLon = n.CurrentLon;
    RhumbLineCourseDistance(nc);
    const double hours = double(elapsed) / 3600.0;
    out[kTripDistance] = PatternText(double(n.LogDistance) * factor, 2) + blank + words.distance;
    out[kElapsed] = ElapsedText(elapsed);
    out[kDmg] = PatternText(nc.Distance * factor, 2) + blank + words.distance;
    out[kCmg] = PatternText(nc.Course, 0) + iw.degree;
    if (elapsed == 0) {
      out[kAverageSpeed] = QStringLiteral("0") + blank + words.speed;
      out[kTripVmg] = QStringLiteral("0") + blank + words.speed;
    } else {
      out[kAverageSpeed] = PatternText(double(n.LogDistance) / hours * factor, 1) + blank + words.speed;
      out[kTripVmg] = PatternText(nc.Distance / hours * factor, 1) + blank + words.speed;
    }
  }

  // Instruments and the apparent wind.
  out[kDepthFeet] = PatternText(n.DepthFeet, 1) + iw.feet;
  out[kDepthMetres] = PatternText(n.Depth, 1) + iw.metres;
  out[kWaterTemp] = PatternText(n.WaterTemp, 1) + iw.celsius;
  out[kHeadingTrue] = GeneralText(n.HeadingTrue) + iw.degree;
  out[kHeadingMag] = GeneralText(n.HeadingMag) + iw.degree;
  out[kSpeedWater] = GeneralText(n.SpeedWater * factor) + blank + words.speed;
  out[kAutopilot] = n.HscHeading == -1.0f ? iw.noAutopilot : GeneralText(n.HscHeading) + iw.degree;
  out[kWindDirection] = GeneralText(n.WindDirection) + iw.degree;
  out[kWindForce] = GeneralText(float(BeaufortForce(n.WindSpeed))) + iw.beaufort;
  out[kWindKnots] = GeneralText(n.WindSpeed) + blank + t.WordKts;
  out[kWindKmh] = PatternText(double(n.WindSpeed) * 1.852, 1) + blank + t.WordKmH;

  // True wind, VMG to it and the course on the other tack, from the heading the apparent
  // wind was reckoned from.
  const float heading = HeadingForWind().magnetic;
  const WindVector tw = TrueWind(n.WindDirection, n.WindSpeed, heading, n.SpeedWater);
  out[kTrueDirection] = PatternText(tw.direction, 0) + iw.degree;
  out[kTrueForce] = GeneralText(float(BeaufortForce(tw.speed))) + iw.beaufort;
  out[kTrueKnots] = PatternText(tw.speed, 0) + blank + t.WordKts;
  out[kTrueKmh] = PatternText(double(tw.speed) * 1.852, 0) + t.WordKmH;
  out[kWindVmg] = PatternText(double(WindVmg(tw.direction, heading, n.SpeedWater)) * factor, 1) + blank + words.speed;
  out[kTackCourse] = PatternText(TackCourse(n.WindDirection, heading), 0) + iw.degree;

  // What the main window's status bar shows.
  out[kPosition] = m.PanelPosition;
  out[kCog] = m.PanelCourse;
  out[kSog] = m.PanelSpeed;
  out[kDate] = m.PanelDate;
  out[kTime] = m.PanelTime;
  out[kHdop] = GeneralText(n.Hdop);

  // A value that is not current (never received, its field left empty, or of a source that
  // stopped or went silent) reads "--", and so does what is made from it, not a 0 or the
  // last reading that reads as one of now.
  const auto none = [&](std::initializer_list<int> fields) {
    for (int f : fields) out[f] = iw.noValue;
  };
  if (!ValueIsCurrent(n.DepthPace)) none({kDepthFeet, kDepthMetres});
  if (!ValueIsCurrent(n.WaterTempPace)) none({kWaterTemp});
  if (!ValueIsCurrent(n.HeadingTruePace)) none({kHeadingTrue});
  if (!ValueIsCurrent(n.HeadingMagPace)) none({kHeadingMag});
  const bool speedWater = ValueIsCurrent(n.SpeedWaterPace);
  if (!speedWater) none({kSpeedWater, kWindVmg});
  // The true wind takes the apparent wind less the boat's own motion through the water.
  if (!speedWater) none({kTrueDirection, kTrueForce, kTrueKnots, kTrueKmh});
  if (!ValueIsCurrent(n.WindPace))
    none({kWindDirection, kWindForce, kWindKnots, kWindKmh, kTrueDirection, kTrueForce, kTrueKnots, kTrueKmh, kWindVmg,
          kTackCourse});
  // The directions are reckoned from the heading, or without one from the course: a course
  // over ground of a GPS that stopped gives none. Force, speed and VMG are the bow's own.
  if (!HeadingForWind().known) none({kWindDirection, kTrueDirection, kTackCourse});
  // The status bar's copies: a GPS that stopped while the port goes on leaves no position,
  // course or speed of now, whatever the panels held when this refresh came.
  if (!PositionIsCurrent()) none({kPosition});
  if (!MotionIsCurrent()) none({kCog, kSog});
  // The trip's made good runs to the vessel of now: with no current position (a GPS that
  // stopped while the port goes on) it is not known; the distance run, the time and their
  // average speed stand as they are.
  if (m.TripStartTime.isValid() && !PositionIsCurrent()) none({kDmg, kCmg, kTripVmg});
  return out;
}

float PanelArrowAngle(bool relative) {
  const NavigationState& n = shared().nav;
  return relative ? n.WindDirection - HeadingForWind().magnetic : n.WindDirection;
}

// ---- Wind window --------------------------------------------------------------------

WindWindowValues WindWindowRefresh(bool trueWind) {
  const SharedState& s = shared();
  const NavigationState& n = s.nav;
  const InstrumentWords& iw = InstrumentTexts();
  const float heading = HeadingForWind().magnetic;
  float direction = n.WindDirection, speed = n.WindSpeed;
  if (trueWind) {
    const WindVector tw = TrueWind(n.WindDirection, n.WindSpeed, heading, n.SpeedWater);
    direction = tw.direction;
    speed = tw.speed;
  }
  WindWindowValues v;
  v.arrowAngle = direction - heading;
  v.force = GeneralText(float(BeaufortForce(speed))) + iw.beaufort;
  v.speed = PatternText(speed, 0) + QStringLiteral(" ") + s.texts.WordKts;
  v.vmg = PatternText(double(WindVmg(direction, heading, n.SpeedWater)) * s.settings.UnitFactor, 1) +
          QStringLiteral(" ") + UnitWordsFor(s.settings.Units).speed;
  v.tack = PatternText(TackCourse(direction, heading), 0) + iw.degree;
  // Without a current wind (or, for the true wind and VMG, speed through water) the window
  // shows no arrow and "--", not the last reading.
  const bool speedWater = ValueIsCurrent(n.SpeedWaterPace);
  if (!speedWater) v.vmg = iw.noValue;
  // The other tack is a compass course: with no current heading or course it is not known.
  if (!HeadingForWind().known) v.tack = iw.noValue;
  if (!ValueIsCurrent(n.WindPace) || (trueWind && !speedWater)) {
    v.arrowAngle.reset();
    v.force = v.speed = v.vmg = v.tack = iw.noValue;
  }
  return v;
}

QPoint PlaceOnScreen(QPoint topLeft, QSize size, const std::vector<QRect>& screens, QRect keepClear) {
  if (screens.empty()) return topLeft;
  const QRect window(topLeft, size.expandedTo(QSize(1, 1)));
  // The screen that holds the most of the window, else the nearest one.
  const QRect* best = nullptr;
  long long bestArea = 0;
  for (const QRect& r : screens) {
    const QRect both = r.intersected(window);
    const long long area = both.isEmpty() ? 0 : (long long)both.width() * both.height();
    if (area > bestArea) {
      bestArea = area;
      best = &r;
    }
  }
  if (!best) {
    long long nearest = std::numeric_limits<long long>::max();
    for (const QRect& r : screens) {
      const long long dx = std::max({0LL, (long long)r.left() - window.right(), (long long)window.left() - r.right()});
      const long long dy = std::max({0LL, (long long)r.top() - window.bottom(), (long long)window.top() - r.bottom()});
      const long long d = dx * dx + dy * dy;
      if (d < nearest) {
        nearest = d;
        best = &r;
      }
    }
  }
  const QRect& r = *best;
  // Wholly inside where it fits; a window larger than the screen keeps its top left on it.
  const int x = std::max(r.left(), std::min(topLeft.x(), r.left() + r.width() - size.width()));
  int y = std::max(r.top(), std::min(topLeft.y(), r.top() + r.height() - size.height()));
  // Over the menu bar it would hide the menus the user opened it from; below the bar it
  // may then hang over the bottom of a very small screen.
  if (keepClear.isValid() && QRect(QPoint(x, y), size.expandedTo(QSize(1, 1))).intersects(keepClear))
    y = std::max(y, keepClear.bottom() + 1);
  return {x, y};
}

int16_t TwipsSetting(int pixels) {
  const long long twips = (long long)pixels * 15;
  return int16_t(
      std::clamp<long long>(twips, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// ---- Wind dial ----------------------------------------------------------------------

DialPoint DialPointAt(double cx, double cy, float angle, double distance) {
  return {cx + distance * CosDeg(angle - 90), cy + distance * SinDeg(angle - 90)};
}

QString DialLabel(int angle, bool relative) { return QString::number(relative && angle > 180 ? 360 - angle : angle); }

// ---- Satellite status ---------------------------------------------------------------

QString FixStatusText(const QString& mode, int16_t fixType) {
  const InstrumentWords& iw = InstrumentTexts();
  const bool knownMode = mode == QLatin1String("M") || mode == QLatin1String("A");
  if (!knownMode && fixType != 1 && fixType != 2 && fixType != 3) return iw.noInformation;
  if (fixType == 1) return iw.noFix;
  QString text = mode == QLatin1String("M") ? iw.manual : mode == QLatin1String("A") ? iw.automatic : QString();
  if (fixType == 2) text += iw.fix2d;
  if (fixType == 3) text += iw.fix3d;
  return text;
}

int VisibleSatelliteSlots(const NavigationState& n) {
  return std::max(0, std::min({int(n.SatellitesInView), 12, int(n.Satellites.size())}));
}

DialPoint SkyPoint(float elevation, float azimuth, double cx, double cy, double radius) {
  const double f = (90.0 - elevation) / 90.0;
  return {cx + f * SinDeg(azimuth) * radius, cy - f * CosDeg(azimuth) * radius};
}

// ---- NMEA messages ------------------------------------------------------------------

QString MessageWindowText(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text;
}

}  // namespace bw
