#include "guidance/instrumentvalues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/sailing.h"
#include "geodesy/windowfields.h"
#include "nmea/fixcurrency.h"
#include "nmea/readings.h"
#include "nmea/vesselheading.h"
#include "store/numbers.h"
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

QString GeneralText(float value) { return GeneralNumberText(value); }

QString PatternText(double value, int decimals) { return FixedNumberText(value, decimals); }

QString InvariantText(float value) { return InvariantNumberText(value); }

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

int64_t TripElapsedSeconds() {
  const MainWindowState& m = shared().mainwin;
  // A replay plays at the rate the user chose: its trip lasts what its recording ran.
  const qint64 recorded = RecordingElapsedMs(shared().nav);
  if (m.TripStartRecordingMs >= 0 && recorded >= 0)
    return std::max<int64_t>(0, (recorded - m.TripStartRecordingMs) / 1000);
  return ElapsedSeconds(m.TripStartTime, FixCurrencyNow());
}

QString ElapsedText(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  const int64_t hours = seconds / 3600;
  const int64_t minutes = (seconds - 3600 * hours) / 60;
  const int64_t rest = seconds - 3600 * hours - 60 * minutes;
  return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

// ---- Instrument panel ---------------------------------------------------------------

std::map<int, QString> InstrumentPanelTexts() {
  const SharedState& s = shared();
  const NavigationState& n = s.nav;
  const MainWindowState& m = s.mainwin;
  const Readings r;
  const float factor = s.settings.UnitFactor;
  const UnitWords words = UnitWordsFor(s.settings.Units);
  const TextTables& t = s.texts;
  const InstrumentWords& iw = InstrumentTexts();
  const QString blank = QStringLiteral(" ");
  std::map<int, QString> out;
  // A value that is not current (never received, its field left empty, or of a source that
  // stopped or went silent) reads "--", and so does what is made from it, not a 0 or the
  // last reading that reads as one of now.
  const auto shown = [&](int field, const std::optional<float>& value, auto text) {
    out[field] = value ? text(*value) : iw.noValue;
  };

  // Trip values, only while a trip runs. The made good runs to the vessel of now: with no
  // current position (a GPS that stopped while the port goes on) it is not known; the
  // distance run, the time and their average speed stand as they are.
  if (m.TripStartTime.isValid()) {
    const int64_t elapsed = TripElapsedSeconds();
    const double hours = double(elapsed) / 3600.0;
    out[kTripDistance] = PatternText(double(n.LogDistance) * factor, 2) + blank + words.distance;
    out[kElapsed] = ElapsedText(elapsed);
    out[kAverageSpeed] = elapsed == 0 ? QStringLiteral("0") + blank + words.speed
                                      : PatternText(double(n.LogDistance) / hours * factor, 1) + blank + words.speed;
    if (const std::optional<VesselPoint> vessel = r.Position()) {
      NavCalcRecord nc;
      nc.FromLat = m.TripStartLat;
      nc.FromLon = m.TripStartLon;
      nc.ToLat = vessel->lat;
      nc.ToLon = vessel->lon;
      RhumbLineCourseDistance(nc);
      out[kDmg] = PatternText(nc.Distance * factor, 2) + blank + words.distance;
      // Back where the trip began there is no course made good.
      out[kCmg] = CourseExists(nc.Distance) ? PatternText(nc.Course, 0) + iw.degree : iw.noValue;
      out[kTripVmg] = elapsed == 0 ? QStringLiteral("0") + blank + words.speed
                                   : PatternText(nc.Distance / hours * factor, 1) + blank + words.speed;
    } else {
      out[kDmg] = out[kCmg] = out[kTripVmg] = iw.noValue;
    }
  }

  // Instruments and the apparent wind.
  shown(kDepthFeet, r.DepthFeet(), [&](float v) { return PatternText(v, 1) + iw.feet; });
  shown(kDepthMetres, r.Depth(), [&](float v) { return PatternText(v, 1) + iw.metres; });
  shown(kWaterTemp, r.WaterTemp(), [&](float v) { return PatternText(v, 1) + iw.celsius; });
  shown(kHeadingTrue, r.HeadingTrue(), [&](float v) { return GeneralText(v) + iw.degree; });
  shown(kHeadingMag, r.HeadingMag(), [&](float v) { return GeneralText(v) + iw.degree; });
  const std::optional<float> speedWater = r.SpeedWater();
  shown(kSpeedWater, speedWater, [&](float v) { return GeneralText(v * factor) + blank + words.speed; });
  out[kAutopilot] = n.HscHeading == -1.0f ? iw.noAutopilot : GeneralText(n.HscHeading) + iw.degree;
  // The directions are reckoned from the heading, or without one from the course: a course
  // over ground of a GPS that stopped gives none. Force and speed are the bow's own.
  const std::optional<WindHeading> heading = HeadingForWind();
  const std::optional<float> windDirection = heading ? r.WindDirection() : std::nullopt;
  const std::optional<float> windSpeed = r.WindSpeed();
  shown(kWindDirection, windDirection, [&](float v) { return GeneralText(v) + iw.degree; });
  shown(kWindForce, windSpeed, [&](float v) { return GeneralText(float(BeaufortForce(v))) + iw.beaufort; });
  shown(kWindKnots, windSpeed, [&](float v) { return GeneralText(v) + blank + t.WordKts; });
  shown(kWindKmh, windSpeed, [&](float v) { return PatternText(double(v) * 1.852, 1) + blank + t.WordKmH; });

  // True wind, VMG to it and the course on the other tack, from the heading the apparent
  // wind was reckoned from. The true wind takes the apparent wind less the boat's own motion
  // through the water.
  if (windDirection && windSpeed && speedWater) {
    const WindVector tw = TrueWind(*windDirection, *windSpeed, heading->magnetic, *speedWater);
    out[kTrueDirection] = PatternText(tw.direction, 0) + iw.degree;
    out[kTrueForce] = GeneralText(float(BeaufortForce(tw.speed))) + iw.beaufort;
    out[kTrueKnots] = PatternText(tw.speed, 0) + blank + t.WordKts;
    out[kTrueKmh] = PatternText(double(tw.speed) * 1.852, 0) + t.WordKmH;
    out[kWindVmg] =
        PatternText(double(WindVmg(tw.direction, heading->magnetic, *speedWater)) * factor, 1) + blank + words.speed;
  } else {
    out[kTrueDirection] = out[kTrueForce] = out[kTrueKnots] = out[kTrueKmh] = out[kWindVmg] = iw.noValue;
  }
  shown(kTackCourse, windDirection,
        [&](float v) { return PatternText(TackCourse(v, heading->magnetic), 0) + iw.degree; });

  // What the main window's status bar shows: the panels, which hold only values of now;
  // its position panel may hold where the vessel was once the port fell silent.
  out[kPosition] = r.Position() ? m.PanelPosition : iw.noValue;
  out[kCog] = r.Cog() ? m.PanelCourse : iw.noValue;
  out[kSog] = r.Sog() ? m.PanelSpeed : iw.noValue;
  out[kDate] = m.PanelDate;
  out[kTime] = m.PanelTime;
  const std::optional<SatelliteFixStatus> fix = r.SatelliteFix();
  out[kHdop] = fix ? GeneralText(fix->hdop) : iw.noValue;
  return out;
}

std::optional<float> PanelArrowAngle(bool relative) {
  const Readings r;
  const std::optional<RelativeWind> angle = r.WindAngle();
  if (!angle) return std::nullopt;
  const std::optional<WindHeading> heading = HeadingForWind();
  const std::optional<float> direction = r.WindDirection();
  if (heading && direction) return relative ? *direction - heading->magnetic : *direction;
  if (!relative) return std::nullopt;
  // Off the bow the arrow needs no heading.
  return angle->side.trimmed().toUpper() == QLatin1String("L") ? -angle->angle : angle->angle;
}

// ---- Wind window --------------------------------------------------------------------

WindWindowValues WindWindowRefresh(bool trueWind) {
  const SharedState& s = shared();
  const InstrumentWords& iw = InstrumentTexts();
  const Readings r;
  WindWindowValues v;
  // Each figure stands on exactly the values of now it is made of, and reads "--" (the arrow
  // is gone) without one of them, never from the last reading: the apparent arrow on the
  // wind's angle alone; speed and force on the wind's speed; the true wind on both and the
  // speed through water; VMG on the chosen wind's angle and the speed through water; the
  // other tack, a compass course, on the chosen angle and a heading or course of now. An
  // instrument that sends its angle with the speed left empty keeps its arrow.
  v.force = v.speed = v.vmg = v.tack = iw.noValue;
  const std::optional<RelativeWind> angle = r.WindAngle();
  const std::optional<float> windSpeed = r.WindSpeed();
  const std::optional<float> speedWater = r.SpeedWater();
  const std::optional<WindHeading> heading = HeadingForWind();
  // Without a heading the dial still stands on the bow: directions are then off the bow.
  const float magnetic = heading ? heading->magnetic : 0.0f;
  std::optional<float> towards, speed;  // the chosen wind: direction (degrees magnetic), knots
  if (angle) {
    const std::optional<float> direction = r.WindDirection();
    const float offBow = angle->side.trimmed().toUpper() == QLatin1String("L") ? -angle->angle : angle->angle;
    const float apparent = heading && direction ? *direction : float(NormaliseDegrees(magnetic + offBow));
    if (!trueWind) {
      towards = apparent;
    } else if (windSpeed && speedWater) {
      const WindVector tw = TrueWind(apparent, *windSpeed, magnetic, *speedWater);
      towards = tw.direction;
      speed = tw.speed;
    }
  }
  if (!trueWind) speed = windSpeed;
  if (towards) v.arrowAngle = *towards - magnetic;
  if (speed) {
    v.force = GeneralText(float(BeaufortForce(*speed))) + iw.beaufort;
    v.speed = PatternText(*speed, 0) + QStringLiteral(" ") + s.texts.WordKts;
  }
  if (towards && speedWater)
    v.vmg = PatternText(double(WindVmg(*towards, magnetic, *speedWater)) * s.settings.UnitFactor, 1) +
            QStringLiteral(" ") + UnitWordsFor(s.settings.Units).speed;
  if (towards && heading) v.tack = PatternText(TackCourse(*towards, magnetic), 0) + iw.degree;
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

int VisibleSatelliteSlots(const SatelliteSky& s) {
  return std::max(0, std::min({int(s.inView), 12, int(s.satellites.size())}));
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
