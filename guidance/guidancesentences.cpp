// Sentence layouts after NMEA 0183; each builder opens with a sentence as it leaves here.
#include "guidance/guidancesentences.h"

#include <algorithm>
#include <cmath>

#include "geodesy/sailing.h"
#include "nmea/nmeafields.h"
#include "store/numbers.h"

namespace bw::guidance {

namespace {

QString finish(QString sentence) { return AppendNmeaChecksum(sentence); }

QString head(const QString& talker, const char* name) { return QStringLiteral("$") + talker + QLatin1String(name); }

// "ddmm.mmm" with degWidth digits of degrees, from the absolute value in degrees.
QString minutesField(double absDegrees, int degWidth, int decimals) {
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Rounded once, on the whole count of minute units, so that 59.9996 minutes becomes the
  // next degree and never "60.000".
  const long long units = RoundToWhole(absDegrees * 60.0 * double(scale));
  const long long perDegree = 60 * scale;
  const long long degrees = units / perDegree;
  const long long rest = units % perDegree;
  const long long minutes = rest / scale;
  const long long fraction = rest % scale;
  QString out =
      QStringLiteral("%1%2").arg(degrees, degWidth, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
  if (decimals > 0) out += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
  return out;
}

QString destOrChart(const GuidanceFigures& f) { return f.dest.isEmpty() ? QStringLiteral("CHART") : f.dest; }

bool arrived(const GuidanceFigures& f) { return f.distance < f.alarmDistance; }

// The status field: A data valid, V not (no current fix).
QString status(const GuidanceFigures& f) { return f.fixCurrent ? QStringLiteral("A") : QStringLiteral("V"); }
// The mode field of NMEA 2.3: A autonomous, N data not valid.
QString mode(const GuidanceFigures& f) { return f.fixCurrent ? QStringLiteral("A") : QStringLiteral("N"); }

// The cross-track error of the autopilot sentences: kilometres with "K" when the user
// counts in kilometres, otherwise nautical miles with "N" ("M" would read as metres).
void autopilotXte(const GuidanceFigures& f, QString& value, QString& unit) {
  const double nm = std::fabs(f.xteNm);
  if (f.units == QLatin1String("Km")) {
    value = NmeaFixed(nm * 1.852, 1);
    unit = QStringLiteral("K");
  } else {
    value = NmeaFixed(nm, 1);
    unit = QStringLiteral("N");
  }
}

}  // namespace

QString NmeaFixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  QString text = QString::number(RoundDecimals(value, decimals), 'f', decimals);
  if (text.startsWith(QLatin1Char('-')) && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
    text.remove(0, 1);
  return text;
}

NmeaPositionFields NmeaPosition(double lat, double lon, int decimals) {
  NmeaPositionFields out;
  if (!std::isfinite(lat) || !std::isfinite(lon)) return out;
  decimals = std::clamp(decimals, 0, 8);
  lat = std::clamp(lat, -90.0, 90.0);
  lon = std::clamp(lon, -180.0, 180.0);
  out.lat = minutesField(std::fabs(lat), 2, decimals);
  out.ns = lat < 0 ? QStringLiteral("S") : QStringLiteral("N");
  out.lon = minutesField(std::fabs(lon), 3, decimals);
  out.ew = lon < 0 ? QStringLiteral("W") : QStringLiteral("E");
  return out;
}

QString WaypointIdentifier(const QString& name) {
  QString filler = QStringLiteral("-");
  return FormatNmeaName(name, 6, filler);
}

QString SteerLetter(std::optional<double> steerAngle) {
  if (!steerAngle) return QString();
  return *steerAngle >= 180 ? QStringLiteral("L") : QStringLiteral("R");
}

// $GPRMB,A,0.3,L,HARBOU,BUOY-7,5230.000,N,00430.000,E,2.40,45.0,5.2,V,A*hh
// status; cross-track error in nautical miles; side to steer; origin and destination;
// destination position; range (nautical miles); bearing (true); closing velocity (knots);
// arrival status; mode: the standard's fourteen fields.
QString BuildRMB(const GuidanceFigures& f) {
  const auto pos = NmeaPosition(f.targetLat, f.targetLon, f.positionDecimals);
  const double d = f.distance;
  const QString range = d > 100 ? NmeaFixed(d, 0) : d > 10 ? NmeaFixed(d, 1) : NmeaFixed(d, 2);
  const QStringList fields{status(f),
                           NmeaFixed(std::fabs(f.xteNm), 1),
                           SteerLetter(f.steerAngle),
                           f.routeActive ? f.origin : QString(),
                           destOrChart(f),
                           pos.lat,
                           pos.ns,
                           pos.lon,
                           pos.ew,
                           range,
                           NmeaFixed(f.bearingT, 1),
                           f.vmg ? NmeaFixed(*f.vmg, 1) : QString(),
                           arrived(f) ? QStringLiteral("A") : QStringLiteral("V"),
                           mode(f)};
  return finish(QStringLiteral("$GPRMB,") + fields.join(QLatin1Char(',')));
}

// $GPXTE,A,A,0.3,L,N,A: two status flags, magnitude, side to steer, unit, mode.
QString BuildXTE(const GuidanceFigures& f) {
  QString value, unit;
  autopilotXte(f, value, unit);
  return finish(head(f.talker, "XTE") + QLatin1Char(',') + status(f) + QLatin1Char(',') + status(f) + QLatin1Char(',') +
                value + QLatin1Char(',') + SteerLetter(f.steerAngle) + QLatin1Char(',') + unit + QLatin1Char(',') +
                mode(f));
}

// $GPAAM,V,V,0.100,N,BUOY-7: circle entered, perpendicular passed, radius, unit, waypoint.
QString BuildAAM(const GuidanceFigures& f) {
  return finish(head(f.talker, "AAM") + QLatin1Char(',') + (arrived(f) ? QStringLiteral("A") : QStringLiteral("V")) +
                QStringLiteral(",V,") + NmeaFixed(f.alarmDistance, 3) + QStringLiteral(",N,") + destOrChart(f));
}

// $GPBWC,123519,5230.000,N,00430.000,E,45.0,T,43.2,M,2.4,N,BUOY-7,A: UTC, waypoint
// position, bearing true and magnetic, great-circle distance, waypoint, mode.
QString BuildBWC(const GuidanceFigures& f) {
  const auto pos = NmeaPosition(f.targetLat, f.targetLon, f.positionDecimals);
  NavCalcRecord nc;
  nc.FromLat = f.vesselLat;
  nc.FromLon = f.vesselLon;
  nc.ToLat = f.targetLat;
  nc.ToLon = f.targetLon;
  GreatCircleCourseDistance(nc);
  const QTime t = f.utc.isValid() ? f.utc : QTime(0, 0);
  const QStringList fields{t.toString(QStringLiteral("HHmmss")),
                           pos.lat,
                           pos.ns,
                           pos.lon,
                           pos.ew,
                           NmeaFixed(f.bearingT, 1),
                           QStringLiteral("T"),
                           NmeaFixed(f.bearingM, 1),
                           QStringLiteral("M"),
                           NmeaFixed(nc.Distance, 1),
                           QStringLiteral("N"),
                           destOrChart(f),
                           QStringLiteral("A")};
  return finish(head(f.talker, "BWC") + QLatin1Char(',') + fields.join(QLatin1Char(',')));
}

// $GPAPA,A,A,0.3,L,N,,,43.0,M,BUOY-7: status, status, cross-track error, side, unit,
// circle entered, perpendicular passed, leg bearing (magnetic), destination.
QString BuildAPA(const GuidanceFigures& f) {
  QString value, unit;
  autopilotXte(f, value, unit);
  const QStringList fields{status(f),
                           status(f),
                           value,
                           SteerLetter(f.steerAngle),
                           unit,
                           arrived(f) ? QStringLiteral("A") : QString(),
                           QString(),
                           NmeaFixed(f.legCourseM, 1),
                           QStringLiteral("M"),
                           destOrChart(f)};
  return finish(head(f.talker, "APA") + QLatin1Char(',') + fields.join(QLatin1Char(',')));
}

// $GPBOD,45.0,T,43.2,M,BUOY-7,HARBOU: bearing true and magnetic, destination, origin; the
// origin field stays, empty, when there is no origin.
QString BuildBOD(const GuidanceFigures& f) {
  const QString origin = f.dest.isEmpty() ? QString() : f.origin;
  return finish(head(f.talker, "BOD") + QLatin1Char(',') + NmeaFixed(f.bearingT, 1) + QStringLiteral(",T,") +
                NmeaFixed(f.bearingM, 1) + QStringLiteral(",M,") +
                (f.dest.isEmpty() ? WaypointIdentifier(QString()) : f.dest) + QLatin1Char(',') + origin);
}

// $GPVTG,90.0,T,88.2,M,5.2,N,9.6,K,A: track true and magnetic, speed in knots and km/h.
// Only sent with a current course and speed (BuildAutopilotSentences).
QString BuildVTG(const GuidanceFigures& f) {
  const double cog = f.cog.value_or(0), sog = f.sog.value_or(0);
  return finish(head(f.talker, "VTG") + QLatin1Char(',') + NmeaFixed(cog, 1) + QStringLiteral(",T,") +
                NmeaFixed(f.cogM.value_or(0), 1) + QStringLiteral(",M,") + NmeaFixed(sog, 1) + QStringLiteral(",N,") +
                NmeaFixed(sog * 1.852, 1) + QStringLiteral(",K,A"));
}

// $GPAPB,A,A,0.3,L,N,,,43.0,M,BUOY-7,43.2,M,41.0,M,A: as APA, then the bearing to the
// destination and the heading to steer, both magnetic, and the mode.
QString BuildAPB(const GuidanceFigures& f) {
  QString value, unit;
  autopilotXte(f, value, unit);
  double h = f.bearingM;
  if (f.headingKnown && f.cog) {
    // The bearing corrected by the present difference between heading and track.
    h = f.headingTrue - *f.cog + f.bearingM;
    if (h > 360) h -= 360;
    if (h < 0) h += 360;
  }
  const QStringList fields{status(f),
                           status(f),
                           value,
                           SteerLetter(f.steerAngle),
                           unit,
                           arrived(f) ? QStringLiteral("A") : QString(),
                           QString(),
                           NmeaFixed(f.legCourseM, 1),
                           QStringLiteral("M"),
                           destOrChart(f),
                           NmeaFixed(f.bearingM, 1),
                           QStringLiteral("M"),
                           NmeaFixed(h, 1),
                           QStringLiteral("M"),
                           mode(f)};
  return finish(head(f.talker, "APB") + QLatin1Char(',') + fields.join(QLatin1Char(',')));
}

QStringList BuildAutopilotSentences(const GuidanceFigures& f, const AutopilotSwitches& on) {
  QStringList out;
  const bool valid = f.fixCurrent;
  if (on.xte) out << BuildXTE(f);
  if (on.aam && valid) out << BuildAAM(f);
  if (on.bwc && valid) out << BuildBWC(f);
  if (on.apa) out << BuildAPA(f);
  if (on.bod && valid) out << BuildBOD(f);
  if (on.vtg && valid && f.cog && f.sog) out << BuildVTG(f);
  if (on.apb) out << BuildAPB(f);
  return out;
}

// $GPAPB,A,A,0.1,R,N,V,V,123.4,M,,123.4,M,123.4,M,A: the cross-track field only says on
// which side the locked heading lies; bearing and heading to steer are the locked heading.
QString BuildLockApb(double lockedHeading, double headingMag, bool valid) {
  const QString t = NmeaFixed(lockedHeading, 1);
  double d = std::fmod(lockedHeading - headingMag, 360.0);
  if (!std::isfinite(d)) d = 0;
  if (d < 0) d += 360;
  QString xte = QStringLiteral("0.1"), dir = QStringLiteral("L");
  if (d == 0)
    xte = QStringLiteral("0.0");
  else if (d < 180)
    dir = QStringLiteral("R");
  const QString status = valid ? QStringLiteral("A") : QStringLiteral("V");
  return finish(QStringLiteral("$GPAPB,") + status + QLatin1Char(',') + status + QLatin1Char(',') + xte +
                QLatin1Char(',') + dir + QStringLiteral(",N,V,V,") + t + QStringLiteral(",M,,") + t +
                QStringLiteral(",M,") + t + QStringLiteral(",M,") +
                (valid ? QStringLiteral("A") : QStringLiteral("N")));
}

}  // namespace bw::guidance
